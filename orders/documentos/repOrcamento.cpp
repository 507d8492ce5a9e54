/*
 * Builds and prints the quotation of an order: a header from qryDados, item lines from qryItems
 * grouped by MEUCAMPO, and a summary followed by an optional category table and a warranty note.
 * The constructor lays out the bands once, and the handlers attached there supply the values while
 * printing. qrGenericoBeforePrint opens the order and clears the running sums, ItemAntesDeImprimir
 * adds each item to them, and the group footers and the summary read them. PreencherCategorias has
 * to be called before printing if the category table is to show.
 */
#include "orders/documentos/repOrcamento.h"

#include <QDate>

#include "core/config/Config.h"
#include "core/money/MoneyRules.h"
#include "core/text/kwFunc.h"
#include "orders/documentos/uLayoutOrcamento.h"
#include "platform/data/MaskText.h"
#include "platform/rtl/SysUtils.h"

TqrOrcamento::TqrOrcamento()
{
    qryDados.SetSQL(SqlDadosOrcamento(true));
    qryItems.SetSQL(SqlItensOrcamento());
    // The items drive the detail band and the groups; the header and summary fields name qryDados
    // as their own source.
    DataSet = &qryItems;
    // An order without items still prints its header; an unknown order prints nothing.
    PrintIfEmpty = true;
    // The layout is worked out in pixels at 96 to the inch, and ContentWidth is in millimetres:
    // 190 mm gives 190 * 96 / 25.4, about 718. The order of the calls below matters, because
    // MontarCategorias hangs its band on the summary band that MontarResumo creates.
    const double largura = ContentWidth() * 96.0 / 25.4;
    MontarCabecalho(largura);
    MontarItens(largura);
    MontarResumo(largura);
    MontarCategorias(largura);
}

TqrOrcamento::~TqrOrcamento() = default;

// Gives the heading of an item group from its MEUCAMPO value; a number outside 1 to 5 gets an
// empty heading. The same numbers index somaCategorias_, so a new group also needs the loops and
// range checks that stop at 5 to be extended.
QString TqrOrcamento::NomeGrupo(int grupo)
{
    switch (grupo) {
    case 1: return QStringLiteral("Produtos (Peças)");
    case 2: return QStringLiteral("Serviços");
    case 3: return QStringLiteral("Outros Serviços");
    case 4: return QStringLiteral("Peças Originais");
    case 5: return QStringLiteral("Outros Produtos");
    default: return QString();
    }
}

// Lays out the title band and the column header band. Controls are created by name and later
// fetched by that name with ControlAs, so a renamed control must be changed in both places and
// every lookup must come after the call that creates the control.
void TqrOrcamento::MontarCabecalho(double largura)
{
    TReportBand& titulo = TitleBand();
    // The block is 230 pixels wide and ends at the right margin: a label of 92, a gap of 2 and a
    // value of 136.
    const double x = largura - 230;
    // Each row holds the label's name, its text, the value's name and the field that feeds the
    // value.
    const char* const infos[][4] = {{"qrdbRecepcionistaLabel", "Recepcionista:", "qrdbRecepcionista", "AAPELIDO"},
                                    {"qrdbSituacaoLabel", "Situação:", "qrdbSituacao", "DESCRICAO"},
                                    {"qrlFormaPgtoLabel", "Forma PGTO :", "qrlFormaPgto", "DESCR_FORMAPGTO"},
                                    {"qrdbTecnicoVistoriaLabel", "Técnico (Vistoria):", "qrdbTecnicoVistoria",
                                     "NOME_MECANICO"}};
    for (int i = 0; i < 4; ++i) {
        const double y = 17 + i * 12;
        AddRotuloValor(titulo, infos[i][0], infos[i][1], infos[i][2], infos[i][3], PxOrc(x, y, 92, 12),
                       PxOrc(x + 94, y, 136, 12));
    }
    AddReimpressao(titulo, 83, largura, QStringLiteral("* R E I M P R E S S Ã O *"));

    qrbColumnHeader = &AddBand(TBandType::ColumnHeader, QStringLiteral("qrbColumnHeader"), PxToMm(226));
    TReportBand& cab = *qrbColumnHeader;
    AddSecao(cab, "qrlSecaoOrdem", QStringLiteral("Informações da Ordem de Serviço"), "QRShapeOrdem", 0, largura);
    qrlSecaoOrdem = &cab.ControlAs<TReportLabel>(QStringLiteral("qrlSecaoOrdem"));
    const double resto = largura;
    AddLinhaOrdem(cab, 17, largura);
    // In each row of cells the last one takes what the fixed widths leave. Here 200 + 150 + 90 +
    // 60 + 100 = 600, so the chassis gets resto - 600, about 118 of 718 pixels. Changing one width
    // means changing the number subtracted as well.
    LinhaCelulas(cab, &qryDados, Font, 45,
                 {{"qrlDescrVeiculoLabel", "Descrição Veiculo", "qrdbDescrVeiculo", "DESCR_VEICULO", 200},
                  {"qrlTipoVeiculoLabel", "Tipo Veiculo", "qrdbTipoVeiculo", "DESCR_TIPO", 150},
                  {"qrlOdometroLabel", "Odömetro (Km)", "qrdbOdometro", "ODOMETRO", 90},
                  {"qrlTanqueLabel", "Tanque", "qrdbTanque", "QTDE_TANQUE", 60},
                  {"qrlCombustivelLabel", "Tipo Combustivel", "qrdbCombustivel", "TIPO_COMBUSTIVEL", 100},
                  {"qrlChassiLabel", "Num. Chassi", "qrdbChassi", "NUM_CHASSI", resto - 600}});
    // The last cell is bound to PEDIDO_ID, but that number does not print: the OnPrint handler
    // further down replaces it with vendedorProduto_.
    LinhaCelulas(cab, &qryDados, Font, 73,
                 {{"qrlRecepcionistaLabel", "Recepcionista", "qrdbNomeVendedor", "NM_VENDEDOR", 190},
                  {"qrlTecnicoLabel", "Técnico (Vistoria)", "qrdbNomeMecanico", "NOME_MECANICO", 190},
                  {"qrlOperadorLabel", "Operador (Usuário)", "qrdbOperador", "ANOMEUSUARIO", 190},
                  {"qrlVendedorProdutoLabel", "Vendedor (Produto)", "qrlVendedorProduto", "PEDIDO_ID", resto - 570}});
    TReportLabel& obs = cab.AddLabel(QStringLiteral("qrlObservacoesLabel"), QStringLiteral("Observações:"),
                                     PxOrc(0, 101, 70, 13));
    obs.Font = FonteOrc(Font, 7, true);
    TReportDBText& obsValor = cab.AddDBText(QStringLiteral("qrdbObservacao"), &qryDados, QStringLiteral("OBSERVACAO"),
                                            PxOrc(72, 101, largura - 72, 13));
    obsValor.Font = FonteOrc(Font, 8, false);
    AddSecao(cab, "qrlSecaoCliente", QStringLiteral("Informações do Cliente"), "QRShapeCliente", 118, largura);
    LinhaCelulas(cab, &qryDados, Font, 135,
                 {{"qrlNomeLabel", "Nome", "qrdbNomeCliente", "ANOME", 300},
                  {"qrlContatoLabel", "Contato", "qrdbContato", "CONTATO", 150},
                  {"qrlDocumentoLabel", "Documento", "qrdbDocumento", "DOCUMENTO", 150},
                  {"qrlFoneLabel", "Fone", "qrdbFone", "AFONE", resto - 600}});
    LinhaCelulas(cab, &qryDados, Font, 163,
                 {{"qrlEnderecoLabel", "Endereço", "qrdbEndereco", "AENDERECO", 250},
                  {"qrlNumeroEndLabel", "No.", "qrdbNumeroEnd", "NNUMERO", 50},
                  {"qrlBairroLabel", "Bairro", "qrdbBairro", "BAIRRO_CLIENTE", 150},
                  {"qrlCidadeLabel", "Cidade", "qrdbCidade", "ACIDADE", 150},
                  {"qrlFaxLabel", "Fax", "qrdbFax", "AFAX", resto - 600}});
    LinhaCelulas(cab, &qryDados, Font, 191,
                 {{"qrlCpfCnpjLabel", "CPF/CNPJ", "qrdbCpfCnpj", "CPF_CNPJ", 130},
                  {"qrlIeRgLabel", "IE/RG", "qrdbIeRg", "IE_RG", 120},
                  {"qrlUfLabel", "UF", "qrdbUf", "AUF", 40},
                  {"qrlCepLabel", "CEP", "qrdbCep", "ACEP", 80},
                  {"qrlEmailLabel", "E-Mail", "qrdbEmail", "AEMAIL", 230},
                  {"qrlCelularLabel", "Celular", "qrdbCelular", "ACELULAR", resto - 600}});

    qrlNumeroLabel = &cab.ControlAs<TReportLabel>(QStringLiteral("qrlNumeroLabel"));
    FormatarCelulasPedido(cab, QStringLiteral("No Orçamento"));
    cab.ControlAs<TReportDBText>(QStringLiteral("qrdbCep")).OnPrint = [](TReportText&, QString& value) {
        value = MascaraCep(value);
    };
    // Read from the items once per printing: the header repeats on every page.
    cab.ControlAs<TReportDBText>(QStringLiteral("qrlVendedorProduto")).OnPrint = [this](TReportText&, QString& value) {
        value = vendedorProduto_;
    };
}

// Builds the group header with the column titles, the detail line and the group footer. Fields
// that need formatting get an OnPrint handler, which reads the current row of qryItems at the
// moment the line prints.
void TqrOrcamento::MontarItens(double largura)
{
    qrgGrupo = &AddGrupoItens([this] { return NomeGrupo(qryItems.FieldByName(QStringLiteral("MEUCAMPO")).AsInteger()); });
    // The sum of the fixed column widths below, 675 in all; the Total column takes the remainder,
    // about 43 of 718 pixels. The terms follow the order of the columns, so a width changed in the
    // table must be changed here too.
    const double usadas = 40 + 60 + 220 + 55 + 70 + 60 + 40 + 25 + 60 + 45;
    Detail().Height = PxToMm(15);
    AddColunasItens(*qrgGrupo, 18, {
        {"INCID", "qrlItemIncid", "qrdbItemIncid", "ACODINCIDENCIA", 40, false},
        {"Código", "qrlItemCodigo", "qrdbItemCodigo", "PRODUTO_ID", 60, false},
        {"Descrição", "qrlItemDescricao", "qrdbItemDescricao", "DESCR_SERVICO", 220, false},
        {"Cód. NCM", "qrlItemNcm", "qrdbItemNcm", "COD_NCM", 55, false},
        {"Técnico", "qrlItemTecnico", "qrdbItemTecnico", "NM_MECANICO", 70, false},
        {"Local", "qrlItemLocal", "qrdbItemLocal", "ALOCALIZACAO", 60, false},
        {"Qtde", "qrlItemQtde", "qrdbItemQtde", "QTDE", 40, true},
        {"UN", "qrlItemUn", "qrdbItemUn", "AUNIDADE", 25, false},
        {"Preço UN", "qrlItemPreco", "qrdbItemPreco", "VALORUNIT", 60, true},
        {"Desc.%", "qrlItemDesc", "qrdbItemDesc", "DESCONTO", 45, true},
        {"Total", "qrlItemTotal", "qrlItemVrLiquido", "", largura - usadas, true},
    });
    qrgGrupo->AddShape(QStringLiteral("QRShapeGrupo"), TReportShape::Kind::HorLine, PxOrc(0, 32, largura, 2));
    DescricaoItem(Detail().ControlAs<TReportDBText>(QStringLiteral("qrdbItemDescricao")));
    qrdbItemPreco = &Detail().ControlAs<TReportDBText>(QStringLiteral("qrdbItemPreco"));
    qrdbItemPreco->OnPrint = [this](TReportText&, QString& value) {
        value = FormatFloat(QStringLiteral("##,##0.00"), qryItems.FieldByName(QStringLiteral("VALORUNIT")).AsFloat());
    };
    qrdbItemDesc = &Detail().ControlAs<TReportDBText>(QStringLiteral("qrdbItemDesc"));
    qrdbItemDesc->OnPrint = [this](TReportText&, QString& value) {
        // No discount prints as dashes. Other values show up to four decimals without trailing
        // zeros, so 12.5 does not become 12.5000.
        const double desconto = qryItems.FieldByName(QStringLiteral("DESCONTO")).AsFloat();
        value = desconto == 0 ? QStringLiteral("---") : FormatFloat(QStringLiteral("#0.####"), desconto);
    };
    Detail().ControlAs<TReportDBText>(QStringLiteral("qrdbItemQtde")).OnPrint = [this](TReportText&, QString& value) {
        value = FormatFloat(QStringLiteral("#,##0.###"), qryItems.FieldByName(QStringLiteral("QTDE")).AsFloat());
    };
    Detail().ControlAs<TReportDBText>(QStringLiteral("qrdbItemTecnico")).OnPrint = [this](TReportText&, QString& value) {
        // In editions 5 and 37 the technician is left blank on lines whose product type
        // ProdutoPeca accepts; the other lines keep the name.
        const int edicao = Config().GetCodCliente();
        if ((edicao == 5 || edicao == 37) && ProdutoPeca(qryItems.FieldByName(QStringLiteral("TIPOPRODUTO")).AsString()))
            value.clear();
    };
    qrlItemPreco = &qrgGrupo->ControlAs<TReportLabel>(QStringLiteral("qrlItemPreco"));
    qrlItemDesc = &qrgGrupo->ControlAs<TReportLabel>(QStringLiteral("qrlItemDesc"));
    qrlItemTotal = &qrgGrupo->ControlAs<TReportLabel>(QStringLiteral("qrlItemTotal"));
    // The Total column was given no field name, so its control is a plain label, and its text
    // comes from valorLinha_.
    qrlItemVrLiquido = &Detail().ControlAs<TReportLabel>(QStringLiteral("qrlItemVrLiquido"));
    qrlItemVrLiquido->OnPrint = [this](TReportText&, QString& value) { value = FormatNumber(valorLinha_, 2); };
    // The band's handler has to run before its controls print, because the Total label shows the
    // valorLinha_ computed there; otherwise it would show the previous line's value.
    Detail().BeforePrint = [this](TReportBand&, bool&) { ItemAntesDeImprimir(); };

    qrbGroupFooter = &AddGroupFooter(*qrgGrupo, QStringLiteral("qrbGroupFooter"), PxToMm(20));
    qrlSumSubTotalLabel = &qrbGroupFooter->AddLabel(QStringLiteral("qrlSumSubTotalLabel"), QStringLiteral("Vr Sub Total:"),
                                                    PxOrc(largura - 230, 2, 110, 15));
    qrlSumSubTotalLabel->Font = FonteOrc(Font, 8, true);
    qrlSumSubTotalLabel->Alignment = Qt::AlignRight;
    qrlSumSubTotal = &qrbGroupFooter->AddLabel(QStringLiteral("qrlSumSubTotal"), QString(), PxOrc(largura - 115, 2, 115, 15));
    qrlSumSubTotal->Font = FonteOrc(Font, 8, true);
    qrlSumSubTotal->Alignment = Qt::AlignRight;
    // The sum is picked by MEUCAMPO, while ItemAntesDeImprimir adds by CategoriaItemOrc, so both
    // must number the groups alike. The range check keeps an unexpected group from reading outside
    // the array and prints zero for it.
    qrlSumSubTotal->OnPrint = [this](TReportText&, QString& value) {
        const int grupo = qryItems.FieldByName(QStringLiteral("MEUCAMPO")).AsInteger();
        value = FormatNumber(grupo >= 1 && grupo <= 5 ? somaCategorias_[grupo] : 0.0, 2);
    };
}

// Computes the net value of the current item and adds it to the running sums. It has a lasting
// effect, so it must run once for each printed item: a second run would count the item twice in
// its group footer and in the gross total.
void TqrOrcamento::ItemAntesDeImprimir()
{
    TDataSet& item = qryItems;
    const long double bruto = ValorBrutoItemOrc(item.FieldByName(QStringLiteral("QTDE")).AsFloat(),
                                                item.FieldByName(QStringLiteral("VALORUNIT")).AsFloat());
    // A surcharge line holds its surcharge in VR_DESCONTO: it adds to the line instead of taking off.
    const double ajuste = AjusteItemOrc(item);
    // With a quantity of 2 at 50 and an adjustment of 10, the line is 100 - 10 = 90. A negative
    // adjustment of -5 gives 105.
    valorLinha_ = static_cast<double>(bruto) - ajuste;
    somaDescontos_ += ajuste;
    const int categoria = CategoriaItemOrc(item);
    somaCategorias_[categoria] += valorLinha_;
}

// Builds the closing band: the box of totals at the right, the technician's notes, the signature
// and the grid for services. The gross total is computed from the printed items, while the
// discount and the net total are read from the order's own fields.
void TqrOrcamento::MontarResumo(double largura)
{
    QRBand3 = &AddBand(TBandType::Summary, QStringLiteral("QRBand3"), PxToMm(296));
    TReportBand& resumo = *QRBand3;
    qrsSubTotal = &resumo.AddShape(QStringLiteral("qrsSubTotal"), TReportShape::Kind::Rectangle,
                                   PxOrc(largura - 232, 2, 232, 54));
    struct Total {
        const char* nomeRotulo;
        const char* rotulo;
        const char* nome;
        double y;
    };
    const Total totais[] = {{"qrlSumValorBrutoLabel", "Vr Bruto:", "qrlSumValorBruto", 5},
                            {"qrlDescSubTotalLabel", "Vr Desconto:", "qdbtDescSubTotal", 21},
                            {"qrlValorPedidoLabel", "Vr Líquido:", "qdbtValorLiquido", 37}};
    for (const Total& total : totais) {
        TReportLabel& rotulo = resumo.AddLabel(QString::fromLatin1(total.nomeRotulo), QString::fromUtf8(total.rotulo),
                                               PxOrc(largura - 228, total.y, 100, 15));
        rotulo.Font = FonteOrc(Font, 8, true);
        TReportText* valor;
        // The name's prefix decides the kind of control. A name starting with "qdbt" becomes a
        // database text, on VR_DESCONTOS or else VALORPEDIDO; any other becomes a label to be
        // filled by a handler. The typed lookups after the loop rely on this.
        if (QByteArray(total.nome).startsWith("qdbt"))
            valor = &resumo.AddDBText(QString::fromLatin1(total.nome), &qryDados,
                                      QByteArray(total.nome) == "qdbtDescSubTotal" ? QStringLiteral("VR_DESCONTOS")
                                                                                  : QStringLiteral("VALORPEDIDO"),
                                      PxOrc(largura - 125, total.y, 120, 15));
        else
            valor = &resumo.AddLabel(QString::fromLatin1(total.nome), QString(), PxOrc(largura - 125, total.y, 120, 15));
        valor->Font = FonteOrc(Font, 8, true);
        valor->Alignment = Qt::AlignRight;
    }
    qrlSumValorBrutoLabel = &resumo.ControlAs<TReportLabel>(QStringLiteral("qrlSumValorBrutoLabel"));
    qrlSumValorBruto = &resumo.ControlAs<TReportLabel>(QStringLiteral("qrlSumValorBruto"));
    qrlDescSubTotalLabel = &resumo.ControlAs<TReportLabel>(QStringLiteral("qrlDescSubTotalLabel"));
    qdbtDescSubTotal = &resumo.ControlAs<TReportDBText>(QStringLiteral("qdbtDescSubTotal"));
    qrlValorPedidoLabel = &resumo.ControlAs<TReportLabel>(QStringLiteral("qrlValorPedidoLabel"));
    qdbtValorLiquido = &resumo.ControlAs<TReportDBText>(QStringLiteral("qdbtValorLiquido"));
    qrlSumValorBruto->OnPrint = [this](TReportText&, QString& value) {
        // Adding the adjustments back to the net sums restores the gross. An item of 100 with a
        // discount of 10 left 90 in its category and 10 in somaDescontos_, which gives 100 again;
        // with an adjustment of -5 it is 105 - 5 = 100.
        double soma = somaDescontos_;
        for (int grupo = 1; grupo <= 5; ++grupo)
            soma += somaCategorias_[grupo];
        value = FormatNumber(soma, 2);
    };
    for (TReportDBText* valor : {qdbtDescSubTotal, qdbtValorLiquido}) {
        // The handler runs long after this loop has ended, so it captures its own copy of the
        // pointer and finds its field through that control's FieldName.
        TReportDBText* campo = valor;
        campo->OnPrint = [this, campo](TReportText&, QString& value) {
            value = FormatFloat(QStringLiteral("###,##0.00"), qryDados.FieldByName(campo->FieldName).AsFloat());
        };
    }
    qrlObsTecnico = &resumo.AddLabel(QStringLiteral("qrlObsTecnico"), QStringLiteral("Obs Técnicas"), PxOrc(0, 2, 200, 14));
    qrlObsTecnico->Font = FonteOrc(Font, 8, true);
    // The width stops at largura - 242, ten pixels short of the totals box, which starts at
    // largura - 232.
    qrObsTecnico = &resumo.Add<TReportDBRichText>(QStringLiteral("qrObsTecnico"), PxOrc(0, 17, largura - 242, 40),
                                                   FonteOrc(Font, 8, false), &qryDados, QStringLiteral("OBS_MECANICO"));
    AddAssinatura(resumo, largura, 100);
    const char* const titulos[4][2] = {{"qrlCodigo", "Código"}, {"qrlReferencia", "Referência"},
                                       {"qrlDescricao", "Descrição"}, {"qrlQuant", "Quant."}};
    const std::vector<TReportControl*> grade = AddGradeServicos(resumo, largura, 136, 172, titulos, QStringLiteral("lin1"));
    qrlCodigo = &resumo.ControlAs<TReportLabel>(QStringLiteral("qrlCodigo"));
    qrlReferencia = &resumo.ControlAs<TReportLabel>(QStringLiteral("qrlReferencia"));
    qrlDescricao = &resumo.ControlAs<TReportLabel>(QStringLiteral("qrlDescricao"));
    qrlQuant = &resumo.ControlAs<TReportLabel>(QStringLiteral("qrlQuant"));
    // The first four entries, as many as there are titles, are skipped. The cast is not checked at
    // run time, so whatever AddGradeServicos returns from index 4 on has to be a shape.
    for (std::size_t i = 4; i < grade.size(); ++i)
        LinhasGrade.push_back(static_cast<TReportShape*>(grade[i]));
}

// Builds the table of categories and, below it, the band of the warranty note. The bands form a
// chain, QRBand3 to ChildBand2 to qrbGarantia, in which each is the child of the one before. The
// cells start out empty and get their texts from PreencherCategorias.
void TqrOrcamento::MontarCategorias(double largura)
{
    ChildBand2 = &QRBand3->ChildBand();
    ChildBand2->Name = QStringLiteral("ChildBand2");
    ChildBand2->Height = PxToMm(132);
    TReportBand& tabela = *ChildBand2;
    const double x0 = largura - 470;
    const char* const colunas[] = {"Valores", "Desconto(%)", "Desconto(R$)", "Sub-Totais"};
    for (int c = 0; c < 4; ++c) {
        TReportLabel& titulo = tabela.AddLabel(QStringLiteral("qrlCatTitulo%1").arg(c + 1), QString::fromUtf8(colunas[c]),
                                               PxOrc(x0 + 120 + c * 87, 2, 85, 14));
        titulo.Font = FonteOrc(Font, 7, true);
        titulo.Alignment = Qt::AlignRight;
    }
    const char* const linhas[][2] = {{"Pecas", "Peças:"}, {"Outros", "Outros Produtos:"}, {"Servicos", "Serviços:"},
                                     {"ServTerc", "Outros Serviços:"}, {"PecasOriginais", "Peças Originais:"}};
    // A cell's name is a column prefix plus a row suffix, such as "qrlVal" + "Pecas" =
    // "qrlValPecas". PreencherCategorias puts the same names together to find the cells, so
    // prefixes and suffixes must agree in both methods.
    const char* const prefixos[] = {"qrlVal", "qrlDesc", "qrlReal", "qrlSubTotal"};
    for (int l = 0; l < 5; ++l) {
        const double y = 17 + l * 15;
        TReportLabel& rotulo = tabela.AddLabel(QStringLiteral("qrlTitulo") + QString::fromLatin1(linhas[l][0]),
                                               QString::fromUtf8(linhas[l][1]), PxOrc(x0, y, 115, 14));
        rotulo.Font = FonteOrc(Font, 7, true);
        for (int c = 0; c < 4; ++c) {
            TReportLabel& valor = tabela.AddLabel(QString::fromLatin1(prefixos[c]) + QString::fromLatin1(linhas[l][0]),
                                                  QString(), PxOrc(x0 + 120 + c * 87, y, 85, 14));
            valor.Font = FonteOrc(Font, 7, false);
            valor.Alignment = Qt::AlignRight;
        }
    }
    const char* const gerais[][2] = {{"qrlDescPercGeral", "Desc. Geral(%):"}, {"qrlDescRealGeral", "Desc. Geral(R$):"},
                                     {"qrlTotalGeral", "Total Geral:"}};
    for (int g = 0; g < 3; ++g) {
        // The three general rows start below the last category row, which ends at 17 + 4 * 15 + 14
        // = 91, and they end at 94 + 24 + 12 = 130, inside the band's 132. Their values start at
        // 381, the left edge of the fourth column (120 + 3 * 87).
        const double y = 94 + g * 12;
        TReportLabel& rotulo = tabela.AddLabel(QString::fromLatin1(gerais[g][0]) + QStringLiteral("Label"),
                                               QString::fromUtf8(gerais[g][1]), PxOrc(x0 + 207, y, 170, 12));
        rotulo.Font = FonteOrc(Font, 7, true);
        rotulo.Alignment = Qt::AlignRight;
        TReportLabel& valor = tabela.AddLabel(QString::fromLatin1(gerais[g][0]), QString(), PxOrc(x0 + 381, y, 85, 12));
        valor.Font = FonteOrc(Font, 7, true);
        valor.Alignment = Qt::AlignRight;
    }
    // The category table only shows what a caller filled in.
    ChildBand2->Enabled = false;
    // A hidden category table still hands the turn to the warranty note below it.
    ChildBand2->BeforePrint = [this](TReportBand& band, bool&) {
        for (const auto& control : band.Controls())
            control->Enabled = categoriasVisiveis_;
        band.Height = categoriasVisiveis_ ? PxToMm(132) : 0;
    };
    // Puts back the state that qrGenericoBeforePrint overrode. Without this the band would stay
    // enabled after the first printing, and the next one would take a hidden table for a visible
    // one.
    ChildBand2->AfterPrint = [this](TReportBand& band, bool) { band.Enabled = categoriasVisiveis_; };

    qrbGarantia = &ChildBand2->ChildBand();
    qrbGarantia->Name = QStringLiteral("qrbGarantia");
    // The height stays zero until qrGenericoBeforePrint knows the text and how many lines it has.
    qrbGarantia->Height = 0;
    qrlGarantia = &qrbGarantia->AddLabel(QStringLiteral("qrmGarantia"), QString(), PxOrc(0, 0, largura, 0));
    qrlGarantia->Font = FonteOrc(Font, 8, false);
    qrlGarantia->WordWrap = true;
}

// Writes the caller's category values into the table as ready texts and switches the table on. The
// values are not compared with the sums gathered while printing. As the captions and the enabled
// state are kept, a later printing shows the same table unless the caller fills it again or
// disables the band.
void TqrOrcamento::PreencherCategorias(const TCategoriasOrcamento& valores)
{
    const std::pair<const char*, const TCategoriasOrcamento::Linha*> linhas[] = {
        {"Pecas", &valores.Pecas}, {"Outros", &valores.OutrosProdutos}, {"Servicos", &valores.Servicos},
        {"ServTerc", &valores.OutrosServicos}, {"PecasOriginais", &valores.PecasOriginais}};
    for (const auto& [nome, linha] : linhas) {
        const QString sufixo = QString::fromLatin1(nome);
        ChildBand2->ControlAs<TReportLabel>(QStringLiteral("qrlVal") + sufixo).Caption = FormatNumber(linha->Valor, 2);
        ChildBand2->ControlAs<TReportLabel>(QStringLiteral("qrlDesc") + sufixo).Caption = FormatNumber(linha->DescontoPerc, 2);
        ChildBand2->ControlAs<TReportLabel>(QStringLiteral("qrlReal") + sufixo).Caption = FormatNumber(linha->DescontoValor, 2);
        ChildBand2->ControlAs<TReportLabel>(QStringLiteral("qrlSubTotal") + sufixo).Caption = FormatNumber(linha->SubTotal, 2);
    }
    // The percentage as the clerk sees it in the box, without trailing zeros: 10 for 10 %.
    ChildBand2->ControlAs<TReportLabel>(QStringLiteral("qrlDescPercGeral")).Caption =
        FormatFloat(QStringLiteral("###,###,##0.####"), valores.DescGeralPerc);
    ChildBand2->ControlAs<TReportLabel>(QStringLiteral("qrlDescRealGeral")).Caption =
        FormatFloat(QStringLiteral("###,###,##0.00"), valores.DescGeralValor);
    ChildBand2->ControlAs<TReportLabel>(QStringLiteral("qrlTotalGeral")).Caption =
        FormatFloat(QStringLiteral("###,###,##0.00"), valores.TotalGeral);
    ChildBand2->Enabled = true;
}

// Prepares one printing. Steps that read the order come after AbrirPedido, which opens it and can
// call the printing off through printReport; in that case nothing further is set.
void TqrOrcamento::qrGenericoBeforePrint(bool& printReport)
{
    qrlPeriodo->Enabled = false;
    const int edicao = Config().GetCodCliente();
    // The footer's earlier state is kept in the condition, so a footer that was already disabled
    // is not switched on again here. Editions 5 and 37 print no group subtotals.
    qrbGroupFooter->Enabled = qrbGroupFooter->Enabled && edicao != 5 && edicao != 37;
    if (!AbrirPedido(printReport))
        return;
    vendedorProduto_ = VendedorProduto(qryItems);
    const QString tipo = Tipo(qryDados);
    const QString status = qryDados.FieldByName(QStringLiteral("STATUS")).AsString().trimmed();
    Titulo = TituloOrcamentoPadrao(tipo, status);
    qrlSecaoOrdem->Caption = tipo == QLatin1String("R") ? QStringLiteral("Informações da Ordem de Serviço")
                                                        : QStringLiteral("Informações do Orçamento");
    // The same report object can print more than once, for instance a preview and then the paper;
    // without clearing, the second run would add its items to the sums of the first.
    somaDescontos_ = 0;
    for (double& soma : somaCategorias_)
        soma = 0;
    // A disabled category table keeps its band in the chain, empty, so the warranty note still prints.
    categoriasVisiveis_ = ChildBand2->Enabled;
    // The caller's choice must be saved in categoriasVisiveis_ before this line, since from here
    // on Enabled no longer tells whether the table is wanted.
    ChildBand2->Enabled = true;
    const QString garantia = Config().GetObsGarantiaOS();
    const bool comGarantia = !garantia.trimmed().isEmpty();
    qrbGarantia->Enabled = comGarantia;
    if (comGarantia) {
        // The height is 15 pixels for each line of text, so a note with two line breaks gets 45.
        // The text is trimmed before counting, so blank lines at its ends take no room, and label
        // and band get the same height.
        const int linhas = garantia.trimmed().split(u'\n').size();
        qrlGarantia->Caption = garantia.trimmed();
        qrlGarantia->Rect.setHeight(PxToMm(15 * linhas));
        qrbGarantia->Height = PxToMm(15 * linhas);
    }
    // Edition 5 prints these four texts at 8 points. The casts give the list a single element
    // type, since the controls are of different classes.
    if (edicao == 5)
        for (TReportText* texto : {static_cast<TReportText*>(&qrbColumnHeader->ControlAs<TReportText>(QStringLiteral("qrdbNumero"))),
                                   static_cast<TReportText*>(QRDBText5),
                                   static_cast<TReportText*>(&qrbColumnHeader->ControlAs<TReportText>(QStringLiteral("qrdbLocal"))),
                                   static_cast<TReportText*>(qrlTitulo)})
            texto->Font.setPointSizeF(8);
}
