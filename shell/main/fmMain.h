#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "shell/main/FormCodes.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QStatusBar;
class TPermissoes;

// What the main window shows of the run: the current company, the logged-on user and his rights.
// Start-up points it at the global company and user modules.
struct TMainWindowSession {
    std::function<QString()> EmpresaRazaoSocial;
    std::function<QString()> EmpresaSigla;
    std::function<QString()> NomeUsuario;
    std::function<bool(const QString& codigoPrograma)> CanAcessar;
};
void SetMainWindowSession(TMainWindowSession session);
const TMainWindowSession& MainWindowSession();

// The application's main window: an MDI frame whose menu opens every other form, gated by the
// logged-on user's access rights, choosing the customer edition's variant of each form. Any form
// asks it for a register or editing form by code (OpenForm); closing it ends the program.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // WM_OPENFORM: reuses the open child of the code's class or creates it, brings it to the front
    // and passes the locator on (WM_LOCATERECORD). A code that is not in the table opens nothing.
    void OpenForm(char code, TFormLocateRequest* locator);
    // The message form of the call: the code in the low byte of the first parameter; result 1.
    int WMOpenForm(quintptr wParam, TFormLocateRequest* locator);

    // The exit question; Yes closes the window.
    void Sair();
    // "&2. Configurar mensagem de Garantia".
    void ConfigurarMensagemGarantia();

    // The last form created for a form code (null when none or closed since).
    QWidget* FormOfCode(char code) const;

    QMdiArea* MdiArea() const { return mdiArea_; }
    QAction* FindAction(const QString& name) const;

    QMenu* mnuArquivo;
    QMenu* mnuConsultas;
    QMenu* mnuRelatorios;
    QMenu* mnuCheckList;
    QMenu* mnuCadastro;
    QMenu* mnuConfiguracoes;
    QLabel* lblTestVersion;
    QStatusBar* StatusBar1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // One gated command of the menu.
    struct TMenuCommand {
        QAction* action;
        QString right;                     // empty: always allowed
        std::function<bool()> available;   // whether its form or routine is built
    };

    void FormCreate();
    void FormShow();
    void BuildMenu();
    void ApplyEditionSwitches();
    QAction* AddCommand(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut,
                        const QString& right, std::function<bool()> available, std::function<void()> run);

    // The commands behind the menu items.
    void OpenEditionForm(char code);
    void OpenRegisterForm(const QString& formClass);
    void ShowModalDialog(const QString& dialogClass, const std::function<void(QDialog&)>& prepare = {});
    void RunChecked(const QString& right, const std::function<void()>& run);
    void AprovarOrcamentos();
    void ConcluirOS();
    void ServicosExecutadosTecnico();
    void ConsultarProdutos();
    void ConsultarClientes();
    void ConsultarVeiculos();

    int CodCliente() const { return codCliente_; }
    QString AprovarOrcamentosDialog() const;
    QString ComissoesDialog() const;
    QString IncidenciasPadraoDialog() const;

    QMdiArea* mdiArea_;
    std::vector<TMenuCommand> commands_;
    QHash<char, QPointer<QWidget>> formOfCode_;
    int codCliente_ = 0;
    bool shownOnce_ = false;
};

// The application's main window while it exists.
extern TfrmMain* frmMain;

// WM_OPENFORM sent to the application's main window; 0 when there is none.
int SendOpenForm(char code, TFormLocateRequest* locator);
