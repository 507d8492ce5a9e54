#pragma once

#include <QChar>
#include <QStringView>
#include <bitset>

// A set of 8-bit character codes of the program's code page (Latin-1).
class TCharSet {
public:
    TCharSet() = default;
    // Every character of `members`.
    static TCharSet Of(QStringView members);
    // The codes from `first` to `last`, both included.
    static TCharSet Range(char16_t first, char16_t last);

    bool Contains(QChar ch) const { return ch.unicode() < 256 && bits_.test(ch.unicode()); }
    TCharSet operator+(const TCharSet& other) const;

private:
    std::bitset<256> bits_;
};

// Blank, A..Z, a..z and the accented letters of Portuguese names.
const TCharSet& LetterChars();
const TCharSet& DigitChars();
