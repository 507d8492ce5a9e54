/*
 * Prints orders by salesperson with sub-totals and a general summary, and provides the dialog that
 * asks for period, type, status, client and salesperson. Button1 turns the controls into a filter
 * and hands it to Montar of a new report, which composes the SQL, sets the captions and opens the
 * query before Preview runs. During printing, each printed detail line is added to both Grupo and
 * Geral. The labels with amounts read those sums in callbacks at the moment they print, so the
 * sums must be reset and filled first.
 */
#include "orders/relatorios/fmResumoPedidos2.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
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
#include "shell/controls/frPeriodo.h"
#include "shell/main/uVD_Dialogs.h"

using namespace ResumoPedidos;

// ---------------------------------------------------------------------------------------- report

TqrpResumoPedidos2::TqrpResumoPedidos2() : qryDados(Connection().GetDatabase(), Connection().GetTransaction())
{
    DataSet = &qryDados;
    ReportTitle = QStringLiteral("Relatório de OS's/Orçamentos por Vendedor/Recep");
    CriarCabecalho(*this, ReportTitle, QString());
    qrlPeriodo_ = &ControlAs<TReportLabel>(QStringLiteral("qrlPeriodo"));
    const double largura = ContentWidth();

    // One group per salesperson name; orders without one make a group with a blank name.
    TReportGroup& grupo = AddGroup(QStringLiteral("qrgVendedor"), 11);
    // The key is the name alone, so two salespeople with the same name share one group and one
    // sub-total.
    grupo.Expression = [this] { return QVariant(qryDados.FieldByName(QStringLiteral("NOME_VENDEDOR")).AsString()); };
    grupo.ReprintOnNewPage = true;
    TReportDBText& vendedor = grupo.AddDBText(QStringLiteral("qrdbVendedor"), &qryDados,
                                              QStringLiteral("NOME_VENDEDOR"), QRectF(0, 0.5, largura, 4.5));
    vendedor.Font = Fonte(Font, 8, true);
    struct Coluna {
        const char* nome;
        const char* titulo;
        const char* campo;  // nullptr: a column left empty on the lines
        double left, width;
        bool direita;
    };
    // The last column takes the width left after 177, so the content must be wider than that. The
    // three value columns read the same field; only the ValoresNasCategorias call below tells them
    // apart.
    const Coluna colunas[] = {
        {"numero", "OS", "NUMERO", 0, 11, false},
        {"cliente", "CLIENTE", "NOMECLIENTE", 12, 42, false},
        {"mecanico", "PROFISSIONAL", "MECANICO_TEXTO", 55, 32, false},
        {"data", "EMISSAO", "DATAEMISSAO", 88, 16, false},
        {"pend", "VR PEND", "VALORPEDIDO", 105, 17, true},
        {"pago", "VR PAGO", "VALORPEDIDO", 123, 17, true},
        {"canc", "VR CANC", "VALORPEDIDO", 141, 17, true},
        {"status", "ST", "STATUS", 159, 5, false},
        {"qtdos", "QTD.OS", nullptr, 165, 11, false},
        {"visto", "VISTO", nullptr, 177, largura - 177, false},
    };
    Detail().Height = 4.5;
    for (const Coluna& coluna : colunas) {
        const QString nome = QString::fromLatin1(coluna.nome);
        const int alinhamento = coluna.direita ? Qt::AlignRight : Qt::AlignLeft;
        // Names built here are looked up again further down, such as qrlCol_data, so renaming a
        // table entry breaks those lookups.
        Rotulo(grupo, QStringLiteral("qrlCol_") + nome, QString::fromUtf8(coluna.titulo),
               QRectF(coluna.left, 5.5, coluna.width, 4.5), true, alinhamento);
        if (!coluna.campo)
            continue;
        TReportDBText& texto = Detail().AddDBText(QStringLiteral("qrdb_") + nome, &qryDados,
                                                  QString::fromLatin1(coluna.campo),
                                                  QRectF(coluna.left, 0, coluna.width, 4.5));
        texto.Font = Fonte(Font, 7, false);
        texto.Alignment = alinhamento;
    }
    grupo.AddShape(QStringLiteral("qrsLinhaGrupo"), TReportShape::Kind::HorLine, QRectF(0, 10.3, largura, 0.5));
    // A header repeated on a new page must keep the running sums. Without this test, a salesperson
    // whose orders cross a page break would lose the lines already counted.
    grupo.BeforePrint = [this](TReportBand& band, bool&) {
        if (!band.Reprinting())
            Grupo = TSomas();
    };
    qrlNumero_ = &ControlAs<TReportLabel>(QStringLiteral("qrlCol_numero"));
    qrlData_ = &ControlAs<TReportLabel>(QStringLiteral("qrlCol_data"));
    qrdbData_ = &ControlAs<TReportDBText>(QStringLiteral("qrdb_data"));
    qrdbData_->DateFormat = QStringLiteral("dd/MM/yyyy");
    ControlAs<TReportDBText>(QStringLiteral("qrdb_numero")).OnPrint = [](TReportText&, QString& value) {
        value = NumeroPedido(value);
    };
    ValoresNasCategorias(qryDados, ControlAs<TReportDBText>(QStringLiteral("qrdb_pend")),
                         ControlAs<TReportDBText>(QStringLiteral("qrdb_pago")),
                         ControlAs<TReportDBText>(QStringLiteral("qrdb_canc")));
    // Summing after the band has printed leaves suppressed lines out of both sums. Feeding both
    // from the same line keeps Geral equal to the total of the groups.
    Detail().AfterPrint = [this](TReportBand&, bool printed) {
        if (!printed)
            return;
        Somar(Grupo);
        Somar(Geral);
    };

    TReportBand& rodape = AddGroupFooter(grupo, QStringLiteral("qrbRodapeVendedor"), 7);
    rodape.AddShape(QStringLiteral("qrsLinhaRodape"), TReportShape::Kind::HorLine, QRectF(0, 0, largura, 0.5));
    Rotulo(rodape, QStringLiteral("qrlQtdeGrupo"), QString(), QRectF(0, 1.5, 40, 4.5), true).OnPrint =
        [this](TReportText&, QString& value) { value = QStringLiteral("Qtde: %1").arg(Grupo.Quantidade); };
    Rotulo(rodape, QStringLiteral("qrlSubTotais"), QStringLiteral("SUB TOTAIS:"), QRectF(80, 1.5, 24, 4.5), true);
    // Positions 105, 123 and 141 and the width of 17 repeat those of the value columns, so that
    // the sub-totals stand beneath them. Move both together.
    const struct {
        const char* nome;
        double left;
        double TSomas::*soma;
    } subtotais[] = {{"qrlSubPend", 105, &TSomas::Pendente},
                     {"qrlSubPago", 123, &TSomas::Pago},
                     {"qrlSubCanc", 141, &TSomas::Cancelado}};
    for (const auto& sub : subtotais) {
        // The callback runs long after this loop, so it captures its own copy of the member
        // pointer.
        const auto soma = sub.soma;
        Rotulo(rodape, QString::fromLatin1(sub.nome), QString(), QRectF(sub.left, 1.5, 17, 4.5), true, Qt::AlignRight)
            .OnPrint = [this, soma](TReportText&, QString& value) { value = FormatNumber(Grupo.*soma, 2); };
    }

    // The general summary, one line each.
    TReportBand& resumo = AddBand(TBandType::Summary, QStringLiteral("qrbResumo"), 52);
    Rotulo(resumo, QStringLiteral("qrlResumoGeral"), QStringLiteral("RESUMO GERAL:"), QRectF(0, 1, 60, 4.5), true);
    // Rows without a name draw a rule. With 100 pending, 50 paid and 30 cancelled, the rows print
    // 100, 50, 30, then 180, 30 and 150. The last figure is computed as pending plus paid, not
    // from the rows above it.
    const struct {
        const char* nome;
        const char* rotulo;
        const char* sinal;
        std::function<double(const TSomas&)> valor;
    } linhas[] = {
        {"Aberto", "TOTAL EM ABERTO:", "( + )", [](const TSomas& s) { return s.Pendente; }},
        {"Pago", "TOTAL PAGO:", "( + )", [](const TSomas& s) { return s.Pago; }},
        {"Cancelado", "TOTAL CANCELADO:", "( + )", [](const TSomas& s) { return s.Cancelado; }},
        {nullptr, nullptr, nullptr, {}},
        {"SubTotalGeral", "SUB TOTAL GERAL:", "( = )",
         [](const TSomas& s) { return s.Pendente + s.Pago + s.Cancelado; }},
        {"MenosCancelado", "TOTAL CANCELADO:", "( - )", [](const TSomas& s) { return s.Cancelado; }},
        {nullptr, nullptr, nullptr, {}},
        {"TotalGeral", "TOTAL GERAL:", "( = )", [](const TSomas& s) { return s.Pendente + s.Pago; }},
    };
    // Six text rows advance this by 5 and two rules by 2, so it ends at 6.5 + 30 + 4 = 40.5. The
    // count label then spans 41.5 to 46, inside the band height of 52.
    double topo = 6.5;
    int regua = 0;
    for (const auto& linha : linhas) {
        if (!linha.nome) {
            resumo.AddShape(QStringLiteral("qrsRegua%1").arg(++regua), TReportShape::Kind::HorLine,
                            QRectF(40, topo + 0.5, 75, 0.5));
            topo += 2;
            continue;
        }
        const QString nome = QString::fromLatin1(linha.nome);
        Rotulo(resumo, QStringLiteral("qrlRot") + nome, QString::fromUtf8(linha.rotulo), QRectF(40, topo, 35, 4.5), true);
        const auto valor = linha.valor;
        Rotulo(resumo, QStringLiteral("qrl") + nome, QString(), QRectF(76, topo, 25, 4.5), true, Qt::AlignRight).OnPrint =
            [this, valor](TReportText&, QString& value) { value = FormatNumber(valor(Geral), 2); };
        Rotulo(resumo, QStringLiteral("qrlSinal") + nome, QString::fromLatin1(linha.sinal),
               QRectF(103, topo, 12, 4.5), true);
        topo += 5;
    }
    Rotulo(resumo, QStringLiteral("qrlQtdeTotal"), QString(), QRectF(40, topo + 1, 60, 4.5), true).OnPrint =
        [this](TReportText&, QString& value) { value = QStringLiteral("Qtde Total: %1").arg(Geral.Quantidade); };
}

// Adds the current record of qryDados to the sums it is given, so one method serves Grupo and
// Geral. An order of 110 with a surcharge of 10 adds 100 to its category. A status in category
// Nenhuma adds no amount but still raises Quantidade.
void TqrpResumoPedidos2::Somar(TSomas& somas) const
{
    // The order value without its surcharge.
    const double valor = qryDados.FieldByName(QStringLiteral("VALORPEDIDO")).AsFloat() -
                         qryDados.FieldByName(QStringLiteral("NVALORACRES")).AsFloat();
    switch (CategoriaDoStatus(qryDados.FieldByName(QStringLiteral("STATUS")).AsString())) {
    case TCategoria::Pendente: somas.Pendente += valor; break;
    case TCategoria::Faturado: somas.Pago += valor; break;
    case TCategoria::Cancelado: somas.Cancelado += valor; break;
    case TCategoria::Nenhuma: break;
    }
    ++somas.Quantidade;
}

// Clears both sums first, so that printing the same report object again does not add to the
// previous run.
void TqrpResumoPedidos2::DoBeforePrint(bool& print)
{
    Grupo = TSomas();
    Geral = TSomas();
    TReport::DoBeforePrint(print);
}

// Must agree with the field Montar gives qrdbData_: the two statuses named here print the
// conclusion date, the others the issue date.
QString TqrpResumoPedidos2::TituloData(TFiltroResumoPedidos2::Status status)
{
    switch (status) {
    case TFiltroResumoPedidos2::Status::Concluidas: return QStringLiteral("DT. CONC.");
    case TFiltroResumoPedidos2::Status::Faturadas: return QStringLiteral("DT. FAT.");
    default: return QStringLiteral("EMISSAO");
    }
}

// Leaves the query closed with its parameters bound; the caller opens it. Conditions go in before
// BuildSQL and bindings come after it, because the parameters belong to the text it builds.
void TqrpResumoPedidos2::MontarSelecao(TkwIBQuery& query, const TFiltroResumoPedidos2& filtro)
{
    using Status = TFiltroResumoPedidos2::Status;
    query.Close();
    // A professional with id 7 and name ANA becomes "007 ANA". A null on either side of || makes
    // the whole text null, so an order without a professional gets an empty string.
    query.SelectFields = QStringLiteral(
        "p.id, p.numero, p.tipo, p.status, p.dataemissao, p.dataconclusao, p.nomecliente, p.valorpedido, "
        "coalesce(p.nvaloracres, 0) as nvaloracres, p.mecanico_id, "
        "coalesce(lpad(cast(p.mecanico_id as varchar(10)), 3, '0') || ' ' || m.anome, '') as mecanico_texto, "
        "coalesce(v.anome, '') as nome_vendedor");
    // Left joins keep orders that have no matching salesperson or professional; inner joins would
    // drop them from the lines and totals.
    query.Table = QStringLiteral(
        "pedidos p left join vendedores v on v.acodvendedor = p.vendedor_id "
        "left join mecanicos m on m.acodmecanico = p.mecanico_id");
    query.Where.clear();
    // Montar repeats this test to choose the printed date, so the two must change together.
    const bool porConclusao = filtro.StatusRel == Status::Concluidas || filtro.StatusRel == Status::Faturadas;
    CondicoesComuns(query, porConclusao ? QStringLiteral("p.dataconclusao") : QStringLiteral("p.dataemissao"));
    switch (filtro.StatusRel) {
    case Status::Pendentes: query.Where << QStringLiteral("p.status = 'A'"); break;
    case Status::Concluidas: query.Where << QStringLiteral("p.status in ('P', 'Y')"); break;
    case Status::Faturadas: query.Where << QStringLiteral("p.status = 'B'"); break;
    case Status::Todas: break;
    }
    query.Where << CondicaoTipo(filtro.TipoRel);
    // Zero means no filter. The same test guards the binding below, since the parameter exists
    // only when its condition was added.
    if (filtro.Cliente != 0)
        query.Where << QStringLiteral("p.cliente_id = :cliente_id");
    if (filtro.Vendedor != 0)
        query.Where << QStringLiteral("p.vendedor_id = :vendedor_id");
    // The name must lead, because a new group starts when it changes; another first column would
    // split one salesperson into several groups.
    query.OrderBy = QStringLiteral("nome_vendedor, p.tipo, p.id");
    query.BuildSQL();
    BindComuns(query, filtro.Inicio, filtro.Fim);
    if (filtro.Cliente != 0)
        query.ParamByName(QStringLiteral("cliente_id")).SetAsVariant(filtro.Cliente);
    if (filtro.Vendedor != 0)
        query.ParamByName(QStringLiteral("vendedor_id")).SetAsVariant(filtro.Vendedor);
}

// Has to run before Preview, since it opens the query the report reads. It may be called again
// with another filter, because MontarSelecao closes the query first.
void TqrpResumoPedidos2::Montar(const TFiltroResumoPedidos2& filtro, const QString& periodo)
{
    MontarSelecao(qryDados, filtro);
    qrlPeriodo_->Caption = periodo;
    qrlData_->Caption = TituloData(filtro.StatusRel);
    const bool porConclusao = filtro.StatusRel == TFiltroResumoPedidos2::Status::Concluidas ||
                              filtro.StatusRel == TFiltroResumoPedidos2::Status::Faturadas;
    qrdbData_->FieldName = porConclusao ? QStringLiteral("DATACONCLUSAO") : QStringLiteral("DATAEMISSAO");
    qrlNumero_->Caption = TituloNumero(filtro.TipoRel);
    qryDados.Open();
}

// ---------------------------------------------------------------------------------------- dialog

TfrmResumoPedidos2::TfrmResumoPedidos2(QWidget* parent) : QDialog(parent)
{
    QVBoxLayout* principal =
        IniciarDialogo(*this, QStringLiteral("frmResumoPedidos2"),
                       QStringLiteral("Resumo de OS/Orcamentos por vendedor/Recepcionista"), fmePeriodo);

    auto* grupos = new QHBoxLayout;
    grupos->addWidget(GrupoOpcoes(this, QStringLiteral("Tipo de Relatorio "), "rgpTipo",
                                  {{&rbOS, "Ordem de Servico"}, {&rbOrcamentos, "Orcamentos"}, {&rbAmbos, "Ambos"}}));
    grupos->addWidget(GrupoStatus(this, "rgStatus", rbPendentes, rbConcluidas, rbFaturadas, rbTodas));
    rbOS->setChecked(true);
    principal->addLayout(grupos);

    auto* campos = new QGridLayout;
    auto* lblCliente = new QLabel(QStringLiteral("Cliente:"), this);
    edtCliente = new TkwEdit(this);
    edtCliente->setObjectName(QStringLiteral("edtCliente"));
    // Filtro reads these zeros as 0, which selects every client.
    edtCliente->setText(QStringLiteral("000000"));
    edtCliente->setMaximumWidth(90);
    SomenteDigitos(*edtCliente, 6);
    lblCliente->setBuddy(edtCliente);
    campos->addWidget(lblCliente, 0, 0);
    campos->addWidget(edtCliente, 0, 1);
    auto* lblVendedor = new QLabel(QStringLiteral("Vendedor:"), this);
    edtVendedor = new TkwEdit(this);
    edtVendedor->setObjectName(QStringLiteral("edtVendedor"));
    edtVendedor->setText(QStringLiteral("0"));
    edtVendedor->setMaximumWidth(90);
    SomenteDigitos(*edtVendedor, 6);
    edtVendedor->setToolTip(QStringLiteral("F3 pesquisa o vendedor"));
    lblVendedor->setBuddy(edtVendedor);
    lblNomeVendedor = new QLabel(this);
    lblNomeVendedor->setObjectName(QStringLiteral("lblNomeVendedor"));
    lblNomeVendedor->setMinimumWidth(260);
    campos->addWidget(lblVendedor, 1, 0);
    campos->addWidget(edtVendedor, 1, 1);
    campos->addWidget(lblNomeVendedor, 1, 2);
    principal->addLayout(campos);

    TerminarDialogo(*this, *principal, Button1, "Button1", QStringLiteral("Imprimir"),
                    Button2, "Button2", QStringLiteral("Fechar"));

    connect(Button1, &QPushButton::clicked, this, &TfrmResumoPedidos2::Button1Click);
    connect(edtVendedor, &QLineEdit::editingFinished, this, &TfrmResumoPedidos2::edtVendedorExit);
    // The search opens only when the salesperson edit has the focus; for other widgets the handler
    // answers false.
    new TTeclasDialogo(*this, [this](QWidget* focado) {
        if (focado != edtVendedor)
            return false;
        PesquisarVendedor();
        return true;
    });
}

TfrmResumoPedidos2::~TfrmResumoPedidos2() = default;

// The choices for rbOS and rbTodas are passed as fallbacks, so they are missing from the lists.
// toInt gives 0 for blank text, meaning no filter, and reads in base 10, so 000123 becomes 123.
TFiltroResumoPedidos2 TfrmResumoPedidos2::Filtro() const
{
    TFiltroResumoPedidos2 filtro;
    filtro.Inicio = fmePeriodo->GetDataIni().toDate();
    filtro.Fim = fmePeriodo->GetDataFin().toDate();
    using Tipo = TFiltroResumoPedidos2::Tipo;
    using Status = TFiltroResumoPedidos2::Status;
    filtro.TipoRel = Escolha({{rbOrcamentos, Tipo::Orcamentos}, {rbAmbos, Tipo::Ambos}}, Tipo::OS);
    filtro.StatusRel = Escolha(
        {{rbPendentes, Status::Pendentes}, {rbConcluidas, Status::Concluidas}, {rbFaturadas, Status::Faturadas}},
        Status::Todas);
    filtro.Cliente = edtCliente->text().trimmed().toInt();
    filtro.Vendedor = edtVendedor->text().trimmed().toInt();
    return filtro;
}

void TfrmResumoPedidos2::Button1Click()
{
    if (!ValidarPeriodo(*fmePeriodo))
        return;
    // The assignment destroys the previous report, so a pointer taken from Relatorio() must not be
    // kept across presses.
    relatorio_ = std::make_unique<TqrpResumoPedidos2>();
    relatorio_->Montar(Filtro(), LinhaPeriodo(*fmePeriodo));
    relatorio_->Preview();
    // Only the query is closed; the report stays in relatorio_ and its sums remain readable.
    relatorio_->qryDados.Close();
}

// Refreshes the name beside the code. The name is for display only: when no record matches, the
// label goes blank while Filtro still uses the number typed.
void TfrmResumoPedidos2::edtVendedorExit()
{
    const int codigo = edtVendedor->text().trimmed().toInt();
    QString nome;
    if (codigo != 0) {
        // The salespeople of kind "V".
        TkwIBQuery vendedor(Connection().GetDatabase(), Connection().GetTransaction());
        vendedor.SetSQL(QStringLiteral(
            "select anome from vendedores where acodvendedor = :codigo and atipo_vendedor = 'V'"));
        vendedor.ParamByName(QStringLiteral("codigo")).SetAsVariant(codigo);
        vendedor.Open();
        if (!vendedor.Eof())
            nome = vendedor.FieldByName(QStringLiteral("ANOME")).AsString();
    }
    lblNomeVendedor->setText(nome);
}

// With no launcher installed, or when the search returns false, code and name stay as they were.
// The name is set here because setText does not emit editingFinished, so edtVendedorExit would not
// run.
void TfrmResumoPedidos2::PesquisarVendedor()
{
    int codigo = 0;
    QString nome;
    if (DialogLaunchers().FindVendedor && DialogLaunchers().FindVendedor(3, codigo, nome)) {
        edtVendedor->setText(QString::number(codigo));
        lblNomeVendedor->setText(nome);
    }
}

REGISTER_SCREEN(TfrmResumoPedidos2);
