/*
 * Exercises TConfig, which serves the shop's parameters from a row of TABPARAM and mixes in
 * settings of the local station. A test usually prepares the table with Run, creates the global
 * configuration, then reads through the getters or writes back and checks the table with Scalar.
 * The order matters: SQL changes are committed before the configuration is created or loaded
 * again, as it works on the row it has read. Loading also feeds two program-wide objects,
 * AppConfig and the product images factory, which two tests check.
 */
#include <functional>

#include "core/bundle/AppConfig.h"
#include "core/config/Config.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "remote/images/ProductImagesServicesFactory.h"
#include "tests/core/config/ParamsFixture.h"
#include "shell/controls/CustomEdit.h"

namespace {

// The maker the program hands in at start-up, for one test.
struct ProductImagesMakerInstalled {
    ProductImagesMakerInstalled()
    {
        // Called with an end point and a key, the maker puts a new factory in place of the current
        // global one.
        SetProductImagesMaker([](const QString& endPoint, const QString& apiKey) {
            SetProductImagesServicesFactory(TProductImagesServicesFactory::Create(endPoint, apiKey));
        });
    }
    // Runs even when an ASSERT leaves the test early, so the maker does not carry over into the
    // next test. The factory it created stays in place.
    ~ProductImagesMakerInstalled() { SetProductImagesMaker(nullptr); }
};

// One row of the getter table. The lambda wraps a typed result in a QVariant so that getters of
// different types fit in one array; the type of the expected value decides how the two are
// compared.
struct Getter {
    const char* name;
    std::function<QVariant(TConfig&)> read;
    QVariant expected;
};

} // namespace

using ConfigTest = ParamsFixture;

TEST_F(ConfigTest, GettersReadTheirColumnsConverted)
{
    // Sets only part of the columns; other expected values below, such as customer 22 and the WMS
    // end point, come from the row the fixture prepared. The two CFO codes carry spaces on
    // purpose, as their getters must return them trimmed.
    Run(QStringLiteral(R"(
        update TABPARAM set LREFERENCIAOUCODIGO = 'T', LTAB_ENTER = 'F', LDIGITO_VERIFICADOR = 'T',
          PERMITE_CHEQUES_ZERO = 'T', USARSENHAPARAVENDEDOR = 'T', EMITE_NFE = 'T', LVENDERSEMESTOQUE = 'T',
          TEM_INTEGRACAO_WMS = 'T', TEM_CONFERENCIA_MERCADORIAS_WMS = 'F', USA_FOTOS_SERVIDOR_WMS = 'T',
          NMAIORDESCGLOBAL = 12.5, NMAIORDESCUNIT = 7.25, NJUROSMORA = 0.33, NPERCMULTA = 2,
          DIAS_ATRASO_CONTAS = 15, METODO_CALC_VR_ICMS = 2, QTDEDIGCODPRODUTO = 6, TIPO_ORDEM_ROM_SEP = 3,
          DIAS_VALIDADE_COTACAO = 10, COD_IDENT_SERVIDOR_FOTOS = 44, MODELO_TELA_SOLICITACAO_COMPRA = 2,
          PRODUTO_CORINGA = '999', SERVICO_CORINGA = '998', PRODUTO_TERCEIROS_CORINGA = '997',
          OBSGARANTIA_OS = 'Garantia de 90 dias', OBS_OS_CLIENTE = 'Retirar em 30 dias', METODO_ARRED = 'T',
          COD_SITUACAO_INICIAL = '03', CFOVENDA_DENTROESTADO = '5102   ', CFOVENDA_FORAESTADO = ' 6102 ';
        commit;
    )"));
    CreateGlobalConfig();

    // Flags are stored as 'T' or 'F' and read as booleans, but METODO_ARRED stays the text "T".
    // GetSituacao accepts 1 to 5, and 0 and 6 give an empty string without raising. The invoice
    // environment (1) and the consumer invoice environment (2) differ, so mixing them up would
    // show.
    const Getter getters[] = {
        {"ReferenciaOuCodigo", [](TConfig& c) { return QVariant(c.GetReferenciaOuCodigo()); }, true},
        {"TabEnter", [](TConfig& c) { return QVariant(c.GetTabEnter()); }, false},
        {"DigitoVerificador", [](TConfig& c) { return QVariant(c.GetDigitoVerificador()); }, true},
        {"PermiteChequesZero", [](TConfig& c) { return QVariant(c.GetPermiteChequesZero()); }, true},
        {"UsarSenhaParaVendedor", [](TConfig& c) { return QVariant(c.GetUsarSenhaParaVendedor()); }, true},
        {"EmiteNFe", [](TConfig& c) { return QVariant(c.GetEmiteNFe()); }, true},
        {"VenderSemEstoque", [](TConfig& c) { return QVariant(c.GetVenderSemEstoque()); }, true},
        {"ExibirPrecosAB", [](TConfig& c) { return QVariant(c.GetExibirPrecosAB()); }, false},
        {"UsaFotosServidorWms", [](TConfig& c) { return QVariant(c.GetUsaFotosServidorWms()); }, true},
        {"UsaConferenciaWms", [](TConfig& c) { return QVariant(c.GetUsaConferenciaWms()); }, false},
        {"DestacarSemEstoque", [](TConfig& c) { return QVariant(c.GetDestacarSemEstoque()); }, true},
        {"MaiorDescGlobal", [](TConfig& c) { return QVariant(c.GetMaiorDescGlobal()); }, 12.5},
        {"MaiorDescUnit", [](TConfig& c) { return QVariant(c.GetMaiorDescUnit()); }, 7.25},
        {"JurosMora", [](TConfig& c) { return QVariant(c.GetJurosMora()); }, 0.33},
        {"PercMulta", [](TConfig& c) { return QVariant(c.GetPercMulta()); }, 2.0},
        {"CodCliente", [](TConfig& c) { return QVariant(c.GetCodCliente()); }, 22},
        {"DiasAtrasoContas", [](TConfig& c) { return QVariant(c.GetDiasAtrasoContas()); }, 15},
        {"ToleranciaDiasAtraso", [](TConfig& c) { return QVariant(c.GetToleranciaDiasAtraso()); }, 15},
        {"Ambiente", [](TConfig& c) { return QVariant(c.GetAmbiente()); }, 1},
        {"NFCeAmbiente", [](TConfig& c) { return QVariant(c.GetNFCeConfig().GetAmbiente()); }, 2},
        {"MetodoCalcVrICMS", [](TConfig& c) { return QVariant(c.GetMetodoCalcVrICMS()); }, 2},
        {"QtdeDigCodProduto", [](TConfig& c) { return QVariant(c.GetQtdeDigCodProduto()); }, 6},
        {"DiasValidadeCotacao", [](TConfig& c) { return QVariant(c.GetDiasValidadeCotacao()); }, 10},
        {"TemaSistema", [](TConfig& c) { return QVariant(c.GetTemaSistema()); }, 1},
        {"CodIdentServidorFotos", [](TConfig& c) { return QVariant(c.GetCodIdentServidorFotos()); }, 44},
        {"ModeloTelaSolicitacaoCompra", [](TConfig& c) { return QVariant(c.GetModeloTelaSolicitacaoCompra()); }, 2},
        {"ProdutoCoringa", [](TConfig& c) { return QVariant(c.GetProdutoCoringa()); }, QStringLiteral("999")},
        {"ServicoCoringa", [](TConfig& c) { return QVariant(c.GetServicoCoringa()); }, QStringLiteral("998")},
        {"ProdutoTerceirosCoringa", [](TConfig& c) { return QVariant(c.GetProdutoTerceirosCoringa()); }, QStringLiteral("997")},
        {"ObsGarantiaOS", [](TConfig& c) { return QVariant(c.GetObsGarantiaOS()); }, QStringLiteral("Garantia de 90 dias")},
        {"ObsOSCliente", [](TConfig& c) { return QVariant(c.GetObsOSCliente()); }, QStringLiteral("Retirar em 30 dias")},
        {"MetodoArred", [](TConfig& c) { return QVariant(c.GetMetodoArred()); }, QStringLiteral("T")},
        {"EndPointWms", [](TConfig& c) { return QVariant(c.GetEndPointWms()); }, QStringLiteral("https://wms.local/api")},
        {"ApiKeyWms", [](TConfig& c) { return QVariant(c.GetApiKeyWms()); }, QStringLiteral("chave-1")},
        {"CodSituacaoInicial", [](TConfig& c) { return c.GetCodSituacaoInicial(); }, QStringLiteral("03")},
        {"CFOVendaDentroEstado", [](TConfig& c) { return QVariant(c.GetCFOVendaDentroEstado()); }, QStringLiteral("5102")},
        {"CFOVendaForaEstado", [](TConfig& c) { return QVariant(c.GetCFOVendaForaEstado()); }, QStringLiteral("6102")},
        {"Situacao3", [](TConfig& c) { return QVariant(c.GetSituacao(3)); }, QStringLiteral("Renegociado")},
        {"Situacao5", [](TConfig& c) { return QVariant(c.GetSituacao(5)); }, QStringLiteral("Baixado")},
        {"Situacao0", [](TConfig& c) { return QVariant(c.GetSituacao(0)); }, QString()},
        {"Situacao6", [](TConfig& c) { return QVariant(c.GetSituacao(6)); }, QString()},
        {"TiposProdutoVendaveis", [](TConfig& c) { return QVariant(c.GetTiposProdutoVendaveis()); }, QStringLiteral("1,2,3,7,8,A")},
    };
    for (const Getter& getter : getters) {
        const QVariant value = getter.read(Config());
        // Doubles are compared with a tolerance of a few units in the last place; everything else
        // must match exactly.
        if (getter.expected.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(value.toDouble(), getter.expected.toDouble()) << getter.name;
        else
            EXPECT_EQ(value, getter.expected) << getter.name;
    }
}

TEST_F(ConfigTest, NullColumnsReadFalseZeroOrEmptyAndMissingColumnsRaise)
{
    // Covers one or more columns of each kind: flag, decimal, integer and text. ASITUACAO2 is the
    // column behind GetSituacao(2).
    Run(QStringLiteral(R"(
        update TABPARAM set LTAB_ENTER = null, EMITE_NFE = null, NMAIORDESCUNIT = null, COD_CLIENTE = null,
          AMBIENTE = null, PRODUTO_CORINGA = null, COD_SITUACAO_INICIAL = null, ASITUACAO2 = null;
        commit;
    )"));
    CreateGlobalConfig();
    TConfig& config = Config();
    EXPECT_FALSE(config.GetTabEnter());
    EXPECT_FALSE(config.GetEmiteNFe());
    EXPECT_EQ(config.GetMaiorDescUnit(), 0.0);
    EXPECT_EQ(config.GetCodCliente(), 0);
    EXPECT_EQ(config.GetAmbiente(), 0);
    EXPECT_EQ(config.GetProdutoCoringa(), QString());
    EXPECT_EQ(config.GetSituacao(2), QString());
    // This getter returns a QVariant, so the caller can still tell null from empty text, which the
    // string getters cannot express.
    EXPECT_TRUE(VarIsNull(config.GetCodSituacaoInicial()));
    // A wrong column name is an error and is not treated like a null value.
    EXPECT_THROW(config.ReadString(QStringLiteral("coluna_que_nao_existe")), EDatabaseError);
}

TEST_F(ConfigTest, ParametersAndCurrentCompanyComeFromTheLowestCompanyCode)
{
    // The rows go in from the highest code to the lowest, so taking the first inserted row would
    // give 110 and fail.
    Run(QStringLiteral(R"(
        delete from TABPARAM;
        insert into TABPARAM (ACODEMPRESA, COD_CLIENTE) values ('10', 110);
        insert into TABPARAM (ACODEMPRESA, COD_CLIENTE) values ('2', 102);
        insert into TABPARAM (ACODEMPRESA, COD_CLIENTE) values ('1', 101);
        commit;
    )"));
    CreateGlobalConfig();
    EXPECT_EQ(Config().GetCodCliente(), 101);

    // Codes '10' and '2' remain. Compared as text, '10' would come first and give 110; the
    // expected 102 shows that the codes are ordered as numbers.
    Run(QStringLiteral("delete from TABPARAM where ACODEMPRESA = '1'; commit;"));
    // Load picks the row again on the same object, so the configuration need not be created anew.
    Config().Load();
    EXPECT_EQ(Config().GetCodCliente(), 102);
}

TEST_F(ConfigTest, StationSettingsOverrideThePrintModels)
{
    // Five different numbers, so a getter that reads a neighbouring column is caught.
    Run(QStringLiteral(R"(
        update TABPARAM set MODELO_SERVICE_ORCAMENTO = 1, MODELO_SERVICE_ORCAMENTO_EMAIL = 2,
          MODELO_SERVICE_OS = 3, MODELO_SERVICE_OS_EMAIL = 4, MODELO_ROMANEIO_SEPARACAO_OS = 5;
        commit;
    )"));
    CreateGlobalConfig();
    TConfig& config = Config();

    // The station text followed by the expected results of the five getters, in the order they are
    // called below.
    struct Case {
        const char* station;
        int orcamento, orcamentoEmail, os, osEmail, romaneio;
    };
    // A local model counts only when its "Usar...Local" switch is on: the second case sets 7 and 8
    // without switches and still gets the table's values. The quotation switch covers both the
    // print and the e-mail model, so both become 7, while service orders have one switch for each.
    // A switch turned on without a model gives 0, not the table's 3.
    const Case cases[] = {
        {"", 1, 2, 3, 4, 5},
        {"[Miscelaneas]\nModeloServiceOrcamento=7\nModeloServiceOS=8\n", 1, 2, 3, 4, 5},
        {"[Miscelaneas]\nUsarModeloServiceOrcamentoLocal=1\nModeloServiceOrcamento=7\n", 7, 7, 3, 4, 5},
        {"[Miscelaneas]\nUsarModeloServiceOSLocal=1\n", 1, 2, 0, 4, 5},
        {"[Miscelaneas]\nUsarModeloServiceOSLocal=1\nModeloServiceOS=8\nUsarModeloServiceOSEmailLocal=1\n"
         "ModeloServiceOSEmail=9\nUsarModeloRomaneioSeparacaoLocal=1\nModeloRomaneioSeparacaoOS=6\n",
         1, 2, 8, 9, 6},
    };
    for (const Case& c : cases) {
        // The configuration is not reloaded between cases, so the getters must consult the station
        // settings on each call.
        WriteStation(c.station);
        EXPECT_EQ(config.GetModeloServiceOrcamento(), c.orcamento) << c.station;
        EXPECT_EQ(config.GetModeloServiceOrcamentoEmail(), c.orcamentoEmail) << c.station;
        EXPECT_EQ(config.GetModeloServiceOS(), c.os) << c.station;
        EXPECT_EQ(config.GetModeloServiceOSEmail(), c.osEmail) << c.station;
        EXPECT_EQ(config.GetModeloRomaneioSeparacaoOS(), c.romaneio) << c.station;
    }
}

TEST_F(ConfigTest, SetorEstacaoFollowsTheStationNumber)
{
    CreateGlobalConfig();
    EXPECT_EQ(Config().GetSetorEstacao().toInt(), 4);  // station 1 by default
    // The sector follows the new station number at once, without a reload.
    WriteStation("[Estacao]\nID=2\n");
    EXPECT_EQ(Config().GetSetorEstacao().toInt(), 9);
    // Station 31 has no sector to return, and the result is null, not zero.
    WriteStation("[Estacao]\nID=31\n");
    EXPECT_TRUE(VarIsNull(Config().GetSetorEstacao()));
}

TEST_F(ConfigTest, SMTPDataComesFromTheAccountOfItsKind)
{
    // The three accounts differ in every text and port, so a column taken from the wrong account
    // shows up.
    Run(QStringLiteral(R"(
        update TABPARAM set
          SMTPSERVER_GERAL = 'smtp.geral', SMTPSERVERPORT_GERAL = 25, EMAIL_GERAL = 'geral@oficina.com',
          NOME_AMIGAVEL_EMAIL_GERAL = 'Oficina', USUARIOEMAIL_GERAL = 'ug', SENHAEMAIL_GERAL = 'sg',
          TIPOCRIPTOGRAFIA_GERAL = 1, REQUER_AUTENTICACAO_GERAL = 'T',
          SMTPSERVER_NFE = 'smtp.nfe', SMTPSERVERPORT_NFE = 587, EMAIL_NFE = 'nfe@oficina.com',
          NOME_AMIGAVEL_EMAIL_NFE = 'Notas', USUARIOEMAIL_NFE = 'un', SENHAEMAIL_NFE = 'sn',
          TIPOCRIPTOGRAFIA_NFE = 0, REQUER_AUTENTICACAO_NFE = 'F',
          SMTPSERVER_BOLETO = 'smtp.boleto', SMTPSERVERPORT_BOLETO = 465, EMAIL_BOLETO = 'cobranca@oficina.com',
          NOME_AMIGAVEL_EMAIL_BOLETO = 'Cobrança', USUARIOEMAIL_BOLETO = 'ub', SENHAEMAIL_BOLETO = 'sb',
          TIPOCRIPTOGRAFIA_BOLETO = 2, REQUER_AUTENTICACAO_BOLETO = 'T';
        commit;
    )"));
    CreateGlobalConfig();

    struct Case {
        int kind;
        TSMTPData expected;
    };
    // Encryption types 1 and 2 both turn TLS on, and 0 turns it off. Kind 3 belongs to no account,
    // so the data must come back exactly as it went in.
    const Case cases[] = {
        {0, {"smtp.geral", 25, "geral@oficina.com", "Oficina", "ug", "sg", true, "extra", true}},
        {1, {"smtp.nfe", 587, "nfe@oficina.com", "Notas", "un", "sn", false, "extra", false}},
        {2, {"smtp.boleto", 465, "cobranca@oficina.com", "Cobrança", "ub", "sb", true, "extra", true}},
        {3, {"antes", 1, "a@b", "A", "u", "s", false, "extra", false}},
    };
    for (const Case& c : cases) {
        // Filled with marker values for each case, so a field the call forgets to set keeps
        // "antes" or a similar marker. Extra must keep its marker for each kind, as no account
        // supplies it.
        TSMTPData data{"antes", 1, "a@b", "A", "u", "s", false, "extra", false};
        TConfig::GetSMTPData(c.kind, data);
        EXPECT_EQ(data.Host, c.expected.Host) << c.kind;
        EXPECT_EQ(data.Port, c.expected.Port) << c.kind;
        EXPECT_EQ(data.SenderAddress, c.expected.SenderAddress) << c.kind;
        EXPECT_EQ(data.SenderName, c.expected.SenderName) << c.kind;
        EXPECT_EQ(data.User, c.expected.User) << c.kind;
        EXPECT_EQ(data.Password, c.expected.Password) << c.kind;
        EXPECT_EQ(data.UseTLS, c.expected.UseTLS) << c.kind;
        EXPECT_EQ(data.RequiresAuth, c.expected.RequiresAuth) << c.kind;
        EXPECT_EQ(data.Extra, QStringLiteral("extra")) << c.kind;
    }
}

TEST_F(ConfigTest, LoadFillsAppConfigAndReplacesTheImagesFactory)
{
    // The column holds key=value pairs separated by semicolons, which loading spreads over
    // AppConfig as separate keys.
    Run(QStringLiteral("update TABPARAM set APP_CONFIG = 'limite_itens=40;modo=rapido'; commit;"));
    SetProductImagesServicesFactory(TProductImagesServicesFactory::Create(QStringLiteral("antigo"), QStringLiteral("k0")));
    // A weak pointer, because a shared one held here would keep the old factory alive and the
    // expiry check at the end could not succeed.
    std::weak_ptr<IProductImagesServicesFactory> previous = GetProductImagesServicesFactory();
    // Must be in place before the configuration is created, since loading is what calls the maker.
    const ProductImagesMakerInstalled maker;

    CreateGlobalConfig();
    EXPECT_EQ(AppConfig()->GetInteger(QStringLiteral("limite_itens")), 40);
    EXPECT_EQ(AppConfig()->GetString(QStringLiteral("modo")), QStringLiteral("rapido"));
    // Stops here on a missing factory, as the next lines dereference it.
    ASSERT_TRUE(GetProductImagesServicesFactory());
    EXPECT_EQ(GetProductImagesServicesFactory()->GetEndPoint(), QStringLiteral("https://wms.local/api"));
    EXPECT_EQ(GetProductImagesServicesFactory()->GetApiKey(), QStringLiteral("chave-1"));
    // The old factory is destroyed once replaced, which shows that nothing else still holds it.
    EXPECT_TRUE(previous.expired());
}

TEST_F(ConfigTest, LoadToleratesATableWithoutTheOptionalColumns)
{
    // Drops the key column but leaves the end point, so only half of the data for a new factory is
    // available.
    Run(QStringLiteral("alter table TABPARAM drop APP_CONFIG; alter table TABPARAM drop API_KEY_WMS; commit;"));
    // A marker that tells whether loading emptied AppConfig: without the column, the existing keys
    // must survive.
    AppConfig()->SetString(QStringLiteral("marca"), QStringLiteral("antes"));
    // Kept in a shared pointer so that the same object can be recognised after loading.
    auto factory = TProductImagesServicesFactory::Create(QStringLiteral("antigo"), QStringLiteral("k0"));
    SetProductImagesServicesFactory(factory);
    // With a maker installed, a call to it would replace the factory; finding the same object
    // afterwards shows that loading skipped that step.
    const ProductImagesMakerInstalled maker;

    ASSERT_NO_THROW(CreateGlobalConfig());
    EXPECT_EQ(AppConfig()->GetString(QStringLiteral("marca")), QStringLiteral("antes"));
    EXPECT_EQ(GetProductImagesServicesFactory(), factory);
    // The remaining columns are still loaded despite the two missing ones.
    EXPECT_EQ(Config().GetCodCliente(), 22);
}

TEST_F(ConfigTest, SavingWritesOnlyTheChangedColumnsAndNeverUpdated)
{
    // The column is added before the configuration is created, so that the dataset knows it. Its
    // 'F' is the value that must survive the save.
    Run(QStringLiteral(R"(
        alter table TABPARAM add UPDATED char(1);
        update TABPARAM set UPDATED = 'F', OBSGARANTIA_OS = 'antiga';
        commit;
    )"));
    CreateGlobalConfig();
    TConfig& config = Config();
    // Another station changes a column this one does not touch.
    Run(QStringLiteral("update TABPARAM set COD_CLIENTE = 38; commit;"));

    // The dataset must be in edit mode before fields are set. Post then closes the edit,
    // ApplyUpdates sends the changes to the database and the commit makes them permanent. The
    // SetObsGarantiaOS call in between leaves all of this to the caller.
    config.Tab_Param.Edit();
    config.SetObsGarantiaOS(QStringLiteral("Garantia: 6 meses"));
    config.Tab_Param.FieldByName(QStringLiteral("UPDATED")).SetAsString(QStringLiteral("T"));
    // The query part, from the question mark on, must be gone once saved; the second address has
    // none and is stored unchanged.
    config.Tab_Param.FieldByName(QStringLiteral("NFCE_WS_CONS_PROD")).SetAsString(QStringLiteral("https://sefaz/consulta?chave=1"));
    config.Tab_Param.FieldByName(QStringLiteral("NFCE_WS_CONS_HOM")).SetAsString(QStringLiteral("https://hom/consulta"));
    config.Tab_Param.Post();
    config.Tab_Param.ApplyUpdates();
    Connection().GetTransaction()->CommitRetaining();

    EXPECT_EQ(Scalar(QStringLiteral("select OBSGARANTIA_OS from TABPARAM")).toString(), QStringLiteral("Garantia: 6 meses"));
    EXPECT_EQ(Scalar(QStringLiteral("select NFCE_WS_CONS_PROD from TABPARAM")).toString(), QStringLiteral("https://sefaz/consulta"));
    EXPECT_EQ(Scalar(QStringLiteral("select NFCE_WS_CONS_HOM from TABPARAM")).toString(), QStringLiteral("https://hom/consulta"));
    // The edit put 'T' in this column, yet the save leaves it out.
    EXPECT_EQ(Scalar(QStringLiteral("select UPDATED from TABPARAM")).toString(), QStringLiteral("F"));
    // This configuration was loaded with customer 22. An update that wrote the whole row would
    // have put 22 back over the other station's 38.
    EXPECT_EQ(Scalar(QStringLiteral("select COD_CLIENTE from TABPARAM")).toInt(), 38);
}

TEST_F(ConfigTest, SetCodClienteWritesTheCurrentCompanysRowAndCommits)
{
    // A second company with its own customer, to show that the write is limited to the current
    // company.
    Run(QStringLiteral("insert into TABPARAM (ACODEMPRESA, COD_CLIENTE) values ('2', 5); commit;"));
    CreateGlobalConfig();
    // Needs no edit, post or commit from the caller, unlike the other changes made through the
    // dataset.
    Config().SetCodCliente(31);

    // The loaded row shows the new value as well, without a reload.
    EXPECT_EQ(Config().GetCodCliente(), 31);
    EXPECT_EQ(Scalar(QStringLiteral("select COD_CLIENTE from TABPARAM where ACODEMPRESA = '1'")).toInt(), 31);
    EXPECT_EQ(Scalar(QStringLiteral("select COD_CLIENTE from TABPARAM where ACODEMPRESA = '2'")).toInt(), 5);
}

TEST_F(ConfigTest, ControlarCreditoSeesAnotherStationsChangeAtOnce)
{
    CreateGlobalConfig();
    // A first read with the old value, so the later result cannot come from a row that was loaded
    // late.
    EXPECT_FALSE(Config().GetControlarCredito());
    Run(QStringLiteral("update TABPARAM set CONTROLAR_CREDITO = 'T', EMITE_NFE = 'T'; commit;"));
    // This getter fetches the row again, so it has to run before GetEmiteNFe, which gets its new
    // value from that refresh.
    EXPECT_TRUE(Config().GetControlarCredito());
    // The refresh re-reads the whole row.
    EXPECT_TRUE(Config().GetEmiteNFe());
}

// The product-code edit follows the reference and bar-code settings and the digits of a numeric code.
TEST_F(ConfigTest, ProductCodeEditFollowsTheCodeRules)
{
    struct Case {
        const char* referencia;
        const char* station;
        int digitos;
        int maxLength;
        TEditType style;
        TFilterEditOptions options;
    };
    constexpr TFilterEditOptions texto = foAlpha | foNumeric | foChar;
    // Reference codes win over the bar-code setting and allow 100 characters. Otherwise bar codes,
    // which are on when the station says nothing, leave the length at the preset 77. With both off
    // the digit count decides: 0 gives 14 characters of free text, and 6 gives an integer edit of
    // 6 digits.
    const Case cases[] = {
        {"T", "", 6, 100, esGeneral, texto},                                   // by reference
        {"T", "[Dispositivos]\nUsarCodBarras=0\n", 6, 100, esGeneral, texto},
        {"F", "[Dispositivos]\nUsarCodBarras=0\n", 0, 14, esGeneral, texto},    // free-text codes
        {"F", "[Dispositivos]\nUsarCodBarras=0\n", 6, 6, esInteger, foNumeric}, // six-digit codes
        {"F", "", 6, 77, esGeneral, texto},                                     // bar codes: length kept
    };
    for (const Case& c : cases) {
        // Adds the case to any failure message, since the checks below do not print it themselves.
        SCOPED_TRACE(std::string(c.referencia) + " " + c.station + " " + std::to_string(c.digitos));
        Run(QStringLiteral("update TABPARAM set LREFERENCIAOUCODIGO = '%1', QTDEDIGCODPRODUTO = %2; commit;")
                .arg(QLatin1String(c.referencia))
                .arg(c.digitos));
        WriteStation(c.station);
        // Created after both the table and the station are written, so that it starts from this
        // case's rules.
        CreateGlobalConfig();
        TkwEdit edit;
        // Presets that differ from most expected results, so a property the setup fails to touch
        // is noticed: the currency style matches no case, and 77 may survive only for bar codes.
        edit.SetEditStyle(esCurrency);
        edit.SetDecimalPlaces(2);
        edit.SetOptions(foNumeric);
        edit.setMaxLength(77);
        TConfig::SetupCodProdutoEdit(edit);
        EXPECT_EQ(edit.maxLength(), c.maxLength);
        EXPECT_EQ(edit.EditStyle(), c.style);
        EXPECT_EQ(edit.Options(), c.options);
        // An integer code is shown padded to the shop's digits.
        EXPECT_EQ(edit.DecimalPlaces(), c.style == esInteger ? c.digitos : 0);
        // Releases the configuration so that the next case builds a fresh one.
        FreeGlobalConfig();
    }
}
