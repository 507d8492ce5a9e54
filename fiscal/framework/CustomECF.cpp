/*
 * Gives the program one set of printer operations and hands each to the matching Do method, which
 * the maker's driver implements. Around that call the public methods add what drivers share: debug
 * lines before and after, a TBusyCursor for the span of many calls, and the state of the open
 * coupon. That state is the item count, the notice flag with its saved value, and whether a
 * consumer was identified; it is set in AbrirCupom and reset when the coupon is closed. Exceptions
 * from a driver pass straight through, so the steps written after the Do call run only when it
 * succeeded.
 */
#include "fiscal/framework/CustomECF.h"

#include "core/bundle/kwStringList.h"
#include "core/errors/Errors.h"
#include "core/logger/Logger.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/WorkstationSeam.h"

namespace {

// The same fixed words whatever the language of the station, for the log lines alone.
QString TrueFalse(bool valor)
{
    return valor ? QStringLiteral("True") : QStringLiteral("False");
}

// These texts are shared by pairs of methods that do the same work with different arguments, so
// the log reads alike for both.
const QString kItemCancelado = QStringLiteral("[ECF] Item cancelando com sucesso");
const QString kItemVendido = QStringLiteral("[ECF] Item vendido com sucesso");
const QString kVendendoItem = QStringLiteral("[ECF] Vendendo item");
const QString kEspelhoGerado = QStringLiteral("[ECF] Espelho MFD gerado com sucesso");
const QString kArquivoGerado = QStringLiteral("[ECF] Arquivo MFD gerado com sucesso");

}  // namespace

TCustomECF::TCustomECF() : Logger(GetLogger())
{
}

TCustomECF::~TCustomECF() = default;

// Turns a failed lookup into an exception that names the function. TBibliotecaEcf::Vincular calls
// it for each entry it binds, so a driver finds out about a missing function while loading and not
// at its first use.
void TCustomECF::VerificarFuncao(const void* endereco, const QString& nome)
{
    if (!endereco)
        throw Exception(Format(QStringLiteral("Impossivel carregar função %s"), {nome}));
}

int TCustomECF::ObterCodigoFabricante()
{
    return DoObterCodigoFabricante();
}

void TCustomECF::ObterNomeFabricante(QString& nome)
{
    DoObterNomeFabricante(nome);
}

void TCustomECF::ObterDescricaoDriver(QString& descricao)
{
    DoObterDescricaoDriver(descricao);
}

// The pattern of the logged operations: a log that ends with the opening line, without the success
// line, means that the driver raised an exception in between.
void TCustomECF::AbrirPortaSerial(const QString& porta)
{
    LogDebug(QStringLiteral("[ECF] Abrindo porta serial %s"), porta);
    DoAbrirPortaSerial(porta);
    LogDebug(QStringLiteral("[ECF] Porta serial aberta com sucesso"));
}

void TCustomECF::FecharPortaSerial()
{
    LogDebug(QStringLiteral("[ECF] Fechando porta serial"));
    DoFecharPortaSerial();
    LogDebug(QStringLiteral("[ECF] Porta serial fechada com sucesso"));
}

// Opening has to be paired with FecharCupom or CancelarCupom, since the notice flag is saved here
// and switched off for the whole coupon. A null consumer is accepted. For the generic consumer,
// the name is emptied in the caller's own object, not in a copy.
void TCustomECF::AbrirCupom(const IDadosConsumidorPtr& consumidor, QString& coo)
{
    TBusyCursor cursor;
    // The generic consumer is nobody: the coupon goes out without a name.
    if (consumidor && Trim(consumidor->Nome()) == QStringLiteral("CONSUMIDOR"))
        consumidor->SetNome(QString());
    // Worked out after the generic name has been emptied: "CONSUMIDOR" without a CPF counts as not
    // identified, and with a CPF it counts as identified. It is set before the driver is called,
    // so a driver can already read it.
    ConsumidorIdentificado =
        consumidor && (!Trim(consumidor->CPF()).isEmpty() || !Trim(consumidor->Nome()).isEmpty());
    DoAbrirCupom(consumidor, coo);
    // Saved only after the driver has opened the coupon: if that fails, the flag and the item
    // count stay as they were. A second opening without a closing would save the false set on the
    // next line, and the original value would be lost.
    ExibirAvisosAnterior = ExibirAvisos;
    ExibirAvisos = false;
    // The count starts again with each coupon, because CancelarUltimoItem uses it as the number of
    // the item within the coupon.
    ContadorItens = 0;
}

// The last parameter has no name because it is not used: the driver receives false whatever the
// caller passes.
void TCustomECF::VenderItem(const QString& codigo, const QString& descricao, TTributacaoItem tributacao,
                            int aliquota, double quantidade, const QString& unidade, double precoUnitario,
                            TDescontoAcrescimo tipoDescontoAcrescimo, double valorDescontoAcrescimo, bool)
{
    TBusyCursor cursor;
    LogDebug(kVendendoItem);
    DoVenderItem(codigo, descricao, tributacao, aliquota, quantidade, unidade, precoUnitario,
                 tipoDescontoAcrescimo, valorDescontoAcrescimo, false);
    // Raised only after the driver has returned, so a refused sale takes no number: three sales
    // and a failed fourth leave the count at 3.
    ++ContadorItens;
    LogDebug(kItemVendido);
}

// Differs from VenderItem in the rate alone, which is a text here and an int there. Both feed the
// same item count, so a coupon may mix them.
void TCustomECF::VenderItemCodAliquota(const QString& codigo, const QString& descricao,
                                       TTributacaoItem tributacao, const QString& aliquota, double quantidade,
                                       const QString& unidade, double precoUnitario,
                                       TDescontoAcrescimo tipoDescontoAcrescimo, double valorDescontoAcrescimo,
                                       bool)
{
    TBusyCursor cursor;
    LogDebug(kVendendoItem);
    DoVenderItemCodAliquota(codigo, descricao, tributacao, aliquota, quantidade, unidade, precoUnitario,
                            tipoDescontoAcrescimo, valorDescontoAcrescimo, false);
    ++ContadorItens;
    LogDebug(kItemVendido);
}

// The count of items is left alone, so a cancelled item keeps its number: after three sales and
// the cancelling of item 2, the next sale is number 4.
void TCustomECF::CancelarItem(int item)
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Cancelando item %.3d"), item);
    DoCancelarItem(item);
    LogDebug(kItemCancelado);
}

// Relies on the count kept by this object, so it names the right item only when the coupon was
// opened and its items were sold through this same instance. Before the first sale the number sent
// is 0.
void TCustomECF::CancelarUltimoItem()
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Cancelando o ultimo item: %.3d"), ContadorItens);
    DoCancelarItem(ContadorItens);
    LogDebug(kItemCancelado);
}

// Turns the notices on outright, whatever they were when the coupon was opened; FecharCupom
// instead gives back the saved value. When the driver raises, neither the flag nor the item count
// changes, since the coupon is still open.
void TCustomECF::CancelarCupom()
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Cancelando cupom..."));
    DoCancelarCupom();
    ExibirAvisos = true;
    ContadorItens = 0;
    LogDebug(QStringLiteral("[ECF] Cupom cancelado com sucesso"));
}

// Works only with a driver that overrides DoEstornarVinculado; the version of this class ends in
// AbstractError.
void TCustomECF::EstornarVinculado(const QString& texto1, const QString& texto2, const QString& texto3,
                                   const QString& texto4, const QString& texto5, const QString& texto6,
                                   const QString& texto7)
{
    TBusyCursor cursor;
    DoEstornarVinculado(texto1, texto2, texto3, texto4, texto5, texto6, texto7);
}

// The item is given by its number in the coupon, and the kind and value of the change go to the
// driver unchecked.
void TCustomECF::AplicarDescontoAcrescimoItem(int item, TDescontoAcrescimo tipo, double valor)
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Aplicando desconto/acrescimo unitário"));
    DoDescontoAcrescimoItem(item, tipo, valor);
    LogDebug(QStringLiteral("[ECF] Desconto/acrescimo unitário aplicado com sucesso"));
}

void TCustomECF::EfetuarPagamento(const QString& formaPgto, double valor, const QString& descricaoAdicional)
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Efetuando pagamento. FP = \"%s\"; VR = %.2n; DA = \"%s\""), formaPgto, valor,
             descricaoAdicional);
    DoEfetuarPagamento(formaPgto, valor, descricaoAdicional);
    LogDebug(QStringLiteral("[ECF] Pagamento efetuado com sucesso"));
}

// Nothing here checks that a coupon is open or that its payments follow. Keeping the order of
// items, total, payments and closing is up to the caller, and refusing a wrong order is up to the
// driver and the printer.
void TCustomECF::TotalizarCupom(TDescontoAcrescimo tipo, double valor)
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Totalizando cupom"));
    DoTotalizarCupom(tipo, valor);
    LogDebug(QStringLiteral("[ECF] Cupom totalizado com sucesso"));
}

// Ends what AbrirCupom began. If the driver fails, the notices stay off and the item count stays,
// so the same coupon can still be closed again or cancelled.
void TCustomECF::FecharCupom(const QString& mensagem)
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Fechando cupom fiscal. MP = \"%s\""), mensagem);
    DoFecharCupom(mensagem);
    // Gives back the value saved at the opening, which may well be false, instead of switching the
    // notices on.
    ExibirAvisos = ExibirAvisosAnterior;
    ContadorItens = 0;
    ConsumidorIdentificado = false;
    LogDebug(QStringLiteral("[ECF] Cupom fiscal fechado com sucesso"));
}

// Goes to the driver without a log line or the cursor, so a failure here shows only through the
// exception.
void TCustomECF::EstornarPagamento(const QString& formaOrigem, const QString& formaDestino, double valor)
{
    DoEstornarPagamento(formaOrigem, formaDestino, valor);
}

void TCustomECF::LeituraX(bool viaSerial)
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Efetuando Leitura X. ViaSerial = %s"), TrueFalse(viaSerial));
    DoLeituraX(viaSerial);
    LogDebug(QStringLiteral("[ECF] Leitura X efetuada com sucesso"));
}

void TCustomECF::ReducaoZ()
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Efetuando RZ"));
    DoReducaoZ();
    LogDebug(QStringLiteral("[ECF] RZ efetuada com sucesso"));
}

// The date and time are passed on as given; how far the clock may be moved is for the driver and
// the printer to decide.
void TCustomECF::ReducaoZAjusteRelogio(const QDateTime& dataHora)
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Efetuando RZ com ajuste do relógio"));
    DoReducaoZAjusteRelogio(dataHora);
    LogDebug(QStringLiteral("[ECF] RZ com ajuste do relógio efetuada com sucesso"));
}

// The order of the two dates is not checked here. Note that the flags come first in this method
// and last in LeituraMFReducao, and that two bool arguments swapped by mistake still compile.
void TCustomECF::LeituraMFData(bool completa, bool viaSerial, const QDateTime& dataInicial,
                               const QDateTime& dataFinal)
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Carregando/Imprimindo Leitura da MF por data"));
    DoLeituraMFData(completa, viaSerial, dataInicial, dataFinal);
    LogDebug(QStringLiteral("[ECF] Leitura da MF por data carregada/impressa com sucesso"));
}

void TCustomECF::LeituraMFReducao(const QString& reducaoInicial, const QString& reducaoFinal, bool completa,
                                  bool viaSerial)
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Efetuando Leitura MF Redução"));
    DoLeituraMFReducao(reducaoInicial, reducaoFinal, completa, viaSerial);
    LogDebug(QStringLiteral("[ECF] Leitura MF Redução PAF-ECF efetuada com sucesso"));
}

void TCustomECF::Sangria(double valor, const QString& observacao)
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Efetuando sangria. Valor = %.2n; Obs = \"%s\""), valor, observacao);
    DoSangria(valor, observacao);
    LogDebug(QStringLiteral("[ECF] Sangria efetuada com sucesso"));
}

void TCustomECF::Suprimento(const QString& formaPgto, double valor)
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Efetuando suprimento. FP = \"%s\"; Valor = %.2n"), formaPgto, valor);
    DoSuprimento(formaPgto, valor);
    LogDebug(QStringLiteral("[ECF] Suprimento efetuado com sucesso"));
}

// A negative index is refused before anything is logged or sent, while 0 is accepted. There is no
// upper limit here: an index the printer does not know fails in the driver.
void TCustomECF::AbrirRelatorioGerencial(int indice)
{
    if (indice < 0)
        throw EArgumentoInvalido(Format(QStringLiteral("Índice do Rel. Gerencial inválido (%d)"), {indice}));
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Abrindo relatório gerencial. IND = %.2d"), indice);
    DoAbrirRelatorioGerencial(indice);
    LogDebug(QStringLiteral("[ECF] Relatório gerencial aberto com sucesso"));
}

// Sends the text in blocks of at most five lines: 12 lines make three calls, with 5, 5 and 2
// lines. A text without lines makes no call. If a block fails, the ones before it have already
// gone to the driver, so starting over sends them again.
void TCustomECF::ImprimirRelatorioGerencial(const QString& texto)
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Imprimindo relatório gerencial\r\n%s"), texto);
    TkwStringList linhas;
    linhas.SetText(texto);
    QString bloco;
    const qsizetype total = linhas.Lines().size();
    // Counted from 1 so that the remainder marks each fifth line. With exactly 10 lines the last
    // one meets both conditions but is still sent once.
    for (qsizetype i = 1; i <= total; ++i) {
        // Each line is closed with CR LF again, the last one too, whatever the text ended with.
        bloco += linhas.Lines().at(i - 1) + QStringLiteral("\r\n");
        if (i % 5 == 0 || i == total) {
            DoImprimirTextoGerencial(bloco);
            // Without this the next block would repeat the lines already sent.
            bloco.clear();
        }
    }
    LogDebug(QStringLiteral("[ECF] Relatório gerencial impresso com sucesso"));
}

void TCustomECF::FecharRelatorioGerencial()
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Fechando relatório gerencial"));
    DoFecharRelatorioGerencial();
    LogDebug(QStringLiteral("[ECF] Relatório gerencial fechado com sucesso"));
}

// The voucher is tied to an earlier coupon, whose number comes in coo. Text may be printed only
// between this call and FecharComprovanteVinculado, an order left to the caller.
void TCustomECF::AbrirComprovanteVinculado(const QString& formaPgto, int numeroParcelas, double valor,
                                           const QString& coo)
{
    LogDebug(QStringLiteral("[ECF] Abrindo comprovante NF vinculado. FP = \"%s\"; NP = %d; VR = %.2n; COO = %s"),
             formaPgto, numeroParcelas, valor, coo);
    DoAbrirVinculado(formaPgto, numeroParcelas, valor, coo);
    LogDebug(QStringLiteral("[ECF] Comprovante aberto com sucesso"));
}

// Unlike the management report, the text goes to the driver in one piece; a driver whose library
// limits the length has to split it itself.
void TCustomECF::ImprimirComprovanteVinculado(const QString& texto)
{
    LogDebug(QStringLiteral("[ECF] Imprimindo comprovante não fiscal vinculado\r\n%s"), texto);
    DoImprimirTextoVinculado(texto);
    LogDebug(QStringLiteral("[ECF] Comprovante impresso com sucesso"));
}

void TCustomECF::FecharComprovanteVinculado()
{
    LogDebug(QStringLiteral("[ECF] Fechando comprovante NF vinculado"));
    DoFecharVinculado();
    LogDebug(QStringLiteral("[ECF] Comprovante fechado com sucesso"));
}

void TCustomECF::SegundaViaComprovanteVinculado()
{
    LogDebug(QStringLiteral("[ECF] Imprimindo segunda via do comprovante não fiscal vinculado..."));
    DoSegundaViaVinculado();
}

// Like the reversal of a linked voucher, this one-step receipt ends in AbstractError unless the
// driver overrides it. The receipt in steps, from AbrirRecebimentoNaoFiscal to
// FecharRecebimentoNaoFiscal, is a separate set of operations.
void TCustomECF::RecebimentoNaoFiscal(const QString& texto1, const QString& texto2, double valor)
{
    DoRecebimentoNaoFiscal(texto1, texto2, valor);
}

// First step of the receipt made in parts: its entries, the start of the closing, the payments and
// the final message follow through the methods below. This class keeps no state for it, so the
// only way to learn that one is open is ObterDocumentoAtual.
void TCustomECF::AbrirRecebimentoNaoFiscal(const QString& cpf, const QString& nome, const QString& endereco)
{
    DoAbrirRecebimentoNaoFiscal(cpf, nome, endereco);
}

void TCustomECF::EfetuarRecebimentoNaoFiscal(int indice, double valor)
{
    DoEfetuarRecebimentoNaoFiscal(indice, valor);
}

void TCustomECF::IniciarFechamentoRecebimento(TDescontoAcrescimo tipo, double valor)
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Inicializando o fechamento do recebimento"));
    DoIniciarFechamentoRecebimento(tipo, valor);
    LogDebug(QStringLiteral("[ECF] Fechamento do recebimento concluido com sucesso"));
}

void TCustomECF::EfetuarPagamentoRecebimento(const QString& formaPgto, double valor, const QString& mensagem,
                                             const QString& complemento)
{
    DoEfetuarPagamentoRecebimento(formaPgto, valor, mensagem, complemento);
}

void TCustomECF::FecharRecebimentoNaoFiscal(const QString& mensagem)
{
    DoFecharRecebimento(mensagem);
}

// Also the way FecharDocumentoAnterior gets rid of a receipt left open, with the three texts
// empty.
void TCustomECF::CancelarRecebimentoNaoFiscal(const QString& cpf, const QString& nome, const QString& endereco)
{
    DoCancelarRecebimento(cpf, nome, endereco);
}

QDateTime TCustomECF::ObterDataMudancaSBUsuario()
{
    LogDebug(QStringLiteral("[ECF] Obtendo a data da mudança do software básico pelo usuário"));
    const QDateTime data = DoObterDataMudancaSBUsuario();
    LogDebug(QStringLiteral("[ECF] Data da mudança do software básico pelo usuário obtida com sucesso."));
    return data;
}

QDateTime TCustomECF::ObterDataSB()
{
    LogDebug(QStringLiteral("[ECF] Obtendo a data do software básico"));
    const QDateTime data = DoObterDataSB();
    LogDebug(QStringLiteral("[ECF] Data do software básico obtida com sucesso."));
    return data;
}

// The answer is trimmed here, so a driver may hand over a fixed-width reply with its padding.
// ObterMarca, ObterModelo and ObterTipo do the same.
void TCustomECF::ObterMFAdicional(QString& mfAdicional)
{
    LogDebug(QStringLiteral("[ECF] Obtendo a MF Adicional"));
    DoObterMFAdicional(mfAdicional);
    mfAdicional = Trim(mfAdicional);
    LogDebug(QStringLiteral("[ECF] MF Adicional obtido com sucesso."));
}

void TCustomECF::ObterMarca(QString& marca)
{
    LogDebug(QStringLiteral("Obtendo a marca do Ecf"));
    DoObterMarca(marca);
    marca = Trim(marca);
    LogDebug(QStringLiteral("Marca do Ecf obtido com sucesso."));
}

void TCustomECF::ObterModelo(QString& modelo)
{
    LogDebug(QStringLiteral("Obtendo a modelo do Ecf"));
    DoObterModelo(modelo);
    modelo = Trim(modelo);
    LogDebug(QStringLiteral("Modelo do Ecf obtido com sucesso."));
}

void TCustomECF::ObterTipo(QString& tipo)
{
    LogDebug(QStringLiteral("[ECF] Obtendo o tipo do Ecf"));
    DoObterTipo(tipo);
    tipo = Trim(tipo);
    LogDebug(QStringLiteral("[ECF] Tipo do Ecf obtido com sucesso."));
}

// Not trimmed or padded here: the number reaches the caller and the log just as the driver wrote
// it. The same goes for the serial numbers and the other text counters below.
void TCustomECF::ObterNumeroCOO(QString& coo)
{
    LogDebug(QStringLiteral("[ECF] Obtendo o número do COO"));
    DoObterNumeroCOO(coo);
    LogDebug(QStringLiteral("[ECF] Número do COO obtido com sucesso: \"%s\""), coo);
}

void TCustomECF::ObterNumeroSerie(QString& numeroSerie)
{
    LogDebug(QStringLiteral("[ECF] Obtendo número de série ECF"));
    DoObterNumeroSerie(numeroSerie);
    LogDebug(QStringLiteral("[ECF] Número de série ECF obtido com sucesso: \"%s\""), numeroSerie);
}

void TCustomECF::ObterNumeroSerieMFD(QString& numeroSerie)
{
    LogDebug(QStringLiteral("[ECF] Obtendo número de série MFD"));
    DoObterNumeroSerieMFD(numeroSerie);
    LogDebug(QStringLiteral("[ECF] Número de série MFD obtido com sucesso: \"%s\""), numeroSerie);
}

void TCustomECF::ObterNumeroECF(QString& numero)
{
    LogDebug(QStringLiteral("[ECF] Obtendo número da ECF"));
    DoObterNumeroECF(numero);
    LogDebug(QStringLiteral("[ECF] Número da ECF obtido com sucesso: \"%s\""), numero);
}

void TCustomECF::ObterNumeroLoja(QString& numero)
{
    LogDebug(QStringLiteral("[ECF] Obtendo número da loja"));
    DoObterNumeroLoja(numero);
    LogDebug(QStringLiteral("[ECF] Número da loja obtido com sucesso: \"%s\""), numero);
}

void TCustomECF::ObterVersaoFirmware(QString& versao)
{
    LogDebug(QStringLiteral("[ECF] Obtendo número da versão do Firmware"));
    DoObterVersaoFirmware(versao);
    LogDebug(QStringLiteral("[ECF] Número da versão do Firmware obtido com sucesso: \"%s\""), versao);
}

void TCustomECF::ObterNumeroUsuario(QString& numero)
{
    LogDebug(QStringLiteral("[ECF] Obtendo número do usuário"));
    DoObterNumeroUsuario(numero);
    LogDebug(QStringLiteral("[ECF] Número da usuário obtido com sucesso: \"%s\""), numero);
}

void TCustomECF::ObterCodigoNacionalECF(QString& codigo)
{
    DoObterCodigoNacionalECF(codigo);
}

// The counter travels in a QVariant, so its type is the driver's choice, and callers should
// convert it and not assume a text or a number. VarToStr serves the log line only.
void TCustomECF::ObterNumeroCCF(QVariant& ccf)
{
    LogDebug(QStringLiteral("[ECF] Obtendo o número do CCF"));
    DoObterNumeroCCF(ccf);
    LogDebug(QStringLiteral("[ECF] Número do CCF obtido com sucesso: \"%s\""), VarToStr(ccf));
}

void TCustomECF::ObterNumeroCDC(QVariant& cdc)
{
    LogDebug(QStringLiteral("[ECF] Obtendo o número do CDC"));
    DoObterNumeroCDC(cdc);
    LogDebug(QStringLiteral("[ECF] Número do CDC obtido com sucesso: \"%s\""), VarToStr(cdc));
}

void TCustomECF::ObterNumeroCRG(QVariant& crg)
{
    LogDebug(QStringLiteral("[ECF] Obtendo o número do CRG"));
    DoObterNumeroCRG(crg);
    LogDebug(QStringLiteral("[ECF] Número do CRG obtido com sucesso: \"%s\""), VarToStr(crg));
}

void TCustomECF::ObterNumeroCNF(QVariant& cnf)
{
    LogDebug(QStringLiteral("[ECF] Obtendo o número do CNF"));
    DoObterNumeroCNF(cnf);
    LogDebug(QStringLiteral("[ECF] Número do CNF obtido com sucesso: \"%s\""), VarToStr(cnf));
}

void TCustomECF::ObterNumeroCRZ(QString& crz)
{
    LogDebug(QStringLiteral("[ECF] Obtendo o número do CRZ"));
    DoObterNumeroCRZ(crz);
    LogDebug(QStringLiteral("[ECF] Número do CRZ obtido com sucesso: \"%s\""), crz);
}

void TCustomECF::ObterNumeroCRO(QString& cro)
{
    LogDebug(QStringLiteral("[ECF] Obtendo o número do CRO"));
    DoObterNumeroCRO(cro);
    LogDebug(QStringLiteral("[ECF] Número do CRO obtido com sucesso: \"%s\""), cro);
}

// The success line includes the amount, so the log keeps the total that was read at that moment.
double TCustomECF::ObterGT()
{
    LogDebug(QStringLiteral("[ECF] Obtendo GT"));
    const double gt = DoObterGT();
    LogDebug(QStringLiteral("[ECF] GT obtido com sucesso: \"%.2n\""), gt);
    return gt;
}

bool TCustomECF::VerificarRZPendente()
{
    LogDebug(QStringLiteral("[ECF] Verificando RZ pendente"));
    const bool pendente = DoVerificarRZPendente();
    LogDebug(QStringLiteral("[ECF] Verificação RZ pendente efetuada com sucesso. Pendente = %s"), TrueFalse(pendente));
    return pendente;
}

QDateTime TCustomECF::ObterDataHoraECF()
{
    LogDebug(QStringLiteral("[ECF] Obtendo Data/Hora do ECF"));
    const QDateTime dataHora = DoObterDataHoraECF();
    // Checked first because the arguments of LogDebug are built before the call; this saves
    // formatting the date when nothing would be logged.
    if (DebugAtivo())
        LogDebug(QStringLiteral("[ECF] Data/Hora do ECF obtido com sucesso: \"%s\""),
                 FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), dataHora));
    return dataHora;
}

// Asks for the date of the movement, an operation of its own in the driver, apart from the clock
// read by ObterDataHoraECF. Only the day is logged.
QDateTime TCustomECF::ObterDataMovimento()
{
    LogDebug(QStringLiteral("[ECF] Obtendo Data/Hora do ECF"));
    const QDateTime data = DoObterDataMovimento();
    if (DebugAtivo())
        LogDebug(QStringLiteral("[ECF] Data/Hora do ECF obtido com sucesso: \"%s\""),
                 FormatDateTime(QStringLiteral("dd/mm/yyyy"), data));
    return data;
}

bool TCustomECF::VerificarLigada()
{
    LogDebug(QStringLiteral("[ECF] Verificando se ECF está ligada"));
    const bool ligada = DoVerificarLigada();
    LogDebug(QStringLiteral("[ECF] Verificação se ECF está ligada realizada com sucesso. Ligada = %s"),
             TrueFalse(ligada));
    return ligada;
}

// Returns the same type as ObterFlagsFiscais but through another driver operation, so a driver may
// fill the two answers from different readings.
TFlagsFiscais TCustomECF::ObterStatus()
{
    LogDebug(QStringLiteral("[ECF] Obtendo status ECF"));
    const TFlagsFiscais status = DoObterStatus();
    LogDebug(QStringLiteral("[ECF] Status ECF obtido com sucesso"));
    return status;
}

TFlagsFiscais TCustomECF::ObterFlagsFiscais()
{
    LogDebug(QStringLiteral("[ECF] Obtendo flags fiscais"));
    const TFlagsFiscais flags = DoObterFlagsFiscais();
    LogDebug(QStringLiteral("[ECF] Flags fiscais obtidos com sucesso"));
    return flags;
}

// From here to VerificarDocumentoCancelavel the readings go straight to the driver and leave no
// trace in the log; a value that looks wrong has to be followed in the driver.
void TCustomECF::ObterDadosUltimaRZ(IDadosUltimaRZPtr& dados)
{
    DoObterDadosUltimaRZ(dados);
}

QDateTime TCustomECF::ObterDataHoraUltimaRZ()
{
    return DoObterDataHoraUltimaRZ();
}

double TCustomECF::ObterVendaBruta()
{
    return DoObterVendaBruta();
}

double TCustomECF::ObterTotalSangrias()
{
    return DoObterTotalSangrias();
}

double TCustomECF::ObterTotalSuprimentos()
{
    return DoObterTotalSuprimentos();
}

double TCustomECF::ObterSubtotalCupom()
{
    return DoObterSubtotalCupom();
}

void TCustomECF::DownloadSB()
{
    DoDownloadSB();
}

void TCustomECF::ObterVersaoSB(QString& versao)
{
    DoObterVersaoSB(versao);
}

void TCustomECF::LerMeiosPgto(IMeiosPgtoPtr& meios)
{
    DoLerMeiosPgto(meios);
}

void TCustomECF::ObterCOOInicialFinal(QString& cooInicial, QString& cooFinal)
{
    DoObterCOOInicialFinal(cooInicial, cooFinal);
}

void TCustomECF::LerAliquotas(TDoubleArray& aliquotas)
{
    DoLerAliquotas(aliquotas);
}

// FecharDocumentoAnterior chooses what to close by this answer, so a driver that reports the wrong
// kind makes it call the wrong closing.
TDocumentoAberto TCustomECF::ObterDocumentoAtual()
{
    return DoObterDocumentoAtual();
}

bool TCustomECF::VerificarDocumentoCancelavel()
{
    return DoVerificarDocumentoCancelavel();
}

void TCustomECF::AbrirGaveta()
{
    LogDebug(QStringLiteral("[ECF] Abrindo gaveta"));
    DoAbrirGaveta();
    LogDebug(QStringLiteral("[ECF] Gaveta aberta com sucesso"));
}

bool TCustomECF::VerificarGavetaAberta()
{
    LogDebug(QStringLiteral("[ECF] Abrindo gaveta"));
    const bool aberta = DoVerificarGavetaAberta();
    LogDebug(QStringLiteral("[ECF] Gaveta aberta com sucesso"));
    return aberta;
}

bool TCustomECF::PossuiGuilhotina()
{
    return DoPossuiGuilhotina();
}

// On a printer without a cutter this returns quietly, without an error or a log line, so callers
// need not ask first.
void TCustomECF::AcionarGuilhotina()
{
    if (!PossuiGuilhotina())
        return;
    LogDebug(QStringLiteral("[ECF] Acionando guilhotina..."));
    DoAcionarGuilhotina();
    LogDebug(QStringLiteral("[ECF] Guilhotina acionada com sucesso"));
}

void TCustomECF::ProgramarFormasPgto(const TFormasPgtoEcfArray& formas)
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Programando formas de pgto"));
    DoProgramarFormasPgto(formas);
    LogDebug(QStringLiteral("[ECF] Formas de pgto programadas com sucesso"));
}

void TCustomECF::ProgramarLinhasEntreCupons(int linhas)
{
    DoProgramarLinhasEntreCupons(linhas);
}

void TCustomECF::AbrirDia(const QString& formaPgto, double valor)
{
    TBusyCursor cursor;
    DoAbrirDia(formaPgto, valor);
}

// The mode itself is changed in DoEntrarModoTEF, which a driver may override; if that fails, the
// closing line is missing from the log.
void TCustomECF::EntrarModoTEF()
{
    LogDebug(QStringLiteral("[ECF] Entrando no modo TEF..."));
    DoEntrarModoTEF();
    LogDebug(QStringLiteral("[ECF] Entrada no modo TEF efetuada com sucesso"));
}

void TCustomECF::SairModoTEF()
{
    LogDebug(QStringLiteral("[ECF] Saindo do modo TEF..."));
    DoSairModoTEF();
    LogDebug(QStringLiteral("[ECF] Saída do modo TEF efetuada com sucesso"));
}

// The file name is passed by reference down to the driver, which may replace it, so the caller
// should use the value it holds after the call. The log shows the name as it was before.
void TCustomECF::GerarEspelhoMFDData(QString& arquivo, const QDateTime& dataInicial, const QDateTime& dataFinal,
                                     const QString& usuario)
{
    TBusyCursor cursor;
    if (DebugAtivo())
        LogDebug(QStringLiteral("[ECF] Gerando espelho MFD por Data. ARQ=%s; COO_INI=%s; COO_FIN=%s; USU=%s"), arquivo,
                 DateToStr(dataInicial.date()), DateToStr(dataFinal.date()), usuario);
    DoGerarEspelhoMFDData(arquivo, dataInicial, dataFinal, usuario);
    LogDebug(kEspelhoGerado);
}

void TCustomECF::GerarEspelhoMFDCOO(QString& arquivo, const QString& cooInicial, const QString& cooFinal,
                                    const QString& usuario)
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Gerando espelho MFD por COO. ARQ=%s; COO_INI=%s; COO_FIN=%s; USU=%s"), arquivo,
             cooInicial, cooFinal, usuario);
    DoGerarEspelhoMFDCOO(arquivo, cooInicial, cooFinal, usuario);
    LogDebug(kEspelhoGerado);
}

// The range is given in dates and an extra option goes along; the variant by COO takes texts for
// the range and has no such option. As in the mirror methods, the file name may come back changed.
void TCustomECF::GerarArquivoMFDData(QString& arquivo, const QDateTime& dataInicial, const QDateTime& dataFinal,
                                     const QString& usuario, quint8 tipo, quint8 opcao)
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Gerando arquivo MFD por data"));
    DoGerarArquivoMFDData(arquivo, dataInicial, dataFinal, usuario, tipo, opcao);
    LogDebug(kArquivoGerado);
}

void TCustomECF::GerarArquivoMFDCOO(QString& arquivo, const QString& inicial, const QString& final,
                                    const QString& usuario, quint8 tipo)
{
    TBusyCursor cursor;
    LogDebug(QStringLiteral("[ECF] Gerando arquivo MFD por COO"));
    DoGerarArquivoMFDCOO(arquivo, inicial, final, usuario, tipo);
    LogDebug(kArquivoGerado);
}

void TCustomECF::DownloadMF(const QString& arquivo)
{
    DoDownloadMF(arquivo);
}

void TCustomECF::ObterNomeArquivoRelatorio(TArquivoRelatorio tipo, QString& arquivo)
{
    DoObterNomeArquivoRelatorio(tipo, arquivo);
}

// Clears the way for a new document by asking the printer what is open and ending it. The public
// methods are used, not the Do ones, so that closing a coupon also restores the notices and resets
// the item count. An exception from any of them reaches the caller, and the document must then be
// taken as still open.
void TCustomECF::FecharDocumentoAnterior()
{
    const TDocumentoAberto documento = ObterDocumentoAtual();
    // With nothing open it leaves before the first log line, so calling it as a precaution costs
    // one status query.
    if (documento == docNenhum)
        return;
    LogDebug(QStringLiteral("[ECF] Fechando documento anterior..."));
    switch (documento) {
    case docCupomFiscal:
        // The coupon is closed, not cancelled, and carries no message. Whether one without a total
        // or payments can be closed is decided by the driver and the printer.
        FecharCupom(QString());
        break;
    case docRecebimentoNaoFiscal:
        // A receipt is cancelled, unlike the other documents, which are closed. The empty texts
        // mean that no person is named.
        CancelarRecebimentoNaoFiscal(QString(), QString(), QString());
        break;
    case docVinculado:
        FecharComprovanteVinculado();
        break;
    case docRelatorioGerencial:
        FecharRelatorioGerencial();
        break;
    default:
        break;
    }
    LogDebug(QStringLiteral("[ECF] Documento anterior fechado com sucesso"));
}

void TCustomECF::ConfigurarPortaSerial(const QString& porta, const QString& velocidade)
{
    DoConfigurarPortaSerial(porta, velocidade);
}

// Has a body, instead of being pure virtual, so that a driver without this operation can still be
// created; only calling it ends in AbstractError. DoRecebimentoNaoFiscal follows the same rule.
void TCustomECF::DoEstornarVinculado(const QString&, const QString&, const QString&, const QString&,
                                     const QString&, const QString&, const QString&)
{
    AbstractError();
}

void TCustomECF::DoRecebimentoNaoFiscal(const QString&, const QString&, double)
{
    AbstractError();
}

// The default only sets the flag and sends nothing to the printer. A driver that overrides it, as
// TElginEcf does, has to set ModoTEF itself or call this version if the flag is to be right.
void TCustomECF::DoEntrarModoTEF()
{
    ModoTEF = true;
}

// Counterpart of DoEntrarModoTEF, under the same rule for overriding drivers. The flag is not a
// counter: one exit ends the mode however many times it was entered.
void TCustomECF::DoSairModoTEF()
{
    ModoTEF = false;
}
