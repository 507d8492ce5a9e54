/*
 * Lets the clerk look up, create and edit situations by code and description, on top of the
 * generic register form. The constructor lays out the two edits, attaches a TSituacoes as the
 * business object and ties the description edit to its field. A code reaches the form by typing,
 * where CodigoDigitado normalises it, or through the search, where Pesquisar fills the edit and
 * then runs CodigoExit.
 */
#include "registers/situacoes/fmCadSituacoes.h"
#include "platform/ui/ScreenCatalog.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

#include "core/errors/Errors.h"
#include "platform/rtl/Variants.h"
#include "registers/situacoes/dmSituacoes.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/EditFieldLink.h"
#include "shell/controls/kwDialogs.h"
#include "shell/forms/FieldControls.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/uVD_Dialogs.h"

const QString TfrmCadSituacoes::CodigoPrograma = QStringLiteral("S_CAD_SITUACAO");

TfrmCadSituacoes::TfrmCadSituacoes(QWidget* parent) : TfrmCadBizObj(CodigoPrograma, parent)
{
    setObjectName(QStringLiteral("frmCadSituacoes"));
    setWindowTitle(QStringLiteral("Cadastro de Situacões"));
    pnlTituloDaJanela->setText(QStringLiteral("Cadastro de Situações"));
    setWindowState(Qt::WindowMaximized);
    NotFoundText = QStringLiteral("Registro não encontrado");
    DeleteQuestion = QStringLiteral("Confirma  exclusão do Registro?");
    edtCodigo->setMaxLength(2);
    AddRow(QStringLiteral("&Código:"), edtCodigo, 1, spdPesquisa);
    edtDescricao = new TkwEdit(pnlDados);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    UpperCaseEdit(edtDescricao, 40);
    AddRow(QStringLiteral("&Descrição:"), edtDescricao, 3);
    // The spare height goes to the row below the two edits, which keeps them together at the top
    // of the maximized window.
    gridDados->setRowStretch(2, 1);

    SetBizObj(std::make_unique<TSituacoes>(), QStringLiteral("ID"));
    link_ = std::make_unique<TEditFieldLink>(edtDescricao);
    link_->SetDataSource(DSDados);
    link_->SetDataField(QStringLiteral("DESCRICAO"));
    connect(actPesquisa, &QAction::triggered, this, [this] { Pesquisar(); });
    FormCreate();
    edtCodigo->clear();
    edtDescricao->clear();
    edtCodigo->setFocus();
}

TfrmCadSituacoes::~TfrmCadSituacoes()
{
    // The link is released while the edit and data source it joins still exist, since the base
    // destructor runs later. This destructor must stay in a file that sees the full
    // TEditFieldLink, which the header only declares.
    link_.reset();
}

QVariant TfrmCadSituacoes::CodigoDigitado() const
{
    const QString texto = edtCodigo->text().trimmed();
    // An empty code, or the "0" the form shows, asks for nothing: "..." opens the search.
    bool numero = false;
    if (texto.isEmpty() || (texto.toLongLong(&numero) == 0 && numero))
        return VarNull();
    try {
        const QString codigo = TSituacoes::FormatCodigo(texto);
        // The edit shows the same text that is searched for: typing "7" leaves "07" on screen.
        edtCodigo->setText(codigo);
        return codigo;
    } catch (const EValidationError&) {
        // "-5" fits the two-character edit but is out of range and lands here; three characters
        // are more than OpenByKey accepts, so it opens empty.
        return QStringLiteral("???");  // no situation has it: the not-found warning follows
    }
}

void TfrmCadSituacoes::Pesquisar()
{
    if (!edtCodigo->isEnabled())
        return;
    QString codigo, descricao;
    if (!FindSituacao(codigo, descricao))
        return;
    edtCodigo->setText(codigo);
    // Filling the edit from code is not the same as leaving it, so the exit handling is run by
    // hand before the focus moves on.
    CodigoExit();
    edtDescricao->setFocus();
}

void RegisterFormSituacoes()
{
    FormRegistry().RegisterForm(QStringLiteral("TfrmCadSituacoes"), []() -> QWidget* {
        if (!TfrmCadBizObj::CanOpen(TfrmCadSituacoes::CodigoPrograma))
            return nullptr;
        return new TfrmCadSituacoes;
    });
}

QWidget* TfrmCadSituacoes::FirstDataField() const
{
    return edtDescricao;
}

REGISTER_SCREEN(TfrmCadSituacoes);
