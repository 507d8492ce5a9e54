/*
 * Checks the picking slip that goes to a thermal roll printer. The factory takes the order, the
 * model, the complete or partial choice and the sort order, and its service builds a tagged text
 * that Print hands to a sending seam. The fixture keeps that text instead of printing it, then
 * splits it into lines that the tests compare, most often just the item lines. Item text is laid
 * out on 56 columns, the last 12 of which hold quantity and unit.
 */
#include "tests/orders/documentos/DocumentosFixture.h"

#include <QRegularExpression>
#include <typeinfo>

#include "orders/documentos/uImpressorServiceFactory.h"
#include "orders/documentos/uRomaneioSeparacaoBobinaTermica.h"
#include "orders/documentos/uSeamsImpressao.h"
#include "reports/posprinter/PosText.h"
#include "tests/support/ErrorMessage.h"

namespace {

// Order 30's stock items with brands, shelves and weights, added on the 5th; the service and the
// cancelled item are never picked.
class RomaneioSeparacaoTest : public DocumentosFixture {
protected:
    // A fatal failure in the base SetUp only returns from that function, so it is checked here
    // before the SQL runs on a database that may not be ready.
    void SetUp() override
    {
        DocumentosFixture::SetUp();
        if (HasFatalFailure())
            return;
        catalogo_ = SetCatalogoImpressoras([] { return QStringList{QStringLiteral("Laser")}; });
        GetLocalConfig().ImpressoraRomaneioSepConfig().SetAtivarGuilhotina(false);
        // Kept in two forms: the joined string for comparing lines, and the segments, which still
        // tell order data from markup.
        envio_ = SetEnvioBobina([this](const IConfigurationPtr&, const TPosText& texto) {
            enviados_ << texto.Joined();
            textos_.push_back(texto);
        });
        // The shelves run against the item numbers, A-10 for item 3 and B-02 for item 1, so
        // sorting by shelf and by number give different results. The weights lead to the slip's
        // totals: 2 x 0,5 + 1,25 = 2,25 gross and 2 x 0,4 + 1 = 1,80 net.
        Exec(QStringLiteral(R"(
            update PRODUTOS set MARCA = 'FRAM', ALOCALIZACAO = 'B-02', NPESO_BRUTO = 0.5, NPESO_LIQ = 0.4 where ID = 1;
            update PRODUTOS set MARCA = 'COBREQ', ALOCALIZACAO = 'A-10', NPESO_BRUTO = 1.25, NPESO_LIQ = 1 where ID = 2;
            update ITEMSPEDIDO set DATAINCLUSAO = '2026-12-05 10:01:00' where PEDIDO_ID = 30;
            update CLIENTE set AFONE = '85 3333-0000' where ACODCLIENTE = 14;
            commit;
        )"));
    }
    void TearDown() override
    {
        SetCatalogoImpressoras(catalogo_);
        SetEnvioBobina(envio_);
        DocumentosFixture::TearDown();
    }

    // Prints with model 0 and returns the lines of the first text sent, or an empty list if none
    // was. The print time is replaced by a fixed marker, since it changes on every run. Only
    // enviados_ is cleared here; textos_ keeps growing, and errors from the service pass through
    // to the caller.
    QStringList Imprimir(int pedido, bool completo, int tipoOrdem)
    {
        enviados_.clear();
        TImpressorRomaneioSeparacaoFactory::CreateImpressor(pedido, 0, completo, tipoOrdem)->Print();
        if (enviados_.isEmpty())
            return {};
        QString texto = enviados_.first();
        texto.replace(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d")), QStringLiteral("<agora>"));
        return texto.split(QStringLiteral("\r\n"));
    }

    // The item lines, between the column heading's closing rule and the closing rule.
    QStringList Itens(const QStringList& linhas)
    {
        // The rule is matched with its exact tag, so the rules that carry one more tag in front
        // are skipped. On the complete slip the heading is at index 15, its closing rule at 16 and
        // the next one at 20, which gives the three lines from 17 to 19. If no such rule exists,
        // both indexes are -1 and the whole list comes back.
        const QString traco = QStringLiteral("<ae>") + QString(56, u'-');
        const int inicio = linhas.indexOf(traco, linhas.indexOf(QRegularExpression(QStringLiteral("^<e><ae>\\* \\|.*"))) + 1);
        const int fim = linhas.indexOf(traco, inicio + 1);
        return linhas.mid(inicio + 1, fim - inicio - 1);
    }

    static QString Erro(const std::function<void()>& acao) { return MessageOf(acao); }

    QStringList enviados_;
    std::vector<TPosText> textos_;
    TCatalogoImpressoras catalogo_;
    TEnvioBobina envio_;
};

const QString kNada = QStringLiteral("Erro: Nenhum registro localizado para impressão.\r\n"
                                     "Se deseja imprimir mesmo assim, tente uma impressão completa");

TEST_F(RomaneioSeparacaoTest, AnOrderIsRequiredAndTheModelIsTheRoll)
{
    // Both refusals come from creating the service, before Print is called.
    EXPECT_EQ(Erro([] { TImpressorRomaneioSeparacaoFactory::CreateImpressor(0, 0, true, 3); }),
              QStringLiteral("Nenhuma OS foi informada para gerar o relatório de separação."));
    EXPECT_EQ(Erro([] { TImpressorRomaneioSeparacaoFactory::CreateImpressor(30, 1, true, 3); }),
              QStringLiteral("Modelo de romaneio de separação não suportado"));
    EXPECT_EQ(typeid(*TImpressorRomaneioSeparacaoFactory::CreateImpressor(30, 0, true, 3)),
              typeid(TRomaneioSeparacaoBobinaTermica));
}

// The complete slip of order 30, item text, totals and signatures.
TEST_F(RomaneioSeparacaoTest, TheCompleteSlip)
{
    const QStringList linhas = Imprimir(30, true, 3);
    const QString t = QString(56, u'-');
    // The column widths follow the longest value picked: ABC is padded to the six characters of
    // 000010, FRAM to those of COBREQ. The text of item 003 has 46 characters, more than the 44
    // before the quantity, so its quantity moves to a second line; the 43 of item 001 leave room
    // on the same line. The volumes are the quantities added up, 2 + 1 = 3,00.
    const QStringList esperado = {
        QStringLiteral("<e><fa><n><ac>OFICINA UM LTDA<fb></n><ae>"),
        QStringLiteral("<e><ac>"),
        QStringLiteral("<e><ac>"),
        QStringLiteral("<e><ac>, -"),
        QStringLiteral("<e><ac>CNPJ:  IE: "),
        QStringLiteral("<e><ae>") + t + QStringLiteral("<fb>"),
        QStringLiteral("<e><ac><n><fa>MERCADORIAS PARA SEPARACAO</n><fb>"),
        QStringLiteral("<e><ae>") + t,
        QStringLiteral("<e><ae>Data/Hora: <agora>"),
        QStringLiteral("<e><ae>Numero OS    : 000300"),
        QStringLiteral("<e><ae>Cliente      : 00014-ANA PEREIRA                             "),
        QStringLiteral("<e><ae>Fone         : 85 3333-0000"),
        QStringLiteral("<e><ae>Veiculo      : XYZ9876 CIVIC PRATA"),
        QStringLiteral("<e><ae>Recepcionista: 001-JOAO"),
        QStringLiteral("<ae>") + t,
        QStringLiteral("<e><ae>* | COD | REF | MARCA | LOCAL | DESC          | QTD | UN"),
        QStringLiteral("<ae>") + t,
        QStringLiteral("<e><ae>") + QStringLiteral("003 ABC    REF-2 COBREQ A-10 PASTILHA DE FREIO").leftJustified(56),
        QStringLiteral("<e><ae>") + QString(44, u' ') + QStringLiteral("     1,00 JG"),
        QStringLiteral("<e><ae>") + QStringLiteral("001 000010 REF-1 FRAM   B-02 FILTRO DE OLEO").leftJustified(44) +
            QStringLiteral("     2,00 UN"),
        QStringLiteral("<ae>") + t,
        QStringLiteral("<e><ae>Qtde Itens  : 2"),
        QStringLiteral("<e><ae>Qtde Volumes: 3,00"),
        QStringLiteral("<e><ae>Peso Bruto  : 2,25 Kg"),
        QStringLiteral("<e><ae>Peso Liquido: 1,80 Kg"),
        QStringLiteral("<e><ae>") + t,
        QString(),
        QStringLiteral("<e><ac>Data/Hora Ini. Separação: ____/____/______  ____:____"),
        QStringLiteral("<e><ac>Data/Hora Fim Separação : ____/____/______  ____:____"),
        QStringLiteral("<e><ac>Data/Hora Ini. Conferên.: ____/____/______  ____:____"),
        QStringLiteral("<e><ac>Data/Hora Fim Conferên. : ____/____/______  ____:____"),
        QString(),
        QStringLiteral("<e><ac>__________________________________________"),
        QStringLiteral("<e><ac>Assinatura do separador"),
        QString(),
        QStringLiteral("<e><ac>__________________________________________"),
        QStringLiteral("<e><ac>Assinatura do conferente"),
        QString(), QString(), QString(), QString(), QString(),
        QStringLiteral("<set gui=\"f\">"),
        QString(),
    };
    EXPECT_EQ(linhas, esperado);
}

// Nothing to pick: an order of services only, or a partial slip with nothing new since the last one.
TEST_F(RomaneioSeparacaoTest, NothingToPickIsAnError)
{
    EXPECT_EQ(Erro([&] { Imprimir(2, true, 3); }), kNada);
    // The items were added at 10:01 and the last slip is set to 11:00, so the partial slip finds
    // nothing newer.
    Exec(QStringLiteral("update PEDIDOS set DH_ULT_IMP_ROM = '2026-12-05 11:00:00' where ID = 30; commit;"));
    EXPECT_EQ(Erro([&] { Imprimir(30, false, 3); }), kNada);
    // Imprimir empties the list before printing, so this shows that the error was raised before
    // anything was sent.
    EXPECT_TRUE(enviados_.isEmpty());
    // A part added afterwards is the partial slip's only line; the complete slip still lists all.
    Exec(QStringLiteral("insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, "
                        "VALORUNIT, STATUS, DATAINCLUSAO) values (30, 4, '1', '000010', 'FILTRO', 1, 10, 'E', "
                        "'2026-12-05 12:00:00'); commit;"));
    const QStringList parcial = Itens(Imprimir(30, false, 4));
    ASSERT_EQ(parcial.size(), 1);
    EXPECT_TRUE(parcial.at(0).startsWith(QStringLiteral("<e><ae>004 000010"))) << parcial.at(0).toStdString();
    // Two lines for the brake pad, one for the oil filter and one for the new part.
    EXPECT_EQ(Itens(Imprimir(30, true, 4)).size(), 4);
}

// A part whose purchase request is still open or approved has not arrived; other states are on the shelf.
TEST_F(RomaneioSeparacaoTest, PartsStillBeingBoughtAreLeftOut)
{
    const struct {
        const char* Status;
        int Linhas;
    } casos[] = {{"A", 1}, {"P", 1}, {"F", 3}, {"C", 3}};  // the pad's text takes two lines
    for (const auto& c : casos) {
        // The old request is deleted first, so each round has exactly one and can use ID 1 again.
        // It names both the order and the product ABC, the code of item 3, so item 1 stays on the
        // slip whatever the status.
        Exec(QStringLiteral("delete from SOLICITACOES_COMPRAS; insert into SOLICITACOES_COMPRAS (ID, STATUS, "
                            "CODIGO_PRODUTO, PEDIDO_ID) values (1, '%1', 'ABC', 30); commit;")
                 .arg(QString::fromLatin1(c.Status)));
        const QStringList itens = Itens(Imprimir(30, true, 4));
        EXPECT_EQ(itens.size(), c.Linhas) << c.Status;
        EXPECT_TRUE(itens.at(0).startsWith(QStringLiteral("<e><ae>001 000010"))) << c.Status;
    }
}

// Order 4 lists by item number, or by shelf when grouped; grouping adds up an item's quantity.
TEST_F(RomaneioSeparacaoTest, OrderFourAndGrouping)
{
    EXPECT_TRUE(Itens(Imprimir(30, true, 4)).at(0).startsWith(QStringLiteral("<e><ae>001")));
    Parametro(QStringLiteral("AGRUPAR_ITENS_ROM_SEP"), QStringLiteral("T"));
    const QStringList agrupado = Itens(Imprimir(30, true, 4));
    EXPECT_TRUE(agrupado.at(0).startsWith(QStringLiteral("<e><ae>003"))) << agrupado.join(u'|').toStdString();
    EXPECT_TRUE(agrupado.at(2).startsWith(QStringLiteral("<e><ae>001")));
}

// Edition 30: no brand, no volumes and weights, no signatures.
TEST_F(RomaneioSeparacaoTest, Edition30)
{
    // COD_CLIENTE carries the edition here too. The two positive checks come first and show that a
    // slip was really printed before the missing parts are looked for.
    Parametro(QStringLiteral("COD_CLIENTE"), 30);
    const QStringList linhas = Imprimir(30, true, 0);
    EXPECT_TRUE(linhas.contains(QStringLiteral("<e><ae>* | COD | REF | LOCAL | DESCRICAO             | QTD | UN")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("<e><ae>") +
                                QStringLiteral("001 000010 REF-1 B-02 FILTRO DE OLEO").leftJustified(44) +
                                QStringLiteral("     2,00 UN")))
        << linhas.join(u'\n').toStdString();
    EXPECT_FALSE(linhas.join(u'\n').contains(QStringLiteral("Peso")));
    EXPECT_FALSE(linhas.join(u'\n').contains(QStringLiteral("Assinatura")));
}

// Line texts of 105 and 120 characters: 1-56 and 57-100; 1-56, 57-112 and 113-120.
TEST_F(RomaneioSeparacaoTest, LongLinesWrap)
{
    // "001 000010 " + reference + " FRAM B-02 FILTRO DE OLEO": 36 characters around the reference.
    for (const int total : {105, 120}) {
        // The reference is filled up to 69 or 84 characters. The running alphabet makes
        // neighbouring characters differ, so a cut made one place off shows in the comparison.
        QString ref;
        for (int i = 0; ref.size() < total - 36; ++i)
            ref += QChar(u'a' + i % 26);
        // Cancelling item 303 leaves a single part on the slip, and with COBREQ gone FRAM is no
        // longer padded, which the count of 36 relies on.
        Exec(QStringLiteral("update PRODUTOS set AREFERENCIA = '%1' where ID = 1; "
                            "update ITEMSPEDIDO set STATUS = 'C' where ID = 303; commit;").arg(ref));
        const QString linha = QStringLiteral("001 000010 ") + ref + QStringLiteral(" FRAM B-02 FILTRO DE OLEO");
        // Confirms the length before the cuts are worked out from it; a change to the sample
        // product would otherwise give misleading differences.
        ASSERT_EQ(linha.size(), total);
        QStringList esperado{QStringLiteral("<e><ae>") + linha.left(56)};
        // 112 is two full lines of 56. With 105 characters the second line is the last, so it
        // takes 44 of them and leaves 12 columns for quantity and unit. With 120 the second line
        // is full, and the remaining 8 are padded to 44 so that the quantity stays in its column.
        if (total < 112)
            esperado << QStringLiteral("<e><ae>") + linha.mid(56, 44) + QStringLiteral("     2,00 UN");
        else
            esperado << QStringLiteral("<e><ae>") + linha.mid(56, 56)
                     << QStringLiteral("<e><ae>") + linha.mid(112).leftJustified(44) + QStringLiteral("     2,00 UN");
        EXPECT_EQ(Itens(Imprimir(30, true, 0)), esperado) << total;
    }
}

// A client's name holding a cut tag prints as text.
TEST_F(RomaneioSeparacaoTest, OrderDataPrintAsText)
{
    Exec(QStringLiteral("update PEDIDOS set NOMECLIENTE = 'ANA <gui>' where ID = 30; commit;"));
    Imprimir(30, true, 0);
    // Holds because this test prints once; Imprimir does not clear textos_ between calls.
    ASSERT_EQ(textos_.size(), 1u);
    int comoDado = 0, comoMarca = 0;
    // The conditional picks which counter to raise. The tag in the name must sit in one segment
    // marked as data, because a segment of markup holding it would be taken as a command.
    for (const TPosText::Segment& s : textos_.at(0).Segments())
        if (s.Text.contains(QStringLiteral("<gui>")))
            ++(s.Data ? comoDado : comoMarca);
    EXPECT_EQ(comoDado, 1);
    EXPECT_EQ(comoMarca, 0);
}

} // namespace
