/*
 * Tests the dialogs that search quotes and service orders, in the standard form and in the
 * customer edition. One database is filled for the whole suite and shared, so a test that changes
 * rows has to put them back. Before each test the handler for shown exceptions is redirected into
 * a list, user 1 is logged on and the salesperson password is switched off. Tests then open a
 * dialog with Shown, search with Find and compare the record ids from Ids. Answers to the password
 * prompt go through the modal seam, and a clock set by the test decides when the unlocked state
 * ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/kwIBQuery.h"
#include "core/email/CryptService.h"
#include "core/settings/LocalConfig.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "platform/ib/IBScript.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "registers/vendedores/VendedorSenha.h"
#include "shell/auth/fmDlgPedeSenhaVendedor.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/ordersearch/fmDlgPesquisaOrcamento.h"
#include "shell/ordersearch/fmDlgPesquisaOrcamento_Nexo.h"
#include "shell/users/dmUsuarios.h"
#include "tests/support/GlobalConnection.h"
#include "tests/support/TestDatabase.h"

// A clock the test sets: the seconds the user has been idle. Outside an unnamed namespace, as the
// fixture that holds it.
class TTestIdleClock : public IIdleClock {
public:
    // Written directly by the tests, so 15 seconds of idle time pass without waiting.
    int Seconds = 0;
    int IdleSeconds() const override { return Seconds; }
};

// Quotes ("X") and service orders ("R") of two salespeople in every status, users with and
// without the search rights, the parameters of company 1 and the global user and parameters.
class OrderSearchTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        // Runs once for the suite. The order matters: the connection needs the database, the
        // script needs the connection, and the configuration and the user are created after their
        // rows are committed.
        database = new TestDatabase();
        folder = new QTemporaryDir();
        QDir::setCurrent(folder->path());
        settings = new TLocalConfig(QDir(folder->path()).filePath(QStringLiteral("vd_config.ini")));
        OpenGlobalConnection(*database);
        // Makes company 1 the current one, the company of the parameters, users and salespeople
        // below.
        SetCodEmpresaAtualProvider([] { return QVariant(1); });
        RegisterVendedorSenha();
        // The expected lists of the tests rest on these rows. Ids 1 to 5 are quotes with status A,
        // P, B, C and Y; 6 to 8 are service orders with A, B and B. Salesperson 1 has 1, 3 and 6,
        // salesperson 2 the others. Quotes 1 and 3 carry the plate ABC1234, quote 2 has XYZ9876,
        // and 4 and 5 have none.
        QString script = QStringLiteral(R"(
            insert into TABPARAM (ACODEMPRESA, USARSENHAPARAVENDEDOR) values ('1', 'F');
            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, LSUPERVISOR, ACODEMPRESA, TIPO) values (1, 'SUPERVISOR', 'T', '1', 'U');
            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, LSUPERVISOR, ACODEMPRESA, TIPO) values (2, 'BALCAO', 'F', '1', 'U');
            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, LSUPERVISOR, ACODEMPRESA, TIPO) values (3, 'SEM DIREITOS', 'F', '1', 'U');
            insert into VENDEDORES (ACODVENDEDOR, ACODEMPRESA, ANOME, ATIPO_VENDEDOR, ASENHA) values (1, '1', 'CARLOS', 'V', '%1');
            insert into VENDEDORES (ACODVENDEDOR, ACODEMPRESA, ANOME, ATIPO_VENDEDOR, ASENHA) values (2, '1', 'FERNANDA', 'V', '%2');
            insert into CLIENTE (ACODCLIENTE, ANOME) values (1, 'JOAO DA SILVA');
            insert into CLIENTE (ACODCLIENTE, ANOME) values (2, 'MERCADO SOL');
            insert into VEICULOS_TIPOS (ID, ADESCRICAO) values (1, 'HATCH');
            insert into VEICULOS_TIPOS (ID, ADESCRICAO) values (2, 'SEDAN');
            insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA, MODELO, DESCR_VEICULO, NUM_CHASSI)
              values (1, 1, 1, 'ABC1234', 'GOL', 'GOL PRATA', '9BW111');
            insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA, MODELO, DESCR_VEICULO, NUM_CHASSI)
              values (2, 2, 2, 'XYZ9876', 'CIVIC', 'CIVIC PRETO', '2HG222');
            insert into SITUACOES (ID, DESCRICAO) values ('01', 'AGUARDANDO PEÇA');
            insert into SITUACOES (ID, DESCRICAO) values ('02', 'EM EXECUÇÃO');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VENDEDOR_ID, SITUACAO, PLACA, VALORPEDIDO)
              values (1, 101, 'X', 'A', '2024-03-10 09:30:00', 1, 'JOAO DA SILVA', 1, '01', 'ABC1234', 150);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VENDEDOR_ID, SITUACAO, PLACA, VALORPEDIDO)
              values (2, 102, 'X', 'P', '2024-03-10 18:00:00', 2, 'MERCADO SOL', 2, '02', 'XYZ9876', 80);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VENDEDOR_ID, PLACA, VALORPEDIDO)
              values (3, 103, 'X', 'B', '2024-03-11 10:00:00', 1, 'JOAO DA SILVA', 1, 'ABC1234', 300);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VENDEDOR_ID, VALORPEDIDO)
              values (4, 104, 'X', 'C', '2024-03-12 11:00:00', 2, 'MERCADO SOL', 2, 10);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VENDEDOR_ID, VALORPEDIDO)
              values (5, 105, 'X', 'Y', '2024-03-13 08:00:00', 1, 'JOAO DA SILVA', 2, 20);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VENDEDOR_ID, PLACA, LFATURADO)
              values (6, 201, 'R', 'A', '2024-03-10 23:59:59', 1, 'JOAO DA SILVA', 1, 'ABC1234', 'F');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VENDEDOR_ID, LFATURADO)
              values (7, 202, 'R', 'B', '2024-03-14 09:00:00', 2, 'MERCADO SOL', 2, 'T');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VENDEDOR_ID, LFATURADO)
              values (8, 203, 'R', 'B', '2024-03-15 09:00:00', 2, 'MERCADO SOL', 2, 'F');
            insert into TABPERM (ACODUSUARIO, ACODPROGRAMA, LACESSAR) values (2, 'S_PESQ_NOME_CLI', 'T');
        )");
        // Passwords are stored as MD5 text: 123 for CARLOS and 456 for FERNANDA, the values the
        // prompt is answered with later. Both placeholders are filled in one call.
        script = script.arg(TCryptService::MD5(QStringLiteral("123")), TCryptService::MD5(QStringLiteral("456")));
        // User 1 receives all seven search rights here, user 2 has just the one by customer name
        // from the script above, and user 3 has none.
        for (const char* code : {"S_PESQ_NOME_CLI", "S_PESQ_DATA", "S_PESQ_TIPO_VEI", "S_PESQ_CHAS_VEI", "S_PESQ_DESC_VEI",
                                 "S_PESQ_MOD_VEI", "S_PESQ_SITU_OS"})
            script += QStringLiteral("insert into TABPERM (ACODUSUARIO, ACODPROGRAMA, LACESSAR) values (1, '%1', 'T');\n")
                          .arg(QString::fromLatin1(code));
        TIBScript(Connection().GetDatabase()).ExecuteScript(script + QStringLiteral("commit;"));
        CreateGlobalConfig();
        SetGlobalUsuarios(std::make_unique<TUsuarios>());
    }

    static void TearDownTestSuite()
    {
        // Released against the order of creation: the user and the configuration go before the
        // connection, and the database goes last.
        FreeGlobalUsuarios();
        FreeGlobalConfig();
        FreeGlobalConnection();
        SetCodEmpresaAtualProvider(nullptr);
        delete settings;
        delete database;
    }

    void SetUp() override
    {
        // The handler captures this fixture, so the previous one is kept and put back in TearDown
        // before the fixture is destroyed.
        previousHandler_ = SetShowExceptionHandler([this](const Exception& e) { shown_.push_back(e.Message()); });
        LogOn(1);
        // The flag is in the shared database, so it is reset here even if an earlier test stopped
        // halfway.
        UsarSenhaParaVendedor(false);
    }

    void TearDown() override { SetShowExceptionHandler(previousHandler_); }

    // Moves the global user to another row. Dialogs that are already open work with the new user
    // from then on.
    static void LogOn(int usuario) { ASSERT_TRUE(Usuarios().OpenByKey(usuario)); }

    static void UsarSenhaParaVendedor(bool usar)
    {
        TIBScript(Connection().GetDatabase())
            .ExecuteScript(QStringLiteral("update TABPARAM set USARSENHAPARAVENDEDOR = '%1'; commit;")
                               .arg(usar ? QLatin1Char('T') : QLatin1Char('F')));
        // The update changes the table alone; the configuration has to be loaded again to take up
        // the new flag.
        Config().Load();
    }

    template <class T = TfrmDlgPesquisaOrcamento>
    std::unique_ptr<T> Shown(bool ordemServico = false, int statusOptions = -1)
    {
        // The properties are set before show, so the dialog opens with them in place. The default
        // of -1 for statusOptions has every bit set, which leaves the choice of status to the
        // radio buttons.
        auto dialog = std::make_unique<T>();
        dialog->Settings = settings;
        dialog->OrdemServico = ordemServico;
        dialog->StatusOptions = statusOptions;
        dialog->IdleClock = clock_;
        dialog->show();
        // Gives the dialog the keyboard focus, which the test that sends keys to the focused
        // widget relies on.
        QApplication::setActiveWindow(dialog.get());
        return dialog;
    }

    static void Find(TfrmDlgPesquisaOrcamento& dialog, int item, const QString& text, int status = 4)
    {
        // The field is chosen before the text is set because choosing can change the text: the
        // date field fills in today. Status index 4, the default, sets no limit on the status.
        dialog.SetItemIndex(item);
        dialog.SetStatusIndex(status);
        dialog.edtWhat->setText(text);
        dialog.Search();
    }

    static std::vector<int> Ids(TkwIBQuery& query)
    {
        std::vector<int> ids;
        // A query that was not opened gives an empty list, the same as one without rows.
        if (!query.Active())
            return ids;
        // The ids come in the order of the query. Tests that care about the set and not the order
        // sort them afterwards.
        for (query.First(); !query.Eof(); query.Next())
            ids.push_back(query.FieldByName(QStringLiteral("ID")).AsInteger());
        // Leaves the dialog on the first record again, as the walk moved its cursor to the end.
        query.First();
        return ids;
    }

    // Answers the salesperson prompt with a code and a password.
    static TScriptedModalSeam::TDialogScript Vendedor(const QString& codigo, const QString& senha)
    {
        // The script runs later, when the prompt opens, so it holds copies of both texts. The cast
        // is unchecked: the dialog must be the salesperson prompt.
        return [codigo, senha](QDialog& shown) {
            auto& prompt = static_cast<TfrmDlgPedeSenhaVendedor&>(shown);
            prompt.edtCodVendedor->setText(codigo);
            prompt.edtSenha->setText(senha);
            prompt.btnOk->Click();
        };
    }

    static inline TestDatabase* database = nullptr;
    static inline QTemporaryDir* folder = nullptr;
    static inline TLocalConfig* settings = nullptr;

    // Made anew for each test, so idle time starts at 0. The dialogs share this object and see a
    // change of Seconds at once.
    std::shared_ptr<TTestIdleClock> clock_ = std::make_shared<TTestIdleClock>();
    std::vector<QString> shown_;
    TShowExceptionHandler previousHandler_;
};

TEST_F(OrderSearchTest, EachFieldFindsItsDocuments)
{
    struct Case {
        int item;
        QString text;
        std::vector<int> ids;
    };
    // Lower-case "merc" finds MERCADO SOL, so case does not matter. "9BW" is the chassis of the
    // vehicle with plate ABC1234, which quotes 1 and 3 carry; quote 5 has the same customer but no
    // plate and is left out. The leading % of "%PEÇA" works as a wildcard, as the stored text
    // begins with AGUARDANDO. An empty text finds all five quotes, and no service order.
    const Case cases[] = {
        {0, "ABC", {1, 3}},     {1, "merc", {2, 4}},  {2, "10/03/2024", {1, 2}}, {3, "103", {3}},
        {4, "SED", {2}},        {5, "9BW", {1, 3}},   {6, "CIVIC P", {2}},       {7, "GOL", {1, 3}},
        {8, "EM EXEC", {2}},    {8, "%PEÇA", {1}},    {0, "", {1, 2, 3, 4, 5}},
    };
    auto dialog = Shown();
    for (const Case& c : cases) {
        Find(*dialog, c.item, c.text);
        std::vector<int> ids = Ids(*dialog->Query1);
        std::sort(ids.begin(), ids.end());  // the database's order until a title is clicked
        EXPECT_EQ(ids, c.ids) << c.item << " " << c.text.toStdString();
    }
    EXPECT_TRUE(shown_.empty());

    // Service orders: a date search covers the whole day.
    auto ordens = Shown(true);
    // Order 6 was issued at 23:59:59, so a search that stopped at midnight at the start of the
    // day, or a second too early, would miss it.
    Find(*ordens, 2, QStringLiteral("10/03/2024"));
    EXPECT_EQ(Ids(*ordens->Query1), std::vector<int>{6});
}

// The last day the calendar has: its upper bound is that day's last millisecond, found like any other.
TEST_F(OrderSearchTest, DateSearchReachesTheLastDayOfTheCalendar)
{
    // The row is added for this test alone and deleted below, because the other tests count on
    // five quotes.
    TIBScript(Connection().GetDatabase())
        .ExecuteScript(QStringLiteral("insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, DATAEMISSAO, NOMECLIENTE) "
                                      "values (99, 999, 'X', 'A', '9999-12-31 23:59:59.9', 'FIM'); commit;"));
    auto dialog = Shown();
    Find(*dialog, 2, QStringLiteral("31/12/9999"));
    EXPECT_EQ(Ids(*dialog->Query1), std::vector<int>{99});
    auto nexo = Shown<TfrmDlgPesquisaOrcamento_Nexo>();
    // In the customer edition the date is item 1, where the standard dialog has it at item 2.
    Find(*nexo, 1, QStringLiteral("31/12/9999"), 4);
    EXPECT_EQ(Ids(*nexo->Query1), std::vector<int>{99});
    TIBScript(Connection().GetDatabase()).ExecuteScript(QStringLiteral("delete from PEDIDOS where ID = 99; commit;"));
    EXPECT_TRUE(shown_.empty()) << (shown_.empty() ? std::string() : shown_.front().toStdString());
}

TEST_F(OrderSearchTest, FieldsNeedTheirRights)
{
    struct Case {
        int item;
        QString message;  // empty: the search runs
    };
    const Case cases[] = {
        {0, ""},
        {1, "Usuário sem permissão para pesquisar pelo nome do cliente"},
        {2, "Usuário sem permissão para pesquisar pela data de emissão"},
        {3, ""},
        {4, "Usuário sem permissão para pesquisar pelo tipo de veículo"},
        {5, "Usuário sem permissão para pesquisar pelo chassi do veículo"},
        {6, "Usuário sem permissão para pesquisar pela descrição do veículo"},
        {7, "Usuário sem permissão para pesquisar pelo modelo do veículo"},
        {8, "Usuário sem permissão para pesquisar pela modelo da(o) OS/Orçamento"},
    };
    // User 3 has no rights, so every field that needs one must refuse. Fields 0 and 3 need none.
    LogOn(3);
    auto dialog = Shown();
    for (const Case& c : cases) {
        // Puts a known result on the screen with a field that is free to use; a refused search
        // must leave this one record standing.
        Find(*dialog, 3, QStringLiteral("101"));  // a previous result
        ASSERT_EQ(Ids(*dialog->Query1), std::vector<int>{1});
        shown_.clear();
        Find(*dialog, c.item, QString());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(shown_.empty()) << c.item;
            // With an empty text a permitted search finds all five quotes, which sets it apart
            // from the single record found before.
            EXPECT_EQ(Ids(*dialog->Query1).size(), 5u) << c.item;
        } else {
            // The whole list is compared, so a second message for the same refusal would fail too.
            EXPECT_EQ(shown_, std::vector<QString>{c.message});
            EXPECT_EQ(Ids(*dialog->Query1), std::vector<int>{1}) << c.item;  // no query ran
        }
    }
    // A right held through the user's own row.
    LogOn(2);
    shown_.clear();
    // The dialog is still the one opened for user 3. That the search now works shows that the
    // right is checked at search time and not when the dialog opens.
    Find(*dialog, 1, QStringLiteral("JOAO"));
    EXPECT_TRUE(shown_.empty());
    std::vector<int> ids = Ids(*dialog->Query1);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 5}));
}

TEST_F(OrderSearchTest, StatusFlagsOrTheRadioDecide)
{
    struct Case {
        int flags;
        int radio;
        std::vector<int> ids;
    };
    // 0x5F and 0x1F differ in the bit 0x40 alone: with it radio 1 gives just quote 2, without it
    // the flags decide and the radio is ignored. 0x20 selects status Y, which is quote 5, and 0x0C
    // selects B and C, quotes 3 and 4. In -1 every bit is set, 0x40 too, so the radio decides.
    const Case cases[] = {
        {-1, 4, {1, 2, 3, 4, 5}}, {-1, 0, {1}}, {-1, 1, {2}}, {-1, 2, {3}}, {-1, 3, {5}},
        {0x5F, 1, {2}},                  // the radio still decides
        {0x1F, 4, {1, 2, 3, 4}},         // A, P, B and C whatever the radio says
        {0x1F, 0, {1, 2, 3, 4}},
        {0x20, 0, {5}},
        {0x0C, 1, {3, 4}},
        {0, 0, {1, 2, 3, 4, 5}},         // no bit, no status condition
    };
    for (const Case& c : cases) {
        // The flags are handed over before the dialog is shown, so each case gets a dialog of its
        // own.
        auto dialog = Shown(false, c.flags);
        Find(*dialog, 0, QString(), c.radio);
        std::vector<int> ids = Ids(*dialog->Query1);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids) << c.flags << " " << c.radio;
    }
}

TEST_F(OrderSearchTest, SalespersonUnlocksUntilIdle)
{
    TModalSeamScope seam;
    // Rewrites the shared parameter row; the end of the test switches it off again.
    UsarSenhaParaVendedor(true);

    // A supervisor is never asked and sees every salesperson's documents.
    auto supervisor = Shown();
    Find(*supervisor, 0, QString());
    EXPECT_EQ(Ids(*supervisor->Query1).size(), 5u);
    EXPECT_TRUE(seam->Dialogs().empty());

    // User 2 is not a supervisor, so from here on a search has to pass the password prompt.
    LogOn(2);
    auto dialog = Shown();
    // The answer waits in the seam until the next search opens the prompt.
    seam->ReplyDialog(Vendedor(QStringLiteral("1"), QStringLiteral("123")));
    Find(*dialog, 0, QString());
    ASSERT_EQ(seam->Dialogs().size(), 1u);
    EXPECT_TRUE(dialog->Unlocked());
    // The result is limited to the salesperson who unlocked it: of the five quotes, 1 and 3 belong
    // to CARLOS.
    EXPECT_EQ(Ids(*dialog->Query1), (std::vector<int>{1, 3}));
    EXPECT_EQ(dialog->pnlVendedor->text(), QStringLiteral("Acesso liberado para: 001-CARLOS"));

    // Within the lock time nothing is asked.
    clock_->Seconds = 14;
    // The timer handler is called by hand, so the test does not depend on real time. 14 seconds is
    // the last value that keeps the dialog unlocked.
    dialog->tmrProtecaoSenhaVendedorTimer();
    // Leaves quote 3 alone in the result, so the refused search below can be told from one that
    // ran.
    Find(*dialog, 3, QStringLiteral("103"));
    EXPECT_EQ(seam->Dialogs().size(), 1u);
    EXPECT_EQ(Ids(*dialog->Query1), std::vector<int>{3});

    // 15 idle seconds lock it; the next search asks again, and a refusal keeps the result.
    clock_->Seconds = 15;
    dialog->tmrProtecaoSenhaVendedorTimer();
    EXPECT_FALSE(dialog->Unlocked());
    // Locking does not touch the panel: it still names the last salesperson, so it cannot be used
    // to tell whether the dialog is unlocked.
    EXPECT_EQ(dialog->pnlVendedor->text(), QStringLiteral("Acesso liberado para: 001-CARLOS"));
    seam->ReplyDialog(mrCancel);
    Find(*dialog, 0, QString());
    EXPECT_EQ(seam->Dialogs().size(), 2u);
    // A cancelled prompt ends in an exception that reaches the handler, not in a message through
    // the seam.
    EXPECT_EQ(shown_, std::vector<QString>{QStringLiteral("Acesso negado")});
    EXPECT_EQ(Ids(*dialog->Query1), std::vector<int>{3});

    // Another salesperson unlocks and sees only hers.
    clock_->Seconds = 0;
    // The second salesperson replaces the first: both the result and the panel must change to her.
    seam->ReplyDialog(Vendedor(QStringLiteral("2"), QStringLiteral("456")));
    Find(*dialog, 0, QString());
    EXPECT_EQ(Ids(*dialog->Query1), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(dialog->pnlVendedor->text(), QStringLiteral("Acesso liberado para: 002-FERNANDA"));
    UsarSenhaParaVendedor(false);
}

TEST_F(OrderSearchTest, RowsAreColouredByStatus)
{
    // An empty entry means that the row keeps its normal colours, as for A and Y. Where one colour
    // of a pair is an invalid QColor, that one is not set.
    const std::map<QString, TRowColors> expected = {
        {"A", {}},
        {"P", {QColor(Qt::green), QColor()}},
        {"B", {QColor(Qt::red), QColor()}},
        {"C", {QColor(Qt::white), QColor(255, 128, 128)}},
        {"Y", {}},
    };
    auto dialog = Shown();
    Find(*dialog, 0, QString());
    ASSERT_EQ(Ids(*dialog->Query1).size(), 5u);
    for (int row = 0; row < 5; ++row) {
        // Record numbers start at 1 and grid rows at 0, so row 0 is record 1. The record is
        // selected first to read the status that the row's colours are compared with.
        dialog->Query1->SetRecNo(row + 1);
        const QString status = dialog->Query1->FieldByName(QStringLiteral("STATUS")).AsString();
        EXPECT_EQ(dialog->ColorsOfRow(row), expected.at(status)) << status.toStdString();
    }
}

TEST_F(OrderSearchTest, StatusTitleOrdersByTheStatusColumn)
{
    auto dialog = Shown();
    Find(*dialog, 0, QString());
    // The column is found through its order field, so the test does not depend on where it stands
    // in the grid.
    int column = -1;
    for (int i = 0; i < dialog->Query1->FieldCount(); ++i)
        if (dialog->OrderFieldOfColumn(i) == QStringLiteral("P.STATUS"))
            column = i;
    ASSERT_GE(column, 0);
    // Joins the one-letter statuses in the order of the records, which makes the sort order
    // readable as a single word.
    const auto statuses = [&] {
        QString text;
        for (dialog->Query1->First(); !dialog->Query1->Eof(); dialog->Query1->Next())
            text += dialog->Query1->FieldByName(QStringLiteral("STATUS")).AsString();
        return text;
    };
    // The first call on a column sorts ascending, and a repeated call on the same column turns the
    // order round: ABCPY, then YPCBA.
    dialog->OrderByColumn(column);
    EXPECT_EQ(statuses(), QStringLiteral("ABCPY"));
    dialog->OrderByColumn(column);
    EXPECT_EQ(statuses(), QStringLiteral("YPCBA"));
    EXPECT_EQ(dialog->StatusText(2), QStringLiteral("Ordernado por: Status"));
    // Every title orders, also those whose name a joined table shares.
    for (int i = 0; i < dialog->Query1->FieldCount(); ++i) {
        // A column name that two joined tables share would be ambiguous in an order clause, and
        // the database would reject it. The five records show that ordering runs the query again
        // without losing rows.
        EXPECT_NO_THROW(dialog->OrderByColumn(i)) << dialog->OrderFieldOfColumn(i).toStdString();
        EXPECT_EQ(Ids(*dialog->Query1).size(), 5u);
    }
    // The loop left another column as the order, so two calls are needed: the first sorts by
    // status ascending, the second descending.
    dialog->OrderByColumn(column);
    dialog->OrderByColumn(column);
    // The clicked order stays for the next search.
    Find(*dialog, 0, QString());
    EXPECT_EQ(statuses(), QStringLiteral("YPCBA"));
}

TEST_F(OrderSearchTest, CustomerEditionListsNewestFirst)
{
    struct Case {
        int item;
        QString text;
        int status;
        std::vector<int> ids;
    };
    // Here the fields are 0 for the name, 1 for the date and 2 for the number. Quotes 1 and 2 are
    // of the same day at 09:30 and 18:00, so newest first gives 2 before 1.
    const Case cases[] = {
        {2, "", 4, {5, 4, 3, 2, 1}},        // by number, newest first
        {2, "102", 4, {2}},
        {0, "JOAO", 4, {1, 3, 5}},          // names descending, then the database's order
        {1, "10/03/2024", 4, {2, 1}},       // the whole day, newest first
        {2, "", 0, {1}},                    // open
    };
    LogOn(3);  // no rights are needed here
    auto dialog = Shown<TfrmDlgPesquisaOrcamento_Nexo>();
    for (const Case& c : cases) {
        Find(*dialog, c.item, c.text, c.status);
        std::vector<int> ids = Ids(*dialog->Query1);
        // The three quotes share one customer name, so the order by name leaves them tied and
        // their sequence is up to the database.
        if (c.item == 0)
            std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids) << c.item << " " << c.text.toStdString();
    }
    EXPECT_TRUE(shown_.empty());

    auto ordens = Shown<TfrmDlgPesquisaOrcamento_Nexo>(true);
    // Orders 7 and 8 both have status B, but only 7 has LFATURADO set to 'T'. Status index 2 must
    // therefore look at more than the status letter.
    Find(*ordens, 2, QString(), 2);
    EXPECT_EQ(Ids(*ordens->Query1), std::vector<int>{7});  // concluded and invoiced
}

TEST_F(OrderSearchTest, FunctionKeysChooseTheField)
{
    auto dialog = Shown();
    // The item is the number of the key less 3: F3 gives 0, F8 gives 5 and F11 gives 8.
    const std::pair<Qt::Key, int> cases[] = {{Qt::Key_F3, 0}, {Qt::Key_F4, 1}, {Qt::Key_F8, 5}, {Qt::Key_F11, 8}};
    for (const auto& [key, item] : cases) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // The handler is called directly, so the result does not depend on which widget has the
        // focus.
        dialog->FormKeyDown(press);
        EXPECT_EQ(dialog->ItemIndex(), item);
        EXPECT_EQ(dialog->Campo(), item);
    }
    // The date field starts on today; F5 chooses it with an empty text.
    dialog->SetItemIndex(2);
    // Choosing the field by index fills in today's date, while the F5 key below chooses the same
    // field and leaves the text empty.
    EXPECT_EQ(dialog->edtWhat->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    dialog->FormKeyDown(f5);
    EXPECT_EQ(dialog->ItemIndex(), 2);
    EXPECT_TRUE(dialog->edtWhat->text().isEmpty());

    auto nexo = Shown<TfrmDlgPesquisaOrcamento_Nexo>();
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    nexo->FormKeyDown(f9);
    // By the same rule F9 would be item 6, but this dialog has three fields, so the choice stops
    // at index 2.
    EXPECT_EQ(nexo->ItemIndex(), 2);  // beyond the last item: the last
}

// The hint shown on opening names, for each field, the key that chooses it: pressed, that key picks
// the field whose item shows the same key and name.
TEST_F(OrderSearchTest, TheFieldHintNamesTheKeyOfEachField)
{
    const auto check = [](TfrmDlgPesquisaOrcamento& dialog, int fields) {
        QStringList lines = dialog.cboCampo->toolTip().split(u'\n');
        // One heading line plus one line for each field: 10 lines for the standard dialog and 4
        // for the customer edition.
        ASSERT_EQ(lines.size(), fields + 1) << dialog.cboCampo->toolTip().toStdString();
        EXPECT_EQ(lines.takeFirst(), QStringLiteral("Campo de Pesquisa. Use as teclas:"));
        // The first group takes the key number and the second the field name, so a line "<F3> - X"
        // gives 3 and X.
        const QRegularExpression line(QStringLiteral("^<F(\\d+)> - (.+)$"));
        for (const QString& text : lines) {
            const QRegularExpressionMatch match = line.match(text);
            ASSERT_TRUE(match.hasMatch()) << text.toStdString();
            const int number = match.captured(1).toInt();
            // Qt numbers the function keys in sequence, so number 3 becomes Key_F1 + 2, which is
            // Key_F3. The key goes to the focused widget, as a typed one would, and not straight
            // to the handler.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(Qt::Key_F1 + number - 1));
            QString chosen;
            // If no button is checked the text stays empty and the comparison below fails.
            for (QRadioButton* item : dialog.rgCampo->findChildren<QRadioButton*>())
                if (item->isChecked())
                    chosen = item->text();
            EXPECT_EQ(chosen, QStringLiteral("F%1 - %2").arg(number).arg(match.captured(2))) << text.toStdString();
        }
    };
    auto dialog = Shown();
    check(*dialog, 9);
    auto nexo = Shown<TfrmDlgPesquisaOrcamento_Nexo>();
    // This dialog was shown last and is now the active one, so the keys go to it and not to the
    // first dialog, which is still open.
    check(*nexo, 3);
}
