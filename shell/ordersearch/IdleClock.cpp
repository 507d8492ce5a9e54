/*
 * Keeps one program-wide clock that restarts on each key, mouse button, mouse move or wheel event
 * and gives the whole seconds passed since then.
 */
#include "shell/ordersearch/IdleClock.h"

#include <QCoreApplication>
#include <QEvent>

TInputIdleClock::TInputIdleClock()
{
    sinceInput_.start();
    // The filter only sees events from here on, so the application object must exist before the
    // first InputIdleClock call.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

int TInputIdleClock::IdleSeconds() const
{
    return static_cast<int>(sinceInput_.elapsed() / 1000);
}

bool TInputIdleClock::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        sinceInput_.restart();
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

std::shared_ptr<IIdleClock> InputIdleClock()
{
    static const std::shared_ptr<IIdleClock> clock = std::make_shared<TInputIdleClock>();
    return clock;
}
