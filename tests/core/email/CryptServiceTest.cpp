#include "core/email/CryptService.h"

#include <gtest/gtest.h>

TEST(CryptService, MD5OfRfc1321SuiteInUpperCaseHex)
{
    const std::pair<QString, QString> cases[] = {
        {QString(), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E")},
        {QStringLiteral("a"), QStringLiteral("0CC175B9C0F1B6A831C399E269772661")},
        {QStringLiteral("abc"), QStringLiteral("900150983CD24FB0D6963F7D28E17F72")},
        {QStringLiteral("message digest"), QStringLiteral("F96B697D7CB7938D525A2F31AAF161D0")},
        {QStringLiteral("abcdefghijklmnopqrstuvwxyz"), QStringLiteral("C3FCD3D76192E4007DFB496CCA67E13B")},
        {QStringLiteral("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
         QStringLiteral("57EDF4A22BE3C955AC49DA2E2107B67A")},
        // The shop's 8-bit code page: "ção" is the three bytes E7 E3 6F.
        {QStringLiteral("ção"), QStringLiteral("C2777DA38ABF00713D9A1D08F6340A6A")},
    };
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(TCryptService::MD5(text), digest) << text.toStdString();
}

TEST(CryptService, SameSecretIsExactOverTheWholeLength)
{
    const struct {
        QString a;
        QString b;
        bool same;
    } cases[] = {{"900150983CD2", "900150983CD2", true}, {"900150983CD2", "900150983cd2", false},
                 {"900150983CD2", "900150983CD", false}, {"", "", true},
                 {"", "0", false},                       {"ABC", "ABD", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(TCryptService::SameSecret(c.a, c.b), c.same) << c.a.toStdString() << " " << c.b.toStdString();
        EXPECT_EQ(TCryptService::SameSecret(c.b, c.a), c.same);
    }
}
