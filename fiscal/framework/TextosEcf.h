#pragma once

#include <QByteArray>
#include <QString>
#include <list>

// Whether the text has the same bytes in code page 1252 as in Latin-1 (no character of
// 0x80..0x9F, none beyond Latin-1), so that it needs no code-page table.
bool TextoLatin1(const QString& texto);

// An amount already on its 2 or 3 decimal places, written without rounding in the process's number
// format: the digits go at the end of `texto`; the answer is where they start, or -1 for an amount
// the run time must round (FormatFloat).
int DecimalDiretoEcf(double valor, int casas, char (&texto)[32]);

// The texts of one library call, kept side by side until the call returns; short ones without a
// heap allocation each. Texts as TextoEcf makes them, numbers as FormatFloat("0.00") or ("0.000").
class TTextosEcf {
public:
    TTextosEcf() = default;
    TTextosEcf(const TTextosEcf&) = delete;
    TTextosEcf& operator=(const TTextosEcf&) = delete;

    const char* Texto(const QString& texto);
    const char* Decimal(double valor, int casas);
    // The text in `largura` characters as TString::PadLeft (aDireita) or TString::PadRight makes it.
    const char* Alinhado(const QString& texto, int largura, bool aDireita);

private:
    char* Reservar(qsizetype tamanho);

    char local_[512];
    qsizetype usado_ = 0;
    std::list<QByteArray> extras_;
};
