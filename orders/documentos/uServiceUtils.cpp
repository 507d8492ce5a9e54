/*
 * Gives the print layouts one view of an order: its header, client, vehicle, people, values and
 * items. The constructor opens the order and most getters simply read that open record, while
 * names and vehicles missing from it are looked up with small queries. The items are copied into a
 * memory table, with computed totals, at the first call of GetItens. For e-mail, PrintEmailModel
 * chooses the layout and hands it this same object as its data source, and GetEmailBundle gathers
 * the values that fill the message.
 */
#include "orders/documentos/uServiceUtils.h"

#include <QFile>

#include <array>
#include <map>

#include "core/bundle/Bundle.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "core/money/MoneyRules.h"
#include "core/money/ValorBruto.h"
#include "core/validators/Validador.h"
#include "orders/documentos/uDadosMemoria.h"
#include "orders/documentos/uImpressorService.h"
#include "orders/documentos/uImpressorServiceFactory.h"
#include "orders/documentos/uPastaTemporaria.h"
#include "orders/model/dmPedidos.h"
#include "orders/model/dmPedidos_Items.h"
#include "orders/model/uValorItem.h"
#include "platform/data/IBQuery.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "registers/clientes/dmClientes.h"
#include "registers/formaspgto/dmFormasPgto.h"
#include "registers/mecanicos/dmMecanicos.h"
#include "registers/situacoes/dmSituacoes.h"
#include "shell/empresas/dmEmpresas.h"

namespace {

// CarregarItens writes the rows by position, so these columns must stay in the same order as
// ColunaItem.
std::vector<TDadosMemoria::Coluna> ColunasItens()
{
    return {
        {QStringLiteral("PEDIDO_ID"), TFieldType::ftInteger, 0},
        {QStringLiteral("ITEM_ID"), TFieldType::ftInteger, 0},
        {QStringLiteral("MECANICO_ID"), TFieldType::ftInteger, 0},
        {QStringLiteral("PRODUTO_ID"), TFieldType::ftString, 14},
        {QStringLiteral("AREFERENCIA"), TFieldType::ftString, 100},
        {QStringLiteral("DESCR_SERVICO"), TFieldType::ftString, 620},
        {QStringLiteral("AUNIDADE"), TFieldType::ftString, 6},
        {QStringLiteral("QTDE"), TFieldType::ftBCD, 0},
        {QStringLiteral("MARCA"), TFieldType::ftString, 30},
        {QStringLiteral("ALOCALIZACAO"), TFieldType::ftString, 22},
        {QStringLiteral("VALORUNIT"), TFieldType::ftFloat, 0},
        {QStringLiteral("VALORLIQ"), TFieldType::ftFloat, 0},
        {QStringLiteral("VR_IPI"), TFieldType::ftFloat, 0},
        {QStringLiteral("DESCONTO"), TFieldType::ftFloat, 0},
        {QStringLiteral("NPERCIPI"), TFieldType::ftFloat, 0},
        {QStringLiteral("VR_DESCONTO"), TFieldType::ftFloat, 0},
        {QStringLiteral("TOTAL"), TFieldType::ftFloat, 0},
        {QStringLiteral("ACRESCIMO_DESCONTO"), TFieldType::ftString, 1},
        {QStringLiteral("STATUS"), TFieldType::ftString, 1},
    };
}

// Positions in the list above. A column inserted in one place only would shift the values after it
// into the wrong columns.
enum ColunaItem {
    cPedidoId, cItemId, cMecanicoId, cProdutoId, cReferencia, cDescrServico, cUnidade, cQtde, cMarca, cLocalizacao,
    cValorUnit, cValorLiq, cVrIpi, cDesconto, cPercIpi, cVrDesconto, cTotal, cAcrescimoDesconto, cStatus
};

// Cuts an amount to cents by the company's rounding method.
long double Centavos(long double valor)
{
    // The two functions take the cents with opposite signs, -2 to truncate and 2 to round. 10.129
    // becomes 10.12 when truncating and 10.13 when rounding.
    return MetodoArredTrunca() ? TruncValue(valor, -2) : RoundABNT(valor, 2);
}

double Bruto(double qtde, double valorUnit)
{
    return static_cast<double>(CalcValorBruto(qtde, valorUnit));
}

// The tax is cut to cents twice: first its base, then the tax. 2 x 50.00 with 10% off gives a base
// of 90.00, and 5% of it is 4.50. The base follows the company's rounding method and the tax its
// own setting: 5% of 33.33 is 1.6665, which gives 1.66 truncated or 1.67 rounded. The discount is
// the percentage, not the amount in VR_DESCONTO.
double Ipi(double qtde, double valorUnit, double desconto, double percIpi)
{
    const long double base = Centavos(static_cast<long double>(Bruto(qtde, valorUnit)) * (1.0L - desconto / 100.0L));
    const long double ipi = base * percIpi / 100.0L;
    return static_cast<double>(Config().GetMetodoCalcVrICMS() == 1 ? TruncValue(ipi, -2) : RoundABNT(ipi, 2));
}

QString NomeCombustivel(const QString& letra)
{
    static const char* const nomes[] = {"Álcool", "Gasolina", "Diesel", "GNV", "TotalFlex", "Outro"};
    // A letter's position in this string is its name's position in the array, D being 2 and so
    // Diesel. The length test is needed because searching for an empty text would answer 0 and
    // name the first fuel. The search is case-sensitive, so a lower-case letter counts as not
    // informed.
    const int posicao = letra.trimmed().size() == 1 ? QStringLiteral("AGDNTO").indexOf(letra.trimmed()) : -1;
    return posicao < 0 ? QStringLiteral("(Não informado)") : QString::fromUtf8(nomes[posicao]);
}

}  // namespace

// Opens the order at once but leaves the items unread until GetItens.
TServiceUtils::TServiceUtils(int pedidoId)
    : pedidos_(std::make_unique<TPedidos>(nullptr, Connection().GetDatabase(), Connection().GetTransaction())),
      itens_(std::make_unique<TDadosMemoria>(ColunasItens()))
{
    // With an unknown id no object comes into being, so the other methods can count on an open
    // order.
    if (!pedidos_->OpenByKey(pedidoId))
        throw EValidationError(Format(QStringLiteral("Pedido (id.: %d) não encontrado"), {pedidoId}));
}

// Defined here, where the headers of both owned classes are included, because deleting them
// through unique_ptr needs their full definitions.
TServiceUtils::~TServiceUtils() = default;

// Copies the order's items into the memory table, adding the product's data and the computed
// values. It walks the order's own item set and leaves that cursor at the end.
void TServiceUtils::CarregarItens()
{
    itensCarregados_ = true;
    // Reference, brand and location of the order's products in the current company, read at once.
    std::map<QString, std::array<QString, 3>> produtos;
    {
        TIBQuery consulta(Connection().GetDatabase(), Connection().GetTransaction());
        // A product on several items comes back several times and overwrites the same map entry.
        // The code is trimmed here, as the map key and in the later search, so that padding blanks
        // do not prevent a match.
        consulta.SetSQL(QStringLiteral(
            "select P.ACODPRODUTO, P.AREFERENCIA, P.MARCA, P.ALOCALIZACAO from ITEMSPEDIDO I "
            "join PRODUTOS P on P.ACODEMPRESA = :ACODEMPRESA and P.ACODPRODUTO = trim(I.PRODUTO_ID) "
            "where I.PEDIDO_ID = :PEDIDO_ID"));
        consulta.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsVariant(GetCodEmpresaAtualText());
        consulta.ParamByName(QStringLiteral("PEDIDO_ID")).SetAsInteger(pedidos_->GetID());
        consulta.Open();
        for (; !consulta.Eof(); consulta.Next())
            produtos[consulta.Field(0).AsString().trimmed()] = {consulta.Field(1).AsString(), consulta.Field(2).AsString(),
                                                                consulta.Field(3).AsString()};
    }
    std::vector<QVariantList> linhas;
    TPedidos_Items& items = *pedidos_->Items();
    // Cancelled items too: the documents print and count every item row.
    for (items.First(); !items.Eof(); items.Next()) {
        // A row starts as wide as the column list, with all its values null; what is not assigned
        // below stays null.
        QVariantList linha(static_cast<int>(ColunasItens().size()));
        auto valor = [&items](const char* campo) { return items.FieldByName(QString::fromLatin1(campo)).Value(); };
        linha[cPedidoId] = valor("PEDIDO_ID");
        linha[cItemId] = valor("ITEM_ID");
        linha[cProdutoId] = valor("PRODUTO_ID");
        linha[cDescrServico] = valor("DESCR_SERVICO");
        linha[cUnidade] = valor("AUNIDADE");
        linha[cQtde] = valor("QTDE");
        linha[cValorUnit] = valor("VALORUNIT");
        linha[cDesconto] = valor("DESCONTO");
        linha[cVrDesconto] = valor("VR_DESCONTO");
        linha[cAcrescimoDesconto] = valor("ACRESCIMO_DESCONTO");
        linha[cPercIpi] = valor("NPERCIPI");
        linha[cStatus] = valor("STATUS");
        linha[cMecanicoId] = valor("MECANICO_ID");
        // An item whose product is not registered in the current company keeps a null reference,
        // brand and location, but is still listed.
        if (const auto produto = produtos.find(items.FieldByName(QStringLiteral("PRODUTO_ID")).AsString().trimmed());
            produto != produtos.end()) {
            linha[cReferencia] = produto->second[0];
            linha[cMarca] = produto->second[1];
            linha[cLocalizacao] = produto->second[2];
        }
        const double qtde = items.GetQtde();
        const double valorUnit = items.GetValorUnit();
        const double desconto = items.GetDesconto();
        // A surcharge line ("A") holds its surcharge in VR_DESCONTO: it adds to the line.
        const bool acrescimo = items.FieldByName(QStringLiteral("ACRESCIMO_DESCONTO")).AsString().trimmed() == QLatin1String("A");
        linha[cTotal] = Bruto(qtde, valorUnit) + (acrescimo ? items.GetVr_Desconto() : -items.GetVr_Desconto());
        linha[cVrIpi] = Ipi(qtde, valorUnit, desconto, items.GetNPercIpi());
        // The net price of one unit, not of the line, and taken from the percentage: 50.00 with
        // 10% off gives 45.00.
        linha[cValorLiq] = static_cast<double>(Centavos(static_cast<long double>(valorUnit) * (1.0L - desconto / 100.0L)));
        linhas.push_back(std::move(linha));
    }
    itens_->SetLinhas(std::move(linhas));
    itens_->Open();
}

double TServiceUtils::CalcValorBrutoItem(TDataSet& itens)
{
    // The "::" calls the free function; without it the method would call itself without end.
    return ::CalcValorBrutoItem(itens);
}

double TServiceUtils::CalcValorIpiItem(TDataSet& itens)
{
    // Works on the current row of the given set, with the same formula that fills VR_IPI.
    return Ipi(itens.FieldByName(QStringLiteral("QTDE")).AsFloat(), itens.FieldByName(QStringLiteral("VALORUNIT")).AsFloat(),
               itens.FieldByName(QStringLiteral("DESCONTO")).AsFloat(), itens.FieldByName(QStringLiteral("NPERCIPI")).AsFloat());
}

QString TServiceUtils::GetFormaPgto() { return pedidos_->GetFormaPgto(); }
void TServiceUtils::SetFormaPgto(const QString&) {}
TClientes* TServiceUtils::GetCliente() { return pedidos_->GetClientes(); }
// Answers null whatever the order holds, so a caller must test it. The description of the payment
// form comes from GetDescrFormaPgto.
TFormasPgto* TServiceUtils::GetFormasPgto() { return nullptr; }
// The same table is returned on each call and belongs to this object. Callers share its cursor and
// should go to the first row before reading, and must not keep the reference longer than the
// object.
TDataSet& TServiceUtils::GetItens()
{
    // Read at the first layout that asks: the page layouts read the items with their own statement.
    if (!itensCarregados_)
        CarregarItens();
    return *itens_;
}
int TServiceUtils::GetPedidoId() { return pedidos_->GetID(); }
int TServiceUtils::GetNumero() { return pedidos_->GetNumero(); }
QString TServiceUtils::GetPlaca() { return pedidos_->GetPlaca(); }

// Answers a bundle even when no vehicle has the plate; it is then empty, so callers look for its
// values rather than test for null.
IBundlePtr TServiceUtils::GetVeiculo()
{
    auto veiculo = std::make_shared<TBundle>();
    TIBQuery consulta(Connection().GetDatabase(), Connection().GetTransaction());
    // Of several vehicles with the plate, the one of the order's client sorts first and the lowest
    // ID decides the rest. An order without a client matches none of them, so the lowest ID alone
    // decides.
    consulta.SetSQL(QStringLiteral(
        "select first 1 T.ADESCRICAO as TIPO, V.MODELO, V.COR, V.DESCR_VEICULO, V.TIPO_COMBUSTIVEL, V.ANO "
        "from VEICULOS V left join VEICULOS_TIPOS T on T.ID = V.TIPO_ID where V.PLACA = :PLACA "
        "order by iif(V.CLIENTE_ID = :CLIENTE_ID, 0, 1), V.ID"));
    consulta.ParamByName(QStringLiteral("PLACA")).SetAsString(GetPlaca());
    consulta.ParamByName(QStringLiteral("CLIENTE_ID")).SetAsVariant(pedidos_->GetCliente_ID());
    consulta.Open();
    if (!consulta.IsEmpty()) {
        auto texto = [&consulta](const char* campo) { return consulta.FieldByName(QString::fromLatin1(campo)).AsString(); };
        veiculo->SetString(QStringLiteral("tipo"), texto("TIPO"));
        veiculo->SetString(QStringLiteral("modelo"), texto("MODELO"));
        veiculo->SetString(QStringLiteral("cor"), texto("COR"));
        veiculo->SetString(QStringLiteral("descricao"), texto("DESCR_VEICULO"));
        veiculo->SetString(QStringLiteral("combustivel"), NomeCombustivel(texto("TIPO_COMBUSTIVEL")));
        veiculo->SetString(QStringLiteral("ano"), texto("ANO"));
    }
    return veiculo;
}

// The variant holds text in both cases: the formatted day without its time, or a line of blanks
// when there is no date. It is not meant for date arithmetic.
QVariant TServiceUtils::GetDataEmissao()
{
    if (pedidos_->FieldByName(QStringLiteral("DATAEMISSAO")).IsNull())
        return QStringLiteral("___/___/_____");
    return DateToStr(pedidos_->GetDataEmissao().date());
}

QString TServiceUtils::GetNomeCliente() { return pedidos_->GetNomeCliente(); }
QVariant TServiceUtils::GetVendedorId() { return pedidos_->GetVendedor_ID(); }

// Empty both for an order without a salesperson and for one whose salesperson is not registered in
// the current company.
QString TServiceUtils::GetNomeVendedor()
{
    const QVariant vendedor = pedidos_->GetVendedor_ID();
    if (VarIsNull(vendedor) || VarIsClear(vendedor))
        return QString();
    // The name alone, among the current company's salespeople.
    TIBQuery consulta(Connection().GetDatabase(), Connection().GetTransaction());
    consulta.SetSQL(QStringLiteral(
        "select ANOME from VENDEDORES where ACODEMPRESA = :ACODEMPRESA and ACODVENDEDOR = :ACODVENDEDOR"));
    consulta.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsVariant(GetCodEmpresaAtual());
    consulta.ParamByName(QStringLiteral("ACODVENDEDOR")).SetAsVariant(vendedor);
    consulta.Open();
    return consulta.IsEmpty() ? QString() : consulta.Field(0).AsString();
}

QVariant TServiceUtils::GetMecanicoId() { return pedidos_->GetMecanico_ID(); }

QString TServiceUtils::GetNomeMecanico()
{
    // The set may be null or have no row when the order names no mechanic; both give an empty
    // name.
    TMecanicos* mecanicos = pedidos_->GetMecanicos();
    return mecanicos && !mecanicos->IsEmpty() ? mecanicos->GetNome() : QString();
}

QString TServiceUtils::GetDescrSituacao()
{
    // Handled like the mechanic: a null or empty set gives an empty text.
    TSituacoes* situacoes = pedidos_->GetSituacoes();
    return situacoes && !situacoes->IsEmpty() ? situacoes->GetDescricao() : QString();
}

// A null observation becomes an empty text, so layouts can print it without a test.
QString TServiceUtils::GetObservacao()
{
    const QVariant observacao = pedidos_->GetObservacao();
    return VarIsNull(observacao) || VarIsClear(observacao) ? QString() : observacao.toString();
}

double TServiceUtils::GetValorBruto() { return pedidos_->GetNValorBruto(); }
// The order's net value is this one; GetValorPedido, further down, reads the gross value just as
// GetValorBruto does.
double TServiceUtils::GetValorLiquido() { return pedidos_->GetValorPedido(); }
double TServiceUtils::GetValorEntrada() { return pedidos_->GetNValor_Ent(); }
QString TServiceUtils::GetStatus() { return pedidos_->GetStatus(); }
QString TServiceUtils::GetObsMecanico() { return pedidos_->GetObs_Mecanico(); }

// Opens its own set of payment forms at each call. A blank code is not searched for, and it prints
// as asterisks just like an unknown one.
QString TServiceUtils::GetDescrFormaPgto()
{
    TFormasPgto formas(nullptr, Connection().GetDatabase(), Connection().GetTransaction());
    const QString codigo = GetFormaPgto();
    if (!codigo.trimmed().isEmpty() && formas.OpenByKey(codigo))
        return formas.GetDescricao();
    return QStringLiteral("***");
}

// An empty status counts every item. The count moves the cursor of the order's item set to the
// end, so it must not be called from inside a loop over that set.
int TServiceUtils::ContarItens(const QString& status)
{
    int quantos = 0;
    TPedidos_Items& items = *pedidos_->Items();
    for (items.First(); !items.Eof(); items.Next())
        if (status.isEmpty() || items.GetStatus().trimmed() == status)
            ++quantos;
    return quantos;
}

// Items in a state other than "E" or "C" are counted here but in neither of the next two, so those
// need not add up to this.
int TServiceUtils::GetQtdeItens() { return ContarItens(QString()); }
int TServiceUtils::GetQtdeItensEmitidos() { return ContarItens(QStringLiteral("E")); }
int TServiceUtils::GetQtdeItensCancelados() { return ContarItens(QStringLiteral("C")); }
double TServiceUtils::GetValorDesconto() { return pedidos_->GetNValorDesc(); }
double TServiceUtils::GetValorDescontoItens() { return pedidos_->GetNValorDescIt(); }
double TServiceUtils::GetValorPedido() { return pedidos_->GetNValorBruto(); }

double TServiceUtils::GetValorTotal()
{
    // VALORPEDIDO already nets the item discounts and carries the item surcharges.
    return CalcValorTotalPedido(pedidos_->GetValorPedido(), pedidos_->GetVr_Frete(), pedidos_->GetNValorIpi());
}

int TServiceUtils::GetVolume() { return pedidos_->GetVolume(); }
QVariant TServiceUtils::GetClienteId() { return pedidos_->GetCliente_ID(); }
QString TServiceUtils::GetFlagImpressao() { return pedidos_->GetFlag_Impressao(); }
QString TServiceUtils::GetTipo() { return pedidos_->GetTipo(); }
double TServiceUtils::CalcValorLiquidoItem(TDataSet& itens) { return ::CalcValorLiquidoItem(itens); }

// Prints the layout configured for e-mail. When exporting, fileName is replaced by the new PDF's
// name; otherwise it is passed on as received. Only service orders (R) and service quotes (X) are
// accepted.
void TServiceUtils::PrintEmailModel(bool preview, bool exportarPdf, QString& fileName)
{
    const QString tipo = GetTipo().trimmed();
    // The file exists, still empty, before the kind and model are checked, which is why those
    // checks stand inside the try. The name keeps only letters, digits, "-" and "_" of the kind's
    // description, so its spaces disappear.
    if (exportarPdf)
        fileName = CriarArquivoTemporario(TPedidos::GetDescrTipo(tipo) + QStringLiteral("_"), QStringLiteral(".pdf"));
    try {
        if (tipo != QLatin1String("R") && tipo != QLatin1String("X"))
            throw Exception(QStringLiteral("Tipo de OS inválido"));
        // Service orders and quotes each have their own model setting and, below, their own
        // factory, so the same number may stand for different layouts.
        const int modelo = tipo == QLatin1String("R") ? Config().GetModeloServiceOSEmail()
                                                      : Config().GetModeloServiceOrcamentoEmail();
        // The roll layouts write to a receipt printer and read columns this item set lacks.
        if (modelo == 3)
            throw EValidationError(QStringLiteral("O modelo de impressão em bobina (3) não gera o PDF do e-mail. "
                                                  "Escolha um modelo de página para o e-mail."));
        // The layout receives a reference to this object and reads the order through it, so it
        // must not outlive it; here it ends with the block.
        std::unique_ptr<TCustomImpressorService> impressor =
            tipo == QLatin1String("R") ? TImpressorServiceOSFactory::CreateImpressor(modelo, *this)
                                       : TImpressorServiceOrcamentoFactory::CreateImpressor(modelo, *this);
        impressor->Print(preview, exportarPdf, fileName);
    } catch (...) {
        // The empty file made for a document that was never written goes at once.
        if (exportarPdf && QFile::exists(fileName) && QFile(fileName).size() == 0)
            QFile::remove(fileName);
        // The caller still gets the original error. After a failure fileName may name a file that
        // no longer exists.
        throw;
    }
}

// Gathers the values under the names by which the e-mail code asks for them, so a key renamed here
// must be renamed there.
IBundlePtr TServiceUtils::GetEmailBundle()
{
    auto bundle = std::make_shared<TBundle>();
    const QString tipo = GetTipo();
    bundle->SetString(QStringLiteral("Pedido.Tipo"), tipo);
    bundle->SetString(QStringLiteral("Pedido.DescrTipo"), TPedidos::GetDescrTipo(tipo));
    bundle->SetString(QStringLiteral("Pedido.DescrComplTipo"), TPedidos::GetDescrComplTipo(tipo));
    bundle->SetInteger(QStringLiteral("Pedido.Numero"), GetNumero());
    bundle->SetString(QStringLiteral("Pedido.NomeCliente"), GetNomeCliente());
    // Stays empty when the order has no client or the client is not registered in the current
    // company; the key is set all the same.
    QString email;
    const QVariant cliente = GetClienteId();
    if (!VarIsNull(cliente) && !VarIsClear(cliente)) {
        // The two addresses alone, among the current company's clients.
        TIBQuery consulta(Connection().GetDatabase(), Connection().GetTransaction());
        consulta.SetSQL(QStringLiteral(
            "select AEMAIL, EMAIL_NFE from CLIENTE where ACODEMPRESA = :ACODEMPRESA and ACODCLIENTE = :ACODCLIENTE"));
        consulta.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsString(GetCodEmpresaAtualText());
        consulta.ParamByName(QStringLiteral("ACODCLIENTE")).SetAsVariant(cliente);
        consulta.Open();
        if (!consulta.IsEmpty()) {
            email = consulta.Field(0).AsString();
            // The general address is preferred. When it is blank or malformed, the invoice address
            // takes its place as it stands, without being checked, so the result can still be
            // empty or invalid.
            if (!TValidador::IsValidEmail(email))
                email = consulta.Field(1).AsString();
        }
    }
    bundle->SetString(QStringLiteral("Cliente.Email"), email);
    bundle->SetString(QStringLiteral("Pedido.NomeVendedor"), GetNomeVendedor());
    bundle->SetString(QStringLiteral("Empresa.Fantasia"), Empresas().GetFantasia());
    bundle->SetString(QStringLiteral("Empresa.Telefones"), Empresas().GetFone());
    return bundle;
}
