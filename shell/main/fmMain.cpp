/*
 * Builds the main window, with its menu, status bar and MDI area, and opens forms and dialogs
 * through the form registry. Each menu command is kept with its access right and an availability
 * test; the constructor builds them and applies the customer's edition, and the first show decides
 * which are enabled. Forms with a code go through OpenForm, which reuses an open form or makes one
 * and hands it the locate request; other forms, dialogs and routines are started by name. The
 * session callbacks supply the company, the user and the rights, so they must be set before the
 * window is constructed.
 */
#include "shell/main/fmMain.h"

#include "platform/ui/ScreenCatalog.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/bundle/Bundle.h"
#include "core/config/Config.h"
#include "core/settings/LocalConfig.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "core/text/FileUtils.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ModalSeam.h"
#include "shell/controls/kwDialogs.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/fmDlgMensagemGarantia.h"
#include "shell/main/uVD_Dialogs.h"

TfrmMain* frmMain = nullptr;

namespace {

// One session serves the whole program. SetMainWindowSession replaces it as a unit, and the window
// reads it at different times: the company while constructing, the user and rights at first show,
// and the rights again in RunChecked.
TMainWindowSession& Session()
{
    static TMainWindowSession session;
    return session;
}

// Calling an empty std::function throws, so a callback that was not set counts as an empty text
// instead.
QString Call(const std::function<QString()>& f)
{
    return f ? f() : QString();
}

bool IsEdition(int codCliente, std::initializer_list<int> editions)
{
    return std::find(editions.begin(), editions.end(), codCliente) != editions.end();
}

}  // namespace

void SetMainWindowSession(TMainWindowSession session)
{
    Session() = std::move(session);
}

const TMainWindowSession& MainWindowSession()
{
    return Session();
}

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent), mdiArea_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("frmMain"));
    mdiArea_->setObjectName(QStringLiteral("MdiClient"));
    mdiArea_->setBackground(QColor(255, 255, 223));
    setCentralWidget(mdiArea_);

    // Over the whole client area, centred; shown only by a pre-release build.
    lblTestVersion = new QLabel(QStringLiteral("Esta é uma versão de testes, não pode ser usada em produção"),
                                mdiArea_->viewport());
    lblTestVersion->setObjectName(QStringLiteral("lblTestVersion"));
    lblTestVersion->setAlignment(Qt::AlignCenter);
    lblTestVersion->setWordWrap(true);
    // The layout sits on the viewport and stretches the label over it, so the notice follows the
    // window's size.
    auto* overlay = new QVBoxLayout(mdiArea_->viewport());
    overlay->addWidget(lblTestVersion);
    lblTestVersion->hide();

    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // The object names are the only link to these labels: the constructor, FormCreate and FormShow
    // find them by name and use the result without a null test, so a panel renamed here must be
    // renamed there too.
    const struct {
        const char* name;
        int width;
    } panels[] = {{"pnlEmpresa", 250}, {"pnlUsuario", 150}, {"pnlAviso", 350}, {"pnlEstacao", 165}};
    for (const auto& panel : panels) {
        auto* label = new QLabel(StatusBar1);
        label->setObjectName(QString::fromLatin1(panel.name));
        label->setFixedWidth(panel.width);
        StatusBar1->addWidget(label);
    }
    StatusBar1->findChild<QLabel*>(QStringLiteral("pnlUsuario"))->setAlignment(Qt::AlignCenter);
    StatusBar1->findChild<QLabel*>(QStringLiteral("pnlAviso"))
        ->setText(QStringLiteral("Oficinex - Controle de Empresas Comerciais"));

    // The menu has to exist before FormCreate, which hides and renames actions by looking them up.
    // The customer number is read only in FormCreate, so BuildMenu must not use it directly; its
    // closures ask for it later, when they run.
    BuildMenu();
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // Only the window that the global points to clears it; the end of another instance leaves it
    // alone. SendOpenForm relies on the null to know that there is no window.
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::FormCreate()
{
    setWindowTitle(QStringLiteral("Vendaria 12.0 - Sistema de Automação Comercial"));
    const QString razaoSocial = Call(Session().EmpresaRazaoSocial);
    const QString sigla = Call(Session().EmpresaSigla).trimmed();
    // With a short name the panel reads "name (short name)", and with a blank one just the company
    // name. Both values go into a single arg call, so a company name that happens to contain %2 is
    // not filled in a second time.
    StatusBar1->findChild<QLabel*>(QStringLiteral("pnlEmpresa"))
        ->setText(sigla.isEmpty() ? razaoSocial : QStringLiteral("%1 (%2)").arg(razaoSocial, sigla));
    codCliente_ = Config().GetCodCliente();
    ApplyEditionSwitches();
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events also arrive when the window is hidden and shown again. The flag keeps FormShow
    // to the first one, so the enabled state of the menu is settled once.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TfrmMain::FormShow()
{
    bool special = false, privateBuild = false, preRelease = false, debug = false;
    // When the version flags can't be read, the label stays hidden as the constructor left it.
    if (GetFileVersionFlags(QCoreApplication::applicationFilePath(), special, privateBuild, preRelease, debug))
        lblTestVersion->setVisible(preRelease);

    // A command is enabled when the user holds its right and its target is available. An empty
    // right needs no permission, and a missing test counts as available; but with a right to check
    // and no CanAcessar callback the command stays disabled. For example, S_CON_PRODUTOS granted
    // with no FindProduto launcher set still leaves the item grey.
    for (const TMenuCommand& command : commands_) {
        const bool allowed = command.right.isEmpty()
                             || (Session().CanAcessar && Session().CanAcessar(command.right));
        command.action->setEnabled(allowed && (!command.available || command.available()));
    }

    StatusBar1->findChild<QLabel*>(QStringLiteral("pnlUsuario"))->setText(Call(Session().NomeUsuario));
    StatusBar1->findChild<QLabel*>(QStringLiteral("pnlEstacao"))
        ->setText(QStringLiteral("Estação Id: %1").arg(GetLocalConfig().GetEstacaoID()));
}

QAction* TfrmMain::AddCommand(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut,
                              const QString& right, std::function<bool()> available, std::function<void()> run)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    // Errors of the opened forms go to the application's error box; the window stays usable.
    connect(action, &QAction::triggered, this, [run = std::move(run)] {
        // An exception must not leave a slot and reach Qt's event loop. The handlers are tried in
        // order: EAbort ends the command without a message, an Exception is shown as it is, and
        // another standard exception is wrapped first so that the same box can show it.
        try {
            run();
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            ApplicationShowException(e);
        } catch (const std::exception& e) {
            ApplicationShowException(EUnexpectedError(e));
        }
    });
    // A null menu leaves the action for the caller to place; it still joins the list below and
    // gets the same checks.
    if (menu)
        menu->addAction(action);
    // The action goes into this list whether or not it has a menu, since FormShow and FindAction
    // see only what is in here.
    commands_.push_back({action, right, std::move(available)});
    return action;
}

void TfrmMain::BuildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // The closures below outlive this method. They can hold the registry by reference because it
    // is a static object that stays until the program ends.
    const TFormRegistry& registry = FormRegistry();
    // These helpers take a name and return a test to be run later, not an answer. The registry is
    // asked in FormShow, so targets have to be registered before the window is first shown, not
    // before it is built.
    auto form = [&registry](const QString& cls) { return [&registry, cls] { return registry.HasForm(cls); }; };
    auto dialog = [&registry](const QString& cls) { return [&registry, cls] { return registry.HasDialog(cls); }; };
    auto command = [&registry](const QString& name) { return [&registry, name] { return registry.HasCommand(name); }; };
    // Takes a function instead of a code because the edition is not known yet while the menu is
    // built. The test passes only if the code is in the table and its form class is registered.
    auto codeForm = [&registry](std::function<char()> code) {
        return [&registry, code] {
            const TFormCode* entry = FindFormCode(code());
            return entry && registry.HasForm(QLatin1String(entry->FormClass));
        };
    };
    const QKeySequence none;

    mnuArquivo = bar->addMenu(QStringLiteral("&Arquivo"));
    mnuArquivo->setObjectName(QStringLiteral("mnuArquivo"));
    // Both the test and the action compute the code when they run. For customer 22, QuoteFormCode
    // gives '9', and FindFormCode then leads to that edition's quote form; for a number in no
    // edition it gives '5'.
    AddCommand(mnuArquivo, QStringLiteral("actOrcamentos"), QStringLiteral("&1. Orçamentos"), Qt::Key_F10,
               QStringLiteral("S_ORCAMENTO"), codeForm([this] { return QuoteFormCode(CodCliente()); }),
               [this] { OpenEditionForm(QuoteFormCode(CodCliente())); });
    // The right is named here to enable the item and again in AprovarOrcamentos to check the
    // click. The two must agree, or an enabled item would answer with a refusal.
    AddCommand(mnuArquivo, QStringLiteral("actAprovarOrcamentos"), QStringLiteral("&2. Aprovar Orçamentos"),
               QKeySequence(Qt::CTRL | Qt::Key_F9), QStringLiteral("S_APROV_ORCA"),
               [this, &registry] { return registry.HasDialog(AprovarOrcamentosDialog()); },
               [this] { AprovarOrcamentos(); });
    mnuArquivo->addSeparator();
    AddCommand(mnuArquivo, QStringLiteral("actOrdemServico"), QStringLiteral("&3. Ordem de Serviço"), Qt::Key_F11,
               QStringLiteral("S_ORDEM_SERV"), codeForm([this] { return ServiceOrderFormCode(CodCliente()); }),
               [this] { OpenEditionForm(ServiceOrderFormCode(CodCliente())); });
    AddCommand(mnuArquivo, QStringLiteral("actConcluirOS"), QStringLiteral("&4. Concluir OS"), Qt::Key_F9,
               QStringLiteral("S_CONCLUIR_OS"), dialog(QStringLiteral("TfrmMovOS")), [this] { ConcluirOS(); });
    AddCommand(mnuArquivo, QStringLiteral("actCancelarOS"), QStringLiteral("&5. Cancelar/Estornar OS"), none,
               QString(), dialog(QStringLiteral("TfrmCancPedido")),
               [this] { ShowModalDialog(QStringLiteral("TfrmCancPedido")); });
    mnuArquivo->addSeparator();
    AddCommand(mnuArquivo, QStringLiteral("actLanIncidencias"), QStringLiteral("6. Lançamento de Incidências Padrão"),
               none, QStringLiteral("S_LAN_INCID"), form(QStringLiteral("TfrmLanIncidenc")),
               [this] { OpenRegisterForm(QStringLiteral("TfrmLanIncidenc")); });
    AddCommand(mnuArquivo, QStringLiteral("actAbrirOS"), QStringLiteral("&7. Abrir OS"),
               QKeySequence(Qt::CTRL | Qt::Key_F11), QStringLiteral("S_ABRIR_OS"), command(QStringLiteral("OpenListaOS")),
               [&registry] { registry.RunCommand(QStringLiteral("OpenListaOS")); });
    AddCommand(mnuArquivo, QStringLiteral("actAbrirOrcamento"), QStringLiteral("&8. Abrir Orcamento"),
               QKeySequence(Qt::CTRL | Qt::Key_F10), QStringLiteral("S_ABRIR_ORCA"),
               command(QStringLiteral("OpenListaOrcamento")),
               [&registry] { registry.RunCommand(QStringLiteral("OpenListaOrcamento")); });
    mnuArquivo->addSeparator();
    AddCommand(mnuArquivo, QStringLiteral("actSolicitacaoCompra"), QStringLiteral("Solicitação de Compra"), none,
               QString(), command(QStringLiteral("TfrmCadSolicitacoesComprasSimplificado")), [&registry] {
                   IBundlePtr bundle = TBundle::Create();
                   bundle->SetInteger(QStringLiteral("produto_qtde"), 1);
                   bundle->SetString(QStringLiteral("msg"),
                                     QStringLiteral("Seja bem vindo!\r\nInforme os detalhes do item que deseja "
                                                    "solicitar a compra"));
                   bundle->SetString(QStringLiteral("produto_unidade"), QStringLiteral("UN"));
                   registry.RunCommand(QStringLiteral("TfrmCadSolicitacoesComprasSimplificado"), bundle);
               });
    mnuArquivo->addSeparator();
    AddCommand(mnuArquivo, QStringLiteral("actSair"), QStringLiteral("9. Sair"), QKeySequence(Qt::ALT | Qt::Key_F4),
               QString(), {}, [this] { Sair(); });

    mnuConsultas = bar->addMenu(QStringLiteral("Consultas"));
    mnuConsultas->setObjectName(QStringLiteral("mnuConsultas"));
    // The lookups are not in the registry: they count as available when their launcher function
    // has been set.
    AddCommand(mnuConsultas, QStringLiteral("actConProdutos"), QStringLiteral("Produtos"),
               QKeySequence(Qt::CTRL | Qt::Key_F3), QStringLiteral("S_CON_PRODUTOS"),
               [] { return bool(DialogLaunchers().FindProduto); }, [this] { ConsultarProdutos(); });
    AddCommand(mnuConsultas, QStringLiteral("actConClientes"), QStringLiteral("Clientes"), none,
               QStringLiteral("S_CON_CLIENTE"), [] { return bool(DialogLaunchers().FindCliente); },
               [this] { ConsultarClientes(); });
    AddCommand(mnuConsultas, QStringLiteral("actConVeiculos"), QStringLiteral("Veículos"), none,
               QStringLiteral("S_CON_VEICULO"), [] { return bool(DialogLaunchers().FindVeiculo); },
               [this] { ConsultarVeiculos(); });

    mnuRelatorios = bar->addMenu(QStringLiteral("Relatórios"));
    mnuRelatorios->setObjectName(QStringLiteral("mnuRelatorios"));
    // Uses one class name for both the availability test and the opening, so the two can't drift
    // apart. The name is captured by value because the action runs long after this call.
    auto modal = [this, dialog](QMenu* menu, const char* name, const QString& caption, const char* right,
                                const QString& cls) {
        return AddCommand(menu, QLatin1String(name), caption, QKeySequence(), QLatin1String(right), dialog(cls),
                          [this, cls] { ShowModalDialog(cls); });
    };
    // The arguments come from a function that is called at each click, so every run gets a fresh
    // bundle and nothing a routine changes in it reaches the next run. Without such a function the
    // routine receives null.
    auto routine = [this, command, &registry](QMenu* menu, const char* name, const QString& caption,
                                              const char* right, const QString& routineName,
                                              std::function<IBundlePtr()> args = {}) {
        return AddCommand(menu, QLatin1String(name), caption, QKeySequence(), QLatin1String(right),
                          command(routineName), [&registry, routineName, args] {
                              registry.RunCommand(routineName, args ? args() : nullptr);
                          });
    };
    modal(mnuRelatorios, "actResumoPedidos", QStringLiteral("Resumo de OS/Orcamentos no período/Cliente"),
          "S_RESU_OS_CLI", QStringLiteral("TfrmResumoPedidos"));
    modal(mnuRelatorios, "actResumoPedidos2", QStringLiteral("Resumo de OS/Orcamentos por Vendedor/Recep."),
          "S_RESU_OS_VEND", QStringLiteral("TfrmResumoPedidos2"));
    modal(mnuRelatorios, "actResumoPedidos3", QStringLiteral("OS por Item"), "S_OS_ITEM",
          QStringLiteral("TfrmResumoPedidos3"));
    // Hidden at once but still in the command list, so FindAction can find it.
    modal(mnuRelatorios, "actVisualizarOS", QStringLiteral("OS Personalizada"), "",
          QStringLiteral("TfrmDlgVisualizarOS"))
        ->setVisible(false);
    mnuRelatorios->addSeparator();
    modal(mnuRelatorios, "actServExecutados", QStringLiteral("Serviços Executados no Período"), "S_SERVICO_EXEC",
          QStringLiteral("TfrmServExecutados"));
    routine(mnuRelatorios, "actServExecSimplificado", QStringLiteral("Serviços Executados no Período - Simplificado"),
            "S_SERV_EXEC_SMP", QStringLiteral("TfrmDlgServicosExecutadosNoPeriodoSimplificado"));
    AddCommand(mnuRelatorios, QStringLiteral("actServExecTecnico"), QStringLiteral("Serviços Executados - Técnico"),
               none, QStringLiteral("S_SERV_EXEC_2"), dialog(QStringLiteral("TfrmDlgServicosExecutados_Tecnico")),
               [this] { ServicosExecutadosTecnico(); });
    routine(mnuRelatorios, "actServExecSintetico",
            QStringLiteral("Serviços Executados No Período por Mecânico - Sintético"), "",
            QStringLiteral("TfrmServicosExecPeriodoSintetico"));
    mnuRelatorios->addSeparator();
    AddCommand(mnuRelatorios, QStringLiteral("actComissoesTecnicos"), QStringLiteral("Comissões dos Mecânicos/Técnico"),
               none, QStringLiteral("S_COMIS_TECNI"), [this, &registry] { return registry.HasDialog(ComissoesDialog()); },
               [this] { ShowModalDialog(ComissoesDialog()); });
    modal(mnuRelatorios, "actComissoesOS", QStringLiteral("Comissões por OS / Orçamentos"), "S_COMISSAO_OS",
          QStringLiteral("TfrmDlgComissoes_OS_Orcamentos"));
    mnuRelatorios->addSeparator();
    AddCommand(mnuRelatorios, QStringLiteral("actIncidenciasPadrao"), QStringLiteral("Incidências Padrão"), none,
               QStringLiteral("S_INCID_PADRAO"),
               [this, &registry] { return registry.HasDialog(IncidenciasPadraoDialog()); },
               [this] { ShowModalDialog(IncidenciasPadraoDialog()); });
    routine(mnuRelatorios, "actTabPrecosServicos", QStringLiteral("Tabela de Preços - Serviços"), "S_TAB_PRECOS",
            QStringLiteral("TqrTabPrecosServ"));
    mnuRelatorios->addSeparator();
    mnuCheckList = mnuRelatorios->addMenu(QStringLiteral("CheckList"));
    mnuCheckList->setObjectName(QStringLiteral("mnuCheckList"));
    // Returns a bundle maker for the two checklists. The key limpar_campos is added only for the
    // car; for the motorcycle it is left out, not set to false.
    const auto checkListArgs = [](bool limpar) {
        return [limpar] {
            IBundlePtr bundle = TBundle::Create();
            bundle->SetString(QStringLiteral("titulo"), QStringLiteral("CHECK LIST - Ficha de Vistoria"));
            if (limpar)
                bundle->SetBoolean(QStringLiteral("limpar_campos"), true);
            return bundle;
        };
    };
    routine(mnuCheckList, "actCheckListCarro", QStringLiteral("Carro"), "S_CHECK_LIST", QStringLiteral("TqrCheckList"),
            checkListArgs(true));
    routine(mnuCheckList, "actCheckListMoto", QStringLiteral("Moto"), "S_CHECK_LIST",
            QStringLiteral("TqrCheckList_MOTO"), checkListArgs(false));
    modal(mnuRelatorios, "actResumoDiarioEstoque", QStringLiteral("Resumo Diário de Movimentação de Estoque"),
          "S_RESUMO_DIARIO", QStringLiteral("TfrmResDiarioMovEstoque"));
    routine(mnuRelatorios, "actServExecFormasPgto", QStringLiteral("Serviços Executados no Período  por Formas de Pgto"),
            "S_SERV_EXEC_FP", QStringLiteral("TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto"));
    routine(mnuRelatorios, "actTempoServico", QStringLiteral("Tempo de execução do serviço"), "",
            QStringLiteral("TfrmDlgParamRelTempoDeServico"));

    mnuCadastro = bar->addMenu(QStringLiteral("&Cadastro"));
    mnuCadastro->setObjectName(QStringLiteral("mnuCadastro"));
    const struct {
        const char* name;
        const char* caption;
        const char* right;
        const char* formClass;
    } registers[] = {
        {"actCadClientes", "Cadastro de Clientes", "S_CAD_CLIENTE", "TfrmCadClientes"},
        {"actCadMecanicos", "Cadastro de Mecânicos", "S_CAD_MECANI", "TfrmCadMecanicos"},
        {"actCadTiposVeiculos", "Cadastro de Tipos de Veículos", "S_CAD_TIPO_VEIC", "TfrmCadVeiculos_Tipos"},
        {"actCadSituacoes", "Cadastro de Situações", "S_CAD_SITUACAO", "TfrmCadSituacoes"},
        {"actCadVeiculos", "Cadastro de Veículos", "S_CAD_VEICULO", "TfrmCadVeiculos"},
    };
    for (const auto& item : registers) {
        const QString cls = QLatin1String(item.formClass);
        // Captions contain accented letters and are decoded as UTF-8, while names, rights and
        // classes are plain ASCII and can go through Latin-1. The class name is copied into the
        // closures, as it is local to one pass of the loop.
        AddCommand(mnuCadastro, QLatin1String(item.name), QString::fromUtf8(item.caption), none,
                   QLatin1String(item.right), form(cls), [this, cls] { OpenRegisterForm(cls); });
    }

    mnuConfiguracoes = bar->addMenu(QStringLiteral("Configurações"));
    mnuConfiguracoes->setObjectName(QStringLiteral("mnuConfiguracoes"));
    modal(mnuConfiguracoes, "actConfigImpressoras", QStringLiteral("&1. Configurar impressora p/ Relatórios"),
          "S_CONFIG_IMPRES", QStringLiteral("TfrmDlgConfigImpressoras"));
    AddCommand(mnuConfiguracoes, QStringLiteral("actMensagemGarantia"), QStringLiteral("&2. Configurar mensagem de Garantia"),
               none, QStringLiteral("S_GARANTIA"), {}, [this] { ConfigurarMensagemGarantia(); });

    // This second exit command stands directly on the menu bar, so it is created without a menu.
    // It has no shortcut of its own; the one in the first menu carries Alt+F4.
    QAction* sair = AddCommand(nullptr, QStringLiteral("actSairBarra"), QStringLiteral("Sai&r"), none, QString(), {},
                               [this] { Sair(); });
    bar->addAction(sair);
}

void TfrmMain::ApplyEditionSwitches()
{
    // FindAction's result is used without a null test, so the names here must match those given in
    // BuildMenu. Customer 10 loses the three vehicle items and sees technicians in place of
    // mechanics; the next test then hides the daily stock summary as well.
    if (IsEdition(codCliente_, {10, 22})) {
        for (const char* name : {"actCadVeiculos", "actCadTiposVeiculos", "actConVeiculos"})
            FindAction(QLatin1String(name))->setVisible(false);
        FindAction(QStringLiteral("actCadMecanicos"))->setText(QStringLiteral("Cadastro de &Técnicos"));
        FindAction(QStringLiteral("actComissoesTecnicos"))->setText(QStringLiteral("5. Comissões dos Tecnicos/Auxiliares"));
        FindAction(QStringLiteral("actResumoPedidos2"))->setText(QStringLiteral("2. Resumo de OS Por Vendedor/Atendente"));
    }
    // The reverse case: the item is hidden for everyone except customers 5 and 37.
    if (!IsEdition(codCliente_, {5, 37}))
        FindAction(QStringLiteral("actResumoDiarioEstoque"))->setVisible(false);
}

QAction* TfrmMain::FindAction(const QString& name) const
{
    // A plain search through the commands; with a repeated name the first one added would win, so
    // object names have to be unique. An unknown name gives null.
    for (const TMenuCommand& command : commands_)
        if (command.action->objectName() == name)
            return command.action;
    return nullptr;
}

QString TfrmMain::AprovarOrcamentosDialog() const
{
    return codCliente_ == 15 ? QStringLiteral("TfrmMovOS") : QStringLiteral("TfrmMovOrcamento");
}

QString TfrmMain::ComissoesDialog() const
{
    return IsEdition(codCliente_, {10, 22}) ? QStringLiteral("TfrmDlgComissaoServicos_Nexo")
                                            : QStringLiteral("TfrmComissaoServicos");
}

QString TfrmMain::IncidenciasPadraoDialog() const
{
    return IsEdition(codCliente_, {5, 37}) ? QStringLiteral("TfrmIncidPadrao_RM_Marvesa")
                                           : QStringLiteral("TfrmIncidPadrao");
}

void TfrmMain::OpenEditionForm(char code)
{
    OpenForm(code, nullptr);
}

// Brings the form of a code to the front, making it if needed, and then passes on the locate
// request. It returns early when the code is unknown, the class is not registered or the form
// refuses to open; the caller is told of none of these. From the point where painting is switched
// off, the guard puts the window back on every way out, exceptions included.
void TfrmMain::OpenForm(char code, TFormLocateRequest* locator)
{
    const TFormCode* entry = FindFormCode(code);
    if (!entry)
        return;
    const QString formClass = QLatin1String(entry->FormClass);
    // The MDI arrangement is not painted on the way: only the form in front, once.
    mdiArea_->setUpdatesEnabled(false);
    auto restore = qScopeGuard([this] {
        QMdiSubWindow* active = mdiArea_->activeSubWindow();
        // Hiding the form sends its focus to the next control of the main window: it comes back, so
        // the clerk types where the form starts.
        QPointer<QWidget> focus = QApplication::focusWidget();
        // Keeps the focus if it is already inside the active form, and otherwise takes the widget
        // that form last had focused. Held in a QPointer, it turns null if the widget is destroyed
        // during the hide and show below.
        if (active && !(focus && active->isAncestorOf(focus)))
            focus = active->widget() ? active->widget()->focusWidget() : nullptr;
        // The order matters: the form is hidden while updates are still off, then painting resumes
        // for the area, and the form is shown last so it is drawn once in its final state.
        if (active)
            active->hide();
        mdiArea_->setUpdatesEnabled(true);
        mdiArea_->viewport()->update();
        if (active)
            active->show();
        if (focus && focus->isVisible())
            focus->setFocus(Qt::OtherFocusReason);
    });

    QMdiSubWindow* target = nullptr;
    // Walks the list backwards, so with several open forms of the same class the newest is chosen.
    const QList<QMdiSubWindow*> children = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    for (auto it = children.rbegin(); it != children.rend() && !target; ++it) {
        QWidget* child = (*it)->widget();
        // Compares the exact class name from the meta-object, so the table's FormClass must equal
        // the name of a Q_OBJECT class, and a form of a derived class is not taken for its base.
        if (child && formClass == QLatin1String(child->metaObject()->className()))
            target = *it;
    }
    if (!target) {
        if (!FormRegistry().HasForm(formClass))
            return;
        // A form refused by the user's rights is not made; the clerk has been told.
        QWidget* child = FormRegistry().CreateForm(formClass);
        if (!child)
            return;
        child->setWindowTitle(entry->Caption);
        target = mdiArea_->addSubWindow(child);
        // Recorded only when a form is made here. A later form for the same code replaces the
        // entry, so FormOfCode answers with the latest one.
        formOfCode_.insert(code, child);
    }
    target->show();
    // The guard asks for the active window as it runs, so the form must be activated before the
    // method ends.
    mdiArea_->setActiveSubWindow(target);
    target->raise();
    // Runs for new and reused forms alike. Forms without the interface are skipped, and those with
    // it must accept null, which is what the menu passes. The call is direct, so Found is already
    // filled in when the sender gets control back.
    if (auto* locate = dynamic_cast<ILocateRecord*>(target->widget()))
        locate->LocateRecord(locator);
}

int TfrmMain::WMOpenForm(quintptr wParam, TFormLocateRequest* locator)
{
    // Only the low byte carries the code. The 1 means that the request was taken, not that a form
    // opened or a record was found; for the latter the sender reads Found.
    OpenForm(static_cast<char>(wParam & 0xFF), locator);
    return 1;
}

QWidget* TfrmMain::FormOfCode(char code) const
{
    return formOfCode_.value(code).data();
}

// Unlike OpenForm, this makes a new form at every call, sets no caption and records no code. A
// null means the form refused to open, and nothing is added.
void TfrmMain::OpenRegisterForm(const QString& formClass)
{
    QWidget* child = FormRegistry().CreateForm(formClass);
    if (child)
        mdiArea_->addSubWindow(child)->show();
}

// Creates the dialog, lets prepare adjust it before it is seen, and runs it modally. The dialog
// belongs to this method and is destroyed on return, so prepare must not keep the reference. An
// unregistered class throws, and the menu command's handler shows the error.
void TfrmMain::ShowModalDialog(const QString& dialogClass, const std::function<void(QDialog&)>& prepare)
{
    std::unique_ptr<QDialog> dialog = FormRegistry().CreateDialog(dialogClass);
    if (prepare)
        prepare(*dialog);
    ExecModal(*dialog);
}

// Checks the right at the moment of the click, because the menu's enabled state dates from the
// first show. Without a CanAcessar callback access is refused, the same rule as in FormShow.
void TfrmMain::RunChecked(const QString& right, const std::function<void()>& run)
{
    if (!Session().CanAcessar || !Session().CanAcessar(right)) {
        ShowWarning(QStringLiteral("Acesso Negado!"));
        return;
    }
    run();
}

void TfrmMain::AprovarOrcamentos()
{
    RunChecked(QStringLiteral("S_APROV_ORCA"), [this] { ShowModalDialog(AprovarOrcamentosDialog()); });
}

void TfrmMain::ConcluirOS()
{
    RunChecked(QStringLiteral("S_CONCLUIR_OS"), [this] { ShowModalDialog(QStringLiteral("TfrmMovOS")); });
}

void TfrmMain::ServicosExecutadosTecnico()
{
    // Customers 10 and 22 keep the dialog's own wording; for the others its title and technician
    // label are rewritten before it appears. A label that isn't found under its name is skipped.
    ShowModalDialog(QStringLiteral("TfrmDlgServicosExecutados_Tecnico"), [this](QDialog& dialog) {
        if (IsEdition(codCliente_, {10, 22}))
            return;
        if (auto* titulo = dialog.findChild<QLabel*>(QStringLiteral("lblTitulo")))
            titulo->setText(QStringLiteral("Serviços Executados - Técnico"));
        if (auto* tecnico = dialog.findChild<QLabel*>(QStringLiteral("lblTecServico")))
            tecnico->setText(QStringLiteral("Técnico"));
    });
}

void TfrmMain::ConsultarProdutos()
{
    // The lookup needs somewhere to put its results, but this menu item is only for browsing, so
    // the values are dropped on return. The customer and vehicle lookups work the same way.
    QString codigo, codBarras, referencia, descricao;
    double estoque = 0, preco = 0;
    FindProduto(6, codigo, codBarras, referencia, descricao, estoque, preco);
}

void TfrmMain::ConsultarClientes()
{
    int codigo = 0;
    QString tipo, nome, documento;
    FindCliente(codigo, tipo, nome, documento);
}

void TfrmMain::ConsultarVeiculos()
{
    int id = 0;
    QString placa, modelo, descricao, nome, chassi, ano;
    FindVeiculo(id, placa, modelo, descricao, nome, chassi, ano);
}

void TfrmMain::Sair()
{
    TMessageRequest request;
    request.Title = QStringLiteral("Confirmação");
    request.Text = QStringLiteral("Deseja realmente sair?");
    request.Icon = QMessageBox::Warning;
    request.Buttons = QMessageBox::Yes | QMessageBox::No;
    // Any answer other than Yes keeps the window open.
    if (ShowMessageBox(request) == QMessageBox::Yes)
        close();
}

void TfrmMain::ConfigurarMensagemGarantia()
{
    TfrmDlgMensagemGarantia::Execute();
}

// Entry point for forms that want another form opened without holding the main window. Returns 0
// when there is no main window and 1 otherwise.
int SendOpenForm(char code, TFormLocateRequest* locator)
{
    if (!frmMain)
        return 0;
    // The cast to unsigned char keeps a negative char from being sign-extended: -1 travels as 255,
    // and WMOpenForm turns it back into the same char.
    return frmMain->WMOpenForm(static_cast<unsigned char>(code), locator);
}

REGISTER_SCREEN(TfrmMain);
