/*
 * Keeps three separate tables, for forms, dialogs and commands, and builds or runs the target of a
 * name on request. A lookup that fails ends in NotRegistered, which throws, so the code after it
 * can rely on a found entry.
 */
#include "shell/main/FormRegistry.h"

#include "platform/rtl/Exception.h"

namespace {

[[noreturn]] void NotRegistered(const QString& name)
{
    throw EInvalidOperation(QStringLiteral("Formulário não disponível: %1").arg(name));
}

}  // namespace

void TFormRegistry::RegisterForm(const QString& formClass, TFormFactory factory)
{
    // Registering a name a second time replaces the earlier factory.
    forms_.insert(formClass, std::move(factory));
}

void TFormRegistry::RegisterDialog(const QString& dialogClass, TDialogFactory factory)
{
    dialogs_.insert(dialogClass, std::move(factory));
}

void TFormRegistry::RegisterCommand(const QString& name, TCommand command)
{
    commands_.insert(name, std::move(command));
}

QWidget* TFormRegistry::CreateForm(const QString& formClass) const
{
    const auto found = forms_.constFind(formClass);
    if (found == forms_.constEnd())
        NotRegistered(formClass);
    // A null from the factory is passed on, so the caller has to test for it.
    return (*found)();
}

std::unique_ptr<QDialog> TFormRegistry::CreateDialog(const QString& dialogClass) const
{
    const auto found = dialogs_.constFind(dialogClass);
    if (found == dialogs_.constEnd())
        NotRegistered(dialogClass);
    return (*found)();
}

void TFormRegistry::RunCommand(const QString& name, const IBundlePtr& args) const
{
    const auto found = commands_.constFind(name);
    if (found == commands_.constEnd())
        NotRegistered(name);
    (*found)(args);
}

void TFormRegistry::Clear()
{
    forms_.clear();
    dialogs_.clear();
    commands_.clear();
}

TFormRegistry& FormRegistry()
{
    // Made on first use, so it exists before anything can register in it.
    static TFormRegistry registry;
    return registry;
}
