#pragma once

#include <QDialog>
#include <QLabel>

#include "shell/controls/fmCustomMDI.h"
#include "shell/main/FormRegistry.h"

// Forms of the folders built later as the main window sees them: a class name and the locate call.
// Each records the locators it received.
class TTestLocatingForm : public TfrmCustomMDI, public ILocateRecord {
    Q_OBJECT
public:
    void LocateRecord(TFormLocateRequest* request) override
    {
        ++locateCalls;
        lastRequest = request;
        if (request && request->Action == 1 && request->Id == 42)
            request->Found = 1;
    }
    int locateCalls = 0;
    TFormLocateRequest* lastRequest = nullptr;
};

class TfrmCadOrcamentos : public TTestLocatingForm {
    Q_OBJECT
};
class TfrmCadOrcamentos_Korvane : public TTestLocatingForm {
    Q_OBJECT
};
class TfrmCadOS_Korvane : public TTestLocatingForm {
    Q_OBJECT
};
class TfrmCadClientes : public TTestLocatingForm {
    Q_OBJECT
};

template <class Form>
void RegisterTestForm(const QString& name)
{
    FormRegistry().RegisterForm(name, [] { return new Form(); });
}

// A modal dialog of a folder built later with the two labels the main window may retitle.
inline void RegisterTestDialog(const QString& name)
{
    FormRegistry().RegisterDialog(name, [name] {
        auto dialog = std::make_unique<QDialog>();
        dialog->setObjectName(name);
        auto* titulo = new QLabel(QStringLiteral("Serviços Executados"), dialog.get());
        titulo->setObjectName(QStringLiteral("lblTitulo"));
        auto* tecnico = new QLabel(QStringLiteral("Mecânico"), dialog.get());
        tecnico->setObjectName(QStringLiteral("lblTecServico"));
        return dialog;
    });
}
