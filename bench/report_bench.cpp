// A banded report of 1,000 order items written to PDF: a page header with "Página n de N", a group
// per order (50 items each) with its subtotal, and the service descriptions as growing texts (every
// fifth one runs over several lines). Against QPainter on QPdfWriter drawing the same texts at the
// same places: it measures the rows first to know the number of pages, then draws. The shop holds
// 30,000 more orders of two companies with 150,000 items; both sides read the same fetched rows, and
// the texts each printed are compared by a checksum (the bench fails when they differ).

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/Alternating.h"
#include "platform/data/IBQuery.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"
#include "platform/rtl/SysUtils.h"
#include "reports/engine/PdfPageBuffers.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportRender.h"

namespace {

constexpr int kRounds = 7;
constexpr int kPedidosDoRelatorio = 20;  // of 50 items each: 1,000 rows

// Orders 1 to 20 get 50 items each and one November date. The other 30,000 get 5 each and a date
// 40 to 339 days before 1 November, so the latest of them falls on 22 September, outside the
// report's month. SET TERM lets the semicolons inside the block pass without ending the statement,
// and the closing commit makes the rows visible to the transaction that reads them later.
const char* const kFill = R"(
    SET TERM ^ ;
    execute block as
    declare i integer = 1;
    declare j integer;
    declare e varchar(2);
    declare n integer;
    declare d varchar(620);
    begin
      while (i <= 30000 + 20) do
      begin
        e = iif(i <= 20 or mod(i, 2) = 1, '1', '2');
        insert into pedidos (id, numero, tipo, status, acodempresa, dataemissao, nomecliente, valorpedido)
          values (:i, :i, 'X', 'B', :e,
                  iif(:i <= 20, timestamp '2026-11-10 10:00', dateadd(-mod(:i, 300) - 40 day to timestamp '2026-11-01')),
                  'CLIENTE ' || :i, 100);
        n = iif(i <= 20, 50, 5);
        j = 1;
        while (j <= n) do
        begin
          d = 'SERVICO ' || :j || iif(mod(:j, 5) = 0,
                ' - troca do kit de embreagem com retifica do volante, sangria do sistema hidraulico, '
                || 'regulagem do pedal e teste de rodagem; inclui verificacao dos coxins do motor e do cambio, '
                || 'limpeza da carcaca e lubrificacao do garfo de acionamento', '');
          insert into itemspedido (pedido_id, item_id, acodempresa, produto_id, descr_servico, qtde, valorunit,
                                   desconto, vr_desconto, status, datainclusao)
            values (:i, :j, :e, lpad(mod(:i * 7 + :j, 2000), 6, '0'), :d, 1 + mod(:j, 3), 10.5 + :j, 0, 0, 'E',
                    timestamp '2026-11-10 10:00');
          j = j + 1;
        end
        i = i + 1;
      end
    end^
    SET TERM ; ^
    commit;
)";

// Odd orders above 20 belong to company 1 as well, so the date range is what keeps them out. The
// sort matters to both sides: they find a new order by comparing neighbouring rows, and an order
// whose rows lay apart would be printed as several groups.
const char* const kQuery =
    "select p.numero, p.nomecliente, i.item_id, i.descr_servico, i.qtde * i.valorunit valor "
    "from pedidos p join itemspedido i on i.pedido_id = p.id "
    "where p.acodempresa = '1' and p.dataemissao between '2026-11-01' and '2026-11-30 23:59:59' "
    "order by p.numero, i.item_id";

// Used for values and subtotals on both sides; a different mask on one of them would change its
// texts and so the checksum.
const QString kMascara = QStringLiteral("###,##0.00");

// Lengths of both sides, in millimetres on Letter paper.
constexpr double kMargem = 12.7, kPapelAlto = 279.4;
// On the bare side a page body runs from 20.7 to 266.7 mm, 246 mm in all. An order needs at least
// 6 + 50 * 5 + 6 = 262 mm, so every order crosses a page break.
constexpr double kCabecalho = 8, kGrupo = 6, kLinha = 5, kRodapeGrupo = 6;
constexpr double kDescrEsquerda = 15, kDescrLargura = 100, kValorEsquerda = 150, kValorLargura = 30;

// Both sides take their font here, since another family or size would move the line breaks and
// with them the row heights.
QFont Fonte()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    return font;
}

// One fetched row, turned into text before the rounds start. Numero keeps the value as a number
// for the subtotals, because Valor is already formatted.
struct Linha {
    QString Pedido, Cliente, Item, Descr, Valor;
    double Numero = 0;
};

// The answer of a side: the texts it printed for the orders, their lines and sums (whitespace left
// out, so that a text broken over lines counts as written), summed by hash whatever their order.
struct Resposta {
    int Textos = 0;
    // Unsigned, so an overflow just wraps, the same way on both sides.
    std::uint64_t Soma = 0;

    // Takes its own copy because it strips the text. The hashes are added, not xored, so repeated
    // texts still count: the item number 1 occurs in all 20 orders, and an even number of equal
    // hashes would cancel out under xor.
    void Somar(QString texto)
    {
        texto.remove(QRegularExpression(QStringLiteral("\\s")));
        ++Textos;
        Soma += qHash(texto);
    }
    bool operator==(const Resposta& outra) const { return Textos == outra.Textos && Soma == outra.Soma; }
};

// `resposta`, when given, takes the answer of the pages laid out.
void Ours(TIBQuery& query, const QString& file, Resposta* resposta = nullptr)
{
    // The report is built anew on each call, so its set-up is part of the measured time. The
    // callbacks below hold references to locals of this function and must not outlive it.
    TReport report;
    report.DataSet = &query;
    report.Font = Fonte();
    TReportBand& cabecalho = report.AddBand(TBandType::PageHeader, QStringLiteral("cab"), kCabecalho);
    cabecalho.AddLabel(QStringLiteral("lblTitulo"), QStringLiteral("SERVIÇOS DO MÊS"), QRectF(0, 0, 80, 5));
    cabecalho.AddLabel(QStringLiteral("lblPagina"), QString(), QRectF(140, 0, 50, 5)).OnPrint =
        [&report](TReportText&, QString& value) {
            value = QStringLiteral("Página %1 de %2").arg(report.PageNumber()).arg(report.PageCountText());
        };
    // The running subtotal, shared by three callbacks: the group header clears it, each printed
    // row adds to it, and the group footer formats it. It is right only in that order.
    double soma = 0;
    TReportGroup& grupo = report.AddGroup(QStringLiteral("grp"), kGrupo);
    grupo.FieldName = QStringLiteral("NUMERO");
    grupo.BeforePrint = [&soma](TReportBand& band, bool&) {
        // A header printed again for the same order must not clear the sum, or the subtotal would
        // cover only the rows after that point.
        if (!band.Reprinting())
            soma = 0;
    };
    // The one-letter names of these texts and those below are what the checksum loop at the end
    // selects by; renaming one drops it from the answer.
    grupo.AddDBText(QStringLiteral("g"), &query, QStringLiteral("NUMERO"), QRectF(0, 0, 30, 5));
    grupo.AddDBText(QStringLiteral("c"), &query, QStringLiteral("NOMECLIENTE"), QRectF(35, 0, 80, 5));
    TReportDataBand& detalhe = report.Detail();
    detalhe.Height = kLinha;
    detalhe.AddDBText(QStringLiteral("i"), &query, QStringLiteral("ITEM_ID"), QRectF(0, 0, 12, 5));
    // The height of 5 is only the starting one, as this text grows with its lines; the bare side
    // gets the same effect by measuring each description.
    detalhe.AddDBText(QStringLiteral("d"), &query, QStringLiteral("DESCR_SERVICO"),
                      QRectF(kDescrEsquerda, 0, kDescrLargura, 5)).AutoStretch = true;
    detalhe.AddDBText(QStringLiteral("v"), &query, QStringLiteral("VALOR"), QRectF(kValorEsquerda, 0, kValorLargura, 5))
        .Mask = kMascara;
    // Reads the value from the query's current row, so it counts on the query still standing on
    // the row just printed.
    detalhe.AfterPrint = [&soma, &query](TReportBand&, bool) {
        soma += query.FieldByName(QStringLiteral("VALOR")).AsFloat();
    };
    report.AddGroupFooter(grupo, QStringLiteral("rod"), kRodapeGrupo)
        .AddLabel(QStringLiteral("s"), QString(), QRectF(kValorEsquerda, 0, kValorLargura, 5))
        .OnPrint = [&soma](TReportText&, QString& value) { value = FormatFloat(kMascara, soma); };
    WritePdf(report.Prepare(), file);
    // The timed rounds pass no answer and leave here, which keeps the hashing out of the
    // measurement.
    if (!resposta)
        return;
    // Takes the order texts and skips the page header, which the bare side leaves out too. The
    // size test is needed because contains also accepts an empty name or a run such as "ci". The
    // bare side counts 20 * 2 + 1,000 * 3 + 20 = 3,060 texts, and this loop has to reach the same
    // number.
    for (const TReportPage& pagina : report.Document().Pages)
        for (const TReportItem& item : pagina.Items)
            if (item.Name.size() == 1 && QStringLiteral("gcidvs").contains(item.Name))
                resposta->Somar(item.Text());
}

// The plain way: measure every row to break the pages, then draw them knowing the page count.
void Bare(const std::vector<Linha>& linhas, const QString& file, Resposta* resposta = nullptr)
{
    const TPdfPageBuffers buffers;  // as a program writing many pages keeps them
    QPdfWriter writer(file);
    // Set before the metrics and the painter are made, as both take their scale from the writer.
    // With page margins of zero, coordinates start at the paper's edge and kMargem is added by
    // hand.
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    const double escala = 600 / 25.4;
    const QFont font = Fonte();
    // Measured against the writer, not the screen, so that widths and heights are in the same 600
    // dpi units the painter draws in.
    const QFontMetricsF metrics(font, &writer);
    const double entreLinhas = metrics.lineSpacing() / escala;
    const double limite = kPapelAlto - kMargem;

    enum class Tipo { Grupo, Linha, Rodape };
    // A placed piece of the report. Linha is an index into the rows, Pagina counts from zero, Topo
    // is in millimetres from the paper's top edge, and Soma is filled only for a footer.
    struct Elemento {
        Tipo Qual;
        std::size_t Linha;
        int Pagina;
        double Topo, Altura;
        double Soma;
    };
    std::vector<Elemento> elementos;
    // One element per row plus a header and a footer per order, 1,040 here, so the vector never
    // has to grow.
    elementos.reserve(linhas.size() + 2 * kPedidosDoRelatorio);
    int pagina = 0;
    double y = kMargem + kCabecalho;
    const auto novaPagina = [&] {
        ++pagina;
        y = kMargem + kCabecalho;
    };
    // Reserves a height and returns its top, turning the page first when it does not fit: at y =
    // 264 a 5 mm row would end at 269, past 266.7, so it lands at 20.7 on the next page. A block
    // taller than a whole page stays where it is when the page is still empty, which avoids a
    // blank page. It may change pagina, so callers read that afterwards.
    const auto lugar = [&](double altura) {
        if (y + altura > limite && y > kMargem + kCabecalho)
            novaPagina();
        const double topo = y;
        y += altura;
        return topo;
    };
    double soma = 0;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        // The width is the real column, while the height of 1e6 leaves room for any number of
        // wrapped lines.
        const QRectF caixa = metrics.boundingRect(QRectF(0, 0, kDescrLargura * escala, 1e6), Qt::TextWordWrap,
                                                  linhas[i].Descr);
        // The box height is rounded to whole lines and never goes below kLinha. With a spacing of
        // 4 mm, three lines give 12 mm and a single one gives 5.
        const double altura = std::max(kLinha, std::round(caixa.height() / escala / entreLinhas) * entreLinhas);
        if (i == 0 || linhas[i].Pedido != linhas[i - 1].Pedido) {
            // The order's header goes to the next page with its first row.
            if (y + kGrupo + altura > limite && y > kMargem + kCabecalho)
                novaPagina();
            // Here pagina is read before lugar runs. That works because the check above has
            // already made room for the header and its row, so lugar cannot turn the page.
            elementos.push_back({Tipo::Grupo, i, pagina, lugar(kGrupo), kGrupo, 0});
            soma = 0;
        }
        // Placed in its own statement so that pagina, read on the next line, is already that of
        // the row.
        const double topo = lugar(altura);
        elementos.push_back({Tipo::Linha, i, pagina, topo, altura, 0});
        soma += linhas[i].Numero;
        // The size test comes first so that the last row never looks past the end. The footer is
        // placed by itself and may open a new page alone.
        if (i + 1 == linhas.size() || linhas[i + 1].Pedido != linhas[i].Pedido) {
            const double topoRodape = lugar(kRodapeGrupo);
            elementos.push_back({Tipo::Rodape, i, pagina, topoRodape, kRodapeGrupo, soma});
        }
    }
    const int paginas = pagina + 1;

    QPainter painter(&writer);
    painter.setFont(font);
    // Takes millimetres, with x counted from the left margin and topo from the paper's edge, so
    // only x gets kMargem added: x = 150 becomes 162.7 mm, about 3,843 units.
    const auto texto = [&](double x, double topo, double largura, double altura, int flags, const QString& valor) {
        painter.drawText(QRectF((kMargem + x) * escala, topo * escala, largura * escala, altura * escala),
                         flags | Qt::AlignTop, valor);
    };
    const auto cabecalho = [&](int numero) {
        texto(0, kMargem, 80, 5, Qt::AlignLeft, QStringLiteral("SERVIÇOS DO MÊS"));
        texto(140, kMargem, 50, 5, Qt::AlignLeft, QStringLiteral("Página %1 de %2").arg(numero).arg(paginas));
    };
    int atual = 0;
    cabecalho(1);
    for (const Elemento& e : elementos) {
        // Elements are stored in page order, so pages only move forward. Leaving page index 0
        // makes atual 1 and prints the header as page 2.
        while (atual < e.Pagina) {
            writer.newPage();
            cabecalho(++atual + 1);
        }
        const Linha& linha = linhas[e.Linha];
        QStringList impressos;
        switch (e.Qual) {
        case Tipo::Grupo:
            texto(0, e.Topo, 30, 5, Qt::AlignLeft, linha.Pedido);
            texto(35, e.Topo, 80, 5, Qt::AlignLeft, linha.Cliente);
            impressos = {linha.Pedido, linha.Cliente};
            break;
        case Tipo::Linha:
            texto(0, e.Topo, 12, 5, Qt::AlignLeft, linha.Item);
            texto(kDescrEsquerda, e.Topo, kDescrLargura, e.Altura, Qt::AlignLeft | Qt::TextWordWrap, linha.Descr);
            texto(kValorEsquerda, e.Topo, kValorLargura, 5, Qt::AlignLeft, linha.Valor);
            impressos = {linha.Item, linha.Descr, linha.Valor};
            break;
        case Tipo::Rodape:
            impressos = {FormatFloat(kMascara, e.Soma)};
            texto(kValorEsquerda, e.Topo, kValorLargura, 5, Qt::AlignLeft, impressos.front());
            break;
        }
        // The texts are hashed as handed to the painter, the description whole and not line by
        // line.
        if (resposta)
            for (const QString& impresso : impressos)
                resposta->Somar(impresso);
    }
    painter.end();
}

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    // Must be set before QApplication is constructed, which is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Holds the database and both PDFs. Declared before the database object, it is destroyed after
    // it.
    QTemporaryDir dir;
    TIBDatabase database;
    database.DatabaseName = dir.filePath(QStringLiteral("relatorio.fdb"));
    database.Params = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
    database.CreateDatabase();
    {
        TIBScript script(&database);
        const QDir schema(QStringLiteral(OFICINEX_SOURCE_DIR "/db/schema"));
        // The schema files run in name order, and the fill comes after them because it needs their
        // tables.
        for (const QString& file : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            script.ExecuteFile(schema.filePath(file));
        script.ExecuteScript(QString::fromUtf8(kFill));
    }
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    TIBQuery query(&database, &transaction);
    query.SetSQL(QString::fromUtf8(kQuery));
    query.Open();
    // Brings every row into memory before the clock starts, so no round pays for the server's
    // work.
    query.FetchAll();
    std::vector<Linha> linhas;
    for (query.First(); !query.Eof(); query.Next()) {
        const double valor = query.FieldByName(QStringLiteral("VALOR")).AsFloat();
        linhas.push_back({query.FieldByName(QStringLiteral("NUMERO")).AsString(),
                          query.FieldByName(QStringLiteral("NOMECLIENTE")).AsString(),
                          query.FieldByName(QStringLiteral("ITEM_ID")).AsString(),
                          query.FieldByName(QStringLiteral("DESCR_SERVICO")).AsString(), FormatFloat(kMascara, valor),
                          valor});
    }
    // Stops early if the fill and the query no longer agree on 20 * 50 rows, before any timing is
    // taken.
    if (linhas.size() != static_cast<std::size_t>(kPedidosDoRelatorio * 50)) {
        std::fprintf(stderr, "report-pdf: %zu rows instead of %d\n", linhas.size(), kPedidosDoRelatorio * 50);
        return 1;
    }

    const QString nossa = dir.filePath(QStringLiteral("ours.pdf"));
    const QString pura = dir.filePath(QStringLiteral("bare.pdf"));
    const bench::Sides sides = bench::Alternate(kRounds, [&] { Ours(query, nossa); }, [&] { Bare(linhas, pura); });
    std::printf("report-pdf: %zu rows, %d orders of 50 rows, page header with the page count, growing texts\n",
                linhas.size(), kPedidosDoRelatorio);
    // Both sides' answers, from one more run of each outside the rounds.
    Resposta nossaResposta, puraResposta;
    Ours(query, nossa, &nossaResposta);
    Bare(linhas, pura, &puraResposta);
    std::printf("report-pdf: answer ours %d texts %llx, bare %d texts %llx\n", nossaResposta.Textos,
                static_cast<unsigned long long>(nossaResposta.Soma), puraResposta.Textos,
                static_cast<unsigned long long>(puraResposta.Soma));
    // Two empty answers would be equal, hence the separate test for zero texts. A mismatch ends
    // the run before any timing is printed.
    if (!(nossaResposta == puraResposta) || nossaResposta.Textos == 0) {
        std::fprintf(stderr, "report-pdf: the two sides' answers differ\n");
        return 1;
    }
    bench::PrintSpread("report-pdf", sides);
    bench::PrintRatio("report-pdf", sides);
    return 0;
}
