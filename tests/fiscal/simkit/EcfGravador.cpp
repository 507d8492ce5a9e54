/*
 * Logs driver calls and gives canned answers, so a test can check which driver operations ran, in
 * what order and with which arguments. Each operation passes its name and arguments to Gravar,
 * which appends them to Chamadas and then throws if Falhar names that operation; Registro later
 * renders the log as text. Queries answer from public fields or fixed values after logging, so a
 * simulated failure leaves their outputs untouched. Nothing recorded changes those answers:
 * opening a coupon does not alter DocumentoAtual, and sales do not add to the totals. A test sets
 * the fields before it makes the calls.
 */
#include "tests/fiscal/simkit/EcfGravador.h"

#include "fiscal/framework/ECFError.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Renders one argument so that its type stays visible in the log: the text 3 gives "3" in quotes,
// while the int 3 gives a bare 3.
QString Literal(const QVariant& valor)
{
    if (valor.typeId() == QMetaType::QString)
        return u'"' + valor.toString() + u'"';
    if (valor.typeId() == QMetaType::Bool)
        return valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Dates get a fixed layout here, because QVariant's own conversion would give ISO text
    // instead.
    if (valor.typeId() == QMetaType::QDateTime)
        return FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), valor.toDateTime());
    // Numbers end here. Enums were cast to int by the callers, so they show as their numeric
    // value.
    return valor.toString();
}

}  // namespace

// Builds the lines afresh from Chamadas at each call, one per recorded operation and in call
// order. A call without arguments still gets its parentheses, as in DoReducaoZ().
QStringList TEcfGravador::Registro() const
{
    QStringList linhas;
    for (const TChamada& chamada : Chamadas) {
        QStringList argumentos;
        for (const QVariant& argumento : chamada.Argumentos)
            argumentos << Literal(argumento);
        linhas << QString::fromLatin1(chamada.Operacao) + u'(' + argumentos.join(QStringLiteral(", ")) + u')';
    }
    return linhas;
}

// Common step of the operations below. The log keeps the operacao pointer and not a copy of the
// characters, so pass a string literal or other text that outlives Chamadas.
void TEcfGravador::Gravar(const char* operacao, QVariantList argumentos)
{
    // Recording comes before the failure check, so an operation that fails on purpose still
    // appears in the log.
    Chamadas.push_back({operacao, std::move(argumentos)});
    // The match is exact and includes the Do prefix: "DoReducaoZ" fails that operation, "ReducaoZ"
    // fails nothing. Falhar is not cleared here, so the operation keeps failing until the test
    // empties or changes it.
    if (!Falhar.isEmpty() && Falhar == QLatin1String(operacao))
        throw EECFError(1, QStringLiteral("Falha simulada em ") + Falhar);
}

// Opening or closing the port leaves Ligada alone; a test that wants a printer that is off sets
// that field itself.
void TEcfGravador::DoAbrirPortaSerial(const QString& porta) { Gravar("DoAbrirPortaSerial", {porta}); }
void TEcfGravador::DoFecharPortaSerial() { Gravar("DoFecharPortaSerial"); }

void TEcfGravador::DoAbrirCupom(const IDadosConsumidorPtr& consumidor, QString& coo)
{
    // A null consumer is logged as three empty texts, DoAbrirCupom("", "", ""), which looks the
    // same as a consumer whose three fields are empty.
    Gravar("DoAbrirCupom", {consumidor ? consumidor->CPF() : QString(), consumidor ? consumidor->Nome() : QString(),
                            consumidor ? consumidor->Endereco() : QString()});
    // Asks through ObterNumeroCOO instead of copying the COO field. When DoAbrirCupom is the
    // operation set to fail, this line is not reached and coo keeps its old value.
    ObterNumeroCOO(coo);
}

// The rate is an int here and is logged bare, whereas DoVenderItemCodAliquota takes it as text and
// logs it in quotes. The two also differ by operation name, so a test can tell which way an item
// was sold.
void TEcfGravador::DoVenderItem(const QString& codigo, const QString& descricao, TTributacaoItem tributacao,
                                int aliquota, double quantidade, const QString& unidade, double precoUnitario,
                                TDescontoAcrescimo tipoDescontoAcrescimo, double valorDescontoAcrescimo, bool opcao)
{
    Gravar("DoVenderItem", {codigo, descricao, int(tributacao), aliquota, quantidade, unidade, precoUnitario,
                            int(tipoDescontoAcrescimo), valorDescontoAcrescimo, opcao});
}

void TEcfGravador::DoVenderItemCodAliquota(const QString& codigo, const QString& descricao,
                                           TTributacaoItem tributacao, const QString& aliquota, double quantidade,
                                           const QString& unidade, double precoUnitario,
                                           TDescontoAcrescimo tipoDescontoAcrescimo, double valorDescontoAcrescimo,
                                           bool opcao)
{
    Gravar("DoVenderItemCodAliquota", {codigo, descricao, int(tributacao), aliquota, quantidade, unidade,
                                       precoUnitario, int(tipoDescontoAcrescimo), valorDescontoAcrescimo, opcao});
}

void TEcfGravador::DoCancelarItem(int item) { Gravar("DoCancelarItem", {item}); }
void TEcfGravador::DoCancelarCupom() { Gravar("DoCancelarCupom"); }

void TEcfGravador::DoDescontoAcrescimoItem(int item, TDescontoAcrescimo tipo, double valor)
{
    // The discount or surcharge kind is logged as its enum number, so reordering
    // TDescontoAcrescimo would change the expected log lines.
    Gravar("DoDescontoAcrescimoItem", {item, int(tipo), valor});
}

void TEcfGravador::DoEfetuarPagamento(const QString& formaPgto, double valor, const QString& descricaoAdicional)
{
    Gravar("DoEfetuarPagamento", {formaPgto, valor, descricaoAdicional});
}

// Logs the kind and value as received; no total is computed and no earlier item is looked at.
void TEcfGravador::DoTotalizarCupom(TDescontoAcrescimo tipo, double valor) { Gravar("DoTotalizarCupom", {int(tipo), valor}); }
void TEcfGravador::DoFecharCupom(const QString& mensagem) { Gravar("DoFecharCupom", {mensagem}); }

void TEcfGravador::DoEstornarPagamento(const QString& formaOrigem, const QString& formaDestino, double valor)
{
    Gravar("DoEstornarPagamento", {formaOrigem, formaDestino, valor});
}

void TEcfGravador::DoLeituraX(bool viaSerial) { Gravar("DoLeituraX", {viaSerial}); }
void TEcfGravador::DoReducaoZ() { Gravar("DoReducaoZ"); }
void TEcfGravador::DoReducaoZAjusteRelogio(const QDateTime& dataHora) { Gravar("DoReducaoZAjusteRelogio", {dataHora}); }

void TEcfGravador::DoLeituraMFData(bool completa, bool viaSerial, const QDateTime& dataInicial,
                                   const QDateTime& dataFinal)
{
    Gravar("DoLeituraMFData", {completa, viaSerial, dataInicial, dataFinal});
}

void TEcfGravador::DoLeituraMFReducao(const QString& reducaoInicial, const QString& reducaoFinal, bool completa,
                                      bool viaSerial)
{
    Gravar("DoLeituraMFReducao", {reducaoInicial, reducaoFinal, completa, viaSerial});
}

// The argument order differs between these two: DoSangria logs the value first and the note
// second, while DoSuprimento logs the payment form first and the value second.
void TEcfGravador::DoSangria(double valor, const QString& observacao) { Gravar("DoSangria", {valor, observacao}); }
void TEcfGravador::DoSuprimento(const QString& formaPgto, double valor) { Gravar("DoSuprimento", {formaPgto, valor}); }
void TEcfGravador::DoAbrirRelatorioGerencial(int indice) { Gravar("DoAbrirRelatorioGerencial", {indice}); }
void TEcfGravador::DoImprimirTextoGerencial(const QString& texto) { Gravar("DoImprimirTextoGerencial", {texto}); }
void TEcfGravador::DoFecharRelatorioGerencial() { Gravar("DoFecharRelatorioGerencial"); }

void TEcfGravador::DoAbrirVinculado(const QString& formaPgto, int numeroParcelas, double valor, const QString& coo)
{
    Gravar("DoAbrirVinculado", {formaPgto, numeroParcelas, valor, coo});
}

void TEcfGravador::DoImprimirTextoVinculado(const QString& texto) { Gravar("DoImprimirTextoVinculado", {texto}); }
void TEcfGravador::DoFecharVinculado() { Gravar("DoFecharVinculado"); }
void TEcfGravador::DoSegundaViaVinculado() { Gravar("DoSegundaViaVinculado"); }

void TEcfGravador::DoAbrirRecebimentoNaoFiscal(const QString& cpf, const QString& nome, const QString& endereco)
{
    // The consumer arrives here as three separate texts, unlike DoAbrirCupom, so there is no null
    // case to handle.
    Gravar("DoAbrirRecebimentoNaoFiscal", {cpf, nome, endereco});
}

void TEcfGravador::DoEfetuarRecebimentoNaoFiscal(int indice, double valor)
{
    Gravar("DoEfetuarRecebimentoNaoFiscal", {indice, valor});
}

void TEcfGravador::DoIniciarFechamentoRecebimento(TDescontoAcrescimo tipo, double valor)
{
    Gravar("DoIniciarFechamentoRecebimento", {int(tipo), valor});
}

void TEcfGravador::DoEfetuarPagamentoRecebimento(const QString& formaPgto, double valor, const QString& mensagem,
                                                 const QString& complemento)
{
    Gravar("DoEfetuarPagamentoRecebimento", {formaPgto, valor, mensagem, complemento});
}

void TEcfGravador::DoFecharRecebimento(const QString& mensagem) { Gravar("DoFecharRecebimento", {mensagem}); }

void TEcfGravador::DoCancelarRecebimento(const QString& cpf, const QString& nome, const QString& endereco)
{
    Gravar("DoCancelarRecebimento", {cpf, nome, endereco});
}

QDateTime TEcfGravador::DoObterDataMudancaSBUsuario()
{
    Gravar("DoObterDataMudancaSBUsuario");
    // DataZeroEcf() is the answer of all the date queries in this class. No field changes it, so a
    // test can only choose between this date and a simulated failure.
    return DataZeroEcf();
}

QDateTime TEcfGravador::DoObterDataSB()
{
    Gravar("DoObterDataSB");
    return DataZeroEcf();
}

// The text queries share the single field Texto, so they all return the same value within one
// setup. DoObterNumeroCOO and DoObterCOOInicialFinal are the exceptions and answer from COO.
void TEcfGravador::DoObterMFAdicional(QString& mfAdicional) { Gravar("DoObterMFAdicional"); mfAdicional = Texto; }
void TEcfGravador::DoObterMarca(QString& marca) { Gravar("DoObterMarca"); marca = Texto; }
void TEcfGravador::DoObterModelo(QString& modelo) { Gravar("DoObterModelo"); modelo = Texto; }
void TEcfGravador::DoObterTipo(QString& tipo) { Gravar("DoObterTipo"); tipo = Texto; }
void TEcfGravador::DoObterNumeroCOO(QString& coo) { Gravar("DoObterNumeroCOO"); coo = COO; }
void TEcfGravador::DoObterNumeroSerie(QString& numeroSerie) { Gravar("DoObterNumeroSerie"); numeroSerie = Texto; }
void TEcfGravador::DoObterNumeroSerieMFD(QString& numeroSerie) { Gravar("DoObterNumeroSerieMFD"); numeroSerie = Texto; }
void TEcfGravador::DoObterNumeroECF(QString& numero) { Gravar("DoObterNumeroECF"); numero = Texto; }
void TEcfGravador::DoObterNumeroLoja(QString& numero) { Gravar("DoObterNumeroLoja"); numero = Texto; }
void TEcfGravador::DoObterVersaoFirmware(QString& versao) { Gravar("DoObterVersaoFirmware"); versao = Texto; }
void TEcfGravador::DoObterNumeroUsuario(QString& numero) { Gravar("DoObterNumeroUsuario"); numero = Texto; }
void TEcfGravador::DoObterCodigoNacionalECF(QString& codigo) { Gravar("DoObterCodigoNacionalECF"); codigo = Texto; }
// The QVariant outputs receive a QString, so a caller sees a text type even when Texto holds only
// digits.
void TEcfGravador::DoObterNumeroCCF(QVariant& ccf) { Gravar("DoObterNumeroCCF"); ccf = Texto; }
void TEcfGravador::DoObterNumeroCDC(QVariant& cdc) { Gravar("DoObterNumeroCDC"); cdc = Texto; }
void TEcfGravador::DoObterNumeroCRG(QVariant& crg) { Gravar("DoObterNumeroCRG"); crg = Texto; }
void TEcfGravador::DoObterNumeroCNF(QVariant& cnf) { Gravar("DoObterNumeroCNF"); cnf = Texto; }
void TEcfGravador::DoObterNumeroCRZ(QString& crz) { Gravar("DoObterNumeroCRZ"); crz = Texto; }
void TEcfGravador::DoObterNumeroCRO(QString& cro) { Gravar("DoObterNumeroCRO"); cro = Texto; }

double TEcfGravador::DoObterGT()
{
    Gravar("DoObterGT");
    // The amount queries return a constant 0, whatever sales, withdrawals or supplies were
    // recorded before.
    return 0;
}

bool TEcfGravador::DoVerificarRZPendente()
{
    Gravar("DoVerificarRZPendente");
    // Reads the same Flags field that DoObterFlagsFiscais returns, so setting flgRZPendente there
    // changes both answers together.
    return (Flags & flgRZPendente) != 0;
}

QDateTime TEcfGravador::DoObterDataHoraECF()
{
    Gravar("DoObterDataHoraECF");
    return DataZeroEcf();
}

QDateTime TEcfGravador::DoObterDataMovimento()
{
    Gravar("DoObterDataMovimento");
    return DataZeroEcf();
}

bool TEcfGravador::DoVerificarLigada()
{
    Gravar("DoVerificarLigada");
    // Looks at Ligada only; a flgImpressoraDesligada bit placed by hand in Flags has no effect on
    // this answer.
    return Ligada;
}

TFlagsFiscais TEcfGravador::DoObterStatus()
{
    Gravar("DoObterStatus");
    // Adds the printer-off bit when Ligada is false. With Flags 0 and Ligada false the result is
    // just flgImpressoraDesligada, while DoObterFlagsFiscais still returns 0.
    return Flags | (Ligada ? 0 : flgImpressoraDesligada);
}

TFlagsFiscais TEcfGravador::DoObterFlagsFiscais()
{
    Gravar("DoObterFlagsFiscais");
    return Flags;
}

void TEcfGravador::DoObterDadosUltimaRZ(IDadosUltimaRZPtr& dados)
{
    Gravar("DoObterDadosUltimaRZ");
    // Replaces whatever the caller's pointer held with a new default object. Each call makes its
    // own, so changes made by one caller do not show up in the next answer.
    dados = std::make_shared<TDadosUltimaRZ>();
}

QDateTime TEcfGravador::DoObterDataHoraUltimaRZ()
{
    Gravar("DoObterDataHoraUltimaRZ");
    return DataZeroEcf();
}

double TEcfGravador::DoObterVendaBruta()
{
    Gravar("DoObterVendaBruta");
    return 0;
}

double TEcfGravador::DoObterTotalSangrias()
{
    Gravar("DoObterTotalSangrias");
    return 0;
}

double TEcfGravador::DoObterTotalSuprimentos()
{
    Gravar("DoObterTotalSuprimentos");
    return 0;
}

double TEcfGravador::DoObterSubtotalCupom()
{
    Gravar("DoObterSubtotalCupom");
    return 0;
}

void TEcfGravador::DoDownloadSB() { Gravar("DoDownloadSB"); }
void TEcfGravador::DoObterVersaoSB(QString& versao) { Gravar("DoObterVersaoSB"); versao = Texto; }

void TEcfGravador::DoLerMeiosPgto(IMeiosPgtoPtr& meios)
{
    Gravar("DoLerMeiosPgto");
    meios = std::make_shared<TMeiosPgto>();
}

void TEcfGravador::DoObterCOOInicialFinal(QString& cooInicial, QString& cooFinal)
{
    Gravar("DoObterCOOInicialFinal");
    // First and last number are the same, as if the range held one document: with the default
    // field both become 000001.
    cooInicial = cooFinal = COO;
}

// The array parameter is left unnamed because it is not touched: the caller keeps the contents it
// passed in.
void TEcfGravador::DoLerAliquotas(TDoubleArray&) { Gravar("DoLerAliquotas"); }

TDocumentoAberto TEcfGravador::DoObterDocumentoAtual()
{
    Gravar("DoObterDocumentoAtual");
    // Returns what the test put in the field. Opening or closing a document through this class
    // does not update it, so a test that needs an open coupon sets it by hand.
    return DocumentoAtual;
}

bool TEcfGravador::DoVerificarDocumentoCancelavel()
{
    Gravar("DoVerificarDocumentoCancelavel");
    // The answer is fixed, so a refusal can only be simulated by making the operation itself
    // throw.
    return true;
}

void TEcfGravador::DoAbrirGaveta() { Gravar("DoAbrirGaveta"); }

bool TEcfGravador::DoVerificarGavetaAberta()
{
    Gravar("DoVerificarGavetaAberta");
    return (Flags & flgGavetaAberta) != 0;
}

bool TEcfGravador::DoPossuiGuilhotina()
{
    Gravar("DoPossuiGuilhotina");
    return Guilhotina;
}

void TEcfGravador::DoAcionarGuilhotina() { Gravar("DoAcionarGuilhotina"); }

void TEcfGravador::DoProgramarFormasPgto(const TFormasPgtoEcfArray& formas)
{
    QVariantList nomes;
    // Only the description of each form is kept, one argument per form. Two forms log as two
    // quoted texts, and an empty array logs as DoProgramarFormasPgto().
    for (const TFormasPgtoEcf& forma : formas)
        nomes << forma.Descricao;
    Gravar("DoProgramarFormasPgto", nomes);
}

void TEcfGravador::DoProgramarLinhasEntreCupons(int linhas) { Gravar("DoProgramarLinhasEntreCupons", {linhas}); }

void TEcfGravador::DoAbrirDia(const QString& formaPgto, double valor)
{
    Gravar("DoAbrirDia", {formaPgto, valor});
    // Uses LeituraX and Suprimento, not their Do counterparts, so the steps TCustomECF puts around
    // them take part. The opening itself is logged first.
    LeituraX(false);
    // The small threshold treats rounding residue as zero: 0 or 0.00005 makes only the reading, 50
    // also makes the supply. Negative values make no supply either.
    if (valor > 0.0001)
        Suprimento(formaPgto, valor);
}

void TEcfGravador::DoEntrarModoTEF()
{
    // The base step runs before logging, so a failure simulated here is thrown after the base
    // class has done its part.
    TCustomECF::DoEntrarModoTEF();
    Gravar("DoEntrarModoTEF");
}

void TEcfGravador::DoSairModoTEF()
{
    // The order is the reverse of entering: a simulated failure is thrown before the base step,
    // which then does not run. This lets a test see what happens when leaving the mode fails.
    Gravar("DoSairModoTEF");
    TCustomECF::DoSairModoTEF();
}

void TEcfGravador::DoGerarEspelhoMFDData(QString& arquivo, const QDateTime& dataInicial, const QDateTime& dataFinal,
                                         const QString& usuario)
{
    // arquivo is an in-out parameter, but the name is only logged and goes back unchanged; no file
    // is created.
    Gravar("DoGerarEspelhoMFDData", {arquivo, dataInicial, dataFinal, usuario});
}

void TEcfGravador::DoGerarEspelhoMFDCOO(QString& arquivo, const QString& cooInicial, const QString& cooFinal,
                                        const QString& usuario)
{
    Gravar("DoGerarEspelhoMFDCOO", {arquivo, cooInicial, cooFinal, usuario});
}

void TEcfGravador::DoGerarArquivoMFDData(QString& arquivo, const QDateTime& dataInicial, const QDateTime& dataFinal,
                                         const QString& usuario, quint8 tipo, quint8 opcao)
{
    // The quint8 options are logged as int, so they read as numbers.
    Gravar("DoGerarArquivoMFDData", {arquivo, dataInicial, dataFinal, usuario, int(tipo), int(opcao)});
}

void TEcfGravador::DoGerarArquivoMFDCOO(QString& arquivo, const QString& inicial, const QString& final,
                                        const QString& usuario, quint8 tipo)
{
    Gravar("DoGerarArquivoMFDCOO", {arquivo, inicial, final, usuario, int(tipo)});
}

void TEcfGravador::DoDownloadMF(const QString& arquivo) { Gravar("DoDownloadMF", {arquivo}); }
// The list is passed without braces, so its values become the call's arguments one by one. An
// empty list logs as empty parentheses.
void TEcfGravador::DoGerarIdentificacaoPAFECF(const QVariantList& valores) { Gravar("DoGerarIdentificacaoPAFECF", valores); }

void TEcfGravador::DoObterNomeArquivoRelatorio(TArquivoRelatorio tipo, QString& arquivo)
{
    // Logs the name the caller passed in and leaves it as it was, so a default set beforehand
    // survives the call.
    Gravar("DoObterNomeArquivoRelatorio", {int(tipo), arquivo});
}

void TEcfGravador::DoConfigurarPortaSerial(const QString& porta, const QString& velocidade)
{
    Gravar("DoConfigurarPortaSerial", {porta, velocidade});
}

int TEcfGravador::DoObterCodigoFabricante()
{
    Gravar("DoObterCodigoFabricante");
    return 0;
}

void TEcfGravador::DoObterNomeFabricante(QString& nome) { Gravar("DoObterNomeFabricante"); nome = Texto; }
void TEcfGravador::DoObterDescricaoDriver(QString& descricao) { Gravar("DoObterDescricaoDriver"); descricao = Texto; }
