/*
 * Validates a registration by finding the state's rule in a table and running it over the digits.
 * The entry point refuses empty texts and non-digits first, so the rules convert characters to
 * numbers without further tests. Each rule must still settle the length before it indexes the
 * text. The rules share the weighted sums and modulus helpers below and differ in weights,
 * prefixes, layouts and in how they fold results of 10 and 11 into one digit.
 */
#include "core/validators/InscricaoEstadual.h"

#include <QHash>
#include <functional>
#include <initializer_list>

namespace {

using Regra = std::function<bool(const QString&)>;

int D(const QString& s, int index)
{
    return s.at(index).digitValue();
}

// Digits from position `from`, one weight each.
int Soma(const QString& s, int from, std::initializer_list<int> pesos)
{
    // The number of weights decides how many digits are read, so `from` plus that count must not
    // pass the end of the text.
    int soma = 0;
    int i = from;
    for (int peso : pesos)
        soma += D(s, i++) * peso;
    return soma;
}

// Weights n, n-1, ... 2 over the first n-1 digits.
int SomaDecrescente(const QString& s, int maiorPeso)
{
    int soma = 0;
    // With maiorPeso 9 the loop reads indexes 0 to 7 and leaves the check digit at 8 out.
    // "24000004" gives 2*9 + 4*8 + 4*2 = 58.
    for (int peso = maiorPeso, i = 0; peso >= 2; --peso, ++i)
        soma += D(s, i) * peso;
    return soma;
}

// The usual modulus-11 digit: remainders 0 and 1 give 0.
int Modulo11(int soma)
{
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

// 11 minus the remainder, keeping only the units.
int Modulo11Unidade(int soma)
{
    // Differs from Modulo11 for remainder 0: 11 becomes 1 here, not 0. Remainder 1 gives 10 and so
    // 0 in both.
    const int dv = 11 - soma % 11;
    return dv >= 10 ? dv - 10 : dv;
}

bool Tamanho(const QString& s, int n, const char* inicio = "")
{
    return s.size() == n && s.startsWith(QLatin1String(inicio));
}

bool Nove(const QString& s)
{
    return Tamanho(s, 9) && Modulo11(SomaDecrescente(s, 9)) == D(s, 8);
}

bool Acre(const QString& s)  // also the Federal District's layout
{
    return s.size() == 13 && Modulo11(Soma(s, 0, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == D(s, 11)
           && Modulo11(Soma(s, 0, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == D(s, 12);
}

bool Alagoas(const QString& s)
{
    if (!Tamanho(s, 9, "24"))
        return false;
    // Ten is -1 modulo 11, so this equals 11 minus the remainder: for a sum of 58, 580 % 11 = 8,
    // and 11 - 58 % 11 = 8 as well. A result of 10 is folded to 0.
    const int dv = SomaDecrescente(s, 9) * 10 % 11;
    return (dv == 10 ? 0 : dv) == D(s, 8);
}

bool Amapa(const QString& s)
{
    if (!Tamanho(s, 9, "03"))
        return false;
    const int numero = s.left(8).toInt();
    int p = 0;
    int d = 0;
    // The number's range picks p, added to the sum, and d, the digit used when the result is 11.
    // Above 3019022 both stay 0. For 03017001 the sum is 67, plus 9 is 76, remainder 10, so the
    // check digit is 1.
    if (numero <= 3017000) {
        p = 5;
    } else if (numero <= 3019022) {
        p = 9;
        d = 1;
    }
    int dv = 11 - (p + SomaDecrescente(s, 9)) % 11;
    if (dv == 10)
        dv = 0;
    else if (dv == 11)
        dv = d;
    return dv == D(s, 8);
}

bool Amazonas(const QString& s)
{
    if (!Tamanho(s, 9))
        return false;
    const int soma = SomaDecrescente(s, 9);
    // A sum below 11 is its own remainder and is subtracted directly; a sum of 0 gives 11, which
    // the next test turns into 0.
    int dv = soma < 11 ? 11 - soma : Modulo11(soma);
    if (dv >= 10)
        dv = 0;
    return dv == D(s, 8);
}

// Bahia: the second check digit is computed first, modulus 10 or 11 by the first digit of the
// number (the second one for nine digits).
bool Bahia(const QString& s)
{
    if (s.size() != 8 && s.size() != 9)
        return false;
    // Count of digits before the two check digits: 6 or 7. It also sets the highest weight of both
    // sums.
    const int base = s.size() - 2;
    const int chave = D(s, s.size() == 8 ? 0 : 1);
    const bool modulo10 = chave != 6 && chave != 7 && chave != 9;
    auto digito = [modulo10](int soma) {
        if (modulo10) {
            const int resto = soma % 10;
            return resto == 0 ? 0 : 10 - resto;
        }
        return Modulo11(soma);
    };
    int soma2 = 0;
    for (int i = 0; i < base; ++i)
        soma2 += D(s, i) * (base + 1 - i);
    const int dv2 = digito(soma2);
    // The second check digit enters the first one's sum with weight 2, so it has to be known
    // before; the number's digits then weigh base + 2 down to 3. For "123456" the modulus is 10:
    // the first sum is 77, giving 3; the next is 6 + 98 = 104, giving 6. The full text is
    // "12345663", as the digit computed last is written first.
    int soma1 = dv2 * 2;
    for (int i = 0; i < base; ++i)
        soma1 += D(s, i) * (base + 2 - i);
    return dv2 == D(s, base + 1) && digito(soma1) == D(s, base);
}

bool Goias(const QString& s)
{
    if (!Tamanho(s, 9))
        return false;
    const int numero = s.left(8).toInt();
    // This one number is accepted with either check digit, so it must be answered before the
    // general calculation.
    if (numero == 11094402)
        return D(s, 8) == 0 || D(s, 8) == 1;
    const int resto = SomaDecrescente(s, 9) % 11;
    int dv = 11 - resto;
    if (resto == 0)
        dv = 0;
    else if (resto == 1)
        dv = numero >= 10103105 && numero <= 10119997 ? 1 : 0;
    return dv == D(s, 8);
}

bool MatoGrosso(const QString& digits)
{
    if (digits.size() > 11)
        return false;
    // Leading zeros line a shorter number up with the ten weights and put its check digit at index
    // 10. Padding never shortens a text, hence the length test before it.
    const QString s = digits.rightJustified(11, u'0');
    return Modulo11(Soma(s, 0, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == D(s, 10);
}

// Minas Gerais: the first digit adds the digits of the products 1, 2, 1, 2... over the number with
// a zero after the municipality code; the second is modulus 11.
bool MinasGerais(const QString& s)
{
    if (s.size() != 13)
        return false;
    // The extra zero makes twelve digits and shifts the alternation of 1 and 2 for all digits
    // after the third. It serves the first check digit alone; the second sum reads the original
    // text.
    const QString comZero = s.left(3) + u'0' + s.mid(3, 8);
    int soma = 0;
    for (int i = 0; i < comZero.size(); ++i) {
        const int produto = D(comZero, i) * (i % 2 == 0 ? 1 : 2);
        // A two-digit product counts as the sum of its digits: 7 * 2 = 14 adds 5.
        soma += produto / 10 + produto % 10;
    }
    // Distance to the next multiple of ten: a total of 32 gives 8, and the outer modulus turns 10
    // into 0 when the total already ends in 0.
    const int dv1 = (10 - soma % 10) % 10;
    const int dv2 = Modulo11(Soma(s, 0, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return dv1 == D(s, 11) && dv2 == D(s, 12);
}

bool Parana(const QString& s)
{
    return Tamanho(s, 10) && Modulo11(Soma(s, 0, {3, 2, 7, 6, 5, 4, 3, 2})) == D(s, 8)
           && Modulo11(Soma(s, 0, {4, 3, 2, 7, 6, 5, 4, 3, 2})) == D(s, 9);
}

bool Pernambuco(const QString& s)
{
    if (s.size() == 14)  // the former layout
        return Modulo11Unidade(Soma(s, 0, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2})) == D(s, 13);
    // The second sum runs one digit further and so includes the first check digit, with weight 2.
    return Tamanho(s, 9) && Modulo11(SomaDecrescente(s, 8)) == D(s, 7)
           && Modulo11(SomaDecrescente(s, 9)) == D(s, 8);
}

bool RioDeJaneiro(const QString& s)
{
    return Tamanho(s, 8) && Modulo11(Soma(s, 0, {2, 7, 6, 5, 4, 3, 2})) == D(s, 7);
}

bool RioGrandeDoNorte(const QString& s)
{
    if (!s.startsWith(QLatin1String("20")) || (s.size() != 9 && s.size() != 10))
        return false;
    // Passing the length as the highest weight serves both layouts: weights start at 9 or 10, end
    // at 2, and skip the last digit.
    const int dv = SomaDecrescente(s, s.size()) * 10 % 11;
    return (dv == 10 ? 0 : dv) == D(s, s.size() - 1);
}

bool RioGrandeDoSul(const QString& s)
{
    return Tamanho(s, 10) && Modulo11(Soma(s, 0, {2, 9, 8, 7, 6, 5, 4, 3, 2})) == D(s, 9);
}

bool Rondonia(const QString& s)
{
    if (s.size() == 9)  // the former layout: municipality, then the number checked alone
        return Modulo11Unidade(Soma(s, 3, {6, 5, 4, 3, 2})) == D(s, 8);
    return s.size() == 14
           && Modulo11Unidade(Soma(s, 0, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == D(s, 13);
}

bool Roraima(const QString& s)
{
    // Modulus 9 leaves 0 to 8, already a single digit, so nothing needs folding.
    return Tamanho(s, 9, "24") && Soma(s, 0, {1, 2, 3, 4, 5, 6, 7, 8}) % 9 == D(s, 8);
}

// São Paulo: the ninth digit and the last are the units of the remainders.
bool SaoPaulo(const QString& s)
{
    // The final % 10 turns a remainder of 10 into 0. The second sum covers eleven digits,
    // including the ninth one verified here.
    return Tamanho(s, 12) && Soma(s, 0, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10 == D(s, 8)
           && Soma(s, 0, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10 == D(s, 11);
}

bool Tocantins(const QString& s)
{
    if (s.size() == 9)
        return Nove(s);
    if (s.size() != 11)
        return false;
    const QString tipo = s.mid(2, 2);
    if (tipo != u"01" && tipo != u"02" && tipo != u"03" && tipo != u"99")
        return false;
    // The two type digits are checked above but take no part in the sum; dropping them leaves the
    // nine digits Nove expects.
    return Nove(s.left(2) + s.mid(4));
}

const QHash<QString, Regra>& Regras()
{
    // Built once, on first use. The lambdas add the state's required prefix to a shared rule; the
    // plain names check the prefix themselves or demand none.
    static const QHash<QString, Regra> regras = {
        {"AC", [](const QString& s) { return s.startsWith(QLatin1String("01")) && Acre(s); }},
        {"AL", Alagoas},
        {"AP", Amapa},
        {"AM", Amazonas},
        {"BA", Bahia},
        {"CE", Nove},
        {"DF", [](const QString& s) { return s.startsWith(QLatin1String("07")) && Acre(s); }},
        {"ES", Nove},
        {"GO", Goias},
        {"MA", [](const QString& s) { return s.startsWith(QLatin1String("12")) && Nove(s); }},
        {"MT", MatoGrosso},
        {"MS", [](const QString& s) {
             return (s.startsWith(QLatin1String("28")) || s.startsWith(QLatin1String("50"))) && Nove(s);
         }},
        {"MG", MinasGerais},
        {"PA", [](const QString& s) { return s.startsWith(QLatin1String("15")) && Nove(s); }},
        {"PB", Nove},
        {"PR", Parana},
        {"PE", Pernambuco},
        {"PI", Nove},
        {"RJ", RioDeJaneiro},
        {"RN", RioGrandeDoNorte},
        {"RS", RioGrandeDoSul},
        {"RO", Rondonia},
        {"RR", Roraima},
        {"SC", Nove},
        {"SP", SaoPaulo},
        {"SE", Nove},
        {"TO", Tocantins},
    };
    return regras;
}

}  // namespace

int ConsisteInscricaoEstadual(const QString& digits, const QString& uf)
{
    // Accepts ASCII digits only, although digitValue would also convert digits of other scripts.
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return 1;
    }
    // The abbreviation is normalized, so " sp " finds "SP". Regras returns the same table by
    // reference, which makes comparing these two iterators valid.
    const auto regra = Regras().constFind(uf.trimmed().toUpper());
    if (regra == Regras().constEnd() || digits.isEmpty())
        return 1;
    return (*regra)(digits) ? 0 : 1;
}
