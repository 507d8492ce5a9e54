#pragma once

// The bare client's reservation of one goods item of an order, its statements written for the
// benches and prepared once: the sector row and the product row guarded by what they hold, and
// the order's reservation row for the product, added to or made in one statement (a new row takes
// the order's station).

#include "bench/BareStatement.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

class ReservaBare {
public:
    ReservaBare(TIBDatabase& database, TIBTransaction& transaction, Firebird::ThrowStatusWrapper* status)
        : setor(database, transaction,
                "update produtos_estoque set nestoqatual = nestoqatual - ?, nestoqreserv = nestoqreserv + ?"
                " where acodempresa = ? and acodproduto = ? and setor_id = 1 and nestoqatual >= ?",
                status),
          produto(database, transaction,
                  "update produtos set nestoqatual = nestoqatual - ?, nestoqreserv = nestoqreserv + ?"
                  " where acodempresa = ? and acodproduto = ? and nestoqatual >= ?",
                  status),
          reserva(database, transaction,
                  "merge into estoq_reserv r using (select cast(? as varchar(2)) empresa, cast(? as varchar(14)) produto,"
                  " cast(? as integer) pedido, cast(? as numeric(18,3)) quant from rdb$database) n"
                  " on r.acodempresa = n.empresa and r.acodproduto = n.produto and r.pedido_id = n.pedido"
                  " when matched then update set r.quant = r.quant + n.quant"
                  " when not matched then insert (acodempresa, acodproduto, pedido_id, sestacao, quant)"
                  " values (n.empresa, n.produto, n.pedido, (select estacao_id from pedidos where id = n.pedido), n.quant)",
                  status)
    {
    }

    // Reserves `quant` of the product for the order; a sector short of it ends the bench.
    void Reservar(const std::string& empresa, const std::string& codigo, int pedido, double quant)
    {
        for (BareStatement* s : {&setor, &produto}) {
            s->Number(0, quant);
            s->Number(1, quant);
            s->Text(2, empresa);
            s->Text(3, codigo);
            s->Number(4, quant);
        }
        if (setor.Execute() != 1) {
            std::fprintf(stderr, "bare reservation: the sector holds too little of %s\n", codigo.c_str());
            std::exit(1);
        }
        produto.Execute();
        reserva.Text(0, empresa);
        reserva.Text(1, codigo);
        reserva.Number(2, pedido);
        reserva.Number(3, quant);
        reserva.Execute();
    }

private:
    BareStatement setor, produto, reserva;
};

}  // namespace bench
