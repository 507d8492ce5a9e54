#pragma once

// The bare side of a report bench: the lines a report prints, built by the bench from its own
// rows, laid on pages as they come (a page ends when the next line does not fit; a group header
// moves to the next page with its first line; the open groups' headers are printed again at the top
// of a new page) and drawn with QPainter on QPdfWriter. It keeps a checksum of the texts that make
// the report's answer (its lines and totals), to compare with ours.

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QString>

#include <firebird/Interface.h>
#include <ibase.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

#include "reports/engine/PdfPageBuffers.h"
#include "reports/engine/ReportPage.h"

namespace bench {

// Numbers and dates as the shop writes them: "###,##0.00", "###,##0.###", "dd/mm/yyyy".
inline QString Valor(double valor)
{
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return brasil.toString(valor, 'f', 2);
}

inline QString Quantidade(double valor)
{
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QString texto = brasil.toString(valor, 'f', 3);
    while (texto.endsWith(u'0'))
        texto.chop(1);
    if (texto.endsWith(u','))
        texto.chop(1);
    return texto;
}

inline QString Zeros(qint64 numero, int digitos)
{
    return QStringLiteral("%1").arg(numero, digitos, 10, QLatin1Char('0'));
}

inline QString Data(const ISC_TIMESTAMP& momento)
{
    unsigned ano = 0, mes = 0, dia = 0;
    Firebird::fb_get_master_interface()->getUtilInterface()->decodeDate(momento.timestamp_date, &ano, &mes, &dia);
    char texto[16];
    std::snprintf(texto, sizeof texto, "%02u/%02u/%04u", dia, mes, ano);
    return QString::fromLatin1(texto);
}

// The date alone at midnight, with its time otherwise.
inline QString DataHora(const ISC_TIMESTAMP& momento)
{
    if (momento.timestamp_time == 0)
        return Data(momento);
    unsigned h = 0, m = 0, s = 0, fracao = 0;
    Firebird::fb_get_master_interface()->getUtilInterface()->decodeTime(momento.timestamp_time, &h, &m, &s, &fracao);
    char texto[16];
    std::snprintf(texto, sizeof texto, " %02u:%02u:%02u", h, m, s);
    return Data(momento) + QString::fromLatin1(texto);
}

// The answer of a report: how many texts and the sum of their hashes.
struct Resposta {
    int Textos = 0;
    std::uint64_t Soma = 0;
    int Paginas = 0;  // not part of the answer: the pages it took

    void Somar(const QString& texto)
    {
        ++Textos;
        Soma += qHash(texto);
    }
    bool operator==(const Resposta& outra) const { return Textos == outra.Textos && Soma == outra.Soma; }
};

// Our side's answer: the texts its page model printed under the named controls.
inline Resposta RespostaDoDocumento(const TReportDocument& documento, const std::set<QString>& nomes)
{
    Resposta resposta;
    resposta.Paginas = documento.PageCount();
    for (const TReportPage& pagina : documento.Pages)
        for (const TReportItem& item : pagina.Items)
            if (item.Type == TReportItem::Kind::Text && nomes.count(item.Name))
                resposta.Somar(item.Text());
    return resposta;
}

// One text of a line, in millimetres from the left margin; an empty text prints nothing.
struct Texto {
    double X = 0, Largura = 0;
    QString Valor;
    Qt::Alignment Alinhamento = Qt::AlignLeft;
    bool Negrito = false;
    bool Resposta = false;  // part of the report's answer
};

inline Texto Esquerda(double x, double largura, const QString& valor, bool negrito = false)
{
    return Texto{x, largura, valor, Qt::AlignLeft, negrito, false};
}
inline Texto Direita(double x, double largura, const QString& valor, bool negrito = false)
{
    return Texto{x, largura, valor, Qt::AlignRight, negrito, false};
}
// A text of the answer.
inline Texto Resp(Texto texto)
{
    texto.Resposta = true;
    return texto;
}

struct Linha {
    double Altura = 4.5;
    std::vector<Texto> Textos;
    bool Traco = false;  // a rule across the page at the top of the line
};

class PaginasPuras {
public:
    // The paper, the margins, the font size, the heading of the first page and the lines that head
    // every page.
    PaginasPuras(const QString& arquivo, QPageSize papel, QPageLayout::Orientation orientacao, const QMarginsF& margens,
                 double pontos, std::vector<Linha> titulo, std::vector<Linha> cabecalho = {})
        : file_(arquivo), margens_(margens), cabecalho_(std::move(cabecalho))
    {
        file_.open(QIODevice::WriteOnly);
        writer_ = std::make_unique<QPdfWriter>(&file_);
        writer_->setResolution(600);
        writer_->setPageLayout(QPageLayout(papel, orientacao, QMarginsF()));
        escala_ = writer_->resolution() / 25.4;
        const QSizeF tamanho = writer_->pageLayout().fullRect(QPageLayout::Millimeter).size();
        largura_ = tamanho.width() - margens.left() - margens.right();
        rodape_ = tamanho.height() - margens.bottom() - 5;
        painter_.begin(writer_.get());
        for (bool negrito : {false, true}) {
            QFont fonte;
            fonte.setPointSizeF(pontos);
            fonte.setBold(negrito);
            fontes_[negrito] = fonte;
            medidas_[negrito] = std::make_unique<QFontMetricsF>(fonte, writer_.get());
        }
        IniciarPagina();
        for (const Linha& linha : titulo)
            Desenhar(linha);
        topoDados_ = y_;
    }

    double Largura() const { return largura_; }
    double Escala() const { return escala_; }
    QPainter& Painter() { return painter_; }
    Resposta RespostaImpressa() const
    {
        Resposta resposta = resposta_;
        resposta.Paginas = paginas_;
        return resposta;
    }
    int Paginas() const { return paginas_; }

    // A group header: printed with the next line, on the next page when both do not fit.
    void Cabecalho(Linha linha) { pendentes_.push_back(std::move(linha)); }
    // The headers printed again at the top of every new page, from now on.
    void Repetir(std::vector<Linha> linhas) { repetir_ = std::move(linhas); }

    void Adicionar(const Linha& linha)
    {
        double altura = linha.Altura;
        for (const Linha& pendente : pendentes_)
            altura += pendente.Altura;
        Reservar(altura);
        for (const Linha& pendente : pendentes_)
            Desenhar(pendente);
        pendentes_.clear();
        Desenhar(linha);
    }

    // Room for a block of this height (a chart) on the page; answers its top.
    double Reservar(double altura)
    {
        if (y_ + altura > rodape_ && y_ > topoDados_) {
            writer_->newPage();
            IniciarPagina();
            topoDados_ = y_;
            for (const Linha& repetida : repetir_)
                Desenhar(repetida, false);
        }
        return y_;
    }
    void Avancar(double altura) { y_ += altura; }
    double Mm(double mm) const { return mm * escala_; }
    double X(double mm) const { return (margens_.left() + mm) * escala_; }

    // Ends the file; answers what the pages printed.
    Resposta Fechar()
    {
        painter_.end();
        writer_.reset();
        file_.close();
        return RespostaImpressa();
    }

private:
    void IniciarPagina()
    {
        ++paginas_;
        y_ = margens_.top();
        for (const Linha& linha : cabecalho_)
            Desenhar(linha, false);
        const double y = y_;
        y_ = rodape_;
        Desenhar(Linha{4, {Direita(largura_ - 30, 30, QStringLiteral("Pagina: %1").arg(paginas_))}}, false);
        y_ = y;
    }

    void Desenhar(const Linha& linha, bool contar = true)
    {
        if (linha.Traco) {
            painter_.setPen(QPen(Qt::black, escala_ * 0.3));
            painter_.drawLine(QPointF(X(0), Mm(y_)), QPointF(X(largura_), Mm(y_)));
            fonteAtual_ = -1;
        }
        for (const Texto& texto : linha.Textos) {
            if (texto.Valor.isEmpty())
                continue;
            const int f = texto.Negrito ? 1 : 0;
            if (f != fonteAtual_) {
                painter_.setFont(fontes_[f]);
                painter_.setPen(Qt::black);
                fonteAtual_ = f;
            }
            double x = X(texto.X);
            if (texto.Alinhamento != Qt::AlignLeft) {
                const double sobra = Mm(texto.Largura) - medidas_[f]->horizontalAdvance(texto.Valor);
                x += texto.Alinhamento == Qt::AlignRight ? sobra : sobra / 2;
            }
            painter_.drawText(QPointF(x, Mm(y_) + medidas_[f]->ascent()), texto.Valor);
            if (contar && texto.Resposta)
                resposta_.Somar(texto.Valor);
        }
        y_ += linha.Altura;
    }

    TPdfPageBuffers buffers_;  // as a program writing many pages keeps them
    QFile file_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    QFont fontes_[2];
    std::unique_ptr<QFontMetricsF> medidas_[2];
    int fonteAtual_ = -1;
    QMarginsF margens_;
    std::vector<Linha> cabecalho_, pendentes_, repetir_;
    double escala_ = 1, largura_ = 0, rodape_ = 0, y_ = 0, topoDados_ = 0;
    int paginas_ = 0;
    Resposta resposta_;
};

}  // namespace bench
