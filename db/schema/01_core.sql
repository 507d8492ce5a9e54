/*
  Core tables: company parameters, document counters, stations,
  named sequences, the system event log, and the shared procedures.
  Flags hold 'T' or 'F'. Company codes are kept as text ('1').
*/

/* ---------------------------------------------------------------
   Company parameters, one row per company
   --------------------------------------------------------------- */
CREATE TABLE TABPARAM (
    ACODEMPRESA                     VARCHAR(2) NOT NULL,

    /* installation */
    COD_CLIENTE                     INTEGER DEFAULT 0,
    TEMA_SISTEMA                    INTEGER DEFAULT 0,
    VER_MAJOR                       INTEGER DEFAULT 0,
    VER_MINOR                       INTEGER DEFAULT 0,
    VER_BUILD                       INTEGER DEFAULT 0,
    APP_CONFIG                      VARCHAR(4000),

    /* behaviour of forms and products */
    LTAB_ENTER                      CHAR(1) DEFAULT 'T',
    LREFERENCIAOUCODIGO             CHAR(1) DEFAULT 'F',
    LDIGITO_VERIFICADOR             CHAR(1) DEFAULT 'F',
    QTDEDIGCODPRODUTO               INTEGER DEFAULT 0,
    INC_DV_PROD                     INTEGER DEFAULT 0,
    PODE_CAD_PROD_SEM_NCM           CHAR(1) DEFAULT 'F',
    AUDITAR_ALT_PRECOS_PRODUTO      CHAR(1) DEFAULT 'F',
    DIAS_LIMITE_VENDA_PROD_DESAT    INTEGER,
    PRODUTO_CORINGA                 VARCHAR(20),
    SERVICO_CORINGA                 VARCHAR(20),
    PRODUTO_TERCEIROS_CORINGA       VARCHAR(20),

    /* sales, discounts and credit */
    NMAIORDESCGLOBAL                NUMERIC(15,4) DEFAULT 0,
    NMAIORDESCUNIT                  NUMERIC(15,4) DEFAULT 0,
    NJUROSMORA                      NUMERIC(15,4) DEFAULT 0,
    NPERCMULTA                      NUMERIC(15,4) DEFAULT 0,
    CONTROLAR_CREDITO               CHAR(1) DEFAULT 'F',
    DIAS_ATRASO_CONTAS              INTEGER DEFAULT 0,
    PERMITE_CHEQUES_ZERO            CHAR(1) DEFAULT 'F',
    USARSENHAPARAVENDEDOR           CHAR(1) DEFAULT 'F',
    LVENDERSEMESTOQUE               CHAR(1) DEFAULT 'F',
    METODO_ARRED                    CHAR(1),
    METODO_CALC_VR_ICMS             INTEGER DEFAULT 0,
    EXIBIR_PRECOS_AB                CHAR(1) DEFAULT 'F',
    EXIBIR_PRECOS_ATACADO           CHAR(1) DEFAULT 'F',
    CFOVENDA_DENTROESTADO           VARCHAR(10),
    CFOVENDA_FORAESTADO             VARCHAR(10),

    /* names of the cheque situations 3 to 7 */
    ASITUACAO1                      VARCHAR(20),
    ASITUACAO2                      VARCHAR(20),
    ASITUACAO3                      VARCHAR(20),
    ASITUACAO4                      VARCHAR(20),
    ASITUACAO5                      VARCHAR(20),

    /* quotes and service orders */
    COD_SITUACAO_INICIAL            VARCHAR(2),
    OBSGARANTIA_OS                  VARCHAR(2000),
    OBS_OS_CLIENTE                  VARCHAR(2000),
    OBRIGAR_MECANICO_ITEM_OS        CHAR(1) DEFAULT 'F',
    RESERVAR_OS_NO_SALVAR           CHAR(1) DEFAULT 'F',
    MODELO_SERVICE_ORCAMENTO        INTEGER DEFAULT 0,
    MODELO_SERVICE_ORCAMENTO_EMAIL  INTEGER DEFAULT 0,
    MODELO_SERVICE_OS               INTEGER DEFAULT 0,
    MODELO_SERVICE_OS_EMAIL         INTEGER DEFAULT 0,
    MODELO_ROMANEIO_SEPARACAO_OS    INTEGER DEFAULT 0,
    TIPO_ORDEM_ROM_SEP              INTEGER DEFAULT 3,
    AGRUPAR_ITENS_ROM_SEP           CHAR(1) DEFAULT 'F',
    PERMITE_EMISSAO_ROMANEIO        CHAR(1) DEFAULT 'F',
    TIPO_ALERTA_FALTA_ESTOQUE       INTEGER DEFAULT 0,

    /* purchasing */
    MODELO_TELA_SOLICITACAO_COMPRA  INTEGER DEFAULT 0,
    APROVAR_SOLICIT_COMPRA_AUTO     CHAR(1) DEFAULT 'F',
    ENVIAR_SOLIC_CMP_AUTO_COTACAO   CHAR(1) DEFAULT 'F',
    TIPO_INC_FORN_AUTO_COTACAO      INTEGER DEFAULT 0,
    DIAS_VALIDADE_COTACAO           INTEGER DEFAULT 0,

    /* reports */
    IMPRIMIR_EMAIL_NOS_RELATORIOS   CHAR(1) DEFAULT 'F',
    IMPRIMIR_CNPJ_NOS_RELATORIOS    CHAR(1) DEFAULT 'F',
    IMPRIMIR_RAZ_SCL_NOS_RELATORIOS CHAR(1) DEFAULT 'F',

    /* fiscal documents */
    EMITE_NFE                       CHAR(1) DEFAULT 'F',
    AMBIENTE                        INTEGER DEFAULT 2,
    NFCE_AMBIENTE                   INTEGER DEFAULT 2,
    NFCE_WS_CONS_PROD               VARCHAR(250),
    NFCE_WS_CONS_HOM                VARCHAR(250),

    /* integrations */
    TEM_INTEGRACAO_MOVITRA          CHAR(1) DEFAULT 'F',
    TEM_INTEGRACAO_WMS              CHAR(1) DEFAULT 'F',
    TEM_CONFERENCIA_MERCADORIAS_WMS CHAR(1) DEFAULT 'F',
    USA_FOTOS_SERVIDOR_WMS          CHAR(1) DEFAULT 'F',
    END_POINT_WMS                   VARCHAR(250),
    API_KEY_WMS                     VARCHAR(250),
    COD_IDENT_SERVIDOR_FOTOS        INTEGER DEFAULT 0,

    /* e-mail account: general */
    SMTPSERVER_GERAL                VARCHAR(100),
    SMTPSERVERPORT_GERAL            INTEGER,
    EMAIL_GERAL                     VARCHAR(100),
    NOME_AMIGAVEL_EMAIL_GERAL       VARCHAR(100),
    USUARIOEMAIL_GERAL              VARCHAR(100),
    SENHAEMAIL_GERAL                VARCHAR(100),
    TIPOCRIPTOGRAFIA_GERAL          INTEGER DEFAULT 0,
    REQUER_AUTENTICACAO_GERAL       CHAR(1) DEFAULT 'F',

    /* e-mail account: electronic invoices */
    SMTPSERVER_NFE                  VARCHAR(100),
    SMTPSERVERPORT_NFE              INTEGER,
    EMAIL_NFE                       VARCHAR(100),
    NOME_AMIGAVEL_EMAIL_NFE         VARCHAR(100),
    USUARIOEMAIL_NFE                VARCHAR(100),
    SENHAEMAIL_NFE                  VARCHAR(100),
    TIPOCRIPTOGRAFIA_NFE            INTEGER DEFAULT 0,
    REQUER_AUTENTICACAO_NFE         CHAR(1) DEFAULT 'F',

    /* e-mail account: bank slips */
    SMTPSERVER_BOLETO               VARCHAR(100),
    SMTPSERVERPORT_BOLETO           INTEGER,
    EMAIL_BOLETO                    VARCHAR(100),
    NOME_AMIGAVEL_EMAIL_BOLETO      VARCHAR(100),
    USUARIOEMAIL_BOLETO             VARCHAR(100),
    SENHAEMAIL_BOLETO               VARCHAR(100),
    TIPOCRIPTOGRAFIA_BOLETO         INTEGER DEFAULT 0,
    REQUER_AUTENTICACAO_BOLETO      CHAR(1) DEFAULT 'F',

    CONSTRAINT PK_TABPARAM PRIMARY KEY (ACODEMPRESA)
);

/* ---------------------------------------------------------------
   Document counters
   --------------------------------------------------------------- */
CREATE TABLE ULTIMOS_NUMEROS (
    ACODEMPRESA           VARCHAR(2) NOT NULL,
    ULT_CATEGORIA         INTEGER,
    ULT_CLASSE            INTEGER,
    ULT_CLIENTE           INTEGER,
    ULT_ESTACAO           INTEGER,
    ULT_FATURA            INTEGER,
    ULT_FORM_NF           INTEGER,
    ULT_FORNECEDOR        INTEGER,
    ULT_NOTA              INTEGER,
    ULT_PEDIDO_COMPRA     INTEGER,
    ULT_PEDIDO_VENDA      INTEGER,
    ULT_PRODUTO           INTEGER,
    ULT_ROMANEIO          INTEGER,
    ULT_SELO_FISCAL       INTEGER,
    ULT_SETOR             INTEGER,
    ULT_SUBCLASSE         INTEGER,
    ULT_USUARIO           INTEGER,
    ULT_VENDEDOR          INTEGER,
    ULT_CUPOM             INTEGER,
    ULT_NFE               INTEGER,
    ULT_NUM_LOTE          INTEGER,
    ULT_PROP_VEICULO      INTEGER,
    ULT_VEICULO           INTEGER,
    ULT_COND_VEICULO      INTEGER,
    ULT_MDFE              INTEGER,
    ULT_PEDIDO_OS         INTEGER,
    ULT_PEDIDO_ORCAMENTO  INTEGER,
    ULT_SERVICE_OS        INTEGER,
    ULT_SERVICE_ORCAMENTO INTEGER,
    CONSTRAINT PK_ULTIMOS_NUMEROS PRIMARY KEY (ACODEMPRESA)
);

/* one row per environment (1 production, 2 homologation) and series */
CREATE TABLE ULTIMOS_NUMEROS_NFE (
    AMBIENTE  INTEGER NOT NULL,
    NUM_SERIE INTEGER NOT NULL,
    NUM_NOTA  INTEGER DEFAULT 0,
    CONSTRAINT PK_ULTIMOS_NUMEROS_NFE PRIMARY KEY (AMBIENTE, NUM_SERIE)
);

CREATE TABLE ULTIMOS_NUMEROS_NFCE (
    AMBIENTE  INTEGER NOT NULL,
    NUM_SERIE INTEGER NOT NULL,
    NUM_NOTA  INTEGER DEFAULT 0,
    CONSTRAINT PK_ULTIMOS_NUMEROS_NFCE PRIMARY KEY (AMBIENTE, NUM_SERIE)
);

CREATE TABLE ULTIMOS_NUMEROS_MDFE (
    AMBIENTE  INTEGER NOT NULL,
    NUM_SERIE INTEGER NOT NULL,
    NUM_DOC   INTEGER DEFAULT 0,
    CONSTRAINT PK_ULTIMOS_NUMEROS_MDFE PRIMARY KEY (AMBIENTE, NUM_SERIE)
);

/* work stations: the station number is the key ID of the station settings */
CREATE TABLE ESTACOES (
    ID           INTEGER NOT NULL,
    SETOR_ID     INTEGER,
    ULT_CUPOM_NF INTEGER DEFAULT 0,
    CONSTRAINT PK_ESTACOES PRIMARY KEY (ID)
);

/* named sequences per company, bumped through OBTER_VALOR_SEQUENCIA */
CREATE TABLE TBL_SEQUENCIAS (
    NOME        VARCHAR(60) NOT NULL,
    ACODEMPRESA VARCHAR(2) NOT NULL,
    VALOR       INTEGER DEFAULT 0,
    CONSTRAINT PK_TBL_SEQUENCIAS PRIMARY KEY (NOME, ACODEMPRESA)
);

/* ---------------------------------------------------------------
   System event log
   --------------------------------------------------------------- */
CREATE GENERATOR LOG_SYS_IDGEN;

CREATE TABLE LOG_SYS (
    ID          INTEGER NOT NULL,
    DATA        DATE,
    HORA        TIME,
    OBSERVACOES VARCHAR(200),
    ACODUSUARIO INTEGER,
    TIPO        VARCHAR(2),
    SESTACAO    INTEGER,
    ARQ_XML     BLOB SUB_TYPE TEXT,
    CONSTRAINT PK_LOG_SYS PRIMARY KEY (ID)
);

CREATE INDEX IDX_LOG_SYS_DATA ON LOG_SYS (DATA);

/* ---------------------------------------------------------------
   Companies and their economic activities
   --------------------------------------------------------------- */
CREATE TABLE CADEMP (
    ACODEMP                 INTEGER NOT NULL,
    ARAZAOSOCIAL            VARCHAR(60),
    ANOMEFANTASIA           VARCHAR(60),
    SIGLA                   VARCHAR(10),
    AENDERECO               VARCHAR(60),
    NNUMERO                 INTEGER,
    ABAIRRO                 VARCHAR(72),
    ACIDADE                 VARCHAR(72),
    AUF                     VARCHAR(2),
    ACEP                    VARCHAR(8),
    COD_MUNICIPIO           VARCHAR(8),
    AFONE                   VARCHAR(20),
    AFAX                    VARCHAR(20),
    AEMAIL                  VARCHAR(60),
    AENDERECOWEB            VARCHAR(60),
    ACGC                    VARCHAR(18),
    ACGF                    VARCHAR(22),
    IM                      VARCHAR(20),
    CRT                     CHAR(1),
    EQUIPARADA_INDUSTRIA    CHAR(1) DEFAULT 'F',
    INCL_PRG_CONCESSAO_CRED CHAR(1) DEFAULT 'F',
    COD_RECEITA_SPED        VARCHAR(10),
    PERFIL_SPED             CHAR(1),
    GLOGOTIPO               BLOB SUB_TYPE BINARY,
    ANOME_CONTATO           VARCHAR(60),
    AENDERECO_CONTATO       VARCHAR(60),
    NNUMERO_END_CONTATO     INTEGER,
    ACOMPL_END_CONTATO      VARCHAR(60),
    ABAIRRO_CONTATO         VARCHAR(72),
    ACIDADE_CONTATO         VARCHAR(72),
    AUF_CONTATO             VARCHAR(2),
    ACEP_CONTATO            VARCHAR(8),
    AFONE_CONTATO           VARCHAR(20),
    CONSTRAINT PK_CADEMP PRIMARY KEY (ACODEMP)
);

CREATE TABLE CNAE (
    ID        INTEGER NOT NULL,
    CODIGO    VARCHAR(10) NOT NULL,
    DESCRICAO VARCHAR(250),
    CONSTRAINT PK_CNAE PRIMARY KEY (ID),
    CONSTRAINT UK_CNAE_CODIGO UNIQUE (CODIGO)
);

CREATE TABLE EMPRESAS_CNAE (
    ACODEMP   INTEGER NOT NULL,
    CNAE_ID   INTEGER NOT NULL,
    PRINCIPAL CHAR(1) DEFAULT 'F',
    CONSTRAINT PK_EMPRESAS_CNAE PRIMARY KEY (ACODEMP, CNAE_ID),
    CONSTRAINT FK_EMPRESAS_CNAE_EMP FOREIGN KEY (ACODEMP) REFERENCES CADEMP (ACODEMP),
    CONSTRAINT FK_EMPRESAS_CNAE_CNAE FOREIGN KEY (CNAE_ID) REFERENCES CNAE (ID)
);

/* ---------------------------------------------------------------
   Shared procedures
   --------------------------------------------------------------- */
CREATE EXCEPTION E_GERADOR_INEXISTENTE 'Gerador inexistente: @1';

SET TERM ^ ;

/*
  Next value of a generator, drawn in the caller's transaction.
  The name is matched against the catalogue of generators, never glued
  into SQL as given. A plain table name (VEICULOS) falls back to its
  "<name>_IDGEN" generator, so every caller draws from the same one.
*/
CREATE PROCEDURE GET_GEN_VALUE (ANAME VARCHAR(63))
RETURNS (AVALUE INTEGER)
AS
  DECLARE VARIABLE GEN_NAME VARCHAR(63);
  DECLARE VARIABLE WANTED VARCHAR(63);
BEGIN
  WANTED = UPPER(TRIM(ANAME));
  GEN_NAME = NULL;

  SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS
   WHERE RDB$GENERATOR_NAME = :WANTED
    INTO :GEN_NAME;

  IF (GEN_NAME IS NULL) THEN
    SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS
     WHERE RDB$GENERATOR_NAME = :WANTED || '_IDGEN'
      INTO :GEN_NAME;

  IF (GEN_NAME IS NULL) THEN
    EXCEPTION E_GERADOR_INEXISTENTE USING (:ANAME);

  EXECUTE STATEMENT 'SELECT GEN_ID("' || REPLACE(GEN_NAME, '"', '""') || '", 1) FROM RDB$DATABASE'
    INTO :AVALUE;
END^

/*
  Named sequence of a company: creates it at 0 when missing, adds the
  increment when it is above 0 and returns the value.
*/
CREATE PROCEDURE OBTER_VALOR_SEQUENCIA (
    ACODEMPRESA VARCHAR(2),
    NOME        VARCHAR(60),
    INCREMENTO  INTEGER)
RETURNS (VALOR INTEGER)
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM TBL_SEQUENCIAS
                   WHERE NOME = :NOME AND ACODEMPRESA = :ACODEMPRESA)) THEN
    INSERT INTO TBL_SEQUENCIAS (NOME, ACODEMPRESA, VALOR)
    VALUES (:NOME, :ACODEMPRESA, 0);

  IF (INCREMENTO > 0) THEN
    UPDATE TBL_SEQUENCIAS
       SET VALOR = COALESCE(VALOR, 0) + :INCREMENTO
     WHERE NOME = :NOME AND ACODEMPRESA = :ACODEMPRESA;

  SELECT COALESCE(VALOR, 0) FROM TBL_SEQUENCIAS
   WHERE NOME = :NOME AND ACODEMPRESA = :ACODEMPRESA
    INTO :VALOR;
  SUSPEND;
END^

SET TERM ; ^
