#pragma once

#include "core/connection/ConnectionSession.h"
#include "platform/rtl/Exception.h"

class TConnection;

// The database and the program differ in version: the program refuses to run.
OFICINEX_DECLARE_EXCEPTION(EDatabaseWrongVersion, Exception);

// major.minor.build; the program's release number takes no part in the comparison.
struct TVersao {
    int Major = 0;
    int Minor = 0;
    int Build = 0;
};

// The check of the database's version (TABPARAM.ver_major, ver_minor, ver_build) against the
// program's own.
class TVDDatabaseManager {
public:
    explicit TVDDatabaseManager(TConnection& connection);

    void ReadDbVersion(int& major, int& minor, int& build);
    // Raises EDatabaseWrongVersion. admitDifferent lets a newer database run an older program.
    void Check(bool admitDifferent);

    // The comparison itself, with its log lines.
    static void CheckVersions(const TVersao& database, const TVersao& program, bool admitDifferent);
    // The executable's version: major, minor and build (the fourth number).
    static TVersao ProgramVersion();

private:
    TConnection& connection_;
    IConnectionSessionPtr session_;
};
