// The program as it ships, plus a start-up task that runs until the file "liberar" appears in the
// program folder. It writes "tarefa_iniciada" when it starts, and its completion, on the main
// thread, writes the company's edition into "tarefa_concluida": the parameters must still exist.

#include <QDir>
#include <QFile>
#include <QThread>

#include "core/config/Config.h"
#include "core/logger/ProgramFolder.h"
#include "core/tasks/CustomTask.h"
#include "shell/startup/MainProgram.h"
#include "shell/startup/StartupRegistry.h"
#include "shell/startup/kwApplication.h"

namespace {

QString InFolder(const char* name)
{
    return QDir(ProgramFolder()).filePath(QLatin1String(name));
}

void WriteFile(const char* name, const QByteArray& text)
{
    QFile file(InFolder(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

class TTarefaLenta : public TCustomTask {
protected:
    void Execute() override
    {
        WriteFile("tarefa_iniciada", "1");
        while (!QFile::exists(InFolder("liberar")))
            QThread::msleep(20);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    TkwApplication app(argc, argv);
    InstallApplicationErrorBox();
    InstallTerminationSignals();
    StartupRegistry().CreateGeracaoInventarioTask = [] {
        auto* task = new TTarefaLenta();
        task->SetOnComplete([](TCustomTask*) { WriteFile("tarefa_concluida", QByteArray::number(Config().GetCodCliente())); });
        return task;
    };
    return RunOficinex();
}
