#pragma once

#include <memory>

#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "tests/support/TestDatabase.h"

// Opens the program's global Connection on a test database, as start-up does from the station
// settings (worker connections find the same file); the fixture frees it with
// FreeGlobalConnection(). Inline because test_support itself does not link the connection module.
inline void OpenGlobalConnection(const TestDatabase& database)
{
    TConnection::SetLoginParams(TestDatabase::LoginParams());
    DatabaseServer.clear();
    DatabasePath = database.Path();
    auto connection = std::make_unique<TConnection>();
    connection->SetDatabaseName(database.Path());
    connection->Open();
    SetGlobalConnection(std::move(connection));
}
