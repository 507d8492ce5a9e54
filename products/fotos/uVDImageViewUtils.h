#pragma once

#include <QString>

class TVDImageViewUtils {
public:
    // A new, empty file in the system's temporary folder named "TMP..." with the given extension
    // (".png"); raises EOperationError when it cannot be made.
    static QString GetTempFileName(const QString& extension);
};
