/* ---------------------------------------------------------------
   Account movements, chart of accounts, banks, card brands and client groups
   --------------------------------------------------------------- */

/* ---------------------------------------------------------------
   Movements of the current accounts (CONTAS). OPERACAO 'D' adds to
   what the holder owes, 'C' takes from it.
   --------------------------------------------------------------- */
CREATE GENERATOR HISTORICOCONTAS_IDGEN;

CREATE TABLE HISTORICOCONTAS (
    ID             INTEGER NOT NULL,
    ACODEMPRESA    VARCHAR(2),
    CONTA_ID       INTEGER NOT NULL,
    CONTRAPARTIDA  INTEGER,
    DATAHORA       TIMESTAMP NOT NULL,
    DESCRICAO      VARCHAR(80),
    VALOR          NUMERIC(18,2) DEFAULT 0 NOT NULL,
    OPERACAO       CHAR(1) NOT NULL,
    ACODUSUARIO    INTEGER,
    ACODCATEGORIA  INTEGER,
    FORMAPGTO      VARCHAR(2),
    CONSTRAINT PK_HISTORICOCONTAS PRIMARY KEY (ID)
);

CREATE INDEX IDX_HISTORICOCONTAS_CONTA ON HISTORICOCONTAS (CONTA_ID, DATAHORA);

SET TERM ^ ;

CREATE TRIGGER HISTORICOCONTAS_BI FOR HISTORICOCONTAS
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID IS NULL) THEN
    NEW.ID = GEN_ID(HISTORICOCONTAS_IDGEN, 1);
END^

/* The balance of an account before a date: its initial balance and every movement before it. */
CREATE PROCEDURE SP_GET_SALDO_ANT (CONTA_ID INTEGER, DATA TIMESTAMP)
RETURNS (SALDO NUMERIC(18,2))
AS
BEGIN
  SELECT COALESCE(SALDOINICIAL, 0) FROM CONTAS WHERE ID = :CONTA_ID INTO :SALDO;
  SALDO = COALESCE(SALDO, 0) + COALESCE((SELECT SUM(IIF(H.OPERACAO = 'C', -H.VALOR, H.VALOR))
                                           FROM HISTORICOCONTAS H
                                          WHERE H.CONTA_ID = :CONTA_ID AND H.DATAHORA < :DATA), 0);
  SUSPEND;
END^

/* The movements of a period with the running balance. */
CREATE PROCEDURE SP_GET_MOV_CONTAS (CONTA_ID INTEGER, INICIO TIMESTAMP, FIM TIMESTAMP)
RETURNS (DATAHORA TIMESTAMP, DESCRICAO VARCHAR(80), VALOR NUMERIC(18,2), SALDO NUMERIC(18,2),
         OPERACAO CHAR(1), ENTRADAS NUMERIC(18,2), SAIDAS NUMERIC(18,2))
AS
BEGIN
  SELECT SALDO FROM SP_GET_SALDO_ANT(:CONTA_ID, :INICIO) INTO :SALDO;
  FOR SELECT H.DATAHORA, H.DESCRICAO, H.VALOR, H.OPERACAO
        FROM HISTORICOCONTAS H
       WHERE H.CONTA_ID = :CONTA_ID AND H.DATAHORA >= :INICIO AND H.DATAHORA <= :FIM
       ORDER BY H.DATAHORA, H.ID
        INTO :DATAHORA, :DESCRICAO, :VALOR, :OPERACAO
  DO BEGIN
    IF (OPERACAO = 'C') THEN BEGIN
      ENTRADAS = VALOR;
      SAIDAS = 0;
      SALDO = SALDO - VALOR;
    END ELSE BEGIN
      ENTRADAS = 0;
      SAIDAS = VALOR;
      SALDO = SALDO + VALOR;
    END
    SUSPEND;
  END
END^

SET TERM ; ^

/* ---------------------------------------------------------------
   Chart of accounts: dotted codes, each account names its mother.
   CODIGO_CICC marks the accounts the program looks up by reference.
   --------------------------------------------------------------- */
CREATE GENERATOR GEN_CONTAS_CTB_ID;

CREATE TABLE CONTAS_CONTABEIS (
    ROW_ID         INTEGER NOT NULL,
    CODIGO         VARCHAR(80) NOT NULL,
    NOME           VARCHAR(60),
    DT_ABERTURA    DATE,
    TIPO           CHAR(1),
    CLASSIFICACAO  CHAR(1),
    CONTA_MAE_ID   INTEGER,
    CODIGO_CICC    VARCHAR(30),
    SISTEMA        CHAR(1) DEFAULT 'F',
    INVISIVEL      CHAR(1) DEFAULT 'F',
    UID            VARCHAR(38),
    CONSTRAINT PK_CONTAS_CONTABEIS PRIMARY KEY (ROW_ID),
    CONSTRAINT UNQ_CONTAS_CONTABEIS_CODIGO UNIQUE (CODIGO)
);

CREATE INDEX IDX_CONTAS_CONTABEIS_CICC ON CONTAS_CONTABEIS (CODIGO_CICC);
CREATE INDEX IDX_CONTAS_CONTABEIS_MAE ON CONTAS_CONTABEIS (CONTA_MAE_ID);

CREATE GENERATOR GEN_CONTAS_CTB_LANC_ID;

CREATE TABLE CONTAS_CONTABEIS_LANC (
    ID             INTEGER NOT NULL,
    DATA           DATE,
    CONTA_DEB_ID   INTEGER,
    CONTA_CRED_ID  INTEGER,
    VALOR          NUMERIC(18,2),
    HISTORICO      VARCHAR(200),
    CONSTRAINT PK_CONTAS_CONTABEIS_LANC PRIMARY KEY (ID)
);

CREATE INDEX IDX_CONTAS_CTB_LANC_DEB ON CONTAS_CONTABEIS_LANC (CONTA_DEB_ID);
CREATE INDEX IDX_CONTAS_CTB_LANC_CRED ON CONTAS_CONTABEIS_LANC (CONTA_CRED_ID);

SET TERM ^ ;

/* The program's person accounts are inserted without a key: the database gives it. */
CREATE TRIGGER CONTAS_CONTABEIS_BI FOR CONTAS_CONTABEIS
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ROW_ID IS NULL) THEN
    NEW.ROW_ID = GEN_ID(GEN_CONTAS_CTB_ID, 1);
END^

SET TERM ; ^

/* ---------------------------------------------------------------
   Card brands named by the card payment forms
   --------------------------------------------------------------- */
CREATE TABLE CARTOES_BANDEIRAS (
    ID         INTEGER NOT NULL,
    CODIGO     INTEGER NOT NULL,
    DESCRICAO  VARCHAR(40),
    CONSTRAINT PK_CARTOES_BANDEIRAS PRIMARY KEY (ID),
    CONSTRAINT UNQ_CARTOES_BANDEIRAS_CODIGO UNIQUE (CODIGO)
);

/* ---------------------------------------------------------------
   Banks: assignor data for bank slips and the print positions of
   cheques and bank slips (SCOL column, SLIN line).
   --------------------------------------------------------------- */
CREATE TABLE BANCOS (
    ACODBANCO                  VARCHAR(3) NOT NULL,
    ACODEMPRESA                VARCHAR(2),
    ADESCRICAO                 VARCHAR(40),
    ADIGITOBANCO               VARCHAR(1),
    AESPDOCUMENTO              VARCHAR(10),
    ESPECIE                    VARCHAR(10),
    CARTEIRA                   VARCHAR(10),
    ALOCALPAGTOBLOQ            VARCHAR(100),
    AINSTBLOQ1                 VARCHAR(100),
    AINSTBLOQ2                 VARCHAR(100),
    AMSGPROTESTO               VARCHAR(100),
    AOUTRAMSG1                 VARCHAR(100),
    AOUTRAMSG2                 VARCHAR(100),
    AOUTRAMSG3                 VARCHAR(100),
    NOSSO_NUMERO               VARCHAR(20),
    QTDE_DIGITOS_NOSSO_NUMERO  SMALLINT,
    SEU_NUMERO                 VARCHAR(20),
    USO_BANCO                  VARCHAR(20),
    BANCO_CEDENTE              VARCHAR(3),
    AGENCIA_CEDENTE            VARCHAR(10),
    AGENCIA_DIGITO_CEDENTE     VARCHAR(2),
    CONTA_CEDENTE              VARCHAR(15),
    CONTA_DIGITO_CEDENTE       VARCHAR(2),
    CODIGO_CEDENTE             VARCHAR(20),
    CODIGO_DIGITO_CEDENTE      VARCHAR(2),
    CONVENIO_CEDENTE           VARCHAR(20),
    SCOLVALORCHEQ              SMALLINT,
    SLINVALORCHEQ              SMALLINT,
    SCOLEXTENSOCHEQ            SMALLINT,
    SLINEXTENSOCHEQ            SMALLINT,
    SCOLNOMINALCHEQ            SMALLINT,
    SLINNOMINALCHEQ            SMALLINT,
    SCOLCIDADECHEQ             SMALLINT,
    SCOLDIACHEQ                SMALLINT,
    SCOLMESCHEQ                SMALLINT,
    SCOLANOCHEQ                SMALLINT,
    SLINDATACHEQ               SMALLINT,
    SFORMATOANOCHEQ            VARCHAR(4),
    SCOMPVERTCHEQ              SMALLINT,
    SCOLVALORBLOQ              SMALLINT,
    SLINVALORBLOQ              SMALLINT,
    SCOLVENCBLOQ               SMALLINT,
    SLINVENCBLOQ               SMALLINT,
    SCOLDOCBLOQ                SMALLINT,
    SLINDOCBLOQ                SMALLINT,
    SCOLDATADOCBLOQ            SMALLINT,
    SLINDATADOCBLOQ            SMALLINT,
    SCOLESPDOCBLOQ             SMALLINT,
    SLINESPDOCBLOQ             SMALLINT,
    SCOLACEITEBLOQ             SMALLINT,
    SLINACEITEBLOQ             SMALLINT,
    SCOLLOCALBLOQ              SMALLINT,
    SLINLOCALBLOQ              SMALLINT,
    SCOLSACADO                 SMALLINT,
    SLINSACADO                 SMALLINT,
    SCOLOBSERVACOES            SMALLINT,
    SLINOBSERVACOES            SMALLINT,
    SCOMPVERTBLOQ              SMALLINT,
    CONSTRAINT PK_BANCOS PRIMARY KEY (ACODBANCO)
);

/* ---------------------------------------------------------------
   Client groups (CLIENTE.GRUPO_ID)
   --------------------------------------------------------------- */
CREATE GENERATOR GEN_GRUPOS_CLIENTES_ID;

CREATE TABLE GRUPOS_CLIENTES (
    CODIGO       INTEGER NOT NULL,
    DESCRICAO    VARCHAR(60),
    ACODEMPRESA  VARCHAR(2),
    CONSTRAINT PK_GRUPOS_CLIENTES PRIMARY KEY (CODIGO)
);
