#pragma once

#include <QString>
#include <QStringList>

// The areas of the program, lowest first. A module (<area>/<module>, one CMake library) includes
// only its own area or a lower one, and only its own module or the modules its library names
// (oficinex_module(<target> DEPS ...)). The program, the benchmarks and the tests stand on top.
inline const QStringList kAreas = {QStringLiteral("platform"), QStringLiteral("core"),     QStringLiteral("remote"),
                                   QStringLiteral("fiscal"),   QStringLiteral("shell"),    QStringLiteral("reports"),
                                   QStringLiteral("registers"), QStringLiteral("products"), QStringLiteral("orders")};
inline const QStringList kTopFolders = {QStringLiteral("app"), QStringLiteral("bench"), QStringLiteral("tests")};

// Every include of the modules under `root` that breaks the rules above, one line each:
// "<file>:<line>: <what is wrong>", paths relative to root. A module in a folder that is no known
// area, and a module library that cannot be read, are reported too.
QStringList IncludeViolations(const QString& root);
