/*
 * Builds the address form, fills its lists from database tables and ties each field to a column
 * named by the host. The constructor creates the widgets, connects the handlers and then loads
 * states and countries; SetDataSource binds or rebinds the columns afterwards. The state picked
 * decides which cities are listed, and the city codes are kept in a list parallel to the shown
 * names. Leaving the city or the municipality code runs a check that throws when nothing matches,
 * and a known municipality code fills in both state and city. A postal code search is only passed
 * on to the host.
 */
#include "registers/frames/frEndereco.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "platform/data/DataLink.h"
#include "platform/data/DataSet.h"
#include "platform/ib/IBSQL.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/EditFieldLink.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "shell/controls/kwLabel.h"
#include "shell/regsearch/fmDlgPesquisaCEP.h"

namespace {

// The parent owns the edit through Qt's object tree, so the frame keeps plain pointers and never
// deletes them. The same holds for the lists made below.
TkwEdit* Edit(QWidget* parent, const char* name, const QString& hint)
{
    auto* edit = new TkwEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setToolTip(hint);
    return edit;
}

void UpperCase(TkwCustomEdit* edit)
{
    edit->OnKeyPress = [](TkwCustomEdit&, QChar& key) { key = key.toUpper(); };
}

// Digits and control keys only; anything else is dropped with a beep.
void DigitsOnly(TkwCustomEdit* edit)
{
    // Codes below 32 pass so that Backspace, Tab and Enter keep working; a refused key is replaced
    // by a null character.
    edit->OnKeyPress = [](TkwCustomEdit&, QChar& key) {
        if (key.unicode() < 32 || (key >= u'0' && key <= u'9'))
            return;
        key = QChar();
        QApplication::beep();
    };
}

TkwDbValueCombobox* Lista(QWidget* parent, const char* name, const QString& hint, int caracteres)
{
    auto* combo = new TkwDbValueCombobox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setToolTip(hint);
    combo->SetStyle(csDropDownList);
    // The width follows the given character count and not the longest entry, so reloading the
    // cities does not resize the form.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(caracteres);
    return combo;
}

// The rows of a statement of the shared connection: each row's columns as texts.
QList<QStringList> Rows(const QString& sql, const std::function<void(TIBSQL&)>& params = nullptr)
{
    QList<QStringList> rows;
    // Runs in the shared transaction. The rows are copied out before the query goes, so callers
    // may keep them, and they read the columns by position in the select order.
    TIBSQL query(Connection().Database1, Connection().IBTransaction1);
    query.SetSQL(sql);
    if (params)
        params(query);
    for (query.ExecQuery(); !query.Eof(); query.Next()) {
        QStringList row;
        for (int i = 0; i < query.Fields().Count(); ++i)
            row << query.Fields()[i].AsTrimString();
        rows << row;
    }
    query.Close();
    return rows;
}

}  // namespace

TfmeEndereco::TfmeEndereco(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fmeEndereco"));
    lblTitulo = new TkwLabel(QStringLiteral("ENDEREÇO 1"), this);
    QFont bold = lblTitulo->font();
    bold.setBold(true);
    lblTitulo->setFont(bold);
    lblSubTitulo = new TkwLabel(QStringLiteral("(Faturamento/Trabalho)"), this);

    edtCEP = Edit(this, "edtCEP", QString());
    edtCEP->setMaxLength(8);
    // The eight digits always show whole.
    edtCEP->setMinimumWidth(edtCEP->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 16);
    DigitsOnly(edtCEP);
    spdFindCEP = new QToolButton(this);
    spdFindCEP->setObjectName(QStringLiteral("spdFindCEP"));
    spdFindCEP->setText(QStringLiteral("..."));
    spdFindCEP->setToolTip(QStringLiteral("Pesquisar CEP"));
    // A click on the button leaves the focus where it was, so opening the search does not count as
    // leaving a field and starts no exit check.
    spdFindCEP->setFocusPolicy(Qt::NoFocus);
    edtEndereco = Edit(this, "edtEndereco", QStringLiteral("Endereço: Rua/Av. e Complemento"));
    UpperCase(edtEndereco);
    edtNumero = Edit(this, "edtNumero", QString());
    edtNumero->setMaxLength(5);
    DigitsOnly(edtNumero);
    edtBairro = Edit(this, "edtBairro", QStringLiteral("Nome do Bairro"));
    UpperCase(edtBairro);
    lkEditUF = Lista(this, "lkEditUF", QStringLiteral("Unidade Federativa (Estado)"), 16);
    lkEditUF->setMaxVisibleItems(16);
    dlcbCidade = Lista(this, "dlcbCidade", QString(), 24);
    edtCod_Municipio = Edit(this, "edtCod_Municipio", QStringLiteral("Código do Município"));
    DigitsOnly(edtCod_Municipio);
    dlcbCodPais = Lista(this, "dlcbCodPais", QStringLiteral("Código do País"), 16);
    edtPontoReferencia = Edit(this, "edtPontoReferencia", QStringLiteral("Ponto de Referência"));
    UpperCase(edtPontoReferencia);
    lblRota = new TkwLabel(QStringLiteral("Rota"), this);
    lkRota = Lista(this, "lkRota", QStringLiteral("Código da Rota para este endereço"), 20);
    lblRota->setBuddy(lkRota);
    // Only a host that offers routes shows them.
    lblRota->hide();
    lkRota->hide();

    // The title and three rows of captions beside their fields: low enough for a host to stack
    // two addresses above a grid.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(4);
    auto title = new QHBoxLayout;
    for (TkwLabel* l : {lblTitulo, lblSubTitulo, lblRota})
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->addWidget(lblTitulo);
    title->addSpacing(6);
    title->addWidget(lblSubTitulo);
    title->addStretch();
    title->addWidget(lblRota, 0, Qt::AlignVCenter);
    title->addWidget(lkRota);
    grid->addLayout(title, 0, 0, 1, 6);
    const auto label = [this, grid](const QString& text, QWidget* buddy, int row, int column) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        grid->addWidget(l, row, column);
        return l;
    };
    auto* cep = new QHBoxLayout;
    cep->setSpacing(2);
    cep->addWidget(edtCEP, 1);
    cep->addWidget(spdFindCEP);
    label(QStringLiteral("CEP"), edtCEP, 1, 0);
    grid->addLayout(cep, 1, 1);
    label(QStringLiteral("Logradouro"), edtEndereco, 1, 2);
    auto* logradouro = new QHBoxLayout;
    logradouro->addWidget(edtEndereco, 1);
    auto* numero = new QLabel(QStringLiteral("Nº"), this);
    numero->setBuddy(edtNumero);
    numero->hide();
    logradouro->addWidget(edtNumero);
    // Caps the number field at about eight digits' width, so the street takes the rest of the
    // shared cell.
    edtNumero->setMaximumWidth(edtNumero->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 8 + 12);
    grid->addLayout(logradouro, 1, 3, 1, 3);
    label(QStringLiteral("Bairro"), edtBairro, 2, 0);
    grid->addWidget(edtBairro, 2, 1);
    label(QStringLiteral("UF/Rota"), lkEditUF, 2, 2);
    grid->addWidget(lkEditUF, 2, 3);
    label(QStringLiteral("Cidade"), dlcbCidade, 2, 4);
    grid->addWidget(dlcbCidade, 2, 5);
    label(QStringLiteral("Cód. Município"), edtCod_Municipio, 3, 0);
    grid->addWidget(edtCod_Municipio, 3, 1);
    label(QStringLiteral("País"), dlcbCodPais, 3, 2);
    grid->addWidget(dlcbCodPais, 3, 3);
    label(QStringLiteral("Ponto Ref."), edtPontoReferencia, 3, 4);
    grid->addWidget(edtPontoReferencia, 3, 5);
    // Spare width is shared 1:1:2, so the city column gets about half of it. The empty row 4 takes
    // the spare height and keeps the fields at the top.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 2);
    grid->setRowStretch(4, 1);

    QWidget::setTabOrder(edtCEP, edtEndereco);
    QWidget::setTabOrder(edtEndereco, edtNumero);
    QWidget::setTabOrder(edtNumero, edtBairro);
    QWidget::setTabOrder(edtBairro, lkEditUF);
    QWidget::setTabOrder(lkEditUF, dlcbCidade);
    QWidget::setTabOrder(dlcbCidade, edtCod_Municipio);
    QWidget::setTabOrder(edtCod_Municipio, dlcbCodPais);
    QWidget::setTabOrder(dlcbCodPais, edtPontoReferencia);
    QWidget::setTabOrder(edtPontoReferencia, lkRota);
    // Giving the frame the focus puts the cursor in the postal code.
    setFocusProxy(edtCEP);

    // The handlers can throw, from their own checks or from the database, and Qt does not support
    // exceptions passing through its event loop, so each one runs inside GuardedCall.
    connect(spdFindCEP, &QToolButton::clicked, this, [this] { GuardedCall([this] { FindCEP(); }); });
    connect(lkEditUF, &QComboBox::currentIndexChanged, this, [this] { GuardedCall([this] { LoadCities(); }); });
    connect(dlcbCodPais, &QComboBox::currentIndexChanged, this, [this] { GuardedCall([this] { LoadCities(); }); });
    connect(edtCod_Municipio, &TkwCustomEdit::exited, this, [this] { GuardedCall([this] { CodMunicipioExit(); }); });
    // After the list wrote its field.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        // The signal reports every focus change in the application, so only the one that leaves
        // this frame's city list is let through.
        if (old == dlcbCidade)
            GuardedCall([this] { CidadeExit(); });
    });

    // Both loads query the database at once, so the shared connection must be usable before a
    // frame is created.
    LoadStates();
    LoadCountries();
}

// The field links are members and are destroyed before the base class deletes the child edits, so
// no link outlives its edit.
TfmeEndereco::~TfmeEndereco()
{
    // The children go before QObject drops the connection: no check may run on them.
    disconnect(qApp, nullptr, this, nullptr);
}

void TfmeEndereco::SetDataSource(TDataSource* source, const TCamposEndereco& campos)
{
    source_ = source;
    campos_ = campos;
    // Drops the links of an earlier call first, so the method can be called again without an edit
    // being bound twice. The edits need these separate links, while the lists bind through their
    // own data link.
    links_.clear();
    const std::pair<TkwEdit*, const QString*> edits[] = {
        {edtCEP, &campos.CEP},       {edtEndereco, &campos.Endereco},           {edtNumero, &campos.Numero},
        {edtBairro, &campos.Bairro}, {edtCod_Municipio, &campos.CodMunicipio}, {edtPontoReferencia, &campos.PontoReferencia}};
    for (const auto& [edit, field] : edits) {
        auto link = std::make_unique<TEditFieldLink>(edit);
        link->SetDataSource(source);
        link->SetDataField(*field);
        links_.push_back(std::move(link));
    }
    const std::pair<TkwDbValueCombobox*, const QString*> lists[] = {
        {lkEditUF, &campos.UF}, {dlcbCidade, &campos.Cidade}, {dlcbCodPais, &campos.CodPais}, {lkRota, &campos.Rota}};
    for (const auto& [list, field] : lists) {
        // A column the host does not have stays unbound.
        list->SetDataSource(field->isEmpty() ? nullptr : source);
        list->SetDataField(*field);
    }
}

void TfmeEndereco::SetRotas(const QList<std::pair<int, QString>>& rotas)
{
    // The empty first entry takes a route off the address.
    QStringList items{QString()}, values{QString()};
    // Route 3 named "Centro" is shown as "3 - Centro" and stored as "3". Entries and values must
    // stay in the same order, as they are matched by index.
    for (const auto& [codigo, descricao] : rotas) {
        items << QStringLiteral("%1 - %2").arg(codigo).arg(descricao);
        values << QString::number(codigo);
    }
    lkRota->SetValues(values);
    lkRota->SetItems(items);
    // With no routes the caption and the list are hidden again, so a host can withdraw them later.
    lblRota->setVisible(!rotas.isEmpty());
    lkRota->setVisible(!rotas.isEmpty());
}

QString TfmeEndereco::CodIBGECidadeSelecionada() const
{
    // The list shows its field's city; read it from the field, which the list may not have shown yet.
    TField* field = dlcbCidade->DataLink().Field();
    // With values "Campinas", "Santos" and codes "101", "102", a field holding "Santos" gives
    // index 1 and so "102". A name outside the loaded state gives -1 and an empty result. Without
    // a bound field the entry selected in the list decides.
    const int index = field ? dlcbCidade->Values().indexOf(field->Text()) : dlcbCidade->currentIndex();
    return index >= 0 && index < codIBGECidades_.size() ? codIBGECidades_[index] : QString();
}

void TfmeEndereco::LoadStates()
{
    QStringList items, values;
    codUF_.clear();
    for (const QStringList& row : Rows(QStringLiteral("select auf, anomeuf, acoduf from regioes order by auf"))) {
        // Shown name first, as in "São Paulo - SP", while the stored value is just "SP"; the order
        // follows the abbreviation. Filling both places in one arg call keeps a percent sign in a
        // name from being read as a marker.
        items << QStringLiteral("%1 - %2").arg(row[1], row[0]);
        values << row[0];
        // LoadCities needs this map to turn the abbreviation into the numeric code that the city
        // table uses.
        codUF_.insert(row[0], row[2].toInt());
    }
    // Values go in before the items, because LoadCities looks up the current index in them and may
    // run as soon as the selection moves.
    lkEditUF->SetValues(values);
    lkEditUF->SetItems(items);
    // Called directly as well, since refilling the states need not change the selected index, and
    // then no signal would refresh the cities.
    LoadCities();
}

void TfmeEndereco::LoadCountries()
{
    QStringList items, values;
    for (const QStringList& row : Rows(QStringLiteral("select codigo, nome from paises order by nome"))) {
        items << QStringLiteral("%1 - %2").arg(row[0], row[1]);
        values << row[0];
    }
    dlcbCodPais->SetValues(values);
    dlcbCodPais->SetItems(items);
}

void TfmeEndereco::LoadCities()
{
    const int index = lkEditUF->currentIndex();
    const QStringList ufs = lkEditUF->Values();
    // No selection or an unknown state gives -1. The query still runs with it, so the cities of
    // the previous state do not stay listed.
    const int acoduf = index >= 0 && index < ufs.size() ? codUF_.value(ufs[index], -1) : -1;
    QStringList items, values;
    // Cleared before the query: if that throws, the old names remain in the list, but the size
    // check in CodIBGECidadeSelecionada returns an empty code instead of a wrong one.
    codIBGECidades_.clear();
    const auto rows = Rows(QStringLiteral("select cidade_cod_ibge, cidade_descricao from cidade "
                                          "where uf_cod_ibge = :acoduf order by cidade_descricao"),
                           [acoduf](TIBSQL& q) { q.ParamByName(QStringLiteral("acoduf")).SetAsInteger(acoduf); });
    for (const QStringList& row : rows) {
        items << QStringLiteral("%1 - %2").arg(row[0], row[1]);
        // The city's name is what the field stores; its code lives only in the parallel list, so
        // both must be appended once per row.
        values << row[1];
        codIBGECidades_ << row[0];
    }
    dlcbCidade->SetValues(values);
    dlcbCidade->SetItems(items);
}

void TfmeEndereco::CidadeExit()
{
    // Checks what the field holds, not what the list shows. An unbound or empty city passes, and
    // the count covers all states, whichever one is selected.
    TField* field = dlcbCidade->DataLink().Field();
    const QString cidade = field ? field->AsString().trimmed() : QString();
    if (cidade.isEmpty())
        return;
    const auto rows = Rows(QStringLiteral("select count(*) from cidade where cidade_descricao = :cidade"),
                           [&cidade](TIBSQL& q) { q.ParamByName(QStringLiteral("cidade")).SetAsString(cidade); });
    if (rows.value(0).value(0).toInt() > 0)
        return;
    // Focus returns to the city before the throw. The focus change this causes has another widget
    // as the one left, so the check does not run again.
    dlcbCidade->setFocus();
    throw EValidationError(QStringLiteral("Cidade não localizada"));
}

void TfmeEndereco::CodMunicipioExit()
{
    // An empty code is accepted and leaves state and city as they are.
    const QString codigo = edtCod_Municipio->text().trimmed();
    if (codigo.isEmpty())
        return;
    const auto rows = Rows(QStringLiteral("select c.cidade_descricao, r.auf from cidade c inner join regioes r "
                                          "on (c.uf_cod_ibge = r.acoduf) where cidade_cod_ibge = :cidade_cod_ibge "),
                           [&codigo](TIBSQL& q) { q.ParamByName(QStringLiteral("cidade_cod_ibge")).SetAsString(codigo); });
    if (rows.isEmpty())
        throw ERecNotFoundError(QStringLiteral("Município não localizado."));
    TField* uf = lkEditUF->DataLink().Field();
    TField* cidade = dlcbCidade->DataLink().Field();
    // Edit comes last in the test, so the dataset is not put into edit mode unless both columns
    // are bound. If it refuses, nothing is written.
    if (!uf || !cidade || !lkEditUF->DataLink().Edit())
        return;
    // State before city: a change of state reloads the city list, and the name written next can
    // then be found in it.
    uf->SetAsString(rows[0][1]);
    cidade->SetAsString(rows[0][0]);
}

void TfmeEndereco::FindCEP()
{
    IBundlePtr escolhido;
    if (!TfrmDlgPesquisaCEP::Execute(escolhido))
        return;
    // The frame writes nothing itself; without a handler the choice is dropped. Passing the frame
    // lets a host with two addresses tell which one asked.
    if (OnCEPSelecionado)
        OnCEPSelecionado(*this, escolhido);
}
