// The stock operations of the current product: the checks that must hold before a movement, then
// the stock strategy with the current company, sector and user.
#include <cmath>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "products/produtos/dmBaseProdutos.h"

namespace produtos_estoque {

// Zero quantities handed to a stock operation are a caller's mistake.
constexpr double kToleranciaQuantidade = 0.00001;

// The test is on the magnitude, so a negative quantity passes: -2 is accepted, while 0.000005 is
// refused like 0. The operation's name heads the message to show which call was wrong.
void AssertQuantidade(double quantidade, const char* operacao)
{
    if (std::fabs(quantidade) <= kToleranciaQuantidade)
        throw EAssertionFailed(QLatin1String(operacao) + QStringLiteral(": Quantidade não pode ser zero"));
}

// A session with no current user is recorded as user 0 instead of failing.
int UsuarioAtual()
{
    const QVariant usuario = GetCodUsuarioAtual();
    return VarIsClear(usuario) ? 0 : usuario.toInt();
}

// Puts the module's sector back when an operation ends, whether it succeeds or fails.
class TSetorRestaurado {
public:
    // Copies the current sector on construction, so it has to be built before SetSetor is called.
    // It keeps a reference to the module's field and must not outlive the module.
    explicit TSetorRestaurado(QVariant& setor) : setor_(setor), anterior_(setor) {}
    ~TSetorRestaurado() { setor_ = anterior_; }
    // A copy would write the old sector back a second time, possibly over a later choice.
    TSetorRestaurado(const TSetorRestaurado&) = delete;
    TSetorRestaurado& operator=(const TSetorRestaurado&) = delete;

private:
    QVariant& setor_;
    QVariant anterior_;
};

}  // namespace produtos_estoque

using namespace produtos_estoque;

// The strategy and the queries here get the code without surrounding blanks.
QString TBaseProdutos::CodProdutoAtual()
{
    return GetCodProduto().trimmed();
}

// A cleared sector becomes 0 here without an error. CheckSetor is the step that refuses it, so it
// has to run before this where a real sector is required.
int TBaseProdutos::SetorAtual() const
{
    return VarIsClear(setor_) ? 0 : setor_.toInt();
}

bool TBaseProdutos::ControlaEstoque()
{
    return ControlaEstoque(GetTipoProduto());
}

// Types "2" and "3" are the ones without stock. Any other text, even an empty type, counts as
// stocked. The type is trimmed first, so "2 " is still recognised.
bool TBaseProdutos::ControlaEstoque(const QString& tipoProduto)
{
    const QString tipo = tipoProduto.trimmed();
    return tipo != QLatin1String("2") && tipo != QLatin1String("3");
}

bool TBaseProdutos::IsServico()
{
    return !ControlaEstoque();
}

bool TBaseProdutos::IsTipoVendavel()
{
    return IsTipoVendavel(GetTipoProduto());
}

bool TBaseProdutos::IsTipoVendavel(const QString& tipoProduto)
{
    const QString tipo = tipoProduto.trimmed();
    // An untyped product is never sellable. Without this return, a blank entry in the configured
    // list, as in "0,,1", would match it.
    if (tipo.isEmpty())
        return false;
    // The list is comma-separated and each entry is trimmed, so "0, 1" accepts type "1" despite
    // the blank.
    const QStringList vendaveis = Config().GetTiposProdutoVendaveis().split(QLatin1Char(','));
    for (const QString& vendavel : vendaveis)
        if (vendavel.trimmed() == tipo)
            return true;
    return false;
}

bool TBaseProdutos::ControlaEstoqueNaVenda()
{
    return ControlaEstoque() && IsTipoVendavel();
}

// A service gives false here, because ControlaEstoqueNaVenda requires a stocked type as well as a
// sellable one.
bool TBaseProdutos::PodeVender(int, double quantidade)
{
    if (!ControlaEstoqueNaVenda())
        return false;
    const double disponivel = GetEstoqueDisponivel();
    // Refuses only when the shortage exceeds the tolerance and controla_ is set. With 10
    // available, asking for 12 leaves a shortage of 2 and is refused; asking for 10 is accepted.
    // With controla_ off, both are accepted.
    return !(quantidade - disponivel > kToleranciaEstoque && controla_);
}

void TBaseProdutos::SetSetor(const QVariant& setor)
{
    if (VarIsClear(setor))
        throw EValidationError(QStringLiteral("Setor inválido"));
    // The default is looked up now and stored as a number, so setor_ never holds the negative
    // marker itself.
    if (setor.toInt() < 0)
        setor_ = GetEstoque()->GetSetorPadrao();
    else
        setor_ = setor.toInt();
}

void TBaseProdutos::CheckProdutoExiste()
{
    if (IsEmpty())
        throw Exception(QStringLiteral("Não é possível executar operação: Produto não encontrado"));
}

void TBaseProdutos::CheckSetor()
{
    if (VarIsClear(setor_))
        throw Exception(QStringLiteral("Setor inválido"));
}

void TBaseProdutos::CheckBalanco()
{
    if (FieldFlag("LBALANCO"))
        throw Exception(QStringLiteral("Produto em balanço"));
}

// Services are answered with 0 before the strategy is asked. For other products an empty dataset
// raises an error, so 0 is not confused with "no product".
double TBaseProdutos::GetEstoqueDisponivel()
{
    if (IsServico())
        return 0;
    CheckProdutoExiste();
    return GetEstoque()->GetEstoqueDisponivel(CodProdutoAtual(), GetCodEmpresaAtualText());
}

double TBaseProdutos::GetEstoqueReservado()
{
    if (IsServico())
        return 0;
    CheckProdutoExiste();
    return GetEstoque()->GetEstoqueReservado(CodProdutoAtual(), GetCodEmpresaAtualText());
}

double TBaseProdutos::GetEstoqueSetor(const QVariant& setor, int tipo)
{
    if (IsServico())
        return 0;
    CheckProdutoExiste();
    return GetEstoque()->GetEstoqueSetor(CodProdutoAtual(), GetCodEmpresaAtualText(), setor, tipo);
}

// Shares the service and product checks of GetEstoqueSetor and only fixes the kind of stock read.
double TBaseProdutos::GetEstoqueReservadoSetor(const QVariant& setor)
{
    return GetEstoqueSetor(setor, kEstoqueReservado);
}

bool TBaseProdutos::IsEstoqueInicializado()
{
    CheckProdutoExiste();
    // A service reports true because it has nothing to initialise: ValidarInicializacaoEstoque
    // would refuse it.
    if (IsServico())
        return true;
    CheckSetor();
    return GetEstoque()->IsEstoqueInicializado(CodProdutoAtual(), GetCodEmpresaAtualText(), setor_);
}

void TBaseProdutos::InicializarEstoqueSeNecessario(const QDateTime& data, double quantidade)
{
    if (!ControlaEstoque())
        return;
    // The initialisation is dated at midnight of the movement's day: a movement at 14:30 gives
    // 00:00 of that day, so the opening entry does not come later than the movement that needed
    // it.
    GetEstoque()->InicializarEstoqueSeNecessario(CodProdutoAtual(), GetCodEmpresaAtualText(), SetorAtual(),
                                                 QDateTime(data.date(), QTime(0, 0)), quantidade, UsuarioAtual());
}

void TBaseProdutos::CheckDataInicializacao(const QDateTime& data)
{
    // Runs on the module's own database and transaction, so it also sees initialisations made
    // earlier in the same unit of work. The sector is not in the filter: the latest initialisation
    // in any sector counts.
    TIBSQL consulta(Database(), Transaction());
    consulta.SetSQL(QStringLiteral("select max(m.dimplantacao) from movestoq m where m.atipomov = 'I' and "
                                   "m.acodproduto = :acodproduto and m.acodempresa = :acodempresa"));
    consulta.ParamByName(QStringLiteral("acodproduto")).SetAsString(CodProdutoAtual());
    consulta.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    consulta.ExecQuery();
    // An aggregate without grouping returns one row even when nothing matches, so a product never
    // initialised shows up as a null maximum and not as an empty result.
    const bool semInicializacao = consulta.Eof() || consulta.Fields()[0].IsNull();
    const QDateTime inicializacao = semInicializacao ? QDateTime() : consulta.Fields()[0].AsDateTime();
    consulta.Close();
    // Only the days are compared. With an initialisation on 10/03, a movement on 10/03 at any hour
    // passes and one on 09/03 is refused.
    if (semInicializacao || inicializacao.date() <= data.date())
        return;
    throw EValidationError(Format(
        QStringLiteral("Não foi possível movimentar o estoque,\r\nA data de inicialização (%s) de estoque do produto "
                       "(Código: %s) é posterior à data da movimentação (%s)"),
        {FormatDateTime(QStringLiteral("dd/mm/yyyy"), inicializacao.date()), CodProdutoAtual(),
         FormatDateTime(QStringLiteral("dd/mm/yyyy"), data.date())}));
}

// The quantity is a signed delta: a negative one takes stock out. Zero is refused only after the
// service test, so a service with quantity 0 is simply ignored.
void TBaseProdutos::BaixaEstoque(double quantidade)
{
    if (IsServico())
        return;
    AssertQuantidade(quantidade, "BaixaEstoque");
    CheckProdutoExiste();
    if (VarIsClear(setor_))
        throw Exception(QStringLiteral("Setor inválido. Não é possível baixar o estoque"));
    CheckBalanco();
    // Only withdrawals are checked, against the current stock of the module's sector. With 3 in
    // stock, -5 would leave -2 and is refused, while -3 leaves 0 and passes. With controla_ off
    // the balance may go negative.
    if (quantidade < -kToleranciaEstoque && controla_
        && GetEstoqueSetor(setor_, kEstoqueAtual) + quantidade < -kToleranciaEstoque)
        throw Exception(Format(QStringLiteral("Não há estoque suficiente do produto %s no setor %d. Verifique o "
                                              "estoque do produto e dos insumos."),
                               {CodProdutoAtual(), SetorAtual()}));
    GetEstoque()->BaixarDisponivel(CodProdutoAtual(), GetCodEmpresaAtualText(), quantidade, SetorAtual(), controla_);
}

// The sign given by the caller does not matter: 4 and -4 both lower the reserve by 4.
void TBaseProdutos::BaixarReserv(double quantidade)
{
    if (IsServico())
        return;
    CheckProdutoExiste();
    AssertQuantidade(quantidade, "BaixarReserv");
    CheckBalanco();
    // Lowers the reserved stock: the strategy takes a signed delta.
    GetEstoque()->BaixarReservado(CodProdutoAtual(), GetCodEmpresaAtualText(), -std::fabs(quantidade), SetorAtual(),
                                  pedidoId_);
}

void TBaseProdutos::Reservar(double quantidade)
{
    if (IsServico())
        return;
    CheckProdutoExiste();
    AssertQuantidade(quantidade, "Reservar");
    CheckSetor();
    CheckBalanco();
    // The sign is forced to positive here and to negative in RecupReserv, so both go through
    // MovimentarReserva, and an override of that method affects both.
    MovimentarReserva(std::fabs(quantidade));
}

void TBaseProdutos::RecupReserv(double quantidade)
{
    if (IsServico())
        return;
    CheckProdutoExiste();
    AssertQuantidade(quantidade, "RecupReserv");
    CheckSetor();
    MovimentarReserva(-std::fabs(quantidade));
}

// Takes a signed delta: positive reserves, negative gives back. The checks on product, quantity
// and sector are made by Reservar and RecupReserv before they call it. The strategy is asked to
// verify only when both verificarReserva_ and controla_ are set.
void TBaseProdutos::MovimentarReserva(double quantidade)
{
    GetEstoque()->_Reservar(CodProdutoAtual(), GetCodEmpresaAtualText(), quantidade, SetorAtual(), pedidoId_,
                            verificarReserva_ && controla_);
}

void TBaseProdutos::MovimentarEstoqueFornecedor(const QVariant& numNota, const QVariant& codFornecedor,
                                                const QDateTime& data, double quantidade,
                                                const QVariant& devolucaoId, const QString& observacao)
{
    if (IsServico())
        return;
    CheckProdutoExiste();
    // Opens the stock with quantity 0 if the strategy finds it necessary. It comes before the date
    // check, so that check reads the state after this step.
    InicializarEstoqueSeNecessario(data, 0);
    CheckDataInicializacao(data);
    GetEstoque()->MovimentarEstoque(CodProdutoAtual(), GetCodEmpresaAtualText(), data, quantidade, SetorAtual(),
                                    controla_, VarNull(), numNota, codFornecedor, devolucaoId, observacao,
                                    UsuarioAtual(), false, pedidoId_);
}

void TBaseProdutos::MovimentarEstoqueCliente(const QVariant& numNota, const QVariant& codCliente,
                                             const QDateTime& data, double quantidade, const QString& observacao)
{
    if (IsServico())
        return;
    CheckProdutoExiste();
    InicializarEstoqueSeNecessario(data, 0);
    CheckSetor();
    // Customer, note, supplier and return id are neighbouring variants, so swapping two would
    // still compile. Here the customer is filled and the last two are null; the supplier movement
    // does the reverse.
    GetEstoque()->MovimentarEstoque(CodProdutoAtual(), GetCodEmpresaAtualText(), data, quantidade, SetorAtual(),
                                    controla_, codCliente, numNota, VarNull(), VarNull(), observacao, UsuarioAtual(),
                                    false, pedidoId_);
}

void TBaseProdutos::MovimentarEstoqueNota(const QString& observacao, const QVariant& numNota, const QDateTime& data,
                                          double quantidade, bool reservado)
{
    if (IsServico())
        return;
    CheckProdutoExiste();
    InicializarEstoqueSeNecessario(data, 0);
    CheckSetor();
    GetEstoque()->MovimentarEstoque(CodProdutoAtual(), GetCodEmpresaAtualText(), data, quantidade, SetorAtual(),
                                    controla_, VarNull(), numNota, VarNull(), VarNull(), observacao, UsuarioAtual(),
                                    reservado, pedidoId_);
}

// A movement without a note; the service test and the other checks happen in
// MovimentarEstoqueNota.
void TBaseProdutos::MovimentarEstoque(const QString& observacao, bool reservado, const QDateTime& data,
                                      double quantidade)
{
    MovimentarEstoqueNota(observacao, VarNull(), data, quantidade, reservado);
}

void TBaseProdutos::LancarEntrada(const QVariant& numNota, const QVariant& codFornecedor, const QDateTime& data,
                                  double quantidade, const QString& observacao)
{
    if (IsServico())
        return;
    CheckProdutoExiste();
    InicializarEstoqueSeNecessario(data, 0);
    CheckDataInicializacao(data);
    // The quantity is handed on with the sign it came with, as in LancarSaida; the direction is
    // given by which strategy method is called.
    GetEstoque()->LancarEntrada(CodProdutoAtual(), GetCodEmpresaAtualText(), SetorAtual(), data, quantidade, numNota,
                                codFornecedor, observacao, UsuarioAtual());
}

void TBaseProdutos::LancarSaida(const QVariant& numNota, const QVariant& codFornecedor, const QDateTime& data,
                                double quantidade, const QString& observacao)
{
    if (IsServico())
        return;
    CheckProdutoExiste();
    InicializarEstoqueSeNecessario(data, 0);
    CheckDataInicializacao(data);
    CheckSetor();
    GetEstoque()->LancarSaida(CodProdutoAtual(), GetCodEmpresaAtualText(), SetorAtual(), data, quantidade, numNota,
                              codFornecedor, observacao, UsuarioAtual());
}

// Works on the whole order within the current company, so neither the current product nor its type
// is looked at.
void TBaseProdutos::CancelarReservasDoPedido(int pedidoId)
{
    GetEstoque()->CancelarReservasDoPedido(GetCodEmpresaAtualText(), pedidoId);
}

void TBaseProdutos::ReservarPeloPedido(int pedidoId, bool verificar, bool limitar)
{
    // Verification asked for by the caller is dropped when controla_ is off.
    GetEstoque()->ReservarPeloPedido(pedidoId, verificar && controla_, limitar);
}

void TBaseProdutos::ValidarInicializacaoEstoque()
{
    // The sector passed is null, not setor_, so the module's current sector does not influence the
    // answer. For a service this reads 0, which lets the next test give its own message.
    if (std::fabs(GetEstoqueReservadoSetor(VarNull())) > kToleranciaQuantidade)
        throw EOperacaoInvalida(QStringLiteral("Não é possível inicializar o estoque de um produto que tenha produtos "
                                               "reservados.\rRecupere os produtos reservados e tente novamente"));
    if (IsServico())
        throw EOperacaoInvalida(QStringLiteral("Não é possível inicializar o estoque de um serviço"));
}

// Validates first, then switches sector for the length of the call. A type not listed below keeps
// the sector already selected; type "S", for example, goes to sector 10.
void TBaseProdutos::DefinirEstoqueInicial(double quantidade, const QDateTime& data)
{
    ValidarInicializacaoEstoque();
    TSetorRestaurado restaurar(setor_);
    const QString tipo = GetTipoProduto().trimmed();
    // Fixed assets, material for own use, semi-finished goods and raw material have sectors of their own.
    if (tipo == QLatin1String("5"))
        SetSetor(5);
    else if (tipo == QLatin1String("4"))
        SetSetor(4);
    else if (tipo == QLatin1String("S"))
        SetSetor(10);
    else if (tipo == QLatin1String("P"))
        SetSetor(6);
    DefinirEstoqueInicialNoSetor(quantidade, data);
}

void TBaseProdutos::DefinirEstoqueInicialSetor(int setor, double quantidade, const QDateTime& data)
{
    ValidarInicializacaoEstoque();
    TSetorRestaurado restaurar(setor_);
    SetSetor(setor);
    DefinirEstoqueInicialNoSetor(quantidade, data);
}

void TBaseProdutos::DefinirEstoqueInicialNoSetor(double quantidade, const QDateTime& data)
{
    TDataSet& dataSet = GetDataSet();
    // An edit already open belongs to the caller: the values are only placed in it and the caller
    // posts. Otherwise the edit is opened and posted here.
    const bool abriuEdicao = dataSet.State() != TDataSetState::dsEdit && dataSet.State() != TDataSetState::dsInsert;
    if (abriuEdicao)
        dataSet.Edit();
    // The request must be noted before the post, because InicializarEstoquePendente does nothing
    // without this flag.
    estoqueInicialPendente_ = true;
    quantEstoqueInicial_ = quantidade;
    dataSet.FieldByName(QStringLiteral("nestoqinicial")).SetAsFloat(quantidade);
    dataSet.FieldByName(QStringLiteral("dencerramento")).SetAsDateTime(data);
    // The post applies the row, which initialises the stock in the sector chosen above.
    if (abriuEdicao)
        dataSet.Post();
}

// Unlike InicializarEstoqueSeNecessario, it asks for the initialisation unconditionally and passes
// the date with its time unchanged.
void TBaseProdutos::InicializarEstoque(const QDateTime& data, double quantidade)
{
    CheckProdutoExiste();
    GetEstoque()->_InicializeEstoque(CodProdutoAtual(), GetCodEmpresaAtualText(), quantidade, data, SetorAtual(),
                                     UsuarioAtual());
}

void TBaseProdutos::InicializarEstoquePendente()
{
    if (!estoqueInicialPendente_)
        return;
    // Cleared before the work starts, so a failing initialisation is not repeated by a later post.
    // The request is also dropped when editandoNoPost_ is not set.
    estoqueInicialPendente_ = false;
    if (editandoNoPost_)
        InicializarEstoque(GetDEncerramento(), quantEstoqueInicial_);
}

void TBaseProdutos::qryDadosAfterCancel(TDataSet& dataSet)
{
    TDataSetBizObj::qryDadosAfterCancel(dataSet);
    // Without this, an initial stock set in the cancelled edit would still be pending and could be
    // applied by the next post, perhaps on another product.
    estoqueInicialPendente_ = false;
}
