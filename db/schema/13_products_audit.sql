/*
  The change audit of the product register and what the product
  guards and the similar-products reader read: fiscal-document items
  (only the columns read here), the average sales of a product and
  the transport unit of order items.
*/

CREATE GENERATOR GEN_PRODUTOS_HISTORICO_ID;

/* one row per audited change of a product field */
CREATE TABLE PRODUTOS_HISTORICO (
    ID           INTEGER NOT NULL,
    PRODUTO_ID   INTEGER NOT NULL,
    DMODIFICACAO TIMESTAMP,
    VR_ANTERIOR  DOUBLE PRECISION DEFAULT 0,
    CAMPO        VARCHAR(31),
    HORA         TIME,
    AOBSERVACAO  VARCHAR(200),
    ACODUSUARIO  INTEGER,
    SESTACAO     INTEGER,
    TIPO         SMALLINT DEFAULT 0,
    CONSTRAINT PK_PRODUTOS_HISTORICO PRIMARY KEY (ID)
);

CREATE INDEX IDX_PRODUTOS_HISTORICO_PRODUTO ON PRODUTOS_HISTORICO (PRODUTO_ID);

/* items of fiscal documents, as far as the product guards read them */
CREATE GENERATOR NOTAS_ITEMS_IDGEN;

CREATE TABLE NOTAS_ITEMS (
    ID          INTEGER NOT NULL,
    ACODPRODUTO VARCHAR(14),
    CONSTRAINT PK_NOTAS_ITEMS PRIMARY KEY (ID)
);

CREATE INDEX IDX_NOTAS_ITEMS_PRODUTO ON NOTAS_ITEMS (ACODPRODUTO);

/* average sales of a product */
CREATE TABLE TBL_MEDIA_VENDAS_PROD (
    ACODPRODUTO VARCHAR(14) NOT NULL,
    MEDIA       NUMERIC(18,3) DEFAULT 0,
    CONSTRAINT PK_TBL_MEDIA_VENDAS_PROD PRIMARY KEY (ACODPRODUTO)
);

/* units of stock per unit sold or bought in an order item */
ALTER TABLE ITEMSPEDIDO ADD NUNID_TRANS DOUBLE PRECISION DEFAULT 1;
