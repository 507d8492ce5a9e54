#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

#include <memory>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "tests/support/GlobalConnection.h"
#include "tests/support/OtherStation.h"
#include "tests/support/TestDatabase.h"

// A fresh database with company 1's parameters and two stations, the global Connection open on it,
// company 1 and user 7 as the current ones, and an empty station settings file.
class ParamsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        static QTemporaryDir stationDir;
        ASSERT_TRUE(stationDir.isValid());
        ConfigFileName = stationDir.filePath(QStringLiteral("vd_config.ini"));
        WriteStation(QByteArray());

        database_ = std::make_unique<TestDatabase>();
        Run(QStringLiteral(R"(
            insert into TABPARAM (ACODEMPRESA, COD_CLIENTE, TEMA_SISTEMA, AMBIENTE, NFCE_AMBIENTE,
              ASITUACAO1, ASITUACAO2, ASITUACAO3, ASITUACAO4, ASITUACAO5, END_POINT_WMS, API_KEY_WMS)
              values ('1', 22, 1, 1, 2, 'Sustado', 'Extraviado', 'Renegociado', 'Em Acordo', 'Baixado',
                      'https://wms.local/api', 'chave-1');
            insert into ESTACOES (ID, SETOR_ID, ULT_CUPOM_NF) values (1, 4, 0);
            insert into ESTACOES (ID, SETOR_ID, ULT_CUPOM_NF) values (2, 9, 0);
            commit;
        )"));

        OpenGlobalConnection(*database_);

        SetCodEmpresaAtualProvider([] { return QVariant(1); });
        SetCodUsuarioAtualProvider([] { return QVariant(7); });
    }

    void TearDown() override
    {
        FreeGlobalConfig();
        FreeGlobalConnection();
        SetCodEmpresaAtualProvider(nullptr);
        SetCodUsuarioAtualProvider(nullptr);
    }

    static void WriteStation(const QByteArray& text)
    {
        QFile file(ConfigFileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // A script run and committed on a connection of its own, as another station would.
    void Run(const QString& script) const { OtherStationRun(*database_, script); }

    // The first column of the first row, as another station sees it; invalid when no row.
    QVariant Scalar(const QString& sql) const { return OtherStationScalar(*database_, sql); }

    std::unique_ptr<TestDatabase> database_;
};
