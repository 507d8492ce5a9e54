/*
 * Builds the record form for technicians and assistants and ties its controls to the current row
 * of MECANICOS. The constructor lays out the controls, loads the states, hands a TMecanicos to the
 * base form and then links the fields. A change to ACEP, whether typed or picked in the search,
 * comes back through a data link to CEPChanged, which rewrites the address from CEPS. The CPF is
 * checked twice: leaving the box only warns, while BeforeSave answers false for an invalid one.
 */
#include "registers/mecanicos/fmCadMecanicos.h"
#include "registers/mecanicos/repListagemMecanicos.h"
#include "shell/controls/GuardedCall.h"
#include "platform/ui/ScreenCatalog.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

#include "core/validators/NumDoc.h"
#include "platform/data/DataLink.h"
#include "platform/data/Field.h"
#include "platform/rtl/Variants.h"
#include "registers/lugares/dmCEPs.h"
#include "registers/lugares/dmRegioes.h"
#include "registers/mecanicos/dmMecanicos.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/EditFieldLink.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "shell/controls/kwDialogs.h"
#include "shell/forms/FieldControls.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/uVD_Dialogs.h"

// Used both by the constructor and by the CanOpen test at registration, so the two go by the same
// program code.
const QString TfrmCadMecanicos::CodigoPrograma = QStringLiteral("S_CAD_MECANI");

namespace {

const QString kCPFInvalido = QStringLiteral("CPF inválido");

// Drops everything but digits, so "111.222-33" becomes "11122233" and text without a digit becomes
// empty, which both CPF checks accept.
QString Digitos(const QString& text)
{
    QString digits;
    for (QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

// Listens to the dataset and not to the edit box, so typing a code and picking one in the search
// take the same path.
class TCEPLink : public TDataLink {
public:
    explicit TCEPLink(TfrmCadMecanicos& form) : form_(form) {}

protected:
    void RecordChanged(TField* field) override
    {
        // A null field stands for a change of the whole record, such as moving to another one;
        // passing over it keeps the stored address from being rewritten just by showing a
        // mechanic. The name test also ends the recursion: CEPChanged writes four other fields,
        // and their notices stop here.
        if (field && field->FieldName.compare(QStringLiteral("ACEP"), Qt::CaseInsensitive) == 0)
            form_.CEPChanged();
    }

private:
    TfrmCadMecanicos& form_;
};

}  // namespace

TfrmCadMecanicos::TfrmCadMecanicos(QWidget* parent) : TfrmCadBizObj(CodigoPrograma, parent)
{
    setObjectName(QStringLiteral("frmCadMecanicos"));
    setWindowTitle(QStringLiteral("Cadastro de Tecnicos/Auxiliares"));
    setWindowState(Qt::WindowMaximized);
    NotFoundText = QStringLiteral("Mecanico auxiliar não cadastrado");
    DeleteQuestion = QStringLiteral("Confirma  exclusão do mecânico/auxiliar?");
    AddRow(QStringLiteral("&Código"), edtCodigo, 1, spdPesquisa);

    // Makes an edit with its length limit, upper-casing by default. The postal code, phone and CPF
    // pass false, as they have key filters of their own.
    auto edit = [this](const char* name, int maxLength, bool upper = true) {
        auto* e = new TkwEdit(pnlDados);
        e->setObjectName(QLatin1String(name));
        if (upper)
            UpperCaseEdit(e, maxLength);
        else
            e->setMaxLength(maxLength);
        return e;
    };
    edtNome = edit("edtNome", 45);
    AddRow(QStringLiteral("&Nome"), edtNome, 3);
    edtApelido = edit("edtApelido", 30);
    AddRow(QStringLiteral("&Apelido"), edtApelido, 3);
    edtCEP = edit("edtCEP", 8, false);
    edtCEP->OnKeyPress = TfrmToolBarForm::SomenteNumerosKeyPress;
    spdFindCEP = new QToolButton(pnlDados);
    spdFindCEP->setObjectName(QStringLiteral("spdFindCEP"));
    spdFindCEP->setText(QStringLiteral("..."));
    spdFindCEP->setToolTip(QStringLiteral("Pesquisar CEP (F3)"));
    AddRow(QStringLiteral("C&EP"), edtCEP, 1, spdFindCEP);
    edtEndereco = edit("edtEndereco", 50);
    AddRow(QStringLiteral("Endereço"), edtEndereco, 3);
    edtBairro = edit("edtBairro", 20);
    AddRow(QStringLiteral("&Bairro"), edtBairro, 3);
    edtCidade = edit("edtCidade", 20);
    AddRow(QStringLiteral("C&idade"), edtCidade, 3);
    lkEditUF = new TkwDbValueCombobox(pnlDados);
    lkEditUF->setObjectName(QStringLiteral("lkEditUF"));
    AddRow(QStringLiteral("&UF"), lkEditUF, 3);
    edtFone = edit("edtFone", 20, false);
    edtFone->OnKeyPress = TfrmToolBarForm::FoneKeyPress;
    AddRow(QStringLiteral("&Fone:"), edtFone);
    edtCPF = edit("edtCPF", 11, false);
    edtCPF->setToolTip(QStringLiteral("Nº CPF do Cliente"));
    edtCPF->OnKeyPress = TfrmToolBarForm::SomenteNumerosKeyPress;
    AddRow(QStringLiteral("C&PF:"), edtCPF);

    auto* tipos = new QWidget(pnlDados);
    auto* tiposLayout = new QHBoxLayout(tipos);
    tiposLayout->setContentsMargins(0, 0, 0, 0);
    RG_TipoPessoa = new QButtonGroup(this);
    RG_TipoPessoa->setObjectName(QStringLiteral("RG_TipoPessoa"));
    const char* nomesTipo[] = {"&Tecnico", "&Auxiliar"};
    // The button's id is its index, 0 for technician and 1 for assistant. The ATIPO link further
    // down lists "M" and "A" in the same order, so reordering one list means reordering the other.
    for (int i = 0; i < 2; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(nomesTipo[i]), tipos);
        RG_TipoPessoa->addButton(button, i);
        tiposLayout->addWidget(button);
    }
    tiposLayout->addStretch();
    AddRow(QStringLiteral("Tipo:"), tipos, 3);

    DBEdit1 = new TkwEdit(pnlDados);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->SetEditStyle(esFloat);
    DBEdit1->SetDecimalPlaces(2);
    AddRow(QStringLiteral("Co&missão:"), DBEdit1, 1, new QLabel(QStringLiteral("(%)"), pnlDados));
    ckbInativo = new QCheckBox(QStringLiteral("Inati&vo"), pnlDados);
    ckbInativo->setObjectName(QStringLiteral("ckbInativo"));
    AddRow(QString(), ckbInativo);
    memObservacoes = new QPlainTextEdit(pnlDados);
    memObservacoes->setObjectName(QStringLiteral("memObservacoes"));
    memObservacoes->setTabChangesFocus(true);
    AddRow(QStringLiteral("&Observações:"), memObservacoes, 3);
    // Gives the spare height to the last row, the notes.
    gridDados->setRowStretch(gridDados->rowCount() - 1, 1);

    // The list of states is filled before the combo is linked to AUF, so the first value shown
    // already has its entry.
    LoadStates();
    // The links below need this object's dataset, and Mecanicos() relies on its exact type, so it
    // is handed over before both are used.
    SetBizObj(std::make_unique<TMecanicos>(), QStringLiteral("ACODMECANICO"));
    const std::pair<TkwEdit*, const char*> edits[] = {
        {edtNome, "ANOME"},     {edtApelido, "AAPELIDO"}, {edtEndereco, "AENDERECO"}, {edtBairro, "ABAIRRO"},
        {edtCidade, "ACIDADE"}, {edtCEP, "ACEP"},         {edtFone, "AFONE"},         {edtCPF, "ACPF"},
        {DBEdit1, "NCOMISSAO"}};
    for (const auto& [e, field] : edits) {
        auto link = std::make_unique<TEditFieldLink>(e);
        link->SetDataSource(DSDados);
        link->SetDataField(QLatin1String(field));
        // The form owns the links; one that was not kept would be destroyed at the end of the loop
        // pass and its edit would no longer follow the field.
        links_.push_back(std::move(link));
    }
    lkEditUF->SetDataSource(DSDados);
    lkEditUF->SetDataField(QStringLiteral("AUF"));
    TFieldControlLink::Radio(RG_TipoPessoa, DSDados, QStringLiteral("ATIPO"), {QStringLiteral("M"), QStringLiteral("A")});
    TFieldControlLink::Check(ckbInativo, DSDados, QStringLiteral("INATIVO"));
    TFieldControlLink::Memo(memObservacoes, DSDados, QStringLiteral("OBSERVACOES"));
    // Linked after SetBizObj, because CEPChanged reaches the dataset through Mecanicos().
    cepLink_ = std::make_unique<TCEPLink>(*this);
    cepLink_->SetDataSource(DSDados);

    connect(actPesquisa, &QAction::triggered, this, [this] { Pesquisar(); });
    connect(spdFindCEP, &QToolButton::clicked, this, [this] { PesquisarCEP(); });
    connect(edtCPF, &TkwCustomEdit::exited, this, [this] { CPFExit(); });
    // The print button previews the listing of the active mechanics.
    connect(actImprimir, &QAction::triggered, this, [] { GuardedCall([] { TqrListagemMecanicos::Visualizar(); }); });
    FormCreate();
    edtCodigo->setFocus();
}

TfrmCadMecanicos::~TfrmCadMecanicos()
{
    // Released first, while the form, its edits and DSDados still exist: the links refer to them,
    // and TCEPLink holds a reference to the form itself.
    cepLink_.reset();
    links_.clear();
}

TMecanicos& TfrmCadMecanicos::Mecanicos() const
{
    // The cast is not checked at run time. It holds because the constructor installs a TMecanicos;
    // installing another type there would break each use of this method.
    return static_cast<TMecanicos&>(BizObj());
}

void TfrmCadMecanicos::LoadStates()
{
    TRegioes regioes;
    regioes.OpenAll(QStringLiteral("ANOMEUF"), -1);
    QStringList items, values;
    for (regioes.First(); !regioes.Eof(); regioes.Next()) {
        // Both lists grow together, so the same index gives the stored value and the shown text,
        // for instance "SP" and "SP - " followed by the state's name. The rows come ordered by
        // name.
        values << regioes.FieldByName(QStringLiteral("AUF")).AsString();
        items << QStringLiteral("%1 - %2").arg(values.last(), regioes.FieldByName(QStringLiteral("ANOMEUF")).AsString());
    }
    regioes.Close();
    lkEditUF->SetValues(values);
    lkEditUF->SetItems(items);
}

void TfrmCadMecanicos::Pesquisar()
{
    // One action serves two searches: with the cursor in the postal code box it looks for a code,
    // otherwise for a mechanic.
    if (edtCEP->hasFocus()) {
        PesquisarCEP();
        return;
    }
    // With the code box disabled the form does not move to another mechanic.
    if (!edtCodigo->isEnabled())
        return;
    int codigo = 0;
    QString nome;
    if (!FindMecanico(codigo, nome))
        return;
    edtCodigo->SetAsInteger(codigo);
    LocateByKey(codigo);
}

void TfrmCadMecanicos::PesquisarCEP()
{
    QString cep, logradouro, complemento, bairro, cidade, uf, ibge;
    // Only the code is used from the search. Storing it triggers CEPChanged, which reads the
    // address from CEPS, so the other results can be ignored.
    if (!FindCEP(cep, logradouro, complemento, bairro, cidade, uf, ibge))
        return;
    // The dataset must be in edit or insert state before a field is written.
    EnsureEditing();
    Mecanicos().SetCEP(cep);
}

void TfrmCadMecanicos::CEPChanged()
{
    TDataSet& dataSet = Mecanicos().GetDataSet();
    const QString cep = dataSet.FieldByName(QStringLiteral("ACEP")).AsString().trimmed();
    // The tests run from left to right: CEPS() is reached only for a code that is not blank and
    // when the run's object exists. A successful open leaves that shared object on the code's row,
    // from which the getters below read.
    const bool found = !cep.isEmpty() && CEPSAssigned() && CEPS().OpenByKey(cep);
    const std::pair<const char*, QString> campos[] = {
        {"AENDERECO", found ? CEPS().GetEndereco() : QString()},
        {"ABAIRRO", found ? CEPS().GetBairro() : QString()},
        {"ACIDADE", found ? CEPS().GetCidade() : QString()},
        {"AUF", found ? CEPS().GetUF() : QString()}};
    for (const auto& [campo, valor] : campos) {
        TField& field = dataSet.FieldByName(QLatin1String(campo));
        // A code that is blank or not found empties all four fields, so the address of the
        // previous code does not stay beside the new one.
        if (valor.isEmpty())
            field.Clear();
        else
            field.SetAsString(valor.left(field.Size > 0 ? field.Size : valor.size()));
    }
}

void TfrmCadMecanicos::CPFExit()
{
    const QString digits = Digitos(edtCPF->text());
    // An empty CPF is accepted. The warning does not hold the cursor or change the text, so the
    // clerk can go on and correct it later.
    if (!digits.isEmpty() && !TCPF::IsValid(digits, true))
        ShowWarning(kCPFInvalido);
}

bool TfrmCadMecanicos::BeforeSave()
{
    // Reads the field and not the edit box, so the value checked is the one about to be stored,
    // even if it was not typed in this session.
    const QString digits = Digitos(Mecanicos().FieldByName(QStringLiteral("ACPF")).AsString());
    if (digits.isEmpty() || TCPF::IsValid(digits, true))
        return true;
    ShowWarning(kCPFInvalido);
    // Puts the cursor on the value to correct before answering false.
    edtCPF->setFocus();
    return false;
}

void RegisterFormMecanicos()
{
    // The function is kept and run when the form is asked for, so the permission is tested at each
    // opening. Without it the result is null, and callers must allow for that.
    FormRegistry().RegisterForm(QStringLiteral("TfrmCadMecanicos"), []() -> QWidget* {
        if (!TfrmCadBizObj::CanOpen(TfrmCadMecanicos::CodigoPrograma))
            return nullptr;
        return new TfrmCadMecanicos;
    });
}

QWidget* TfrmCadMecanicos::FirstDataField() const
{
    // The name, not the code: the code may stay empty, since TMecanicos draws one when the row is
    // posted.
    return edtNome;
}

REGISTER_SCREEN(TfrmCadMecanicos);
