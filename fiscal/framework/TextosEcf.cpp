#include "fiscal/framework/TextosEcf.h"

#include <cmath>
#include <cstring>

#include "core/text/TString.h"
#include "fiscal/framework/BibliotecaEcf.h"
#include "platform/rtl/SysUtils.h"

namespace {

QString FormatoDecimal(double valor, int casas)
{
    return FormatFloat(casas == 3 ? QStringLiteral("0.000") : QStringLiteral("0.00"), valor);
}

}  // namespace

bool TextoLatin1(const QString& texto)
{
    const ushort* c = texto.utf16();
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i)
        if (c[i] >= 0x80 && (c[i] < 0xA0 || c[i] > 0xFF))
            return false;
    return true;
}

int DecimalDiretoEcf(double valor, int casas, char (&texto)[32])
{
    // Every rounding gives the same for an amount already on its places, which is what every item
    // of a coupon sends.
    const qint64 escala = casas == 3 ? 1000 : 100;
    const double escalado = valor * double(escala);
    const double inteiro = std::nearbyint(escalado);
    if (!(std::abs(escalado) < 1e12 && std::abs(escalado - inteiro) < 1e-6))
        return -1;
    qint64 n = qint64(inteiro);
    const bool negativo = n < 0;
    if (negativo)
        n = -n;
    int inicio = 32;
    for (int casa = 0; casa < casas; ++casa, n /= 10)
        texto[--inicio] = char('0' + n % 10);
    texto[--inicio] = char(FormatSettings().DecimalSeparator.unicode());
    do {
        texto[--inicio] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    if (negativo)
        texto[--inicio] = '-';
    return inicio;
}

char* TTextosEcf::Reservar(qsizetype tamanho)
{
    if (usado_ + tamanho + 1 <= qsizetype(sizeof local_)) {
        char* destino = local_ + usado_;
        usado_ += tamanho + 1;
        destino[tamanho] = '\0';
        return destino;
    }
    extras_.emplace_back(tamanho, '\0');
    return extras_.back().data();
}

const char* TTextosEcf::Texto(const QString& texto)
{
    if (!TextoLatin1(texto)) {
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
    const int inicio = DecimalDiretoEcf(valor, casas, texto);
    if (inicio < 0)
        return Texto(FormatoDecimal(valor, casas));
    char* destino = Reservar(32 - inicio);
    std::memcpy(destino, texto + inicio, size_t(32 - inicio));
    return destino;
}

const char* TTextosEcf::Alinhado(const QString& texto, int largura, bool aDireita)
{
    if (!TextoLatin1(texto))
        return Texto(aDireita ? TString::PadLeft(texto, largura) : TString::PadRight(texto, largura));
    const qsizetype tamanho = texto.size();
    char* destino = Reservar(largura);
    std::memset(destino, ' ', size_t(largura));
    const ushort* c = texto.utf16();
    if (tamanho >= largura) {
        const qsizetype inicio = aDireita ? tamanho - largura : 0;
        for (int i = 0; i < largura; ++i)
            destino[i] = char(c[inicio + i]);
    } else {
        const qsizetype deslocamento = aDireita ? largura - tamanho : 0;
        for (qsizetype i = 0; i < tamanho; ++i)
            destino[deslocamento + i] = char(c[i]);
    }
    return destino;
}
