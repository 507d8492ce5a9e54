/*
 * Turns short codes into Portuguese texts. Both lookups walk a fixed table with an exact,
 * case-sensitive comparison; a cheque state that the table lacks may still get its text from the
 * configuration.
 */
#include "core/syslog/DescricoesCodigos.h"

#include <utility>

#include "core/config/Config.h"
#include "platform/rtl/SysUtils.h"

QString GetSituacaoChequeDesc(const QString& code)
{
    // Built once, on the first call, and then shared. The company's own state names stay out of
    // it, so they are asked of Config() on each call.
    static const std::pair<QString, QString> fixed[] = {
        {QStringLiteral("O"), QStringLiteral("Ok")},
        {QStringLiteral("E"), QStringLiteral("Em Carteira")},
        {QStringLiteral("V"), QStringLiteral("Em Advogado")},
        {QStringLiteral("P"), QStringLiteral("Em Protesto")},
        {QStringLiteral("C"), QStringLiteral("Custodiado")},
        {QStringLiteral("1"), QStringLiteral("Devolvido 1 Vez")},
        {QStringLiteral("2"), QStringLiteral("Devolvido 2 Vezes")},
        {QStringLiteral("D"), QStringLiteral("Em Compensacao")},
    };
    for (const auto& [key, text] : fixed)
        if (code == key)
            return text;
    // States 3 to 7 are named by each company: 3 is ASituacao1, 7 is ASituacao5.
    if (code.size() == 1) {
        // The place in the string gives the number: "3" is at 0 and asks for GetSituacao(1), "5"
        // is at 2 and asks for GetSituacao(3). The size check above is needed because indexOf
        // looks for substrings: "45" would be found at 1 and an empty code at 0.
        const qsizetype position = QStringLiteral("34567").indexOf(code);
        if (position >= 0)
            return Config().GetSituacao(static_cast<int>(position) + 1);
    }
    return QString();
}

QString GetTipoPagamentoDesc(const QString& code)
{
    // The letter "O" (Outro) and the digit "0" (Fatura) are two different codes.
    static const std::pair<QString, QString> names[] = {
        {QStringLiteral("C"), QStringLiteral("Cheque")},
        {QStringLiteral("D"), QStringLiteral("Duplicata")},
        {QStringLiteral("T"), QStringLiteral("Cartão")},
        {QStringLiteral("B"), QStringLiteral("Boleto")},
        {QStringLiteral("P"), QStringLiteral("Depósito")},
        {QStringLiteral("E"), QStringLiteral("Carteira")},
        {QStringLiteral("V"), QStringLiteral("Convênio")},
        {QStringLiteral("L"), QStringLiteral("Vale")},
        {QStringLiteral("O"), QStringLiteral("Outro")},
        {QStringLiteral("F"), QStringLiteral("A Faturar")},
        {QStringLiteral("0"), QStringLiteral("Fatura")},
        {QStringLiteral("1"), QStringLiteral("DARF")},
        {QStringLiteral("2"), QStringLiteral("DAE")},
        {QStringLiteral("3"), QStringLiteral("DAS")},
        {QStringLiteral("4"), QStringLiteral("DAM")},
        {QStringLiteral("H"), QStringLiteral("Contra-Cheque")},
        {QStringLiteral("N"), QStringLiteral("Carnê")},
        {QStringLiteral("X"), QStringLiteral("Pix")},
    };
    for (const auto& [key, name] : names)
        if (code == key)
            return name;
    return QStringLiteral("*ERRO*");
}

bool IsNotBlank(const QString& text)
{
    return !Trim(text).isEmpty();
}
