/*
 * Warns the clerk that a postal code was not validated and lets them accept it, optionally
 * silencing the warning for that code. Execute runs the whole exchange: it fills the dialog, waits
 * for the answer and, when the clerk confirmed with the box ticked, calls DesativarAviso. That
 * method flags the code's row in CEPS on a transaction the dialog owns, so the write is committed
 * apart from the caller's work.
 */
#include "registers/lugares/fmDlgValidacaoCEP.h"
#include "platform/ui/ScreenCatalog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/ui/ModalResult.h"
#include "shell/controls/kwButton.h"

TfrmDlgValidacaoCEP::TfrmDlgValidacaoCEP(QWidget* parent)
    : TfrmDlgOkCancelHelpApp(parent), transaction_(std::make_unique<TIBTransaction>())
{
    setObjectName(QStringLiteral("frmDlgValidacaoCEP"));
    setWindowTitle(QStringLiteral("Validação de CEP"));
    btnAjuda->hide();

    auto* atencao = new QLabel(QStringLiteral("Atenção, a CEP informado não foi validado pelo nosso sistema."), this);
    QFont bold = atencao->font();
    bold.setBold(true);
    atencao->setFont(bold);
    atencao->setWordWrap(true);
    auto* motivos = new QLabel(QStringLiteral("Possíveis motivos:\n\n"
                                              "1o. O CEP informado é inválido realmente.\n"
                                              "2o. O CEP foi criado recentemente e ainda não consta em nosso validador."),
                               this);
    motivos->setWordWrap(true);
    lblCEP = new QLabel(this);
    lblCEP->setObjectName(QStringLiteral("lblCEP"));
    lblUF = new QLabel(this);
    lblUF->setObjectName(QStringLiteral("lblUF"));
    chkNaoAvisar = new QCheckBox(
        QStringLiteral("Não me avisar novamente sobre erros com esse CEP. O CEP está correto."), this);
    chkNaoAvisar->setObjectName(QStringLiteral("chkNaoAvisar"));

    auto* dados = new QFormLayout;
    dados->addRow(QStringLiteral("CEP:"), lblCEP);
    dados->addRow(QStringLiteral("UF:"), lblUF);
    // Room above for the header band and below for the buttons, which keep to the corner.
    auto* layout = new QVBoxLayout(this);
    // The top margin is 42 + 12 = 54 pixels and the bottom one 8 + 25 + 12 = 45; smaller values
    // would let the labels run under the band or the buttons.
    layout->setContentsMargins(16, 42 + 12, 16, 8 + 25 + 12);
    layout->addWidget(atencao);
    layout->addWidget(motivos);
    layout->addLayout(dados);
    layout->addWidget(chkNaoAvisar);
    layout->addStretch();
    setMinimumSize(460, 300);
    // Takes the larger value in each direction: a layout hint of 500 x 280 gives a window of 500 x
    // 300.
    resize(minimumSizeHint().expandedTo(minimumSize()));

    QWidget::setTabOrder(chkNaoAvisar, btnOk);
    btnOk->setFocus();

    // Without a connection the dialog can still be built and shown; only DesativarAviso needs the
    // database.
    if (ConnectionAssigned()) {
        transaction_->SetDefaultDatabase(Connection().Database1);
        // Reads see the latest committed version of a row, and an update that meets a row locked
        // by another transaction waits for it instead of failing at once.
        transaction_->SetParamsText(QStringLiteral("read_committed\nrec_version\nwait"));
    }
}

TfrmDlgValidacaoCEP::~TfrmDlgValidacaoCEP()
{
    if (transaction_->InTransaction())
        transaction_->Rollback();
}

void TfrmDlgValidacaoCEP::SetCEP(const QString& cep, const QString& uf)
{
    // Kept for DesativarAviso, which updates by this code, so SetCEP must come first.
    cep_ = cep;
    lblCEP->setText(cep);
    lblUF->setText(uf);
}

void TfrmDlgValidacaoCEP::DesativarAviso()
{
    if (!transaction_->InTransaction())
        transaction_->StartTransaction();
    TSaveGuard guard(*transaction_);
    {
        // The block ends the statement's life before the commit. A code without a row in CEPS
        // updates nothing and raises no error.
        TIBSQL update(transaction_->DefaultDatabase(), transaction_.get());
        update.SetSQL(QStringLiteral("update ceps set aviso_desativado = 'T' where acep = :acep"));
        update.ParamByName(QStringLiteral("acep")).SetAsString(cep_);
        update.ExecQuery();
        update.Close();
    }
    guard.Commit();
}

bool TfrmDlgValidacaoCEP::Execute(const QString& cep, const QString& uf, bool& naoAvisar)
{
    TfrmDlgValidacaoCEP dialog;
    dialog.SetCEP(cep, uf);
    const bool ok = dialog.ShowModal() == mrOk;
    // Filled in on Cancel too, so the caller must look at the returned value before acting on it.
    naoAvisar = dialog.chkNaoAvisar->isChecked();
    // Only a ticked box confirmed with OK turns the warning off; Cancel writes nothing.
    if (ok && naoAvisar)
        dialog.DesativarAviso();
    return ok;
}

REGISTER_SCREEN(TfrmDlgValidacaoCEP);
