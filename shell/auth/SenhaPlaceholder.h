#pragma once

#include <QObject>
#include <QPointer>

class QLineEdit;
class TkwButton;

// The password edit of the logon and authorization dialogs: left empty it shows the grey hint
// "Digite a senha aqui" in plain text and OK stops being the default button; entered, it is a
// password edit again. The hint is display only: Senha() never returns it.
class TSenhaPlaceholder : public QObject {
    Q_OBJECT
public:
    TSenhaPlaceholder(QLineEdit* edit, TkwButton* okButton);

    static QString Texto() { return QStringLiteral("Digite a senha aqui"); }

    bool Mostrando() const { return showing_; }
    // What the user typed; empty while the hint shows.
    QString Senha() const;
    void Mostrar();
    void Esconder();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLineEdit> edit_;
    QPointer<TkwButton> okButton_;
    bool showing_ = false;
    int maxLength_;
};
