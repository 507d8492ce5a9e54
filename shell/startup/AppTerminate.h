#pragma once

// The application's pending termination: once asked, the modal dialogs end as cancelled, a logon
// that has not begun is not shown, and the message loop stops.
void TerminateApplication();
bool ApplicationTerminated();
// A new run in the same process starts without a pending termination.
void ResetApplicationTermination();
