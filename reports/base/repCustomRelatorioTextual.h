#pragma once

#include <QColor>
#include <QDate>
#include <QStringList>

#include "reports/base/qrGenHeader.h"

// The base of the text-line reports: a descendant fills Linhas in BuildLines and the report prints
// one band per line in a fixed-pitch font, between the common header and the closing line, once
// per row of qryDados ("select acodempresa from tabparam" unless the descendant changes it).
//
// A line may carry tags that apply to the whole line: "<h>" silver background, "<b>" bold,
// "<h1>" heading size, "<c=$0000FF>" or "<c=255>" text colour (red in the low byte). Texts that
// come from records go through Literal, so that they never act as tags.
class TqrCustomRelatorioTextual : public TqrGenHeader {
public:
    TqrCustomRelatorioTextual();
    ~TqrCustomRelatorioTextual() override;

    // How one line prints.
    struct TFormatoLinha {
        QString Texto;  // without tags
        bool Destaque = false;
        bool Negrito = false;
        bool Titulo = false;
        QColor Cor = Qt::black;
        int TamanhoFonte = 8;
        int Altura = -1;  // band height in pixels; -1: the band keeps its previous height
    };
    static TFormatoLinha FormatarLinha(const QString& linha, int tamanhoFonte, int tamanhoFonteTitulo);
    // A record's text as it must print, whatever "<" sequences it holds.
    static QString Literal(const QString& texto);

    void SetTamanhoFonte(int pontos) { tamanhoFonte_ = pontos; }
    void SetTamanhoFonteTitulo(int pontos) { tamanhoFonteTitulo_ = pontos; }
    int TamanhoFonte() const { return tamanhoFonte_; }
    int TamanhoFonteTitulo() const { return tamanhoFonteTitulo_; }
    // Prints "Periodo de <inicio> a <fim>" under the header.
    void SetPeriodo(const QDate& inicio, const QDate& fim);

    void qrGenericoBeforePrint(bool& printReport) override;

    QStringList Linhas;  // the lines of qrsStringsBand
    int Contador = 0;    // the line being printed
    TReportDataBand* qrsStringsBand;
    TReportText* qrxString;
    TReportBand* qrbPeriodo;
    TReportBand* qrbSumario;

protected:
    // Adds the report's lines; called once before each printing.
    virtual void BuildLines() = 0;

private:
    int tamanhoFonte_ = 8;
    int tamanhoFonteTitulo_ = 10;
};
