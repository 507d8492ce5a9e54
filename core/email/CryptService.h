#pragma once

#include <QString>

class TCryptService {
public:
    TCryptService() = delete;

    // MD5 digest of the text's bytes in the shop's 8-bit code page (ISO 8859-1), as 32 upper-case
    // hexadecimal digits. Stored digests (salesperson passwords, row digests) are compared to it.
    static QString MD5(const QString& text);
    // Whether two secrets (digests, stored passwords) are equal, exactly; the time taken does not
    // tell where they differ.
    static bool SameSecret(const QString& a, const QString& b);
};
