#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QVariant>

// Values with no Qt type of their own that the binary form keeps apart.
struct TVarCurrency {
    qint64 Scaled = 0;  // the amount times 10000
    friend bool operator==(const TVarCurrency& a, const TVarCurrency& b) { return a.Scaled == b.Scaled; }
};
struct TVarError {
    qint32 Code = 0;
    friend bool operator==(const TVarError& a, const TVarError& b) { return a.Code == b.Code; }
};
Q_DECLARE_METATYPE(TVarCurrency)
Q_DECLARE_METATYPE(TVarError)

// The binary form of a Variant, little-endian: a 2-byte type code and the value; Null is no bytes.
//   short 2, int 3, float 4, double 5, TVarCurrency 6, QDateTime/QDate 7 (days since 30/12/1899),
//   TVarError 10, bool 11, signed char 16, uchar 17, ushort 18, uint 19, qlonglong 20,
//   QString 256 (4-byte length and Latin-1 bytes; code 8 is read the same way).
// Arrays carry the element code with flag 0x2000 and a 4-byte count: QList<T> of a fixed-size type
// above is packed; QStringList (0x2100) and QVariantList (0x200C) write each element as a Variant.
// Writing Unassigned raises "Variant não atribuída. Impossível serializar"; an unknown type code
// raises "Invalid streamed variant type"; bytes that end too soon raise "Stream read error".
class TVarSerialization {
public:
    static QByteArray VariantToBinary(const QVariant& value);
    static QVariant BinaryToVariant(const QByteArray& bytes);  // Null for no bytes
};
