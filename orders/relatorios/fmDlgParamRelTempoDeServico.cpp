/*
 * Runs a report on service execution time, narrowed by optional filters for client, plate,
 * mechanic and order number. Each filter has a check box that enables its fields, and only ticked
 * filters are read, so text left in a disabled field has no effect. Typed codes are looked up when
 * their field is left, while GetFiltros makes the binding checks on OK and throws on the first bad
 * value. btnOkClick then turns the dates into a period of whole days and passes it with the filter
 * list to reportProc_.
 */
#include "orders/relatorios/fmDlgParamRelTempoDeServico.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/connection/ConsultaFactory.h"
#include "core/errors/Errors.h"
#include "core/validators/Validador.h"
#include "orders/relatorios/LayoutRelatorios.h"
#include "orders/relatorios/PesquisaDialogo.h"
#include "orders/relatorios/repTempoDeServico.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/frPeriodo.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDialogs.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/uVD_Dialogs.h"

namespace {

// Creates a numeric code field filled with zeros, so six digits start as 000000, which converts to
// 0 and counts as nothing entered. It starts disabled because its check box starts unticked.
TkwEdit* Codigo(QWidget* parent, const char* name, int digitos)
{
    auto* edit = new TkwEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    SomenteDigitos(*edit, digitos);
    edit->setText(QString(digitos, QLatin1Char('0')));
    edit->setEnabled(false);
    edit->setFixedWidth(70);
    return edit;
}

// Creates a display field for a name: it is read-only and takes no focus, so the keyboard goes
// past it.
TkwEdit* Nome(QWidget* parent, const char* name)
{
    auto* edit = new TkwEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setEnabled(false);
    return edit;
}

// The name of a registered code; empty when there is no row.
QString NomeCadastrado(const QString& sql, int codigo, bool& achado)
{
    IConsultaPtr consulta = ConsultaFactory()->CreateConsulta();
    consulta->SetSQL({sql});
    consulta->ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    consulta->Open();
    // Reported apart from the name, because a registered row with a blank ANOME also returns an
    // empty string and must not be taken for a missing one.
    achado = !consulta->IsEmpty();
    return achado ? consulta->FieldByName(QStringLiteral("ANOME")).AsString() : QString();
}

}  // namespace

TfrmDlgParamRelTempoDeServico::TfrmDlgParamRelTempoDeServico(QWidget* parent) : TfrmDlgOkCancelHelpApp(parent)
{
    setObjectName(QStringLiteral("frmDlgParamRelTempoDeServico"));
    setWindowTitle(QStringLiteral("Tempo de execução do serviço"));

    fmePeriodo = new TfmePeriodo(this);
    fmePeriodo->setObjectName(QStringLiteral("fmePeriodo"));
    chkCliente = new QCheckBox(QStringLiteral("&Cliente"), this);
    chkCliente->setObjectName(QStringLiteral("chkCliente"));
    edtCodCliente = Codigo(this, "edtCodCliente", 6);
    edtNomeCliente = Nome(this, "edtNomeCliente");
    chkPlaca = new QCheckBox(QStringLiteral("&Placa"), this);
    chkPlaca->setObjectName(QStringLiteral("chkPlaca"));
    edtPLACA = new TkwEdit(this);
    edtPLACA->setObjectName(QStringLiteral("edtPLACA"));
    edtPLACA->setMaxLength(10);
    edtPLACA->setFixedWidth(90);
    edtPLACA->setEnabled(false);
    // Turns the plate into capitals as it is typed. textEdited is emitted for user input and not
    // for setText, so the call inside does not trigger the handler again.
    connect(edtPLACA, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // setText moves the cursor to the end. Without saving and restoring the position, a letter
        // typed in the middle of the plate would send the next one to the end.
        const int cursor = edtPLACA->cursorPosition();
        edtPLACA->setText(texto.toUpper());
        edtPLACA->setCursorPosition(cursor);
    });
    chkMecanico = new QCheckBox(QStringLiteral("&Mecânico"), this);
    chkMecanico->setObjectName(QStringLiteral("chkMecanico"));
    edtCodMecanico = Codigo(this, "edtCodMecanico", 3);
    edtNomeMecanico = Nome(this, "edtNomeMecanico");
    chkNumeroOS = new QCheckBox(QStringLiteral("&Número OS"), this);
    chkNumeroOS->setObjectName(QStringLiteral("chkNumeroOS"));
    edtNumeroOS = Codigo(this, "edtNumeroOS", 6);

    // Ties a check box to the widgets it enables. The list is copied into a vector because the
    // array behind an initializer_list is gone after the call, while the connection lives as long
    // as the check box.
    const auto habilitar = [](QCheckBox* caixa, std::initializer_list<QWidget*> campos) {
        connect(caixa, &QCheckBox::toggled, caixa, [campos = std::vector<QWidget*>(campos)](bool marcado) {
            for (QWidget* campo : campos)
                campo->setEnabled(marcado);
        });
    };
    habilitar(chkCliente, {edtCodCliente, edtNomeCliente});
    habilitar(chkPlaca, {edtPLACA});
    habilitar(chkMecanico, {edtCodMecanico, edtNomeMecanico});
    habilitar(chkNumeroOS, {edtNumeroOS});

    spdCliente = BotaoPesquisa(this, "spdCliente", edtCodCliente, [this] { GuardedCall([this] { PesquisarCliente(); }); });
    spdPlaca = BotaoPesquisa(this, "spdPlaca", edtPLACA, [this] { GuardedCall([this] { PesquisarPlaca(); }); });
    spdMecanico =
        BotaoPesquisa(this, "spdMecanico", edtCodMecanico, [this] { GuardedCall([this] { PesquisarMecanico(); }); });
    // A second round for the search buttons, which did not exist when the fields were tied to
    // their boxes. Each call adds a connection, so the earlier ones stay in force.
    habilitar(chkCliente, {spdCliente});
    habilitar(chkPlaca, {spdPlaca});
    habilitar(chkMecanico, {spdMecanico});
    // toggled is emitted only on a change, so the state that goes with an unticked box has to be
    // set by hand at the start.
    for (QToolButton* botao : {spdCliente, spdPlaca, spdMecanico})
        botao->setEnabled(false);

    auto* filtros = new QGridLayout;
    filtros->setColumnStretch(3, 1);
    filtros->addWidget(chkCliente, 0, 0);
    filtros->addWidget(edtCodCliente, 0, 1);
    filtros->addWidget(spdCliente, 0, 2);
    filtros->addWidget(edtNomeCliente, 0, 3);
    filtros->addWidget(chkPlaca, 1, 0);
    filtros->addWidget(edtPLACA, 1, 1);
    filtros->addWidget(spdPlaca, 1, 2);
    filtros->addWidget(chkMecanico, 2, 0);
    filtros->addWidget(edtCodMecanico, 2, 1);
    filtros->addWidget(spdMecanico, 2, 2);
    filtros->addWidget(edtNomeMecanico, 2, 3);
    filtros->addWidget(chkNumeroOS, 3, 0);
    filtros->addWidget(edtNumeroOS, 3, 1);
    // Room above for the header band and below for the buttons, which keep to the corner.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 42 + 12, 16, 8 + 25 + 12);
    layout->addWidget(fmePeriodo);
    layout->addLayout(filtros);
    layout->addStretch();
    setMinimumSize(520, 330);
    // The larger of the layout's hint and the minimum is taken for width and height separately, so
    // a hint of 560 x 300 opens at 560 x 330.
    resize(minimumSizeHint().expandedTo(minimumSize()));

    // The chain leads from each box to its own field, on to the next box and finally to OK. Qt
    // passes over disabled widgets, so with a box unticked Tab goes straight to the next one.
    QWidget::setTabOrder(chkCliente, edtCodCliente);
    QWidget::setTabOrder(edtCodCliente, chkPlaca);
    QWidget::setTabOrder(chkPlaca, edtPLACA);
    QWidget::setTabOrder(edtPLACA, chkMecanico);
    QWidget::setTabOrder(chkMecanico, edtCodMecanico);
    QWidget::setTabOrder(edtCodMecanico, chkNumeroOS);
    QWidget::setTabOrder(chkNumeroOS, edtNumeroOS);
    QWidget::setTabOrder(edtNumeroOS, btnOk);

    LookUpOnExit(edtCodCliente, [this] { ClienteExit(); });
    LookUpOnExit(edtCodMecanico, [this] { MecanicoExit(); });
    // OK runs a report and leaves the dialog open for the next one.
    btnOk->SetModalResult(mrNone);
    GuardOkClick([this] { btnOkClick(); });
    // The default target of OK. It is held in a member so that btnOkClick does not name the report
    // itself.
    reportProc_ = &TqrTempoDeServico::Execute;
    fmePeriodo->edtDataIni->setFocus();
}

// A code of 0 clears the name without a query or a message. A positive code that is not found
// gives a warning and also clears the name, so the name of an earlier client does not stay beside
// it.
void TfrmDlgParamRelTempoDeServico::ClienteExit()
{
    const int codigo = edtCodCliente->text().toInt();
    bool achado = false;
    const QString nome = codigo > 0 ? NomeCadastrado(QStringLiteral("select ANOME from CLIENTE where ACODCLIENTE = :CODIGO"),
                                                     codigo, achado)
                                    : QString();
    // achado is still false when no query was made, so the code has to be tested again here;
    // otherwise an empty field would raise the warning.
    if (codigo > 0 && !achado)
        ShowMessageBox({QStringLiteral("Pesquisa de cliente"), QStringLiteral("Cliente não cadastrado"),
                        QMessageBox::Warning, QMessageBox::Ok});
    edtNomeCliente->setText(nome);
}

// Follows the same steps as ClienteExit, against the MECANICOS table.
void TfrmDlgParamRelTempoDeServico::MecanicoExit()
{
    const int codigo = edtCodMecanico->text().toInt();
    bool achado = false;
    const QString nome = codigo > 0 ? NomeCadastrado(
                                          QStringLiteral("select ANOME from MECANICOS where ACODMECANICO = :CODIGO"),
                                          codigo, achado)
                                    : QString();
    if (codigo > 0 && !achado)
        ShowMessageBox({QStringLiteral("Pesquisa de mecânico"), QString::fromUtf8("Mecânico não cadastrado"),
                        QMessageBox::Warning, QMessageBox::Ok});
    edtNomeMecanico->setText(nome);
}

void TfrmDlgParamRelTempoDeServico::PesquisarCliente()
{
    int codigo = 0;
    QString tipo, nome, documento;
    // An unset launcher counts as a cancelled search, and both reset the field to 000000 and the
    // name to blank.
    const bool ok = DialogLaunchers().FindCliente && DialogLaunchers().FindCliente(codigo, tipo, nome, documento);
    edtCodCliente->setText(QStringLiteral("%1").arg(ok ? codigo : 0, 6, 10, QLatin1Char('0')));
    edtNomeCliente->setText(ok ? nome : QString());
}

void TfrmDlgParamRelTempoDeServico::PesquisarMecanico()
{
    int codigo = 0;
    QString nome;
    const bool ok = DialogLaunchers().FindMecanico && DialogLaunchers().FindMecanico(codigo, nome);
    // Padded to three digits to match the field as first built: mechanic 7 becomes 007, and a
    // search without a choice gives 000.
    edtCodMecanico->setText(QStringLiteral("%1").arg(ok ? codigo : 0, 3, 10, QLatin1Char('0')));
    edtNomeMecanico->setText(ok ? nome : QString::fromUtf8("Mecânico não cadastrado ou inativo"));
}

void TfrmDlgParamRelTempoDeServico::PesquisarPlaca()
{
    QString placa;
    // The leading :: is needed because this method has the same name and would hide the free
    // function. A search without a choice leaves the typed plate as it was.
    if (::PesquisarPlaca(placa))
        edtPLACA->setText(placa);
}

QVariantList TfrmDlgParamRelTempoDeServico::GetFiltros() const
{
    // One slot per filter, all null at first; a slot still null at the end means that its box was
    // not ticked. The FiltroNumeroOS, FiltroPlaca, FiltroCliente and FiltroMecanico constants are
    // the positions, so the list must be long enough for each of them.
    QVariantList filtros = {QVariant(), QVariant(), QVariant(), QVariant()};
    if (chkNumeroOS->isChecked()) {
        // The initial 000000 converts to 0, so ticking the box without typing a number is refused.
        const int numero = edtNumeroOS->text().toInt();
        if (numero <= 0)
            throw EValidationError(
                QStringLiteral("Informe um número de OS válida ou desmarque o seu filtro e tente novamente"));
        filtros[TqrTempoDeServico::FiltroNumeroOS] = numero;
    }
    if (chkPlaca->isChecked()) {
        // Capitals are applied again because a plate set by the search goes in through setText,
        // which the typing handler does not see.
        const QString placa = edtPLACA->text().trimmed().toUpper();
        if (placa.isEmpty())
            throw EValidationError(
                QStringLiteral("Informe uma placa válida ou desmarque o seu filtro e tente novamente"));
        // The blank case was handled above with its own message, so this one is about a plate that
        // was entered but has the wrong form.
        if (!TValidador::IsValidPlaca(placa))
            throw EValidationError(
                QString::fromUtf8("A placa digitada não está correta, por favor tente novamente!"));
        filtros[TqrTempoDeServico::FiltroPlaca] = placa;
    }
    if (chkCliente->isChecked()) {
        // The code is only tested for being present; whether the client exists was reported by
        // ClienteExit and is not queried again.
        const int codigo = edtCodCliente->text().toInt();
        if (codigo == 0)
            throw EValidationError(
                QStringLiteral("Informe um cliente válido ou desmarque o seu filtro e tente novamente"));
        filtros[TqrTempoDeServico::FiltroCliente] = codigo;
    }
    // Checked last, so a problem with the order number, plate or client is reported before one
    // with the mechanic.
    if (chkMecanico->isChecked()) {
        const int codigo = edtCodMecanico->text().toInt();
        if (codigo == 0)
            throw EValidationError(
                QString::fromUtf8("Informe um mecânico válido ou desmarque o seu filtro e tente novamente"));
        filtros[TqrTempoDeServico::FiltroMecanico] = codigo;
    }
    return filtros;
}

void TfrmDlgParamRelTempoDeServico::btnOkClick()
{
    const QVariant inicio = fmePeriodo->GetDataIni();
    const QVariant fim = fmePeriodo->GetDataFin();
    // Compared only when both dates are given: an invalid QDate sorts before a valid one, so an
    // empty end date would otherwise look like a reversed period. Equal dates pass.
    if (!inicio.isNull() && !fim.isNull() && fim.toDate() < inicio.toDate()) {
        ShowWarning(QStringLiteral("A data inicial não pode ser maior do que a final!"));
        fmePeriodo->edtDataIni->setFocus();
        return;
    }
    // Tested before GetFiltros, so without a report to run no filter error is raised either.
    if (!reportProc_)
        return;
    // May throw EValidationError, which leaves this method before the report is started.
    const QVariantList filtros = GetFiltros();
    // Widens the dates to whole days: from the 10th to the 10th runs from 00:00:00.000 to
    // 23:59:59.999, so services late on the last day are included. A missing date stays a null
    // QVariant on its side.
    const TPeriodo periodo(inicio.isNull() ? QVariant() : QVariant(QDateTime(inicio.toDate(), QTime(0, 0))),
                           fim.isNull() ? QVariant() : QVariant(QDateTime(fim.toDate(), QTime(23, 59, 59, 999))));
    reportProc_(periodo, filtros);
}

void TfrmDlgParamRelTempoDeServico::Execute()
{
    // The dialog is local to the call, so the filters and their ticks start afresh at each
    // opening.
    TfrmDlgParamRelTempoDeServico dialog;
    dialog.ShowModal();
}

void RegisterRelTempoDeServico()
{
    // Registered as a command and not as a dialog factory, so the handler opens the dialog itself
    // through Execute and ignores the bundle it receives.
    FormRegistry().RegisterCommand(QStringLiteral("TfrmDlgParamRelTempoDeServico"),
                                   [](const IBundlePtr&) { TfrmDlgParamRelTempoDeServico::Execute(); });
}

REGISTER_SCREEN(TfrmDlgParamRelTempoDeServico);
