#pragma once

// The program's main block, on an existing QApplication: station settings, logger, theme and
// splash, the first data module, the logon, the message loop and the shut-down. Returns the
// process's exit code: 1 when the start-up stops before the first data module, 0 otherwise.
int RunOficinex();

// The application's error box of the program: the message on the standard error output and in a
// message box titled with the application's title.
void InstallApplicationErrorBox();

// SIGTERM, SIGINT and SIGHUP ask the program to close, as the session's end does: the open modal
// dialogs end as cancelled and the shut-down runs as after a normal run.
void InstallTerminationSignals();
