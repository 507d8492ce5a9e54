/*
 * Turns a quote into a service order: the clerk enters a quote number, checks its summary and its
 * vehicle, approves it and may print the resulting order. Leaving the number field reads the quote
 * and fills the form; the plate then leads to the vehicle and its owner, whose code the approval
 * uses. Approval reads the quote again, repeats the checks, hands the data to AprovarOrcamento
 * and, when configured, sends the new order to the WMS conference in a session of its own. The
 * number left in lblOS links approval to printing, so printing has nothing to work on until an
 * approval has succeeded.
 */
#include "orders/aprovacao/fmMovOrcamento.h"

#include <QApplication>
#include <QDate>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolButton>

#include "core/bundle/IBundle.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "core/logger/Logger.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "core/text/kwFunc.h"
#include "core/validators/Validador.h"
#include "orders/aprovacao/uAprovacaoOrcamento.h"
#include "orders/aprovacao/uJanelaPedido.h"
#include "orders/conferencia/WmsConferenciaMercadoriasServicos.h"
#include "orders/documentos/repOrcamento.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "registers/veiculos/dmVeiculos.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/KeyboardRules.h"
#include "shell/controls/fmDlgStatus.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDialogs.h"
#include "shell/main/uVD_Dialogs.h"
#include "shell/regsearch/fmDlgPesquisaVeiculos.h"

namespace {

// A quote that carries this plate names no particular vehicle: MostrarDadosOrcamento blanks and
// unlocks the plate field for it, and ValidarVeiculoCliente refuses the value, so another plate
// must be entered before approval.
const QString kPlacaCompartilhada = QStringLiteral("XXX9999");

// The summaries line their values up in columns.
QPlainTextEdit* Memo(QWidget* parent, const char* name)
{
    QPlainTextEdit* memo = CriarResumoPedido(parent, name);
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // A long line runs on past the edge; wrapping it would push its tail under the labels and
    // break the columns.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

// Read-only also takes the field out of the Tab and click focus chain, and the background shows
// the state. The two must change together, since the exit handlers depend on focus.
void Somente(TkwEdit* edit, bool leitura)
{
    edit->setReadOnly(leitura);
    edit->setFocusPolicy(leitura ? Qt::NoFocus : Qt::StrongFocus);
    edit->setStyleSheet(leitura ? QStringLiteral("QLineEdit { background: silver; }")
                                : QStringLiteral("QLineEdit { background: white; }"));
}

// Pads with zeros on the left up to the given width and never cuts: 42 with 6 digits gives
// "000042", while 1234567 with 6 digits stays "1234567".
QString Zeros(qint64 valor, int digitos)
{
    return QStringLiteral("%1").arg(valor, digitos, 10, QLatin1Char('0'));
}

// The comparison is case-sensitive and exact, so an empty, lower-case or unlisted letter falls
// through to "(Não informado)".
QString NomeCombustivel(const QString& letra)
{
    if (letra == QLatin1String("A"))
        return QStringLiteral("Álcool");
    if (letra == QLatin1String("G"))
        return QStringLiteral("Gasolina");
    if (letra == QLatin1String("D"))
        return QStringLiteral("Diesel");
    if (letra == QLatin1String("N"))
        return QStringLiteral("GNV");
    if (letra == QLatin1String("T"))
        return QStringLiteral("TotalFlex");
    if (letra == QLatin1String("O"))
        return QStringLiteral("Outro");
    return QStringLiteral("(Não informado)");
}

}  // namespace

// Blanks around the letter are ignored. A status outside the list gives an empty string, which
// leaves the status blank in the summary and raises no error.
QString DescStatusOrcamento(const QString& status)
{
    const QString letra = status.trimmed();
    if (letra == QLatin1String("A"))
        return QStringLiteral("aberto");
    if (letra == QLatin1String("Y"))
        return QStringLiteral("ag. pgto serviços");
    if (letra == QLatin1String("B"))
        return QStringLiteral("baixado");
    if (letra == QLatin1String("C"))
        return QStringLiteral("cancelado");
    if (letra == QLatin1String("X"))
        return QStringLiteral("bx. no caixa");
    if (letra == QLatin1String("P"))
        return QStringLiteral("ag. pagamento");
    return QString();
}

// Builds the widgets, lays them out and sets their starting values before any exit handler is
// connected, so that filling the fields here cannot start a lookup.
TfrmMovOrcamento::TfrmMovOrcamento(QWidget* parent) : TfrmDlgGeneric(parent)
{
    setObjectName(QStringLiteral("frmMovOrcamento"));
    setWindowTitle(QStringLiteral("Aprovar Orçamento"));
    SetKeyPreview(true);

    const TMolduraPedido moldura = MontarMolduraPedido(this, QStringLiteral("Aprovar Orçamento"));
    edtPedido = CriarEdtPedido(this);
    edtPedido->setToolTip(QStringLiteral("F3 pesquisa o orçamento"));
    spdFindOS = CriarBotaoPesquisa(this, "spdFindOS", QStringLiteral("Pesquisar orçamento (F3)"));
    edtAceite = new TkwEdit(this);
    edtAceite->setObjectName(QStringLiteral("edtAceite"));
    edtAceite->SetEditStyle(esDateTime);
    edtAceite->setFixedWidth(100);
    memDadosPedido = Memo(this, "memDadosPedido");
    edtPlaca = new TkwEdit(this);
    edtPlaca->setObjectName(QStringLiteral("edtPlaca"));
    edtPlaca->setMaxLength(10);
    edtPlaca->setFixedWidth(90);
    edtPlaca->setToolTip(QStringLiteral("F3 pesquisa o veículo"));
    // textEdited fires for typing but not for setText, so writing the upper-case text back does
    // not call this handler again. setText moves the cursor to the end, hence the saved position:
    // without it, a letter inserted in the middle of the plate would throw the cursor to the end.
    connect(edtPlaca, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const int cursor = edtPlaca->cursorPosition();
        edtPlaca->setText(texto.toUpper());
        edtPlaca->setCursorPosition(cursor);
    });
    spdFindPlaca = CriarBotaoPesquisa(this, "spdFindPlaca", QStringLiteral("Pesquisar veículo (F3)"));
    edtCodCliente = new TkwEdit(this);
    edtCodCliente->setObjectName(QStringLiteral("edtCodCliente"));
    edtCodCliente->SetEditStyle(esInteger);
    edtCodCliente->setText(QStringLiteral("000000"));
    edtCodCliente->setFixedWidth(70);
    Somente(edtCodCliente, true);
    edtNomeCliente = new TkwEdit(this);
    edtNomeCliente->setObjectName(QStringLiteral("edtNomeCliente"));
    Somente(edtNomeCliente, true);
    memDadosVeiculo = Memo(this, "memDadosVeiculo");
    lblAviso = new QLabel(QStringLiteral("ATENÇÃO! Ao aprovar o orçamento, o sistema irá gerar automaticamente uma OS, "
                                         "anote por favor o número da Os para controle, ou imprima a OS."),
                          this);
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setWordWrap(true);
    lblAviso->setStyleSheet(QStringLiteral("color: maroon;"));
    auto* rotuloOS = new QLabel(QStringLiteral("Número OS:"), this);
    lblOS = new QLabel(QStringLiteral("000000"), this);
    lblOS->setObjectName(QStringLiteral("lblOS"));
    QFont negrito = lblOS->font();
    negrito.setBold(true);
    negrito.setPointSize(14);
    lblOS->setFont(negrito);
    lblOS->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblOS->setMinimumWidth(110);
    btnAprovar = CriarBotao(this, "btnAprovar", QStringLiteral("Aprovar"));
    btnImprimir = CriarBotao(this, "btnImprimir", QStringLiteral("Imprimir OS"));
    btnFechar = CriarBotaoFechar(this);
    btnFechar->SetModalResult(mrCancel);

    QGridLayout* grid = moldura.Campos;
    auto rotulo = [this](const QString& texto, QWidget* campo) {
        auto* label = new QLabel(texto, this);
        label->setBuddy(campo);
        return label;
    };
    auto* linhaPedido = new QHBoxLayout;
    linhaPedido->addWidget(edtPedido);
    linhaPedido->addWidget(spdFindOS);
    linhaPedido->addSpacing(16);
    linhaPedido->addWidget(rotulo(QStringLiteral("Data &Aceite"), edtAceite));
    linhaPedido->addWidget(edtAceite);
    linhaPedido->addStretch();
    grid->addWidget(rotulo(QStringLiteral("&Número"), edtPedido), 0, 0);
    grid->addLayout(linhaPedido, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Dados do Orçamento"), this), 1, 0, Qt::AlignTop);
    grid->addWidget(memDadosPedido, 1, 1);
    auto* linhaPlaca = new QHBoxLayout;
    linhaPlaca->addWidget(edtPlaca);
    linhaPlaca->addWidget(spdFindPlaca);
    linhaPlaca->addSpacing(16);
    linhaPlaca->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    linhaPlaca->addWidget(edtCodCliente);
    linhaPlaca->addWidget(edtNomeCliente, 1);
    grid->addWidget(rotulo(QStringLiteral("&Placa"), edtPlaca), 2, 0);
    grid->addLayout(linhaPlaca, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Dados do Veículo"), this), 3, 0, Qt::AlignTop);
    grid->addWidget(memDadosVeiculo, 3, 1);
    grid->addWidget(lblAviso, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    QHBoxLayout* rodape = moldura.Botoes;
    rodape->addWidget(rotuloOS);
    rodape->addWidget(lblOS);
    rodape->addStretch();
    rodape->addWidget(btnAprovar);
    rodape->addWidget(btnImprimir);
    rodape->addWidget(btnFechar);

    setMinimumSize(640, 520);
    resize(680, 560);

    QWidget::setTabOrder(edtPedido, edtAceite);
    QWidget::setTabOrder(edtAceite, edtPlaca);
    QWidget::setTabOrder(edtPlaca, btnAprovar);
    QWidget::setTabOrder(btnAprovar, btnImprimir);
    QWidget::setTabOrder(btnImprimir, btnFechar);

    // Today is only the starting value; edtPedidoExit replaces it with the acceptance date of the
    // quote when there is one.
    edtAceite->setText(DateToStr(QDate::currentDate()));
    // The plate stays locked until a quote with the shared plate is loaded.
    SetPlacaEditavel(false);

    // A dialog that is hidden or already has a result is on its way out; the guard keeps that last
    // loss of focus from starting a query or a warning.
    connect(edtPedido, &TkwCustomEdit::exited, this, [this] {
        if (!isVisible() || result() != 0)
            return;
        GuardedCall([this] { edtPedidoExit(); });
    });
    // A locked plate is skipped as well, because MostrarDadosOrcamento has already called
    // edtPlacaExit for it directly.
    connect(edtPlaca, &TkwCustomEdit::exited, this, [this] {
        if (!isVisible() || result() != 0 || edtPlaca->isReadOnly())
            return;
        GuardedCall([this] { edtPlacaExit(); });
    });
    AoClicar(spdFindOS, this, [this] { spdFindOSClick(); });
    AoClicar(spdFindPlaca, this, [this] { spdFindPlacaClick(); });
    AoClicar(btnAprovar, this, [this] { btnAprovarClick(); });
    AoClicar(btnImprimir, this, [this] { btnImprimirClick(); });
    edtPedido->setFocus();
}

// Plain F3 opens the search that belongs to the focused field. On the plate it also needs the
// search button enabled, so the key cannot get round the lock set by SetPlacaEditavel. Other keys
// go first to the Enter rule and then to the base dialog.
bool TfrmMovOrcamento::FormKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_F3 && event.modifiers() == Qt::NoModifier) {
        if (focusWidget() == edtPedido) {
            GuardedCall([this] { spdFindOSClick(); });
            return true;
        }
        if (focusWidget() == edtPlaca && spdFindPlaca->isEnabled()) {
            GuardedCall([this] { spdFindPlacaClick(); });
            return true;
        }
    }
    if (EnterMovesOn(this, event))
        return true;
    return TfrmDlgGeneric::FormKeyDown(event);
}

// Reads one quote of the current company by its number, on the shared connection and transaction.
// When there is no such row the result comes back with Achado unset, and the caller has to test
// that before using the other fields; Recusar does so.
TfrmMovOrcamento::TOrcamentoCarregado TfrmMovOrcamento::LerOrcamento(int numero) const
{
    TIBSQL consulta(Connection().GetDatabase(), Connection().GetTransaction());
    // Should a number occur twice in the company, the highest id wins: with ids 10 and 25 under
    // the same number, 25 is read.
    consulta.SetSQL(QStringLiteral(
        "select first 1 p.id, p.numero, p.tipo, p.status, p.placa, p.veiculo_descr, p.cliente_id, p.nomecliente,"
        " p.dataemissao, p.data_aceite, p.valorpedido"
        " from pedidos p where (p.numero = :numero) and (p.tipo = 'X') and (p.acodempresa = :empresa)"
        " order by p.id desc"));
    consulta.ParamByName(QStringLiteral("numero")).SetAsInteger(numero);
    consulta.ParamByName(QStringLiteral("empresa")).SetAsVariant(GetCodEmpresaAtual());
    consulta.ExecQuery();
    TOrcamentoCarregado orcamento;
    if (consulta.Eof())
        return orcamento;
    orcamento.Achado = true;
    orcamento.Id = consulta.FieldByName(QStringLiteral("id")).AsInteger();
    orcamento.Numero = consulta.FieldByName(QStringLiteral("numero")).AsInteger();
    orcamento.Tipo = consulta.FieldByName(QStringLiteral("tipo")).AsTrimString();
    orcamento.Status = consulta.FieldByName(QStringLiteral("status")).AsTrimString();
    orcamento.DescStatus = DescStatusOrcamento(orcamento.Status);
    orcamento.Placa = consulta.FieldByName(QStringLiteral("placa")).AsTrimString();
    orcamento.VeiculoDescr = consulta.FieldByName(QStringLiteral("veiculo_descr")).AsTrimString();
    orcamento.ClienteId = consulta.FieldByName(QStringLiteral("cliente_id")).AsVariant();
    orcamento.NomeCliente = consulta.FieldByName(QStringLiteral("nomecliente")).AsTrimString();
    orcamento.DataEmissao = TextoDataPedido(consulta.FieldByName(QStringLiteral("dataemissao")));
    orcamento.DataAceite = TextoDataPedido(consulta.FieldByName(QStringLiteral("data_aceite")));
    orcamento.Valor = consulta.FieldByName(QStringLiteral("valorpedido")).AsDouble();
    return orcamento;
}

// Clears everything that belongs to the previous quote before reading the next, so a number that
// is refused or not found does not stay on screen beside another quote's client and vehicle.
void TfrmMovOrcamento::edtPedidoExit()
{
    btnAprovar->setEnabled(true);
    edtCodCliente->setText(QStringLiteral("000000"));
    edtNomeCliente->clear();
    memDadosPedido->clear();
    memDadosVeiculo->clear();
    edtPlaca->clear();
    // toInt gives 0 for an empty or non-numeric text, which means there is nothing to look up. The
    // lookup is also skipped when SaindoPara reports the close button, so the clerk can leave with
    // a wrong number typed.
    const int numero = edtPedido->text().toInt();
    if (numero == 0 || SaindoPara(btnFechar))
        return;
    const TOrcamentoCarregado orcamento = LerOrcamento(numero);
    // The date is set ahead of the refusal test. A quote without an acceptance date, or a number
    // that was not found, ends up with today's date.
    edtAceite->setText(orcamento.DataAceite);
    if (edtAceite->text().trimmed().isEmpty())
        edtAceite->setText(DateToStr(QDate::currentDate()));
    if (Recusar(orcamento, false))
        return;
    MostrarDadosOrcamento(orcamento);
}

// Shows at most one warning and returns true when the quote must not go on. It serves both loading
// and approving; aoAprovar picks the wording and whether focus returns to the number field.
bool TfrmMovOrcamento::Recusar(const TOrcamentoCarregado& orcamento, bool aoAprovar)
{
    QString recusa;
    // Starting rule: go back to the number when loading, stay put when approving. Two cases
    // override it: a quote not found always goes back, and one already approved never does.
    bool voltarAoNumero = !aoAprovar;
    // This test has to come first, because a quote that was not found has no type or status worth
    // testing and would get the wrong message further down.
    if (!orcamento.Achado) {
        recusa = QStringLiteral("Orçamento não cadastrado!");
        voltarAoNumero = true;
    } else if (orcamento.Tipo != QLatin1String("X")) {
        recusa = QStringLiteral("Por favor informe um orçamento!");
    } else if (orcamento.Status == QLatin1String("P")) {
        recusa = aoAprovar ? QStringLiteral("Não é possível aprovar um orçamento já aprovado")
                           : QStringLiteral("Esse orçamento já foi aprovado!");
        voltarAoNumero = false;
    } else if (orcamento.Status == QLatin1String("C")) {
        recusa = QStringLiteral("Não é possível aprovar um orçamento cancelado");
    }
    if (recusa.isEmpty())
        return false;
    ShowWarning(recusa);
    if (voltarAoNumero)
        edtPedido->setFocus();
    return true;
}

// Fills the quote summary, then brings in the vehicle through the plate. Expects a quote that has
// already passed Recusar.
void TfrmMovOrcamento::MostrarDadosOrcamento(const TOrcamentoCarregado& orcamento)
{
    // Each label is padded to 17 characters before its colon, which lines the values up in the
    // fixed-width font. Arguments are passed to arg together, so a "%1" inside a client's name is
    // shown as it is and not replaced.
    const QStringList linhas = {
        QStringLiteral("No. Orçamento    : %1, Status: %2, Valor: R$ %3")
            .arg(Zeros(orcamento.Numero, 6), orcamento.DescStatus.trimmed(), FormatFloat(QStringLiteral("#,##0.00"), orcamento.Valor)),
        QStringLiteral("Veículo          : %1 %2")
            .arg(orcamento.Placa, orcamento.VeiculoDescr.isEmpty() ? QString() : QStringLiteral("- ") + orcamento.VeiculoDescr),
        QStringLiteral("Cliente          : %1 - %2").arg(Zeros(orcamento.ClienteId.toLongLong(), 6), orcamento.NomeCliente),
        QStringLiteral("Data emissão     : %1 %2")
            .arg(orcamento.DataEmissao,
                 orcamento.DataAceite.isEmpty() ? QString() : QStringLiteral(", Data aceite: ") + orcamento.DataAceite),
        QStringLiteral("Itens Temporários: %1").arg(Zeros(ContarItensTemporarios(orcamento.Id), 3)),
    };
    memDadosPedido->setPlainText(linhas.join(QLatin1Char('\n')));
    // A quote with a plate of its own keeps it and the field is locked; only the shared plate lets
    // the clerk type one. edtPlacaExit is called by hand because setText does not make the field
    // lose focus, and with the blank plate the call empties the client and vehicle data.
    if (orcamento.Placa.trimmed() != kPlacaCompartilhada) {
        edtPlaca->setText(orcamento.Placa.trimmed());
        edtPlacaExit();
        SetPlacaEditavel(false);
    } else {
        edtPlaca->clear();
        edtPlacaExit();
        SetPlacaEditavel(true);
    }
}

// The field and its search button must switch together, since FormKeyDown looks at the button to
// decide whether F3 may open the vehicle search.
void TfrmMovOrcamento::SetPlacaEditavel(bool editavel)
{
    Somente(edtPlaca, !editavel);
    spdFindPlaca->setEnabled(editavel);
}

// Looks up the vehicle by plate and copies its registered client into the client fields. The
// approval takes the client from there, so the client of the order is the one on the vehicle's
// record, not the one stored in the quote. An unknown plate resets the code to "000000" and
// empties the rest.
void TfrmMovOrcamento::edtPlacaExit()
{
    TIBSQL consulta(Connection().GetDatabase(), Connection().GetTransaction());
    // The left joins keep a vehicle in the result even when its type or client has no matching
    // row; inner joins would make it look unregistered.
    consulta.SetSQL(QStringLiteral(
        "select v.*, t.adescricao desc_tipo, c.anome nome_cliente from veiculos v"
        " left join veiculos_tipos t on (t.id = v.tipo_id)"
        " left join cliente c on (c.acodcliente = v.cliente_id)"
        " where v.placa = :placa"));
    consulta.ParamByName(QStringLiteral("placa")).SetAsString(edtPlaca->text().trimmed().left(10));
    consulta.ExecQuery();
    if (consulta.Eof()) {
        edtCodCliente->setText(QStringLiteral("000000"));
        edtNomeCliente->clear();
        memDadosVeiculo->clear();
        return;
    }
    // Reads from the current row, so the query must stay open until the last call below.
    auto texto = [&consulta](const char* campo) { return consulta.FieldByName(QLatin1String(campo)).AsTrimString(); };
    const qint64 cliente = consulta.FieldByName(QStringLiteral("cliente_id")).AsInt64();
    // left cuts a long text and leftJustified fills a short one, so together they give a fixed
    // width and keep the next label in place: "GNV" becomes 3 letters plus 12 blanks before
    // "Ano:".
    const QStringList linhas = {
        QStringLiteral("Tipo             : %1").arg(texto("desc_tipo")),
        QStringLiteral("Modelo           : %1 Cor: %2").arg(texto("modelo").left(30).leftJustified(30), texto("cor")),
        QStringLiteral("Descrição        : %1").arg(texto("descr_veiculo")),
        QStringLiteral("Tipo Combustível : %1 Ano: %2   No. Chassi: %3")
            .arg(NomeCombustivel(texto("tipo_combustivel")).left(15).leftJustified(15), texto("ano"), texto("num_chassi")),
        QStringLiteral("Cliente          : %1 - %2").arg(Zeros(cliente, 5), texto("nome_cliente")),
    };
    // The field is written with 6 digits, the summary with 5: client 42 shows as "000042" here and
    // "00042" there. btnAprovarClick turns the field back into a number, so the zeros do no harm.
    edtCodCliente->setText(Zeros(cliente, 6));
    edtNomeCliente->setText(texto("nome_cliente"));
    memDadosVeiculo->setPlainText(linhas.join(QLatin1Char('\n')));
    memDadosVeiculo->verticalScrollBar()->setValue(0);
}

// Only the number found is used; edtPedidoExit reads the quote again from it, so a searched quote
// passes the same checks as a typed one. A cancelled search leaves the form untouched.
void TfrmMovOrcamento::spdFindOSClick()
{
    int id = 0;
    int numero = 0;
    if (!FindOrcamento(false, -1, id, numero))
        return;
    edtPedido->setText(Zeros(numero, 6));
    edtPedidoExit();
}

// Puts the plate in the field and leaves the focus there. The vehicle is looked up when the clerk
// leaves the field, through the same handler as a typed plate. The upper-casing is done here
// because the textEdited handler does not run for setText.
void TfrmMovOrcamento::spdFindPlacaClick()
{
    IBundlePtr resultado;
    if (!TfrmDlgPesquisaVeiculos::Execute(resultado) || !resultado)
        return;
    edtPlaca->setText(resultado->GetString(QStringLiteral("placa")).trimmed().toUpper());
    edtPlaca->setFocus();
}

bool TfrmMovOrcamento::VeiculoCadastrado() const
{
    TVeiculos veiculos;
    return veiculos.OpenByPlaca(edtPlaca->text().trimmed());
}

// Checks from the cheapest to the dearest: first the text of the plate, then its format, then the
// vehicle and the client in the database. It stops at the first failure, with its own warning, so
// the clerk sees one message at a time.
bool TfrmMovOrcamento::ValidarVeiculoCliente()
{
    const QString placa = edtPlaca->text().trimmed();
    if (placa.isEmpty() || placa == kPlacaCompartilhada) {
        ShowWarning(QStringLiteral("Placa inválida. Verifique e tente novamente"));
        return false;
    }
    if (!TValidador::IsValidPlaca(placa)) {
        edtPlaca->clear();
        ShowWarning(QStringLiteral(
            "A placa digitada não está correta ou o veículo não foi encontrado, por favor tente novamente!"));
        return false;
    }
    if (!VeiculoCadastrado()) {
        edtPlaca->clear();
        ShowWarning(QStringLiteral("Veiculo não cadastrado!"));
        return false;
    }
    // The code tested is the one edtPlacaExit left in the field; "000000" becomes 0 and passes
    // only if a client with code 0 exists.
    TIBSQL cliente(Connection().GetDatabase(), Connection().GetTransaction());
    cliente.SetSQL(QStringLiteral("select 1 from cliente where acodcliente = :codigo"));
    cliente.ParamByName(QStringLiteral("codigo")).SetAsInt64(edtCodCliente->text().toLongLong());
    cliente.ExecQuery();
    if (cliente.Eof()) {
        edtPlaca->clear();
        ShowWarning(QStringLiteral("Cliente não cadastrado!"));
        return false;
    }
    return true;
}

// Counts the items that use one of the two wildcard codes, product or service, set in tabparam for
// the item's company. With three items, one of them on the wildcard service, the result is 1 and
// btnAprovarClick refuses the quote.
int TfrmMovOrcamento::ContarItensTemporarios(int orcamentoId) const
{
    TIBSQL consulta(Connection().GetDatabase(), Connection().GetTransaction());
    consulta.SetSQL(QStringLiteral(
        "select count(*) from itemspedido i"
        " inner join tabparam t on (t.acodempresa = i.acodempresa)"
        " where (i.pedido_id = :pedido_id)"
        " and (i.produto_id = t.produto_coringa or i.produto_id = t.servico_coringa)"));
    consulta.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(orcamentoId);
    consulta.ExecQuery();
    // A count without grouping returns one row even when nothing matches, so the field can be read
    // without testing for the end.
    return consulta.Fields()[0].AsInteger();
}

// Works from a new reading of the quote and not from the summary on screen, which may be old by
// now. Every check comes before AprovarOrcamento, so a refusal leaves nothing stored.
void TfrmMovOrcamento::btnAprovarClick()
{
    const int numero = edtPedido->text().toInt();
    if (numero == 0)
        return;
    const TOrcamentoCarregado orcamento = LerOrcamento(numero);
    if (Recusar(orcamento, true) || !ValidarVeiculoCliente())
        return;
    if (ContarItensTemporarios(orcamento.Id) != 0) {
        ShowWarning(QStringLiteral(
            "Não é possível concluir um(a) OS/Orçamento que tenha itens que são temporários ou não cadastrados!"));
        edtPedido->setFocus();
        return;
    }

    TDadosAprovacao dados;
    dados.OrcamentoId = orcamento.Id;
    // The status passed on is the one the checks above were made against, not one kept from when
    // the quote was loaded.
    dados.StatusLido = orcamento.Status;
    dados.Placa = edtPlaca->text();
    dados.ClienteId = edtCodCliente->text().toLongLong();
    dados.NomeCliente = edtNomeCliente->text();
    // A date that is empty or cannot be read does not stop the approval; today is used in its
    // place.
    if (!TryStrToDate(edtAceite->text().trimmed(), dados.DataAceite))
        dados.DataAceite = QDate::currentDate();
    const TOrdemAprovada ordem = AprovarOrcamento(dados);

    if (Config().GetUsaConferenciaWms()) {
        // A failed send ends here: it is logged and shown, and the method goes on, so the clerk
        // still gets the order number and can print it.
        try {
            EnviarParaConferenciaWms(ordem.Id);
        } catch (const Exception& erro) {
            GetLogger()->LogException(erro);
            // The order stands; its goods stay queued and go with its next save.
            ApplicationShowException(Exception(
                QStringLiteral("A OS %1 foi gerada, mas não foi enviada para a conferência no servidor WMS: %2\r\n"
                               "O envio será feito novamente na próxima gravação da OS.")
                    .arg(ZeroPad(ordem.Numero, 6), UserMessage(erro))));
        }
    }
    // This text is more than display: btnImprimirClick takes the number of the order from it.
    // processEvents lets the label repaint before the message box covers the form.
    lblOS->setText(ZeroPad(ordem.Numero, 6));
    QApplication::processEvents();
    btnImprimir->setFocus();
    MensagemPedido(QStringLiteral("O Orçamento foi Aprovado com Sucesso!"));
}

// Sends one order to the WMS conference and passes any failure on to the caller after cleaning up.
// The session has its own transaction, so a rollback here does not touch the work on the shared
// connection.
void TfrmMovOrcamento::EnviarParaConferenciaWms(int pedidoId)
{
    IConfigurationPtr configuracao = TWmsConferenciaMercadoriasServicos::ConfiguracaoDoSistema();
    // The approval is already stored: a server that does not answer holds the clerk 10 s at most.
    configuracao->SetInteger(QStringLiteral("server.read_timeout"), 10);
    // read_committed lets this transaction see what others have committed, which the order must be
    // by now, and nowait turns a lock held by someone else into an immediate error instead of a
    // wait.
    IConnectionSessionPtr sessao = Connection().NewSession(QStringLiteral("read_committed\nrec_version\nnowait"));
    sessao->StartTransaction();
    try {
        IWmsConferenciaMercadoriasServicosPtr servicos =
            TWmsConferenciaMercadoriasServicos::Create(sessao, configuracao);
        TfrmDlgStatus* status = ShowStatusDialog(QStringLiteral("Enviando o pedido para conferência de mercadorias..."));
        // The inner block exists only to close the status dialog on both paths, and before the
        // commit or rollback. The callback holds a plain pointer to that dialog, so no progress
        // may be reported after CloseDialog.
        try {
            servicos->SetOnProgress([status](const QString& texto) {
                if (status)
                    status->SetMessage(texto);
            });
            servicos->SyncOrder(pedidoId);
        } catch (...) {
            TfrmDlgStatus::CloseDialog(status);
            throw;
        }
        TfrmDlgStatus::CloseDialog(status);
        // The commit stays inside the outer block so that its own failure is rolled back as well.
        sessao->Commit();
    } catch (...) {
        // The transaction may already have ended when the error arrives, and a rollback is made
        // only while one is active. The rethrow lets btnAprovarClick report the cause.
        if (sessao->GetTransaction()->InTransaction())
            sessao->Rollback();
        throw;
    }
}

// Prints the order approved in this dialog, not the quote in the number field. "000000" is the
// starting text of lblOS and means that nothing has been approved yet.
void TfrmMovOrcamento::btnImprimirClick()
{
    if (lblOS->text() == QLatin1String("000000")) {
        MensagemPedido(QStringLiteral("Orçamento sem número"));
        return;
    }
    TIBSQL consulta(Connection().GetDatabase(), Connection().GetTransaction());
    // lblOS holds a number and the layout needs an id, so the order is looked up among the rows of
    // type 'R', taking the newest if the number repeats.
    consulta.SetSQL(QStringLiteral("select first 1 id from pedidos where numero = :numero and tipo = 'R' order by id desc"));
    consulta.ParamByName(QStringLiteral("numero")).SetAsInteger(lblOS->text().toInt());
    consulta.ExecQuery();
    if (consulta.Eof())
        return;
    // The id is copied before the query is closed, as the row cannot be read afterwards.
    const int id = consulta.Fields()[0].AsInteger();
    consulta.Close();
    // The standard layout of the new order, without the category table.
    TqrOrcamento layout;
    layout.PedidoId = id;
    layout.ChildBand2->Enabled = false;
    layout.Preview();
    QApplication::processEvents();
}

REGISTER_SCREEN(TfrmMovOrcamento);
