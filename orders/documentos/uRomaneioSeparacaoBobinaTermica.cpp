/*
 * Prints the slip with which the stock room picks an order's items. Print, in the base class,
 * fixes the sequence of a print job and undoes it on failure; the thermal roll class fills in
 * Render. Render reads when the slip was last printed, queries the items to pick, composes the
 * whole text in memory in 56-character lines, and only then sends it to the printer once per copy.
 * An error before that point therefore leaves the paper untouched. The order, the full or partial
 * choice and the sort order are fixed at construction.
 */
#include "orders/documentos/uRomaneioSeparacaoBobinaTermica.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>

#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "core/settings/ImpressoraConfig.h"
#include "core/settings/LocalConfig.h"
#include "core/text/TString.h"
#include "core/text/kwFunc.h"
#include "orders/documentos/uImpressorServiceBobinaTermica.h"
#include "orders/documentos/uSeamsImpressao.h"
#include "platform/data/Field.h"
#include "platform/data/IBQuery.h"
#include "platform/data/MaskText.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "reports/posprinter/PosText.h"
#include "shell/controls/kwDialogs.h"
#include "shell/empresas/dmEmpresas.h"

TCustomImpressorRomaneioSeparacao::TCustomImpressorRomaneioSeparacao(int pedidoId, bool completo, int tipoOrdem,
                                                                     bool visualizar)
    : pedidoId_(pedidoId), completo_(completo), tipoOrdem_(tipoOrdem), visualizar_(visualizar)
{
    // Zero and negative ids are refused at construction, so no print job is begun for an order
    // that cannot exist.
    if (pedidoId <= 0)
        throw EValidationError(QStringLiteral("Nenhuma OS foi informada para gerar o relatório de separação."));
}

// Derived classes supply the steps. They run in this order, and an exception in one of them skips
// the rest.
void TCustomImpressorRomaneioSeparacao::Print()
{
    // The list is read again on each turn, so a printer installed while the question is on screen
    // is found after answering yes. The global Abort is called here with "::" because the class
    // has a member of the same name.
    while (ImpressorasInstaladas().isEmpty())
        if (!AskYesNo(QStringLiteral("Não há nenhuma impressora instalada. Deseja tentar novamente?"),
                      QStringLiteral("Erro de impressão")))
            ::Abort();  // nothing was printed: whoever asked for the print must not count it as printed
    // Stays outside the try: when beginning the job itself fails, there is nothing begun to abort.
    BeginDoc();
    try {
        Prepare();
        Render();
        Finish();
        EndDoc();
    } catch (...) {
        // This is the member that gives up the begun job, not the global one. The original
        // exception then goes on to the caller, so a failed slip is not taken for a printed one.
        Abort();
        throw;
    }
}

namespace {

const QString kFimLinha = QStringLiteral("\r\n");
// As wide as a slip line: the item lines below are formatted to the same 56 characters.
const QString kTracoRomaneio = QString(56, u'-');

// ITEM_ID breaks ties so that equal descriptions, references or locations come out in a stable
// order. Choice 4 sorts by location when items are grouped and by item number when they are not.
// Any other number adds no clause, leaving the order to the database.
QString Ordem(int tipoOrdem, bool agrupado)
{
    switch (tipoOrdem) {
    case 0: return QStringLiteral(" order by PRODUTO_ID, ITEM_ID");
    case 1: return QStringLiteral(" order by ADESCRICAO, ITEM_ID");
    case 2: return QStringLiteral(" order by AREFERENCIA, ITEM_ID");
    case 3: return QStringLiteral(" order by ALOCALIZACAO, ITEM_ID");
    case 4: return agrupado ? QStringLiteral(" order by ALOCALIZACAO, ITEM_ID") : QStringLiteral(" order by ITEM_ID");
    default: return QString();
    }
}

// The order's stock items that the stock room has to pick. A product with an open or approved purchase
// request in the order is still to arrive; one with any other request, or none, is on the shelf.
// Products are those of the order's company, and the vehicle of a plate that several share is the
// order's client's, so no item is listed twice.
QString SqlItens(bool completo, bool agrupado, int tipoOrdem)
{
    // The grouped statement cuts this list at the salesperson's alias and spells out the remaining
    // columns by hand. A column added or removed here must be changed in that group by as well, or
    // the grouped statement fails.
    const QString colunas = QStringLiteral(
        "PED.NUMERO, PED.TIPO, PED.CLIENTE_ID, PED.NOMECLIENTE, PED.VENDEDOR_ID, PED.DATAEMISSAO, "
        "VEN.ANOME as NOME_VENDEDOR, CLI.AFONE, PED.PLACA, VEI.MODELO, VEI.COR, IP.ITEM_ID, IP.PRODUTO_ID, "
        "P.AREFERENCIA, P.ADESCRICAO, P.ALOCALIZACAO, P.AUNIDADE, P.MARCA");
    // The left joins keep an item whose order has no salesperson, client or vehicle. The join with
    // PRODUTOS is strict, so an item whose product the company does not have is left out.
    QString filtro = QStringLiteral(
        "from ITEMSPEDIDO IP "
        "join PEDIDOS PED on PED.ID = IP.PEDIDO_ID "
        "join PRODUTOS P on P.ACODPRODUTO = IP.PRODUTO_ID and P.ACODEMPRESA = PED.ACODEMPRESA "
        "left join VENDEDORES VEN on VEN.ACODVENDEDOR = PED.VENDEDOR_ID "
        "left join CLIENTE CLI on CLI.ACODCLIENTE = PED.CLIENTE_ID "
        "left join VEICULOS VEI on VEI.ID = (select first 1 V.ID from VEICULOS V where V.PLACA = PED.PLACA "
        "  order by iif(V.CLIENTE_ID = PED.CLIENTE_ID, 0, 1), V.ID) "
        "where IP.PEDIDO_ID = :PEDIDO_ID and IP.STATUS = 'E' and P.TIPOPRODUTO in ('1', '7', '8') "
        "and (not exists (select 1 from SOLICITACOES_COMPRAS SC where SC.PEDIDO_ID = IP.PEDIDO_ID "
        "       and SC.CODIGO_PRODUTO = IP.PRODUTO_ID) "
        "  or exists (select 1 from SOLICITACOES_COMPRAS SC where SC.PEDIDO_ID = IP.PEDIDO_ID "
        "       and SC.CODIGO_PRODUTO = IP.PRODUTO_ID and SC.STATUS not in ('A', 'P')))");
    // The comparison is strict and drops rows without an inclusion date, since a comparison with
    // null is not true; such an item appears on the full slip only.
    if (!completo)
        filtro += QStringLiteral(" and IP.DATAINCLUSAO > :DH_ULT_IMP_ROM");
    // A group by clause takes no column aliases, so section() keeps the list up to "VEN.ANOME" and
    // the rest is appended without one. The quantity and both weights are summed, and the weights
    // are unit weight times quantity.
    if (agrupado)
        return QStringLiteral("select %1, sum(IP.QTDE) as SUM_QTDE, sum(IP.QTDE * P.NPESO_BRUTO) as PESO_BRUTO, "
                              "sum(IP.QTDE * P.NPESO_LIQ) as PESO_LIQUIDO %2 group by %3")
                   .arg(colunas, filtro, colunas.section(QStringLiteral(" as NOME_VENDEDOR"), 0, 0) +
                                             QStringLiteral(", CLI.AFONE, PED.PLACA, VEI.MODELO, VEI.COR, IP.ITEM_ID, "
                                                            "IP.PRODUTO_ID, P.AREFERENCIA, P.ADESCRICAO, "
                                                            "P.ALOCALIZACAO, P.AUNIDADE, P.MARCA")) +
               Ordem(tipoOrdem, true);
    // Uses the same result names as the grouped form, SUM_QTDE included, so Render reads either
    // one without knowing which it got.
    return QStringLiteral("select %1, IP.QTDE as SUM_QTDE, IP.QTDE * P.NPESO_BRUTO as PESO_BRUTO, "
                          "IP.QTDE * P.NPESO_LIQ as PESO_LIQUIDO %2")
               .arg(colunas, filtro) +
           Ordem(tipoOrdem, false);
}

// Joins the parts present on the query's current row: plate ABC1D23, model Gol and colour Prata
// give "ABC1D23 Gol Prata". A missing model or colour leaves no gap.
QString VeiculoRomaneio(TIBQuery& q)
{
    QString texto;
    const QString placa = q.FieldByName(QStringLiteral("PLACA")).AsString();
    if (!placa.trimmed().isEmpty())
        texto = placa;
    const QString modelo = q.FieldByName(QStringLiteral("MODELO")).AsString().trimmed();
    if (!modelo.isEmpty())
        texto += u' ' + modelo;
    const QString cor = q.FieldByName(QStringLiteral("COR")).AsString().trimmed();
    if (!cor.isEmpty())
        texto += u' ' + cor;
    return texto;
}

} // namespace

IConfigurationPtr TRomaneioSeparacaoBobinaTermica::GetDeviceConfig() const
{
    const TImpressoraRomaneioSepConfig& secao = GetLocalConfig().ImpressoraRomaneioSepConfig();
    return MontarDeviceConfigBobina(secao, secao.ToDeviceConfig());
}

// Runs two statements on one query object and walks the second result twice, first to measure the
// columns and then to write them. Throwing for an empty result makes Print abort the job.
void TRomaneioSeparacaoBobinaTermica::Render()
{
    const IConfigurationPtr config = GetDeviceConfig();
    TPosText texto;
    // The line spacing is optional: without the setting no markup is written and the printer keeps
    // its own.
    const QString espacamento = QStringLiteral("impressao.espacamento_entre_linhas");
    if (config->Contains(espacamento))
        texto.Markup(Format(QStringLiteral("<set ls=%d>"), {config->GetInteger(espacamento)}));

    TIBQuery q(Connection().GetDatabase(), Connection().GetTransaction());
    q.SetSQL(QStringLiteral("select DH_ULT_IMP_ROM from PEDIDOS where ID = :ID"));
    q.ParamByName(QStringLiteral("ID")).SetAsInteger(PedidoId());
    q.Open();
    // The zero day of the Delphi calendar stands for "not printed yet". For an order without a
    // last print time, a partial slip then lists the items included after that day, which in
    // practice means those with an inclusion date.
    QDateTime ultimo(QDate(1899, 12, 30), QTime(0, 0));
    if (!q.IsEmpty() && !q.FieldByName(QStringLiteral("DH_ULT_IMP_ROM")).IsNull())
        ultimo = q.FieldByName(QStringLiteral("DH_ULT_IMP_ROM")).AsDateTime();
    // Closed before the same object receives its second statement.
    q.Close();

    const bool agrupado = Config().GetAgruparItensRomSep();
    q.SetSQL(SqlItens(Completo(), agrupado, TipoOrdem()));
    q.ParamByName(QStringLiteral("PEDIDO_ID")).SetAsInteger(PedidoId());
    // The parameter exists in the statement only for a partial slip, so it is bound under the same
    // condition that added it.
    if (!Completo())
        q.ParamByName(QStringLiteral("DH_ULT_IMP_ROM")).SetAsDateTime(ultimo);
    q.Open();
    // Reached when the order has nothing to pick, or on a partial slip when nothing was added
    // since the last one. Nothing has been sent yet.
    if (q.IsEmpty())
        throw ERecNotFoundError(QStringLiteral("Erro: Nenhum registro localizado para impressão.") + kFimLinha +
                                QStringLiteral("Se deseja imprimir mesmo assim, tente uma impressão completa"));

    TEmpresas& empresa = Empresas();
    LinhaDadosBobina(texto, QStringLiteral("<e><fa><n><ac>"), empresa.GetRazaoSocial(), QStringLiteral("<fb></n><ae>"));
    LinhaDadosBobina(texto, QStringLiteral("<e><ac>"), empresa.GetFantasia());
    LinhaDadosBobina(texto, QStringLiteral("<e><ac>"), empresa.GetEnderecoCompleto());
    LinhaDadosBobina(texto, QStringLiteral("<e><ac>"),
               Format(QStringLiteral("%s, %s-%s"), {empresa.GetBairro(), empresa.GetCidade(), empresa.GetUF()}));
    // In the mask, ";0" says that the stored number has no punctuation, so the mask inserts it:
    // 12345678901234 becomes 12.345.678/9012-34.
    LinhaDadosBobina(texto, QStringLiteral("<e><ac>"),
               Format(QStringLiteral("CNPJ: %s IE: %s"),
                      {TEditMask(QStringLiteral("99.999.999/9999-99;0")).Format(empresa.GetCGC()), empresa.GetCGF()}));
    LinhaBobina(texto, QStringLiteral("<e><ae>") + kTracoRomaneio + QStringLiteral("<fb>"));
    LinhaBobina(texto, QStringLiteral("<e><ac><n><fa>MERCADORIAS PARA SEPARACAO</n><fb>"));
    LinhaBobina(texto, QStringLiteral("<e><ae>") + kTracoRomaneio);
    LinhaBobina(texto, QStringLiteral("<e><ae>Data/Hora: ") +
                     FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), QDateTime::currentDateTime()));

    const auto texto_ = [&q](const char* campo) { return q.FieldByName(QString::fromLatin1(campo)).AsString(); };
    // Widths of the longest trimmed code, reference, location and brand on this slip. They must be
    // known before the first item is written, because each row is padded to them.
    int maxCodigo = 0, maxReferencia = 0, maxLocal = 0, maxMarca = 0;
    q.First();
    while (!q.Eof()) {
        maxCodigo = std::max(maxCodigo, static_cast<int>(texto_("PRODUTO_ID").trimmed().size()));
        maxReferencia = std::max(maxReferencia, static_cast<int>(texto_("AREFERENCIA").trimmed().size()));
        maxLocal = std::max(maxLocal, static_cast<int>(texto_("ALOCALIZACAO").trimmed().size()));
        maxMarca = std::max(maxMarca, static_cast<int>(texto_("MARCA").trimmed().size()));
        q.Next();
    }
    // The loop left the cursor past the end, so it is put back on a row. The header columns belong
    // to the order and its client, so they do not depend on which item is current.
    q.Last();
    // The precision pads with zeros: order 123 prints as 000123.
    LinhaDadosBobina(texto, QStringLiteral("<e><ae>"),
               Format(QStringLiteral("Numero OS    : %.6d"), {q.FieldByName(QStringLiteral("NUMERO")).AsInteger()}));
    // Client 42 prints as 00042, and the name is cut or filled to 40 characters.
    LinhaDadosBobina(texto, QStringLiteral("<e><ae>"),
               Format(QStringLiteral("Cliente      : %5.5d-%-40.40s"),
                      {q.FieldByName(QStringLiteral("CLIENTE_ID")).AsInteger(), texto_("NOMECLIENTE")}));
    LinhaDadosBobina(texto, QStringLiteral("<e><ae>"), Format(QStringLiteral("Fone         : %s"), {texto_("AFONE")}));
    LinhaDadosBobina(texto, QStringLiteral("<e><ae>"), Format(QStringLiteral("Veiculo      : %s"), {VeiculoRomaneio(q)}));
    LinhaDadosBobina(texto, QStringLiteral("<e><ae>"),
               Format(QStringLiteral("Recepcionista: %.3d-%s"),
                      {q.FieldByName(QStringLiteral("VENDEDOR_ID")).AsInteger(), texto_("NOME_VENDEDOR")}));
    // Kept now for the bar code at the end, when the query will have run past its last row.
    const QString tipo = texto_("TIPO").trimmed();
    const int numeroPedido = q.FieldByName(QStringLiteral("NUMERO")).AsInteger();

    // Client code 30 gets a shorter slip: no brand column here, and further down no volumes,
    // weights or signature lines.
    const bool edicao30 = Config().GetCodCliente() == 30;
    LinhaBobina(texto, QStringLiteral("<ae>") + kTracoRomaneio);
    LinhaBobina(texto, edicao30 ? QStringLiteral("<e><ae>* | COD | REF | LOCAL | DESCRICAO             | QTD | UN")
                          : QStringLiteral("<e><ae>* | COD | REF | MARCA | LOCAL | DESC          | QTD | UN"));
    LinhaBobina(texto, QStringLiteral("<ae>") + kTracoRomaneio);

    double volumes = 0, pesoBruto = 0, pesoLiquido = 0;
    int linhas = 0;
    // 44 characters of text, 8 of quantity, 2 of unit and the two spaces between them make up the
    // 56 of a line.
    const QString formatoQtde = QStringLiteral("%-44.44s %8.2f %2.2s");
    q.First();
    while (!q.Eof()) {
        const QString marca = texto_("MARCA").trimmed();
        const QString local = texto_("ALOCALIZACAO").trimmed();
        // Brand and location bring their own leading space, so an item lacking one gets no blank
        // column and its following texts move left.
        const QString parteMarca =
            edicao30 || marca.isEmpty() ? QString() : u' ' + TString::PadRightWith(marca, maxMarca, u' ');
        const QString parteLocal = local.isEmpty() ? QString() : u' ' + TString::PadRightWith(local, maxLocal, u' ');
        // The item number is padded to three digits, 7 becoming 007. The trim matters because the
        // length of this text decides how many lines the item takes.
        const QString linha =
            Format(QStringLiteral("%-3s %s %s%s%s %s"),
                   {ZeroPad(q.FieldByName(QStringLiteral("ITEM_ID")).AsInteger(), 3),
                    TString::PadRightWith(texto_("PRODUTO_ID").trimmed(), maxCodigo, u' '),
                    TString::PadRightWith(texto_("AREFERENCIA").trimmed(), maxReferencia, u' '), parteMarca, parteLocal,
                    texto_("ADESCRICAO").trimmed()})
                .trimmed();
        const double qtde = q.FieldByName(QStringLiteral("SUM_QTDE")).AsFloat();
        // Adds up quantities whatever their unit, whereas linhas counts the rows printed.
        volumes += qtde;
        pesoBruto += q.FieldByName(QStringLiteral("PESO_BRUTO")).AsFloat();
        pesoLiquido += q.FieldByName(QStringLiteral("PESO_LIQUIDO")).AsFloat();
        ++linhas;
        const QString unidade = texto_("AUNIDADE").trimmed();
        const QString e = QStringLiteral("<e><ae>");
        // The quantity and unit go on the item's last line. A text of 40 characters fits beside
        // them. One of 70 is split into 56 and 14, with the quantity after the 14. One of 50 fills
        // the first line alone and the quantity stands on a second line without text.
        if (linha.size() <= 44) {
            LinhaDadosBobina(texto, e, Format(formatoQtde, {linha, qtde, unidade}));
        } else {
            LinhaDadosBobina(texto, e, Format(QStringLiteral("%-56.56s"), {linha.left(56)}));
            if (linha.size() < 112) {
                LinhaDadosBobina(texto, e, Format(formatoQtde, {linha.mid(56), qtde, unidade}));
            } else {
                // With 130 characters the pieces are 56, 56 and 18, and the quantity follows the
                // 18.
                LinhaDadosBobina(texto, e, Format(QStringLiteral("%-56.56s"), {linha.mid(56, 56)}));
                LinhaDadosBobina(texto, e, Format(formatoQtde, {linha.mid(112), qtde, unidade}));
            }
        }
        q.Next();
    }

    LinhaBobina(texto, QStringLiteral("<ae>") + kTracoRomaneio);
    LinhaBobina(texto, Format(QStringLiteral("<e><ae>Qtde Itens  : %d"), {linhas}));
    if (edicao30) {
        LinhaBobina(texto, QStringLiteral("<e><ae>") + kTracoRomaneio);
    } else {
        LinhaBobina(texto, Format(QStringLiteral("<e><ae>Qtde Volumes: %.2f"), {volumes}));
        LinhaBobina(texto, Format(QStringLiteral("<e><ae>Peso Bruto  : %.2f Kg"), {pesoBruto}));
        LinhaBobina(texto, Format(QStringLiteral("<e><ae>Peso Liquido: %.2f Kg"), {pesoLiquido}));
        LinhaBobina(texto, QStringLiteral("<e><ae>") + kTracoRomaneio);
        LinhaBobina(texto, QString());
        LinhaBobina(texto, QStringLiteral("<e><ac>Data/Hora Ini. Separação: ____/____/______  ____:____"));
        LinhaBobina(texto, QStringLiteral("<e><ac>Data/Hora Fim Separação : ____/____/______  ____:____"));
        LinhaBobina(texto, QStringLiteral("<e><ac>Data/Hora Ini. Conferên.: ____/____/______  ____:____"));
        LinhaBobina(texto, QStringLiteral("<e><ac>Data/Hora Fim Conferên. : ____/____/______  ____:____"));
        LinhaBobina(texto, QString());
        LinhaBobina(texto, QStringLiteral("<e><ac>__________________________________________"));
        LinhaBobina(texto, QStringLiteral("<e><ac>Assinatura do separador"));
        LinhaBobina(texto, QString());
        LinhaBobina(texto, QStringLiteral("<e><ac>__________________________________________"));
        LinhaBobina(texto, QStringLiteral("<e><ac>Assinatura do conferente"));
    }

    // The receiving code is printed only for companies that check goods through the WMS.
    if (Config().GetUsaConferenciaWms()) {
        LinhaBobina(texto, QStringLiteral("<ae><fa><n>   CODIGO DE RECEBIMENTO DAS MERCADORIAS<fb><c>"));
        LinhaBobina(texto, QStringLiteral("<ae>") + kTracoRomaneio);
        // The bar code starts with a prefix chosen by the kind of order. A kind outside the four
        // leaves both texts empty.
        QString codigo, legenda;
        if (tipo == QLatin1String("V"))
            codigo = legenda = QStringLiteral("DAV");
        else if (tipo == QLatin1String("P"))
            codigo = legenda = QStringLiteral("PV");
        else if (tipo == QLatin1String("T"))
            codigo = legenda = QStringLiteral("DAT");
        else if (tipo == QLatin1String("R")) {
            // The only kind whose bar code and readable caption differ: the scanned code starts
            // with SOS, the printed one with OS.
            codigo = QStringLiteral("SOS");
            legenda = QStringLiteral("OS");
        }
        // Without a prefix no bar code is printed, though the heading above already was.
        if (!codigo.isEmpty()) {
            // The number is padded to ten digits: service order 1234 is encoded as SOS0000001234
            // and captioned OS0000001234.
            LinhaBobina(texto, Format(QStringLiteral("<ac><code128 cs=\"A\" h=70>%s%.10d</code128>"), {codigo, numeroPedido}));
            LinhaBobina(texto, Format(QStringLiteral("<ac><fa><n>%s%.10d<c>"), {legenda, numeroPedido}));
        }
    }
    // Blank lines move the last text past the tear or cut position. They belong to the text, so
    // each copy gets them.
    for (int i = 0, n = config->GetInteger(QStringLiteral("impressao.qtde_linhas_avancar"), 5); i < n; ++i)
        LinhaBobina(texto, QString());
    LinhaBobina(texto, QStringLiteral("<set gui=\"f\">"));
    // The cut is part of the text too, so every copy is cut separately. It is off unless the
    // setting asks for it.
    if (config->GetBoolean(QStringLiteral("impressao.ativar_guilhotina"), false))
        LinhaBobina(texto, QStringLiteral("<gui>"));
    // The finished text is sent unchanged for each copy, one copy by default. A setting of zero or
    // less sends nothing, without an error.
    for (int i = 0, n = config->GetInteger(QStringLiteral("impressao.qtde_vias"), 1); i < n; ++i)
        EnviarBobina(config, texto);
}
