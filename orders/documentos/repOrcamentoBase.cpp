/*
 * Builds the page pieces that the quote and service-order layouts share and loads the order they
 * print. A derived constructor calls the Add methods to place labels, lines and item columns on
 * its bands; the handlers attached here read qryDados and qryItems when a cell prints. AbrirPedido
 * runs before a printing: it binds PedidoId to both queries, opens them, and sets the title and
 * the reprint line. The SQL of qryItems and the call to AddReimpressao must come before it.
 */
#include "orders/documentos/repOrcamentoBase.h"

#include "core/connection/Connection.h"
#include "core/text/kwFunc.h"
#include "orders/documentos/uLayoutOrcamento.h"

// The items query uses the shared database and transaction and starts without SQL; a derived class
// supplies a statement with a PEDIDO_ID parameter.
TqrOrcamentoBase::TqrOrcamentoBase() : qryItems(Connection().GetDatabase(), Connection().GetTransaction())
{
    ReportTitle = QStringLiteral("Orçamento");
    qrlTitulo->Caption = QStringLiteral("ORÇAMENTO");
}

TqrOrcamentoBase::~TqrOrcamentoBase() = default;

// Keeps the label in qrlReimpressao, which AbrirPedido dereferences, so a layout has to call this
// before its first printing.
void TqrOrcamentoBase::AddReimpressao(TReportBand& band, double y, double largura, const QString& texto)
{
    qrlReimpressao = &band.AddLabel(QStringLiteral("qrlReimpressao"), texto, PxOrc(0, y, largura, 14));
    qrlReimpressao->Font = FonteOrc(Font, 8, true);
    qrlReimpressao->Alignment = Qt::AlignHCenter;
    qrlReimpressao->Enabled = false;
}

// campo must point to a text, an empty one for a plain label, because its first character decides
// between a field of qryDados and a label. The value is returned so that the caller can attach its
// own OnPrint.
TReportText& TqrOrcamentoBase::AddRotuloValor(TReportBand& band, const char* nomeRotulo, const char* rotulo,
                                              const char* nome, const char* campo, const QRectF& areaRotulo,
                                              const QRectF& areaValor)
{
    TReportLabel& legenda = band.AddLabel(QString::fromLatin1(nomeRotulo), QString::fromUtf8(rotulo), areaRotulo);
    legenda.Font = FonteOrc(Font, 7, true);
    TReportText* valor;
    if (*campo)
        valor = &band.AddDBText(QString::fromLatin1(nome), &qryDados, QString::fromLatin1(campo), areaValor);
    else
        valor = &band.AddLabel(QString::fromLatin1(nome), QString(), areaValor);
    valor->Font = FonteOrc(Font, 7, false);
    return *valor;
}

void TqrOrcamentoBase::AddSecao(TReportBand& band, const char* nome, const QString& texto, const char* nomeLinha,
                                double y, double largura)
{
    TReportLabel& secao = band.AddLabel(QString::fromLatin1(nome), texto, PxOrc(0, y, largura, 14));
    secao.Font = FonteOrc(Font, 8, true);
    band.AddShape(QString::fromLatin1(nomeLinha), TReportShape::Kind::HorLine, PxOrc(0, y + 14, largura, 2));
}

void TqrOrcamentoBase::AddLinhaOrdem(TReportBand& band, double y, double largura)
{
    // The seven fixed cells add up to 610 pixels and the place cell takes the rest, 108 of a page
    // 718 wide, so largura must exceed 610. The validity cell also reads DATAEMISSAO, because
    // FormatarCelulasPedido derives its date from the issue date.
    LinhaCelulas(band, &qryDados, Font, y,
                 {{"qrlNumeroLabel", "No Ordem", "qrdbNumero", "NUMERO", 70},
                  {"qrlDataEmissaoLabel", "Data Emissão", "qrdbDataEmissao", "DATAEMISSAO", 80},
                  {"qrlValidoAteLabel", "Valido até", "qrlValidoAte", "DATAEMISSAO", 80},
                  {"qrlPlacaLabel", "Placa", "qrdbPlaca", "PLACA", 80},
                  {"qrlAnoLabel", "Ano", "qrdbAno", "ANO", 50},
                  {"qrlModeloLabel", "Modelo", "qrdbModelo", "MODELO", 150},
                  {"qrlCorLabel", "Cor", "qrdbCor", "COR", 100},
                  {"qrlLocalLabel", "Local", "qrdbLocal", "LOCAL", largura - 610}});
}

// Finds the cells by name, so they must be on the band already. AddLinhaOrdem supplies the number
// and date cells, while qrdbCombustivel and qrdbCpfCnpj have to be added by the layout. The
// handlers run at printing, which is why numeroOrcamento is captured by value.
void TqrOrcamentoBase::FormatarCelulasPedido(TReportBand& band, const QString& numeroOrcamento)
{
    band.ControlAs<TReportLabel>(QStringLiteral("qrlNumeroLabel")).OnPrint = [this, numeroOrcamento](TReportText&,
                                                                                                      QString& value) {
        value = Tipo(qryDados) == QLatin1String("R") ? QStringLiteral("No Ordem") : numeroOrcamento;
    };
    band.ControlAs<TReportDBText>(QStringLiteral("qrdbNumero")).OnPrint = [this](TReportText&, QString& value) {
        value = ZeroPad(qryDados.FieldByName(QStringLiteral("NUMERO")).AsInteger(), 6);
    };
    band.ControlAs<TReportDBText>(QStringLiteral("qrdbDataEmissao")).OnPrint = [this](TReportText&, QString& value) {
        value = DataOrc(qryDados.FieldByName(QStringLiteral("DATAEMISSAO")), 0);
    };
    band.ControlAs<TReportDBText>(QStringLiteral("qrlValidoAte")).OnPrint = [this](TReportText&, QString& value) {
        value = DataOrc(qryDados.FieldByName(QStringLiteral("DATAEMISSAO")), 1);
    };
    band.ControlAs<TReportDBText>(QStringLiteral("qrdbCombustivel")).OnPrint = [](TReportText&, QString& value) {
        value = NomeCombustivelOrc(value);
    };
    band.ControlAs<TReportDBText>(QStringLiteral("qrdbCpfCnpj")).OnPrint = [](TReportText&, QString& value) {
        value = MascaraCpfCnpj(value);
    };
}

// nomeGrupo is called when the header prints, so the title follows the current group; whatever it
// captures must live as long as the report.
TReportGroup& TqrOrcamentoBase::AddGrupoItens(std::function<QString()> nomeGrupo)
{
    TReportGroup& grupo = AddGroup(QStringLiteral("qrgGrupo"), PxToMm(34));
    grupo.FieldName = QStringLiteral("MEUCAMPO");
    grupo.ReprintOnNewPage = true;
    TReportLabel& nome = grupo.AddLabel(QStringLiteral("qrlNomeGrupo"), QString(), PxOrc(0, 2, 300, 15));
    nome.Font = FonteOrc(Font, 8, true);
    nome.OnPrint = [nomeGrupo = std::move(nomeGrupo)](TReportText&, QString& value) { value = nomeGrupo(); };
    return grupo;
}

void TqrOrcamentoBase::AddColunasItens(TReportBand& grupo, double y, std::initializer_list<TColunaItem> colunas)
{
    // x adds up the full widths while each cell is 3 pixels narrower, which leaves the gap between
    // columns: widths 60 and 250 give cells at 0 to 57 and 60 to 307. Title and value share x and
    // alignment, so they stay in line.
    double x = 0;
    for (const TColunaItem& coluna : colunas) {
        TReportLabel& titulo = grupo.AddLabel(QString::fromLatin1(coluna.NomeTitulo), QString::fromUtf8(coluna.Titulo),
                                              PxOrc(x, y, coluna.Largura - 3, 14));
        titulo.Font = FonteOrc(Font, 7, true);
        TReportText* texto;
        if (*coluna.Campo)
            texto = &Detail().AddDBText(QString::fromLatin1(coluna.Nome), &qryItems, QString::fromLatin1(coluna.Campo),
                                        PxOrc(x, 0, coluna.Largura - 3, 14));
        else
            texto = &Detail().AddLabel(QString::fromLatin1(coluna.Nome), QString(), PxOrc(x, 0, coluna.Largura - 3, 14));
        texto->Font = FonteOrc(Font, 7, false);
        if (coluna.Direita) {
            titulo.Alignment = Qt::AlignRight;
            texto->Alignment = Qt::AlignRight;
        }
        x += coluna.Largura;
    }
}

// A description of blanks counts as none. The fallback reads ADESCRICAO from the current item row,
// so the SQL of qryItems has to select it.
void TqrOrcamentoBase::DescricaoItem(TReportDBText& descricao)
{
    descricao.WordWrap = true;
    descricao.AutoStretch = true;
    descricao.OnPrint = [this](TReportText&, QString& value) {
        if (value.trimmed().isEmpty())
            value = qryItems.FieldByName(QStringLiteral("ADESCRICAO")).AsString();
    };
}

void TqrOrcamentoBase::AddAssinatura(TReportBand& band, double largura, double y)
{
    const double meio = largura / 2;
    band.AddShape(QStringLiteral("QRShapeAssinatura"), TReportShape::Kind::HorLine, PxOrc(meio - 150, y, 300, 2));
    TReportLabel& assinatura = band.AddLabel(QStringLiteral("qrlAssinatura"), QStringLiteral("Assinatura do Cliente"),
                                             PxOrc(meio - 150, y + 4, 300, 14));
    assinatura.Font = FonteOrc(Font, 8, false);
    assinatura.Alignment = Qt::AlignHCenter;
}

std::vector<TReportControl*> TqrOrcamentoBase::AddGradeServicos(TReportBand& band, double largura, double yTitulos,
                                                                double yLinhas, const char* const (&titulos)[4][2],
                                                                const QString& nomePrimeiraLinha)
{
    const double colunas[][2] = {{0, 100}, {110, 150}, {270, 380}, {660, largura - 660}};
    std::vector<TReportControl*> grade;
    for (int c = 0; c < 4; ++c) {
        TReportLabel& titulo = band.AddLabel(QString::fromLatin1(titulos[c][0]), QString::fromUtf8(titulos[c][1]),
                                             PxOrc(colunas[c][0], yTitulos, colunas[c][1], 14));
        titulo.Font = FonteOrc(Font, 8, true);
        grade.push_back(&titulo);
    }
    for (int linha = 0; linha < 6; ++linha)
        for (int c = 0; c < 4; ++c) {
            // Numbers run across each row, from 1 to 24; row index 2 with column index 1 gives 10.
            // Only number 1 takes the caller's name.
            const int numero = linha * 4 + c + 1;
            const QString nome = numero == 1 ? nomePrimeiraLinha : QStringLiteral("Lin%1").arg(numero);
            grade.push_back(&band.AddShape(nome, TReportShape::Kind::HorLine,
                                           PxOrc(colunas[c][0], yLinhas + linha * 20, colunas[c][1] - 6, 2)));
        }
    return grade;
}

bool TqrOrcamentoBase::AbrirPedido(bool& printReport)
{
    // Both queries are closed before their parameters change, so a second printing loads its own
    // rows instead of keeping those of the earlier order.
    qryDados.Close();
    qryDados.ParamByName(QStringLiteral("ID")).SetAsInteger(PedidoId);
    qryItems.Close();
    qryItems.ParamByName(QStringLiteral("PEDIDO_ID")).SetAsInteger(PedidoId);
    // The header's preparation opens qryDados; a database error there reaches the caller here.
    TqrGenHeader::qrGenericoBeforePrint(printReport);
    if (!qryDados.Active())
        qryDados.Open();
    // Leaving here keeps qryItems closed, and the title and reprint line keep their earlier state,
    // since there is no row to read them from.
    if (qryDados.IsEmpty()) {
        printReport = false;
        return false;
    }
    qryItems.Open();
    ReportTitle = NomeDocumento(Tipo(qryDados));
    qrlReimpressao->Enabled = qryDados.FieldByName(QStringLiteral("REIMPRESSAO")).AsString().trimmed() == QLatin1String("S");
    return true;
}
