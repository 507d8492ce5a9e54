// A banded report of 1,000 movements written to PDF, against QPdfWriter drawing the same texts
// at the same places directly with QPainter.

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/data/IBQuery.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/SysUtils.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportRender.h"
#include "reports/engine/TextMeasure.h"

namespace {

constexpr int kReportRows = 1000;
constexpr int kRounds = 5;

struct Row {
    QString Grupo, Produto, Cidade, Valor;
};

double RunOurs(TIBQuery& query, const QString& file)
{
    const auto start = bench::Clock::now();
    TReport report;
    report.DataSet = &query;
    report.AddBand(TBandType::ColumnHeader, QStringLiteral("cab"), 6)
        .AddLabel(QStringLiteral("lbl"), QStringLiteral("Produto / Cidade / Valor"), QRectF(0, 0, 120, 5));
    TReportGroup& grupo = report.AddGroup(QStringLiteral("grp"), 6);
    grupo.FieldName = QStringLiteral("C_QTY");
    grupo.AddDBText(QStringLiteral("g"), &query, QStringLiteral("C_QTY"), QRectF(0, 0, 40, 5));
    TReportDataBand& detalhe = report.Detail();
    detalhe.Height = 5;
    detalhe.AddDBText(QStringLiteral("p"), &query, QStringLiteral("C_NAME"), QRectF(5, 0, 70, 5));
    detalhe.AddDBText(QStringLiteral("c"), &query, QStringLiteral("C_CITY"), QRectF(80, 0, 50, 5));
    detalhe.AddDBText(QStringLiteral("v"), &query, QStringLiteral("C_PRICE"), QRectF(140, 0, 40, 5)).Mask =
        QStringLiteral("###,##0.00");
    report.AddBand(TBandType::PageFooter, QStringLiteral("rod"), 8)
        .AddSysData(QStringLiteral("pg"), TReportSysData::Kind::PageNumber, QRectF(0, 0, 30, 5));
    WritePdf(report.Prepare(), file);
    return bench::Since(start);
}

double RunBare(const std::vector<Row>& rows, const QString& file)
{
    const auto start = bench::Clock::now();
    QPdfWriter writer(file);
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    const double scale = 600 / 25.4;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    painter.setFont(font);
    const double bottom = 279.4 - 12.7 - 8;
    double y = 12.7;
    int page = 1;
    const auto text = [&](double x, double top, double width, const QString& value) {
        painter.drawText(QRectF(x * scale, top * scale, width * scale, 5 * scale), Qt::AlignLeft | Qt::AlignTop, value);
    };
    const auto header = [&] {
        text(12.7, y, 120, QStringLiteral("Produto / Cidade / Valor"));
        y += 6;
    };
    header();
    QString grupo;
    for (const Row& row : rows) {
        const bool novoGrupo = row.Grupo != grupo;
        if (y + (novoGrupo ? 11 : 5) > bottom) {
            text(12.7, bottom, 30, QString::number(page++));
            writer.newPage();
            y = 12.7;
            header();
        }
        if (novoGrupo) {
            grupo = row.Grupo;
            text(12.7, y, 40, grupo);
            y += 6;
        }
        text(17.7, y, 70, row.Produto);
        text(92.7, y, 50, row.Cidade);
        text(152.7, y, 40, row.Valor);
        y += 5;
    }
    text(12.7, bottom, 30, QString::number(page));
    painter.end();
    return bench::Since(start);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::FilledDatabase data;
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&data.Database);
    TIBQuery query(&data.Database, &transaction);
    query.SetSQL(QStringLiteral("select first %1 c_qty, c_name, c_city, c_price from bench_rows order by c_qty, id")
                     .arg(kReportRows));
    query.Open();
    query.FetchAll();
    std::vector<Row> rows;
    for (query.First(); !query.Eof(); query.Next())
        rows.push_back({query.FieldByName(QStringLiteral("C_QTY")).AsString(),
                        query.FieldByName(QStringLiteral("C_NAME")).AsString(),
                        query.FieldByName(QStringLiteral("C_CITY")).AsString(),
                        FormatFloat(QStringLiteral("###,##0.00"), query.FieldByName(QStringLiteral("C_PRICE")).AsFloat())});

    QTemporaryDir dir;
    std::vector<double> ours, bare;
    for (int round = 0; round < kRounds; ++round) {
        ours.push_back(RunOurs(query, dir.filePath(QStringLiteral("ours.pdf"))));
        bare.push_back(RunBare(rows, dir.filePath(QStringLiteral("bare.pdf"))));
    }
    std::printf("report-pdf: ours %.1f ms, bare QPdfWriter %.1f ms (%d rows)\n", bench::Best(ours), bench::Best(bare),
                kReportRows);
    std::printf("ratio report-pdf %.2f\n", bench::Best(ours) / bench::Best(bare));
    return 0;
}
