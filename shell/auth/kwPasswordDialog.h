#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

// Asks for a name of a given list and its password; OnValidate judges them.
class TkwPasswordDialog : public QObject {
    Q_OBJECT
public:
    using TValidateEvent = std::function<void(QObject* sender, const QString& nome, QString& usuario,
                                              bool& valido, const QString& senha)>;

    explicit TkwPasswordDialog(QObject* owner = nullptr) : QObject(owner) {}

    QStringList Usuarios;
    int MaxTries = 0;  // kept with the component; nothing reads it
    TValidateEvent OnValidate;

    // True when the dialog closed with OK; nome is the name selected when it closed.
    bool Execute(QString& nome);
};
