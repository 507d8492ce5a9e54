#pragma once

#include <QString>
#include <algorithm>

#include "shell/controls/kwButton.h"

// A button of the situation dialogs sized for its caption (the program's buttons have no size hint).
inline TkwButton* BotaoSituacao(const QString& caption, QWidget* parent)
{
    auto* button = new TkwButton(caption, parent);
    QString plain = caption;
    plain.remove(QLatin1Char('&'));
    button->setMinimumSize(std::max(75, button->fontMetrics().horizontalAdvance(plain) + 24), 25);
    return button;
}
