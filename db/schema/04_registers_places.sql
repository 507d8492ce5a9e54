/*
  Countries of the address frame and the history rows of order items.
  States, municipalities, districts, postal codes, vehicle types,
  situations and mechanics are in 03_registers.sql.
*/

/* countries by their central-bank code (1058 Brazil) */
CREATE TABLE PAISES (
    CODIGO VARCHAR(4) NOT NULL,
    NOME   VARCHAR(60),
    CONSTRAINT PK_PAISES PRIMARY KEY (CODIGO)
);

INSERT INTO PAISES (CODIGO, NOME) VALUES ('1058', 'BRASIL');

/*
  History of the items of an order: one row per change of an item,
  written by the order programs, read here only.
  OPERACAO: I inserted, A changed, E deleted.
*/
CREATE GENERATOR ITEMS_PEDIDO_HIST_IDGEN;

CREATE TABLE ITEMS_PEDIDO_HIST (
    ID           INTEGER NOT NULL,
    PEDIDO_ID    INTEGER NOT NULL,
    ITEM_ID      INTEGER NOT NULL,
    ACODEMPRESA  VARCHAR(2) NOT NULL,
    DATA_HORA    TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    OPERACAO     CHAR(1),
    ACODPRODUTO  VARCHAR(20),
    NQUANTIDADE  NUMERIC(15,4),
    NVALORUNIT   NUMERIC(15,4),
    ACODUSUARIO  INTEGER,
    ACODMECANICO INTEGER,
    CONSTRAINT PK_ITEMS_PEDIDO_HIST PRIMARY KEY (ID)
);

CREATE INDEX IDX_ITEMS_PEDIDO_HIST_ITEM ON ITEMS_PEDIDO_HIST (PEDIDO_ID, ITEM_ID);
CREATE INDEX IDX_ITEMS_PEDIDO_HIST_EMP ON ITEMS_PEDIDO_HIST (ACODEMPRESA);
