#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <utility>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/ConsultaFactory.h"
#include "core/text/kwFunc.h"
#include "shell/controls/BotaoPesquisaLupa.h"
#include "shell/controls/kwDialogs.h"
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
    QToolButton* botao = BotaoPesquisaLupa(pai, nome);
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

// Who a services report is filtered by: a mechanic, or a receptionist (a salesperson).
enum class TPessoaServico { Tecnico, Recepcionista };

// The active technician of the code typed in `codigo`: his name in `nome` (an edit or a label); an
// unknown or inactive code puts `semCadastro` in the name and goes back to 0.
template <class TNome>
void BuscarTecnico(QLineEdit& codigo, TNome& nome,
                   const QString& semCadastro = QStringLiteral("Técnico não cadastrado!"))
{
    IConsultaPtr consulta = ConsultaFactory()->CreateConsulta();
    consulta->SetSQL({QStringLiteral(
        "select ANOME from MECANICOS where ACODMECANICO = :CODIGO and coalesce(INATIVO, 'F') <> 'T'")});
    consulta->ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo.text().trimmed().toInt());
    consulta->Open();
    if (consulta->IsEmpty()) {
        nome.setText(semCadastro);
        codigo.setText(QStringLiteral("0"));
        return;
    }
    nome.setText(consulta->FieldByName(QStringLiteral("ANOME")).AsString().trimmed());
}

// The person chosen in the mechanics' search (the salespeople's for a receptionist); none chosen:
// 0 and `semEscolha` in the name.
template <class TNome>
void PesquisarTecnico(QLineEdit& codigo, TNome& nome,
                      const QString& semEscolha = QStringLiteral("Técnico não cadastrado, ou Inativo!"),
                      TPessoaServico pessoa = TPessoaServico::Tecnico)
{
    int escolhido = 0;
    QString nomeEscolhido;
    const bool ok = pessoa == TPessoaServico::Recepcionista
                        ? DialogLaunchers().FindVendedor && DialogLaunchers().FindVendedor(3, escolhido, nomeEscolhido)
                        : DialogLaunchers().FindMecanico && DialogLaunchers().FindMecanico(escolhido, nomeEscolhido);
    codigo.setText(QString::number(ok ? escolhido : 0));
    nome.setText(ok ? nomeEscolhido : semEscolha);
}

// The nickname of the code typed in `codigo`, as the clerk leaves it: an active mechanic of the
// current company, or any receptionist. Blank reads 0 and 0 clears the name; an unknown code goes
// back to 0 and answers false, for the dialog to say so its own way.
inline bool BuscarApelido(QLineEdit& codigo, QLabel& nome, TPessoaServico pessoa)
{
    if (codigo.text().trimmed().isEmpty())
        codigo.setText(QStringLiteral("0"));
    const int numero = codigo.text().trimmed().toInt();
    nome.clear();
    if (numero == 0)
        return true;
    IConsultaPtr consulta = ConsultaFactory()->CreateConsulta();
    if (pessoa == TPessoaServico::Recepcionista) {
        consulta->SetSQL({QStringLiteral("select AAPELIDO from VENDEDORES where ACODVENDEDOR = :CODIGO")});
    } else {
        consulta->SetSQL({QStringLiteral(
            "select AAPELIDO from MECANICOS where ACODEMPRESA = :ACODEMPRESA and coalesce(INATIVO, 'F') <> 'T' "
            "and ACODMECANICO = :CODIGO")});
        consulta->ParamByName(QStringLiteral("ACODEMPRESA")).SetAsString(GetCodEmpresaAtualText());
    }
    consulta->ParamByName(QStringLiteral("CODIGO")).SetAsInteger(numero);
    consulta->Open();
    if (consulta->IsEmpty()) {
        codigo.setText(QStringLiteral("0"));
        return false;
    }
    nome.setText(consulta->FieldByName(QStringLiteral("AAPELIDO")).AsString());
    return true;
}

// The product of the code typed in `codigo`, as the clerk leaves it: the code padded with zeros to
// the product code's digits and the description of the one product of the current company that has
// it. An unknown code clears the description and keeps the padding only with `completarSemCadastro`.
// False, with the message, when the text is no whole number; blank clears the description.
inline bool BuscarItem(QLineEdit& codigo, QLabel& descricao, bool completarSemCadastro)
{
    const QString texto = codigo.text().trimmed();
    if (texto.isEmpty()) {
        descricao.clear();
        return true;
    }
    bool numero = false;
    const qint64 valor = texto.toLongLong(&numero);
    if (!numero || valor < 0) {
        ShowError(QStringLiteral("'%1' não é um número inteiro válido").arg(texto));
        return false;
    }
    const QString completo = ZeroPad(valor, std::max(Config().GetQtdeDigCodProduto(), 1));
    if (completarSemCadastro)
        codigo.setText(completo);
    IConsultaPtr consulta = ConsultaFactory()->CreateConsulta();
    consulta->SetSQL({QStringLiteral(
        "select ADESCRICAO from PRODUTOS where ACODPRODUTO = :CODIGO and ACODEMPRESA = :ACODEMPRESA")});
    consulta->ParamByName(QStringLiteral("CODIGO")).SetAsString(completo);
    consulta->ParamByName(QStringLiteral("ACODEMPRESA")).SetAsString(GetCodEmpresaAtualText());
    consulta->Open();
    QString achada;
    int linhas = 0;
    for (; !consulta->Eof(); consulta->Next(), ++linhas)
        achada = consulta->FieldByName(QStringLiteral("ADESCRICAO")).AsString();
    if (linhas != 1) {
        descricao.clear();
        return true;
    }
    codigo.setText(completo);
    descricao.setText(achada);
    return true;
}

// The product chosen in the product search: its code and description; false when the clerk cancels.
inline bool PesquisarItem(QLineEdit& codigo, QLabel& descricao)
{
    QString escolhido, barras, referencia, nome;
    double estoque = 0, preco = 0;
    if (!DialogLaunchers().FindProduto ||
        !DialogLaunchers().FindProduto(6, escolhido, barras, referencia, nome, estoque, preco))
        return false;
    codigo.setText(escolhido);
    descricao.setText(nome);
    return true;
}
