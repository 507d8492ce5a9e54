/*
 * Composes quotes and service orders as marked-up text for a roll printer. Each Render reads its
 * device settings, builds the whole document in one TPosText and hands it to Enviar, which sends
 * it once per copy; nothing goes to the printer before that, so an error while composing leaves no
 * half-printed slip. ImprimirItens prints the item rows for both Renders and fills the counters
 * used in their summaries. The concrete classes supply the title and the settings section, which
 * MontarDeviceConfigBobina turns into the configuration that Render and Enviar read.
 */
#include "orders/documentos/uImpressorServiceBobinaTermica.h"

#include <QDateTime>
#include <QVariant>
#include <algorithm>
#include <memory>
#include <vector>

#include "core/bundle/Configuration.h"
#include "core/codes/TiposProduto.h"
#include "core/config/Config.h"
#include "core/logger/Logger.h"
#include "core/settings/ImpressoraConfig.h"
#include "core/settings/LocalConfig.h"
#include "core/text/kwFunc.h"
#include "orders/documentos/uSeamsImpressao.h"
#include "orders/documentos/uServiceUtils.h"
#include "orders/model/uService.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/MaskText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "registers/clientes/dmClientes.h"
#include "reports/posprinter/PosText.h"
#include "shell/empresas/dmEmpresas.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// 56 characters is the line width the item and summary formats below add up to; change them
// together.
const QString kTraco = QString(56, u'-');

QString Separador() { return QStringLiteral("<ae>") + kTraco; }

void Linha(TPosText& texto, const QString& markup) { LinhaBobina(texto, markup); }

void LinhaDados(TPosText& texto, const QString& antes, const QString& dados, const QString& depois = QString())
{
    LinhaDadosBobina(texto, antes, dados, depois);
}

QString Mascara(const QString& mascara, const QString& valor)
{
    return TEditMask(mascara).Format(valor);
}

// A null id becomes 0, so the staff lines print "000-" instead of failing on a missing person.
int IdOuZero(const QVariant& id)
{
    return id.isNull() ? 0 : id.toInt();
}

// One item row as the roll reads it.
struct TItemBobina {
    QString TipoProduto;
    QString Status;
    // Kept as a variant so that "no technician" stays distinct from id 0; TextoItem leaves the
    // technician out only when this is null.
    QVariant MecanicoId;
    QString Apelido;
    // Printed in front of the text and also used as the second sort key.
    int ItemId = 0;
    // Not read for the technical slip, where it stays empty; the same goes for Referencia, and the
    // amounts other than Qtde stay at zero.
    QString Unidade;
    QString ProdutoId;
    QString Descricao;
    QString Referencia;
    double Qtde = 0;
    double ValorUnit = 0;
    // Negative for a surcharge, so that one sum serves both discounts and surcharges.
    double Desconto = 0;
    double Total = 0;
    double Bruto = 0;
};

// The item's text cut into the roll's lines: the first one with the item number, up to three more.
void ImprimirTextoItem(TPosText& texto, const QString& numero, const QString& descricao)
{
    // Three characters of number, a space and 52 of text fill the 56 columns.
    LinhaDados(texto, QString(), Format(QStringLiteral("%-3s %-52.52s"), {numero, descricao}));
    if (descricao.size() <= 52)
        return;
    const auto continuacao = [&](int inicio) {
        // Pads or cuts each piece to 56 characters, so the next piece must start 56 further on:
        // 52, 108, 164.
        LinhaDados(texto, QString(), Format(QStringLiteral("%-56.56s"), {descricao.mid(inicio, 56)}));
    };
    continuacao(52);
    // Looks at what is left after the first line to decide whether a third is needed. A text of
    // 130 characters has 78 left, so it goes on; the 22 characters from position 108 then fit in
    // the third line and the method stops there.
    if (descricao.mid(52, 100).trimmed().size() < 56)
        return;
    continuacao(108);
    if (descricao.mid(108, 100).trimmed().size() <= 56)
        return;
    // The last piece ends at character 220; text beyond that is not printed.
    continuacao(164);
}

// Joins the codes, the description and the technician into the text that ImprimirTextoItem cuts
// into lines. The technical slip ignores the flag and shows the product code; otherwise "R" shows
// the product code, "C" the reference, "X" neither and any other flag both.
QString TextoItem(const TItemBobina& item, const QString& flag, bool tecnica)
{
    // Technician 7 with the nickname "ABC" gives "(007-ABC)"; a null id gives an empty text.
    const QString tecnico =
        item.MecanicoId.isNull()
            ? QString()
            : Format(QStringLiteral(" (%.3d-%s)"), {item.MecanicoId.toInt(), item.Apelido}).trimmed();
    const QString descricao = item.Descricao.trimmed();
    const QString b = QStringLiteral(" ");
    if (tecnica)
        return item.ProdutoId + b + descricao + b + tecnico;
    if (flag == QLatin1String("R"))
        return item.ProdutoId + b + descricao + tecnico;
    if (flag == QLatin1String("C"))
        return item.Referencia + b + descricao + tecnico;
    if (flag == QLatin1String("X"))
        return descricao + tecnico;
    return item.ProdutoId + b + item.Referencia + b + descricao + b + tecnico;
}

// Names the columns according to the same flag that TextoItem uses, so a new flag value must be
// handled in both.
QString CabecalhoColunas(const QString& flag)
{
    if (flag == QLatin1String("R"))
        return QStringLiteral("<ae><n>* |COD |DESC    |QTD | UN | VR UNIT | VR DESC | VR ITEM </n>");
    if (flag == QLatin1String("C"))
        return QStringLiteral("<ae><n>* |REF |DESC    |QTD | UN | VR UNIT | VR DESC | VR ITEM </n>");
    if (flag == QLatin1String("X"))
        return QStringLiteral("<ae><n>* |DESC         |QTD | UN | VR UNIT | VR DESC | VR ITEM </n>");
    return QStringLiteral("<ae><n>* |COD |REF |DESC | QTD |UN | VR UNIT| VR DESC| VR ITEM </n>");
}

// Without the key no spacing command is written. MontarDeviceConfigBobina does not set this key
// itself, so it can only come from the device configuration copied there.
void EspacamentoEntreLinhas(TPosText& texto, const IConfigurationPtr& config)
{
    const QString chave = QStringLiteral("impressao.espacamento_entre_linhas");
    if (config->Contains(chave))
        texto.Markup(Format(QStringLiteral("<set ls=%d>"), {config->GetInteger(chave)}));
}

// Zero or a negative count adds nothing.
void LinhasEmBranco(TPosText& texto, int quantidade)
{
    for (int i = 0; i < quantidade; ++i)
        Linha(texto, QString());
}

void CabecalhoEmpresa(TPosText& texto)
{
    TEmpresas& empresa = Empresas();
    LinhaDados(texto, QStringLiteral("<fa><n><ac>"), empresa.GetRazaoSocial(), QStringLiteral("</n><fb><c>"));
    LinhaDados(texto, QStringLiteral("<ac>"), empresa.GetFantasia());
    LinhaDados(texto, QStringLiteral("<ac>"), empresa.GetEnderecoCompleto());
    LinhaDados(texto, QStringLiteral("<ac>"),
               Format(QStringLiteral("%s, %s-%s"), {empresa.GetBairro(), empresa.GetCidade(), empresa.GetUF()}));
    LinhaDados(texto, QStringLiteral("<ac>"),
               Format(QStringLiteral("CNPJ: %s IE: %s"),
                      {Mascara(QStringLiteral("99.999.999/9999-99;0"), empresa.GetCGC()), empresa.GetCGF()}));
    LinhaDados(texto, QStringLiteral("<ac>"), Format(QStringLiteral("FONE: %s"), {empresa.GetFone()}));
    // The address is printed only if it is filled in and the general setting for reports allows
    // it.
    if (!empresa.GetEmail().trimmed().isEmpty() && Config().GetImprimirEmailNosRelatorios())
        LinhaDados(texto, QStringLiteral("<ac>"), Format(QStringLiteral("E-Mail: %s"), {empresa.GetEmail()}));
}

QString Agora()
{
    // Minutes are written "nn" in this format, since "mm" stands for the month.
    return FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), QDateTime::currentDateTime());
}

// The issue date as the shop writes dates: the editing form hands a date-time, the stored order a
// text already written.
QString DataEmissao(IService& service)
{
    const QVariant data = service.GetDataEmissao();
    // The variant's type decides: date-times and dates are formatted, other values are taken as
    // text already written, and a clear value gives an empty text.
    if (data.typeId() == QMetaType::QDateTime)
        return FormatDateTime(QStringLiteral("dd/mm/yyyy"), data.toDateTime());
    if (data.typeId() == QMetaType::QDate)
        return FormatDateTime(QStringLiteral("dd/mm/yyyy"), data.toDate());
    return VarIsClear(data) ? QString() : data.toString();
}

// A null bundle and a missing key both give an empty text, so the vehicle section can be printed
// with blanks for an order that has no vehicle data.
QString Veiculo(const IBundlePtr& veiculo, const QString& chave)
{
    return veiculo && veiculo->Contains(chave) ? veiculo->GetString(chave) : QString();
}

} // namespace

void LinhaBobina(TPosText& texto, const QString& markup)
{
    // The line end is added here, so callers pass their markup without one.
    texto.Markup(markup + kCrLf);
}

void LinhaDadosBobina(TPosText& texto, const QString& antes, const QString& dados, const QString& depois)
{
    // Stored text goes in through Data, apart from the tags before and after it, which go in as
    // markup. Keep names, addresses and notes on this path instead of joining them to the markup.
    texto.Markup(antes).Data(dados).Markup(depois + kCrLf);
}

// Builds a new configuration, so the one passed in is left unchanged. Its values are copied first
// and the section's settings written over them; in the opposite order the copy could replace the
// settings of the section. The device is dereferenced without a check and must not be null.
IConfigurationPtr MontarDeviceConfigBobina(const TImpressoraBobinaConfig& secao, const IConfigurationPtr& device)
{
    IConfigurationPtr config = TConfiguration::Create();
    config->AssignText(*device);
    config->SetString(QStringLiteral("device.type"), PrintingDeviceTypeName(secao.GetTipoComunicacao()));
    config->SetString(QStringLiteral("device.serial.port"), secao.GetPorta());
    config->SetString(QStringLiteral("device.serial.baud"), secao.GetVelocidade());
    config->SetString(QStringLiteral("device.spooler.printer"), secao.GetNomeImpPadrao());
    config->SetString(QStringLiteral("printer.escpos.model"), PosPrinterModelName(secao.GetModelo()));
    // Render and Enviar read these three keys. Since they are set here for each slip class below,
    // the defaults given at those reads matter only for a configuration built some other way.
    config->SetBoolean(QStringLiteral("impressao.ativar_guilhotina"), secao.GetAtivarGuilhotina());
    config->SetInteger(QStringLiteral("impressao.qtde_linhas_avancar"), secao.GetQtdeLinhasAvancar());
    config->SetInteger(QStringLiteral("impressao.qtde_vias"), secao.GetQtdeVias());
    return config;
}

// Wraps a long text with its opening tag and prints it line by line. The tag is put in front
// before wrapping, so it comes back as part of the first line and has to be separated again.
void AdicionarTextoJustificado(TPosText& texto, const QString& tag, const QString& conteudo, int width)
{
    QStringList linhas;
    JustifyText(tag + conteudo, linhas, width, true);
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& linha = linhas.at(i);
        // Blank lines are dropped, so empty paragraphs in a note don't use up paper.
        if (linha.trimmed().isEmpty())
            continue;
        // Only the first line can carry the tag. It is cut off and sent as markup, because inside
        // the data it would be treated as part of the text.
        if (i == 0 && linha.startsWith(tag))
            LinhaDados(texto, tag, linha.mid(tag.size()));
        else
            LinhaDados(texto, QString(), linha);
    }
}

// Each part brings its own separator, so an empty one leaves no gap. "Rua A, 10", "Centro",
// "Recife", "PE" and the reference point "Praca" give "Rua A, 10, Centro, Recife, PE (Praca)". The
// postal code is accepted but not used.
QString TCustomImpressorServiceBobinaTermica::MontarEndereco(const QString& endereco, const QString& bairro,
                                                             const QString& cidade, const QString& uf,
                                                             const QString& cep, const QString& pontoReferencia)
{
    (void)cep;
    QString texto = endereco.trimmed();
    if (!texto.isEmpty())
        texto += QStringLiteral(", ");
    if (!bairro.trimmed().isEmpty())
        texto += bairro.trimmed() + QStringLiteral(", ");
    if (!cidade.trimmed().isEmpty())
        texto += cidade.trimmed() + QStringLiteral(", ");
    if (!uf.trimmed().isEmpty())
        texto += uf;
    if (!pontoReferencia.trimmed().isEmpty())
        texto += QStringLiteral(" (") + pontoReferencia.trimmed() + QStringLiteral(")");
    return texto;
}

// Works in three steps: reads the rows into memory, sorts them, then prints them while adding to
// the two counters. The counters are added to and never reset, so the caller passes fresh ones.
// With tecnica set, the price columns are neither read nor printed.
void TCustomImpressorServiceBobinaTermica::ImprimirItens(TPosText& texto, bool tecnica, TContagem& pecas,
                                                         TContagem& servicos)
{
    TDataSet& itens = Service().GetItens();
    const auto campo = [&](const char* nome) -> TField& { return itens.FieldByName(QString::fromLatin1(nome)); };
    // Every row is read before anything is printed, so a missing column prints nothing.
    std::vector<TItemBobina> linhas;
    itens.First();
    while (!itens.Eof()) {
        TItemBobina item;
        item.TipoProduto = campo("tipoproduto").AsString();
        item.Status = campo("status").AsString();
        // The null is tested before the conversion, because an integer could no longer tell "none"
        // from 0.
        item.MecanicoId = campo("mecanico_id").IsNull() ? QVariant() : QVariant(campo("mecanico_id").AsInteger());
        item.Apelido = campo("aapelido").AsString();
        item.ItemId = campo("item_id").AsInteger();
        item.ProdutoId = campo("produto_id").AsString();
        item.Descricao = campo("descr_servico").AsString();
        item.Qtde = campo("qtde").AsFloat();
        if (!tecnica) {
            item.Unidade = campo("aunidade").AsString();
            item.Referencia = campo("areferencia").AsString();
            item.ValorUnit = campo("valorunit").AsFloat();
            // A surcharge line ("A") holds its surcharge in VR_DESCONTO: it adds to the line.
            const TField* tipoDesconto = itens.FindField(QStringLiteral("acrescimo_desconto"));
            // The column is looked up with FindField because it may be absent; the amount then
            // counts as a discount.
            const bool acrescimo = tipoDesconto && tipoDesconto->AsString().trimmed() == QLatin1String("A");
            // A vr_desconto of 5.00 on a surcharge row is kept as -5.00: the row shows it as
            // negative, and it lowers the group's discount total by 5.00.
            item.Desconto = acrescimo ? -campo("vr_desconto").AsFloat() : campo("vr_desconto").AsFloat();
            item.Total = campo("total").AsFloat();
            // The calculation is given the data set, not the row copied here, so it must run while
            // the cursor is still on this row, before Next.
            item.Bruto = TServiceUtils::CalcValorBrutoItem(itens);
        }
        linhas.push_back(std::move(item));
        itens.Next();
    }
    // Headings are printed when the type changes, so rows of one type must stand together. Within
    // a type the item number decides, and the stable sort keeps rows with equal numbers in the
    // order they were read.
    std::stable_sort(linhas.begin(), linhas.end(), [](const TItemBobina& a, const TItemBobina& b) {
        return a.TipoProduto != b.TipoProduto ? a.TipoProduto < b.TipoProduto : a.ItemId < b.ItemId;
    });

    const QString flag = Service().GetFlagImpressao();
    bool primeira = true;
    QString tipoAnterior;
    for (const TItemBobina& item : linhas) {
        const bool servico = TTiposProduto::IsServico(item.TipoProduto);
        // The first row needs its own test: if its type is empty it equals the initial
        // tipoAnterior, and the heading would be left out. The comparison is by type and not by
        // part or service, so two part types in one order each get a "PECAS" heading.
        if (primeira || item.TipoProduto != tipoAnterior) {
            const QString nome = servico ? QStringLiteral("SERVICOS") : QStringLiteral("PECAS");
            if (tecnica) {
                Linha(texto, servico ? QStringLiteral("<ae>----------------------- SERVICOS -----------------------<ae>")
                                     : QStringLiteral("<ae>------------------------ PECAS -------------------------<ae>"));
            } else {
                Linha(texto, Separador());
                Linha(texto, QStringLiteral("<ac><n>%1</n><ae>").arg(nome));
                Linha(texto, Separador());
            }
        }
        primeira = false;
        tipoAnterior = item.TipoProduto;

        // Counting comes before the status test below, so a row whose status is not "E" still
        // enters the counts and sums although its text is not printed.
        TContagem& contagem = servico ? servicos : pecas;
        ++contagem.Qtde;
        contagem.Bruto += item.Bruto;
        contagem.Desconto += item.Desconto;
        contagem.Total += item.Total;

        if (item.Status != QLatin1String("E"))
            continue;
        // The item number is padded to three digits, 7 becoming "007", to fill the number column
        // of the first line.
        ImprimirTextoItem(texto, ZeroPad(item.ItemId, 3), TextoItem(item, flag, tecnica));
        if (tecnica) {
            // 47 blanks, a space and 8 characters of quantity make 56, which puts the quantity at
            // the right edge.
            texto.Markup(Format(QStringLiteral("%-47.47s <n>"), {QString()}))
                .Data(Format(QStringLiteral("%8.3f"), {item.Qtde}))
                .Markup(QStringLiteral("</n>") + kCrLf);
        } else {
            // 14 blanks and a space, then 8, 2, 9, 8 and 10 characters with a space between them:
            // 15 + 41 = 56 columns. The unit is cut to two letters so that it can't push the
            // amounts out of place.
            texto.Markup(Format(QStringLiteral("%-14.14s <n>"), {QString()}))
                .Data(Format(QStringLiteral("%8.3f %2.2s %9.2n %8.2n %10.2n"),
                             {item.Qtde, item.Unidade.trimmed(), item.ValorUnit, item.Desconto, item.Total}))
                .Markup(QStringLiteral("</n>") + kCrLf);
        }
    }
    // The cursor stays where the walk ended.
}

// Sends the whole text again for each copy, including the cut command when there is one. Zero or a
// negative number of copies prints nothing.
void TCustomImpressorServiceBobinaTermica::Enviar(const IConfigurationPtr& config, const TPosText& texto)
{
    const int vias = config->GetInteger(QStringLiteral("impressao.qtde_vias"), 1);
    for (int i = 0; i < vias; ++i)
        EnviarBobina(config, texto);
}

// Composes the customer's slip, for quotes and service orders alike; the title and the device
// settings come from the concrete class. The preview, PDF and file name arguments are ignored: the
// slip always goes to Enviar.
void TCustomImpressorServiceBobinaTermica::Render(bool, bool, const QString&)
{
    GetLogger()->Debug(QStringLiteral("Imprimindo Service-OS. Modelo: Bobina Termica"), QVariantList{});
    const IConfigurationPtr config = GetDeviceConfig();
    IService& service = Service();
    TPosText texto;
    EspacamentoEntreLinhas(texto, config);
    CabecalhoEmpresa(texto);
    Linha(texto, QStringLiteral("<ae>") + kTraco + QStringLiteral("<fa>"));
    Linha(texto, Format(QStringLiteral("<ac><n>%s No.: %.6d</n><fb><c>"), {GetTitulo(), service.GetNumero()}));
    Linha(texto, Separador());
    LinhaDados(texto, QStringLiteral("<ae>"), Format(QStringLiteral("Data/Hora    : %s"), {Agora()}));
    LinhaDados(texto, QStringLiteral("<ae>"), Format(QStringLiteral("Data Emissao : %s"), {DataEmissao(service)}));
    LinhaDados(texto, QStringLiteral("<ae>"),
               Format(QStringLiteral("Recepcionista: %.3d-%s"), {IdOuZero(service.GetVendedorId()), service.GetNomeVendedor()}));
    LinhaDados(texto, QStringLiteral("<ae>"),
               Format(QStringLiteral("Tecnico(vist): %.3d-%s"), {IdOuZero(service.GetMecanicoId()), service.GetNomeMecanico()}));
    LinhaDados(texto, QStringLiteral("<ae>"), Format(QStringLiteral("Forma Pgto.  : %s"), {service.GetDescrFormaPgto()}));
    Linha(texto, Separador());
    Linha(texto, QStringLiteral("<ac><fa><n>DADOS DO CLIENTE</n><fb><c>"));
    Linha(texto, Separador());

    {
        // The block closes the client's record as soon as its lines are written. If the record
        // can't be found, the name stored in the order is printed and the documents, address and
        // telephone are left out.
        TClientes cliente(nullptr);
        if (cliente.OpenByKey(service.GetClienteId())) {
            LinhaDados(texto, QStringLiteral("<ae>"),
                       Format(QStringLiteral("Cliente :%.6d - %s"), {cliente.GetCodigo().toInt(), cliente.GetNome()}));
            // The company number comes before the personal one: a client with both shows only the
            // CNPJ, and one with neither gets no document line.
            if (!cliente.GetCGC().trimmed().isEmpty())
                LinhaDados(texto, QStringLiteral("<ae>"),
                           Format(QStringLiteral("CNPJ    : %s, IE: %s"),
                                  {Mascara(QStringLiteral("99.999.999/9999-99;0;_"), cliente.GetCGC()), cliente.GetCGF()}));
            else if (!cliente.GetCPF().trimmed().isEmpty())
                LinhaDados(texto, QStringLiteral("<ae>"),
                           Format(QStringLiteral("CPF     : %s, RG: %s"),
                                  {Mascara(QStringLiteral("999.999.999-99;0;_"), cliente.GetCPF()), cliente.GetRG()}));
            AdicionarTextoJustificado(
                texto, QStringLiteral("<ae>"),
                QStringLiteral("Endereço: ") + MontarEndereco(cliente.GetEnderecoCompleto(), cliente.GetBairro(),
                                                              cliente.GetCidade(), cliente.GetUF(), cliente.GetCEP(),
                                                              cliente.GetPontoReferencia()),
                55);
            if (!cliente.GetFone().trimmed().isEmpty())
                LinhaDados(texto, QStringLiteral("<ae>"), Format(QStringLiteral("Fone    : %s"), {cliente.GetFone()}));
        } else {
            LinhaDados(texto, QStringLiteral("<ae>"), Format(QStringLiteral("Cliente :%s"), {service.GetNomeCliente()}));
        }
    }

    // The section is printed even when there is no vehicle bundle; Veiculo then supplies empty
    // values and only the plate, which comes from the order itself, may be filled.
    const IBundlePtr veiculo = service.GetVeiculo();
    const auto v = [&](const char* chave) { return Veiculo(veiculo, QString::fromLatin1(chave)); };
    Linha(texto, Separador());
    Linha(texto, QStringLiteral("<ac><fa><n>DADOS DO VEICULO</n><fb><c>"));
    Linha(texto, Separador());
    const QString fim = QStringLiteral("<fb><c>");
    LinhaDados(texto, QStringLiteral("<ae>"), Format(QStringLiteral("Placa        : %s"), {service.GetPlaca()}), fim);
    LinhaDados(texto, QStringLiteral("<ae>"), Format(QStringLiteral("Tipo         : %s Ano: %s"), {v("tipo"), v("ano")}), fim);
    LinhaDados(texto, QStringLiteral("<ae>"), Format(QStringLiteral("Modelo       : %s Cor: %s"), {v("modelo"), v("cor")}), fim);
    LinhaDados(texto, QStringLiteral("<ae>"), Format(QStringLiteral("Descricao    : %s"), {v("descricao")}), fim);
    LinhaDados(texto, QStringLiteral("<ae>"), Format(QStringLiteral("Combustivel  : %s"), {v("combustivel")}), fim);
    Linha(texto, Separador());
    Linha(texto, CabecalhoColunas(service.GetFlagImpressao()));

    // Separate counters for parts and services, filled by ImprimirItens and printed by resumo
    // below.
    TContagem pecas, servicos;
    ImprimirItens(texto, false, pecas, servicos);

    // Both formats add up to 56 columns, 12 + 9 + 22 + 10 and 15 + 6 + 22 + 10 with three spaces
    // each, and end in a 10-character amount, so the figures line up under the item totals.
    const QString total = QStringLiteral("<ae>%-12.12s %-9.9s %22.22s %10.2n");
    const QString subTotal = QStringLiteral("<ae>%-15.15s %-6.6s %22.22s %10.2n");
    const auto resumo = [&](const TContagem& c, const char* totalRot, const char* descRot, const char* qtdRot,
                            const char* subRot) {
        // A group without items prints nothing, not even its separator, so an order with services
        // only has no parts summary.
        if (c.Qtde <= 0)
            return;
        Linha(texto, Separador());
        Linha(texto, Format(total, {QString(), QString(), QString::fromLatin1(totalRot), c.Bruto}));
        Linha(texto, Format(total, {QString(), QString(), QString::fromLatin1(descRot), c.Desconto}));
        Linha(texto, Format(subTotal, {QString::fromLatin1(qtdRot), QString::number(c.Qtde), QString::fromLatin1(subRot), c.Total}));
    };
    resumo(pecas, "Total Pecas    :", "Desc. Pecas    :", "Qtd Pecas   :", "Sub Total Pecas:");
    resumo(servicos, "Total Servicos :", "Desc. Servicos :", "Qtd Servicos:", "Sub Total Serv.:");
    Linha(texto, Separador());
    // From here on the figures are taken from the order itself, not added up from the two
    // counters.
    Linha(texto, Format(subTotal, {QStringLiteral("Qtd Itens   :"), QString::number(service.GetQtdeItens()),
                                   QStringLiteral("Sub Total      :"), service.GetValorPedido()}));
    Linha(texto, Format(total, {QString(), QString(), QStringLiteral("Valor Desc.    :"), service.GetValorDescontoItens()}));
    // The dashes are cut to 10 by the format, so the rule covers only the amount column above the
    // net value.
    Linha(texto, Format(QStringLiteral("<ae>%-22.22s %22.22s %-10.10s"), {QString(), QString(), QStringLiteral("----------------")}));
    const QString valor = QStringLiteral("<ae>%-22.22s %22.22s %10.2n");
    Linha(texto, Format(valor, {QString(), QStringLiteral("Valor Liquido  :"), service.GetValorLiquido()}));
    Linha(texto, Format(valor, {QString(), QStringLiteral("Valor Entrada  :"), service.GetValorEntrada()}));

    const QString observacao = service.GetObservacao();
    // Kept in a variable because the receiving-code section further down also depends on it.
    const bool temObservacao = !observacao.trimmed().isEmpty();
    Linha(texto, Separador());
    if (temObservacao) {
        Linha(texto, QStringLiteral("<ac><fa><n>OBSERVACOES    </n><fb><c>"));
        Linha(texto, Separador());
        AdicionarTextoJustificado(texto, QStringLiteral("<ae>"), observacao, 55);
    }
    LinhasEmBranco(texto, config->GetInteger(QStringLiteral("impressao.qtde_linhas_avancar"), 3));
    if (Config().GetUsaConferenciaWms()) {
        // With no remarks, the separator printed before them is still the last one on the slip, so
        // a second is added only when remarks came in between.
        if (temObservacao)
            Linha(texto, Separador());
        Linha(texto, QStringLiteral("<ae><fa><n>   CODIGO DE RECEBIMENTO DAS MERCADORIAS</n><fb><c>"));
        Linha(texto, Separador());
        // The number is padded to six digits, so order 123 is encoded as "OS000123"; the next line
        // prints the same code as readable text. Keep the two formats equal.
        Linha(texto, Format(QStringLiteral("<ac><code128 cs=\"A\" h=70>OS%.6d</code128>"), {service.GetNumero()}));
        Linha(texto, Format(QStringLiteral("<ac><fa><n>OS%.6d</n><c>"), {service.GetNumero()}));
        LinhasEmBranco(texto, config->GetInteger(QStringLiteral("impressao.qtde_linhas_avancar"), 2));
    }
    // Added last, so the cut falls after the blank lines that move the text forward, and, as part
    // of the text, it is repeated for each copy.
    if (config->GetBoolean(QStringLiteral("impressao.ativar_guilhotina"), false))
        Linha(texto, QStringLiteral("<gui>"));
    Enviar(config, texto);
}

// Composes the workshop's slip: client, order and vehicle data, items without prices, quantities
// and both kinds of notes. As in the customer's slip, the three arguments are ignored and nothing
// is sent before the final Enviar.
void TImpressorServiceOsTecnicaBobinaTermica::Render(bool, bool, const QString&)
{
    GetLogger()->Debug(QStringLiteral("Imprimindo Service-OS Técnica. Modelo: Bobina Termica"), QVariantList{});
    const IConfigurationPtr config = GetDeviceConfig();
    IService& service = Service();
    TPosText texto;
    EspacamentoEntreLinhas(texto, config);
    LinhaDados(texto, QStringLiteral("<fa><n><ac>"), Empresas().GetFantasia(), QStringLiteral("<fb><ae><c>"));
    Linha(texto, QStringLiteral("<ae>") + kTraco + QStringLiteral("<fa>"));
    Linha(texto, Format(QStringLiteral("<ac><n>%s No.: %.6d<fb><c>"), {GetTitulo(), service.GetNumero()}));
    Linha(texto, Separador());
    {
        // Only the client's code and name are needed here; when the record isn't found, the name
        // stored in the order is used.
        TClientes cliente(nullptr);
        if (cliente.OpenByKey(service.GetClienteId()))
            LinhaDados(texto, QStringLiteral("<ae>"),
                       Format(QStringLiteral("Cliente      : %.6d - %s"), {cliente.GetCodigo().toInt(), cliente.GetNome()}));
        else
            LinhaDados(texto, QStringLiteral("<ae>"), Format(QStringLiteral("Cliente      : %s"), {service.GetNomeCliente()}));
    }
    LinhaDados(texto, QStringLiteral("<ae>"), Format(QStringLiteral("Data/Hora    : %s"), {Agora()}));
    LinhaDados(texto, QStringLiteral("<ae>"), Format(QStringLiteral("Data Emissao : %s"), {DataEmissao(service)}));
    LinhaDados(texto, QStringLiteral("<ae>"),
               Format(QStringLiteral("Recepcionista: %.3d-%s"), {IdOuZero(service.GetVendedorId()), service.GetNomeVendedor()}));
    LinhaDados(texto, QStringLiteral("<ae>"),
               Format(QStringLiteral("Tecnico(vist): %.3d-%s"), {IdOuZero(service.GetMecanicoId()), service.GetNomeMecanico()}));
    const IBundlePtr veiculo = service.GetVeiculo();
    const auto v = [&](const char* chave) { return Veiculo(veiculo, QString::fromLatin1(chave)); };
    Linha(texto, Separador());
    Linha(texto, QStringLiteral("<ac><fa><n>DADOS DO VEICULO<fb><c>"));
    Linha(texto, Separador());
    LinhaDados(texto, QStringLiteral("<ae><n>"), Format(QStringLiteral("Placa     : %s, Cor: %s "), {service.GetPlaca(), v("cor")}),
               QStringLiteral("<fb><c>"));
    LinhaDados(texto, QStringLiteral("<ae><n>"), Format(QStringLiteral("Tipo      : %s "), {v("tipo")}), QStringLiteral("<fb><c>"));
    LinhaDados(texto, QStringLiteral("<ae><n>"), Format(QStringLiteral("Descricao : %s "), {v("descricao")}), QStringLiteral("<fb><c>"));
    Linha(texto, Separador());
    // A fixed heading is enough, because TextoItem ignores the print flag for the technical slip.
    Linha(texto, QStringLiteral("<ae>* |CODIGO  |DESCRICAO                 |TECNICO    |QTDE "));

    TContagem pecas, servicos;
    // Only the counts are of use afterwards: the amounts were not read in this mode, so the sums
    // gain nothing.
    ImprimirItens(texto, true, pecas, servicos);

    Linha(texto, Separador());
    // Parts and services come from the counters, while the total number of items comes from the
    // order.
    Linha(texto, Format(QStringLiteral("<ae>Qtd Pecas: %s, Qtd Servicos: %s, Qtd Itens: %s"),
                        {QString::number(pecas.Qtde), QString::number(servicos.Qtde), QString::number(service.GetQtdeItens())}));
    if (!service.GetObservacao().trimmed().isEmpty()) {
        Linha(texto, Separador());
        Linha(texto, QStringLiteral("<ac><fa><n>OBSERVACOES    <fb><c>"));
        Linha(texto, Separador());
        AdicionarTextoJustificado(texto, QStringLiteral("<ae>"), service.GetObservacao(), 55);
    }
    // The technician's notes appear only on this slip; the customer's Render does not print them.
    if (!service.GetObsMecanico().trimmed().isEmpty()) {
        Linha(texto, Separador());
        Linha(texto, QStringLiteral("<ac><fa><n>OBSERVACOES TECNICA<fb><c>"));
        Linha(texto, Separador());
        AdicionarTextoJustificado(texto, QStringLiteral("<ae>"), service.GetObsMecanico(), 55);
    }
    LinhasEmBranco(texto, config->GetInteger(QStringLiteral("impressao.qtde_linhas_avancar"), 3));
    if (config->GetBoolean(QStringLiteral("impressao.ativar_guilhotina"), false))
        Linha(texto, QStringLiteral("<gui>"));
    Enviar(config, texto);
}

// These titles are printed in front of the order number, as in "ORCAMENTO (SERVICE) No.: 000123".
QString TImpressorServiceOrcamentoBobinaTermica::GetTitulo() const { return QStringLiteral("ORCAMENTO (SERVICE)"); }
QString TImpressorServiceOSBobinaTermica::GetTitulo() const { return QStringLiteral("ORDEM DE SERVICO (SERVICE)"); }
QString TImpressorServiceOsTecnicaBobinaTermica::GetTitulo() const { return QStringLiteral("OS TÉCNICA (SERVICE)"); }

// The section supplies the device configuration and also the settings written over it, so both
// arguments must come from the same section.
IConfigurationPtr TImpressorServiceOrcamentoBobinaTermica::GetDeviceConfig() const
{
    const TImpressoraServiceOrcamentosConfig& secao = GetLocalConfig().ImpressoraServiceOrcamentosConfig();
    return MontarDeviceConfigBobina(secao, secao.ToDeviceConfig());
}

IConfigurationPtr TImpressorServiceOSBobinaTermica::GetDeviceConfig() const
{
    const TImpressoraServiceOSConfig& secao = GetLocalConfig().ImpressoraServiceOSConfig();
    return MontarDeviceConfigBobina(secao, secao.ToDeviceConfig());
}

// The technical slip has a section of its own, so its printer, number of copies and cutting can be
// set apart from those of the service order.
IConfigurationPtr TImpressorServiceOsTecnicaBobinaTermica::GetDeviceConfig() const
{
    const TImpressoraServiceOSTecnicaBobinaConfig& secao = GetLocalConfig().ImpressoraServiceOSTecnicaBobinaConfig();
    return MontarDeviceConfigBobina(secao, secao.ToDeviceConfig());
}
