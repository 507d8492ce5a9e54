#pragma once

#include <QSize>
#include <QTemporaryDir>
#include <memory>

#include "tests/support/TestDatabase.h"

// The program as after a logon: the demo shop's database, the global connection, parameters,
// companies and the SUPERVISOR of the demo data logged on, station 1; every screen can be made.
class TScreenEnvironment {
public:
    TScreenEnvironment();
    ~TScreenEnvironment();

    const TestDatabase& Database() const { return *database_; }

private:
    QTemporaryDir folder_;
    std::unique_ptr<TestDatabase> database_;
};

// The screen of the station the walk sees the windows on.
inline constexpr QSize kStationScreen(1366, 768);

// One environment for every test of the run: the station settings stay on the first file made.
TScreenEnvironment& SharedScreenEnvironment();
