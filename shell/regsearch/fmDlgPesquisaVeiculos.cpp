/*
 * Searches vehicles together with their type and owner, and shows the current record in a panel
 * under the grid. BuildSQL picks one column by the field index and uses it both to filter and to
 * sort. The fuel is stored as a code, so its box is filled by ShowCombustivel, which runs when the
 * current record changes and after each search. Execute returns the code, plate and year of the
 * chosen record.
 */
#include "shell/regsearch/fmDlgPesquisaVeiculos.h"

#include "platform/ui/ScreenCatalog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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
// The order must match the SetSearchFields list, kFieldLengths and the columns in BuildSQL. It
// also decides which of the keys F2 to F7 selects a field.
enum { cCodigo, cPlaca, cModelo, cTipo, cCliente, cChassi };
// The columns' lengths, in the order of the fields.
const QList<int> kFieldLengths = {10, 10, 30, 100, 60, 20};
}

TfrmDlgPesquisaVeiculos::TfrmDlgPesquisaVeiculos(QWidget* parent, TIBDatabase* database)
    : TfrmDlgPesquisa(parent, database)
{
    setObjectName(QStringLiteral("frmDlgPesquisaVeiculos"));
    setWindowTitle(QStringLiteral("Pesquisa Veículos"));
    resize(720, 460);
    Label8->setText(QStringLiteral("&Procurar por (F8):"));
    SetSearchFields({QStringLiteral("Codigo"), QStringLiteral("Placa"), QStringLiteral("Modelo"),
                     QStringLiteral("Tipo"), QStringLiteral("Cliente"), QStringLiteral("Número Chassi")});
    SetCampo(cPlaca);
    SetFieldLengths(kFieldLengths);
    SetColumns({{QStringLiteral("ID"), QStringLiteral("Codigo"), 45, true},
                {QStringLiteral("PLACA"), QStringLiteral("Placa"), 70, true},
                {QStringLiteral("DESCR_VEICULO"), QStringLiteral("Desc. Veiculo"), 150, true},
                {QStringLiteral("MODELO"), QStringLiteral("Modelo"), 120, true},
                {QStringLiteral("ADESCRICAO"), QStringLiteral("Tipo"), 150, true},
                {QStringLiteral("ANO"), QStringLiteral("Ano"), 68, true},
                {QStringLiteral("COR"), QStringLiteral("Cor"), 90, true}});

    // The numbers are row, column and an optional column span in a panel four columns wide: 0, 2,
    // 2 puts the description in the first row over columns 2 and 3.
    Display = new TRowDisplay(DataSource1, this);
    Display->AddField(QStringLiteral("Código"), QStringLiteral("ID"), 0, 0);
    Display->AddField(QStringLiteral("Placa"), QStringLiteral("PLACA"), 0, 1);
    Display->AddField(QStringLiteral("Descrição"), QStringLiteral("DESCR_VEICULO"), 0, 2, 2);
    Display->AddField(QStringLiteral("Modelo"), QStringLiteral("MODELO"), 1, 0, 2);
    Display->AddField(QStringLiteral("Ano"), QStringLiteral("ANO"), 1, 2);
    Display->AddField(QStringLiteral("Tipo"), QStringLiteral("ADESCRICAO"), 1, 3);
    Display->AddField(QStringLiteral("Cliente"), QStringLiteral("ANOME"), 2, 0, 2);
    Display->AddField(QStringLiteral("Chassi"), QStringLiteral("NUM_CHASSI"), 2, 2);
    // Not an AddField entry, because the field holds only a code that has to be translated to a
    // name first.
    edtCombustivel = new QLineEdit(Display);
    edtCombustivel->setReadOnly(true);
    edtCombustivel->setFocusPolicy(Qt::NoFocus);
    Display->AddWidget(QStringLiteral("Combustível"), edtCombustivel, 2, 3);

    Query1->AfterScroll = [this](TDataSet&) { ShowCombustivel(); };
}

void TfrmDlgPesquisaVeiculos::resizeEvent(QResizeEvent* event)
{
    // The base class handles the resize first; the panel is then placed relative to the grid.
    TfrmDlgPesquisa::resizeEvent(event);
    PlaceUnderGrid(DBGrid1, Display, Display->PreferredHeight());
}

bool TfrmDlgPesquisaVeiculos::FormKeyDown(QKeyEvent& event)
{
    // The base class sees every key first, but its answer counts only for keys other than F2 to
    // F8.
    const bool handled = TfrmDlgPesquisa::FormKeyDown(event);
    const int key = event.key();
    if (key >= Qt::Key_F2 && key <= Qt::Key_F7) {
        // Qt's function key codes are consecutive, so the distance from F2 is the field index: F4
        // gives 2, cModelo, and F7 gives 5, cChassi.
        SetCampo(key - Qt::Key_F2);  // whatever the modifiers
        return true;
    }
    if (key == Qt::Key_F8) {
        edtWhat->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return handled;
}

QString TfrmDlgPesquisaVeiculos::NomeCombustivel(const QString& codigo)
{
    static const QHash<QString, QString> nomes = {
        {QStringLiteral("A"), QStringLiteral("Álcool")},      {QStringLiteral("G"), QStringLiteral("Gasolina")},
        {QStringLiteral("D"), QStringLiteral("Diesel")},      {QStringLiteral("N"), QStringLiteral("Gás Natural")},
        {QStringLiteral("T"), QStringLiteral("Total Flex")},  {QStringLiteral("O"), QStringLiteral("Outros")}};
    // QHash::value gives an empty string for an unknown code, and the lookup is case-sensitive, so
    // "g" finds nothing.
    return nomes.value(codigo);
}

// A code outside the list shows nothing rather than the previous vehicle's fuel.
void TfrmDlgPesquisaVeiculos::ShowCombustivel()
{
    // The field is read only when there is a record; a closed or empty query clears the box.
    const bool row = Query1->Active() && !Query1->IsEmpty();
    edtCombustivel->setText(
        row ? NomeCombustivel(Query1->FieldByName(QStringLiteral("TIPO_COMBUSTIVEL")).AsString()) : QString());
}

void TfrmDlgPesquisaVeiculos::AfterSearch()
{
    TfrmDlgPesquisa::AfterSearch();
    // Refreshes the box without relying on a scroll event, so a search that finds nothing also
    // clears the old fuel name.
    ShowCombustivel();
}

void TfrmDlgPesquisaVeiculos::BuildSQL()
{
    Query1->SelectFields = QStringLiteral(
        "V.ID, V.PLACA, C.ANOME, V.CLIENTE_ID, V.MODELO, V.OBSERVACOES, V.ANO, V.COR, V.DESCR_VEICULO, "
        "V.NUM_CHASSI, V.TIPO_COMBUSTIVEL, T.ADESCRICAO");
    // The left joins keep vehicles without a type or owner in the list. Searching with text by
    // type or owner drops them, since LIKE does not match null.
    Query1->Table = QStringLiteral(
        "VEICULOS V\n"
        "  left join VEICULOS_TIPOS T on V.TIPO_ID = T.ID\n"
        "  left join CLIENTE C on V.CLIENTE_ID = C.ACODCLIENTE");
    static const QStringList columns = {QStringLiteral("V.ID"),         QStringLiteral("V.PLACA"),
                                        QStringLiteral("V.MODELO"),     QStringLiteral("T.ADESCRICAO"),
                                        QStringLiteral("C.ANOME"),      QStringLiteral("V.NUM_CHASSI")};
    const int campo = Campo();
    // Guards the indexing of columns and kFieldLengths below.
    if (campo < 0 || campo >= columns.size())
        throw EOperacaoInvalida(QStringLiteral("Campo de Pesquisa não implementado"));
    ICriteriaPtr criteria = CriteriaFactory().Create();
    if (const QString text = edtWhat->text(); !text.trimmed().isEmpty()) {
        // A code must match exactly after trimming, so " 12 " finds only ID 12. The other fields
        // use LIKE on the upper-cased text, whose outer spaces are kept.
        if (campo == cCodigo)
            criteria->Add(Restricoes().Eq(columns[campo], StrToInt(text.trimmed())));
        else
            criteria->Add(Restricoes().Like(columns[campo], text.toUpper()));
    }
    SetOrderText(columns[campo]);
    // Without this the conditions of the previous search would still apply to the reused query.
    Query1->Where.clear();
    AddSearchCriteria(*criteria, kFieldLengths[campo]);
}

bool TfrmDlgPesquisaVeiculos::Execute(IBundlePtr& result)
{
    // Created before the dialog opens, so the caller never keeps an older bundle after a cancel.
    result = TBundle::Create();
    TfrmDlgPesquisaVeiculos dialog;
    if (dialog.ShowModal() != mrOk)
        return false;
    result->SetInteger(QStringLiteral("codigo"), dialog.Query1->FieldByName(QStringLiteral("id")).AsInteger());
    result->SetString(QStringLiteral("placa"), dialog.Query1->FieldByName(QStringLiteral("placa")).AsString());
    result->SetString(QStringLiteral("ano"), dialog.Query1->FieldByName(QStringLiteral("ano")).AsString());
    return true;
}

REGISTER_SCREEN(TfrmDlgPesquisaVeiculos);
