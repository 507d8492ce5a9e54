#pragma once

#include <memory>

#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "tests/support/TestDatabase.h"

// Opens the program's global Connection on a test database, as start-up does from the station
// settings (worker connections find the same file); the fixture frees it with
// FreeGlobalConnection(). A database served by the Firebird server is opened exactly as start-up
// opens a shop's: through the server, with the station's transaction settings. Inline because
// test_support itself does not link the connection module.
inline void OpenGlobalConnection(const TestDatabase& database)
{
    TConnection::SetLoginParams(database.Login());
    DatabaseServer = database.Served() ? database.Server() + QLatin1Char(':') : QString();
    DatabasePath = database.Path();
    if (database.Served()) {
        CreateGlobalConnection();
        return;
    }
    auto connection = std::make_unique<TConnection>();
    connection->SetDatabaseName(database.Path());
    connection->Open();
    SetGlobalConnection(std::move(connection));
}
