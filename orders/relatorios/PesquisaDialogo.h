#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QPixmap>
#include <QToolButton>
#include <functional>
#include <utility>

#include "shell/controls/dmImageLists.h"

// F3 pressed in an edit runs its search.
class TTeclaPesquisa : public QObject {
public:
    TTeclaPesquisa(QLineEdit* edit, std::function<void()> pesquisa) : QObject(edit), pesquisa_(std::move(pesquisa))
    {
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F3 && key->modifiers() == Qt::NoModifier) {
                pesquisa_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> pesquisa_;
};

// The search button beside a code edit of the report dialogs (the toolbar's magnifier), which F3 in
// the edit presses too.
inline QToolButton* BotaoPesquisa(QWidget* pai, const char* nome, QLineEdit* edit, std::function<void()> pesquisa)
{
    auto* botao = new QToolButton(pai);
    botao->setObjectName(QLatin1String(nome));
    QPixmap imagem;
    GetToolbarBitmap(24, imagem);
    if (imagem.isNull())
        botao->setText(QStringLiteral("..."));
    else
        botao->setIcon(QIcon(imagem));
    botao->setToolTip(QStringLiteral("Pesquisar (F3)"));
    botao->setFocusPolicy(Qt::NoFocus);
    QObject::connect(botao, &QToolButton::clicked, pai, pesquisa);
    new TTeclaPesquisa(edit, std::move(pesquisa));
    return botao;
}
