/*
 * Prepares what the register search tests share: a filled database, a global connection, a
 * settings file and helpers that work a search dialog the way a user would. The suite set-up
 * builds these in order, since the script that inserts the rows runs through the global
 * connection, and the tear-down closes the connection before the database goes. A test usually
 * gets a dialog from Shown, runs a search with Find and reads the outcome with Column. Rows and
 * settings are static and live for the whole suite, so what one test writes there is seen by the
 * next.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "core/connection/Connection.h"
#include "core/connection/kwIBQuery.h"
#include "core/settings/LocalConfig.h"
#include "platform/ib/IBScript.h"
#include "shell/controls/CustomEdit.h"
#include "shell/search/fmDlgPesquisa.h"
#include "tests/support/GlobalConnection.h"
#include "tests/support/TestDatabase.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// One database per test program with a few rows in each register the searches read, the global
// connection on it and the station settings and grid layouts in a temporary folder.
class RegisterSearchFixture : public ::testing::Test {
public:
    // GoogleTest calls this once before the first test of the suite, not before each one. The
    // tests therefore count on the rows below staying as inserted, and a test that changed them
    // would alter the results of those that run later.
    static void SetUpTestSuite()
    {
        database = new TestDatabase();
        folder = new QTemporaryDir();
        // The current folder belongs to the whole process, so files opened by a relative path from
        // here on land in the temporary folder and not where the program was started.
        QDir::setCurrent(folder->path());
        // The ini path is absolute, so these settings would still be found if the current folder
        // changed later.
        settings = new TLocalConfig(QDir(folder->path()).filePath(QStringLiteral("vd_config.ini")));
        // Connection() in the next statement is the global one, so it must be open on the new
        // database before the script can run.
        OpenGlobalConnection(*database);
        // The rows are chosen so that each filter has something to leave out. Clients 1 to 4 each
        // have a different TIPO_CADASTRO, and client 5 and supplier 4 are inactive. Client 8
        // carries notes of 12011 characters: 12000 from lpad and 11 from the ending. Due dates
        // count from current_date, so client 6's bills stay in the past and client 7's in the
        // future whatever day the tests run. Doubled apostrophes store a single one, as in
        // D'ALMEIDA. A new row may show up in the expected lists of several tests.
        TIBScript(Connection().GetDatabase()).ExecuteScript(QStringLiteral(R"(
            insert into FORMAS_PGTO (CODIGO, DESCRICAO) values ('01', 'DINHEIRO');
            insert into CLIENTE (ACODCLIENTE, ANOME, AAPELIDO, ATIPO, ACPF, ACGC, TIPO_CADASTRO, LINATIVO, AFONE, ACELULAR,
                                 AENDERECO, ACONTATO, PAGAMENTO, OBSERVACOES)
              values (1, 'JOAO DA SILVA', 'JOAOZINHO', 'F', '12345678901', '', 'N', 'F', '1133334444', '11999990000',
                      'RUA DAS FLORES', 'MARIA', '01', 'PAGA EM DIA E PREFERE PECAS ORIGINAIS');
            insert into CLIENTE (ACODCLIENTE, ANOME, AAPELIDO, ATIPO, ACGC, TIPO_CADASTRO, LINATIVO)
              values (2, 'MERCADO SOL LTDA', 'SOL', 'J', '11222333000181', 'C', 'F');
            insert into CLIENTE (ACODCLIENTE, ANOME, ATIPO, TIPO_CADASTRO, LINATIVO) values (3, 'PEDRO D''AVILA', 'F', 'Q', 'F');
            insert into CLIENTE (ACODCLIENTE, ANOME, ATIPO, TIPO_CADASTRO, LINATIVO) values (4, 'CARTOES BRASIL', 'J', 'A', 'F');
            insert into CLIENTE (ACODCLIENTE, ANOME, ATIPO, TIPO_CADASTRO, LINATIVO) values (5, 'ANTONIO INATIVO', 'F', 'N', 'T');
            insert into CLIENTE (ACODCLIENTE, ANOME, ATIPO, TIPO_CADASTRO, LINATIVO) values (6, 'JOSE ATRASADO', 'F', 'N', 'F');
            insert into CLIENTE (ACODCLIENTE, ANOME, ATIPO, TIPO_CADASTRO, LINATIVO) values (7, 'JOANA EM DIA', 'F', 'N', 'F');
            insert into CLIENTE (ACODCLIENTE, ANOME, ATIPO, TIPO_CADASTRO, LINATIVO, OBSERVACOES)
              values (8, 'ZULMIRA NOTAS LONGAS', 'F', 'N', 'F', lpad('', 12000, 'NOTA ') || ' FROTA AZUL');
            insert into CONTAS (ID, NOME, CLIENTE_ID, BLOQUEADA) values (1, 'CONTA JOSE', 6, 'T');
            insert into CONTAS (ID, NOME, CLIENTE_ID, BLOQUEADA) values (2, 'CONTA JOANA', 7, 'F');
            insert into CONTASRECEBER (ID, CLIENTE_ID, DATA_VENCTO, STATUS) values (1, 6, current_date - 10, 'A');
            insert into CONTASRECEBER (ID, CLIENTE_ID, DATA_VENCTO, STATUS) values (2, 6, current_date - 3, 'B');
            insert into CONTASRECEBER (ID, CLIENTE_ID, DATA_VENCTO, STATUS) values (3, 7, current_date + 10, 'A');

            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, AFANTASIA, ATIPOCADASTRO, ACGC, ACPF, LINATIVO, ATIPO)
              values (1, 'AUTO PECAS ALFA', 'ALFA', 'F', '22333444000155', '', 'F', 'J');
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, AFANTASIA, ATIPOCADASTRO, LINATIVO) values (2, 'FABRICA MOTORES', 'MOTORES', 'B', 'F');
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, AFANTASIA, ATIPOCADASTRO, LINATIVO) values (3, 'TRANSPORTES RAPIDO', 'RAPIDO', 'T', 'F');
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, AFANTASIA, ATIPOCADASTRO, LINATIVO) values (4, 'TRANSPORTES PARADOS', 'PARADOS', 'T', 'T');
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, AFANTASIA, ATIPOCADASTRO, ACPF, LINATIVO) values (5, 'REPRESENTACOES SUL', 'SUL', 'R', '98765432100', 'F');
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, AFANTASIA, ATIPOCADASTRO, LINATIVO)
              values (6, 'AUTO ELETRICA D''ALMEIDA COMERCIO DE PECAS E SERVICOS SA', 'ALMEIDA', 'F', 'F');

            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, INATIVO, TIPO) values (1, 'SUPERVISOR', 'F', 'U');
            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, INATIVO, TIPO) values (2, 'FERNANDA', 'F', 'U');
            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, INATIVO, TIPO) values (3, 'ANTIGO', 'T', 'U');
            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, INATIVO, TIPO) values (10, 'BALCAO', 'F', 'G');

            insert into VENDEDORES (ACODVENDEDOR, ANOME, AAPELIDO, ATIPO_VENDEDOR, INATIVO) values (1, 'CARLOS VENDEDOR', 'CARLAO', 'V', 'F');
            insert into VENDEDORES (ACODVENDEDOR, ANOME, AAPELIDO, ATIPO_VENDEDOR, INATIVO, ACODCORRETOR) values (2, 'FERNANDA', 'FE', 'V', 'F', 9);
            insert into VENDEDORES (ACODVENDEDOR, ANOME, AAPELIDO, ATIPO_VENDEDOR, INATIVO) values (3, 'CORRETOR JOSE', 'ZE', 'C', 'F');
            insert into VENDEDORES (ACODVENDEDOR, ANOME, AAPELIDO, ATIPO_VENDEDOR, INATIVO) values (4, 'VENDEDOR INATIVO', 'VI', 'V', 'T');

            insert into REGIOES (AUF, ACODUF, ANOMEUF) values ('SP', '35', 'São Paulo');
            insert into REGIOES (AUF, ACODUF, ANOMEUF) values ('RJ', '33', 'Rio de Janeiro');
            insert into CIDADE (ID, CIDADE_COD_IBGE, CIDADE_DESCRICAO, UF_COD_IBGE) values (1, '3550308', 'SÃO PAULO', 35);
            insert into CIDADE (ID, CIDADE_COD_IBGE, CIDADE_DESCRICAO, UF_COD_IBGE) values (2, '3509502', 'CAMPINAS', 35);
            insert into CIDADE (ID, CIDADE_COD_IBGE, CIDADE_DESCRICAO, UF_COD_IBGE) values (3, '3304557', 'RIO DE JANEIRO', 33);
            insert into BAIRRO (BAIRRO_ID, BAIRRO_DESCRICAO, CIDADE_COD_IBGE) values (1, 'BELA VISTA', '3550308');
            insert into BAIRRO (BAIRRO_ID, BAIRRO_DESCRICAO, CIDADE_COD_IBGE) values (2, 'CENTRO', '3509502');
            insert into BAIRRO (BAIRRO_ID, BAIRRO_DESCRICAO, CIDADE_COD_IBGE) values (3, 'COPACABANA', '3304557');
            insert into TIPOS_LOGRAD (ID, TIPO) values (21, 'AVENIDA');
            insert into CEPS (ACEP, ALOGRADOURO, AUF, BAIRRO_ID, TIPO_ID) values ('01310100', 'PAULISTA', 'SP', 1, 21);
            insert into CEPS (ACEP, ALOGRADOURO, AUF, BAIRRO_ID, TIPO_ID) values ('01310200', 'AUGUSTA', 'SP', 1, 20);
            insert into CEPS (ACEP, ALOGRADOURO, AUF, BAIRRO_ID, TIPO_ID) values ('13010000', 'FRANCISCO GLICERIO', 'SP', 2, 21);
            insert into CEPS (ACEP, ALOGRADOURO, AUF, BAIRRO_ID, TIPO_ID, ACOMPLEMENT) values ('22010000', 'ATLANTICA', 'RJ', 3, 21, 'LADO PAR');

            insert into VEICULOS_TIPOS (ID, ADESCRICAO, FABRICANTE_ID) values (1, 'HATCH', 2);
            insert into VEICULOS_TIPOS (ID, ADESCRICAO) values (2, 'SEDAN');
            insert into VEICULOS_TIPOS (ID, ADESCRICAO, FABRICANTE_ID) values (3, 'CAMINHAO', 1);
            insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA, MODELO, NUM_CHASSI, TIPO_COMBUSTIVEL, ANO)
              values (1, 1, 1, 'ABC1234', 'GOL', '9BWZZZ377VT004251', 'G', '2010');
            insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA, MODELO, NUM_CHASSI, TIPO_COMBUSTIVEL, ANO)
              values (2, 2, 2, 'XYZ9876', 'CIVIC', '2HGES16', 'T', '2018');
            insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA, MODELO, NUM_CHASSI, TIPO_COMBUSTIVEL, ANO)
              values (3, 6, 3, 'ABD5555', 'CARGO', '9BM', 'Z', '2001');

            insert into CLASSES (ACODCLASSE, ADESCRICAO) values (1, 'FILTROS');
            insert into CLASSES (ACODCLASSE, ADESCRICAO) values (2, 'FREIOS');
            insert into CLASSES (ACODCLASSE, ADESCRICAO) values (12, 'OLEOS');
            insert into SITUACOES (ID, DESCRICAO) values ('01', 'AGUARDANDO PEÇA');
            insert into SITUACOES (ID, DESCRICAO) values ('02', 'EM EXECUÇÃO');
            insert into ORCAMENTOS_MODELOS (ID, ADESCRICAO) values (1, 'REVISAO 10000 KM');
            insert into ORCAMENTOS_MODELOS (ID, ADESCRICAO) values (2, 'TROCA DE OLEO');
            commit;
        )"));
    }

    // Runs once, after the last test of the suite. The dialogs are locals of the tests, so they
    // are gone before the settings they point to.
    static void TearDownTestSuite()
    {
        // The connection is open on the test database, so it is released first, while that
        // database still exists.
        FreeGlobalConnection();
        delete settings;
        // Nulling the pointer makes a late use hit null instead of freed memory.
        settings = nullptr;
        delete database;
        database = nullptr;
    }

    // A dialog on screen (offscreen), with this program's station settings.
    template <class T>
    static std::unique_ptr<T> Shown()
    {
        // The caller owns the dialog and so decides how long its window and query live.
        auto dialog = std::make_unique<T>();
        // Settings are handed over before show, so whatever the dialog reads from them while
        // opening already comes from the temporary ini file.
        dialog->Settings = settings;
        dialog->show();
        // Qt sends shortcuts to the active window, and with no user to click on the dialog it is
        // made active by hand.
        QApplication::setActiveWindow(dialog.get());
        return dialog;
    }

    // Runs one search as a user would: pick the field, type the text, start the search. The
    // meaning of campo depends on the dialog: 1 is the name for clients but the plate for
    // vehicles. An empty text is searched too, and whatever Search throws goes on to the caller.
    static void Find(TfrmDlgPesquisa& dialog, int campo, const QString& text)
    {
        dialog.SetCampo(campo);
        // The field change is handled before the text goes in, so the limit that belongs to the
        // field already applies when setText runs. The other way round, the text would be entered
        // under the previous field's rules.
        dialog.FieldChanged();
        dialog.edtWhat->setText(text);
        dialog.Search();
    }

    // One column of every row of the result, in the result's order.
    static QStringList Column(TkwIBQuery& query, const QString& field)
    {
        QStringList values;
        // A query that is not open gives an empty list, the same as a search that found no row, so
        // an empty result alone does not prove that the statement ran.
        if (!query.Active())
            return values;
        // This moves the dialog's own query, not a copy, so its current row changes during the
        // loop. Values are trimmed, which drops the blanks that pad fixed-length columns.
        for (query.First(); !query.Eof(); query.Next())
            values << query.FieldByName(field).AsString().trimmed();
        // Back to the first row, so that the caller can read other fields of it right after. The
        // postal code test does this with ALOGRADOURO.
        query.First();
        return values;
    }

    // GoogleTest makes a new fixture object for each test, so what has to outlast a test is
    // static. The pointers are null until the suite is set up.
    static inline TestDatabase* database = nullptr;
    static inline QTemporaryDir* folder = nullptr;
    static inline TLocalConfig* settings = nullptr;
};
