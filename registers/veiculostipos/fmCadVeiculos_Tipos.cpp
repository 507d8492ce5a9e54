/*
 * Edits vehicle types in a register form whose base class holds the business object and the data
 * source. The constructor builds the fields, hands a TVeiculos_Tipos to the base and links the
 * edits to its row. From then on, a change of row or manufacturer calls ShowFabricante, which
 * looks up the supplier's name for display. The searches write their result back through the code
 * edit or the row, and other screens reach a record through LocateRecord.
 */
#include "registers/veiculostipos/fmCadVeiculos_Tipos.h"
#include "platform/ui/ScreenCatalog.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QToolButton>

#include "core/bundle/IBundle.h"
#include "core/connection/Connection.h"
#include "platform/data/DataLink.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Variants.h"
#include "registers/fornecedores/dmFornecedores.h"
#include "registers/veiculostipos/dmVeiculos_Tipos.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/EditFieldLink.h"
#include "shell/forms/FieldControls.h"
#include "shell/main/uVD_Dialogs.h"
#include "shell/regsearch/fmDlgPesquisaForn.h"

// The same code is passed to the base constructor and to the CanOpen test at registration, so both
// refer to one program entry.
const QString TfrmCadVeiculos_Tipos::CodigoPrograma = QStringLiteral("S_CAD_TIPO_VEIC");

namespace {

// The manufacturer's name, or nothing when the current company has no supplier of that code.
std::optional<QString> NomeFabricante(int codigo)
{
    TFornecedores fornecedores;
    if (!fornecedores.OpenByKey(codigo))
        return std::nullopt;
    return fornecedores.GetNome();
}

// Shows the manufacturer again when the row moves or its manufacturer changes.
}  // namespace

TfrmCadVeiculos_Tipos::TfrmCadVeiculos_Tipos(QWidget* parent) : TfrmCadBizObj(CodigoPrograma, parent)
{
    setObjectName(QStringLiteral("frmCadVeiculos_Tipos"));
    setWindowTitle(QStringLiteral("Cadastro de Tipos de Veiculos"));
    setWindowState(Qt::WindowMaximized);
    NotFoundText = QStringLiteral("Veículo não cadastrado");
    DeleteQuestion = QStringLiteral("Confirma  exclusão do veículo?");
    edtCodigo->setPlaceholderText(QStringLiteral("00000"));
    AddRow(QStringLiteral("&Código:"), edtCodigo, 1, spdPesquisa);

    edtDescricao = new TkwEdit(pnlDados);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setToolTip(QStringLiteral("Descricao do veículo"));
    UpperCaseEdit(edtDescricao, 100);
    AddRow(QStringLiteral("&Descrição:"), edtDescricao, 3);

    dbeFabricante_ID = new TkwEdit(pnlDados);
    dbeFabricante_ID->setObjectName(QStringLiteral("dbeFabricante_ID"));
    dbeFabricante_ID->SetEditStyle(esInteger);
    spdFabricante = new QToolButton(pnlDados);
    spdFabricante->setObjectName(QStringLiteral("spdFabricante"));
    spdFabricante->setText(QStringLiteral("..."));
    spdFabricante->setToolTip(QStringLiteral("Pesquisar fabricante (F3)"));
    edtNomeFabricante = new TkwEdit(pnlDados);
    edtNomeFabricante->setObjectName(QStringLiteral("edtNomeFabricante"));
    edtNomeFabricante->setReadOnly(true);
    edtNomeFabricante->setFocusPolicy(Qt::NoFocus);
    AddRow(QStringLiteral("&Fabricante:"), dbeFabricante_ID, 1, spdFabricante);
    // Placed by a fixed cell, beside the manufacturer's code and button. Adding a row above it
    // means changing this row number too.
    gridDados->addWidget(edtNomeFabricante, 2, 3);

    memObservacoes = new QPlainTextEdit(pnlDados);
    memObservacoes->setObjectName(QStringLiteral("memObservacoes"));
    memObservacoes->setTabChangesFocus(true);
    AddRow(QStringLiteral("&Outras características:"), memObservacoes, 3);
    gridDados->setRowStretch(4, 1);

    // The base form takes ownership of the object. Tipos() casts it back without a check, so the
    // class created here and the one in that cast must stay the same.
    SetBizObj(std::make_unique<TVeiculos_Tipos>(), QStringLiteral("ID"));
    const std::pair<TkwEdit*, const char*> edits[] = {{edtDescricao, "ADESCRICAO"}, {dbeFabricante_ID, "FABRICANTE_ID"}};
    for (const auto& [edit, field] : edits) {
        auto link = std::make_unique<TEditFieldLink>(edit);
        link->SetDataSource(DSDados);
        link->SetDataField(QLatin1String(field));
        links_.push_back(std::move(link));
    }
    TFieldControlLink::Memo(memObservacoes, DSDados, QStringLiteral("OBSERVACOES"));
    fabricanteLink_ = std::make_unique<TRowShownLink>([this] { ShowFabricante(); });
    fabricanteLink_->SetDataSource(DSDados);
    connect(actPesquisa, &QAction::triggered, this, [this] { Pesquisar(); });
    connect(spdFabricante, &QToolButton::clicked, this, [this] { PesquisarFabricante(); });
    FormCreate();
    // Fills the name once for the state the form opens in, without waiting for the link to report
    // a change.
    ShowFabricante();
    edtCodigo->setFocus();
}

TfrmCadVeiculos_Tipos::~TfrmCadVeiculos_Tipos()
{
    // The callback link goes first, since it calls into this form; all links are released while
    // the edits and the base's data source still exist.
    fabricanteLink_.reset();
    links_.clear();
}

TVeiculos_Tipos& TfrmCadVeiculos_Tipos::Tipos() const
{
    return static_cast<TVeiculos_Tipos&>(BizObj());
}

void TfrmCadVeiculos_Tipos::ShowFabricante()
{
    TDataSet& dataSet = BizObj().GetDataSet();
    const QString atual = dataSet.Active() && !dataSet.IsEmpty()
                              ? dataSet.FieldByName(QStringLiteral("FABRICANTE_ID")).AsString().trimmed()
                              : QString();
    // Avoids a supplier lookup for every notification: moving between two types that both have
    // manufacturer 7 queries once. The "not registered" text also counts as shown, so an unknown
    // code isn't looked up repeatedly. If the name is empty the method goes on, which covers the
    // first call and blank codes.
    if (atual.compare(fabricanteMostrado_, Qt::CaseInsensitive) == 0 && !edtNomeFabricante->text().isEmpty())
        return;
    fabricanteMostrado_ = atual;
    if (atual.isEmpty()) {
        edtNomeFabricante->clear();
        return;
    }
    const std::optional<QString> nome = NomeFabricante(atual.toInt());
    edtNomeFabricante->setText(nome ? *nome : QStringLiteral("FABRICANTE NÃO CADASTRADO"));
}

void TfrmCadVeiculos_Tipos::Pesquisar()
{
    // The toolbar action and F3 share this method, so the focus decides: the manufacturer's field
    // opens the supplier search, the code field or its button opens the type search, and other
    // fields do nothing.
    if (dbeFabricante_ID->hasFocus())
        PesquisarFabricante();
    else if (edtCodigo->hasFocus() || spdPesquisa->hasFocus())
        PesquisarTipo();
}

void TfrmCadVeiculos_Tipos::PesquisarTipo()
{
    // While the code can't be edited, another type must not be loaded over the current one.
    if (!edtCodigo->isEnabled())
        return;
    int id = 0;
    QString descricao;
    if (!FindTipoVeiculo(id, descricao))
        return;
    // The chosen id is put in the code edit and then handled by CodigoExit, so a searched type
    // loads the same way as a typed one.
    edtCodigo->SetAsInteger(id);
    CodigoExit();
    edtDescricao->setFocus();
}

void TfrmCadVeiculos_Tipos::PesquisarFabricante()
{
    IBundlePtr result;
    if (!TfrmDlgPesquisaForn::ExecuteWithOptions(result, QStringLiteral("%1=True;").arg(QStringLiteral("ExibirFabricantes")),
                                                 false))
        return;
    // A field can be set only while the row is being edited or inserted. This comes after the
    // search, so cancelling it does not put the row into edit mode.
    EnsureEditing();
    Tipos().SetFabricanteId(result->GetInteger(QStringLiteral("codigo")));
    dbeFabricante_ID->setFocus();
}

void TfrmCadVeiculos_Tipos::LocateRecord(TFormLocateRequest* request)
{
    // Requests with another action are left untouched, including their Found value. For action 1
    // Found is always set: an id of -1 answers 0 without a search, and other ids answer 1 or 0
    // depending on LocateByKey.
    if (!request || request->Action != 1)
        return;
    if (request->Id == -1) {
        request->Found = 0;
        return;
    }
    request->Found = LocateByKey(request->Id) ? 1 : 0;
}

void RegisterFormVeiculosTipos()
{
    // The permission test runs each time the form is requested, before it is built, and callers
    // must expect a null pointer when it refuses. The form is created without a parent, so whoever
    // receives it has to manage its lifetime.
    FormRegistry().RegisterForm(QStringLiteral("TfrmCadVeiculos_Tipos"), []() -> QWidget* {
        if (!TfrmCadBizObj::CanOpen(TfrmCadVeiculos_Tipos::CodigoPrograma))
            return nullptr;
        return new TfrmCadVeiculos_Tipos;
    });
}

QWidget* TfrmCadVeiculos_Tipos::FirstDataField() const
{
    // The description is the first field belonging to the row's data; the code above it only
    // selects which row is loaded.
    return edtDescricao;
}

REGISTER_SCREEN(TfrmCadVeiculos_Tipos);
