/*
 * Collects screens in one list; a registration fills either Create or Open, leaving the other
 * empty.
 */
#include "platform/ui/ScreenCatalog.h"

void TScreenCatalog::Add(TScreenEntry entry)
{
    screens_.push_back(std::move(entry));
}

TScreenCatalog& ScreenCatalog()
{
    // Built on first call, so static registrations can run in any order across .cpp files.
    static TScreenCatalog catalog;
    return catalog;
}

TScreenRegistration::TScreenRegistration(const QString& name, std::function<QWidget*()> create)
{
    ScreenCatalog().Add({name, std::move(create), {}});
}

TScreenRegistration::TScreenRegistration(const QString& name, std::function<void()> open)
{
    ScreenCatalog().Add({name, {}, std::move(open)});
}
