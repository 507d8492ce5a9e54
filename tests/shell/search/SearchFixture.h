/*
 * Gives search tests a filled database, a global connection, a settings path and a current
 * company. SetUpTestSuite creates the database, opens the connection on it and then loads known
 * rows through that same connection; TearDownTestSuite undoes the provider, connection and
 * database. The statics are shared by the tests of a suite, so a committed change to a row is seen
 * by the tests that run later. Codes turns an open query into a plain list that a test can
 * compare.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <set>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/kwIBQuery.h"
#include "core/settings/LocalConfig.h"
#include "platform/ib/IBScript.h"
#include "tests/support/TestDatabase.h"

// One database per test program with a handful of mechanics of company "01" (the current one) and
// one of another company, the global connection on it, the
// station settings file and the working folder (where the grid layouts go) in a temporary folder.
class SearchFixture : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        database = new TestDatabase();
        folder = new QTemporaryDir();
        QDir::setCurrent(folder->path());
        // Set just when still empty, so with several suites in one program the first suite's file
        // name stays in force.
        if (ConfigFileName.isEmpty())
            ConfigFileName = QDir(folder->path()).filePath(QStringLiteral("vd_config.ini"));
        TConnection::SetLoginParams(TestDatabase::LoginParams());
        auto connection = std::make_unique<TConnection>();
        connection->SetDatabaseName(database->Path());
        connection->Open();
        SetGlobalConnection(std::move(connection));
        SetCodEmpresaAtualProvider([] { return QVariant(QStringLiteral("01")); });
        // The deletes come first so the suite starts from the same rows whatever the tables held.
        // Company '01' gets codes 1 to 6 and 12, with 4 marked inactive, and code 7 belongs to
        // '02'. The block adds 600 more, 1000 to 1599. Between the two set term lines a statement
        // ends with ^, because the block has semicolons inside.
        TIBScript(Connection().GetDatabase()).ExecuteScript(QStringLiteral(R"(
            delete from MECANICOS;
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) values (1, 'JOAO DA SILVA', 'JOAO', '01', 'F');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) values (2, 'JOSE SANTOS', 'ZE', '01', 'F');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) values (3, 'MARIA SILVA', 'MARIA', '01', 'F');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) values (7, 'ANA SILVA', 'ANINHA', '02', 'F');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) values (4, 'JOAQUIM INATIVO', 'QUIM', '01', 'T');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) values (5, 'PEDRO D''AVILA', 'PEDRINHO', '01', 'F');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) values (6, 'OFICINA 100% BOA', 'CEM', '01', 'F');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) values (12, 'CARLOS', 'CARLAO', '01', 'F');
            set term ^ ;
            execute block as
            declare i integer = 1000;
            begin
              while (i < 1600) do
              begin
                insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO)
                  values (:i, 'ZZ AUXILIAR ' || :i, 'ZZ' || :i, '01', 'F');
                i = i + 1;
              end
            end^
            set term ; ^
            delete from SITUACOES;
            insert into SITUACOES (ID, DESCRICAO) values ('12', 'AGUARDANDO PEÇA');
            insert into SITUACOES (ID, DESCRICAO) values ('3', 'EM EXECUÇÃO');
            insert into SITUACOES (ID, DESCRICAO) values ('7', 'PEÇA ENTREGUE');
            commit;
        )"));
    }

    static void TearDownTestSuite()
    {
        SetCodEmpresaAtualProvider(nullptr);
        // The connection is released before the database it is open on.
        FreeGlobalConnection();
        delete database;
        database = nullptr;
    }

    // The codes of every row of a result, in the result's order.
    static std::vector<int> Codes(TkwIBQuery& query, const QString& field)
    {
        std::vector<int> codes;
        // A query that is not open gives an empty list, the same as a result without rows.
        if (!query.Active())
            return codes;
        for (query.First(); !query.Eof(); query.Next())
            codes.push_back(query.FieldByName(field).AsInteger());
        // Leaves the cursor on the first row, not where the caller had it.
        query.First();
        return codes;
    }

    static inline TestDatabase* database = nullptr;
    static inline QTemporaryDir* folder = nullptr;
};
