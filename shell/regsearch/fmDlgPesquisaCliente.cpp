/*
 * Searches clients by seven fields and hands the chosen one to the caller as a bundle. Options
 * decide which kinds of register and whether inactive clients appear; they must be assigned before
 * the dialog is shown, because the first show reads them to remove the phone fields. A search
 * passes through BeforeSearch, which can stop it for too short a text, and BuildSQL, which joins
 * the count of overdue titles. That count colours the rows, and moving through the result switches
 * the display between CPF and CNPJ.
 */
#include "shell/regsearch/fmDlgPesquisaCliente.h"

#include "platform/ui/ScreenCatalog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QToolTip>

#include "core/bundle/Bundle.h"
#include "core/bundle/Configuration.h"
#include "core/codes/OpcoesPesquisa.h"
#include "core/connection/kwIBQuery.h"
#include "core/criteria/Restricoes.h"
#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ModalSeam.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "shell/regsearch/RowDisplay.h"
#include "shell/regsearch/SearchOptions.h"
#include "shell/search/SearchGrid.h"

namespace {

// These are positions in the field list. The captions in the constructor, the order and length
// lists in BuildSQL and the keys F2 to F8 must keep the same order: cNome is 1, the second
// caption, reached with F3.
enum { cCodigo, cNome, cCpfCnpj, cTelefone, cEndereco, cContato, cAvancado };

// Pairs each option with the o.tipo_cadastro value it lets through.
const TKindOptions kKinds = {{QStringLiteral("ExibirClientes"), QStringLiteral("N")},
                             {QStringLiteral("ExibirConvenios"), QStringLiteral("C")},
                             {QStringLiteral("ExibirClientesDeCheque"), QStringLiteral("Q")},
                             {QStringLiteral("ExibirAdmCartao"), QStringLiteral("A")}};

// A text column compared in the shop's collation, trimmed, a null read as empty.
QString TextExpression(const QString& column, int size)
{
    // For o.arg and 20 this gives coalesce(trim(cast(o.arg as varchar(20) character set ISO8859_1)
    // collate PT_BR), ''). The size must hold the column's longest text, or the cast fails.
    return QStringLiteral("coalesce(trim(cast(%1 as varchar(%2) character set ISO8859_1) collate PT_BR), '')")
        .arg(column)
        .arg(size);
}

// Overdue open titles of each client, with the blocked flag of its current account.
const char* const kFrom =
    "cliente o\n"
    "  left join formas_pgto fp on o.pagamento = fp.codigo\n"
    "  left join (select cr.cliente_id, ct.bloqueada, count(*) qtd\n"
    "               from contasreceber cr\n"
    "               join contas ct on ct.cliente_id = cr.cliente_id\n"
    "              where cr.status = 'A' and cr.data_vencto < current_date\n"
    "              group by cr.cliente_id, ct.bloqueada) cra on o.acodcliente = cra.cliente_id";

}  // namespace

TfrmDlgPesquisaCliente::TfrmDlgPesquisaCliente(QWidget* parent, TIBDatabase* database)
    : TfrmDlgPesquisaPessoa(parent, database), Options(TConfiguration::Create())
{
    setObjectName(QStringLiteral("frmDlgPesquisaCliente"));
    setWindowTitle(QStringLiteral("Pesquisa Cliente/Convênio/Adm. de Cartão"));
    resize(685, 513);
    // With all the options off, no condition on the kind is added, inactive clients are left out
    // and the phone fields are hidden.
    for (const char* key : {"ExibirClientes", "ExibirConvenios", "ExibirClientesDeCheque", "ExibirAdmCartao",
                            "ExibirClientesInativos", "ExibirFone"})
        Options->SetBoolean(QString::fromLatin1(key), false);

    SetSearchFields({QStringLiteral("Código"), QStringLiteral("Nome/Apelido"), QStringLiteral("CPF/CNPJ"),
                     QStringLiteral("Telefone"), QStringLiteral("Endereço"), QStringLiteral("Contato"),
                     QStringLiteral("Avançado")});
    SetCampo(cNome);
    SetColumns({{QStringLiteral("ACODCLIENTE"), QStringLiteral("Código"), 40, true},
                {QStringLiteral("BLOQUEADA"), QStringLiteral("Blq"), 17, true},
                {QStringLiteral("ANOME"), QStringLiteral("Nome"), 212, true},
                {QStringLiteral("AAPELIDO"), QStringLiteral("Fantasia/Apelido"), 168, true},
                {QStringLiteral("AFONE"), QStringLiteral("Fone"), 90, true},
                {QStringLiteral("ACONTATO"), QStringLiteral("Contato"), 110, true},
                {QStringLiteral("ACPF"), QStringLiteral("CPF"), 92, true},
                {QStringLiteral("ACGC"), QStringLiteral("CNPJ"), 116, true},
                {QStringLiteral("ACGF"), QStringLiteral("IE"), 100, true},
                {QStringLiteral("ATIPO"), QStringLiteral("Tipo"), 30, true},
                {QStringLiteral("AENDERECO"), QStringLiteral("Ender."), 220, true},
                {QStringLiteral("NNUMERO"), QStringLiteral("Nº"), 39, true},
                {QStringLiteral("ABAIRRO"), QStringLiteral("Bairro"), 219, true},
                {QStringLiteral("ACIDADE"), QStringLiteral("Cidade"), 203, true},
                {QStringLiteral("AUF"), QStringLiteral("UF"), 21, true},
                {QStringLiteral("APONTO_REFERENCIA"), QStringLiteral("Ponto de Referência"), 111, true},
                {QStringLiteral("DESC_FORMA_PGTO"), QStringLiteral("Forma de Pgto"), 116, true}});
    DBGrid1->setToolTip(QStringLiteral("Pressione as teclas Ctrl+F12 para ver mais informações do cliente"));
    // Colours are asked for by row when cells are painted, so they follow the result without being
    // stored. The grid owns the delegate.
    DBGrid1->setItemDelegate(new TRowColorDelegate([this](int row) { return ColorsOfRow(row); }, DBGrid1));

    actConsultarSituacaoCliente = new QAction(QStringLiteral("Consultar Situação do Cliente"), this);
    actConsultarSituacaoCliente->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
    actConsultarSituacaoCliente->setShortcutContext(Qt::WindowShortcut);
    connect(actConsultarSituacaoCliente, &QAction::triggered, this, &TfrmDlgPesquisaCliente::ConsultarSituacaoCliente);
    addAction(actConsultarSituacaoCliente);
    // The dialog's copy makes the shortcut work in the whole window; the grid's copy puts the
    // action in its context menu.
    DBGrid1->addAction(actConsultarSituacaoCliente);
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);

    Display = new TRowDisplay(DataSource1, this);
    Display->AddField(QStringLiteral("Código"), QStringLiteral("ACODCLIENTE"), 0, 0);
    Display->AddField(QStringLiteral("Nome/Razão Social"), QStringLiteral("ANOME"), 0, 1, 3);
    // The edit and its caption are kept because UpdateCpfCnpj switches them between the two
    // documents.
    edtCpfCnpj = Display->AddField(QStringLiteral("CPF"), QStringLiteral("ACPF"), 0, 4);
    lblCpfCnpj = Display->Label(QStringLiteral("ACPF"));
    // Shows the stored F or J as Física or Jurídica; it is read-only and takes no focus, like the
    // edits around it.
    cboTipo = new TkwDbValueCombobox(Display);
    cboTipo->SetStyle(csDropDownList);
    cboTipo->SetItems({QStringLiteral("Física"), QStringLiteral("Jurídica")});
    cboTipo->SetValues({QStringLiteral("F"), QStringLiteral("J")});
    cboTipo->SetReadOnly(true);
    cboTipo->setFocusPolicy(Qt::NoFocus);
    cboTipo->SetDataSource(DataSource1);
    cboTipo->SetDataField(QStringLiteral("ATIPO"));
    Display->AddWidget(QStringLiteral("Tipo"), cboTipo, 0, 5);
    Display->AddField(QStringLiteral("Fantasia/Apelido"), QStringLiteral("AAPELIDO"), 1, 0, 3);
    Display->AddField(QStringLiteral("IE"), QStringLiteral("ACGF"), 1, 3);
    Display->AddField(QStringLiteral("Forma de Pgto"), QStringLiteral("DESC_FORMA_PGTO"), 1, 4, 2);
    Display->AddField(QStringLiteral("Endereço"), QStringLiteral("AENDERECO"), 2, 0, 3);
    Display->AddField(QStringLiteral("Nº"), QStringLiteral("NNUMERO"), 2, 3);
    Display->AddField(QStringLiteral("Bairro"), QStringLiteral("ABAIRRO"), 2, 4, 2);
    Display->AddField(QStringLiteral("Cidade"), QStringLiteral("ACIDADE"), 3, 0, 2);
    Display->AddField(QStringLiteral("UF"), QStringLiteral("AUF"), 3, 2);
    Display->AddField(QStringLiteral("Ponto de Referência"), QStringLiteral("APONTO_REFERENCIA"), 3, 3, 3);
    Display->AddField(QStringLiteral("Fone"), QStringLiteral("AFONE"), 4, 0);
    Display->AddField(QStringLiteral("Celular"), QStringLiteral("ACELULAR"), 4, 1);
    Display->AddField(QStringLiteral("Contato"), QStringLiteral("ACONTATO"), 4, 2, 2);

    lblInfoAtalho = new QLabel(QStringLiteral("Tecle CTRL-F12 para consultar a Situação do Cliente"), this);
    lblInfoAtalho->setVisible(true);

    // Runs when the query moves to another row, keeping the document field in step with that
    // client.
    Query1->AfterScroll = [this](TDataSet&) { UpdateCpfCnpj(); };
}

void TfrmDlgPesquisaCliente::resizeEvent(QResizeEvent* event)
{
    TfrmDlgPesquisaPessoa::resizeEvent(event);
    // Splits the grid's area only after the base has placed the grid.
    PlaceUnderGrid(DBGrid1, Display, Display->PreferredHeight());
    // On the labels' row, at the right: the bottom row holds the navigator and the buttons.
    const QSize info = lblInfoAtalho->sizeHint();
    lblInfoAtalho->setGeometry(width() - 8 - info.width(), Label8->y(), info.width(), info.height());
}

void TfrmDlgPesquisaCliente::showEvent(QShowEvent* event)
{
    TfrmDlgPesquisaPessoa::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // Read here and not in the constructor, since Execute assigns the caller's options after
    // construction. The guard above makes it happen once, as the column must not be removed again
    // on a later show.
    if (!Options->GetBoolean(QStringLiteral("ExibirFone"), false))
        HidePhoneFields();
    ShowFieldHint();
}

void TfrmDlgPesquisaCliente::ShowFieldHint()
{
    // The keys listed here must match FormKeyDown, which takes them in the order of the field
    // list.
    const QString hint = QStringLiteral(
        "Campo de Pesquisa. Use as teclas:\n"
        "<F2> - Código interno do cliente\n"
        "<F3> - Nome/Razão Social + Apelido/Nome Fantasia \n"
        "<F4> - CPF / CNPJ do cliente\n"
        "<F5> - Fone + Celular\n"
        "<F6> - Endereço\n"
        "<F7> - Contato\n"
        "<F8> - Nome + Apelido + Endereço + Fone + Celular + CPF + CNPJ + RG + IE + E-Mail + Observação");
    PresentFieldHint(hint);
}

void TfrmDlgPesquisaCliente::HidePhoneFields()
{
    for (const QString& field : {QStringLiteral("AFONE"), QStringLiteral("ACELULAR")}) {
        Display->Edit(field)->hide();
        Display->Label(field)->hide();
    }
    // The contact moves into the space left by both phones, across columns 0 to 3.
    Display->MoveField(QStringLiteral("ACONTATO"), 4, 0, 4);
    // The columns are edited in a copy and assigned back as a whole; without an AFONE column the
    // grid is left alone.
    TSearchColumns columns = DBGrid1->Columns;
    if (const int index = IndexOfColumn(columns, QStringLiteral("afone")); index >= 0) {
        columns.erase(columns.begin() + index);
        DBGrid1->Columns = columns;
        // An open result is already on the grid, so the shorter list has to be applied at once.
        if (Query1->Active())
            DBGrid1->ApplyColumns();
    }
}

bool TfrmDlgPesquisaCliente::FormKeyDown(QKeyEvent& event)
{
    const int key = event.key();
    // Other modifiers leave the key to its usual handling; the keypad flag is ignored.
    if (key < Qt::Key_F2 || key > Qt::Key_F9 || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const int index = key - Qt::Key_F2;
    // F2 gives 0 and F8 gives 6, the last of the seven fields. F9 gives 7 and is not handled here.
    if (index >= cboCampo->count())
        return false;
    SetCampo(index);
    FieldChanged();
    SetPesquisarDefault(true);
    return true;
}

void TfrmDlgPesquisaCliente::FieldChanged()
{
    // Cleared first, since only the CPF/CNPJ field accepts an extra character and it must not
    // carry over to the next field.
    edtWhat->SetAcceptChars(QString());
    edtWhat->setMaxLength(60);
    switch (Campo()) {
    case cCodigo:
        edtWhat->SetOptions(foNumeric);
        edtWhat->setMaxLength(10);
        break;
    case cCpfCnpj:
        edtWhat->SetOptions(foNumeric);
        // Digits only, plus the wildcard; 14 is the number of digits in a CNPJ.
        edtWhat->SetAcceptChars(QStringLiteral("%"));
        edtWhat->setMaxLength(14);
        break;
    case cTelefone:
        edtWhat->SetOptions(foAlpha | foNumeric | foChar);
        edtWhat->setMaxLength(20);
        break;
    case cEndereco:
        edtWhat->SetOptions(foAlpha | foNumeric | foChar);
        edtWhat->setMaxLength(50);
        break;
    case cContato:
        edtWhat->SetOptions(foAlpha | foNumeric | foChar);
        edtWhat->setMaxLength(30);
        break;
    // The name and advanced fields keep the length of 60 set above.
    default:
        edtWhat->SetOptions(foAlpha | foNumeric | foChar);
        break;
    }
}

void TfrmDlgPesquisaCliente::BeforeSearch()
{
    int minimo = 3;
    try {
        // A Settings object given to the dialog takes precedence over the station's own
        // configuration.
        TLocalConfig* settings = Settings ? Settings : &GetLocalConfig();
        minimo = settings->ReadIntegerDef(QStringLiteral("Pesquisas.qtde_min_caract_cliente"), 3);
    } catch (const Exception&) {
        // Without station settings the shop's default applies.
    }
    // With a minimum of 3, "ab" is refused and "abc" goes on. The length is counted with spaces
    // included, an empty text is refused too, and a setting of 0 or less turns the check off.
    if (minimo > 0 && edtWhat->text().size() < minimo) {
        ShowMessageBox({QStringLiteral("Pesquisa de clientes"),
                        QStringLiteral("Digite ao menos %1 caracteres do que deseja pesquisar").arg(minimo),
                        QMessageBox::Information, QMessageBox::Ok});
        // Leaves by exception, after the user has been told, so that the search does not go on.
        throw EAbort();
    }
}

void TfrmDlgPesquisaCliente::BuildSQL()
{
    // A client without overdue titles has no row in the cra join: its count becomes 0 and its
    // blocked mark a blank, because a null never equals 'T'.
    Query1->SelectFields = QStringLiteral(
        "o.acodcliente, o.anome, o.aapelido, o.acpf, o.acgc, o.acgf, o.atipo, o.afone, o.acontato, "
        "o.aendereco, o.abairro, o.acelular, o.tipo_cadastro, o.acidade, o.auf, o.nnumero, o.aponto_referencia, "
        "fp.descricao desc_forma_pgto, case when cra.bloqueada = 'T' then '*' else ' ' end bloqueada, "
        "coalesce(cra.qtd, 0) qtd_em_atraso");
    Query1->Table = QString::fromLatin1(kFrom);

    IRestricoesFactory& r = Restricoes();
    ICriteriaPtr criteria = CriteriaFactory().Create();
    const QString text = edtWhat->text();
    // Typed text matches from the beginning: "sil" becomes "sil%". To search inside a text the
    // user types a % in front.
    const QString prefix = text + u'%';
    // Both columns go into one Or term, so the conditions on kind and inactivity added later still
    // apply to either match.
    const auto either = [&](const QString& a, const QString& b) {
        criteria->Add(r.Or(r.Like(a, prefix), r.Like(b, prefix)));
    };
    static const QStringList orders = {QStringLiteral("o.acodcliente"), QStringLiteral("o.anome"),
                                       QStringLiteral("o.anome"),       QStringLiteral("o.afone"),
                                       QStringLiteral("o.aendereco"),   QStringLiteral("o.acontato"),
                                       QStringLiteral("o.anome")};
    const int campo = Campo();
    // Checked before the lists are indexed by the field number, here and at the end of the method.
    if (campo < 0 || campo >= orders.size())
        throw EOperacaoInvalida(QStringLiteral("Campo de Pesquisa não implementado"));
    if (!text.trimmed().isEmpty()) {
        switch (campo) {
        // The code is compared as a number and in full: 120 finds client 120 and not 1200.
        case cCodigo: criteria->Add(r.Eq(QStringLiteral("o.acodcliente"), StrToInt(text.trimmed()))); break;
        case cNome: either(QStringLiteral("o.aapelido"), QStringLiteral("o.anome")); break;
        case cCpfCnpj: either(QStringLiteral("o.acpf"), QStringLiteral("o.acgc")); break;
        case cTelefone: either(QStringLiteral("o.acelular"), QStringLiteral("o.afone")); break;
        case cEndereco: criteria->Add(r.Like(TextExpression(QStringLiteral("o.aendereco"), 50), prefix)); break;
        case cContato: criteria->Add(r.Like(TextExpression(QStringLiteral("o.acontato"), 30), prefix)); break;
        case cAvancado: {
            // The typed words, in the typed order, anywhere in any of the client's texts.
            QString pattern = text;
            // "ana 99" becomes "%ana%99%", which finds "Ana Maria 1990" but not "99 Ana".
            pattern.replace(u' ', u'%');
            pattern = u'%' + pattern + u'%';
            // One match among the texts is enough. The whole disjunction is added as a single
            // condition, beside the filters on kind and inactivity.
            IJuncaoPtr any = r.Disjunction();
            const std::pair<const char*, int> texts[] = {
                {"o.aemail", 60},   {"o.arg", 20},      {"o.acpf", 14},     {"o.acgf", 20},
                {"o.acgc", 18},     {"o.acontato", 30}, {"o.acelular", 15}, {"o.afone", 20},
                {"o.aendereco", 50}};
            // Each column is cast to its own size before the comparison.
            for (const auto& [column, size] : texts)
                any->Add(r.Like(TextExpression(QString::fromLatin1(column), size), pattern));
            // The notes are read up to their first 10000 characters: longer notes would not fit the
            // cast and would fail every advanced search.
            any->Add(r.Like(TextExpression(QStringLiteral("substring(o.observacoes from 1 for 10000)"), 10000), pattern));
            any->Add(r.Like(QStringLiteral("o.aapelido"), pattern));
            any->Add(r.Like(QStringLiteral("o.anome"), pattern));
            criteria->Add(any);
            break;
        }
        }
    }
    // Set even when blank text added no condition, so the result is ordered in either case.
    SetOrderText(orders[campo]);

    // An empty list means no restriction; it comes back when no kind is on or when all four are.
    if (const QStringList kinds = KindsOfOptions(*Options, kKinds); !kinds.isEmpty())
        criteria->Add(r.In(QStringLiteral("o.tipo_cadastro"), kinds));
    // Inactive clients are left out unless the option asks for them.
    if (!Options->GetBoolean(QStringLiteral("ExibirClientesInativos"), false))
        criteria->Add(r.Eq(QStringLiteral("o.linativo"), QStringLiteral("F")));

    // The shortest column each field's text is compared with.
    static const QList<int> longest = {10, 60, 14, 15, 50, 30, 14};
    Query1->Where.clear();
    // For the phone this passes 15, the size of o.acelular, not the 20 of o.afone; for CPF/CNPJ it
    // passes 14, that of o.acpf, not the 18 of o.acgc.
    AddSearchCriteria(*criteria, longest[campo]);
}

void TfrmDlgPesquisaCliente::UpdateCpfCnpj()
{
    // Without a current row the display falls back to CNPJ, as it does for any type other than F.
    const bool fisica = Query1->Active() && !Query1->IsEmpty()
                        && Query1->FieldByName(QStringLiteral("ATIPO")).AsString() == QStringLiteral("F");
    lblCpfCnpj->setText(fisica ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));
    // Rebind does nothing when the field is unchanged, so moving between clients of the same type
    // costs no new binding.
    Display->Rebind(edtCpfCnpj, fisica ? QStringLiteral("ACPF") : QStringLiteral("ACGC"));
}

TRowColors TfrmDlgPesquisaCliente::ColorsOfRow(int row) const
{
    // Painting can ask for a row when the result is closed or shorter; such a row keeps the grid's
    // colours.
    if (!Query1->Active() || row < 0 || row >= Query1->RecordCount())
        return {};
    // Takes the count from the row being painted, not the current one. One overdue title is enough
    // for red text, and the invalid background keeps the grid's own.
    if (Query1->ValueAt(row, Query1->FieldByName(QStringLiteral("QTD_EM_ATRASO"))).toInt() > 0)
        return {QColor(Qt::red), QColor()};
    return {};
}

void TfrmDlgPesquisaCliente::ConsultarSituacaoCliente()
{
    if (!HasResult()) {
        ShowMessageBox({QStringLiteral("Consulta Situação do Cliente"),
                        QStringLiteral("Escolha um cliente para ver informações detalhadas"),
                        QMessageBox::Information, QMessageBox::Ok});
        return;
    }
    // The handler is optional: when none is set, the action does nothing further.
    if (ShowSituacaoCliente)
        ShowSituacaoCliente(Query1->FieldByName(QStringLiteral("ACODCLIENTE")).AsInteger());
}

bool TfrmDlgPesquisaCliente::Execute(IBundlePtr& result, const IConfigurationPtr& options)
{
    // Replaced before the dialog opens, so the caller finds an empty bundle on cancel.
    result = TBundle::Create();
    TfrmDlgPesquisaCliente dialog;
    // Must come before ShowModal, since the first show already reads ExibirFone. Null options
    // leave the constructor's values in place.
    if (options)
        dialog.Options->AssignText(*options);
    if (dialog.ShowModal() != mrOk)
        return false;
    const TkwIBQuery& q = *dialog.Query1;
    result->SetInteger(QStringLiteral("codigo"), q.FieldByName(QStringLiteral("acodcliente")).AsInteger());
    result->SetString(QStringLiteral("nome"), q.FieldByName(QStringLiteral("anome")).AsString());
    result->SetString(QStringLiteral("tipo"), q.FieldByName(QStringLiteral("atipo")).AsString());
    const QString cpf = q.FieldByName(QStringLiteral("acpf")).AsString();
    // The CPF is given when it is filled, and the CNPJ otherwise, whatever the client's type says.
    result->SetString(QStringLiteral("cpf_cnpj"),
                      cpf.trimmed().isEmpty() ? q.FieldByName(QStringLiteral("acgc")).AsString() : cpf);
    return true;
}

bool TfrmDlgPesquisaCliente::ExecuteDefault(IBundlePtr& result)
{
    return Execute(result, OpcoesPesquisaCliente());
}

bool TfrmDlgPesquisaCliente::ExecuteWithOptions(IBundlePtr& result, const QString& optionsText, bool fromDefaults)
{
    // With fromDefaults the text changes only the options it names; without it the defaults play
    // no part.
    return Execute(result, OptionsFromText(optionsText, fromDefaults, OpcoesPesquisaCliente()));
}

REGISTER_SCREEN(TfrmDlgPesquisaCliente);
