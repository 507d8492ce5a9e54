/*
 * Prints stored order 30 on three kinds of thermal roll (service order, quote and technical order)
 * and compares the tagged text with literal expected output. TServicoBobina supplies the item rows
 * from memory, a factory picks the roll class by model number, and the fixture's send callback
 * collects what Print hands over. The last test takes that callback out and reads the bytes
 * written to a file instead. Settings, print flag and callbacks have to be in place before Print,
 * because the roll is built and sent within that call.
 */
#include "tests/orders/documentos/DocumentosFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <typeinfo>

#include "orders/documentos/uDadosMemoria.h"
#include "orders/documentos/uImpressorServiceBobinaTermica.h"
#include "orders/documentos/uImpressorServiceFactory.h"
#include "orders/documentos/uSeamsImpressao.h"
#include "orders/documentos/uServiceUtils.h"
#include "platform/devices/DeviceSeam.h"
#include "reports/posprinter/PosText.h"
#include "tests/support/ErrorMessage.h"

namespace {

// The order as the editing form hands it to the roll: the stored order 30, with the form's item set
// (kinds and technicians' nicknames) and print flag.
class TServicoBobina : public TServiceUtils {
public:
    // A row as the tests write it. A null Mecanico means the item has no technician. The unit,
    // reference, nickname and total are not given here, because the constructor derives them.
    struct Item {
        const char* Tipo;
        const char* Status;
        QVariant Mecanico;
        int ItemId;
        QString Produto;
        QString Descricao;
        double Qtde, ValorUnit, Desconto;
    };

    // The base class gets the id of the stored order, while the items come from the argument. The
    // column list is tied to the loop below: values are matched to columns by position, so a
    // column added or moved here needs the same change in each row.
    explicit TServicoBobina(const std::vector<Item>& itens)
        : TServiceUtils(30),
          itens_({{QStringLiteral("TIPOPRODUTO"), TFieldType::ftString, 1},
                  {QStringLiteral("STATUS"), TFieldType::ftString, 1},
                  {QStringLiteral("MECANICO_ID"), TFieldType::ftInteger, 0},
                  {QStringLiteral("AAPELIDO"), TFieldType::ftString, 30},
                  {QStringLiteral("ITEM_ID"), TFieldType::ftInteger, 0},
                  {QStringLiteral("AUNIDADE"), TFieldType::ftString, 6},
                  {QStringLiteral("PRODUTO_ID"), TFieldType::ftString, 14},
                  {QStringLiteral("DESCR_SERVICO"), TFieldType::ftString, 620},
                  {QStringLiteral("AREFERENCIA"), TFieldType::ftString, 100},
                  {QStringLiteral("QTDE"), TFieldType::ftFloat, 0},
                  {QStringLiteral("VALORUNIT"), TFieldType::ftFloat, 0},
                  {QStringLiteral("VR_DESCONTO"), TFieldType::ftFloat, 0},
                  {QStringLiteral("TOTAL"), TFieldType::ftFloat, 0}})
    {
        std::vector<QVariantList> linhas;
        // The nickname is always PAULO when a technician is set and null otherwise, whatever the
        // id. TOTAL is quantity times unit price less discount: 2 x 10 - 1.5 gives 18.5 for the
        // oil filter.
        for (const Item& i : itens)
            linhas.push_back({QString::fromLatin1(i.Tipo), QString::fromLatin1(i.Status), i.Mecanico,
                              i.Mecanico.isNull() ? QVariant() : QVariant(QStringLiteral("PAULO")), i.ItemId,
                              QStringLiteral("UN"), i.Produto, i.Descricao, QStringLiteral("REF-") + i.Produto, i.Qtde,
                              i.ValorUnit, i.Desconto, i.Qtde * i.ValorUnit - i.Desconto});
        // The rows go in before Open, so the data set is filled and open by the time GetItens
        // hands it out. linhas is moved from and must not be read afterwards.
        itens_.SetLinhas(std::move(linhas));
        itens_.Open();
    }

    // Hands out the member itself, so the service must stay alive while a roll made from it
    // prints, and successive prints share one data set.
    TDataSet& GetItens() override { return itens_; }
    QString GetFlagImpressao() override { return flag; }
    // Counts the rows whatever their STATUS, so a cancelled item is included.
    int GetQtdeItens() override { return itens_.RecordCount(); }

    // Public so that a test can change it between construction and Print.
    QString flag = QStringLiteral("R");

private:
    TDadosMemoria itens_;
};

// A part with its technician, a service, a part of another kind and a cancelled part, out of order.
std::vector<TServicoBobina::Item> ItensPadrao()
{
    // The rows stand in the order 3, 1, 2, 4 by ItemId, while the rolls are expected to list 1, 2,
    // 3. The blanks around FILTRO DE OLEO check trimming, and technician 7 is expected as
    // 007-PAULO. Kinds 1 and 7 both come under the PECAS heading, and kind 3 under SERVICOS.
    return {
        {"7", "E", QVariant(), 3, QStringLiteral("ABC"), QStringLiteral("PASTILHA DE FREIO"), 1, 100, 10},
        {"1", "E", 7, 1, QStringLiteral("000010"), QStringLiteral(" FILTRO DE OLEO "), 2, 10, 1.5},
        {"3", "E", QVariant(), 2, QStringLiteral("SRV1"), QStringLiteral("MAO DE OBRA"), 1, 50, 0},
        {"1", "C", QVariant(), 4, QStringLiteral("000099"), QStringLiteral("VELA"), 4, 5, 0},
    };
}

// Replaces the printer list and the roll sender with local callbacks for the length of a test. The
// sender records each text in three parallel lists, so one index refers to the same printed copy
// in all of them.
class BobinaTermicaTest : public DocumentosFixture {
protected:
    void SetUp() override
    {
        DocumentosFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be checked here before the order and settings are touched.
        if (HasFatalFailure())
            return;
        // The setter returns the callback it replaces, which is kept for TearDown to put back.
        catalogo_ = SetCatalogoImpressoras([] { return QStringList{QStringLiteral("Laser")}; });
        // Called once per copy. The joined string serves the text comparisons, while the TPosText
        // keeps the segments, which still tell data from tags.
        envio_ = SetEnvioBobina([this](const IConfigurationPtr& config, const TPosText& texto) {
            enviados_ << texto.Joined();
            textos_.push_back(texto);
            configs_.push_back(config);
        });
        // The station's rolls do not cut unless a test says so.
        GetLocalConfig().ImpressoraServiceOSConfig().SetAtivarGuilhotina(false);
        GetLocalConfig().ImpressoraServiceOrcamentosConfig().SetAtivarGuilhotina(false);
        GetLocalConfig().ImpressoraServiceOSTecnicaBobinaConfig().SetAtivarGuilhotina(false);
        // The tag inside the note shows whether free text can trigger a cut. The two amounts
        // reappear on the service-order roll as Valor Desc. 11,50 and Valor Entrada 20,00.
        Exec(QStringLiteral("update PEDIDOS set OBSERVACAO = 'TRAZER <gui> CHAVE', NVALORDESCIT = 11.5, "
                            "NVALOR_ENT = 20 where ID = 30; commit;"));
    }
    // The send callback captures this fixture, so it has to be replaced before the fixture is
    // destroyed. The base class is torn down last, in the reverse order of SetUp.
    void TearDown() override
    {
        SetCatalogoImpressoras(catalogo_);
        SetEnvioBobina(envio_);
        DocumentosFixture::TearDown();
    }

    // The printed text with the clock's reading blanked out.
    QString Impresso(int i = 0) const
    {
        // An index with no printed copy gives an empty string, so a missing roll shows up as a
        // failed comparison and not as an out-of-range access.
        QString texto = enviados_.value(i);
        // The pattern needs a date followed by a time, so the issue date 05/12/2026, which stands
        // alone, stays in the text and is still compared.
        texto.replace(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d")), QStringLiteral("<agora>"));
        return texto;
    }

    QStringList enviados_;
    std::vector<TPosText> textos_;
    std::vector<IConfigurationPtr> configs_;
    TCatalogoImpressoras catalogo_;
    TEnvioBobina envio_;
};

// Line by line, so a difference names its line.
void CompararLinhas(const QStringList& impresso, const QStringList& esperado)
{
    // Runs to the end of the longer list and fills the shorter one with a marker, so missing and
    // surplus lines are both reported. EXPECT_EQ lets the loop go on after a difference.
    for (int i = 0; i < std::max(impresso.size(), esperado.size()); ++i)
        EXPECT_EQ(impresso.value(i, QStringLiteral("<nada>")), esperado.value(i, QStringLiteral("<nada>"))) << "linha " << i;
}

// The rule is 56 characters wide after its alignment tag, the same width to which item lines are
// padded.
QString Traco() { return QStringLiteral("<ae>") + QString(56, u'-'); }

// Checks the class chosen for each model number. Dereferencing the result makes typeid look at the
// object's dynamic type; the pointer itself would give only the declared type. Thermal is model 3
// for orders and quotes but 1 for the technical order, where 2 is refused with an error.
TEST_F(BobinaTermicaTest, FactoriesGiveTheRollsTheirModels)
{
    TServiceUtils service(30);
    EXPECT_EQ(typeid(*TImpressorServiceOSFactory::CreateImpressor(3, service)), typeid(TImpressorServiceOSBobinaTermica));
    EXPECT_EQ(typeid(*TImpressorServiceOrcamentoFactory::CreateImpressor(3, service)),
              typeid(TImpressorServiceOrcamentoBobinaTermica));
    EXPECT_EQ(typeid(*TImpressorServiceOSTecnicaFactory::CreateImpressor(1, service)),
              typeid(TImpressorServiceOsTecnicaBobinaTermica));
    EXPECT_EQ(MessageOf([&] { TImpressorServiceOSTecnicaFactory::CreateImpressor(2, service); }),
              QStringLiteral("Modelo de ordem de serviço técnica não suportado"));
}

// The whole service-order roll with flag R: heading, client, vehicle, PECAS, SERVICOS, PECAS, the
// cancelled part counted but not printed, totals and the note printed as text.
TEST_F(BobinaTermicaTest, TheServiceOrderRollWithFlagR)
{
    TServicoBobina service(ItensPadrao());
    TImpressorServiceOSFactory::CreateImpressor(3, service)->Print();
    ASSERT_EQ(enviados_.size(), 1);
    const QString t = Traco();
    // The part totals include the cancelled row: 2 x 10 + 1 x 100 + 4 x 5 = 140,00, less discounts
    // of 1,50 + 10,00, leaves 128,50. Adding the services' 50,00 gives the net 178,50. The PECAS
    // heading appears twice because a heading is printed whenever the group changes in item order,
    // not once per kind.
    const QStringList esperado = {
        QStringLiteral("<fa><n><ac>OFICINA UM LTDA</n><fb><c>"),
        QStringLiteral("<ac>"),
        QStringLiteral("<ac>"),
        QStringLiteral("<ac>, -"),
        QStringLiteral("<ac>CNPJ:  IE: "),
        QStringLiteral("<ac>FONE: "),
        t + QStringLiteral("<fa>"),
        QStringLiteral("<ac><n>ORDEM DE SERVICO (SERVICE) No.: 000300</n><fb><c>"),
        t,
        QStringLiteral("<ae>Data/Hora    : <agora>"),
        QStringLiteral("<ae>Data Emissao : 05/12/2026"),
        QStringLiteral("<ae>Recepcionista: 001-JOAO"),
        QStringLiteral("<ae>Tecnico(vist): 007-PAULO MECANICO"),
        QStringLiteral("<ae>Forma Pgto.  : A VISTA"),
        t,
        QStringLiteral("<ac><fa><n>DADOS DO CLIENTE</n><fb><c>"),
        t,
        QStringLiteral("<ae>Cliente :000014 - ANA PEREIRA"),
        QStringLiteral("<ae>CPF     : 123.456.789-09, RG: "),
        QStringLiteral("<ae>Endereço: RUA A, 0, CE"),
        t,
        QStringLiteral("<ac><fa><n>DADOS DO VEICULO</n><fb><c>"),
        t,
        QStringLiteral("<ae>Placa        : XYZ9876<fb><c>"),
        QStringLiteral("<ae>Tipo         : SEDAN Ano: 2020<fb><c>"),
        QStringLiteral("<ae>Modelo       : CIVIC Cor: PRATA<fb><c>"),
        QStringLiteral("<ae>Descricao    : HONDA CIVIC<fb><c>"),
        QStringLiteral("<ae>Combustivel  : Gasolina<fb><c>"),
        t,
        QStringLiteral("<ae><n>* |COD |DESC    |QTD | UN | VR UNIT | VR DESC | VR ITEM </n>"),
        t,
        QStringLiteral("<ac><n>PECAS</n><ae>"),
        t,
        QStringLiteral("001 000010 FILTRO DE OLEO(007-PAULO)").leftJustified(56),
        QStringLiteral("               <n>   2,000 UN     10,00     1,50      18,50</n>"),
        t,
        QStringLiteral("<ac><n>SERVICOS</n><ae>"),
        t,
        QStringLiteral("002 SRV1 MAO DE OBRA").leftJustified(56),
        QStringLiteral("               <n>   1,000 UN     50,00     0,00      50,00</n>"),
        t,
        QStringLiteral("<ac><n>PECAS</n><ae>"),
        t,
        QStringLiteral("003 ABC PASTILHA DE FREIO").leftJustified(56),
        QStringLiteral("               <n>   1,000 UN    100,00    10,00      90,00</n>"),
        t,
        QStringLiteral("<ae>                             Total Pecas    :     140,00"),
        QStringLiteral("<ae>                             Desc. Pecas    :      11,50"),
        QStringLiteral("<ae>Qtd Pecas   :   3            Sub Total Pecas:     128,50"),
        t,
        QStringLiteral("<ae>                             Total Servicos :      50,00"),
        QStringLiteral("<ae>                             Desc. Servicos :       0,00"),
        QStringLiteral("<ae>Qtd Servicos:   1            Sub Total Serv.:      50,00"),
        t,
        QStringLiteral("<ae>Qtd Itens   :   4            Sub Total      :     170,00"),
        QStringLiteral("<ae>                             Valor Desc.    :      11,50"),
        QStringLiteral("<ae>                                              ----------"),
        QStringLiteral("<ae>                             Valor Liquido  :     178,50"),
        QStringLiteral("<ae>                             Valor Entrada  :      20,00"),
        t,
        QStringLiteral("<ac><fa><n>OBSERVACOES    </n><fb><c>"),
        t,
        QStringLiteral("<ae>TRAZER <gui> CHAVE"),
        QString(), QString(), QString(), QString(), QString(),  // the station's feed
    };
    // The roll ends with a line break, so split yields one more empty string at the end, which the
    // extra QString matches.
    CompararLinhas(Impresso().split(QStringLiteral("\r\n")), esperado + QStringList{QString()});
    // The note reaches the printer as data: its "<gui>" cuts nothing.
    bool notaComoDado = false;
    // The last segment containing the tag decides the result. That works because the cutter is off
    // in this test, so the note is the one place where the tag occurs.
    for (const TPosText::Segment& s : textos_.at(0).Segments())
        if (s.Text.contains(QStringLiteral("<gui>")))
            notaComoDado = s.Data;
    EXPECT_TRUE(notaComoDado);
}

// Flags C, X and any other change the column heading and the item's text.
TEST_F(BobinaTermicaTest, FlagsChooseTheItemText)
{
    // For the first item, C prints the reference in place of the code, X prints the description
    // alone, and N prints code and reference and puts a blank before the technician.
    const struct {
        const char* Flag;
        const char* Cabecalho;
        const char* Item;
    } casos[] = {
        {"C", "<ae><n>* |REF |DESC    |QTD | UN | VR UNIT | VR DESC | VR ITEM </n>", "001 REF-000010 FILTRO DE OLEO(007-PAULO)"},
        {"X", "<ae><n>* |DESC         |QTD | UN | VR UNIT | VR DESC | VR ITEM </n>", "001 FILTRO DE OLEO(007-PAULO)"},
        {"N", "<ae><n>* |COD |REF |DESC | QTD |UN | VR UNIT| VR DESC| VR ITEM </n>",
         "001 000010 REF-000010 FILTRO DE OLEO (007-PAULO)"},
    };
    for (const auto& c : casos) {
        // Impresso reads index 0, so the previous round's text must go first or each round would
        // check the first flag again.
        enviados_.clear();
        TServicoBobina service(ItensPadrao());
        service.flag = QString::fromLatin1(c.Flag);
        TImpressorServiceOSFactory::CreateImpressor(3, service)->Print();
        const QStringList linhas = Impresso().split(QStringLiteral("\r\n"));
        EXPECT_TRUE(linhas.contains(QString::fromLatin1(c.Cabecalho))) << c.Flag;
        // Searching a string list compares whole lines, so the padding to 56 characters is checked
        // along with the text.
        EXPECT_TRUE(linhas.contains(QString::fromLatin1(c.Item).leftJustified(56))) << c.Flag;
    }
}

// Long texts: 53 characters give a second line with the last letter; 300 give four lines and lose
// characters 221 onwards.
TEST_F(BobinaTermicaTest, LongItemTextsWrap)
{
    // "001 " + code "P" + blank + description.
    const QString longo53 = QString(49, u'A') + u'Z';              // text "P " + 50 = 52... made 53 below
    // After "001 " the first line has room for 56 - 4 = 52 characters. "P " and the 49 A's and Z
    // fill it exactly, which pushes the Y onto a line of its own.
    const QString descr53 = longo53 + u'Y';                         // "P " + 51 = 53 characters
    // With "P " in front, the 298 letters make 300 characters. The running alphabet makes a
    // shifted or repeated slice visible, which a single repeated letter would hide.
    QString descr300;
    for (int i = 0; i < 298; ++i)
        descr300 += QChar(u'a' + i % 26);
    // The first line takes 52 characters and the next three take 56 each, so the slices start at
    // 52, 108 and 164 and end at 52 + 3 x 56 = 220.
    const struct {
        QString Descricao;
        QStringList Linhas;
    } casos[] = {
        {descr53, {QStringLiteral("001 ") + (QStringLiteral("P ") + descr53).left(52), QStringLiteral("Y").leftJustified(56)}},
        {descr300,
         {QStringLiteral("001 ") + (QStringLiteral("P ") + descr300).left(52), (QStringLiteral("P ") + descr300).mid(52, 56),
          (QStringLiteral("P ") + descr300).mid(108, 56), (QStringLiteral("P ") + descr300).mid(164, 56)}},
    };
    for (const auto& c : casos) {
        enviados_.clear();
        TServicoBobina service({{"1", "E", QVariant(), 1, QStringLiteral("P"), c.Descricao, 1, 1, 0}});
        TImpressorServiceOSFactory::CreateImpressor(3, service)->Print();
        const QStringList linhas = Impresso().split(QStringLiteral("\r\n"));
        const int i = linhas.indexOf(c.Linhas.first());
        // Stops here when the first line is not found, because the checks below would otherwise
        // index from -1.
        ASSERT_GE(i, 0);
        EXPECT_EQ(linhas.mid(i, c.Linhas.size() + 1).mid(0, c.Linhas.size()), c.Linhas);
        // The line after the text must be the one with quantity and values. This proves that the
        // description takes no more lines than expected, which the slice comparison alone would
        // not show.
        EXPECT_TRUE(linhas.at(i + c.Linhas.size()).startsWith(QStringLiteral("               <n>")));
    }
}

// Copies, the receiving barcode of the goods check (also on the quote roll), the cut.
TEST_F(BobinaTermicaTest, CopiesBarcodeAndCut)
{
    TLocalConfig& local = GetLocalConfig();
    TImpressoraServiceOrcamentosConfig& secao = local.ImpressoraServiceOrcamentosConfig();
    TServicoBobina service(ItensPadrao());
    // Zero copies is a valid setting that sends nothing at all. This runs first, while the list of
    // sent texts is still empty.
    secao.SetQtdeVias(0);
    TImpressorServiceOrcamentoFactory::CreateImpressor(3, service)->Print();
    EXPECT_TRUE(enviados_.isEmpty());

    // The same service is printed again, now with three copies, the cutter on and one line of
    // feed, which is the single empty line expected before the closing cut tag.
    secao.SetQtdeVias(3);
    secao.SetAtivarGuilhotina(true);
    secao.SetQtdeLinhasAvancar(1);
    // Both parameters are switched on before the second print, whose ending must then carry the
    // receiving block. The barcode is OS followed by the six-digit order number from the heading,
    // 000300, even though this roll is a quote.
    Parametro(QStringLiteral("TEM_INTEGRACAO_WMS"), QStringLiteral("T"));
    Parametro(QStringLiteral("TEM_CONFERENCIA_MERCADORIAS_WMS"), QStringLiteral("T"));
    TImpressorServiceOrcamentoFactory::CreateImpressor(3, service)->Print();
    // The sender is called once per copy, so three copies mean three recorded texts. The check is
    // fatal because the lines below index into the list.
    ASSERT_EQ(enviados_.size(), 3);
    EXPECT_EQ(enviados_.at(0), enviados_.at(2));
    EXPECT_TRUE(enviados_.at(0).contains(QStringLiteral("<ac><n>ORCAMENTO (SERVICE) No.: 000300</n>")));
    EXPECT_TRUE(enviados_.at(0).endsWith(
        QStringLiteral("<ae>TRAZER <gui> CHAVE\r\n\r\n") + Traco() +
        QStringLiteral("\r\n<ae><fa><n>   CODIGO DE RECEBIMENTO DAS MERCADORIAS</n><fb><c>\r\n") + Traco() +
        QStringLiteral("\r\n<ac><code128 cs=\"A\" h=70>OS000300</code128>\r\n<ac><fa><n>OS000300</n><c>\r\n\r\n<gui>\r\n")))
        << enviados_.at(0).right(400).toStdString();
    // The configuration handed to the sender carries the copy count as well, although the
    // repetition has already been done by separate calls.
    EXPECT_EQ(configs_.at(0)->GetInteger(QStringLiteral("impressao.qtde_vias")), 3);
}

// The technical roll: no prices, its own headings and counters.
TEST_F(BobinaTermicaTest, TheTechnicalRoll)
{
    TServicoBobina service(ItensPadrao());
    TImpressorServiceOSTecnicaFactory::CreateImpressor(1, service)->Print();
    ASSERT_EQ(enviados_.size(), 1);
    const QString t = Traco();
    // Items come in the same order and groups as on the service-order roll, but the second line
    // holds the quantity alone. The cancelled part is again counted without being printed: three
    // parts and one service give four items. The order's own note and the technical note are
    // printed as separate blocks.
    const QStringList esperado = {
        QStringLiteral("<fa><n><ac><fb><ae><c>"),
        t + QStringLiteral("<fa>"),
        QStringLiteral("<ac><n>OS TÉCNICA (SERVICE) No.: 000300<fb><c>"),
        t,
        QStringLiteral("<ae>Cliente      : 000014 - ANA PEREIRA"),
        QStringLiteral("<ae>Data/Hora    : <agora>"),
        QStringLiteral("<ae>Data Emissao : 05/12/2026"),
        QStringLiteral("<ae>Recepcionista: 001-JOAO"),
        QStringLiteral("<ae>Tecnico(vist): 007-PAULO MECANICO"),
        t,
        QStringLiteral("<ac><fa><n>DADOS DO VEICULO<fb><c>"),
        t,
        QStringLiteral("<ae><n>Placa     : XYZ9876, Cor: PRATA <fb><c>"),
        QStringLiteral("<ae><n>Tipo      : SEDAN <fb><c>"),
        QStringLiteral("<ae><n>Descricao : HONDA CIVIC <fb><c>"),
        t,
        QStringLiteral("<ae>* |CODIGO  |DESCRICAO                 |TECNICO    |QTDE "),
        QStringLiteral("<ae>------------------------ PECAS -------------------------<ae>"),
        QStringLiteral("001 000010 FILTRO DE OLEO (007-PAULO)").leftJustified(56),
        QStringLiteral("                                                <n>   2,000</n>"),
        QStringLiteral("<ae>----------------------- SERVICOS -----------------------<ae>"),
        QStringLiteral("002 SRV1 MAO DE OBRA").leftJustified(56),
        QStringLiteral("                                                <n>   1,000</n>"),
        QStringLiteral("<ae>------------------------ PECAS -------------------------<ae>"),
        QStringLiteral("003 ABC PASTILHA DE FREIO").leftJustified(56),
        QStringLiteral("                                                <n>   1,000</n>"),
        t,
        QStringLiteral("<ae>Qtd Pecas: 3, Qtd Servicos: 1, Qtd Itens: 4"),
        t,
        QStringLiteral("<ac><fa><n>OBSERVACOES    <fb><c>"),
        t,
        QStringLiteral("<ae>TRAZER <gui> CHAVE"),
        t,
        QStringLiteral("<ac><fa><n>OBSERVACOES TECNICA<fb><c>"),
        t,
        QStringLiteral("<ae>TROCAR CORREIA"),
        QString(), QString(), QString(), QString(), QString(),  // the station's feed
    };
    CompararLinhas(Impresso().split(QStringLiteral("\r\n")), esperado + QStringList{QString()});
}

// A data set without the kind column prints nothing and reports the missing field.
TEST_F(BobinaTermicaTest, TheStoredOrderItemsLackTheKindAndPrintNothing)
{
    // Uses the base service directly, so the items come from the stored order and not from the
    // in-memory rows, which do have the kind column.
    TServiceUtils service(30);
    EXPECT_TRUE(MessageOf([&] { TImpressorServiceOSFactory::CreateImpressor(3, service)->Print(); })
                    .contains(QStringLiteral("tipoproduto")));
    // The error must come before anything is handed to the sender, so no partial roll goes out.
    EXPECT_TRUE(enviados_.isEmpty());
}

// One roll through the ELGIN file device: the bytes of the printer.
TEST_F(BobinaTermicaTest, TheRollReachesTheElginFile)
{
    // Without the capturing callback the roll goes on to the configured device, and enviados_
    // stays empty in this test. TearDown still restores the callback saved by SetUp.
    SetEnvioBobina(nullptr);
    // A scope object whose first callback does nothing. It is a named variable so that it stays in
    // force until the end of the test, past Print.
    TPrintingDeviceSeamScope semPausa({[](int) {}, nullptr});
    // The directory and its contents are deleted when this object is destroyed, so it has to
    // outlive the reading of the file.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("bobina.prn"));
    TImpressoraServiceOSConfig& secao = GetLocalConfig().ImpressoraServiceOSConfig();
    secao.SetTipoComunicacao(2);
    // For this communication type the port setting holds a file path.
    secao.SetPorta(arquivo);
    secao.SetModelo(1);
    secao.SetAtivarGuilhotina(true);
    TServicoBobina service({{"1", "E", QVariant(), 1, QStringLiteral("P"), QStringLiteral("PEÇA <gui>"), 1, 1, 0}});
    TImpressorServiceOSFactory::CreateImpressor(3, service)->Print();
    QFile impresso(arquivo);
    ASSERT_TRUE(impresso.open(QIODevice::ReadOnly));
    // In the expected bytes below, the literal is split after \xC7 because a hex escape takes in
    // as many hex digits as follow, and the A would be read as part of it.
    const QByteArray bytes = impresso.readAll();
    // The item's "<gui>" and its accented letter arrive as Latin-1 text; only the closing tag cuts.
    EXPECT_TRUE(bytes.contains(QByteArray("001 P PE\xC7" "A <gui>")));
    const QByteArray corte = QByteArray::fromHex("1D5631");
    // The cut tag stands in three places: the item's description, the order's note from SetUp and
    // the end of the roll. A count of one shows that the two inside data were printed as text, and
    // the check below places the cut after the feed.
    EXPECT_EQ(bytes.count(corte), 1);
    EXPECT_TRUE(bytes.endsWith(QByteArray("\r\n\r\n\r\n") + corte + "\r\n")) << bytes.right(20).toHex(' ').toStdString();
}

} // namespace
