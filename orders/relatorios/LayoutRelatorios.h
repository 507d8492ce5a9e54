#pragma once

#include <QFont>
#include <QRectF>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QString>

#include "reports/engine/ReportControls.h"
#include "reports/engine/ReportPage.h"
#include "reports/engine/TextMeasure.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"

// A control's place on a report, given in screen pixels as the layouts are drawn.
inline QRectF PxRelatorio(double left, double top, double width, double height)
{
    return QRectF(PxToMm(left), PxToMm(top), PxToMm(width), PxToMm(height));
}

// The report's font at a size, bold or not.
inline QFont FonteRelatorio(QFont font, double pontos, bool negrito)
{
    font.setPointSizeF(pontos);
    font.setBold(negrito);
    return font;
}

// A text's OnPrint that cuts the value to the control's width, so that a long value never runs
// into the next column.
inline void CortarNaLargura(TReportText& texto, QString& valor)
{
    if (TextMeasure::Width(texto.Font, valor) <= texto.Rect.width())
        return;
    qsizetype cabe = 0, passa = valor.size();
    while (passa - cabe > 1) {
        const qsizetype meio = (cabe + passa) / 2;
        if (TextMeasure::Width(texto.Font, valor.left(meio)) <= texto.Rect.width())
            cabe = meio;
        else
            passa = meio;
    }
    valor.truncate(cabe);
}

// A code box of a report's filter: it takes digits only, typed or pasted, up to `digitos` of them.
inline void SomenteDigitos(TkwCustomEdit& edit, int digitos)
{
    edit.SetEditStyle(esGeneral);
    edit.SetOptions(foNumeric);
    edit.setMaxLength(digitos);
    edit.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), &edit));
}

// A push button of the report dialogs.
inline TkwButton* BotaoRelatorio(QWidget* parent, const char* name, const QString& caption)
{
    auto* botao = new TkwButton(parent);
    botao->setObjectName(QString::fromLatin1(name));
    botao->setText(caption);
    botao->setFixedSize(80, 25);
    return botao;
}
