/*
 * Turns amounts, texts and masks into the form the fiscal printer libraries take, and turns their
 * cents texts back into money. DecimalEcf and TTextosEcf::Decimal share one fast digit writer and
 * fall back to FormatFloat when the amount needs real rounding. TTextosEcf hands out char pointers
 * that stay valid as long as the object does, so one object has to outlive the library call that
 * uses them. The functions at the end choose file and report paths from the program's folder and a
 * local setting.
 */
#include "fiscal/framework/TextosEcf.h"

#include <QDir>
#include <cmath>
#include <cstring>

#include "core/logger/ProgramFolder.h"
#include "core/money/MoneyRules.h"
#include "core/settings/LocalConfig.h"
#include "core/text/TString.h"
#include "fiscal/framework/BibliotecaEcf.h"
#include "platform/rtl/SysUtils.h"

namespace {

// An amount already on its places needs no rounding: it is written directly, which is what every
// item of a coupon sends. The digits go at the end of `texto` (32 places); the answer is where
// they start, or -1 for an amount the run time must round.
int DecimalDireto(double valor, int casas, char* texto)
{
    // Only 3 selects thousandths; the digit loop below still writes `casas` digits, so callers
    // have to pass 2 or 3 for scale and digits to agree.
    const qint64 escala = casas == 3 ? 1000 : 100;
    const double escalado = valor * double(escala);
    const double inteiro = std::nearbyint(escalado);
    // Written as a negated "in range" test so that NaN, which fails every comparison, also takes
    // the rounding path. The 1e12 limit keeps the digits, separator and sign well inside 32
    // places.
    if (!(std::abs(escalado) < 1e12 && std::abs(escalado - inteiro) < 1e-6))
        return -1;
    qint64 n = qint64(inteiro);
    const bool negativo = n < 0;
    if (negativo)
        n = -n;
    // Digits come out lowest first, so the text is filled backwards from the end. 12.5 with 2
    // places is n = 1250: '0', '5', the separator, '2', '1', and the start is 27.
    int inicio = 32;
    for (int casa = 0; casa < casas; ++casa, n /= 10)
        texto[--inicio] = char('0' + n % 10);
    texto[--inicio] = char(FormatSettings().DecimalSeparator.unicode());
    // The test comes after the write, so an amount below one keeps its leading zero: n = 5 with 2
    // places gives 0.05, not .05.
    do {
        texto[--inicio] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    if (negativo)
        texto[--inicio] = '-';
    return inicio;
}

QString FormatoDecimal(double valor, int casas)
{
    return FormatFloat(casas == 3 ? QStringLiteral("0.000") : QStringLiteral("0.00"), valor);
}

// True when narrowing each UTF-16 unit to one char already gives its code page 1252 byte; Texto
// and Alinhado rely on this to copy without a converter.
bool Latin1(const QString& texto)
{
    // Code page 1252 is Latin-1 but for 0x80..0x9F.
    const ushort* c = texto.utf16();
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i)
        if (c[i] >= 0x80 && (c[i] < 0xA0 || c[i] > 0xFF))
            return false;
    return true;
}

}  // namespace

QString DecimalEcf(double valor, int casas)
{
    char texto[32];
    // The buffer has no closing NUL, so the length 32 - inicio is passed along with the start.
    const int inicio = DecimalDireto(valor, casas, texto);
    return inicio < 0 ? FormatoDecimal(valor, casas) : QString::fromLatin1(texto + inicio, 32 - inicio);
}

char* TTextosEcf::Reservar(qsizetype tamanho)
{
    // The extra byte is the closing NUL: a text of 10 characters uses 11 of the 512 bytes. Space
    // is not given back while the object lives.
    if (usado_ + tamanho + 1 <= qsizetype(sizeof local_)) {
        char* destino = local_ + usado_;
        usado_ += tamanho + 1;
        destino[tamanho] = '\0';
        return destino;
    }
    // A std::list does not move its elements when it grows, so pointers handed out earlier stay
    // valid; a vector would break them.
    extras_.emplace_back(tamanho, '\0');
    return extras_.back().data();
}

const char* TTextosEcf::Texto(const QString& texto)
{
    if (!Latin1(texto)) {
        extras_.push_back(TextoEcf(texto));
        return extras_.back().constData();
    }
    char* destino = Reservar(texto.size());
    const ushort* c = texto.utf16();
    for (qsizetype i = 0; i < texto.size(); ++i)
        destino[i] = char(c[i]);
    return destino;
}

const char* TTextosEcf::Decimal(double valor, int casas)
{
    char texto[32];
    const int inicio = DecimalDireto(valor, casas, texto);
    if (inicio < 0)
        return Texto(FormatoDecimal(valor, casas));
    char* destino = Reservar(32 - inicio);
    std::memcpy(destino, texto + inicio, size_t(32 - inicio));
    return destino;
}

QString ValorEcf(double valor)
{
    return DecimalEcf(valor, 2);
}

QString ValorTruncadoEcf(double valor)
{
    // Cut to cents first, so the formatting that follows has nothing left to round up: 1.999 gives
    // 1.99, where ValorEcf gives 2.00.
    return DecimalEcf(double(TruncTo(static_cast<long double>(valor), -2)), 2);
}

double CentavosEcf(const QString& texto)
{
    // "1234" reads 12.34.
    return StrToFloatDef(Trim(texto), 0) / 100.0;
}

const char* TTextosEcf::Alinhado(const QString& texto, int largura, bool aDireita)
{
    if (!Latin1(texto))
        return Texto(aDireita ? TString::PadLeft(texto, largura) : TString::PadRight(texto, largura));
    const qsizetype tamanho = texto.size();
    char* destino = Reservar(largura);
    std::memset(destino, ' ', size_t(largura));
    const ushort* c = texto.utf16();
    // A text that is too long loses its left part when right-aligned and its right part otherwise:
    // "12345" in 3 places gives "345" or "123".
    if (tamanho >= largura) {
        const qsizetype inicio = aDireita ? tamanho - largura : 0;
        for (int i = 0; i < largura; ++i)
            destino[i] = char(c[inicio + i]);
    } else {
        // Right alignment leaves the blanks from memset in front: "7" in 3 places starts at offset
        // 2.
        const qsizetype deslocamento = aDireita ? largura - tamanho : 0;
        for (qsizetype i = 0; i < tamanho; ++i)
            destino[deslocamento + i] = char(c[i]);
    }
    return destino;
}

double CentavosOuErroEcf(const QString& texto)
{
    return StrToFloat(Trim(texto)) / 100.0;
}

QString MascararEcf(const QString& digitos, const QString& mascara, QChar vazio)
{
    QString resultado;
    resultado.reserve(mascara.size());
    qsizetype i = 0;
    for (QChar c : mascara) {
        // Both '0' and '9' are digit places, so neither can stand as a literal in a mask. "0102"
        // in "00/00/00" with '_' gives "01/02/__"; digits beyond the mask are dropped.
        if (c == u'0' || c == u'9')
            resultado += i < digitos.size() ? digitos.at(i++) : vazio;
        else
            resultado += c;
    }
    return resultado;
}

QString ArquivoPadraoEcf(const QString& arquivo, const QString& nome)
{
    return Trim(arquivo).isEmpty() ? QDir(ProgramFolder()).filePath(nome) : arquivo;
}

QString CaminhoRelatorioEcf(const QString& nome)
{
    QString pasta = Trim(GetLocalConfig().ReadStringDef(QStringLiteral("ECF.PastaRelatorios"), QString()));
    if (pasta.isEmpty())
        pasta = ProgramFolder();
    // absoluteFilePath keeps an absolute folder as it is, and the delimiter lets the name be
    // appended directly.
    return IncludeTrailingPathDelimiter(QDir(ProgramFolder()).absoluteFilePath(pasta)) + nome;
}
