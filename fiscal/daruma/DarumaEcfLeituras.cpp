// The driver's reads: the printer's information, flags, rates, payment methods, the last Z
// reduction and the report files of the library.


#include <cstring>

#include "core/logger/ProgramFolder.h"
#include "core/text/TString.h"
#include "fiscal/daruma/DarumaComum.h"
#include "fiscal/framework/TextosEcf.h"
#include "fiscal/daruma/DarumaEcf.h"
#include "fiscal/daruma/MoverArquivo.h"
#include "fiscal/framework/BibliotecaEcf.h"
#include "fiscal/framework/ECFError.h"
#include "platform/devices/DeviceSeam.h"
#include "platform/rtl/SysUtils.h"

namespace {

// "ddmmyyyyhhnnss" as a moment; the process's date format reads it.
QDateTime DataHora14(const QString& digitos)
{
    // Padding with blanks gives every slice its full width when the reply is short; whether the
    // result is a date is then up to StrToDateTime. "01022003040506" becomes "01/02/2003
    // 04:05:06".
    const QString d = digitos.leftJustified(14, u' ');
    return StrToDateTime(d.mid(0, 2) + u'/' + d.mid(2, 2) + u'/' + d.mid(4, 4) + u' ' + d.mid(8, 2) + u':' +
                         d.mid(10, 2) + u':' + d.mid(12, 2));
}

// Reads the date part in the same way as DataHora14 and sets the time to midnight.
QDateTime Data8(const QString& digitos)
{
    const QString d = digitos.leftJustified(8, u' ');
    return QDateTime(StrToDate(d.mid(0, 2) + u'/' + d.mid(2, 2) + u'/' + d.mid(4, 4)), QTime(0, 0));
}

// The fields of the last Z reduction's reply the driver reads.
constexpr int kCamposUltimaRZ = 44;

}  // namespace

// The library receives only a pointer, not a length, so tamanho has to cover the whole reply of
// the index, even when the caller uses just a part of it. The text comes back untrimmed, because
// some callers cut it by position.
QString TDarumaEcf::Informacao(const char* indice, int tamanho, const QString& operacao)
{
    TBufferEcf resposta(tamanho);
    Repetir(operacao, [&] {
        // Cleared on every attempt, so that nothing left by a failed one can be taken for part of
        // the new reply.
        resposta.Preencher('\0');
        return Daruma.rRetornarInformacao_ECF_Daruma(indice, resposta.Dados());
    });
    return resposta.Texto();
}

QDateTime TDarumaEcf::DoObterDataMudancaSBUsuario()
{
    return DataHora14(Informacao("93", 14, QStringLiteral("Obter o usuário do ECF")));
}

QDateTime TDarumaEcf::DoObterDataSB()
{
    return DataHora14(Informacao("85", 14, QStringLiteral("Obter a data do SW Basico da ECF")));
}

void TDarumaEcf::DoObterMFAdicional(QString& mfAdicional)
{
    // Index 78 holds two values: the serial number in the first 20 characters and this letter in
    // the 21st. The reply is cut before any trimming, which would move the positions; a reply of
    // 20 characters or fewer gives an empty text.
    mfAdicional = Informacao("78", 21, QStringLiteral("Obter a MF Adicional da ECF")).mid(20, 1);
}

void TDarumaEcf::DoObterMarca(QString& marca)
{
    marca = Trim(Informacao("80", 20, QStringLiteral("Obter a marca do ECF")));
}

void TDarumaEcf::DoObterModelo(QString& modelo)
{
    modelo = Trim(Informacao("81", 20, QStringLiteral("Obter o modelo da ECF")));
}

void TDarumaEcf::DoObterTipo(QString& tipo)
{
    tipo = Trim(Informacao("79", 7, QStringLiteral("Obter o tipo da ECF")));
}

void TDarumaEcf::DoObterNumeroCOO(QString& coo)
{
    // Left as text, so the leading zeros stay: "000123", not 123.
    coo = Informacao("26", 6, QStringLiteral("Obter o numero do cupom"));
}

void TDarumaEcf::DoObterNumeroSerie(QString& numeroSerie)
{
    // Takes the first 20 characters of the reply whose last one DoObterMFAdicional reads; trimming
    // comes after the cut.
    numeroSerie = Trim(Informacao("78", 21, QStringLiteral("Obter o num série da ECF")).left(20));
}

void TDarumaEcf::DoObterNumeroSerieMFD(QString& numeroSerie)
{
    numeroSerie = Trim(Informacao("77", 20, QStringLiteral("Obter o número de série da MFD")));
}

void TDarumaEcf::DoObterNumeroECF(QString& numero)
{
    numero = Trim(Informacao("107", 21, QStringLiteral("Obter o número da ECF")));
}

void TDarumaEcf::DoObterNumeroLoja(QString& numero)
{
    numero = Trim(Informacao("129", 21, QStringLiteral("Obter o número da Loja")));
}

void TDarumaEcf::DoObterVersaoFirmware(QString& versao)
{
    versao = Trim(Informacao("77", 20, QStringLiteral("Obter o número da versão do Firmware")));
}

void TDarumaEcf::DoObterNumeroUsuario(QString& numero)
{
    // Two zeros widen the three characters read to five: "001" gives "00001".
    numero = QStringLiteral("00") + Informacao("94", 3, QStringLiteral("Obter o tipo da ECF"));
}

void TDarumaEcf::DoObterCodigoNacionalECF(QString& codigo)
{
    codigo = Trim(Informacao("82", 6, QStringLiteral("Ler o codigo nacional de identificação do ECF")));
}

void TDarumaEcf::DoObterNumeroCCF(QVariant& ccf)
{
    // The variant holds the text as read, not a number, so a caller that compares it has to allow
    // for leading zeros. The same holds for the CDC, CRG and CNF below.
    ccf = Informacao("30", 6, QStringLiteral("Obter o CCF"));
}

void TDarumaEcf::DoObterNumeroCDC(QVariant& cdc)
{
    cdc = Informacao("45", 4, QStringLiteral("Obter o numero do cupom"));
}

void TDarumaEcf::DoObterNumeroCRG(QVariant& crg)
{
    crg = Informacao("33", 6, QStringLiteral("Obter o numero do cupom"));
}

void TDarumaEcf::DoObterNumeroCNF(QVariant& cnf)
{
    cnf = Informacao("28", 6, QStringLiteral("Obter o numero do cupom"));
}

void TDarumaEcf::DoObterNumeroCRZ(QString& crz)
{
    crz = Informacao("24", 4, QStringLiteral("Obter o CRZ"));
}

void TDarumaEcf::DoObterNumeroCRO(QString& cro)
{
    cro = Trim(Informacao("23", 3, QStringLiteral("Obter o CRO")));
}

double TDarumaEcf::DoObterGT()
{
    // The reply is a whole number of cents: "000000000000123456" gives 1234.56.
    return CentavosEcf(Informacao("1", 18, QStringLiteral("Obter o GT")));
}

QDateTime TDarumaEcf::DoObterDataMovimento()
{
    return Data8(Informacao("70", 8, QStringLiteral("Obter a Data do Movimento")));
}

QDateTime TDarumaEcf::DoObterDataHoraUltimaRZ()
{
    return DataHora14(Informacao("73", 14, QStringLiteral("Obter a Data/Hora da ultima RZ")));
}

// The day's gross sale is not read directly: it is the grand total now minus the amount under
// index 2. With a total of 1500.00 and 1200.00 read, the result is 300.00. It takes two library
// reads, and DoObterDadosUltimaRZ does the same subtraction with fields 1 and 2.
double TDarumaEcf::DoObterVendaBruta()
{
    LogDebug(QStringLiteral("[DARUMA] Obtendo o Vr Venda Bruta"));
    const QString lida = Trim(Informacao("2", 18, QStringLiteral("Obter o Vr Venda Bruta")));
    LogDebug(QStringLiteral("[DARUMA] Obtendo o Vr Venda Bruta. Informação Lida: %s"), lida);
    return ObterGT() - CentavosEcf(lida);
}

// Judged by Checar, so a failure raises at once and no question is asked. The buffer starts filled
// with '0', so one the library leaves untouched by an accepted call reads as zero.
double TDarumaEcf::DoObterTotalSangrias()
{
    LogDebug(QStringLiteral("[DARUMA] Obtendo valor das sangrias"));
    TBufferEcf resposta(13, '0');
    Checar(Daruma.rRetornarInformacao_ECF_Daruma("8", resposta.Dados()));
    const QString lida = Trim(resposta.Texto());
    LogDebug(QStringLiteral("[DARUMA] Obtendo valor das sangrias. Informação lida: %s"), lida);
    return CentavosEcf(lida);
}

double TDarumaEcf::DoObterTotalSuprimentos()
{
    LogDebug(QStringLiteral("[DARUMA] Obtendo valor dos suprimentos"));
    // The reply is much longer than the value wanted, so the buffer has to take all of it; only
    // the first 13 characters after trimming are the supply total.
    TBufferEcf resposta(247, '0');
    Checar(Daruma.rRetornarInformacao_ECF_Daruma("9", resposta.Dados()));
    const QString lida = Trim(resposta.Texto()).left(13);
    LogDebug(QStringLiteral("[DARUMA] Obtendo valor dos suprimentos. Informação lida: %s"), lida);
    return CentavosEcf(lida);
}

// The subtotal has a library entry of its own instead of an index, so the clearing and repeating
// of Informacao are done here. The reply is in cents: "000000001050" gives 10.50.
double TDarumaEcf::DoObterSubtotalCupom()
{
    LogDebug(QStringLiteral("[DARUMA] Lendo o Valor do cupom"));
    TBufferEcf resposta(12);
    Repetir(QStringLiteral("Ler o Subtotal do cupom"), [&] {
        resposta.Preencher('\0');
        return Daruma.rCFSubTotal_ECF_Daruma(resposta.Dados());
    });
    return CentavosEcf(resposta.Texto());
}

void TDarumaEcf::DoObterVersaoSB(QString& versao)
{
    versao = Trim(Informacao("83", 6, QStringLiteral("Ler a versão do SB")));
}

void TDarumaEcf::DoObterCOOInicialFinal(QString& cooInicial, QString& cooFinal)
{
    LogDebug(QStringLiteral("[DARUMA] Lendo o COO Inicial e Final"));
    // The final COO comes first in the reply and the initial one after it: "000150000100" gives
    // 000150 as final and 000100 as initial. The size covers the whole reply, though only 12
    // characters are used.
    const QString resposta = Informacao("21", 67, QStringLiteral("Obter o tipo da ECF"));
    cooInicial = resposta.mid(6, 6);
    cooFinal = resposta.left(6);
}

// Trimming lets a one-digit code padded with a blank match. A code other than 1 to 4, an empty
// reply included, means that no document is open.
TDocumentoAberto TDarumaEcf::DoObterDocumentoAtual()
{
    const QString documento = Trim(Informacao("56", 2, QStringLiteral("Ler o tipo de documento atual")));
    if (documento == u"1")
        return docCupomFiscal;
    if (documento == u"2")
        return docRecebimentoNaoFiscal;
    if (documento == u"3")
        return docVinculado;
    if (documento == u"4")
        return docRelatorioGerencial;
    return docNenhum;
}

// Anything but "0" counts as cancellable, the opposite of DoPossuiGuilhotina, where only "1"
// counts as yes.
bool TDarumaEcf::DoVerificarDocumentoCancelavel()
{
    return Trim(Informacao("46", 2, QStringLiteral("Verificar se o documento é cancelável"))) != u"0";
}

bool TDarumaEcf::DoPossuiGuilhotina()
{
    return Trim(Informacao("113", 6, QStringLiteral("Obtendo informação"))) == u"1";
}

// Date and time come in separate buffers of 8 and 6 characters, which joined make the 14 digits
// DataHora14 expects. Both are cleared before every attempt, so the two halves always come from
// the same call.
QDateTime TDarumaEcf::DoObterDataHoraECF()
{
    TBufferEcf data(8);
    TBufferEcf hora(6);
    Repetir(QStringLiteral("Obter a data/hora da ECF"), [&] {
        data.Preencher('\0');
        hora.Preencher('\0');
        return Daruma.rDataHoraImpressora_ECF_Daruma(data.Dados(), hora.Dados());
    });
    return DataHora14(data.Texto() + hora.Texto());
}

bool TDarumaEcf::DoVerificarRZPendente()
{
    TBufferEcf resposta(1);
    Repetir(QStringLiteral("Verificar se a RZ está pendente"),
            [&] { return Daruma.rVerificarReducaoZ_ECF_Daruma(resposta.Dados()); });
    return resposta.Texto() == u"1";
}

// Calls the library directly, not through Repetir: ChecarComRepeticao uses this method, so judging
// these calls there would recurse without end. When the first query answers 1, a status query
// follows and its result replaces the first.
bool TDarumaEcf::DoVerificarLigada()
{
    int retorno = Daruma.rVerificarImpressoraLigada_ECF_Daruma();
    if (retorno == 1) {
        // Asked after every command: on the stack, and only the logical length cleared.
        char status[14 + kFolgaRespostaEcf + 1];
        // 15 is the reply's 14 characters plus the terminating zero; the spare room after them is
        // not touched.
        std::memset(status, 0, 15);
        retorno = Daruma.rStatusImpressora_ECF_Daruma(status);
    }
    // Only -6 means that the printer is off; other codes, negative ones included, count as on and
    // are left to the check of the command itself.
    return retorno != -6;
}

// The power test comes on top of the fiscal flags, so the result can hold both.
TFlagsFiscais TDarumaEcf::DoObterStatus()
{
    TFlagsFiscais flags = ObterFlagsFiscais();
    if (!DoVerificarLigada())
        flags |= flgImpressoraDesligada;
    return flags;
}

// Builds the set from two reads: a table maps positions of the binary status to flags, and a
// separate information read supplies the flag 8. Each source sets bits of its own, so the order of
// the two does not matter.
TFlagsFiscais TDarumaEcf::DoObterFlagsFiscais()
{
    // Position in the binary status (from 1) and the flag it sets.
    static constexpr struct {
        // Positions missing from the table, such as 3 and 4, are ignored. With '1' at positions 1
        // and 5 only, the flags are 1 + 16 = 17.
        int Posicao;
        TFlagsFiscais Flag;
    } kBits[] = {{1, 1}, {2, 1024}, {5, 16}, {6, 2048}, {7, 256}, {8, 128}, {9, 512}, {11, 2}, {12, 4}};
    TBufferEcf status(18);
    Daruma.rStatusImpressoraBinario_ECF_Daruma(status.Dados());
    // Taken as bytes because the meaning lies in the position. at() does not accept an index past
    // the end, and the table reaches the twelfth byte.
    const QByteArray bytes = status.Bytes();
    TFlagsFiscais flags = 0;
    for (const auto& bit : kBits)
        if (bytes.at(bit.Posicao - 1) == '1')
            flags |= bit.Flag;
    TBufferEcf documento(1);
    Daruma.rRetornarInformacao_ECF_Daruma("57", documento.Dados());
    // The flag 8 depends on this reply alone: it is set for '3' and for nothing else.
    if (documento.Bytes().at(0) == '3')
        flags |= 8;
    return flags;
}

// The reply is one text with the methods separated by semicolons. The first 16 characters of each
// part are the description and the rest is dropped. The permission for linked receipts is not
// taken from the reply: it is set for every method.
void TDarumaEcf::DoLerMeiosPgto(IMeiosPgtoPtr& meios)
{
    TBufferEcf resposta(331);
    Repetir(QStringLiteral("Ler meios de pagamento da ECF"), [&] {
        resposta.Preencher('\0');
        return Daruma.rLerMeiosPagto_ECF_Daruma(resposta.Dados());
    });
    const QStringList partes = TString::Split(QStringLiteral(";"), Trim(resposta.Texto()));
    auto lista = std::make_shared<TMeiosPgto>();
    // Set only after the read has passed, so a failure leaves the caller's list alone. meios and
    // lista share one object, which the loop then fills.
    meios = lista;
    for (const QString& parte : partes) {
        auto meio = std::make_shared<TMeioPgto>();
        meio->SetDescricao(parte.left(16));
        meio->SetPermiteVinculado(true);
        lista->Add(meio);
    }
}

// Adds to the array without emptying it, so a caller that wants only the printer's rates has to
// pass an empty one.
void TDarumaEcf::DoLerAliquotas(TDoubleArray& aliquotas)
{
    TBufferEcf resposta(150);
    Checar(Daruma.rLerAliquotas_ECF_Daruma(resposta.Dados()));
    for (const QString& parte : resposta.Texto().split(u';')) {
        int centesimos = 0;
        // The first character of the part is skipped and the next four are hundredths of a
        // percent: "1800" gives 18.00. A part that is not a number is passed over.
        if (TryStrToInt(parte.mid(1, 4), centesimos))
            aliquotas.append(centesimos / 100.0);
    }
}

// Reads the reduction's fields and the COO pair, checks them, and fills a new record that is
// handed over on the last line. The counters use StrToInt, which raises on text that is not a
// number, while an unreadable amount becomes 0 through CentavosEcf. A failure at any step leaves
// dados unchanged.
void TDarumaEcf::DoObterDadosUltimaRZ(IDadosUltimaRZPtr& dados)
{
    LogDebug(QStringLiteral("[DARUMA] Lendo Dados da ultima RZ..."));
    TBufferEcf resposta(1300);
    Checar(Daruma.rRetornarDadosReducaoZ_ECF_Daruma(resposta.Dados()));
    const QString texto = Trim(resposta.Texto());
    LogDebug(QStringLiteral("[DARUMA] Lendo Dados da ultima RZ... Informação obtida: %s"), texto);
    const QStringList f = texto.split(u';');
    // The highest index used below is 43, so 44 fields are the least that can be read; more are
    // accepted.
    if (f.size() < kCamposUltimaRZ)
        throw EECFError(Format(QStringLiteral("A impressora fiscal devolveu os dados da última Redução Z incompletos "
                                              "(%d de %d campos)."),
                               {int(f.size()), kCamposUltimaRZ}));

    // The same buffer serves both replies. Without clearing it, the end of the long first one
    // could follow the short second one.
    resposta.Preencher('\0');
    Checar(Daruma.rRetornarInformacao_ECF_Daruma("21", resposta.Dados()));
    const QString coos = resposta.Texto();
    // The final COO comes first, as in DoObterCOOInicialFinal. These two fall back to 0 when
    // unreadable, unlike the counters below.
    const int cooFinal = StrToIntDef(coos.mid(0, 6), 0);
    const int cooInicial = StrToIntDef(coos.mid(6, 6), 0);

    LogDebug(QStringLiteral("[DARUMA] Lendo Dados da ultima RZ... Decodificando a informação obtida"));
    // The caller receives the record only whole.
    auto rz = std::make_shared<TDadosUltimaRZ>();
    auto valor = [&](int i) { return CentavosEcf(f.at(i)); };
    rz->SetIndicadorModo(false);
    rz->SetCRO(StrToInt(f.at(27)));
    rz->SetCRZ(StrToInt(f.at(28)));
    rz->SetCOO(StrToInt(f.at(30)));
    rz->SetCOO_INI(cooInicial);
    rz->SetCOO_FIN(cooFinal);
    rz->SetGNF(StrToInt(f.at(31)));
    rz->SetCCF(StrToInt(f.at(32)));
    rz->SetGRG(StrToInt(f.at(34)));
    rz->SetCFD(StrToInt(f.at(35)));
    rz->SetContadorAdicional3(StrToInt(f.at(37)));
    rz->SetCFC(StrToInt(f.at(39)));
    rz->SetCDC(StrToInt(f.at(43)));
    rz->SetContadorAdicional2(0);
    rz->SetContadorAdicional1(0);
    rz->SetGT(valor(1));
    // The grand total minus field 2: what was sold in the day.
    rz->SetVendaBrutaDiaria(valor(1) - valor(2));
    // The record keeps one sum for each pair of totalizers; the two parts also appear separately
    // in the kNomeados list, as I1 and I2 for this one.
    rz->SetIsentasICMS(valor(12) + valor(13));
    rz->SetNaoIncidenciaICMS(valor(14) + valor(15));
    rz->SetSubstituicaoICMS(valor(10) + valor(11));
    rz->SetIsentasISS(valor(18) + valor(19));
    rz->SetNaoIncidenciaISS(valor(20) + valor(21));
    rz->SetSubstituicaoISS(valor(16) + valor(17));
    rz->SetDescontoICMS(valor(3));
    rz->SetDescontoISS(valor(4));
    rz->SetAcrescimoICMS(valor(7));
    rz->SetAcrescimoISS(valor(8));
    rz->SetCancelamentoICMS(valor(5));
    rz->SetCancelamentoISS(valor(6));
    // These two come from further library calls, not from the fields in f. An error in either
    // raises before the caller gets the record.
    rz->SetSangrias(DoObterTotalSangrias());
    rz->SetSuprimentos(DoObterTotalSuprimentos());
    rz->SetDescontoNF(valor(23));
    rz->SetCancelamentoNF(valor(24));
    rz->SetAcrescimoNF(valor(25));

    LogDebug(QStringLiteral("[DARUMA] Obtendo informações sobre as alíquotas"));
    const ITotalizadoresPtr totalizadores = rz->GetTotalizadores();
    const QString& aliquotas = f.at(26);
    const QString& valores = f.at(9);
    // There are 16 fixed slots: field 26 has 5 characters for each, a kind and four digits, and
    // field 9 has 14 digits of cents for each. For i = 2 and "11800" at position 10, the result is
    // T03 at 18.00, with its value starting at position 28.
    for (int i = 0; i < 16; ++i) {
        const double aliquota = StrToFloatDef(aliquotas.mid(5 * i + 1, 4), 0) / 100.0;
        // An unused slot is skipped but still counted, so the numbers follow the slot and may have
        // gaps: T01 can be followed by T03.
        if (qAbs(aliquota) <= 0.0001)
            continue;
        auto totalizador = std::make_shared<TTotalizador>();
        // "1" marks a rate named with T; any other character gives S.
        const QString letra = aliquotas.mid(5 * i, 1) == u"1" ? QStringLiteral("T") : QStringLiteral("S");
        totalizador->SetNome(Format(QStringLiteral("%s%.2d"), {letra, i + 1}));
        totalizador->SetAliquota(aliquota);
        totalizador->SetValor(CentavosEcf(valores.mid(14 * i, 14)));
        totalizadores->Add(totalizador);
    }

    LogDebug(QStringLiteral("[DARUMA] Obtendo informações sobre os totalizadores"));
    static const struct {
        const char* Nome;
        int Campo;
    } kNomeados[] = {{"F1", 10},  {"F2", 11},  {"FS1", 16}, {"FS2", 17}, {"I1", 12},    {"I2", 13},
                     {"IS1", 18}, {"IS2", 19}, {"N1", 14},  {"N2", 15},  {"NS1", 20},   {"NS2", 21},
                     {"DT", 3},   {"AT", 7},   {"DS", 4},   {"AS", 8},   {"Can-T", 5}, {"Can-S", 6}};
    // These are added even when their value is zero, and no rate is set for them. They follow the
    // rate totalizers in the list.
    for (const auto& nomeado : kNomeados) {
        auto totalizador = std::make_shared<TTotalizador>();
        totalizador->SetNome(QString::fromLatin1(nomeado.Nome));
        totalizador->SetValor(valor(nomeado.Campo));
        totalizadores->Add(totalizador);
    }

    // Eight zeros stand for no date in the reply; the current day of the printing device's clock
    // is then used. The time is midnight in both cases.
    if (f.at(0) != u"00000000") {
        const QString d = f.at(0).leftJustified(8, u' ');
        rz->SetDataMovimento(QDateTime(StrToDate(d.mid(0, 2) + u'/' + d.mid(2, 2) + u'/' + d.mid(4, 4)), QTime(0, 0)));
    } else {
        rz->SetDataMovimento(QDateTime(PrintingDeviceNow().date(), QTime(0, 0)));
    }
    dados = rz;
}

// The folder is asked of the library's own settings on each call, so a change there takes effect
// at once. It may come without a final separator, which the callers add.
QString TDarumaEcf::PastaRelatorios()
{
    TBufferEcf pasta(300);
    Daruma.regRetornaValorChave("START", "LocalArquivosRelatorios", pasta.Dados());
    return pasta.Texto();
}

// arquivo is both input and output: for a type without a fixed name it brings the file name and
// receives the full path. If that name is empty, it stays empty. The file itself is neither
// created nor checked here.
void TDarumaEcf::DoObterNomeArquivoRelatorio(TArquivoRelatorio tipo, QString& arquivo)
{
    const QString pasta = PastaRelatorios();
    QString nome;
    switch (tipo) {
    case arqLeituraX:
        nome = QStringLiteral("leiturax.ser");
        break;
    case arqRetorno1:
    case arqRetorno2:
        nome = QStringLiteral("retorno.txt");
        break;
    case arqEspelhoMFD:
        nome = QStringLiteral("espelho_mfd.txt");
        break;
    case arqMFData:
        nome = QStringLiteral("ato_mf_data.txt");
        break;
    case arqMFDData:
        nome = QStringLiteral("ato_mfd_data.txt");
        break;
    case arqTDMData:
        nome = QStringLiteral("ato_tdm_data.txt");
        break;
    default:
        nome = arquivo;
        break;
    }
    if (!nome.isEmpty())
        arquivo = IncludeTrailingPathDelimiter(pasta) + nome;
}

void TDarumaEcf::MoverArquivoRelatorio(const QString& origem, const QString& destino, QString& caminho)
{
    const QString de = IncludeTrailingPathDelimiter(PastaRelatorios()) + origem;
    const QString para = IncludeTrailingPathDelimiter(ProgramFolder()) + destino;
    // MoverArquivo gives zero on success and the system's error code otherwise; that code goes
    // into the exception. caminho is set only after the move, so it never names a file that did
    // not arrive.
    if (const int erro = MoverArquivo(de, para))
        throw EOSError(Format(QStringLiteral("Ocorreu o seguinte erro tentando mover o arquivo \"%s\" para \"%s\": %s"),
                              {de, para, TextoErroSistema(erro)}),
                       erro);
    caminho = para;
}

// Dates select the range here, marked by "1" and sent with six digits. The finished file is moved
// to the program's folder, and arquivo receives its new path.
void TDarumaEcf::DoGerarEspelhoMFDData(QString& arquivo, const QDateTime& dataInicial, const QDateTime& dataFinal,
                                       const QString&)
{
    const QString inicio = FormatDateTime(QStringLiteral("ddmmyy"), dataInicial);
    const QString fim = FormatDateTime(QStringLiteral("ddmmyy"), dataFinal);
    Repetir(QStringLiteral("Gerar Espelho MFD por Data"), [&] {
        return Daruma.rGerarEspelhoMFD_ECF_Daruma("1", TextoEcf(inicio).constData(), TextoEcf(fim).constData());
    });
    MoverArquivoRelatorio(QStringLiteral("espelho_mfd.txt"), QStringLiteral("espelho_mfd.txt"), arquivo);
}

void TDarumaEcf::DoGerarEspelhoMFDCOO(QString& arquivo, const QString& cooInicial, const QString& cooFinal,
                                      const QString&)
{
    Repetir(QStringLiteral("Gerar Espelho MFD por COO"), [&] {
        return Daruma.rGerarEspelhoMFD_ECF_Daruma("2", TextoEcf(cooInicial).constData(),
                                                  TextoEcf(cooFinal).constData());
    });
    // Here the file stays in the library's folder: only its path is worked out, unlike in
    // DoGerarEspelhoMFDData.
    ObterNomeArquivoRelatorio(arqEspelhoMFD, arquivo);
}

// tipo is the index into kArquivos, which keeps together the library's code, the description and
// the file for each kind: 1 gives "MFD" and arqMFDData. Reordering the rows would change the
// meaning of the caller's numbers.
void TDarumaEcf::DoGerarArquivoMFDData(QString& arquivo, const QDateTime& dataInicial, const QDateTime& dataFinal,
                                       const QString&, quint8 tipo, quint8)
{
    static const struct {
        const char* Tipo;
        const char* Operacao;
        TArquivoRelatorio Arquivo;
    } kArquivos[] = {{"MF", "Gerar Arquivo MF por Data", arqMFData},
                     {"MFD", "Gerar Arquivo MFD por Data", arqMFDData},
                     {"TDM", "Gerar Arquivo TDM por Data", arqTDMData}};
    // The type is unsigned, so this one test keeps the index inside the table. A higher number
    // returns with arquivo unchanged and nothing generated.
    if (tipo > 2)
        return;
    const auto& escolhido = kArquivos[tipo];
    // The year has four digits here, whereas the mirror report takes two.
    const QString inicio = FormatDateTime(QStringLiteral("ddmmyyyy"), dataInicial);
    const QString fim = FormatDateTime(QStringLiteral("ddmmyyyy"), dataFinal);
    Repetir(QString::fromLatin1(escolhido.Operacao), [&] {
        return Daruma.rGerarRelatorio_ECF_Daruma(escolhido.Tipo, "DATAM", TextoEcf(inicio).constData(),
                                                 TextoEcf(fim).constData());
    });
    ObterNomeArquivoRelatorio(escolhido.Arquivo, arquivo);
}

void TDarumaEcf::DoGerarArquivoMFDCOO(QString& arquivo, const QString& inicial, const QString& final,
                                      const QString&, quint8 tipo)
{
    // Only 0 and 1 are handled: 0 asks for MF by CRZ, 1 for MFD by COO. Anything higher returns
    // without a call, and arquivo keeps its value.
    if (tipo > 1)
        return;
    const bool mf = tipo == 0;
    Repetir(mf ? QStringLiteral("Gerar Arquivo MF por CRZ") : QStringLiteral("Gerar Arquivo MFD por COO"), [&] {
        return Daruma.rGerarRelatorio_ECF_Daruma(mf ? "MF" : "MFD", mf ? "CRZ" : "COO", TextoEcf(inicial).constData(),
                                                 TextoEcf(final).constData());
    });
    // The file comes out under a fixed name that depends only on the kind, and is moved to the
    // program's folder under another name; this happens only after the generation has passed.
    if (mf)
        MoverArquivoRelatorio(QStringLiteral("daruma.mf"), QStringLiteral("ato_mf_coo.bin"), arquivo);
    else
        MoverArquivoRelatorio(QStringLiteral("daruma.mfd"), QStringLiteral("ato_mfd_coo.bin"), arquivo);
}
