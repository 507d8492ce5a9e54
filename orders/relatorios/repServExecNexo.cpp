/*
 * Prints order items grouped by emission day, client and kind of product, with a sub-total per
 * client and a running total at the end of each day. Montar fills in the titles and period and has
 * MontarSelecao build the query, which has to happen before printing. Its sort order follows the
 * nesting of the groups; changing one without the other would split them. During printing, each
 * printed line feeds SubTotal and Acumulado, which the footers then show.
 */
#include "orders/relatorios/repServExecNexo.h"

#include "core/text/kwFunc.h"
#include "orders/relatorios/uResumoPedidos.h"
#include "platform/rtl/SysUtils.h"

using namespace ServicosExecutados;
using ResumoPedidos::Fonte;
using ResumoPedidos::Rotulo;

TqrServicosExecutados_Nexo::TqrServicosExecutados_Nexo()
{
    const double largura = ContentWidth();
    // Handlers copy this small lambda, since they run long after the constructor has ended; each
    // call reads the row that is current at that moment.
    const auto campo = [this](const char* nome) -> TField& { return qryDados.FieldByName(QLatin1String(nome)); };

    TReportGroup& dia = AddGroup(QStringLiteral("qrgDia"), 5.5);
    // This is the emission time cast to a date, so orders issued at 09:00 and 15:00 share one
    // group, which DATAEMISSAO would split.
    dia.FieldName = QStringLiteral("DIA_EMISSAO");
    Rotulo(dia, QStringLiteral("qrlDia"), QString(), QRectF(0, 0.5, largura, 4.5), true).OnPrint =
        [campo](TReportText&, QString& value) {
            value = QStringLiteral("DATA EMISSAO: - ") +
                    campo("DIA_EMISSAO").AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
        };

    TReportGroup& cliente = AddGroup(QStringLiteral("qrgCliente"), 10);
    // Breaking on the id keeps two clients of the same name apart; the query sorts by name and
    // then by id for this.
    cliente.FieldName = QStringLiteral("CLIENTE_ID");
    Rotulo(cliente, QStringLiteral("qrlCliente"), QString(), QRectF(4, 0.5, largura - 4, 4.5), true).OnPrint =
        [campo](TReportText&, QString& value) {
            // Passing both values to one arg call fills them in a single pass, so a %1 inside a
            // client's name is not taken for a placeholder.
            value = QStringLiteral("CLIENTE: - %1 %2")
                        .arg(ZeroPad(campo("CLIENTE_ID").AsInteger(), 5), campo("NOMECLIENTE").AsString());
        };
    Rotulo(cliente, QStringLiteral("qrlColOS"), QStringLiteral("N° OS"), QRectF(4, 5.5, 14, 4.5), true);
    Rotulo(cliente, QStringLiteral("qrlColItem"), QStringLiteral("ITEM"), QRectF(19, 5.5, 100, 4.5), true);
    Rotulo(cliente, QStringLiteral("qrlColQtde"), QStringLiteral("QTDE"), QRectF(130, 5.5, 14, 4.5), true, Qt::AlignRight);
    Rotulo(cliente, QStringLiteral("qrlColValor"), QStringLiteral("VALOR"), QRectF(145, 5.5, 20, 4.5), true, Qt::AlignRight);
    Rotulo(cliente, QStringLiteral("qrlColDesc"), QStringLiteral("DESC"), QRectF(166, 5.5, 14, 4.5), true, Qt::AlignRight);
    cliente.BeforePrint = [this](TReportBand& band, bool&) {
        if (!band.Reprinting())
            SubTotal = 0;
    };

    TReportGroup& tipo = AddGroup(QStringLiteral("qrgTipo"), 5);
    tipo.FieldName = QStringLiteral("TIPOPRODUTO");
    Rotulo(tipo, QStringLiteral("qrlTipo"), QString(), QRectF(8, 0.5, 80, 4.5), true).OnPrint =
        [campo](TReportText&, QString& value) { value = RotuloTipoProduto(campo("TIPOPRODUTO").AsString(), true); };

    Detail().Height = 4.5;
    // A mask marks a numeric column and also aligns it right; nullptr leaves plain text on the
    // left. The pointer returned lets the caller attach a handler.
    const auto texto = [this](const char* nome, const char* field, const QRectF& rect, const char* mascara) {
        TReportDBText& t = Detail().AddDBText(QLatin1String(nome), &qryDados, QLatin1String(field), rect);
        t.Font = Fonte(Font, 7, false);
        if (mascara) {
            t.Mask = QLatin1String(mascara);
            t.Alignment = Qt::AlignRight;
        }
        return &t;
    };
    texto("qrdbNumero", "NUMERO", QRectF(4, 0, 14, 4.5), nullptr)->OnPrint = [](TReportText&, QString& value) {
        value = ResumoPedidos::NumeroPedido(value);
    };
    texto("qrdbProduto", "PRODUTO_ID", QRectF(19, 0, 20, 4.5), nullptr);
    texto("qrdbItem", "DESCR_SERVICO", QRectF(40, 0, 89, 4.5), nullptr);
    texto("qrdbQtde", "QTDE", QRectF(130, 0, 14, 4.5), "###,##0.###");
    texto("qrdbValor", "VALORUNIT", QRectF(145, 0, 20, 4.5), kMascaraValor);
    texto("qrdbDesc", "DESCONTO", QRectF(166, 0, 14, 4.5), "##0.00");
    // The VALOR column shows the unit price, while the sums take the amount ValorItem works out
    // from quantity, price and discount. The column therefore need not add up to the sub-total.
    Detail().AfterPrint = [this, campo](TReportBand&, bool printed) {
        if (!printed)
            return;
        const double v = ValorItem(campo("QTDE").AsFloat(), campo("VALORUNIT").AsFloat(), campo("DESCONTO").AsFloat());
        SubTotal += v;
        Acumulado += v;
    };

    TReportBand& rodapeCliente = AddGroupFooter(cliente, QStringLiteral("qrbSubTotal"), 5.5);
    Rotulo(rodapeCliente, QStringLiteral("qrlRotSubTotal"), QStringLiteral("SUB TOTAL:"), QRectF(118, 0.5, 26, 4.5), true);
    Rotulo(rodapeCliente, QStringLiteral("qrlSubTotal"), QString(), QRectF(145, 0.5, 20, 4.5), true, Qt::AlignRight)
        .OnPrint = [this](TReportText&, QString& value) {
        value = FormatFloat(QString::fromLatin1(kMascaraValor), SubTotal);
    };
    TReportBand& rodapeDia = AddGroupFooter(dia, QStringLiteral("qrbTotalDia"), 6);
    Rotulo(rodapeDia, QStringLiteral("qrlRotTotal"), QStringLiteral("TOTAL:"), QRectF(118, 0.5, 26, 4.5), true);
    // Acumulado is not cleared between days: with 100 on the first day and 50 on the second, the
    // footers show 100,00 and then 150,00.
    Rotulo(rodapeDia, QStringLiteral("qrlTotal"), QString(), QRectF(145, 0.5, 20, 4.5), true, Qt::AlignRight).OnPrint =
        [this](TReportText&, QString& value) { value = FormatFloat(QString::fromLatin1(kMascaraValor), Acumulado); };
}

void TqrServicosExecutados_Nexo::qrGenericoBeforePrint(bool& printReport)
{
    // Cleared at the start of each run, so preparing the same report twice does not carry the
    // first run's total into the second.
    SubTotal = Acumulado = 0;
    TqrGenHeader::qrGenericoBeforePrint(printReport);
}

void TqrServicosExecutados_Nexo::MontarSelecao(TkwIBQuery& query, const TParametros& parametros)
{
    query.Close();
    // Null quantities, prices and discounts become 0, so the sums get a number from each row.
    query.SelectFields = QStringLiteral(
        "p.id, p.numero, p.status, cast(p.dataemissao as date) as dia_emissao, p.dataemissao, p.cliente_id, "
        "p.nomecliente, i.produto_id, i.descr_servico, coalesce(i.qtde, 0) as qtde, "
        "coalesce(i.valorunit, 0) as valorunit, coalesce(i.desconto, 0) as desconto, pr.tipoproduto");
    query.Table = QStringLiteral("pedidos p join itemspedido i on i.pedido_id = p.id ")
                  + ServicosExecutados::ProdutoDoItem();
    // Conditions are appended below, so those of an earlier selection on the same query would
    // otherwise remain in force.
    query.Where.clear();
    // Cancelled orders are listed too.
    ResumoPedidos::CondicoesComuns(query, QStringLiteral("p.dataemissao"), false);
    query.Where << QStringLiteral("p.tipo = 'R'");
    CondicaoTipoProduto(query, parametros.TipoProduto);
    // An item of blanks counts as no filter. The same flag guards the binding further down,
    // because the parameter exists only when its condition was added.
    const bool porItem = !parametros.Item.trimmed().isEmpty();
    if (porItem)
        query.Where << QStringLiteral("pr.acodproduto = :item");
    if (parametros.Cliente != 0)
        query.Where << QStringLiteral("p.cliente_id = :cliente_id");
    // The filter is on the item's mechanic, not on the order: of an order shared by two mechanics,
    // just the chosen one's items are listed. Zero or a negative number lists them all.
    if (parametros.Tecnico > 0)
        query.Where << QStringLiteral("i.mecanico_id = :tecnico");
    // Each day heads one group: its clients in order inside it.
    query.OrderBy = QStringLiteral("dia_emissao, p.nomecliente, p.cliente_id, pr.tipoproduto desc, p.numero");
    // Has to come after the clauses are complete and before the bindings, which look up parameters
    // in the finished SQL.
    query.BuildSQL();
    ResumoPedidos::BindComuns(query, parametros.Inicio, parametros.Fim, false);
    if (porItem)
        query.ParamByName(QStringLiteral("item")).SetAsVariant(parametros.Item.trimmed());
    if (parametros.Cliente != 0)
        query.ParamByName(QStringLiteral("cliente_id")).SetAsVariant(parametros.Cliente);
    if (parametros.Tecnico > 0)
        query.ParamByName(QStringLiteral("tecnico")).SetAsVariant(parametros.Tecnico);
}

// Prepares the texts and the selection without opening the query.
void TqrServicosExecutados_Nexo::Montar(const TParametros& parametros)
{
    Titulo = parametros.Titulo;
    ReportTitle = parametros.Titulo;
    qrlPeriodo->Caption = QStringLiteral("Período de: %1 a %2")
                              .arg(parametros.Inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                   parametros.Fim.toString(QStringLiteral("dd/MM/yyyy")));
    MontarSelecao(qryDados, parametros);
}
