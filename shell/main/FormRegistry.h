#pragma once

#include <QDialog>
#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/bundle/IBundle.h"
#include "shell/main/FormCodes.h"

// An MDI child that answers WM_LOCATERECORD: reads Action and Id, opens its record, writes Found.
// The request is null when the sender gave none.
class ILocateRecord {
public:
    virtual ~ILocateRecord() = default;
    virtual void LocateRecord(TFormLocateRequest* request) = 0;
};

// The forms, dialogs and routines that the main window's menu reaches, by class or routine name.
// Each folder (registers, products, orders...) registers its own when it is built; a menu item whose target is not registered
// stays disabled. Registration happens in the program's main, before start-up.
class TFormRegistry {
public:
    // A new MDI child form; the main window gives it its place in the MDI area. Null when the form
    // refused to open (the user lacks its right and has been told).
    using TFormFactory = std::function<QWidget*()>;
    // A new modal dialog; the caller shows it and frees it.
    using TDialogFactory = std::function<std::unique_ptr<QDialog>()>;
    // A routine of the menu (a class function Execute, a report preview, a list); args may be null.
    using TCommand = std::function<void(const IBundlePtr& args)>;

    void RegisterForm(const QString& formClass, TFormFactory factory);
    void RegisterDialog(const QString& dialogClass, TDialogFactory factory);
    void RegisterCommand(const QString& name, TCommand command);

    bool HasForm(const QString& formClass) const { return forms_.contains(formClass); }
    bool HasDialog(const QString& dialogClass) const { return dialogs_.contains(dialogClass); }
    bool HasCommand(const QString& name) const { return commands_.contains(name); }

    // Raise EInvalidOperation when the name is not registered.
    QWidget* CreateForm(const QString& formClass) const;
    std::unique_ptr<QDialog> CreateDialog(const QString& dialogClass) const;
    void RunCommand(const QString& name, const IBundlePtr& args = nullptr) const;

    void Clear();

private:
    QHash<QString, TFormFactory> forms_;
    QHash<QString, TDialogFactory> dialogs_;
    QHash<QString, TCommand> commands_;
};

TFormRegistry& FormRegistry();
