/*
 * Turns coupon, report, receipt and drawer operations into calls through the shared Daruma entry
 * table. A command normally runs inside Repetir: its lambda builds the arguments and calls the
 * library, then ChecarComRepeticao judges the return code, whether the printer is on, and the
 * status of the last command, in that order. The answer is false to go on, true to run the lambda
 * again, or an exception that ends the operation. The constructor and destructor enter and leave
 * the shared load, so the entries are usable only while an instance lives. TEF mode locks the
 * printer's keyboard and is left before a failure is put to the user.
 */
#include "fiscal/daruma/DarumaEcf.h"

#include <QStringList>

#include "core/errors/Errors.h"
#include "core/text/TString.h"
#include "fiscal/daruma/DarumaComum.h"
#include "fiscal/framework/TextosEcf.h"
#include "fiscal/framework/BibliotecaEcf.h"
#include "fiscal/framework/ECFError.h"
#include "platform/devices/DeviceSeam.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalSeam.h"

namespace {

// Built on first use, so it does not depend on the order in which static objects of different
// sources are initialized.
TBibliotecaEcf& Biblioteca()
{
    static TBibliotecaEcf biblioteca(QStringLiteral("DarumaFramework.dll"));
    return biblioteca;
}

// Both callbacks work on the one Biblioteca() object. Carregar has to come before Vincular,
// because the entries can only be resolved in a library that is already loaded.
TCargaCompartilhada& Carga()
{
    static TCargaCompartilhada carga(
        [] {
            Biblioteca().Carregar();
            Biblioteca().Vincular(Daruma.Tabela());
        },
        [] { Biblioteca().Liberar(); });
    return carga;
}

// The first letter tells discount (D) from surcharge (A), the second an amount ($) from a
// percentage (%). A value outside the four gives an empty string, which is why the totalling
// methods test TipoValido first.
QString TipoDescontoAcrescimo(TDescontoAcrescimo tipo)
{
    switch (tipo) {
    case daDescontoValor:
        return QStringLiteral("D$");
    case daDescontoPercentual:
        return QStringLiteral("D%");
    case daAcrescimoValor:
        return QStringLiteral("A$");
    case daAcrescimoPercentual:
        return QStringLiteral("A%");
    }
    return QString();
}

// The cast turns a negative value into a large one, -1 becoming 255, so one comparison covers both
// ends. It relies on daAcrescimoPercentual being the highest value of the enumeration.
bool TipoValido(TDescontoAcrescimo tipo)
{
    return quint8(tipo) <= quint8(daAcrescimoPercentual);
}

// The name sent with the coupon: the first 30 characters.
constexpr int kNomeConsumidor = 30;
// The longest text of a withdrawal, supply or management report block.
constexpr int kTextoLongo = 619;

}  // namespace

TEntradasDaruma Daruma;

// If Entrar raises, the object was never built, so the destructor and its Sair do not run for it.
TDarumaEcf::TDarumaEcf()
{
    Carga().Entrar();
}

TDarumaEcf::~TDarumaEcf()
{
    Carga().Sair();
}

int TDarumaEcf::Instancias()
{
    return Carga().Instancias();
}

// Has three ways out and none of them returns false: true when the user chooses Yes, EECFError
// when asking is off, and Abort when the user declines. The dialog shows texto, the full question;
// the exception carries only mensagem, the bare reason, with retorno as its code.
bool TDarumaEcf::PerguntarOuFalhar(const QString& texto, const QString& mensagem, int retorno)
{
    if (!PerguntarRepetir)
        throw EECFError(retorno, mensagem);
    TMessageRequest pergunta;
    pergunta.Title = QStringLiteral("Erro ECF");
    pergunta.Text = texto;
    pergunta.Icon = QMessageBox::Critical;
    pergunta.Buttons = QMessageBox::Yes | QMessageBox::No;
    if (ShowMessageBox(pergunta) == QMessageBox::Yes)
        return true;
    // Abort raises the silent exception, so nothing is returned past this point and the operation
    // ends without a second message.
    Abort();
}

// False lets Repetir finish; true makes it run the call again. A failure that is not to be
// repeated leaves through the exceptions of PerguntarOuFalhar, so code placed after a Repetir runs
// only when the command was accepted.
bool TDarumaEcf::ChecarComRepeticao(const QString& operacao, int retorno)
{
    // Only these negative codes are explained by the return code itself. -1 and -12 go on with
    // zero and the positive codes, and the status of the last command decides about them below.
    if (retorno < 0 && retorno != -1 && retorno != -12) {
        TBufferEcf erro(300);
        Daruma.eInterpretarRetorno_ECF_Daruma(retorno, erro.Dados());
        const QString texto = Trim(erro.Texto());
        // Nobody could answer with the keyboard locked.
        if (ModoTEF)
            SairModoTEF();
        return PerguntarOuFalhar(
            Format(QStringLiteral("Ocorreu um erro ao tentar %s:\r\n%s\r\nDeseja tentar novamente?"), {operacao, texto}),
            texto, retorno);
    }

    // Both start at zero, so a status read that writes nothing counts as neither error nor
    // warning. The status is read before DoVerificarLigada, which makes library calls of its own.
    int codigoErro = 0;
    int aviso = 0;
    Daruma.rStatusUltimoCmdInt_ECF_Daruma(&codigoErro, &aviso);
    // Tested before codigoErro, so a printer that is off is reported as such even when the status
    // holds no error.
    if (!DoVerificarLigada()) {
        if (ModoTEF)
            SairModoTEF();
        return PerguntarOuFalhar(QStringLiteral("A impressora fiscal está desligada. Deseja tentar novamente?"),
                                 QStringLiteral("Impressora Desligada"), retorno);
    }
    // Values 0 and 1 are not shown, nor is any warning during TEF mode, when nobody could close
    // the box. A warning does not change the outcome: with codigoErro at zero the command still
    // passes.
    if (ExibirAvisos && !ModoTEF && aviso > 1) {
        TBufferEcf textoAviso(300);
        Daruma.eInterpretarAviso_ECF_Daruma(aviso, textoAviso.Dados());
        TMessageRequest mensagem;
        mensagem.Title = QStringLiteral("Aviso ECF");
        mensagem.Text = Format(QStringLiteral("Atenção! Foi retornado este aviso da Impressora Fiscal ao tentar %s: \"%s\""),
                               {operacao, Trim(textoAviso.Texto())});
        mensagem.Icon = QMessageBox::Warning;
        mensagem.Buttons = QMessageBox::Ok;
        ShowMessageBox(mensagem);
    }
    if (codigoErro == 0)
        return false;

    SairModoTEF();
    TBufferEcf erro(300);
    Daruma.eInterpretarErro_ECF_Daruma(codigoErro, erro.Dados());
    const QString texto = Trim(erro.Texto());
    return PerguntarOuFalhar(
        Format(QStringLiteral("Ocorreu um erro ao tentar %s:\r\n%s\r\nDeseja tentar novamente?"), {operacao, texto}),
        texto, retorno);
}

// Applies the same return code rule as ChecarComRepeticao, but has no dialog, no warning and no
// power test: a failure always becomes EECFError. It suits reads made once, such as
// DoLerAliquotas. The code in the exception is retorno in both cases; codigoErro only reaches the
// caller through the interpreted text.
void TDarumaEcf::Checar(int retorno)
{
    // A refused call wrote nothing: its zeros must not pass for data.
    if (retorno < 0 && retorno != -1 && retorno != -12) {
        TBufferEcf erro(300);
        Daruma.eInterpretarRetorno_ECF_Daruma(retorno, erro.Dados());
        if (ModoTEF)
            SairModoTEF();
        throw EECFError(retorno, Trim(erro.Texto()));
    }
    int codigoErro = 0;
    int aviso = 0;
    Daruma.rStatusUltimoCmdInt_ECF_Daruma(&codigoErro, &aviso);
    if (codigoErro == 0)
        return;
    SairModoTEF();
    TBufferEcf erro(200);
    Daruma.eInterpretarErro_ECF_Daruma(codigoErro, erro.Dados());
    throw EECFError(retorno, erro.Texto());
}

// Opens nothing by itself: the port is handed over as a setting of the library, so
// DoFecharPortaSerial has nothing to close.
void TDarumaEcf::DoAbrirPortaSerial(const QString& porta)
{
    Daruma.regAlterarValor_Daruma("ECF/ArredondarTruncar", "T");
    Daruma.regAlterarValor_Daruma("ECF/PortaSerial", TextoEcf(porta).constData());
}

void TDarumaEcf::DoFecharPortaSerial()
{
}

// Without a consumer the coupon is still opened, with three empty texts. The COO is read only
// after the opening has passed, so it belongs to the new coupon; when the opening ends in an
// exception, coo keeps its former value.
void TDarumaEcf::DoAbrirCupom(const IDadosConsumidorPtr& consumidor, QString& coo)
{
    const QString cpf = consumidor ? consumidor->CPF() : QString();
    const QString nome = consumidor ? consumidor->Nome() : QString();
    const QString endereco = consumidor ? consumidor->Endereco() : QString();
    LogDebug(QStringLiteral("[DARUMA] Abrir Cupom. Dados Consumidor: CPF: %s; NOME: %s; END=%s;"), cpf, nome, endereco);
    Repetir(QStringLiteral("Abrir o Cupom Fiscal"), [&] {
        // The TextoEcf temporaries live until the end of the whole call expression, so their
        // pointers hold while the library reads them. Storing constData() in a variable first
        // would leave it dangling.
        return Daruma.iCFAbrir_ECF_Daruma(TextoEcf(cpf).constData(), TextoEcf(nome.left(kNomeConsumidor)).constData(),
                                          TextoEcf(endereco).constData());
    });
    ObterNumeroCOO(coo);
}

namespace {

// The range 0 to 99 is built by hand, 7 giving "07"; other numbers go through Format and may be
// longer, 123 giving "123".
QString DoisDigitos(int numero)
{
    if (numero < 0 || numero > 99)
        return Format(QStringLiteral("%.2d"), {numero});
    const QChar digitos[2] = {QChar(u'0' + numero / 10), QChar(u'0' + numero % 10)};
    return QString(digitos, 2);
}

// With the rate "03", ttICMS sends "03" and ttISS sends "S03". The other three have fixed codes
// and ignore the rate. An unknown value gives an empty string.
QString TributacaoDaruma(TTributacaoItem tributacao, const QString& aliquota)
{
    switch (tributacao) {
    case ttICMS:
        return aliquota;
    case ttNaoIncidencia:
        return QStringLiteral("NN");
    case ttIsento:
        return QStringLiteral("II");
    case ttSubstituicao:
        return QStringLiteral("FF");
    case ttISS:
        return QStringLiteral("S") + aliquota;
    }
    return QString();
}

}  // namespace

// Only turns the numeric rate into its two-digit text, 3 becoming "03"; the price check and the
// sale itself are in DoVenderItemCodAliquota.
void TDarumaEcf::DoVenderItem(const QString& codigo, const QString& descricao, TTributacaoItem tributacao,
                              int aliquota, double quantidade, const QString& unidade, double precoUnitario,
                              TDescontoAcrescimo tipoDescontoAcrescimo, double valorDescontoAcrescimo, bool opcao)
{
    DoVenderItemCodAliquota(codigo, descricao, tributacao, DoisDigitos(aliquota), quantidade,
                            unidade, precoUnitario, tipoDescontoAcrescimo, valorDescontoAcrescimo, opcao);
}

// The tax and discount codes do not change between attempts and are worked out once; the texts
// handed to the library are rebuilt in the lambda. The last flag has no effect in this driver.
void TDarumaEcf::DoVenderItemCodAliquota(const QString& codigo, const QString& descricao,
                                         TTributacaoItem tributacao, const QString& aliquota, double quantidade,
                                         const QString& unidade, double precoUnitario,
                                         TDescontoAcrescimo tipoDescontoAcrescimo, double valorDescontoAcrescimo,
                                         bool)
{
    // Refused before anything reaches the printer. The margin of 0.0001 absorbs floating-point
    // noise at the limits: 99999.99 passes, 99999.99995 does not.
    if (precoUnitario < -0.0001 || precoUnitario >= 100000 - 0.0001)
        throw EArgumentoInvalido(QStringLiteral("Valor unitário fora da faixa 0,01 .. 99.999,99"));
    const QString tt = TributacaoDaruma(tributacao, aliquota);
    const QString tipo = TipoDescontoAcrescimo(tipoDescontoAcrescimo);
    // The test spares the padding and number formatting of each item sold while the debug log is
    // off.
    if (DebugAtivo())
        LogDebug(QStringLiteral("[DARUMA] Registrando item na ECF: COD=%s; DES=%s; TT=%s; QTD=%s; UND=%s; VR=%s; DV=%s"),
                 TString::PadLeft(codigo, 14), TString::PadRight(descricao, 29), tt, DecimalEcf(quantidade, 3),
                 TString::PadRight(unidade, 2), DecimalEcf(precoUnitario, 2), DecimalEcf(valorDescontoAcrescimo, 2));
    Repetir(QStringLiteral("Vender Item"), [&] {
        // Holds the texts behind the pointers below, so it must outlive the library call. Declared
        // inside the lambda, it starts anew with every attempt.
        TTextosEcf t;
        const char* tt8 = t.Texto(tt);
        const char* qtd = t.Decimal(quantidade, 3);
        const char* vr = t.Decimal(precoUnitario, 2);
        const char* tipo8 = t.Texto(tipo);
        const char* dv = t.Decimal(valorDescontoAcrescimo, 2);
        // The flag true pads on the left, as PadLeft does in the log line; false pads on the
        // right.
        const char* cod8 = t.Alinhado(codigo, 14, true);
        // The unit in two characters: blank-padded when shorter, its first two otherwise.
        const char* und8 = t.Alinhado(unidade, 2, false);
        const char* des8 = t.Alinhado(descricao, 29, false);
        // The unit goes before the description. All eight arguments are plain character pointers,
        // so the compiler would not notice two of them swapped.
        return Daruma.iCFVender_ECF_Daruma(tt8, qtd, vr, tipo8, dv, cod8, und8, des8);
    });
}

// The item number goes without padding, 7 as "7", whereas DoDescontoAcrescimoItem sends it as
// "007".
void TDarumaEcf::DoCancelarItem(int item)
{
    Repetir(QStringLiteral("Cancelar o item"),
            [&] { return Daruma.iCFCancelarItem_ECF_Daruma(TextoEcf(IntToStr(item)).constData()); });
}

void TDarumaEcf::DoCancelarCupom()
{
    LogDebug(QStringLiteral("[DARUMA] Cancelando cupom"));
    Repetir(QStringLiteral("Cancelar o cupom"), [&] { return Daruma.iCFCancelar_ECF_Daruma(); });
}

// Only the last four texts reach the library; the first three are there for the common signature.
void TDarumaEcf::DoEstornarVinculado(const QString&, const QString&, const QString&, const QString& texto4,
                                     const QString& texto5, const QString& texto6, const QString& texto7)
{
    Repetir(QStringLiteral("Estorno de cupom nao fiscal vinculado posterior"), [&] {
        return Daruma.iCCDEstornar_ECF_Daruma(TextoEcf(texto4).constData(), TextoEcf(texto5).constData(),
                                              TextoEcf(texto6).constData(), TextoEcf(texto7).constData());
    });
}

// A type outside the enumeration returns before any library call. Discount and surcharge have
// separate entries taking the same three arguments, and the sign text is sent to both. The value
// goes through ValorEcf, not through the truncation used for totals and payments.
void TDarumaEcf::DoDescontoAcrescimoItem(int item, TDescontoAcrescimo tipo, double valor)
{
    if (!TipoValido(tipo))
        return;
    const QString numero = Format(QStringLiteral("%.3d"), {item});
    const QString sinal = TipoDescontoAcrescimo(tipo);
    const QString texto = ValorEcf(valor);
    const bool desconto = tipo == daDescontoValor || tipo == daDescontoPercentual;
    // Refused like any other coupon command, not passed over.
    Repetir(QStringLiteral("Aplicar acresc/desconto no item"), [&] {
        // Named so that both branches of the choice can share them, and built inside the lambda so
        // that a repeated attempt gets its own buffers.
        const QByteArray a = TextoEcf(numero), b = TextoEcf(sinal), c = TextoEcf(texto);
        return desconto ? Daruma.iCFLancarDescontoItem_ECF_Daruma(a.constData(), b.constData(), c.constData())
                        : Daruma.iCFLancarAcrescimoItem_ECF_Daruma(a.constData(), b.constData(), c.constData());
    });
}

// The amount is cut to cents, so a payment never goes out above the value given: 25.509 is sent as
// 25.50. The third text is not used.
void TDarumaEcf::DoEfetuarPagamento(const QString& formaPgto, double valor, const QString&)
{
    const QString texto = ValorTruncadoEcf(valor);
    LogDebug(QStringLiteral("[DARUMA] Efetuando pagamento. FP=%s; VR=%s"), formaPgto, texto);
    Repetir(QStringLiteral("Efetuar Pgto"), [&] {
        return Daruma.iCFEfetuarPagamentoFormatado_ECF_Daruma(TextoEcf(formaPgto).constData(),
                                                             TextoEcf(texto).constData());
    });
}

// With a type outside the enumeration nothing is sent and nothing is raised, so the coupon stays
// as it was. For the four valid types the sign and the truncated value always go together, also
// when the value is zero.
void TDarumaEcf::DoTotalizarCupom(TDescontoAcrescimo tipo, double valor)
{
    if (!TipoValido(tipo))
        return;
    const QString sinal = TipoDescontoAcrescimo(tipo);
    const QString texto = ValorTruncadoEcf(valor);
    Repetir(QStringLiteral("Totalizar o Cupom"), [&] {
        return Daruma.iCFTotalizarCupom_ECF_Daruma(TextoEcf(sinal).constData(), TextoEcf(texto).constData());
    });
}

void TDarumaEcf::DoFecharCupom(const QString& mensagem)
{
    LogDebug(QStringLiteral("[DARUMA] Fechando Cupom"));
    Repetir(QStringLiteral("Fechar o Cupom"),
            [&] { return Daruma.iCFEncerrar_ECF_Daruma("0", TextoEcf(mensagem).constData()); });
}

// The amount is truncated as in DoEfetuarPagamento, so a reversal matches the payment that was
// sent for the same value. The null pointer fills the last argument: no text goes with the
// reversal.
void TDarumaEcf::DoEstornarPagamento(const QString& formaOrigem, const QString& formaDestino, double valor)
{
    const QString texto = ValorTruncadoEcf(valor);
    Repetir(QStringLiteral("Estornando Pgto"), [&] {
        return Daruma.iEstornarPagamento_ECF_Daruma(TextoEcf(formaOrigem).constData(),
                                                    TextoEcf(formaDestino).constData(), TextoEcf(texto).constData(),
                                                    nullptr);
    });
}

// The two routes are separate library entries, and each has its own description so that the error
// question names the one that failed.
void TDarumaEcf::DoLeituraX(bool viaSerial)
{
    if (viaSerial)
        Repetir(QStringLiteral("Efetuar Leitura X Via Serial"), [] { return Daruma.rLeituraX_ECF_Daruma(); });
    else
        Repetir(QStringLiteral("Efetuar Leitura X"), [] { return Daruma.iLeituraX_ECF_Daruma(); });
}

void TDarumaEcf::DoReducaoZ()
{
    // The moment goes again with every attempt.
    Repetir(QStringLiteral("Fazer a Redução Z"), [] {
        // In this format nn stands for the minutes, since mm is the month: 14:07:09 goes as
        // "140709".
        const QDateTime agora = PrintingDeviceNow();
        return Daruma.iReducaoZ_ECF_Daruma(TextoEcf(FormatDateTime(QStringLiteral("ddmmyy"), agora)).constData(),
                                           TextoEcf(FormatDateTime(QStringLiteral("hhnnss"), agora)).constData());
    });
}

// Here the moment belongs to the caller and is fixed before the first attempt, so a repetition
// sends the same date and time, unlike DoReducaoZ, which reads the clock again.
void TDarumaEcf::DoReducaoZAjusteRelogio(const QDateTime& dataHora)
{
    const QByteArray data = TextoEcf(FormatDateTime(QStringLiteral("ddmmyy"), dataHora));
    const QByteArray hora = TextoEcf(FormatDateTime(QStringLiteral("hhnnss"), dataHora));
    Repetir(QStringLiteral("Fazer a Redução Z com ajuste do relógio"), [&] {
        const QByteArray d = data, h = hora;
        return Daruma.iReducaoZ_ECF_Daruma(d.constData(), h.constData());
    });
}

void TDarumaEcf::DoLeituraMFData(bool completa, bool viaSerial, const QDateTime& dataInicial,
                                 const QDateTime& dataFinal)
{
    // The read itself has no argument for complete or simplified, so the setting has to be written
    // before it. It is written on every read, because the value left by an earlier one could be
    // the opposite.
    Daruma.regAlterarValor_Daruma("ECF\\LMFCompleta", completa ? "1" : "0");
    const QString inicio = FormatDateTime(QStringLiteral("dd/mm/yyyy"), dataInicial);
    const QString fim = FormatDateTime(QStringLiteral("dd/mm/yyyy"), dataFinal);
    Repetir(viaSerial ? QStringLiteral("Efetuar Leitura MF por Data Via Serial")
                      : QStringLiteral("Efetuar Leitura MF por Data"),
            [&] {
                const QByteArray a = TextoEcf(inicio), b = TextoEcf(fim);
                return viaSerial ? Daruma.iMFLerSerial_ECF_Daruma(a.constData(), b.constData())
                                 : Daruma.iMFLer_ECF_Daruma(a.constData(), b.constData());
            });
}

// Uses the same two library entries as DoLeituraMFData, with reduction numbers in place of dates.
// The numbers go as the caller wrote them, without padding.
void TDarumaEcf::DoLeituraMFReducao(const QString& reducaoInicial, const QString& reducaoFinal, bool completa,
                                    bool viaSerial)
{
    Daruma.regAlterarValor_Daruma("ECF\\LMFCompleta", completa ? "1" : "0");
    Repetir(viaSerial ? QStringLiteral("Efetuar Leitura MF por Redução Via Serial")
                      : QStringLiteral("Efetuar Leitura MF por Redução"),
            [&] {
                const QByteArray a = TextoEcf(reducaoInicial), b = TextoEcf(reducaoFinal);
                return viaSerial ? Daruma.iMFLerSerial_ECF_Daruma(a.constData(), b.constData())
                                 : Daruma.iMFLer_ECF_Daruma(a.constData(), b.constData());
            });
}

// The amount is the first argument and the note the second; a note longer than kTextoLongo loses
// its end.
void TDarumaEcf::DoSangria(double valor, const QString& observacao)
{
    const QString texto = ValorEcf(valor);
    Repetir(QStringLiteral("Fazer Sangria"), [&] {
        return Daruma.iSangria_ECF_Daruma(TextoEcf(texto).constData(), TextoEcf(observacao.left(kTextoLongo)).constData());
    });
}

// The payment method travels in the place that DoSangria uses for the note, under the same length
// limit.
void TDarumaEcf::DoSuprimento(const QString& formaPgto, double valor)
{
    const QString texto = ValorEcf(valor);
    Repetir(QStringLiteral("Fazer Suprimento"), [&] {
        return Daruma.iSuprimento_ECF_Daruma(TextoEcf(texto).constData(), TextoEcf(formaPgto.left(kTextoLongo)).constData());
    });
}

// The library takes the report's index as two digits: 1 goes as "01".
void TDarumaEcf::DoAbrirRelatorioGerencial(int indice)
{
    const QString texto = Format(QStringLiteral("%.2d"), {indice});
    Repetir(QStringLiteral("Abrir Relatório Gerencial"),
            [&] { return Daruma.iRGAbrir_ECF_Daruma(TextoEcf(texto).constData()); });
}

// Makes one library call: whatever lies past the first kTextoLongo characters is not sent, so a
// longer report has to come in several blocks.
void TDarumaEcf::DoImprimirTextoGerencial(const QString& texto)
{
    Repetir(QStringLiteral("Imprimir o Relatório Gerencial"),
            [&] { return Daruma.iRGImprimirTexto_ECF_Daruma(TextoEcf(texto.left(kTextoLongo)).constData()); });
}

void TDarumaEcf::DoFecharRelatorioGerencial()
{
    LogDebug(QStringLiteral("[DARUMA] Fechando Relatório Gerencial"));
    Repetir(QStringLiteral("Fechar o Relatório Gerencial"), [] { return Daruma.iRGFechar_ECF_Daruma(); });
}

// The number of instalments goes as two digits, 3 as "03". The library takes the COO before the
// amount, the reverse of this method's own parameters.
void TDarumaEcf::DoAbrirVinculado(const QString& formaPgto, int numeroParcelas, double valor, const QString& coo)
{
    LogDebug(QStringLiteral("[DARUMA] Abrir Comprovante Não-Fiscal Vinculado. FP = %s; NP = %d; VR = %.2n; COO = %s"),
             formaPgto, numeroParcelas, valor, coo);
    const QString parcelas = Format(QStringLiteral("%.2d"), {numeroParcelas});
    const QString texto = ValorEcf(valor);
    Repetir(QStringLiteral("Abrir Comprovante Não-Fiscal Vinculado"), [&] {
        return Daruma.iCCDAbrirSimplificado_ECF_Daruma(TextoEcf(formaPgto).constData(), TextoEcf(parcelas).constData(),
                                                       TextoEcf(coo).constData(), TextoEcf(texto).constData());
    });
}

void TDarumaEcf::DoImprimirTextoVinculado(const QString& texto)
{
    LogDebug(QStringLiteral("[DARUMA] Imprimindo Comprovante NF. Texto = %s"), texto);
    Repetir(QStringLiteral("Imprimir Comprovante Não-Fiscal Vinculado"),
            [&] { return Daruma.iCCDImprimirTexto_ECF_Daruma(TextoEcf(texto).constData()); });
}

void TDarumaEcf::DoFecharVinculado()
{
    LogDebug(QStringLiteral("[DARUMA] Fechando Comprovante Não-Fiscal Vinculado"));
    Repetir(QStringLiteral("Fechar Comprovante Não-Fiscal Vinculado"), [] { return Daruma.iCCDFechar_ECF_Daruma(); });
}

void TDarumaEcf::DoSegundaViaVinculado()
{
    Repetir(QStringLiteral("Imprimir 2ª Via Comprovante Não-Fiscal Vinculado"),
            [] { return Daruma.iCCDSegundaVia_ECF_Daruma(); });
}

void TDarumaEcf::DoAbrirRecebimentoNaoFiscal(const QString& cpf, const QString& nome, const QString& endereco)
{
    Repetir(QStringLiteral("Abre Recebimento Não-Fiscal MFD"), [&] {
        return Daruma.iCNFAbrir_ECF_Daruma(TextoEcf(cpf).constData(), TextoEcf(nome).constData(),
                                           TextoEcf(endereco).constData());
    });
}

// The receipt's index goes as two digits, 2 as "02", and the amount is cut to cents.
void TDarumaEcf::DoEfetuarRecebimentoNaoFiscal(int indice, double valor)
{
    const QString numero = Format(QStringLiteral("%.2d"), {indice});
    const QString texto = ValorTruncadoEcf(valor);
    LogDebug(QStringLiteral("[DARUMA] Efetuando Recebimento Não-Fiscal MFD. IND = %s; VR = %s"), numero, texto);
    Repetir(QStringLiteral("Efetua Recebimento Não-Fiscal MFD"), [&] {
        return Daruma.iCNFReceberSemDesc_ECF_Daruma(TextoEcf(numero).constData(), TextoEcf(texto).constData());
    });
}

// The receipt is totalled by the same library entry as a coupon in DoTotalizarCupom. An invalid
// type leaves only the log line behind: nothing is sent.
void TDarumaEcf::DoIniciarFechamentoRecebimento(TDescontoAcrescimo tipo, double valor)
{
    LogDebug(QStringLiteral("[DARUMA] Iniciando Fechamento de Recebimento Não-Fiscal"));
    if (!TipoValido(tipo))
        return;
    const QString sinal = TipoDescontoAcrescimo(tipo);
    const QString texto = ValorTruncadoEcf(valor);
    Repetir(QStringLiteral("Inicia Fechamento Recebimento"), [&] {
        return Daruma.iCFTotalizarCupom_ECF_Daruma(TextoEcf(sinal).constData(), TextoEcf(texto).constData());
    });
}

// The message goes along with the payment in the same call; the last text is not used.
void TDarumaEcf::DoEfetuarPagamentoRecebimento(const QString& formaPgto, double valor, const QString& mensagem,
                                               const QString&)
{
    const QString texto = ValorTruncadoEcf(valor);
    LogDebug(QStringLiteral("[DARUMA] Efetuando pagamento. FP=%s; VR=%s; MSG=%s"), formaPgto, texto, mensagem);
    Repetir(QStringLiteral("Efetuar Pgto"), [&] {
        return Daruma.iCNFEfetuarPagamento_ECF_Daruma(TextoEcf(formaPgto).constData(), TextoEcf(texto).constData(),
                                                      TextoEcf(mensagem).constData());
    });
}

void TDarumaEcf::DoFecharRecebimento(const QString& mensagem)
{
    LogDebug(QStringLiteral("[DARUMA] Fechando Recebimento"));
    Repetir(QStringLiteral("Fecha Recebimento Não-Fiscal MFD"),
            [&] { return Daruma.iCNFEncerrar_ECF_Daruma(TextoEcf(mensagem).constData()); });
}

// The library call takes no arguments, so the three texts play no part.
void TDarumaEcf::DoCancelarRecebimento(const QString&, const QString&, const QString&)
{
    LogDebug(QStringLiteral("[DARUMA] Cancelando Recebimento Não-Fiscal"));
    Repetir(QStringLiteral("Cancela Recebimento Não-Fiscal MFD"), [] { return Daruma.iCNFCancelar_ECF_Daruma(); });
}

void TDarumaEcf::DoAbrirGaveta()
{
    Repetir(QStringLiteral("Abrir Gaveta"), [] { return Daruma.eAbrirGaveta_ECF_Daruma(); });
}

// Only the value 1 counts as open. The state starts at zero, so a call that passes without writing
// it reads as closed.
bool TDarumaEcf::DoVerificarGavetaAberta()
{
    int estado = 0;
    Repetir(QStringLiteral("Verificar o estado da gaveta"), [&] { return Daruma.rStatusGaveta_ECF_Daruma(&estado); });
    return estado == 1;
}

void TDarumaEcf::DoAcionarGuilhotina()
{
    LogDebug(QStringLiteral("[DARUMA] Acionando Guilhotina"));
    Repetir(QStringLiteral("Acionar a Guilhotina"), [] { return Daruma.eAcionarGuilhotina_ECF_Daruma("1"); });
}

// The descriptions go in one text, and the last argument tells the library which separator splits
// it: "Dinheiro" and "Cheque" become "Dinheiro|Cheque". A description must not contain the bar
// itself, or it would be split in two.
void TDarumaEcf::DoProgramarFormasPgto(const TFormasPgtoEcfArray& formas)
{
    QStringList nomes;
    for (const TFormasPgtoEcf& forma : formas)
        nomes << forma.Descricao;
    const QString juntos = nomes.join(u'|');
    Repetir(QStringLiteral("Cadastrar Forma de Pgto"),
            [&] { return Daruma.confCadastrar_ECF_Daruma("FPGTO", TextoEcf(juntos).constData(), "|"); });
}

void TDarumaEcf::DoProgramarLinhasEntreCupons(int)
{
}

// The X reading comes first, and the supply follows only if it passed. An opening value of zero,
// or below the margin, records no supply. Both go through the public operations of the base class,
// not straight to the Do methods.
void TDarumaEcf::DoAbrirDia(const QString& formaPgto, double valor)
{
    LeituraX(false);
    if (valor > 0.0001)
        Suprimento(formaPgto, valor);
}

// The base class enters the mode first and the keyboard is locked after it; DoSairModoTEF undoes
// the two steps in the opposite order.
void TDarumaEcf::DoEntrarModoTEF()
{
    TCustomECF::DoEntrarModoTEF();
    LogDebug(QStringLiteral("[DARUMA] Entrando no modo TEF..."));
    Daruma.eTEF_TravarTeclado_ECF_Daruma(1);
}

// The library's answer is not judged here: ChecarComRepeticao and Checar leave TEF mode themselves
// on an error, so judging this call could lead back into this method.
void TDarumaEcf::DoSairModoTEF()
{
    LogDebug(QStringLiteral("[DARUMA] Saindo do modo TEF..."));
    Daruma.eTEF_TravarTeclado_ECF_Daruma(0);
    TCustomECF::DoSairModoTEF();
}

void TDarumaEcf::DoDownloadSB()
{
}

void TDarumaEcf::DoDownloadMF(const QString& arquivo)
{
    Repetir(QStringLiteral("Fazer o download do arquivo MF"),
            [&] { return Daruma.rEfetuarDownloadMF_ECF_Daruma(TextoEcf(arquivo).constData()); });
}

void TDarumaEcf::DoGerarIdentificacaoPAFECF(const QVariantList&)
{
}

// Both values are written as settings of the library, as text; the port uses the same key as in
// DoAbrirPortaSerial.
void TDarumaEcf::DoConfigurarPortaSerial(const QString& porta, const QString& velocidade)
{
    Daruma.regAlterarValor_Daruma("ECF/PortaSerial", TextoEcf(porta).constData());
    Daruma.regAlterarValor_Daruma("ECF/Velocidade", TextoEcf(velocidade).constData());
}

int TDarumaEcf::DoObterCodigoFabricante()
{
    return 13;
}

void TDarumaEcf::DoObterNomeFabricante(QString& nome)
{
    nome = QStringLiteral("Daruma");
}

void TDarumaEcf::DoObterDescricaoDriver(QString& descricao)
{
    descricao = QStringLiteral("Daruma");
}
