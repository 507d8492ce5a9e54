#pragma once

#include <QSize>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;
class TScriptedModalSeam;

// The largest window: a 1366x768 screen less its task bar; every window is usable down to 1024x728.
inline constexpr QSize kLargestWindow(1366, 728);
inline constexpr QSize kSmallestScreen(1024, 728);

// What a clerk would trip over on a window on screen, one line per fault naming the controls:
// a control covering, overlapping or lying inside another (only panels hold controls; an empty
// label over a picture is the exception), a control outside its window or its panel, a label or
// button too small for its text, a label whose font is too small to read, a short grid column
// cutting its values, a field lower than its text, a window larger than the screen, and on a window
// with fields, the focus elsewhere than on a field that takes typing, or Tab visiting Ok and Cancela
// before the fields that follow the first one.
QStringList ScreenFaults(QWidget& window);

// A shown hint (a window of its own) lying over the results a clerk reads: one fault line, or none.
QStringList HintFaults(const QWidget& hint, const QWidget& results);

// A modal screen opened through the scripted seam shows its dialog, which `walk` receives; the
// fault when it shows none, naming the message shown in its place.
QStringList ModalScreenFaults(TScriptedModalSeam& seam, const std::function<void()>& open,
                              const std::function<void(QDialog&)>& walk);
