/*
 * Prepares what client tests need before each run: a settings file path inside a temporary folder,
 * and seed SQL with a few states, cities and one postal code for the base fixture to use.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/settings/LocalConfig.h"
#include "tests/registers/RegisterFormFixture.h"

// States, cities and postal codes the client checks and the registry fill look at.
class ClientesFormFixture : public RegisterFormFixture {
protected:
    void SetUp() override
    {
        // The station settings in a folder of the run (the registry's address, the IE setting).
        static QTemporaryDir station;
        // Set before the base SetUp, so whatever that reads finds this path. The folder is static:
        // tests in one process share it, and it is removed at exit.
        ConfigFileName = QDir(station.path()).filePath(QStringLiteral("vd_config.ini"));
        RegisterFormFixture::SetUp();
    }

    QString Seed() const override
    {
        // Cities join states by number, as 31 in BELO HORIZONTE matches '31' in MG. Rows come
        // after those they refer to. Adding CONTAGEM would break the registry test that expects it
        // to be unknown.
        return QStringLiteral(R"(
            insert into REGIOES (AUF, ACODUF, ANOMEUF) values ('SP', '35', 'São Paulo');
            insert into REGIOES (AUF, ACODUF, ANOMEUF) values ('RJ', '33', 'Rio de Janeiro');
            insert into REGIOES (AUF, ACODUF, ANOMEUF) values ('MG', '31', 'Minas Gerais');
            insert into REGIOES (AUF, ACODUF, ANOMEUF) values ('EX', '99', 'Exterior');
            insert into CIDADE (ID, CIDADE_COD_IBGE, CIDADE_DESCRICAO, UF_COD_IBGE) values (1, '3550308', 'SÃO PAULO', 35);
            insert into CIDADE (ID, CIDADE_COD_IBGE, CIDADE_DESCRICAO, UF_COD_IBGE) values (2, '3304557', 'RIO DE JANEIRO', 33);
            insert into CIDADE (ID, CIDADE_COD_IBGE, CIDADE_DESCRICAO, UF_COD_IBGE) values (3, '3106200', 'BELO HORIZONTE', 31);
            insert into CIDADE (ID, CIDADE_COD_IBGE, CIDADE_DESCRICAO, UF_COD_IBGE) values (4, '9999999', 'EXTERIOR', 99);
            insert into BAIRRO (BAIRRO_ID, BAIRRO_DESCRICAO, CIDADE_COD_IBGE) values (1, 'BELA VISTA', '3550308');
            insert into CEPS (ACEP, ALOGRADOURO, AUF, BAIRRO_ID, CIDADE_ID, TIPO_ID) values ('01310100', 'PAULISTA', 'SP', 1, 1, null);
        )");
    }
};
