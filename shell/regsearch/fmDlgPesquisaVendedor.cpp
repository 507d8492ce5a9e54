/*
 * Lets the user look up a salesperson or broker in the table vendedores by code, name, nickname or
 * broker code, and hands the chosen row back to the caller. Find calls Execute, which runs the
 * dialog modally and copies fields from the query's current row into a bundle. BuildSQL turns the
 * chosen field, the typed text and Flags into the query's columns, conditions and order, while
 * FieldChanged fits the edit box to the field. Flags must be set before the dialog is shown, since
 * BuildSQL reads it.
 */
#include "shell/regsearch/fmDlgPesquisaVendedor.h"

#include "platform/ui/ScreenCatalog.h"

#include <QList>

#include "core/bundle/Bundle.h"
#include "core/connection/kwIBQuery.h"
#include "core/criteria/Restricoes.h"
#include "core/errors/Errors.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalResult.h"
#include "shell/controls/CustomEdit.h"
#include "shell/regsearch/RowDisplay.h"
#include "shell/search/SearchGrid.h"

namespace {
// These values index the search fields, kFieldLengths and the orders in BuildSQL, so a field added
// or moved here must be added or moved in those lists too.
enum { cCodigo, cNome, cApelido, cCorretor };
// The columns' lengths, in the order of the fields; the edit takes no more.
const QList<int> kFieldLengths = {10, 45, 30, 10};
}

TfrmDlgPesquisaVendedor::TfrmDlgPesquisaVendedor(QWidget* parent, TIBDatabase* database)
    : TfrmDlgPesquisaPessoa(parent, database)
{
    setObjectName(QStringLiteral("frmDlgPesquisaVendedor"));
    setWindowTitle(QStringLiteral("Pesquisa Vendedor/Corretor"));
    SetSearchFields({QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Apelido"),
                     QStringLiteral("Corretor")});
    SetCampo(cNome);
    SetColumns({{QStringLiteral("ACODVENDEDOR"), QStringLiteral("Cód."), 40, true},
                {QStringLiteral("ANOME"), QStringLiteral("Nome"), 220, true},
                {QStringLiteral("AAPELIDO"), QStringLiteral("Apelido"), 100, true},
                {QStringLiteral("ACODCORRETOR"), QStringLiteral("Corretor"), 50, true}});
    Display = new TRowDisplay(DataSource1, this);
    Display->AddField(QStringLiteral("Apelido"), QStringLiteral("AAPELIDO"), 0, 0, 3);
    Display->AddField(QStringLiteral("Corretor"), QStringLiteral("ACODCORRETOR"), 0, 3);
}

void TfrmDlgPesquisaVendedor::resizeEvent(QResizeEvent* event)
{
    TfrmDlgPesquisaPessoa::resizeEvent(event);
    PlaceUnderGrid(DBGrid1, Display, Display->PreferredHeight());
}

void TfrmDlgPesquisaVendedor::FieldChanged()
{
    const bool codigo = Campo() == cCodigo || Campo() == cCorretor;
    edtWhat->SetOptions(codigo ? foNumeric : foAlpha | foNumeric | foChar);
    // A field index outside the list gets the length of the name, 45, instead of reading past the
    // end.
    edtWhat->setMaxLength(kFieldLengths.value(Campo(), kFieldLengths[cNome]));
}

void TfrmDlgPesquisaVendedor::BuildSQL()
{
    Query1->SelectFields = QStringLiteral("o.acodvendedor, o.anome, o.aapelido, o.acodcorretor");
    Query1->Table = QStringLiteral("vendedores o");
    IRestricoesFactory& r = Restricoes();
    ICriteriaPtr criteria = CriteriaFactory().Create();
    // With 7 neither the type nor the inactive condition is added. With 2 the rows are those of
    // type C with inactive = F; with 5, those of type V, inactive or not.
    if (Flags != 7) {
        if (Flags & 0x01)
            criteria->Add(r.Eq(QStringLiteral("atipo_vendedor"), QStringLiteral("V")));
        else if (Flags & 0x02)
            criteria->Add(r.Eq(QStringLiteral("atipo_vendedor"), QStringLiteral("C")));
    }
    if ((Flags & 0x04) == 0)
        criteria->Add(r.Eq(QStringLiteral("inativo"), QStringLiteral("F")));

    static const QStringList orders = {QStringLiteral("o.acodvendedor"), QStringLiteral("o.anome"),
                                       QStringLiteral("o.aapelido"), QStringLiteral("o.acodcorretor")};
    const int campo = Campo();
    // Checked before the index reaches orders and kFieldLengths, which have four entries each.
    if (campo < 0 || campo >= orders.size())
        throw EOperacaoInvalida(QStringLiteral("Campo de Pesquisa não implementado"));
    if (const QString text = edtWhat->text(); !text.trimmed().isEmpty()) {
        switch (campo) {
        case cCodigo: criteria->Add(r.Eq(QStringLiteral("o.acodvendedor"), StrToInt(text.trimmed()))); break;
        case cNome: criteria->Add(r.Like(QStringLiteral("o.anome"), text.toUpper())); break;
        case cApelido: criteria->Add(r.Like(QStringLiteral("o.aapelido"), text)); break;
        case cCorretor: criteria->Add(r.Eq(QStringLiteral("o.acodcorretor"), StrToInt(text.trimmed()))); break;
        }
    }
    SetOrderText(orders[campo]);
    // Conditions left by an earlier search are dropped before the new ones go in.
    Query1->Where.clear();
    AddSearchCriteria(*criteria, kFieldLengths[campo]);
}

bool TfrmDlgPesquisaVendedor::Execute(IBundlePtr& result, int flags)
{
    // Replaced before the dialog runs, so a cancelled search does not leave the caller with an
    // earlier result.
    result = TBundle::Create();
    TfrmDlgPesquisaVendedor dialog;
    dialog.Flags = flags;
    if (dialog.ShowModal() != mrOk)
        return false;
    // The query belongs to the dialog, so its row is copied out before the dialog goes out of
    // scope.
    const TkwIBQuery& q = *dialog.Query1;
    result->SetInteger(QStringLiteral("codigo"), q.FieldByName(QStringLiteral("acodvendedor")).AsInteger());
    result->SetString(QStringLiteral("codigo_corretor"), q.FieldByName(QStringLiteral("acodcorretor")).AsString());
    result->SetString(QStringLiteral("nome"), q.FieldByName(QStringLiteral("anome")).AsString());
    return true;
}

bool TfrmDlgPesquisaVendedor::Find(int& codigo, QString& nome, int flags)
{
    IBundlePtr result;
    if (!Execute(result, flags))
        return false;
    // Reached only after OK: on cancel codigo and nome keep the caller's values.
    codigo = result->GetInteger(QStringLiteral("codigo"));
    nome = result->GetString(QStringLiteral("nome"));
    return true;
}

REGISTER_SCREEN(TfrmDlgPesquisaVendedor);
