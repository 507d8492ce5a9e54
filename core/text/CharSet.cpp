/*
 * Builds 256-bit membership sets from listed characters or code ranges and joins them with OR.
 */
#include "core/text/CharSet.h"

TCharSet TCharSet::Of(QStringView members)
{
    TCharSet set;
    // Characters above 255 have no bit and are dropped.
    for (const QChar ch : members)
        if (ch.unicode() < 256)
            set.bits_.set(ch.unicode());
    return set;
}

TCharSet TCharSet::Range(char16_t first, char16_t last)
{
    TCharSet set;
    // The test against 256 also ends the loop when last is 0xFFFF, which code can never exceed.
    for (char16_t code = first; code <= last && code < 256; ++code)
        set.bits_.set(code);
    return set;
}

TCharSet TCharSet::operator+(const TCharSet& other) const
{
    TCharSet set;
    set.bits_ = bits_ | other.bits_;
    return set;
}

const TCharSet& LetterChars()
{
    static const TCharSet letters = TCharSet::Of(u" ") + TCharSet::Range(u'A', u'Z') + TCharSet::Range(u'a', u'z')
        + TCharSet::Of(u"ÀÁÂÃÇÉÊÍÓÔÕÚàáâãçéêíóôõú");
    return letters;
}

const TCharSet& DigitChars()
{
    static const TCharSet digits = TCharSet::Range(u'0', u'9');
    return digits;
}
