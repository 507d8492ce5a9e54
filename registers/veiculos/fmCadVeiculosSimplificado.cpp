/*
 * Runs the quick dialog that registers one vehicle, or gives an already registered plate to
 * another client. The edits and fuel buttons are bound to a single row of the dialog's own
 * TVeiculos, so handlers pass data on by setting fields of that row. Leaving the plate, client or
 * type field runs its check, F3 opens the search that suits the focused field, and OK repeats the
 * essential checks before writing. OK ends in one of two ways: an unknown or blank plate is saved
 * as a new row, while a known plate can only change owner through a direct update. The dataset
 * must be opened before NovoVeiculo starts the row.
 */
#include "registers/veiculos/fmCadVeiculosSimplificado.h"
#include "platform/ui/ScreenCatalog.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/errors/Errors.h"
#include "platform/data/DataLink.h"
#include "platform/data/Field.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ModalResult.h"
#include "registers/veiculos/AnoVeiculoKeyPress.h"
#include "registers/veiculos/ClienteEmpresa.h"
#include "registers/veiculos/VerificaProprietario.h"
#include "registers/veiculos/dmVeiculos.h"
#include "registers/veiculostipos/dmVeiculos_Tipos.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/EditFieldLink.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDialogs.h"
#include "shell/controls/kwGradient.h"
#include "shell/forms/FieldControls.h"
#include "shell/main/uVD_Dialogs.h"

namespace veiculo_simplificado {

const QString kAviso = QStringLiteral("Aviso");

// The owner of a registered plate: (registered, owner id or 0 when it has none).
std::pair<bool, int> PlacaRegistrada(const QString& placa)
{
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringLiteral("select cliente_id from veiculos where placa = :placa"));
    query.ParamByName(QStringLiteral("placa")).SetAsString(placa);
    query.ExecQuery();
    // Callers must test the first value before trusting the second, because 0 appears in both
    // cases: an unknown plate gives {false, 0}, a registered vehicle with a null CLIENTE_ID gives
    // {true, 0}, and one owned by client 15 gives {true, 15}.
    std::pair<bool, int> dono{false, 0};
    if (!query.Eof())
        dono = {true, query.Fields()[0].IsNull() ? 0 : query.Fields()[0].AsInteger()};
    query.Close();
    return dono;
}

}  // namespace veiculo_simplificado

using namespace veiculo_simplificado;

TfrmCadVeiculosSimplificado::TfrmCadVeiculosSimplificado(QWidget* parent)
    : TfrmDlgOkCancelHelp(parent), veiculos_(std::make_unique<TVeiculos>()), dsVeiculos_(std::make_unique<TDataSource>())
{
    setObjectName(QStringLiteral("frmCadVeiculosSimplificado"));
    setWindowTitle(QStringLiteral("Cadastro de veículos"));

    auto* titulo = new TkwGradient(this);
    titulo->setObjectName(QStringLiteral("pnlTitulo"));
    titulo->SetOrientation(goVertical);
    titulo->SetColorA(QColor(0, 0, 255));
    titulo->SetColorB(QColor(211, 211, 211));
    titulo->setMinimumHeight(29);
    lblTitulo = new QLabel(QStringLiteral("Cadastro de Veiculos"), titulo);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont fonte = lblTitulo->font();
    fonte.setBold(true);
    lblTitulo->setFont(fonte);
    lblTitulo->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto* tituloLayout = new QHBoxLayout(titulo);
    tituloLayout->addWidget(lblTitulo);

    auto* dados = new QWidget(this);
    auto* grid = new QGridLayout(dados);
    grid->setContentsMargins(8, 8, 8, 8);
    auto edit = [dados](const char* name, int maxLength) {
        auto* e = new TkwEdit(dados);
        e->setObjectName(QLatin1String(name));
        UpperCaseEdit(e, maxLength);
        return e;
    };
    // The row number is taken before anything is added, so label, field and extra widget share one
    // line. An empty QGridLayout already counts one row, so the client lands on row 1 and the
    // plate on row 2. Without an extra widget the field spans columns 1 and 2, which keeps the
    // right edges aligned.
    auto row = [grid, dados](const QString& rotulo, QWidget* campo, QWidget* extra = nullptr) {
        const int linha = grid->rowCount();
        auto* label = new QLabel(rotulo, dados);
        label->setBuddy(campo);
        grid->addWidget(label, linha, 0);
        grid->addWidget(campo, linha, 1, 1, extra ? 1 : 2);
        if (extra)
            grid->addWidget(extra, linha, 2);
    };
    // These edits only display looked-up names. With no focus policy, Tab and the mouse skip them,
    // so they never take the focus that Pesquisar inspects to choose a search.
    auto somenteLeitura = [dados](const char* name) {
        auto* e = new TkwEdit(dados);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };

    dbeClientes = new TkwEdit(dados);
    dbeClientes->setObjectName(QStringLiteral("dbeClientes"));
    dbeClientes->SetEditStyle(esInteger);
    dbeClientes->setToolTip(QStringLiteral("F3 pesquisa o cliente"));
    dbeNomeCliente = somenteLeitura("dbeNomeCliente");
    row(QStringLiteral("C&liente:"), dbeClientes, dbeNomeCliente);
    edtPlaca = edit("edtPlaca", 7);
    row(QStringLiteral("&Placa"), edtPlaca);
    dbeTipoVeiculo = new TkwEdit(dados);
    dbeTipoVeiculo->setObjectName(QStringLiteral("dbeTipoVeiculo"));
    dbeTipoVeiculo->SetEditStyle(esInteger);
    dbeTipoVeiculo->setToolTip(QStringLiteral("F3 pesquisa o tipo"));
    dbeDescricaoTipo = somenteLeitura("dbeDescricaoTipo");
    row(QStringLiteral("&Tipo de Veiculo:"), dbeTipoVeiculo, dbeDescricaoTipo);
    edtModelo = edit("edtModelo", 30);
    row(QStringLiteral("&Modelo"), edtModelo);
    edtAno = edit("edtAno", 10);
    edtAno->OnKeyPress = AnoVeiculoKeyPress;
    row(QStringLiteral("&Ano"), edtAno);
    edtCor = edit("edtCor", 30);
    row(QStringLiteral("&Cor"), edtCor);
    edtNumChassi = edit("edtNumChassi", 20);
    row(QStringLiteral("&Número do Chassi"), edtNumChassi);
    edtDescricaoVeiculo = edit("edtDescricaoVeiculo", 30);
    row(QStringLiteral("&Descrição do Veiculo"), edtDescricaoVeiculo);
    edtObservacoes = edit("edtObservacoes", 250);
    row(QStringLiteral("&Observações"), edtObservacoes);
    grid->setColumnStretch(2, 1);

    auto* combustivel = new QGroupBox(QStringLiteral("Tipo de Combustivel"), this);
    combustivel->setObjectName(QStringLiteral("grpTipoCombustivel"));
    auto* combustivelLayout = new QGridLayout(combustivel);
    rgpTipoCombustivel = new QButtonGroup(this);
    rgpTipoCombustivel->setObjectName(QStringLiteral("rgpTipoCombustivel"));
    const QStringList nomes = TVeiculos::NomesCombustivel();
    // The loop index becomes the button id, and it also sets the position in a grid three buttons
    // wide: index 4 goes to row 1, column 1. The id matters again below, where the fuel codes are
    // bound to this group.
    for (int i = 0; i < nomes.size(); ++i) {
        auto* button = new QRadioButton(nomes[i], combustivel);
        rgpTipoCombustivel->addButton(button, i);
        combustivelLayout->addWidget(button, i / 3, i % 3);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8 + 25 + 8);
    layout->addWidget(titulo);
    layout->addWidget(dados);
    layout->addWidget(combustivel);
    layout->addStretch();
    combustivel->setContentsMargins(8, 0, 8, 0);
    resize(520, 430);

    // Each call places its second widget right after its first, so the calls have to follow the
    // chain from the client to OK. A new field must be linked into both neighbours, otherwise Tab
    // jumps past it. Only the first fuel button is chained, and the arrow keys move within the
    // group.
    QWidget::setTabOrder(dbeClientes, edtPlaca);
    QWidget::setTabOrder(edtPlaca, dbeTipoVeiculo);
    QWidget::setTabOrder(dbeTipoVeiculo, edtModelo);
    QWidget::setTabOrder(edtModelo, edtAno);
    QWidget::setTabOrder(edtAno, edtCor);
    QWidget::setTabOrder(edtCor, edtNumChassi);
    QWidget::setTabOrder(edtNumChassi, edtDescricaoVeiculo);
    QWidget::setTabOrder(edtDescricaoVeiculo, edtObservacoes);
    QWidget::setTabOrder(edtObservacoes, rgpTipoCombustivel->button(0));
    QWidget::setTabOrder(rgpTipoCombustivel->button(0), btnOk);
    btnAjuda->setEnabled(false);

    dsVeiculos_->SetDataSet(&veiculos_->GetDataSet());
    const std::pair<TkwEdit*, const char*> edits[] = {
        {edtPlaca, "PLACA"},       {edtModelo, "MODELO"},         {edtAno, "ANO"},
        {edtCor, "COR"},           {edtNumChassi, "NUM_CHASSI"},  {edtDescricaoVeiculo, "DESCR_VEICULO"},
        {edtObservacoes, "OBSERVACOES"}, {dbeClientes, "CLIENTE_ID"}, {dbeTipoVeiculo, "TIPO_ID"}};
    // The links are kept in links_ because each one is owned by its unique_ptr; without the move
    // into the vector it would be destroyed at the end of its loop pass and the edit would lose
    // its field.
    for (const auto& [e, field] : edits) {
        auto link = std::make_unique<TEditFieldLink>(e);
        link->SetDataSource(dsVeiculos_.get());
        link->SetDataField(QLatin1String(field));
        links_.push_back(std::move(link));
    }
    // Splits the string of fuel codes into one-letter entries. Entry i must describe the same fuel
    // as the button with id i, so NomesCombustivel and CodigosCombustivel have to keep the same
    // order and length.
    QStringList codigos;
    for (QChar c : TVeiculos::CodigosCombustivel())
        codigos << QString(c);
    TFieldControlLink::Radio(rgpTipoCombustivel, dsVeiculos_.get(), QStringLiteral("TIPO_COMBUSTIVEL"), codigos);
    nomesLink_ = std::make_unique<TRowShownLink>([this] { ShowNomes(); });
    nomesLink_->SetDataSource(dsVeiculos_.get());

    LookUpOnExit(edtPlaca, [this] { PlacaExit(); });
    LookUpOnExit(dbeClientes, [this] { ClienteExit(); });
    LookUpOnExit(dbeTipoVeiculo, [this] { TipoExit(); });
    auto* pesquisa = new QAction(this);
    pesquisa->setShortcut(Qt::Key_F3);
    pesquisa->setShortcutContext(Qt::WindowShortcut);
    addAction(pesquisa);
    // Qt does not support exceptions leaving a slot, and the searches reach the database, so F3
    // goes through GuardedCall instead of calling Pesquisar directly.
    connect(pesquisa, &QAction::triggered, this, [this] { GuardedCall([this] { Pesquisar(); }); });
    GuardOkClick([this] { btnOkClick(); });

    // Opened last, when the links and handlers are already in place, and before any caller can
    // reach NovoVeiculo, which needs an open dataset to insert into.
    veiculos_->OpenByKey(-1);
    dbeClientes->setFocus();
}

TfrmCadVeiculosSimplificado::~TfrmCadVeiculosSimplificado()
{
    // The order matters: the name link goes first because its callback uses this dialog and its
    // dataset, then the field links, and only then is the source detached. Detaching earlier could
    // still notify a link and run ShowNomes during destruction. The edits are child widgets and
    // outlive this body.
    nomesLink_.reset();
    links_.clear();
    dsVeiculos_->SetDataSet(nullptr);
}

void TfrmCadVeiculosSimplificado::NovoVeiculo(const QString& placa)
{
    TDataSet& dataSet = veiculos_->GetDataSet();
    // A row already being inserted or edited is kept, so a handler can call this at any moment to
    // make sure there is a row to write to, without starting a second one.
    if (dataSet.State() != TDataSetState::dsInsert && dataSet.State() != TDataSetState::dsEdit)
        veiculos_->Insert();
    // The quick dialog starts with petrol, the most common fuel at the counter.
    veiculos_->FieldByName(QStringLiteral("TIPO_COMBUSTIVEL")).SetAsString(QStringLiteral("G"));
    // An empty plate means "leave PLACA alone". ClienteExit and Pesquisar pass an empty string for
    // that reason, so choosing a client or type does not wipe a plate already typed.
    if (!placa.isEmpty())
        veiculos_->FieldByName(QStringLiteral("PLACA")).SetAsString(placa.toUpper());
}

void TfrmCadVeiculosSimplificado::ShowNomes()
{
    TDataSet& dataSet = veiculos_->GetDataSet();
    // A dataset in insert state may still report itself empty because its new row is not posted
    // yet, so that state counts as having a row. Without it the names would stay blank during a
    // normal registration.
    const bool row = dataSet.Active() && (!dataSet.IsEmpty() || dataSet.State() == TDataSetState::dsInsert);
    const QString cliente = row ? dataSet.FieldByName(QStringLiteral("CLIENTE_ID")).AsString().trimmed() : QString();
    const QString tipo = row ? dataSet.FieldByName(QStringLiteral("TIPO_ID")).AsString().trimmed() : QString();
    // Stays without a value when the client field is blank or the lookup finds nothing; both show
    // an empty name. ClienteExit relies on this blank to recognise an unknown client.
    std::optional<QString> nome;
    if (!cliente.isEmpty())
        nome = NomeClienteDaEmpresa(cliente.toInt());
    dbeNomeCliente->setText(nome.value_or(QString()));
    QString descricao;
    if (!tipo.isEmpty()) {
        TVeiculos_Tipos tipos;
        if (tipos.OpenByKey(tipo.toInt()))
            descricao = tipos.GetDescricao();
    }
    dbeDescricaoTipo->setText(descricao);
}

void TfrmCadVeiculosSimplificado::PlacaExit()
{
    // The conditions run from cheap to costly, so the database is asked only for a plate that is
    // filled in and differs from the last one warned about. Typing ABC1234 twice warns once; going
    // to another registered plate and back to ABC1234 warns again, since only the latest is
    // remembered.
    const QString placa = edtPlaca->text().trimmed();
    // Told once per plate typed, so the clerk can still move on to the owner.
    if (placa.isEmpty() || placa == placaAvisada_ || !PlacaRegistrada(placa).first)
        return;
    placaAvisada_ = placa;
    ShowWarning(QStringLiteral("Veículo já cadastrado!"));
    edtPlaca->setFocus();
}

void TfrmCadVeiculosSimplificado::ClienteExit()
{
    const TVerificacaoProprietario verificacao = VerificarProprietario(dbeClientes->text());
    // A client id other than 0 comes from the owner check itself and replaces what was typed. The
    // row is made editable first, as a field can't be set while the dataset is only browsing.
    if (verificacao.NovoCliente != 0) {
        NovoVeiculo(QString());
        veiculos_->FieldByName(QStringLiteral("CLIENTE_ID")).SetAsInteger(verificacao.NovoCliente);
    }
    // The outcomes exclude each other: the two stops only move the focus, to the client or to the
    // plate, and the "not registered" error is raised only when the check did not stop. It needs a
    // typed code with no name beside it, so a blank client passes here and is refused later by OK.
    if (verificacao.Resultado == TVerificacaoProprietario::Parou)
        dbeClientes->setFocus();
    else if (verificacao.Resultado == TVerificacaoProprietario::ParouEmitente)
        edtPlaca->setFocus();
    else if (!dbeClientes->text().trimmed().isEmpty() && dbeNomeCliente->text().isEmpty())
        throw EValidationError(QStringLiteral("Cliente não cadastrado"));
}

void TfrmCadVeiculosSimplificado::TipoExit()
{
    const QString tipo = dbeTipoVeiculo->text().trimmed();
    if (tipo.isEmpty())
        return;
    TVeiculos_Tipos tipos;
    // Text that isn't a number converts to 0 and is looked up as type 0. The focus is set before
    // the throw, since nothing after the throw would run.
    if (!tipos.OpenByKey(tipo.toInt())) {
        dbeTipoVeiculo->setFocus();
        throw ERecNotFoundError(QStringLiteral("Tipo de veículo não cadastrado!"));
    }
}

void TfrmCadVeiculosSimplificado::Pesquisar()
{
    // The focused field decides which search opens, and F3 elsewhere does nothing. Each branch
    // returns when the search is cancelled, before NovoVeiculo, so a cancelled search leaves the
    // row untouched.
    if (dbeClientes->hasFocus()) {
        int codigo = 0;
        QString tipo, nome, documento;
        if (!FindCliente(codigo, tipo, nome, documento))
            return;
        NovoVeiculo(QString());
        veiculos_->FieldByName(QStringLiteral("CLIENTE_ID")).SetAsInteger(codigo);
    } else if (dbeTipoVeiculo->hasFocus()) {
        int id = 0;
        QString descricao;
        if (!FindTipoVeiculo(id, descricao))
            return;
        NovoVeiculo(QString());
        veiculos_->FieldByName(QStringLiteral("TIPO_ID")).SetAsInteger(id);
        edtModelo->setFocus();
    } else if (edtPlaca->hasFocus()) {
        int id = 0;
        QString placa, modelo, descricao, nome, chassi, ano;
        if (!FindVeiculo(id, placa, modelo, descricao, nome, chassi, ano))
            return;
        edtPlaca->setText(placa);
    }
}

bool TfrmCadVeiculosSimplificado::PlacaCadastrada(const QString& placa, int cliente)
{
    // The caller has already established that the plate exists, so 0 here means a vehicle without
    // an owner. For client 12: owner 12 gives the warning and false, owner 0 asks whether to
    // assign it, and owner 15 asks whether to transfer it.
    const int dono = PlacaRegistrada(placa).second;
    if (dono == cliente) {
        ShowWarning(QStringLiteral("Veículo já cadastrado!"));
        return false;
    }
    const QString pergunta = dono == 0 ? QStringLiteral("Deseja colocar este veículo no nome deste cliente?")
                                       : QStringLiteral("Este veículo já está cadastrado no nome de outro cliente. "
                                                        "Deseja transferí-lo?");
    if (!AskYesNo(pergunta, kAviso)) {
        ShowWarning(QStringLiteral("Esta placa já está cadastrada. Para usá-la neste cliente, transfira o veículo."));
        return false;
    }
    // Changes the owner straight in the table, by plate, because the row in the dialog is a new
    // one and saving it would enter the plate twice. Nothing else typed in the dialog is written
    // to the existing vehicle.
    TSaveGuard::Run(*Connection().GetTransaction(), [&] {
        TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
        query.SetSQL(QStringLiteral("update VEICULOS set CLIENTE_ID = :CLIENTE_ID where PLACA = :PLACA"));
        query.ParamByName(QStringLiteral("CLIENTE_ID")).SetAsInteger(cliente);
        query.ParamByName(QStringLiteral("PLACA")).SetAsString(placa);
        query.ExecQuery();
        query.Close();
    });
    // Drops the unsaved new row and loads the stored vehicle in its place, so that
    // ExecuteCadVeiculosSimplificado reads the plate from the record that was really moved.
    veiculos_->Cancel();
    veiculos_->OpenByPlaca(placa);
    return true;
}

void TfrmCadVeiculosSimplificado::Recusar(QWidget* foco)
{
    ::SetModalResult(this, mrNone);
    if (foco)
        foco->setFocus();
}

void TfrmCadVeiculosSimplificado::btnOkClick()
{
    TDataSet& dataSet = veiculos_->GetDataSet();
    if (dataSet.State() != TDataSetState::dsInsert)
        NovoVeiculo(QString());
    // Brings pending text from the edits into the row first, because the checks below read the
    // fields and not the widgets.
    dataSet.UpdateRecord();
    const TField& cliente = veiculos_->FieldByName(QStringLiteral("CLIENTE_ID"));
    if (cliente.IsNull() || cliente.AsString().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("É necessário informar o cliente!"));
        return Recusar(dbeClientes);
    }
    if (veiculos_->FieldByName(QStringLiteral("TIPO_COMBUSTIVEL")).AsString().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("É necessário informar o tipo de combustível!"));
        return Recusar(rgpTipoCombustivel->button(0));
    }
    // A vehicle is moved only to a client of the current company.
    if (!NomeClienteDaEmpresa(cliente.AsInteger())) {
        dbeClientes->setFocus();
        throw EValidationError(QStringLiteral("Cliente não cadastrado"));
    }
    const QString placa = veiculos_->FieldByName(QStringLiteral("PLACA")).AsString().trimmed();
    // A registered plate never reaches Save: it is either moved or refused, and both paths return.
    // A blank plate skips the query and goes on to Save. The client id is handed over as a plain
    // int, so it stays valid when PlacaCadastrada cancels the row it came from.
    if (!placa.isEmpty() && PlacaRegistrada(placa).first) {
        if (!PlacaCadastrada(placa, cliente.AsInteger()))
            Recusar(edtPlaca);
        return;
    }
    // The module's checks (plate, year, fuel, type, capacity) and the id from VEICULOS_IDGEN run
    // before the row is written; a failure rolls back and leaves the row as typed.
    TSaveGuard::Run(*veiculos_->Transaction(), [&] { veiculos_->Save(); });
}

// The plate goes in as the suggestion and comes out as the one in the row, which may differ if the
// clerk changed it. It is overwritten only on OK; after a cancel the caller's string is as it was.
bool ExecuteCadVeiculosSimplificado(QString& placa)
{
    TfrmCadVeiculosSimplificado dialog;
    dialog.NovoVeiculo(placa);
    if (dialog.ShowModal() != mrOk)
        return false;
    placa = dialog.Veiculos().FieldByName(QStringLiteral("PLACA")).AsString();
    return true;
}

void RegisterCadVeiculosSimplificado()
{
    // Stores the function in the launcher table, so other screens can open the dialog without
    // knowing this class.
    DialogLaunchers().CreateVeiculoSimplificado = ExecuteCadVeiculosSimplificado;
}
REGISTER_SCREEN(TfrmCadVeiculosSimplificado);
