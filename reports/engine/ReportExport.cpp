/*
 * Turns laid-out pages into plain text, CSV or HTML and writes text to disk. The three formats
 * share Rows, which rebuilds the printed rows from the positions of the text items, so lines,
 * boxes and pictures are left out. The formats differ in how they join the cells of a row: by
 * estimated column, by separator or by table cell. Each gives back a string, which SaveText
 * encodes as UTF-8; a failed write becomes an Exception.
 */
#include "reports/engine/ReportExport.h"

#include <QDir>
#include <algorithm>
#include <map>
#include <vector>

#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"
#include "reports/engine/ReportPage.h"

namespace {

constexpr double kColumnMm = 1.9;  // about one character of the report font
constexpr double kRowMm = 1.0;     // lines closer than this are one row

struct Cell {
    double X;
    QString Text;
};

// The printed lines of a page, top to bottom, each with its texts left to right.
std::vector<std::vector<Cell>> Rows(const TReportPage& page)
{
    std::vector<std::pair<double, Cell>> cells;
    for (const TReportItem& item : page.Items) {
        if (item.Type != TReportItem::Kind::Text && item.Type != TReportItem::Kind::RichText)
            continue;
        for (int i = 0; i < item.Lines.size(); ++i) {
            if (item.Lines[i].trimmed().isEmpty())
                continue;
            // Text widths are estimated from the character count: ten characters take 19 mm, so
            // right-aligned in a box 38 mm wide that starts at 10 mm they begin at 29 mm. Text
            // wider than its box begins at the box's left edge.
            double x = item.Rect.left();
            const double width = item.Rect.width();
            const double textWidth = item.Lines[i].size() * kColumnMm;
            if (item.Alignment & Qt::AlignRight)
                x += std::max(0.0, width - textWidth);
            else if (item.Alignment & Qt::AlignHCenter)
                x += std::max(0.0, (width - textWidth) / 2);
            // Each wrapped line gets its own height on the page, so a text of three lines spreads
            // over three rows.
            cells.push_back({item.Rect.top() + i * item.LineHeight, Cell{x, item.Lines[i]}});
        }
    }
    std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::vector<Cell>> rows;
    double rowTop = -1e9;
    for (const auto& [y, cell] : cells) {
        // The distance counts from the row's first text, not from the previous one: tops of 10.0,
        // 10.8 and 11.2 mm make two rows, as 11.2 lies more than 1 mm below 10.0. Small steps
        // therefore cannot chain into one long row.
        if (rows.empty() || y - rowTop > kRowMm) {
            rows.emplace_back();
            rowTop = y;
        }
        rows.back().push_back(cell);
    }
    for (auto& row : rows)
        std::stable_sort(row.begin(), row.end(), [](const Cell& a, const Cell& b) { return a.X < b.X; });
    return rows;
}

QString CsvField(const QString& text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    QString quoted = text;
    // A quote inside a quoted field is written twice: a"b becomes "a""b".
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

}  // namespace

namespace ReportExport {

QString ToText(const TReportDocument& document)
{
    QStringList pages;
    for (const TReportPage& page : document.Pages) {
        const auto rows = Rows(page);
        // Columns count from the leftmost text, not from the paper's edge.
        double left = 1e9;
        for (const auto& row : rows)
            for (const Cell& cell : row)
                left = std::min(left, cell.X);
        QStringList lines;
        for (const auto& row : rows) {
            QString line;
            for (const Cell& cell : row) {
                // Adding 0.5 rounds to the nearest column: 18.5 mm from the left is 9.74 columns,
                // so column 10.
                const int column = static_cast<int>((cell.X - left) / kColumnMm + 0.5);
                // When the line already reaches this column, one space keeps the two texts apart
                // and the later text moves right; nothing is cut off.
                if (!line.isEmpty() && line.size() >= column)
                    line += u' ';
                else
                    line = line.leftJustified(column, u' ');
                line += cell.Text;
            }
            lines << line;
        }
        pages << lines.join(u'\n');
    }
    return pages.join(QStringLiteral("\n\f")) + u'\n';
}

QString ToCsv(const TReportDocument& document, QChar separator)
{
    QStringList lines;
    for (const TReportPage& page : document.Pages)
        for (const auto& row : Rows(page)) {
            QStringList fields;
            for (const Cell& cell : row)
                fields << CsvField(cell.Text.trimmed(), separator);
            lines << fields.join(separator);
        }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString ToHtml(const TReportDocument& document, const QString& title)
{
    // Cell texts are appended later rather than passed through arg, so a %1 in the data stays as
    // it is.
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>\n")
                       .arg(title.toHtmlEscaped());
    for (const TReportPage& page : document.Pages) {
        html += QStringLiteral("<table>\n");
        for (const auto& row : Rows(page)) {
            html += QStringLiteral("<tr>");
            for (const Cell& cell : row)
                html += QStringLiteral("<td>") + cell.Text.toHtmlEscaped() + QStringLiteral("</td>");
            html += QStringLiteral("</tr>\n");
        }
        html += QStringLiteral("</table>\n<hr>\n");
    }
    return html + QStringLiteral("</body></html>\n");
}

void SaveText(const QString& text, const QString& fileName)
{
    if (!WriteWholeFile(fileName, text.toUtf8()))
        RaiseWriteError(fileName);
}

void RaiseWriteError(const QString& fileName)
{
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\". Verifique o espaço livre no disco e "
                                   "a permissão de gravação na pasta.")
                        .arg(QDir::toNativeSeparators(fileName)));
}

}  // namespace ReportExport
