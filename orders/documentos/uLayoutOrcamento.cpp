/*
 * Shared pieces for laying out a quote or service order: cell geometry, the two queries, titles,
 * and the text and amounts of single fields. The order query yields one row per order and the item
 * query yields its lines already sorted into numbered groups. The helpers then turn fields of
 * those rows into printed text, masks and signed adjustments. The grouping is written twice, as
 * MEUCAMPO in the item query and again in CategoriaItemOrc, with ProdutoPeca holding the parts
 * types, so these must change together.
 */
#include "orders/documentos/uLayoutOrcamento.h"

#include <QDate>

#include "core/money/ValorBruto.h"
#include "core/text/kwFunc.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/MaskText.h"
#include "platform/rtl/SysUtils.h"
#include "reports/engine/ReportBand.h"
#include "reports/engine/ReportPage.h"

// Layout coordinates are written in pixels and converted here, all four values alike, because the
// report bands take millimetres.
QRectF PxOrc(double left, double top, double width, double height)
{
    return QRectF(PxToMm(left), PxToMm(top), PxToMm(width), PxToMm(height));
}

// The font is taken by value, so the caller's font keeps its own size and weight.
QFont FonteOrc(QFont font, double pontos, bool negrito)
{
    font.setPointSizeF(pontos);
    font.setBold(negrito);
    return font;
}

// Lays the cells from left to right starting at x = 0, each with a small bold label and its
// database value right below. A row takes 26 pixels of height from y: 12 for the label and 14 for
// the value.
void LinhaCelulas(TReportBand& band, TDataSet* dados, const QFont& font, double y, std::initializer_list<TCelulaOrc> celulas)
{
    double x = 0;
    for (const TCelulaOrc& celula : celulas) {
        // The 4 pixels taken off the width leave a gap before the next cell: with widths 100 and
        // 80, the first label spans 0 to 96 and the second starts at 100. Only the label text is
        // read as UTF-8, since it may carry accents.
        TReportLabel& rotulo = band.AddLabel(QString::fromLatin1(celula.NomeRotulo), QString::fromUtf8(celula.Rotulo),
                                             PxOrc(x, y, celula.Largura - 4, 12));
        rotulo.Font = FonteOrc(font, 6, true);
        TReportDBText& valor = band.AddDBText(QString::fromLatin1(celula.Nome), dados, QString::fromLatin1(celula.Campo),
                                              PxOrc(x, y + 12, celula.Largura - 4, 14));
        valor.Font = FonteOrc(font, 8, false);
        x += celula.Largura;
    }
}

// Expects the order number in :ID. The vehicle is found by plate through a subquery that returns a
// single ID, preferring the vehicle of the order's own client and then the lowest ID, so a plate
// registered twice does not duplicate the order row. The left joins keep the order when the
// client, vehicle or seller is missing. With completo false, AEMAIL and NOME_MECANICO are not
// selected, so a layout that reads them needs the full form.
QString SqlDadosOrcamento(bool completo)
{
    return QStringLiteral(
               "select P.ID as PEDIDO_ID, P.ID, P.NUMERO, P.TIPO, P.STATUS, P.ACODEMPRESA, P.DATAEMISSAO, P.CLIENTE_ID, "
               "P.NOMECLIENTE, P.VENDEDOR_ID, P.MECANICO_ID, P.SITUACAO, P.FORMAPGTO, P.PLACA, P.ANO, P.MODELO, "
               "P.LOCAL, P.ODOMETRO, P.QTDE_TANQUE, P.TIPO_COMBUSTIVEL, P.NUM_CHASSI, P.CONTATO, P.DOCUMENTO, "
               "P.OBSERVACAO, P.OBS_MECANICO, P.REIMPRESSAO, P.NVALORBRUTO, P.VALORPEDIDO, "
               "V.DESCR_VEICULO, V.COR, V.OBSERVACOES as OBS_VEICULO, V.PESO_SUPORTADO, "
               "V.CLIENTE_ID as CLIENTE_VEICULO, P.NVALORBRUTO - P.VALORPEDIDO as VR_DESCONTOS, "
               "C.ANOME, C.AENDERECO, C.NNUMERO, C.ACIDADE, C.ABAIRRO as BAIRRO_CLIENTE, C.AUF, C.AFONE, C.ACEP, C.AFAX, ")
           + (completo ? QStringLiteral("C.AEMAIL, ") : QString())
           + QStringLiteral(
               "C.ACELULAR, C.ACGC, C.ACGF, C.ACPF, "
               "iif(trim(coalesce(C.ACGC, '')) <> '', C.ACGC, C.ACPF) as CPF_CNPJ, "
               "iif(trim(coalesce(C.ACGF, '')) <> '', C.ACGF, C.ARG) as IE_RG, S.DESCRICAO, VD.ANOME as NM_VENDEDOR, "
               "VD.AAPELIDO, T.ADESCRICAO as DESCR_TIPO, T.ADESCRICAO, F.AFANTASIA, FP.DESCRICAO as DESCR_FORMAPGTO, ")
           + (completo ? QStringLiteral("M.ANOME as NOME_MECANICO, ") : QString())
           + QStringLiteral(
               "U.ANOMEUSUARIO from PEDIDOS P "
               "left join VEICULOS V on V.ID = (select first 1 V2.ID from VEICULOS V2 where V2.PLACA = P.PLACA "
               "  order by iif(V2.CLIENTE_ID = P.CLIENTE_ID, 0, 1), V2.ID) "
               "left join VEICULOS_TIPOS T on T.ID = coalesce(V.TIPO_ID, P.VEICULO_TIPO) "
               "left join FORNECEDOR F on F.ACODFORNECEDOR = T.FABRICANTE_ID "
               "left join CLIENTE C on C.ACODCLIENTE = P.CLIENTE_ID "
               "left join SITUACOES S on S.ID = P.SITUACAO "
               "left join FORMAS_PGTO FP on FP.CODIGO = P.FORMAPGTO "
               "left join VENDEDORES VD on VD.ACODVENDEDOR = P.VENDEDOR_ID "
               "left join MECANICOS M on M.ACODMECANICO = P.MECANICO_ID "
               "left join USUARIOS U on U.ACODUSUARIO = P.ACODUSUARIO "
               "where P.ID = :ID");
}

// The parameter here is :PEDIDO_ID, not :ID as in the order query. "order by 23" points at
// MEUCAMPO by its position, the last of the selected columns, so adding or removing a column
// before it means changing that number. Inside a group the product type runs downwards, '8' before
// '1', and then the item number decides.
QString SqlItensOrcamento()
{
    // Parts-type items outsourced and without the "T" legend join the other products, so that no
    // item of the order is left off the document.
    return QStringLiteral(
        "select PR.TIPOPRODUTO, I.SERVICO_TERC, I.LPECA_ORIGINAL, PR.ALEGENDAALIQUOTA, I.PRODUTO_ID, I.ITEM_ID, "
        "I.DESCONTO, I.VALORUNIT, I.QTDE, I.VR_DESCONTO, I.ACRESCIMO_DESCONTO, I.STATUS, PR.ADESCRICAO, PR.AUNIDADE, "
        "PR.GARANTIA, PR.AREFERENCIA, PR.ALOCALIZACAO, M.AAPELIDO as NM_MECANICO, I.DESCRICAO, I.ACODINCIDENCIA, "
        "I.DESCR_SERVICO, PR.CLASS_FISCAL as COD_NCM, "
        "case when PR.TIPOPRODUTO in ('1', '8') then "
        "  case when I.LPECA_ORIGINAL = 'T' then 4 when PR.ALEGENDAALIQUOTA = 'T' then 1 else 5 end "
        "else iif(I.SERVICO_TERC = '1', 3, 2) end as MEUCAMPO "
        "from ITEMSPEDIDO I "
        "join PEDIDOS P on P.ID = I.PEDIDO_ID "
        "join PRODUTOS PR on PR.ACODPRODUTO = I.PRODUTO_ID and PR.ACODEMPRESA = P.ACODEMPRESA "
        "left join MECANICOS M on M.ACODMECANICO = I.MECANICO_ID "
        "where I.PEDIDO_ID = :PEDIDO_ID and PR.TIPOPRODUTO in ('1', '2', '3', '8') "
        "order by 23, PR.TIPOPRODUTO desc, I.ITEM_ID");
}

// Trimmed because the type is compared with single letters, which a padded value would not match.
QString Tipo(TDataSet& dados)
{
    return dados.FieldByName(QStringLiteral("TIPO")).AsString().trimmed();
}

// Anything other than "R", an empty type included, is named a quote.
QString NomeDocumento(const QString& tipo)
{
    return tipo == QLatin1String("R") ? QStringLiteral("Ordem de Serviço") : QStringLiteral("Orçamento");
}

// Both arguments are compared as they come, so they must arrive trimmed. A status outside the list
// gives only the base text, and the same letter reads differently by type: "P" is "Concluída" for
// "R" and "Aprovado" for "X".
QString TituloOrcamentoPadrao(const QString& tipo, const QString& status)
{
    if (tipo == QLatin1String("R")) {
        const QString base = QStringLiteral("Ordem de Serviço ");
        if (status == QLatin1String("A"))
            return base + QStringLiteral("Pendente");
        if (status == QLatin1String("P"))
            return base + QStringLiteral("Concluída");
        if (status == QLatin1String("B"))
            return base + QStringLiteral("Faturada");
        if (status == QLatin1String("C"))
            return base + QStringLiteral("Cancelada");
        return base;
    }
    if (tipo == QLatin1String("X")) {
        const QString base = QStringLiteral("Orçamento ");
        if (status == QLatin1String("A"))
            return base + QStringLiteral("Parcial");
        if (status == QLatin1String("P"))
            return base + QStringLiteral("Aprovado");
        if (status == QLatin1String("C"))
            return base + QStringLiteral("Cancelado");
        return base;
    }
    // Types other than "R" and "X" get this fixed title whatever their status.
    return QStringLiteral("ORÇAMENTO PARCIAL");
}

// Gives the field's date moved by a number of months, 0 for the date itself. addMonths stays
// inside the target month, so 31/01/2023 plus 1 gives 28/02/2023.
QString DataOrc(TField& campo, int meses)
{
    // A null date prints as blank, and the months are not added to it.
    if (campo.IsNull())
        return QString();
    return FormatDateTime(QStringLiteral("dd/mm/yyyy"), campo.AsDate().addMonths(meses));
}

QString NomeCombustivelOrc(const QString& letra)
{
    const QString l = letra.trimmed();
    if (l == QLatin1String("A")) return QStringLiteral("Álcool");
    if (l == QLatin1String("G")) return QStringLiteral("Gasolina");
    if (l == QLatin1String("D")) return QStringLiteral("Diesel");
    if (l == QLatin1String("N")) return QStringLiteral("Gás Natural");
    if (l == QLatin1String("T")) return QStringLiteral("Total Flex");
    if (l == QLatin1String("O")) return QStringLiteral("Outro");
    // An unknown code is printed as it was stored, untrimmed, so the reader still sees what the
    // order holds.
    return letra;
}

// Punctuation is stripped before the mask goes on, so a number stored with or without it prints
// the same: 11222333000181 becomes 11.222.333/0001-81. The length is not checked here;
// MascaraCpfCnpj does that.
QString MascaraCnpj(const QString& documento)
{
    return TEditMask(QStringLiteral("##.###.###/####-##;0;_")).Format(OnlyDigits(documento));
}

QString MascaraCpf(const QString& documento)
{
    return TEditMask(QStringLiteral("###.###.###-##;0;_")).Format(OnlyDigits(documento));
}

// The count of digits chooses the mask, 14 for a CNPJ and 11 for a CPF. Any other count gives an
// empty text, so a partial number is not printed under a mask it does not fill.
QString MascaraCpfCnpj(const QString& documento)
{
    const QString digitos = OnlyDigits(documento);
    if (digitos.size() == 14)
        return MascaraCnpj(digitos);
    if (digitos.size() == 11)
        return MascaraCpf(digitos);
    return QString();
}

QString MascaraCep(const QString& cep)
{
    // A blank code returns early so that the mask is not applied to nothing; 60123456 prints as
    // 60.123-456.
    if (cep.trimmed().isEmpty())
        return QString();
    return TEditMask(QStringLiteral("##.###-###;0;_")).Format(OnlyDigits(cep));
}

// Returns the alphabetically first mechanic nickname among the parts lines, or an empty text when
// none has one: lines with "Rui" and "Ana" give "Ana". It walks the whole dataset and leaves it on
// the first row, so it must not be called from inside another loop over the same items.
QString VendedorProduto(TDataSet& itens)
{
    QString primeiro;
    // Needed because no nickname sorts before the empty initial text; without the flag the first
    // one would never be taken.
    bool achado = false;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        const TField& mecanico = itens.FieldByName(QStringLiteral("NM_MECANICO"));
        if (mecanico.IsNull() || !ProdutoPeca(itens.FieldByName(QStringLiteral("TIPOPRODUTO")).AsString()))
            continue;
        const QString apelido = mecanico.AsString();
        if (!achado || apelido < primeiro)
            primeiro = apelido;
        achado = true;
    }
    itens.First();
    return primeiro;
}

// Types 1 and 8 count as parts, the same pair the item query tests when it builds MEUCAMPO.
bool ProdutoPeca(const QString& tipoProduto)
{
    const QString tipo = tipoProduto.trimmed();
    return tipo == QLatin1String("1") || tipo == QLatin1String("8");
}

long double ValorBrutoItemOrc(double qtde, double valorUnit)
{
    return CalcValorBruto(qtde, valorUnit);
}

// The sign is that of a discount: 10 stays 10, while a surcharge, marked "A", becomes -10.
// Subtracting the result from a gross of 100 then gives 90 or 110.
double AjusteItemOrc(TDataSet& item)
{
    const double valor = item.FieldByName(QStringLiteral("VR_DESCONTO")).AsFloat();
    const bool acrescimo = item.FieldByName(QStringLiteral("ACRESCIMO_DESCONTO")).AsString().trimmed() == QLatin1String("A");
    return acrescimo ? -valor : valor;
}

// Reads the row the dataset stands on and does not move it. Services split into 3 for outsourced
// and 2 for the rest, before any of the parts fields is looked at.
int CategoriaItemOrc(TDataSet& item)
{
    // As the item query groups them, so that each group footer sums its own lines.
    if (!ProdutoPeca(item.FieldByName(QStringLiteral("TIPOPRODUTO")).AsString()))
        return item.FieldByName(QStringLiteral("SERVICO_TERC")).AsString().trimmed() == QLatin1String("1") ? 3 : 2;
    // Tested before the legend, as in the query: a part with "T" in both fields belongs to group
    // 4, not 1.
    if (item.FieldByName(QStringLiteral("LPECA_ORIGINAL")).AsString().trimmed() == QLatin1String("T"))
        return 4;
    return item.FieldByName(QStringLiteral("ALEGENDAALIQUOTA")).AsString().trimmed() == QLatin1String("T") ? 1 : 5;
}
