/*
 * Looks up a mechanic in MECANICOS by code, name or nickname and hands the choice back through
 * Execute. The constructor replaces the two fields of the person search with three; their
 * positions 0, 1 and 2 select both the case in BuildSQL and the entry of kFieldLengths, so the
 * three must change together. Whatever the field, BuildSQL also restricts the rows by company and
 * by the inactive flag.
 */
#include "shell/search/fmDlgPesquisaMecanico.h"

#include "core/config/EmpresaUsuarioAtual.h"
#include "platform/ui/ScreenCatalog.h"

#include "core/connection/kwIBQuery.h"
#include "core/criteria/Restricoes.h"
#include "core/errors/Errors.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalResult.h"
#include "shell/controls/CustomEdit.h"

namespace {

// The columns' lengths: code, name and nickname.
const QList<int> kFieldLengths = {10, 45, 30};

}  // namespace

TfrmDlgPesquisaMecanico::TfrmDlgPesquisaMecanico(QWidget* parent, TIBDatabase* database)
    : TfrmDlgPesquisaPessoa(parent, database)
{
    setObjectName(QStringLiteral("frmDlgPesquisaMecanico"));
    setWindowTitle(QStringLiteral("Pesquisa Mecânico/Auxiliar"));
    SetSearchFields({QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Apelido")});
    SetCampo(2);
    SetFieldLengths(kFieldLengths);
    SetColumns({{QStringLiteral("ACODMECANICO"), QStringLiteral("Cód."), 40, true},
                {QStringLiteral("ANOME"), QStringLiteral("Nome"), 200, true},
                {QStringLiteral("AAPELIDO"), QStringLiteral("Apelido"), 120, true}});
}

void TfrmDlgPesquisaMecanico::BuildSQL()
{
    Query1->SelectFields = QStringLiteral("ACODMECANICO, ANOME, AAPELIDO");
    Query1->Table = QStringLiteral("MECANICOS");
    ICriteriaPtr criteria = CriteriaFactory().Create();
    const QString text = edtWhat->text();
    switch (Campo()) {
    case 0:
        if (!text.isEmpty())
            criteria->Add(Restricoes().Eq(QStringLiteral("acodmecanico"), StrToInt(text.trimmed())));
        SetOrderText(QStringLiteral("acodmecanico"));
        break;
    case 1:
    case 2: {
        const QString column = Campo() == 1 ? QStringLiteral("ANOME") : QStringLiteral("AAPELIDO");
        // A typed "jo" is searched as "JO"; an empty text adds no condition on the column.
        if (!text.isEmpty())
            criteria->Add(Restricoes().Like(column, text.toUpper()));
        SetOrderText(column);
        break;
    }
    default:
        throw EOperacaoInvalida(QStringLiteral("Campo de Pesquisa não implementado"));
    }
    // Only the current company's active mechanics, as the mechanics module opens them.
    criteria->Add(Restricoes().Eq(QStringLiteral("ACODEMPRESA"), GetCodEmpresaAtualText()));
    // A mechanic whose flag was never written is active.
    Query1->Where = {QStringLiteral("coalesce(inativo, 'F') <> 'T' ")};
    // For the nickname this passes 30, so a longer text is written into the statement instead of
    // going as a parameter. The index is in range because the switch has thrown for any other
    // field.
    AddSearchCriteria(*criteria, kFieldLengths.value(Campo()));
}

bool TfrmDlgPesquisaMecanico::Execute(int& acodmecanico, QString& anome)
{
    TfrmDlgPesquisaMecanico dialog;
    // On cancel both outputs keep the caller's values.
    if (dialog.ShowModal() != mrOk)
        return false;
    // The row is read from the dialog's own query, so before the dialog goes out of scope.
    acodmecanico = dialog.Query1->FieldByName(QStringLiteral("acodmecanico")).AsInteger();
    anome = dialog.Query1->FieldByName(QStringLiteral("anome")).AsString();
    return true;
}

REGISTER_SCREEN(TfrmDlgPesquisaMecanico);
