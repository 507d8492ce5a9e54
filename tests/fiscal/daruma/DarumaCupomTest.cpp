/*
 * Pins the exact arguments the driver sends for coupon, payment, report, cash and configuration
 * operations. Each test runs operations against the simulator and compares the recorded calls, one
 * string per call with the arguments joined by a bar. The expected strings therefore fix padding,
 * cutting, the decimal comma and whether an amount is rounded or truncated. Some tests also look
 * into the driver's log, which is kept apart from the simulator's record.
 */
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "core/errors/Errors.h"
#include "fiscal/framework/BibliotecaEcf.h"
#include "fiscal/framework/ECFError.h"
#include "core/text/TString.h"
#include "platform/rtl/SysUtils.h"
#include "tests/fiscal/daruma/DarumaTestSupport.h"

namespace {

using DarumaCupomTest = DarumaTeste;

// The name has 37 characters, more than the 30 that are sent when a coupon is opened, so the cut
// becomes visible.
class TConsumidor : public IDadosConsumidor {
public:
    QString CPF() const override { return QStringLiteral("123.456.789-09"); }
    QString Nome() const override { return nome_; }
    QString Endereco() const override { return QStringLiteral("Rua das Acácias, 100"); }
    void SetNome(const QString& valor) override { nome_ = valor; }

private:
    QString nome_ = QStringLiteral("Maria Aparecida dos Santos Figueiredo");
};

TEST_F(DarumaCupomTest, OpeningSendsTheConsumerAndReadsTheCoo)
{
    // Fills the second argument of the information read, from which the driver takes the COO.
    Sim().Roteirizar("rRetornarInformacao_ECF_Daruma", Texto(2, "000042"));
    QString coo;
    ecf->AbrirCupom(std::make_shared<TConsumidor>(), coo);
    EXPECT_EQ(coo, QStringLiteral("000042"));
    EXPECT_EQ(Argumentos("iCFAbrir_ECF_Daruma"),
              QStringList{"123.456.789-09|Maria Aparecida dos Santos Fig|Rua das Acácias, 100"});
    // The first argument is the index asked for. The second is the output buffer, recorded as it
    // was before the reply filled it.
    EXPECT_EQ(Argumentos("rRetornarInformacao_ECF_Daruma"), QStringList{"26|"});
    // The log keeps the full name although the printer received only its first 30 characters.
    EXPECT_TRUE(TAmbienteEcf::Get().Log().Messages().contains(
        QStringLiteral("[DARUMA] Abrir Cupom. Dados Consumidor: CPF: 123.456.789-09; NOME: Maria Aparecida dos "
                       "Santos Figueiredo; END=Rua das Acácias, 100;")));
}

// Each row gives the inputs of a sale and the whole argument string expected. The code is 14 wide,
// right-aligned and cut from the left, so 123456789012345 becomes 23456789012345. The unit is 2
// wide and the description 29, both padded or cut on the right.
TEST_F(DarumaCupomTest, ItemSaleTable)
{
    struct TCaso {
        QString Codigo, Descricao;
        TTributacaoItem Tributacao;
        // Used for ICMS, giving 01, and for ISS, giving S02. The other kinds send fixed letters
        // whatever the index, as with FF for index 3.
        int Aliquota;
        QString Unidade;
        double Preco;
        TDescontoAcrescimo Tipo;
        const char* Esperado;  // TT|QTD|VR|tipo|DV|COD|UND|DES
    };
    const QString quarenta = QStringLiteral("Pastilha de freio dianteira cerâmica 4p.");
    // Guards the row that depends on it: the text must be longer than 29 characters for the cut to
    // show.
    ASSERT_EQ(quarenta.size(), 40);
    // The last two rows cast 9 into an enumeration to reach values outside the named ones. An
    // unknown discount type or taxation is sent as empty text and the sale still goes out.
    const std::vector<TCaso> casos = {
        {"123", "Filtro", ttICMS, 1, "UN", 0, daDescontoValor,
         "01|2,000|0,00|D$|1,50|           123|UN|Filtro                       "},
        {"123", quarenta, ttNaoIncidencia, 1, "U", 99999.99, daDescontoPercentual,
         "NN|2,000|99999,99|D%|1,50|           123|U |Pastilha de freio dianteira c"},
        {"123456789012345", "Óleo", ttIsento, 1, "KG1", 10.5, daAcrescimoValor,
         "II|2,000|10,50|A$|1,50|23456789012345|KG|Óleo                         "},
        {"1", "Óleo", ttSubstituicao, 3, "UN", 10.5, daAcrescimoPercentual,
         "FF|2,000|10,50|A%|1,50|             1|UN|Óleo                         "},
        {"1", "Troca", ttISS, 2, "UN", 10.5, TDescontoAcrescimo(9),
         "S02|2,000|10,50||1,50|             1|UN|Troca                        "},
        {"1", "Troca", TTributacaoItem(9), 2, "UN", 10.5, daDescontoValor,
         "|2,000|10,50|D$|1,50|             1|UN|Troca                        "},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Esperado);
        // Leaves a single sale in the record, so each row is compared with its own call.
        Sim()->Reiniciar();
        ecf->VenderItem(caso.Codigo, caso.Descricao, caso.Tributacao, caso.Aliquota, 2, caso.Unidade, caso.Preco,
                        caso.Tipo, 1.5, true);
        EXPECT_EQ(Argumentos("iCFVender_ECF_Daruma"), QStringList{QString::fromUtf8(caso.Esperado)});
    }

    // The rate given as its code.
    Sim()->Reiniciar();
    // The code 05 is used as given, with the S for ISS in front. The quantity is rounded to three
    // decimals, 1.2346 becoming 1,235.
    ecf->VenderItemCodAliquota(QStringLiteral("1"), QStringLiteral("Troca"), ttISS, QStringLiteral("05"), 1.2346,
                               QStringLiteral("HR"), 80, daDescontoValor, 0, false);
    EXPECT_EQ(Argumentos("iCFVender_ECF_Daruma"),
              QStringList{"S05|1,235|80,00|D$|0,00|             1|HR|Troca                        "});

    // Out of range: nothing sent.
    Sim()->Reiniciar();
    // Both prices lie just outside those the table accepts, 0 and 99999.99. Each is tried twice,
    // once for the text and once for the exception's type.
    for (double preco : {-0.01, 100000.00}) {
        EXPECT_EQ(MessageOf([&] {
                      ecf->VenderItem(QStringLiteral("1"), QStringLiteral("X"), ttICMS, 1, 1, QStringLiteral("UN"), preco,
                                      daDescontoValor, 0, false);
                  }),
                  QStringLiteral("Valor unitário fora da faixa 0,01 .. 99.999,99"));
        EXPECT_THROW(ecf->VenderItem(QStringLiteral("1"), QStringLiteral("X"), ttICMS, 1, 1, QStringLiteral("UN"),
                                     preco, daDescontoValor, 0, false),
                     EArgumentoInvalido);
    }
    // The range check comes before any contact with the library, so not even a status read is
    // recorded.
    EXPECT_TRUE(Sim().Chamadas().empty());
    // This line stems from the table's first row. It is still there because restarting the
    // simulator does not clear the driver's log.
    EXPECT_TRUE(TAmbienteEcf::Get().Log().Messages().contains(
        QStringLiteral("[DARUMA] Registrando item na ECF: COD=           123; DES=Filtro                       ; TT=01; "
                       "QTD=2,000; UND=UN; VR=0,00; DV=1,50")));
}

TEST_F(DarumaCupomTest, ARefusedItemDiscountIsJudgedLikeEveryCouponCommand)
{
    // The type chooses the entry: a discount and an addition go to different functions. The item
    // number is padded to three digits, and 1.239 is rounded to 1,24.
    ecf->AplicarDescontoAcrescimoItem(3, daDescontoPercentual, 5);
    ecf->AplicarDescontoAcrescimoItem(12, daAcrescimoValor, 1.239);
    // An unknown type sends nothing, which is why each list below holds a single call.
    ecf->AplicarDescontoAcrescimoItem(12, TDescontoAcrescimo(7), 1);
    EXPECT_EQ(Argumentos("iCFLancarDescontoItem_ECF_Daruma"), QStringList{"003|D%|5,00"});
    EXPECT_EQ(Argumentos("iCFLancarAcrescimoItem_ECF_Daruma"), QStringList{"012|A$|1,24"});

    ecf->SetPerguntarRepetir(true);
    Sim().Roteirizar("iCFLancarDescontoItem_ECF_Daruma", Retorno(-8));
    // No answer is queued for the question, and it ends like a No, in EAbort.
    EXPECT_THROW(ecf->AplicarDescontoAcrescimoItem(3, daDescontoValor, 5), EAbort);
    ASSERT_EQ(telas->Messages().size(), 1u);
    EXPECT_TRUE(telas->Messages().front().Text.startsWith(
        QStringLiteral("Ocorreu um erro ao tentar Aplicar acresc/desconto no item:")));
}

// Amounts here are cut to two decimals, not rounded: 2.999 gives 2,99, 1234.567 gives 1234,56 and
// 10.019 gives 10,01. Item discounts, by contrast, are rounded.
TEST_F(DarumaCupomTest, PaymentTotalClosingAndTheirTruncatedAmounts)
{
    ecf->TotalizarCupom(daAcrescimoPercentual, 2.999);
    // Like an unknown item discount type, this sends nothing, so only the first total is recorded.
    ecf->TotalizarCupom(TDescontoAcrescimo(5), 1);
    // The third argument does not reach the printer: the call carries just the method and the
    // amount.
    ecf->EfetuarPagamento(QStringLiteral("Dinheiro"), 1234.567, QStringLiteral("ignorada"));
    ecf->FecharCupom(QStringLiteral("Obrigado"));
    ecf->EstornarPagamento(QStringLiteral("Dinheiro"), QStringLiteral("Cheque"), 10.019);
    ecf->CancelarItem(4);
    EXPECT_EQ(Argumentos("iCFTotalizarCupom_ECF_Daruma"), QStringList{"A%|2,99"});
    EXPECT_EQ(Argumentos("iCFEfetuarPagamentoFormatado_ECF_Daruma"), QStringList{"Dinheiro|1234,56"});
    EXPECT_EQ(Argumentos("iCFEncerrar_ECF_Daruma"), QStringList{"0|Obrigado"});
    // The fourth argument goes out as a null pointer, which the record shows differently from an
    // empty text.
    EXPECT_EQ(Argumentos("iEstornarPagamento_ECF_Daruma"), QStringList{"Dinheiro|Cheque|10,01|<nulo>"});
    // The item number is sent here without the padding to three digits that item discounts use.
    EXPECT_EQ(Argumentos("iCFCancelarItem_ECF_Daruma"), QStringList{"4"});
    EXPECT_TRUE(TAmbienteEcf::Get().Log().Messages().contains(
        QStringLiteral("[DARUMA] Efetuando pagamento. FP=Dinheiro; VR=1234,56")));
}

TEST_F(DarumaCupomTest, ReadingsReductionsAndCashMovements)
{
    ecf->LeituraX(true);
    ecf->LeituraX(false);
    ecf->ReducaoZAjusteRelogio(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    // The two flags are set the opposite way in the next reading, so between them the calls cover
    // both values of the LMFCompleta setting and both the printed and the serial entry.
    ecf->LeituraMFData(true, false, QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2026, 1, 31), QTime()));
    ecf->LeituraMFReducao(QStringLiteral("0010"), QStringLiteral("0020"), false, true);
    ecf->Sangria(50, QString(700, u'x'));
    ecf->Suprimento(QStringLiteral("Dinheiro"), 100.007);
    // The flag selects the function: true uses the r entry and false the i entry.
    EXPECT_EQ(Sim().Sequencia().filter(QStringLiteral("LeituraX")),
              (QStringList{"rLeituraX_ECF_Daruma", "iLeituraX_ECF_Daruma"}));
    EXPECT_EQ(Argumentos("iReducaoZ_ECF_Daruma"), QStringList{"020126|030405"});
    EXPECT_EQ(Argumentos("regAlterarValor_Daruma"), (QStringList{"ECF\\LMFCompleta|1", "ECF\\LMFCompleta|0"}));
    EXPECT_EQ(Argumentos("iMFLer_ECF_Daruma"), QStringList{"01/01/2026|31/01/2026"});
    EXPECT_EQ(Argumentos("iMFLerSerial_ECF_Daruma"), QStringList{"0010|0020"});
    // The 700 characters of text are cut to 619.
    EXPECT_EQ(Argumentos("iSangria_ECF_Daruma"), QStringList{"50,00|" + QString(619, u'x')});
    // The library takes the amount first, the reverse of the driver's own order. The amount is
    // rounded, 100.007 becoming 100,01.
    EXPECT_EQ(Argumentos("iSuprimento_ECF_Daruma"), QStringList{"100,01|Dinheiro"});
}

TEST_F(DarumaCupomTest, OpeningTheDayWithoutCashMakesOnlyTheXReading)
{
    ecf->AbrirDia(QStringLiteral("Dinheiro"), 0);
    // The filters drop the registry calls, whose names lack _ECF_, and the reads, whose names
    // start with r. What remains must be the X reading alone, with no cash supply.
    EXPECT_EQ(Sim().Sequencia().filter(QStringLiteral("_ECF_")).filter(QRegularExpression("^[ie]")),
              QStringList{"iLeituraX_ECF_Daruma"});
    Sim()->Reiniciar();
    // With an amount above zero the same X reading is made and a cash supply follows for that
    // amount.
    ecf->AbrirDia(QStringLiteral("Dinheiro"), 150);
    EXPECT_EQ(Argumentos("iLeituraX_ECF_Daruma").size(), 1);
    EXPECT_EQ(Argumentos("iSuprimento_ECF_Daruma"), QStringList{"150,00|Dinheiro"});
}

// Runs through the three document families in one go. No call overlaps another's entry, so each
// expected list holds one string and is checked after all operations have run.
TEST_F(DarumaCupomTest, VouchersReceiptsAndManagementReport)
{
    ecf->AbrirComprovanteVinculado(QStringLiteral("Cartão"), 3, 99.9, QStringLiteral("000123"));
    ecf->ImprimirComprovanteVinculado(QStringLiteral("linha"));
    ecf->FecharComprovanteVinculado();
    ecf->SegundaViaComprovanteVinculado();
    // The seven distinct values show which ones are forwarded: only the last four arrive, in the
    // same order.
    ecf->EstornarVinculado("1", "2", "3", "4", "5", "6", "7");
    ecf->AbrirRelatorioGerencial(2);
    // Each line feed becomes a carriage return and line feed, and the text gets one more at its
    // end. The voucher text above is sent unchanged.
    ecf->ImprimirRelatorioGerencial(QStringLiteral("a\nb"));
    ecf->FecharRelatorioGerencial();
    ecf->AbrirRecebimentoNaoFiscal(QStringLiteral("1"), QStringLiteral("Ana"), QStringLiteral("Rua"));
    // The index is padded to two digits and the amount truncated, 20.999 giving 20,99.
    ecf->EfetuarRecebimentoNaoFiscal(4, 20.999);
    // Closing a receipt goes through the coupon's totalling entry, which is why iCFTotalizarCupom
    // is checked below.
    ecf->IniciarFechamentoRecebimento(daDescontoValor, 1);
    // The message is sent, but the last argument, comp, is not.
    ecf->EfetuarPagamentoRecebimento(QStringLiteral("Dinheiro"), 21, QStringLiteral("msg"), QStringLiteral("comp"));
    ecf->FecharRecebimentoNaoFiscal(QStringLiteral("fim"));
    ecf->CancelarRecebimentoNaoFiscal("a", "b", "c");
    EXPECT_EQ(Argumentos("iCCDAbrirSimplificado_ECF_Daruma"), QStringList{"Cartão|03|000123|99,90"});
    EXPECT_EQ(Argumentos("iCCDImprimirTexto_ECF_Daruma"), QStringList{"linha"});
    EXPECT_EQ(Argumentos("iCCDEstornar_ECF_Daruma"), QStringList{"4|5|6|7"});
    EXPECT_EQ(Argumentos("iRGAbrir_ECF_Daruma"), QStringList{"02"});
    EXPECT_EQ(Argumentos("iRGImprimirTexto_ECF_Daruma"), QStringList{"a\r\nb\r\n"});
    EXPECT_EQ(Argumentos("iCNFAbrir_ECF_Daruma"), QStringList{"1|Ana|Rua"});
    EXPECT_EQ(Argumentos("iCNFReceberSemDesc_ECF_Daruma"), QStringList{"04|20,99"});
    EXPECT_EQ(Argumentos("iCFTotalizarCupom_ECF_Daruma"), QStringList{"D$|1,00"});
    EXPECT_EQ(Argumentos("iCNFEfetuarPagamento_ECF_Daruma"), QStringList{"Dinheiro|21,00|msg"});
    EXPECT_EQ(Argumentos("iCNFEncerrar_ECF_Daruma"), QStringList{"fim"});
    for (const char* entrada : {"iCCDFechar_ECF_Daruma", "iCCDSegundaVia_ECF_Daruma", "iRGFechar_ECF_Daruma",
                                "iCNFCancelar_ECF_Daruma"})
        EXPECT_EQ(Sim().Chamadas(entrada).size(), 1u) << entrada;
    // This driver does not offer the operation and answers with the abstract-method error.
    EXPECT_THROW(ecf->RecebimentoNaoFiscal("a", "b", 1), EAbstractError);
}

TEST_F(DarumaCupomTest, PortDrawerCutterAndPaymentMethods)
{
    ecf->AbrirPortaSerial(QStringLiteral("/dev/ttyS0"));
    ecf->ConfigurarPortaSerial(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("115200"));
    // The setting ArredondarTruncar is written when the port is opened, ahead of the port itself.
    // Configuring the port afterwards writes only the port and the speed.
    EXPECT_EQ(Argumentos("regAlterarValor_Daruma"),
              (QStringList{"ECF/ArredondarTruncar|T", "ECF/PortaSerial|/dev/ttyS0", "ECF/PortaSerial|/dev/ttyUSB0",
                           "ECF/Velocidade|115200"}));

    // Built in place because the reply must fill an integer output. It serves one call: the first
    // check sees 1 and reports an open drawer, the second gets the default and reports it closed.
    Sim().Roteirizar("rStatusGaveta_ECF_Daruma", [] {
        ecfsim::TResposta r;
        r.Inteiros[1] = 1;
        return r;
    }());
    EXPECT_TRUE(ecf->VerificarGavetaAberta());
    EXPECT_FALSE(ecf->VerificarGavetaAberta());

    Sim().Roteirizar("rRetornarInformacao_ECF_Daruma", Texto(2, " 1"));
    ecf->AcionarGuilhotina();
    EXPECT_EQ(Argumentos("eAcionarGuilhotina_ECF_Daruma"), QStringList{"1"});

    ecf->ProgramarFormasPgto({{QStringLiteral("Dinheiro"), true}, {QStringLiteral("Cheque"), false}});
    ecf->ProgramarFormasPgto({});
    // All names travel in a single call, and the flags beside them leave no trace in it. An empty
    // list still sends a call, with no names.
    EXPECT_EQ(Argumentos("confCadastrar_ECF_Daruma"), (QStringList{"FPGTO|Dinheiro|Cheque||", "FPGTO|||"}));
}

}  // namespace
