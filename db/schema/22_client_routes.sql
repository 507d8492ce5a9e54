/*
  Delivery and collection routes: the client register offers them for
  the first address of a client (CLIENTE.ROTA_ID).
*/

CREATE TABLE CADROTAS (
    ROTA_ID                 INTEGER NOT NULL,
    DESCRICAO               VARCHAR(60),
    CONSTRAINT PK_CADROTAS PRIMARY KEY (ROTA_ID)
);
