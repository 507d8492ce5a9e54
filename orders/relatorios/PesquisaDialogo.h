#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QPixmap>
#include <QToolButton>
#include <functional>
#include <utility>

#include "core/connection/ConsultaFactory.h"
#include "shell/controls/dmImageLists.h"
#include "shell/main/uVD_Dialogs.h"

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

// The plate of the service order chosen in the order search; false when the clerk cancels.
inline bool PesquisarPlaca(QString& placa)
{
    int id = 0;
    int numero = 0;
    if (!DialogLaunchers().FindOrcamento || !DialogLaunchers().FindOrcamento(true, -1, id, numero))
        return false;
    IConsultaPtr consulta = ConsultaFactory()->CreateConsulta();
    consulta->SetSQL({QStringLiteral("select PLACA from PEDIDOS where ID = :ID")});
    consulta->ParamByName(QStringLiteral("ID")).SetAsInteger(id);
    consulta->Open();
    if (consulta->IsEmpty())
        return false;
    placa = consulta->FieldByName(QStringLiteral("PLACA")).AsString().trimmed().toUpper();
    return true;
}

// The active technician of the code typed in `codigo`: his name in `nome`; an unknown or inactive
// code says so and goes back to 0.
inline void BuscarTecnico(QLineEdit& codigo, QLineEdit& nome)
{
    IConsultaPtr consulta = ConsultaFactory()->CreateConsulta();
    consulta->SetSQL({QStringLiteral(
        "select ANOME from MECANICOS where ACODMECANICO = :CODIGO and coalesce(INATIVO, 'F') <> 'T'")});
    consulta->ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo.text().trimmed().toInt());
    consulta->Open();
    if (consulta->IsEmpty()) {
        nome.setText(QStringLiteral("Técnico não cadastrado!"));
        codigo.setText(QStringLiteral("0"));
        return;
    }
    nome.setText(consulta->FieldByName(QStringLiteral("ANOME")).AsString().trimmed());
}

// The technician chosen in the mechanics' search; none chosen: 0 and a word that there is none.
inline void PesquisarTecnico(QLineEdit& codigo, QLineEdit& nome)
{
    int escolhido = 0;
    QString nomeEscolhido;
    if (DialogLaunchers().FindMecanico && DialogLaunchers().FindMecanico(escolhido, nomeEscolhido)) {
        codigo.setText(QString::number(escolhido));
        nome.setText(nomeEscolhido);
        return;
    }
    codigo.setText(QStringLiteral("0"));
    nome.setText(QStringLiteral("Técnico não cadastrado, ou Inativo!"));
}
