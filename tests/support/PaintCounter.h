#pragma once

#include <QEvent>
#include <QObject>

// Counts the paints a widget is sent, from the moment it is watched.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QObject* watched) { watched->installEventFilter(this); }

    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};
