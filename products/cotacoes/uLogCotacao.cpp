/*
 * Collects one outbox entry as an ordered list of names and JSON texts, then inserts it as a
 * single row. The Put methods convert each value as they append it, so Json only joins the pairs
 * and Write only binds the result. Write leaves the list in place, so a reused instance needs
 * Clear first or the old members go out again.
 */
#include "products/cotacoes/uLogCotacao.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <cmath>

#include "platform/ib/IBSQL.h"
#include "platform/rtl/Variants.h"

namespace {

// QJsonDocument serialises only arrays and objects, so the text goes into a one-element array and
// the outer brackets are cut off; Qt does the quoting and escaping.
QString JsonTexto(const QString& texto)
{
    const QString array = QString::fromUtf8(QJsonDocument(QJsonArray{texto}).toJson(QJsonDocument::Compact));
    return array.mid(1, array.size() - 2);
}

}  // namespace

void TLogCotacao::PutInteger(const QString& nome, const QVariant& valor)
{
    // The null test comes first because toLongLong would turn an empty variant into 0.
    membros_.emplace_back(nome, VarIsClear(valor) ? QStringLiteral("null") : QString::number(valor.toLongLong()));
}

void TLogCotacao::PutQtde(const QVariant& valor)
{
    if (VarIsClear(valor)) {
        membros_.emplace_back(QStringLiteral("qtde"), QStringLiteral("null"));
        return;
    }
    // nearbyint rounds halves to the even neighbour (the default rounding mode).
    membros_.emplace_back(QStringLiteral("qtde"), QString::number(static_cast<qlonglong>(std::nearbyint(valor.toDouble()))));
}

void TLogCotacao::PutText(const QString& nome, const QVariant& valor)
{
    membros_.emplace_back(nome, VarIsClear(valor) ? QStringLiteral("null") : JsonTexto(valor.toString()));
}

void TLogCotacao::PutDateTime(const QString& nome, const QVariant& valor)
{
    if (VarIsClear(valor)) {
        membros_.emplace_back(nome, QStringLiteral("null"));
        return;
    }
    // A plain date is sent as local midnight.
    const QDateTime dataHora = valor.typeId() == QMetaType::QDate ? QDateTime(valor.toDate(), QTime(0, 0))
                                                                 : valor.toDateTime();
    membros_.emplace_back(nome, JsonTexto(DataHoraXml(dataHora)));
}

QString TLogCotacao::DataHoraXml(const QDateTime& valor)
{
    const QDateTime local = valor.toLocalTime();
    QString texto = local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    // Seconds become minutes: -10800 gives -180, written below as -03:00. The sign is added apart,
    // so hours and minutes come from the absolute value.
    const int offset = local.offsetFromUtc() / 60;
    if (offset == 0)
        return texto + QLatin1Char('Z');
    const int minutos = std::abs(offset);
    return texto + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

QString TLogCotacao::Json() const
{
    QStringList partes;
    // Values are already JSON text, so only names are quoted; an empty list gives {}.
    for (const auto& [nome, valor] : membros_)
        partes << JsonTexto(nome) + QLatin1Char(':') + valor;
    return QLatin1Char('{') + partes.join(QLatin1Char(',')) + QLatin1Char('}');
}

void TLogCotacao::Write(const QString& tabela, const QString& operacao, TIBDatabase* database,
                        TIBTransaction* transaction) const
{
    // Table name and operation are the module's own literals; the document goes as a parameter.
    TIBSQL query(database, transaction);
    query.SetSQL(QStringLiteral("insert into tbl_lumeral_log\n(dh_event, tablename, op_type, log_data)\nvalues\n"
                                "(current_timestamp, '%1', '%2', :json)")
                     .arg(tabela, operacao));
    query.ParamByName(QStringLiteral("json")).SetAsString(Json());
    query.ExecQuery();
}
