#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include "reports/engine/ReportPage.h"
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

// A push button of the report dialogs.
inline TkwButton* BotaoRelatorio(QWidget* parent, const char* name, const QString& caption)
{
    auto* botao = new TkwButton(parent);
    botao->setObjectName(QString::fromLatin1(name));
    botao->setText(caption);
    botao->setFixedSize(80, 25);
    return botao;
}
