#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Another station of the shop in a process of its own: the test program started again as
// "<program> --estacao <name> <arguments>...", which runs the routine registered under that name
// instead of the tests. The routine talks to the test by lines: it writes what it did on its
// standard output and may read orders from its standard input.
using TStationRoutine = std::function<int(const QStringList& arguments)>;

// Registers a routine at start-up; true, so that a file can write
//   static const bool registrada = RegisterStationRoutine("concluir", [](const QStringList& a) { ... });
bool RegisterStationRoutine(const QString& name, TStationRoutine routine);

// For main(): the exit code of the routine when the program was started as a station.
std::optional<int> RunStationIfAsked(const QStringList& arguments);

class StationProcess {
public:
    StationProcess(const QString& routine, const QStringList& arguments);
    ~StationProcess();  // a station still running is killed
    StationProcess(const StationProcess&) = delete;
    StationProcess& operator=(const StationProcess&) = delete;

    // The next line the station wrote, without its end; empty when it ended or wrote nothing for
    // a minute (a test then fails on what it expected).
    QString ReadLine();
    void WriteLine(const QString& line);
    // Waits for the end; the exit code, or -1 when it did not end normally within a minute.
    int Finish();

private:
    QProcess process_;
};
