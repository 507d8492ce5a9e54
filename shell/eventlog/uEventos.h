#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <memory>

class TIBDatabase;
class TIBTransaction;

// Writes rows of the system event log LOG_SYS.
class ISysEventLogger {
public:
    virtual ~ISysEventLogger() = default;
    virtual void Log(quint8 tipo, const QString& texto, int estacao, int usuario) = 0;
    // This station's number.
    virtual void LogUser(quint8 tipo, const QString& texto, int usuario) = 0;
    // This station's number and the logged-on user's code.
    virtual void LogCurrentUser(quint8 tipo, const QString& texto) = 0;
};

using ISysEventLoggerPtr = std::shared_ptr<ISysEventLogger>;

// Writes in the transaction it was given, which must be active: the row is kept or dropped with
// the caller's work, so a module logs its change in the same unit of work as the change itself.
class TSysEventLogger : public ISysEventLogger {
public:
    TSysEventLogger(TIBDatabase* database, TIBTransaction* transaction);

    void Log(quint8 tipo, const QString& texto, int estacao, int usuario) override;
    void LogUser(quint8 tipo, const QString& texto, int usuario) override;
    void LogCurrentUser(quint8 tipo, const QString& texto) override;

    // The last event asked for.
    quint8 Tipo() const { return tipo_; }
    QString Texto() const { return texto_; }
    QDate Data() const { return data_; }
    QTime Hora() const { return hora_; }
    int Estacao() const { return estacao_; }
    int Usuario() const { return usuario_; }

private:
    TIBDatabase* database_;
    TIBTransaction* transaction_;
    quint8 tipo_ = 0;
    QString texto_;
    QDate data_;
    QTime hora_;
    int estacao_ = 0;
    int usuario_ = 0;
};

// The process-wide logger on the global connection's shared transaction, made on the first call.
// With peekOnly nothing is made and null comes back when there is none yet.
TSysEventLogger* GetSysEventLogger(bool peekOnly = false);
// Close-down.
void FreeSysEventLogger();
