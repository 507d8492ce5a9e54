/*
 * Gives the customer situation tests one seeded database per suite, together with the global
 * objects the dialogs and the report read: connection, configuration, users, current company and
 * current date. Suite setup builds them in dependency order and suite teardown releases them.
 * Before each test the logged user and the history limit are put back, since tests change both.
 * The rows themselves are not restored between tests, so a test that adds some affects the ones
 * that run after it in the same suite. Expected totals in the tests come straight from the seeded
 * amounts and from the fixed date.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "platform/ib/IBScript.h"
#include "registers/situacaocliente/SituacaoClienteTextos.h"
#include "shell/users/dmUsuarios.h"
#include "tests/support/GlobalConnection.h"
#include "tests/support/TestDatabase.h"

// One shop on 15/03/2026: client 1 with titles paid on time, late, due today, overdue (more than
// one grid page), sale documents of four months with their payments and items, pending orders and
// an account; client 2 without documents, account or CPF/CNPJ; client 3 the other party of a
// cheque. User 1 has the three situation rights, user 2 none.
class SituacaoClienteFixture : public ::testing::Test {
public:
    // The seeded due dates are chosen around this day, for example 05/03 for a title ten days
    // late. Moving it changes the days late, the interest and the set of months shown, so the seed
    // and the expected values have to move with it.
    static inline const QDate Hoje = QDate(2026, 3, 15);

    // The connection must be open before the script runs, and the seed is committed before the
    // configuration and the users are created, so that whatever they read finds the rows. The
    // company provider returns the same '1' that the seeded rows carry.
    static void SetUpTestSuite()
    {
        database = new TestDatabase();
        ConfigFileName = QDir(Folder().path()).filePath(QStringLiteral("vd_config.ini"));
        OpenGlobalConnection(*database);
        SetCodEmpresaAtualProvider([] { return QVariant(QStringLiteral("1")); });
        // Pins the date used for the situation, so days late and interest stay the same whenever
        // the tests run. Anything computed by the database server still follows the server's own
        // date.
        SetHojeSituacaoProvider([] { return Hoje; });
        TIBScript(Connection().GetDatabase()).ExecuteScript(Seed() + QStringLiteral("\ncommit;"));
        CreateGlobalConfig();
        SetGlobalUsuarios(std::make_unique<TUsuarios>());
    }

    // Users and configuration go before the connection, and the database goes last, once nothing
    // is connected to it through the globals. The two providers are process-wide, so they are
    // cleared to keep the fixed company and date out of other suites.
    static void TearDownTestSuite()
    {
        FreeGlobalUsuarios();
        FreeGlobalConfig();
        FreeGlobalConnection();
        SetHojeSituacaoProvider(nullptr);
        SetCodEmpresaAtualProvider(nullptr);
        delete database;
    }

    // Tests log on as user 2 or lower the limit to 3. Both settings outlive a test, so each one
    // starts again from user 1 and a limit above the number of seeded sale documents.
    void SetUp() override
    {
        LogOn(1);
        SetLimiteHistorico(10);
    }

    // ASSERT_TRUE can only be used in a function that returns void, which is why the result is not
    // handed back to the caller.
    static void LogOn(int usuario) { ASSERT_TRUE(Usuarios().OpenByKey(usuario)); }

    // Largest number of purchase documents shown in the history. A dialog or report opened
    // afterwards uses the new value.
    static void SetLimiteHistorico(int limite)
    {
        GetLocalConfig().WriteInteger(QStringLiteral("performance.max_reg_hist_cli_compras"), limite);
    }

    // Builds the script without a commit; suite setup adds it. Client 1 has titles 2 and 3 still
    // to fall due (50 + 70 = 120), title 4 paid two days early (80) and title 5 paid ten days late
    // (90). Titles 1 and 6 and the twelve added by the loop make 14 overdue ones. Title 7 belongs
    // to client 3 but names client 1 as issuer of the cheque, and the first title of the loop is
    // the reverse case.
    static QString Seed()
    {
        // Sale documents 1 to 4 hold 100, 200, 300 and 400 in consecutive months from December to
        // March, which gives an average of 250. The others are there to be told apart: 5 is
        // cancelled, 6 falls in November, 7 is a purchase and 8 is returned. Document 3 is paid in
        // two forms, document 2 with form 80, and document 4 has a second payment of zero. Of the
        // five orders, those with status 'B' and 'C' are not pending. Product P1 is sold twice (2
        // + 3) and P2 once, on a document without an order.
        QString script = QStringLiteral(R"(
insert into TABPARAM (ACODEMPRESA, NJUROSMORA, NPERCMULTA, ASITUACAO1, ASITUACAO2, ASITUACAO3, ASITUACAO4, ASITUACAO5)
  values ('1', 3, 2, 'EM COBRANCA', 'RENEGOCIADO', 'PERDIDO', 'SUSTADO', 'OUTROS');
insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, LSUPERVISOR, ACODEMPRESA, TIPO) values (1, 'GERENTE', 'F', '1', 'U');
insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, LSUPERVISOR, ACODEMPRESA, TIPO) values (2, 'BALCAO', 'F', '1', 'U');
insert into TABPERM (ACODUSUARIO, ACODPROGRAMA, LACESSAR) values (1, 'VER_FONECEL_CLI', 'T');
insert into TABPERM (ACODUSUARIO, ACODPROGRAMA, LACESSAR) values (1, 'ABA_FINAC_STCLI', 'T');
insert into TABPERM (ACODUSUARIO, ACODPROGRAMA, LACESSAR) values (1, 'ABA_CP_FP_STCLI', 'T');
insert into VENDEDORES (ACODVENDEDOR, ACODEMPRESA, ANOME, AAPELIDO) values (7, '1', 'CARLOS ALBERTO', 'CARLAO');
insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL) values (4, 'TRANSPORTES RAPIDO LTDA');
insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, AAPELIDO, ATIPO, ACPF, ARG, AFONE, AFAX, ACELULAR, AEMAIL,
    EMAIL_NFE, CRT, LORGAO_PUB, DCADASTRO, DNASCIMENTO, AENDERECO, NNUMERO, ABAIRRO, ACIDADE, AUF, ACEP,
    TIPO_CADASTRO, CLASSE_ABC, VENDEDOR_ID, TRANSPORTADORA_ID, OBSERVACOES)
  values (1, '1', 'JOAO <b>DA SILVA', 'JOAOZINHO', 'F', '52998224725', '1234567', '1133334444', '1133335555',
    '11988887777', 'joao@exemplo.com.br', 'nfe@exemplo.com.br', '1', 'T', '2020-05-02', '1980-07-20', 'RUA DAS FLORES', 12,
    'CENTRO', 'CAMPINAS', 'SP', '13010000', 'N', 'B', 7, 4, 'Paga sempre <c=$0000FF> no dia 10');
insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO) values (2, '1', 'MARIA SEM DOCUMENTO', 'F');
insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO, TIPO_CADASTRO) values (3, '1', 'PEDRO EMITENTE', 'F', 'Q');
insert into CREDITOS (ID, CPF_CNPJ, VR_SALDO) values (1, '52998224725', 150);
insert into CREDITOS (ID, CPF_CNPJ, VR_SALDO) values (2, '', 500);
insert into CONTAS (ID, NOME, CLIENTE_ID, LIMITE, SALDO, CHECK_LIMITE, BLOQUEADA, PERMITE_SALDO_NEGAT, MOTIVO, DATACRIACAO, DATA_ULT_MOV)
  values (1, 'JOAO DA SILVA', 1, 1000, 250, 'T', 'F', 'F', 'SEM MOTIVO', '2020-05-02', '2026-03-01');
insert into CONTASRECEBER (ID, DOCUMENTO, DESDOBRAMENTO, CLIENTE_ID, DATA_EMISSAO, DATA_VENCTO, DATA_VENCTO_REAL, VALOR_NOMINAL, STATUS, TIPO_DOC, PEDIDO_ID, OBSERVACAO)
  values (1, 'DUP-100', 1, 1, '2026-02-05', '2026-03-05', '2026-03-05', 100, 'A', 'B', 10, 'DEZ DIAS');
insert into CONTASRECEBER (ID, DOCUMENTO, DESDOBRAMENTO, CLIENTE_ID, DATA_EMISSAO, DATA_VENCTO, DATA_VENCTO_REAL, VALOR_NOMINAL, STATUS, TIPO_DOC)
  values (2, 'DUP-200', 1, 1, '2026-02-15', '2026-03-15', '2026-03-15', 50, 'A', 'B');
insert into CONTASRECEBER (ID, DOCUMENTO, DESDOBRAMENTO, CLIENTE_ID, DATA_EMISSAO, DATA_VENCTO, DATA_VENCTO_REAL, VALOR_NOMINAL, STATUS, TIPO_DOC)
  values (3, 'DUP-300', 1, 1, '2026-02-25', '2026-03-25', '2026-03-25', 70, 'A', 'B');
insert into CONTASRECEBER (ID, DOCUMENTO, DESDOBRAMENTO, CLIENTE_ID, DATA_VENCTO, DATA_VENCTO_REAL, DATA_PGTO, VALOR_NOMINAL, VALOR_PAGO, STATUS)
  values (4, 'DUP-400', 1, 1, '2026-02-10', '2026-02-10', '2026-02-08', 80, 80, 'B');
insert into CONTASRECEBER (ID, DOCUMENTO, DESDOBRAMENTO, CLIENTE_ID, DATA_VENCTO, DATA_VENCTO_REAL, DATA_PGTO, VALOR_NOMINAL, VALOR_PAGO, STATUS)
  values (5, 'DUP-500', 1, 1, '2026-02-10', '2026-02-10', '2026-02-20', 90, 90, 'B');
insert into CONTASRECEBER (ID, DOCUMENTO, DESDOBRAMENTO, CLIENTE_ID, DATA_EMISSAO, DATA_VENCTO, DATA_VENCTO_REAL, VALOR_NOMINAL, VALOR_PAGO, STATUS, TIPO_DOC)
  values (6, 'DUP-600', 2, 1, '2026-01-13', '2026-02-13', '2026-02-13', 200, 20, 'A', 'D');
insert into CONTASRECEBER (ID, DOCUMENTO, DESDOBRAMENTO, CLIENTE_ID, EMIT_CHQ_ID, DATA_VENCTO, DATA_VENCTO_REAL, VALOR_NOMINAL, STATUS, TIPO_DOC, CHEQUE_NO)
  values (7, 'CHQ-700', 1, 3, 1, '2026-03-16', '2026-03-16', 40, 'A', 'C', '000123');
insert into TIPOS_NOTA (ID, DESCRICAO, ATIPO) values (1, 'VENDA', '01');
insert into TIPOS_NOTA (ID, DESCRICAO, ATIPO) values (2, 'COMPRA', '02');
insert into FORMAS_PGTO (CODIGO, DESCRICAO) values ('01', 'DINHEIRO');
insert into FORMAS_PGTO (CODIGO, DESCRICAO) values ('02', 'CARTAO');
insert into FORMAS_PGTO (CODIGO, DESCRICAO) values ('03', 'PIX');
insert into FORMAS_PGTO (CODIGO, DESCRICAO) values ('80', 'CREDITO LOJA');
insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, AREFERENCIA, ACODBARRAS)
  values (1, 'P1', 'FILTRO DE OLEO', 'UN', '1', 'FO-1', '7890000000011');
insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, AREFERENCIA)
  values (2, 'P2', 'PASTILHA DE FREIO', 'JG', '1', 'PF-2');
insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VENDEDOR_ID, VALORPEDIDO, FORMAPGTO)
  values (10, 501, 'V', 'B', '2026-02-01 10:00:00', 1, 'JOAO DA SILVA', 7, 300, '01');
insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VENDEDOR_ID, VALORPEDIDO, FORMAPGTO, OBSERVACAO)
  values (11, 502, 'O', 'A', '2026-03-10 09:00:00', 1, 'JOAO DA SILVA', 7, 29, '02', 'ORCAMENTO');
insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VENDEDOR_ID, VALORPEDIDO, LFATURADO)
  values (12, 503, 'V', 'P', '2026-03-12 09:00:00', 1, 'JOAO DA SILVA', 7, 45, 'T');
insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VALORPEDIDO)
  values (13, 504, 'R', 'I', '2026-03-14 09:00:00', 1, 'JOAO DA SILVA', 60);
insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VALORPEDIDO)
  values (14, 505, 'X', 'C', '2026-03-14 10:00:00', 1, 'JOAO DA SILVA', 70);
insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, ACRESCIMO_DESCONTO, DESCONTO)
  values (1, 11, 'P1', 2, 10, 'D', 10);
insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, ACRESCIMO_DESCONTO, DESCONTO)
  values (2, 11, 'P2', 1, 10, 'A', 10);
insert into NOTAS (ID, TIPO, TIPO_NOTA_ID, ASTATUS, MODELO, DOCUMENTO, DVENDA, ACODCLIENTE, VALOR_CONTABIL)
  values (1, 'S', 1, 'E', '55', 1001, '2025-12-10 10:00:00', 1, 100);
insert into NOTAS (ID, TIPO, TIPO_NOTA_ID, ASTATUS, MODELO, DOCUMENTO, DVENDA, ACODCLIENTE, VALOR_CONTABIL)
  values (2, 'S', 1, 'T', '01', 1002, '2026-01-10 10:00:00', 1, 200);
insert into NOTAS (ID, TIPO, TIPO_NOTA_ID, ASTATUS, MODELO, DOCUMENTO, DVENDA, ACODCLIENTE, VALOR_CONTABIL, PEDIDO_ID)
  values (3, 'S', 1, 'E', '37', 1003, '2026-02-10 10:00:00', 1, 300, 10);
insert into NOTAS (ID, TIPO, TIPO_NOTA_ID, ASTATUS, MODELO, DOCUMENTO, DVENDA, ACODCLIENTE, VALOR_CONTABIL, PEDIDO_ID)
  values (4, 'S', 1, 'E', '00', 1004, '2026-03-10 10:00:00', 1, 400, 10);
insert into NOTAS (ID, TIPO, TIPO_NOTA_ID, ASTATUS, MODELO, DOCUMENTO, DVENDA, ACODCLIENTE, VALOR_CONTABIL)
  values (5, 'S', 1, 'C', '55', 1005, '2026-03-11 10:00:00', 1, 50);
insert into NOTAS (ID, TIPO, TIPO_NOTA_ID, ASTATUS, MODELO, DOCUMENTO, DVENDA, ACODCLIENTE, VALOR_CONTABIL)
  values (6, 'S', 1, 'E', '55', 1006, '2025-11-30 10:00:00', 1, 1000);
insert into NOTAS (ID, TIPO, TIPO_NOTA_ID, ASTATUS, MODELO, DOCUMENTO, DVENDA, ACODCLIENTE, VALOR_CONTABIL)
  values (7, 'E', 2, 'E', '55', 1007, '2026-03-12 10:00:00', 1, 25);
insert into NOTAS (ID, TIPO, TIPO_NOTA_ID, ASTATUS, MODELO, DOCUMENTO, DVENDA, ACODCLIENTE, VALOR_CONTABIL)
  values (8, 'S', 1, 'D', '55', 1008, '2026-03-13 10:00:00', 1, 60);
insert into NOTAS_PGTOS (ID, NOTA_ID, FORMAPGTO, VALOR) values (1, 1, '01', 100);
insert into NOTAS_PGTOS (ID, NOTA_ID, FORMAPGTO, VALOR) values (2, 2, '80', 200);
insert into NOTAS_PGTOS (ID, NOTA_ID, FORMAPGTO, VALOR) values (3, 3, '01', 150);
insert into NOTAS_PGTOS (ID, NOTA_ID, FORMAPGTO, VALOR) values (4, 3, '02', 150);
insert into NOTAS_PGTOS (ID, NOTA_ID, FORMAPGTO, VALOR) values (5, 4, '02', 400);
insert into NOTAS_PGTOS (ID, NOTA_ID, FORMAPGTO, VALOR) values (6, 4, '03', 0);
insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, NQTDE, NPRECO) values (1, 3, 'P1', 2, 50);
insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, NQTDE, NPRECO) values (2, 4, 'P1', 3, 50);
insert into NOTAS_ITEMS (ID, NOTA_ID, ACODPRODUTO, NQTDE, NPRECO) values (3, 1, 'P2', 1, 100);
)");
        // Twelve more overdue titles, one day late: the overdue grid runs past its first page.
        for (int i = 0; i < 12; ++i)
            script += QStringLiteral("insert into CONTASRECEBER (ID, DOCUMENTO, DESDOBRAMENTO, CLIENTE_ID, EMIT_CHQ_ID, DATA_VENCTO, "
                                     "DATA_VENCTO_REAL, VALOR_NOMINAL, STATUS, TIPO_DOC) values (%1, 'CHQ-%1', 1, 1, %2, "
                                     "'2026-03-14', '2026-03-14', 10, 'A', 'C');\n")
                          .arg(100 + i)
                          .arg(i == 0 ? QStringLiteral("3") : QStringLiteral("null"));
        // The loop's ids run from 100 to 111, clear of the rows above. The first argument fills
        // both places marked %1, so the id and the document number always match.
        return script;
    }

    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite. It is static
    // because those two functions run without a test object.
    static inline TestDatabase* database = nullptr;
    // One folder for every suite of the executable: the station settings are made once per process.
    static QTemporaryDir& Folder()
    {
        // Created on the first call and removed when the process ends, so every suite gets the
        // same path for the settings file.
        static QTemporaryDir folder;
        return folder;
    }
};
