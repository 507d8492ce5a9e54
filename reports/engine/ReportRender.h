#pragma once

#include <QString>

class QPainter;
class QPrinter;
struct TReportDocument;
struct TReportPage;

// Draws one page of the model; scale is device pixels per millimetre.
void RenderPage(QPainter& painter, const TReportPage& page, double pixelsPerMm);
// Every page on the printer, on the document's own paper and orientation.
void PrintDocument(const TReportDocument& document, QPrinter& printer);
// Every page as one PDF file with vector text; errors of the file raise Exception.
void WritePdf(const TReportDocument& document, const QString& fileName, const QString& title = QString());
