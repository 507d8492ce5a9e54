/*
 * Gives the client tests a loopback server, a private program folder and helpers to build
 * settings, clients and JSON. The folder must be set before a client writes its log, and each test
 * gets a fresh fixture, so routes, requests and log lines do not carry over.
 */
#pragma once

#include "core/bundle/Configuration.h"
#include "core/logger/Logger.h"
#include "core/logger/ProgramFolder.h"
#include "remote/wms/WmsClient.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A warehouse client on a loopback server, with the program folder (and so wms.log) in a
// temporary folder and the program's log level at DEBUG.
class WmsClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops before the program folder is pointed at a directory that could not be created.
        ASSERT_TRUE(folder_.isValid());
        SetProgramFolder(folder_.path());
        GetLogger()->SetLevel(TLogLevel::Debug);
    }
    void TearDown() override { SetProgramFolder(QString()); }

    // A null argument leaves the setting out, while an empty one stores empty text; the tests for
    // missing settings need both.
    static IConfigurationPtr Settings(const QString& endPoint, const QString& key = QStringLiteral("chave-secreta-42"))
    {
        IConfigurationPtr settings = TConfiguration::Create();
        if (!endPoint.isNull())
            settings->SetString(QStringLiteral("server.end_point"), endPoint);
        if (!key.isNull())
            settings->SetString(QStringLiteral("server.api_key"), key);
        return settings;
    }

    std::unique_ptr<TWmsClient> Client(const QString& suffix = QStringLiteral("/"))
    {
        return std::make_unique<TWmsClient>(Settings(server_.BaseUrl() + suffix));
    }

    // A log that does not exist reads as empty text, the same as one without lines.
    QString WmsLog() const
    {
        QFile file(folder_.filePath(QStringLiteral("wms.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    static QJsonObject BodyJson(const HttpCapturedRequest& request)
    {
        return QJsonDocument::fromJson(request.Body).object();
    }

    static QByteArray Json(const char* text) { return QByteArray(text); }

    QTemporaryDir folder_;
    LoopbackHttpServer server_;
};

inline const char* kProductJson =
    R"({"id": "p-1", "createdAt": "2024-03-05T14:07:09.000Z", "updatedAt": "2024-03-05T14:07:09Z",
        "sku": "000123", "name": "Filtro de óleo", "partNumber": "W712", "gtin14": 7891234567895})";
