/*
 * Maps a state abbreviation to its code by walking a fixed table up to the first exact match.
 */
#include "core/codes/SiglasUF.h"

#include <QStringView>

namespace {

struct UF {
    const char16_t* sigla;
    const char16_t* codigo;
};

// Codes are not unique: VC, VN, AN and CN share 91, and VR has the 43 of RS, so the table cannot
// be read backwards from code to state.
constexpr UF kUFs[] = {
    {u"AC", u"12"}, {u"AL", u"27"}, {u"AP", u"16"}, {u"AM", u"13"}, {u"BA", u"29"}, {u"CE", u"23"},
    {u"DF", u"53"}, {u"ES", u"32"}, {u"GO", u"52"}, {u"MA", u"21"}, {u"MT", u"51"}, {u"MS", u"50"},
    {u"MG", u"31"}, {u"PA", u"15"}, {u"PB", u"25"}, {u"PR", u"41"}, {u"PE", u"26"}, {u"PI", u"22"},
    {u"RJ", u"33"}, {u"RN", u"24"}, {u"RS", u"43"}, {u"RO", u"11"}, {u"RR", u"14"}, {u"SC", u"42"},
    {u"SP", u"35"}, {u"SE", u"28"}, {u"TO", u"17"}, {u"VC", u"91"}, {u"VN", u"91"}, {u"AN", u"91"},
    {u"CN", u"91"}, {u"VR", u"43"},
};

} // namespace

QString SiglaUFToCodigo(const QString& sigla)
{
    for (const UF& uf : kUFs) {
        if (sigla == QStringView(uf.sigla))
            return QString::fromUtf16(uf.codigo);
    }
    return QString();
}
