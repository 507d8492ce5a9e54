#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <gtest/gtest.h>

#include <memory>

#include "ScreenEnvironment.h"
#include "app/programa/RegistroPrograma.h"
#include "core/config/Config.h"
#include "core/permissions/PermissoesCatalogo.h"
#include "platform/ui/ScreenCatalog.h"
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

// The demo's supervisor holds every right on every code of the catalogue, the codes the program
// checks among them. A code stored with a trailing blank is read trimmed and matches no entry.
TEST_F(MenuWalk, DemoSupervisorHoldsEveryRight)
{
    const TPermissoes& catalogo = PermissoesCatalogo();
    ASSERT_GT(catalogo.Count(), 0);
    const TPermissoes& supervisor = Usuarios().Permissoes();
    QStringList missing;
    for (int i = 0; i < catalogo.Count(); ++i) {
        const QString codigo = catalogo.GetItem(i)->GetCode();
        if (codigo != codigo.trimmed())
            continue;
        if (!supervisor.CanAcessar(codigo) || !supervisor.CanIncluir(codigo) || !supervisor.CanGravar(codigo)
            || !supervisor.CanExcluir(codigo) || !supervisor.CanConsultar(codigo))
            missing << codigo;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
    // The codes of the built screens and of their pages, among them.
    for (const char* codigo : {"RAUDITORIA", "VER_CONSUMO_PRD", "VERCUSTOPSQPROD", "ABA_FINAC_STCLI",
                               "ABA_CP_FP_STCLI", "S_CAD_CLIENTE", "PRC_PRA_MENOS", "VER_PRC_AB_PSQ"})
        EXPECT_TRUE(supervisor.CanAcessar(QLatin1String(codigo))) << codigo;
}

// The screens a clerk opens from inside another window, not from the menu: the window and the
// button, key or event that opens each. A screen counts as reached when its opener is reached.
struct TInnerPath {
    const char* Screen;
    const char* Opener;  // a registered screen
    const char* How;     // what the clerk uses there
    const char* Button = nullptr;  // when a button opens it: its name or text, pressed by the walk
};
constexpr TInnerPath kInnerPaths[] = {
    // The start-up and the logon.
    {"TfrmDlgLogon", "TfrmMain", "the start-up, before the main window"},
    {"TSplashForm", "TfrmMain", "the start-up"},
    {"TfrmSplashRodamix", "TfrmMain", "the start-up with the second look"},
    {"TfrmDlgAlterarSenha", "TfrmDlgLogon", "the change of password"},
    {"TfrmDlgPesquisaUsuario", "TfrmDlgLogon", "the user search button", "spdFindUsuario"},
    {"TfrmDlgEscolhaCliente", "TfrmDlgLogon", "the choice of the customer edition"},
    // The other customer editions' variants of the menu's screens.
    {"TfrmListaOS_Nexo", "TfrmMain", "edition 10 or 22, \"&7. Abrir OS\""},
    {"TfrmListaOrcamento_Nexo", "TfrmMain", "edition 10 or 22, \"&8. Abrir Orcamento\""},
    {"TfrmDlgComissaoServicos_Nexo", "TfrmMain", "edition 10 or 22, \"Comissões dos Mecânicos/Técnico\""},
    {"TfrmIncidPadrao_RM_Marvesa", "TfrmMain", "edition 5 or 37, \"Incidências Padrão\""},
    {"TfrmResDiarioMovEstoque", "TfrmMain", "edition 5 or 37, \"Resumo Diário de Movimentação de Estoque\""},
    {"TfrmDlgPesquisaOrcamento_Nexo", "TfrmCancPedido", "the order search of edition 10 or 22"},
    {"TfrmCadOrcamentos_Marvesa", "TfrmMain", "edition 5 or 37, \"&1. Orçamentos\""},
    {"TfrmCadOS_Marvesa", "TfrmMain", "edition 5 or 37, \"&3. Ordem de Serviço\""},
    {"TfrmCadOrcamentos_Nexo", "TfrmMain", "edition 10 or 22, \"&1. Orçamentos\""},
    {"TfrmCadOS_Nexo", "TfrmMain", "edition 10 or 22, \"&3. Ordem de Serviço\""},
    {"TfrmCadOrcamentos_Quental", "TfrmMain", "edition 15, 16, 25, 30 or 32, \"&1. Orçamentos\""},
    {"TfrmCadOS_Quental", "TfrmMain", "edition 15, 16, 25, 30 or 32, \"&3. Ordem de Serviço\""},
    {"TfrmCadOrcamentos_Teslin", "TfrmMain", "edition 20, \"&1. Orçamentos\""},
    {"TfrmCadOS_Teslin", "TfrmMain", "edition 20, \"&3. Ordem de Serviço\""},
    {"TfrmCadOrcamentos_Korvane", "TfrmMain", "edition 31 or 38, \"&1. Orçamentos\""},
    {"TfrmCadOS_Korvane", "TfrmMain", "edition 31 or 38, \"&3. Ordem de Serviço\""},
    // The order forms and lists.
    {"TfrmDlgMsgVeiculoNaoCadastrado", "TfrmCadOrcamentos", "leaving the plate empty"},
    {"TfrmCadVeiculosSimplificado", "TfrmCadOrcamentos", "a plate not on file, \"Sim\" to register it"},
    {"TfrmDlgSituacaoCliente", "TfrmCadOrcamentos", "a client whose credit check fails"},
    {"TfrmDlgDetalhesCliente", "TfrmDlgSituacaoCliente", "\"Detalhes...\"", "Detalhes..."},
    {"TfrmDlgAutorizacao", "TfrmCadOrcamentos", "an item change that needs a right the clerk lacks"},
    {"TfrmSenha", "TfrmCadOrcamentos", "a supervisor's consent"},
    {"TfrmDlgPedeSenhaVendedor", "TfrmListaOS", "opening an order with the salesperson's password"},
    {"frmDlgGetData", "TfrmCadOrcamentos", "the totals' value questions"},
    {"frmDlgInputNumber", "TfrmCadOrcamentos", "the totals' number questions"},
    {"TfrmDlgAbrirModelo", "TfrmCadOrcamentos", "the standard-incidence items"},
    {"TfrmDlgCancelarItem", "TfrmCadOrcamentos", "cancelling an item"},
    {"TfrmDlgObterMotivo", "TfrmCadOrcamentos", "the reason of a cancelled item"},
    {"TfrmDlgInfoPedidoOS", "TfrmCadOrcamentos", "the order's information"},
    {"TfrmDlgCheck_CPF", "TfrmCadOS", "\"Sit. Cliente\""},
    {"TfrmDlgEnviarItemSolicitacaoCompra", "TfrmCadOrcamentos", "an item sent to a purchase request"},
    {"TfrmDlgLegendasCoresSolicitacao", "TfrmCadOrcamentos", "the colour legend of the requests"},
    {"TfrmDlgProductImageView", "TfrmCadOrcamentos", "the item's photos"},
    {"TfrmDlgEnviarEmailSimplificado", "TfrmListaOS", "sending the order by e-mail"},
    {"TfrmDlgExportarGrid", "TfrmListaOS", "the grid export"},
    {"TfrmDlgStatus", "TfrmCancPedido", "the progress of a cancellation"},
    {"TfrmDlgPesquisaOrcamento", "TfrmMovOS", "the order number search"},
    // The register forms and report dialogs: their searches and checks.
    {"TfrmDlgPesquisaCEP", "TfrmCadMecanicos", "the postal code search", "spdFindCEP"},
    {"TfrmDlgValidacaoCEP", "TfrmCadClientes", "saving an address whose postal code is not on file"},
    {"TfrmDlgPesquisaForn", "TfrmCadClientes", "the carrier search"},
    {"TfrmDlgPesquisaVendedor", "TfrmCadClientes", "the salesperson search"},
    {"TfrmDlgPesquisaFormasPgto", "TfrmCadClientes", "the payment-form search"},
    {"TfrmDlgPesquisaGruposClientes", "TfrmCadClientes", "the group search"},
    {"TfrmDlgConsultaSituacaoCliente", "TfrmCadClientes", "\"Situação\""},
    {"TfrmDlgJpegPreview", "TfrmCadClientes", "an attached picture"},
    {"TfrmDlgCadClienteSimplificado", "TfrmCadVeiculos", "an owner code not on file, \"Sim\" to register it"},
    {"TfrmDlgPesquisaVeiculos_Tipos", "TfrmCadVeiculos", "the vehicle-type search", "spdFindTipoVeiculo"},
    {"TfrmDlgPesquisaSituacoes", "TfrmCadSituacoes", "the situation search"},
    {"TfrmDlgPesquisaMecanico", "TfrmCadMecanicos", "the mechanic search"},
    {"TfrmDlgPesquisaIncidencias", "TfrmLanIncidenc", "the incidence search", "spdFindIncidencias"},
    {"TfrmDlgPesquisaClasse", "TfrmResumoPedidos3", "the class search"},
    // The product search's own windows.
    {"TfrmDlgEstatisticaProduto", "TfrmDlgPesquisaProduto", "the product's statistics"},
    {"TfrmDlgConEstoqueLojas", "TfrmDlgPesquisaProduto", "the stock of the other shops"},
    {"TfrmDlgConfiguracoesPesquisaProduto", "TfrmDlgPesquisaProduto", "the search settings", "btnConfiguracao"},
    {"OpenPictureDialog", "TfrmDlgProductImageView", "the add buttons"},
};

// Screens built as specified that no menu item, key or button of the program opens yet: the fleet
// form answers the form-opening code "3", which no window sends; "OS Personalizada" is never visible
// and the emergency requisition has no menu item; the new-product question, the full e-mail dialog
// and the purchase request's detail wait for the order-window pieces that open them; the order's
// check-list dialogs open from the "CheckList" button, which the standard order windows keep hidden.
constexpr const char* kWithoutOpener[] = {"TfrmCadFrota",        "TfrmDlgVisualizarOS",
                                          "TfrmDlgNovoProduto",  "TfrmDlgEnviarEmail",  "TfrmSolicitacaoCompraDetalhe",
                                          "TfrmDlgCheckList",    "TfrmDlgCheckList_MOTO",
                                          "TfrmReqEmergencial"};

// Every enabled item of the main window's menu opens a window or a dialog (for "Sair", its
// question), without a message on the way; the items of the built screens are enabled; and every
// registered screen opens from the menu or from a window that does (kInnerPaths).
TEST_F(MenuWalk, EveryEnabledItemOpensItsScreenAndEveryScreenHasAPath)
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
    QSet<QString> reached{QStringLiteral("TfrmMain")};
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
        for (auto i = dialogs; i < seam->Dialogs().size(); ++i) {
            reached << seam->Dialogs()[i].Class;
            reached << QStringLiteral("T") + seam->Dialogs()[i].Name;
        }
        for (QMdiSubWindow* frame : window.MdiArea()->subWindowList()) {
            if (frame->widget())
                reached << QLatin1String(frame->widget()->metaObject()->className());
            frame->close();
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The items whose screens are built open them.
    for (const char* expected : {"actSolicitacaoCompra", "actCadClientes", "actCadMecanicos", "actCadTiposVeiculos",
                                 "actCadSituacoes", "actCadVeiculos", "actConProdutos", "actConClientes",
                                 "actConVeiculos", "actMensagemGarantia"})
        EXPECT_TRUE(opened.contains(QLatin1String(expected))) << expected << " in " << opened.join(u' ').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    // The lists name registered screens only, and a screen listed without opener opens from no menu item.
    QSet<QString> registered;
    for (const TScreenEntry& screen : ScreenCatalog().Screens())
        registered << screen.Name;
    for (const TInnerPath& path : kInnerPaths) {
        EXPECT_TRUE(registered.contains(QLatin1String(path.Screen))) << path.Screen;
        EXPECT_TRUE(registered.contains(QLatin1String(path.Opener))) << path.Opener;
    }
    for (const char* screen : kWithoutOpener) {
        EXPECT_TRUE(registered.contains(QLatin1String(screen))) << screen;
        EXPECT_FALSE(reached.contains(QLatin1String(screen))) << screen << " opens from the menu: drop it from the list";
        reached << QLatin1String(screen);
    }

    // The inner paths, followed from the reached windows until nothing more is reached.
    for (bool grew = true; grew;) {
        grew = false;
        for (const TInnerPath& path : kInnerPaths)
            if (reached.contains(QLatin1String(path.Opener)) && !reached.contains(QLatin1String(path.Screen))) {
                reached << QLatin1String(path.Screen);
                grew = true;
            }
    }
    QStringList unreached;
    for (const TScreenEntry& screen : ScreenCatalog().Screens())
        if (!reached.contains(screen.Name) && !reached.contains(QStringLiteral("T") + screen.Name))
            unreached << screen.Name;
    EXPECT_TRUE(unreached.isEmpty()) << "no path reaches: " << unreached.join(u' ').toStdString();
    frmMain = nullptr;
}

// The inner paths that are buttons: pressed on their opener, each opens its screen.
TEST_F(MenuWalk, InnerPathButtonsOpenTheirScreens)
{
    const auto find = [](const char* name) -> const TScreenEntry* {
        for (const TScreenEntry& screen : ScreenCatalog().Screens())
            if (screen.Name == QLatin1String(name))
                return &screen;
        return nullptr;
    };
    int pressed = 0;
    for (const TInnerPath& path : kInnerPaths) {
        if (!path.Button)
            continue;
        const TScreenEntry* opener = find(path.Opener);
        ASSERT_TRUE(opener) << path.Opener;
        const auto press = [&](QWidget& window) {
            QAbstractButton* button = nullptr;
            for (QAbstractButton* candidate : window.findChildren<QAbstractButton*>())
                if (candidate->objectName() == QLatin1String(path.Button)
                    || candidate->text() == QString::fromUtf8(path.Button))
                    button = candidate;
            ASSERT_TRUE(button) << path.Opener << ": " << path.Button;
            EXPECT_TRUE(button->isEnabled()) << path.Opener << ": " << path.Button;
            button->click();
            QCoreApplication::processEvents();
        };
        const auto dialogs = seam->Dialogs().size();
        if (opener->Create) {
            std::unique_ptr<QWidget> window(opener->Create());
            window->show();
            QCoreApplication::processEvents();
            press(*window);
            window->close();
        } else {
            seam->ReplyDialog([&](QDialog& dialog) { press(dialog); });
            opener->Open();
        }
        bool opened = false;
        for (auto i = dialogs; i < seam->Dialogs().size(); ++i)
            opened = opened || seam->Dialogs()[i].Class == QLatin1String(path.Screen);
        EXPECT_TRUE(opened) << path.Opener << ": " << path.Button << " does not open " << path.Screen;
        ++pressed;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GE(pressed, 6);
    EXPECT_TRUE(seam->Messages().empty()) << seam->Messages().front().Text.toStdString();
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
