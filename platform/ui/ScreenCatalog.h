#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

// Every window and dialog the program can open, each registered in the .cpp of its class, so one
// check can walk them all for covered, cut or unfocused controls (tests/app/screens).
// A screen's factory runs where the program has started and logged on: the global connection,
// parameters, company and user are set. Either Create returns a new window, not shown, that the
// caller owns, or Open shows a dialog modally through the modal seam (platform/ui/ModalSeam.h),
// for dialogs built inside the function that runs them.
struct TScreenEntry {
    QString Name;
    std::function<QWidget*()> Create;
    std::function<void()> Open;
};

class TScreenCatalog {
public:
    void Add(TScreenEntry entry);
    const std::vector<TScreenEntry>& Screens() const { return screens_; }

private:
    std::vector<TScreenEntry> screens_;
};

TScreenCatalog& ScreenCatalog();

struct TScreenRegistration {
    TScreenRegistration(const QString& name, std::function<QWidget*()> create);
    TScreenRegistration(const QString& name, std::function<void()> open);
};

#define OFICINEX_SCREEN_JOIN2(a, b) a##b
#define OFICINEX_SCREEN_JOIN(a, b) OFICINEX_SCREEN_JOIN2(a, b)

// REGISTER_SCREEN(TfrmCadClientes); in the class's .cpp: made with its default constructor.
#define REGISTER_SCREEN(Class)                                                                        \
    static const TScreenRegistration OFICINEX_SCREEN_JOIN(screenRegistration_, __COUNTER__)(      \
        QStringLiteral(#Class), std::function<QWidget*()>([]() -> QWidget* { return new Class(); }))

// REGISTER_SCREEN_WITH(name, factory): for a window made with arguments or set up before showing.
#define REGISTER_SCREEN_WITH(Name, ...)                                                               \
    static const TScreenRegistration OFICINEX_SCREEN_JOIN(screenRegistration_, __COUNTER__)(      \
        QStringLiteral(Name), std::function<QWidget*()>(__VA_ARGS__))

// REGISTER_MODAL_SCREEN(name, function that opens the dialog through the modal seam).
#define REGISTER_MODAL_SCREEN(Name, ...)                                                              \
    static const TScreenRegistration OFICINEX_SCREEN_JOIN(screenRegistration_, __COUNTER__)(      \
        QStringLiteral(Name), std::function<void()>(__VA_ARGS__))
