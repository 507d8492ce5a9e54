#include "orders/edicoes/CadOrcamentosMarvesa.h"

#include <QDateTime>
#include <QScopeGuard>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/errors/Errors.h"
#include "core/permissions/Permissoes.h"
#include "orders/edicoes/EdicoesOS.h"
#include "orders/forms/CadOrcamentosCabecalho.h"
#include "platform/data/Field.h"
#include "platform/data/SQLResolver.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Variants.h"
#include "registers/clientes/dmClientes.h"
#include "shell/users/dmUsuarios.h"

QString TCadOrcamentosMarvesaController::FormatarCodigoProduto(const QString& codigo) const
{
    return Edicoes::FormatarCodigoProduto(codigo, Config().GetQtdeDigCodProduto());
}

bool TCadOrcamentosMarvesaController::QuerAvisoEmail(bool notaFiscal)
{
    if (!notaFiscal || !Pedido.Active())
        return false;
    const QVariant codigo = Pedido.FieldByName(QStringLiteral("CLIENTE_ID")).Value();
    if (VarIsNull(codigo) || VarIsClear(codigo) || !Clientes().OpenByKey(codigo))
        return false;
    return Clientes().GetEmailNfe().trimmed().isEmpty();
}

TCadOSMarvesaController::TCadOSMarvesaController() = default;
TCadOSMarvesaController::~TCadOSMarvesaController() = default;

void TCadOSMarvesaController::CheckBeforeSave()
{
    TCadOSPolicy::CheckBeforeSave();
    const TField& emissao = Pedido.FieldByName(QStringLiteral("DATAEMISSAO"));
    if (VarIsNull(emissao.Value()) || VarIsClear(emissao.Value()) || emissao.AsString().trimmed().isEmpty())
        throw EValidationError(QStringLiteral("Erro: Data de Emissão não informada ou é inválida."));
    const bool semOdometro = UsuariosAssigned() && Usuarios().Permissoes().CanAcessar(QStringLiteral("PERM_OS_SEM_ODO"));
    if (Pedido.FieldByName(QStringLiteral("ODOMETRO")).AsString().trimmed().isEmpty() && !semOdometro)
        throw EValidationError(QStringLiteral("Erro: Odômetro não informado ou é inválido."));
    Cabecalho().CheckMecanico(Pedido.FieldByName(QStringLiteral("MECANICO_ID")).AsInteger());
}

bool TCadOSMarvesaController::SavePedido()
{
    if (!Edicoes::Perguntar(QStringLiteral("Salvar Ordem de Serviço"), QStringLiteral("Confirma a gravação da Ordem de Serviço?")))
        return false;
    numeroGravando_ = QVariant();
    momentoGravando_ = QDateTime::currentDateTime();
    const auto fim = qScopeGuard([this] { momentoGravando_ = QDateTime(); });
    return TCadOSPolicy::SavePedido();
}

bool TCadOSMarvesaController::CheckEstoqueItem(TBaseProdutos& produtos, bool qtdeInalterada)
{
    return Edicoes::CheckEstoqueItem(Items, produtos, qtdeInalterada);
}

void TCadOSMarvesaController::Aprovar(const QString& numeroDigitado)
{
    if (Edicoes::PodeConcluir(CabecalhoAberto(), true))
        TCadOSPolicy::Aprovar(numeroDigitado);
}

void TCadOSMarvesaController::dspDadosBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind)
{
    TCadOSPolicy::dspDadosBeforeUpdateRecord(source, delta, kind);
    if (&delta == &Pedido) {
        // A new order's number was drawn just now; a stored one keeps its own.
        const QVariant novo = delta.FieldByName(QStringLiteral("NUMERO")).NewValue();
        numeroGravando_ = VarIsClear(novo) ? delta.FieldByName(QStringLiteral("NUMERO")).OldValue() : novo;
        return;
    }
    if (&delta == &Items)
        RegistrarMovimento(delta, kind);
}

void TCadOSMarvesaController::RegistrarMovimento(TClientDataSet& item, TUpdateKind kind)
{
    const auto novo = [&item](const char* campo) { return item.FieldByName(QLatin1String(campo)).NewValue(); };
    const auto antigo = [&item](const char* campo) { return item.FieldByName(QLatin1String(campo)).OldValue(); };
    QString tipo;
    double qtde = 0;
    QVariant valor;
    QVariant produto;
    if (kind == TUpdateKind::ukInsert) {
        tipo = QStringLiteral("S");
        qtde = item.FieldByName(QStringLiteral("QTDE")).AsFloat();
        valor = item.FieldByName(QStringLiteral("VALORUNIT")).Value();
        produto = item.FieldByName(QStringLiteral("PRODUTO_ID")).Value();
    } else if (kind == TUpdateKind::ukDelete) {
        tipo = QStringLiteral("E");
        qtde = antigo("QTDE").toDouble();
        valor = antigo("VALORUNIT");
        produto = antigo("PRODUTO_ID");
    } else {
        const TField& preco = item.FieldByName(QStringLiteral("VALORUNIT"));
        valor = TSQLResolver::FieldChanged(preco) && novo("VALORUNIT").toDouble() != 0 ? novo("VALORUNIT") : antigo("VALORUNIT");
        produto = antigo("PRODUTO_ID");
        const TField& quantidade = item.FieldByName(QStringLiteral("QTDE"));
        const double lida = antigo("QTDE").toDouble();
        if (!TSQLResolver::FieldChanged(quantidade)) {
            tipo = QStringLiteral("S");
        } else {
            const double nova = novo("QTDE").toDouble();
            if (nova > lida) {
                tipo = QStringLiteral("S");
                qtde = nova - lida;
            } else if (nova < lida) {
                tipo = QStringLiteral("E");
                qtde = lida - nova;
            } else {
                return;
            }
        }
    }
    if (!movimento_) {
        movimento_ = std::make_unique<TIBSQL>(Database(), Transaction());
        movimento_->SetSQL(QStringLiteral(
            "insert into mov_itens_os (COD_OS, ACODPRODUTO, DALTERACAO, TIPO, NQTDE, NVALOR, USUARIO_ID) "
            "values (:COD_OS, :ACODPRODUTO, :DALTERACAO, :TIPO, :NQTDE, :NVALOR, :USUARIO_ID)"));
    }
    const QVariant numero = VarIsClear(numeroGravando_) ? Pedido.FieldByName(QStringLiteral("NUMERO")).Value() : numeroGravando_;
    movimento_->ParamByName(QStringLiteral("COD_OS")).SetAsVariant(numero);
    movimento_->ParamByName(QStringLiteral("ACODPRODUTO")).SetAsVariant(produto);
    const QDateTime momento = momentoGravando_.isValid() ? momentoGravando_ : QDateTime::currentDateTime();
    movimento_->ParamByName(QStringLiteral("DALTERACAO")).SetAsDateTime(momento);
    movimento_->ParamByName(QStringLiteral("TIPO")).SetAsString(tipo);
    movimento_->ParamByName(QStringLiteral("NQTDE")).SetAsDouble(qtde);
    movimento_->ParamByName(QStringLiteral("NVALOR")).SetAsVariant(valor);
    movimento_->ParamByName(QStringLiteral("USUARIO_ID")).SetAsVariant(GetCodUsuarioAtual());
    movimento_->ExecQuery();
}

QStringList TCadOSMarvesaController::GetTextosStatus() const
{
    return Edicoes::TextosStatus(false);
}
