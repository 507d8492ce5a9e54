/*
 * Supports the item grid and the stock-shortage handling of the quote and service-order form.
 * Three functions work on their arguments alone: one picks the colours of a grid row, one decides
 * whether a sale leaves too little stock, and one words the purchase-request offer. The controller
 * method at the end uses the last two: it filters out products that need no alert, reads the
 * quantity still pending, then either adds the product to a quotation or opens a request dialog.
 * The product photo look-up stands apart and queries the database itself.
 */
#include "orders/forms/CadOrcamentosItensExtras.h"

#include <cmath>

#include "core/bundle/Bundle.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/errors/Errors.h"
#include "orders/aprovacao/uSolicitacoesAprovacao.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalSeam.h"
#include "products/cotacoes/dmCotacao.h"
#include "products/pesquisa/ProductImageData.h"
#include "products/produtos/dmBaseProdutos.h"
#include "products/solicitacoes/dmSolicitacoesCompras.h"
#include "products/solicitacoes/fmCadSolicitacoesComprasSimplificado.h"
#include "products/solicitacoes/fmDlgEnviarItemSolicitacaoCompra.h"

// The item state decides first: "C" and "F" return fixed colours whatever the selection or the
// request. State "E" goes on to the request colours, except that a selected row without a request
// keeps Valid false and so the grid's own colours. An unselected row without a request does go on,
// but blank request states match nothing and it ends the same way.
TCorItemGrade CorItemGrade(const QString& status, bool selecionado, bool temSolicitacao, const QString& scStatus,
                           const QString& scStatusAprov)
{
    TCorItemGrade cor;
    const QString item = status.trimmed();
    if (item == QLatin1String("C"))
        return {true, QColor(255, 202, 202), false, false};
    if (item == QLatin1String("F"))
        return {true, QColor(255, 207, 159), false, false};
    if (item != QLatin1String("E") || (selecionado && !temSolicitacao))
        return cor;
    const QString pedido = scStatus.trimmed();
    const QString aprovacao = scStatusAprov.trimmed();
    // The request's state first; its approval, when refused or approved, paints over it.
    struct TCores {
        QColor aberto, processo, cancelado, finalizado;
    };
    // Both palettes are filled by position, so reordering the members of TCores means reordering
    // these lists too.
    const TCores porEstado = selecionado ? TCores{QColor(230, 230, 230), QColor(255, 159, 17), QColor(255, 91, 91),
                                                  QColor(67, 222, 71)}
                                         : TCores{QColor(Qt::white), QColor(255, 183, 74), QColor(255, 128, 128),
                                                  QColor(131, 233, 133)};
    const TCores aprovado = selecionado ? TCores{QColor(38, 146, 225), QColor(255, 146, 36), QColor(244, 96, 96),
                                                 QColor(48, 165, 109)}
                                        : TCores{QColor(70, 162, 230), QColor(255, 168, 81), QColor(244, 96, 96),
                                                 QColor(53, 181, 120)};
    // Fundo is written only for a known request state; on false the caller leaves Valid as it was.
    const auto escolher = [&pedido](const TCores& cores, QColor& fundo) {
        if (pedido == QLatin1String("A"))
            fundo = cores.aberto;
        else if (pedido == QLatin1String("P"))
            fundo = cores.processo;
        else if (pedido == QLatin1String("C"))
            fundo = cores.cancelado;
        else if (pedido == QLatin1String("F"))
            fundo = cores.finalizado;
        else
            return false;
        return true;
    };
    if (escolher(porEstado, cor.Fundo)) {
        cor.Valid = true;
        cor.Riscado = pedido == QLatin1String("A");
    }
    // A refusal replaces the whole result, so the strike-through of state "A" is dropped, and it
    // applies even when the request state is unknown.
    if (aprovacao == QLatin1String("R")) {
        cor = {true, QColor(244, 96, 96), false, true};
    } else if (aprovacao == QLatin1String("A")) {
        // Built aside so that an unknown request state leaves cor untouched. For an unselected row
        // with request "P" and approval "A", the first pass gives (255, 183, 74) and this one
        // replaces it with (255, 168, 81) and white bold text.
        TCorItemGrade aprovada;
        if (escolher(aprovado, aprovada.Fundo)) {
            aprovada.Valid = true;
            aprovada.NegritoBranco = pedido != QLatin1String("A");
            cor = aprovada;
        }
    }
    return cor;
}

// The tolerance absorbs floating-point noise at the limit. With 10 available, minimum 3 and
// reorder point 5, kind 1 stays quiet for a sale of 5 (5 left, not below 4.999) and alerts for 6.
// The other kinds alert from a sale of 7 on, as the 3 left already count as reaching the minimum.
bool AlertaFaltaEstoque(int tipoAlerta, double disponivel, double qtde, double estoqueMinimo, double pontoRessup)
{
    constexpr double kTolerancia = 0.001;
    const double restante = disponivel - qtde;
    if (tipoAlerta == 1)
        return restante < std::max(pontoRessup, estoqueMinimo) - kTolerancia;
    return restante <= estoqueMinimo + kTolerancia;
}

// A pending purchase takes precedence over empty stock, and the red alert goes with it. The
// singular wording covers 0.999 to 1.001; any other quantity above 0.001, even 0.5, takes the
// plural. With nothing pending and stock left, Mensagem stays empty and the caller passes no
// message on.
TOfertaSolicitacao MontarOfertaSolicitacao(double qtdePendente, const QString& unidade, const QString& previsao,
                                           double disponivel)
{
    TOfertaSolicitacao oferta;
    const QString quantidade = FormatFloat(QStringLiteral("0.###"), qtdePendente);
    if (std::fabs(qtdePendente - 1) <= 0.001) {
        oferta.AlertaVermelho = true;
        oferta.Mensagem = QStringLiteral("Atenção!\r\nJá existe %1 %2 comprada. (Previsão de entrega: %3)\r\n"
                                         "Deseja realizar uma solicitação de compra?")
                              .arg(quantidade, unidade, previsao);
    } else if (qtdePendente > 0.001) {
        oferta.AlertaVermelho = true;
        oferta.Mensagem = QStringLiteral("Atenção!\r\nJá existem %1 %2 compradas. (Previsão de entrega: %3)\r\n"
                                         "Deseja realizar uma solicitação de compra?")
                              .arg(quantidade, unidade, previsao);
    } else if (disponivel <= 0.001) {
        oferta.Mensagem = QStringLiteral("Atenção!\r\nNão há estoque disponível pra venda deste item.\r\n"
                                         "Deseja realizar uma solicitação de compra?");
    }
    return oferta;
}

// A blank code skips the query and ends in the same exception as a code not found in the current
// company, so a returned record always has its Codigo filled.
TProductImageData DadosFotoProduto(const QString& codigo)
{
    TProductImageData data;
    data.TipoIdentificacao = Config().GetCodIdentServidorFotos();
    if (!codigo.trimmed().isEmpty()) {
        TIBSQL consulta(Connection().Database1, Connection().IBTransaction1);
        consulta.SetSQL(QStringLiteral("select acodproduto, adescricao, areferencia, acodbarras, nprecovenda,"
                                       " aobservacao, product_id from produtos"
                                       " where acodproduto = :codigo and acodempresa = :empresa"));
        consulta.ParamByName(QStringLiteral("codigo")).SetAsString(codigo.trimmed());
        consulta.ParamByName(QStringLiteral("empresa")).SetAsVariant(GetCodEmpresaAtual());
        consulta.ExecQuery();
        if (!consulta.Eof()) {
            data.Codigo = consulta.FieldByName(QStringLiteral("ACODPRODUTO")).AsString();
            data.Descricao = consulta.FieldByName(QStringLiteral("ADESCRICAO")).AsString();
            data.Referencia = consulta.FieldByName(QStringLiteral("AREFERENCIA")).AsString();
            data.CodBarras = consulta.FieldByName(QStringLiteral("ACODBARRAS")).AsString();
            data.Preco = consulta.FieldByName(QStringLiteral("NPRECOVENDA")).AsDouble();
            data.Aplicacao = consulta.FieldByName(QStringLiteral("AOBSERVACAO")).AsString();
            data.ProductId = consulta.FieldByName(QStringLiteral("PRODUCT_ID")).AsString().trimmed();
        }
    }
    if (data.Codigo.isEmpty())
        throw ERecNotFoundError(QStringLiteral("Informe um item válido e tente novamente"));
    return data;
}

// Works on the product currently loaded in produtos. The quantity sold serves the shortage test
// alone; the request itself is always made for 1 unit.
void TCustomCadOrcamentosController::OfferSolicitacaoCompra(TBaseProdutos& produtos, double qtde)
{
    const int tipoAlerta = Config().GetTipoAlertaFaltaEstoque();
    const QString codigo = produtos.GetCodProduto().trimmed();
    // Kind 0 turns the alert off. Products that are not sellable or not under stock control, and
    // the wildcard product, are passed over before any request is looked up.
    if (tipoAlerta == 0 || !produtos.IsTipoVendavel() || !produtos.ControlaEstoque()
        || codigo == Config().GetProdutoCoringa().trimmed())
        return;
    const double minimo = produtos.GetEstoqueMin();
    // An open request already covers the product, and without a positive minimum stock no alert is
    // raised, even under kind 1 with a reorder point set.
    if (TSolicitacoesCompras::HasSolicitacaoAberta(codigo) || minimo <= 0)
        return;
    const double disponivel = produtos.GetEstoqueDisponivel();
    if (!AlertaFaltaEstoque(tipoAlerta, disponivel, qtde, minimo, produtos.GetPontoRessup()))
        return;

    double pendente = 0;
    QString previsao;
    ConsultarPrevisaoCompra(codigo, pendente, previsao);
    const TOfertaSolicitacao oferta = MontarOfertaSolicitacao(pendente, produtos.GetUnidade().trimmed(), previsao, disponivel);
    const QString solicitador = Pedido.FieldByName(QStringLiteral("NOME_VEND")).AsString();
    auto params = std::make_shared<TBundle>();
    params->SetBoolean(QStringLiteral("alerta_vermelho"), oferta.AlertaVermelho);
    if (!oferta.Mensagem.isEmpty())
        params->SetString(QStringLiteral("msg"), oferta.Mensagem);
    params->SetString(QStringLiteral("nome_solicitador"), solicitador);
    params->SetString(QStringLiteral("produto_codigo"), codigo);
    params->SetFloat(QStringLiteral("produto_qtde"), 1);

    // With a request already in process no second one is offered: the product goes straight into a
    // quotation if the configuration allows it, otherwise nothing happens. Neither way shows the
    // offer text prepared above.
    if (TSolicitacoesCompras::HasSolicitacaoEmProcesso(codigo)) {
        if (!Config().GetEnviarSolicCmpAutoCotacao())
            return;
        // A separate session keeps this write out of the form's own transaction. With nowait, a
        // record locked by another user raises an error at once instead of holding up the clerk.
        // The session is created outside the try, so a failure here reaches the caller.
        IConnectionSessionPtr sessao = Connection().NewSession(QStringLiteral("read_committed\nrec_version\nnowait"));
        try {
            sessao->StartTransaction();
            TSaveGuard guard(*sessao);
            TCotacao cotacao(nullptr, sessao->GetDatabase(), sessao->GetTransaction());
            cotacao.AddItemAuto(codigo, solicitador, QString(), 1);
            if (cotacao.GetStatus().trimmed() == QLatin1String("A"))
                cotacao.UpdateStatus(u'E');
            // Reached only when both the item and the status change went through. An Exception
            // raised earlier skips the commit and is shown as a message, not passed on, so the
            // caller carries on with the item.
            guard.Commit();
        } catch (const Exception& e) {
            TMessageRequest erro;
            erro.Title = QStringLiteral("Solicitação de compra");
            erro.Text = QStringLiteral("Não foi possível adicionar o item à cotação. Solicite ao comprador que adicione "
                                       "manualmente\r\nErro: %1")
                            .arg(e.Message());
            erro.Icon = QMessageBox::Critical;
            ShowMessageBox(erro);
        }
        return;
    }
    if (Config().GetModeloTelaSolicitacaoCompra() != 0)
        TfrmDlgEnviarItemSolicitacaoCompra::Execute(*params);
    else
        TfrmCadSolicitacoesComprasSimplificado::Execute(*params);
}
