/*
 * Edits one vehicle record at a time, with its owner, type and fuel. The base form holds the
 * TVeiculos object; edit links and the fuel radio link join the controls to its fields through
 * DSDados, so a search result is written to the field and not to the edit. A further link calls
 * ShowNomes, which turns the client and type codes into the names shown beside them. Leaving the
 * owner field runs VerificarProprietario, which may store another client or send the focus back.
 */
#include "registers/veiculos/fmCadVeiculos.h"
#include "platform/ui/ScreenCatalog.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "platform/data/DataLink.h"
#include "platform/data/Field.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "registers/veiculos/AnoVeiculoKeyPress.h"
#include "registers/veiculos/ClienteEmpresa.h"
#include "registers/veiculos/VerificaProprietario.h"
#include "registers/veiculos/dmVeiculos.h"
#include "registers/veiculostipos/dmVeiculos_Tipos.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/EditFieldLink.h"
#include "shell/controls/kwDialogs.h"
#include "shell/forms/FieldControls.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/uVD_Dialogs.h"

const QString TfrmCadVeiculos::CodigoPrograma = QStringLiteral("S_CAD_VEICULO");

namespace {

QToolButton* BotaoPesquisa(QWidget* parent, const char* name, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(QStringLiteral("..."));
    button->setToolTip(hint);
    return button;
}

}  // namespace

// The controls come first because the links are built on them, and SetBizObj comes before
// ShowNomes, which reads the record through BizObj().
TfrmCadVeiculos::TfrmCadVeiculos(QWidget* parent) : TfrmCadBizObj(CodigoPrograma, parent)
{
    setObjectName(QStringLiteral("frmCadVeiculos"));
    setWindowTitle(QStringLiteral("Cadastro de Veiculos"));
    pnlTituloDaJanela->setText(QStringLiteral("Cadastro  de Veiculos"));
    NotFoundText = QStringLiteral("Registro não encontrado");
    DeleteQuestion = QStringLiteral("Confirma  exclusão do Registro?");
    edtCodigo->setText(QStringLiteral("0"));
    spdPesquisa->setObjectName(QStringLiteral("spdFindVeiculos"));
    AddRow(QStringLiteral("&Código"), edtCodigo, 1, spdPesquisa);

    auto edit = [this](const char* name, int maxLength) {
        auto* e = new TkwEdit(pnlDados);
        e->setObjectName(QLatin1String(name));
        UpperCaseEdit(e, maxLength);
        return e;
    };
    edtPlaca = edit("edtPlaca", 7);
    AddRow(QStringLiteral("&Placa"), edtPlaca);
    edtModelo = edit("edtModelo", 30);
    AddRow(QStringLiteral("&Modelo"), edtModelo, 3);
    edtAno = edit("edtAno", 10);
    edtAno->OnKeyPress = AnoVeiculoKeyPress;
    AddRow(QStringLiteral("&Ano"), edtAno);
    edtDescricaoVeiculo = edit("edtDescricaoVeiculo", 30);
    AddRow(QStringLiteral("&Descrição do Veiculo"), edtDescricaoVeiculo, 3);
    edtNumChassi = edit("edtNumChassi", 20);
    AddRow(QStringLiteral("&Número do Chassi"), edtNumChassi, 3);
    edtCor = edit("edtCor", 30);
    AddRow(QStringLiteral("Co&r"), edtCor, 3);

    dbeClientes = new TkwEdit(pnlDados);
    dbeClientes->setObjectName(QStringLiteral("dbeClientes"));
    dbeClientes->SetEditStyle(esInteger);
    spdFindClientes = BotaoPesquisa(pnlDados, "spdFindClientes", QStringLiteral("Pesquisar cliente (F3)"));
    edtNomeCliente = new TkwEdit(pnlDados);
    edtNomeCliente->setObjectName(QStringLiteral("edtNomeCliente"));
    edtNomeCliente->setReadOnly(true);
    edtNomeCliente->setFocusPolicy(Qt::NoFocus);
    // Taken before AddRow, so it is the index of the row about to be added and the name box lands
    // beside the code. If the rows end at 8, rowCount is 9 and both go to row 9. The type below
    // works the same way.
    const int linhaCliente = gridDados->rowCount();
    AddRow(QStringLiteral("Proprie&tário:"), dbeClientes, 1, spdFindClientes);
    gridDados->addWidget(edtNomeCliente, linhaCliente, 3);

    dbeTipoVeiculo = new TkwEdit(pnlDados);
    dbeTipoVeiculo->setObjectName(QStringLiteral("dbeTipoVeiculo"));
    dbeTipoVeiculo->SetEditStyle(esInteger);
    spdFindTipoVeiculo = BotaoPesquisa(pnlDados, "spdFindTipoVeiculo", QStringLiteral("Pesquisar tipo (F3)"));
    edtDescrTipoVeiculo = new TkwEdit(pnlDados);
    edtDescrTipoVeiculo->setObjectName(QStringLiteral("edtDescrTipoVeiculo"));
    edtDescrTipoVeiculo->setReadOnly(true);
    edtDescrTipoVeiculo->setFocusPolicy(Qt::NoFocus);
    const int linhaTipo = gridDados->rowCount();
    AddRow(QStringLiteral("T&ipo de Veiculo:"), dbeTipoVeiculo, 1, spdFindTipoVeiculo);
    gridDados->addWidget(edtDescrTipoVeiculo, linhaTipo, 3);

    edtCapKG = new TkwEdit(pnlDados);
    edtCapKG->setObjectName(QStringLiteral("edtCapKG"));
    edtCapKG->SetEditStyle(esInteger);
    edtCapKG->setToolTip(QStringLiteral("Informe a capacidade de carga em M3 do veículo"));
    AddRow(QStringLiteral("Capacidade &KG"), edtCapKG);

    auto* combustiveis = new QWidget(pnlDados);
    auto* combustiveisLayout = new QHBoxLayout(combustiveis);
    combustiveisLayout->setContentsMargins(0, 0, 0, 0);
    rgpTipoCombustivel = new QButtonGroup(this);
    rgpTipoCombustivel->setObjectName(QStringLiteral("rgpTipoCombustivel"));
    const QStringList nomes = TVeiculos::NomesCombustivel();
    for (int i = 0; i < nomes.size(); ++i) {
        auto* button = new QRadioButton(nomes[i], combustiveis);
        rgpTipoCombustivel->addButton(button, i);
        combustiveisLayout->addWidget(button);
    }
    combustiveisLayout->addStretch();
    AddRow(QStringLiteral("Tipo de Combustivel"), combustiveis, 3);
    edtObservacoes = edit("edtObservacoes", 250);
    AddRow(QStringLiteral("&Observações"), edtObservacoes, 3);
    // The index is one past the last row, so an empty row takes the spare height and the fields
    // stay together at the top.
    gridDados->setRowStretch(gridDados->rowCount(), 1);

    SetBizObj(std::make_unique<TVeiculos>(), QStringLiteral("ID"));
    const std::pair<TkwEdit*, const char*> edits[] = {
        {edtPlaca, "PLACA"},      {edtModelo, "MODELO"},       {edtAno, "ANO"},
        {edtObservacoes, "OBSERVACOES"}, {edtDescricaoVeiculo, "DESCR_VEICULO"}, {edtNumChassi, "NUM_CHASSI"},
        {dbeClientes, "CLIENTE_ID"}, {dbeTipoVeiculo, "TIPO_ID"}, {edtCor, "COR"},
        {edtCapKG, "PESO_SUPORTADO"}};
    for (const auto& [e, field] : edits) {
        auto link = std::make_unique<TEditFieldLink>(e);
        link->SetDataSource(DSDados);
        link->SetDataField(QLatin1String(field));
        links_.push_back(std::move(link));
    }
    // Button ids are positions in NomesCombustivel, and this list has the codes in the same order:
    // in "AGDNTO", id 0 goes with "A" and id 2 with "D". Changing one order without the other
    // would store the wrong fuel.
    QStringList codigos;
    for (QChar c : TVeiculos::CodigosCombustivel())
        codigos << QString(c);
    TFieldControlLink::Radio(rgpTipoCombustivel, DSDados, QStringLiteral("TIPO_COMBUSTIVEL"), codigos);
    nomesLink_ = std::make_unique<TRowShownLink>([this] { ShowNomes(); });
    nomesLink_->SetDataSource(DSDados);

    connect(actPesquisa, &QAction::triggered, this, [this] { Pesquisar(); });
    connect(spdFindClientes, &QToolButton::clicked, this, [this] { PesquisarCliente(); });
    connect(spdFindTipoVeiculo, &QToolButton::clicked, this, [this] { PesquisarTipo(); });
    connect(dbeClientes, &TkwCustomEdit::exited, this, [this] { VerificarProprietario(); });
    FormCreate();
    ShowNomes();
    edtCodigo->setFocus();
}

// The link to ShowNomes goes first, so that releasing the edit links cannot call back into a form
// being destroyed. Both go while the edits they use still exist.
TfrmCadVeiculos::~TfrmCadVeiculos()
{
    nomesLink_.reset();
    links_.clear();
}

// The cast is unchecked and holds because the constructor gives SetBizObj a TVeiculos.
TVeiculos& TfrmCadVeiculos::Veiculos() const
{
    return static_cast<TVeiculos&>(BizObj());
}

// A closed or empty dataset counts as two blank codes and clears both names. A code without a
// record shows a text saying so, which keeps it apart from a blank one.
void TfrmCadVeiculos::ShowNomes()
{
    TDataSet& dataSet = BizObj().GetDataSet();
    const bool row = dataSet.Active() && !dataSet.IsEmpty();
    const QString cliente = row ? dataSet.FieldByName(QStringLiteral("CLIENTE_ID")).AsString().trimmed() : QString();
    const QString tipo = row ? dataSet.FieldByName(QStringLiteral("TIPO_ID")).AsString().trimmed() : QString();
    // Skips the lookups while both codes are unchanged: going from client 12, type 3 to another
    // vehicle with the same two runs no query. nomesMostrados_ lets the first call through even
    // when both codes are blank, as they then equal the initial texts.
    if (nomesMostrados_ && cliente.compare(clienteMostrado_, Qt::CaseInsensitive) == 0
        && tipo.compare(tipoMostrado_, Qt::CaseInsensitive) == 0)
        return;
    // Remembered before the lookups, so a nested call for the same codes returns at once.
    nomesMostrados_ = true;
    clienteMostrado_ = cliente;
    tipoMostrado_ = tipo;
    if (cliente.isEmpty()) {
        edtNomeCliente->clear();
    } else {
        const std::optional<QString> nome = NomeClienteDaEmpresa(cliente.toInt());
        edtNomeCliente->setText(nome ? *nome : QStringLiteral("CLIENTE NÃO CADASTRADO"));
    }
    if (tipo.isEmpty()) {
        edtDescrTipoVeiculo->clear();
    } else {
        TVeiculos_Tipos tipos;
        edtDescrTipoVeiculo->setText(tipos.OpenByKey(tipo.toInt()) ? tipos.GetDescricao()
                                                                    : QStringLiteral("TIPO DE VEÍCULO NÃO CADASTRADO"));
    }
}

// Returns true when the owner is accepted; otherwise the focus goes back to the owner field.
bool TfrmCadVeiculos::VerificarProprietario()
{
    // The leading :: is needed, since this method hides the free function of the same name. It is
    // given the text in the edit, not the field's value.
    const TVerificacaoProprietario verificacao = ::VerificarProprietario(dbeClientes->text());
    // A replacement client is stored before the result is looked at, so it reaches the record even
    // when the focus is sent back. 0 means no replacement, and the record is then not put into
    // edit mode.
    if (verificacao.NovoCliente != 0) {
        EnsureEditing();
        Veiculos().FieldByName(QStringLiteral("CLIENTE_ID")).SetAsInteger(verificacao.NovoCliente);
    }
    if (verificacao.Resultado == TVerificacaoProprietario::Segue)
        return true;
    dbeClientes->setFocus();
    return false;
}

// The focused field chooses the search, and other fields have none. The owner and type buttons
// skip this and call their own search directly.
void TfrmCadVeiculos::Pesquisar()
{
    if (dbeClientes->hasFocus())
        PesquisarCliente();
    else if (dbeTipoVeiculo->hasFocus())
        PesquisarTipo();
    else if (edtCodigo->hasFocus())
        PesquisarVeiculo();
}

// Works only while the code can be typed, so a search cannot replace the record when the form has
// locked the code.
void TfrmCadVeiculos::PesquisarVeiculo()
{
    if (!edtCodigo->isEnabled())
        return;
    int id = 0;
    QString placa, modelo, descricao, nome, chassi, ano;
    if (!FindVeiculo(id, placa, modelo, descricao, nome, chassi, ano))
        return;
    edtCodigo->SetAsInteger(id);
    // Called directly so that the chosen code is handled like one typed and left, before the focus
    // moves on to the plate.
    CodigoExit();
    edtPlaca->setFocus();
}

// A cancelled search returns before EnsureEditing, so the record is not put into edit mode for
// nothing. The focus ends on the owner field, so leaving it runs VerificarProprietario on the
// chosen client as on a typed one.
void TfrmCadVeiculos::PesquisarCliente()
{
    int codigo = 0;
    QString tipo, nome, documento;
    if (!FindCliente(codigo, tipo, nome, documento))
        return;
    EnsureEditing();
    Veiculos().FieldByName(QStringLiteral("CLIENTE_ID")).SetAsInteger(codigo);
    dbeClientes->setFocus();
}

// Follows the same order as the client search, but no check is connected to leaving the type
// field; an unknown type shows only in the text set by ShowNomes.
void TfrmCadVeiculos::PesquisarTipo()
{
    int id = 0;
    QString descricao;
    if (!FindTipoVeiculo(id, descricao))
        return;
    EnsureEditing();
    Veiculos().FieldByName(QStringLiteral("TIPO_ID")).SetAsInteger(id);
    dbeTipoVeiculo->setFocus();
}

// CanOpen is asked at each opening, and a refusal gives a null widget instead of a form.
void RegisterFormVeiculos()
{
    FormRegistry().RegisterForm(QStringLiteral("TfrmCadVeiculos"), []() -> QWidget* {
        if (!TfrmCadBizObj::CanOpen(TfrmCadVeiculos::CodigoPrograma))
            return nullptr;
        return new TfrmCadVeiculos;
    });
}

QWidget* TfrmCadVeiculos::FirstDataField() const
{
    return edtPlaca;
}

REGISTER_SCREEN(TfrmCadVeiculos);
