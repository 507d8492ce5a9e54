#include "core/tasks/ApplicationErrorBox.h"

#include "core/logger/Logger.h"
#include "platform/data/IBUpdateSQL.h"
#include "platform/ib/IBError.h"
#include "platform/ui/ModalSeam.h"

#include <QCoreApplication>

namespace {

TShowExceptionHandler& CurrentHandler()
{
    static TShowExceptionHandler handler;
    return handler;
}

void ShowDefaultBox(const Exception& e)
{
    // Through the modal seam, so a test answers it like any other box.
    TMessageRequest request;
    request.Title = QCoreApplication::applicationName();
    request.Text = e.Message();
    request.Icon = QMessageBox::Critical;
    ShowMessageBox(request);
}

QString EngineMessage(const EIBError& e)
{
    if (const QString texto = e.UserExceptionText(); !texto.isEmpty())
        return texto;
    if (e.IsConnectionLost())
        return QStringLiteral("A conexão com o banco de dados foi perdida e a operação não foi concluída: nada dela "
                              "foi gravado. Verifique a rede e repita a operação.");
    // Another station changed the row and committed while this one waited for it.
    if (e.IsUpdateConflict())
        return RecordChangedByAnotherUserMessage();
    if (e.IsLockConflict())
        return QStringLiteral("Este registro está sendo alterado em outra estação e a operação não foi concluída. "
                              "Aguarde um instante e repita a operação.");
    if (e.IsValueTooBig())
        return QStringLiteral("Um valor informado é grande demais para ser gravado e a operação não foi concluída. "
                              "Revise os valores e repita a operação.");
    if (e.IsUniqueViolation())
        return QStringLiteral("Já existe um registro com estes dados (talvez gravado agora em outra estação). "
                              "A operação não foi concluída.");
    if (e.IsForeignKeyViolation())
        return QStringLiteral("Este registro está ligado a outros registros e a operação não foi concluída.");
    if (e.IsNotNullViolation())
        return QStringLiteral("Falta um dado obrigatório e a operação não foi concluída.");
    return QStringLiteral("O banco de dados recusou a operação, que não foi concluída. Os detalhes foram "
                          "registrados no log de erros do sistema.");
}

}  // namespace

QString UserMessage(const Exception& e)
{
    if (const auto* engine = dynamic_cast<const EIBError*>(&e)) {
        GetLogger()->Error(QStringLiteral("Erro do banco de dados: %1").arg(engine->Message()));
        return EngineMessage(*engine);
    }
    if (const auto* unexpected = dynamic_cast<const EUnexpectedError*>(&e))
        GetLogger()->Error(QStringLiteral("Erro inesperado: %1").arg(unexpected->Technical()));
    return e.Message();
}

namespace {

void Dispatch(const Exception& e)
{
    if (CurrentHandler())
        CurrentHandler()(e);
    else
        ShowDefaultBox(e);
}

}  // namespace

void ApplicationShowException(const Exception& e)
{
    // The silent abort is never shown, whichever handler is installed.
    if (dynamic_cast<const EAbort*>(&e))
        return;
    // Only the engine's errors are replaced: a handler may still tell the others apart by class.
    if (dynamic_cast<const EIBError*>(&e)) {
        Dispatch(Exception(UserMessage(e)));
        return;
    }
    UserMessage(e);  // logs the technical text of an error from outside the program
    Dispatch(e);
}

TShowExceptionHandler SetShowExceptionHandler(TShowExceptionHandler handler)
{
    TShowExceptionHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}
