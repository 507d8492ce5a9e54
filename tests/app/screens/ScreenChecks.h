#pragma once

#include <QStringList>

class QWidget;

// What a clerk would trip over on a window on screen, one line per fault naming the controls:
// a control covering or overlapping another (a control may only lie whole inside another), a
// control outside its window or its panel, a label or button too small for its text, a short
// grid column cutting its values, and on a window with fields, the focus elsewhere than on a field
// that takes typing, or Tab visiting Ok and Cancela before the fields that follow the first one.
QStringList ScreenFaults(QWidget& window);
