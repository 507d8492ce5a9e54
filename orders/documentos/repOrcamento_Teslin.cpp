/*
 * Builds the report's bands and controls once, in the constructor, then lets callbacks fill them
 * in while the report prints. Before a print, qrGenericoBeforePrint opens the order, switches
 * optional parts on or off by edition and order data, and zeroes the running sums. As item lines
 * print, the detail band's callback adds to the group and order sums, which the group footer and
 * the summary later format. Controls are found again by name, so a name given where a control is
 * created must match the one used to look it up.
 */
#include "orders/documentos/repOrcamento_Teslin.h"

#include "core/config/Config.h"
#include "core/text/kwFunc.h"
#include "orders/documentos/uLayoutOrcamento.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Caption of the warranty line at construction, and again at print time when the configuration
// holds no text of its own.
const QString kGarantiaPadrao =
    QStringLiteral("Obs.: A garantia será de 30(trinta) dias, apartir da data de entrega ao cliente.");

}  // namespace

// Sets the queries and data source, then lays out the bands from top to bottom. The order's own
// fields come from qryDados; the report steps through qryItems.
TqrOrcamento_Teslin::TqrOrcamento_Teslin()
{
    qryDados.SetSQL(SqlDadosOrcamento(false));
    qryItems.SetSQL(SqlItensOrcamento());
    DataSet = &qryItems;
    // An order without items still prints its header, totals and signature.
    PrintIfEmpty = true;
    // Converts millimetres to pixels at 96 per inch, the unit of the coordinates below: a content
    // width of 190 mm gives about 718. Right-hand columns and boxes are placed by subtracting from
    // this value.
    const double largura = ContentWidth() * 96.0 / 25.4;
    MontarCabecalho(largura);
    MontarItens(largura);
    MontarResumo(largura);
}

TqrOrcamento_Teslin::~TqrOrcamento_Teslin() = default;

// The tests run in order of precedence, so an original part supplied by a third party is still
// titled "Peças Originais". The product type only matters when neither flag is set.
QString TqrOrcamento_Teslin::NomeGrupoTeslin(bool pecaOriginal, bool servicoTerceiros, const QString& tipoProduto)
{
    if (pecaOriginal)
        return QStringLiteral("Peças Originais");
    if (servicoTerceiros)
        return QStringLiteral("Serviços de Terceiros");
    if (!ProdutoPeca(tipoProduto))
        return QStringLiteral("Serviços");
    return QStringLiteral("Produtos (Peças)");
}

// Both codes are compared exactly, so the status must arrive trimmed, as qrGenericoBeforePrint
// passes it. The same letter reads differently by type: "P" is a concluded service order but an
// approved quote. A quote with status "A" matches no case and falls through to the last title.
QString TqrOrcamento_Teslin::TituloTeslin(const QString& tipo, const QString& status)
{
    if (tipo == QLatin1String("R")) {
        if (status == QLatin1String("A")) return QStringLiteral("Ordem de Serviço Pendente");
        if (status == QLatin1String("P")) return QStringLiteral("Ordem de Serviço Concluída");
        if (status == QLatin1String("B")) return QStringLiteral("Ordem de Serviço Faturada");
        if (status == QLatin1String("C")) return QStringLiteral("Ordem de Serviço Cancelada");
    } else {
        if (status == QLatin1String("P")) return QStringLiteral("Orçamento Aprovado");
        if (status == QLatin1String("C")) return QStringLiteral("Orçamento Cancelado");
    }
    return QStringLiteral("Orçamento Parcial");
}

void TqrOrcamento_Teslin::MontarCabecalho(double largura)
{
    TReportBand& titulo = TitleBand();
    // The block is 230 wide: an 80 label, a gap of 2 and a 148 value, so it ends exactly at the
    // right margin. Its three rows start at 17, 29 and 41.
    const double x = largura - 230;
    const char* const infos[][4] = {{"qrlSituacaoLabel", "Situação:", "qrdbSituacao", "DESCRICAO"},
                                    {"qrlVendedorLabel", "Recepcionista:", "qrdbVendedor", "AAPELIDO"},
                                    {"qrlFormaPgtoLabel", "Forma de Pgto:", "qrlFormaPgto", "DESCR_FORMAPGTO"}};
    for (int i = 0; i < 3; ++i) {
        const double y = 17 + i * 12;
        AddRotuloValor(titulo, infos[i][0], infos[i][1], infos[i][2], infos[i][3], PxOrc(x, y, 80, 12),
                       PxOrc(x + 82, y, 148, 12));
    }
    qrlVendedorLabel = &titulo.ControlAs<TReportLabel>(QStringLiteral("qrlVendedorLabel"));
    AddReimpressao(titulo, 83, largura, QStringLiteral("* R E I M P R E S S Ã O *"));

    // Cell rows sit 28 apart inside a section (45 and 73, then 121, 149 and 177), and the band
    // height of 218 has to cover the last of them. Moving a row means moving those below it and
    // adjusting this height.
    qrbColumnHeader = &AddBand(TBandType::ColumnHeader, QStringLiteral("qrbColumnHeader"), PxToMm(218));
    TReportBand& cab = *qrbColumnHeader;
    AddSecao(cab, "qrlSecaoOrdem", QStringLiteral("Informações da Ordem de Serviço"), "QRShapeOrdem", 0, largura);
    AddLinhaOrdem(cab, 17, largura);
    // In the rows with several cells the last one takes what is left of the width. The number
    // subtracted is the sum of the fixed cells before it, here 200 + 150 + 90 + 60 + 100 = 600,
    // and must change along with them.
    LinhaCelulas(cab, &qryDados, Font, 45,
                 {{"qrlDescrVeiculoLabel", "Descrição VeÍculo", "qrdbDescrVeiculo", "DESCR_VEICULO", 200},
                  {"qrlTipoVeiculoLabel", "Tipo Veiculo", "qrdbTipoVeiculo", "DESCR_TIPO", 150},
                  {"qrlKmLabel", "Km", "qrdbKm", "ODOMETRO", 90},
                  {"qrlTanqueLabel", "Tanque", "qrdbTanque", "QTDE_TANQUE", 60},
                  {"qrlCombustivelLabel", "Tipo Combustível", "qrdbCombustivel", "TIPO_COMBUSTIVEL", 100},
                  {"qrlChassiLabel", "Num. Chassi", "qrdbChassi", "NUM_CHASSI", largura - 600}});
    LinhaCelulas(cab, &qryDados, Font, 73, {{"qrlObservacoesLabel", "Observações", "qrdbObservacao", "OBSERVACAO", largura}});
    AddSecao(cab, "qrlSecaoCliente", QStringLiteral("Informações do Cliente"), "QRShapeCliente", 104, largura);
    LinhaCelulas(cab, &qryDados, Font, 121,
                 {{"qrlClienteLabel", "Cliente", "qrdbNomeCliente", "ANOME", 300},
                  {"qrlContatoLabel", "Contato", "qrdbContato", "CONTATO", 150},
                  {"qrlDocumentoLabel", "Documento", "qrdbDocumento", "DOCUMENTO", 150},
                  {"qrlFoneLabel", "Fone", "qrdbFone", "AFONE", largura - 600}});
    LinhaCelulas(cab, &qryDados, Font, 149,
                 {{"qrlRuaLabel", "Rua", "qrdbEndereco", "AENDERECO", 230},
                  {"qrlNumeroEndLabel", "Número", "qrdbNumeroEnd", "NNUMERO", 50},
                  {"qrlBairroLabel", "Bairro", "qrdbBairro", "BAIRRO_CLIENTE", 140},
                  {"qrlCidadeLabel", "Cidade", "qrdbCidade", "ACIDADE", 140},
                  {"qrlUfLabel", "UF", "qrdbUf", "AUF", 30},
                  {"qrlCepLabel", "CEP", "qrdbCep", "ACEP", largura - 590}});
    LinhaCelulas(cab, &qryDados, Font, 177,
                 {{"qrlFaxLabel", "Fax", "qrdbFax", "AFAX", 150},
                  {"qrlCelularLabel", "Celular", "qrdbCelular", "ACELULAR", 150},
                  {"qrlCpfCnpjLabel", "CPF/CNPJ", "qrdbCpfCnpj", "CPF_CNPJ", 150},
                  {"qrlRgIeLabel", "RG/IE", "qrdbRgIe", "IE_RG", largura - 450}});
    qrbEspaco = &cab.ChildBand();
    qrbEspaco->Name = QStringLiteral("qrbEspaco");
    qrbEspaco->Height = PxToMm(8);

    qrlNumeroLabel = &cab.ControlAs<TReportLabel>(QStringLiteral("qrlNumeroLabel"));
    FormatarCelulasPedido(cab, QStringLiteral("No Orçaamento"));
}

void TqrOrcamento_Teslin::MontarItens(double largura)
{
    // The title is worked out from the current row of qryItems on every call. The two flags use
    // different codes, "T" for an original part and "1" for a third-party service, and are trimmed
    // before the comparison.
    qrgGrupo = &AddGrupoItens([this] {
        return NomeGrupoTeslin(qryItems.FieldByName(QStringLiteral("LPECA_ORIGINAL")).AsString().trimmed() == QLatin1String("T"),
                               qryItems.FieldByName(QStringLiteral("SERVICO_TERC")).AsString().trimmed() == QLatin1String("1"),
                               qryItems.FieldByName(QStringLiteral("TIPOPRODUTO")).AsString());
    });
    // A header repeated for a group already under way must not clear the sums, or the sub-totals
    // would lose the lines printed before the repeat.
    qrgGrupo->BeforePrint = [this](TReportBand& band, bool&) {
        if (!band.Reprinting()) {
            brutoGrupo_ = 0;
            descontosGrupo_ = 0;
        }
    };
    // Sum of the nine fixed column widths, 665, in the same order as the table below. The Total
    // column gets the rest, about 53 on a 718 wide page, so a width changed in one place must
    // change in the other.
    const double usadas = 40 + 60 + 90 + 230 + 55 + 45 + 25 + 65 + 55;
    Detail().Height = PxToMm(15);
    // The Total column names no field: its cell is a plain label, looked up as such below and
    // filled from valorLinha_.
    AddColunasItens(*qrgGrupo, 18, {
        {"Incid.", "qrlIncid", "qrdbIncid", "ACODINCIDENCIA", 40, false},
        {"Código", "qrlItemCodigo", "qrdbItemCodigo", "PRODUTO_ID", 60, false},
        {"Referência", "qrlItemReferencia", "qrdbItemReferencia", "AREFERENCIA", 90, false},
        {"Descrição", "qrlItemDescricao", "qrdbItemDescricao", "DESCR_SERVICO", 230, false},
        {"Cód. NCM", "qrlItemNcm", "qrdbItemNcm", "COD_NCM", 55, false},
        {"Qtde", "qrlItemQtde", "qrdbItemQtde", "QTDE", 45, true},
        {"UN", "qrlItemUn", "qrdbItemUn", "AUNIDADE", 25, false},
        {"Preço UN.", "qrlItemPreco", "qrdbItemPreco", "VALORUNIT", 65, true},
        {"Desc. %", "qrlItemDesc", "qrdbItemDesc", "DESCONTO", 55, true},
        {"Total", "qrlItemTotal", "qrlItemVrLiquido", "", largura - usadas, true},
    });
    qrgGrupo->AddShape(QStringLiteral("QRShapeGrupo"), TReportShape::Kind::HorLine, PxOrc(0, 32, largura, 2));
    qrlIncid = &qrgGrupo->ControlAs<TReportLabel>(QStringLiteral("qrlIncid"));
    qrdbIncid = &Detail().ControlAs<TReportText>(QStringLiteral("qrdbIncid"));
    // Lies over the incidence code's column, 37 of its 40 wide, and starts disabled.
    // qrGenericoBeforePrint enables one of the two controls and disables the other, so they never
    // print on top of each other.
    qrlItemNumero = &Detail().AddLabel(QStringLiteral("qrlItemNumero"), QString(), PxOrc(0, 0, 37, 14));
    qrlItemNumero->Font = FonteOrc(Font, 7, false);
    qrlItemNumero->Alignment = Qt::AlignHCenter;
    qrlItemNumero->Enabled = false;
    qrlItemNumero->OnPrint = [this](TReportText&, QString& value) { value = QString::number(numeroItem_); };
    DescricaoItem(Detail().ControlAs<TReportDBText>(QStringLiteral("qrdbItemDescricao")));
    Detail().ControlAs<TReportDBText>(QStringLiteral("qrdbItemPreco")).OnPrint = [this](TReportText&, QString& value) {
        value = FormatFloat(QStringLiteral("###,##0.00"), qryItems.FieldByName(QStringLiteral("VALORUNIT")).AsFloat());
    };
    // Shows three decimals and a percent sign, so a discount of 7.5 prints with 7, the decimal
    // separator, 500 and "%".
    Detail().ControlAs<TReportDBText>(QStringLiteral("qrdbItemDesc")).OnPrint = [this](TReportText&, QString& value) {
        value = FormatFloat(QStringLiteral("#0.000"), qryItems.FieldByName(QStringLiteral("DESCONTO")).AsFloat())
                + QStringLiteral("%");
    };
    // Decimals appear only where needed, up to three: a quantity of 2 prints as "2", without a
    // trailing separator.
    Detail().ControlAs<TReportDBText>(QStringLiteral("qrdbItemQtde")).OnPrint = [this](TReportText&, QString& value) {
        value = FormatFloat(QStringLiteral("#,##0.###"), qryItems.FieldByName(QStringLiteral("QTDE")).AsFloat());
    };
    Detail().ControlAs<TReportLabel>(QStringLiteral("qrlItemVrLiquido")).OnPrint = [this](TReportText&, QString& value) {
        value = FormatNumber(valorLinha_, 2);
    };
    // Computes the line's amounts before its cells print, since the number and total cells only
    // read numeroItem_ and valorLinha_. With a gross of 100 and an adjustment of 10, both gross
    // sums grow by 100, the group's discounts by 10, and the line shows 90.
    Detail().BeforePrint = [this](TReportBand&, bool&) {
        const double bruto = static_cast<double>(ValorBrutoItemOrc(qryItems.FieldByName(QStringLiteral("QTDE")).AsFloat(),
                                                                   qryItems.FieldByName(QStringLiteral("VALORUNIT")).AsFloat()));
        const double ajuste = AjusteItemOrc(qryItems);
        brutoGrupo_ += bruto;
        brutoPedido_ += bruto;
        // Incremented before printing, so the first line is number 1. Group changes don't reset
        // it: the numbering runs through the whole order.
        ++numeroItem_;
        descontosGrupo_ += ajuste;
        valorLinha_ = bruto - ajuste;
    };

    qrbGroupFooter = &AddGroupFooter(*qrgGrupo, QStringLiteral("qrbGroupFooter"), PxToMm(52));
    const char* const rotulos[][3] = {{"qrlSubBrutoLabel", "SUBTOTAL VALOR BRUTO:", "qrlSubBruto"},
                                      {"qrlSubDescLabel", "SUBTOTAL VALOR DESC($):", "qrlSubDesc"},
                                      {"qrlSubLiquidoLabel", "SUBTOTAL VALOR LIQUIDO:", "qrlSubLiquido"}};
    for (int i = 0; i < 3; ++i) {
        TReportLabel& rotulo = qrbGroupFooter->AddLabel(QString::fromLatin1(rotulos[i][0]), QString::fromUtf8(rotulos[i][1]),
                                                        PxOrc(largura - 300, 2 + i * 16, 180, 15));
        rotulo.Font = FonteOrc(Font, 8, true);
        rotulo.Alignment = Qt::AlignRight;
        TReportLabel& valor = qrbGroupFooter->AddLabel(QString::fromLatin1(rotulos[i][2]), QString(),
                                                       PxOrc(largura - 115, 2 + i * 16, 115, 15));
        valor.Font = FonteOrc(Font, 8, true);
        valor.Alignment = Qt::AlignRight;
    }
    qrbGroupFooter->ControlAs<TReportLabel>(QStringLiteral("qrlSubBruto")).OnPrint = [this](TReportText&, QString& value) {
        value = FormatNumber(brutoGrupo_, 2);
    };
    qrbGroupFooter->ControlAs<TReportLabel>(QStringLiteral("qrlSubDesc")).OnPrint = [this](TReportText&, QString& value) {
        value = FormatNumber(descontosGrupo_, 2);
    };
    // Derived from the two group sums, so it agrees with the gross and discount printed above it.
    qrbGroupFooter->ControlAs<TReportLabel>(QStringLiteral("qrlSubLiquido")).OnPrint = [this](TReportText&, QString& value) {
        value = FormatNumber(brutoGrupo_ - descontosGrupo_, 2);
    };
    // Only the group's sums are cleared here; brutoPedido_ goes on growing until the summary
    // prints it.
    qrbGroupFooter->AfterPrint = [this](TReportBand&, bool) {
        brutoGrupo_ = 0;
        descontosGrupo_ = 0;
    };
}

void TqrOrcamento_Teslin::MontarResumo(double largura)
{
    // The height of 144 covers the totals, notes, signature and warranty line. The grid of extra
    // services starts right at 144, and qrGenericoBeforePrint makes the band taller when it is
    // shown.
    QRBand3 = &AddBand(TBandType::Summary, QStringLiteral("QRBand3"), PxToMm(144));
    TReportBand& resumo = *QRBand3;
    resumo.AddShape(QStringLiteral("qrsTotais"), TReportShape::Kind::Rectangle, PxOrc(largura - 262, 2, 262, 54));
    const char* const totais[][3] = {{"qrlValorBrutoLabel", "VALOR BRUTO:", "qrlValorBruto"},
                                     {"qrlValorDescLabel", "VALOR DESC($):", "qrlValorDesc"},
                                     {"qrlValorLiquidoLabel", "VALOR LIQUIDO:", "qrlValorLiquido"}};
    for (int i = 0; i < 3; ++i) {
        TReportLabel& rotulo = resumo.AddLabel(QString::fromLatin1(totais[i][0]), QString::fromUtf8(totais[i][1]),
                                               PxOrc(largura - 258, 5 + i * 16, 130, 15));
        rotulo.Font = FonteOrc(Font, 8, true);
        TReportLabel& valor = resumo.AddLabel(QString::fromLatin1(totais[i][2]), QString(), PxOrc(largura - 125, 5 + i * 16, 120, 15));
        valor.Font = FonteOrc(Font, 8, true);
        valor.Alignment = Qt::AlignRight;
    }
    // The gross is summed from the item lines as they print, while the discount and the net below
    // are read from the order's row. None of the three is calculated from the others.
    resumo.ControlAs<TReportLabel>(QStringLiteral("qrlValorBruto")).OnPrint = [this](TReportText&, QString& value) {
        value = FormatNumber(brutoPedido_, 2);
    };
    resumo.ControlAs<TReportLabel>(QStringLiteral("qrlValorDesc")).OnPrint = [this](TReportText&, QString& value) {
        value = FormatFloat(QStringLiteral("###,##0.00"), qryDados.FieldByName(QStringLiteral("VR_DESCONTOS")).AsFloat());
    };
    resumo.ControlAs<TReportLabel>(QStringLiteral("qrlValorLiquido")).OnPrint = [this](TReportText&, QString& value) {
        value = FormatFloat(QStringLiteral("###,##0.00"), qryDados.FieldByName(QStringLiteral("VALORPEDIDO")).AsFloat());
    };
    qrlObsTecnicoLabel = &resumo.AddLabel(QStringLiteral("qrlObsTecnicoLabel"), QStringLiteral("Obs Técnicas:"),
                                          PxOrc(0, 2, 200, 14));
    qrlObsTecnicoLabel->Font = FonteOrc(Font, 8, true);
    // The width stops 10 short of the totals box, which begins at largura - 262.
    qrObsTecnico = &resumo.Add<TReportDBRichText>(QStringLiteral("qrObsTecnico"), PxOrc(0, 17, largura - 272, 30),
                                                   FonteOrc(Font, 8, false), &qryDados, QStringLiteral("OBS_MECANICO"));
    AddAssinatura(resumo, largura, 84);
    qrlGarantia = &resumo.AddLabel(QStringLiteral("qrlGarantia"), kGarantiaPadrao, PxOrc(0, 110, largura, 15));
    qrlGarantia->Font = FonteOrc(Font, 8, false);
    // The configured warranty text may be longer than one line, so the label wraps and grows.
    qrlGarantia->WordWrap = true;
    qrlGarantia->AutoStretch = true;
    // The blank grid of extra services, under everything else of the summary.
    const char* const titulos[4][2] = {{"qrlGradeCodigo", "Código"}, {"qrlGradeReferencia", "Referência"},
                                       {"qrlGradeDescricao", "Descrição"}, {"qrlGradeQtde", "Qtde"}};
    GradeServicosExtras = AddGradeServicos(resumo, largura, 144, 178, titulos, QStringLiteral("Lin1"));
}

// Reads the order's row, so it is meaningful only after AbrirPedido has succeeded. The order type
// isn't tested: a quote with status "A" shows the grid too.
bool TqrOrcamento_Teslin::MostrarGrade() const
{
    // The cast is there because this method is const, which makes qryDados const as well; the
    // field is only read.
    return const_cast<TkwIBQuery&>(qryDados).FieldByName(QStringLiteral("STATUS")).AsString().trimmed() == QLatin1String("A")
           && Config().GetCodCliente() != 15;
}

// Prepares the layout for one print. The choices that depend on the edition alone come first;
// those that need the order's data must follow AbrirPedido.
void TqrOrcamento_Teslin::qrGenericoBeforePrint(bool& printReport)
{
    numeroItem_ = 0;
    const int edicao = Config().GetCodCliente();
    const bool numerar = edicao == 31 || edicao == 38;
    if (numerar)
        qrlIncid->Caption = QStringLiteral("Ord.");
    qrdbIncid->Enabled = !numerar;
    qrlItemNumero->Enabled = numerar;
    // When the order can't be opened, the rest is skipped, since it reads fields of qryDados.
    // printReport is handed on by reference, so AbrirPedido can set the outcome.
    if (!AbrirPedido(printReport))
        return;
    // Notes made up only of blanks count as none, and the heading disappears together with the
    // text.
    const bool comObs = !qryDados.FieldByName(QStringLiteral("OBS_MECANICO")).AsString().trimmed().isEmpty();
    qrObsTecnico->Enabled = comObs;
    qrlObsTecnicoLabel->Enabled = comObs;
    const bool grade = MostrarGrade();
    // Band height and grid controls follow the same flag: 304 with the grid, 144 without. Both are
    // set on each run, so an earlier print with another status leaves nothing behind.
    QRBand3->Height = PxToMm(grade ? 144 + 160 : 144);
    for (TReportControl* control : GradeServicosExtras)
        control->Enabled = grade;
    qrbGroupFooter->Enabled = edicao == 5 || edicao == 31 || edicao == 37 || edicao == 38;
    Titulo = TituloTeslin(Tipo(qryDados), qryDados.FieldByName(QStringLiteral("STATUS")).AsString().trimmed());
    // Needed when the same report object prints more than once. brutoPedido_ is reset nowhere
    // else, so without this a second print would add its gross to the first one's.
    brutoGrupo_ = 0;
    brutoPedido_ = 0;
    descontosGrupo_ = 0;
    const QString garantia = Config().GetObsGarantiaOS();
    // A configured text of blanks alone falls back to the default note; other texts print without
    // their outer spaces.
    qrlGarantia->Caption = garantia.trimmed().isEmpty() ? kGarantiaPadrao : garantia.trimmed();
}
