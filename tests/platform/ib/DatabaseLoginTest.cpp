/*
 * Checks how a database login is kept on disk and how test databases are kept apart. A login is
 * saved over an existing file, read back and turned into connection parameters. A test database is
 * made either empty or with its full schema, and the engine's own catalogue is asked which tables
 * it holds.
 */
#include "IBFixture.h"

#include "platform/ib/DatabaseLogin.h"
#include "platform/ib/IBError.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(DatabaseLogin, SavedOnlyForTheOwnerAndLoadedBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(TDatabaseLogin::FileName());
    // The file exists beforehand with read and write for everyone, so saving has to narrow the
    // permissions of an old file, not just give a new one the right ones.
    QFile wide(path);
    ASSERT_TRUE(wide.open(QIODevice::WriteOnly));
    wide.setPermissions(QFileDevice::Permissions(0x6666));
    wide.close();

    TDatabaseLogin login;
    login.UserName = QStringLiteral("OFICINA");
    // The value holds '=' and a space, so splitting at the last '=' or cutting at a blank would
    // lose part of it.
    login.Password = QStringLiteral("s3nh@=com igual");
    login.Save(path);
    EXPECT_EQ(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                            | QFileDevice::WriteUser);

    const TDatabaseLogin loaded = TDatabaseLogin::Load(path);
    EXPECT_EQ(loaded.UserName, login.UserName);
    EXPECT_EQ(loaded.Password, login.Password);
    EXPECT_EQ(loaded.Params(), QStringList({"user_name=OFICINA", "password=s3nh@=com igual", "lc_ctype=ISO8859_1"}));

    EXPECT_THROW(TDatabaseLogin::Load(dir.filePath(QStringLiteral("nada.conf"))), EIBClientError);
}

TEST(TestDatabaseCopies, EachDatabaseIsItsOwnFile)
{
    TestDatabase first(TestDatabase::Schema::Empty);
    TestDatabase second(TestDatabase::Schema::Empty);
    ASSERT_NE(first.Path(), second.Path());
    {
        auto db = first.Connect();
        TIBTransaction tr;
        tr.SetDefaultDatabase(db.get());
        tr.StartTransaction();
        TIBSQL ddl(db.get(), &tr);
        ddl.SetSQL(QStringLiteral("create table so_na_primeira (id integer)"));
        ddl.ExecQuery();
        tr.Commit();
    }
    auto db = second.Connect();
    TIBTransaction tr;
    tr.SetDefaultDatabase(db.get());
    tr.StartTransaction();
    TIBSQL count(db.get(), &tr);
    // Firebird stores an unquoted name in capitals, so the table created above in lower case is
    // looked up in upper case.
    count.SetSQL(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'SO_NA_PRIMEIRA'"));
    count.ExecQuery();
    EXPECT_EQ(count.Fields()[0].AsInteger(), 0);
}

}  // namespace

namespace {

TEST(TestDatabaseCopies, FullDatabaseHoldsTheSchemaScripts)
{
    TestDatabase database;
    auto db = database.Connect();
    TIBTransaction tr;
    tr.SetDefaultDatabase(db.get());
    tr.StartTransaction();
    TIBSQL count(db.get(), &tr);
    // The flag may be null for a user's table, so null is counted as 0.
    count.SetSQL(QStringLiteral("select count(*) from rdb$relations where coalesce(rdb$system_flag, 0) = 0"));
    count.ExecQuery();
    EXPECT_GT(count.Fields()[0].AsInteger(), 0);
}

}  // namespace
