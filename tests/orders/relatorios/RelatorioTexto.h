#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "reports/base/UtilitariosImpressao.h"
#include "reports/engine/Report.h"

// The texts a prepared report printed under one control's name, page after page.
inline QStringList TextosImpressos(const TReportDocument& document, const QString& name)
{
    QStringList texts;
    for (const TReportPage& page : document.Pages)
        for (const TReportItem& item : page.Items)
            if (item.Name == name)
                texts << item.Text();
    return texts;
}

// The report saved as PDF and read back as laid-out text.
inline QString TextoPdf(TReport& report)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("relatorio.pdf"));
    TUtilitariosImpressao::SaveToPdf(report, file);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput());
}
