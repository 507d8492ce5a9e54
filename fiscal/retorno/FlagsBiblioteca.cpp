/*
 * Translates the library's status bits into the program's fiscal flags through pairs of source bit
 * and target flag; bits without a pair are dropped.
 */
#include "fiscal/retorno/FlagsBiblioteca.h"

#include <cstddef>
#include <utility>

namespace {

using TMapaBits = std::pair<int, TFlagsFiscais>;

template <std::size_t N>
TFlagsFiscais Mapear(int bits, const TMapaBits (&mapa)[N])
{
    TFlagsFiscais flags = 0;
    for (const auto& [bit, flag] : mapa)
        if (bits & bit)
            flags |= flag;
    return flags;
}

}  // namespace

TFlagsFiscais FlagsFiscaisDaBiblioteca(int bits)
{
    // 5 (1 + 4) gives 4 + 32 = 36.
    static const TMapaBits mapa[] = {{1, 4}, {2, 8}, {4, 32}, {8, 16}, {32, 64}, {128, 1024}};
    return Mapear(bits & 0xFF, mapa);
}

TFlagsFiscais FlagsDoST1(int st1)
{
    static const TMapaBits mapa[] = {{128, 128}, {64, 256}, {16, 4096}, {2, 4}};
    // 130 (128 + 2) gives 128 + 4 = 132.
    return Mapear(st1, mapa);
}
