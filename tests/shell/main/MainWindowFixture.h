/*
 * Sets up what a main window test runs on and takes it down again. Start must come first: it
 * writes the station file, fills a new database, opens the global connection, creates the global
 * configuration and installs the session callbacks. Window then makes the main window on its first
 * call and returns the same one afterwards. TearDown goes the other way, window first, so that no
 * window outlives the globals. The station directory is static and serves all tests of the
 * process.
 */
#pragma once

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/permissions/Permissao.h"
#include "core/permissions/Permissoes.h"
#include "core/settings/LocalConfig.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/fmMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/OtherStation.h"

// A fresh database with the company's parameters of a given customer edition, the global
// Connection and Config on it, station 3, and the session of a user holding the given rights.
class MainWindowFixture : public ::testing::Test {
protected:
    void Start(int codCliente, const QStringList& direitos, const QString& sigla = QStringLiteral("ACM"))
    {
        // The process-wide station settings keep the first file they were made on.
        static QTemporaryDir stationDir_;
        ASSERT_TRUE(stationDir_.isValid());
        ConfigFileName = stationDir_.filePath(QStringLiteral("vd_config.ini"));
        QFile station(ConfigFileName);
        ASSERT_TRUE(station.open(QIODevice::WriteOnly | QIODevice::Truncate));
        station.write("[Estacao]\r\nID=3\r\n");
        station.close();

        database_ = std::make_unique<TestDatabase>();
        {
            // This connection lives in its own block, so it is closed and gone before the global
            // one opens. The script's own commit is what lets the second connection see the row.
            auto db = database_->Connect();
            TIBScript(db.get()).ExecuteScript(QStringLiteral(
                "insert into TABPARAM (ACODEMPRESA, COD_CLIENTE, OBSGARANTIA_OS) values ('1', %1, 'Garantia de 90 dias');\n"
                "commit;").arg(codCliente));
            db->Close();
        }
        TConnection::SetLoginParams(TestDatabase::LoginParams());
        DatabaseServer.clear();
        DatabasePath = database_->Path();
        auto connection = std::make_unique<TConnection>();
        connection->SetDatabaseName(database_->Path());
        connection->Open();
        // Ownership passes to the global holder; FreeGlobalConnection in TearDown ends it.
        SetGlobalConnection(std::move(connection));
        CreateGlobalConfig();

        for (const QString& codigo : direitos)
            permissoes_.Add(TPermissao::Create(codigo, QString(), TPermissao::MaskAcessar()));
        // The callbacks capture this and look at permissoes_ when they are called, so a test can
        // change the rights after Start. TearDown puts an empty session in their place before the
        // fixture goes.
        SetMainWindowSession({
            [] { return QStringLiteral("AUTO CENTER MODELO LTDA"); },
            [sigla] { return sigla; },
            [] { return QStringLiteral("FERNANDA"); },
            [this](const QString& codigo) { return permissoes_.CanAcessar(codigo); },
        });
    }

    void TearDown() override
    {
        window_.reset();
        FormRegistry().Clear();
        SetMainWindowSession({});
        FreeGlobalConfig();
        FreeGlobalConnection();
    }

    TfrmMain& Window()
    {
        if (!window_) {
            window_ = std::make_unique<TfrmMain>();
            // frmMain only points at the window; window_ owns it.
            frmMain = window_.get();
            window_->show();
            window_->activateWindow();
            // Shortcuts need an active window, so simulated function keys depend on this.
            QApplication::setActiveWindow(window_.get());
        }
        return *window_;
    }

    // A value as another station sees it.
    QVariant Scalar(const QString& sql) const
    {
        return OtherStationScalar(*database_, sql);
    }

    std::unique_ptr<TestDatabase> database_;
    TPermissoes permissoes_;
    std::unique_ptr<TfrmMain> window_;
};
