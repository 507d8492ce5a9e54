/*
 * Lays out and prints the Nexo edition of an order, once or as two copies in one run. The
 * constructor builds the headers, the items and the footer. SqlCopia yields one order row per
 * copy, so qrgCopia starts a copy on a new page and qrbItens lists the items under it, split by
 * qrgTipo into products and services. The item band adds to servicos_ and produtos_ as it prints,
 * and the footers read them. Before a printing, qrGenericoBeforePrint chooses the visible parts,
 * loads the order and sets the title and warranty text.
 */
#include "orders/documentos/repOrcamento_Nexo.h"

#include <QCoreApplication>

#include "core/config/Config.h"
#include "core/text/kwFunc.h"
#include "orders/documentos/uLayoutOrcamento.h"
#include "platform/rtl/SysUtils.h"

namespace {

const char* const kGarantiaNexo =
    "Garantia de 90 dias para os serviços executados. O orçamento não é cobrado.\n"
    "Equipamentos não retirados em 60 dias serão descartados nos termos do código civil.\n"
    "O equipamento só é devolvido mediante a apresentação da via do cliente.\n"
    "Não nos responsabilizamos pelos arquivos do cliente.";

// Selects the order row with the copy number as the constant MEUCAMPO, the field on which qrgCopia
// groups. The left joins keep the row when the client, situation, salesperson or vehicle type has
// no match; with inner joins such an order would come back empty and AbrirPedido would refuse to
// print it. Client and salesperson both have an ANOME, so the salesperson's gets the alias
// NM_VENDEDOR.
QString SqlCopia(int copia)
{
    return QStringLiteral(
               "select %1 as MEUCAMPO, P.*, P.ID as PEDIDO_ID, C.ANOME, C.AENDERECO, C.ACIDADE, C.ABAIRRO as BAIRRO_CLIENTE, "
               "C.AUF, C.AFONE, C.ACELULAR, C.ACEP, C.ACGC, C.ACGF, C.ACPF, S.DESCRICAO, VD.ANOME as NM_VENDEDOR, "
               "T.ADESCRICAO as DESCR_TIPO, T.FABRICANTE_ID from PEDIDOS P "
               "left join CLIENTE C on C.ACODCLIENTE = P.CLIENTE_ID "
               "left join SITUACOES S on S.ID = P.SITUACAO "
               "left join VENDEDORES VD on VD.ACODVENDEDOR = P.VENDEDOR_ID "
               "left join VEICULOS_TIPOS T on T.ID = P.VEICULO_TIPO where P.ID = :ID")
        .arg(copia);
}

// Whatever ProdutoPeca does not accept counts as a service, so this one test decides an item's
// group, the group's title and the sum the line goes to.
bool Servico(const QString& tipoProduto)
{
    return !ProdutoPeca(tipoProduto);
}

}  // namespace

TqrOrcamento_Nexo::TqrOrcamento_Nexo()
{
    // The sort puts types 1 and 8 first because qrgTipo opens a group at each change of kind, and
    // scattered kinds would repeat the headings. PRODUTOS is an inner join, so a line prints only
    // if its product exists for the order's company.
    qryItems.SetSQL(QStringLiteral(
        "select I.PRODUTO_ID, I.DESCONTO, I.VALORUNIT, I.QTDE, I.VR_DESCONTO, I.ACRESCIMO_DESCONTO, "
        "I.VALORUNIT * I.QTDE * (1 - coalesce(I.DESCONTO, 0) / 100) as TOTAL, PR.ADESCRICAO, PR.AUNIDADE, PR.TIPOPRODUTO, "
        "PR.GARANTIA, PR.AREFERENCIA, PR.ALOCALIZACAO, M.ANOME as NM_MECANICO, I.DESCRICAO, I.DESCR_SERVICO "
        "from ITEMSPEDIDO I join PEDIDOS P on P.ID = I.PEDIDO_ID "
        "join PRODUTOS PR on PR.ACODPRODUTO = I.PRODUTO_ID and PR.ACODEMPRESA = P.ACODEMPRESA "
        "left join MECANICOS M on M.ACODMECANICO = I.MECANICO_ID where I.PEDIDO_ID = :PEDIDO_ID "
        "order by iif(PR.TIPOPRODUTO in ('1', '8'), 0, 1), PR.TIPOPRODUTO, I.ITEM_ID"));
    // Must be set before MontarRodape, which uses it as the first caption of the warranty label.
    garantiaDesenho_ = QString::fromUtf8(kGarantiaNexo);
    // Converts millimetres to pixels at 96 per inch: a content width of 190 mm gives about 718.
    const double largura = ContentWidth() * 96.0 / 25.4;
    // MontarItens creates qrgCopia, which MontarRodape needs for its group footer, so these calls
    // keep this order.
    MontarCabecalho(largura);
    MontarItens(largura);
    MontarRodape(largura);
}

TqrOrcamento_Nexo::~TqrOrcamento_Nexo() = default;

// Maps type and status to the heading. A pair without its own text falls through to the last line,
// so type X with status B gets the same heading as an unknown type.
QString TqrOrcamento_Nexo::TituloNexo(const QString& tipo, const QString& status)
{
    if (tipo == QLatin1String("R")) {
        if (status == QLatin1String("A")) return QStringLiteral("ORDEM DE SERVIÇO PENDENTE");
        if (status == QLatin1String("P")) return QStringLiteral("ORDEM DE SERVIÇO CONCLUÍDA");
        if (status == QLatin1String("B")) return QStringLiteral("ORDEM DE SERVIÇO FATURADA");
        if (status == QLatin1String("C")) return QStringLiteral("ORDEM DE SERVIÇO CANCELADA");
    } else if (tipo == QLatin1String("X")) {
        if (status == QLatin1String("A")) return QStringLiteral("ORCAMENTO PARCIAL");
        if (status == QLatin1String("P")) return QStringLiteral("ORCAMENTO APROVADO");
        if (status == QLatin1String("C")) return QStringLiteral("ORCAMENTO CANCELADO");
    }
    return QStringLiteral("ORÇAMENTO PARCIAL");
}

// With SemValores on, prices, line totals, sub-totals and the grand total become a dash; otherwise
// even a zero prints with two decimals.
QString TqrOrcamento_Nexo::Dinheiro(double valor) const
{
    return SemValores ? QStringLiteral("-") : FormatFloat(QStringLiteral("##,##0.00"), valor);
}

void TqrOrcamento_Nexo::MontarCabecalho(double largura)
{
    qrbPageHeader = &AddBand(TBandType::PageHeader, QStringLiteral("qrbPageHeader"), PxToMm(32));
    FirstPageHeader = true;
    TReportBand& pagina = *qrbPageHeader;
    // Puts a caption and its value side by side: x 270 with a caption width of 70 starts the value
    // at 340. The returned value text lets a call attach OnPrint directly.
    auto par = [this](TReportBand& band, const char* nomeRotulo, const char* rotulo, const char* nome, const char* campo,
                      double x, double y, double larguraRotulo, double larguraValor) -> TReportText& {
        return AddRotuloValor(band, nomeRotulo, rotulo, nome, campo, PxOrc(x, y, larguraRotulo, 13),
                              PxOrc(x + larguraRotulo, y, larguraValor, 13));
    };
    par(pagina, "qrlAtendenteLabel", "Atendente:", "qrdbAtendente", "NM_VENDEDOR", 0, 2, 55, 200);
    par(pagina, "qrlDataEntregaLabel", "Data Entrega:", "qrdbDataEntrega", "DATA_ENTREGA", 270, 2, 70, 120).OnPrint =
        [this](TReportText&, QString& value) { value = DataOrc(qryDados.FieldByName(QStringLiteral("DATA_ENTREGA")), 0); };
    TReportLabel& paginaLabel = pagina.AddLabel(QStringLiteral("qrlPagina"), QStringLiteral("Pagina:"), PxOrc(largura - 90, 2, 40, 13));
    paginaLabel.Font = FonteOrc(Font, 7, true);
    TReportSysData& numero = pagina.AddSysData(QStringLiteral("qrsPagina"), TReportSysData::Kind::PageNumber,
                                               PxOrc(largura - 48, 2, 48, 13));
    numero.Font = FonteOrc(Font, 7, false);
    AddReimpressao(pagina, 16, largura, QStringLiteral("* R E I M P R E S S A O *"));

    qrbColumnHeader = &AddBand(TBandType::ColumnHeader, QStringLiteral("qrbColumnHeader"), PxToMm(150));
    TReportBand& cab = *qrbColumnHeader;
    par(cab, "qrlNumeroLabel", "No OS", "qrdbNumero", "NUMERO", 0, 2, 55, 80).OnPrint = [this](TReportText&, QString& value) {
        value = ZeroPad(qryDados.FieldByName(QStringLiteral("NUMERO")).AsInteger(), 6);
    };
    // The caption is chosen at printing because the document's type is known only once the order
    // is loaded.
    cab.ControlAs<TReportLabel>(QStringLiteral("qrlNumeroLabel")).OnPrint = [this](TReportText&, QString& value) {
        value = Tipo(qryDados) == QLatin1String("R") ? QStringLiteral("No OS") : QStringLiteral("No Orcam.");
    };
    par(cab, "qrlClienteLabel", "Cliente:", "qrdbCliente", "ANOME", 140, 2, 45, 400).OnPrint = [this](TReportText&, QString& value) {
        value = value + QStringLiteral(" (") + qryDados.FieldByName(QStringLiteral("CLIENTE_ID")).AsString() + QStringLiteral(")");
    };
    par(cab, "qrlDataEntradaLabel", "Data Entrada:", "qrdbDataEntrada", "DATAEMISSAO", 0, 17, 75, 80).OnPrint =
        [this](TReportText&, QString& value) { value = DataOrc(qryDados.FieldByName(QStringLiteral("DATAEMISSAO")), 0); };
    par(cab, "qrlPrevAtendLabel", "Prev. Atend.:", "qrdbPrevAtend", "DATA_ACEITE", 160, 17, 70, 80).OnPrint =
        [this](TReportText&, QString& value) { value = DataOrc(qryDados.FieldByName(QStringLiteral("DATA_ACEITE")), 0); };
    par(cab, "qrlDataConclusaoLabel", "Data. Conclusão:", "qrdbDataConclusao", "DATACONCLUSAO", 315, 17, 85, 80).OnPrint =
        [this](TReportText&, QString& value) { value = DataOrc(qryDados.FieldByName(QStringLiteral("DATACONCLUSAO")), 0); };
    par(cab, "qrlSituacaoLabel", "Situação:", "qrdbSituacao", "DESCRICAO", 485, 17, 50, largura - 535);
    par(cab, "qrlContatoLabel", "Contato:", "qrdbContato", "CONTATO", 0, 32, 50, 200);
    par(cab, "qrlDocumentoLabel", "Documento:", "qrdbDocumento", "DOCUMENTO", 260, 32, 60, 150);
    par(cab, "qrlObservacoesLabel", "Observações:", "qrdbObservacao", "OBSERVACAO", 0, 47, 70, largura - 70);
    par(cab, "qrlEnderecoLabel", "Endereço:", "qrdbEndereco", "AENDERECO", 0, 62, 55, 300);
    par(cab, "qrlBairroLabel", "Bairro:", "qrdbBairro", "BAIRRO_CLIENTE", 365, 62, 40, 150);
    par(cab, "qrlCidadeLabel", "Cidade:", "qrdbCidade", "ACIDADE", 0, 77, 45, 200);
    par(cab, "qrlUfLabel", "UF:", "qrdbUf", "AUF", 250, 77, 20, 30);
    par(cab, "qrlCepLabel", "CEP:", "qrdbCep", "ACEP", 305, 77, 30, 80).OnPrint = [](TReportText&, QString& value) {
        value = MascaraCep(value);
    };
    par(cab, "qrlFoneLabel", "Fone:", "qrdbFone", "AFONE", 420, 77, 35, 100);
    par(cab, "qrlCelularLabel", "Celular:", "qrdbCelular", "ACELULAR", 560, 77, 45, largura - 605);
    // A blank number stays blank, since the mask is applied only to a value with characters in it;
    // the CPF cell below does the same.
    par(cab, "qrlCgcLabel", "CGC:", "qrdbCgc", "ACGC", 0, 92, 30, 130).OnPrint = [](TReportText&, QString& value) {
        value = value.trimmed().isEmpty() ? QString() : MascaraCnpj(value);
    };
    par(cab, "qrlCgfLabel", "CGF:", "qrdbCgf", "ACGF", 170, 92, 30, 130);
    par(cab, "qrlCpfLabel", "CPF:", "qrdbCpf", "ACPF", 340, 92, 30, 130).OnPrint = [](TReportText&, QString& value) {
        value = value.trimmed().isEmpty() ? QString() : MascaraCpf(value);
    };
    // The titles use the same x and width as the item cells in MontarItens, so a change in one
    // table has to be made in the other. Their names must keep the qrlCol prefix, by which
    // qrGenericoBeforePrint hides them together with the items.
    const struct {
        const char* nome;
        const char* titulo;
        double x, largura;
        bool direita;
    } colunas[] = {{"qrlColCodigo", "Código", 0, 60, false},      {"qrlColDescricao", "Descrição", 62, 250, false},
                   {"qrlColQtde", "Qtde", 314, 45, true},         {"qrlColUn", "Un", 362, 25, false},
                   {"qrlColPreco", "Preço Un.", 390, 70, true},   {"qrlColDesc", "Desc.%", 462, 45, true},
                   {"qrlColTotal", "Total", 510, 75, true},       {"qrlColTecnico", "Técnico", 590, largura - 590, false}};
    for (const auto& coluna : colunas) {
        TReportLabel& titulo = cab.AddLabel(QString::fromLatin1(coluna.nome), QString::fromUtf8(coluna.titulo),
                                            PxOrc(coluna.x, 130, coluna.largura, 14));
        titulo.Font = FonteOrc(Font, 7, true);
        if (coluna.direita)
            titulo.Alignment = Qt::AlignRight;
    }
    cab.AddShape(QStringLiteral("QRShapeColunas"), TReportShape::Kind::HorLine, PxOrc(0, 145, largura, 2));
}

// Nests the items under the copies: the order row drives qrgCopia and the detail band of zero
// height, and qrbItens runs through qryItems below it.
void TqrOrcamento_Nexo::MontarItens(double largura)
{
    qrgCopia = &AddGroup(QStringLiteral("qrgCopia"), 0);
    qrgCopia->FieldName = QStringLiteral("MEUCAMPO");
    qrgCopia->ForceNewPage = true;
    // Each copy counts from zero. Without this reset, services of 100 would show as 200 in the
    // second copy.
    qrgCopia->BeforePrint = [this](TReportBand&, bool&) {
        servicos_ = 0;
        produtos_ = 0;
    };
    Detail().Height = 0;
    qrbItens = &AddSubDetail(QStringLiteral("qrbItens"), PxToMm(15), Detail());
    qrbItens->DataSet = &qryItems;
    qrgTipo = &AddGroup(QStringLiteral("qrgTipo"), PxToMm(17), qrbItens);
    qrgTipo->Expression = [this] {
        return QVariant(Servico(qryItems.FieldByName(QStringLiteral("TIPOPRODUTO")).AsString()));
    };
    TReportLabel& tipo = qrgTipo->AddLabel(QStringLiteral("qrlTipo"), QString(), PxOrc(0, 2, 300, 14));
    tipo.Font = FonteOrc(Font, 8, true);
    tipo.OnPrint = [this](TReportText&, QString& value) {
        value = Servico(qryItems.FieldByName(QStringLiteral("TIPOPRODUTO")).AsString()) ? QStringLiteral("SERVIÇOS")
                                                                                        : QStringLiteral("PRODUTOS (ITEMS)");
    };
    TReportBand& item = *qrbItens;
    const struct {
        const char* nome;
        const char* campo;
        double x, largura;
        bool direita;
    } colunas[] = {{"qrdbCodigo", "PRODUTO_ID", 0, 60, false},      {"qrdbDescricao", "ADESCRICAO", 62, 250, false},
                   {"qrdbQtde", "QTDE", 314, 45, true},             {"qrdbUn", "AUNIDADE", 362, 25, false},
                   {"qrdbPreco", "VALORUNIT", 390, 70, true},       {"qrdbDesc", "DESCONTO", 462, 45, true},
                   {"qrdbTotal", "TOTAL", 510, 75, true},           {"qrdbTecnico", "NM_MECANICO", 590, largura - 590, false}};
    for (const auto& coluna : colunas) {
        TReportDBText& texto = item.AddDBText(QString::fromLatin1(coluna.nome), &qryItems, QString::fromLatin1(coluna.campo),
                                              PxOrc(coluna.x, 0, coluna.largura, 14));
        texto.Font = FonteOrc(Font, 7, false);
        if (coluna.direita)
            texto.Alignment = Qt::AlignRight;
    }
    TReportDBText& descricao = item.ControlAs<TReportDBText>(QStringLiteral("qrdbDescricao"));
    descricao.WordWrap = true;
    descricao.AutoStretch = true;
    descricao.OnPrint = [this](TReportText&, QString& value) {
        const QString codigo = qryItems.FieldByName(QStringLiteral("PRODUTO_ID")).AsString().trimmed();
        // For product codes 99 and 88 the description held by the order line replaces the
        // product's own.
        if (codigo == QLatin1String("99") || codigo == QLatin1String("88"))
            value = qryItems.FieldByName(QStringLiteral("DESCRICAO")).AsString();
    };
    item.ControlAs<TReportDBText>(QStringLiteral("qrdbQtde")).OnPrint = [this](TReportText&, QString& value) {
        value = FormatFloat(QStringLiteral("#,##0.###"), qryItems.FieldByName(QStringLiteral("QTDE")).AsFloat());
    };
    item.ControlAs<TReportDBText>(QStringLiteral("qrdbPreco")).OnPrint = [this](TReportText&, QString& value) {
        value = Dinheiro(qryItems.FieldByName(QStringLiteral("VALORUNIT")).AsFloat());
    };
    item.ControlAs<TReportDBText>(QStringLiteral("qrdbDesc")).OnPrint = [this](TReportText&, QString& value) {
        const double desconto = qryItems.FieldByName(QStringLiteral("DESCONTO")).AsFloat();
        value = SemValores || desconto == 0 ? QStringLiteral("-") : FormatFloat(QStringLiteral("#0.00"), desconto);
    };
    item.ControlAs<TReportDBText>(QStringLiteral("qrdbTotal")).OnPrint = [this](TReportText&, QString& value) {
        // Prints the amount computed in the band's BeforePrint rather than the TOTAL column, which
        // takes off only the percentage discount, so the printed lines add up to the sub-totals.
        value = Dinheiro(valorLinha_);
    };
    // The line's value to the cent, with its surcharge added or its discount taken off, as the order holds it.
    item.BeforePrint = [this](TReportBand&, bool&) {
        // A gross value of 100 less an adjustment of 10 gives 90; a surcharge is a negative
        // adjustment, so -5 gives 105. The amount goes into one of the two sums here, before the
        // cells print and before either footer reads the sums.
        valorLinha_ = static_cast<double>(ValorBrutoItemOrc(qryItems.FieldByName(QStringLiteral("QTDE")).AsFloat(),
                                                            qryItems.FieldByName(QStringLiteral("VALORUNIT")).AsFloat()))
                      - AjusteItemOrc(qryItems);
        if (Servico(qryItems.FieldByName(QStringLiteral("TIPOPRODUTO")).AsString()))
            servicos_ += valorLinha_;
        else
            produtos_ += valorLinha_;
    };
    qrbTipoFooter = &AddGroupFooter(*qrgTipo, QStringLiteral("qrbTipoFooter"), PxToMm(18));
    TReportLabel& subRotulo = qrbTipoFooter->AddLabel(QStringLiteral("qrlSubTotalLabel"), QStringLiteral("SUB TOTAL:"),
                                                      PxOrc(390, 2, 115, 14));
    subRotulo.Font = FonteOrc(Font, 8, true);
    subRotulo.Alignment = Qt::AlignRight;
    TReportLabel& sub = qrbTipoFooter->AddLabel(QStringLiteral("qrlSubTotal"), QString(), PxOrc(510, 2, 75, 14));
    sub.Font = FonteOrc(Font, 8, true);
    sub.Alignment = Qt::AlignRight;
    sub.OnPrint = [this](TReportText&, QString& value) {
        // servicos_ and produtos_ are cleared per copy, not per group, so a sub-total covers its
        // own group only while each kind forms a single group in a copy.
        value = Dinheiro(Servico(qryItems.FieldByName(QStringLiteral("TIPOPRODUTO")).AsString()) ? servicos_ : produtos_);
    };
}

void TqrOrcamento_Nexo::MontarRodape(double largura)
{
    // As the footer of qrgCopia this band closes each copy, before the next copy's header clears
    // the two sums.
    qrbCopiaFooter = &AddGroupFooter(*qrgCopia, QStringLiteral("qrbCopiaFooter"), PxToMm(230));
    TReportBand& rodape = *qrbCopiaFooter;
    TReportLabel& total = rodape.AddLabel(QStringLiteral("qrlTotalGeralLabel"), QStringLiteral("TOTAL GERAL:"),
                                          PxOrc(390, 4, 115, 15));
    total.Font = FonteOrc(Font, 9, true);
    total.Alignment = Qt::AlignRight;
    TReportLabel& totalValor = rodape.AddLabel(QStringLiteral("qrlTotalGeral"), QString(), PxOrc(510, 4, 75, 15));
    totalValor.Font = FonteOrc(Font, 9, true);
    totalValor.Alignment = Qt::AlignRight;
    totalValor.OnPrint = [this](TReportText&, QString& value) { value = Dinheiro(servicos_ + produtos_); };
    TReportLabel& material = rodape.AddLabel(QStringLiteral("qrlMaterialRecebido"), QStringLiteral("Material Recebido:"),
                                             PxOrc(0, 24, 110, 14));
    material.Font = FonteOrc(Font, 8, true);
    // Stretching is off so that the text keeps its 14 pixels above the ruled lines, which start at
    // y 42.
    rodape.Add<TReportDBRichText>(QStringLiteral("qrMatRecebido"), PxOrc(112, 24, largura - 112, 14), FonteOrc(Font, 8, false),
                                  &qryDados, QStringLiteral("MAT_RECEBIDO"))
        .AutoStretch = false;
    // Draws lines at y 42, 56, 70 and 84. qrGenericoBeforePrint switches them by the qrsMaterial
    // prefix, so the names must keep it.
    for (int i = 0; i < 4; ++i)
        rodape.AddShape(QStringLiteral("qrsMaterial%1").arg(i + 1), TReportShape::Kind::HorLine,
                        PxOrc(0, 42 + i * 14, largura, 2));
    TReportLabel& defeito = rodape.AddLabel(QStringLiteral("qrlDefeitoLabel"), QStringLiteral("Obs / Defeito Relatado.:"),
                                            PxOrc(0, 102, 140, 14));
    defeito.Font = FonteOrc(Font, 8, true);
    rodape.Add<TReportDBRichText>(QStringLiteral("qrObsMecanico"), PxOrc(142, 102, largura - 142, 28), FonteOrc(Font, 8, false),
                                  &qryDados, QStringLiteral("OBS_MECANICO"))
        .AutoStretch = false;
    rodape.AddShape(QStringLiteral("qrsResponsavel"), TReportShape::Kind::HorLine, PxOrc(20, 150, 300, 2));
    TReportLabel& responsavel = rodape.AddLabel(QStringLiteral("qrlAssinaturaResponsavel"), QStringLiteral("Assinatura do Responsável"),
                                                PxOrc(20, 153, 300, 14));
    responsavel.Font = FonteOrc(Font, 8, false);
    responsavel.Alignment = Qt::AlignHCenter;
    rodape.AddShape(QStringLiteral("qrsCliente"), TReportShape::Kind::HorLine, PxOrc(largura - 320, 150, 300, 2));
    TReportLabel& cliente = rodape.AddLabel(QStringLiteral("qrlAssinaturaCliente"), QStringLiteral("Assinatura do Cliente"),
                                            PxOrc(largura - 320, 153, 300, 14));
    cliente.Font = FonteOrc(Font, 8, false);
    cliente.Alignment = Qt::AlignHCenter;
    // Sits lowest on the band because it may grow with its text. The caption given here is
    // replaced once an order is loaded for printing.
    qrlGarantia = &rodape.AddLabel(QStringLiteral("qrmGarantia"), garantiaDesenho_, PxOrc(0, 172, largura, 56));
    qrlGarantia->Font = FonteOrc(Font, 7, false);
    qrlGarantia->WordWrap = true;
    qrlGarantia->AutoStretch = true;
}

void TqrOrcamento_Nexo::qrGenericoBeforePrint(bool& printReport)
{
    qrlPeriodo->Caption.clear();
    const bool edicao22 = Config().GetCodCliente() == 22;
    // Only client code 22 with ViaCliente leaves out the items, and then the column titles and the
    // grand total go with them.
    const bool itens = !(edicao22 && ViaCliente);
    // The casts give the braced list a single element type. Enabled is assigned in both cases, so
    // an earlier printing with other settings leaves nothing hidden.
    for (TReportBand* band : {static_cast<TReportBand*>(qrbItens), static_cast<TReportBand*>(qrgTipo), qrbTipoFooter})
        band->Enabled = itens;
    for (const char* nome : {"qrlTotalGeralLabel", "qrlTotalGeral"})
        qrbCopiaFooter->Control(QString::fromLatin1(nome))->Enabled = itens;
    for (const auto& control : qrbColumnHeader->Controls())
        if (control->Name.startsWith(QStringLiteral("qrlCol")))
            control->Enabled = itens;
    // The received material is left out in one case: ViaCliente with a client code other than 22.
    // With code 22 it therefore stays on the copy that has no items.
    const bool material = edicao22 || !ViaCliente;
    for (const auto& control : qrbCopiaFooter->Controls())
        if (control->Name == QLatin1String("qrlMaterialRecebido") || control->Name == QLatin1String("qrMatRecebido")
            || control->Name.startsWith(QStringLiteral("qrsMaterial")))
            control->Enabled = material;
    QCoreApplication::processEvents();
    qryDados.Close();
    // The statement is rebuilt at each printing because ImprimirCopia may have changed, and before
    // AbrirPedido, which binds ID and opens the query. Two copies give two rows, numbered 1 and 2,
    // and the sort on the first column keeps them in that order.
    qryDados.SetSQL(ImprimirCopia ? SqlCopia(1) + QStringLiteral(" union all ") + SqlCopia(2) + QStringLiteral(" order by 1")
                                  : SqlCopia(1));
    // For an unknown order AbrirPedido has already set printReport to false, and the lines below
    // need a loaded row.
    if (!AbrirPedido(printReport))
        return;
    // STATUS is trimmed because TituloNexo compares it exactly; a padded value would get the
    // default heading.
    Titulo = TituloNexo(Tipo(qryDados), qryDados.FieldByName(QStringLiteral("STATUS")).AsString().trimmed());
    servicos_ = 0;
    produtos_ = 0;
    // With ViaCliente the configured text is used even when it is blank. Otherwise a blank setting
    // falls back to garantiaDesenho_, kept apart because the label's caption may hold the text of
    // an earlier printing.
    if (ViaCliente)
        qrlGarantia->Caption = Config().GetObsOSCliente();
    else if (!Config().GetObsGarantiaOS().trimmed().isEmpty())
        qrlGarantia->Caption = Config().GetObsGarantiaOS();
    else
        qrlGarantia->Caption = garantiaDesenho_;
}
