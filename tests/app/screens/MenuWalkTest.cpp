#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "ScreenEnvironment.h"
#include "app/programa/RegistroPrograma.h"
#include "core/config/Config.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/main/FormCodes.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/fmMain.h"
#include "shell/main/uVD_Dialogs.h"
#include "shell/users/dmUsuarios.h"

namespace {

// Every command of a menu and its submenus, in menu order.
void Commands(QMenu& menu, QList<QAction*>& commands)
{
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        if (action->menu())
            Commands(*action->menu(), commands);
        else
            commands << action;
    }
}

// The main window as the program shows it on the smallest station screen.
void ShowMainWindow(TfrmMain& window)
{
    frmMain = &window;
    window.resize(1024, 700);
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
}

class MenuWalk : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SharedScreenEnvironment();
        RegisterProgram();
    }
    TModalSeamScope seam;
};

// The demo's supervisor holds every right the built screens ask for.
TEST_F(MenuWalk, DemoSupervisorHoldsEveryRight)
{
    for (const char* codigo :
         {"CLIENTES", "PRODUTOS", "RAUDITORIA", "VER_CONSUMO_PRD", "VER_CV_PRD", "VER_HIST_CP_PRD", "VER_HIST_PR_PRD",
          "VER_HIST_VD_PRD", "ABA_CP_FP_STCLI", "ABA_FINAC_STCLI", "VER_FONECEL_CLI", "APROVARCRED", "ALT_CLASSE_CLI",
          "S_CAD_CLIENTE", "S_CAD_VEICULO", "S_CAD_SITUACAO", "S_CAD_MECANI", "S_CAD_TIPO_VEIC", "S_CON_PRODUTOS",
          "S_CON_CLIENTE", "S_CON_VEICULO", "S_GARANTIA", "S_TAB_PRECOS", "S_CHECK_LIST"})
        EXPECT_TRUE(Usuarios().Permissoes().CanAcessar(QLatin1String(codigo))) << codigo;
}

// Every enabled item of the main window's menu opens a window or a dialog (for "Sair", its
// question), without a message on the way; the items of the built screens are enabled.
TEST_F(MenuWalk, EveryEnabledItemOpensItsScreen)
{
    TfrmMain window;
    ShowMainWindow(window);

    QList<QAction*> commands;
    for (QAction* top : window.menuBar()->actions()) {
        if (top->menu())
            Commands(*top->menu(), commands);
    }
    ASSERT_FALSE(commands.isEmpty());
    QStringList faults;
    QStringList opened;
    for (QAction* action : commands) {
        if (!action->isVisible())
            continue;
        const QString name = action->objectName();
        if (!action->isEnabled())
            continue;
        const auto frames = window.MdiArea()->subWindowList().size();
        const auto dialogs = seam->Dialogs().size();
        const auto messages = seam->Messages().size();
        action->trigger();
        QCoreApplication::processEvents();
        const bool newFrame = window.MdiArea()->subWindowList().size() > frames;
        const bool newDialog = seam->Dialogs().size() > dialogs;
        const bool asked = seam->Messages().size() > messages;
        if (name == QStringLiteral("actSair")) {
            EXPECT_TRUE(asked && seam->Messages().back().Text == QStringLiteral("Deseja realmente sair?"));
            continue;
        }
        if (!newFrame && !newDialog) {
            faults << name + QStringLiteral(": opens nothing")
                          + (asked ? QStringLiteral(" (shows \"%1\")").arg(seam->Messages().back().Text) : QString());
            continue;
        }
        if (asked)
            faults << name + QStringLiteral(": shows \"%1\"").arg(seam->Messages().back().Text);
        opened << name;
        for (QMdiSubWindow* frame : window.MdiArea()->subWindowList())
            frame->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The items whose screens are built open them.
    for (const char* expected : {"actSolicitacaoCompra", "actCadClientes", "actCadMecanicos", "actCadTiposVeiculos",
                                 "actCadSituacoes", "actCadVeiculos", "actConProdutos", "actConClientes",
                                 "actConVeiculos", "actMensagemGarantia"})
        EXPECT_TRUE(opened.contains(QLatin1String(expected))) << expected << " in " << opened.join(u' ').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    frmMain = nullptr;
}

// The forms other forms ask for by code (the fleet, the registers) open through the main window,
// and the quick registrations behind the order forms' launchers open their dialogs.
TEST_F(MenuWalk, FormsByCodeAndQuickRegistrationsOpen)
{
    TfrmMain window;
    ShowMainWindow(window);
    QStringList built;
    for (const TFormCode& entry : FormCodes()) {
        const QString formClass = QLatin1String(entry.FormClass);
        if (!FormRegistry().HasForm(formClass))
            continue;
        built << formClass;
        EXPECT_EQ(SendOpenForm(entry.Code, nullptr), 1);
        QWidget* form = window.FormOfCode(entry.Code);
        ASSERT_TRUE(form) << entry.FormClass;
        EXPECT_EQ(QLatin1String(form->metaObject()->className()), formClass);
        EXPECT_EQ(form->windowTitle(), entry.Caption);
        for (QMdiSubWindow* frame : window.MdiArea()->subWindowList())
            frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    for (const char* expected : {"TfrmCadClientes", "TfrmCadVeiculos_Tipos", "TfrmCadFrota", "TfrmCadMecanicos"})
        EXPECT_TRUE(built.contains(QLatin1String(expected))) << expected;
    EXPECT_TRUE(seam->Messages().empty());

    QString placa = QStringLiteral("DEM9999");
    EXPECT_FALSE(CreateVeiculoSimplificado(placa));
    QString nome, fone, celular, cnpj, rg;
    int novo = 0;
    EXPECT_FALSE(CreateClienteSimplificado(nome, fone, celular, cnpj, rg, novo));
    ASSERT_EQ(seam->Dialogs().size(), 2u);
    frmMain = nullptr;
}

}  // namespace
