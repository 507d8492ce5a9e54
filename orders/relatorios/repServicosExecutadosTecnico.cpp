/*
 * Holds two reports. The first lists order items grouped by technician, day, order and product
 * type, with a sum at each level; Montar takes title and filters, MontarSelecao builds the query,
 * and the constructor's handlers add up and print the sums. Its grouping works only because the
 * selection is sorted by the same levels. The second is a price list of the current company's
 * services, whose query is fixed in the constructor and opened by Visualizar just before the
 * preview.
 */
#include "orders/relatorios/repServicosExecutadosTecnico.h"

#include <QCursor>
#include <QCoreApplication>
#include <QGuiApplication>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/text/kwFunc.h"
#include "orders/relatorios/uResumoPedidos.h"
#include "platform/rtl/SysUtils.h"

using namespace ServicosExecutados;
using ResumoPedidos::Fonte;
using ResumoPedidos::Rotulo;

TqrServicosExecutados_Tecnico::TqrServicosExecutados_Tecnico()
{
    PageSize = QPageSize(QPageSize::A4);
    const double largura = ContentWidth();
    const auto campo = [this](const char* nome) -> TField& { return qryDados.FieldByName(QLatin1String(nome)); };
    // Adds the footer of a group. The sum is passed as a pointer to member and read when the
    // footer prints, so one function serves the four levels; nome builds the control names, for
    // example qrbTotalDia, qrlRotTotalDia and qrlTotalDia.
    const auto rodape = [this](TReportGroup& grupo, const QString& nome, const QString& rotulo,
                               double TqrServicosExecutados_Tecnico::*soma) {
        TReportBand& banda = AddGroupFooter(grupo, QStringLiteral("qrb") + nome, 5.5);
        Rotulo(banda, QStringLiteral("qrlRot") + nome, rotulo, QRectF(115, 0.5, 40, 4.5), true);
        Rotulo(banda, QStringLiteral("qrl") + nome, QString(), QRectF(160, 0.5, 24, 4.5), true, Qt::AlignRight).OnPrint =
            [this, soma](TReportText&, QString& value) {
                value = FormatFloat(QString::fromLatin1(kMascaraValor), this->*soma);
            };
    };
    // Makes the handler that clears a sum when its group begins. It keeps a reference to the
    // variable, so it may be given only members of the report, which live as long as the handler.
    // A header repeated on a new page leaves the sum as it is.
    const auto zerar = [](double& soma) {
        return [&soma](TReportBand& band, bool&) {
            if (!band.Reprinting())
                soma = 0;
        };
    };

    // Groups are added from the outermost to the innermost: technician, day, order, type. This
    // must follow the ORDER BY of MontarSelecao, otherwise a group would be split into several.
    TReportGroup& tecnico = AddGroup(QStringLiteral("qrgTecnico"), 6);
    tecnico.FieldName = QStringLiteral("TECNICO_ID");
    // The technician's header comes back on each page the group runs over, which is why its
    // handler has to tell a repeat from a new group.
    tecnico.ReprintOnNewPage = true;
    Rotulo(tecnico, QStringLiteral("qrlTecnico"), QString(), QRectF(0, 0.5, largura, 5), true).OnPrint =
        [campo](TReportText&, QString& value) {
            value = QStringLiteral("TÉCNICO: %1 - %2")
                        .arg(ZeroPad(campo("TECNICO_ID").AsInteger(), 4), campo("ANOME").AsString());
        };
    tecnico.BeforePrint = zerar(TotalTecnico);

    TReportGroup& dia = AddGroup(QStringLiteral("qrgDia"), 5.5);
    dia.FieldName = QStringLiteral("DIA");
    Rotulo(dia, QStringLiteral("qrlDia"), QString(), QRectF(4, 0.5, 120, 4.5), true).OnPrint =
        [this, campo](TReportText&, QString& value) {
            // Names the date that DIA holds: the conclusion date for concluded and billed orders,
            // the emission date for the pending ones and for the choice of all states. It has to
            // stay in step with campoData in MontarSelecao.
            QString titulo = QStringLiteral("Data de Emissão: ");
            if (status_ == TStatus::Concluidas)
                titulo = QStringLiteral("CONCLUIDO EM: ");
            else if (status_ == TStatus::Faturadas)
                titulo = QStringLiteral("FATURADO EM: ");
            value = titulo + campo("DIA").AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
        };
    dia.BeforePrint = zerar(TotalDia);

    TReportGroup& pedido = AddGroup(QStringLiteral("qrgPedido"), 10);
    // The break is on the order's ID, although the heading shows its number.
    pedido.FieldName = QStringLiteral("ID");
    Rotulo(pedido, QStringLiteral("qrlPedido"), QString(), QRectF(8, 0.5, 80, 4.5), true).OnPrint =
        [campo](TReportText&, QString& value) {
            value = QStringLiteral("Número OS: ") + ZeroPad(campo("NUMERO").AsInteger(), 5);
        };
    Rotulo(pedido, QStringLiteral("qrlColItem"), QStringLiteral("Item (Produto / Serviço)"), QRectF(12, 5.5, 100, 4.5), true);
    Rotulo(pedido, QStringLiteral("qrlColQtde"), QStringLiteral("Qtde"), QRectF(120, 5.5, 16, 4.5), true, Qt::AlignRight);
    Rotulo(pedido, QStringLiteral("qrlColDesc"), QStringLiteral("% Desc."), QRectF(138, 5.5, 20, 4.5), true, Qt::AlignRight);
    Rotulo(pedido, QStringLiteral("qrlColValor"), QStringLiteral("Valor"), QRectF(160, 5.5, 24, 4.5), true, Qt::AlignRight);
    pedido.BeforePrint = zerar(TotalOS);

    TReportGroup& tipo = AddGroup(QStringLiteral("qrgTipo"), 5);
    tipo.FieldName = QStringLiteral("TIPOPRODUTO");
    Rotulo(tipo, QStringLiteral("qrlTipo"), QString(), QRectF(12, 0.5, 80, 4.5), true).OnPrint =
        [campo](TReportText&, QString& value) { value = RotuloTipoProduto(campo("TIPOPRODUTO").AsString()); };
    tipo.BeforePrint = zerar(SubTotal);

    Detail().Height = 4.5;
    // Adds one detail column; a mask means a number and aligns it to the right.
    const auto texto = [this](const char* nome, const char* field, const QRectF& rect, const char* mascara) {
        TReportDBText& t = Detail().AddDBText(QLatin1String(nome), &qryDados, QLatin1String(field), rect);
        t.Font = Fonte(Font, 7, false);
        if (mascara) {
            t.Mask = QLatin1String(mascara);
            t.Alignment = Qt::AlignRight;
        }
    };
    texto("qrdbItem", "TEXTO_ITEM", QRectF(12, 0, 106, 4.5), nullptr);
    texto("qrdbQtde", "QTDE", QRectF(120, 0, 16, 4.5), "###,##0.###");
    texto("qrdbDesc", "DESCONTO", QRectF(138, 0, 20, 4.5), kMascaraValor);
    texto("qrdbValor", "VALORUNIT", QRectF(160, 0, 24, 4.5), kMascaraValor);
    Detail().AfterPrint = [this, campo](TReportBand&, bool printed) {
        if (!printed)
            return;
        // The item's value is worked out from quantity, unit price and discount, the same three
        // fields the line prints.
        const double v = ValorItem(campo("QTDE").AsFloat(), campo("VALORUNIT").AsFloat(), campo("DESCONTO").AsFloat());
        // Every level is fed directly from the line, so no footer depends on another having
        // printed. Two items of 100 and 50 in one order and one of 30 in the next, on the same
        // day, give order totals of 150 and 30 and a day total of 180.
        for (double* soma : {&SubTotal, &TotalOS, &TotalDia, &TotalTecnico, &TotalGeral})
            *soma += v;
    };

    // Each footer is paired with the sum that its own group header clears.
    rodape(tipo, QStringLiteral("SubTotal"), QStringLiteral("Sub Total:"), &TqrServicosExecutados_Tecnico::SubTotal);
    rodape(pedido, QStringLiteral("TotalOS"), QStringLiteral("Sub Total (OS):"), &TqrServicosExecutados_Tecnico::TotalOS);
    rodape(dia, QStringLiteral("TotalDia"), QStringLiteral("Sub Total (Diário):"), &TqrServicosExecutados_Tecnico::TotalDia);
    rodape(tecnico, QStringLiteral("TotalTecnico"), QStringLiteral("Sub Total (Técnico):"),
           &TqrServicosExecutados_Tecnico::TotalTecnico);

    TReportBand& resumo = AddBand(TBandType::Summary, QStringLiteral("qrbTotalGeral"), 7);
    resumo.AddShape(QStringLiteral("qrsLinhaTotal"), TReportShape::Kind::HorLine, QRectF(0, 0, largura, 0.5));
    Rotulo(resumo, QStringLiteral("qrlRotTotalGeral"), QStringLiteral("Total Geral:"), QRectF(115, 1.5, 40, 4.5), true);
    Rotulo(resumo, QStringLiteral("qrlTotalGeral"), QString(), QRectF(160, 1.5, 24, 4.5), true, Qt::AlignRight).OnPrint =
        [this](TReportText&, QString& value) { value = FormatFloat(QString::fromLatin1(kMascaraValor), TotalGeral); };
}

// TotalGeral belongs to no group header, so this is the place that clears it; the others are reset
// with it to give each run a clean start.
void TqrServicosExecutados_Tecnico::qrGenericoBeforePrint(bool& printReport)
{
    TotalTecnico = TotalDia = TotalOS = SubTotal = TotalGeral = 0;
    TqrGenHeader::qrGenericoBeforePrint(printReport);
}

// Picks the heading from whose technician counts, the item's or the order's, and from the kind of
// order. Only Orcamentos gets the quote wording, so a report on both kinds carries the one for
// service orders. Montar does not call this: it prints the title that comes in its parameters.
QString TqrServicosExecutados_Tecnico::TituloPara(TTipoTecnico tipo, TTipoPedido pedido)
{
    const bool orcamento = pedido == TTipoPedido::Orcamentos;
    if (tipo == TTipoTecnico::Item)
        return orcamento ? QStringLiteral("SERVIÇOS EXECUTADOS - POR TÉCNICO DO SERVICO NO ORÇAMENTO")
                         : QStringLiteral("SERVIÇOS EXECUTADOS - POR TÉCNICO DO SERVICO NA OS");
    return orcamento ? QStringLiteral("SERVIÇOS EXECUTADOS - POR TÉCNICO DO ORÇAMENTO")
                     : QStringLiteral("SERVIÇOS EXECUTADOS - POR TÉCNICO DA OS");
}

void TqrServicosExecutados_Tecnico::MontarSelecao(TkwIBQuery& query, const TParametros& parametros)
{
    // The column that identifies the technician. Selection, join, filter and sorting use this one
    // expression, so they cannot disagree about which technician is meant.
    const QString id = parametros.TipoTecnico == TTipoTecnico::Item ? QStringLiteral("i.mecanico_id")
                                                                    : QStringLiteral("p.mecanico_id");
    const bool porConclusao = parametros.Status == TStatus::Concluidas || parametros.Status == TStatus::Faturadas;
    // This date serves both the period condition and the day the lines are grouped by.
    const QString campoData = porConclusao ? QStringLiteral("p.dataconclusao") : QStringLiteral("p.dataemissao");
    // The item condition only when the product exists.
    bool porItem = false;
    if (!parametros.Item.trimmed().isEmpty()) {
        // The lookup runs on the database and transaction of the query passed in, so this static
        // method needs no report and sees the same data as the selection.
        TkwIBQuery produto(query.Database(), query.Transaction());
        produto.SetSQL(QStringLiteral(
            "select 1 from produtos where acodproduto = :codigo and acodempresa = :acodempresa"));
        produto.ParamByName(QStringLiteral("codigo")).SetAsVariant(parametros.Item.trimmed());
        produto.ParamByName(QStringLiteral("acodempresa")).SetAsVariant(GetCodEmpresaAtualText());
        produto.Open();
        // Decides on both the condition and its bound value further down.
        porItem = !produto.Eof();
    }
    query.Close();
    // The cast to date drops the time of day, so orders of 08:10 and 17:45 fall into one day
    // group. The item text joins code and description, as in "15 - ALINHAMENTO"; a null
    // description counts as empty, which leaves "15 -" instead of a null text.
    query.SelectFields = QStringLiteral(
        "m.anome, %1 as tecnico_id, p.id, p.numero, p.dataemissao, p.dataconclusao, p.status, "
        "cast(%2 as date) as dia, i.produto_id, coalesce(i.qtde, 0) as qtde, coalesce(i.valorunit, 0) as valorunit, "
        "coalesce(i.desconto, 0) as desconto, trim(i.produto_id || ' - ' || trim(coalesce(i.descr_servico, ''))) "
        "as texto_item, i.mecanico_id as mecanico_item_id, p.mecanico_id as mecanico_os_id, pr.tipoproduto")
                              .arg(id, campoData);
    // The technician of the kind is an inner join: items without one are not listed.
    query.Table = QStringLiteral(
        "pedidos p join itemspedido i on i.pedido_id = p.id ")
        + ServicosExecutados::ProdutoDoItem() + QStringLiteral(" "
        "join mecanicos m on m.acodmecanico = %1").arg(id);
    // Conditions are appended from here on, so what an earlier selection left has to go first.
    query.Where.clear();
    ResumoPedidos::CondicoesComuns(query, campoData);
    CondicaoTipoProduto(query, parametros.TipoProduto);
    switch (parametros.Status) {
    case TStatus::Pendentes: query.Where << QStringLiteral("p.status = 'A'"); break;
    case TStatus::Concluidas: query.Where << QStringLiteral("p.status in ('P', 'Y')"); break;
    case TStatus::Faturadas: query.Where << QStringLiteral("p.status = 'B' and p.lfaturado = 'T'"); break;
    // All states still means without the cancelled orders.
    case TStatus::Todas: query.Where << QStringLiteral("p.status <> 'C'"); break;
    }
    switch (parametros.TipoPedido) {
    case TTipoPedido::OS: query.Where << QStringLiteral("p.tipo = 'R'"); break;
    case TTipoPedido::Orcamentos: query.Where << QStringLiteral("p.tipo = 'X'"); break;
    case TTipoPedido::Ambos: query.Where << QStringLiteral("p.tipo in ('R', 'X')"); break;
    }
    if (parametros.Tecnico > 0)
        query.Where << id + QStringLiteral(" = :tecnico");
    if (porItem)
        query.Where << QStringLiteral("i.produto_id = :item");
    // Lines in the order of the day they group by, so each day heads one group.
    query.OrderBy = id + QStringLiteral(", dia, p.numero, pr.tipoproduto desc");
    query.BuildSQL();
    // Binding follows BuildSQL, and the tests below mirror those that added the conditions, so no
    // marker is left without a value.
    ResumoPedidos::BindComuns(query, parametros.Inicio, parametros.Fim);
    if (parametros.Tecnico > 0)
        query.ParamByName(QStringLiteral("tecnico")).SetAsVariant(parametros.Tecnico);
    if (porItem)
        query.ParamByName(QStringLiteral("item")).SetAsVariant(parametros.Item.trimmed());
}

void TqrServicosExecutados_Tecnico::Montar(const TParametros& parametros)
{
    // The day heading needs the state at print time, after the parameters are gone.
    status_ = parametros.Status;
    Titulo = parametros.Titulo;
    ReportTitle = parametros.Titulo;
    qrlPeriodo->Caption = QStringLiteral("Período de: %1 a %2")
                              .arg(parametros.Inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                   parametros.Fim.toString(QStringLiteral("dd/MM/yyyy")));
    MontarSelecao(qryDados, parametros);
}

// Lays out the price list. One table of columns drives both headings and details, so a column
// added there appears in both, and field names double as control names such as qrlNPRECOVENDA and
// qrdbNPRECOVENDA.
TqrTabPrecosServ::TqrTabPrecosServ()
{
    Titulo = QStringLiteral("Tabela de Preços - Serviços");
    ReportTitle = Titulo;
    TReportBand& titulos = AddBand(TBandType::ColumnHeader, QStringLiteral("qrbTitulos"), 6);
    Detail().Height = 4.5;
    const struct {
        const char* titulo;
        const char* campo;
        double left, width;
        bool valor;
    } colunas[] = {{"CODIGO", "ACODPRODUTO", 0, 25, false},
                   {"REFERENCIA", "AREFERENCIA", 26, 35, false},
                   {"DESCRIÇÃO DO SERVIÇO", "ADESCRICAO", 62, 95, false},
                   {"PREÇO", "NPRECOVENDA", 158, 25, true}};
    for (const auto& coluna : colunas) {
        const QString campo = QLatin1String(coluna.campo);
        Rotulo(titulos, QStringLiteral("qrl") + campo, QString::fromUtf8(coluna.titulo),
               QRectF(coluna.left, 0.5, coluna.width, 4.5), true, coluna.valor ? Qt::AlignRight : Qt::AlignLeft);
        TReportDBText& texto = Detail().AddDBText(QStringLiteral("qrdb") + campo, &qryDados, campo,
                                                  QRectF(coluna.left, 0, coluna.width, 4.5));
        texto.Font = Fonte(Font, 7, false);
        // The price is the one numeric column: it gets the money mask and follows its heading to
        // the right.
        if (coluna.valor) {
            texto.Mask = QString::fromLatin1(kMascaraValor);
            texto.Alignment = Qt::AlignRight;
        }
    }
    // Drawn at 5.5 inside a band 6 high, so the line closes the headings just above the first
    // service.
    titulos.AddShape(QStringLiteral("qrsLinhaTitulos"), TReportShape::Kind::HorLine,
                     QRectF(0, 5.5, ContentWidth(), 0.5));
    // The query has no filter the user could set, so text and company are fixed here; Visualizar
    // just has to open it.
    qryDados.SetSQL(QStringLiteral(
        "select acodproduto, areferencia, adescricao, nprecovenda from produtos "
        "where tipoproduto = '3' and acodempresa = :acodempresa order by adescricao"));
    qryDados.ParamByName(QStringLiteral("acodempresa")).SetAsVariant(GetCodEmpresaAtualText());
}

void TqrTabPrecosServ::Visualizar()
{
    {
        TqrTabPrecosServ report;
        // Override cursors are stacked, so each one set needs its own restore. The catch block
        // does it when opening fails and passes the error on; without it the application would
        // keep the wait cursor.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            report.qryDados.Open();
        } catch (...) {
            QGuiApplication::restoreOverrideCursor();
            throw;
        }
        // Restored before the preview, so the user does not work in it with the wait cursor.
        QGuiApplication::restoreOverrideCursor();
        report.Preview();
        report.qryDados.Close();
    }
    // Reached after the block has destroyed the report, so pending events are handled without it.
    QCoreApplication::processEvents();
}
