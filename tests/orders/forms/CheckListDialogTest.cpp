/*
 * Drives the vehicle inspection check-lists, one for cars and one for motorcycles, from the stored
 * order to the dialog, the printed sheet and back to the CHECK_LIST row. The fixture stores one
 * order with a filled check-list, and tests load it into the order form, script what the clerk
 * does in the modal dialog and then run Execute. Edits stay in the form's data set until Salvar
 * writes them, so tests of stored values save first and then query the table. Sheets are prepared
 * in memory and read back by item name.
 */
#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>

#include "core/bundle/Bundle.h"
#include "core/settings/ImpressoraConfig.h"
#include "core/settings/LocalConfig.h"
#include "orders/forms/CheckListConsultas.h"
#include "orders/forms/fmDlgCheckList.h"
#include "orders/forms/fmDlgCheckList_MOTO.h"
#include "orders/forms/qrCheckBox.h"
#include "orders/forms/qrCheckList.h"
#include "orders/forms/qrCheckList_MOTO.h"
#include "platform/data/Field.h"
#include "platform/ui/ModalResult.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "shell/main/FormRegistry.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"
#include "tests/orders/relatorios/RelatorioTexto.h"

namespace {

// Two clients named JOSE DA SILVA: 12, the orders' own, and 13, registered first by its code; a car
// of plate ABC1234 running on diesel and a motorcycle without a fuel letter.
class CheckListDialogTest : public CadOrcamentosFixture {
protected:
    void SetUp() override
    {
        CadOrcamentosFixture::SetUp();
        if (HasFatalFailure())
            return;
        GetLocalConfig().ImpressoraRelatoriosConfig().SetNomeImpPadrao(QString());
        // Client 3 has the same name as client 12 and a lower code, so a lookup by name could
        // return CPF 99988877766 where the tests expect 11122233344. The check-list row mixes
        // cases on purpose: ticked and unticked boxes, tyre states M and R, the unknown state X,
        // and a second accessory that is unticked and has no name.
        Exec(QStringLiteral(R"(
            update CLIENTE set ACPF = '11122233344', AENDERECO = 'RUA DAS FLORES 10', ABAIRRO = 'CENTRO',
              ACIDADE = 'FORTALEZA', ACEP = '60000000', AFONE = '8532221111', ACELULAR = '85999990000'
              where ACODCLIENTE = 12;
            insert into CLIENTE (ACODCLIENTE, ANOME, ACODEMPRESA, AUF, ACPF, AENDERECO)
              values (3, 'JOSE DA SILVA', '1', 'SP', '99988877766', 'AVENIDA OUTRA 99');
            update or insert into VEICULOS_TIPOS (ID, ADESCRICAO) values (1, 'SEDAN') matching (ID);
            insert into VEICULOS_TIPOS (ID, ADESCRICAO) values (2, 'MOTOCICLETA');
            update or insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA, MODELO, COR, ANO, TIPO_COMBUSTIVEL, DESCR_VEICULO, NUM_CHASSI)
              values (1, 12, 1, 'ABC1234', 'HILUX', 'PRATA', '2019', 'D', 'CAMINHONETE', '9BW000111') matching (ID);
            insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA, MODELO, COR, ANO, TIPO_COMBUSTIVEL, DESCR_VEICULO, NUM_CHASSI)
              values (2, 12, 2, 'MOT0001', 'CG 160', 'VERMELHA', '2022', null, 'FAN', '9C2KC000');
            update PEDIDOS set ODOMETRO = '45210', QTDE_TANQUE = '1/2' where ID = 5;
            insert into CHECK_LIST (PEDIDO_ID, LEXTINTOR, LMACACO, LESTEPE, LPROTETOR_CARTER, LOUTROS_1, AOUTROS_1,
                LOUTROS_2, AOUTROS_2, LSOM, ASOM_MARCA, ATIPOPNEUS, AOUTROS_3, AESTADO_PNEU_DIANT, AESTADO_PNEU_TRAS,
                AESTADO_PNEU_ESTEPE, NNIVEL_COMBUSTIVEL, AOBSERVACAO, AMARCA_PNEU_DIANT, LFAROL_ALTO, LCHAVES)
              values (5, 'T', 'F', 'T', 'T', 'T', 'CADEIRINHA', 'F', null, 'T', 'PIONEER', 'O', 'MICHELIN', 'M', 'R',
                'X', 4, 'RISCO NA PORTA', 'LEVORIN', 'T', 'F');
            commit;
        )"));
    }

    static QString Texto(const TReportDocument& documento, const char* nome)
    {
        // Several texts printed under one name are joined with "|", and line breaks become spaces,
        // so a wrapped text can be compared as one string.
        return TextosImpressos(documento, QString::fromLatin1(nome)).join(u'|').replace(u'\n', u' ');
    }

    // A printed box read back as "[X] caption" or "[ ] caption" from the picture beside it.
    static QString Caixa(const TReportDocument& documento, const char* nome)
    {
        // Looks on the first page, so the document must have at least one; the callers assert the
        // page count before they come here. A missing picture gives a text starting with "sem
        // figura", which makes the caller's comparison fail with a readable reason.
        const TReportItem* figura = documento.Pages.front().Find(QString::fromLatin1(nome) + QStringLiteral("_figura"));
        if (!figura)
            return QStringLiteral("sem figura: ") + Texto(documento, nome);
        const bool marcada = figura->Image == TQRCheckBox::FiguraMarcada();
        // A picture that is neither of the two would otherwise be read as an unticked box, so it
        // is reported as a failure of its own.
        EXPECT_TRUE(marcada || figura->Image == TQRCheckBox::FiguraDesmarcada()) << nome;
        return (marcada ? QStringLiteral("[X] ") : QStringLiteral("[ ] ")) + Texto(documento, nome);
    }

    // The service order 300 as the form loads it.
    void Carregar(TOrdemServicoTeste& form)
    {
        // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test as well.
        form.Abrir();
        ASSERT_TRUE(form.CarregarPedido(300));
    }
};

TEST_F(CheckListDialogTest, FuelLetterAsText)
{
    // The last three rows cover the fallback: an empty letter, an unknown one, and "AG", which
    // shows that the whole text is compared and not just its first letter.
    const struct {
        const char* letra;
        QString texto;
    } casos[] = {
        {"A", QStringLiteral("Álcool")}, {"G", QStringLiteral("Gasolina")}, {"D", QStringLiteral("Diesel")},
        {"N", QStringLiteral("GNV")},    {"T", QStringLiteral("TotalFlex")}, {"O", QStringLiteral("Outro")},
        {"", QStringLiteral("(Não informado)")}, {"X", QStringLiteral("(Não informado)")},
        {"AG", QStringLiteral("(Não informado)")},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(DescricaoCombustivel(QLatin1String(caso.letra)), caso.texto) << caso.letra;
}

TEST_F(CheckListDialogTest, ANewOrderOpensWithTheDefaultsAndOkStoresTheGauge)
{
    TOrdemServicoTeste form;
    form.Abrir();
    form.Novo();
    PreencherCabecalho(form);
    AddItem(form, QStringLiteral("SRV1"), 1, 59.5, QStringLiteral("3"));
    TModalSeamScope seam;
    // The reply is queued before Execute because Execute does not return until the dialog closes;
    // the lambda then acts as the clerk inside it.
    seam->ReplyDialog([](QDialog& janela) {
        // The cast to a reference throws if another kind of dialog opens, so the steps below
        // cannot run on the wrong window.
        auto& dialogo = dynamic_cast<TfrmDlgCheckList&>(janela);
        for (QCheckBox* caixa : dialogo.findChildren<QCheckBox*>())
            EXPECT_TRUE(caixa->isChecked()) << caixa->objectName().toStdString();
        EXPECT_EQ(dialogo.trbNivelCombustivel->value(), 1);
        for (TkwDbValueCombobox* estado : {dialogo.cmbEstadoPneuDianteiro, dialogo.cmbEstadoPneuTraseiro,
                                           dialogo.cmbEstadoPneuEstepe})
            EXPECT_EQ(estado->currentText(), QStringLiteral("Bom"));
        EXPECT_EQ(dialogo.cmbTipoPneus->currentText(), QStringLiteral("Outros"));
        // The order's own client and the vehicle of its plate.
        EXPECT_EQ(dialogo.edtCPF->text(), QStringLiteral("11122233344"));
        EXPECT_EQ(dialogo.edtTipoCombustivel->text(), QStringLiteral("Diesel"));
        EXPECT_EQ(dialogo.edtTipoVeiculo->text(), QStringLiteral("SEDAN"));
        // Space toggles the focused box, here from its ticked default to unticked, which is the F
        // in the stored string below.
        QTest::keyClick(dialogo.chkMacaco, Qt::Key_Space);
        dialogo.trbNivelCombustivel->setValue(5);
        QTest::mouseClick(dialogo.btnOk, Qt::LeftButton);
    });
    EXPECT_TRUE(TfrmDlgCheckList::Execute(form));
    ASSERT_EQ(seam->Dialogs().size(), 2u);  // the dialog and its sheet's preview
    ASSERT_TRUE(form.Salvar());
    // One string checks five columns in order: spare tyre T, jack F after the toggle, rear tyre
    // state B for the default "Bom", tyre make O for "Outros", and gauge 5 from the slider.
    EXPECT_EQ(Scalar(QStringLiteral("select LESTEPE || LMACACO || AESTADO_PNEU_TRAS || ATIPOPNEUS || NNIVEL_COMBUSTIVEL "
                                    "from CHECK_LIST where PEDIDO_ID = 11")).toString(),
              QStringLiteral("TFBO5"));
}

TEST_F(CheckListDialogTest, CancelaDropsWhatTheClerkChanged)
{
    TOrdemServicoTeste form;
    ASSERT_NO_FATAL_FAILURE(Carregar(form));
    TModalSeamScope seam;
    seam->ReplyDialog([](QDialog& janela) {
        auto& dialogo = dynamic_cast<TfrmDlgCheckList&>(janela);
        QTest::keyClick(dialogo.chkExtintor, Qt::Key_Space);
        dialogo.trbNivelCombustivel->setValue(0);
        QTest::mouseClick(dialogo.btnCancela, Qt::LeftButton);
    });
    // The clerk unticked the extinguisher and moved the gauge to 0, so finding T and 4 again shows
    // that the data set went back to the stored values.
    EXPECT_FALSE(TfrmDlgCheckList::Execute(form));
    EXPECT_EQ(form.Check_List.FieldByName(QStringLiteral("LEXTINTOR")).AsString(), QStringLiteral("T"));
    EXPECT_EQ(form.Check_List.FieldByName(QStringLiteral("NNIVEL_COMBUSTIVEL")).AsInteger(), 4);

    // A new order without a check-list keeps none.
    form.Novo();
    // Opening the dialog on an order without a check-list fills in defaults, as the test above
    // shows, so cancelling has to leave no row behind.
    seam->ReplyDialog(mrCancel);
    EXPECT_FALSE(TfrmDlgCheckList::Execute(form));
    EXPECT_TRUE(form.Check_List.IsEmpty());
}

TEST_F(CheckListDialogTest, TheCarSheetOfAStoredOrder)
{
    // With the trading name null, the title expected below has two spaces before the dash and
    // nothing between them. The company is opened after the commit, so it is read with this
    // change.
    Exec(QStringLiteral("update CADEMP set ANOMEFANTASIA = null where ACODEMP = 1; commit;"));
    ASSERT_TRUE(Empresas().OpenByKey(1));
    TOrdemServicoTeste form;
    ASSERT_NO_FATAL_FAILURE(Carregar(form));
    TfrmDlgCheckList dialogo;
    dialogo.trbNivelCombustivel->setValue(4);
    // The dialog is used without Execute, so the test attaches the check-list and the order itself
    // before the sheet is built.
    dialogo.DSCheckList.SetDataSet(&form.Check_List);
    dialogo.DSPedidos.SetDataSet(&form.Pedido);
    std::unique_ptr<TqrCheckList> ficha = dialogo.MontarFicha();
    const TReportDocument& documento = ficha->Prepare();
    ASSERT_EQ(documento.PageCount(), 1);
    EXPECT_TRUE(Texto(documento, "qrlTitulo").startsWith(QStringLiteral("CHECK LIST  - Ficha de Vistoria N° 300  10/12/2026")))
        << Texto(documento, "qrlTitulo").toStdString();
    // Two clients share the name: the sheet shows the order's own.
    EXPECT_EQ(Texto(documento, "qrlNome"), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(Texto(documento, "qrlCPF"), QStringLiteral("11122233344"));
    // The address joins street, district, city and state with dashes. The state is the CE of
    // client 12; the namesake's would be SP.
    EXPECT_EQ(Texto(documento, "qrlEndereco"), QStringLiteral("RUA DAS FLORES 10 - CENTRO - FORTALEZA - CE"));
    EXPECT_EQ(Texto(documento, "qrlTipoCombustivel"), QStringLiteral("Diesel"));
    EXPECT_EQ(Texto(documento, "qrlModelo"), QStringLiteral("HILUX"));
    EXPECT_EQ(Texto(documento, "qrlCor"), QStringLiteral("PRATA"));
    EXPECT_EQ(Texto(documento, "qrlOdometro"), QStringLiteral("45210"));
    // This is the QTDE_TANQUE text of the order, kept apart from the check-list's gauge, which is
    // 4.
    EXPECT_EQ(Texto(documento, "qrlCombustivel"), QStringLiteral("1/2"));
    // The tyre make is stored as O, "Outros", so the sheet prints the brand typed in AOUTROS_3.
    EXPECT_EQ(Texto(documento, "qrlPneus"), QStringLiteral("MICHELIN"));
    // The stored letters M, R and X print as "Médio", "Ruim" and "(Não informado)"; an unknown
    // letter is not an error.
    EXPECT_EQ(Texto(documento, "qrlEstPneuDianteiro"), QStringLiteral("Médio"));
    EXPECT_EQ(Texto(documento, "qrlEstPneuTraseiro"), QStringLiteral("Ruim"));
    EXPECT_EQ(Texto(documento, "qrlEstPneuEstepe"), QStringLiteral("(Não informado)"));
    EXPECT_EQ(Texto(documento, "qrlMarcaSom"), QStringLiteral("PIONEER"));
    EXPECT_EQ(Texto(documento, "qrmObservacoes"), QStringLiteral("RISCO NA PORTA"));
    EXPECT_EQ(Caixa(documento, "chkMacaco"), QStringLiteral("[ ] Macaco"));
    EXPECT_EQ(Caixa(documento, "chkEstepe"), QStringLiteral("[X] Estepe"));
    // The box of a free accessory takes its caption from the typed name, AOUTROS_1.
    EXPECT_EQ(Caixa(documento, "chkOutros_1"), QStringLiteral("[X] CADEIRINHA"));
    EXPECT_TRUE(Texto(documento, "lblDeclaracao")
                    .contains(QStringLiteral("Fica a Empresa isenta de qualquer responsabilidade sobre os mesmos.")));
    // Checks only that the sheet carries a gauge picture, not which level it shows.
    const TReportItem* tanque = documento.Pages.front().Find(QStringLiteral("imgNivelTanque"));
    ASSERT_NE(tanque, nullptr);
    EXPECT_FALSE(tanque->Image.isNull());
}

TEST_F(CheckListDialogTest, AnOrderWhoseClientCodeIsUnknown)
{
    Exec(QStringLiteral("update PEDIDOS set CLIENTE_ID = 99 where ID = 5; commit;"));
    TOrdemServicoTeste form;
    ASSERT_NO_FATAL_FAILURE(Carregar(form));
    TModalSeamScope seam;
    TfrmDlgCheckList dialogo;
    // Attaching the order is enough to start the client and vehicle lookups; the dialog is never
    // shown here.
    dialogo.DSPedidos.SetDataSet(&form.Pedido);
    // The whole list is compared, so a second error, such as one from the vehicle lookup, would
    // fail the test too.
    EXPECT_EQ(errors_, QStringList{QStringLiteral("Cliente não cadastrado")});
    EXPECT_EQ(dialogo.edtCPF->text(), QString());
    // The vehicle is still looked up.
    EXPECT_EQ(dialogo.edtModelo->text(), QStringLiteral("HILUX"));
}

TEST_F(CheckListDialogTest, OtherAccessoryNamesAndTheOtherTyreBrand)
{
    TOrdemServicoTeste form;
    ASSERT_NO_FATAL_FAILURE(Carregar(form));
    TModalSeamScope seam;
    seam->ReplyDialog([](QDialog& janela) {
        auto& dialogo = dynamic_cast<TfrmDlgCheckList&>(janela);
        EXPECT_EQ(dialogo.edtOutros_1->text(), QStringLiteral("CADEIRINHA"));
        EXPECT_FALSE(dialogo.edtOutros_1->isReadOnly());
        EXPECT_TRUE(dialogo.edtOutros_2->isReadOnly());  // its box is unticked
        // Unticking the box both clears the accessory's name and locks its field, so no name is
        // left beside an unticked box.
        QTest::keyClick(dialogo.chkOutros_1, Qt::Key_Space);
        EXPECT_EQ(dialogo.edtOutros_1->text(), QString());
        EXPECT_TRUE(dialogo.edtOutros_1->isReadOnly());
        EXPECT_FALSE(dialogo.edtOutros_3->isReadOnly());  // "Outros" make
        dialogo.cmbTipoPneus->setFocus();
        // Home selects the first make in the list. A make other than "Outros" has to clear and
        // lock the free brand field, as an unticked box does for its accessory.
        QTest::keyClick(dialogo.cmbTipoPneus, Qt::Key_Home);  // Firestone
        dialogo.cmbTipoPneus->DataLink().UpdateRecord();      // written on leaving the box
        EXPECT_EQ(dialogo.edtOutros_3->text(), QString());
        EXPECT_TRUE(dialogo.edtOutros_3->isReadOnly());
        // The opposite direction: ticking the box unlocks the field, and the keys typed next would
        // be lost if it were still read-only.
        QTest::keyClick(dialogo.chkOutros_2, Qt::Key_Space);
        EXPECT_FALSE(dialogo.edtOutros_2->isReadOnly());
        dialogo.edtOutros_2->setFocus();
        QTest::keyClicks(dialogo.edtOutros_2, QStringLiteral("engate"));
        QTest::mouseClick(dialogo.btnOk, Qt::LeftButton);
    });
    ASSERT_TRUE(TfrmDlgCheckList::Execute(form)) << errors_.join(u'|').toStdString();
    ASSERT_TRUE(form.Salvar());
    // Reads F, null, T, ENGATE, F, null, with nulls shown as "-". The coalesce calls are needed
    // because one null operand makes a whole SQL concatenation null; they also show that cleared
    // names are stored as null and not as empty text. The name typed in lower case is stored in
    // upper case.
    EXPECT_EQ(Scalar(QStringLiteral("select LOUTROS_1 || coalesce(AOUTROS_1, '-') || LOUTROS_2 || AOUTROS_2 || ATIPOPNEUS "
                                    "|| coalesce(AOUTROS_3, '-') from CHECK_LIST where PEDIDO_ID = 5")).toString(),
              QStringLiteral("F-TENGATEF-"));
}

// The whole text fits the control's width and height.
::testing::AssertionResult MostraInteiro(const QWidget& controle, const QString& texto)
{
    const QFontMetrics medida(controle.font());
    // A line edit loses part of its width to its frame and margins, so 8 pixels are added: a text
    // 92 pixels wide needs a control of at least 100. Other widgets are measured without an
    // allowance.
    const int folga = qobject_cast<const QLineEdit*>(&controle) ? 8 : 0;
    if (medida.horizontalAdvance(texto) + folga <= controle.width() && medida.height() <= controle.height())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << texto.toStdString() << " cut in " << controle.width() << "x"
                                         << controle.height();
}

TEST_F(CheckListDialogTest, TheMotorcycleCheckListAndItsSheet)
{
    // Changing the plate is what leads the lookups to vehicle 2; the client and the check-list row
    // stay the same.
    Exec(QStringLiteral("update PEDIDOS set PLACA = 'MOT0001' where ID = 5; commit;"));
    TOrdemServicoTeste form;
    ASSERT_NO_FATAL_FAILURE(Carregar(form));
    TModalSeamScope seam;
    seam->ReplyDialog([](QDialog& janela) {
        auto& dialogo = dynamic_cast<TfrmDlgCheckList_MOTO&>(janela);
        EXPECT_EQ(dialogo.edtCPF->text(), QStringLiteral("11122233344"));
        EXPECT_EQ(dialogo.edtTipoCombustivel->text(), QStringLiteral("(Não informado)"));
        EXPECT_EQ(dialogo.edtChassi->text(), QStringLiteral("9C2KC000"));
        EXPECT_EQ(dialogo.edtDescricaoVeiculo->text(), QStringLiteral("FAN"));
        EXPECT_TRUE(dialogo.chkProtetorCarter->isChecked());
        // The sample texts are longer than the stored ones, so the width is tested against
        // realistic long values and not just this fixture's data.
        EXPECT_TRUE(MostraInteiro(*dialogo.edtTipoVeiculo, QStringLiteral("MOTOCICLETA DE PASSEIO")));
        EXPECT_TRUE(MostraInteiro(*dialogo.edtChassi, QStringLiteral("9C2KC0001NR123456")));
        EXPECT_TRUE(MostraInteiro(*dialogo.edtAno, QStringLiteral("2021/2022")));
        EXPECT_TRUE(MostraInteiro(*dialogo.edtTipoCombustivel, dialogo.edtTipoCombustivel->text()));
        // Unticked before the sheet is built and before Ok or any save, so the "[ ] Protetor
        // Carter" expected below can only come from the dialog's unsaved edit; the table still
        // holds T.
        QTest::keyClick(dialogo.chkProtetorCarter, Qt::Key_Space);
        std::unique_ptr<TqrCheckList_MOTO> ficha = dialogo.MontarFicha();
        const TReportDocument& documento = ficha->Prepare();
        // A failed ASSERT here leaves only the lambda, so the click on Ok at its end would not
        // happen.
        ASSERT_EQ(documento.PageCount(), 1);
        EXPECT_EQ(Texto(documento, "qrlNome"), QStringLiteral("JOSE DA SILVA"));
        EXPECT_EQ(Texto(documento, "qrlCPF"), QStringLiteral("11122233344"));
        EXPECT_EQ(Texto(documento, "qrlCidade"), QStringLiteral("FORTALEZA"));
        EXPECT_EQ(Texto(documento, "qrlTipoVeiculo"), QStringLiteral("MOTOCICLETA"));
        EXPECT_EQ(Texto(documento, "qrlChassi"), QStringLiteral("9C2KC000"));
        EXPECT_EQ(Texto(documento, "qrlTipoCombustivel"), QStringLiteral("(Não informado)"));
        EXPECT_EQ(Texto(documento, "qrlEstadoPneuDiant"), QStringLiteral("Médio"));
        EXPECT_EQ(Texto(documento, "qrlMarcaPneuDiant"), QStringLiteral("LEVORIN"));
        EXPECT_EQ(Texto(documento, "QRMemo1"), QStringLiteral("RISCO NA PORTA"));
        EXPECT_EQ(Caixa(documento, "chkFarolAlto"), QStringLiteral("[X] Farol Alto"));
        EXPECT_EQ(Caixa(documento, "chkChaves"), QStringLiteral("[ ] Chaves da Moto"));
        EXPECT_EQ(Caixa(documento, "chkProtetorCarter"), QStringLiteral("[ ] Protetor Carter"));
        // The trailing space belongs to the printed text and is part of the comparison.
        EXPECT_EQ(Texto(documento, "lblDeclaracao"),
                  QStringLiteral("Declaro estar de acordo com as informações contidas neste formulário. "));
        QTest::mouseClick(dialogo.btnOk, Qt::LeftButton);
    });
    ASSERT_TRUE(TfrmDlgCheckList_MOTO::Execute(form));
    ASSERT_TRUE(form.Salvar());
    // The edit that the sheet already showed reaches the table with this save.
    EXPECT_EQ(Scalar(QStringLiteral("select LPROTETOR_CARTER from CHECK_LIST where PEDIDO_ID = 5")).toString(),
              QStringLiteral("F"));

    // The diesel car's letter on the motorcycle sheet.
    Exec(QStringLiteral("update PEDIDOS set PLACA = 'ABC1234' where ID = 5; commit;"));
    TqrCheckList_MOTO carro;
    // Without a dialog, the sheet is told which order to print by its id, and this has to come
    // before Prepare. It finds the car through the plate committed just above.
    carro.SetPedidoId(5);
    EXPECT_EQ(Texto(carro.Prepare(), "qrlTipoCombustivel"), QStringLiteral("Diesel"));
}

TEST_F(CheckListDialogTest, TheBlankMotorcycleSheetFromTheMainWindow)
{
    IBundlePtr bundle = TBundle::Create();
    bundle->SetString(QStringLiteral("titulo"), QStringLiteral("CHECK LIST - Ficha de Vistoria"));
    // No order id is given, so the sheet prints empty texts, "(Não informado)" for tyre states and
    // unticked boxes; the title comes from the bundle.
    std::unique_ptr<TqrCheckList_MOTO> folha = CriarCheckListMotoEmBranco(bundle);
    const TReportDocument& documento = folha->Prepare();
    ASSERT_EQ(documento.PageCount(), 1);
    EXPECT_EQ(Texto(documento, "qrlTitulo"), QStringLiteral("CHECK LIST - Ficha de Vistoria"));
    EXPECT_EQ(Texto(documento, "qrlNome"), QString());
    EXPECT_EQ(Texto(documento, "qrlEstadoPneuDiant"), QStringLiteral("(Não informado)"));
    EXPECT_EQ(Caixa(documento, "chkBuzina"), QStringLiteral("[ ] Buzina"));

    // The command below is looked up by class name, so the registration has to run first.
    RegisterCheckList_MOTO();
    TModalSeamScope seam;
    FormRegistry().RunCommand(QStringLiteral("TqrCheckList_MOTO"), bundle);
    // Exactly one dialog shows that the registered command opened a window for the blank sheet
    // without a check-list dialog before it.
    EXPECT_EQ(seam->Dialogs().size(), 1u);
}

}  // namespace
