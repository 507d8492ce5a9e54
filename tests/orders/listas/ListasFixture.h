/*
 * Prepares the shop that the list tests work on and gives them short ways to change and read it.
 * SetUp builds on the orders' fixture, adds the orders in one committed script, reloads the
 * configuration and logs on user 2. Rights and parameters are then changed through Direitos and
 * Parametro, which write to the database and load the result again; call them before Lista, whose
 * AfterConstruction already depends on them. The clock and the modal seam are shared with the
 * lists under test, so a test can change the idle time or queue dialog answers after a list is
 * made.
 */
#pragma once

#include <QDate>
#include <QStringList>
#include <memory>

#include "core/config/Config.h"
#include "orders/listas/fmListaOS.h"
#include "platform/data/Field.h"
#include "platform/ib/IBScript.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "registers/vendedores/VendedorSenha.h"
#include "shell/auth/fmDlgPedeSenhaVendedor.h"
#include "shell/controls/kwButton.h"
#include "tests/orders/OrdersFixture.h"

// A clock the test sets: the seconds the user has been idle.
class TRelogioTeste : public IIdleClock {
public:
    // Stands still until a test changes it, so the idle limit can be tried to the exact second.
    int Segundos = 0;
    int IdleSeconds() const override { return Segundos; }
};

// The orders' shop with service orders issued today in company 1: 301 open (salesperson JOAO, plate
// ABC1234, two filters of "000010"), 302 open without salesperson, 303 awaiting payment (salesperson
// MARIA), 304 cancelled (one "ABC"), 306 awaiting the payment of its services; quote 401 open today;
// 305 open but issued yesterday and 309 open in company 2. "000010" and "ABC" have 10 in stock.
// FERNANDA (user 2) is logged on with no rights unless a test grants them.
class ListasFixture : public OrdersFixture {
protected:
    void SetUp() override
    {
        OrdersFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so without this check
        // the script would run on a shop that is not ready.
        if (HasFatalFailure())
            return;
        RegisterVendedorSenha();
        // IDs and numbers differ on purpose of lookup: order 301 has ID 31 and quote 401 has ID
        // 41. TIPO is 'R' for the service orders and 'X' for the quote. Dates are relative to the
        // current time, so "today" and "yesterday" hold on whatever day the tests run.
        Exec(QStringLiteral(R"(
            update PRODUTOS set NESTOQATUAL = 10 where ACODEMPRESA = '1' and ACODPRODUTO in ('000010', 'ABC');
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('1', '000010', 1, 10);
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('1', 'ABC', 1, 10);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VENDEDOR_ID,
                PLACA, VALORPEDIDO, NVALORDESC)
              values (31, 301, 'R', 'A', '1', current_timestamp, 12, 'JOSE D''AVILA', 1, 'ABC1234', 51, 2.5);
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT, DESCONTO, STATUS)
              values (31, 1, '1', '000010', 'FILTRO DE OLEO', 2, 25.5, 0, 'E');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, NOMECLIENTE, VALORPEDIDO)
              values (32, 302, 'R', 'A', '1', current_timestamp, 'AUTO 100% PECAS', 80);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, NOMECLIENTE, VENDEDOR_ID, VALORPEDIDO)
              values (33, 303, 'R', 'P', '1', current_timestamp, 'JOSE SOUZA', 2, 90);
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, STATUS)
              values (33, 1, '1', '000010', 3, 30, 0, 'E');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, NOMECLIENTE, VENDEDOR_ID, VALORPEDIDO)
              values (34, 304, 'R', 'C', '1', current_timestamp, 'CARLA CANCELADA', 1, 80);
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, STATUS)
              values (34, 1, '1', 'ABC', 2, 40, 0, 'E');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, NOMECLIENTE, VENDEDOR_ID, VALORPEDIDO,
                DATACONCLUSAO)
              values (36, 306, 'R', 'Y', '1', current_timestamp, 'YARA SERVICOS', 1, 70, current_timestamp);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, NOMECLIENTE, VENDEDOR_ID, VALORPEDIDO)
              values (35, 305, 'R', 'A', '1', dateadd(-1 day to current_timestamp), 'ONTEM', 1, 10);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, NOMECLIENTE, VENDEDOR_ID, VALORPEDIDO)
              values (39, 309, 'R', 'A', '2', current_timestamp, 'OUTRA LOJA', 5, 10);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, NOMECLIENTE, VENDEDOR_ID, VALORPEDIDO, NVALORDESC)
              values (41, 401, 'X', 'A', '1', current_timestamp, 'JOSE D''AVILA', 1, 105.5, 4.5);
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, STATUS)
              values (41, 1, '1', 'ABC', 1, 80, 10, 'E');
            update TABPARAM set USARSENHAPARAVENDEDOR = 'F', COD_CLIENTE = 0;
            commit;
        )"));
        // Loaded after the script has committed, because the script sets the salesperson lock and
        // the edition in TABPARAM.
        Config().Load();
        ASSERT_TRUE(Usuarios().OpenByKey(2));
    }

    // Gives FERNANDA these rights (and only these) and logs her on again.
    void Direitos(const QStringList& direitos)
    {
        // The old rights go first, so an empty list leaves the user with none.
        QString script = QStringLiteral("delete from TABPERM where ACODUSUARIO = 2;\n");
        for (const QString& direito : direitos)
            script += QStringLiteral("insert into TABPERM values (2, '%1', 'T', 'T', 'T', 'T', 'T', 'T');\n").arg(direito);
        Exec(script + QStringLiteral("commit;"));
        // Opens the user again after the commit, so that the new rights are the ones in force.
        ASSERT_TRUE(Usuarios().OpenByKey(2));
    }

    // Takes the text of an SQL assignment and puts it in as it stands, so the caller quotes
    // strings itself: "USARSENHAPARAVENDEDOR = 'T'" but "COD_CLIENTE = 5". There is no where
    // clause, so it applies to the whole table.
    void Parametro(const QString& atribuicao)
    {
        Exec(QStringLiteral("update TABPARAM set %1; commit;").arg(atribuicao));
        Config().Load();
    }

    // The service-order list as its launcher makes it.
    template <class T = TfrmListaOS>
    std::unique_ptr<T> Lista()
    {
        auto lista = std::make_unique<T>();
        // Given before AfterConstruction, so the list never starts on another clock. The pointer
        // is shared, so changing relogio_->Segundos later reaches lists already made.
        lista->IdleClock = relogio_;
        lista->AfterConstruction();
        return lista;
    }

    // The numbers of every row the list holds, in its order.
    static QStringList Numeros(TfrmCustomListaOSOrcamento& lista)
    {
        QStringList numeros;
        // A closed dataset gives an empty list, the same as a search without results; a test that
        // must tell them apart checks Active() too.
        if (!lista.qryPedidos.Active())
            return numeros;
        // Reads the remaining rows first, so that the count below covers the whole result and not
        // just the pages read so far.
        lista.qryPedidos.FetchAll();
        TField& numero = lista.qryPedidos.FieldByName(QStringLiteral("NUMERO"));
        for (int linha = 0; linha < lista.qryPedidos.RecordCount(); ++linha)
            numeros << lista.qryPedidos.ValueAt(linha, numero).toString();
        return numeros;
    }

    // Selects the row of that number.
    static void Selecionar(TfrmCustomListaOSOrcamento& lista, int numero)
    {
        // The wanted row may lie beyond the first page, so the rest is read before looking for it.
        lista.qryPedidos.FetchAll();
        TField& campo = lista.qryPedidos.FieldByName(QStringLiteral("NUMERO"));
        for (int linha = 0; linha < lista.qryPedidos.RecordCount(); ++linha)
            if (lista.qryPedidos.ValueAt(linha, campo).toInt() == numero) {
                // Takes the row's position from zero, not the order's number.
                lista.SelecionarLinha(linha);
                return;
            }
        // Not fatal: the failure is recorded, but the calling test goes on with whatever row was
        // selected before.
        ADD_FAILURE() << "row " << numero << " not listed";
    }

    // Answers the salesperson prompt with a code and a password.
    static TScriptedModalSeam::TDialogScript Vendedor(const QString& codigo, const QString& senha)
    {
        // The texts are captured by copy, because the script runs later, when the caller's
        // arguments may be gone.
        return [codigo, senha](QDialog& shown) {
            // The cast is unchecked: this answer must be queued only where the next dialog is the
            // salesperson prompt.
            auto& prompt = static_cast<TfrmDlgPedeSenhaVendedor&>(shown);
            prompt.edtCodVendedor->setText(codigo);
            prompt.edtSenha->setText(senha);
            prompt.btnOk->Click();
        };
    }

    // Reads an order's state directly from the database, by ID and not by number, so 301 is asked
    // for as 31. Blanks around the value are trimmed so that it compares with a single letter.
    QString Status(int id) const
    {
        return Scalar(QStringLiteral("select status from pedidos where id = %1").arg(id)).toString().trimmed();
    }

    // Made with the fixture and kept by shared ownership, so a list may hold the clock as long as
    // it needs.
    std::shared_ptr<TRelogioTeste> relogio_ = std::make_shared<TRelogioTeste>();
    // Answers dialogs with the replies a test has queued and keeps the messages and dialogs shown,
    // so tests run without a user and can count both.
    TModalSeamScope seam_;
};
