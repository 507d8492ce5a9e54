#pragma once

#include "core/logger/Appender.h"

// Writes UTF-8 lines to a log file, opening and closing it for every event so each line is on disk
// when the call returns. A file larger than the maximum size is renamed with the time stamp before
// its extension ("app.2024-01-31T13-45-10.log") and a new file is started.
//
// Settings: FileName (default: the executable's name with ".log"), MaxFileSize in megabytes
// (default 10; 0 or less never rolls over), Layout ("PatternLayout" or "SimpleLayout"),
// Layout.Pattern and Threshold (default "ALL").
class TFileAppender : public TCustomAppender {
public:
    void Configure(const IConfigurationPtr& configuration) override;

    const QString& FileName() const { return fileName_; }
    qint64 MaxFileSize() const { return maxFileSize_; }
    const ILayoutPtr& Layout() const { return layout_; }

protected:
    void Append(const ILoggingEvent& event) override;

private:
    // Renames the full file aside (its name stamped with the time); false when it could not.
    bool RollOver();

    QString fileName_;
    qint64 maxFileSize_ = 0;  // bytes
    ILayoutPtr layout_;
};
