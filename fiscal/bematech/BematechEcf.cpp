/*
 * Drives a fiscal receipt printer through the bemafi32 library, with sign_bema giving the keys for
 * signed files. The first TBematechEcf checks the library version and the ini file, loads the DLLs
 * and binds the entry tables all instances share. Do methods typically turn their arguments into
 * the library's text formats and call an entry inside a lambda given to Repetir, which may issue
 * it again; return codes are judged by checador_. The checker reads printer status and TEF state
 * back through TFonte. Opening, filling and closing a document are separate calls, so their order
 * is up to the caller.
 */
#include "fiscal/bematech/BematechEcf.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <algorithm>
#include <tuple>

#include "core/errors/Errors.h"
#include "core/logger/ProgramFolder.h"
#include "core/money/MoneyRules.h"
#include "core/settings/LocalConfig.h"
#include "core/text/CharSet.h"
#include "core/text/FileUtils.h"
#include "core/text/TString.h"
#include "fiscal/bematech/BematechEntradas.h"
#include "fiscal/framework/BibliotecaEcf.h"
#include "fiscal/framework/ECFError.h"
#include "fiscal/framework/EcfFramework.h"
#include "fiscal/framework/TextosEcf.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalSeam.h"

namespace {

// The entries bound by the first instance, shared by all.
TEntradasBemafi32 Bema;
// Filled by Carregar from sign_bema.dll. ChavesAssinatura calls through it, so it must be bound
// before a signed file is generated.
TEntradasSignBema Sign;
TEntradasBemamfd2 Mfd2;

// The local static is built on the first call, so it does not depend on the order in which global
// objects are initialised, and Carregar and Liberar work on the same object.
TBibliotecaEcf& Bemafi32()
{
    static TBibliotecaEcf biblioteca(QStringLiteral("bemafi32.dll"));
    return biblioteca;
}

TBibliotecaEcf& SignBema()
{
    static TBibliotecaEcf biblioteca(QStringLiteral("sign_bema.dll"));
    return biblioteca;
}

TBibliotecaEcf& Bemamfd2()
{
    static TBibliotecaEcf biblioteca(QStringLiteral("bemamfd2.dll"));
    return biblioteca;
}

void VerificarVersao()
{
    quint16 maior = 0, menor = 0, release = 0, build = 0;
    GetFileVersionParts(CaminhoBibliotecaEcf(QStringLiteral("bemafi32.dll")), maior, menor, release, build);
    if (std::make_tuple(maior, menor, release, build) < std::make_tuple(6, 1, 1, 6))
        throw EValidationError(
            Format(QStringLiteral("A versão da BEMAFI32.DLL não é suportada. Versão mínima suportada: %d.%d.%d.%d"),
                   {6, 1, 1, 6}));
}

// The printer must be set up as an MFD printer in bemafi32.ini; the shop is told once and the key mended.
void VerificarIni()
{
    TIniFile ini(TBematechEcf::CaminhoIni());
    // A missing key reads as the default "0" and is therefore mended like a stored "0". Any other
    // value is left as the shop set it.
    if (ini.ReadString(QStringLiteral("MFD"), QStringLiteral("Impressora"), QStringLiteral("0")) != u'0')
        return;
    TMessageRequest aviso;
    aviso.Title = QStringLiteral("Aviso");
    aviso.Text = QStringLiteral("A chave [MFD]\\Impressora do arquivo bemafi32.ini não está configurada "
                                "corretamente. O valor será corrigido automaticamente");
    aviso.Icon = QMessageBox::Warning;
    ShowMessageBox(aviso);
    ini.WriteString(QStringLiteral("MFD"), QStringLiteral("Impressora"), QStringLiteral("1"));
}

// The version and ini checks come first, so a refused version or a missing ini file raises before
// any DLL is loaded here. Each library must be loaded before its table is bound to it.
void Carregar()
{
    VerificarVersao();
    VerificarIni();
    Bemafi32().Carregar();
    Bemafi32().Vincular(Bema.Tabela());
    SignBema().Carregar();
    SignBema().Vincular(Sign.Tabela());
    Bemamfd2().Carregar();
    Bemamfd2().Vincular(Mfd2.Tabela());
}

// Releases in the reverse order of Carregar. The entry tables must not be called through after
// this.
void Liberar()
{
    Bemamfd2().Liberar();
    SignBema().Liberar();
    Bemafi32().Liberar();
}

// One object for the whole process. Every TBematechEcf enters it in its constructor and leaves it
// in its destructor, and the two functions given here do the actual loading and unloading.
TCargaCompartilhada& Carga()
{
    static TCargaCompartilhada carga(&Carregar, &Liberar);
    return carga;
}

// A text as the library takes it; the bytes live as long as the QByteArray.
QByteArray T(const QString& texto)
{
    return TextoEcf(texto);
}

// A number on `casas` decimal places with the decimal comma, as FormatFloat("0.00") or ("0.000")
// writes it.
QString Decimal(double valor, int casas)
{
    return DecimalEcf(valor, casas);
}

// Money cut to the cent.
double Truncado(double valor)
{
    return double(TruncTo(valor, -2));
}

// Formats without cutting first, which is the difference from ValorTruncado. Withdrawals, cash
// supplies and the opening of the day use this one.
QString Valor(double valor)
{
    return Decimal(valor, 2);
}

// Cuts before formatting, so the third decimal can never push the amount up: 10.999 becomes
// "10,99", not "11,00".
QString ValorTruncado(double valor)
{
    return Decimal(Truncado(valor), 2);
}

// An index or rate as two digits ("%.2d").
QString DoisDigitos(int numero)
{
    // Values outside 0..99 do not fit the two-character path below and go through Format, which
    // does not cut them: 123 stays "123". Within the range, 7 gives "07".
    if (numero < 0 || numero > 99)
        return Format(QStringLiteral("%.2d"), {numero});
    const QChar digitos[2] = {QChar(u'0' + numero / 10), QChar(u'0' + numero % 10)};
    return QString(digitos, 2);
}

// The pieces a mask "00/00/00 00:00:00" puts the digits in; missing digits become `vazio`.
QString Mascarar(const QString& digitos, const QString& mascara, QChar vazio)
{
    QString resultado;
    // Counts the digits used so far; it moves on '0' positions of the mask alone. "010224093015"
    // becomes "01/02/24 09:30:15", and digits beyond the mask are dropped.
    int i = 0;
    for (QChar c : mascara) {
        if (c == u'0')
            resultado += i < digitos.size() ? digitos.at(i++) : vazio;
        else
            resultado += c;
    }
    return resultado;
}

QDateTime LerDataHora(const QString& texto)
{
    return StrToDateTime(texto);
}

// The library sends amounts as whole cents without a separator: "000000000000012345" is 123.45.
// There is no fallback value here, unlike the StrToFloatDef of DoLerAliquotas.
double Centesimos(const QString& texto)
{
    return StrToFloat(Trim(texto)) / 100.0;
}

// Returns a reference into the list, so it is valid no longer than the list itself. Callers that
// pass a temporary list must use the result within the same expression.
const QString& Peca(const QStringList& pecas, int indice)
{
    if (indice < 0 || indice >= pecas.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(indice));
    return pecas.at(indice);
}

// The fiscal flags of the library's bits.
TFlagsFiscais FlagsDaBiblioteca(int bits)
{
    // Pairs of library bit and framework flag; the two numberings differ, so bits cannot be copied
    // across. For example 36 (4 + 32) gives 32 + 64 = 96. Bits without a pair, such as 16 and 64,
    // are dropped.
    static const std::pair<int, TFlagsFiscais> mapa[] = {{1, 4}, {2, 8}, {4, 32}, {8, 16}, {32, 64}, {128, 1024}};
    TFlagsFiscais flags = 0;
    for (const auto& [bit, flag] : mapa)
        if (bits & bit)
            flags |= flag;
    return flags;
}

// Exists for its side effect: initialising it registers the class with the framework before main,
// under the name by which it can be looked up. Without it the driver would be compiled in but
// never registered by this code.
const bool registrado = [] {
    GetEcfFramework()->RegisterEcfClass(EcfClassOf<TBematechEcf>(QStringLiteral("TBematechEcf")));
    return true;
}();

}  // namespace

// The driver's side of the checks: the status entries of bemafi32 and the driver's own state.
class TBematechEcf::TFonte : public IFonteStatus, public IFonteUltimaRZ {
public:
    // Runs while the driver is still being constructed, so it may store the reference but must not
    // use the driver's members yet.
    explicit TFonte(TBematechEcf& ecf) : ecf_(ecf) {}

    // The short read has no third status byte: st3 then keeps whatever the caller put in it, so
    // the caller has to initialise it.
    void LerStatus(bool estendido, int& ack, int& st1, int& st2, int& st3) override
    {
        if (estendido)
            Bema.Bematech_FI_RetornoImpressoraMFD(&ack, &st1, &st2, &st3);
        else
            Bema.Bematech_FI_RetornoImpressora(&ack, &st1, &st2);
    }
    // This driver supplies no error code or text of its own here; 0 and an empty text tell the
    // checker so.
    void LerUltimoErro(int& codigo, QString& texto) override
    {
        codigo = 0;
        texto.clear();
    }
    bool PerguntarRepetir() const override { return ecf_.PerguntarRepetir; }
    bool ModoTEF() const override { return ecf_.ModoTEF; }
    // Lets the checker take the driver out of TEF mode, which leads back into the driver's own
    // methods while a return code is still being judged.
    void SairModoTEF() override { ecf_.SairModoTEF(); }

    // This entry and the two below hand back the raw return code together with the text, so
    // judging the code is left to whoever asked.
    int DadosUltimaReducaoMFD(QString& registro) override
    {
        TBufferEcf buffer(1278, ' ');
        const int retorno = Bema.Bematech_FI_DadosUltimaReducaoMFD(buffer.Dados());
        registro = buffer.Texto();
        return retorno;
    }
    int InicioFimCOOsMFD(QString& inicial, QString& final) override
    {
        TBufferEcf primeiro(7, ' '), ultimo(7, ' ');
        const int retorno = Bema.Bematech_FI_InicioFimCOOsMFD(primeiro.Dados(), ultimo.Dados());
        inicial = primeiro.Texto();
        final = ultimo.Texto();
        return retorno;
    }
    int VerificaIndiceAliquotasIss(QString& indices) override
    {
        TBufferEcf buffer(48, ' ');
        const int retorno = Bema.Bematech_FI_VerificaIndiceAliquotasIss(buffer.Dados());
        indices = buffer.Texto();
        return retorno;
    }

private:
    // Not owned. The driver holds this object in fonte_, so the reference stays valid for as long
    // as the source exists.
    TBematechEcf& ecf_;
};

// checador_ is built from *fonte_, so fonte_ must be declared before it in the class: members are
// initialised in declaration order, not in the order written here.
TBematechEcf::TBematechEcf() : fonte_(std::make_unique<TFonte>(*this)), checador_(PerfilBematech(), *fonte_)
{
    // If loading raises, the constructor fails and the destructor does not run, so no Sair is
    // issued for this instance.
    Carga().Entrar();
}

TBematechEcf::~TBematechEcf()
{
    // Balances the Entrar of the constructor; one without the other would upset the shared load
    // for the remaining instances.
    Carga().Sair();
}

// The ini file is expected in the program folder. A missing file raises here, which also stops the
// first load, since VerificarIni asks for this path.
QString TBematechEcf::CaminhoIni()
{
    const QString caminho = QDir(ProgramFolder()).filePath(QStringLiteral("bemafi32.ini"));
    if (!QFileInfo::exists(caminho))
        throw EFOpenError(Format(QStringLiteral("Arquivo %s não encontrado"), {caminho}));
    return caminho;
}

// Takes a code that has already been returned, not a callable: the library call was made by the
// caller before this runs. Repetir, by contrast, receives the call itself and can make it again.
void TBematechEcf::PerguntarUmaVez(const QString& operacao, int retorno)
{
    checador_.ChecarComRepeticao(operacao, retorno);
}

void TBematechEcf::DoAbrirPortaSerial(const QString&)
{
    // Codes -5 and -4 get their own messages and end the method before the extended status is
    // negotiated.
    const int retorno = Bema.Bematech_FI_AbrePortaSerial();
    if (retorno == -5)
        throw EECFError(QStringLiteral("Erro ao abrir a porta de comunicação"));
    if (retorno == -4)
        throw EECFError(QStringLiteral("O arquivo de inicialização BemaFI32.ini não foi encontrado"));
    LogDebug(QStringLiteral("Habilitando retorno extendido"));
    // Either the library accepts the extended status and the probe read passes without an
    // exception, or everything is set back. The exception raised inside serves as a jump to the
    // handler and does not leave the method, so a refusal does not prevent the port from opening.
    try {
        // A library that refuses the extended status keeps the three-byte status read.
        if (Bema.Bematech_FI_HabilitaDesabilitaRetornoEstendidoMFD("1") != 1)
            throw EECFError(QStringLiteral("Retorno estendido recusado"));
        int ack = 0, st1 = 0, st2 = 0;
        Bema.Bematech_FI_VerificaEstadoImpressora(&ack, &st1, &st2);
        // Set last, after the switch and the probe, so that the checker is not told to use the
        // extended read before the library has accepted it.
        checador_.RetornoEstendido = true;
    } catch (...) {
        // Library and checker are reset together; if they disagreed, the status would be read in a
        // form the printer is not set to give.
        Bema.Bematech_FI_HabilitaDesabilitaRetornoEstendidoMFD("0");
        checador_.RetornoEstendido = false;
    }
    LogDebug(QStringLiteral("Retorno extendido habilitado com sucesso"));
}

void TBematechEcf::DoFecharPortaSerial()
{
    if (Bema.Bematech_FI_FechaPortaSerial() != 1)
        throw EECFError(QStringLiteral("Erro tentando liberar a porta"));
}

void TBematechEcf::DoAbrirCupom(const IDadosConsumidorPtr& consumidor, QString& coo)
{
    // The texts are built inside the lambda, so a repeated attempt prepares them afresh, and t
    // stays alive until the library call has returned; the pointers it gives must not be used
    // after that.
    Repetir(QStringLiteral("Abrir o Cupom Fiscal"), [&] {
        TTextosEcf t;
        // Without a consumer the three texts go out empty and the coupon is opened anonymously.
        // The name is cut to its first 30 characters.
        const char* cpf = t.Texto(consumidor ? consumidor->CPF() : QString());
        const char* nome = t.Texto(consumidor ? consumidor->Nome().left(30) : QString());
        const char* endereco = t.Texto(consumidor ? consumidor->Endereco() : QString());
        return Bema.Bematech_FI_AbreCupomMFD(cpf, nome, endereco);
    });
    // Read after the opening succeeded, so that the number belongs to the coupon just opened and
    // not to the previous one.
    ObterNumeroCOO(coo);
}

void TBematechEcf::Vender(const QString& codigo, const QString& descricao, const QString& codigoTributo,
                          double quantidade, double precoUnitario, TDescontoAcrescimo tipo, double valor, bool opcao)
{
    // Checked before anything is sent: 0.01 is the lowest price accepted, and 100000 itself is
    // already refused.
    if (precoUnitario < 0.01 || precoUnitario >= 100000)
        throw EArgumentoInvalido(QStringLiteral("Valor unitário fora da faixa 0,01 .. 99.999,99"));
    // A surcharge goes onto the new item after the sale; only a discount travels with it.
    const bool acrescimo = tipo == daAcrescimoValor || tipo == daAcrescimoPercentual;
    Repetir(QStringLiteral("Vender Item"), [&] {
        TTextosEcf t;
        const char* cod = t.Alinhado(codigo, 13, true);
        const char* desc = t.Alinhado(descricao, 29, false);
        const char* tributo = t.Texto(codigoTributo);
        const char* qtd = t.Decimal(quantidade, 3);
        const char* preco = t.Decimal(precoUnitario, 2);
        // For a surcharge the sale goes out with a zero discount in "$" mode, so the item is first
        // registered at its full price.
        const char* desconto = t.Decimal(acrescimo ? 0 : valor, 2);
        return Bema.Bematech_FI_VendeItem(cod, desc, tributo, "F", qtd, opcao ? 3 : 2, preco,
                                          tipo == daDescontoPercentual ? "%" : "$", desconto);
    });
    // The new item is addressed as ContadorItens + 1, so the counter must not yet include this
    // sale when the method runs. A second printer command is involved: if it fails, the item has
    // already been sold.
    if (acrescimo && valor > 0)
        DoDescontoAcrescimoItem(ContadorItens + 1, tipo, valor);
}

void TBematechEcf::DoVenderItem(const QString& codigo, const QString& descricao, TTributacaoItem tributacao,
                                int aliquota, double quantidade, const QString&, double precoUnitario,
                                TDescontoAcrescimo tipoDescontoAcrescimo, double valorDescontoAcrescimo, bool opcao)
{
    // Builds the tax code the library expects: rate index 7 gives "07" for ICMS and "S07" for ISS,
    // while the other three kinds have fixed codes that ignore the index.
    QString tributo;
    switch (tributacao) {
    case ttICMS: tributo = DoisDigitos(aliquota); break;
    case ttNaoIncidencia: tributo = QStringLiteral("NN"); break;
    case ttIsento: tributo = QStringLiteral("II"); break;
    case ttSubstituicao: tributo = QStringLiteral("FF"); break;
    case ttISS: tributo = QStringLiteral("S") + DoisDigitos(aliquota); break;
    }
    Vender(codigo, descricao, tributo, quantidade, precoUnitario, tipoDescontoAcrescimo, valorDescontoAcrescimo,
           opcao);
}

void TBematechEcf::DoVenderItemCodAliquota(const QString& codigo, const QString& descricao,
                                           TTributacaoItem tributacao, const QString& aliquota, double quantidade,
                                           const QString&, double precoUnitario,
                                           TDescontoAcrescimo tipoDescontoAcrescimo, double valorDescontoAcrescimo,
                                           bool opcao)
{
    // Same codes as DoVenderItem, but here the rate arrives as text and is used as it is, without
    // padding: "1800" gives "1800" for ICMS and "S1800" for ISS.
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

void TBematechEcf::DoCancelarItem(int item)
{
    Repetir(QStringLiteral("Cancelar o item"), [&] {
        // The item number goes out unpadded here, whereas DoDescontoAcrescimoItem pads it to three
        // digits.
        const QByteArray numero = T(IntToStr(item));
        return Bema.Bematech_FI_CancelaItemGenerico(numero.constData());
    });
}

void TBematechEcf::DoCancelarCupom()
{
    Repetir(QStringLiteral("Cancelar o cupom"), [] { return Bema.Bematech_FI_CancelaCupom(); });
}

void TBematechEcf::DoEstornarVinculado(const QString& texto1, const QString& texto2, const QString& texto3,
                                       const QString& texto4, const QString& texto5, const QString& texto6,
                                       const QString& texto7)
{
    Repetir(QStringLiteral("Estorno de cupom nao fiscal vinculado posterior"), [&] {
        // Each text gets its own named QByteArray because constData() points into it; the bytes
        // must live until the library call returns.
        const QByteArray t1 = T(texto1), t2 = T(texto2), t3 = T(texto3), t4 = T(texto4), t5 = T(texto5),
                         t6 = T(texto6), t7 = T(texto7);
        return Bema.Bematech_FI_EstornoNaoFiscalVinculadoPosteriorMFD(t1.constData(), t2.constData(), t3.constData(),
                                                                      t4.constData(), t5.constData(), t6.constData(),
                                                                      t7.constData());
    });
}

void TBematechEcf::DoDescontoAcrescimoItem(int item, TDescontoAcrescimo tipo, double valor)
{
    Repetir(QStringLiteral("Aplicar acresc/desconto no item"), [&] {
        QString sinal, modo, quantia;
        // Rounded, not truncated, because a product of doubles may fall just short: 0.29 * 100 is
        // 28.999999999999996 and would lose a cent as a plain integer cast.
        const qint64 centesimos = qRound64(valor * 100);
        // Amounts are zero-padded digits without a decimal comma: a discount of 1.50 becomes D, $,
        // "00000150", and a surcharge of 5 percent becomes A, %, "0500".
        switch (tipo) {
        case daDescontoValor: sinal = u'D'; modo = u'$'; quantia = Format(QStringLiteral("%.8d"), {centesimos}); break;
        case daDescontoPercentual: sinal = u'D'; modo = u'%'; quantia = Format(QStringLiteral("%.4d"), {centesimos}); break;
        case daAcrescimoValor: sinal = u'A'; modo = u'$'; quantia = Format(QStringLiteral("%.8d"), {centesimos}); break;
        case daAcrescimoPercentual: sinal = u'A'; modo = u'%'; quantia = Format(QStringLiteral("%.4d"), {centesimos}); break;
        }
        // Three digits with leading zeros: item 7 is sent as "007".
        const QByteArray numero = T(Format(QStringLiteral("%.3d"), {item}));
        const QByteArray s = T(sinal), m = T(modo), q = T(quantia);
        return Bema.Bematech_FI_AcrescimoDescontoItemMFD(numero.constData(), s.constData(), m.constData(),
                                                         q.constData());
    });
}

void TBematechEcf::DoEfetuarPagamento(const QString& formaPgto, double valor, const QString&)
{
    Repetir(QStringLiteral("Efetuar Pgto"), [&] {
        TTextosEcf t;
        const char* forma = t.Texto(formaPgto);
        // Cut to the cent, so the amount paid is never rounded up: 10.999 is sent as 10.99.
        return Bema.Bematech_FI_EfetuaFormaPagamento(forma, t.Decimal(Truncado(valor), 2));
    });
}

void TBematechEcf::DoTotalizarCupom(TDescontoAcrescimo tipo, double valor)
{
    const char* sinal = tipo == daAcrescimoValor || tipo == daAcrescimoPercentual ? "A" : "D";
    const char* modo = tipo == daDescontoPercentual || tipo == daAcrescimoPercentual ? "%" : "$";
    // Relies on the enum order: values after daAcrescimoPercentual are neither discount nor
    // surcharge, and for them the closing is not started on the printer.
    if (tipo > daAcrescimoPercentual)
        return;
    Repetir(QStringLiteral("Totalizar o Cupom"), [&] {
        TTextosEcf t;
        return Bema.Bematech_FI_IniciaFechamentoCupom(sinal, modo, t.Decimal(Truncado(valor), 2));
    });
}

void TBematechEcf::DoFecharCupom(const QString& mensagem)
{
    Repetir(QStringLiteral("Fechar o Cupom"), [&] {
        TTextosEcf t;
        return Bema.Bematech_FI_TerminaFechamentoCupom(t.Texto(mensagem));
    });
}

void TBematechEcf::DoEstornarPagamento(const QString& formaOrigem, const QString& formaDestino, double valor)
{
    Repetir(QStringLiteral("Estornar Forma de Pgto"), [&] {
        // The amount is cut to the cent just as DoEfetuarPagamento does, so that a reversal
        // matches the payment it undoes.
        const QByteArray origem = T(formaOrigem), destino = T(formaDestino), quantia = T(ValorTruncado(valor));
        return Bema.Bematech_FI_EstornoFormasPagamento(origem.constData(), destino.constData(), quantia.constData());
    });
}

void TBematechEcf::DoLeituraX(bool viaSerial)
{
    if (viaSerial)
        Repetir(QStringLiteral("Efetuar Leitura X Via Serial"), [] { return Bema.Bematech_FI_LeituraXSerial(); });
    else
        Repetir(QStringLiteral("Efetuar Leitura X"), [] { return Bema.Bematech_FI_LeituraX(); });
}

void TBematechEcf::DoReducaoZ()
{
    // Null date and time ask for a plain reduction; DoReducaoZAjusteRelogio passes both through
    // the same entry.
    Repetir(QStringLiteral("Fazer a Redução Z"), [] { return Bema.Bematech_FI_ReducaoZ(nullptr, nullptr); });
}

void TBematechEcf::DoReducaoZAjusteRelogio(const QDateTime& dataHora)
{
    Repetir(QStringLiteral("Fazer a Redução Z com ajuste do relógio"), [&] {
        // The year goes out in two digits here, while the fiscal memory readings send four. In the
        // time mask "nn" means minutes, since "mm" is the month.
        const QByteArray data = T(FormatDateTime(QStringLiteral("dd/mm/yy"), dataHora));
        const QByteArray hora = T(FormatDateTime(QStringLiteral("hh:nn:ss"), dataHora));
        return Bema.Bematech_FI_ReducaoZ(data.constData(), hora.constData());
    });
}

void TBematechEcf::DoLeituraMFData(bool completa, bool viaSerial, const QDateTime& dataInicial,
                                   const QDateTime& dataFinal)
{
    // Captures the parameters by reference, which holds because the lambda is used up before the
    // method returns. The serial and printed variants differ in the entry alone and share the
    // conversion of the arguments.
    const auto chamada = [&] {
        const QByteArray inicio = T(FormatDateTime(QStringLiteral("dd/mm/yyyy"), dataInicial));
        const QByteArray fim = T(FormatDateTime(QStringLiteral("dd/mm/yyyy"), dataFinal));
        // "c" asks for the complete reading and "s" for the simplified one; DoLeituraMFReducao
        // uses the same letters.
        const char* tipo = completa ? "c" : "s";
        return viaSerial ? Bema.Bematech_FI_LeituraMemoriaFiscalSerialDataMFD(inicio.constData(), fim.constData(), tipo)
                         : Bema.Bematech_FI_LeituraMemoriaFiscalDataMFD(inicio.constData(), fim.constData(), tipo);
    };
    Repetir(viaSerial ? QStringLiteral("Efetuar Leitura MF por Data Via Serial")
                      : QStringLiteral("Efetuar Leitura MF por Data"),
            chamada);
}

void TBematechEcf::DoLeituraMFReducao(const QString& reducaoInicial, const QString& reducaoFinal, bool completa,
                                      bool viaSerial)
{
    const auto chamada = [&] {
        const QByteArray inicio = T(reducaoInicial), fim = T(reducaoFinal);
        const char* tipo = completa ? "c" : "s";
        return viaSerial
                   ? Bema.Bematech_FI_LeituraMemoriaFiscalSerialReducaoMFD(inicio.constData(), fim.constData(), tipo)
                   : Bema.Bematech_FI_LeituraMemoriaFiscalReducaoMFD(inicio.constData(), fim.constData(), tipo);
    };
    Repetir(viaSerial ? QStringLiteral("Efetuar Leitura MF por Redução Via Serial")
                      : QStringLiteral("Efetuar Leitura MF por Redução"),
            chamada);
}

void TBematechEcf::DoSangria(double valor, const QString&)
{
    Repetir(QStringLiteral("Fazer Sangria"), [&] {
        const QByteArray quantia = T(Valor(valor));
        return Bema.Bematech_FI_Sangria(quantia.constData());
    });
}

void TBematechEcf::DoSuprimento(const QString& formaPgto, double valor)
{
    Repetir(QStringLiteral("Fazer Suprimento"), [&] {
        // The payment form is cut to 16 characters, the same width that DoProgramarFormasPgto
        // gives to the names it programs.
        const QByteArray quantia = T(Valor(valor)), forma = T(formaPgto.left(16));
        return Bema.Bematech_FI_Suprimento(quantia.constData(), forma.constData());
    });
}

void TBematechEcf::DoAbrirRelatorioGerencial(int indice)
{
    Repetir(QStringLiteral("Abrir Relatório Gerencial"), [&] {
        // The report index is sent with two digits: 3 becomes "03".
        const QByteArray numero = T(Format(QStringLiteral("%.2d"), {indice}));
        return Bema.Bematech_FI_AbreRelatorioGerencialMFD(numero.constData());
    });
}

void TBematechEcf::DoImprimirTextoGerencial(const QString& texto)
{
    // Compiled once and kept for later calls. It matches the tags b, s, e and c, opening or
    // closing, in either case: "<B>Total</b>" becomes "Total".
    static const QRegularExpression marcadores(QStringLiteral("</?[bsec]>"),
                                               QRegularExpression::CaseInsensitiveOption);
    // The tags go first and the cut comes after, so they do not use up any of the 618 characters.
    // Text past that length is not printed, so a caller with more to say must send it in pieces.
    const QString limpo = QString(texto).remove(marcadores).left(618);
    Repetir(QStringLiteral("Imprimir o Relatório Gerencial"), [&] {
        const QByteArray bytes = T(limpo);
        return Bema.Bematech_FI_UsaRelatorioGerencialMFD(bytes.constData());
    });
}

void TBematechEcf::DoFecharRelatorioGerencial()
{
    Repetir(QStringLiteral("Fechar o Relatório Gerencial"), [] { return Bema.Bematech_FI_FechaRelatorioGerencial(); });
}

void TBematechEcf::DoAbrirVinculado(const QString& formaPgto, int, double valor, const QString& coo)
{
    Repetir(QStringLiteral("Abrir Comprovante Não-Fiscal Vinculado"), [&] {
        // A value within 0.0001 of zero counts as none. Amount and coupon number then go out empty
        // together, even if the caller gave a coupon number.
        const bool semValor = qAbs(valor) < 0.0001;
        const QByteArray forma = T(formaPgto);
        const QByteArray quantia = T(semValor ? QString() : ValorTruncado(valor));
        const QByteArray numero = T(semValor ? QString() : coo);
        return Bema.Bematech_FI_AbreComprovanteNaoFiscalVinculado(forma.constData(), quantia.constData(),
                                                                  numero.constData());
    });
}

void TBematechEcf::DoImprimirTextoVinculado(const QString& texto)
{
    const QString operacao = QStringLiteral("Imprimir Comprovante Não-Fiscal Vinculado");
    const QByteArray bytes = T(texto);
    // In TEF mode the text is sent once, through the TEF entry, and its code is then judged; the
    // call is not handed over for repetition. Outside TEF mode Repetir may send it again.
    if (ModoTEF)
        PerguntarUmaVez(operacao, Bema.Bematech_FI_UsaComprovanteNaoFiscalVinculadoTEF(bytes.constData()));
    else
        Repetir(operacao, [&] { return Bema.Bematech_FI_UsaComprovanteNaoFiscalVinculado(bytes.constData()); });
}

void TBematechEcf::DoFecharVinculado()
{
    Repetir(QStringLiteral("Fechar Comprovante Não-Fiscal Vinculado"),
            [] { return Bema.Bematech_FI_FechaComprovanteNaoFiscalVinculado(); });
}

void TBematechEcf::DoSegundaViaVinculado()
{
    const QString operacao = QStringLiteral("Imprimir 2ª Via Comprovante Não-Fiscal Vinculado");
    // The same entry serves both modes; what differs is that in TEF mode the second copy is not
    // handed over as a call that can be repeated.
    if (ModoTEF)
        PerguntarUmaVez(operacao, Bema.Bematech_FI_SegundaViaNaoFiscalVinculadoMFD());
    else
        Repetir(operacao, [] { return Bema.Bematech_FI_SegundaViaNaoFiscalVinculadoMFD(); });
}

void TBematechEcf::DoAbrirRecebimentoNaoFiscal(const QString& cpf, const QString& nome, const QString& endereco)
{
    Repetir(QStringLiteral("Abre Recebimento Não-Fiscal MFD"), [&] {
        const QByteArray c = T(cpf), n = T(nome), e = T(endereco);
        return Bema.Bematech_FI_AbreRecebimentoNaoFiscalMFD(c.constData(), n.constData(), e.constData());
    });
}

void TBematechEcf::DoEfetuarRecebimentoNaoFiscal(int indice, double valor)
{
    Repetir(QStringLiteral("Efetua Recebimento Não-Fiscal MFD"), [&] {
        const QByteArray numero = T(Format(QStringLiteral("%.2d"), {indice})), quantia = T(ValorTruncado(valor));
        return Bema.Bematech_FI_EfetuaRecebimentoNaoFiscalMFD(numero.constData(), quantia.constData());
    });
}

void TBematechEcf::DoIniciarFechamentoRecebimento(TDescontoAcrescimo tipo, double valor)
{
    // Same guard as in DoTotalizarCupom: a kind beyond the discounts and surcharges leaves the
    // printer untouched.
    if (tipo > daAcrescimoPercentual)
        return;
    Repetir(QStringLiteral("Inicia Fechamento Recebimento"), [&] {
        const QByteArray quantia = T(ValorTruncado(valor));
        const bool acrescimo = tipo == daAcrescimoValor || tipo == daAcrescimoPercentual;
        const char* modo = tipo == daDescontoPercentual || tipo == daAcrescimoPercentual ? "%" : "$";
        // The entry takes surcharge and discount as separate arguments, and the one that does not
        // apply must be "0". A surcharge of 2.50 goes as A, $, "2,50", "0"; a discount of 2.50 as
        // D, $, "0", "2,50".
        return Bema.Bematech_FI_IniciaFechamentoRecebimentoNaoFiscalMFD(
            acrescimo ? "A" : "D", modo, acrescimo ? quantia.constData() : "0", acrescimo ? "0" : quantia.constData());
    });
}

void TBematechEcf::DoEfetuarPagamentoRecebimento(const QString& formaPgto, double valor, const QString& mensagem,
                                                 const QString& complemento)
{
    Repetir(QStringLiteral("Efetuar Pgto MFD"), [&] {
        const QByteArray forma = T(formaPgto), quantia = T(ValorTruncado(valor)), texto = T(mensagem),
                         extra = T(complemento);
        return Bema.Bematech_FI_EfetuaFormaPagamentoMFD(forma.constData(), quantia.constData(), texto.constData(),
                                                        extra.constData());
    });
}

void TBematechEcf::DoFecharRecebimento(const QString& mensagem)
{
    Repetir(QStringLiteral("Fecha Recebimento Não-Fiscal MFD"), [&] {
        const QByteArray texto = T(mensagem);
        return Bema.Bematech_FI_FechaRecebimentoNaoFiscalMFD(texto.constData());
    });
}

void TBematechEcf::DoCancelarRecebimento(const QString& cpf, const QString& nome, const QString& endereco)
{
    Repetir(QStringLiteral("Cancela Recebimento Não-Fiscal MFD"), [&] {
        const QByteArray c = T(cpf), n = T(nome), e = T(endereco);
        return Bema.Bematech_FI_CancelaRecebimentoNaoFiscalMFD(c.constData(), n.constData(), e.constData());
    });
}

// One library entry fills three texts at once. The three getters below call this, each with its
// own operation name for the messages, and keep the part they need.
void TBematechEcf::SoftwareBasico(const QString& operacao, QString& dataUsuario, QString& dataSB,
                                  QString& mfAdicional)
{
    TBufferEcf usuario(21, ' '), sb(21, ' '), adicional(2, ' ');
    Repetir(operacao, [&] {
        // Refilled on every attempt, so that what a failed call left in the buffers cannot mix
        // with the answer of the next one.
        usuario.Preencher(' ');
        sb.Preencher(' ');
        adicional.Preencher(' ');
        return Bema.Bematech_FI_DataHoraGravacaoUsuarioSWBasicoMFAdicional(usuario.Dados(), sb.Dados(),
                                                                           adicional.Dados());
    });
    dataUsuario = usuario.Texto();
    dataSB = sb.Texto();
    mfAdicional = adicional.Texto();
}

QDateTime TBematechEcf::DoObterDataMudancaSBUsuario()
{
    QString usuario, sb, adicional;
    SoftwareBasico(QStringLiteral("Obter a Data da modifição do Software Básico feita pelo usuário"), usuario, sb,
                   adicional);
    // The text is handed to the date parser as the library wrote it, without Mascarar, so it has
    // to carry its separators already.
    return LerDataHora(Trim(usuario));
}

QDateTime TBematechEcf::DoObterDataSB()
{
    QString usuario, sb, adicional;
    SoftwareBasico(QStringLiteral("Obter a Data do Software Básico"), usuario, sb, adicional);
    return LerDataHora(Trim(sb));
}

void TBematechEcf::DoObterMFAdicional(QString& mfAdicional)
{
    QString usuario, sb;
    SoftwareBasico(QStringLiteral("Obter o MF Adicional"), usuario, sb, mfAdicional);
    mfAdicional = Trim(mfAdicional);
}

// Reads all three texts in one call; the getters for brand, model and type throw away the two they
// were not asked for, so asking for all of them costs three calls.
void TBematechEcf::MarcaModeloTipo(QString& marca, QString& modelo, QString& tipo)
{
    TBufferEcf bMarca(15, ' '), bModelo(20, ' '), bTipo(7, ' ');
    Repetir(QStringLiteral("Obter o marca ECF"), [&] {
        bMarca.Preencher(' ');
        bModelo.Preencher(' ');
        bTipo.Preencher(' ');
        return Bema.Bematech_FI_MarcaModeloTipoImpressoraMFD(bMarca.Dados(), bModelo.Dados(), bTipo.Dados());
    });
    marca = bMarca.Texto();
    modelo = bModelo.Texto();
    tipo = bTipo.Texto();
}

void TBematechEcf::DoObterMarca(QString& marca)
{
    QString modelo, tipo;
    // The brand is passed on as the buffer gives it, while DoObterModelo and DoObterTipo trim
    // theirs.
    MarcaModeloTipo(marca, modelo, tipo);
}

void TBematechEcf::DoObterModelo(QString& modelo)
{
    QString marca, tipo;
    MarcaModeloTipo(marca, modelo, tipo);
    modelo = Trim(modelo);
}

void TBematechEcf::DoObterTipo(QString& tipo)
{
    QString marca, modelo;
    MarcaModeloTipo(marca, modelo, tipo);
    tipo = Trim(tipo);
}

// Shared reader for entries that write one text into a buffer. tamanho must cover what the entry
// writes. The pointer is taken from the Bema table at the call site, so the library has to be
// loaded by then. The result is not trimmed; callers do it where they need it.
QString TBematechEcf::Contador(const QString& operacao, int (*entrada)(char*), int tamanho)
{
    TBufferEcf buffer(tamanho, ' ');
    Repetir(operacao, [&] {
        // Blanks out the remains of an earlier attempt, which would otherwise show through behind
        // a shorter answer.
        buffer.Preencher(' ');
        return entrada(buffer.Dados());
    });
    return buffer.Texto();
}

void TBematechEcf::DoObterNumeroCOO(QString& coo)
{
    coo = Trim(Contador(QStringLiteral("Obter o numero do cupom"), Bema.Bematech_FI_NumeroCupom, 6));
}

void TBematechEcf::DoObterNumeroSerie(QString& numeroSerie)
{
    numeroSerie = Trim(Contador(QStringLiteral("Obter o num série da ECF"), Bema.Bematech_FI_NumeroSerieMFD, 20));
}

void TBematechEcf::DoObterNumeroSerieMFD(QString& numeroSerie)
{
    numeroSerie =
        Trim(Contador(QStringLiteral("Obter o número de série da MFD"), Bema.Bematech_FI_NumeroSerieMFD, 20));
}

void TBematechEcf::DoObterNumeroECF(QString& numero)
{
    numero = Trim(Contador(QStringLiteral("Obter o número da ECF"), Bema.Bematech_FI_NumeroCaixa, 4));
}

void TBematechEcf::DoObterNumeroLoja(QString& numero)
{
    numero = Trim(Contador(QStringLiteral("Obter o número da Loja"), Bema.Bematech_FI_NumeroLoja, 4));
}

void TBematechEcf::DoObterVersaoFirmware(QString& versao)
{
    versao =
        Trim(Contador(QStringLiteral("Obter o número da versão do Firmware"), Bema.Bematech_FI_VersaoFirmwareMFD, 20));
}

void TBematechEcf::DoObterNumeroUsuario(QString& numero)
{
    numero = Trim(Contador(QStringLiteral("Obter o número do usuário"),
                           Bema.Bematech_FI_NumeroSubstituicoesProprietario, 4));
}

void TBematechEcf::DoObterCodigoNacionalECF(QString& codigo)
{
    // Maps the trimmed model name to its national code. Several names are beginnings of others
    // ("MP-20 FI", "MP-20 FI II", "MP-20 FI II R"), so a new entry needs the full name as the
    // printer reports it.
    static const std::pair<const char*, const char*> modelos[] = {
        {"ECF-IF MP-20 FI", "030202"}, {"Kit ECF-IF FM-20 FI", "030101"}, {"MP-20 FI", "030201"},
        {"MP-20 FI DUAL", "030301"},   {"MP-20 FI DUAL R", "030401"},     {"MP-20 FI II", "030502"},
        {"MP-20 FI II R", "030601"},   {"MP-20 FI R", "030701"},          {"MP-2000 TH FI", "030801"},
        {"MP-2100 TH FI", "030901"},   {"MP-25 FI", "031001"},            {"MP-30 FI", "031101"},
        {"MP-3000 TH FI", "031901"},   {"MP-40 FI", "031201"},            {"MP-40 FI II", "031302"},
        {"MP-40 FI II R", "031401"},   {"MP-45 FI", "031501"},            {"MP-50 FI", "031602"},
        {"MP-6000 TH FI", "031701"},   {"MP-6100 TH FI", "031801"},
    };
    QString modelo;
    DoObterModelo(modelo);
    modelo = Trim(modelo);
    // The comparison is exact and case-sensitive. A model that is not listed leaves codigo as the
    // caller passed it, so the caller should clear it beforehand.
    for (const auto& [nome, numero] : modelos)
        if (modelo == QLatin1String(nome))
            codigo = QString::fromLatin1(numero);
}

void TBematechEcf::DoObterNumeroCCF(QVariant& ccf)
{
    // The variant holds the text, not a number, so leading zeros survive. The same goes for the
    // CDC, CRG and CNF getters.
    ccf = Trim(Contador(QStringLiteral("Obter o CCF"), Bema.Bematech_FI_ContadorCupomFiscalMFD, 6));
}

void TBematechEcf::DoObterNumeroCDC(QVariant& cdc)
{
    cdc = Trim(Contador(QStringLiteral("Obter o CDC"), Bema.Bematech_FI_ContadorComprovantesCreditoMFD, 5));
}

void TBematechEcf::DoObterNumeroCRG(QVariant& crg)
{
    crg = Trim(Contador(QStringLiteral("Obter o GRG"), Bema.Bematech_FI_ContadorRelatoriosGerenciaisMFD, 7));
}

void TBematechEcf::DoObterNumeroCNF(QVariant& cnf)
{
    cnf = Trim(Contador(QStringLiteral("Obter o GNF"), Bema.Bematech_FI_NumeroOperacoesNaoFiscais, 7));
}

void TBematechEcf::DoObterNumeroCRZ(QString& crz)
{
    crz = Contador(QStringLiteral("Obter o CRZ"), Bema.Bematech_FI_NumeroReducoes, 4);
}

void TBematechEcf::DoObterNumeroCRO(QString& cro)
{
    // The library answers with four characters and the last three are kept: "0012" becomes "012".
    cro = Trim(TString::RightStr(Contador(QStringLiteral("Obter o CRO"), Bema.Bematech_FI_NumeroIntervencoes, 4), 3));
}

double TBematechEcf::DoObterGT()
{
    // The answer is 18 digits in cents, which Centesimos turns into currency units.
    return Centesimos(Contador(QStringLiteral("Obter o GT"), Bema.Bematech_FI_GrandeTotal, 18));
}

bool TBematechEcf::DoVerificarRZPendente()
{
    TBufferEcf pendente(1, ' ');
    const int retorno = Bema.Bematech_FI_VerificaZPendente(pendente.Dados());
    // Code 1 means the call worked; the answer itself is the character in the buffer, where '1'
    // means a reduction is pending.
    if (retorno == 1)
        return pendente.Texto() == u'1';
    // A failed call goes to the checker, which may raise. If it does not, the reduction is
    // reported as not pending.
    checador_.Checar(retorno);
    return false;
}

QDateTime TBematechEcf::DoObterDataHoraECF()
{
    TBufferEcf data(6, ' '), hora(6, ' ');
    Repetir(QStringLiteral("Obter a data/hora da ECF"), [&] {
        data.Preencher(' ');
        hora.Preencher(' ');
        return Bema.Bematech_FI_DataHoraImpressora(data.Dados(), hora.Dados());
    });
    // Date and time come as bare digits in two buffers: "010224" and "093015" join to "01/02/24
    // 09:30:15". An underscore takes the place of a missing digit, so a short answer is not
    // completed with a made-up one.
    return LerDataHora(Mascarar(data.Texto() + hora.Texto(), QStringLiteral("00/00/00 00:00:00"), u'_'));
}

QDateTime TBematechEcf::DoObterDataMovimento()
{
    const QString data = Contador(QStringLiteral("Obter a Data do Movimento"), Bema.Bematech_FI_DataMovimento, 6);
    // The printer gives a date without time, so midnight is used. "010224" is read as "01/02/24".
    return QDateTime(StrToDate(Mascarar(data, QStringLiteral("00/00/00"), u'_')), QTime(0, 0));
}

bool TBematechEcf::DoVerificarLigada()
{
    // The known failure codes raise, each with its own message. False is therefore returned just
    // for codes not listed here, and callers must be ready for both outcomes.
    switch (Bema.Bematech_FI_VerificaImpressoraLigada()) {
    case 1: return true;
    case 0: throw EECFError(QStringLiteral("Erro de Comunicação com a ECF"));
    case -5: throw EECFError(QStringLiteral("Erro ao Abrir a Porta de Comunicação"));
    case -4: throw EECFError(QStringLiteral("O arquivo de inicialização BemaFI32.ini não foi encontrado"));
    case -1: throw EECFError(QStringLiteral("Erro de Execução na Função. Verifique"));
    default: return false;
    }
}

TFlagsFiscais TBematechEcf::DoObterStatus()
{
    TFlagsFiscais status = ObterFlagsFiscais();
    // Sets the switched-off flag when the check answers false. The codes that DoVerificarLigada
    // raises for leave this method as exceptions instead, without any status being returned.
    if (!DoVerificarLigada())
        status |= flgImpressoraDesligada;
    int ack = 0, st1 = 0, st2 = 0;
    // The status read fills st1 while its return code goes to the checker, so this has to run
    // before the bits are tested below.
    checador_.AnalisarRetorno(Bema.Bematech_FI_VerificaEstadoImpressora(&ack, &st1, &st2));
    // Pairs of st1 bit and framework flag. For example st1 = 66 (64 + 2) adds 256 and 4. Bits
    // without a pair are ignored.
    static const std::pair<int, TFlagsFiscais> bits[] = {{128, 128}, {64, 256}, {16, 4096}, {2, 4}};
    for (const auto& [bit, flag] : bits)
        if (st1 & bit)
            status |= flag;
    if (DoVerificarGavetaAberta())
        status |= flgGavetaAberta;
    if (DoVerificarRZPendente())
        status |= flgRZPendente;
    // Keeps the lower 16 bits, so a flag above 0x8000 would not reach the caller.
    return status & 0xFFFF;
}

TFlagsFiscais TBematechEcf::DoObterFlagsFiscais()
{
    int bits = 0;
    // The call is evaluated as an argument and fills bits before its code is judged, so the
    // conversion below sees the answer.
    PerguntarUmaVez(QStringLiteral("Obter Flags Fiscais"), Bema.Bematech_FI_FlagsFiscais(&bits));
    return FlagsDaBiblioteca(bits);
}

void TBematechEcf::DoObterDadosUltimaRZ(IDadosUltimaRZPtr& dados)
{
    // The parsing is shared code: the driver supplies its checker, the raw texts through TFonte,
    // and today's date from the computer, not from the printer.
    LerDadosUltimaRZ(checador_, *fonte_, QDate::currentDate(), dados);
}

QDateTime TBematechEcf::DoObterDataHoraUltimaRZ()
{
    TBufferEcf data(6, ' '), hora(6, ' ');
    Repetir(QStringLiteral("Obter a Data/Hora da ultima RZ"), [&] {
        data.Preencher(' ');
        hora.Preencher(' ');
        return Bema.Bematech_FI_DataHoraReducao(data.Dados(), hora.Dados());
    });
    QDateTime resultado;
    // A date that cannot be parsed is an expected answer here, so the Try form is used and
    // DataZeroEcf() is returned instead of raising as DoObterDataHoraECF would.
    if (!TryStrToDateTime(Mascarar(data.Texto() + hora.Texto(), QStringLiteral("00/00/00 00:00:00"), u' '),
                          resultado))
        return DataZeroEcf();
    return resultado;
}

double TBematechEcf::DoObterVendaBruta()
{
    return Centesimos(Contador(QStringLiteral("Obter o Vr Venda Bruta"), Bema.Bematech_FI_VendaBruta, 18));
}

double TBematechEcf::DoObterTotalSangrias()
{
    TBufferEcf totais(446, ' ');
    checador_.Checar(Bema.Bematech_FI_VerificaTotalizadoresParciais(totais.Dados()));
    // The totals come as one comma-separated text, counted from zero: withdrawals are piece 5, the
    // sixth. With fewer pieces Peca raises EListError. The temporary list lives until the end of
    // this expression, long enough for Centesimos to read the piece.
    return Centesimos(Peca(totais.Texto().split(u','), 5));
}

double TBematechEcf::DoObterTotalSuprimentos()
{
    TBufferEcf totais(446, ' ');
    checador_.Checar(Bema.Bematech_FI_VerificaTotalizadoresParciais(totais.Dados()));
    // Cash supplies are the seventh piece of the same answer, right after the withdrawals.
    return Centesimos(Peca(totais.Texto().split(u','), 6));
}

double TBematechEcf::DoObterSubtotalCupom()
{
    TBufferEcf subtotal(15);
    Repetir(QStringLiteral("Ler o Subtotal do cupom"), [&] {
        // Filled with zero bytes, not blanks like most buffers here, and cleared again before each
        // attempt.
        subtotal.Preencher('\0');
        return Bema.Bematech_FI_SubTotal(subtotal.Dados());
    });
    return Centesimos(subtotal.Texto());
}

void TBematechEcf::DoDownloadSB()
{
    Repetir(QStringLiteral("DownloadSB"), [] { return Bema.Bematech_FI_DownloadSB("DOWNLOAD.SB"); });
}

void TBematechEcf::DoObterVersaoSB(QString& versao)
{
    TBufferEcf buffer(8);
    Repetir(QStringLiteral("Ler a versão SB"), [&] {
        buffer.Preencher('\0');
        return Bema.Bematech_FI_VersaoFirmware(buffer.Dados());
    });
    versao = TString::FilterChars(Trim(buffer.Texto()), TCharSet::Range(u'0', u'9'), true);
}

void TBematechEcf::DoLerMeiosPgto(IMeiosPgtoPtr& meios)
{
    // Wide enough for twenty pieces of 45 characters with commas between them: 20 * 45 + 19 = 919.
    TBufferEcf buffer(919, ' ');
    Bema.Bematech_FI_VerificaFormasPagamentoMFD(buffer.Dados());
    const QString texto = buffer.Texto();
    auto lista = std::make_shared<TMeiosPgto>();
    // Without any text the loop is skipped, because splitting an empty text would still give one
    // empty piece. The caller then gets an empty list, not a null one.
    if (!texto.isEmpty()) {
        for (const QString& peca : texto.split(u',')) {
            auto meio = std::make_shared<TMeioPgto>();
            // Each piece has fixed columns: 16 characters of name, 14 digits accumulated, 14
            // digits partial, one flag. With "00000000012345" in the first amount, the accumulated
            // value is 123.45.
            meio->SetDescricao(peca.left(16));
            meio->SetValorAcumulado(Centesimos(peca.mid(16, 14)));
            meio->SetValorParcial(Centesimos(peca.mid(30, 14)));
            // Character 45 is the linked-voucher flag; character 44 is the last digit of the amount.
            meio->SetPermiteVinculado(peca.mid(44, 1) == u'1');
            lista->Add(meio);
        }
    }
    meios = lista;
}

void TBematechEcf::DoObterCOOInicialFinal(QString& cooInicial, QString& cooFinal)
{
    TBufferEcf inicial(6, ' '), final(6, ' ');
    Repetir(QStringLiteral("Obter o COO Inicial e Final"), [&] {
        inicial.Preencher(' ');
        final.Preencher(' ');
        return Bema.Bematech_FI_InicioFimCOOsMFD(inicial.Dados(), final.Dados());
    });
    // A blank answer becomes "000000", so the caller gets six digits for a period without
    // documents. Otherwise the text is passed on untrimmed.
    cooInicial = Trim(inicial.Texto()).isEmpty() ? QStringLiteral("000000") : inicial.Texto();
    cooFinal = Trim(final.Texto()).isEmpty() ? QStringLiteral("000000") : final.Texto();
}

void TBematechEcf::DoLerAliquotas(TDoubleArray& aliquotas)
{
    TBufferEcf buffer(80, ' ');
    checador_.Checar(Bema.Bematech_FI_RetornoAliquotas(buffer.Dados()));
    const QString texto = buffer.Texto();
    aliquotas.clear();
    // Sixteen rates, each four digits followed by one separator, hence the step of five: rate i
    // starts at 5 * i. "1800" gives 18.0. A missing or unreadable rate becomes 0, so the array
    // always has 16 entries and positions keep their meaning.
    for (int i = 0; i < 16; ++i)
        aliquotas.append(StrToFloatDef(texto.mid(5 * i, 4), 0) / 100.0);
}

TDocumentoAberto TBematechEcf::DoObterDocumentoAtual()
{
    // The bits are tested in a fixed order, so if several were set the non-fiscal receipt would
    // win over the linked voucher, and that over the management report.
    int status = 0;
    PerguntarUmaVez(QStringLiteral("Obter Flags Fiscais"), Bema.Bematech_FI_StatusEstendidoMFD(&status));
    if (status & 1)
        return docRecebimentoNaoFiscal;
    if (status & 2)
        return docVinculado;
    if (status & 4)
        return docRelatorioGerencial;
    // The extended status shows none of the three, so the fiscal flags decide between an open
    // coupon and no document. This second query is made in that case alone.
    return (ObterFlagsFiscais() & flgCupomAberto) ? docCupomFiscal : docNenhum;
}

bool TBematechEcf::DoVerificarDocumentoCancelavel()
{
    int ack = 0, st1 = 0, st2 = 0;
    Repetir(QStringLiteral("Verificar se o documento é cancelável"),
            [&] { return Bema.Bematech_FI_VerificaEstadoImpressora(&ack, &st1, &st2); });
    // Bit 4 of the second status byte marks a document that can no longer be cancelled, so the
    // answer is true when it is clear.
    return (st2 & 4) == 0;
}

void TBematechEcf::DoAbrirGaveta()
{
    Repetir(QStringLiteral("Abrir Gaveta"), [] { return Bema.Bematech_FI_AcionaGaveta(); });
}

bool TBematechEcf::DoVerificarGavetaAberta()
{
    int estado = 0;
    Repetir(QStringLiteral("Verificar o estado da gaveta"), [&] {
        estado = 0;
        return Bema.Bematech_FI_VerificaEstadoGaveta(&estado);
    });
    // Zero means open, any other value closed; DoObterStatus relies on this sense for its drawer
    // flag.
    return estado == 0;
}

bool TBematechEcf::DoPossuiGuilhotina()
{
    int tipo = 0;
    Repetir(QStringLiteral("Verificar tipo de Impressora"), [&] {
        tipo = 0;
        return Bema.Bematech_FI_VerificaTipoImpressora(&tipo);
    });
    // The even type numbers from 2 to 8 are the printers with a cutter; a type outside this list
    // is reported as having none.
    return tipo == 2 || tipo == 4 || tipo == 6 || tipo == 8;
}

void TBematechEcf::DoAcionarGuilhotina()
{
    Repetir(QStringLiteral("Acionar a Guilhotina"), [] { return Bema.Bematech_FI_AcionaGuilhotinaMFD(0); });
}

void TBematechEcf::DoProgramarFormasPgto(const TFormasPgtoEcfArray& formas)
{
    for (const TFormasPgtoEcf& forma : formas) {
        // Pads and cuts to exactly 16 characters: "Dinheiro" gets eight trailing blanks, and a
        // longer name loses its end.
        const QByteArray nome = T(Format(QStringLiteral("%-16.16s"), {forma.Descricao}));
        const char* vinculado = forma.PermiteVinculado ? "1" : "0";
        const auto chamada = [&] { return Bema.Bematech_FI_ProgramaFormaPagamentoMFD(nome.constData(), vinculado); };
        // Without permission to ask, each form is sent once and its code checked. If the checker
        // raises, the loop ends there: the forms before it stay programmed and the later ones are
        // not sent.
        if (PerguntarRepetirFormasPgto)
            Repetir(QStringLiteral("Programar Formas de Pgto"), chamada);
        else
            checador_.Checar(chamada());
    }
}

void TBematechEcf::DoProgramarLinhasEntreCupons(int linhas)
{
    Repetir(QStringLiteral("Programar linhas entre cupons"), [&] { return Bema.Bematech_FI_LinhasEntreCupons(linhas); });
}

void TBematechEcf::DoAbrirDia(const QString& formaPgto, double valor)
{
    Repetir(QStringLiteral("Realizar a Abertura do Dia"), [&] {
        const QByteArray quantia = T(Valor(valor)), forma = T(formaPgto);
        return Bema.Bematech_FI_AberturaDoDia(quantia.constData(), forma.constData());
    });
}

void TBematechEcf::DoEntrarModoTEF()
{
    // The base class switches first and the library second; DoSairModoTEF goes the opposite way.
    TCustomECF::DoEntrarModoTEF();
    checador_.Checar(Bema.Bematech_FI_IniciaModoTEF());
}

void TBematechEcf::DoSairModoTEF()
{
    // The library leaves TEF mode before the base class does, so if the checker raises here, the
    // base part of the exit is not carried out.
    checador_.Checar(Bema.Bematech_FI_FinalizaModoTEF());
    TCustomECF::DoSairModoTEF();
}

// Gets a key pair from sign_bema. The methods that generate signed files call this before Repetir,
// so a repeated attempt uses the same pair.
void TBematechEcf::ChavesAssinatura(QByteArray& chave1, QByteArray& chave2)
{
    TBufferEcf primeira(256), segunda(256);
    // Here 0 means failure, unlike the bemafi32 entries, where 1 means success. The two
    // conventions must not be mixed.
    if (Sign.genkkey(primeira.Dados(), segunda.Dados()) == 0)
        throw Exception(QStringLiteral("Erro ao obter chaves de assinatura"));
    chave1 = primeira.Bytes();
    chave2 = segunda.Bytes();
}

namespace {

// A blank name falls back to the given file in the program folder. Callers store the result in
// their reference parameter, which is how the path used gets back to whoever asked.
QString ArquivoPadrao(const QString& arquivo, const QString& nome)
{
    return Trim(arquivo).isEmpty() ? QDir(ProgramFolder()).filePath(nome) : arquivo;
}

}  // namespace

void TBematechEcf::DoGerarEspelhoMFDData(QString& arquivo, const QDateTime& dataInicial, const QDateTime& dataFinal,
                                         const QString& usuario)
{
    QByteArray chave1, chave2;
    ChavesAssinatura(chave1, chave2);
    arquivo = ArquivoPadrao(arquivo, QStringLiteral("espelho_mfd.txt"));
    // Going through a number drops leading zeros and blanks ("01" becomes "1"), and a text that is
    // not a number raises before the library is asked for the file.
    const QByteArray numero = T(IntToStr(StrToInt(usuario)));
    Repetir(QStringLiteral("Gerar Espelho MFD por Data"), [&] {
        const QByteArray destino = T(arquivo);
        const QByteArray inicio = T(FormatDateTime(QStringLiteral("dd/mm/yyyy"), dataInicial));
        const QByteArray fim = T(FormatDateTime(QStringLiteral("dd/mm/yyyy"), dataFinal));
        // "D" says that the two limits are dates; the variant by COO calls the same entry with "C"
        // and coupon numbers.
        return Bema.Bematech_FI_EspelhoMFD(destino.constData(), inicio.constData(), fim.constData(), "D",
                                           numero.constData(), chave1.constData(), chave2.constData());
    });
}

void TBematechEcf::DoGerarEspelhoMFDCOO(QString& arquivo, const QString& cooInicial, const QString& cooFinal,
                                        const QString& usuario)
{
    QByteArray chave1, chave2;
    ChavesAssinatura(chave1, chave2);
    arquivo = ArquivoPadrao(arquivo, QStringLiteral("espelho_mfd.txt"));
    const QByteArray numero = T(IntToStr(StrToInt(usuario)));
    Repetir(QStringLiteral("Gerar Espelho MFD por COO"), [&] {
        const QByteArray destino = T(arquivo), inicio = T(cooInicial), fim = T(cooFinal);
        return Bema.Bematech_FI_EspelhoMFD(destino.constData(), inicio.constData(), fim.constData(), "C",
                                           numero.constData(), chave1.constData(), chave2.constData());
    });
}

void TBematechEcf::DoGerarArquivoMFDData(QString& arquivo, const QDateTime& dataInicial, const QDateTime& dataFinal,
                                         const QString& usuario, quint8 tipo, quint8 opcao)
{
    QByteArray chave1, chave2;
    ChavesAssinatura(chave1, chave2);
    arquivo = ArquivoPadrao(arquivo, QStringLiteral("ato_mfd_data.txt"));
    // Two digits here, so user 1 is sent as "01", whereas the mirror files take the number
    // unpadded.
    const QByteArray numero = T(Format(QStringLiteral("%.2d"), {StrToInt(usuario)}));
    Repetir(QStringLiteral("Gerar Arquivo MFD por Data"), [&] {
        const QByteArray destino = T(arquivo);
        const QByteArray inicio = T(FormatDateTime(QStringLiteral("dd/mm/yyyy"), dataInicial));
        const QByteArray fim = T(FormatDateTime(QStringLiteral("dd/mm/yyyy"), dataFinal));
        return Bema.Bematech_FI_ArquivoMFD(destino.constData(), inicio.constData(), fim.constData(), "D",
                                           numero.constData(), tipo, chave1.constData(), chave2.constData(), opcao);
    });
}

void TBematechEcf::DoGerarArquivoMFDCOO(QString& arquivo, const QString& inicial, const QString& final,
                                        const QString& usuario, quint8 tipo)
{
    QByteArray chave1, chave2;
    ChavesAssinatura(chave1, chave2);
    arquivo = ArquivoPadrao(arquivo, QStringLiteral("ato_mfd_coo.txt"));
    const QByteArray numero = T(Format(QStringLiteral("%.2d"), {StrToInt(usuario)}));
    Repetir(QStringLiteral("Gerar Arquivo MFD por COO"), [&] {
        const QByteArray destino = T(arquivo), inicio = T(inicial), fim = T(final);
        // The last argument is fixed at 0, since this variant has no opcao parameter as the one by
        // date does.
        return Bema.Bematech_FI_ArquivoMFD(destino.constData(), inicio.constData(), fim.constData(), "C",
                                           numero.constData(), tipo, chave1.constData(), chave2.constData(), 0);
    });
}

void TBematechEcf::DoDownloadMF(const QString&)
{
}

void TBematechEcf::DoGerarIdentificacaoPAFECF(const QVariantList& valores)
{
    Repetir(QStringLiteral("Gerar Arquivo de Identificação PAF-ECF"), [&] {
        QByteArray v[14];
        // The entry takes exactly 14 texts. Missing values go out as empty texts, and values past
        // the fourteenth are ignored.
        for (int i = 0; i < 14; ++i)
            v[i] = T(i < valores.size() ? VarToStr(valores.at(i)) : QString());
        return Bema.Bematech_FI_IdentificacaoPAFECF(v[0].constData(), v[1].constData(), v[2].constData(),
                                                    v[3].constData(), v[4].constData(), v[5].constData(),
                                                    v[6].constData(), v[7].constData(), v[8].constData(),
                                                    v[9].constData(), v[10].constData(), v[11].constData(),
                                                    v[12].constData(), v[13].constData());
    });
}

void TBematechEcf::DoObterNomeArquivoRelatorio(TArquivoRelatorio tipo, QString& arquivo)
{
    // Relies on the enum order: kinds up to arqRetorno2 share one file name. For later kinds the
    // name that the caller passed in is kept.
    if (tipo <= arqRetorno2)
        arquivo = QStringLiteral("retorno.txt");
    // Without a name there is nothing to complete, and the caller gets the empty text back instead
    // of a bare folder.
    if (arquivo.isEmpty())
        return;
    // The library writes its reports at the root of drive C: here, the configured report folder.
    QString pasta = Trim(GetLocalConfig().ReadStringDef(QStringLiteral("ECF.PastaRelatorios"), QString()));
    if (pasta.isEmpty())
        pasta = ProgramFolder();
    // A relative folder is taken from the program folder and an absolute one is kept: "rel" gives
    // <program folder>/rel/retorno.txt.
    arquivo = IncludeTrailingPathDelimiter(QDir(ProgramFolder()).absoluteFilePath(pasta)) + arquivo;
}

void TBematechEcf::DoConfigurarPortaSerial(const QString& porta, const QString& velocidade)
{
    // Changes the ini file alone and does not reopen the port. CaminhoIni raises if the file does
    // not exist, so no new one is created by mistake.
    TIniFile ini(CaminhoIni());
    ini.WriteString(QStringLiteral("Sistema"), QStringLiteral("Porta"), porta);
    ini.WriteString(QStringLiteral("Sistema"), QStringLiteral("BaudRate"), velocidade);
}

int TBematechEcf::DoObterCodigoFabricante()
{
    return 4;
}

void TBematechEcf::DoObterNomeFabricante(QString& nome)
{
    nome = QStringLiteral("Bematech");
}

void TBematechEcf::DoObterDescricaoDriver(QString& descricao)
{
    descricao = QStringLiteral("Bematech");
}
