#include "orders/edicoes/EdicoesOS.h"

#include <algorithm>

#include "core/config/Config.h"
#include "core/errors/Errors.h"
#include "core/permissions/Permissoes.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalSeam.h"
#include "products/produtos/dmBaseProdutos.h"
#include "shell/controls/kwDialogs.h"
#include "shell/users/dmUsuarios.h"

namespace Edicoes {

bool CheckEstoqueItem(TDataSet& items, TBaseProdutos& produtos, bool qtdeInalterada)
{
    if (!produtos.ControlaEstoque())
        return false;
    const bool pode = produtos.PodeVender(Config().GetSetorEstacao().toInt(),
                                          items.FieldByName(QStringLiteral("QTDE")).AsFloat());
    if (!pode && !qtdeInalterada) {
        ShowWarning(QStringLiteral("Não há estoque disponível no setor p/ vendas!"));
        if (items.State() == TDataSetState::dsEdit || items.State() == TDataSetState::dsInsert)
            items.Cancel();
    }
    return pode;
}

bool PodeConcluir(bool cabecalhoAberto, bool comExcecao)
{
    const auto recusar = [comExcecao](const QString& texto) {
        if (comExcecao)
            throw EValidationError(texto);
        ShowWarning(texto);
        return false;
    };
    if (!UsuariosAssigned() || !Usuarios().Permissoes().CanAcessar(QStringLiteral("S_CONCLUIR_OS")))
        return recusar(QStringLiteral("Concluir OS: Acesso Negado!"));
    if (!cabecalhoAberto)
        return recusar(QStringLiteral("Não é possível concluir a OS no momento!"));
    return true;
}

QString FormatarCodigoProduto(const QString& codigo, int digitos)
{
    const QString texto = codigo.trimmed();
    if (texto.isEmpty())
        return texto;
    const bool comP = texto.startsWith(QLatin1Char('P'), Qt::CaseInsensitive);
    const int numero = StrToInt(comP ? texto.mid(1) : texto);
    const QString digitosTexto = QStringLiteral("%1").arg(numero, std::max(digitos, 0), 10, QLatin1Char('0'));
    return comP ? texto.left(1) + digitosTexto : digitosTexto;
}

QString NomeUsuario(TIBDatabase* database, TIBTransaction* transaction, const QVariant& codigo)
{
    if (VarIsNull(codigo) || VarIsClear(codigo))
        return QString();
    TIBSQL consulta(database, transaction);
    consulta.SetSQL(QStringLiteral("select anomeusuario from usuarios where acodusuario = :acodusuario"));
    consulta.ParamByName(QStringLiteral("acodusuario")).SetAsVariant(codigo);
    consulta.ExecQuery();
    return consulta.Eof() ? QString() : consulta.Fields()[0].AsString().trimmed();
}

QStringList TextosStatus(bool baixaNoCaixa)
{
    QStringList textos = {QStringLiteral("when 'A' then 'Pendente'"), QStringLiteral("when 'P' then 'Aprovado'"),
                          QStringLiteral("when 'C' then 'Cancelado'"), QStringLiteral("when 'Y' then 'Ag. Pgto Serviço'")};
    if (baixaNoCaixa)
        textos << QStringLiteral("when 'X' then 'Bx. no Caixa'");
    textos << QStringLiteral("when 'B' then 'Faturado'");
    return textos;
}

bool Perguntar(const QString& titulo, const QString& texto)
{
    TMessageRequest pergunta;
    pergunta.Title = titulo;
    pergunta.Text = texto;
    pergunta.Icon = QMessageBox::Question;
    pergunta.Buttons = QMessageBox::Yes | QMessageBox::No;
    pergunta.DefaultButton = QMessageBox::No;
    return ShowMessageBox(pergunta) == QMessageBox::Yes;
}

}  // namespace Edicoes
