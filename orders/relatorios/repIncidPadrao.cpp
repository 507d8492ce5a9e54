/*
 * Prints quote templates with their items, each template split under services and products
 * headings. The constructor lays out the bands over qryDados, Selecionar writes the SQL that feeds
 * them, and Criar joins the two. CriarAjustado starts from the same layout and then replaces the
 * price handler, titles and company heading, so its changes have to come after construction. The
 * grouping rests on the query's order: description first, then kind of item.
 */
#include "orders/relatorios/repIncidPadrao.h"

#include "core/config/EmpresaUsuarioAtual.h"
#include "platform/rtl/SysUtils.h"
#include <QStringList>
#include "orders/relatorios/LayoutRelatorios.h"
#include "reports/base/UtilitariosImpressao.h"

namespace {

// Compares the whole code, so the caller trims it first. The kind filters in Selecionar repeat
// these two codes in SQL and have to change with them.
bool TipoServico(const QString& tipo)
{
    return tipo == QStringLiteral("2") || tipo == QStringLiteral("3");
}

}  // namespace

TqrIncidPadrao::TqrIncidPadrao()
{
    qrlTitulo->Caption = QStringLiteral("Relatório de Incidências Padrão");
    Titulo = qrlTitulo->Caption;
    ReportTitle = Titulo;
    const double px = ContentWidth() * 96.0 / 25.4;

    qrgModelo = &AddGroup(QStringLiteral("qrgModelo"), PxToMm(42));
    qrgModelo->FieldName = QStringLiteral("ADESCRICAO");
    TReportDBText& id = qrgModelo->AddDBText(QStringLiteral("qrdbId"), &qryDados, QStringLiteral("ID"), PxRelatorio(0, 4, 60, 16));
    id.Font = FonteRelatorio(Font, 8, true);
    TReportDBText& modelo = qrgModelo->AddDBText(QStringLiteral("qrdbModelo"), &qryDados, QStringLiteral("ADESCRICAO"),
                                                 PxRelatorio(64, 4, px - 64, 16));
    modelo.Font = FonteRelatorio(Font, 8, true);
    struct Coluna {
        const char* titulo;
        const char* campo;
        double left, width;
    };
    const Coluna colunas[] = {
        {"ITEM", "ACODPRODUTO", 0, 60},      {"DESCRICAO", "ADESCRICAO1", 64, 300}, {"QTDE", "NQTDE", 368, 50},
        {"FABRICANTE", "ARAZAOSOCIAL", 422, 180}, {"PREÇO UN.", "PRECO_VENDA", 606, px - 606},
    };
    qrgTipo = &AddGroup(QStringLiteral("qrgTipo"), PxToMm(18));
    // The group breaks on the heading text, not on the raw code, so a step from kind 2 to kind 3
    // stays under one SERVIÇOS heading.
    qrgTipo->Expression = [this] {
        return QVariant(TituloTipo(qryDados.FieldByName(QStringLiteral("TIPOPRODUTO")).AsString()));
    };
    TReportLabel& tipo = qrgTipo->AddLabel(QStringLiteral("qrlTipo"), QString(), PxRelatorio(0, 2, 300, 16));
    tipo.Font = FonteRelatorio(Font, 8, true);
    tipo.OnPrint = [this](TReportText&, QString& value) {
        value = TituloTipo(qryDados.FieldByName(QStringLiteral("TIPOPRODUTO")).AsString());
    };
    Detail().Height = PxToMm(16);
    // One table entry makes both the heading in the template group and the cell in the detail
    // band. Their names come from the field in lower case, and the lookups by name below and in
    // CriarAjustado depend on that spelling.
    for (const Coluna& coluna : colunas) {
        const QString campo = QString::fromLatin1(coluna.campo);
        TReportLabel& titulo = qrgModelo->AddLabel(QStringLiteral("qrl") + campo.toLower(), QString::fromUtf8(coluna.titulo),
                                                   PxRelatorio(coluna.left, 22, coluna.width, 16));
        titulo.Font = FonteRelatorio(Font, 8, true);
        TReportDBText& texto = Detail().AddDBText(QStringLiteral("qrdb") + campo.toLower(), &qryDados, campo,
                                                  PxRelatorio(coluna.left, 0, coluna.width, 16));
        texto.Font = FonteRelatorio(Font, 8, false);
        if (campo == QStringLiteral("NQTDE") || campo == QStringLiteral("PRECO_VENDA")) {
            texto.Alignment = Qt::AlignRight;
            titulo.Alignment = Qt::AlignRight;
        }
    }
    qrgModelo->AddShape(QStringLiteral("QRShape1"), TReportShape::Kind::HorLine, PxRelatorio(0, 38, px, 3));
    // A numeric code is padded to five digits: 42 prints as 00042 and 1234567 keeps its length. A
    // code with letters, such as A12, fails the conversion and stays as it was.
    Detail().ControlAs<TReportDBText>(QStringLiteral("qrdbacodproduto")).OnPrint = [](TReportText&, QString& value) {
        bool numero = false;
        const qint64 codigo = value.toLongLong(&numero);
        if (numero)
            value = QStringLiteral("%1").arg(codigo, 5, 10, QLatin1Char('0'));
    };
    Detail().ControlAs<TReportDBText>(QStringLiteral("qrdbpreco_venda")).OnPrint = [this](TReportText&, QString& value) {
        TField& preco = qryDados.FieldByName(QStringLiteral("PRECO_VENDA"));
        value = preco.IsNull() ? QString() : FormatFloat(QStringLiteral("###,##0.00"), preco.AsFloat());
    };
}

QString TqrIncidPadrao::TituloTipo(const QString& tipoProduto)
{
    // Trimming lets a padded code 2 count as a service; an empty code, as from an item without a
    // product row, falls under products.
    return TipoServico(tipoProduto.trimmed()) ? QStringLiteral("SERVIÇOS") : QStringLiteral("PRODUTOS (ITEMS)");
}

// Leaves the query closed with its SQL and parameters set. The percentage in opcoes plays no part
// here; CriarAjustado applies it while printing.
void TqrIncidPadrao::Selecionar(TIBQuery& query, int numero, const QString& descricao,
                                const TOpcoesIncidPadrao* opcoes)
{
    QString restricao;
    if (opcoes) {
        // The product is left-joined, so this also drops items that found no product row, whose
        // price is null too.
        restricao = QStringLiteral(" and P.NPRECOVENDA is not null");
        // The coalesce keeps products with a null kind: null not in ('2', '3') is unknown in SQL
        // and would drop the row.
        if (opcoes->Tipo == 1)
            restricao += QStringLiteral(" and coalesce(P.TIPOPRODUTO, '') not in ('2', '3')");
        else if (opcoes->Tipo == 2)
            restricao += QStringLiteral(" and P.TIPOPRODUTO in ('2', '3')");
    }
    const QString texto = descricao.toUpper();
    // The number itself is not searched for; it just switches between = and like. With 0, freio
    // becomes FREIO% and %FREIO passes unchanged; with 7, FREIO has to match in full.
    const bool exato = numero != 0;
    query.Close();
    query.SetSQL(QStringLiteral(
                     "select M.ID, M.ADESCRICAO, I.ACODPRODUTO, I.NQTDE, P.ADESCRICAO as ADESCRICAO1, P.TIPOPRODUTO, "
                     "P.NPRECOVENDA, cast(P.NPRECOVENDA as numeric(15, 2)) as PRECO_VENDA, F.ARAZAOSOCIAL "
                     "from ORCAMENTOS_MODELOS M "
                     "join ORCAMENTOS_MODELOS_ITEMS I on I.ORCAMENTO_MODELO_ID = M.ID "
                     "left join PRODUTOS P on P.ACODPRODUTO = I.ACODPRODUTO and P.ACODEMPRESA = :ACODEMPRESA "
                     "left join FORNECEDOR F on F.ACODFORNECEDOR = P.FABRICANTE_ID where ")
                 + (exato ? QStringLiteral("M.ADESCRICAO = :DESCRICAO") : QStringLiteral("M.ADESCRICAO like :DESCRICAO"))
                 + restricao + QStringLiteral(" order by M.ADESCRICAO, P.TIPOPRODUTO, I.ID"));
    // Each company keeps its own products and prices.
    query.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsVariant(GetCodEmpresaAtual());
    query.ParamByName(QStringLiteral("DESCRICAO"))
        .SetAsString(exato || texto.contains(u'%') ? texto : texto + QStringLiteral("%"));
}

std::unique_ptr<TqrIncidPadrao> TqrIncidPadrao::Criar(int numero, const QString& descricao)
{
    auto report = std::make_unique<TqrIncidPadrao>();
    Selecionar(report->qryDados, numero, descricao);
    SetImpressoraRelatorio(*report, QString());
    return report;
}

std::unique_ptr<TqrIncidPadrao> TqrIncidPadrao::CriarAjustado(int numero, const QString& descricao,
                                                              const TOpcoesIncidPadrao& opcoes)
{
    auto report = std::make_unique<TqrIncidPadrao>();
    Selecionar(report->qryDados, numero, descricao, &opcoes);
    // A percentage of 10 gives 1.1, or 0.9 with Menos: a price of 50 prints as 55,00 or 45,00.
    const double fator = opcoes.Menos ? 1 - opcoes.Percentual * 0.01 : 1 + opcoes.Percentual * 0.01;
    TqrIncidPadrao* qr = report.get();
    // Takes the place of the constructor's handler and multiplies the unrounded price, so rounding
    // happens once: 2.344 raised by 50 percent gives 3,52, where the two-decimal 2.34 would give
    // 3,51. The raw pointer stays valid when the unique_ptr is handed to the caller, as the report
    // itself does not move.
    qr->Detail().ControlAs<TReportDBText>(QStringLiteral("qrdbpreco_venda")).OnPrint = [qr, fator](TReportText&, QString& value) {
        TField& preco = qr->qryDados.FieldByName(QStringLiteral("NPRECOVENDA"));
        value = preco.IsNull() ? QString() : FormatFloat(QStringLiteral("###,##0.00"), preco.AsFloat() * fator);
    };
    qr->Titulo = opcoes.Titulo
                 + (opcoes.Tipo == 1   ? QStringLiteral(" - PRODUTOS (ITEMS)")
                    : opcoes.Tipo == 2 ? QStringLiteral(" - SERVIÇOS")
                                       : QString());
    qr->ReportTitle = qr->Titulo;
    qr->qrgTipo->Enabled = opcoes.Tipo == 0;
    const QString empresa = opcoes.Empresa;
    // The name is captured by value because this runs at print time, when opcoes may be gone.
    qr->QRDBText5->OnPrint = [empresa](TReportText&, QString& value) { value = empresa; };
    const double px = qr->ContentWidth() * 96.0 / 25.4;
    qr->qrbEmpresa = &qr->AddBand(TBandType::PageHeader, QStringLiteral("qrbEmpresa"), PxToMm(52));
    const QStringList linhas = {QStringLiteral("Endereço: ") + opcoes.Endereco, QStringLiteral("CNPJ: ") + opcoes.CNPJ,
                                QStringLiteral("Fone: ") + opcoes.Fone};
    const char* nomes[] = {"qrlEndereco", "qrlCNPJ", "qrlFone"};
    // The lines start at 2, 18 and 34 pixels, so the last ends at 50, inside the 52-pixel band.
    for (int i = 0; i < linhas.size(); ++i) {
        TReportLabel& linha = qr->qrbEmpresa->AddLabel(QString::fromLatin1(nomes[i]), linhas.at(i), PxRelatorio(0, 2 + i * 16, px, 16));
        linha.Font = FonteRelatorio(qr->Font, 8, false);
    }
    qr->QRLabel14->Caption = QStringLiteral("Página:");
    qr->qrgModelo->ReprintOnNewPage = true;
    qr->qrgTipo->ReprintOnNewPage = true;
    SetImpressoraRelatorio(*report, QString());
    return report;
}
