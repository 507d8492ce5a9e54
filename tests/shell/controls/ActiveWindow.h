#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>
#include <ostream>

// Shows a window and makes it the active one, so focus changes send real focus events.
inline void ShowActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
}

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
