/*
 * Checks that document numbers are handed out from counters in the database, each once and without
 * gaps, also when several sessions ask together. A number is taken inside the caller's
 * transaction: the bump locks the counter row until commit or rollback, and a rollback gives the
 * number back. The first tests run one session at a time and cover the kinds of counter; the later
 * ones open connections on threads and watch how sessions wait, conflict or deadlock. Threads only
 * collect numbers and error texts, and the main thread compares them after joining.
 */
#include <algorithm>
#include <atomic>
#include <functional>
#include <latch>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

#include <QFile>

#include "core/errors/Errors.h"
#include "core/numbering/Sequencias.h"
#include "platform/ib/IBError.h"
#include "platform/ib/IBScript.h"
#include "platform/rtl/Variants.h"
#include "tests/core/config/ParamsFixture.h"

namespace {

// The numbers of one unit of work, in a transaction of its own on the global connection's database.
class UnitOfWork {
public:
    // The default is nowait, so a test in which two units touch the same row on one thread gets an
    // error instead of hanging. The transaction is started before the sequence object is made, so
    // a test can take numbers at once.
    explicit UnitOfWork(const QStringList& params = {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                                      QStringLiteral("nowait")})
    {
        transaction.SetDefaultDatabase(Connection().GetDatabase());
        transaction.Params = params;
        transaction.StartTransaction();
        sequencias = TSequencias::Create(Connection().GetDatabase(), &transaction);
    }
    // The sequence object is given this transaction's address, so the transaction is declared
    // first and destroyed last.
    TIBTransaction transaction;
    ISequenciasPtr sequencias;
};

} // namespace

class SequenciasTest : public ParamsFixture {
protected:
    void SetUp() override
    {
        // The base fixture must run first, because the global configuration is built on what it
        // sets up.
        ParamsFixture::SetUp();
        CreateGlobalConfig();  // default environments: NF-e and MDF-e 1, NFC-e 2
    }

    int Counter(const QString& column) const
    {
        // Reads the row of company 1. The tests call it after a commit, so it shows what other
        // sessions would find.
        return Scalar(QStringLiteral("select %1 from ULTIMOS_NUMEROS where ACODEMPRESA = '1'").arg(column)).toInt();
    }
};

TEST_F(SequenciasTest, CompanyCounterRowIsCreatedOnFirstUseAndBumped)
{
    UnitOfWork work;
    // The second argument is the step. The missing row is created and bumped to 1, a step of 2
    // gives 3, and a step of 0 reads the counter without moving it.
    EXPECT_EQ(work.sequencias->NextNumero(QStringLiteral("ult_nota"), 1), 1);
    EXPECT_EQ(work.sequencias->NextNumero(QStringLiteral("ult_nota"), 2), 3);
    EXPECT_EQ(work.sequencias->NextNumero(QStringLiteral("ult_nota"), 0), 3);
    EXPECT_EQ(work.sequencias->NextNumeroColuna(QStringLiteral("ULT_ROMANEIO"), 1), 1);
    work.transaction.Commit();

    EXPECT_EQ(Counter(QStringLiteral("ULT_NOTA")), 3);
    // Every other counter of the new row starts at 0, none Null.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ULTIMOS_NUMEROS where ULT_SERVICE_ORCAMENTO = 0 "
                                    "and ULT_CATEGORIA = 0 and ULT_MDFE = 0 and ULT_CUPOM = 0")).toInt(), 1);
}

TEST_F(SequenciasTest, NullCounterStartsFromZero)
{
    // The row exists but its other columns are left Null. Null plus 1 would stay Null in SQL, so
    // the counter has to be read as 0.
    Run(QStringLiteral("insert into ULTIMOS_NUMEROS (ACODEMPRESA) values ('1'); commit;"));
    UnitOfWork work;
    EXPECT_EQ(work.sequencias->NextNumero(QStringLiteral("ult_pedido_compra"), 0), 0);
    EXPECT_EQ(work.sequencias->NextNumero(QStringLiteral("ult_pedido_compra"), 1), 1);
    EXPECT_EQ(work.sequencias->NextNumero(QStringLiteral("ult_pedido_compra"), 1), 2);
}

// Quotes and service orders take one number line for the whole database.
TEST_F(SequenciasTest, OrderCountersAreSharedByEveryCompany)
{
    Run(QStringLiteral("insert into ULTIMOS_NUMEROS (ACODEMPRESA, ULT_SERVICE_OS) values ('10', 70);"
                       "insert into ULTIMOS_NUMEROS (ACODEMPRESA, ULT_SERVICE_OS) values ('2', 40); commit;"));
    // The codes are text, in which "10" sorts before "2". Getting 41 and not 71 shows that the
    // lowest code is found in numeric order.
    SetCodEmpresaAtualProvider([] { return QVariant(QStringLiteral("10")); });
    UnitOfWork work;
    // The row of the lowest code ("2", before "10") gives the number, whichever company asks.
    EXPECT_EQ(work.sequencias->NextNumeroCompartilhado(QStringLiteral("ult_service_os"), 1), 41);
    EXPECT_EQ(work.sequencias->NextNumeroCompartilhado(QStringLiteral("ULT_SERVICE_OS"), 1), 42);
    work.transaction.Commit();
    // Each row moves by the step and is not set to the number given out: two bumps take company 10
    // from 70 to 72 while the numbers were 41 and 42.
    EXPECT_EQ(Scalar(QStringLiteral("select ULT_SERVICE_OS from ULTIMOS_NUMEROS where ACODEMPRESA = '10'")).toInt(), 72);
    // No row for the current company is made: the counter is not the company's.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ULTIMOS_NUMEROS")).toInt(), 2);
}

TEST_F(SequenciasTest, OrderCounterWithoutRowOrWithNull)
{
    {
        // With no row at all, a shared counter does create one, for the current company, as the
        // Counter call below confirms.
        UnitOfWork work;
        EXPECT_EQ(work.sequencias->NextNumeroCompartilhado(QStringLiteral("ult_service_orcamento"), 1), 1);
        work.transaction.Commit();
    }
    EXPECT_EQ(Counter(QStringLiteral("ULT_SERVICE_ORCAMENTO")), 1);
    Run(QStringLiteral("update ULTIMOS_NUMEROS set ULT_SERVICE_OS = null; commit;"));
    UnitOfWork work;
    EXPECT_EQ(work.sequencias->NextNumeroCompartilhado(QStringLiteral("ult_service_os"), 0), 0);
    EXPECT_EQ(work.sequencias->NextNumeroCompartilhado(QStringLiteral("ult_service_os"), 1), 1);
}

TEST_F(SequenciasTest, OrderAndCompanyCountersAreNotMixed)
{
    // Each method accepts only the counter names of its own kind and compares the whole name, so a
    // valid name with text after it is refused too.
    UnitOfWork work;
    EXPECT_THROW(work.sequencias->NextNumero(QStringLiteral("ult_service_os"), 1), EArgumentoInvalido);
    EXPECT_THROW(work.sequencias->NextNumero(QStringLiteral("ult_service_orcamento"), 1), EArgumentoInvalido);
    EXPECT_THROW(work.sequencias->NextNumeroCompartilhado(QStringLiteral("ult_nota"), 1), EArgumentoInvalido);
    EXPECT_THROW(work.sequencias->NextNumeroCompartilhado(QStringLiteral("ult_service_os; drop"), 1), EArgumentoInvalido);
}

TEST_F(SequenciasTest, ReleaseAndSetOfACompanyCounter)
{
    Run(QStringLiteral("insert into ULTIMOS_NUMEROS (ACODEMPRESA, ULT_NOTA) values ('1', 42); commit;"));
    UnitOfWork work;
    // The number goes back to the second argument only while the counter still equals the third.
    // The counter holds 42, so a release of 43 changes nothing, and the release of 42 below
    // returns it to 41.
    work.sequencias->ReleaseNumero(QStringLiteral("ult_nota"), 41, 43);  // a later number was taken
    EXPECT_EQ(work.sequencias->NextNumero(QStringLiteral("ult_nota"), 0), 42);
    work.sequencias->ReleaseNumero(QStringLiteral("ult_nota"), 41, 42);
    EXPECT_EQ(work.sequencias->NextNumero(QStringLiteral("ult_nota"), 0), 41);
    work.sequencias->SetNumero(QStringLiteral("ult_nota"), 100);
    EXPECT_EQ(work.sequencias->NextNumero(QStringLiteral("ult_nota"), 1), 101);

    // Setting a counter for a company without a row is accepted in silence, unlike an unknown
    // counter name, which raises an error.
    SetCodEmpresaAtualProvider([] { return QVariant(3); });  // a company without a row
    EXPECT_NO_THROW(work.sequencias->SetNumero(QStringLiteral("ult_nota"), 5));
    EXPECT_THROW(work.sequencias->NextNumero(QStringLiteral("ult_nota; delete from TABPARAM"), 1), EArgumentoInvalido);
}

TEST_F(SequenciasTest, ModelsChooseTheirCounters)
{
    UnitOfWork work;
    ISequencias& s = *work.sequencias;
    // The model picks the counter: 00, 01 and 37 use the company columns ULT_ROMANEIO, ULT_NOTA
    // and ULT_CUPOM, while 55, 65 and 58 use tables keyed by environment and series. The second
    // argument is the series, which the company columns do not use, and the third is the step.
    EXPECT_EQ(s.NextNumeroModelo(QStringLiteral("00"), 1, 1), 1);
    EXPECT_EQ(s.NextNumeroModelo(QStringLiteral("01"), 1, 5), 5);
    EXPECT_EQ(s.NextNumeroModelo(QStringLiteral("37"), 9, 2), 2);
    EXPECT_EQ(s.NextNumeroModelo(QStringLiteral("55"), 1, 1), 1);
    EXPECT_EQ(s.NextNumeroModelo(QStringLiteral("65"), 1, 3), 3);
    EXPECT_EQ(s.NextNumeroModelo(QStringLiteral("58"), 1, 4), 4);
    // The last argument names the environment. Environment 2 has a row of its own, so the count
    // starts at 7 and does not go on from the 1 taken in environment 1.
    EXPECT_EQ(s.NextNumeroModeloAmbiente(QStringLiteral("55"), 1, 7, 2), 7);
    s.SetNumeroModelo(QStringLiteral("55"), 2, 500);                 // a new series: inserted
    s.SetNumeroModeloAmbiente(QStringLiteral("65"), 1, 80, 2);       // an existing one: updated
    s.SetNumeroModelo(QStringLiteral("01"), 0, 40);
    EXPECT_EQ(s.NextNumeroNFe(2, 1), 501);
    // The default environment for this model is 2, so this reads the row that was just set to 80.
    EXPECT_EQ(s.NextNumeroNFCe(1, 0), 80);
    EXPECT_EQ(s.NextNumero(QStringLiteral("ult_nota"), 0), 40);
    work.transaction.Commit();

    // Reads the tables after the commit to prove which row each call moved; return values alone
    // would not show a mix-up between environments.
    const std::pair<const char*, int> rows[] = {
        {"select NUM_NOTA from ULTIMOS_NUMEROS_NFE where AMBIENTE = 1 and NUM_SERIE = 1", 1},
        {"select NUM_NOTA from ULTIMOS_NUMEROS_NFE where AMBIENTE = 2 and NUM_SERIE = 1", 7},
        {"select NUM_NOTA from ULTIMOS_NUMEROS_NFE where AMBIENTE = 1 and NUM_SERIE = 2", 501},
        {"select NUM_NOTA from ULTIMOS_NUMEROS_NFCE where AMBIENTE = 2 and NUM_SERIE = 1", 80},
        {"select NUM_DOC from ULTIMOS_NUMEROS_MDFE where AMBIENTE = 1 and NUM_SERIE = 1", 4},
        {"select ULT_ROMANEIO from ULTIMOS_NUMEROS", 1},
        {"select ULT_CUPOM from ULTIMOS_NUMEROS", 2},
    };
    for (const auto& [sql, value] : rows)
        EXPECT_EQ(Scalar(QString::fromUtf8(sql)).toInt(), value) << sql;
}

TEST_F(SequenciasTest, UnknownModelsRaiseTheirTexts)
{
    UnitOfWork work;
    ISequencias& s = *work.sequencias;
    // The Next methods and the Set methods use different texts for the same unknown model, so each
    // case names the one it expects.
    const QString nf = QStringLiteral("Sequencia p/ o Modelo de NF 02 não implementado");
    const QString doc = QStringLiteral("Sequencia p/ o Modelo de Documento 02 não implementado");
    struct Case {
        std::function<void()> call;
        QString message;
    };
    const Case cases[] = {
        {[&] { s.NextNumeroModelo(QStringLiteral("02"), 1, 1); }, nf},
        {[&] { s.NextNumeroModeloAmbiente(QStringLiteral("02"), 1, 1, 1); }, nf},
        {[&] { s.SetNumeroModelo(QStringLiteral("02"), 1, 1); }, doc},
        {[&] { s.SetNumeroModeloAmbiente(QStringLiteral("02"), 1, 1, 1); }, doc},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.message.toStdString();
        } catch (const EOperacaoInvalida& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
    }
}

TEST_F(SequenciasTest, StationReceipts)
{
    // Station 2 gets a Null counter on purpose; station 77, used further down, has no row.
    Run(QStringLiteral("update ESTACOES set ULT_CUPOM_NF = null where ID = 2; commit;"));
    UnitOfWork work;
    EXPECT_EQ(work.sequencias->NextCupomEstacao(1, 1), 1);
    EXPECT_EQ(work.sequencias->NextCupomEstacao(1, 0), 1);
    EXPECT_EQ(work.sequencias->NextCupomEstacao(2, 1), 1);  // a Null counter starts from 0
    // A step of 0 on a missing station reads as 0, but asking for a new number there raises an
    // error, since there is no row to bump.
    EXPECT_EQ(work.sequencias->NextCupomEstacao(77, 0), 0);
    try {
        work.sequencias->NextCupomEstacao(77, 1);
        ADD_FAILURE() << "a missing station got a number";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Falha ao gerar número da nota"));
    }
    work.transaction.Commit();
    // Unlike the company counters, a missing station is not created by asking for its number.
    EXPECT_FALSE(Scalar(QStringLiteral("select ID from ESTACOES where ID = 77")).isValid());
}

TEST_F(SequenciasTest, NamedBatchSequences)
{
    UnitOfWork work;
    ISequencias& s = *work.sequencias;
    // The unassigned and the Null company both count for company "1", so they continue one
    // sequence, 1 and then 2, while company 2 starts at 1.
    EXPECT_EQ(s.NextLoteNFe(QVariant(), 1), 1);       // unassigned company: "1"
    EXPECT_EQ(s.NextLoteNFe(VarNull(), 1), 2);        // Null company: "1"
    EXPECT_EQ(s.NextLoteNFe(QVariant(2), 1), 1);
    EXPECT_EQ(s.SetLoteNFCe(QVariant(1), 90), 90);
    EXPECT_EQ(s.NextLoteNFCe(QVariant(1), 1), 91);
    EXPECT_EQ(s.SetLoteMDFe(QVariant(1), 0), 0);      // 0 only reads (and creates the sequence)
    // Reads the same sequence by its name with a step of 0, which shows that the batch methods
    // work on this name and company.
    EXPECT_EQ(s.NextValorSequencia(QStringLiteral("ult_num_lote_nfe"), QStringLiteral("1"), 0), 2);
    work.transaction.Commit();
    EXPECT_EQ(Scalar(QStringLiteral("select VALOR from TBL_SEQUENCIAS where NOME = 'ult_num_lote_nfe' and ACODEMPRESA = '2'")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from TBL_SEQUENCIAS where NOME = 'ult_num_lote_mdfe'")).toInt(), 1);
}

TEST_F(SequenciasTest, ARolledBackNumberIsNotConsumed)
{
    {
        UnitOfWork work;
        EXPECT_EQ(work.sequencias->NextNumero(QStringLiteral("ult_pedido_venda"), 1), 1);
        EXPECT_EQ(work.sequencias->NextNumeroNFe(1, 1), 1);
        work.transaction.Commit();
    }
    {
        // Takes 2 from both counters and rolls back. The bumps are undone with the rest of the
        // work, so the unit after it is given 2 again and no gap appears.
        UnitOfWork work;
        EXPECT_EQ(work.sequencias->NextNumero(QStringLiteral("ult_pedido_venda"), 1), 2);
        EXPECT_EQ(work.sequencias->NextNumeroNFe(1, 1), 2);
        work.transaction.Rollback();
    }
    UnitOfWork work;
    EXPECT_EQ(work.sequencias->NextNumero(QStringLiteral("ult_pedido_venda"), 1), 2);
    EXPECT_EQ(work.sequencias->NextNumeroNFe(1, 1), 2);
}

TEST_F(SequenciasTest, ASecondSessionWithoutWaitMeetsTheLock)
{
    // The row is committed beforehand, so both sessions meet on an update of the same row and not
    // on its creation.
    Run(QStringLiteral("insert into ULTIMOS_NUMEROS (ACODEMPRESA, ULT_NOTA) values ('1', 10); commit;"));
    UnitOfWork first;
    EXPECT_EQ(first.sequencias->NextNumero(QStringLiteral("ult_nota"), 1), 11);

    UnitOfWork second;  // nowait
    // The first unit has not committed and still holds the row. With nowait the engine reports the
    // conflict at once, and the error must be recognisable as a lock conflict.
    try {
        second.sequencias->NextNumero(QStringLiteral("ult_nota"), 1);
        ADD_FAILURE() << "two sessions bumped one counter at once";
    } catch (const EIBError& error) {
        EXPECT_TRUE(error.IsLockConflict()) << error.Message().toStdString();
    }
    // The failed session took no number, so only the first bump remains and the counter ends at
    // 11.
    second.transaction.Rollback();
    first.transaction.Commit();
    EXPECT_EQ(Counter(QStringLiteral("ULT_NOTA")), 11);
}

TEST_F(SequenciasTest, ASecondSessionThatWaitsGetsTheNextNumber)
{
    Run(QStringLiteral("insert into ULTIMOS_NUMEROS (ACODEMPRESA, ULT_NOTA) values ('1', 10); commit;"));
    UnitOfWork first;
    EXPECT_EQ(first.sequencias->NextNumero(QStringLiteral("ult_nota"), 1), 11);

    // The second session runs on a connection and thread of its own and must block on the row.
    std::atomic<bool> finished{false};
    // These two are not atomic. The main thread reads them after join, or in the failure message
    // below, which is written only once finished is set.
    int secondNumber = -1;
    QString secondError;
    const QString path = database_->Path();
    std::thread other([&] {
        // An exception leaving a thread function would end the whole program, so it is caught here
        // and kept as text for the main thread.
        try {
            TIBDatabase db;
            db.DatabaseName = path;
            db.Params = TestDatabase::LoginParams();
            db.Open();
            TIBTransaction transaction;
            transaction.SetDefaultDatabase(&db);
            transaction.Params = {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("wait")};
            transaction.StartTransaction();
            secondNumber = TSequencias(&db, &transaction).NextNumero(QStringLiteral("ult_nota"), 1);
            transaction.Commit();
            db.Close();
        } catch (const Exception& error) {
            secondError = error.Message();
        }
        // Set after success and after failure alike; otherwise a session that failed early would
        // leave the main thread polling without end.
        finished = true;
    });

    // Wait until the engine shows the second session's bump blocked on the row (or it ended).
    const QString blocked = QStringLiteral(
        "select count(*) from MON$STATEMENTS s where s.MON$STATE = 1 "
        "and s.MON$ATTACHMENT_ID <> current_connection and s.MON$SQL_TEXT starting with 'update ultimos_numeros'");
    // State 1 marks a statement that is being executed. Firebird freezes the monitoring tables for
    // each transaction, so the loop sees a change only if each Scalar call reads in a new one.
    while (!finished && Scalar(blocked).toInt() == 0)
        std::this_thread::yield();
    EXPECT_FALSE(finished) << "the second session did not wait: " << secondError.toStdString();

    // The commit has to come before join: the other thread waits for this row lock, and joining
    // first would block both for good.
    first.transaction.Commit();
    other.join();
    EXPECT_TRUE(secondError.isEmpty()) << secondError.toStdString();
    // 12 shows that the waiting session counted on from the committed 11 and not from the 10 that
    // stood there when it started.
    EXPECT_EQ(secondNumber, 12);
    EXPECT_EQ(Counter(QStringLiteral("ULT_NOTA")), 12);
}

// Eight stations start at once on a company with no counter row yet, each on its own connection and
// on the program's "wait" sessions: every number is handed out once, none is skipped, nobody fails.
TEST_F(SequenciasTest, StationsStartingTogetherOnANewCompanyAllGetTheirNumbers)
{
    constexpr int kStations = 8;
    constexpr int kNumbersEach = 10;
    const QString path = database_->Path();
    std::latch start(kStations);
    std::mutex mutex;
    std::vector<int> pedidos, notas, lotes;
    QStringList errors;
    std::vector<std::thread> stations;
    for (int station = 0; station < kStations; ++station) {
        stations.emplace_back([&] {
            // Names the operation under way, so an error text tells which counter or which stage
            // failed.
            const char* step = "connect";
            try {
                TIBDatabase db;
                db.DatabaseName = path;
                db.Params = TestDatabase::LoginParams();
                db.Open();
                TIBTransaction transaction;
                transaction.SetDefaultDatabase(&db);
                transaction.SetParamsText(QStringLiteral("read_committed,no_rec_version,wait"));
                // Connecting takes uneven time. The latch holds each station until all eight are
                // ready, so their first bumps, which have to create the rows, really compete.
                start.arrive_and_wait();
                for (int i = 0; i < kNumbersEach; ++i) {
                    // One transaction for each round of three numbers: the locks last until its
                    // commit, and then another station can go on.
                    transaction.StartTransaction();
                    TSequencias sequencias(&db, &transaction);
                    step = "pedido";
                    // All stations take the three counters in the same order. With different
                    // orders two stations could each hold what the other needs, which is a
                    // deadlock and not a wait.
                    const int pedido = sequencias.NextNumero(QStringLiteral("ult_pedido_os"), 1);
                    step = "nota";
                    const int nota = sequencias.NextNumeroNFeAmbiente(3, 1, 1);
                    step = "lote";
                    const int lote = sequencias.NextLoteNFe(QVariant(5), 1);
                    step = "commit";
                    transaction.Commit();
                    // Numbers are recorded only after the commit, so the lists hold nothing that a
                    // failed transaction gave back. The mutex protects the vectors shared by the
                    // threads.
                    const std::lock_guard lock(mutex);
                    pedidos.push_back(pedido);
                    notas.push_back(nota);
                    lotes.push_back(lote);
                }
            } catch (const Exception& error) {
                const std::lock_guard lock(mutex);
                errors << QString::fromLatin1(step) + QStringLiteral(": ") + error.Message();
            }
        });
    }
    for (std::thread& station : stations)
        station.join();

    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("\n")).toStdString();
    // The sorted numbers must be exactly 1 to 80, so this one comparison finds duplicates and gaps
    // alike.
    std::vector<int> expected(kStations * kNumbersEach);
    std::iota(expected.begin(), expected.end(), 1);
    for (std::vector<int>* numbers : {&pedidos, &notas, &lotes}) {
        std::sort(numbers->begin(), numbers->end());
        EXPECT_EQ(*numbers, expected);
    }
    EXPECT_EQ(Counter(QStringLiteral("ULT_PEDIDO_OS")), kStations * kNumbersEach);
}

// Eight stations on the local server, each taking 200 numbers of four counters at once on "wait"
// sessions (with and without row versions, with the lock mode named or left to the engine's default):
// a conflict is waited out or retried, so no station ever gets an error, and every number is handed
// out exactly once.
TEST(SequenciasServidorTest, EightStationsTakingNumbersTogetherNeverFail)
{
    // Without a login for the server the test is skipped and not failed, because the other tests
    // do not need one.
    const QStringList login = TestDatabase::ServerLoginParams();
    if (login.isEmpty())
        GTEST_SKIP() << "no local Firebird server (scripts/start-firebird.sh exports its login)";
    TestDatabase database;
    // The server runs as its own user: the folder and the file must let it in.
    QFile::setPermissions(database.Folder(), QFileDevice::Permissions(0x7777));
    // Each hex digit stands for one class of user: 6 allows reading and writing, and the 7 used
    // for the folder adds the execute right needed to enter it.
    QFile::setPermissions(database.Path(), QFileDevice::Permissions(0x6666));
    // The host prefix sends the connection through the server instead of opening the file
    // directly.
    const QString name = QStringLiteral("localhost:") + database.Path();
    {
        // Two companies: the order counters move every company's row.
        TIBDatabase seed;
        seed.DatabaseName = name;
        seed.Params = login;
        seed.Open();
        TIBScript(&seed).ExecuteScript(QStringLiteral(
            "insert into ULTIMOS_NUMEROS (ACODEMPRESA, ULT_SERVICE_OS, ULT_PEDIDO_OS) values ('1', 0, 0);"
            "insert into ULTIMOS_NUMEROS (ACODEMPRESA, ULT_SERVICE_OS, ULT_PEDIDO_OS) values ('2', 0, 0); commit;"));
        seed.Close();
    }
    // Set before the threads start and cleared after they are joined, so the provider does not
    // change while stations call it.
    SetCodEmpresaAtualProvider([] { return QVariant(QStringLiteral("1")); });

    constexpr int kStations = 8;
    constexpr int kNumbersEach = 200;
    std::latch start(kStations);
    std::mutex mutex;
    std::vector<int> notas, lotes, ordens, pedidos;
    QStringList errors;
    std::vector<std::thread> stations;
    for (int station = 0; station < kStations; ++station) {
        // The station number is copied because the loop changes it; the rest is shared by
        // reference and outlives the threads, which are joined below.
        stations.emplace_back([&, station] {
            TIBDatabase db;
            db.DatabaseName = name;
            db.Params = login;
            try {
                db.Open();
            } catch (const Exception& error) {
                const std::lock_guard lock(mutex);
                errors << QStringLiteral("connect: ") + error.Message();
                // A station that cannot connect still has to count for the latch, or the others
                // would wait for it forever.
                start.count_down();
                return;
            }
            TIBTransaction transaction;
            transaction.SetDefaultDatabase(&db);
            // Firebird waits unless told "nowait": a session that names no lock mode waits too.
            static const char* const sessoes[] = {"read_committed,no_rec_version,wait", "read_committed,rec_version,wait",
                                                  "read_committed,rec_version", "read_committed\nno_rec_version"};
            // The remainder spreads the eight stations over the four settings, two on each, so
            // different kinds of session compete for the same rows. The last setting separates its
            // words with a line break instead of a comma.
            transaction.SetParamsText(QString::fromLatin1(sessoes[station % 4]));
            start.arrive_and_wait();
            for (int i = 0; i < kNumbersEach; ++i) {
                // The try stands inside the loop, so one failed round is recorded and the station
                // goes on with the next, and the error count shows how many rounds failed.
                try {
                    transaction.StartTransaction();
                    TSequencias sequencias(&db, &transaction);
                    const int nota = sequencias.NextNumeroNFeAmbiente(1, 1, 1);
                    const int lote = sequencias.NextLoteNFe(QVariant(1), 1);
                    const int ordem = sequencias.NextNumeroCompartilhado(QStringLiteral("ult_service_os"), 1);
                    const int pedido = sequencias.NextNumero(QStringLiteral("ult_pedido_os"), 1);
                    transaction.Commit();
                    const std::lock_guard lock(mutex);
                    notas.push_back(nota);
                    lotes.push_back(lote);
                    ordens.push_back(ordem);
                    pedidos.push_back(pedido);
                } catch (const Exception& error) {
                    // A failed round may leave its transaction open with row locks held. Rolling
                    // back frees the other stations and lets the next round start a transaction.
                    if (transaction.InTransaction())
                        transaction.Rollback();
                    const std::lock_guard lock(mutex);
                    errors << error.Message();
                }
            }
            db.Close();
        });
    }
    for (std::thread& station : stations)
        station.join();
    SetCodEmpresaAtualProvider(nullptr);

    EXPECT_TRUE(errors.isEmpty()) << errors.size() << " numbers failed, the first:\n"
                                  << errors.value(0).toStdString();
    // Eight stations with 200 rounds each must give exactly 1 to 1600 on each of the four
    // counters.
    std::vector<int> expected(kStations * kNumbersEach);
    std::iota(expected.begin(), expected.end(), 1);
    for (std::vector<int>* numbers : {&notas, &lotes, &ordens, &pedidos}) {
        std::sort(numbers->begin(), numbers->end());
        EXPECT_EQ(*numbers, expected);
    }
}

// Two stations taking two counters in opposite order wait on each other: the engine gives up one of
// them, which gets the error at once instead of waiting for the other again and again; the other
// then gets its numbers.
TEST_F(SequenciasTest, ADeadlockIsNotRetried)
{
    Run(QStringLiteral("insert into ULTIMOS_NUMEROS (ACODEMPRESA, ULT_NOTA) values ('1', 10);"
                       "insert into ULTIMOS_NUMEROS_NFE (AMBIENTE, NUM_SERIE, NUM_NOTA) values (1, 1, 20); commit;"));
    // One session with its own connection and an open transaction, so that two of them can hold
    // locks against each other.
    struct Station {
        explicit Station(const QString& path)
        {
            db.DatabaseName = path;
            db.Params = TestDatabase::LoginParams();
            db.Open();
            transaction.SetDefaultDatabase(&db);
            transaction.SetParamsText(QStringLiteral("read_committed,rec_version,wait"));
            transaction.StartTransaction();
        }
        // The order of the members matters: the sequence object is built from the addresses of the
        // other two, and destruction runs the other way, so the connection goes last.
        TIBDatabase db;
        TIBTransaction transaction;
        TSequencias sequencias{&db, &transaction};
    };
    Station a(database_->Path()), b(database_->Path());
    // Each station now holds one row: a has ULT_NOTA at 11, and b has the series row at 21. Each
    // will next ask for the other's.
    EXPECT_EQ(a.sequencias.NextNumero(QStringLiteral("ult_nota"), 1), 11);
    EXPECT_EQ(b.sequencias.NextNumeroNFeAmbiente(1, 1, 1), 21);

    QStringList errors;
    std::atomic<bool> aDone{false};
    int aNota = 0, bNumero = 0;
    std::thread first([&] {
        try {
            aNota = a.sequencias.NextNumeroNFeAmbiente(1, 1, 1);  // waits on b
            a.transaction.Commit();
        } catch (const EIBError& error) {
            errors << QStringLiteral("a: ") + error.Message();
            // The rollback releases ULT_NOTA, for which b is waiting at that moment, so b can go
            // on.
            a.transaction.Rollback();
        }
        aDone = true;
    });
    const QString waiting = QStringLiteral(
        "select count(*) from MON$STATEMENTS s where s.MON$STATE = 1 "
        "and s.MON$ATTACHMENT_ID <> current_connection and s.MON$SQL_TEXT starting with 'update ultimos_numeros_nfe'");
    // Waits until a is really blocked on b's row. If b asked earlier, the two might only wait in
    // turn and no deadlock would arise.
    while (!aDone && Scalar(waiting).toInt() == 0)
        std::this_thread::yield();
    EXPECT_FALSE(aDone) << "a did not wait";
    try {
        bNumero = b.sequencias.NextNumero(QStringLiteral("ult_nota"), 1);  // waits on a: a deadlock
        b.transaction.Commit();
    } catch (const EIBError& error) {
        // The order matters: the rollback lets the blocked thread finish, so it must come before
        // join. The list of errors is touched only after join, because both threads may write to
        // it.
        b.transaction.Rollback();
        first.join();
        errors << QStringLiteral("b: ") + error.Message();
    }
    // The thread was already joined if b was the one given up, and joining twice would raise an
    // error.
    if (first.joinable())
        first.join();

    // Exactly one station must fail. If a is given up, its bump from 10 to 11 is undone and b gets
    // 11; if b is, the series goes back to 20 and a gets 21.
    ASSERT_EQ(errors.size(), 1) << errors.join(u'\n').toStdString();
    // The one given up gave its numbers back; the other takes them.
    if (errors.front().startsWith(u'a'))
        EXPECT_EQ(bNumero, 11);
    else
        EXPECT_EQ(aNota, 21);
}

// The first number of a company without a counter row, taken by a station that has not saved its
// document yet: a second station waits only for that number, whatever its session's row versions,
// and then gets the next one, never a duplicate-key error.
TEST_F(SequenciasTest, ASecondStationOnANewCompanyWaitsOnlyForTheNumber)
{
    for (const char* params : {"read_committed,rec_version,wait", "read_committed,no_rec_version,wait"}) {
        SCOPED_TRACE(params);
        // Removes the row left by the previous round, so that in both rounds the first station has
        // to create it.
        Run(QStringLiteral("delete from ULTIMOS_NUMEROS; commit;"));
        UnitOfWork first;
        ASSERT_EQ(first.sequencias->NextNumero(QStringLiteral("ult_pedido_os"), 1), 1);

        std::atomic<bool> finished{false};
        int secondNumber = -1;
        QString secondError;
        const QString path = database_->Path();
        std::thread other([&] {
            try {
                TIBDatabase db;
                db.DatabaseName = path;
                db.Params = TestDatabase::LoginParams();
                db.Open();
                TIBTransaction transaction;
                transaction.SetDefaultDatabase(&db);
                transaction.SetParamsText(QString::fromLatin1(params));
                transaction.StartTransaction();
                // The first station has not committed the row or the number, so this call has to
                // wait for it and then count on from 1.
                secondNumber = TSequencias(&db, &transaction).NextNumero(QStringLiteral("ult_pedido_os"), 1);
                transaction.Commit();
            } catch (const Exception& error) {
                secondError = error.Message();
            }
            finished = true;
        });
        // This query contains the text it searches for, so it would find itself if its own
        // connection were not left out.
        const QString blocked = QStringLiteral(
            "select count(*) from MON$STATEMENTS s where s.MON$STATE = 1 and s.MON$ATTACHMENT_ID <> current_connection "
            "and s.MON$SQL_TEXT containing 'ultimos_numeros'");
        while (!finished && Scalar(blocked).toInt() == 0)
            std::this_thread::yield();
        // Until this commit the other thread can stay blocked, so it has to come before join.
        first.transaction.Commit();
        other.join();
        EXPECT_TRUE(secondError.isEmpty()) << secondError.toStdString();
        EXPECT_EQ(secondNumber, 2);
    }
}
