/*
 * Builds the data the order-document benches print from: a script fills an empty schema, and two
 * functions draw a PNG logo and store it. The script has to run first, because GravarLogo updates
 * the company row that the script inserts and would otherwise match nothing. It ends with its own
 * commit, so the separate connection GravarLogo opens can see its rows. The logo goes in by that
 * second path because its bytes are bound as a parameter.
 */
#pragma once

// The shop around a 30-item service order (id 5000) that the order-document benches print: two
// companies, 3,000 other orders of 6 to 12 items, 600 products, vehicles and clients, and a logo.

#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

namespace bench {

// The script writes this id out as a literal, so the two must change together. Its filler orders
// take ids 1 to 3000, which leaves 5000 free. The NUMERO printed for this order is 9000, not the
// id.
constexpr int kPedidoOrcamento = 5000;

inline const char* const kOrcamentoLoja = R"(
insert into CADEMP (ACODEMP, ARAZAOSOCIAL, ANOMEFANTASIA, AENDERECO, ABAIRRO, ACIDADE, AUF, AFONE, AEMAIL)
  values (1, 'OFICINA UM LTDA', 'OFICINA UM', 'AV. DOS MOTORES', 'CENTRO', 'FORTALEZA', 'CE', '8533334444', 'contato@um.com.br');
insert into CADEMP (ACODEMP, ARAZAOSOCIAL, ANOMEFANTASIA) values (2, 'OFICINA DOIS LTDA', 'OFICINA DOIS');
insert into TABPARAM (ACODEMPRESA, COD_CLIENTE, METODO_ARRED, OBSGARANTIA_OS) values ('1', 0, 'A', 'Garantia de 90 dias para peças e serviços.');
insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, ACODEMPRESA, TIPO) values (1, 'SUPERVISOR', '1', 'U');
insert into VENDEDORES (ACODVENDEDOR, ACODEMPRESA, ANOME, AAPELIDO) values (1, '1', 'JOAO RECEPCAO', 'JOAO');
insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA) values (1, 'PAULO MECANICO', 'PAULO', '1');
insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA) values (2, 'RITA MECANICA', 'RITA', '1');
insert into SITUACOES (ID, DESCRICAO) values ('01', 'EM EXECUCAO');
insert into FORMAS_PGTO (CODIGO, DESCRICAO) values ('00', 'A VISTA');
insert into FORMAS_PGTO (CODIGO, DESCRICAO) values ('01', 'CARTAO');
insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, AFANTASIA) values (1, 'MONTADORA SA', 'MONTADORA');
insert into VEICULOS_TIPOS (ID, ADESCRICAO, FABRICANTE_ID) values (1, 'SEDAN MEDIO', 1);
SET TERM ^ ;
execute block as
declare i integer = 0;
declare j integer;
declare n integer;
begin
  while (i < 600) do
  begin
    insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, AREFERENCIA, ALOCALIZACAO, TIPOPRODUTO,
        ALEGENDAALIQUOTA, CLASS_FISCAL, NPRECOVENDA)
      values (:i + 1, 'P' || :i, 'PRODUTO DE TESTE NUMERO ' || :i, 'UN', iif(:i < 300, '1', '2'), 'REF-' || :i, 'A' || mod(:i, 40),
        iif(mod(:i, 4) = 0, '3', '1'), iif(mod(:i, 3) = 0, 'T', 'F'), '87089990', 10 + mod(:i, 90));
    i = i + 1;
  end
  i = 0;
  while (i < 400) do
  begin
    insert into CLIENTE (ACODCLIENTE, ANOME, ACODEMPRESA, AUF, ACPF, ACEP, AENDERECO, ACIDADE, ABAIRRO, AFONE)
      values (:i + 1, 'CLIENTE ' || :i, iif(mod(:i, 2) = 0, '1', '2'), 'CE', iif(:i = 0, '12345678909', null), '60000123', 'RUA ' || :i,
        'FORTALEZA', 'ALDEOTA', '8599990000');
    insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA, MODELO, COR, DESCR_VEICULO, TIPO_COMBUSTIVEL, ANO)
      values (:i + 1, :i + 1, 1, 'ABC' || (1000 + :i), 'MODELO ' || mod(:i, 20), 'PRATA', 'VEICULO ' || :i, 'G', '2020');
    i = i + 1;
  end
  i = 1;
  while (i <= 3000) do
  begin
    insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VENDEDOR_ID,
        MECANICO_ID, SITUACAO, PLACA, FORMAPGTO, NVALORBRUTO, VALORPEDIDO, ACODUSUARIO)
      values (:i, :i, iif(mod(:i, 2) = 0, 'R', 'X'), 'A', iif(mod(:i, 2) = 0, '1', '2'),
        dateadd(-:i hour to timestamp '2026-12-01 10:00:00'), mod(:i, 400) + 1, 'CLIENTE ' || mod(:i, 400), 1, 1, '01',
        'ABC' || (1000 + mod(:i, 400)), '00', 500, 480, 1);
    n = 6 + mod(:i, 7);
    j = 1;
    while (j <= n) do
    begin
      insert into ITEMSPEDIDO (ID, PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT, DESCONTO,
          VR_DESCONTO, ACRESCIMO_DESCONTO, STATUS, MECANICO_ID)
        values (:i * 100 + :j, :i, :j, iif(mod(:i, 2) = 0, '1', '2'), 'P' || mod(:i * 7 + :j, 300), 'ITEM ' || :j, 1 + mod(:j, 3),
          10 + :j, 0, 0, 'D', 'E', 1);
      j = j + 1;
    end
    i = i + 1;
  end
  insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VENDEDOR_ID, MECANICO_ID,
      SITUACAO, PLACA, FORMAPGTO, NVALORBRUTO, VALORPEDIDO, ACODUSUARIO, OBSERVACAO, OBS_MECANICO, ODOMETRO, LOCAL)
    values (5000, 9000, 'R', 'A', '1', timestamp '2026-12-10 09:00:00', 1, 'CLIENTE 0', 1, 1, '01', 'ABC1000', '00',
      0, 0, 1, 'REVISAO DOS 60 MIL', 'Verificar ruído na suspensão dianteira.', '60123', 'BOX 3');
  j = 1;
  while (j <= 30) do
  begin
    insert into ITEMSPEDIDO (ID, PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT, DESCONTO,
        VR_DESCONTO, ACRESCIMO_DESCONTO, STATUS, MECANICO_ID, ACODINCIDENCIA, LPECA_ORIGINAL)
      values (500000 + :j, 5000, :j, '1', 'P' || (:j * 9), 'SERVICO OU PECA DA REVISAO NUMERO ' || :j, 1 + mod(:j, 4),
        12.5 + :j, iif(mod(:j, 5) = 0, 10, 0), iif(mod(:j, 5) = 0, round((1 + mod(:j, 4)) * (12.5 + :j) * 0.1, 2), 0), 'D',
        iif(mod(:j, 11) = 0, 'C', 'E'), 1 + mod(:j, 2), 'I' || :j, iif(mod(:j, 7) = 0, 'T', 'F'));
    j = j + 1;
  end
  update PEDIDOS set NVALORBRUTO = (select sum(QTDE * VALORUNIT) from ITEMSPEDIDO where PEDIDO_ID = 5000),
    VALORPEDIDO = (select sum(QTDE * VALORUNIT - VR_DESCONTO) from ITEMSPEDIDO where PEDIDO_ID = 5000) where ID = 5000;
end^
SET TERM ; ^
commit;
)";

// Draws a 320 by 240 picture and returns it encoded as PNG. Drawing text needs Qt's font system,
// so a QGuiApplication must exist before the call.
inline QByteArray LogoOficina()
{
    // The new image's pixels are uninitialised; the loop below paints all 240 rows, so no separate
    // fill is needed.
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    // The hue runs down the picture in integer steps: row 0 gives 0, row 120 gives 150 and row 239
    // gives 298, inside the 0 to 359 that fromHsv accepts.
    for (int y = 0; y < 240; ++y)
        painter.fillRect(0, y, 320, 1, QColor::fromHsv(y * 300 / 240, 180, 230));
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("OFICINA UM"));
    // Ended by hand because the painter would otherwise live until the function returns, after the
    // image has been saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file extension to choose it from.
    image.save(&buffer, "PNG");
    return bytes;
}

// Stores the logo as company 1's.
inline void GravarLogo(const QString& path, const QStringList& parametros)
{
    // A connection of its own, opened and closed here, so the caller needs none open and passes
    // just the file's path and the connection parameters.
    TIBDatabase database;
    database.DatabaseName = path;
    database.Params = parametros;
    database.Open();
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.StartTransaction();
    TIBSQL logo(&database, &transaction);
    logo.SetSQL(QStringLiteral("update CADEMP set GLOGOTIPO = :LOGO where ACODEMP = 1"));
    // The PNG is binary, so it travels as a bound parameter and not inside the SQL text.
    logo.ParamByName(QStringLiteral("LOGO")).SetAsBytes(LogoOficina());
    logo.ExecQuery();
    // Committed before the connection closes, so that connections opened later read the logo.
    transaction.Commit();
    database.Close();
}

}  // namespace bench
