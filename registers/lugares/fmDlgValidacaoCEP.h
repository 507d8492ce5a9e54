#pragma once

#include <memory>

#include "shell/controls/fmDlgOkCancelHelpApp.h"

class QCheckBox;
class QLabel;
class TIBTransaction;

// "Validação de CEP": a postal code that does not fit its state; the clerk may confirm it and ask
// not to be warned about it again.
class TfrmDlgValidacaoCEP : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    explicit TfrmDlgValidacaoCEP(QWidget* parent = nullptr);
    ~TfrmDlgValidacaoCEP() override;

    void SetCEP(const QString& cep, const QString& uf);
    // Turns the warning of the code off for good, on the dialog's own transaction.
    void DesativarAviso();

    // True on OK; naoAvisar is the box. The code's flag is written only on OK with the box ticked.
    static bool Execute(const QString& cep, const QString& uf, bool& naoAvisar);

    QLabel* lblCEP;
    QLabel* lblUF;
    QCheckBox* chkNaoAvisar;

private:
    QString cep_;
    std::unique_ptr<TIBTransaction> transaction_;
};
