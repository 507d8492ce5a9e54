#pragma once

#include <QString>

class QToolButton;
class QWidget;

// The search button beside a code box: the toolbar's magnifier ("..." where the picture is missing),
// with its hint; it never takes the focus from the box being typed.
QToolButton* BotaoPesquisaLupa(QWidget* pai, const char* nome, const QString& dica = QStringLiteral("Pesquisar (F3)"));
