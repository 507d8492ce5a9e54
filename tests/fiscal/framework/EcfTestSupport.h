#pragma once

#include <QDir>
#include <QTemporaryDir>

#include "core/logger/ILogger.h"
#include "core/logger/Logger.h"
#include "core/logger/ProgramFolder.h"
#include "core/settings/LocalConfig.h"
#include "tests/support/RecordingAppender.h"

// One program folder for the test process, with its station settings file, and the process logger
// at debug level with a recording appender.
class TAmbienteEcf {
public:
    static TAmbienteEcf& Get()
    {
        static TAmbienteEcf ambiente;
        return ambiente;
    }

    QString Pasta() const { return pasta_.path(); }
    TRecordingAppender& Log() { return *log_; }
    // The station setting "ECF.<logical name>"; empty removes the path.
    void ConfigurarBiblioteca(const QString& nomeLogico, const QString& caminho)
    {
        GetLocalConfig().WriteString(QStringLiteral("ECF.") + nomeLogico, caminho);
    }

private:
    TAmbienteEcf()
    {
        SetProgramFolder(pasta_.path());
        ConfigFileName = QDir(pasta_.path()).filePath(QStringLiteral("vd_config.ini"));
        log_ = std::make_shared<TRecordingAppender>();
        GetLogger()->GetAppenders().Add(log_);
        GetLogger()->SetLevel(TLogLevel::Debug);
    }

    QTemporaryDir pasta_;
    std::shared_ptr<TRecordingAppender> log_;
};
