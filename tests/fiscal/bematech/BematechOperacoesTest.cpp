#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTime>
#include <QVariant>
#include <functional>
#include <string>
#include <tuple>
#include <vector>
#include <gtest/gtest.h>

#include "fiscal/bematech/BematechEcf.h"
#include "fiscal/framework/DadosUltimaRZ.h"
#include "fiscal/framework/ECFError.h"
#include "platform/ini/IniFile.h"
#include "tests/fiscal/bematech/BematechTestSupport.h"
#include "tests/fiscal/simkit/SimuladorEcf.h"

namespace {

// Day and month differ in both dates, and 15 cannot be a month, so a swap of the two shows up in
// the expected texts. The rows pin the form too: 01/03/2026 with a four-digit year, while the
// clock adjustment of the Z reduction sends 15/03/26.
const QDateTime kInicio(QDate(2026, 3, 1), QTime(0, 0));
const QDateTime kFim(QDate(2026, 3, 15), QTime(0, 0));

// The question the repeating check asks for an operation, the printer having answered nothing.
QString Pergunta(const QString& operacao)
{
    // The middle line is fixed, so this text fits only an entry scripted with Retorno(0). Another
    // return code gives another error text: the totals test gets "Erro de Execução na Função" for
    // -1.
    return QStringLiteral("Ocorreu um erro ao tentar %1:\r\nErro de Comunicação com a ECF\r\nDeseja tentar novamente?")
        .arg(operacao);
}

// A command of the driver: the entry it calls with the texts it sends, and the operation its
// repeating check names.
struct TComando {
    // Used only for SCOPED_TRACE, so that a failure inside the shared loop tells which row it
    // belongs to.
    const char* Nome;
    // Takes the driver as a parameter and can be run repeatedly: the loop runs it once for the
    // successful call and once for the refused retry.
    std::function<void(TBematechEcfTeste&)> Executar;
    std::string Entrada;
    // Compared as a whole list, so the order and number of the texts count as well as their
    // content.
    QStringList Argumentos;
    // Must match the driver's wording letter for letter, since it is put into the full question by
    // Pergunta.
    QString Operacao;
};

// Each row is run twice: first with the library succeeding, to check the texts sent, then with a
// return of 0 and the clerk answering "No", to check the question and the cancellation.
TEST_F(BematechEcfTest, CommandsSendTheirArgumentsAndNameTheirOperationWhenTheClerkIsAsked)
{
    TBematechEcfTeste& bema = Criar();
    const QDateTime ajuste(QDate(2026, 3, 15), QTime(8, 5, 9));
    // Amounts are cut, not rounded, to two decimals with a comma: 10.009 is sent as 10,00, 5.559
    // as 5,55 and 20.999 as 20,99. In a receipt closing a discount fills the fourth text and
    // leaves 0 in the third, and a surcharge does the reverse. A linked receipt of 0.00001 goes
    // out with both amount and coupon number empty, while 12.349 sends 12,34 and 000123. The
    // supply's payment name is cut to 16 characters, and the opening of the day sends the amount
    // before the payment name.
    const std::vector<TComando> comandos = {
        {"X", [](auto& e) { e.LeituraX(false); }, "Bematech_FI_LeituraX", {}, "Efetuar Leitura X"},
        {"X serial", [](auto& e) { e.LeituraX(true); }, "Bematech_FI_LeituraXSerial", {},
         "Efetuar Leitura X Via Serial"},
        {"Z", [](auto& e) { e.ReducaoZ(); }, "Bematech_FI_ReducaoZ", {"<nulo>", "<nulo>"}, "Fazer a Redução Z"},
        {"Z com relógio", [&](auto& e) { e.ReducaoZAjusteRelogio(ajuste); }, "Bematech_FI_ReducaoZ",
         {"15/03/26", "08:05:09"}, "Fazer a Redução Z com ajuste do relógio"},
        {"MF data completa", [](auto& e) { e.LeituraMFData(true, false, kInicio, kFim); },
         "Bematech_FI_LeituraMemoriaFiscalDataMFD", {"01/03/2026", "15/03/2026", "c"}, "Efetuar Leitura MF por Data"},
        {"MF data serial", [](auto& e) { e.LeituraMFData(false, true, kInicio, kFim); },
         "Bematech_FI_LeituraMemoriaFiscalSerialDataMFD", {"01/03/2026", "15/03/2026", "s"},
         "Efetuar Leitura MF por Data Via Serial"},
        {"MF redução completa", [](auto& e) { e.LeituraMFReducao("0010", "0020", true, false); },
         "Bematech_FI_LeituraMemoriaFiscalReducaoMFD", {"0010", "0020", "c"}, "Efetuar Leitura MF por Redução"},
        {"MF redução serial", [](auto& e) { e.LeituraMFReducao("0010", "0020", false, true); },
         "Bematech_FI_LeituraMemoriaFiscalSerialReducaoMFD", {"0010", "0020", "s"},
         "Efetuar Leitura MF por Redução Via Serial"},
        {"abre recebimento", [](auto& e) { e.AbrirRecebimentoNaoFiscal("123.456.789-09", "João", "Rua A, 1"); },
         "Bematech_FI_AbreRecebimentoNaoFiscalMFD", {"123.456.789-09", "João", "Rua A, 1"},
         "Abre Recebimento Não-Fiscal MFD"},
        {"recebimento", [](auto& e) { e.EfetuarRecebimentoNaoFiscal(3, 10.009); },
         "Bematech_FI_EfetuaRecebimentoNaoFiscalMFD", {"03", "10,00"}, "Efetua Recebimento Não-Fiscal MFD"},
        {"fechamento D$", [](auto& e) { e.IniciarFechamentoRecebimento(daDescontoValor, 5.559); },
         "Bematech_FI_IniciaFechamentoRecebimentoNaoFiscalMFD", {"D", "$", "0", "5,55"},
         "Inicia Fechamento Recebimento"},
        {"fechamento D%", [](auto& e) { e.IniciarFechamentoRecebimento(daDescontoPercentual, 10); },
         "Bematech_FI_IniciaFechamentoRecebimentoNaoFiscalMFD", {"D", "%", "0", "10,00"},
         "Inicia Fechamento Recebimento"},
        {"fechamento A$", [](auto& e) { e.IniciarFechamentoRecebimento(daAcrescimoValor, 2.5); },
         "Bematech_FI_IniciaFechamentoRecebimentoNaoFiscalMFD", {"A", "$", "2,50", "0"},
         "Inicia Fechamento Recebimento"},
        {"fechamento A%", [](auto& e) { e.IniciarFechamentoRecebimento(daAcrescimoPercentual, 1); },
         "Bematech_FI_IniciaFechamentoRecebimentoNaoFiscalMFD", {"A", "%", "1,00", "0"},
         "Inicia Fechamento Recebimento"},
        {"pagamento recebimento", [](auto& e) { e.EfetuarPagamentoRecebimento("Dinheiro", 20.999, "Obs", "Extra"); },
         "Bematech_FI_EfetuaFormaPagamentoMFD", {"Dinheiro", "20,99", "Obs", "Extra"}, "Efetuar Pgto MFD"},
        {"fecha recebimento", [](auto& e) { e.FecharRecebimentoNaoFiscal("Volte sempre"); },
         "Bematech_FI_FechaRecebimentoNaoFiscalMFD", {"Volte sempre"}, "Fecha Recebimento Não-Fiscal MFD"},
        {"cancela recebimento", [](auto& e) { e.CancelarRecebimentoNaoFiscal("1", "Ana", "Rua B"); },
         "Bematech_FI_CancelaRecebimentoNaoFiscalMFD", {"1", "Ana", "Rua B"}, "Cancela Recebimento Não-Fiscal MFD"},
        {"vinculado sem valor", [](auto& e) { e.AbrirComprovanteVinculado("Cartão", 3, 0.00001, "000123"); },
         "Bematech_FI_AbreComprovanteNaoFiscalVinculado", {"Cartão", "", ""},
         "Abrir Comprovante Não-Fiscal Vinculado"},
        {"vinculado", [](auto& e) { e.AbrirComprovanteVinculado("Cartão", 3, 12.349, "000123"); },
         "Bematech_FI_AbreComprovanteNaoFiscalVinculado", {"Cartão", "12,34", "000123"},
         "Abrir Comprovante Não-Fiscal Vinculado"},
        {"fecha vinculado", [](auto& e) { e.FecharComprovanteVinculado(); },
         "Bematech_FI_FechaComprovanteNaoFiscalVinculado", {}, "Fechar Comprovante Não-Fiscal Vinculado"},
        {"segunda via", [](auto& e) { e.SegundaViaComprovanteVinculado(); },
         "Bematech_FI_SegundaViaNaoFiscalVinculadoMFD", {}, "Imprimir 2ª Via Comprovante Não-Fiscal Vinculado"},
        {"gaveta", [](auto& e) { e.AbrirGaveta(); }, "Bematech_FI_AcionaGaveta", {}, "Abrir Gaveta"},
        {"linhas", [](auto& e) { e.ProgramarLinhasEntreCupons(5); }, "Bematech_FI_LinhasEntreCupons", {"5"},
         "Programar linhas entre cupons"},
        {"abertura do dia", [](auto& e) { e.AbrirDia("Dinheiro", 250.75); }, "Bematech_FI_AberturaDoDia",
         {"250,75", "Dinheiro"}, "Realizar a Abertura do Dia"},
        {"suprimento", [](auto& e) { e.Suprimento("Dinheiro em espécie", 50); }, "Bematech_FI_Suprimento",
         {"50,00", "Dinheiro em espé"}, "Fazer Suprimento"},
        {"PAF-ECF",
         [](auto& e) {
             // The third of the fourteen values is an integer among texts, so the row also shows
             // that a number in the list reaches the library as the text 42, in its own place.
             QVariantList valores;
             for (int i = 1; i <= 14; ++i)
                 valores << (i == 3 ? QVariant(42) : QVariant(QStringLiteral("v%1").arg(i)));
             e.DoGerarIdentificacaoPAFECF(valores);
         },
         "Bematech_FI_IdentificacaoPAFECF",
         {"v1", "v2", "42", "v4", "v5", "v6", "v7", "v8", "v9", "v10", "v11", "v12", "v13", "v14"},
         "Gerar Arquivo de Identificação PAF-ECF"},
    };
    // Switched on before both passes, so the first pass also runs with the question enabled and
    // must still finish with an empty message.
    bema.SetPerguntarRepetir(true);
    for (const TComando& comando : comandos) {
        SCOPED_TRACE(comando.Nome);
        // Several rows share an entry, such as the two Z reductions and the four receipt closings.
        // Calls left over from an earlier row would break the count of one below.
        bemafi32->Controle().Reiniciar();
        EXPECT_EQ(Mensagem([&] { comando.Executar(bema); }), QString());
        const auto chamadas = Chamadas(comando.Entrada);
        // ASSERT rather than EXPECT, because front() on the next line needs an element. A failure
        // here leaves the whole test, so the rows after it are not run.
        ASSERT_EQ(chamadas.size(), 1u);
        EXPECT_EQ(Argumentos(chamadas.front()), comando.Argumentos);

        // "No" ends the operation without a second call; the question names the operation.
        bemafi32->Controle().Reiniciar();
        bemafi32->Roteirizar(comando.Entrada, Retorno(0));
        // The reply has to be waiting before the operation starts, as the question comes up while
        // the driver is still inside the call.
        modal->ReplyMessage(QMessageBox::No);
        EXPECT_EQ(Mensagem([&] { comando.Executar(bema); }), QStringLiteral("Operação cancelada"));
        EXPECT_EQ(Chamadas(comando.Entrada).size(), 1u);
        ASSERT_FALSE(modal->Messages().empty());
        // The message box record is not reset in this loop, so the last entry is taken: it is the
        // question belonging to this row.
        EXPECT_EQ(modal->Messages().back().Text, Pergunta(comando.Operacao));
    }
}

// The cast yields a kind other than the four closings of the command table. The unfiltered call
// list must be empty, so no other entry may be reached either. The call is not wrapped in
// Mensagem, which means an exception would fail the test: the driver is expected to return
// quietly.
TEST_F(BematechEcfTest, AnotherKindOfReceiptClosingMakesNoCall)
{
    TBematechEcf& bema = Criar();
    bema.IniciarFechamentoRecebimento(TDescontoAcrescimo(4), 5);
    EXPECT_TRUE(bemafi32->Chamadas().empty());
}

// A reading of the driver: what the entry writes, and what the caller gets.
struct TLeitura {
    const char* Nome;
    std::string Entrada;
    // Positions in a scripted reply count from 1, in the order of the entry's arguments. Recorded
    // arguments, in contrast, are indexed from 0.
    TResposta Resposta;
    // Turns the result into text whatever its type, so that dates, amounts, flags and strings fit
    // one table. Amounts are formatted with two decimals, which makes 500 read 500.00.
    std::function<QString(TBematechEcfTeste&)> Ler;
    QString Esperado;
};

// The ISO form includes the time, so a reading that should give midnight is checked for that too.
// Qt returns an empty text for an invalid date, which then fails against an expected date.
QString Data(const QDateTime& data)
{
    return data.toString(Qt::ISODate);
}

// Puts the number in the first argument and leaves the rest of the reply at its defaults. It
// serves the entries that answer through an integer: the drawer state and the printer kind.
TResposta Inteiro(long long valor)
{
    TResposta resposta;
    resposta.Inteiros = {{1, valor}};
    return resposta;
}

TEST_F(BematechEcfTest, ReadingsTakeThePrinterAnswersAsTheShopReadsThem)
{
    TBematechEcfTeste& bema = Criar();
    // Withdrawals are the sixth field and supplies the seventh, both in cents: 00000000012345
    // becomes 123.45 and 00000000067890 becomes 678.90. The other fields hold different amounts,
    // so reading a neighbour by mistake fails.
    const std::string totalizadores = "00000000000100,00000000000200,00000000000300,00000000000400,"
                                      "00000000000500,00000000012345,00000000067890,00000000000800";
    // Dates arrive as day, month and two-digit year, so 150326 with 080509 is 2026-03-15 08:05:09.
    // Amounts carry two implied decimals: 000000000001234567 is 12345.67. One entry may serve
    // several readings, each taking its own position, as with brand, model and type. Cleaning
    // differs by reading: the firmware version " 01.0.3 " loses blanks and dots and becomes 0103,
    // yet the reduction counter keeps its leading blank. The drawer is inverted: an answer of 0
    // means open. A blank last reduction gives DataZeroEcf instead of an error.
    const std::vector<TLeitura> leituras = {
        {"data e hora", "Bematech_FI_DataHoraImpressora", Escrevendo({{1, "150326"}, {2, "080509"}}),
         [](auto& e) { return Data(e.ObterDataHoraECF()); }, "2026-03-15T08:05:09"},
        {"movimento", "Bematech_FI_DataMovimento", Escrevendo({{1, "140326"}}),
         [](auto& e) { return Data(e.ObterDataMovimento()); }, "2026-03-14T00:00:00"},
        {"última RZ", "Bematech_FI_DataHoraReducao", Escrevendo({{1, "130326"}, {2, "235959"}}),
         [](auto& e) { return Data(e.ObterDataHoraUltimaRZ()); }, "2026-03-13T23:59:59"},
        {"última RZ em branco", "Bematech_FI_DataHoraReducao", Escrevendo({}),
         [](auto& e) { return Data(e.ObterDataHoraUltimaRZ()); }, Data(DataZeroEcf())},
        {"SB do usuário", "Bematech_FI_DataHoraGravacaoUsuarioSWBasicoMFAdicional",
         Escrevendo({{1, "10/02/2025 14:30:00  "}, {2, "01/01/2024 08:00:00"}, {3, "S"}}),
         [](auto& e) { return Data(e.ObterDataMudancaSBUsuario()); }, "2025-02-10T14:30:00"},
        {"SB", "Bematech_FI_DataHoraGravacaoUsuarioSWBasicoMFAdicional",
         Escrevendo({{1, "10/02/2025 14:30:00"}, {2, "01/01/2024 08:00:00"}, {3, "S"}}),
         [](auto& e) { return Data(e.ObterDataSB()); }, "2024-01-01T08:00:00"},
        {"MF adicional", "Bematech_FI_DataHoraGravacaoUsuarioSWBasicoMFAdicional",
         Escrevendo({{1, "10/02/2025 14:30:00"}, {2, "01/01/2024 08:00:00"}, {3, "S "}}),
         [](auto& e) { QString t; e.ObterMFAdicional(t); return t; }, "S"},
        {"GT", "Bematech_FI_GrandeTotal", Escrevendo({{1, "000000000001234567"}}),
         [](auto& e) { return QString::number(e.ObterGT(), 'f', 2); }, "12345.67"},
        {"venda bruta", "Bematech_FI_VendaBruta", Escrevendo({{1, "000000000000050000"}}),
         [](auto& e) { return QString::number(e.ObterVendaBruta(), 'f', 2); }, "500.00"},
        {"subtotal", "Bematech_FI_SubTotal", Escrevendo({{1, "00000000012345"}}),
         [](auto& e) { return QString::number(e.ObterSubtotalCupom(), 'f', 2); }, "123.45"},
        {"sangrias", "Bematech_FI_VerificaTotalizadoresParciais", Escrevendo({{1, totalizadores}}),
         [](auto& e) { return QString::number(e.ObterTotalSangrias(), 'f', 2); }, "123.45"},
        {"suprimentos", "Bematech_FI_VerificaTotalizadoresParciais", Escrevendo({{1, totalizadores}}),
         [](auto& e) { return QString::number(e.ObterTotalSuprimentos(), 'f', 2); }, "678.90"},
        {"versão SB", "Bematech_FI_VersaoFirmware", Escrevendo({{1, " 01.0.3 "}}),
         [](auto& e) { QString t; e.ObterVersaoSB(t); return t; }, "0103"},
        {"gaveta aberta", "Bematech_FI_VerificaEstadoGaveta", Inteiro(0),
         [](auto& e) { return QString::number(e.VerificarGavetaAberta()); }, "1"},
        {"gaveta fechada", "Bematech_FI_VerificaEstadoGaveta", Inteiro(1),
         [](auto& e) { return QString::number(e.VerificarGavetaAberta()); }, "0"},
        {"CRZ", "Bematech_FI_NumeroReducoes", Escrevendo({{1, " 145"}}),
         [](auto& e) { QString t; e.ObterNumeroCRZ(t); return t; }, " 145"},
        {"CCF", "Bematech_FI_ContadorCupomFiscalMFD", Escrevendo({{1, "000077"}}),
         [](auto& e) { QVariant v; e.ObterNumeroCCF(v); return v.toString(); }, "000077"},
        {"marca", "Bematech_FI_MarcaModeloTipoImpressoraMFD",
         Escrevendo({{1, "BEMATECH  "}, {2, " MP-4000 TH FI "}, {3, " ECF-IF"}}),
         [](auto& e) { QString t; e.ObterMarca(t); return t; }, "BEMATECH"},
        {"modelo", "Bematech_FI_MarcaModeloTipoImpressoraMFD",
         Escrevendo({{1, "BEMATECH"}, {2, " MP-4000 TH FI "}, {3, " ECF-IF"}}),
         [](auto& e) { QString t; e.ObterModelo(t); return t; }, "MP-4000 TH FI"},
        {"tipo", "Bematech_FI_MarcaModeloTipoImpressoraMFD",
         Escrevendo({{1, "BEMATECH"}, {2, "MP-4000 TH FI"}, {3, " ECF-IF"}}),
         [](auto& e) { QString t; e.ObterTipo(t); return t; }, "ECF-IF"},
    };
    for (const TLeitura& leitura : leituras) {
        SCOPED_TRACE(leitura.Nome);
        bemafi32->Controle().Reiniciar();
        bemafi32->Roteirizar(leitura.Entrada, leitura.Resposta);
        EXPECT_EQ(leitura.Ler(bema), leitura.Esperado);
        // A reading asks the printer exactly once, even where the entry fills more arguments than
        // the caller wants.
        EXPECT_EQ(Chamadas(leitura.Entrada).size(), 1u);
    }

    // A date or amount the printer left blank is no date or zero: the conversion error reaches the caller.
    for (const std::string entrada : {"Bematech_FI_DataHoraImpressora", "Bematech_FI_GrandeTotal"}) {
        // An empty reply leaves the driver's blank buffers untouched. The check only asks for some
        // message, so the wording of the conversion error is not fixed here.
        bemafi32->Roteirizar(entrada, Escrevendo({}));
        EXPECT_NE(Mensagem([&] {
                      if (entrada == "Bematech_FI_GrandeTotal")
                          bema.ObterGT();
                      else
                          bema.ObterDataHoraECF();
                  }),
                  QString())
            << entrada;
    }
}

TEST_F(BematechEcfTest, ReadingsArriveInBuffersOfTheLengthTheLibraryExpects)
{
    TBematechEcfTeste& bema = Criar();
    // Blank buffers, or zero-byte ones (read as empty before the call).
    const std::vector<std::tuple<const char*, std::function<void()>, std::string, std::vector<std::string>>> casos = {
        {"data e hora", [&] { bema.ObterDataHoraECF(); }, "Bematech_FI_DataHoraImpressora",
         {std::string(6, ' '), std::string(6, ' ')}},
        {"GT", [&] { bema.ObterGT(); }, "Bematech_FI_GrandeTotal", {std::string(18, ' ')}},
        {"venda bruta", [&] { bema.ObterVendaBruta(); }, "Bematech_FI_VendaBruta", {std::string(18, ' ')}},
        {"subtotal", [&] { bema.ObterSubtotalCupom(); }, "Bematech_FI_SubTotal", {""}},
        {"sangrias", [&] { bema.ObterTotalSangrias(); }, "Bematech_FI_VerificaTotalizadoresParciais",
         {std::string(446, ' ')}},
        {"alíquotas", [&] { TDoubleArray a; bema.LerAliquotas(a); }, "Bematech_FI_RetornoAliquotas",
         {std::string(80, ' ')}},
        {"SB", [&] { bema.ObterDataSB(); }, "Bematech_FI_DataHoraGravacaoUsuarioSWBasicoMFAdicional",
         {std::string(21, ' '), std::string(21, ' '), std::string(2, ' ')}},
        {"marca", [&] { QString t; bema.ObterMarca(t); }, "Bematech_FI_MarcaModeloTipoImpressoraMFD",
         {std::string(15, ' '), std::string(20, ' '), std::string(7, ' ')}},
    };
    for (const auto& [nome, ler, entrada, buffers] : casos) {
        SCOPED_TRACE(nome);
        bemafi32->Controle().Reiniciar();
        // A reply that every reading can convert.
        TResposta resposta;
        // The aim is to get through the conversion without an error, so the reply depends on the
        // entry. The software date needs only position 2, and the totals need enough fields to
        // reach the sixth. Rates and brand get no text at all: blank rates convert to zero, and a
        // brand is plain text.
        if (entrada == "Bematech_FI_DataHoraImpressora")
            resposta = Escrevendo({{1, "150326"}, {2, "080509"}});
        else if (entrada == "Bematech_FI_DataHoraGravacaoUsuarioSWBasicoMFAdicional")
            resposta = Escrevendo({{2, "01/01/2024 08:00:00"}});
        else if (entrada == "Bematech_FI_VerificaTotalizadoresParciais")
            resposta = Escrevendo({{1, "0,0,0,0,0,0,0"}});
        else if (entrada != "Bematech_FI_RetornoAliquotas" && entrada != "Bematech_FI_MarcaModeloTipoImpressoraMFD")
            resposta = Escrevendo({{1, "0"}});
        bemafi32->Roteirizar(entrada, resposta);
        EXPECT_EQ(Mensagem(ler), QString());
        const auto chamadas = Chamadas(entrada);
        ASSERT_EQ(chamadas.size(), 1u);
        // The count must match before the loop indexes the arguments. It also pins that the entry
        // receives these buffers and nothing else.
        ASSERT_EQ(chamadas.front().Argumentos.size(), buffers.size());
        // Bytes holds what the driver passed in, not what the reply wrote: for date and time it is
        // six blanks twice, although the reply fills in 150326 and 080509.
        for (std::size_t i = 0; i < buffers.size(); ++i)
            EXPECT_EQ(chamadas.front().Argumentos[i].Bytes, buffers[i]) << i;
    }
}

TEST_F(BematechEcfTest, RatesAreSixteenFourDigitFieldsAndAnUnreadableOneIsZero)
{
    TBematechEcf& bema = Criar();
    // Each field takes five characters, four digits and a comma. The first four make 20, and
    // twelve more of 0000 bring the text to 80, which is sixteen fields and the size of the buffer
    // the driver passes.
    std::string texto = "1800,1200,0500,xx00,";
    while (texto.size() < 80)
        texto += "0000,";
    bemafi32->Roteirizar("Bematech_FI_RetornoAliquotas", Escrevendo({{1, texto}}));
    // Starts with a leftover value, so the later checks show that the reading replaces the array's
    // content. Appending would give 17 elements with 99 in front.
    TDoubleArray aliquotas{99};
    bema.LerAliquotas(aliquotas);
    ASSERT_EQ(aliquotas.size(), 16);
    // Rates have two implied decimals: 1800 is 18 and 0500 is 5. The field xx00 becomes 0 and
    // keeps its place, so the rates after it do not shift.
    EXPECT_EQ(aliquotas.mid(0, 5), (TDoubleArray{18, 12, 5, 0, 0}));

    // Judged once: an error raises without the question.
    bema.SetPerguntarRepetir(true);
    bemafi32->Roteirizar("Bematech_FI_RetornoAliquotas", Retorno(0));
    EXPECT_EQ(Mensagem([&] { bema.LerAliquotas(aliquotas); }), QStringLiteral("Erro de Comunicação com a ECF"));
    EXPECT_TRUE(modal->Messages().empty());
}

TEST_F(BematechEcfTest, TotalsOfWithdrawalsAndSuppliesAreJudgedOnceAndAShortAnswerIsNoZero)
{
    TBematechEcf& bema = Criar();
    // With the question enabled, an empty message record proves that these totals skip the
    // repeating check and raise the error directly.
    bema.SetPerguntarRepetir(true);
    bemafi32->Roteirizar("Bematech_FI_VerificaTotalizadoresParciais", Retorno(-1));
    EXPECT_EQ(Mensagem([&] { bema.ObterTotalSuprimentos(); }), QStringLiteral("Erro de Execução na Função"));
    EXPECT_TRUE(modal->Messages().empty());

    // Five fields end before the sixth, where withdrawals are read. The missing field must come
    // back as an error, because a zero would look like a day without withdrawals.
    bemafi32->Roteirizar("Bematech_FI_VerificaTotalizadoresParciais", Escrevendo({{1, "1,2,3,4,5"}}));
    EXPECT_NE(Mensagem([&] { bema.ObterTotalSangrias(); }), QString());
}

TEST_F(BematechEcfTest, CutterIsThereForTheEvenPrinterKinds)
{
    TBematechEcf& bema = Criar();
    // Kinds 2, 4, 6 and 8 have a cutter. Kind 0 is expected to have none, although it is even, so
    // a plain test for divisibility by two would fail here.
    for (int tipo = 0; tipo <= 9; ++tipo) {
        bemafi32->Roteirizar("Bematech_FI_VerificaTipoImpressora", Inteiro(tipo));
        EXPECT_EQ(bema.PossuiGuilhotina(), tipo == 2 || tipo == 4 || tipo == 6 || tipo == 8) << tipo;
    }
    const auto chamadas = Chamadas("Bematech_FI_VerificaTipoImpressora");
    // Ten questions for ten kinds, with no reset in between: the driver asks the printer each time
    // and does not keep an earlier answer.
    ASSERT_EQ(chamadas.size(), 10u);
    EXPECT_EQ(chamadas.front().Argumentos[0].Inteiro, 0);  // the output starts at 0

    // Only a printer with a cutter is told to cut.
    for (int tipo : {1, 4}) {
        bemafi32->Controle().Reiniciar();
        bemafi32->Roteirizar("Bematech_FI_VerificaTipoImpressora", Inteiro(tipo));
        bema.AcionarGuilhotina();
        const auto cortes = Chamadas("Bematech_FI_AcionaGuilhotinaMFD");
        ASSERT_EQ(cortes.size(), tipo == 4 ? 1u : 0u) << tipo;
        // For kind 1 the list is rightly empty and the ASSERT above passes, so front() needs this
        // guard.
        if (!cortes.empty())
            EXPECT_EQ(Argumentos(cortes.front()), QStringList{QStringLiteral("0")});
    }
    bema.SetPerguntarRepetir(true);
    // The cut is reached only if the kind read just before has a cutter, so both entries are
    // scripted. The failure is on the cut alone, which makes the question name that operation.
    bemafi32->Roteirizar("Bematech_FI_VerificaTipoImpressora", Inteiro(2));
    bemafi32->Roteirizar("Bematech_FI_AcionaGuilhotinaMFD", Retorno(0));
    modal->ReplyMessage(QMessageBox::No);
    EXPECT_EQ(Mensagem([&] { bema.AcionarGuilhotina(); }), QStringLiteral("Operação cancelada"));
    EXPECT_EQ(modal->Messages().back().Text, Pergunta(QStringLiteral("Acionar a Guilhotina")));
}

TEST_F(BematechEcfTest, ModelCodeFromTheExactTrimmedModelAndAnUnknownModelLeavesTheCode)
{
    TBematechEcf& bema = Criar();
    // The whole model must match once outer blanks are removed. "MP-20 FI" and "MP-20 FI DUAL R"
    // have different codes, so comparing only the beginning would confuse them, and the lower-case
    // "mp-20 fi" matches nothing.
    const std::vector<std::pair<std::string, QString>> casos = {
        {"  MP-2100 TH FI   ", "030901"}, {"MP-20 FI", "030201"},  {"MP-20 FI DUAL R", "030401"},
        {"Kit ECF-IF FM-20 FI", "030101"}, {"MP-6100 TH FI", "031801"}, {"mp-20 fi", "anterior"},
        {"MP-4000 TH FI", "anterior"},   {"", "anterior"},
    };
    for (const auto& [modelo, esperado] : casos) {
        bemafi32->Roteirizar("Bematech_FI_MarcaModeloTipoImpressoraMFD", Escrevendo({{2, modelo}}));
        // A recognisable starting value shows whether the driver wrote to the argument: for an
        // unknown or empty model it must still be there afterwards.
        QString codigo = QStringLiteral("anterior");
        bema.ObterCodigoNacionalECF(codigo);
        EXPECT_EQ(codigo, esperado) << modelo;
    }
}

TEST_F(BematechEcfTest, SerialPortSettingGoesToTheLibraryIniAndAMissingIniIsReported)
{
    TBematechEcf& bema = Criar();
    bema.ConfigurarPortaSerial(QStringLiteral("COM3"), QStringLiteral("115200"));
    // Opened after the setting was made, so it reads what the driver wrote. The empty defaults
    // make a missing key fail the comparisons. Besides the port and speed given by the caller, the
    // driver is expected to set Impressora to 1 under MFD.
    TIniFile ini(Ini());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Sistema"), QStringLiteral("Porta"), QString()), QStringLiteral("COM3"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Sistema"), QStringLiteral("BaudRate"), QString()),
              QStringLiteral("115200"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("MFD"), QStringLiteral("Impressora"), QString()), QStringLiteral("1"));
    EXPECT_TRUE(bemafi32->Chamadas().empty());

    QFile::remove(Ini());
    EXPECT_EQ(Mensagem([&] { bema.ConfigurarPortaSerial(QStringLiteral("COM4"), QStringLiteral("9600")); }),
              QStringLiteral("Arquivo %1 não encontrado").arg(Ini()));
    // The failed call must not create the file, or the next attempt would find an ini holding
    // little more than the port settings and no longer report it as missing.
    EXPECT_FALSE(QFile::exists(Ini()));
}

TEST_F(BematechEcfTest, MfdFilesAndMirrorsByCouponOrDateCarryTheKeysUserAndKind)
{
    TBematechEcf& bema = Criar();
    const QString pasta = TAmbienteEcf::Get().Pasta();
    const QString escolhido = QDir(pasta).filePath(QStringLiteral("saida.txt"));
    struct TCaso {
        const char* Nome;
        // What the caller hands in as the file name. Empty or blank text makes the driver choose a
        // default name in the working folder and write it back through the reference; a given name
        // is kept.
        QString Arquivo;
        std::function<void(QString&)> Gerar;
        std::string Entrada;
        QString Destino;
        // The texts expected after the file name, which is sent first.
        QStringList Resto;
        QString Operacao;
    };
    // The range is marked C for coupon numbers and D for dates. The file entry gets the user with
    // at least two digits, so 3 becomes 03 and 12 stays, while the mirror sends 7 unchanged. The
    // last text of the file entry is the caller's final number when going by date, but 0 when
    // going by coupon.
    const std::vector<TCaso> casos = {
        {"espelho por COO", QString(), [&](QString& a) { bema.GerarEspelhoMFDCOO(a, "000010", "000020", "7"); },
         "Bematech_FI_EspelhoMFD", QDir(pasta).filePath(QStringLiteral("espelho_mfd.txt")),
         {"000010", "000020", "C", "7", "chave-publica", "chave-privada"}, "Gerar Espelho MFD por COO"},
        {"arquivo por data", QStringLiteral("  "),
         [&](QString& a) { bema.GerarArquivoMFDData(a, kInicio, kFim, "3", 2, 1); }, "Bematech_FI_ArquivoMFD",
         QDir(pasta).filePath(QStringLiteral("ato_mfd_data.txt")),
         {"01/03/2026", "15/03/2026", "D", "03", "2", "chave-publica", "chave-privada", "1"},
         "Gerar Arquivo MFD por Data"},
        {"arquivo por COO", escolhido, [&](QString& a) { bema.GerarArquivoMFDCOO(a, "000010", "000020", "12", 1); },
         "Bematech_FI_ArquivoMFD", escolhido,
         {"000010", "000020", "C", "12", "1", "chave-publica", "chave-privada", "0"}, "Gerar Arquivo MFD por COO"},
        {"arquivo por COO padrão", QString(),
         [&](QString& a) { bema.GerarArquivoMFDCOO(a, "000010", "000020", "1", 1); }, "Bematech_FI_ArquivoMFD",
         QDir(pasta).filePath(QStringLiteral("ato_mfd_coo.txt")),
         {"000010", "000020", "C", "01", "1", "chave-publica", "chave-privada", "0"}, "Gerar Arquivo MFD por COO"},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        bemafi32->Controle().Reiniciar();
        sign->Controle().Reiniciar();
        // A fresh copy for each run, because the table is constant and the driver may overwrite
        // the name. Reusing the variable would hand the next run an already filled name and bypass
        // the default.
        QString arquivo = caso.Arquivo;
        caso.Gerar(arquivo);
        EXPECT_EQ(arquivo, caso.Destino);
        const auto chamadas = Chamadas(caso.Entrada);
        ASSERT_EQ(chamadas.size(), 1u);
        EXPECT_EQ(Argumentos(chamadas.front()), QStringList{caso.Destino} + caso.Resto);
        EXPECT_EQ(sign->Chamadas("genkkey").size(), 1u);

        // The keys are asked for again at every generation, and a failure stops it before any call.
        bemafi32->Controle().Reiniciar();
        // The signing library is not reset before the third run, which has to get past the keys to
        // reach the printer's question. This scripted failure must therefore apply to a single
        // call.
        sign->Roteirizar("genkkey", Retorno(0));
        arquivo = caso.Arquivo;
        EXPECT_EQ(Mensagem([&] { caso.Gerar(arquivo); }), QStringLiteral("Erro ao obter chaves de assinatura"));
        EXPECT_TRUE(bemafi32->Chamadas().empty());

        bema.SetPerguntarRepetir(true);
        bemafi32->Roteirizar(caso.Entrada, Retorno(0));
        modal->ReplyMessage(QMessageBox::No);
        arquivo = caso.Arquivo;
        EXPECT_EQ(Mensagem([&] { caso.Gerar(arquivo); }), QStringLiteral("Operação cancelada"));
        EXPECT_EQ(modal->Messages().back().Text, Pergunta(caso.Operacao));
        // The driver is shared by the rows, so the setting is put back for the next one to start
        // from the same state.
        bema.SetPerguntarRepetir(false);
    }

    QString arquivo;
    // The file entry's user is padded as a number, so a text such as "caixa" must end in an error.
    // Only the presence of a message is checked, not its wording.
    EXPECT_NE(Mensagem([&] { bema.GerarArquivoMFDCOO(arquivo, "1", "2", "caixa", 1); }), QString());
}

// Neither the printer library nor the signing library may be called, and the operation must return
// without raising an error.
TEST_F(BematechEcfTest, MfDownloadDoesNothing)
{
    TBematechEcf& bema = Criar();
    bema.DownloadMF(QStringLiteral("mf.bin"));
    EXPECT_TRUE(bemafi32->Chamadas().empty());
    EXPECT_TRUE(sign->Chamadas().empty());
}

}  // namespace
