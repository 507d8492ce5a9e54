#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <memory>

// How long the user has left keyboard and mouse alone, in whole seconds.
class IIdleClock {
public:
    virtual ~IIdleClock() = default;
    virtual int IdleSeconds() const = 0;
};

// Counts from the last keyboard or mouse input that reached any window of the program.
class TInputIdleClock : public QObject, public IIdleClock {
    Q_OBJECT
public:
    TInputIdleClock();
    int IdleSeconds() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QElapsedTimer sinceInput_;
};

// The program's clock, installed on the application the first time it is asked for.
std::shared_ptr<IIdleClock> InputIdleClock();
