#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class TIBDatabase;
class TIBTransaction;

// One entry of TBL_LUMERAL_LOG, the outbox the outside quotation service reads: the kind of
// change and a compact JSON object whose members keep the order they were put in.
class TLogCotacao {
public:
    void Clear() { membros_.clear(); }
    // JSON numbers; a Null value is written as null.
    void PutInteger(const QString& nome, const QVariant& valor);
    // The quantity as the nearest whole number, halves to the even neighbour.
    void PutQtde(const QVariant& valor);
    // JSON strings; a Null value is written as null.
    void PutText(const QString& nome, const QVariant& valor);
    // "yyyy-mm-ddThh:nn:ss.zzz" and the station's UTC offset ("-03:00", or "Z").
    void PutDateTime(const QString& nome, const QVariant& valor);

    QString Json() const;
    // Inserts the entry in the given transaction.
    void Write(const QString& tabela, const QString& operacao, TIBDatabase* database,
               TIBTransaction* transaction) const;

    static QString DataHoraXml(const QDateTime& valor);

private:
    std::vector<std::pair<QString, QString>> membros_;  // name, JSON text of the value
};
