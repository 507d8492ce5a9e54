/*
 * Prints the requisition sheet of one order. Visualizar is the way in: it builds the report, hands
 * it the order, the mode and the product code, and opens the preview. The constructor only lays
 * out the bands and ties their columns to qryDados and qryItems. Before printing,
 * qrGenericoBeforePrint picks one of two item queries by mode, runs it and adds up the value that
 * the summary band shows. Both queries return the same column names, which lets one layout serve
 * both modes.
 */
#include "orders/aprovacao/repRequisicaoEmerg.h"

#include <QFont>
#include <QRectF>
#include <cmath>

#include "core/connection/Connection.h"
#include "platform/rtl/SysUtils.h"
#include "reports/base/UtilitariosImpressao.h"
#include "reports/engine/ReportBand.h"
#include "reports/engine/ReportControls.h"
#include "reports/engine/ReportPage.h"

namespace {

// The layout is written in pixels, while the bands and controls take millimetres.
QRectF Px(double left, double top, double width, double height)
{
    return QRectF(PxToMm(left), PxToMm(top), PxToMm(width), PxToMm(height));
}

// The font comes in by value, so the report's own Font is not changed.
QFont Fonte(QFont font, double pontos, bool negrito)
{
    font.setPointSizeF(pontos);
    font.setBold(negrito);
    return font;
}

// Products whose own description the item replaces: the shop's free-text codes.
bool CodigoLivre(const QString& codigo)
{
    // Read as a number so that "99" and "000099" both match. Text that is not a number gives 0 and
    // counts as an ordinary product.
    const qint64 c = codigo.trimmed().toLongLong();
    return c == 99 || c == 88;
}

// With 2 in stock and a line asking for 5 at 10.00 without discount, QTDE_COMPRA is -3 and TOTAL
// is -30.00; both stay negative here, and the sign is dropped when they are printed. A product
// whose stock is null fails the comparison and is left out. The left join keeps lines that have no
// mechanic.
const QString kItensFalta = QStringLiteral(
    "select I.PRODUTO_ID, I.DESCONTO, I.VALORUNIT, I.QTDE,\n"
    "(I.VALORUNIT * (P.NESTOQATUAL -  I.QTDE) * (1 - I.DESCONTO/100)) AS TOTAL,\n"
    "P.ADESCRICAO, P.AUNIDADE, P.TIPOPRODUTO, P.GARANTIA, P.AREFERENCIA, P.ALOCALIZACAO, M.ANOME NM_MECANICO,\n"
    "P.NESTOQATUAL,  P.NESTOQATUAL -  I.QTDE AS QTDE_COMPRA, I.DESCRICAO\n"
    "from ITEMSPEDIDO I\n"
    "INNER JOIN PEDIDOS O ON (O.ID = I.PEDIDO_ID)\n"
    "INNER JOIN PRODUTOS P ON (I.PRODUTO_ID = P.ACODPRODUTO AND P.ACODEMPRESA = O.ACODEMPRESA)\n"
    "LEFT JOIN MECANICOS M ON (M.ACODMECANICO = I.MECANICO_ID)\n"
    "where PEDIDO_ID = :PEDIDO_ID AND P.TIPOPRODUTO IN ('1', '8') AND (P.NESTOQATUAL -  I.QTDE) < 0\n"
    "ORDER BY P.TIPOPRODUTO");

// Takes the full quantity of the line and filters by neither stock nor product type, so a service
// or a part in stock is printed too. Keep its column names equal to those of kItensFalta: the
// bands and print handlers read them by name.
const QString kItemUnico = QStringLiteral(
    "select i.produto_id, i.desconto, i.valorunit, i.qtde,\n"
    "(i.valorunit * i.qtde * (1 - i.desconto/100)) as total,\n"
    "p.adescricao, p.aunidade, p.tipoproduto, p.garantia, p.areferencia, p.alocalizacao, m.anome nm_mecanico,\n"
    "p.nestoqatual,  i.qtde as qtde_compra, i.descricao\n"
    "from itemspedido i\n"
    "inner join pedidos o on (o.id = i.pedido_id)\n"
    "inner join produtos p on (i.produto_id = p.acodproduto and p.acodempresa = o.acodempresa)\n"
    "left join mecanicos m on (m.acodmecanico = i.mecanico_id)\n"
    "where pedido_id = :pedido_id and produto_id = :acodprod\n"
    "order by p.tipoproduto");

}  // namespace

// Reads no order data; qryDados only receives its SQL. The field bindings and several print
// handlers keep pointers to this object and its queries, so a built report must not be copied or
// moved.
TqrRequisicaoEmerg::TqrRequisicaoEmerg() : qryItems(Connection().GetDatabase(), Connection().GetTransaction())
{
    qrlTitulo->Caption = QStringLiteral("REQUISIÇÃO/COMPRA  DE  PECAS  REF  OS  No:");
    Titulo = qrlTitulo->Caption;
    ReportTitle = QStringLiteral("Requisição Emergencial");
    qryItems.Name = QStringLiteral("qryItems");
    qryDados.SetSQL(QStringLiteral(
        "SELECT P.*, C.ANOME, T.ADESCRICAO, F.AFANTASIA, C.AENDERECO, C.ACIDADE, C.ABAIRRO, C.AUF, C.AFONE, C.ACEP,"
        " C.ACGC, C.ACGF, C.ACPF, S.DESCRICAO, V.ANOME NM_VENDEDOR, T.ADESCRICAO DESCR_TIPO FROM PEDIDOS P"
        " LEFT JOIN CLIENTE C ON (P.CLIENTE_ID = C.ACODCLIENTE)"
        " LEFT JOIN VEICULOS_TIPOS T ON (P.VEICULO_TIPO = T.ID)"
        " LEFT JOIN FORNECEDOR F ON (T.FABRICANTE_ID = F.ACODFORNECEDOR)"
        " LEFT JOIN SITUACOES S ON (S.ID = P.SITUACAO)"
        " LEFT JOIN VENDEDORES V ON (V.ACODVENDEDOR = P.VENDEDOR_ID) WHERE P.ID = :ID"));

    // The usable width turned back into pixels, so that the last field of a row can reach the
    // right edge: 190 mm gives about 718 pixels, which leaves 386 for the client's name starting
    // at 332.
    const double px = ContentWidth() * 96.0 / 25.4;
    const QFont normal = Fonte(Font, 8, false);
    const QFont negrito = Fonte(Font, 8, true);

    // The order: number, plate, client, and the column titles.
    Detail().Height = PxToMm(64);
    TReportLabel& os = Detail().AddLabel(QStringLiteral("qrlOS"), QStringLiteral("OS No:"), Px(0, 2, 50, 16));
    os.Font = negrito;
    TReportDBText& numero = Detail().AddDBText(QStringLiteral("qrdbNumero"), &qryDados, QStringLiteral("NUMERO"), Px(52, 2, 80, 16));
    numero.Font = negrito;
    // Pads the number to six digits, 123 becoming "000123". Text that does not convert is printed
    // unchanged.
    numero.OnPrint = [](TReportText&, QString& value) {
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        if (ok)
            value = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
    };
    Detail().AddLabel(QStringLiteral("qrlPlaca"), QStringLiteral("Placa:"), Px(140, 2, 40, 16)).Font = normal;
    Detail().AddDBText(QStringLiteral("qrdbPlaca"), &qryDados, QStringLiteral("PLACA"), Px(182, 2, 90, 16)).Font = negrito;
    Detail().AddLabel(QStringLiteral("qrlCliente"), QStringLiteral("Cliente:"), Px(280, 2, 50, 16)).Font = normal;
    Detail().AddDBText(QStringLiteral("qrdbCliente"), &qryDados, QStringLiteral("NOMECLIENTE"), Px(332, 2, px - 332, 16)).Font = negrito;
    TReportLabel& emergencial = Detail().AddLabel(QStringLiteral("qrlEmergencial"), QStringLiteral("* E M E R G E N C I A L *"),
                                                  Px(0, 22, px, 18));
    emergencial.Font = Fonte(Font, 10, true);
    emergencial.Alignment = Qt::AlignHCenter;

    struct Coluna {
        const char* nome;
        const char* titulo;
        const char* campo;
        double left, width;
        bool direita;
    };
    // Each row describes a heading and its value, which share left and width and so stay aligned.
    // The last column takes whatever lies to the right of 586, about 132 pixels at a width of 718.
    const Coluna colunas[] = {
        {"qrdbCodigo", "CÓDIGO", "PRODUTO_ID", 0, 60, false},
        {"QRDBText14", "DESCRIÇÃO", "ADESCRICAO", 62, 210, false},
        {"qrdbLocal", "LOCAL", "ALOCALIZACAO", 274, 60, false},
        {"QRDBText15", "QUANT", "QTDE_COMPRA", 336, 44, true},
        {"qrdbUnidade", "UN", "AUNIDADE", 384, 28, false},
        {"qrdbPreco", "PRECO UN.", "VALORUNIT", 414, 64, true},
        {"qrdbReferencia", "REFERENCIA", "AREFERENCIA", 482, 100, false},
        {"qrdbTecnico", "TECNICO", "NM_MECANICO", 586, px - 586, false},
    };
    // Created before the loop because each pass adds a heading to the order band and a value to
    // this one. The headings end at 46 + 16 = 62, inside the order band's height of 64, so they
    // sit just above the first item.
    qrbItens = &AddSubDetail(QStringLiteral("qrbItens"), PxToMm(16), Detail());
    qrbItens->DataSet = &qryItems;
    for (const Coluna& coluna : colunas) {
        // The headings contain accented letters and need fromUtf8; fromLatin1 would garble them.
        TReportLabel& titulo = Detail().AddLabel(QStringLiteral("qrlCol") + QLatin1String(coluna.campo),
                                                 QString::fromUtf8(coluna.titulo), Px(coluna.left, 46, coluna.width, 16));
        titulo.Font = negrito;
        TReportDBText& texto = qrbItens->AddDBText(QLatin1String(coluna.nome), &qryItems, QLatin1String(coluna.campo),
                                                   Px(coluna.left, 0, coluna.width, 16));
        texto.Font = normal;
        if (coluna.direita) {
            titulo.Alignment = Qt::AlignRight;
            texto.Alignment = Qt::AlignRight;
        }
    }
    // Found by the name given in the column table, as are the two below; a name changed there has
    // to be changed here too.
    qrbItens->ControlAs<TReportDBText>(QStringLiteral("QRDBText14")).OnPrint = [this](TReportText&, QString& value) {
        if (CodigoLivre(qryItems.FieldByName(QStringLiteral("PRODUTO_ID")).AsString()))
            value = qryItems.FieldByName(QStringLiteral("DESCRICAO")).AsString();
    };
    // Drops the minus sign of a shortage and rounds to a whole number, so -3 prints as 3 and -1.5
    // as 2. Only the printed text is rounded; TOTAL keeps the fraction.
    qrbItens->ControlAs<TReportDBText>(QStringLiteral("QRDBText15")).OnPrint = [this](TReportText&, QString& value) {
        value = QString::number(static_cast<qint64>(std::llround(std::fabs(
            qryItems.FieldByName(QStringLiteral("QTDE_COMPRA")).AsFloat()))));
    };
    // This is the unit price before the discount. TOTAL has the discount taken off, so the printed
    // quantity times price need not match the value in the summary.
    qrbItens->ControlAs<TReportDBText>(QStringLiteral("qrdbPreco")).OnPrint = [this](TReportText&, QString& value) {
        value = FormatFloat(QStringLiteral("###,##0.00"), qryItems.FieldByName(QStringLiteral("VALORUNIT")).AsFloat());
    };

    // The value, the notes line and the signatures.
    qrbResumo = &AddBand(TBandType::Summary, QStringLiteral("qrbResumo"), PxToMm(96));
    TReportLabel& rotuloValor = qrbResumo->AddLabel(QStringLiteral("qrlRotuloValor"), QStringLiteral("VALOR DA REQUISIÇÃO:"),
                                                    Px(300, 6, 180, 16));
    rotuloValor.Font = negrito;
    rotuloValor.Alignment = Qt::AlignRight;
    qrlValor = &qrbResumo->AddLabel(QStringLiteral("QRExpr1"), QString(), Px(482, 6, 100, 16));
    qrlValor->Font = negrito;
    qrlValor->Alignment = Qt::AlignRight;
    // Reads valor_ when the band is printed, by which time qrGenericoBeforePrint has filled it; at
    // construction it is still 0.
    qrlValor->OnPrint = [this](TReportText&, QString& value) { value = FormatFloat(QStringLiteral("###,##0.00"), valor_); };
    qrbResumo->AddLabel(QStringLiteral("qrlObs"), QStringLiteral("Obs:"), Px(0, 28, 40, 16)).Font = normal;
    const char* assinaturas[] = {"RECEBIDO/VISTO", "AUTORIZACAO/VISTO", "DATA"};
    // Three equal columns with a gap of 8: at a width of 720 they start at 0, 240 and 480 and are
    // 232 wide.
    for (int i = 0; i < 3; ++i) {
        const double left = i * (px / 3);
        qrbResumo->AddLabel(QStringLiteral("qrlAssinatura%1").arg(i), QString::fromLatin1(assinaturas[i]),
                            Px(left, 74, px / 3 - 8, 16)).Font = normal;
    }
    // Placed in the third column, from 58 to 74, directly above the DATA caption that starts at
    // 74.
    qrbResumo->AddLabel(QStringLiteral("qrlData"), QStringLiteral("____/____/_____"), Px(2 * (px / 3), 58, px / 3 - 8, 16)).Font =
        normal;
}

// Expects PedidoID, SomenteProduto and CodProduto to be set already. The SQL is chosen on each run
// and the parameters are set after it, because the two queries do not have the same ones.
void TqrRequisicaoEmerg::qrGenericoBeforePrint(bool& printReport)
{
    qryItems.Close();
    qryItems.SetSQL(SomenteProduto ? kItemUnico : kItensFalta);
    if (SomenteProduto) {
        qryItems.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(PedidoID);
        qryItems.ParamByName(QStringLiteral("acodprod")).SetAsString(CodProduto.trimmed());
    } else {
        qryItems.ParamByName(QStringLiteral("PEDIDO_ID")).SetAsInteger(PedidoID);
    }
    qryItems.Open();
    // The value is summed in a pass of its own before printing. Starting from 0 keeps a second run
    // of the same report from adding to the first, and the First call after the loop returns to
    // the top, since the loop ends past the last row.
    valor_ = 0;
    for (qryItems.First(); !qryItems.Eof(); qryItems.Next())
        valor_ += qryItems.FieldByName(QStringLiteral("TOTAL")).AsFloat();
    // Shortage totals are negative: -30.00 and -12.00 add up to -42.00 and print as 42.00. Without
    // items the value is 0.
    valor_ = std::fabs(valor_);
    qryItems.First();
    qryDados.Close();
    // The order's id is in place before control passes to the base class; qryDados is not opened
    // again here.
    qryDados.ParamByName(QStringLiteral("ID")).SetAsInteger(PedidoID);
    TqrGenHeader::qrGenericoBeforePrint(printReport);
}

// The fields are set before Preview because qrGenericoBeforePrint reads them. The product code is
// used only when somenteProduto is true.
void TqrRequisicaoEmerg::Visualizar(int pedidoId, bool somenteProduto, const QString& codProduto)
{
    TqrRequisicaoEmerg report;
    report.PedidoID = pedidoId;
    report.SomenteProduto = somenteProduto;
    report.CodProduto = codProduto;
    SetImpressoraRelatorio(report, QString());
    report.Preview();
}
