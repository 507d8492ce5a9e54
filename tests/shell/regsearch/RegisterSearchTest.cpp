/*
 * Runs the register search dialogs against the fixture's rows and checks which rows come back, in
 * which order, and what the dialogs show or return. Most tests are tables of cases: a dialog is
 * opened, Find runs a search in it and Column reads one field of the result. Where a dialog would
 * stop and wait for a user, a TModalSeamScope answers in the user's place and records the messages
 * shown, so its replies are queued before the call that opens the dialog. The expected keys come
 * straight from the rows inserted by the fixture, so both have to change together.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "RegisterSearchFixture.h"
#include "core/bundle/Configuration.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/kwButton.h"
#include "shell/regsearch/RowDisplay.h"
#include "shell/regsearch/fmDlgPesquisaCEP.h"
#include "shell/regsearch/fmDlgPesquisaClasse.h"
#include "shell/regsearch/fmDlgPesquisaCliente.h"
#include "shell/regsearch/fmDlgPesquisaForn.h"
#include "shell/regsearch/fmDlgPesquisaIncidencias.h"
#include "shell/regsearch/fmDlgPesquisaSituacoes.h"
#include "shell/regsearch/fmDlgPesquisaUsuario.h"
#include "shell/regsearch/fmDlgPesquisaVeiculos.h"
#include "shell/regsearch/fmDlgPesquisaVeiculos_Tipos.h"
#include "shell/regsearch/fmDlgPesquisaVendedor.h"
#include "platform/ib/IBError.h"
#include "shell/search/SearchGrid.h"

namespace {

using TMaker = std::function<std::unique_ptr<TfrmDlgPesquisa>()>;

// Packs the opening of a dialog into a function, so that a table can hold cases for different
// dialog classes. Nothing is opened until the function is called, and each call gives a new
// dialog. setUp runs on a dialog already shown, which is enough for what the search reads later.
// An option needed before the window opens calls for a dialog built by hand, as in the phone test.
template <class T>
TMaker Make(std::function<void(T&)> setUp = nullptr)
{
    // setUp is captured by copy, because the returned function outlives this call.
    return [setUp] {
        auto dialog = RegisterSearchFixture::Shown<T>();
        // Without a setUp the std::function is empty, and calling it would throw.
        if (setUp)
            setUp(*dialog);
        // Ownership moves to a pointer to the base class, the type that all the makers have in
        // common.
        return std::unique_ptr<TfrmDlgPesquisa>(std::move(dialog));
    };
}

}  // namespace

class RegisterSearchTest : public RegisterSearchFixture {
protected:
    // Puts the minimum back to 0 before each test. The settings are shared by the suite and one
    // test raises the minimum to 3, after which a search for "JO" would be turned down with a
    // message instead of run.
    void SetUp() override { settings->WriteInteger(QStringLiteral("Pesquisas.qtde_min_caract_cliente"), 0); }
};

TEST_F(RegisterSearchTest, EachDialogFindsTheRowsItsFieldAsksFor)
{
    // One search and its expected outcome: make opens the dialog, campo picks the field, and found
    // lists the values of column key in the order of the result, so a change of sorting fails as
    // well.
    struct Case {
        const char* what;
        TMaker make;
        int campo;
        QString text;
        QString key;
        QStringList found;
        bool written = false;  // the text is written into the statement, not passed as a parameter
    };
    // Returns a setUp for Make that replaces the client dialog's options with the given list of
    // Name=Value pairs, parted by semicolons. The text is captured by copy, as the setUp runs long
    // after this call.
    const auto opcoes = [](const QString& text) {
        return [text](TfrmDlgPesquisaCliente& d) { d.Options->SetDelimitedText(text); };
    };
    const auto fornecedores = [](const QString& text) {
        return [text](TfrmDlgPesquisaForn& d) { d.Options->SetDelimitedText(text); };
    };
    // The inner lambda takes auto&, so the same helper fits both the user and the salesperson
    // dialog.
    const auto flags = [](int value) { return [value](auto& d) { d.Flags = value; }; };
    const QString cli = QStringLiteral("ACODCLIENTE");
    const QString almeida = QStringLiteral("AUTO ELETRICA D'ALMEIDA COMERCIO DE PECAS E SERVICOS SA");  // 55
    // Lists follow the name where the name is searched: "JO" gives 7, 1, 6, which is JOANA, JOAO,
    // JOSE. Texts match from the start, so "A" finds client 5 but no name that merely contains an
    // A, and a leading % lifts that. Advanced search wants its words in the typed order, hence the
    // empty result for the swapped pair. Salesperson flags are not a plain sum of kinds: 7 gives
    // all four rows, 3 gives 1 and 2, and 2 gives only 3. For the supplier wildcard, chopped(1)
    // plus '_' keeps 55 characters.
    const Case cases[] = {
        // Clients: name or nickname, the inactive one left out.
        {"cliente nome", Make<TfrmDlgPesquisaCliente>(), 1, "JO", cli, {"7", "1", "6"}},
        {"cliente apelido", Make<TfrmDlgPesquisaCliente>(), 1, "SOL", cli, {"2"}},
        {"cliente apóstrofo", Make<TfrmDlgPesquisaCliente>(), 1, "PEDRO D'", cli, {"3"}},
        {"cliente código", Make<TfrmDlgPesquisaCliente>(), 0, "6", cli, {"6"}},
        {"cliente cpf", Make<TfrmDlgPesquisaCliente>(), 2, "123456", cli, {"1"}},
        {"cliente cnpj", Make<TfrmDlgPesquisaCliente>(), 2, "%0181", cli, {"2"}},
        {"cliente telefone", Make<TfrmDlgPesquisaCliente>(), 3, "11999", cli, {"1"}},
        {"cliente endereço", Make<TfrmDlgPesquisaCliente>(), 4, "RUA DAS", cli, {"1"}},
        {"cliente contato", Make<TfrmDlgPesquisaCliente>(), 5, "MAR", cli, {"1"}},
        {"cliente avançado", Make<TfrmDlgPesquisaCliente>(), 6, "PAGA ORIGINAIS", cli, {"1"}},
        {"cliente avançado em notas longas", Make<TfrmDlgPesquisaCliente>(), 6, "ZULMIRA", cli, {"8"}},
        {"cliente avançado fora de ordem", Make<TfrmDlgPesquisaCliente>(), 6, "ORIGINAIS PAGA", cli, {}},
        {"cliente só clientes", Make<TfrmDlgPesquisaCliente>(opcoes("ExibirClientes=True")), 1, "", cli, {"7", "1", "6", "8"}},
        {"cliente inativos", Make<TfrmDlgPesquisaCliente>(opcoes("ExibirClientes=True;ExibirClientesInativos=True")), 1,
         "A", cli, {"5"}},
        {"cliente convênios e cheque", Make<TfrmDlgPesquisaCliente>(opcoes("ExibirConvenios=True;ExibirClientesDeCheque=True")),
         1, "", cli, {"2", "3"}},
        // Suppliers: every kind unless asked, inactive rows only when asked.
        {"fornecedor nome", Make<TfrmDlgPesquisaForn>(), 1, "tra", "ACODFORNECEDOR", {"3"}},
        {"fornecedor transportadores", Make<TfrmDlgPesquisaForn>(fornecedores("ExibirTransportadores=True")), 1, "",
         "ACODFORNECEDOR", {"3"}},
        {"fornecedor inativos", Make<TfrmDlgPesquisaForn>(fornecedores("ExibirInativos=True")), 2, "PARA",
         "ACODFORNECEDOR", {"4"}},
        {"fornecedor documento", Make<TfrmDlgPesquisaForn>(), 3, "987", "ACODFORNECEDOR", {"5"}},
        // A name as long as its column, and with a wildcard that takes it past the column; apostrophes.
        {"fornecedor nome inteiro", Make<TfrmDlgPesquisaForn>(), 1, almeida, "ACODFORNECEDOR", {"6"}},
        {"fornecedor nome e curinga", Make<TfrmDlgPesquisaForn>(), 1, almeida.chopped(1) + u'_', "ACODFORNECEDOR",
         {"6"}, true},
        {"fornecedor apóstrofo", Make<TfrmDlgPesquisaForn>(), 1, "%D'ALMEIDA%", "ACODFORNECEDOR", {"6"}},
        // Users and groups by flags.
        {"usuários ativos", Make<TfrmDlgPesquisaUsuario>(flags(0x04)), 1, "", "ACODUSUARIO", {"2", "1"}},
        {"grupos", Make<TfrmDlgPesquisaUsuario>(flags(0x08)), 1, "", "ACODUSUARIO", {"10"}},
        {"usuários e inativos", Make<TfrmDlgPesquisaUsuario>(flags(0x05)), 1, "", "ACODUSUARIO", {"3", "2", "1"}},
        {"usuário código", Make<TfrmDlgPesquisaUsuario>(), 0, "2", "ACODUSUARIO", {"2"}},
        // Salespeople and brokers.
        {"vendedores e corretores", Make<TfrmDlgPesquisaVendedor>(flags(7)), 1, "", "ACODVENDEDOR", {"1", "3", "2", "4"}},
        {"só vendedores ativos", Make<TfrmDlgPesquisaVendedor>(flags(3)), 1, "", "ACODVENDEDOR", {"1", "2"}},
        {"só corretores", Make<TfrmDlgPesquisaVendedor>(flags(2)), 1, "", "ACODVENDEDOR", {"3"}},
        {"vendedor apelido", Make<TfrmDlgPesquisaVendedor>(), 2, "CAR", "ACODVENDEDOR", {"1"}},
        {"vendedor corretor", Make<TfrmDlgPesquisaVendedor>(), 3, "9", "ACODVENDEDOR", {"2"}},
        // Postal codes.
        {"cep código", Make<TfrmDlgPesquisaCEP>(), 0, "0131", "ACEP", {"01310100", "01310200"}},
        {"cep logradouro", Make<TfrmDlgPesquisaCEP>(), 1, "atl", "ACEP", {"22010000"}},
        // Vehicles.
        {"veículo placa", Make<TfrmDlgPesquisaVeiculos>(), 1, "AB", "ID", {"1", "3"}},
        {"veículo código", Make<TfrmDlgPesquisaVeiculos>(), 0, "2", "ID", {"2"}},
        {"veículo modelo", Make<TfrmDlgPesquisaVeiculos>(), 2, "civ", "ID", {"2"}},
        {"veículo tipo", Make<TfrmDlgPesquisaVeiculos>(), 3, "SED", "ID", {"2"}},
        {"veículo cliente", Make<TfrmDlgPesquisaVeiculos>(), 4, "JOAO", "ID", {"1"}},
        {"veículo chassi", Make<TfrmDlgPesquisaVeiculos>(), 5, "9B", "ID", {"3", "1"}},
        // Vehicle types: a blank manufacturer lists only the types that have one.
        {"tipo descrição", Make<TfrmDlgPesquisaVeiculos_Tipos>(), 1, "se", "ID", {"2"}},
        {"tipo fabricante em branco", Make<TfrmDlgPesquisaVeiculos_Tipos>(), 2, "", "ID", {"3", "1"}},
        {"tipo fabricante", Make<TfrmDlgPesquisaVeiculos_Tipos>(), 2, "FAB", "ID", {"1"}},
        // Code and description tables.
        {"classe descrição", Make<TfrmDlgPesquisaClasse>(), 1, "F", "ACODCLASSE", {"1", "2"}},
        {"classe código", Make<TfrmDlgPesquisaClasse>(), 0, "12", "ACODCLASSE", {"12"}},
        {"situação acentuada", Make<TfrmDlgPesquisaSituacoes>(), 1, "%PEÇA", "ID", {"01"}},
        {"incidência", Make<TfrmDlgPesquisaIncidencias>(), 1, "TROCA", "ID", {"2"}},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so options, flags and text from one case cannot reach the
        // next.
        auto dialog = c.make();
        Find(*dialog, c.campo, c.text);
        // EXPECT and not ASSERT, so one wrong case does not hide the others, and c.what tells
        // which one failed.
        EXPECT_EQ(Column(*dialog->Query1, c.key), c.found) << c.what;
        // A single letter may be one the statement names for itself.
        if (c.text.trimmed().size() > 1) {
            // The statement is looked at as well as the rows, since a text passed as a parameter
            // and one written into the SQL can find the same rows.
            const QString sql = dialog->Query1->SQL();
            // Inside an SQL literal an apostrophe is doubled, so a written PEDRO D' would appear
            // as PEDRO D''. Searching for the text as typed would miss it.
            const QString quoted = QString(c.text).replace(u'\'', QStringLiteral("''"));
            // Only the opening quote is part of the pattern, so a % added after the text does not
            // matter. The upper-case form is tried too, because "tra" finds TRANSPORTES and could
            // have been written either way.
            EXPECT_EQ(sql.contains(u'\'' + quoted) || sql.contains(u'\'' + quoted.toUpper()), c.written) << c.what;
        }
    }
}

// Checks the state and city filters of the postal code dialog first, then the bundle that Execute
// hands back.
TEST_F(RegisterSearchTest, PostalCodesOfAStateAndCity)
{
    struct Case {
        QString uf;
        QString cidade;
        QStringList found;
    };
    // An empty uf or cidade means no filter on it. Rows follow the street name without its type:
    // ATLANTICA, AUGUSTA, FRANCISCO GLICERIO, PAULISTA. That is why 01310200 comes before 01310100
    // here, while a search by code lists them the other way round.
    const Case cases[] = {
        {"SP", "3550308", {"01310200", "01310100"}},  // every code of the city, by street
        {"SP", "", {"01310200", "13010000", "01310100"}},
        {"RJ", "", {"22010000"}},
        {"", "", {"22010000", "01310200", "13010000", "01310100"}},
    };
    // One dialog serves all the cases, so each of them sets both state and city again, or the
    // filter of the case before would remain.
    auto dialog = Shown<TfrmDlgPesquisaCEP>();
    dialog->SetUF(QStringLiteral("SP"));
    EXPECT_EQ(dialog->cboCidade->count(), 3);  // none, CAMPINAS, SÃO PAULO
    // The list shows city names, while SetCidade below takes the IBGE code.
    EXPECT_EQ(dialog->cboCidade->itemText(2), QStringLiteral("SÃO PAULO"));
    for (const Case& c : cases) {
        // The state goes first, because it decides which cities the list offers.
        dialog->SetUF(c.uf);
        dialog->SetCidade(c.cidade);
        // An empty street text leaves only the two filters to narrow the result.
        Find(*dialog, 1, QString());
        EXPECT_EQ(Column(*dialog->Query1, QStringLiteral("ACEP")), c.found) << c.uf.toStdString();
    }
    // The street comes with its type.
    EXPECT_EQ(dialog->Query1->FieldByName(QStringLiteral("ALOGRADOURO")).AsString(), QStringLiteral("AVENIDA ATLANTICA"));

    TModalSeamScope seam;
    // The reply must be in place before Execute, which comes back only when its dialog has closed.
    // The cast to the postal code dialog holds because Execute of that class is the next dialog
    // opened.
    seam->ReplyDialog([](QDialog& shown) {
        auto& cep = static_cast<TfrmDlgPesquisaCEP&>(shown);
        cep.SetUF(QStringLiteral("RJ"));
        // "22" is the start of just one code, 22010000, so OK takes that row.
        Find(cep, 0, QStringLiteral("22"));
        cep.btnOk->Click();
    });
    IBundlePtr result;
    ASSERT_TRUE(TfrmDlgPesquisaCEP::Execute(result));
    // The bundle's text pins the key names, their order and the line ends. The values come from
    // several tables: the street carries its type in front, and cod_ibge is the code of the city,
    // not of the state.
    EXPECT_EQ(result->GetText(), QStringLiteral("cep=22010000\r\nendereco=AVENIDA ATLANTICA\r\ncomplemento=LADO PAR\r\n"
                                                "nome_bairro=COPACABANA\r\nnome_cidade=RIO DE JANEIRO\r\n"
                                                "cod_ibge=3304557\r\nuf=RJ\r\n"));
}

// A text that is too short must give a message and leave the previous result alone, whichever
// field is searched.
TEST_F(RegisterSearchTest, ClientSearchNeedsTheMinimumLength)
{
    TModalSeamScope seam;
    settings->WriteInteger(QStringLiteral("Pesquisas.qtde_min_caract_cliente"), 3);
    auto dialog = Shown<TfrmDlgPesquisaCliente>();
    // Four characters pass the minimum of 3 and leave client 1 in the result, which the refused
    // searches below must not disturb.
    Find(*dialog, 1, QStringLiteral("JOAO"));
    ASSERT_EQ(Column(*dialog->Query1, QStringLiteral("ACODCLIENTE")), QStringList{"1"});
    // "AB" has two characters, so it is refused both for the name and for the code.
    for (int campo : {1, 0}) {
        Find(*dialog, campo, QStringLiteral("AB"));
        EXPECT_EQ(Column(*dialog->Query1, QStringLiteral("ACODCLIENTE")), QStringList{"1"});  // kept
    }
    // One message for each refused search. ASSERT stops the test here if there are none, since the
    // next lines read the first one.
    ASSERT_EQ(seam->Messages().size(), 2u);
    EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Pesquisa de clientes"));
    EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Digite ao menos 3 caracteres do que deseja pesquisar"));
    EXPECT_EQ(seam->Messages()[0].Icon, QMessageBox::Information);

    // The dialog stays open while the minimum goes back to 0, which shows that the value is read
    // at each search and not just when the dialog opens.
    settings->WriteInteger(QStringLiteral("Pesquisas.qtde_min_caract_cliente"), 0);
    Find(*dialog, 0, QStringLiteral("2"));
    EXPECT_EQ(Column(*dialog->Query1, QStringLiteral("ACODCLIENTE")), QStringList{"2"});
    // Still two messages: the one-character search ran without adding a third.
    EXPECT_EQ(seam->Messages().size(), 2u);
}

TEST_F(RegisterSearchTest, ClientRowsShowOverdueAndBlockedAccounts)
{
    struct Case {
        QString nome;
        QString bloqueada;
        bool vermelho;
    };
    // Client 6 has a blocked account and a bill that fell due 10 days ago. Client 7 has an account
    // that is not blocked and a bill due in 10 days, and client 1 has neither account nor bill. An
    // existing account or bill is therefore not enough to mark a row.
    const Case cases[] = {{"JOSE", "*", true}, {"JOANA", "", false}, {"JOAO", "", false}};
    auto dialog = Shown<TfrmDlgPesquisaCliente>();
    for (const Case& c : cases) {
        Find(*dialog, 1, c.nome);
        // ColorsOfRow(0) speaks for the client in question only if it is the sole row, so another
        // count ends the test.
        ASSERT_EQ(dialog->Query1->RecordCount(), 1) << c.nome.toStdString();
        EXPECT_EQ(Column(*dialog->Query1, QStringLiteral("BLOQUEADA")), QStringList{c.bloqueada});
        // A default QColor is invalid, which here stands for a row with no text colour of its own.
        EXPECT_EQ(dialog->ColorsOfRow(0).Text, c.vermelho ? QColor(Qt::red) : QColor()) << c.nome.toStdString();
    }
}

TEST_F(RegisterSearchTest, ClientPhoneFieldsFollowTheOptions)
{
    for (bool exibir : {false, true}) {
        // Built by hand because Shown would show the window at once, and ExibirFone has to be set
        // before that.
        auto dialog = std::make_unique<TfrmDlgPesquisaCliente>();
        dialog->Settings = settings;
        dialog->Options->SetBoolean(QStringLiteral("ExibirFone"), exibir);
        dialog->show();
        Find(*dialog, 1, QStringLiteral("JOAO"));
        // The option decides whether the grid has the phone column at all, not just whether it can
        // be seen.
        EXPECT_EQ(IndexOfColumn(dialog->DBGrid1->Columns, QStringLiteral("AFONE")) >= 0, exibir);
        // Qt reports a widget as visible only when its window is shown too, so this check depends
        // on the show above.
        EXPECT_EQ(dialog->Display->Edit(QStringLiteral("AFONE"))->isVisible(), exibir);
        EXPECT_EQ(dialog->Display->Edit(QStringLiteral("ACELULAR"))->isVisible(), exibir);
        // The contact is filled in with either value of the option, so hiding the phones does not
        // empty the rest of the display.
        EXPECT_EQ(dialog->Display->Edit(QStringLiteral("ACONTATO"))->text(), QStringLiteral("MARIA"));
    }
}

TEST_F(RegisterSearchTest, ClientDocumentFollowsThePersonType)
{
    auto dialog = Shown<TfrmDlgPesquisaCliente>();
    const std::pair<QString, QString> cases[] = {{"CPF", "12345678901"}, {"CNPJ", "11222333000181"}};
    // A lone % matches any name, which brings clients 1 and 2 into the same result.
    Find(*dialog, 1, QStringLiteral("%"));
    // Moving to another row is enough to refresh the label and the edit, with no new search.
    // Client 1 has ATIPO 'F' and shows its CPF, client 2 has 'J' and shows its CNPJ.
    dialog->Query1->Locate(QStringLiteral("ACODCLIENTE"), 1);
    EXPECT_EQ(dialog->lblCpfCnpj->text(), cases[0].first);
    EXPECT_EQ(dialog->edtCpfCnpj->text(), cases[0].second);
    dialog->Query1->Locate(QStringLiteral("ACODCLIENTE"), 2);
    EXPECT_EQ(dialog->lblCpfCnpj->text(), cases[1].first);
    EXPECT_EQ(dialog->edtCpfCnpj->text(), cases[1].second);
}

TEST_F(RegisterSearchTest, ClientSituationNeedsAChosenClient)
{
    TModalSeamScope seam;
    int shown = 0;
    // The hook is static and this function refers to a local variable, so it must be cleared
    // before the test ends, or a later call would write to a variable that is gone.
    TfrmDlgPesquisaCliente::ShowSituacaoCliente = [&shown](int codigo) { shown = codigo; };
    auto dialog = Shown<TfrmDlgPesquisaCliente>();
    // No client has this name, so the result is empty and there is no row to act on.
    Find(*dialog, 1, QStringLiteral("NINGUEM"));
    dialog->actConsultarSituacaoCliente->trigger();
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Escolha um cliente para ver informações detalhadas"));
    EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Consulta Situação do Cliente"));
    // Still 0, so the hook was not called for the empty result.
    EXPECT_EQ(shown, 0);

    Find(*dialog, 1, QStringLiteral("JOSE"));
    // Ctrl+F12 in the grid has to reach the same action as the trigger above, this time with
    // client 6 as the current row.
    QTest::keyClick(dialog->DBGrid1, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(shown, 6);
    TfrmDlgPesquisaCliente::ShowSituacaoCliente = nullptr;
}

TEST_F(RegisterSearchTest, ExecuteReturnsTheChosenRow)
{
    TModalSeamScope seam;
    // Builds the reply of a user who searches field 1 for the text and presses OK. It works on the
    // base class, so the same reply suits clients, suppliers and salespeople.
    const auto choose = [](const QString& text) {
        return [text](QDialog& shown) {
            auto& dialog = static_cast<TfrmDlgPesquisa&>(shown);
            Find(dialog, 1, text);
            dialog.btnOk->Click();
        };
    };
    IBundlePtr result;
    // A new reply is queued before each call that opens a dialog.
    seam->ReplyDialog(choose(QStringLiteral("MERCADO")));
    ASSERT_TRUE(TfrmDlgPesquisaCliente::ExecuteDefault(result));
    // cpf_cnpj is a single key for both documents. This client has ATIPO 'J', so it holds the
    // CNPJ.
    EXPECT_EQ(result->GetText(), QStringLiteral("codigo=2\r\nnome=MERCADO SOL LTDA\r\ntipo=J\r\ncpf_cnpj=11222333000181\r\n"));

    // The client register's options text: inactive clients too.
    seam->ReplyDialog(choose(QStringLiteral("ANTONIO")));
    ASSERT_TRUE(TfrmDlgPesquisaCliente::ExecuteWithOptions(
        result, QStringLiteral("ExibirClientes=True;ExibirConvenios=True;ExibirClientesDeCheque=True;"
                               "ExibirClientesInativos=True;ExibirFone=True;"),
        false));
    EXPECT_EQ(result->GetInteger(QStringLiteral("codigo")), 5);
    seam->ReplyDialog(choose(QStringLiteral("ANTONIO")));
    EXPECT_FALSE(TfrmDlgPesquisaCliente::ExecuteDefault(result));  // not listed: OK does nothing
    // The bundle still held client 5 from the call before, so a count of 0 shows that a search
    // without a choice empties it.
    EXPECT_EQ(result->Count(), 0);

    // Carriers only: the other kinds are not offered.
    seam->ReplyDialog(choose(QString()));
    ASSERT_TRUE(TfrmDlgPesquisaForn::ExecuteWithOptions(result, QStringLiteral("ExibirTransportadores=True;"), false));
    EXPECT_EQ(result->GetInteger(QStringLiteral("codigo")), 3);

    seam->ReplyDialog(choose(QStringLiteral("FERN")));
    int codigo = 0;
    QString nome;
    // This Find is the static one of the salesperson dialog, not the fixture's. It returns code
    // and name through its arguments, and 7 is the flags value that lists all the salespeople and
    // brokers.
    ASSERT_TRUE(TfrmDlgPesquisaVendedor::Find(codigo, nome, 7));
    EXPECT_EQ(codigo, 2);
    EXPECT_EQ(nome, QStringLiteral("FERNANDA"));

    // Closes the dialog without a search. The result must come back empty, as it does when nothing
    // was chosen.
    seam->ReplyDialog(mrCancel);
    EXPECT_FALSE(TfrmDlgPesquisaUsuario::Execute(result, 0x04));
    EXPECT_EQ(result->Count(), 0);
}

namespace {

// A search whose statement the engine refuses.
class TPesquisaRecusada : public TfrmDlgPesquisaClasse {
public:
    // The base class builds the statement first and the table name is replaced afterwards, so the
    // base cannot put its own back. The statement stays well formed, and the refusal comes from
    // the engine when it meets the unknown table.
    void BuildSQL() override
    {
        TfrmDlgPesquisaClasse::BuildSQL();
        Query1->Table = QStringLiteral("TABELA_QUE_NAO_EXISTE");
    }
};

}  // namespace

// However long the typed text, each field takes no more than its column holds, and the search runs.
TEST_F(RegisterSearchTest, SearchTextsAreLimitedToTheirColumns)
{
    struct Case {
        const char* what;
        TMaker make;
        int campo;
        int length;
    };
    // The lengths differ within a dialog, from 10 for a plate to 100 for a vehicle type, so the
    // limit has to follow the chosen field. A column that changes its size in the database needs
    // its number changed here.
    const Case cases[] = {
        {"veículo placa", Make<TfrmDlgPesquisaVeiculos>(), 1, 10},
        {"veículo modelo", Make<TfrmDlgPesquisaVeiculos>(), 2, 30},
        {"veículo tipo", Make<TfrmDlgPesquisaVeiculos>(), 3, 100},
        {"veículo cliente", Make<TfrmDlgPesquisaVeiculos>(), 4, 60},
        {"veículo chassi", Make<TfrmDlgPesquisaVeiculos>(), 5, 20},
        {"tipo descrição", Make<TfrmDlgPesquisaVeiculos_Tipos>(), 1, 100},
        {"tipo fabricante", Make<TfrmDlgPesquisaVeiculos_Tipos>(), 2, 55},
        {"cliente nome", Make<TfrmDlgPesquisaCliente>(), 1, 60},
        {"cliente telefone", Make<TfrmDlgPesquisaCliente>(), 3, 20},
        {"cliente endereço", Make<TfrmDlgPesquisaCliente>(), 4, 50},
        {"cliente contato", Make<TfrmDlgPesquisaCliente>(), 5, 30},
        {"fornecedor fantasia", Make<TfrmDlgPesquisaForn>(), 2, 30},
        {"classe descrição", Make<TfrmDlgPesquisaClasse>(), 1, 60},
        {"situação descrição", Make<TfrmDlgPesquisaSituacoes>(), 1, 30},
        {"incidência descrição", Make<TfrmDlgPesquisaIncidencias>(), 1, TfrmDlgPesquisa::kMaxSearchLength},
        {"usuário nome", Make<TfrmDlgPesquisaUsuario>(), 1, 30},
        {"vendedor nome", Make<TfrmDlgPesquisaVendedor>(), 1, 45},
        {"cep logradouro", Make<TfrmDlgPesquisaCEP>(), 1, 50},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure reported in this turn of the loop.
        SCOPED_TRACE(c.what);
        auto dialog = c.make();
        // 5000 characters are more than the fields accept, so for the plate 4990 of them are
        // dropped. Find also runs the search, so a text too long for its column would make the
        // test fail with an exception.
        Find(*dialog, c.campo, QString(5000, u'A'));
        // The edit itself is measured, which shows that the text is cut on entry and not just on
        // its way into the query.
        EXPECT_EQ(dialog->edtWhat->text().size(), c.length);
    }
}

// When the engine refuses a statement, the dialog has to throw an error with a text for the user
// in place of the engine's own.
TEST_F(RegisterSearchTest, EngineRefusalsReachTheClerkInPortuguese)
{
    auto dialog = Shown<TPesquisaRecusada>();
    try {
        Find(*dialog, 1, QStringLiteral("F"));
        // Reached only if Find returns normally, which would mean that no error was raised.
        ADD_FAILURE() << "the search ran";
    } catch (const EIBError&) {
        // C++ takes the first handler that matches, so the engine's own type is caught ahead of
        // the general one. Otherwise a raw engine error would be judged by its text alone.
        ADD_FAILURE() << "the engine's error reached the clerk";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Não foi possível fazer esta pesquisa. Revise o texto digitado e tente de novo."));
    }
}
