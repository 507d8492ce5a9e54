/*
 * Searches postal codes joined to their district, street type and city, and hands the chosen row
 * to the caller as a bundle. Two combo boxes narrow the search: choosing a state reloads the city
 * box, and BuildSQL reads both boxes through the data stored with their items, not through the
 * visible text. The boxes are filled once by the constructor, with signals blocked while items are
 * added. While either box has the focus, the search stays the default action, so the filters can
 * be used without touching the text field.
 */
#include "shell/regsearch/fmDlgPesquisaCEP.h"

#include "platform/ui/ScreenCatalog.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QList>

#include "core/bundle/Bundle.h"
#include "core/connection/kwIBQuery.h"
#include "core/criteria/Restricoes.h"
#include "core/errors/Errors.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalResult.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/regsearch/RowDisplay.h"
#include "shell/search/SearchGrid.h"

namespace {

// The columns' lengths: postal code and street. The state and city the filters add are shorter.
const QList<int> kFieldLengths = {8, 100};

}  // namespace

TfrmDlgPesquisaCEP::TfrmDlgPesquisaCEP(QWidget* parent, TIBDatabase* database) : TfrmDlgPesquisa(parent, database)
{
    setObjectName(QStringLiteral("frmDlgPesquisaCEP"));
    setWindowTitle(QStringLiteral("Pesquisa CEP"));
    resize(560, 460);
    // The order gives the field numbers that FieldChanged, BuildSQL and kFieldLengths rely on: 0
    // is the code, 1 the street.
    SetSearchFields({QStringLiteral("CEP"), QStringLiteral("Logradouro")});
    SetColumns({{QStringLiteral("ACEP"), QStringLiteral("CEP"), 70, true},
                {QStringLiteral("ALOGRADOURO"), QStringLiteral("Logradouro"), 260, true},
                {QStringLiteral("NOME_BAIRRO"), QStringLiteral("Bairro"), 160, true}});
    edtWhat->setToolTip(QStringLiteral(
        "Pesquisar palavra/frase do início em diante digite o sinal de %: \n"
        "Ex.: MONS. AGOSTINHO% do contrário a palavra/frase será procurada em qualquer posição"));

    lblUF = new QLabel(QStringLiteral("UF:"), this);
    cboUF = new QComboBox(this);
    cboUF->setObjectName(QStringLiteral("cboUF"));
    cboUF->setToolTip(QStringLiteral("Unidade Federativa (Estado)"));
    lblUF->setBuddy(cboUF);
    lblCidade = new QLabel(QStringLiteral("Cidade:"), this);
    cboCidade = new QComboBox(this);
    cboCidade->setObjectName(QStringLiteral("cboCidade"));
    cboCidade->setToolTip(QStringLiteral("Campo de pesquisa das cidades"));
    lblCidade->setBuddy(cboCidade);
    // The filter lets eventFilter see when either box gains the focus.
    for (QComboBox* filter : {cboUF, cboCidade})
        filter->installEventFilter(this);
    // Cities belong to one state, so each change of state replaces the city list and drops the
    // chosen city.
    connect(cboUF, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { LoadCities(); });

    Display = new TRowDisplay(DataSource1, this);
    Display->AddField(QStringLiteral("Tipo"), QStringLiteral("TIPO"), 0, 0);
    Display->AddField(QStringLiteral("Logradouro"), QStringLiteral("ALOGRADOURO"), 0, 1, 3);
    Display->AddField(QStringLiteral("Complemento"), QStringLiteral("ACOMPLEMENT"), 1, 0, 2);
    Display->AddField(QStringLiteral("Bairro"), QStringLiteral("NOME_BAIRRO"), 1, 2, 2);
    Display->AddField(QStringLiteral("Cidade"), QStringLiteral("NOME_CIDADE"), 2, 0, 3);
    Display->AddField(QStringLiteral("UF"), QStringLiteral("AUF"), 2, 3);

    SetCampo(1);
    edtWhat->clear();
    // Comes last because it fills both boxes, which must exist by then.
    LoadStates();
}

void TfrmDlgPesquisaCEP::resizeEvent(QResizeEvent* event)
{
    // The base places the grid first; the lines below carve the filter row and the row display out
    // of that area.
    TfrmDlgPesquisa::resizeEvent(event);
    // The filters take a row above the grid.
    const QRect grid = DBGrid1->geometry();
    lblUF->setGeometry(grid.left(), grid.top(), 40, 14);
    cboUF->setGeometry(grid.left(), grid.top() + 15, 180, 21);
    lblCidade->setGeometry(grid.left() + 188, grid.top(), 60, 14);
    cboCidade->setGeometry(grid.left() + 188, grid.top() + 15, std::max(120, grid.width() - 188), 21);
    // The filter row takes 42 pixels: 15 down to the box, 21 for the box and 6 of gap.
    DBGrid1->setGeometry(grid.left(), grid.top() + 42, grid.width(), std::max(40, grid.height() - 42));
    // Must follow the line above, since it splits the grid's already reduced height.
    PlaceUnderGrid(DBGrid1, Display, Display->PreferredHeight());
}

void TfrmDlgPesquisaCEP::showEvent(QShowEvent* event)
{
    TfrmDlgPesquisa::showEvent(event);
    // Later shows leave the focus where the base puts it.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // Set after the base's own show handling, so that the state box ends up with the focus.
    cboUF->setFocus(Qt::OtherFocusReason);
}

bool TfrmDlgPesquisaCEP::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed here and still goes on to the base, so the boxes take the focus
    // as usual.
    if ((watched == cboUF || watched == cboCidade) && event->type() == QEvent::FocusIn)
        SetPesquisarDefault(true);
    return TfrmDlgPesquisa::eventFilter(watched, event);
}

bool TfrmDlgPesquisaCEP::FilterHasFocus() const
{
    return cboUF->hasFocus() || cboCidade->hasFocus();
}

void TfrmDlgPesquisaCEP::AfterSearch()
{
    // With the focus in a filter box the base's step after a search is skipped and the search
    // stays the default, ready for another choice of state or city.
    if (!FilterHasFocus()) {
        TfrmDlgPesquisa::AfterSearch();
        return;
    }
    SetPesquisarDefault(true);
}

void TfrmDlgPesquisaCEP::LoadStates()
{
    // Adding the first item to an empty box changes its current index, which would run LoadCities
    // in the middle of the fill. The single call at the end replaces those signals.
    const QSignalBlocker block(cboUF);
    cboUF->clear();
    // The blank entry carries no data, which BuildSQL and LoadCities read as no state chosen.
    cboUF->addItem(QString());
    TkwIBQuery states(Query1->Database(), IBTransaction1);
    states.SetSQL(QStringLiteral("select * from regioes order by anomeuf"));
    states.Open();
    for (; !states.Eof(); states.Next()) {
        const QString auf = states.FieldByName(QStringLiteral("AUF")).AsString();
        // Each item keeps two values: the abbreviation at 0, used by SetUF and the where clause,
        // and the state's code at 1, used to find its cities.
        cboUF->addItem(states.FieldByName(QStringLiteral("ANOMEUF")).AsString() + QStringLiteral(" - ") + auf,
                       QVariantList{auf, states.FieldByName(QStringLiteral("ACODUF")).Value()});
    }
    states.Close();
    LoadCities();
}

void TfrmDlgPesquisaCEP::LoadCities()
{
    const QSignalBlocker block(cboCidade);
    cboCidade->clear();
    cboCidade->addItem(QString());
    const QVariantList state = cboUF->currentData().toList();
    // The blank entry yields an empty list, so the city box is left with just its own blank entry.
    if (state.size() < 2)
        return;
    TkwIBQuery cities(Query1->Database(), IBTransaction1);
    cities.SetSQL(QStringLiteral("select CIDADE_COD_IBGE, cidade_descricao from cidade "
                                 "where uf_cod_ibge = :acoduf order by cidade_descricao"));
    // A code that is not a number becomes -1 instead of raising an error.
    cities.ParamByName(QStringLiteral("acoduf")).SetAsInteger(StrToIntDef(state[1].toString(), -1));
    cities.Open();
    // The city's code is stored as text, the form in which SetCidade looks it up.
    for (; !cities.Eof(); cities.Next())
        cboCidade->addItem(cities.FieldByName(QStringLiteral("CIDADE_DESCRICAO")).AsString(),
                           cities.FieldByName(QStringLiteral("CIDADE_COD_IBGE")).AsString());
    cities.Close();
}

void TfrmDlgPesquisaCEP::SetUF(const QString& auf)
{
    // An abbreviation not in the list falls back to the blank entry, as an empty one does.
    int index = 0;
    for (int i = 1; i < cboUF->count(); ++i)
        if (cboUF->itemData(i).toList().value(0).toString() == auf)
            index = i;
    cboUF->setCurrentIndex(index);
    // Setting the index signals only when it changes. The direct call reloads the cities, and
    // clears the chosen one, even when the state was already selected.
    LoadCities();
}

void TfrmDlgPesquisaCEP::SetCidade(const QString& codIbge)
{
    // findData gives -1 for a code outside the loaded cities, which the next line turns into 0,
    // the blank entry. SetUF must therefore run before this method.
    const int index = codIbge.isEmpty() ? 0 : cboCidade->findData(codIbge);
    cboCidade->setCurrentIndex(std::max(0, index));
}

void TfrmDlgPesquisaCEP::FieldChanged()
{
    // A postal code takes up to 8 digits; a street takes up to 50 characters of any of the allowed
    // classes.
    const bool cep = Campo() == 0;
    edtWhat->SetOptions(cep ? foNumeric : foAlpha | foNumeric | foChar);
    edtWhat->setMaxLength(cep ? 8 : 50);
}

void TfrmDlgPesquisaCEP::BuildSQL()
{
    // The street is shown with its type in front, while the search and the order below use
    // o.alogradouro alone.
    Query1->SelectFields = QStringLiteral(
        "o.acep, t.tipo ||' '|| o.alogradouro as alogradouro, t.tipo, b.bairro_descricao as nome_bairro, "
        "cd.cidade_descricao as nome_cidade, o.auf, o.acomplement, cd.cidade_cod_ibge");
    Query1->Table = QStringLiteral(
        "ceps o\n"
        "  left join bairro b on o.bairro_id = b.bairro_id\n"
        "  left join tipos_lograd t on o.tipo_id = t.id\n"
        "  left join cidade cd on cd.cidade_cod_ibge = b.cidade_cod_ibge");
    IRestricoesFactory& r = Restricoes();
    ICriteriaPtr criteria = CriteriaFactory().Create();
    // Both filters apply whatever the search field is, and also when no text was typed.
    if (const QString auf = cboUF->currentData().toList().value(0).toString(); !auf.isEmpty())
        criteria->Add(r.Like(QStringLiteral("o.auf"), auf));
    if (const QString cidade = cboCidade->currentData().toString(); !cidade.isEmpty())
        criteria->Add(r.Like(QStringLiteral("cd.cidade_cod_ibge"), cidade));
    const QString text = edtWhat->text();
    switch (Campo()) {
    case 0:
        // Blank text adds no condition, so the state and city can be searched on their own.
        if (!text.trimmed().isEmpty())
            criteria->Add(r.Like(QStringLiteral("o.acep"), text));
        SetOrderText(QStringLiteral("o.acep"));
        break;
    case 1:
        // The text is upper-cased before it is compared with the street column.
        if (!text.trimmed().isEmpty())
            criteria->Add(r.Like(QStringLiteral("o.alogradouro"), text.toUpper()));
        SetOrderText(QStringLiteral("o.alogradouro"));
        break;
    default:
        throw EOperacaoInvalida(QStringLiteral("Campo de Pesquisa não implementado"));
    }
    // Clears the clauses of the previous search before this one's are added.
    Query1->Where.clear();
    AddSearchCriteria(*criteria, kFieldLengths.value(Campo()));
}

bool TfrmDlgPesquisaCEP::Execute(IBundlePtr& result)
{
    // A fresh bundle is made before the dialog opens, so the caller gets an empty one on cancel.
    result = TBundle::Create();
    TfrmDlgPesquisaCEP dialog;
    if (dialog.ShowModal() != mrOk)
        return false;
    // The query belongs to the dialog, so its row is copied out before the dialog goes out of
    // scope.
    const TkwIBQuery& q = *dialog.Query1;
    const std::pair<const char*, const char*> values[] = {
        {"cep", "acep"},        {"endereco", "alogradouro"}, {"complemento", "acomplement"},
        {"nome_bairro", "nome_bairro"}, {"nome_cidade", "nome_cidade"}, {"cod_ibge", "cidade_cod_ibge"},
        {"uf", "auf"}};
    // The pairs map the bundle's keys to result fields; "endereco" therefore holds the street
    // together with its type.
    for (const auto& [key, field] : values)
        result->SetString(QString::fromLatin1(key), q.FieldByName(QString::fromLatin1(field)).AsString());
    return true;
}

REGISTER_SCREEN(TfrmDlgPesquisaCEP);
