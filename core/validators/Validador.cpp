/*
 * Checks texts typed for registrations, postal codes, addresses, plates, years and product codes,
 * and holds the table of states that the state lookups read. Fixed layouts go through MatchesMask,
 * free ones through regular expressions, and a state registration is reduced to its digits and
 * handed to the per-state rules. The checks return a plain bool and change nothing, so they can be
 * called in any order.
 */
#include "core/validators/Validador.h"

#include <QRegularExpression>

#include "core/validators/InscricaoEstadual.h"
#include "platform/rtl/SysUtils.h"

namespace {

QString Digitos(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

struct FaixaCEP {
    int Inicio;
    int Fim;
    const char* UF;
};

// Both ends are inclusive and the ranges do not overlap, so their order is free and a state may
// have several. The first bound has no leading zero because C++ would read it as octal. Numbers in
// a gap, such as 78950000, belong to no state.
constexpr FaixaCEP kFaixasCEP[] = {
    {1000000, 19999999, "SP"},  {20000000, 28999999, "RJ"}, {29000000, 29999999, "ES"},
    {30000000, 39999999, "MG"}, {40000000, 48999999, "BA"}, {49000000, 49999999, "SE"},
    {50000000, 56999999, "PE"}, {57000000, 57999999, "AL"}, {58000000, 58999999, "PB"},
    {59000000, 59999999, "RN"}, {60000000, 63999999, "CE"}, {64000000, 64999999, "PI"},
    {65000000, 65999999, "MA"}, {66000000, 68899999, "PA"}, {68900000, 68999999, "AP"},
    {69000000, 69299999, "AM"}, {69400000, 69899999, "AM"}, {69300000, 69399999, "RR"},
    {69900000, 69999999, "AC"}, {70000000, 72799999, "DF"}, {73000000, 73699999, "DF"},
    {72800000, 72999999, "GO"}, {73700000, 76799999, "GO"}, {76800000, 76999999, "RO"},
    {77000000, 77999999, "TO"}, {78000000, 78899999, "MT"}, {79000000, 79999999, "MS"},
    {80000000, 87999999, "PR"}, {88000000, 89999999, "SC"}, {90000000, 99999999, "RS"},
};


}  // namespace

bool TValidador::MatchesMask(const QString& text, const QString& mask)
{
    if (text.size() != mask.size())
        return false;
    for (int i = 0; i < text.size(); ++i) {
        // A '9' in the mask asks for a digit, and other characters must match exactly; a mask
        // therefore cannot ask for a literal 9.
        if (mask.at(i) == u'9' ? !TValidador::IsDigit(text.at(i)) : text.at(i) != mask.at(i))
            return false;
    }
    return true;
}

bool TValidador::IsValidIE(const QString& ie, const QString& uf)
{
    // An empty text and "ISENTO" in capitals are valid whatever the state, even an unknown one.
    if (ie.isEmpty() || Trim(ie) == QLatin1String("ISENTO"))
        return true;
    const QString digits = Digitos(ie);
    // A text that had characters but no digits is refused, unlike an empty one.
    if (digits.isEmpty())
        return false;
    if (digits.size() != 9 && Trim(uf) == QLatin1String("CE"))
        return false;
    return ConsisteInscricaoEstadual(digits, uf) == 0;
}

bool TValidador::IsValidUF(const QString& uf)
{
    for (const TUFRec& rec : TUFs::GetUFs()) {
        // The comparison is exact: "sp" or " SP" is not found.
        if (rec.Sigla == uf)
            return true;
    }
    return false;
}

bool TValidador::IsValidCEP(const QString& cep, const QString& uf)
{
    if (!MatchesMask(cep, QStringLiteral("99999999")))
        return false;
    if (!uf.isEmpty() && !IsValidUF(uf))
        return false;
    // The mask has assured eight digits, so the conversion cannot fail or overflow; "01000000"
    // becomes 1000000.
    const int numero = cep.toInt();
    for (const FaixaCEP& faixa : kFaixasCEP) {
        if (numero >= faixa.Inicio && numero <= faixa.Fim)
            return uf.isEmpty() || uf == QLatin1String(faixa.UF);
    }
    return false;
}

bool TValidador::IsValidEmail(const QString& text)
{
    static const QRegularExpression expression(
        QStringLiteral("^[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}$"));
    return expression.match(text.toUpper()).hasMatch();
}

bool TValidador::IsValidURL(const QString& text)
{
    static const QRegularExpression expression(QStringLiteral(
        "^((ht|f)tp(s?)\\:\\/\\/|~/|/)?([\\w]+:\\w+@)?([a-zA-Z]{1}([\\w\\-]+\\.)+([\\w]{2,5}))"
        "(:[\\d]{1,5})?((/?\\w+/)+|/?)(\\w+\\.[\\w]{3,4})?((\\?\\w+=\\w+)?(&\\w+=\\w+)*)?"));
    return expression.match(text).hasMatch();
}

bool TValidador::IsValidPlaca(const QString& plate)
{
    if (plate.size() != 7)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (!TValidador::IsUpperLetter(plate.at(i)))
            return false;
    }
    // The fifth character may be a digit or a capital, which admits both "ABC1234" and "ABC1D23".
    return TValidador::IsDigit(plate.at(3)) && (TValidador::IsDigit(plate.at(4)) || TValidador::IsUpperLetter(plate.at(4)))
           && TValidador::IsDigit(plate.at(5)) && TValidador::IsDigit(plate.at(6));
}

bool TValidador::IsValidAnoVeiculo(const QString& year)
{
    // One year or two joined by a slash, as in "2023/2024"; the layout is tested, not the size or
    // order of the years.
    return MatchesMask(year, QStringLiteral("9999")) || MatchesMask(year, QStringLiteral("9999/9999"));
}

bool TValidador::IsValidNCM(const QString& code)
{
    // Two digits, eight digits, or eight with a hyphen and one more digit; lengths in between are
    // refused.
    return MatchesMask(code, QStringLiteral("99")) || MatchesMask(code, QStringLiteral("99999999"))
           || MatchesMask(code, QStringLiteral("99999999-9"));
}

const TUFArray& TUFs::GetUFs()
{
    // Built on the first call and shared by reference afterwards. Validity, abbreviation list and
    // codes all come from these rows, so a change here reaches them together.
    static const TUFArray ufs = {
        {"N", "AC", "ACRE", 12},
        {"NE", "AL", "ALAGOAS", 27},
        {"N", "AP", "AMAPÁ", 16},
        {"N", "AM", "AMAZONAS", 13},
        {"NE", "BA", "BAHIA", 29},
        {"NE", "CE", "CEARÁ", 23},
        {"CO", "DF", "DISTRITO FEDERAL", 53},
        {"SE", "ES", "ESPÍRITO SANTO", 32},
        {"CO", "GO", "GOIÁS", 52},
        {"NE", "MA", "MARANHÃO", 21},
        {"CO", "MT", "MATO GROSSO", 51},
        {"CO", "MS", "MATO GROSSO DO SUL", 50},
        {"SE", "MG", "MINAS GERAIS", 31},
        {"N", "PA", "PARÁ", 15},
        {"NE", "PB", "PARAÍBA", 25},
        {"S", "PR", "PARANÁ", 41},
        {"NE", "PE", "PERNAMBUCO", 26},
        {"NE", "PI", "PIAUÍ", 22},
        {"SE", "RJ", "RIO DE JANEIRO", 33},
        {"NE", "RN", "RIO GRANDE DO NORTE", 24},
        {"S", "RS", "RIO GRANDE DO SUL", 43},
        {"N", "RO", "RONDÔNIA", 11},
        {"N", "RR", "RORAIMA", 14},
        {"S", "SC", "SANTA CATARINA", 42},
        {"SE", "SP", "SÃO PAULO", 35},
        {"NE", "SE", "SERGIPE", 28},
        {"N", "TO", "TOCANTINS", 17},
    };
    return ufs;
}

QString TUFs::GetSiglas()
{
    QStringList siglas;
    // The list keeps the table's order, so it starts "AC,AL,AP".
    for (const TUFRec& rec : GetUFs())
        siglas.append(rec.Sigla);
    return siglas.join(u',');
}

int TUFs::GetCodigoIBGE(const QString& uf)
{
    // "EX" has no row in the table, so it is answered before the search; IsValidUF refuses it for
    // the same reason. Other unknown texts, including lower-case ones, give -1.
    if (uf == QLatin1String("EX"))
        return 99;
    for (const TUFRec& rec : GetUFs()) {
        if (rec.Sigla == uf)
            return rec.CodigoIBGE;
    }
    return -1;
}
