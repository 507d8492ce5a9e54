/*
 * Presents the order open in the quote form through a set of getters, holding no order data of its
 * own. Plain fields are read from the controller's Pedido data set at each call, through three
 * helpers that differ in what they return for a cleared field: empty text, zero or null. Totals,
 * item counts and the payment form are delegated to the controller, so they follow its current
 * state. The vehicle is the exception, being queried from the database by the order's plate.
 */
#include "orders/forms/CadOrcamentosService.h"

#include <QStringList>

#include "core/bundle/Bundle.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Variants.h"
#include "registers/clientes/dmClientes.h"
#include "registers/formaspgto/dmFormasPgto.h"

QString TCadOrcamentosService::Texto(const char* campo) const
{
    const QVariant value = c_.Pedido.FieldByName(QLatin1String(campo)).Value();
    return VarIsClear(value) ? QString() : value.toString();
}

// A cleared field reads as 0, so callers cannot tell a missing number from a real zero;
// NuloSeVazio keeps that difference.
double TCadOrcamentosService::Numero(const char* campo) const
{
    const QVariant value = c_.Pedido.FieldByName(QLatin1String(campo)).Value();
    return VarIsClear(value) ? 0.0 : value.toDouble();
}

QVariant TCadOrcamentosService::NuloSeVazio(const char* campo) const
{
    const QVariant value = c_.Pedido.FieldByName(QLatin1String(campo)).Value();
    return VarIsClear(value) ? VarNull() : value;
}

QString TCadOrcamentosService::GetFormaPgto()
{
    return c_.GetCodFormaPgto();
}

void TCadOrcamentosService::SetFormaPgto(const QString& codigo)
{
    c_.SetCodFormaPgto(codigo);
}

// Each call reopens the controller's shared client module on the order's client, with a null key
// when the order has none. The pointer belongs to the controller: callers must not delete it.
TClientes* TCadOrcamentosService::GetCliente()
{
    c_.Clientes().OpenByKey(NuloSeVazio("CLIENTE_ID"));
    return &c_.Clientes();
}

TFormasPgto* TCadOrcamentosService::GetFormasPgto()
{
    return &c_.FormasPgtoModulo();
}

// This is the form's own data set, not a copy, so moving its cursor or editing it acts on the form
// as well.
TDataSet& TCadOrcamentosService::GetItens()
{
    return c_.Items;
}

int TCadOrcamentosService::GetPedidoId()
{
    return static_cast<int>(Numero("PEDIDO_ID"));
}

int TCadOrcamentosService::GetNumero()
{
    return static_cast<int>(Numero("NUMERO"));
}

QString TCadOrcamentosService::GetPlaca()
{
    return Texto("PLACA");
}

// The letter's position in the string is the index into the list, so both must keep the same
// order: "D" is at position 2 and gives "Diesel". The empty text needs its own test because
// indexOf would find it at position 0 and name the first fuel.
QString TCadOrcamentosService::NomeCombustivel(const QString& letra)
{
    static const QStringList nomes = {QStringLiteral("Álcool"), QStringLiteral("Gasolina"), QStringLiteral("Diesel"),
                                      QStringLiteral("GNV"),    QStringLiteral("TotalFlex"), QStringLiteral("Outro")};
    // The whole text is looked for, case-sensitive: "g" and "" name no fuel.
    const int posicao = letra.isEmpty() ? -1 : QStringLiteral("AGDNTO").indexOf(letra);
    return posicao < 0 ? QStringLiteral("(Não informado)") : nomes[posicao];
}

// Returns an empty bundle, not a null pointer, when no vehicle has the order's plate; callers must
// then expect the keys to be absent. The query runs in the transaction of qryOrcamentos, so it
// sees what that transaction has changed. The left join keeps a vehicle that has no type.
IBundlePtr TCadOrcamentosService::GetVeiculo()
{
    IBundlePtr veiculo = TBundle::Create();
    TIBSQL consulta(c_.qryOrcamentos.Database(), c_.qryOrcamentos.Transaction());
    consulta.SetSQL(QStringLiteral("select v.*, vt.adescricao tipo_veiculo from veiculos v "
                                   "left join veiculos_tipos vt on (v.tipo_id = vt.id) where placa = :placa"));
    consulta.ParamByName(QStringLiteral("placa")).SetAsString(GetPlaca());
    consulta.ExecQuery();
    if (consulta.Eof())
        return veiculo;
    // The columns come from "v.*", so one that the table lacks gives an empty text instead of a
    // failed look-up.
    auto texto = [&](const char* campo) {
        return consulta.FieldIndex(QLatin1String(campo)) < 0 ? QString()
                                                             : consulta.FieldByName(QLatin1String(campo)).AsString();
    };
    veiculo->SetString(QStringLiteral("tipo"), texto("TIPO_VEICULO"));
    veiculo->SetString(QStringLiteral("modelo"), texto("MODELO"));
    veiculo->SetString(QStringLiteral("cor"), texto("COR"));
    veiculo->SetString(QStringLiteral("descricao"), texto("DESCR_VEICULO"));
    veiculo->SetString(QStringLiteral("combustivel"), NomeCombustivel(texto("TIPO_COMBUSTIVEL")));
    veiculo->SetString(QStringLiteral("ano"), texto("ANO"));
    return veiculo;
}

QVariant TCadOrcamentosService::GetDataEmissao()
{
    const QVariant value = c_.Pedido.FieldByName(QStringLiteral("DATAEMISSAO")).Value();
    return VarIsClear(value) ? VarNull() : QVariant(value.toDateTime());
}

QString TCadOrcamentosService::GetNomeCliente()
{
    return Texto("NOMECLIENTE");
}

QVariant TCadOrcamentosService::GetVendedorId()
{
    return NuloSeVazio("VENDEDOR_ID");
}

QString TCadOrcamentosService::GetNomeVendedor()
{
    return Texto("NOME_VEND");
}

// Unlike the seller and client ids, a missing mechanic comes back as 0, not as null.
QVariant TCadOrcamentosService::GetMecanicoId()
{
    return static_cast<int>(Numero("MECANICO_ID"));
}

// The name is searched in the controller's TecnicosVistoria list, not in the database; a mechanic
// absent from that list gives an empty text.
QString TCadOrcamentosService::GetNomeMecanico()
{
    const QVariant codigo = NuloSeVazio("MECANICO_ID");
    if (VarIsClear(codigo))
        return QString();
    for (const TItemLista& tecnico : c_.TecnicosVistoria)
        if (tecnico.Codigo == codigo.toInt())
            return tecnico.Descricao;
    return QString();
}

QString TCadOrcamentosService::GetDescrSituacao()
{
    return Texto("DESC_SITUACAO");
}

QString TCadOrcamentosService::GetObservacao()
{
    return Texto("OBSERVACAO");
}

// Reads the value stored in the order's field, whereas GetValorPedido asks the controller for its
// gross value.
double TCadOrcamentosService::GetValorBruto()
{
    return Numero("NVALORBRUTO");
}

// Taken from the controller's box value, not from a field of Pedido.
double TCadOrcamentosService::GetValorLiquido()
{
    return c_.GetValorLiquidoBox();
}

double TCadOrcamentosService::GetValorEntrada()
{
    return Numero("NVALOR_ENT");
}

QString TCadOrcamentosService::GetStatus()
{
    return Texto("STATUS");
}

QString TCadOrcamentosService::GetObsMecanico()
{
    return Texto("OBS_MECANICO");
}

// The module is used as it stands and is not opened here. Active is tested first, so IsEmpty is
// not asked of a closed data set.
QString TCadOrcamentosService::GetDescrFormaPgto()
{
    TFormasPgto& formas = c_.FormasPgtoModulo();
    if (!formas.GetDataSet().Active() || formas.IsEmpty())
        return QString();
    return formas.GetDescricao();
}

int TCadOrcamentosService::GetQtdeItens()
{
    return c_.GetQtdeItens();
}

// Counts the items in state "E"; the cancelled count below does the same with "C".
int TCadOrcamentosService::GetQtdeItensEmitidos()
{
    return c_.ContarItens(QStringLiteral("E"));
}

int TCadOrcamentosService::GetQtdeItensCancelados()
{
    return c_.ContarItens(QStringLiteral("C"));
}

double TCadOrcamentosService::GetValorDesconto()
{
    return c_.GetValorDesconto();
}

double TCadOrcamentosService::GetValorDescontoItens()
{
    return c_.GetValorDescontoItens();
}

double TCadOrcamentosService::GetValorPedido()
{
    return c_.GetValorBruto();
}

// The total given here is the controller's subtotal.
double TCadOrcamentosService::GetValorTotal()
{
    return c_.GetSubtotal();
}

int TCadOrcamentosService::GetVolume()
{
    return static_cast<int>(Numero("VOLUME"));
}

QVariant TCadOrcamentosService::GetClienteId()
{
    return NuloSeVazio("CLIENTE_ID");
}

QString TCadOrcamentosService::GetFlagImpressao()
{
    return QStringLiteral("N");
}

QString TCadOrcamentosService::GetTipo()
{
    return Texto("TIPO");
}

// Works on the current row of the data set passed in, which need not be the form's Items; the
// order held by the controller plays no part.
double TCadOrcamentosService::CalcValorLiquidoItem(TDataSet& itens)
{
    return TCustomCadOrcamentosController::CalcTotalItem(itens);
}
