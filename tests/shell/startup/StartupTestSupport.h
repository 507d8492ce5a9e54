#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include "core/logger/ILogger.h"
#include "core/logger/Logger.h"
#include "core/logger/ProgramFolder.h"
#include "tests/support/RecordingAppender.h"

// One program folder for the whole test process: the station settings are made once on it.
inline QString TestProgramFolder()
{
    static QTemporaryDir folder;
    return folder.path();
}

// The process logger with a recording appender added once.
inline TRecordingAppender& LogRecorder()
{
    static std::shared_ptr<TRecordingAppender> recorder = [] {
        SetProgramFolder(TestProgramFolder());
        auto appender = std::make_shared<TRecordingAppender>();
        GetLogger()->GetAppenders().Add(appender);
        GetLogger()->SetLevel(TLogLevel::Debug);
        return appender;
    }();
    return *recorder;
}
