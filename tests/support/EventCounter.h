#pragma once

#include <QEvent>
#include <QObject>

// Counts the events of one kind an object is sent while the counter lives.
class TEventCounter : public QObject {
public:
    TEventCounter(QObject* watched, QEvent::Type kind) : kind_(kind) { watched->installEventFilter(this); }
    int Count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count_ += event->type() == kind_ ? 1 : 0;
        return false;
    }

private:
    QEvent::Type kind_;
    int count_ = 0;
};
