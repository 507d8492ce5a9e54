/*
 * Searches a table of code and description whose names come from the descendant's GetKeyField,
 * GetDescField and GetTableName. Those names are asked for when the dialog is shown, searched or
 * read, not during construction, where the descendant's overrides cannot be called yet. BuildSQL
 * turns the chosen field and the typed text into the parts of Query1, and GetKeyValue and
 * GetDescricao read the chosen row from the same query.
 */
#include "shell/search/fmDlgPesquisaCodDesc.h"

#include <QComboBox>

#include "core/connection/kwIBQuery.h"
#include "core/criteria/Restricoes.h"
#include "core/errors/Errors.h"
#include "platform/rtl/SysUtils.h"
#include "shell/controls/CustomEdit.h"

namespace {

// The description as it is compared: no searched description is longer.
constexpr int kDescLength = 100;

}  // namespace

TfrmDlgPesquisaCodDesc::TfrmDlgPesquisaCodDesc(QWidget* parent, TIBDatabase* database)
    : TfrmDlgPesquisa(parent, database)
{
    SetSearchFields({QStringLiteral("Código"), QStringLiteral("Descrição")});
    SetCampo(1);
    FieldChanged();
}

// The two columns need the names the descendant gives, so they are laid out before the first show.
void TfrmDlgPesquisaCodDesc::showEvent(QShowEvent* event)
{
    // Done once, so showing the dialog again does not replace the columns with this design.
    if (!columnsSet_) {
        columnsSet_ = true;
        SetColumns({{GetKeyField(), QStringLiteral("Código"), 64, true},
                    {GetDescField(), QStringLiteral("Descrição"), 337, true}});
    }
    TfrmDlgPesquisa::showEvent(event);
}

void TfrmDlgPesquisaCodDesc::BuildSQL()
{
    Query1->SelectFields = GetKeyField() + QStringLiteral(", ") + GetDescField();
    Query1->Table = GetTableName();
    ICriteriaPtr criteria = CriteriaFactory().Create();
    const QString text = edtWhat->text();
    switch (Campo()) {
    case 0:
        // Blank text adds no condition, so the whole table is listed; " 12 " is compared as the
        // number 12.
        if (!text.trimmed().isEmpty())
            criteria->Add(Restricoes().Eq(GetKeyField(), StrToInt(text.trimmed())));
        SetOrderText(GetKeyField());
        break;
    case 1:
        if (!text.trimmed().isEmpty())
            criteria->Add(Restricoes().Like(QStringLiteral("(cast(") + GetDescField()
                                                + QStringLiteral(" as varchar(%1) character set ISO8859_1) collate PT_BR)").arg(kDescLength),
                                            text));
        SetOrderText(GetDescField());
        break;
    default:
        throw EOperacaoInvalida(QStringLiteral("Campo de Pesquisa não implementado"));
    }
    // AddSearchCriteria joins its conditions to those already there, so the last search's must go
    // first.
    Query1->Where.clear();
    AddSearchCriteria(*criteria, kDescLength);
}

QVariant TfrmDlgPesquisaCodDesc::GetKeyValue() const
{
    return Query1->FieldByName(GetKeyField()).Value();
}

QString TfrmDlgPesquisaCodDesc::GetDescricao() const
{
    return Query1->FieldByName(GetDescField()).AsString();
}
