/*
 * Builds a landscape banded report of service order items, broken by technician, plate, product
 * kind and order, together with the SQL behind it. The constructor only lays out bands and
 * installs callbacks, which read the current row of qryDados when a band prints. Montar supplies
 * the parameters, captions and statement, so it has to run before printing. The running sums are
 * shared members: group headings zero all but the general one, the detail band adds to them after
 * printing an item, and the footers show them. The column aliases in MontarSelecao are the names
 * the callbacks look up, so both change together.
 */
#include "orders/relatorios/repServExecTecnico.h"

#include <QLocale>

#include "core/text/kwFunc.h"
#include "orders/relatorios/uResumoPedidos.h"
#include "platform/rtl/SysUtils.h"

using namespace ServicosExecutados;
using ResumoPedidos::Fonte;
using ResumoPedidos::Rotulo;

namespace {

// Used for the emission date and the period line, so both read day first. An invalid date becomes
// an empty string.
QString DataCurta(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

TqrServExec_Tecnico::TqrServExec_Tecnico()
{
    // The landscape setting goes before ContentWidth(), whose result sizes the plate line and the
    // rule above the general total.
    Orientation = QPageLayout::Landscape;
    const double largura = ContentWidth();
    // Looks the field up again at each call, so the callbacks that copy this lambda read the row
    // that is current while printing.
    const auto campo = [this](const char* nome) -> TField& { return qryDados.FieldByName(QLatin1String(nome)); };

    TReportGroup& tecnico = AddGroup(QStringLiteral("qrgTecnico"), 6);
    tecnico.FieldName = QStringLiteral("TECNICO_ID");
    tecnico.ReprintOnNewPage = true;
    // The word before the code depends on TipoTecnico, which Montar copies into Parametros. The
    // technician of the order and that of the item both print as TÉCNICO. A single arg() call
    // fills the three places in one pass, so a nickname that contains %1 is printed as it stands.
    Rotulo(tecnico, QStringLiteral("qrlTecnico"), QString(), QRectF(0, 0.5, 200, 5), true).OnPrint =
        [this, campo](TReportText&, QString& value) {
            value = QStringLiteral("%1: %2 - %3")
                        .arg(Parametros.TipoTecnico == TTipoTecnico::Recepcionista ? QStringLiteral("RECEPCIONISTA")
                                                                                    : QStringLiteral("TÉCNICO"),
                             ZeroPad(campo("TECNICO_ID").AsInteger(), 5), campo("TECNICO_APELIDO").AsString());
        };
    Rotulo(tecnico, QStringLiteral("qrlTecnicoEmissao"), QString(), QRectF(201, 0.5, 50, 5), true).OnPrint =
        [campo](TReportText&, QString& value) {
            value = QStringLiteral("DT. EMISSAO: ") + DataCurta(campo("DATAEMISSAO").AsDateTime().date());
        };
    // ReprintOnNewPage prints this heading again in the middle of a group. Zeroing then would lose
    // the items already added: with 130 on one page and 40 on the next, the footer would show 40
    // instead of 170.
    tecnico.BeforePrint = [this](TReportBand& band, bool&) {
        if (!band.Reprinting())
            TotalTecnico = 0;
    };

    TReportGroup& placa = AddGroup(QStringLiteral("qrgPlaca"), 5);
    // The plate is not a sort key of MontarSelecao, so this group heads a run of neighbouring rows
    // with the same plate, and one plate can head several runs.
    placa.Expression = [campo] { return QVariant(campo("PLACA").AsString()); };
    Rotulo(placa, QStringLiteral("qrlPlaca"), QString(), QRectF(4, 0.5, largura - 4, 4.5), true).OnPrint =
        [campo](TReportText&, QString& value) {
            value = QStringLiteral("PLACA: %1 - %2   ANO: %3   MODELO: %4")
                        .arg(campo("PLACA").AsString(), campo("VEICULO_DESCR").AsString(), campo("ANO").AsString(),
                             campo("MODELO").AsString());
        };

    TReportGroup& tipo = AddGroup(QStringLiteral("qrgTipo"), 10);
    tipo.FieldName = QStringLiteral("TIPOPRODUTO");
    Rotulo(tipo, QStringLiteral("qrlTipo"), QString(), QRectF(8, 0.5, 80, 4.5), true).OnPrint =
        [campo](TReportText&, QString& value) { value = RotuloTipoProduto(campo("TIPOPRODUTO").AsString()); };
    Rotulo(tipo, QStringLiteral("qrlColOS"), QStringLiteral("N° (OS)"), QRectF(8, 5.5, 20, 4.5), true);
    Rotulo(tipo, QStringLiteral("qrlColCliente"), QStringLiteral("CLIENTE"), QRectF(30, 5.5, 80, 4.5), true);
    // TotalOS restarts with the kind, not with the order. Two neighbouring orders of the same
    // plate and kind, worth 90 and 40, give sub totals of 90 and 40 and a TotalOS of 130.
    tipo.BeforePrint = [this](TReportBand& band, bool&) {
        if (!band.Reprinting())
            TotalOS = 0;
    };

    TReportGroup& pedido = AddGroup(QStringLiteral("qrgPedido"), 10);
    pedido.FieldName = QStringLiteral("ID");
    Rotulo(pedido, QStringLiteral("qrlPedido"), QString(), QRectF(8, 0.5, 150, 4.5), false).OnPrint =
        [campo](TReportText&, QString& value) {
            value = QStringLiteral("%1   %2 %3")
                        .arg(ZeroPad(campo("NUMERO").AsInteger(), 5), ZeroPad(campo("CLIENTE_ID").AsInteger(), 5),
                             campo("NOMECLIENTE").AsString());
        };
    Rotulo(pedido, QStringLiteral("qrlColProduto"), QStringLiteral("PRODUTO / SERVIÇO"), QRectF(30, 5.5, 60, 4.5), true);
    Rotulo(pedido, QStringLiteral("qrlColQtde"), QStringLiteral("QTDE"), QRectF(170, 5.5, 16, 4.5), true, Qt::AlignRight);
    Rotulo(pedido, QStringLiteral("qrlColValor"), QStringLiteral("VALOR"), QRectF(188, 5.5, 22, 4.5), true, Qt::AlignRight);
    Rotulo(pedido, QStringLiteral("qrlColDesc"), QStringLiteral("DESC"), QRectF(212, 5.5, 16, 4.5), true, Qt::AlignRight);
    pedido.BeforePrint = [this](TReportBand& band, bool&) {
        if (!band.Reprinting())
            SubTotal = 0;
    };

    Detail().Height = 4.5;
    // A mask marks a numeric column and also right-aligns it; nullptr leaves both settings alone.
    // The masked columns repeat the left edge and width of the QTDE, VALOR and DESC headings
    // above, so moving a column means changing both places.
    const auto texto = [this](const char* nome, const char* field, const QRectF& rect, const char* mascara) {
        TReportDBText& t = Detail().AddDBText(QLatin1String(nome), &qryDados, QLatin1String(field), rect);
        t.Font = Fonte(Font, 7, false);
        if (mascara) {
            t.Mask = QLatin1String(mascara);
            t.Alignment = Qt::AlignRight;
        }
    };
    texto("qrdbProduto", "PRODUTO_ID", QRectF(8, 0, 21, 4.5), nullptr);
    texto("qrdbItem", "TEXTO_ITEM", QRectF(30, 0, 138, 4.5), nullptr);
    texto("qrdbQtde", "QTDE", QRectF(170, 0, 16, 4.5), "###,##0.###");
    texto("qrdbValor", "VALORUNIT", QRectF(188, 0, 22, 4.5), kMascaraValor);
    texto("qrdbDesc", "DESCONTO", QRectF(212, 0, 16, 4.5), "##0.00");
    // Adding after the print keeps the sums equal to what is listed: a row whose band was not
    // printed is left out.
    Detail().AfterPrint = [this, campo](TReportBand&, bool printed) {
        if (!printed)
            return;
        const double v = ValorItem(campo("QTDE").AsFloat(), campo("VALORUNIT").AsFloat(), campo("DESCONTO").AsFloat());
        SubTotal += v;
        TotalOS += v;
        TotalTecnico += v;
        TotalGeral += v;
    };

    // Takes a pointer to member so that the footer reads the sum while printing. Passing the
    // number itself would freeze the 0 it holds during construction.
    const auto rodape = [this](TReportGroup& grupo, const QString& nome, const QString& rotulo,
                               double TqrServExec_Tecnico::*soma) {
        TReportBand& banda = AddGroupFooter(grupo, QStringLiteral("qrb") + nome, 5.5);
        Rotulo(banda, QStringLiteral("qrlRot") + nome, rotulo, QRectF(160, 0.5, 27, 4.5), true);
        Rotulo(banda, QStringLiteral("qrl") + nome, QString(), QRectF(188, 0.5, 22, 4.5), true, Qt::AlignRight).OnPrint =
            [this, soma](TReportText&, QString& value) {
                value = FormatFloat(QString::fromLatin1(kMascaraValor), this->*soma);
            };
    };
    rodape(pedido, QStringLiteral("SubTotal"), QStringLiteral("SUB TOTAL:"), &TqrServExec_Tecnico::SubTotal);
    rodape(tipo, QStringLiteral("TotalOS"), QStringLiteral("TOTAL   (OS):"), &TqrServExec_Tecnico::TotalOS);
    rodape(tecnico, QStringLiteral("TotalTecnico"), QStringLiteral("TOTAL TÉCNICO:"), &TqrServExec_Tecnico::TotalTecnico);

    TReportBand& resumo = AddBand(TBandType::Summary, QStringLiteral("qrbTotalGeral"), 7);
    resumo.AddShape(QStringLiteral("qrsLinhaTotal"), TReportShape::Kind::HorLine, QRectF(0, 0, largura, 0.5));
    Rotulo(resumo, QStringLiteral("qrlRotTotalGeral"), QStringLiteral("TOTAL GERAL:"), QRectF(160, 1.5, 27, 4.5), true);
    Rotulo(resumo, QStringLiteral("qrlTotalGeral"), QString(), QRectF(188, 1.5, 22, 4.5), true, Qt::AlignRight).OnPrint =
        [this](TReportText&, QString& value) { value = FormatFloat(QString::fromLatin1(kMascaraValor), TotalGeral); };
}

void TqrServExec_Tecnico::qrGenericoBeforePrint(bool& printReport)
{
    // No group heading zeroes TotalGeral, so without this line a second run of the same object
    // would add to the sum of the first.
    TotalTecnico = TotalOS = SubTotal = TotalGeral = 0;
    TqrGenHeader::qrGenericoBeforePrint(printReport);
}

// Works only on the query it is given, so the statement can be built without a report object.
// Conditions come first, then BuildSQL, then the values. An optional condition and its bind repeat
// the same test, so that no placeholder is left without a value and no value without its
// placeholder.
void TqrServExec_Tecnico::MontarSelecao(TkwIBQuery& query, const TParametros& parametros)
{
    // The chosen column serves as TECNICO_ID, as the filter and as the first sort key. A new
    // TTipoTecnico value needs its own case here: without one both strings stay empty and the
    // select list is invalid SQL.
    QString id, apelido;
    switch (parametros.TipoTecnico) {
    case TTipoTecnico::Pedido: id = QStringLiteral("p.mecanico_id"); apelido = QStringLiteral("mo.aapelido"); break;
    case TTipoTecnico::Item: id = QStringLiteral("i.mecanico_id"); apelido = QStringLiteral("mi.aapelido"); break;
    case TTipoTecnico::Recepcionista: id = QStringLiteral("p.vendedor_id"); apelido = QStringLiteral("v.aapelido"); break;
    }
    query.Close();
    query.SelectFields = QStringLiteral(
        "p.id, p.numero, p.dataemissao, p.cliente_id, p.nomecliente, p.placa, p.veiculo_descr, p.ano, p.modelo, "
        "i.produto_id, coalesce(nullif(trim(i.descricao), ''), i.descr_servico) as texto_item, i.descr_servico, "
        "coalesce(i.qtde, 0) as qtde, coalesce(i.valorunit, 0) as valorunit, "
        "coalesce(i.desconto, 0) as desconto, pr.tipoproduto, %1 as tecnico_id, %2 as tecnico_apelido")
                              .arg(id, apelido);
    // The people are outer joins: every item stays listed.
    query.Table = QStringLiteral(
        "pedidos p join itemspedido i on i.pedido_id = p.id ")
        + ServicosExecutados::ProdutoDoItem() + QStringLiteral(" "
        "left join mecanicos mo on mo.acodmecanico = p.mecanico_id "
        "left join mecanicos mi on mi.acodmecanico = i.mecanico_id "
        "left join vendedores v on v.acodvendedor = p.vendedor_id");
    query.Where.clear();
    // The false passed here is repeated in the BindComuns call below; change the two together.
    ResumoPedidos::CondicoesComuns(query, QStringLiteral("p.dataemissao"), false);
    query.Where << QStringLiteral("p.tipo = 'R'") << QStringLiteral("p.status <> 'C'");
    CondicaoTipoProduto(query, parametros.TipoProduto);
    CondicaoItem(query, parametros);
    if (parametros.Cliente != 0)
        query.Where << QStringLiteral("p.cliente_id = :cliente_id");
    // Zero or a negative code lists everybody, including items with no technician. A positive code
    // drops those, because a null column never equals the parameter.
    if (parametros.Tecnico > 0)
        query.Where << id + QStringLiteral(" = :tecnico");
    // The technician has to lead the sort because qrgTecnico breaks when TECNICO_ID changes. The
    // descending kind puts '3' before '1' within an order.
    query.OrderBy = id + QStringLiteral(", p.dataemissao, p.numero, pr.tipoproduto desc");
    query.BuildSQL();
    ResumoPedidos::BindComuns(query, parametros.Inicio, parametros.Fim, false);
    BindItem(query, parametros);
    if (parametros.Cliente != 0)
        query.ParamByName(QStringLiteral("cliente_id")).SetAsVariant(parametros.Cliente);
    if (parametros.Tecnico > 0)
        query.ParamByName(QStringLiteral("tecnico")).SetAsVariant(parametros.Tecnico);
}

void TqrServExec_Tecnico::Montar(const TParametros& parametros)
{
    // Kept because the technician heading asks for TipoTecnico while printing, after this call has
    // returned.
    Parametros = parametros;
    Titulo = parametros.Titulo;
    ReportTitle = parametros.Titulo;
    qrlPeriodo->Caption = QStringLiteral("Período de: %1 a %2").arg(DataCurta(parametros.Inicio), DataCurta(parametros.Fim));
    MontarSelecao(qryDados, parametros);
}
