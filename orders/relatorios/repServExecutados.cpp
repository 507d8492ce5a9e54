/*
 * Prints the items of service orders that are not cancelled, by plate, order and product kind,
 * with a sum for each level below the plate and a general total. The constructor builds the bands
 * around qryDados; Montar then writes the statement, sets the period caption and opens the query,
 * so it has to come before printing. During the run the headings zero SubTotal and TotalOS, the
 * detail band adds the item to all three sums, and the footers and summary read them. The sort in
 * MontarSelecao follows the nesting of the groups.
 */
#include "orders/relatorios/repServExecutados.h"

#include "core/connection/Connection.h"
#include "core/text/kwFunc.h"
#include "orders/relatorios/uResumoPedidos.h"
#include "platform/rtl/SysUtils.h"

using namespace ServicosExecutados;
using ResumoPedidos::Fonte;
using ResumoPedidos::Rotulo;

// The query works on the database and transaction that Connection() hands out and does not open
// its own.
TqrpServExecutados::TqrpServExecutados() : qryDados(Connection().GetDatabase(), Connection().GetTransaction())
{
    // The report walks the same query that the text controls and callbacks read, so they agree on
    // the current row.
    DataSet = &qryDados;
    ReportTitle = QStringLiteral("Relatório Executados no Período");
    ResumoPedidos::CriarCabecalho(*this, ReportTitle, QString());
    const double largura = ContentWidth();
    // Returns the control so that the numeric columns can add their alignment and mask afterwards.
    const auto texto = [this](TReportBand& banda, const QString& nome, const QString& campo, const QRectF& rect,
                              bool negrito) -> TReportDBText& {
        TReportDBText& t = banda.AddDBText(nome, &qryDados, campo, rect);
        t.Font = Fonte(Font, 7, negrito);
        return t;
    };

    // The groups are added from the outermost to the innermost: plate, order, kind. The sort keys
    // of MontarSelecao have to keep that sequence.
    TReportGroup& placa = AddGroup(QStringLiteral("qrgPlaca"), 5.5);
    placa.Expression = [this] { return QVariant(qryDados.FieldByName(QStringLiteral("PLACA")).AsString()); };
    Rotulo(placa, QStringLiteral("qrlPlaca"), QString(), QRectF(0, 0.5, largura, 4.5), true).OnPrint =
        [this](TReportText&, QString& value) {
            value = QStringLiteral("PLACA: %1 - %2   ANO: %3   MODELO: %4")
                        .arg(qryDados.FieldByName(QStringLiteral("PLACA")).AsString(),
                             qryDados.FieldByName(QStringLiteral("VEICULO_DESCR")).AsString(),
                             qryDados.FieldByName(QStringLiteral("ANO")).AsString(),
                             qryDados.FieldByName(QStringLiteral("MODELO")).AsString());
        };

    TReportGroup& pedido = AddGroup(QStringLiteral("qrgPedido"), 5);
    pedido.FieldName = QStringLiteral("ID");
    Rotulo(pedido, QStringLiteral("qrlPedido"), QString(), QRectF(4, 0.5, largura - 4, 4.5), true).OnPrint =
        [this](TReportText&, QString& value) {
            value = QStringLiteral("N° (OS): %1   CLIENTE : %2 %3   EMISSAO : %4")
                        .arg(ZeroPad(qryDados.FieldByName(QStringLiteral("NUMERO")).AsInteger(), 5),
                             ZeroPad(qryDados.FieldByName(QStringLiteral("CLIENTE_ID")).AsInteger(), 5),
                             qryDados.FieldByName(QStringLiteral("NOMECLIENTE")).AsString(),
                             qryDados.FieldByName(QStringLiteral("DATAEMISSAO")).AsDateTime().toString(
                                 QStringLiteral("dd/MM/yyyy")));
        };
    // TotalOS covers the whole order across its kinds, so it restarts here and not in the kind
    // heading. A reprinted heading continues the same order and has to leave the sum alone.
    pedido.BeforePrint = [this](TReportBand& band, bool&) {
        if (!band.Reprinting())
            TotalOS = 0;
    };

    TReportGroup& tipo = AddGroup(QStringLiteral("qrgTipo"), 5);
    tipo.FieldName = QStringLiteral("TIPOPRODUTO");
    Rotulo(tipo, QStringLiteral("qrlTipo"), QString(), QRectF(8, 0.5, 60, 4.5), true).OnPrint =
        [this](TReportText&, QString& value) {
            value = RotuloTipoProduto(qryDados.FieldByName(QStringLiteral("TIPOPRODUTO")).AsString());
        };
    Rotulo(tipo, QStringLiteral("qrlColCodigo"), QStringLiteral("CÓDIGO / DESCRIÇÃO"), QRectF(70, 0.5, 60, 4.5), true);
    Rotulo(tipo, QStringLiteral("qrlColQtde"), QStringLiteral("QTDE"), QRectF(131, 0.5, 14, 4.5), true, Qt::AlignRight);
    Rotulo(tipo, QStringLiteral("qrlColValor"), QStringLiteral("VALOR"), QRectF(146, 0.5, 20, 4.5), true, Qt::AlignRight);
    Rotulo(tipo, QStringLiteral("qrlColDesc"), QStringLiteral("DESC"), QRectF(167, 0.5, 14, 4.5), true, Qt::AlignRight);
    // Services worth 90 and 40 followed by a product worth 60 in one order give sub totals of 130
    // and 60 and an order total of 190.
    tipo.BeforePrint = [this](TReportBand& band, bool&) {
        if (!band.Reprinting())
            SubTotal = 0;
    };

    Detail().Height = 4.5;
    texto(Detail(), QStringLiteral("qrdbProduto"), QStringLiteral("PRODUTO_ID"), QRectF(8, 0, 22, 4.5), false);
    texto(Detail(), QStringLiteral("qrdbItem"), QStringLiteral("TEXTO_ITEM"), QRectF(31, 0, 99, 4.5), false);
    TReportDBText& qtde = texto(Detail(), QStringLiteral("qrdbQtde"), QStringLiteral("QTDE"), QRectF(131, 0, 14, 4.5), false);
    qtde.Alignment = Qt::AlignRight;
    qtde.Mask = QStringLiteral("###,##0.###");
    TReportDBText& valor =
        texto(Detail(), QStringLiteral("qrdbValor"), QStringLiteral("VALORUNIT"), QRectF(146, 0, 20, 4.5), false);
    valor.Alignment = Qt::AlignRight;
    valor.Mask = QString::fromLatin1(kMascaraValor);
    TReportDBText& desconto =
        texto(Detail(), QStringLiteral("qrdbDesc"), QStringLiteral("DESCONTO"), QRectF(167, 0, 14, 4.5), false);
    desconto.Alignment = Qt::AlignRight;
    desconto.Mask = QStringLiteral("##0.00");
    // Runs after the band so that a row that was not printed does not enter the sums.
    Detail().AfterPrint = [this](TReportBand&, bool printed) {
        if (!printed)
            return;
        // The item is valued once and the same number goes into the three sums, so kind, order and
        // general total cannot follow different formulas.
        const double v = ValorItem(qryDados.FieldByName(QStringLiteral("QTDE")).AsFloat(),
                                   qryDados.FieldByName(QStringLiteral("VALORUNIT")).AsFloat(),
                                   qryDados.FieldByName(QStringLiteral("DESCONTO")).AsFloat());
        SubTotal += v;
        TotalOS += v;
        TotalGeral += v;
    };

    // The pointer to member names which sum a footer shows; its value is read only when the footer
    // prints. The amount sits at 146 with width 20, the place of the VALOR column.
    const auto rodape = [this](TReportGroup& grupo, const QString& nome, const QString& rotulo, double TqrpServExecutados::*soma) {
        TReportBand& banda = AddGroupFooter(grupo, QStringLiteral("qrb") + nome, 5.5);
        Rotulo(banda, QStringLiteral("qrlRot") + nome, rotulo, QRectF(120, 0.5, 25, 4.5), true);
        Rotulo(banda, QStringLiteral("qrl") + nome, QString(), QRectF(146, 0.5, 20, 4.5), true, Qt::AlignRight).OnPrint =
            [this, soma](TReportText&, QString& value) { value = FormatFloat(QString::fromLatin1(kMascaraValor), this->*soma); };
    };
    rodape(tipo, QStringLiteral("SubTotal"), QStringLiteral("SUB TOTAL:"), &TqrpServExecutados::SubTotal);
    rodape(pedido, QStringLiteral("TotalOS"), QStringLiteral("TOTAL  (OS):"), &TqrpServExecutados::TotalOS);

    TReportBand& resumo = AddBand(TBandType::Summary, QStringLiteral("qrbTotalGeral"), 7);
    resumo.AddShape(QStringLiteral("qrsLinhaTotal"), TReportShape::Kind::HorLine, QRectF(0, 0, largura, 0.5));
    Rotulo(resumo, QStringLiteral("qrlRotTotalGeral"), QStringLiteral("TOTAL GERAL:"), QRectF(120, 1.5, 25, 4.5), true);
    Rotulo(resumo, QStringLiteral("qrlTotalGeral"), QString(), QRectF(146, 1.5, 20, 4.5), true, Qt::AlignRight).OnPrint =
        [this](TReportText&, QString& value) { value = FormatFloat(QString::fromLatin1(kMascaraValor), TotalGeral); };
}

void TqrpServExecutados::DoBeforePrint(bool& print)
{
    // TotalGeral has no heading that restarts it, so printing the same object twice depends on
    // this line to begin from 0 again.
    TotalOS = SubTotal = TotalGeral = 0;
    TReport::DoBeforePrint(print);
}

// Writes the whole statement into the query passed in and binds its values, but leaves opening it
// to the caller. The tests on customer and plate appear twice, once for the condition and once for
// the bind, and have to stay identical.
void TqrpServExecutados::MontarSelecao(TkwIBQuery& query, const TParametros& parametros)
{
    query.Close();
    // A blank description falls back to descr_servico: trim reduces the blanks to '', nullif turns
    // that into null and coalesce moves on to the next value. The remaining coalesce calls make a
    // missing quantity, price or discount 0, so the item can still be valued.
    query.SelectFields = QStringLiteral(
        "p.id, p.numero, p.dataemissao, p.cliente_id, p.nomecliente, p.placa, p.veiculo_descr, p.ano, p.modelo, "
        "i.produto_id, coalesce(nullif(trim(i.descricao), ''), i.descr_servico) as texto_item, i.descr_servico, "
        "coalesce(i.qtde, 0) as qtde, coalesce(i.valorunit, 0) as valorunit, "
        "coalesce(i.desconto, 0) as desconto, pr.tipoproduto");
    // The inner join leaves out orders that have no items. The blank before the closing quote
    // separates the join condition from the text of ProdutoDoItem, which has to supply the pr
    // alias used in the select list and the sort.
    query.Table = QStringLiteral("pedidos p join itemspedido i on i.pedido_id = p.id ")
                  + ServicosExecutados::ProdutoDoItem();
    query.Where.clear();
    ResumoPedidos::CondicoesComuns(query, QStringLiteral("p.dataemissao"));
    // These fixed codes are part of the text, while the customer and plate go through parameters.
    // An order with a null status is left out as well, since null <> 'C' is not true in SQL.
    query.Where << QStringLiteral("p.tipo = 'R'") << QStringLiteral("p.status <> 'C'");
    CondicaoTipoProduto(query, parametros.TipoProduto);
    CondicaoItem(query, parametros);
    if (parametros.Cliente != 0)
        query.Where << QStringLiteral("p.cliente_id = :cliente_id");
    // A plate made only of blanks counts as no filter. Otherwise the trimmed text is bound, so '
    // ABC ' searches for 'ABC'.
    if (!parametros.Placa.trimmed().isEmpty())
        query.Where << QStringLiteral("p.placa = :placa");
    // Crescente changes only the direction of the kind within an order; plate, date and number
    // ascend either way. With the plate first and the kind last, the rows of a plate stay together
    // and those of an order split by kind.
    query.OrderBy = parametros.Crescente ? QStringLiteral("p.placa, p.dataemissao, p.numero, pr.tipoproduto")
                                         : QStringLiteral("p.placa, p.dataemissao, p.numero, pr.tipoproduto desc");
    query.BuildSQL();
    ResumoPedidos::BindComuns(query, parametros.Inicio, parametros.Fim);
    BindItem(query, parametros);
    if (parametros.Cliente != 0)
        query.ParamByName(QStringLiteral("cliente_id")).SetAsVariant(parametros.Cliente);
    if (!parametros.Placa.trimmed().isEmpty())
        query.ParamByName(QStringLiteral("placa")).SetAsVariant(parametros.Placa.trimmed());
}

// The open comes last, when the parameters already have their values. The qrlPeriodo label is
// found by name and is not among the controls the constructor adds directly, so renaming it
// elsewhere breaks this call.
void TqrpServExecutados::Montar(const TParametros& parametros, const QString& periodo)
{
    MontarSelecao(qryDados, parametros);
    ControlAs<TReportLabel>(QStringLiteral("qrlPeriodo")).Caption = periodo;
    qryDados.Open();
}
