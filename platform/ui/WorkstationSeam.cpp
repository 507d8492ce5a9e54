/*
 * Routes workstation requests through one shared seam, created as the Qt one on first use.
 * SetWorkstationSeam swaps it and hands back the old one, which TWorkstationSeamScope keeps to
 * reinstall at its end, so nested scopes must end in reverse order.
 */
#include "platform/ui/WorkstationSeam.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

std::shared_ptr<IWorkstationSeam>& CurrentWorkstationSeam()
{
    static std::shared_ptr<IWorkstationSeam> seam = std::make_shared<TQtWorkstationSeam>();
    return seam;
}

}  // namespace

void TQtWorkstationSeam::SetBusyCursor(bool busy)
{
    if (busy) {
        static const QCursor hourglass(Qt::WaitCursor);
        // Replacing the top cursor instead of pushing another keeps repeated busy calls from
        // growing the override stack.
        if (QGuiApplication::overrideCursor())
            QGuiApplication::changeOverrideCursor(hourglass);
        else
            QGuiApplication::setOverrideCursor(hourglass);
        return;
    }
    // Empties the whole stack, so one call undoes any number of busy calls and overrides set
    // elsewhere.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void TQtWorkstationSeam::BlockInput(bool)
{
}

void TRecordingWorkstationSeam::SetBusyCursor(bool busy)
{
    busy_ = busy;
    events_.append(busy ? QStringLiteral("cursor:busy") : QStringLiteral("cursor:default"));
}

void TRecordingWorkstationSeam::BlockInput(bool block)
{
    inputBlocked_ = block;
    events_.append(block ? QStringLiteral("input:blocked") : QStringLiteral("input:unblocked"));
}

std::shared_ptr<IWorkstationSeam> SetWorkstationSeam(std::shared_ptr<IWorkstationSeam> seam)
{
    std::shared_ptr<IWorkstationSeam> previous = CurrentWorkstationSeam();
    CurrentWorkstationSeam() = seam ? std::move(seam) : std::make_shared<TQtWorkstationSeam>();
    return previous;
}

IWorkstationSeam& WorkstationSeam()
{
    return *CurrentWorkstationSeam();
}

// seam_ is declared before previous_, so it is already built when the second initialiser installs
// it.
TWorkstationSeamScope::TWorkstationSeamScope()
    : seam_(std::make_shared<TRecordingWorkstationSeam>()), previous_(SetWorkstationSeam(seam_))
{
}

TWorkstationSeamScope::~TWorkstationSeamScope()
{
    SetWorkstationSeam(previous_);
}
