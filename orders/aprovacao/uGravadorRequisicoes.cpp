#include "orders/aprovacao/uGravadorRequisicoes.h"

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/ConnectionSession.h"
#include "core/errors/Errors.h"
#include "core/numbering/Sequencias.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "products/solicitacoes/dmSolicitacoesCompras.h"

namespace {

const QString kSequencia = QStringLiteral("SOLICITACOES_COMPRAS");

// The register refuses a request whose user is unknown, inactive or not a user.
void ValidarUsuario(TIBSQL& consulta, const QVariant& usuario)
{
    if (VarIsClear(usuario))
        return;
    consulta.SetSQL(QStringLiteral("select acodusuario, inativo, tipo from usuarios where acodusuario = :acodusuario"));
    consulta.ParamByName(QStringLiteral("acodusuario")).SetAsVariant(usuario);
    consulta.ExecQuery();
    if (consulta.Eof())
        throw EValidationError(QStringLiteral("Usuário não cadastrado e/ou inválido."));
    if (consulta.Fields()[1].AsTrimString() == QLatin1String("T"))
        throw EValidationError(QStringLiteral("Usuário inativo. Escolha outro e tente novamente."));
    if (consulta.Fields()[2].AsTrimString() != QLatin1String("U"))
        throw EValidationError(
            QStringLiteral("O código informado não corresponde a um usuário. Verifique e tente novamente."));
    consulta.Close();
}

}  // namespace

TGravadorRequisicoes::TGravadorRequisicoes(IConnectionSession& sessao) : sessao_(sessao) {}

TGravadorRequisicoes::~TGravadorRequisicoes() = default;

void TGravadorRequisicoes::Preparar()
{
    empresa_ = GetCodEmpresaAtualText();
    usuario_ = GetCodUsuarioAtual();
    auto novo = [this] { return std::make_unique<TIBSQL>(sessao_.GetDatabase(), sessao_.GetTransaction()); };
    id_ = novo();
    ValidarUsuario(*id_, usuario_);
    id_->SetSQL(QStringLiteral("select gen_id(gen_solicitacoes_compras_id, 1) from rdb$database"));
    codigo_ = novo();
    codigo_->SetSQL(QStringLiteral("select valor from obter_valor_sequencia(:acodempresa, :nome, 1)"));
    insercao_ = novo();
    insercao_->SetSQL(QStringLiteral(
        "insert into solicitacoes_compras (id, codigo, acodempresa, descricao, dh_criacao, dh_necessidade, dh_limite,"
        " tipo, origem, status, status_aprov, observacoes, codigo_produto, referencia_produto, cod_barras_produto,"
        " descricao_produto, detalhes_produto, unidade_produto, qtde, pedido_id, usuario_id, nome_solicitador)"
        " values (:id, :codigo, :acodempresa, :descricao, :dh_criacao, :dh_necessidade, :dh_limite, :tipo, :origem,"
        " 'A', 'P', :observacoes, :codigo_produto, :referencia_produto, :cod_barras_produto, :descricao_produto,"
        " :detalhes_produto,"
        " :unidade_produto, :qtde, :pedido_id, :usuario_id, :nome_solicitador)"));
    historico_ = novo();
    historico_->SetSQL(QStringLiteral(
        "insert into solicitacoes_compras_hist (solicitacao_compra_id, dh_criacao, observacoes, status, usuario_id)"
        " values (:solicitacao_compra_id, :dh_criacao, :observacoes, 'A', :usuario_id)"));
}

int TGravadorRequisicoes::Gravar(const TNovaRequisicao& requisicao)
{
    if (!insercao_)
        Preparar();
    try {
        id_->ExecQuery();
        const int id = id_->Fields()[0].AsInteger();
        id_->Close();
        int codigo = 0;
        // The first request of the approval may have to create the company's counter; the others
        // bump the row this transaction already holds.
        if (codigo_->Prepared()) {
            codigo_->ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa_);
            codigo_->ParamByName(QStringLiteral("nome")).SetAsString(kSequencia);
            codigo_->ExecQuery();
            codigo = codigo_->Eof() ? 0 : codigo_->Fields()[0].AsInteger();
            codigo_->Close();
        } else {
            codigo = TSequencias(sessao_.GetDatabase(), sessao_.GetTransaction())
                         .NextValorSequencia(kSequencia, empresa_, 1);
            codigo_->Prepare();
        }

        const QDateTime agora = QDateTime::currentDateTime();
        TIBSQL& q = *insercao_;
        q.ParamByName(QStringLiteral("id")).SetAsInteger(id);
        q.ParamByName(QStringLiteral("codigo")).SetAsInteger(codigo);
        q.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa_);
        q.ParamByName(QStringLiteral("descricao")).SetAsString(requisicao.Descricao);
        q.ParamByName(QStringLiteral("dh_criacao")).SetAsDateTime(agora);
        q.ParamByName(QStringLiteral("dh_necessidade")).SetAsDateTime(requisicao.DhNecessidade);
        q.ParamByName(QStringLiteral("dh_limite")).SetAsDateTime(requisicao.DhLimite);
        q.ParamByName(QStringLiteral("tipo")).SetAsString(requisicao.Tipo);
        q.ParamByName(QStringLiteral("origem")).SetAsString(requisicao.Origem);
        // Notes and details go as the register writes them: empty, not missing.
        q.ParamByName(QStringLiteral("observacoes")).SetAsString(QString());
        q.ParamByName(QStringLiteral("detalhes_produto")).SetAsString(QString());
        q.ParamByName(QStringLiteral("codigo_produto")).SetAsString(requisicao.CodigoProduto);
        q.ParamByName(QStringLiteral("referencia_produto")).SetAsString(requisicao.ReferenciaProduto);
        q.ParamByName(QStringLiteral("cod_barras_produto")).SetAsString(requisicao.CodBarrasProduto);
        q.ParamByName(QStringLiteral("descricao_produto")).SetAsString(requisicao.DescricaoProduto);
        q.ParamByName(QStringLiteral("unidade_produto")).SetAsString(requisicao.UnidadeProduto);
        q.ParamByName(QStringLiteral("qtde")).SetAsDouble(requisicao.Qtde);
        q.ParamByName(QStringLiteral("pedido_id")).SetAsVariant(requisicao.PedidoId);
        q.ParamByName(QStringLiteral("usuario_id")).SetAsVariant(usuario_);
        q.ParamByName(QStringLiteral("nome_solicitador")).SetAsString(requisicao.NomeSolicitador);
        q.ExecQuery();

        TIBSQL& h = *historico_;
        h.ParamByName(QStringLiteral("solicitacao_compra_id")).SetAsInteger(id);
        h.ParamByName(QStringLiteral("dh_criacao")).SetAsDateTime(QDateTime::currentDateTime());
        h.ParamByName(QStringLiteral("observacoes"))
            .SetAsString(QStringLiteral("Solicitação criada. Tipo: %1\r\n").arg(TSolicitacoesCompras::DescTipo(requisicao.Tipo)));
        h.ParamByName(QStringLiteral("usuario_id")).SetAsVariant(usuario_);
        h.ExecQuery();
        return id;
    } catch (const EValidationError&) {
        throw;
    } catch (const Exception& erro) {
        // As the register reports a refused row.
        throw EValidationError(erro.Message().isEmpty() ? QStringLiteral("Não foi possível gravar a solicitação de compra")
                                                        : erro.Message());
    }
}
