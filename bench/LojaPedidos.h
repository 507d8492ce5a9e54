#pragma once

// The orders of a shop's size that the order benches fill around the order they time: 2,000
// products whose codes both companies share, 30,000 orders of the two companies (a third of them
// quotes) with 5 items each.

namespace bench {

inline const char* const kLojaPedidos = R"(
    SET TERM ^ ;
    execute block as
    declare i integer = 0;
    declare j integer;
    declare c varchar(14);
    declare e varchar(2);
    begin
      while (i < 2000) do
      begin
        c = lpad(cast(i as varchar(6)), 6, '0');
        insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, acodbarras, tipoproduto)
          values (:i + 1, :c, 'PRODUTO ' || :c, 'UN', '1', '789' || :c, '1');
        insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, acodbarras, tipoproduto)
          values (:i + 100001, :c, 'PRODUTO DA OUTRA ' || :c, 'UN', '2', '780' || :c, '1');
        i = i + 1;
      end
      i = 1;
      while (i <= 30000) do
      begin
        e = iif(mod(i, 2) = 0, '2', '1');
        insert into pedidos (id, numero, tipo, status, acodempresa, dataemissao, nomecliente, valorpedido)
          values (:i, :i, iif(mod(:i, 3) = 0, 'X', 'R'), 'A', :e, dateadd(-mod(:i, 365) day to current_timestamp),
                  'CLIENTE ' || :i, 100);
        j = 1;
        while (j <= 5) do
        begin
          c = lpad(cast(mod(i * 7 + j * 13, 2000) as varchar(6)), 6, '0');
          insert into itemspedido (pedido_id, item_id, acodempresa, produto_id, descr_servico, qtde, valorunit,
                                   desconto, vr_desconto, status, datainclusao)
            values (:i, :j, :e, :c, 'ITEM ' || :j, 1, 10.5, 0, 0, 'E', timestamp '2026-12-01 09:30:00');
          j = j + 1;
        end
        i = i + 1;
      end
    end^
    SET TERM ; ^
    commit;
)";

}  // namespace bench
