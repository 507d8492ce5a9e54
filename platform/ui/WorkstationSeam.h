#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// What the program does to the whole workstation around a long device command: the busy cursor and
// the blocking of keyboard and mouse input. Both pass through the current seam, so a test can see
// them without a screen.
class IWorkstationSeam {
public:
    virtual ~IWorkstationSeam() = default;
    // Busy shows the hourglass; not busy puts the default cursor back, whatever was shown before.
    virtual void SetBusyCursor(bool busy) = 0;
    // The desktop has no call that blocks every input of the session: the production seam does
    // nothing, a recording seam keeps the request.
    virtual void BlockInput(bool block) = 0;
};

// The production seam: the application's override cursor.
class TQtWorkstationSeam : public IWorkstationSeam {
public:
    void SetBusyCursor(bool busy) override;
    void BlockInput(bool block) override;
};

// Keeps every request in order: "cursor:busy", "cursor:default", "input:blocked", "input:unblocked".
class TRecordingWorkstationSeam : public IWorkstationSeam {
public:
    void SetBusyCursor(bool busy) override;
    void BlockInput(bool block) override;

    const QStringList& Events() const { return events_; }
    void Clear() { events_.clear(); }
    bool Busy() const { return busy_; }
    bool InputBlocked() const { return inputBlocked_; }

private:
    QStringList events_;
    bool busy_ = false;
    bool inputBlocked_ = false;
};

// The current seam (the production one until another is installed). Returns the previous one;
// installing none puts the production seam back.
std::shared_ptr<IWorkstationSeam> SetWorkstationSeam(std::shared_ptr<IWorkstationSeam> seam);
IWorkstationSeam& WorkstationSeam();

// The hourglass for the lifetime of the scope; the default cursor afterwards, also when an
// exception leaves the scope.
class TBusyCursor {
public:
    TBusyCursor() { WorkstationSeam().SetBusyCursor(true); }
    ~TBusyCursor() { WorkstationSeam().SetBusyCursor(false); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// Installs a recording seam for the lifetime of the scope and puts the previous one back.
class TWorkstationSeamScope {
public:
    TWorkstationSeamScope();
    ~TWorkstationSeamScope();
    TWorkstationSeamScope(const TWorkstationSeamScope&) = delete;
    TWorkstationSeamScope& operator=(const TWorkstationSeamScope&) = delete;

    TRecordingWorkstationSeam& Seam() { return *seam_; }
    TRecordingWorkstationSeam* operator->() { return seam_.get(); }

private:
    std::shared_ptr<TRecordingWorkstationSeam> seam_;
    std::shared_ptr<IWorkstationSeam> previous_;
};
