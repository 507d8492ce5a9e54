#pragma once

#include <QApplication>

// The program's application object. An exception that leaves an event handler or a slot reaches
// the application's error box here instead of unwinding through Qt's event loop.
class TkwApplication : public QApplication {
public:
    TkwApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};
