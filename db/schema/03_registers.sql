/*
  Registers that quotes and service orders rest on: places and postal
  codes, clients, suppliers, salespeople, current accounts and open
  receivables, payment forms, vehicles, vehicle types, situations and
  mechanics, and the order header columns that the order search reads.
*/

/* ---------------------------------------------------------------
   States, municipalities, districts and postal codes
   --------------------------------------------------------------- */
CREATE TABLE REGIOES (
    AUF                   VARCHAR(2) NOT NULL,
    ACODUF                VARCHAR(2),
    ANOMEUF               VARCHAR(40),
    NICMSVENDA            NUMERIC(15,4) DEFAULT 0,
    NICMSCOMPRA           NUMERIC(15,4) DEFAULT 0,
    NICMSLOCAL            NUMERIC(15,4) DEFAULT 0,
    NICMSVENDA_NC         NUMERIC(15,4) DEFAULT 0,
    NICMSVENDA_IMP        NUMERIC(15,4) DEFAULT 0,
    NICMSVENDA_IMP_NC     NUMERIC(15,4) DEFAULT 0,
    MVA                   NUMERIC(15,4) DEFAULT 0,
    DESTACAIMPOSTOPRAFORA CHAR(1) DEFAULT 'F',
    CALC_DIFAL_POR_DENTRO CHAR(1) DEFAULT 'F',
    IE_ST                 VARCHAR(22),
    CONSTRAINT PK_REGIOES PRIMARY KEY (AUF)
);

CREATE GENERATOR CIDADES_GEN;

CREATE TABLE CIDADE (
    ID               INTEGER NOT NULL,
    CIDADE_COD_IBGE  VARCHAR(7),
    CIDADE_DESCRICAO VARCHAR(72),
    UF_COD_IBGE      INTEGER,
    CONSTRAINT PK_CIDADE PRIMARY KEY (ID)
);

CREATE INDEX IDX_CIDADE_COD_IBGE ON CIDADE (CIDADE_COD_IBGE);
CREATE INDEX IDX_CIDADE_UF ON CIDADE (UF_COD_IBGE, CIDADE_DESCRICAO);

CREATE GENERATOR GEN_BAIRRO_ID;

CREATE TABLE BAIRRO (
    BAIRRO_ID        INTEGER NOT NULL,
    BAIRRO_DESCRICAO VARCHAR(72),
    CIDADE_COD_IBGE  VARCHAR(7),
    CONSTRAINT PK_BAIRRO PRIMARY KEY (BAIRRO_ID)
);

/* street types: RUA, AVENIDA... (a blank type for looked-up codes) */
CREATE TABLE TIPOS_LOGRAD (
    ID   INTEGER NOT NULL,
    TIPO VARCHAR(20),
    CONSTRAINT PK_TIPOS_LOGRAD PRIMARY KEY (ID)
);

CREATE TABLE CEPS (
    ACEP             VARCHAR(8) NOT NULL,
    ALOGRADOURO      VARCHAR(100),
    ACOMPLEMENT      VARCHAR(100),
    ANUMCEP          VARCHAR(20),
    AUF              VARCHAR(2),
    BAIRRO_ID        INTEGER,
    CIDADE_ID        INTEGER,
    TIPO_ID          INTEGER DEFAULT 20,
    AVISO_DESATIVADO CHAR(1) DEFAULT 'F',
    CONSTRAINT PK_CEPS PRIMARY KEY (ACEP)
);

CREATE INDEX IDX_CEPS_LOGRADOURO ON CEPS (ALOGRADOURO);

/* answers of the public postal-code service */
CREATE TABLE CEPS_CE (
    ACEP             VARCHAR(8) NOT NULL,
    TIPO             VARCHAR(20),
    ALOGRADOURO      VARCHAR(100),
    ACOMPLEMENT      VARCHAR(100),
    NOME_BAIRRO      VARCHAR(72),
    NOME_CIDADE      VARCHAR(72),
    AUF              VARCHAR(2),
    COD_MUNICIPIO    VARCHAR(7),
    AVISO_DESATIVADO CHAR(1) DEFAULT 'F'
);

CREATE INDEX IDX_CEPS_CE_ACEP ON CEPS_CE (ACEP);

INSERT INTO TIPOS_LOGRAD (ID, TIPO) VALUES (0, '');
INSERT INTO TIPOS_LOGRAD (ID, TIPO) VALUES (20, 'RUA');

/* ---------------------------------------------------------------
   Payment forms
   --------------------------------------------------------------- */
CREATE TABLE FORMAS_PGTO (
    CODIGO               VARCHAR(2) NOT NULL,
    ID                   INTEGER,
    DESCRICAO            VARCHAR(40),
    FLAGS                INTEGER DEFAULT 1,
    A_VISTA              CHAR(1) DEFAULT 'F',
    PGT_FUT              CHAR(1) DEFAULT 'F',
    CARTAO               CHAR(1) DEFAULT 'F',
    DEBITO               CHAR(1) DEFAULT 'F',
    PIX                  CHAR(1) DEFAULT 'F',
    SISTEMA              CHAR(1) DEFAULT 'F',
    LINATIVO             CHAR(1) DEFAULT 'F',
    IS_CASH              CHAR(1) DEFAULT 'F',
    PERMITE_TROCO        CHAR(1) DEFAULT 'F',
    PERMITE_TEF          CHAR(1) DEFAULT 'F',
    PODE_EMITIR_ROMANEIO CHAR(1) DEFAULT 'F',
    E_DEPOSITO_EM_CONTA  CHAR(1) DEFAULT 'F',
    E_RESSARCIVEL        CHAR(1) DEFAULT 'F',
    TIPO_DOC             CHAR(1) DEFAULT 'O',
    ACODCFE              VARCHAR(2),
    ACODNFCE             VARCHAR(2),
    NPRZMEDMIN           NUMERIC(15,4) DEFAULT 0,
    NPRZMEDMAX           NUMERIC(15,4) DEFAULT 30,
    NIOF                 NUMERIC(15,4) DEFAULT 0,
    NDESCONTO_MAX        NUMERIC(15,4) DEFAULT 0,
    ADM_CARTAO_ID        INTEGER,
    BANDEIRA_ID          INTEGER,
    CONSTRAINT PK_FORMAS_PGTO PRIMARY KEY (CODIGO)
);

/* ---------------------------------------------------------------
   Clients
   --------------------------------------------------------------- */
CREATE GENERATOR CLIENTES_IDGEN;

CREATE TABLE CLIENTE (
    ACODCLIENTE             INTEGER NOT NULL,
    ACODEMPRESA             VARCHAR(2),
    ANOME                   VARCHAR(60),
    AAPELIDO                VARCHAR(60),
    ATIPO                   CHAR(1) DEFAULT 'F',
    ACPF                    VARCHAR(14),
    ACGC                    VARCHAR(18),
    ACGF                    VARCHAR(20),
    IND_IE                  CHAR(1) DEFAULT '9',
    ARG                     VARCHAR(20),
    DOC_ESTRANGEIRO         VARCHAR(20),
    TIPO_CADASTRO           CHAR(1) DEFAULT 'N',
    PARENT_ID               INTEGER,
    NDESCCONV               NUMERIC(15,4),
    CLASSE_ABC              CHAR(1) DEFAULT 'C',
    PERC_ACRESCIMO          NUMERIC(15,4) DEFAULT 0,
    LINATIVO                CHAR(1) DEFAULT 'F',
    BLOQUEADO               CHAR(1) DEFAULT 'F',
    LORGAO_PUB              CHAR(1) DEFAULT 'F',
    CONTRIBUINTE_IPI        CHAR(1),
    CRT                     CHAR(1) DEFAULT '3',
    SEMPRE_DESTACA_IMPOSTO  CHAR(1) DEFAULT 'F',
    NAO_DESTAC_REF_PROD_NFE CHAR(1) DEFAULT 'F',
    LCLIENTE_MATRIZ         CHAR(1) DEFAULT 'T',
    INSCR_SUFRAMA           VARCHAR(14),
    DVALID_INSCR_SUFRAMA    DATE,
    DCADASTRO               DATE DEFAULT CURRENT_DATE,
    DNASCIMENTO             DATE,
    SEXO                    CHAR(1),
    FORMA_TRATAMENTO        VARCHAR(30),
    ANOMEMAE                VARCHAR(60),
    ANATURALIDADE           VARCHAR(40),
    AREFERENCIAS            VARCHAR(250),
    NRENDIMENTOS            NUMERIC(18,2),
    ACARGO                  VARCHAR(30),
    ACONTATO                VARCHAR(30),
    AENDERECO               VARCHAR(50),
    NNUMERO                 INTEGER DEFAULT 0,
    ABAIRRO                 VARCHAR(72),
    ACIDADE                 VARCHAR(72),
    AUF                     VARCHAR(2),
    ACEP                    VARCHAR(8),
    COD_MUNICIPIO           VARCHAR(8),
    COD_PAIS                VARCHAR(4) DEFAULT '1058',
    APONTO_REFERENCIA       VARCHAR(60),
    ROTA_ID                 INTEGER,
    AENDERECO2              VARCHAR(50),
    NNUMERO2                INTEGER DEFAULT 0,
    ABAIRRO2                VARCHAR(72),
    ACIDADE2                VARCHAR(72),
    AUF2                    VARCHAR(2),
    ACEP2                   VARCHAR(8),
    COD_MUNICIPIO2          VARCHAR(8),
    COD_PAIS2               VARCHAR(4) DEFAULT '1058',
    APONTO_REFERENCIA2      VARCHAR(60),
    AFONE                   VARCHAR(20),
    AFAX                    VARCHAR(20),
    ACELULAR                VARCHAR(15),
    WHATSAPP                VARCHAR(15),
    AEMAIL                  VARCHAR(60),
    EMAIL_NFE               VARCHAR(80),
    ASITE                   VARCHAR(60),
    INSTAGRAM               VARCHAR(80),
    FACEBOOK                VARCHAR(80),
    TWITTER                 VARCHAR(80),
    VENDEDOR_ID             INTEGER,
    CORRETOR_ID             INTEGER,
    TRANSPORTADORA_ID       INTEGER,
    GRUPO_ID                INTEGER,
    PAGAMENTO               VARCHAR(2),
    PERFIL_PGTO_ID          INTEGER,
    PRAZO_ID                INTEGER,
    DIA_PGTO                INTEGER DEFAULT 10,
    TIPO_PARCELAMENTO       CHAR(1) DEFAULT 'S',
    NLIMITECREDITO          NUMERIC(18,2) DEFAULT 0,
    NSALDO                  NUMERIC(18,2) DEFAULT 0,
    NVALORULTCOMPRA         NUMERIC(18,2) DEFAULT 0,
    DDATAULTIMACOMPRA       DATE,
    CONTA_CREDITO_ID        INTEGER,
    CONTA_ADM_CARTAO_ID     INTEGER,
    AGENTE_COBRANCA_ID      INTEGER,
    PERC_TAXA_DEB           NUMERIC(15,4),
    PERC_TAXA_CRED          NUMERIC(15,4),
    PERC_TAXA_PARC          NUMERIC(15,4),
    QTDE_DIAS_GER_CR_ADM    INTEGER DEFAULT 0,
    ANTECIP_CR_AUTO_ADM     CHAR(1) DEFAULT 'F',
    ACODBANCO               VARCHAR(3),
    AAGENCIA                VARCHAR(7),
    ACONTA                  VARCHAR(10),
    ACARTAO                 VARCHAR(20),
    DDATAVENCIMENTO         DATE,
    CHAVE_REQUISICAO_VFPE   VARCHAR(100),
    OBSERVACOES             BLOB SUB_TYPE TEXT,
    MD5                     VARCHAR(32),
    CONSTRAINT PK_CLIENTE PRIMARY KEY (ACODCLIENTE)
);

CREATE INDEX IDX_CLIENTE_NOME ON CLIENTE (ANOME);
CREATE INDEX IDX_CLIENTE_APELIDO ON CLIENTE (AAPELIDO);
CREATE INDEX IDX_CLIENTE_CPF ON CLIENTE (ACPF);
CREATE INDEX IDX_CLIENTE_CGC ON CLIENTE (ACGC);
CREATE INDEX IDX_CLIENTE_EMPRESA ON CLIENTE (ACODEMPRESA);

/* ---------------------------------------------------------------
   Suppliers, manufacturers, representatives and carriers
   --------------------------------------------------------------- */
CREATE GENERATOR FORNECEDORES_IDGEN;

CREATE TABLE FORNECEDOR (
    ACODFORNECEDOR          INTEGER NOT NULL,
    ARAZAOSOCIAL            VARCHAR(55),
    AFANTASIA               VARCHAR(30),
    AENDERECO               VARCHAR(50),
    NNUMERO                 INTEGER DEFAULT 0,
    ABAIRRO                 VARCHAR(72),
    ACIDADE                 VARCHAR(72),
    AUF                     VARCHAR(2),
    ACEP                    VARCHAR(8),
    COD_MUNICIPIO           VARCHAR(8),
    COD_PAIS                VARCHAR(4) DEFAULT '1058' NOT NULL,
    AFONE                   VARCHAR(20),
    AFAX                    VARCHAR(20),
    ACELULAR                VARCHAR(20),
    WHATSAPP                VARCHAR(15),
    AEMAIL                  VARCHAR(60),
    EMAIL_NFE               VARCHAR(80),
    ASITE                   VARCHAR(60),
    INSTAGRAM               VARCHAR(80),
    FACEBOOK                VARCHAR(80),
    TWITTER                 VARCHAR(80),
    ACONTATO                VARCHAR(30),
    ACARGO                  VARCHAR(10),
    AASSUNTO                VARCHAR(30),
    DULTCONTATO             DATE,
    ATIPO                   CHAR(1) DEFAULT 'J',
    ACGC                    VARCHAR(18),
    ACGF                    VARCHAR(22),
    ACPF                    VARCHAR(14),
    ARG                     VARCHAR(20),
    IND_IE                  CHAR(1) DEFAULT '9',
    INSCR_SUFRAMA           VARCHAR(14),
    IS_CONTRBICMS           CHAR(1),
    CRT                     CHAR(1),
    DOC_ESTRANGEIRO         VARCHAR(20),
    ACODBANCO               VARCHAR(3),
    AAGENCIA                VARCHAR(7),
    ACONTA                  VARCHAR(10),
    ATIPOCADASTRO           CHAR(1) DEFAULT 'F',
    PRZ_ENTRG               INTEGER DEFAULT 1,
    REPRESENTANTE_ID        INTEGER,
    NCOMISSAO_VAREJO        NUMERIC(15,4) DEFAULT 0,
    NCOMISSAO_ATACADO       NUMERIC(15,4) DEFAULT 0,
    OBSERVACOES             BLOB SUB_TYPE TEXT,
    CLIENTE_ID              INTEGER,
    ACODEMPRESA             VARCHAR(2),
    LINATIVO                CHAR(1) DEFAULT 'F',
    DCADASTRO               DATE DEFAULT CURRENT_DATE,
    DIAS_ATUALIZACAO_PRECOS INTEGER,
    NAO_DESTAC_REF_PROD_NFE CHAR(1) DEFAULT 'T',
    USUARIO_COTACAO         VARCHAR(60),
    SENHA_COTACAO           VARCHAR(30),
    CONSTRAINT PK_FORNECEDOR PRIMARY KEY (ACODFORNECEDOR)
);

CREATE INDEX IDX_FORNECEDOR_RAZAO ON FORNECEDOR (ARAZAOSOCIAL);
CREATE INDEX IDX_FORNECEDOR_CLIENTE ON FORNECEDOR (CLIENTE_ID);

CREATE GENERATOR GEN_FORNECEDORES_CONTATOS_ID;

CREATE TABLE FORNECEDORES_CONTATOS (
    ID            INTEGER NOT NULL,
    FORNECEDOR_ID INTEGER NOT NULL,
    NOME          VARCHAR(30),
    CARGO         VARCHAR(30),
    SETOR         VARCHAR(30),
    FONE          VARCHAR(20),
    CELULAR       VARCHAR(20),
    EMAIL         VARCHAR(60),
    CONSTRAINT PK_FORNECEDORES_CONTATOS PRIMARY KEY (ID),
    CONSTRAINT FK_FORNECEDORES_CONTATOS_FORN FOREIGN KEY (FORNECEDOR_ID)
        REFERENCES FORNECEDOR (ACODFORNECEDOR)
);

/* product classes and sub-classes, as far as the supplier register names them */
CREATE GENERATOR CLASSESIDGEN;

CREATE TABLE CLASSES (
    ACODCLASSE  INTEGER NOT NULL,
    ACODEMPRESA VARCHAR(2),
    ADESCRICAO  VARCHAR(60),
    CONSTRAINT PK_CLASSES PRIMARY KEY (ACODCLASSE)
);

CREATE TABLE SUBCLASSES (
    ACODSUBCLASSE INTEGER NOT NULL,
    ADESCRICAO    VARCHAR(60),
    CONSTRAINT PK_SUBCLASSES PRIMARY KEY (ACODSUBCLASSE)
);

CREATE GENERATOR GEN_FORNECEDORES_CLASSES_ID;

CREATE TABLE FORNECEDORES_CLASSES (
    ID            INTEGER NOT NULL,
    FORNECEDOR_ID INTEGER NOT NULL,
    CLASSE_ID     INTEGER,
    SUBCLASSE_ID  INTEGER,
    CONSTRAINT PK_FORNECEDORES_CLASSES PRIMARY KEY (ID),
    CONSTRAINT FK_FORNECEDORES_CLASSES_FORN FOREIGN KEY (FORNECEDOR_ID)
        REFERENCES FORNECEDOR (ACODFORNECEDOR)
);

/* ---------------------------------------------------------------
   Current accounts and receivable titles
   --------------------------------------------------------------- */
CREATE GENERATOR CONTASIDGEN;

CREATE TABLE CONTAS (
    ID                  INTEGER NOT NULL,
    NOME                VARCHAR(60) NOT NULL,
    NUMERO              VARCHAR(20),
    SALDO               NUMERIC(18,2) DEFAULT 0,
    SALDOINICIAL        NUMERIC(18,2) DEFAULT 0,
    DATACRIACAO         DATE,
    DATA_ULT_MOV        DATE,
    TIPO                CHAR(1),
    PERMITE_SALDO_NEGAT CHAR(1) DEFAULT 'F',
    CLIENTE_ID          INTEGER,
    LIMITE              NUMERIC(18,2) DEFAULT 0,
    CHECK_LIMITE        CHAR(1) DEFAULT 'F',
    FORNECEDOR_ID       INTEGER,
    BLOQUEADA           CHAR(1) DEFAULT 'F',
    MOTIVO              VARCHAR(200),
    ACODEMPRESA         VARCHAR(2),
    GRUPO_ID            INTEGER,
    SINAL               CHAR(1),
    CONSTRAINT PK_CONTAS PRIMARY KEY (ID)
);

CREATE INDEX IDX_CONTAS_CLIENTE ON CONTAS (CLIENTE_ID);
CREATE INDEX IDX_CONTAS_FORNECEDOR ON CONTAS (FORNECEDOR_ID);

CREATE GENERATOR CONTASRECEBER_IDGEN;

/*
  STATUS: 'A' open, 'B' settled. SITUACAO is the cheque situation:
  'P' under protest, 'V' with a lawyer, '1' and '2' returned,
  '3' to '7' the situations that the company names itself.
*/
CREATE TABLE CONTASRECEBER (
    ID               INTEGER NOT NULL,
    DOCUMENTO        VARCHAR(20),
    DESDOBRAMENTO    INTEGER,
    CLIENTE_ID       INTEGER,
    EMIT_CHQ_ID      INTEGER,
    DATA_EMISSAO     DATE,
    DATA_VENCTO      DATE,
    DATA_VENCTO_REAL DATE,
    DATA_PGTO        DATE,
    VALOR_NOMINAL    NUMERIC(18,2) DEFAULT 0,
    VALOR_PAGO       NUMERIC(18,2) DEFAULT 0,
    DESCONTO         NUMERIC(18,2) DEFAULT 0,
    JUROS            NUMERIC(18,2) DEFAULT 0,
    MULTA            NUMERIC(18,2) DEFAULT 0,
    STATUS           CHAR(1) DEFAULT 'A',
    SITUACAO         CHAR(1),
    TIPO_DOC         CHAR(1),
    CATEGORIA_ID     INTEGER,
    VENDA_ID         INTEGER,
    PEDIDO_ID        INTEGER,
    CHEQUE_NO        VARCHAR(20),
    OBSERVACAO       VARCHAR(200),
    NOSSO_NUMERO     VARCHAR(30),
    CONSTRAINT PK_CONTASRECEBER PRIMARY KEY (ID)
);

CREATE INDEX IDX_CONTASRECEBER_CLIENTE ON CONTASRECEBER (CLIENTE_ID, STATUS);
CREATE INDEX IDX_CONTASRECEBER_EMITENTE ON CONTASRECEBER (EMIT_CHQ_ID, STATUS);
CREATE INDEX IDX_CONTASRECEBER_PEDIDO ON CONTASRECEBER (PEDIDO_ID);

/* ---------------------------------------------------------------
   Salespeople ('V') and brokers ('C')
   --------------------------------------------------------------- */
CREATE GENERATOR VENDEDORES_IDGEN;

CREATE TABLE VENDEDORES (
    ACODVENDEDOR      INTEGER NOT NULL,
    ACODEMPRESA       VARCHAR(2),
    ANOME             VARCHAR(45),
    AAPELIDO          VARCHAR(30),
    ATIPO             CHAR(1) DEFAULT 'F',
    ATIPO_VENDEDOR    CHAR(1) DEFAULT 'V',
    INATIVO           CHAR(1) DEFAULT 'F',
    NCOMISSAO         NUMERIC(15,4) DEFAULT 0,
    NCOMISSAO_PRAZO   NUMERIC(15,4) DEFAULT 0,
    FREQ_PGTO_FATURA  CHAR(1) DEFAULT 'I',
    CONTA_ID          INTEGER,
    /* MD5 digest of the password, hexadecimal upper case */
    ASENHA            VARCHAR(32),
    ACPF              VARCHAR(14),
    ACGC              VARCHAR(18),
    ACGF              VARCHAR(22),
    ARG               VARCHAR(20),
    AENDERECO         VARCHAR(50),
    NNUMERO           INTEGER,
    ABAIRRO           VARCHAR(72),
    ACIDADE           VARCHAR(72),
    AUF               VARCHAR(2),
    ACEP              VARCHAR(8),
    COD_MUNICIPIO     VARCHAR(8),
    APONTO_REFERENCIA VARCHAR(60),
    AFONE             VARCHAR(20),
    WHATSAPP          VARCHAR(15),
    AEMAIL            VARCHAR(60),
    ASITE             VARCHAR(60),
    INSTAGRAM         VARCHAR(80),
    FACEBOOK          VARCHAR(80),
    TWITTER           VARCHAR(80),
    ACONTATO          VARCHAR(30),
    SEXO              CHAR(1),
    DATA_NASC         DATE,
    DCADASTRO         DATE DEFAULT CURRENT_DATE,
    CARGO_ID          INTEGER,
    OBSERVACOES       BLOB SUB_TYPE TEXT,
    GFOTO             BLOB SUB_TYPE BINARY,
    ACODCORRETOR      INTEGER,
    ACODFORNECEDOR    INTEGER,
    CONSTRAINT PK_VENDEDORES PRIMARY KEY (ACODVENDEDOR)
);

CREATE INDEX IDX_VENDEDORES_NOME ON VENDEDORES (ANOME);

/* ---------------------------------------------------------------
   Vehicle types, vehicles, situations and mechanics
   --------------------------------------------------------------- */
CREATE GENERATOR VEICULOS_TIPOS_IDGEN;

CREATE TABLE VEICULOS_TIPOS (
    ID            INTEGER NOT NULL,
    ADESCRICAO    VARCHAR(100) NOT NULL,
    FABRICANTE_ID INTEGER,
    OBSERVACOES   VARCHAR(250),
    CONSTRAINT PK_VEICULOS_TIPOS PRIMARY KEY (ID),
    CONSTRAINT FK_VEICULOS_TIPOS_FABRICANTE FOREIGN KEY (FABRICANTE_ID)
        REFERENCES FORNECEDOR (ACODFORNECEDOR)
);

CREATE GENERATOR VEICULOS_IDGEN;

/*
  TIPO_COMBUSTIVEL: A alcohol, G petrol, D diesel, N natural gas,
  T total flex, O other. One plate may appear on more than one row:
  the fleet register enters a plate for a second owner when asked to.
*/
CREATE TABLE VEICULOS (
    ID               INTEGER NOT NULL,
    CLIENTE_ID       INTEGER,
    TIPO_ID          INTEGER NOT NULL,
    PLACA            VARCHAR(10) NOT NULL,
    MODELO           VARCHAR(30),
    OBSERVACOES      VARCHAR(250),
    DESCR_VEICULO    VARCHAR(30),
    NUM_CHASSI       VARCHAR(20),
    TIPO_COMBUSTIVEL CHAR(1) DEFAULT 'T',
    COR              VARCHAR(30),
    ANO              VARCHAR(10),
    PESO_SUPORTADO   INTEGER DEFAULT 0,
    CONSTRAINT PK_VEICULOS PRIMARY KEY (ID),
    CONSTRAINT FK_VEICULOS_CLIENTE FOREIGN KEY (CLIENTE_ID)
        REFERENCES CLIENTE (ACODCLIENTE),
    CONSTRAINT FK_VEICULOS_TIPO FOREIGN KEY (TIPO_ID)
        REFERENCES VEICULOS_TIPOS (ID)
);

CREATE INDEX IDX_VEICULOS_PLACA ON VEICULOS (PLACA);

CREATE GENERATOR SITUACOES_IDGEN;

/* situations of a quote or service order, codes '00' to '99' */
CREATE TABLE SITUACOES (
    ID        VARCHAR(2) NOT NULL,
    DESCRICAO VARCHAR(30),
    CONSTRAINT PK_SITUACOES PRIMARY KEY (ID)
);

CREATE GENERATOR MECANICOS_IDGEN;

/* ATIPO: M technician, A assistant */
CREATE TABLE MECANICOS (
    ACODMECANICO INTEGER NOT NULL,
    ANOME        VARCHAR(45) NOT NULL,
    AAPELIDO     VARCHAR(30) NOT NULL,
    AENDERECO    VARCHAR(50),
    ACIDADE      VARCHAR(20),
    ABAIRRO      VARCHAR(20),
    AUF          VARCHAR(2),
    ACEP         VARCHAR(8),
    AFONE        VARCHAR(20),
    ATIPO        CHAR(1) DEFAULT 'M',
    ACODEMPRESA  VARCHAR(2) NOT NULL,
    OBSERVACOES  BLOB SUB_TYPE TEXT,
    NCOMISSAO    DOUBLE PRECISION DEFAULT 0,
    INATIVO      CHAR(1) DEFAULT 'F',
    ACPF         VARCHAR(11),
    CONSTRAINT PK_MECANICOS PRIMARY KEY (ACODMECANICO)
);

/* standard incidences (quote templates) */
CREATE TABLE ORCAMENTOS_MODELOS (
    ID         INTEGER NOT NULL,
    ADESCRICAO VARCHAR(60),
    CONSTRAINT PK_ORCAMENTOS_MODELOS PRIMARY KEY (ID)
);

/* ---------------------------------------------------------------
   Order headers: the columns that the quote and service-order
   search reads
   --------------------------------------------------------------- */
CREATE GENERATOR PEDIDOS_IDGEN;

/* TIPO: X quote, R service order. STATUS: A open, P approved or concluded, C cancelled, X Y B cashier */
CREATE TABLE PEDIDOS (
    ID           INTEGER NOT NULL,
    NUMERO       INTEGER,
    TIPO         CHAR(1),
    STATUS       CHAR(1),
    ACODEMPRESA  VARCHAR(2),
    DATAEMISSAO  TIMESTAMP,
    CLIENTE_ID   INTEGER,
    NOMECLIENTE  VARCHAR(60),
    VENDEDOR_ID  INTEGER,
    SITUACAO     VARCHAR(2),
    PLACA        VARCHAR(10),
    VEICULO_TIPO INTEGER,
    VALORPEDIDO  DOUBLE PRECISION,
    LFATURADO    CHAR(1) DEFAULT 'F',
    CONSTRAINT PK_PEDIDOS PRIMARY KEY (ID)
);

CREATE INDEX IDX_PEDIDOS_TIPO_NUMERO ON PEDIDOS (TIPO, NUMERO);
CREATE INDEX IDX_PEDIDOS_PLACA ON PEDIDOS (PLACA);
CREATE INDEX IDX_PEDIDOS_NOMECLIENTE ON PEDIDOS (NOMECLIENTE);
CREATE INDEX IDX_PEDIDOS_DATAEMISSAO ON PEDIDOS (DATAEMISSAO);

/* ---------------------------------------------------------------
   Procedures and triggers
   --------------------------------------------------------------- */
SET TERM ^ ;

/*
  Credit situation of a client from its open receivable titles.
  A title is overdue when its real due date (or else its due date)
  is before today.
*/
CREATE PROCEDURE SITUACAO_CLIENTE_CR (CLIENTE_ID INTEGER)
RETURNS (
    DIAS_ATRASO INTEGER,
    EM_ATRASO   INTEGER,
    EM_PROTESTO INTEGER,
    EM_ADVOGADO INTEGER,
    DEVOLVIDOS  INTEGER,
    SLOT1       INTEGER,
    SLOT2       INTEGER,
    SLOT3       INTEGER,
    SLOT4       INTEGER,
    SLOT5       INTEGER)
AS
BEGIN
  SELECT
      COALESCE(MAX(IIF(COALESCE(CR.DATA_VENCTO_REAL, CR.DATA_VENCTO) < CURRENT_DATE,
                       CURRENT_DATE - COALESCE(CR.DATA_VENCTO_REAL, CR.DATA_VENCTO), 0)), 0),
      COUNT(IIF(COALESCE(CR.DATA_VENCTO_REAL, CR.DATA_VENCTO) < CURRENT_DATE, 1, NULL)),
      COUNT(IIF(CR.SITUACAO = 'P', 1, NULL)),
      COUNT(IIF(CR.SITUACAO = 'V', 1, NULL)),
      COUNT(IIF(CR.SITUACAO IN ('1', '2'), 1, NULL)),
      COUNT(IIF(CR.SITUACAO = '3', 1, NULL)),
      COUNT(IIF(CR.SITUACAO = '4', 1, NULL)),
      COUNT(IIF(CR.SITUACAO = '5', 1, NULL)),
      COUNT(IIF(CR.SITUACAO = '6', 1, NULL)),
      COUNT(IIF(CR.SITUACAO = '7', 1, NULL))
    FROM CONTASRECEBER CR
   WHERE CR.CLIENTE_ID = :CLIENTE_ID
     AND CR.STATUS = 'A'
    INTO :DIAS_ATRASO, :EM_ATRASO, :EM_PROTESTO, :EM_ADVOGADO, :DEVOLVIDOS,
         :SLOT1, :SLOT2, :SLOT3, :SLOT4, :SLOT5;
  SUSPEND;
END^

/* the same counts for the client as issuer of cheques held by the shop */
CREATE PROCEDURE SITUACAO_EMITENTE_CR (CLIENTE_ID INTEGER)
RETURNS (
    DIAS_ATRASO INTEGER,
    EM_ATRASO   INTEGER,
    EM_PROTESTO INTEGER,
    EM_ADVOGADO INTEGER,
    DEVOLVIDOS  INTEGER,
    SLOT1       INTEGER,
    SLOT2       INTEGER,
    SLOT3       INTEGER,
    SLOT4       INTEGER,
    SLOT5       INTEGER)
AS
BEGIN
  SELECT
      COALESCE(MAX(IIF(COALESCE(CR.DATA_VENCTO_REAL, CR.DATA_VENCTO) < CURRENT_DATE,
                       CURRENT_DATE - COALESCE(CR.DATA_VENCTO_REAL, CR.DATA_VENCTO), 0)), 0),
      COUNT(IIF(COALESCE(CR.DATA_VENCTO_REAL, CR.DATA_VENCTO) < CURRENT_DATE, 1, NULL)),
      COUNT(IIF(CR.SITUACAO = 'P', 1, NULL)),
      COUNT(IIF(CR.SITUACAO = 'V', 1, NULL)),
      COUNT(IIF(CR.SITUACAO IN ('1', '2'), 1, NULL)),
      COUNT(IIF(CR.SITUACAO = '3', 1, NULL)),
      COUNT(IIF(CR.SITUACAO = '4', 1, NULL)),
      COUNT(IIF(CR.SITUACAO = '5', 1, NULL)),
      COUNT(IIF(CR.SITUACAO = '6', 1, NULL)),
      COUNT(IIF(CR.SITUACAO = '7', 1, NULL))
    FROM CONTASRECEBER CR
   WHERE CR.EMIT_CHQ_ID = :CLIENTE_ID
     AND CR.STATUS = 'A'
    INTO :DIAS_ATRASO, :EM_ATRASO, :EM_PROTESTO, :EM_ADVOGADO, :DEVOLVIDOS,
         :SLOT1, :SLOT2, :SLOT3, :SLOT4, :SLOT5;
  SUSPEND;
END^

/*
  A postal code answered by the public service becomes a postal code
  of the register: its district is found or made, its city is found by
  the municipality code, and the street keeps the blank street type.
*/
CREATE TRIGGER CEPS_CE_AI FOR CEPS_CE
ACTIVE AFTER INSERT POSITION 0
AS
  DECLARE VARIABLE V_BAIRRO_ID INTEGER;
  DECLARE VARIABLE V_CIDADE_ID INTEGER;
  DECLARE VARIABLE V_TIPO_ID INTEGER;
  DECLARE VARIABLE V_BAIRRO VARCHAR(72);
BEGIN
  IF (EXISTS (SELECT 1 FROM CEPS WHERE ACEP = NEW.ACEP)) THEN
    EXIT;

  V_CIDADE_ID = NULL;
  SELECT FIRST 1 ID FROM CIDADE
   WHERE CIDADE_COD_IBGE = NEW.COD_MUNICIPIO
    INTO :V_CIDADE_ID;

  /* the city is reached through the district, so a code without a
     district name still gets a blank district of its city */
  V_BAIRRO_ID = NULL;
  V_BAIRRO = COALESCE(TRIM(NEW.NOME_BAIRRO), '');
  IF (V_BAIRRO <> '' OR COALESCE(TRIM(NEW.COD_MUNICIPIO), '') <> '') THEN
  BEGIN
    SELECT FIRST 1 BAIRRO_ID FROM BAIRRO
     WHERE UPPER(COALESCE(BAIRRO_DESCRICAO, '')) = UPPER(:V_BAIRRO)
       AND CIDADE_COD_IBGE IS NOT DISTINCT FROM NEW.COD_MUNICIPIO
      INTO :V_BAIRRO_ID;
    IF (V_BAIRRO_ID IS NULL) THEN
    BEGIN
      V_BAIRRO_ID = GEN_ID(GEN_BAIRRO_ID, 1);
      INSERT INTO BAIRRO (BAIRRO_ID, BAIRRO_DESCRICAO, CIDADE_COD_IBGE)
      VALUES (:V_BAIRRO_ID, :V_BAIRRO, NEW.COD_MUNICIPIO);
    END
  END

  V_TIPO_ID = NULL;
  SELECT FIRST 1 ID FROM TIPOS_LOGRAD
   WHERE COALESCE(TIPO, '') = COALESCE(TRIM(NEW.TIPO), '')
    INTO :V_TIPO_ID;

  INSERT INTO CEPS (ACEP, ALOGRADOURO, ACOMPLEMENT, AUF, BAIRRO_ID, CIDADE_ID,
                    TIPO_ID, AVISO_DESATIVADO)
  VALUES (NEW.ACEP, NEW.ALOGRADOURO, NEW.ACOMPLEMENT, NEW.AUF, :V_BAIRRO_ID,
          :V_CIDADE_ID, :V_TIPO_ID, COALESCE(NEW.AVISO_DESATIVADO, 'F'));
END^

SET TERM ; ^
