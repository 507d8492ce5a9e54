/*
  Reservations and stock counts: what the reservation of an order or
  of a stock requisition reads. ESTOQ_RESERV keeps one row per
  company, product and order through its primary key, so two stations
  reserving the same product for one order meet on that key instead of
  creating twin rows.
*/

/* the reservations of one order are read and cancelled together */
CREATE INDEX IDX_ESTOQ_RESERV_PEDIDO ON ESTOQ_RESERV (PEDIDO_ID);

/* stock requisitions, as far as their reservation reads them: the
   stock code passes a requisition's id (below zero) where an order id
   goes, and its reservation writes no ESTOQ_RESERV row */
CREATE GENERATOR REQUISICOES_IDGEN;

CREATE TABLE REQUISICOES (
    ID          INTEGER NOT NULL,
    ACODEMPRESA VARCHAR(2) NOT NULL,
    CONSTRAINT PK_REQUISICOES PRIMARY KEY (ID)
);

CREATE GENERATOR REQUISICOES_ITEMS_IDGEN;

CREATE TABLE REQUISICOES_ITEMS (
    ID            INTEGER NOT NULL,
    REQUISICAO_ID INTEGER NOT NULL,
    ACODPRODUTO   VARCHAR(14) NOT NULL,
    QTDE_ATENDIDA NUMERIC(18,3) DEFAULT 0,
    CONSTRAINT PK_REQUISICOES_ITEMS PRIMARY KEY (ID),
    CONSTRAINT FK_REQUISICOES_ITEMS_REQ FOREIGN KEY (REQUISICAO_ID) REFERENCES REQUISICOES (ID)
);

/* the products of a running stock count */
CREATE INDEX IDX_PRODUTOS_BALANCO ON PRODUTOS (ACODEMPRESA, LBALANCO);
