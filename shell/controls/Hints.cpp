#include "shell/controls/Hints.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QStringList>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace {

constexpr int kHintHidePause = 8000;
// The hint window is at most 160 pixels wide, its frame and margins included.
constexpr int kHintTextWidth = 148;

// The hint window wraps no plain text: every hint shows with its lines broken to fit.
class THintFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QString hint = widget->toolTip();
        if (hint.isEmpty() || Qt::mightBeRichText(hint) || !widget->isEnabled())
            return false;
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), WrappedHint(hint), widget, QRect(),
                           kHintHidePause);
        return true;
    }
};

}  // namespace

QString WrappedHint(const QString& text)
{
    if (Qt::mightBeRichText(text))
        return text;
    // Line breaks at word boundaries: the hint window's width limit alone would cut the lines.
    const QFontMetrics metrics(QToolTip::font());
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QString line;
        for (const QString& word : paragraph.split(u' ')) {
            const QString longer = line.isEmpty() ? word : line + u' ' + word;
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > kHintTextWidth) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        lines << line;
    }
    return lines.join(u'\n');
}

void InstallHints(QApplication& application)
{
    if (application.property("oficinexHints").toBool())
        return;
    application.setProperty("oficinexHints", true);
    application.setStyleSheet(application.styleSheet()
                              + QStringLiteral("QToolTip { background-color: rgb(255, 255, 223); max-width: 160px; }"));
    application.installEventFilter(new THintFilter(&application));
}
