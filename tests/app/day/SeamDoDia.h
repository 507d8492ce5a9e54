#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

#include "platform/ui/ModalSeam.h"

// The modal seam of the day: each step says which message boxes and dialogs it expects, in order,
// and how the clerk answers them. A box or a dialog no step expected fails the test (and is
// answered as Esc would).
class TSeamDoDia : public IModalSeam {
public:
    using TRoteiro = std::function<void(QDialog&)>;

    // The next message box: its text starts with `inicio`.
    void Mensagem(const QString& inicio, QMessageBox::StandardButton resposta = QMessageBox::Ok);
    // The next dialog, of class `classe` (any class when empty), handled by the clerk's keys or clicks in `roteiro`.
    void Dialogo(const QString& classe, TRoteiro roteiro);
    // Every box and dialog expected was shown.
    bool TudoVisto() const { return mensagens_.empty() && dialogos_.empty(); }
    QString Pendentes() const;
    // Forgets what was expected and not shown (a failed step does not spill into the next).
    void Esquecer()
    {
        mensagens_.clear();
        dialogos_.clear();
    }
    // The texts of every message box shown.
    const QStringList& Textos() const { return textos_; }

    QMessageBox::StandardButton ShowMessage(const TMessageRequest& request) override;
    int ExecDialog(QDialog& dialog) override;

private:
    struct TMensagem {
        QString Inicio;
        QMessageBox::StandardButton Resposta;
    };
    struct TDialogo {
        QString Classe;
        TRoteiro Roteiro;
    };
    std::deque<TMensagem> mensagens_;
    std::deque<TDialogo> dialogos_;
    QStringList textos_;
};

// Installs the seam of the day for the scope's lifetime.
class TSeamDoDiaScope {
public:
    TSeamDoDiaScope();
    ~TSeamDoDiaScope();
    TSeamDoDiaScope(const TSeamDoDiaScope&) = delete;
    TSeamDoDiaScope& operator=(const TSeamDoDiaScope&) = delete;
    TSeamDoDia* operator->() { return seam_.get(); }

private:
    std::shared_ptr<TSeamDoDia> seam_;
    std::shared_ptr<IModalSeam> anterior_;
};
