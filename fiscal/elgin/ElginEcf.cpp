/*
 * Drives an Elgin fiscal printer through the entries of Elgin.dll. Each operation turns its
 * arguments into the texts the entry expects, calls the entry, and turns filled buffers back into
 * strings, dates, amounts or flags. The table of entries is shared by all driver objects and bound
 * through a shared load that the constructor enters and the destructor leaves, so no entry may be
 * called before a driver exists. Most calls are handed to Repetir as a lambda, so that the call
 * itself can be made again; others are made once and only their return code goes to the checker.
 * The checker reads printer status and driver state back through TFonte.
 */
#include "fiscal/elgin/ElginEcf.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

#include "core/errors/Errors.h"
#include "core/logger/ProgramFolder.h"
#include "core/text/CharSet.h"
#include "core/text/TString.h"
#include "fiscal/elgin/ElginEntradas.h"
#include "fiscal/framework/BibliotecaEcf.h"
#include "fiscal/framework/ECFError.h"
#include "fiscal/framework/EcfFramework.h"
#include "fiscal/framework/TextosEcf.h"
#include "fiscal/retorno/FlagsBiblioteca.h"
#include "fiscal/retorno/LeitorUltimaRZ.h"
#include "platform/ini/Cp1252.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/WorkstationSeam.h"

namespace {

// The entries bound by the first instance, shared by all.
TEntradasElgin Elgin;

// The function-local static builds the library object on first use, so it does not depend on the
// order in which globals are initialised.
TBibliotecaEcf& ElginDll()
{
    static TBibliotecaEcf biblioteca(QStringLiteral("Elgin.dll"));
    return biblioteca;
}

TCargaCompartilhada& Carga()
{
    // The first lambda loads and binds, the second releases. Loading has to come before Vincular,
    // because the addresses put into the table come from the loaded library.
    static TCargaCompartilhada carga(
        [] {
            ElginDll().Carregar();
            ElginDll().Vincular(Elgin.Tabela());
        },
        [] { ElginDll().Liberar(); });
    return carga;
}

// Every value other than the two surcharges yields "D", even one outside the enumeration. Methods
// that may receive such a value therefore test TipoConhecido before they rely on the sign.
const char* Sinal(TDescontoAcrescimo tipo)
{
    return tipo == daAcrescimoValor || tipo == daAcrescimoPercentual ? "A" : "D";
}

// Percentages give "%", everything else "$". Together with Sinal, a surcharge of 10 percent
// becomes the pair "A" and "%", and a discount by amount becomes "D" and "$".
const char* Modo(TDescontoAcrescimo tipo)
{
    return tipo == daDescontoPercentual || tipo == daAcrescimoPercentual ? "%" : "$";
}

// The comparison relies on daAcrescimoPercentual being the last valid value of the enumeration; a
// type added after it would be treated as unknown here.
bool TipoConhecido(TDescontoAcrescimo tipo)
{
    return tipo <= daAcrescimoPercentual;
}

// "%.2d": at least two digits.
QString DoisDigitos(int valor)
{
    // 7 becomes "07", 12 stays "12" and 123 keeps its three digits. Negative numbers take the
    // Format path because rightJustified counts the minus sign as a character and would leave -5
    // as "-5".
    return valor >= 0 ? QString::number(valor).rightJustified(2, u'0') : Format(QStringLiteral("%.2d"), {valor});
}

// Checks the index itself so that a short answer from the printer ends in an EListError the
// program can catch. The result is a reference into the list, so it must be used while that list
// still exists.
const QString& Peca(const QStringList& pecas, int indice)
{
    if (indice < 0 || indice >= pecas.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(indice));
    return pecas.at(indice);
}

// For dates whose absence is acceptable: text that cannot be read as a date and time gives
// DataZeroEcf() instead of an exception. Readers that need a real date call StrToDateTime
// directly.
QDateTime DataHoraOuZero(const QString& texto)
{
    QDateTime resultado;
    return TryStrToDateTime(texto, resultado) ? resultado : DataZeroEcf();
}

QString Data(const QString& formato, const QDateTime& data)
{
    return FormatDateTime(formato, data);
}

// The whole buffer, its NULs kept as characters.
QString BufferInteiro(const TBufferEcf& buffer)
{
    // The bytes are converted piece by piece between the NULs and then joined with NUL characters
    // again, so "AB", NUL, "CD" comes out as a string of five characters.
    QStringList partes;
    for (const QByteArray& parte : buffer.Bytes().split('\0'))
        partes << Cp1252ToString(parte);
    return partes.join(QChar(0));
}

QString ArquivoDownload()
{
    // Both mirror methods use this one path twice: first as the target of the download, then as
    // the input of the formatting step.
    return QDir(ProgramFolder()).filePath(QStringLiteral("download.mfd"));
}

// The constant exists for its initialiser, which registers the driver class while the program's
// globals are being set up. Nothing reads the value; removing it would remove the registration.
const bool registrado = [] {
    GetEcfFramework()->RegisterEcfClass(EcfClassOf<TElginEcf>(QStringLiteral("TElginEcf")));
    return true;
}();

}  // namespace

// The driver's side of the checks: the status entries of Elgin.dll, its last error and the
// driver's own state.
class TElginEcf::TFonte : public IFonteStatus, public IFonteUltimaRZ {
public:
    explicit TFonte(TElginEcf& ecf) : ecf_(ecf) {}

    // The shorter entry has no third status byte, so without the extended return st3 keeps
    // whatever the caller put into it.
    void LerStatus(bool estendido, int& ack, int& st1, int& st2, int& st3) override
    {
        if (estendido)
            Elgin.Elgin_VerificaEstadoImpressoraMFD(&ack, &st1, &st2, &st3);
        else
            Elgin.Elgin_VerificaEstadoImpressora(&ack, &st1, &st2);
    }
    void LerUltimoErro(int& codigo, QString& texto) override
    {
        TBufferEcf buffer(250);
        // The code is cleared before the call, so an entry that writes nothing reports no error.
        // The text is passed on only with a positive code; otherwise the caller gets an empty
        // string.
        codigo = 0;
        Elgin.Elgin_RetornoImpressora(&codigo, buffer.Dados());
        texto = codigo > 0 ? buffer.Texto() : QString();
    }
    // These answers are read from the driver at the moment of the question, so a change to
    // PerguntarRepetir or ModoTEF takes effect at the next check without telling the checker.
    bool PerguntarRepetir() const override { return ecf_.PerguntarRepetir; }
    bool ModoTEF() const override { return ecf_.ModoTEF; }
    void SairModoTEF() override { ecf_.SairModoTEF(); }

    // Like the two readers below, this hands back the raw return code together with the text and
    // judges neither. LerDadosUltimaRZ receives this object along with the checker.
    int DadosUltimaReducaoMFD(QString& registro) override
    {
        TBufferEcf buffer(1278, ' ');
        const int retorno = Elgin.Elgin_DadosUltimaReducaoMFD(buffer.Dados());
        registro = buffer.Texto();
        return retorno;
    }
    int InicioFimCOOsMFD(QString& inicial, QString& final) override
    {
        TBufferEcf primeiro(7, ' '), ultimo(7, ' ');
        const int retorno = Elgin.Elgin_InicioFimCOOsMFD(primeiro.Dados(), ultimo.Dados());
        inicial = primeiro.Texto();
        final = ultimo.Texto();
        return retorno;
    }
    int VerificaIndiceAliquotasIss(QString& indices) override
    {
        TBufferEcf buffer(48, ' ');
        const int retorno = Elgin.Elgin_VerificaIndiceAliquotasIss(buffer.Dados());
        indices = buffer.Texto();
        return retorno;
    }

private:
    // A plain reference is enough because the driver owns this object through fonte_, so the
    // source is destroyed with the driver it points to.
    TElginEcf& ecf_;
};

// The checker is given *fonte_, so fonte_ has to be declared before checador_ in the class:
// members are initialised in declaration order, not in the order written here. If Entrar throws,
// the destructor does not run, so Sair is not called for this object.
TElginEcf::TElginEcf() : fonte_(std::make_unique<TFonte>(*this)), checador_(PerfilElgin(), *fonte_)
{
    Carga().Entrar();
}

TElginEcf::~TElginEcf()
{
    // Balances the Entrar of the constructor. The load is shared, so an extra or a missing Sair
    // would upset the other drivers that use the same entries.
    Carga().Sair();
}

// The file must already exist. A missing one raises EFOpenError, so DoConfigurarPortaSerial stops
// before it writes any setting.
QString TElginEcf::CaminhoIni()
{
    const QString caminho = QDir(ProgramFolder()).filePath(QStringLiteral("elgin.ini"));
    if (!QFileInfo::exists(caminho))
        throw EFOpenError(Format(QStringLiteral("Arquivo %s não encontrado"), {caminho}));
    return caminho;
}

// Receives a return code, not a call: the entry has already run when this method starts, and
// nothing here can run it again. Use Repetir where the printer command itself may be repeated.
void TElginEcf::PerguntarUmaVez(const QString& operacao, int retorno)
{
    checador_.ChecarComRepeticao(operacao, retorno);
}

void TElginEcf::DoAbrirPortaSerial(const QString&)
{
    // No port is passed and the method's own argument is unused; the DLL takes its settings from
    // its initialisation file. Codes -5 and -4 become exceptions, and any other code goes on to
    // the set-up below.
    const int retorno = Elgin.Elgin_AbrePortaSerial();
    if (retorno == -5)
        throw EECFError(QStringLiteral("Erro ao abrir a porta de comunicação"));
    if (retorno == -4)
        throw EECFError(QStringLiteral("O arquivo de inicialização Elgin.ini não foi encontrado"));
    // Turns on the extended return and then reads the status once. RetornoEstendido becomes true
    // only after both calls have come back. The fallback is reached by an exception, not by a
    // return code, and switches off both the DLL and the checker, which must agree on which status
    // entry is used.
    try {
        Elgin.Elgin_HabilitaDesabilitaRetornoEstendidoMFD("1");
        int ack = 0, st1 = 0, st2 = 0;
        Elgin.Elgin_VerificaEstadoImpressora(&ack, &st1, &st2);
        checador_.RetornoEstendido = true;
    } catch (...) {
        Elgin.Elgin_HabilitaDesabilitaRetornoEstendidoMFD("0");
        checador_.RetornoEstendido = false;
    }
}

void TElginEcf::DoFecharPortaSerial()
{
    // Only 1 counts as success; every other code raises the error.
    if (Elgin.Elgin_FechaPortaSerial() != 1)
        throw EECFError(QStringLiteral("Erro tentando liberar a porta"));
}

void TElginEcf::DoAbrirCupom(const IDadosConsumidorPtr& consumidor, QString& coo)
{
    Repetir(QStringLiteral("Abrir o Cupom Fiscal"), [&] {
        // The text holder is created inside the lambda and lives until the entry has returned,
        // which keeps the char pointers valid. Each repetition builds its texts afresh. A null
        // consumer gives three empty texts, and the name is cut to 30 characters.
        TTextosEcf t;
        const char* cpf = t.Texto(consumidor ? consumidor->CPF() : QString());
        const char* nome = t.Texto(consumidor ? consumidor->Nome().left(30) : QString());
        const char* endereco = t.Texto(consumidor ? consumidor->Endereco() : QString());
        return Elgin.Elgin_AbreCupomMFD(cpf, nome, endereco);
    });
    // Read only after the opening call is done, because the number is asked of the printer and not
    // returned by the entry that opens the coupon.
    ObterNumeroCOO(coo);
}

// Common end of both selling methods, which differ only in how they build codigoTributo. It checks
// the price, sells the item and, for a surcharge, follows up with a second printer command.
void TElginEcf::Vender(const QString& codigo, const QString& descricao, const QString& codigoTributo,
                       double quantidade, double precoUnitario, TDescontoAcrescimo tipo, double valor, bool opcao)
{
    // Runs before any printer call, so a refused price leaves the coupon as it was. 0.01 is
    // accepted, while 0.009 and 100000 are refused.
    if (precoUnitario < 0.01 || precoUnitario >= 100000)
        throw EArgumentoInvalido(QStringLiteral("Valor unitário fora da faixa 0,01 .. 99.999,99"));
    // A surcharge goes onto the new item after the sale; only a discount travels with it.
    const bool acrescimo = tipo == daAcrescimoValor || tipo == daAcrescimoPercentual;
    Repetir(QStringLiteral("Vender Item"), [&] {
        TTextosEcf t;
        const char* cod = t.Alinhado(codigo, 13, true);
        const char* desc = t.Texto(descricao);
        const char* tributo = t.Texto(codigoTributo);
        const char* qtd = t.Decimal(quantidade, 3);
        const char* preco = t.Decimal(precoUnitario, 2);
        // For a surcharge the sale carries a zero discount in "$" mode; sending valor here would
        // take off the amount that is meant to be added.
        const char* desconto = t.Decimal(acrescimo ? 0 : valor, 2);
        return Elgin.Elgin_VendeItem(cod, desc, tributo, "F", qtd, opcao ? 3 : 2, preco,
                                     tipo == daDescontoPercentual ? "%" : "$", desconto);
    });
    // The target is ContadorItens + 1 because the counter is expected not to include the item just
    // sold: with 3 items counted, the surcharge goes to item 4. It has its own Repetir, so
    // repeating the surcharge does not sell the item again. A zero surcharge sends nothing.
    if (acrescimo && valor > 0)
        DoDescontoAcrescimoItem(ContadorItens + 1, tipo, valor);
}

// The rate is an index here and is padded to two digits: index 7 gives "07" for ICMS and "S07" for
// ISS. The other three kinds ignore the index and use fixed codes.
void TElginEcf::DoVenderItem(const QString& codigo, const QString& descricao, TTributacaoItem tributacao,
                             int aliquota, double quantidade, const QString&, double precoUnitario,
                             TDescontoAcrescimo tipoDescontoAcrescimo, double valorDescontoAcrescimo, bool opcao)
{
    QString tributo;
    switch (tributacao) {
    case ttICMS: tributo = DoisDigitos(aliquota); break;
    case ttNaoIncidencia: tributo = QStringLiteral("NN"); break;
    case ttIsento: tributo = QStringLiteral("II"); break;
    case ttSubstituicao: tributo = QStringLiteral("FF"); break;
    case ttISS: tributo = u'S' + DoisDigitos(aliquota); break;
    }
    Vender(codigo, descricao, tributo, quantidade, precoUnitario, tipoDescontoAcrescimo, valorDescontoAcrescimo,
           opcao);
}

// Same mapping as DoVenderItem, but the rate code arrives as text and is passed on as it stands.
// It is not padded, so the caller has to supply it in the form the printer expects.
void TElginEcf::DoVenderItemCodAliquota(const QString& codigo, const QString& descricao, TTributacaoItem tributacao,
                                        const QString& aliquota, double quantidade, const QString&,
                                        double precoUnitario, TDescontoAcrescimo tipoDescontoAcrescimo,
                                        double valorDescontoAcrescimo, bool opcao)
{
    QString tributo;
    switch (tributacao) {
    case ttICMS: tributo = aliquota; break;
    case ttNaoIncidencia: tributo = QStringLiteral("NN"); break;
    case ttIsento: tributo = QStringLiteral("II"); break;
    case ttSubstituicao: tributo = QStringLiteral("FF"); break;
    case ttISS: tributo = QStringLiteral("S") + aliquota; break;
    }
    Vender(codigo, descricao, tributo, quantidade, precoUnitario, tipoDescontoAcrescimo, valorDescontoAcrescimo,
           opcao);
}

void TElginEcf::DoCancelarItem(int item)
{
    Repetir(QStringLiteral("Cancelar o item"), [&] {
        // The item number goes out as plain digits, "7" for item 7, whereas
        // DoDescontoAcrescimoItem pads it to "007".
        const QByteArray numero = TextoEcf(IntToStr(item));
        return Elgin.Elgin_CancelaItemGenerico(numero.constData());
    });
}

void TElginEcf::DoCancelarCupom()
{
    Repetir(QStringLiteral("Cancelar o cupom"), [] { return Elgin.Elgin_CancelaCupom(); });
}

void TElginEcf::DoDescontoAcrescimoItem(int item, TDescontoAcrescimo tipo, double valor)
{
    Repetir(QStringLiteral("Aplicar acresc/desconto no item"), [&] {
        // Percentages and amounts share one scale of hundredths. Rounding matters because 0.29 *
        // 100 is slightly below 29 in a double, and cutting it off would give 28.
        const qint64 centesimos = qRound64(valor * 100);
        QString sinal, modo, quantia;
        // 10 percent becomes "1000" and 5 percent "0500", in four digits; an amount of 2.50
        // becomes "00000250", in eight. An unknown type is still sent, with sign, mode and amount
        // left empty.
        if (TipoConhecido(tipo)) {
            sinal = QLatin1String(Sinal(tipo));
            modo = QLatin1String(Modo(tipo));
            quantia = Format(*Modo(tipo) == '%' ? QStringLiteral("%.4d") : QStringLiteral("%.8d"), {centesimos});
        }
        TTextosEcf t;
        return Elgin.Elgin_AcrescimoDescontoItemMFD(t.Texto(Format(QStringLiteral("%.3d"), {item})), t.Texto(sinal),
                                                    t.Texto(modo), t.Texto(quantia));
    });
}

void TElginEcf::DoEfetuarPagamento(const QString& formaPgto, double valor, const QString&)
{
    // The amount is turned into text once, outside the lambda, so every repetition sends the same
    // value.
    const QString quantia = ValorTruncadoEcf(valor);
    Repetir(QStringLiteral("Efetuar Pgto"), [&] {
        TTextosEcf t;
        return Elgin.Elgin_EfetuaFormaPagamento(t.Texto(formaPgto), t.Texto(quantia));
    });
}

void TElginEcf::DoTotalizarCupom(TDescontoAcrescimo tipo, double valor)
{
    // An unknown type ends the method without a printer call. Only the type is tested, so a zero
    // value still goes out: the entry also starts the closing of the coupon, which must happen
    // without a discount too.
    if (!TipoConhecido(tipo))
        return;
    const QString quantia = ValorTruncadoEcf(valor);
    Repetir(QStringLiteral("Totalizar o Cupom"), [&] {
        TTextosEcf t;
        return Elgin.Elgin_IniciaFechamentoCupom(Sinal(tipo), Modo(tipo), t.Texto(quantia));
    });
}

void TElginEcf::DoFecharCupom(const QString& mensagem)
{
    Repetir(QStringLiteral("Fechar o Cupom"), [&] {
        TTextosEcf t;
        return Elgin.Elgin_TerminaFechamentoCupom(t.Texto(mensagem));
    });
}

void TElginEcf::DoEstornarPagamento(const QString& formaOrigem, const QString& formaDestino, double valor)
{
    const QString quantia = ValorTruncadoEcf(valor);
    Repetir(QStringLiteral("Estornar Forma de Pgto"), [&] {
        TTextosEcf t;
        return Elgin.Elgin_EstornoFormasPagamento(t.Texto(formaOrigem), t.Texto(formaDestino), t.Texto(quantia));
    });
}

void TElginEcf::DoLeituraX(bool viaSerial)
{
    if (viaSerial)
        Repetir(QStringLiteral("Efetuar Leitura X Via Serial"), [] { return Elgin.Elgin_LeituraXSerial(); });
    else
        Repetir(QStringLiteral("Efetuar Leitura X"), [] { return Elgin.Elgin_LeituraX(); });
}

void TElginEcf::DoReducaoZ()
{
    // The null pointers mean that no date or time is handed over; DoReducaoZAjusteRelogio uses the
    // same entry with both.
    Repetir(QStringLiteral("Fazer a Redução Z"), [] { return Elgin.Elgin_ReducaoZ(nullptr, nullptr); });
}

void TElginEcf::DoReducaoZAjusteRelogio(const QDateTime& dataHora)
{
    // Date and time are formatted before Repetir, so a repetition sends the original moment and
    // not a later one. In the time format nn stands for the minutes.
    const QByteArray data = TextoEcf(Data(QStringLiteral("dd/mm/yy"), dataHora));
    const QByteArray hora = TextoEcf(Data(QStringLiteral("hh:nn:ss"), dataHora));
    Repetir(QStringLiteral("Fazer a Redução Z com ajuste do relógio"),
            [&] { return Elgin.Elgin_ReducaoZ(data.constData(), hora.constData()); });
}

void TElginEcf::DoLeituraMFData(bool completa, bool viaSerial, const QDateTime& dataInicial,
                                const QDateTime& dataFinal)
{
    const QByteArray inicio = TextoEcf(Data(QStringLiteral("dd/mm/yy"), dataInicial));
    const QByteArray fim = TextoEcf(Data(QStringLiteral("dd/mm/yy"), dataFinal));
    const char* tipo = completa ? "c" : "s";
    // Both entries take the same arguments, so the choice between printing and serial output is
    // made once as a function pointer. The pointer is copied from the shared table, which must be
    // bound by then.
    const auto leitura = viaSerial ? Elgin.Elgin_LeituraMemoriaFiscalSerialData : Elgin.Elgin_LeituraMemoriaFiscalData;
    Repetir(viaSerial ? QStringLiteral("Efetuar Leitura MF por Data Via Serial")
                      : QStringLiteral("Efetuar Leitura MF por Data"),
            [&] { return leitura(inicio.constData(), fim.constData(), tipo); });
}

void TElginEcf::DoLeituraMFReducao(const QString& reducaoInicial, const QString& reducaoFinal, bool completa,
                                   bool viaSerial)
{
    const QByteArray inicio = TextoEcf(reducaoInicial), fim = TextoEcf(reducaoFinal);
    const char* tipo = completa ? "c" : "s";
    // Same selection as in DoLeituraMFData, but the limits are reduction numbers, passed on as the
    // caller wrote them without padding or a check.
    const auto leitura =
        viaSerial ? Elgin.Elgin_LeituraMemoriaFiscalSerialReducao : Elgin.Elgin_LeituraMemoriaFiscalReducao;
    Repetir(viaSerial ? QStringLiteral("Efetuar Leitura MF por Redução Via Serial")
                      : QStringLiteral("Efetuar Leitura MF por Redução"),
            [&] { return leitura(inicio.constData(), fim.constData(), tipo); });
}

void TElginEcf::DoSangria(double valor, const QString&)
{
    // Uses ValorEcf, as DoSuprimento and DoAbrirDia do, whereas payments, totals and receipts use
    // ValorTruncadoEcf. Keep the two apart when moving code between these methods.
    const QByteArray quantia = TextoEcf(ValorEcf(valor));
    Repetir(QStringLiteral("Fazer Sangria"), [&] { return Elgin.Elgin_Sangria(quantia.constData()); });
}

void TElginEcf::DoSuprimento(const QString& formaPgto, double valor)
{
    // The payment form is cut to 16 characters before it is converted to bytes; a longer name is
    // shortened silently.
    const QByteArray quantia = TextoEcf(ValorEcf(valor)), forma = TextoEcf(formaPgto.left(16));
    Repetir(QStringLiteral("Fazer Suprimento"),
            [&] { return Elgin.Elgin_Suprimento(quantia.constData(), forma.constData()); });
}

void TElginEcf::DoAbrirRelatorioGerencial(int indice)
{
    const QByteArray numero = TextoEcf(Format(QStringLiteral("%.2d"), {indice}));
    Repetir(QStringLiteral("Abrir Relatório Gerencial"),
            [&] { return Elgin.Elgin_AbreRelatorioGerencialMFD(numero.constData()); });
}

void TElginEcf::DoImprimirTextoGerencial(const QString& texto)
{
    // Matches opening and closing forms of the listed tags in either case, so "<B>Total</b>"
    // becomes "Total". The static object is built once and reused for each printed text.
    static const QRegularExpression marcadores(QStringLiteral("</?(b|s|e|c|gui)>"),
                                               QRegularExpression::CaseInsensitiveOption);
    // The tags are removed first so that they do not use up the 618 characters; text beyond that
    // limit is dropped. The copy is needed because remove changes the string in place and texto is
    // const.
    const QByteArray bytes = TextoEcf(QString(texto).remove(marcadores).left(618));
    Repetir(QStringLiteral("Imprimir o Relatório Gerencial"),
            [&] { return Elgin.Elgin_UsaRelatorioGerencialMFD(bytes.constData()); });
}

void TElginEcf::DoFecharRelatorioGerencial()
{
    Repetir(QStringLiteral("Fechar o Relatório Gerencial"), [] { return Elgin.Elgin_FechaRelatorioGerencial(); });
}

void TElginEcf::DoAbrirVinculado(const QString& formaPgto, int, double valor, const QString& coo)
{
    // An amount closer to zero than 0.0001 counts as not given. Amount and COO then both go out
    // empty, even if the caller passed a COO, so the entry never gets one without the other's
    // value.
    const bool semValor = std::fabs(valor) < 0.0001;
    const QByteArray forma = TextoEcf(formaPgto);
    const QByteArray quantia = TextoEcf(semValor ? QString() : ValorTruncadoEcf(valor));
    const QByteArray numero = TextoEcf(semValor ? QString() : coo);
    Repetir(QStringLiteral("Abrir Comprovante Não-Fiscal Vinculado"), [&] {
        return Elgin.Elgin_AbreComprovanteNaoFiscalVinculado(forma.constData(), quantia.constData(),
                                                             numero.constData());
    });
}

void TElginEcf::DoImprimirTextoVinculado(const QString& texto)
{
    const QString operacao = QStringLiteral("Imprimir Comprovante Não-Fiscal Vinculado");
    const QByteArray bytes = TextoEcf(texto);
    // In TEF mode the line is sent once and only its return code is checked, so this method does
    // not print it a second time. Outside TEF mode the whole call can be repeated.
    if (ModoTEF)
        PerguntarUmaVez(operacao, Elgin.Elgin_UsaComprovanteNaoFiscalVinculado(bytes.constData()));
    else
        Repetir(operacao, [&] { return Elgin.Elgin_UsaComprovanteNaoFiscalVinculado(bytes.constData()); });
}

void TElginEcf::DoFecharVinculado()
{
    Repetir(QStringLiteral("Fechar Comprovante Não-Fiscal Vinculado"),
            [] { return Elgin.Elgin_FechaComprovanteNaoFiscalVinculado(); });
}

void TElginEcf::DoSegundaViaVinculado()
{
    const QString operacao = QStringLiteral("Imprimir 2ª Via Comprovante Não-Fiscal Vinculado");
    // Same rule as in DoImprimirTextoVinculado: one attempt in TEF mode, a repeatable call
    // otherwise.
    if (ModoTEF)
        PerguntarUmaVez(operacao, Elgin.Elgin_SegundaViaNaoFiscalVinculadoMFD());
    else
        Repetir(operacao, [] { return Elgin.Elgin_SegundaViaNaoFiscalVinculadoMFD(); });
}

void TElginEcf::DoAbrirRecebimentoNaoFiscal(const QString& cpf, const QString& nome, const QString& endereco)
{
    Repetir(QStringLiteral("Abre Recebimento Não-Fiscal MFD"), [&] {
        TTextosEcf t;
        return Elgin.Elgin_AbreRecebimentoNaoFiscalMFD(t.Texto(cpf), t.Texto(nome), t.Texto(endereco));
    });
}

void TElginEcf::DoEfetuarRecebimentoNaoFiscal(int indice, double valor)
{
    // The index is sent with at least two digits, so 3 becomes "03"; DoAbrirRelatorioGerencial
    // formats its index the same way.
    const QByteArray numero = TextoEcf(Format(QStringLiteral("%.2d"), {indice}));
    const QByteArray quantia = TextoEcf(ValorTruncadoEcf(valor));
    Repetir(QStringLiteral("Efetua Recebimento Não-Fiscal MFD"),
            [&] { return Elgin.Elgin_EfetuaRecebimentoNaoFiscalMFD(numero.constData(), quantia.constData()); });
}

void TElginEcf::DoIniciarFechamentoRecebimento(TDescontoAcrescimo tipo, double valor)
{
    if (!TipoConhecido(tipo))
        return;
    const QByteArray quantia = TextoEcf(ValorTruncadoEcf(valor));
    // The entry has separate places for surcharge and discount. The one that does not apply
    // receives "0": a surcharge sends the amount third and "0" fourth, a discount the other way
    // round.
    const bool acrescimo = *Sinal(tipo) == 'A';
    Repetir(QStringLiteral("Inicia Fechamento Recebimento"), [&] {
        return Elgin.Elgin_IniciaFechamentoRecebimentoNaoFiscalMFD(Sinal(tipo), Modo(tipo),
                                                                  acrescimo ? quantia.constData() : "0",
                                                                  acrescimo ? "0" : quantia.constData());
    });
}

void TElginEcf::DoEfetuarPagamentoRecebimento(const QString& formaPgto, double valor, const QString& mensagem,
                                              const QString& complemento)
{
    const QString quantia = ValorTruncadoEcf(valor);
    Repetir(QStringLiteral("Efetuar Pgto MFD"), [&] {
        TTextosEcf t;
        return Elgin.Elgin_EfetuaFormaPagamentoMFD(t.Texto(formaPgto), t.Texto(quantia), t.Texto(mensagem),
                                                   t.Texto(complemento));
    });
}

void TElginEcf::DoFecharRecebimento(const QString& mensagem)
{
    Repetir(QStringLiteral("Fecha Recebimento Não-Fiscal MFD"), [&] {
        TTextosEcf t;
        return Elgin.Elgin_FechaRecebimentoNaoFiscalMFD(t.Texto(mensagem));
    });
}

void TElginEcf::DoCancelarRecebimento(const QString& cpf, const QString& nome, const QString& endereco)
{
    Repetir(QStringLiteral("Cancela Recebimento Não-Fiscal MFD"), [&] {
        TTextosEcf t;
        return Elgin.Elgin_CancelaRecebimentoNaoFiscalMFD(t.Texto(cpf), t.Texto(nome), t.Texto(endereco));
    });
}

// Reads date and time of the basic software with one call. The caller chooses the buffer size,
// which applies to both buffers and must cover what the entry writes.
void TElginEcf::SoftwareBasico(const QString& operacao, int tamanho, QString& data, QString& hora)
{
    TBufferEcf bData(tamanho, ' '), bHora(tamanho, ' ');
    Repetir(operacao, [&] {
        // Refilling inside the lambda clears what a failed attempt may have left, so the final
        // text comes from the last call alone. The other buffer readers repeat this pattern.
        bData.Preencher(' ');
        bHora.Preencher(' ');
        return Elgin.Elgin_DataHoraSoftwareBasico(bData.Dados(), bHora.Dados());
    });
    data = bData.Texto();
    hora = bHora.Texto();
}

QDateTime TElginEcf::DoObterDataMudancaSBUsuario()
{
    QString data, hora;
    SoftwareBasico(QStringLiteral("Obter a Data da modifição do Software Básico feita pelo usuário"), 6, data, hora);
    // Only the date is used; the time is read because the entry delivers both. Six characters such
    // as "010203" are masked to "01/02/03" before they are parsed.
    return StrToDateTime(MascararEcf(data, QStringLiteral("99/99/99"), u' '));
}

QDateTime TElginEcf::DoObterDataSB()
{
    QString data, hora;
    SoftwareBasico(QStringLiteral("Obter a Data do Software Básico"), 20, data, hora);
    // Date and time are joined before masking, and an unreadable result gives the zero date,
    // unlike DoObterDataMudancaSBUsuario, which parses strictly.
    return DataHoraOuZero(MascararEcf(data + hora, QStringLiteral("00/00/00 00:00:00"), u' '));
}

void TElginEcf::DoObterMFAdicional(QString& mfAdicional)
{
    // The serial number entry fills 21 characters. The last one, at index 20, is the additional MF
    // letter, and DoObterNumeroSerie keeps the 20 before it. If the text is shorter, mid returns
    // an empty string.
    mfAdicional = Ler(QStringLiteral("Obter o MF Adicional"), Elgin.Elgin_NumeroSerie, 21).mid(20, 1);
}

// One entry delivers brand, model and type, so all three buffers must be supplied although the
// model is not handed back. The type is taken with BufferInteiro, which keeps any NULs in its
// seven characters.
void TElginEcf::MarcaModeloTipo(QString& marca, QString& tipo)
{
    TBufferEcf bMarca(15, ' '), bModelo(20, ' '), bTipo(7, ' ');
    Repetir(QStringLiteral("Obter o marca ECF"), [&] {
        bMarca.Preencher(' ');
        bModelo.Preencher(' ');
        bTipo.Preencher(' ');
        return Elgin.Elgin_MarcaModeloTipoImpressoraMFD(bMarca.Dados(), bModelo.Dados(), bTipo.Dados());
    });
    marca = bMarca.Texto();
    tipo = BufferInteiro(bTipo);
}

void TElginEcf::DoObterMarca(QString& marca)
{
    QString tipo;
    MarcaModeloTipo(marca, tipo);
    marca = Trim(marca);
}

void TElginEcf::DoObterModelo(QString& modelo)
{
    modelo = Trim(Ler(QStringLiteral("Obter o marca ECF"), Elgin.Elgin_ModeloImpressora, 20));
}

void TElginEcf::DoObterTipo(QString& tipo)
{
    QString marca;
    // The type is returned as read, untrimmed, so callers see its padding; DoObterMarca trims the
    // brand.
    MarcaModeloTipo(marca, tipo);
}

// Common reader for entries that fill a single text buffer. The entry writes straight into the
// buffer and is not told its size, so tamanho must match what that entry delivers. The last two
// arguments choose the filler and whether NULs are kept in the result.
QString TElginEcf::Ler(const QString& operacao, int (*entrada)(char*), int tamanho, char preenchimento, bool inteiro)
{
    TBufferEcf buffer(tamanho, preenchimento);
    Repetir(operacao, [&] {
        buffer.Preencher(preenchimento);
        return entrada(buffer.Dados());
    });
    return inteiro ? BufferInteiro(buffer) : buffer.Texto();
}

QString TElginEcf::Contador(const QString& operacao, int (*entrada)(char*), int tamanho, int digitos, bool aparar)
{
    const QString texto = Ler(operacao, entrada, tamanho);
    // The text goes through an integer to settle its width: with digitos 4, "00042" becomes 42 and
    // then "0042". The width is a minimum, so a larger number keeps all its digits. With aparar
    // the surrounding spaces are removed before the conversion.
    return Format(QStringLiteral("%.") + QString::number(digitos) + u'd', {StrToInt(aparar ? Trim(texto) : texto)});
}

void TElginEcf::DoObterNumeroCOO(QString& coo)
{
    coo = Contador(QStringLiteral("Obter o numero do cupom"), Elgin.Elgin_NumeroCupom, 6, 6);
}

void TElginEcf::DoObterNumeroSerie(QString& numeroSerie)
{
    numeroSerie = Trim(Ler(QStringLiteral("Obter o num série da ECF"), Elgin.Elgin_NumeroSerie, 21).left(20));
}

void TElginEcf::DoObterNumeroSerieMFD(QString& numeroSerie)
{
    numeroSerie =
        Trim(Ler(QStringLiteral("Obter o número de série da MFD"), Elgin.Elgin_NumeroSerieMemoriaMFD, 20, ' ', true));
}

void TElginEcf::DoObterNumeroECF(QString& numero)
{
    numero = Trim(Ler(QStringLiteral("Obter o número da ECF"), Elgin.Elgin_NumeroCaixa, 4));
}

void TElginEcf::DoObterNumeroLoja(QString& numero)
{
    numero = Trim(Ler(QStringLiteral("Obter o número da Loja"), Elgin.Elgin_NumeroLoja, 4));
}

void TElginEcf::DoObterVersaoFirmware(QString& versao)
{
    versao =
        Trim(Ler(QStringLiteral("Obter o número da versão do Firmware"), Elgin.Elgin_VersaoFirmware, 20, ' ', true));
}

void TElginEcf::DoObterNumeroUsuario(QString& numero)
{
    numero = Trim(Ler(QStringLiteral("Obter o número do usuário"), Elgin.Elgin_NumeroSubstituicoesProprietario, 4,
                      ' ', true));
}

void TElginEcf::DoObterCodigoNacionalECF(QString& codigo)
{
    codigo = Contador(QStringLiteral("Obter o Codigo Nacional de Ident"), Elgin.Elgin_LeCodigoNacionalIdentificacaoECF,
                      6, 6);
}

void TElginEcf::DoObterNumeroCCF(QVariant& ccf)
{
    // The variant receives text with its leading zeros, such as "000123", not a number; the CDC,
    // CRG and CNF readers do the same.
    ccf = Contador(QStringLiteral("Obter o CCF"), Elgin.Elgin_ContadorCupomFiscalMFD, 6, 6);
}

void TElginEcf::DoObterNumeroCDC(QVariant& cdc)
{
    // Five characters are read but at least four are returned: "00042" gives "0042", while 12345
    // stays complete.
    cdc = Contador(QStringLiteral("Obter o CDC"), Elgin.Elgin_ContadorComprovantesCreditoMFD, 5, 4);
}

void TElginEcf::DoObterNumeroCRG(QVariant& crg)
{
    crg = Contador(QStringLiteral("Obter o GRG"), Elgin.Elgin_ContadorRelatoriosGerenciaisMFD, 7, 6);
}

void TElginEcf::DoObterNumeroCNF(QVariant& cnf)
{
    cnf = Contador(QStringLiteral("Obter o GNF"), Elgin.Elgin_NumeroOperacoesNaoFiscais, 7, 6);
}

void TElginEcf::DoObterNumeroCRZ(QString& crz)
{
    crz = Contador(QStringLiteral("Obter o CRZ"), Elgin.Elgin_NumeroReducoes, 4, 4);
}

void TElginEcf::DoObterNumeroCRO(QString& cro)
{
    // The final true trims the answer before it is converted, since spaces may remain in the
    // four-character buffer.
    cro = Contador(QStringLiteral("Obter o CRO"), Elgin.Elgin_NumeroIntervencoes, 4, 4, true);
}

double TElginEcf::DoObterGT()
{
    return CentavosOuErroEcf(Ler(QStringLiteral("Obter o GT"), Elgin.Elgin_GrandeTotal, 18));
}

int TElginEcf::Inteiro(const QString& operacao, int (*entrada)(int*))
{
    int valor = 0;
    Repetir(operacao, [&] {
        // Reset before each attempt so that a number written by a failed call cannot pass for the
        // result of the next one.
        valor = 0;
        return entrada(&valor);
    });
    return valor;
}

bool TElginEcf::DoVerificarRZPendente()
{
    return Inteiro(QStringLiteral("Verificar Z Pendente"), Elgin.Elgin_VerificaZPendente) == 1;
}

QDateTime TElginEcf::DoObterDataHoraECF()
{
    TBufferEcf data(6, ' '), hora(6, ' ');
    Repetir(QStringLiteral("Obter a data/hora da ECF"), [&] {
        data.Preencher(' ');
        hora.Preencher(' ');
        return Elgin.Elgin_DataHoraImpressora(data.Dados(), hora.Dados());
    });
    // Both parts need their full six characters, as the mask works by position: "010203" and
    // "040506" become "01/02/03 04:05:06". An unreadable clock is not replaced with the zero date
    // here.
    return StrToDateTime(MascararEcf(data.Texto() + hora.Texto(), QStringLiteral("00/00/00 00:00:00"), u'_'));
}

QDateTime TElginEcf::DoObterDataMovimento()
{
    const QString data = Ler(QStringLiteral("Obter a Data do Movimento"), Elgin.Elgin_DataMovimento, 6);
    // The printer gives only a day, so the time is set to midnight.
    return QDateTime(StrToDate(MascararEcf(data, QStringLiteral("00/00/00"), u'_')), QTime(0, 0));
}

// Four known failures leave by an exception that names the cause. False is returned only for codes
// not listed, so callers must be ready for both outcomes.
bool TElginEcf::DoVerificarLigada()
{
    switch (Elgin.Elgin_VerificaImpressoraLigada()) {
    case 1: return true;
    case 0: throw EECFError(QStringLiteral("Erro de Comunicação com a ECF"));
    case -5: throw EECFError(QStringLiteral("Erro ao Abrir a Porta de Comunicação"));
    case -4: throw EECFError(QStringLiteral("O arquivo de inicialização Elgin.ini não foi encontrado"));
    case -1: throw EECFError(QStringLiteral("Erro de Execução na Função. Verifique"));
    default: return false;
    }
}

TFlagsFiscais TElginEcf::DoObterStatus()
{
    // Builds the status by adding bits to the fiscal flags, with a separate printer query for each
    // part. An exception from one of them ends the whole reading, and no partial status is
    // returned.
    TFlagsFiscais status = ObterFlagsFiscais();
    // The powered-off flag is set only when DoVerificarLigada returns false; a communication error
    // with a known code throws instead and leaves this method.
    if (!DoVerificarLigada())
        status |= flgImpressoraDesligada;
    int ack = 0, st1 = 0, st2 = 0;
    // The call inside the argument runs first and fills st1, which the next line turns into flags.
    checador_.AnalisarRetorno(Elgin.Elgin_VerificaEstadoImpressora(&ack, &st1, &st2));
    status |= FlagsDoST1(st1);
    if (DoVerificarGavetaAberta())
        status |= flgGavetaAberta;
    if (DoVerificarRZPendente())
        status |= flgRZPendente;
    // Only the low 16 bits are handed out: 0x12345 would become 0x2345.
    return status & 0xFFFF;
}

TFlagsFiscais TElginEcf::DoObterFlagsFiscais()
{
    int bits = 0;
    PerguntarUmaVez(QStringLiteral("Obter Flags Fiscais"), Elgin.Elgin_FlagsFiscais(&bits));
    return FlagsFiscaisDaBiblioteca(bits);
}

void TElginEcf::DoObterDadosUltimaRZ(IDadosUltimaRZPtr& dados)
{
    // The date passed along is that of the computer, not of the printer's clock.
    LerDadosUltimaRZ(checador_, *fonte_, QDate::currentDate(), dados);
}

QDateTime TElginEcf::DoObterDataHoraUltimaRZ()
{
    TBufferEcf data(6, ' '), hora(6, ' ');
    Repetir(QStringLiteral("Obter a Data/Hora da ultima RZ"), [&] {
        data.Preencher(' ');
        hora.Preencher(' ');
        return Elgin.Elgin_DataHoraReducao(data.Dados(), hora.Dados());
    });
    // Unlike DoObterDataHoraECF, a blank or unreadable answer is accepted here and gives the zero
    // date.
    return DataHoraOuZero(MascararEcf(data.Texto() + hora.Texto(), QStringLiteral("00/00/00 00:00:00"), u' '));
}

double TElginEcf::DoObterVendaBruta()
{
    return CentavosOuErroEcf(Ler(QStringLiteral("Obter o Vr Venda Bruta"), Elgin.Elgin_VendaBruta, 18));
}

// Reads the whole comma-separated list of partial totals on each call and picks one entry, counted
// from zero. Index 5 is therefore the sixth piece, the withdrawals, and index 6 the supplies.
double TElginEcf::TotalParcial(int indice)
{
    TBufferEcf totais(446, ' ');
    checador_.Checar(Elgin.Elgin_VerificaTotalizadoresParciais(totais.Dados()));
    // The list made by split is a temporary that lives until the end of this statement, so the
    // reference from Peca is still valid while the amount is converted. A list with too few pieces
    // raises EListError.
    return CentavosOuErroEcf(Peca(totais.Texto().split(u','), indice));
}

double TElginEcf::DoObterTotalSangrias()
{
    return TotalParcial(5);
}

double TElginEcf::DoObterTotalSuprimentos()
{
    return TotalParcial(6);
}

double TElginEcf::DoObterSubtotalCupom()
{
    // The buffer is filled with NULs instead of spaces, so no padding blanks follow the digits
    // that go into the amount conversion.
    return CentavosOuErroEcf(Ler(QStringLiteral("Ler o Subtotal do cupom"), Elgin.Elgin_SubTotal, 15, '\0'));
}

void TElginEcf::DoDownloadSB()
{
}

void TElginEcf::DoObterVersaoSB(QString& versao)
{
    const QString lida = Ler(QStringLiteral("Ler a versão SB"), Elgin.Elgin_VersaoFirmware, 8, '\0');
    versao = TString::FilterChars(Trim(lida), TCharSet::Range(u'0', u'9'), true);
}

void TElginEcf::DoLerMeiosPgto(IMeiosPgtoPtr& meios)
{
    // 919 characters hold 20 records of 45 characters with 19 commas between them.
    TBufferEcf buffer(919, ' ');
    Elgin.Elgin_VerificaFormasPagamentoMFD(buffer.Dados());
    const QString texto = buffer.Texto();
    // The list reaches the caller only once every record of it is read.
    auto lista = std::make_shared<TMeiosPgto>();
    // Splitting an empty string gives one empty piece, which would otherwise be treated as a
    // payment record.
    if (!texto.isEmpty()) {
        for (const QString& peca : texto.split(u',')) {
            auto meio = std::make_shared<TMeioPgto>();
            // Positions count from zero: 0 to 15 hold the name, 16 to 29 the accumulated amount,
            // 30 to 43 the partial amount and 44 the flag. The name keeps its padding.
            meio->SetDescricao(peca.left(16));
            meio->SetValorAcumulado(CentavosOuErroEcf(peca.mid(16, 14)));
            meio->SetValorParcial(CentavosOuErroEcf(peca.mid(30, 14)));
            // Character 45 is the linked-voucher flag; character 44 is the last digit of the amount.
            meio->SetPermiteVinculado(peca.mid(44, 1) == u'1');
            lista->Add(meio);
        }
    }
    meios = lista;
}

void TElginEcf::DoObterCOOInicialFinal(QString& cooInicial, QString& cooFinal)
{
    TBufferEcf inicial(6, ' '), final(6, ' ');
    Repetir(QStringLiteral("Obter o COO Inicial e Final"), [&] {
        inicial.Preencher(' ');
        final.Preencher(' ');
        return Elgin.Elgin_InicioFimCOOsMFD(inicial.Dados(), final.Dados());
    });
    // Trimming serves only the test for a blank answer, which becomes "000000"; a number that was
    // read is returned as the buffer holds it.
    cooInicial = Trim(inicial.Texto()).isEmpty() ? QStringLiteral("000000") : inicial.Texto();
    cooFinal = Trim(final.Texto()).isEmpty() ? QStringLiteral("000000") : final.Texto();
}

void TElginEcf::DoLerAliquotas(TDoubleArray& aliquotas)
{
    TBufferEcf buffer(80, ' ');
    checador_.Checar(Elgin.Elgin_VerificaAliquotasICMS(buffer.Dados()));
    const QString texto = buffer.Texto();
    TDoubleArray lidas;
    // Each rate takes four characters and the next starts five further on. "1800" becomes 18.0,
    // and a piece that is missing or not a number becomes 0.
    for (int i = 1; i <= 15; ++i)
        lidas.append(StrToFloatDef(texto.mid(5 * i, 4), 0) / 100.0);
    // The closing zero brings the list to sixteen values. The caller's array is replaced only
    // afterwards, so it stays unchanged if the check above throws.
    lidas.append(0);
    aliquotas = lidas;
}

TDocumentoAberto TElginEcf::DoObterDocumentoAtual()
{
    int status = 0;
    PerguntarUmaVez(QStringLiteral("Obter Flags Fiscais"), Elgin.Elgin_StatusEstendidoMFD(&status));
    // The bits are tested in a fixed order and the first hit wins, so a status of 3 is reported as
    // a non-fiscal receipt. Only when none of the three is set does a second query, for the fiscal
    // flags, decide between an open coupon and no document.
    if (status & 1)
        return docRecebimentoNaoFiscal;
    if (status & 2)
        return docVinculado;
    if (status & 4)
        return docRelatorioGerencial;
    return (ObterFlagsFiscais() & flgCupomAberto) ? docCupomFiscal : docNenhum;
}

bool TElginEcf::DoVerificarDocumentoCancelavel()
{
    int ack = 0, st1 = 0, st2 = 0;
    Repetir(QStringLiteral("Verificar se o documento é cancelável"),
            [&] { return Elgin.Elgin_VerificaEstadoImpressora(&ack, &st1, &st2); });
    // The bit with value 4 means that the document cannot be cancelled: st2 of 0 gives true, st2
    // of 5 gives false.
    return (st2 & 4) == 0;
}

void TElginEcf::DoAbrirGaveta()
{
    Repetir(QStringLiteral("Abrir Gaveta"), [] { return Elgin.Elgin_AcionaGaveta(); });
}

bool TElginEcf::DoVerificarGavetaAberta()
{
    // The entry reports 0 for an open drawer, the reverse of the usual reading of 0 as false.
    return Inteiro(QStringLiteral("Verificar o estado da gaveta"), Elgin.Elgin_VerificaEstadoGaveta) == 0;
}

bool TElginEcf::DoPossuiGuilhotina()
{
    const int tipo = Inteiro(QStringLiteral("Verificar tipo de Impressora"), Elgin.Elgin_VerificaTipoImpressora);
    // These four type codes are the ones treated as having a cutter; every other code, including
    // an unfamiliar one, gives false.
    return tipo == 2 || tipo == 4 || tipo == 6 || tipo == 8;
}

void TElginEcf::DoAcionarGuilhotina()
{
    Repetir(QStringLiteral("Acionar a Guilhotina"), [] { return Elgin.Elgin_AcionaGuilhotinaMFD(0); });
}

void TElginEcf::DoProgramarFormasPgto(const TFormasPgtoEcfArray& formas)
{
    for (const TFormasPgtoEcf& forma : formas) {
        // The format pads on the right and cuts at 16, so "PIX" gets 13 spaces after it and a
        // longer name loses its end.
        const QByteArray nome = TextoEcf(Format(QStringLiteral("%-16.16s"), {forma.Descricao}));
        const char* vinculado = forma.PermiteVinculado ? "1" : "0";
        const auto chamada = [&] { return Elgin.Elgin_ProgramaFormaPagamentoMFD(nome.constData(), vinculado); };
        // Without permission to ask, the call is made once and checked. If the check throws, the
        // loop stops, and forms sent earlier have already been passed to the printer.
        if (PerguntarRepetirFormasPgto)
            Repetir(QStringLiteral("Programar Formas de Pgto"), chamada);
        else
            checador_.Checar(chamada());
    }
}

void TElginEcf::DoProgramarLinhasEntreCupons(int linhas)
{
    Repetir(QStringLiteral("Programar linhas entre cupons"), [&] { return Elgin.Elgin_LinhasEntreCupons(linhas); });
}

void TElginEcf::DoAbrirDia(const QString& formaPgto, double valor)
{
    const QByteArray quantia = TextoEcf(ValorEcf(valor)), forma = TextoEcf(formaPgto);
    Repetir(QStringLiteral("Realizar a Abertura do Dia"),
            [&] { return Elgin.Elgin_AberturaDoDia(quantia.constData(), forma.constData()); });
}

void TElginEcf::DoEntrarModoTEF()
{
    TCustomECF::DoEntrarModoTEF();
    // The block is set only after the base class has entered TEF mode, so a failure there leaves
    // keyboard and mouse usable. Every entry needs a matching exit, or the workstation stays
    // blocked.
    WorkstationSeam().BlockInput(true);
}

void TElginEcf::DoSairModoTEF()
{
    // Input is released before the base class leaves the mode, so an exception from the base class
    // cannot leave the user locked out.
    WorkstationSeam().BlockInput(false);
    TCustomECF::DoSairModoTEF();
}

void TElginEcf::DoGerarEspelhoMFDData(QString& arquivo, const QDateTime& dataInicial, const QDateTime& dataFinal,
                                      const QString&)
{
    // The argument works both ways: the caller gets back the path that was actually used, with
    // espelho_mfd.txt as the default name.
    arquivo = ArquivoPadraoEcf(arquivo, QStringLiteral("espelho_mfd.txt"));
    const QByteArray download = TextoEcf(ArquivoDownload()), destino = TextoEcf(arquivo);
    const QByteArray inicio = TextoEcf(Data(QStringLiteral("ddmmyy"), dataInicial));
    const QByteArray fim = TextoEcf(Data(QStringLiteral("ddmmyy"), dataFinal));
    // The order of the two commands matters: the first fills download.mfd and the second converts
    // that file into the mirror. Here "1" selects a range of dates, written like "050324" without
    // separators, and no user number is passed.
    Repetir(QStringLiteral("Fazer download MFD por Data"), [&] {
        return Elgin.Elgin_DownloadMFD(download.constData(), "1", inicio.constData(), fim.constData(), nullptr);
    });
    Repetir(QStringLiteral("Gerar Espelho MFD por Data"), [&] {
        return Elgin.Elgin_FormatoDadosMFD(download.constData(), destino.constData(), "0", "1", inicio.constData(),
                                           fim.constData(), nullptr);
    });
}

void TElginEcf::DoGerarEspelhoMFDCOO(QString& arquivo, const QString& cooInicial, const QString& cooFinal,
                                     const QString& usuario)
{
    // The conversion to a number and back removes leading zeros, so "0001" is sent as "1". It
    // comes first, so a user text that fails to convert stops the method before the path is
    // changed or the printer is called.
    const QByteArray numero = TextoEcf(IntToStr(StrToInt(usuario)));
    arquivo = ArquivoPadraoEcf(arquivo, QStringLiteral("espelho_mfd.txt"));
    const QByteArray download = TextoEcf(ArquivoDownload()), destino = TextoEcf(arquivo);
    const QByteArray inicio = TextoEcf(cooInicial), fim = TextoEcf(cooFinal);
    // The same two steps as by date, with "2" selecting a COO range and the user number passed to
    // both calls.
    Repetir(QStringLiteral("Fazer download MFD por COO"), [&] {
        return Elgin.Elgin_DownloadMFD(download.constData(), "2", inicio.constData(), fim.constData(),
                                       numero.constData());
    });
    Repetir(QStringLiteral("Gerar Espelho MFD por COO"), [&] {
        return Elgin.Elgin_FormatoDadosMFD(download.constData(), destino.constData(), "0", "2", inicio.constData(),
                                           fim.constData(), numero.constData());
    });
}

void TElginEcf::DoGerarArquivoMFDData(QString& arquivo, const QDateTime& dataInicial, const QDateTime& dataFinal,
                                      const QString&, quint8, quint8)
{
    arquivo = ArquivoPadraoEcf(arquivo, QStringLiteral("ato_mfd_data.txt"));
    const QByteArray destino = TextoEcf(arquivo);
    // This entry takes dates with the year first, such as "20240305", unlike the mirror methods.
    // The 1 in the call selects dates, where DoGerarArquivoMFDCOO passes 2 for COO numbers, and no
    // separate download comes before it.
    const QByteArray inicio = TextoEcf(Data(QStringLiteral("yyyymmdd"), dataInicial));
    const QByteArray fim = TextoEcf(Data(QStringLiteral("yyyymmdd"), dataFinal));
    Repetir(QStringLiteral("Gerando RFD"), [&] {
        return Elgin.Elgin_GeraRFDBinario(inicio.constData(), fim.constData(), 1, 0, destino.constData());
    });
}

void TElginEcf::DoGerarArquivoMFDCOO(QString& arquivo, const QString& inicial, const QString& final, const QString&,
                                     quint8)
{
    arquivo = ArquivoPadraoEcf(arquivo, QStringLiteral("ato_mfd_coo.txt"));
    const QByteArray destino = TextoEcf(arquivo), inicio = TextoEcf(inicial), fim = TextoEcf(final);
    Repetir(QStringLiteral("Gerando RFD"), [&] {
        return Elgin.Elgin_GeraRFDBinario(inicio.constData(), fim.constData(), 2, 0, destino.constData());
    });
}

void TElginEcf::DoDownloadMF(const QString&)
{
}

void TElginEcf::DoGerarIdentificacaoPAFECF(const QVariantList&)
{
}

void TElginEcf::DoObterNomeArquivoRelatorio(TArquivoRelatorio tipo, QString& arquivo)
{
    // The X reading and the first return file share one name. For any other type the name supplied
    // by the caller is kept, and an empty one stays empty instead of becoming a bare folder path.
    if (tipo == arqLeituraX || tipo == arqRetorno1)
        arquivo = QStringLiteral("impressao.txt");
    else if (tipo == arqRetorno2)
        arquivo = QStringLiteral("download.txt");
    if (!arquivo.isEmpty())
        arquivo = CaminhoRelatorioEcf(arquivo);
}

void TElginEcf::DoConfigurarPortaSerial(const QString& porta, const QString& velocidade)
{
    // The port is set through this file because DoAbrirPortaSerial passes no port to the DLL.
    TIniFile ini(CaminhoIni());
    ini.WriteString(QStringLiteral("Sistema"), QStringLiteral("Porta"), porta);
    ini.WriteString(QStringLiteral("Sistema"), QStringLiteral("BAUD"), velocidade);
}

int TElginEcf::DoObterCodigoFabricante()
{
    return 14;
}

void TElginEcf::DoObterNomeFabricante(QString& nome)
{
    nome = QStringLiteral("Elgin");
}

void TElginEcf::DoObterDescricaoDriver(QString& descricao)
{
    descricao = QStringLiteral("Elgin");
}
