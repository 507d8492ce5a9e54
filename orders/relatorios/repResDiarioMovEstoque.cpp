/*
 * Lays out a stock movement summary over a dataset handed in by the caller, with a heading and
 * sub-totals for each day. The constructor does all the wiring; the work happens in handlers while
 * the report prints. The day heading zeroes four sums, each printed line adds its quantities and
 * values to them, and the group footer shows them. Nothing here opens or sorts the dataset, so its
 * rows have to arrive ordered by dmovimentacao for a day to form one group.
 */
#include "orders/relatorios/repResDiarioMovEstoque.h"

#include <QPageSize>
#include <string>

#include "orders/relatorios/LayoutRelatorios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/rtl/SysUtils.h"
#include "shell/empresas/dmEmpresas.h"

namespace {

// A quantity or order number of 0 and a value of 0,00 leave their cell blank.
QString QuantidadeMov(double valor)
{
    return valor == 0 ? QString() : FormatFloat(QStringLiteral("0.###"), valor);
}

// The test is on the formatted text, so an amount that rounds to zero, such as 0.004, is left
// blank too. It relies on the comma as decimal separator.
QString ValorMov(double valor)
{
    const QString texto = FormatFloat(QStringLiteral("###,##0.00"), valor);
    return texto == QStringLiteral("0,00") ? QString() : texto;
}

}  // namespace

// The dataset is kept by reference and read by the handlers during printing, so it has to outlive
// the report.
TqrResDiarioMovEstoque::TqrResDiarioMovEstoque(TClientDataSet& cdsDados) : cdsDados_(cdsDados)
{
    PageSize = QPageSize(QPageSize::A4);
    Margins = QMarginsF(10, 10, 10, 10);
    Font.setFamily(QStringLiteral("Arial"));
    Font.setPointSizeF(8);
    // A summary without movements still comes out, with its title, instead of printing nothing.
    PrintIfEmpty = true;
    ReportTitle = QStringLiteral("Resumo Diário de Movimentação de Estoque");
    DataSet = &cdsDados_;
    // Positions below are in pixels at 96 per inch. A4 is 210 mm wide, less two margins of 10 mm:
    // 190 * 96 / 25.4 is about 718 pixels, which leaves some 52 for the plate column that starts
    // at 666.
    const double px = ContentWidth() * 96.0 / 25.4;
    const auto rotulo = [this](TReportBand& band, const char* nome, const QString& texto, const QRectF& rect,
                               bool negrito, bool direita = false) -> TReportLabel& {
        TReportLabel& label = band.AddLabel(QString::fromLatin1(nome), texto, rect);
        label.Font = FonteRelatorio(Font, 8, negrito);
        if (direita)
            label.Alignment = Qt::AlignRight;
        return label;
    };

    qrbTitulo = &AddBand(TBandType::Title, QStringLiteral("qrbTitulo"), PxToMm(50));
    // The company is looked up at print time, and the name stays blank when no company module is
    // assigned.
    rotulo(*qrbTitulo, "qrlEmpresa", QString(), PxRelatorio(0, 0, px - 160, 16), true).OnPrint =
        [](TReportText&, QString& value) { value = EmpresasAssigned() ? Empresas().GetNome() : QString(); };
    TReportSysData& agora = qrbTitulo->AddSysData(QStringLiteral("qrsDataHora"), TReportSysData::Kind::DateTime,
                                                  PxRelatorio(px - 160, 0, 160, 16));
    agora.Alignment = Qt::AlignRight;
    agora.Font = FonteRelatorio(Font, 8, false);
    TReportLabel& titulo = rotulo(*qrbTitulo, "qrlTitulo", QStringLiteral("Resumo Diário de Movimentação de Estoque"),
                                  PxRelatorio(0, 22, px, 20), true);
    titulo.Font = FonteRelatorio(Font, 11, true);
    titulo.Alignment = Qt::AlignHCenter;
    qrbTitulo->AddShape(QStringLiteral("qrsTitulo"), TReportShape::Kind::HorLine, PxRelatorio(0, 46, px, 3));

    struct Coluna {
        const char* campo;
        const char* titulo;
        double left, width;
    };
    // Headings and detail cells share these positions. The receipts run from 330 to 462 and the
    // deliveries from 472 to 604, matching the two 132-pixel headings, with the dividing line at
    // 466 in the gap. The sub-totals repeat the first four positions in their own table, so a
    // moved column has to be changed there as well.
    const Coluna colunas[] = {
        {"nqtde_ent", "QTDE", 330, 60},     {"nvalor_ent", "VALOR", 392, 70}, {"nqtde_sai", "QTDE", 472, 60},
        {"nvalor_sai", "VALOR", 534, 70},   {"cod_os", "OS", 606, 50},
    };
    qrgDia = &AddGroup(QStringLiteral("qrgDia"), PxToMm(52));
    qrgDia->FieldName = QStringLiteral("dmovimentacao");
    qrgDia->ReprintOnNewPage = true;
    rotulo(*qrgDia, "qrlData", QStringLiteral("DATA:"), PxRelatorio(0, 4, 40, 14), true);
    qrgDia->AddDBText(QStringLiteral("qrdbData"), &cdsDados_, QStringLiteral("dmovimentacao"), PxRelatorio(42, 4, 100, 14))
            .OnPrint = [this](TReportText&, QString& value) {
        value = cdsDados_.FieldByName(QStringLiteral("dmovimentacao")).AsDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    };
    rotulo(*qrgDia, "qrlProduto", QStringLiteral("PRODUTO"), PxRelatorio(0, 36, 320, 14), true);
    rotulo(*qrgDia, "qrlEntradas", QStringLiteral("ENTRADAS"), PxRelatorio(330, 22, 132, 14), true).Alignment =
        Qt::AlignHCenter;
    rotulo(*qrgDia, "qrlSaidas", QStringLiteral("SAÍDAS"), PxRelatorio(472, 22, 132, 14), true).Alignment =
        Qt::AlignHCenter;
    for (const Coluna& coluna : colunas)
        rotulo(*qrgDia, (std::string("qrlTit_") + coluna.campo).c_str(), QString::fromLatin1(coluna.titulo),
               PxRelatorio(coluna.left, 36, coluna.width, 14), true, true);
    rotulo(*qrgDia, "qrlPlaca", QStringLiteral("PLACA"), PxRelatorio(666, 36, px - 666, 14), true);
    qrgDia->AddShape(QStringLiteral("qrsDivisaoTitulo"), TReportShape::Kind::VertLine, PxRelatorio(466, 22, 3, 30));
    // The heading is repeated on new pages, and a repeat must not clear the sums: a day with 3
    // units before the page break and 2 after it has to total 5.
    qrgDia->BeforePrint = [this](TReportBand& band, bool&) {
        if (!band.Reprinting())
            SubQtdeEnt = SubValorEnt = SubQtdeSai = SubValorSai = 0;
    };

    TReportDataBand& linha = Detail();
    linha.Height = PxToMm(15);
    linha.AddDBText(QStringLiteral("qrdbProduto"), &cdsDados_, QStringLiteral("acodproduto"), PxRelatorio(0, 0, 320, 14))
            .OnPrint = [this](TReportText&, QString& value) {
        // The cell is bound to the code alone; the handler joins code and description, trimmed so
        // that padding does not widen the gap between them.
        value = cdsDados_.FieldByName(QStringLiteral("acodproduto")).AsString().trimmed() + QStringLiteral(" - ")
                + cdsDados_.FieldByName(QStringLiteral("adescricao")).AsString().trimmed();
    };
    for (const Coluna& coluna : colunas) {
        const QString campo = QString::fromLatin1(coluna.campo);
        TReportDBText& texto =
            linha.AddDBText(QStringLiteral("qrdb") + campo, &cdsDados_, campo, PxRelatorio(coluna.left, 0, coluna.width, 14));
        texto.Alignment = Qt::AlignRight;
        const bool valor = campo.startsWith(QStringLiteral("nvalor"));
        // The field name and the flag are captured by value, since both are gone once the loop
        // moves on. The order number takes the quantity path, so it prints without decimals.
        texto.OnPrint = [this, campo, valor](TReportText&, QString& value) {
            const double numero = cdsDados_.FieldByName(campo).AsFloat();
            value = valor ? ValorMov(numero) : QuantidadeMov(numero);
        };
    }
    linha.AddDBText(QStringLiteral("qrdbplaca"), &cdsDados_, QStringLiteral("placa"), PxRelatorio(666, 0, px - 666, 14));
    linha.AddShape(QStringLiteral("qrsDivisao"), TReportShape::Kind::VertLine, PxRelatorio(466, 0, 3, 15));
    // A line that was not printed adds nothing, which keeps the sub-totals equal to the lines on
    // paper.
    linha.AfterPrint = [this](TReportBand&, bool printed) {
        if (!printed)
            return;
        SubQtdeEnt += cdsDados_.FieldByName(QStringLiteral("nqtde_ent")).AsFloat();
        SubValorEnt += cdsDados_.FieldByName(QStringLiteral("nvalor_ent")).AsFloat();
        SubQtdeSai += cdsDados_.FieldByName(QStringLiteral("nqtde_sai")).AsFloat();
        SubValorSai += cdsDados_.FieldByName(QStringLiteral("nvalor_sai")).AsFloat();
    };

    qrbSubTotais = &AddGroupFooter(*qrgDia, QStringLiteral("qrbSubTotais"), PxToMm(22));
    qrbSubTotais->AddShape(QStringLiteral("qrsSubTotais"), TReportShape::Kind::HorLine, PxRelatorio(330, 0, px - 330, 3));
    rotulo(*qrbSubTotais, "qrlSubTotais", QStringLiteral("SUB TOTAIS:"), PxRelatorio(220, 4, 100, 14), true, true);
    // Pointers to members let one loop build the four totals. The handler follows the pointer at
    // print time and so reads the day's sum, not the 0 it holds during construction.
    const struct {
        const char* nome;
        double TqrResDiarioMovEstoque::*soma;
        bool valor;
        double left, width;
    } somas[] = {
        {"qrlSubQtdeEnt", &TqrResDiarioMovEstoque::SubQtdeEnt, false, 330, 60},
        {"qrlSubValorEnt", &TqrResDiarioMovEstoque::SubValorEnt, true, 392, 70},
        {"qrlSubQtdeSai", &TqrResDiarioMovEstoque::SubQtdeSai, false, 472, 60},
        {"qrlSubValorSai", &TqrResDiarioMovEstoque::SubValorSai, true, 534, 70},
    };
    for (const auto& soma : somas) {
        auto membro = soma.soma;
        const bool valor = soma.valor;
        rotulo(*qrbSubTotais, soma.nome, QString(), PxRelatorio(soma.left, 4, soma.width, 14), true, true).OnPrint =
            [this, membro, valor](TReportText&, QString& value) {
                // Formatted directly rather than through the blanking helpers above, so a day
                // without deliveries shows 0 and 0,00 in its sub-totals.
                value = valor ? FormatFloat(QStringLiteral("###,##0.00"), this->*membro)
                              : FormatFloat(QStringLiteral("0.###"), this->*membro);
            };
    }

    qrbRodape = &AddBand(TBandType::PageFooter, QStringLiteral("qrbRodape"), PxToMm(20));
    qrbRodape->AddShape(QStringLiteral("qrsRodape"), TReportShape::Kind::HorLine, PxRelatorio(0, 0, px, 3));
    rotulo(*qrbRodape, "qrlPagina", QStringLiteral("Página:"), PxRelatorio(px - 90, 4, 50, 14), false);
    TReportSysData& pagina = qrbRodape->AddSysData(QStringLiteral("qrsPagina"), TReportSysData::Kind::PageNumber,
                                                   PxRelatorio(px - 40, 4, 40, 14));
    pagina.Font = FonteRelatorio(Font, 8, false);
}
