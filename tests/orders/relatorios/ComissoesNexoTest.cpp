/*
 * Checks the report of commissions on services and the dialog that starts it. The report is
 * created from a period, a status and a technician filter, and its printed labels are compared by
 * name with amounts worked out from the rows that SetUp inserts. Each service line earns two
 * commissions, one for the technician of the item and one for the technician heading the order,
 * and the subtotals nest in the same way. One test reads the same figures from the PDF text, and
 * the last drives the dialog's technician lookup and period check.
 */
#include "tests/shell/users/ShellFixture.h"

#include <QRegularExpression>

#include "orders/relatorios/fmDlgComissaoServicos_Nexo.h"
#include "orders/relatorios/repComissoes_Servicos_Analitico_Tesl_Nexo.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/frPeriodo.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/uVD_Dialogs.h"
#include "tests/orders/relatorios/RelatorioTexto.h"

namespace {

// March 2024: technician 3 (3 %) heads orders 1, 4 and 6, technician 7 (10 %) order 2; the items'
// technicians are 7 and 9 (0 %). An order without technician, a part and a concluded order in
// state "Y" never count.
class ComissoesNexoTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // A fatal failure in the base SetUp does not stop this function, so it has to leave by
        // itself before the script runs on a missing or partial database.
        if (HasFatalFailure())
            return;
        // The rows are built to separate the filters. Orders 4, 5 and 6 were issued in February
        // and concluded in March, so they can enter only by a later date than the issue date.
        // Order 1 has an order-level discount of 50 % that must not touch the amounts: its first
        // service stays 2 x 100 less 5 % = 190.00. Technician 8 is inactive and serves the dialog
        // test.
        Exec(QStringLiteral(R"(
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO) values (3, 'CARLOS', 'CACA', '1', 3, 'F');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO) values (7, 'JOSE', 'ZECA', '1', 10, 'F');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO) values (9, 'ANTONIO', 'TONHO', '1', 0, 'F');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO) values (8, 'BENTO', 'BENTAO', '1', 5, 'T');
            insert into PRODUTOS (ACODEMPRESA, ID, AUNIDADE, ACODPRODUTO, ADESCRICAO, NPRECOVENDA, TIPOPRODUTO)
              values ('1', 1, 'UN', '900', 'MAO DE OBRA', 100, '2');
            insert into PRODUTOS (ACODEMPRESA, ID, AUNIDADE, ACODPRODUTO, ADESCRICAO, NPRECOVENDA, TIPOPRODUTO)
              values ('1', 2, 'UN', '123', 'PASTILHA', 100, '1');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, MECANICO_ID, PERCENTUALDESCONTO)
              values (1, 1, 'R', 'A', '1', '2024-03-05 08:00:00', 3, 50);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, MECANICO_ID)
              values (2, 2, 'R', 'A', '1', '2024-03-06 08:00:00', 7);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO)
              values (3, 3, 'R', 'A', '1', '2024-03-06 08:00:00');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, LFATURADO, MECANICO_ID)
              values (4, 4, 'R', 'B', '1', '2024-02-06 08:00:00', '2024-03-10 10:00:00', 'T', 3);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, MECANICO_ID)
              values (5, 5, 'R', 'Y', '1', '2024-02-06 08:00:00', '2024-03-10 10:00:00', 3);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, MECANICO_ID)
              values (6, 6, 'R', 'P', '1', '2024-02-06 08:00:00', '2024-03-11 10:00:00', 3);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (1, 1, '900', 'TROCA', 2, 100, 5, 7);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (2, 1, '900', 'REVISAO', 1, 100, 0, 9);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (3, 1, '123', 'PASTILHA', 1, 100, 0, 7);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (4, 2, '900', 'ALINHAMENTO', 1, 50, 0, 7);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (5, 3, '900', 'TROCA', 1, 70, 0, 7);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (6, 4, '900', 'TROCA', 1, 10, 0, 7);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (7, 5, '900', 'TROCA', 1, 30, 0, 7);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (8, 6, '900', 'TROCA', 1, 20, 0, 9);
            commit;
        )"));
    }
};

TEST_F(ComissoesNexoTest, BothTechniciansCommissionsWithNestedSubTotals)
{
    // Status 0 takes open orders by issue date, 1 concluded ones and 2 invoiced ones, as the
    // expected date titles show. Technician 0 means no filter; otherwise porOS decides whether the
    // code is compared with the technician of the order (true) or of the item (false). So 3 with
    // true keeps both services of order 1, while 7 with false keeps one service each from orders 1
    // and 2. The lists hold texts in print order, one entry for each time the label is printed.
    const struct {
        int status, tecnico;
        bool porOS;
        QStringList grupos, subgrupos, numeros, servicos, tecServ, tecOS, subServ, subOS, total;
        const char* titulo;
    } casos[] = {
        {0, 0, false, {"003", "007"}, {"007", "009", "007"}, {"00001", "00001", "00002"},
         {"190,00", "100,00", "50,00"}, {"19,00", "0,00", "5,00"}, {"5,70", "3,00", "5,00"},
         {"190,00", "100,00", "50,00"}, {"290,00", "50,00"}, {"340,00", "24,00", "13,70"}, "DT.EMISSÃO"},
        {0, 3, true, {"003"}, {"007", "009"}, {"00001", "00001"}, {"190,00", "100,00"}, {"19,00", "0,00"},
         {"5,70", "3,00"}, {"190,00", "100,00"}, {"290,00"}, {"290,00", "19,00", "8,70"}, "DT.EMISSÃO"},
        {0, 7, false, {"003", "007"}, {"007", "007"}, {"00001", "00002"}, {"190,00", "50,00"}, {"19,00", "5,00"},
         {"5,70", "5,00"}, {"190,00", "50,00"}, {"190,00", "50,00"}, {"240,00", "24,00", "10,70"}, "DT.EMISSÃO"},
        {1, 0, false, {"003"}, {"009"}, {"00006"}, {"20,00"}, {"0,00"}, {"0,60"}, {"20,00"}, {"20,00"},
         {"20,00", "0,00", "0,60"}, "DT.CONCLUS"},
        {2, 0, false, {"003"}, {"007"}, {"00004"}, {"10,00"}, {"1,00"}, {"0,30"}, {"10,00"}, {"10,00"},
         {"10,00", "1,00", "0,30"}, "DT.FATUR."},
    };
    // In the first case the 190.00 service earns 10 % = 19.00 for technician 7 and 3 % = 5.70 for
    // technician 3, who heads the order. The 100.00 service earns 0.00 and 3.00, and the 50.00 one
    // 5.00 and 5.00. That makes 290.00 for order 1, and in total 340.00, 24.00 and 5.70 + 3.00 +
    // 5.00 = 13.70.
    for (const auto& caso : casos) {
        // Folds status and technician into one number for the failure message: 0, 3, 7, 100 and
        // 200 for the five cases.
        SCOPED_TRACE(caso.status * 100 + caso.tecnico);
        auto report = TqrComissoes_Servicos_Analitico_Tesl_Nexo::Criar(QDate(2024, 3, 1), QDate(2024, 3, 31),
                                                                      caso.status, caso.tecnico, caso.porOS);
        const TReportDocument& document = report->Prepare();
        // Label names differ by letter case alone: qrlTecOS prints the code of the order's
        // technician and qrltecos that technician's commission, and the same holds for qrlTecServ
        // and qrltecserv. The lookup therefore has to respect case, and renaming one label can
        // silently mix the two up.
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlTecOS")), caso.grupos);
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlTecServ")), caso.subgrupos);
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlnumero")), caso.numeros);
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlservico")), caso.servicos);
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrltecserv")), caso.tecServ);
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrltecos")), caso.tecOS);
        // One service subtotal is printed for each item technician within an order technician, and
        // one order subtotal for each order technician: 190.00 and 100.00 add up to the 290.00 of
        // technician 003.
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlSubServServico")), caso.subServ);
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlSubOSServico")), caso.subOS);
        // Joins three single totals into one list, in the order service value, commission of the
        // item's technician, commission of the order's technician.
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlTotalServico")) +
                      TextosImpressos(document, QStringLiteral("qrlTotalTecServ")) +
                      TextosImpressos(document, QStringLiteral("qrlTotalTecOS")),
                  caso.total);
        // value(0) gives an empty string when the label was not printed, so the comparison fails
        // normally instead of reading outside the list.
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlTitdata")).value(0), QString::fromUtf8(caso.titulo));
    }
}

TEST_F(ComissoesNexoTest, PdfShowsPeriodFilterAndTotals)
{
    // Status 2 selects only order 4 with its single service of 10.00, so the subtotals and the
    // grand total show the same figures: 10.00, 10 % = 1.00 and 3 % = 0.30.
    auto report = TqrComissoes_Servicos_Analitico_Tesl_Nexo::Criar(QDate(2024, 3, 1), QDate(2024, 3, 31), 2, 0, false);
    const QString pdf = TextoPdf(*report);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(pdf.contains(QString::fromUtf8("RELATÓRIO DE COMISSÕES SOBRE SERVICOS - FATURADAS"))) << pdf.toStdString();
    // The patterns accept whitespace of differing length between the parts, because text taken
    // from a PDF need not keep the spacing of the layout. The exact two spaces are checked on the
    // caption below.
    EXPECT_TRUE(pdf.contains(
        QRegularExpression(QString::fromUtf8("Período de: 01/03/2024 a 31/03/2024\\s+Filtrado por Data Faturamento"))))
        << pdf.toStdString();
    EXPECT_EQ(report->qrlPeriodo->Caption,
              QString::fromUtf8("Período de: 01/03/2024 a 31/03/2024  Filtrado por Data Faturamento"));
    EXPECT_TRUE(pdf.contains(QRegularExpression(QString::fromUtf8("SUB TOTAL - TECNICO SERVIÇO:\\s+10,00\\s+1,00\\s+0,30"))))
        << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("TOTAL GERAL:\\s+10,00\\s+1,00\\s+0,30")))) << pdf.toStdString();
}

TEST_F(ComissoesNexoTest, DialogChecksTheTechnicianAndThePeriod)
{
    // The registration has to come first, because the dialog is created by its class name.
    RegisterComissaoServicos_Nexo();
    std::unique_ptr<QDialog> aberto = FormRegistry().CreateDialog(QStringLiteral("TfrmDlgComissaoServicos_Nexo"));
    // The cast to a reference throws when the registered dialog has another type, so the test
    // stops here and does not go on with a wrong object. aberto remains the owner.
    auto& dialog = dynamic_cast<TfrmDlgComissaoServicos_Nexo&>(*aberto);
    const struct {
        const char* codigo;
        const char* nome;
        const char* fica;
    } casos[] = {{"7", "JOSE", "7"}, {"8", "Técnico não cadastrado!", "0"}, {"0", "Técnico não cadastrado!", "0"}};
    for (const auto& caso : casos) {
        dialog.edtVendedor->setText(QString::fromLatin1(caso.codigo));
        dialog.edtVendedorExit();
        EXPECT_EQ(dialog.edtNomeVendedor->text(), QString::fromUtf8(caso.nome));
        EXPECT_EQ(dialog.edtVendedor->text(), QString::fromLatin1(caso.fica));
    }
    // The launcher is shared beyond this dialog, so it is saved here and put back after the
    // checks. An ASSERT in between could leave the test early and keep the stub in place for later
    // tests.
    const auto anterior = DialogLaunchers().FindMecanico;
    // Returning false stands for a search closed without a choice.
    DialogLaunchers().FindMecanico = [](int&, QString&) { return false; };
    dialog.edtVendedor->setText(QStringLiteral("7"));
    dialog.spdPesquisaTecnicoClick();
    // A search without a choice does not keep the valid 7 typed before it: the code goes back to
    // 0, and the message differs from the one shown on leaving the field.
    EXPECT_EQ(dialog.edtVendedor->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.edtNomeVendedor->text(), QString::fromUtf8("Técnico não cadastrado, ou Inativo!"));
    DialogLaunchers().FindMecanico = anterior;

    // The scope catches the message box the dialog would open, which would otherwise wait for a
    // user.
    TModalSeamScope seam;
    dialog.fmePeriodo1->SetDataIni(QDate(2024, 3, 10));
    dialog.fmePeriodo1->SetDataFin(QDate(2024, 3, 1));
    // The start, 10 March, lies after the end, 1 March, so no report is made, and exactly one
    // message tells the user why.
    EXPECT_FALSE(dialog.CriarRelatorio());
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages().at(0).Text, QString::fromUtf8("A data inicial não pode ser maior do que a final!"));
}

}  // namespace
