#include "core/connection/Connection.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <mutex>

#include "core/connection/ConsultaFactory.h"
#include "core/settings/LocalConfig.h"
#include "platform/ib/DatabaseLogin.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"

QString DefaultSessionParams()
{
    return QStringLiteral("read_committed\nrec_version\nnowait");
}

namespace {

std::mutex loginMutex;
QStringList loginParams;
bool loginSet = false;

std::unique_ptr<TConnection>& GlobalConnection()
{
    static std::unique_ptr<TConnection> connection;
    return connection;
}

}  // namespace

TConnection::TConnection()
    : database_(std::make_unique<TIBDatabase>()),
      transaction_(std::make_unique<TIBTransaction>()),
      Database1(database_.get()),
      IBTransaction1(transaction_.get())
{
    Database1->SQLDialect = 3;
    Database1->Params = LoginParams();
    Database1->DefaultTransaction = IBTransaction1;
    Database1->AfterConnect = [this] { Database1AfterConnect(); };
    Database1->BeforeDisconnect = [this] { Database1BeforeDisconnect(); };
    IBTransaction1->SetDefaultDatabase(Database1);
    IBTransaction1->SetParamsText(DefaultSessionParams());
}

TConnection::~TConnection()
{
    try {
        Close();
    } catch (...) {
        // Shut-down goes on; the server ends what a broken connection left behind.
    }
    defaultSession_.reset();
    alive_.reset();
    freeTransactions_.clear();
    sessionTransactions_.clear();
}

void TConnection::Open()
{
    Database1->Open();
}

void TConnection::Close()
{
    Database1->Close();
}

void TConnection::SetDatabaseName(const QString& name)
{
    if (Database1->Connected())
        Close();
    Database1->DatabaseName = name;
}

void TConnection::Database1AfterConnect()
{
    defaultSession_ = std::make_shared<TConnectionSession>(this, IBTransaction1);
    defaultSession_->StartTransaction();
}

void TConnection::Database1BeforeDisconnect()
{
    if (defaultSession_ && defaultSession_->GetTransaction()->InTransaction())
        defaultSession_->Rollback();
    defaultSession_.reset();
}

int TConnection::GenID(const QString& generator, int step)
{
    // gen_id takes no parameter for the name: it must be a plain identifier of the program's own.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!identifier.match(generator).hasMatch())
        throw EArgumentException(QStringLiteral("Nome de gerador inválido: %1").arg(generator));
    IConsultaPtr query = ConsultaFactoryIBX().CreateConsulta(Database1, IBTransaction1);
    query->GetSQL().SetText(
        QStringLiteral("select gen_id(%1,%2) from rdb$database ").arg(generator.toUpper()).arg(step));
    query->Open();
    const int value = query->Fields(0).AsInteger();
    query->Close();
    return value;
}

IConnectionSessionPtr TConnection::NewSession(const QString& params)
{
    // Every save and approval takes a session: a new transaction each time would pile up, each with
    // its prepared statements on the server, until the program closes.
    TIBTransaction* transaction = nullptr;
    if (!freeTransactions_.empty()) {
        transaction = freeTransactions_.back();
        freeTransactions_.pop_back();
    } else {
        auto made = std::make_unique<TIBTransaction>();
        made->SetDefaultDatabase(Database1);
        transaction = made.get();
        sessionTransactions_.push_back(std::move(made));
    }
    transaction->SetParamsText(params.trimmed().isEmpty() ? DefaultSessionParams() : params);
    return std::make_shared<TConnectionSession>(this, transaction);
}

void TConnection::ReleaseSession(TIBTransaction* transaction)
{
    // Only a session's own (not the shared one), and not one still open because its rollback failed
    // with the connection.
    const bool propria = std::any_of(sessionTransactions_.cbegin(), sessionTransactions_.cend(),
                                     [&](const auto& owned) { return owned.get() == transaction; });
    if (!propria || transaction->InTransaction())
        return;
    // The next unit of work starts without the modules kept for this one; their compiles stay with the
    // connection, which drops them when the database's triggers or tables change.
    transaction->FreeKept();
    freeTransactions_.push_back(transaction);
}

std::unique_ptr<TConnection> TConnection::NewConnection() const
{
    auto connection = std::make_unique<TConnection>();
    // Same login and page cache as this station's own connection.
    connection->Database1->Params = Database1->Params;
    connection->SetDatabaseName(DatabaseServer + DatabasePath);
    connection->Open();
    return connection;
}

void TConnection::SetLoginParams(const QStringList& params)
{
    std::lock_guard lock(loginMutex);
    loginParams = params;
    loginSet = true;
}

QStringList TConnection::LoginParams()
{
    std::lock_guard lock(loginMutex);
    if (!loginSet) {
        const QString folder = ConfigFileName.isEmpty() ? QDir::currentPath()
                                                        : QFileInfo(ConfigFileName).absolutePath();
        loginParams = TDatabaseLogin::Load(QDir(folder).filePath(TDatabaseLogin::FileName())).Params();
        loginSet = true;
    }
    return loginParams;
}

TConnection& Connection()
{
    if (!GlobalConnection())
        throw EInvalidOperation(QStringLiteral("Conexão com o banco de dados não criada"));
    return *GlobalConnection();
}

bool ConnectionAssigned()
{
    return GlobalConnection() != nullptr;
}

int StationCachePages()
{
    const int pages = GetLocalConfig().ReadIntegerDef(QStringLiteral("Database.CachePages"), kDefaultCachePages);
    return pages > 0 ? pages : kDefaultCachePages;
}

void CreateGlobalConnection()
{
    auto connection = std::make_unique<TConnection>();
    connection->Database1->Params << QStringLiteral("num_buffers=%1").arg(StationCachePages());
    connection->SetDatabaseName(DatabaseServer + DatabasePath);
    connection->IBTransaction1->SetParamsText(GetLocalConfig().ReadStringDef(
        QStringLiteral("Transaction.Params"), QStringLiteral("read_committed,no_rec_version,wait")));
    connection->Open();
    SetGlobalConnection(std::move(connection));
}

void SetGlobalConnection(std::unique_ptr<TConnection> connection)
{
    GlobalConnection() = std::move(connection);
}

void FreeGlobalConnection()
{
    if (GlobalConnection())
        GlobalConnection()->Close();
    GlobalConnection().reset();
}
