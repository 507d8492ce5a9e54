#pragma once

// Each side's answer folded into one checksum: values in the order the answer gives them, texts
// without trailing blanks, numbers to four decimals. Both sums are printed, and a bench whose sides
// answered differently fails.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>

namespace bench {

class Soma {
public:
    void Texto(std::string_view texto)
    {
        while (!texto.empty() && texto.back() == ' ')
            texto.remove_suffix(1);
        for (const char c : texto)
            Byte(static_cast<unsigned char>(c));
        Byte(0xff);  // ends the value: "ab","c" differs from "a","bc"
    }
    void Texto(const char* texto) { Texto(std::string_view(texto)); }
    void Texto(const std::string& texto) { Texto(std::string_view(texto)); }
    void Texto(const QString& texto)
    {
        const QByteArray bytes = texto.toUtf8();
        Texto(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    void Numero(double valor)
    {
        auto inteiro = static_cast<std::int64_t>(std::llround(valor * 10000));
        for (int i = 0; i < 8; ++i, inteiro >>= 8)
            Byte(static_cast<unsigned char>(inteiro & 0xff));
    }
    std::uint64_t Valor() const { return valor_; }

private:
    void Byte(unsigned char c)
    {
        valor_ ^= c;
        valor_ *= 1099511628211ull;  // FNV-1a
    }
    std::uint64_t valor_ = 14695981039346656037ull;
};

// Prints "checksum <name> ours <x> bare <y>"; false, with a line on stderr, when they differ.
inline bool ConferirSomas(const std::string& nome, std::uint64_t nossa, std::uint64_t bare)
{
    std::printf("checksum %s ours %016llx bare %016llx\n", nome.c_str(), static_cast<unsigned long long>(nossa),
                static_cast<unsigned long long>(bare));
    if (nossa == bare)
        return true;
    std::fprintf(stderr, "%s: the two sides gave different answers\n", nome.c_str());
    return false;
}

}  // namespace bench
