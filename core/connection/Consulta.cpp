/*
 * Joins a query, a provider and a client data set into one ad-hoc query. Text from the caller or
 * from the select builder lands in sql_, whose change callback closes the result and passes the
 * text on as the command text. Opening, moving and editing then work on cdsDados.
 */
#include "core/connection/Consulta.h"

#include "core/connection/Connection.h"

TConsulta::TConsulta()
    : TConsulta(Connection().Database1, Connection().IBTransaction1)
{
}

TConsulta::TConsulta(TIBDatabase* database, TIBTransaction* transaction)
    : qryDados(database, transaction), dspDados(&qryDados)
{
    qryDados.Name = QStringLiteral("qryDados");
    cdsDados.Name = QStringLiteral("cdsDados");
    // Lets the provider accept the statement that SQLChanged puts in the data set's command text.
    dspDados.Options = poAllowCommandText;
    cdsDados.SetProvider(&dspDados);
    DataModuleCreate();
}

TConsulta::~TConsulta()
{
    // A caller may still hold the shared builder after this query is gone, so the callback that
    // captures this is removed.
    sqlObj_->SetOnChange(nullptr);
    sql_.OnChange = nullptr;
}

void TConsulta::DataModuleCreate()
{
    sqlObj_ = std::make_shared<TSQL>(0);
    sqlObj_->SetOnChange([this](ISQLObj* sender) { sql_.SetText(sender->GetSQL()); });
    sql_.OnChange = [this] { SQLChanged(); };
    cdsDados.AfterExecute = [this](TClientDataSet& dataSet) { rowsAffected_ = dataSet.RowsAffected(); };
    rowsAffected_ = 0;
}

void TConsulta::SQLChanged()
{
    cdsDados.Close();
    cdsDados.SetCommandText(sql_.Text());
}

void TConsulta::SetSQL(const QStringList& lines)
{
    TSQLLines given;
    // Comparing through Text() ignores how lines were split: one item "a\nb" equals the two items
    // "a" and "b".
    given.Assign(lines);
    if (given.Text() == sql_.Text())
        return;
    cdsDados.Close();
    sql_.BeginUpdate();
    sql_.Assign(lines);
    sql_.EndUpdate();
}

QVariant TConsulta::GetFieldValue(const QString& name) const
{
    return cdsDados.FieldByName(name).Value();
}

void TConsulta::SetFieldValue(const QString& name, const QVariant& value)
{
    cdsDados.FieldByName(name).SetValue(value);
}

void TConsulta::Execute()
{
    cdsDados.Execute();
}
