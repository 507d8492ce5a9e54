/*
 * Drives the program inside the test process as a person at a station would, with keys and clicks
 * sent to its real windows. The first test starts it on a copy of the demo database, with a local
 * mail server and receipt printers that write to files, and logs on; later tests reuse that
 * running program and find its windows closed. A modal dialog blocks the call that opens it, so
 * its script is handed to the seam beforehand, and a check after the step reports scripts that
 * were not used. Results are read from the output files, the form's data or the database.
 */
#include "tests/app/day/DiaFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/programa/RegistroPrograma.h"
#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "orders/documentos/uSeamsImpressao.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/forms/fmCadOrcamentos.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "reports/engine/fmReportPreview.h"
#include "shell/main/uVD_Dialogs.h"
#include "shell/startup/AppLook.h"
#include "shell/startup/MainProgram.h"
#include "shell/startup/dm1_ger.h"
#include "tests/support/OtherStation.h"

namespace {

// The station's screen, 1366x768, told to the offscreen platform before the application starts.
const bool telaDaEstacao = [] {
    // Runs during static initialization, before main can create the application, because Qt reads
    // the platform setting at that moment. The temporary stream closes at the end of its
    // statement, so the file is complete before its name is passed on.
    const std::filesystem::path arquivo = std::filesystem::temp_directory_path() / "oficinex-dia-1366x768.json";
    std::ofstream(arquivo) << R"({"screens": [{"name": "Estacao", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                              R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    // The last argument replaces a value already in the environment. A failure leaves the constant
    // false, and Iniciar stops on it.
    return setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + arquivo.string()).c_str(), 1) == 0;
}();

// The program closes after the last test of the run.
class TFimDoDia : public ::testing::Environment {
public:
    // GoogleTest calls this before RUN_ALL_TESTS returns, so the windows are deleted ahead of the
    // static objects.
    void TearDown() override { DiaFixture::Encerrar(); }
};

}  // namespace

void DiaFixture::SetUpTestSuite()
{
    // GoogleTest calls SetUpTestSuite for each suite built on this fixture; the static local makes
    // the registration happen once per process.
    static const bool registrado = [] {
        InstallApplicationLook();
        RegisterProgram();
        InstallApplicationErrorBox();
        return true;
    }();
    (void)registrado;
}

void DiaFixture::SetUp()
{
    // The program starts once for the run: its start-up, like a shop's, happens once per process.
    if (!dm1_)
        Iniciar();
    // A failed ASSERT inside Iniciar returns from Iniciar alone, so its outcome is checked again
    // here before the test body runs.
    ASSERT_NE(dm1_, nullptr);
    ASSERT_TRUE(frmMain && frmMain->isVisible());
    QApplication::setActiveWindow(frmMain);
}

void DiaFixture::Iniciar()
{
    ASSERT_TRUE(telaDaEstacao);
    // Shows that the platform really took the screen file.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
    // Comes first because Executar, used below, works on this database.
    banco_ = std::make_unique<TestDatabase>();
    banco_->LoadDemo();

    // The shop's SMTP server on this machine.
    saida_ = std::make_unique<QTemporaryDir>();
    // The folder must exist before the mail server starts, since Arquivo builds the server's
    // output path from it.
    ASSERT_TRUE(saida_->isValid());
    QDir(saida_->path()).mkpath(QStringLiteral("smtp"));
    smtp_ = std::make_unique<PeerProcess>(QStringLiteral("smtp_server.py"),
                                          QStringList{QStringLiteral("--out"), Arquivo(QStringLiteral("smtp"))});
    // The mail server is already running at this point, because the port it listens on goes into
    // the table: port 2525 would give SMTPSERVERPORT_GERAL = 2525. Customer 1 gets an address to
    // send to.
    Executar(QStringLiteral("update TABPARAM set SMTPSERVER_GERAL = '127.0.0.1', SMTPSERVERPORT_GERAL = %1, "
                            "EMAIL_GERAL = 'oficina@teste.com.br', REQUER_AUTENTICACAO_GERAL = 'F'; "
                            "update CLIENTE set AEMAIL = 'joao@teste.com.br' where ACODCLIENTE = 1; commit;")
                 .arg(smtp_->Port()));

    // The demo station's settings beside the program (read once per process): station 1 types the
    // products' codes; the receipt printers of the roll and of the slip write into files.
    static QTemporaryDir pastaPrograma;
    // The folder is static and not part of what Encerrar releases, so the settings file stays in
    // place until the process ends.
    ASSERT_TRUE(pastaPrograma.isValid());
    ConfigFileName = pastaPrograma.filePath(QStringLiteral("vd_config.ini"));
    {
        QFile estacao(ConfigFileName);
        ASSERT_TRUE(estacao.open(QIODevice::WriteOnly | QIODevice::Truncate));
        estacao.write("[Estacao]\r\nID=1\r\n[Dispositivos]\r\nUsarCodBarras=0\r\n"
                      "[Compatibilidade]\r\nPermiteVersaoDiferente=1\r\n"
                      "[ImpressoraServiceOSTecnicaBobina]\r\nTipo_Comunicacao=2\r\nPorta="
                      + pastaPrograma.filePath(QStringLiteral("bobina.txt")).toUtf8()
                      + "\r\n[ImpressoraRomaneioSep]\r\nTipo_Comunicacao=2\r\nPorta="
                      + pastaPrograma.filePath(QStringLiteral("romaneio.txt")).toUtf8() + "\r\n");
    }
    for (const char* dispositivo : {"bobina.txt", "romaneio.txt"})
        QFile::remove(pastaPrograma.filePath(QLatin1String(dispositivo)));
    pastaPrograma_ = pastaPrograma.path();
    QDir::setCurrent(banco_->Folder());
    // The embedded engine on the copy, as a station whose settings name no server.
    DatabaseServer.clear();
    // The path and the login are set before Tdm1 is made, so the start-up works on the copy.
    DatabasePath = banco_->Path();
    TConnection::SetLoginParams(TestDatabase::LoginParams());

    // The station has one page printer.
    catalogo_ = SetCatalogoImpressoras([] { return QStringList{QStringLiteral("Laser")}; });
    // The closing environment is registered right after this, before the start is checked, so a
    // start that fails below is still cleaned up. GoogleTest owns that object.
    dm1_ = new Tdm1();
    ::testing::AddGlobalTestEnvironment(new TFimDoDia());
    ASSERT_TRUE(dm1_->Iniciado());
    ASSERT_NE(frmMain, nullptr);
    // Queued before ShowLogon, which does not return until the dialog closes. The keys go to
    // whichever box has the focus: the first Enter leaves the user's code, the second confirms the
    // password.
    seam_->Dialogo(QStringLiteral("TfrmDlgLogon"), [](QDialog&) {
        Digitar(QStringLiteral("1"));
        Tecla(Qt::Key_Return);
        Digitar(QStringLiteral("1234"));
        Tecla(Qt::Key_Return);
    });
    ASSERT_TRUE(ShowLogon());
    // Confirms that the logon dialog really appeared and was answered by its script.
    PassoVisto();
    frmMain->showMaximized();
    QApplication::setActiveWindow(frmMain);
    QCoreApplication::processEvents();
    ASSERT_TRUE(frmMain->isMaximized());
}

void DiaFixture::TearDown()
{
    // Checked before the windows close, so a dialog shown by the closing cannot use up a script
    // that the test left waiting.
    PassoVisto();
    FecharJanelas();
}

void DiaFixture::Encerrar()
{
    // The order runs from user to used: the windows, then the data module, then the mail server
    // and the database copy. Steps whose object was not made do nothing, so a start that broke off
    // can be ended too.
    delete frmMain;
    frmMain = nullptr;
    delete dm1_;
    dm1_ = nullptr;
    smtp_.reset();
    // Puts back the printer catalogue that Iniciar replaced.
    SetCatalogoImpressoras(catalogo_);
    banco_.reset();
    saida_.reset();
}

QString DiaFixture::Arquivo(const QString& nome) const
{
    return QDir(saida_->path()).filePath(nome);
}

// Empty when the file is missing or cannot be opened; Dispositivo and EmailRecebido follow the
// same rule.
QByteArray DiaFixture::Pdf(const QString& nome) const
{
    QFile arquivo(Arquivo(nome));
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

QString DiaFixture::Dispositivo(const QString& nome) const
{
    QFile arquivo(QDir(pastaPrograma_).filePath(nome));
    // Latin-1 turns each byte into one character, so a printer's control bytes are kept as they
    // were written.
    return arquivo.open(QIODevice::ReadOnly) ? QString::fromLatin1(arquivo.readAll()) : QString();
}

QString DiaFixture::EmailRecebido() const
{
    QFile arquivo(QDir(Arquivo(QStringLiteral("smtp"))).filePath(QStringLiteral("message.json")));
    return arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()) : QString();
}

TSeamDoDia::TRoteiro DiaFixture::EnterAteFechar()
{
    // Enter may just move between boxes, so it is repeated until the dialog is hidden. The limit
    // of 20 turns a dialog that does not close into a failure and not an endless loop.
    return [](QDialog& dialogo) {
        for (int vez = 0; vez < 20 && dialogo.isVisible(); ++vez)
            Tecla(Qt::Key_Return);
        EXPECT_FALSE(dialogo.isVisible()) << "Enter does not close " << dialogo.windowTitle().toStdString();
    };
}

// The file is overwritten by the next preview, but its text is appended to previas_, which keeps
// the order in which they were shown. An unreadable file adds an empty text, so the count still
// matches.
void DiaFixture::GuardarPrevia(QDialog& dialogo)
{
    auto* previa = qobject_cast<TfrmReportPreview*>(&dialogo);
    ASSERT_NE(previa, nullptr);
    const QString texto = Arquivo(QStringLiteral("previa.txt"));
    previa->SaveAs(texto);
    QFile arquivo(texto);
    previas_ << (arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()) : QString());
}

void DiaFixture::ConcluidaEmDuasParcelas(const QString& os)
{
    // The order's number goes into the SQL without quotes, so it must be numeric.
    EXPECT_EQ(Valor(QStringLiteral("select status from pedidos where tipo = 'R' and numero = %1").arg(os)),
              QStringLiteral("P"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from pedidos_cheques pp join pedidos p on p.id = pp.pedido_id "
                                   "where p.tipo = 'R' and p.numero = %1").arg(os)),
              QStringLiteral("2"));
}

QList<QAction*> DiaFixture::ItensDeRelatorio() const
{
    // These show nothing at all for the day's orders, not even that there is nothing to show.
    const QStringList semPrevia = {QStringLiteral("Comissões dos Mecânicos/Técnico"),
                                   QStringLiteral("Comissões por OS / Orçamentos"),
                                   QStringLiteral("Serviços Executados no Período  por Formas de Pgto")};
    QList<QAction*> itens;
    // Keeps an entry that can be seen and is neither a separator nor on the list above, which is
    // compared by the exact text.
    const auto juntar = [&itens, &semPrevia](QAction* acao) {
        if (!acao->isSeparator() && acao->isVisible() && !semPrevia.contains(acao->text()))
            itens << acao;
    };
    if (QMenu* menu = frmMain->findChild<QMenu*>(QStringLiteral("mnuRelatorios")))
        for (QAction* acao : menu->actions()) {
            // An entry that opens a submenu is replaced by the entries in it, one level deep.
            // Without the menu itself the result is an empty list.
            if (!acao->menu()) {
                juntar(acao);
                continue;
            }
            for (QAction* sub : acao->menu()->actions())
                juntar(sub);
        }
    return itens;
}

QAbstractButton* DiaFixture::BotaoDoRelatorio(QDialog& dialogo)
{
    // The texts are the outer loop, so their order decides and not the buttons' position: with
    // both "Imprimir" and "&Visualizar" shown, the second is taken. Options and check boxes are
    // buttons to Qt as well and are left out. Null means that no button fits.
    for (const char* texto : {"OK", "Ok", "Visualizar", "Imprimir", "Gerar", "Confirmar"})
        for (QAbstractButton* botao : dialogo.findChildren<QAbstractButton*>())
            if (botao->isVisible() && botao->isEnabled() && !qobject_cast<QRadioButton*>(botao)
                && !qobject_cast<QCheckBox*>(botao) && botao->text().remove(u'&').startsWith(QLatin1String(texto)))
                return botao;
    return nullptr;
}

TSeamDoDia::TRoteiro DiaFixture::Previa()
{
    return [this](QDialog& dialogo) {
        // The text is saved while the preview is still open; Esc then closes it.
        GuardarPrevia(dialogo);
        Tecla(Qt::Key_Escape);
        EXPECT_FALSE(dialogo.isVisible()) << "Esc does not close the preview";
    };
}

TSeamDoDia::TRoteiro DiaFixture::PreviaComPdf(const QString& nome)
{
    return [this, nome](QDialog& dialogo) {
        // The script for the file dialog is queued from inside the preview's own script, before
        // Alt+P opens that dialog. Once the file is saved, the same preview goes through the steps
        // of Previa. The name is captured by value because all this runs after PreviaComPdf has
        // returned.
        seam_->Dialogo(QStringLiteral("QFileDialog"), [this, nome](QDialog&) {
            Digitar(Arquivo(nome));
            Tecla(Qt::Key_Return);
        });
        Letra(Qt::Key_P);
        Previa()(dialogo);
    };
}

void DiaFixture::FecharJanelas()
{
    if (!frmMain)
        return;
    // Pending changes of open orders are dropped first, so the windows close with nothing left to
    // save.
    for (QMdiSubWindow* janela : frmMain->MdiArea()->subWindowList())
        if (auto* pedido = qobject_cast<TfrmCadOrcamentos*>(janela->widget()))
            pedido->Controller().Pedido.CancelUpdates();
    frmMain->MdiArea()->closeAllSubWindows();
    // Windows that delete themselves on closing do it through deferred events, delivered here so
    // that the next test does not meet them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void DiaFixture::Tecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores)
{
    // With no box focused the key goes to the active window, so shortcuts still work. Digitar has
    // no such fallback, because text needs a box.
    QWidget* alvo = Foco() ? Foco() : QApplication::activeWindow();
    ASSERT_NE(alvo, nullptr) << "no window is active";
    QTest::keyClick(alvo, tecla, modificadores);
    QCoreApplication::processEvents();
}

void DiaFixture::Letra(Qt::Key letra)
{
    Tecla(letra, Qt::AltModifier);
    // A button's letter clicks it once its press has been shown.
    QTest::qWait(200);
}

void DiaFixture::Digitar(const QString& texto)
{
    ASSERT_NE(Foco(), nullptr) << "no box has the focus";
    // The focus is read once, so the whole text goes to the same box even if a key moves the focus
    // on.
    QTest::keyClicks(Foco(), texto);
}

void DiaFixture::TabAte(QWidget* caixa, bool paraTras)
{
    QStringList caminho;
    // Nothing is pressed when the box already has the focus. The boxes passed on the way are kept
    // for the failure message, and 40 steps end the search when the box is outside the tab order.
    for (int vez = 0; vez < 40 && Foco() != caixa; ++vez) {
        Tecla(Qt::Key_Tab, paraTras ? Qt::ShiftModifier : Qt::NoModifier);
        caminho << (Foco() ? Foco()->objectName() + u':' + QString::fromLatin1(Foco()->metaObject()->className()) : QStringLiteral("-"));
    }
    ASSERT_EQ(Foco(), caixa) << "Tab does not reach " << caixa->objectName().toStdString() << ": "
                             << caminho.join(u' ').toStdString();
}

void DiaFixture::Clicar(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    // Events sent by a test reach a hidden widget too, which a person could not click, so this is
    // checked first.
    ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString() << " is hidden";
    ASSERT_TRUE(widget->isEnabled()) << widget->objectName().toStdString() << " is disabled";
    // As the window system does, a click activates the window it lands in.
    if (QApplication::activeWindow() != widget->window() && !QApplication::activePopupWidget())
        QApplication::setActiveWindow(widget->window());
    QTest::mouseClick(widget, Qt::LeftButton);
    QCoreApplication::processEvents();
}

void DiaFixture::CliqueDireito(QWidget* widget, const QPoint& ponto)
{
    QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, ponto);
    // A simulated press does not bring the context menu event that the window system would add, so
    // it is sent by hand between press and release.
    QContextMenuEvent clique(QContextMenuEvent::Mouse, ponto, widget->mapToGlobal(ponto));
    QApplication::sendEvent(widget, &clique);
    QTest::mouseRelease(widget, Qt::RightButton, Qt::NoModifier, ponto);
    QCoreApplication::processEvents();
}

void DiaFixture::ClicarMenu(const QString& menu, const QString& item)
{
    QMenuBar* barra = frmMain->menuBar();
    QAction* titulo = nullptr;
    // The mark of the access key is removed before comparing, so "&Pedidos" is found as "Pedidos".
    for (QAction* acao : barra->actions())
        if (acao->text().remove(u'&') == menu)
            titulo = acao;
    ASSERT_NE(titulo, nullptr) << "no menu " << menu.toStdString();
    QApplication::setActiveWindow(frmMain);
    QTest::mouseClick(barra, Qt::LeftButton, Qt::NoModifier, barra->actionGeometry(titulo).center());
    QCoreApplication::processEvents();
    QMenu* aberto = titulo->menu();
    ASSERT_TRUE(aberto && aberto->isVisible()) << "the menu " << menu.toStdString() << " did not open";
    for (QAction* acao : aberto->actions())
        if (acao->text().remove(u'&') == item) {
            ASSERT_TRUE(acao->isEnabled()) << item.toStdString() << " is disabled";
            QTest::mouseClick(aberto, Qt::LeftButton, Qt::NoModifier, aberto->actionGeometry(acao).center());
            QCoreApplication::processEvents();
            return;
        }
    // An open menu would catch the clicks of later steps, so it is closed before the failure is
    // reported.
    aberto->close();
    FAIL() << "no item " << item.toStdString() << " in " << menu.toStdString();
}

void DiaFixture::ClicarFerramenta(QAction* acao)
{
    ASSERT_NE(acao, nullptr);
    QToolButton* botao = nullptr;
    // An action can sit in menus as well as in toolbars; just a toolbar has a button to click for
    // it.
    for (QObject* objeto : acao->associatedObjects())
        if (auto* barra = qobject_cast<QToolBar*>(objeto))
            botao = qobject_cast<QToolButton*>(barra->widgetForAction(acao));
    ASSERT_NE(botao, nullptr) << acao->text().toStdString() << " has no tool button";
    Clicar(botao);
}

QStringList DiaFixture::Linhas(TfrmCadOrcamentos& form)
{
    QStringList linhas;
    TDataSet& items = form.Controller().Items;
    // Settles a row still being edited before the cursor moves.
    items.CheckBrowseMode();
    // Walks the form's own data set, so its cursor is left at the end. A row with product 10,
    // quantity 2, discount 0 and mechanic 3 becomes "10 2 0 3".
    for (items.First(); !items.Eof(); items.Next())
        linhas << QStringLiteral("%1 %2 %3 %4")
                      .arg(items.FieldByName(QStringLiteral("PRODUTO_ID")).AsString().trimmed())
                      .arg(items.FieldByName(QStringLiteral("QTDE")).AsFloat())
                      .arg(items.FieldByName(QStringLiteral("DESCONTO")).AsFloat())
                      .arg(items.FieldByName(QStringLiteral("MECANICO_ID")).AsInteger());
    return linhas;
}

void DiaFixture::NoMenu(const QString& item, const std::function<void()>& abrir)
{
    bool clicado = false;
    // Set before the menu opens, because a context menu can run its own event loop and hold up
    // abrir until it closes; the timer then fires inside that loop. If abrir returns at once, the
    // event rounds after it let the timer fire. With no menu open the flag stays false and the
    // last check fails.
    QTimer::singleShot(0, qApp, [&clicado, item] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* acao : menu->actions())
            if (acao->text().remove(u'&') == item && acao->isEnabled() && acao->isVisible()) {
                clicado = true;
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(acao).center());
                return;
            }
        QStringList itens;
        for (QAction* acao : menu->actions())
            itens << acao->text() + (acao->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
        ADD_FAILURE() << "the menu holds " << itens.join(u'|').toStdString();
        // Closing the menu ends its loop, so abrir can return after a failure.
        menu->close();
    });
    abrir();
    for (int vez = 0; vez < 3; ++vez)
        QCoreApplication::processEvents();
    EXPECT_TRUE(clicado) << "no item " << item.toStdString() << " in the menu";
}

void DiaFixture::EscolherNaLista(QComboBox* lista, const QString& inicio)
{
    ASSERT_NE(lista, nullptr);
    Clicar(lista);
    QAbstractItemView* vista = lista->view();
    ASSERT_TRUE(vista->isVisible()) << "the list does not open";
    // An open list takes a click on an item only after a double click's time.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    for (int linha = 0; linha < lista->count(); ++linha)
        if (lista->itemText(linha).startsWith(inicio)) {
            const QModelIndex indice = lista->model()->index(linha, lista->modelColumn());
            // The item must be scrolled into view first, or its rectangle could lie outside the
            // part of the list that takes clicks.
            vista->scrollTo(indice);
            QTest::mouseClick(vista->viewport(), Qt::LeftButton, Qt::NoModifier, vista->visualRect(indice).center());
            // The list closes before the next click counts.
            EXPECT_TRUE(QTest::qWaitFor([vista] { return !vista->isVisible(); }, 1000));
            EXPECT_EQ(lista->currentIndex(), linha);
            return;
        }
    FAIL() << "no item " << inicio.toStdString();
}

QString DiaFixture::Valor(const QString& sql)
{
    // A null result becomes an empty text. Trimming removes the padding of fixed-length columns,
    // so a status can be compared with "P".
    return OtherStationScalar(*banco_, sql).toString().trimmed();
}

void DiaFixture::Executar(const QString& sql)
{
    // Takes several statements separated by semicolons, with the commit among them, as Iniciar
    // passes them.
    OtherStationRun(*banco_, sql);
}

void DiaFixture::PassoVisto()
{
    EXPECT_TRUE(seam_->TudoVisto()) << "not shown: " << seam_->Pendentes().toStdString();
    // Scripts left over are dropped after being reported, so one missing dialog does not fail the
    // next step too or answer a dialog there.
    seam_->Esquecer();
}
