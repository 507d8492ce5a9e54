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

// The "Status" group of the order reports: pending, concluded, billed or every order, which
// `textoTodas` names ("Todas" or "Todos"). Every order starts checked.
inline QGroupBox* GrupoStatus(QWidget* pai, const char* nome, QRadioButton*& pendentes, QRadioButton*& concluidas,
                              QRadioButton*& faturadas, QRadioButton*& todas, const char* textoTodas = "Todas")
{
    QGroupBox* grupo = GrupoOpcoes(pai, QStringLiteral("Status"), nome,
                                   {{&pendentes, "Pendentes"}, {&concluidas, "Concluidas"},
                                    {&faturadas, "Faturadas"}, {&todas, textoTodas}});
    todas->setChecked(true);
    return grupo;
}

// The group that lists services, parts or both; both start checked.
inline QGroupBox* GrupoServicosPecas(QWidget* pai, const QString& titulo, const char* nome, QRadioButton*& servicos,
                                     QRadioButton*& pecas, QRadioButton*& ambos)
{
    QGroupBox* grupo =
        GrupoOpcoes(pai, titulo, nome, {{&servicos, "Serviços"}, {&pecas, "Peças"}, {&ambos, "Ambos"}});
    ambos->setChecked(true);
    return grupo;
}

// The value of the checked button among `opcoes`; `nenhum` when none of them is checked.
template <class T>
T Escolha(std::initializer_list<std::pair<const QRadioButton*, T>> opcoes, T nenhum)
{
    for (const auto& [botao, valor] : opcoes)
        if (botao->isChecked())
            return valor;
    return nenhum;
}
