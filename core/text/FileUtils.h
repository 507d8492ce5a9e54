#pragma once

#include <QString>

// Re-compresses a JPEG file at `quality` (0..100) into `target`.
void CompressJPEG(const QString& source, const QString& target, int quality);
// Saves the JPEG scaled by percent/100 in each direction (sizes rounded half to even).
void ResizeJPEG(const QString& source, const QString& target, double percent);

// Size in bytes of the first file matching the name (wildcards allowed); -1 when none.
qint64 FileSizeByName(const QString& fileName);

// What the running program's build says of itself: its four version numbers and whether it is a
// pre-release (test) build.
struct TProgramVersion {
    quint16 Major = 0, Minor = 0, Release = 0, Build = 0;
    bool PreRelease = false;
};
// The running program's version, from its build unless SetProgramVersion replaced it (a test
// standing in for another build).
TProgramVersion ProgramVersion();
void SetProgramVersion(const TProgramVersion& version);

// Version of a program file. Linux executables carry no version resource: the running program's
// is ProgramVersion(), a shared library's comes from its versioned name ("libbemafi32.so.6.1.1.6",
// or a link to such a file); any other file reads as 0.0.0.0.
void GetFileVersionParts(const QString& fileName, quint16& major, quint16& minor, quint16& release,
                         quint16& build);
QString GetFileVersionStr(const QString& fileName);  // "1.0.0.1"
// The four numbers put into a format with four integer places ("%d.%d.%.3d").
QString FormatFileVersion(const QString& fileName, const QString& format);
// False when the file has no version; else true with the build's flags.
bool GetFileVersionFlags(const QString& fileName, bool& specialBuild, bool& privateBuild, bool& preRelease,
                         bool& debug);

// Bit number `bit` (0 = lowest) of a 32-bit value.
bool IsBitSet(quint32 value, int bit);
