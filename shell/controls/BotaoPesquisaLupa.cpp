/*
 * Creates the button as a child of pai, which then owns it, and leaves its size, its position and
 * the clicked connection to the caller.
 */
#include "shell/controls/BotaoPesquisaLupa.h"

#include <QIcon>
#include <QPixmap>
#include <QToolButton>

#include "shell/controls/dmImageLists.h"

QToolButton* BotaoPesquisaLupa(QWidget* pai, const char* nome, const QString& dica)
{
    auto* botao = new QToolButton(pai);
    botao->setObjectName(QLatin1String(nome));
    QPixmap figura;
    GetToolbarBitmap(24, figura);
    if (figura.isNull())
        botao->setText(QStringLiteral("..."));
    else
        botao->setIcon(QIcon(figura));
    botao->setToolTip(dica);
    botao->setFocusPolicy(Qt::NoFocus);
    return botao;
}
