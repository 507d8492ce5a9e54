#pragma once

#include <QGroupBox>
#include <QRadioButton>
#include <QString>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

// A titled group of radio buttons, one under the other, as the report dialogs choose their options;
// each button is made into the member it points to.
inline QGroupBox* GrupoOpcoes(QWidget* pai, const QString& titulo, const char* nome,
                              std::initializer_list<std::pair<QRadioButton**, const char*>> botoes)
{
    auto* grupo = new QGroupBox(titulo, pai);
    grupo->setObjectName(QLatin1String(nome));
    auto* layout = new QVBoxLayout(grupo);
    for (const auto& [botao, texto] : botoes) {
        *botao = new QRadioButton(QString::fromUtf8(texto), grupo);
        layout->addWidget(*botao);
    }
    return grupo;
}
