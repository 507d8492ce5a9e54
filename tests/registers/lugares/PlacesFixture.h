/*
 * Gives the place tests a known starting state: SetUp points the settings at an empty temporary
 * file, builds and seeds a database through the other station, and then opens the global
 * connection that the modules use. TearDown frees that connection. A derived fixture that
 * overrides either method has to call the one here, and results are read back with Scalar, apart
 * from the modules being tested.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "tests/support/GlobalConnection.h"
#include "tests/support/OtherStation.h"
#include "tests/support/TestDatabase.h"

// A fresh database per test with a few states, cities, districts and postal codes, the global
// connection on it and the station settings in a temporary folder.
class PlacesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Static, so the tests of one run share the folder; this is why the settings file is
        // removed below, or a setting written by one test would reach the next.
        static QTemporaryDir station;
        ConfigFileName = QDir(station.path()).filePath(QStringLiteral("vd_config.ini"));
        QFile::remove(ConfigFileName);
        database_ = std::make_unique<TestDatabase>();
        // The generators are set past the seeded keys, so the next city gets 11 and cannot collide
        // with rows 1 to 4. The last two postal codes have a street type of 0 and null, for
        // addresses without a type. The final commit makes the rows visible to the connection
        // opened afterwards.
        OtherStationRun(*database_, QStringLiteral(R"(
            insert into REGIOES (AUF, ACODUF, ANOMEUF) values ('SP', '35', 'São Paulo');
            insert into REGIOES (AUF, ACODUF, ANOMEUF) values ('RJ', '33', 'Rio de Janeiro');
            insert into REGIOES (AUF, ACODUF, ANOMEUF) values ('CE', '23', 'Ceará');
            insert into REGIOES (AUF, ACODUF, ANOMEUF) values ('EX', '99', 'Exterior');
            insert into REGIOES (AUF, ANOMEUF) values ('ZZ', 'Sem código');
            insert into CIDADE (ID, CIDADE_COD_IBGE, CIDADE_DESCRICAO, UF_COD_IBGE) values (1, '3550308', 'SÃO PAULO', 35);
            insert into CIDADE (ID, CIDADE_COD_IBGE, CIDADE_DESCRICAO, UF_COD_IBGE) values (2, '3304557', 'RIO DE JANEIRO', 33);
            insert into CIDADE (ID, CIDADE_COD_IBGE, CIDADE_DESCRICAO, UF_COD_IBGE) values (3, '3509502', 'CAMPINAS', 35);
            insert into CIDADE (ID, CIDADE_COD_IBGE, CIDADE_DESCRICAO, UF_COD_IBGE) values (4, '2304400', 'FORTALEZA', 23);
            set generator CIDADES_GEN to 10;
            insert into TIPOS_LOGRAD (ID, TIPO) values (10, 'AVENIDA');
            insert into BAIRRO (BAIRRO_ID, BAIRRO_DESCRICAO, CIDADE_COD_IBGE) values (1, 'BELA VISTA', '3550308');
            insert into BAIRRO (BAIRRO_ID, BAIRRO_DESCRICAO, CIDADE_COD_IBGE) values (2, 'CENTRO', '3509502');
            set generator GEN_BAIRRO_ID to 10;
            insert into CEPS (ACEP, ALOGRADOURO, AUF, BAIRRO_ID, CIDADE_ID, TIPO_ID) values ('01310100', 'PAULISTA', 'SP', 1, 1, 10);
            insert into CEPS (ACEP, ALOGRADOURO, AUF, BAIRRO_ID, CIDADE_ID, TIPO_ID) values ('13010000', 'BARÃO DE JAGUARA', 'SP', 2, 3, 20);
            insert into CEPS (ACEP, ALOGRADOURO, AUF, BAIRRO_ID, CIDADE_ID, TIPO_ID) values ('13010001', 'SEM TIPO', 'SP', 2, 3, 0);
            insert into CEPS (ACEP, ALOGRADOURO, AUF, BAIRRO_ID, CIDADE_ID, TIPO_ID) values ('13010002', 'TIPO NULO', 'SP', 2, 3, null);
            commit;
        )"));
        OpenGlobalConnection(*database_);
    }

    // Runs before the fixture is destroyed, so the connection is gone before database_ releases
    // the database under it.
    void TearDown() override { FreeGlobalConnection(); }

    QVariant Scalar(const QString& sql) const { return OtherStationScalar(*database_, sql); }

    std::unique_ptr<TestDatabase> database_;
};
