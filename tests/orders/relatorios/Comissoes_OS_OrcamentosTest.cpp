/*
 * Checks the commission report by receptionist or technician and the dialog that launches it. The
 * first two tests fill the report's parameter structure by hand, starting from a common March 2024
 * period, and compare the printed texts with orders seeded in SetUp. The third works through the
 * dialog: it looks people up by code, replaces the search launcher for a while, and then builds
 * the report from whatever the controls hold. Its steps depend on one another, since the person
 * kind and code left by one step are used by the next.
 */
#include "tests/shell/users/ShellFixture.h"

#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>

#include "orders/relatorios/fmDlgComissoes_OS_Orcamentos.h"
#include "orders/relatorios/repComissoes_OS_Orcamentos.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/frPeriodo.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/uVD_Dialogs.h"
#include "tests/orders/relatorios/RelatorioTexto.h"

namespace {

// March 2024, service orders of company 1: receptionist 23 (2,5 %) on orders 1, 7 and 8, receptionist
// 24 (0 %) on order 2, none on order 3; technician 7 (10 %) on order 1. A quote, a cancelled order
// and an order of company 2 never count. The plate of order 1 is registered twice. User 12 is a
// salesperson who entered orders 2, 3 and 8.
class Comissoes_OS_OrcamentosTest : public ShellFixture {
protected:
    // The three orders that must not count carry 5.000,00 each, so a single one slipping in would
    // visibly change a total. Plate ABC1234 has two vehicle rows, which would double order 1 if
    // the report simply joined them. Order 7 is emitted in February and concluded in March, so it
    // tells the two date criteria apart.
    void SetUp() override
    {
        ShellFixture::SetUp();
        if (HasFatalFailure())
            return;
        Exec(QStringLiteral(R"(
            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, ACODEMPRESA, TIPO, LVENDEDOR) values (12, 'VENDEDORA', '1', 'U', 'T');
            insert into VENDEDORES (ACODVENDEDOR, ACODEMPRESA, ANOME, AAPELIDO, NCOMISSAO) values (23, '1', 'ANA PAULA', 'ANA', 2.5);
            insert into VENDEDORES (ACODVENDEDOR, ACODEMPRESA, ANOME, AAPELIDO, NCOMISSAO) values (24, '1', 'BRUNO LIMA', 'BRUNO', 0);
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO) values (7, 'JOSE', 'ZECA', '1', 10, 'F');
            insert into VEICULOS_TIPOS (ID, ADESCRICAO) values (1, 'AUTOMOVEL');
            insert into VEICULOS (ID, TIPO_ID, PLACA, MODELO, COR) values (1, 1, 'ABC1234', 'GOL', 'PRATA');
            insert into VEICULOS (ID, TIPO_ID, PLACA, MODELO, COR) values (2, 1, 'ABC1234', 'GOL', 'PRATA');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, VALORPEDIDO, VENDEDOR_ID, MECANICO_ID,
                ACODUSUARIO, CLIENTE_ID, NOMECLIENTE, PLACA)
              values (1, 1, 'R', 'A', '1', '2024-03-05 08:00:00', 1000, 23, 7, 1, 21, 'JOAO', 'ABC1234');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, VALORPEDIDO, VENDEDOR_ID, ACODUSUARIO)
              values (2, 2, 'R', 'A', '1', '2024-03-06 08:00:00', 200, 24, 12);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, VALORPEDIDO, ACODUSUARIO)
              values (3, 3, 'R', 'A', '1', '2024-03-06 09:00:00', 300, 12);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, VALORPEDIDO, VENDEDOR_ID)
              values (4, 4, 'X', 'A', '1', '2024-03-06 09:00:00', 5000, 23);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, VALORPEDIDO, VENDEDOR_ID)
              values (5, 5, 'R', 'C', '1', '2024-03-06 09:00:00', 5000, 23);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, VALORPEDIDO, VENDEDOR_ID)
              values (6, 6, 'R', 'A', '2', '2024-03-06 09:00:00', 5000, 23);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, VALORPEDIDO, VENDEDOR_ID)
              values (7, 7, 'R', 'P', '1', '2024-02-06 09:00:00', '2024-03-10 10:00:00', 400, 23);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, VALORPEDIDO, VENDEDOR_ID, ACODUSUARIO)
              values (8, 8, 'R', 'A', '1', '2024-03-07 08:00:00', 80, 23, 12);
            commit;
        )"));
    }

    // Returns a fresh copy for each caller to alter. The dates are given twice, as QDate and as
    // text, and the two forms have to be kept in step by hand. Fields not set here keep the
    // defaults of Parametros, which the salesperson test relies on for the person kind, status and
    // commission filter.
    static TqrComissoes_OS_Orcamentos::Parametros Periodo()
    {
        TqrComissoes_OS_Orcamentos::Parametros p;
        p.inicio = QDate(2024, 3, 1);
        p.fim = QDate(2024, 3, 31);
        p.textoInicio = QStringLiteral("01/03/2024");
        p.textoFim = QStringLiteral("31/03/2024");
        return p;
    }
};

TEST_F(Comissoes_OS_OrcamentosTest, GroupsOrdersByPersonWithTheirCommission)
{
    const struct {
        // Chooses the person the orders are grouped by: the technician when true, the receptionist
        // when false.
        bool tecnico;
        // In these cases status 0 finds the open orders, 1 the concluded one and 3 is used for
        // all. With comissoes, 0 keeps people who have a commission, 1 those at 0 %, and 2 both
        // along with orders that have nobody. A codigo of 0 means no filter by person.
        int status, comissoes, codigo;
        // The synthetic form drops the order lines, so numbers, values and commissions are
        // expected empty, while group codes, sub-totals and totals stay the same as in the
        // detailed form.
        bool sintetico;
        // Expected texts in print order, one list per report item. The lists can differ in length:
        // with comissoes 2 there are three sub-totals but two group codes, because the group
        // without a receptionist prints no code.
        QStringList grupos, numeros, valores, comissao, subValores;
        // Sum over all groups, for instance 300,00 + 1.080,00 + 200,00 = 1.580,00.
        const char* total;
        // Receptionist 23 earns 2,5 %: 25,00 on 1.000,00 and 2,00 on 80,00, together 27,00. Orders
        // without a receptionist or with one at 0 % add nothing, so the figure holds when they are
        // included.
        const char* totalComissao;
    } casos[] = {
        {false, 0, 0, 0, false, {"023"}, {"00001", "00008"}, {"1.000,00", "80,00"}, {"25,00", "2,00"}, {"1.080,00"},
         "1.080,00", "27,00"},
        {false, 0, 1, 0, false, {"024"}, {"00002"}, {"200,00"}, {"0,00"}, {"200,00"}, "200,00", "0,00"},
        // An order without a receptionist: its own group (the first sub-total), with no code and no
        // commission printed.
        {false, 0, 2, 0, false, {"023", "024"}, {"00003", "00001", "00008", "00002"},
         {"300,00", "1.000,00", "80,00", "200,00"}, {"25,00", "2,00", "0,00"}, {"300,00", "1.080,00", "200,00"},
         "1.580,00", "27,00"},
        {false, 0, 2, 0, true, {"023", "024"}, {}, {}, {}, {"300,00", "1.080,00", "200,00"}, "1.580,00", "27,00"},
        {false, 0, 0, 23, false, {"023"}, {"00001", "00008"}, {"1.000,00", "80,00"}, {"25,00", "2,00"}, {"1.080,00"},
         "1.080,00", "27,00"},
        {false, 1, 0, 0, false, {"023"}, {"00007"}, {"400,00"}, {"10,00"}, {"400,00"}, "400,00", "10,00"},
        {true, 3, 0, 0, false, {"007"}, {"00001"}, {"1.000,00"}, {"100,00"}, {"1.000,00"}, "1.000,00", "100,00"},
    };
    for (const auto& caso : casos) {
        // The five inputs together name the failing case, as no single one of them is unique in
        // the table.
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4 %5").arg(caso.tecnico).arg(caso.status).arg(caso.comissoes)
                         .arg(caso.codigo).arg(caso.sintetico).toStdString());
        auto p = Periodo();
        p.tecnico = caso.tecnico;
        p.status = caso.status;
        p.comissoes = caso.comissoes;
        p.codigo = caso.codigo;
        p.sintetico = caso.sintetico;
        auto report = TqrComissoes_OS_Orcamentos::Criar(p);
        const TReportDocument& document = report->Prepare();
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrdbCodigo")), caso.grupos);
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrdbnumero")), caso.numeros);
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrdbvalorpedido")), caso.valores);
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrdbvr_comissao")), caso.comissao);
        // Order 1 has to count once despite its two vehicle rows; counted twice it would bring the
        // first sub-total to 2.080,00.
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlSubValor")), caso.subValores);
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlTotalValor")), QStringList{QString::fromUtf8(caso.total)});
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlTotalComissao")),
                  QStringList{QString::fromUtf8(caso.totalComissao)});
    }
}

TEST_F(Comissoes_OS_OrcamentosTest, SalespersonSeesOnlyHisOwnOrders)
{
    // The open user record restricts the report, so it must be in place before the report is
    // created.
    ASSERT_TRUE(Usuarios().OpenByKey(12));
    auto p = Periodo();
    // Two filters meet here. Receptionist 23 has open orders 1 and 8, and user 12 entered 2, 3 and
    // 8, so order 8 alone passes both. Its 80,00 at 2,5 % gives the 2,00 below.
    p.codigo = 23;
    auto report = TqrComissoes_OS_Orcamentos::Criar(p);
    const TReportDocument& document = report->Prepare();
    EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrdbnumero")), QStringList{"00008"});
    EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlTotalComissao")), QStringList{"2,00"});
}

TEST_F(Comissoes_OS_OrcamentosTest, DialogLooksThePersonUpAndPrintsThePdf)
{
    // The dialog is created by its class name, so it has to be registered first.
    RegisterComissoes_OS_Orcamentos();
    std::unique_ptr<QDialog> aberto = FormRegistry().CreateDialog(QStringLiteral("TfrmDlgComissoes_OS_Orcamentos"));
    // A cast to a reference throws if the registry delivers another type, so no null check is
    // needed. The unique_ptr above remains the owner.
    auto& dialog = dynamic_cast<TfrmDlgComissoes_OS_Orcamentos&>(*aberto);
    // The opening text ends in a colon. The text set by a click has none, so the first case below
    // already sees it change although the kind is still the receptionist.
    EXPECT_EQ(dialog.lblTipoTecnico->text(), QStringLiteral("Recepcionista:"));
    const struct {
        bool tecnico;
        const char* codigo;
        const char* nome;
    } casos[] = {
        {false, "23", "ANA PAULA"}, {false, "9", "Recepcionista não cadastrado"},
        {true, "7", "JOSE"},       {true, "99", "Técnico não cadastrado"},
    };
    for (const auto& caso : casos) {
        (caso.tecnico ? dialog.radTecnico : dialog.radRecepcionista)->click();
        EXPECT_EQ(dialog.lblTipoTecnico->text(), caso.tecnico ? QString::fromUtf8("Técnico") : QStringLiteral("Recepcionista"));
        dialog.edtCodigo->setText(QString::fromLatin1(caso.codigo));
        // Setting the text from code moves no focus, so the exit handler that does the lookup is
        // called directly.
        dialog.edtCodigoExit();
        // An unknown code is not rejected: the typed number stays in its field and the name field
        // says that this kind of person is not registered. The kind decides which table is
        // searched, so 9 is looked up among receptionists and 99 among mechanics.
        EXPECT_EQ(dialog.edtNome->text(), QString::fromUtf8(caso.nome)) << caso.codigo;
        EXPECT_EQ(dialog.edtCodigo->text(), QString::fromLatin1(caso.codigo));
    }
    // The search: OK fills the code and name, cancel names the kind as not registered.
    bool aceitar = true;
    // The launchers are shared by the whole program, so the previous function is kept and put back
    // further down. Left in place, the replacement would hold a reference to the local aceitar
    // after the test has ended.
    const auto anterior = DialogLaunchers().FindMecanico;
    // Stands in for the search window. When accepted it fills both outputs and returns true; when
    // cancelled it leaves them untouched and returns false.
    DialogLaunchers().FindMecanico = [&aceitar](int& codigo, QString& nome) {
        if (aceitar) {
            codigo = 7;
            nome = QStringLiteral("JOSE");
        }
        return aceitar;
    };
    // The technician kind is still selected from the last case above, which is why the mechanic
    // launcher is the one used. Starting from 0 shows that the 7 comes from the search.
    dialog.edtCodigo->setText(QStringLiteral("0"));
    dialog.spdPesquisaTecnicoClick();
    EXPECT_EQ(dialog.edtCodigo->text(), QStringLiteral("7"));
    EXPECT_EQ(dialog.edtNome->text(), QStringLiteral("JOSE"));
    aceitar = false;
    dialog.spdPesquisaTecnicoClick();
    EXPECT_EQ(dialog.edtCodigo->text(), QStringLiteral("7"));
    // Cancelling keeps code 7 but overwrites the name, even though mechanic 7 exists. The
    // remaining code is what filters the report below.
    EXPECT_EQ(dialog.edtNome->text(), QString::fromUtf8("Técnico não cadastrado"));
    DialogLaunchers().FindMecanico = anterior;

    dialog.fmePeriodo1->SetDataIni(QDate(2024, 3, 1));
    dialog.fmePeriodo1->SetDataFin(QDate(2024, 3, 31));
    // Index 3 matches status 3 of the parameters, and the title is expected to call it "Todas".
    dialog.rbStatus[3]->setChecked(true);
    auto report = dialog.CriarRelatorio();
    const QString pdf = TextoPdf(*report);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(pdf.contains(QString::fromUtf8("Relatório de Comissões Por OS / Orçamentos - Status: Todas"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QString::fromUtf8("Período de: 01/03/2024 até 31/03/2024"))) << pdf.toStdString();
    // The sheet shows the nickname ZECA, whereas the dialog showed the name JOSE. The patterns
    // allow any run of white space between columns, since the text taken from a PDF doesn't
    // preserve their exact distance.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("007\\s+ZECA\\s+Percentual de Comiss")))) << pdf.toStdString();
    // Type, model and colour come from the vehicle rows found through the order's plate.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("00001\\s+ABC1234\\s+AUTOMOVEL\\s+GOL\\s+PRATA")))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("Total:\\s+1.000,00\\s+100,00")))) << pdf.toStdString();
}

}  // namespace
