#pragma once

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "shell/main/fmMain.h"
#include "tests/app/day/SeamDoDia.h"
#include "tests/platform/net/PeerProcess.h"
#include "tests/support/TestDatabase.h"

class QAbstractButton;
class QAction;
class QComboBox;
class TfrmCadOrcamentos;
class Tdm1;

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// The program as the shop starts it on a 1366x768 station, once for the run: the start-up's data
// module over the demo shop made fresh for the run, the logon window answered by the supervisor
// (1, "1234") and the main window shown maximised. The clerk's keys go to whatever has the focus;
// message boxes and dialogs are answered through the seam of the day.
class DiaFixture : public ::testing::Test {
public:
    // Closes the program started by the first test.
    static void Encerrar();

protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    static QWidget* Foco() { return QApplication::focusWidget(); }
    // A key where the clerk is (the active window when no box has the focus).
    static void Tecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
    static void Digitar(const QString& texto);
    // Alt with a button's underlined letter.
    static void Letra(Qt::Key letra);
    // Tab (or Shift+Tab) until `caixa` has the focus (at most 40 times).
    static void TabAte(QWidget* caixa, bool paraTras = false);
    // A left click in the middle of the widget.
    static void Clicar(QWidget* widget);
    // A right click, as the window system turns it into the widget's menu.
    static void CliqueDireito(QWidget* widget, const QPoint& ponto);
    // The menu bar's menu and its item, clicked as the clerk clicks them.
    void ClicarMenu(const QString& menu, const QString& item);
    // A tool bar's action clicked on its button.
    static void ClicarFerramenta(QAction* acao);

    TfrmMain& Principal() const { return *frmMain; }
    template <class T>
    T* Ativa() const
    {
        QMdiSubWindow* janela = frmMain->MdiArea()->activeSubWindow();
        return janela ? qobject_cast<T*>(janela->widget()) : nullptr;
    }
    // Closes every child window of the main window (changes not saved are dropped).
    void FecharJanelas();

    // "product quantity discount technician" of every line of the order shown.
    static QStringList Linhas(TfrmCadOrcamentos& form);
    // The item of the widget's menu (its context menu, or the menu of a tool button's arrow)
    // clicked once the menu shows; `abrir` opens it.
    static void NoMenu(const QString& item, const std::function<void()>& abrir);
    // The item of a list box chosen by a click on it.
    static void EscolherNaLista(QComboBox* lista, const QString& inicio);

    // As another station sees the database.
    static QString Valor(const QString& sql);
    static void Executar(const QString& sql);
    // Every box and dialog the step expected was shown.
    void PassoVisto();

    // A file of the day's output folder (PDFs, the receipt printer's device files).
    QString Arquivo(const QString& nome) const;
    QByteArray Pdf(const QString& nome) const;
    // What the receipt printer's file device `nome` ("bobina.txt", "romaneio.txt") took.
    QString Dispositivo(const QString& nome) const;
    // The last e-mail the shop's SMTP server took, as received.
    QString EmailRecebido() const;
    // A dialog handled by Enter alone, pressed until it closes.
    static TSeamDoDia::TRoteiro EnterAteFechar();
    // The preview of a report: its text kept, then closed by Esc.
    TSeamDoDia::TRoteiro Previa();
    // The preview with its PDF saved under `nome` (Alt+P, the name typed in the file dialog).
    TSeamDoDia::TRoteiro PreviaComPdf(const QString& nome);
    // The text of the preview shown kept.
    void GuardarPrevia(QDialog& dialogo);
    // The service order concluded, its payment in two installments.
    static void ConcluidaEmDuasParcelas(const QString& os);
    // The order reports of the "Relatórios" menu, those in its "CheckList" too.
    QList<QAction*> ItensDeRelatorio() const;
    // The button of a report's dialog that shows the report.
    static QAbstractButton* BotaoDoRelatorio(QDialog& dialogo);
    // The text of every preview shown, in order.
    QStringList previas_;

    TSeamDoDiaScope seam_;

private:
    void Iniciar();

    static inline std::unique_ptr<TestDatabase> banco_;
    static inline std::unique_ptr<QTemporaryDir> saida_;
    static inline std::unique_ptr<PeerProcess> smtp_;
    static inline QString pastaPrograma_;
    static inline std::function<QStringList()> catalogo_;
    static inline Tdm1* dm1_ = nullptr;
};
