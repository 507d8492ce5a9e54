#pragma once

#include <QString>

struct TReportDocument;

// Exports read the laid-out pages: the texts of one printed line form one row, left to right.
namespace ReportExport {
// Plain text with the texts at about their printed columns; pages separated by a form feed.
QString ToText(const TReportDocument& document);
// One row per printed line, fields separated by the separator and quoted when needed.
QString ToCsv(const TReportDocument& document, QChar separator = u',');
// One table per page, one row per printed line.
QString ToHtml(const TReportDocument& document, const QString& title = QString());
// Writes a text to a file in UTF-8; errors raise Exception.
void SaveText(const QString& text, const QString& fileName);
// Raises the Exception of a file that could not be written (opened, filled or closed).
[[noreturn]] void RaiseWriteError(const QString& fileName);
}  // namespace ReportExport
