#pragma once

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <mutex>

#include "core/logger/ILogger.h"
#include "core/logger/Logger.h"
#include "core/logger/ProgramFolder.h"
#include "core/settings/LocalConfig.h"

// Keeps the messages of the process logger, in order.
class TLogGravado : public IAppender {
public:
    void Configure(const IConfigurationPtr&) override {}
    void SetThreshold(TLogLevel) override {}
    void DoAppend(const ILoggingEvent& event) override
    {
        std::lock_guard lock(mutex_);
        mensagens_.append(event.GetMessage());
    }
    QStringList Mensagens() const
    {
        std::lock_guard lock(mutex_);
        return mensagens_;
    }
    void Limpar()
    {
        std::lock_guard lock(mutex_);
        mensagens_.clear();
    }

private:
    mutable std::mutex mutex_;
    QStringList mensagens_;
};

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
    TLogGravado& Log() { return *log_; }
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
        log_ = std::make_shared<TLogGravado>();
        GetLogger()->GetAppenders().Add(log_);
        GetLogger()->SetLevel(TLogLevel::Debug);
    }

    QTemporaryDir pasta_;
    std::shared_ptr<TLogGravado> log_;
};
