/*
 * Lists service orders and quotes of a period, one line each, with the value placed and totalled
 * under pending, invoiced or cancelled. The dialog turns its controls into a TFiltroResumoPedidos;
 * the report turns that into a query, adjusts its titles and date column to it, and opens the
 * data. The constructor builds the fixed bands and handlers, while whatever depends on the filter
 * waits for Montar, which has to run before Preview. The handlers read the current record and the
 * report's members at print time.
 */
#include "orders/relatorios/fmResumoPedidos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/connection/Connection.h"
#include "core/text/kwFunc.h"
#include "orders/relatorios/LayoutRelatorios.h"
#include "orders/relatorios/OpcoesDialogo.h"
#include "orders/relatorios/uResumoPedidos.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/KeyboardRules.h"
#include "shell/controls/frPeriodo.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/uVD_Dialogs.h"

using namespace ResumoPedidos;

// ---------------------------------------------------------------------------------------- report

TqrpResumoPedidos::TqrpResumoPedidos() : qryDados(Connection().GetDatabase(), Connection().GetTransaction())
{
    DataSet = &qryDados;
    ReportTitle = QStringLiteral("Relatório de OS's/Orçamentos");
    // The heading has to exist before its two labels can be looked up by name. The pointers are
    // kept so that Montar can rewrite the captions for each filter.
    CriarCabecalho(*this, ReportTitle, QString());
    qrlTitulo_ = &ControlAs<TReportLabel>(QStringLiteral("qrlTitulo"));
    qrlPeriodo_ = &ControlAs<TReportLabel>(QStringLiteral("qrlPeriodo"));

    // nome is the suffix of both controls of a column: "data" gives the title qrlCol_data and the
    // field qrdb_data. The look-ups further down depend on these names, so renaming a column means
    // changing them too.
    struct Coluna {
        const char* nome;
        const char* titulo;
        const char* campo;
        double left, width;
        bool direita;
    };
    // The columns fill the printable width; the situation ends at the right margin.
    const Coluna colunas[] = {
        {"numero", "OS", "NUMERO", 0, 16, false},
        {"cliente", "CLIENTE", "NOMECLIENTE", 17, 42, false},
        {"placa", "PLACA", "PLACA", 60, 14, false},
        {"data", "EMISSÃO", "DATAEMISSAO", 75, 15, false},
        {"pend", "VR PEND.", "VALORPEDIDO", 91, 17, true},
        {"fatu", "VR FATU.", "VALORPEDIDO", 109, 17, true},
        {"canc", "VR CANC.", "VALORPEDIDO", 127, 17, true},
        {"status", "ST", "STATUS", 145, 5, false},
        {"situacao", "SITUAÇÃO", "SITUACAO_TEXTO", 151, ContentWidth() - 151, false},
    };
    // Each column starts one unit after the end of the previous one: the client starts at 17 and
    // is 42 wide, so the plate starts at 60. Widening a column means moving those to its right.
    // The three value columns read the same field, VALORPEDIDO.
    TReportBand& titulos = AddBand(TBandType::ColumnHeader, QStringLiteral("qrbTitulos"), 6);
    Detail().Height = 4.5;
    for (const Coluna& coluna : colunas) {
        const QString nome = QString::fromLatin1(coluna.nome);
        TReportLabel& titulo = titulos.AddLabel(QStringLiteral("qrlCol_") + nome, QString::fromUtf8(coluna.titulo),
                                                QRectF(coluna.left, 0.5, coluna.width, 4.5));
        titulo.Font = Fonte(Font, 7, true);
        TReportDBText& texto = Detail().AddDBText(QStringLiteral("qrdb_") + nome, &qryDados,
                                                  QString::fromLatin1(coluna.campo),
                                                  QRectF(coluna.left, 0, coluna.width, 4.5));
        texto.Font = Fonte(Font, 7, false);
        // This is the default handler; the number column replaces it below with its own.
        texto.OnPrint = CortarNaLargura;
        if (coluna.direita) {
            titulo.Alignment = Qt::AlignRight;
            texto.Alignment = Qt::AlignRight;
        }
    }
    titulos.AddShape(QStringLiteral("qrsLinhaTitulos"), TReportShape::Kind::HorLine, QRectF(0, 5.5, ContentWidth(), 0.5));
    // These controls change with the filter: the number title with the kind of order, the date
    // title and field with the state or the late-delivery mode.
    qrlNumero_ = &ControlAs<TReportLabel>(QStringLiteral("qrlCol_numero"));
    qrlData_ = &ControlAs<TReportLabel>(QStringLiteral("qrlCol_data"));
    qrdbData_ = &ControlAs<TReportDBText>(QStringLiteral("qrdb_data"));
    qrdbData_->DateFormat = QStringLiteral("dd/MM/yyyy");

    // With both kinds listed each number says whether it is a service order or a quote.
    ControlAs<TReportDBText>(QStringLiteral("qrdb_numero")).OnPrint = [this](TReportText&, QString& value) {
        // The number is converted first and the prefix added afterwards, so NumeroPedido never
        // sees the prefix. TIPO "X" is a quote and any other value counts as a service order.
        // ambos_ is read while printing, which is why Montar can set it after this handler was
        // installed.
        value = NumeroPedido(value);
        if (ambos_)
            value.prepend(qryDados.FieldByName(QStringLiteral("TIPO")).AsString().trimmed() == QLatin1String("X")
                              ? QStringLiteral("Orç. ")
                              : QStringLiteral("OS "));
    };
    // Ties the three value columns to the record's state, so that the shared VALORPEDIDO appears
    // under its own category.
    ValoresNasCategorias(qryDados, ControlAs<TReportDBText>(QStringLiteral("qrdb_pend")),
                         ControlAs<TReportDBText>(QStringLiteral("qrdb_fatu")),
                         ControlAs<TReportDBText>(QStringLiteral("qrdb_canc")));
    // Adds to the totals only for lines that were really printed, so the totals agree with the
    // listing. An order whose state belongs to no category is listed but enters no total.
    Detail().AfterPrint = [this](TReportBand&, bool printed) {
        if (!printed)
            return;
        const double valor = qryDados.FieldByName(QStringLiteral("VALORPEDIDO")).AsFloat();
        switch (CategoriaDoStatus(qryDados.FieldByName(QStringLiteral("STATUS")).AsString())) {
        case TCategoria::Pendente: TotalPendente += valor; break;
        case TCategoria::Faturado: TotalFaturado += valor; break;
        case TCategoria::Cancelado: TotalCancelado += valor; break;
        case TCategoria::Nenhuma: break;
        }
    };

    TReportBand& resumo = AddBand(TBandType::Summary, QStringLiteral("qrbTotais"), 7);
    resumo.AddShape(QStringLiteral("qrsLinhaTotais"), TReportShape::Kind::HorLine, QRectF(0, 0, ContentWidth(), 0.5));
    resumo.AddLabel(QStringLiteral("qrlTotais"), QStringLiteral("TOTAIS:"), QRectF(62, 1.5, 30, 4.5)).Font =
        Fonte(Font, 7, true);
    // Each total label is paired with a pointer to the member it prints, so one loop serves the
    // three.
    const struct {
        const char* nome;
        double left;
        double TqrpResumoPedidos::*soma;
    } totais[] = {{"qrlTotalPend", 97, &TqrpResumoPedidos::TotalPendente},
                  {"qrlTotalFatu", 117, &TqrpResumoPedidos::TotalFaturado},
                  {"qrlTotalCanc", 137, &TqrpResumoPedidos::TotalCancelado}};
    for (const auto& total : totais) {
        TReportLabel& label = resumo.AddLabel(QString::fromLatin1(total.nome), QString(), QRectF(total.left, 1.5, 19, 4.5));
        label.Font = Fonte(Font, 7, true);
        label.Alignment = Qt::AlignRight;
        const auto soma = total.soma;
        // The sum is read when the label prints, not now, when the totals are still zero. The
        // member pointer is copied into the handler because the local table is gone by then.
        label.OnPrint = [this, soma](TReportText&, QString& value) { value = FormatNumber(this->*soma, 2); };
    }
}

// Starts the totals from zero for each run; otherwise a second printing of the same report would
// add its lines to the sums of the first.
void TqrpResumoPedidos::DoBeforePrint(bool& print)
{
    TotalPendente = TotalFaturado = TotalCancelado = 0;
    TReport::DoBeforePrint(print);
}

// Chooses the field shown in the date column. The late-delivery mode wins over the state, so late
// concluded orders show the delivery date. Must stay in step with TituloData.
QString TqrpResumoPedidos::CampoData(const TFiltroResumoPedidos& filtro)
{
    if (filtro.SomenteAtrasadas)
        return QStringLiteral("DATA_ENTREGA");
    switch (filtro.StatusRel) {
    case TFiltroResumoPedidos::Status::Concluidas:
    case TFiltroResumoPedidos::Status::Faturadas: return QStringLiteral("DATACONCLUSAO");
    default: return QStringLiteral("DATAEMISSAO");
    }
}

// Follows the same cases as CampoData, with one difference: concluded and invoiced orders have
// separate titles although both show DATACONCLUSAO.
QString TqrpResumoPedidos::TituloData(const TFiltroResumoPedidos& filtro)
{
    if (filtro.SomenteAtrasadas)
        return QStringLiteral("ENTREGA");
    switch (filtro.StatusRel) {
    case TFiltroResumoPedidos::Status::Concluidas: return QStringLiteral("DT. CONC.");
    case TFiltroResumoPedidos::Status::Faturadas: return QStringLiteral("DT. FAT.");
    default: return QStringLiteral("EMISSÃO");
    }
}

// Builds the query in three steps: conditions, SQL text, parameter values. It leaves the query
// closed, for Montar to open.
void TqrpResumoPedidos::MontarSelecao(TkwIBQuery& query, const TFiltroResumoPedidos& filtro)
{
    using Status = TFiltroResumoPedidos::Status;
    query.Close();
    // An order whose situation has no row is listed too, with a blank description.
    query.SelectFields = QStringLiteral(
        "p.id, p.numero, p.tipo, p.status, p.dataemissao, p.dataconclusao, p.data_entrega, p.nomecliente, "
        "p.placa, p.situacao, p.valorpedido, "
        "trim(coalesce(p.situacao, '') || ' ' || coalesce(substring(s.descricao from 1 for 14), '')) "
        "as situacao_texto");
    // The aliases p and s are used by the fields, conditions and ordering. In SQL a null operand
    // makes the whole concatenation null, hence the coalesce on both parts of the situation text.
    // Situation 05 described as "Aguardando peças" gives "05 Aguardando peç", the description
    // being cut at 14 characters.
    query.Table = QStringLiteral("pedidos p left join situacoes s on s.id = p.situacao");
    // The conditions below are appended, so those of an earlier filter must be dropped first.
    query.Where.clear();
    // The period applies to the conclusion date for concluded and invoiced orders and to the issue
    // date for the rest. This also holds in the late-delivery mode, where the delivery date is
    // shown and sorted by but not compared with the period; the dialog widens the period to make
    // room for that.
    const QString campoPeriodo = filtro.StatusRel == Status::Concluidas || filtro.StatusRel == Status::Faturadas
                                     ? QStringLiteral("p.dataconclusao")
                                     : QStringLiteral("p.dataemissao");
    CondicoesComuns(query, campoPeriodo);
    switch (filtro.StatusRel) {
    case Status::Pendentes: query.Where << QStringLiteral("p.status = 'A'"); break;
    case Status::Concluidas: query.Where << QStringLiteral("p.status = 'P'"); break;
    case Status::Faturadas: query.Where << QStringLiteral("p.status = 'B' and p.lfaturado = 'T'"); break;
    case Status::Todos: break;
    }
    query.Where << CondicaoTipo(filtro.TipoRel);
    if (filtro.Cliente != 0)
        query.Where << QStringLiteral("p.cliente_id = :cliente_id");
    const QString situacao = filtro.Situacao.trimmed();
    // Blank and "0" both mean no restriction. The result is kept because the condition and its
    // parameter must be decided alike.
    const bool porSituacao = !situacao.isEmpty() && situacao != QLatin1String("0");
    if (porSituacao)
        query.Where << QStringLiteral("p.situacao = :situacao");
    // An order without a delivery date is left out here, since a comparison with null is never
    // true. The longest overdue come first.
    if (filtro.SomenteAtrasadas) {
        query.Where << QStringLiteral("p.data_entrega < :agora");
        query.OrderBy = QStringLiteral("p.data_entrega, p.numero, p.tipo");
    } else {
        query.OrderBy = QStringLiteral("p.numero, p.tipo");
    }
    // The parameters belong to the SQL built here, so values are bound only afterwards. The tests
    // below repeat those above because a parameter exists only when its condition was added; a new
    // optional condition needs both halves.
    query.BuildSQL();
    BindComuns(query, filtro.Inicio, filtro.Fim);
    if (filtro.Cliente != 0)
        query.ParamByName(QStringLiteral("cliente_id")).SetAsVariant(filtro.Cliente);
    if (porSituacao)
        query.ParamByName(QStringLiteral("situacao")).SetAsVariant(situacao);
    if (filtro.SomenteAtrasadas)
        query.ParamByName(QStringLiteral("agora")).SetAsVariant(filtro.Agora);
}

// Captions, the date field and ambos_ are set before the query opens, so that they match its
// records when printing starts. The query stays open for the preview, and the caller closes it.
void TqrpResumoPedidos::Montar(const TFiltroResumoPedidos& filtro, const QString& periodo)
{
    MontarSelecao(qryDados, filtro);
    qrlTitulo_->Caption = filtro.SomenteAtrasadas
                              ? QStringLiteral("Relatório de OS's/Orçamentos - Previsão de Entrega Atrasada")
                              : QStringLiteral("Relatório de OS's/Orçamentos");
    qrlPeriodo_->Caption = periodo;
    qrlData_->Caption = TituloData(filtro);
    qrdbData_->FieldName = CampoData(filtro);
    qrlNumero_->Caption = TituloNumero(filtro.TipoRel);
    ambos_ = filtro.TipoRel == TFiltroResumoPedidos::Tipo::Ambos;
    qryDados.Open();
}

// ---------------------------------------------------------------------------------------- dialog

TfrmResumoPedidos::TfrmResumoPedidos(QWidget* parent) : QDialog(parent)
{
    // The helper receives fmePeriodo to fill in, so the period frame is available from here on.
    QVBoxLayout* principal = IniciarDialogo(*this, QStringLiteral("frmResumoPedidos"),
                                            QStringLiteral("Resumo de OS/Orcamentos no Periodo"), fmePeriodo);

    // The group helpers receive the radio button members to fill in, so the initial choices can be
    // checked only after both groups exist.
    auto* grupos = new QHBoxLayout;
    grupos->addWidget(GrupoOpcoes(this, QStringLiteral("Tipo de Relatório"), "rgpTipoRel",
                                  {{&rbOS, "Ordens de Serviços"}, {&rbOrcamentos, "Orçamentos"}, {&rbAmbos, "Ambos"}}));
    grupos->addWidget(GrupoStatus(this, "rgStatus", rbPendentes, rbConcluidas, rbFaturadas, rbTodos, "Todos"));
    rbOS->setChecked(true);
    rbPendentes->setChecked(true);
    principal->addLayout(grupos);

    auto* campos = new QGridLayout;
    auto* lblCliente = new QLabel(QStringLiteral("Cliente:"), this);
    edtCliente = new TkwEdit(this);
    edtCliente->setObjectName(QStringLiteral("edtCliente"));
    edtCliente->setText(QStringLiteral("0"));
    edtCliente->setMaximumWidth(90);
    SomenteDigitos(*edtCliente, 6);
    lblCliente->setBuddy(edtCliente);
    btnCliente = new QPushButton(QStringLiteral("..."), this);
    btnCliente->setObjectName(QStringLiteral("btnCliente"));
    btnCliente->setToolTip(QStringLiteral("Pesquisar cliente (F3)"));
    btnCliente->setMaximumWidth(30);
    lblNomeCliente = new QLabel(this);
    lblNomeCliente->setObjectName(QStringLiteral("lblNomeCliente"));
    lblNomeCliente->setMinimumWidth(260);
    campos->addWidget(lblCliente, 0, 0);
    campos->addWidget(edtCliente, 0, 1);
    campos->addWidget(btnCliente, 0, 2);
    campos->addWidget(lblNomeCliente, 0, 3);
    auto* lblSituacao = new QLabel(QStringLiteral("Situação:"), this);
    edtSituacao = new TkwEdit(this);
    edtSituacao->setObjectName(QStringLiteral("edtSituacao"));
    edtSituacao->setMaxLength(2);
    edtSituacao->setMaximumWidth(90);
    lblSituacao->setBuddy(edtSituacao);
    dlcbSituacoes = new QComboBox(this);
    dlcbSituacoes->setObjectName(QStringLiteral("dlcbSituacoes"));
    dlcbSituacoes->setMinimumWidth(260);
    campos->addWidget(lblSituacao, 1, 0);
    campos->addWidget(edtSituacao, 1, 1);
    campos->addWidget(dlcbSituacoes, 1, 3);
    principal->addLayout(campos);
    chkAtrasadas = new QCheckBox(QStringLiteral("Listar somente os com previsão de entrega atrasada"), this);
    chkAtrasadas->setObjectName(QStringLiteral("chkAtrasadas"));
    principal->addWidget(chkAtrasadas);
    principal->addWidget(new QLabel(QStringLiteral("* Deixe Cliente/Situação zerados para listar todos *"), this));

    TerminarDialogo(*this, *principal, Button1, "Button1", QStringLiteral("Imprimir"),
                    Button2, "Button2", QStringLiteral("Fechar"));

    // The situations the list box shows; it only displays.
    TkwIBQuery situacoes(Connection().GetDatabase(), Connection().GetTransaction());
    situacoes.SetSQL(QStringLiteral("select id, descricao from situacoes order by id"));
    situacoes.Open();
    // The blank first row is what the box shows for an empty or unknown situation, so it must
    // remain at index 0.
    dlcbSituacoes->addItem(QString(), QString());
    for (; !situacoes.Eof(); situacoes.Next())
        dlcbSituacoes->addItem(situacoes.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                               situacoes.FieldByName(QStringLiteral("ID")).AsString().trimmed());
    situacoes.Close();

    connect(Button1, &QPushButton::clicked, this, &TfrmResumoPedidos::Button1Click);
    connect(btnCliente, &QPushButton::clicked, this, &TfrmResumoPedidos::btnClienteClick);
    connect(edtCliente, &QLineEdit::editingFinished, this, &TfrmResumoPedidos::edtClienteExit);
    connect(chkAtrasadas, &QCheckBox::toggled, this, &TfrmResumoPedidos::chkAtrasadasClick);
    // The link runs from the field to the box only. Typing an unknown code such as 99 shows the
    // blank row, yet Filtro still reads 99 from the field and the report looks for that situation.
    connect(edtSituacao, &QLineEdit::textChanged, this, [this](const QString& texto) {
        const int linha = dlcbSituacoes->findData(texto.trimmed());
        dlcbSituacoes->setCurrentIndex(linha < 0 ? 0 : linha);
    });
    // F3 anywhere in the form opens the client search.
    new TTeclasDialogo(*this, [this](QWidget*) {
        btnClienteClick();
        return true;
    });
}

TfrmResumoPedidos::~TfrmResumoPedidos() = default;

// Takes a snapshot of the controls. The radio button missing from each Escolha list is the
// fallback: service orders for the kind, pending for the state.
TFiltroResumoPedidos TfrmResumoPedidos::Filtro() const
{
    TFiltroResumoPedidos filtro;
    filtro.Inicio = fmePeriodo->GetDataIni().toDate();
    filtro.Fim = fmePeriodo->GetDataFin().toDate();
    using Tipo = TFiltroResumoPedidos::Tipo;
    using Status = TFiltroResumoPedidos::Status;
    filtro.TipoRel = Escolha({{rbOrcamentos, Tipo::Orcamentos}, {rbAmbos, Tipo::Ambos}}, Tipo::OS);
    filtro.StatusRel = Escolha(
        {{rbConcluidas, Status::Concluidas}, {rbFaturadas, Status::Faturadas}, {rbTodos, Status::Todos}},
        Status::Pendentes);
    // Blank or non-numeric text converts to 0, which lists every client.
    filtro.Cliente = edtCliente->text().trimmed().toInt();
    filtro.Situacao = edtSituacao->text();
    filtro.SomenteAtrasadas = chkAtrasadas->isChecked();
    filtro.Agora = QDateTime::currentDateTime();
    return filtro;
}

// An invalid period stops the print and leaves the previous report in place. Otherwise a new
// report replaces it and is kept after the preview, so Relatorio can still answer it. Its query
// closes only once Preview returns, because the lines are read from it.
void TfrmResumoPedidos::Button1Click()
{
    if (!ValidarPeriodo(*fmePeriodo))
        return;
    relatorio_ = std::make_unique<TqrpResumoPedidos>();
    relatorio_->Montar(Filtro(), LinhaPeriodo(*fmePeriodo));
    relatorio_->Preview();
    relatorio_->qryDados.Close();
}

// Shows the name of the typed client. Code 0 or an unknown code blanks the name without a message,
// but an unknown code stays in the field and still filters the report.
void TfrmResumoPedidos::edtClienteExit()
{
    const int codigo = edtCliente->text().trimmed().toInt();
    QString nome;
    if (codigo != 0) {
        TkwIBQuery cliente(Connection().GetDatabase(), Connection().GetTransaction());
        cliente.SetSQL(QStringLiteral("select anome from cliente where acodcliente = :codigo"));
        cliente.ParamByName(QStringLiteral("codigo")).SetAsVariant(codigo);
        cliente.Open();
        if (!cliente.Eof())
            nome = cliente.FieldByName(QStringLiteral("ANOME")).AsString();
    }
    lblNomeCliente->setText(nome);
}

void TfrmResumoPedidos::btnClienteClick()
{
    int codigo = 0;
    QString tipo, nome, documento;
    // The search is installed from elsewhere, so it is tested before being called. Cancelling it,
    // like having none, resets the client to 0, which means all clients. The name is set here
    // because setText does not emit editingFinished and so does not run edtClienteExit.
    if (DialogLaunchers().FindCliente && DialogLaunchers().FindCliente(codigo, tipo, nome, documento)) {
        edtCliente->setText(QString::number(codigo));
        lblNomeCliente->setText(nome);
    } else {
        edtCliente->setText(QStringLiteral("0"));
        lblNomeCliente->clear();
    }
}

// The late-delivery mode opens the period from 1901 to the current moment and locks it, so that
// the period condition of the query hardly restricts the list. Switching it off hands the dates
// back to the period frame.
void TfrmResumoPedidos::chkAtrasadasClick()
{
    const bool atrasadas = chkAtrasadas->isChecked();
    fmePeriodo->setEnabled(!atrasadas);
    if (atrasadas) {
        fmePeriodo->SetDataIni(QDateTime(QDate(1901, 1, 1), QTime(0, 0)));
        fmePeriodo->SetDataFin(QDateTime::currentDateTime());
    } else {
        fmePeriodo->cboPeriodoChange();
    }
}

REGISTER_SCREEN(TfrmResumoPedidos);
