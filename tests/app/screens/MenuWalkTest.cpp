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
#include "shell/main/fmMain.h"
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
    frmMain = &window;
    window.resize(1024, 700);
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();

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

}  // namespace
