#pragma once

// What a PDF prints, folded into one checksum to compare two sides that lay their pages out each
// their own way: its pages and its words as pdftotext reads them, sorted so that the place of each
// text does not count, the time of day left out (each side prints its own moment).

#include "bench/Conferencia.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace bench {

struct TextoPdf {
    int Paginas = 0;
    int Palavras = 0;
    std::uint64_t Soma = 0;
};

inline TextoPdf LerTextoPdf(const QString& arquivo)
{
    QProcess leitor;
    leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), arquivo, QStringLiteral("-")});
    leitor.waitForFinished(-1);
    const QString texto = QString::fromUtf8(leitor.readAllStandardOutput());
    static const QRegularExpression espacos(QStringLiteral("\\s+"));
    static const QRegularExpression hora(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    QStringList palavras = texto.split(espacos, Qt::SkipEmptyParts);
    palavras.removeIf([](const QString& palavra) { return hora.match(palavra).hasMatch(); });
    std::sort(palavras.begin(), palavras.end());
    TextoPdf lido;
    lido.Paginas = static_cast<int>(texto.count(u'\f'));
    lido.Palavras = static_cast<int>(palavras.size());
    Soma soma;
    soma.Numero(lido.Paginas);
    for (const QString& palavra : palavras)
        soma.Texto(palavra);
    lido.Soma = soma.Valor();
    return lido;
}

}  // namespace bench
