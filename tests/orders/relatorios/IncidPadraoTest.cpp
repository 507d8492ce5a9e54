/*
 * Tests the report of standard job templates, its adjusted editions with a price percentage and a
 * choice of kind, and the two dialogs in front of them. SetUp loads templates whose items point to
 * products by code, and the expected texts follow from those rows. Reports are created from a
 * number, a description and, for editions, an options record, then prepared and read by item name
 * or as PDF text. The dialog tests cover the lookup, the search, the export to a file and the
 * making of that options record.
 */
#include "tests/shell/users/ShellFixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "core/settings/ImpressoraConfig.h"
#include "orders/relatorios/fmIncidPadrao.h"
#include "orders/relatorios/fmIncidPadrao_RM_Marvesa.h"
#include "orders/relatorios/repIncidPadrao.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwGridExport.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/uVD_Dialogs.h"
#include <QFile>
#include <QRadioButton>
#include "tests/orders/relatorios/RelatorioTexto.h"

namespace {

// Three templates: a brake job with a part and a service, its rear variant and an oil change; the
// other company has a product of the same code.
class IncidPadraoTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Clears the configured report printer first, so that a name set on the machine does not
        // carry over into the tests.
        GetLocalConfig().ImpressoraRelatoriosConfig().SetNomeImpPadrao(QString());
        // Several rows are there for edge cases. Code 123 exists in companies 1 and 2 at different
        // prices, so a lookup that ignored the company would show. Code 777 is used by a template
        // but has no product. Template 1 lists its service before its part, so grouping by kind
        // has to reorder them. In this data TIPOPRODUTO '1' is a part and '2' a service.
        Exec(QStringLiteral(R"(
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL) values (3, 'FREIOS BRASIL LTDA');
            insert into PRODUTOS (ACODEMPRESA, ID, AUNIDADE, ACODPRODUTO, ADESCRICAO, NPRECOVENDA, TIPOPRODUTO, FABRICANTE_ID)
              values ('1', 1, 'UN', '123', 'PASTILHA DIANTEIRA', 1234.5, '1', 3);
            insert into PRODUTOS (ACODEMPRESA, ID, AUNIDADE, ACODPRODUTO, ADESCRICAO, NPRECOVENDA, TIPOPRODUTO) values ('1', 2, 'UN', '900', 'MAO DE OBRA FREIO', 80, '2');
            insert into PRODUTOS (ACODEMPRESA, ID, AUNIDADE, ACODPRODUTO, ADESCRICAO, NPRECOVENDA, TIPOPRODUTO) values ('1', 3, 'UN', '456', 'OLEO 5W30', 45.9, '1');
            insert into PRODUTOS (ACODEMPRESA, ID, AUNIDADE, ACODPRODUTO, ADESCRICAO, NPRECOVENDA, TIPOPRODUTO)
              values ('2', 4, 'UN', '123', 'PASTILHA OUTRA LOJA', 999, '1');
            insert into ORCAMENTOS_MODELOS (ID, ADESCRICAO) values (1, 'FREIO DIANTEIRO');
            insert into ORCAMENTOS_MODELOS (ID, ADESCRICAO) values (2, 'FREIO TRASEIRO');
            insert into ORCAMENTOS_MODELOS (ID, ADESCRICAO) values (3, 'TROCA DE OLEO');
            insert into ORCAMENTOS_MODELOS_ITEMS (ID, ORCAMENTO_MODELO_ID, ACODPRODUTO, NQTDE) values (1, 1, '900', 1);
            insert into ORCAMENTOS_MODELOS_ITEMS (ID, ORCAMENTO_MODELO_ID, ACODPRODUTO, NQTDE) values (2, 1, '123', 2);
            insert into ORCAMENTOS_MODELOS_ITEMS (ID, ORCAMENTO_MODELO_ID, ACODPRODUTO, NQTDE) values (3, 2, '900', 1);
            insert into ORCAMENTOS_MODELOS_ITEMS (ID, ORCAMENTO_MODELO_ID, ACODPRODUTO, NQTDE) values (4, 3, '456', 4);
            insert into ORCAMENTOS_MODELOS_ITEMS (ID, ORCAMENTO_MODELO_ID, ACODPRODUTO, NQTDE) values (5, 3, '777', 1);
            commit;
        )"));
    }

    static QStringList Todos(const TReportDocument& document, const QString& name)
    {
        return TextosImpressos(document, name);
    }
};

TEST_F(IncidPadraoTest, SelectionByNumberOrDescription)
{
    // Number 0 means no number filter, and the description is then matched from its start,
    // ignoring case; a leading % lets it match further in. With a number given, the description
    // must match as a whole: "freio dianteiro" finds template 1 but "FREIO" finds nothing.
    const struct {
        int numero;
        const char* descricao;
        QStringList modelos;
    } casos[] = {
        {0, "", {QStringLiteral("FREIO DIANTEIRO"), QStringLiteral("FREIO TRASEIRO"), QStringLiteral("TROCA DE OLEO")}},
        {0, "frei", {QStringLiteral("FREIO DIANTEIRO"), QStringLiteral("FREIO TRASEIRO")}},
        {0, "%OLEO", {QStringLiteral("TROCA DE OLEO")}},
        {1, "freio dianteiro", {QStringLiteral("FREIO DIANTEIRO")}},
        {1, "FREIO", {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        auto report = TqrIncidPadrao::Criar(caso.numero, QString::fromUtf8(caso.descricao));
        const TReportDocument& document = report->Prepare();
        EXPECT_EQ(Todos(document, QStringLiteral("qrdbModelo")), caso.modelos);
    }
}

TEST_F(IncidPadraoTest, ItemsGroupedByKind)
{
    auto report = TqrIncidPadrao::Criar(0, QStringLiteral("FREIO DIANTEIRO"));
    const TReportDocument& document = report->Prepare();
    // Parts print ahead of services, although the service was the first item inserted.
    EXPECT_EQ(Todos(document, QStringLiteral("qrlTipo")),
              QStringList({QStringLiteral("PRODUTOS (ITEMS)"), QString::fromUtf8("SERVIÇOS")}));
    // Codes are padded to five digits, so 123 prints as 00123. The price of 1.234,50 also shows
    // that the product of company 1 was used, not the one at 999.
    EXPECT_EQ(Todos(document, QStringLiteral("qrdbacodproduto")), QStringList({QStringLiteral("00123"), QStringLiteral("00900")}));
    EXPECT_EQ(Todos(document, QStringLiteral("qrdbpreco_venda")), QStringList({QStringLiteral("1.234,50"), QStringLiteral("80,00")}));
    // The service has no maker, so just the first row is compared. value(0) gives an empty string
    // instead of failing on an empty list.
    EXPECT_EQ(Todos(document, QStringLiteral("qrdbarazaosocial")).value(0), QStringLiteral("FREIOS BRASIL LTDA"));
}

TEST_F(IncidPadraoTest, EditionsAdjustPricesAndChooseTheKind)
{
    // With 10 percent off, 1234.5 x 0.9 = 1111.05, 45.9 x 0.9 = 41.31 and 80 x 0.9 = 72. With 10
    // percent added, 1234.5 x 1.1 = 1357.95 and 45.9 x 1.1 = 50.49. Code 00900 appears twice
    // because both brake templates use it, and 00777 is absent because it has no product to take a
    // price from.
    const struct {
        int tipo;
        bool menos;
        const char* titulo;
        QStringList codigos;
        QStringList precos;
    } casos[] = {
        {0, true, "INCIDENCIAS", {QStringLiteral("00123"), QStringLiteral("00456"), QStringLiteral("00900"), QStringLiteral("00900")},
         {QStringLiteral("1.111,05"), QStringLiteral("41,31"), QStringLiteral("72,00"), QStringLiteral("72,00")}},
        {1, false, "INCIDENCIAS - PRODUTOS (ITEMS)", {QStringLiteral("00123"), QStringLiteral("00456")},
         {QStringLiteral("1.357,95"), QStringLiteral("50,49")}},
        {2, true, "INCIDENCIAS - SERVIÇOS", {QStringLiteral("00900"), QStringLiteral("00900")},
         {QStringLiteral("72,00"), QStringLiteral("72,00")}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.titulo);
        TOpcoesIncidPadrao opcoes;
        opcoes.Tipo = caso.tipo;
        opcoes.Percentual = 10;
        opcoes.Menos = caso.menos;
        opcoes.Empresa = QStringLiteral("OFICINA DO ZE LTDA");
        opcoes.Titulo = QStringLiteral("INCIDENCIAS");
        opcoes.Fone = QStringLiteral("8532221100");
        auto report = TqrIncidPadrao::CriarAjustado(0, QString(), opcoes);
        const TReportDocument& document = report->Prepare();
        QStringList codigos = Todos(document, QStringLiteral("qrdbacodproduto"));
        QStringList precos = Todos(document, QStringLiteral("qrdbpreco_venda"));
        // Codes and prices are sorted as text, each list on its own, so the test does not depend
        // on print order. The codes in the table must therefore be written in sorted order.
        codigos.sort();
        precos.sort();
        QStringList esperados = caso.precos;
        esperados.sort();
        EXPECT_EQ(codigos, caso.codigos);
        EXPECT_EQ(precos, esperados);
        EXPECT_EQ(Todos(document, QStringLiteral("qrlTitulo")), QStringList{QString::fromUtf8(caso.titulo)});
        EXPECT_EQ(Todos(document, QStringLiteral("qrlFone")), QStringList{QStringLiteral("Fone: 8532221100")});
        // The kind headings are printed when both kinds are mixed. An edition limited to one kind
        // names it in the title instead.
        if (caso.tipo != 0)
            EXPECT_TRUE(Todos(document, QStringLiteral("qrlTipo")).isEmpty());
        else
            EXPECT_FALSE(Todos(document, QStringLiteral("qrlTipo")).isEmpty());
    }
    // The base report keeps the item whose product has no sale price.
    auto base = TqrIncidPadrao::Criar(0, QStringLiteral("TROCA"));
    // The item without a product prints before 00456, although it was inserted after it.
    EXPECT_EQ(Todos(base->Prepare(), QStringLiteral("qrdbacodproduto")),
              QStringList({QStringLiteral("00777"), QStringLiteral("00456")}));
}

TEST_F(IncidPadraoTest, EditionsNumberTheirPages)
{
    // Adds 60 templates, numbered 10 to 69, to push the report past one page. They start at 10 to
    // stay clear of the IDs from SetUp. The terminator is changed to ^ so that the semicolons
    // inside the block do not end the statement early.
    Exec(QStringLiteral(R"(
        set term ^ ;
        execute block as
        declare i integer = 10;
        begin
          while (i < 70) do
          begin
            insert into ORCAMENTOS_MODELOS (ID, ADESCRICAO) values (:i, 'REVISAO ' || :i);
            insert into ORCAMENTOS_MODELOS_ITEMS (ID, ORCAMENTO_MODELO_ID, ACODPRODUTO, NQTDE) values (:i, :i, '456', 1);
            i = i + 1;
          end
        end^
        set term ; ^
        commit;
    )"));
    TOpcoesIncidPadrao opcoes;
    opcoes.Titulo = QStringLiteral("INCIDENCIAS");
    auto report = TqrIncidPadrao::CriarAjustado(0, QString(), opcoes);
    const TReportDocument& document = report->Prepare();
    ASSERT_GE(document.PageCount(), 2);
    // The expected lists grow with the page count, so the test asks for one label and one number
    // per page, starting at 1, without fixing how many pages there are.
    QStringList numeros, rotulos;
    for (int pagina = 1; pagina <= document.PageCount(); ++pagina) {
        numeros << QString::number(pagina);
        rotulos << QString::fromUtf8("Página:");
    }
    EXPECT_EQ(Todos(document, QStringLiteral("QRLabel14")), rotulos);
    EXPECT_EQ(Todos(document, QStringLiteral("QRSysData2")), numeros);
    const QString pdf = TextoPdf(*report);
    // The word boundary keeps a longer number that begins with 2 from passing as page 2.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QString::fromUtf8("Página:\\s+2\\b")))) << pdf.toStdString();
}

TEST_F(IncidPadraoTest, PdfHoldsTheTemplates)
{
    auto report = TqrIncidPadrao::Criar(0, QString());
    const QString pdf = TextoPdf(*report);
    ASSERT_FALSE(pdf.isEmpty());
    for (const QString& esperado : {QString::fromUtf8("Relatório de Incidências Padrão"), QStringLiteral("TROCA DE OLEO"),
                                    QString::fromUtf8("PREÇO UN."), QStringLiteral("FABRICANTE")})
        EXPECT_TRUE(pdf.contains(esperado)) << esperado.toStdString() << "\n" << pdf.toStdString();
    // The columns are separated by a varying amount of space in the extracted text, hence the \s+
    // between code, description, quantity, maker and price.
    EXPECT_TRUE(pdf.contains(QRegularExpression(
        QStringLiteral("00123\\s+PASTILHA DIANTEIRA\\s+2\\s+FREIOS BRASIL LTDA\\s+1.234,50"))))
        << pdf.toStdString();
}

TEST_F(IncidPadraoTest, NumberShowsItsTemplateAndZeroOpensTheDescription)
{
    TfrmIncidPadrao dialog;
    dialog.show();
    // The number is looked up with its leading zeros. While it names a template, the description
    // is shown but disabled.
    dialog.edtIncidencia->setText(QStringLiteral("000002"));
    dialog.edtIncidenciaExit();
    EXPECT_EQ(dialog.lblIncidencia->text(), QStringLiteral("FREIO TRASEIRO"));
    EXPECT_FALSE(dialog.lblIncidencia->isEnabled());
    // An unknown number empties the description instead of leaving the previous one in place.
    dialog.edtIncidencia->setText(QStringLiteral("000099"));
    dialog.edtIncidenciaExit();
    EXPECT_EQ(dialog.lblIncidencia->text(), QString());
    // Zero means that no template is chosen by number, so the description opens as the filter.
    dialog.edtIncidencia->setText(QStringLiteral("000000"));
    dialog.edtIncidenciaExit();
    EXPECT_TRUE(dialog.lblIncidencia->isEnabled());
}

TEST_F(IncidPadraoTest, TemplateSearchFillsNumberAndDescription)
{
    const TDialogLaunchers salvos = DialogLaunchers();
    // The launcher returns the bare id "2"; padding it to 000002 is the dialog's work.
    DialogLaunchers().FindIncidencia = [](QString& id, QString& descricao) {
        id = QStringLiteral("2");
        descricao = QStringLiteral("FREIO TRASEIRO");
        return true;
    };
    TfrmIncidPadrao dialog;
    QTest::keyClick(dialog.edtIncidencia, Qt::Key_F3);
    EXPECT_EQ(dialog.edtIncidencia->text(), QStringLiteral("000002"));
    EXPECT_EQ(dialog.lblIncidencia->text(), QStringLiteral("FREIO TRASEIRO"));
    // After a cancelled search the number chosen before must stay as it was.
    DialogLaunchers().FindIncidencia = [](QString&, QString&) { return false; };
    dialog.spdFindIncidencias->click();
    EXPECT_EQ(dialog.edtIncidencia->text(), QStringLiteral("000002"));
    DialogLaunchers() = salvos;
}

TEST_F(IncidPadraoTest, ExportWritesTheSelectionsRowsInEachFormat)
{
    RegisterIncidPadrao();
    std::unique_ptr<QDialog> aberto = FormRegistry().CreateDialog(QStringLiteral("TfrmIncidPadrao"));
    auto& dialog = dynamic_cast<TfrmIncidPadrao&>(*aberto);
    // The number is left alone, so this text is the filter, and its prefix match picks both brake
    // templates.
    dialog.lblIncidencia->setText(QStringLiteral("FREI"));
    QTemporaryDir pasta;
    // The CSV row holds the raw price 1234,5 in quotes, because its decimal comma would otherwise
    // read as a field separator. For the other two formats a heading is enough to recognise the
    // layout.
    const struct {
        const char* botao;
        const char* arquivo;
        const char* linha;
    } casos[] = {
        {"rbCSV", "itens.csv", "123,PASTILHA DIANTEIRA,2,FREIOS BRASIL LTDA,\"1234,5\",1"},
        {"rbTabulado", "itens.txt", "Codigo\tDescrição\tQtde\tFabricante\tPreço Unit.\tTipo Produto"},
        {"rbHTML", "itens.html", "<th>Tipo Produto</th>"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.arquivo);
        TModalSeamScope seam;
        const QString arquivo = pasta.filePath(QString::fromLatin1(caso.arquivo));
        // The reply has to be set before the export button is clicked, since the export dialog
        // opens during that click and the lambda fills it in and confirms it.
        seam->ReplyDialog([&](QDialog& aberto) {
            auto& exportar = dynamic_cast<TfrmDlgExportarGrid&>(aberto);
            exportar.findChild<QRadioButton*>(QString::fromLatin1(caso.botao))->setChecked(true);
            exportar.edtArquivo->setText(arquivo);
            exportar.btnOk->Click();
        });
        dialog.btnExportar->click();
        // Checked before the file is opened, so that a failed export reports its own error and not
        // just a file that cannot be read.
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
        QFile saida(arquivo);
        ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(saida.readAll());
        EXPECT_TRUE(texto.contains(QString::fromUtf8(caso.linha))) << texto.toStdString();
        // Two brake templates: the part and the service of the first, the service of the second.
        EXPECT_EQ(texto.count(QStringLiteral("MAO DE OBRA FREIO")), 2);
        EXPECT_EQ(texto.count(QStringLiteral("PASTILHA DIANTEIRA")), 1);
        // The oil template does not match "FREI", so any trace of it would mean the export ignored
        // the filter.
        EXPECT_FALSE(texto.contains(QStringLiteral("OLEO")));
    }
}

TEST_F(IncidPadraoTest, EditionDialogHandsItsChoicesToTheReport)
{
    RegisterIncidPadrao_RM_Marvesa();
    std::unique_ptr<QDialog> aberto = FormRegistry().CreateDialog(QStringLiteral("TfrmIncidPadrao_RM_Marvesa"));
    auto& dialog = dynamic_cast<TfrmIncidPadrao_RM_Marvesa&>(*aberto);
    EXPECT_EQ(dialog.edtTitulo->text(), QString::fromUtf8("Relatório de Incidências Padrão"));
    // Taken before anything is changed: the defaults are both kinds and a percentage that is
    // added.
    TOpcoesIncidPadrao padrao = dialog.Opcoes();
    EXPECT_EQ(padrao.Tipo, 0);
    EXPECT_FALSE(padrao.Menos);
    dialog.rbMenos->setChecked(true);
    dialog.edtPerc->SetAsFloat(10);
    dialog.rbServicos->setChecked(true);
    // Opcoes reads the controls at the time of the call, so it has to be called again after the
    // changes. Kind 2 is the value with which the edition report prints services alone.
    const TOpcoesIncidPadrao opcoes = dialog.Opcoes();
    EXPECT_EQ(opcoes.Tipo, 2);
    EXPECT_TRUE(opcoes.Menos);
    EXPECT_DOUBLE_EQ(opcoes.Percentual, 10);
}

}  // namespace
