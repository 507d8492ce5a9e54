#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class TkwButton;

// "Solicitação de Senha": pick a name from the list and type its password.
class TfrmSenha : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSenha(QWidget* parent = nullptr);

    QComboBox* cboUsuarios;
    QLineEdit* edtSenha;
    TkwButton* btnOk;
    TkwButton* btnCancela;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
