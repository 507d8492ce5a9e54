#pragma once

#include <QByteArray>
#include <QString>
#include <list>

// The texts the makers' libraries take and give, shared by the drivers: numbers in the process's
// number format, money as text, masked dates, and the files a driver names for the shop.

// A number with 2 or 3 decimal places ("0.00", "0.000") in the process's number format, to the
// nearest last place.
QString DecimalEcf(double valor, int casas);
// Money as the libraries take it: "0.00" in the process's number format, to the nearest cent or cut to it.
QString ValorEcf(double valor);
QString ValorTruncadoEcf(double valor);
// Money as a library answers it, a text of cents; 0 for a text that is not a number.
double CentavosEcf(const QString& texto);
// The same, but a text that is not a number raises the conversion error.
double CentavosOuErroEcf(const QString& texto);
// The digits a mask such as "00/00/00 00:00:00" places, in order; missing digits become `vazio`.
QString MascararEcf(const QString& digitos, const QString& mascara, QChar vazio);
// A file the shop left unnamed: `nome` in the program's folder; a named one stays.
QString ArquivoPadraoEcf(const QString& arquivo, const QString& nome);
// Where a library's report file lands: the makers write them at the root of drive C:, here the
// station setting "ECF.PastaRelatorios" (a relative path counts from the program's folder), or
// the program's folder when blank. The name stays.
QString CaminhoRelatorioEcf(const QString& nome);

// The texts of one library call, as TextoEcf and DecimalEcf make them, kept side by side until the
// call returns; short ones without a heap allocation each.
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
