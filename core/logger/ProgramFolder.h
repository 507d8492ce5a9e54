#pragma once

#include <QString>

// The folder of the executable, where the station keeps vd_config.ini, logger.conf and the log file.
// Tests point it at a temporary folder; an empty folder restores the executable's own.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// The executable's file name inside ProgramFolder() ("/opt/oficinex/oficinex").
QString ProgramFilePath();

// Adds a trailing "/" when the path has none.
QString IncludeTrailingPathDelimiter(const QString& path);
