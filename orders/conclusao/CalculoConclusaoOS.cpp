/*
 * Sums a service order's items into five categories and then re-prices them each time a box of the
 * dialog is left. Carregar fills the category values, and the methods starting with Sair take what
 * was typed, check it against the shop's limits and return where the focus should go. Category
 * discounts and the general discount compete: accepting a non-zero general amount clears the
 * category ones, and editing a category can drop the general one. TotalGeral is worked out on each
 * call from that shared state, while installment values are stored, so a discount changed after
 * GerarParcelas leaves them out of step until it runs again.
 */
#include "orders/conclusao/CalculoConclusaoOS.h"

#include <algorithm>
#include <cmath>

#include "core/codes/TiposProduto.h"
#include "core/money/MoneyRules.h"
#include "core/money/ValorBruto.h"
#include "shell/auth/SupervisorConsent.h"
#include "shell/controls/kwDialogs.h"

namespace {

// Far below one cent, so it absorbs binary noise in sums and quotients without hiding a real
// difference of 0.01.
constexpr double kTolerancia = 0.0001;

double Centavos(long double valor)
{
    return static_cast<double>(RoundABNT(valor, 2));
}

// Used where an amount is derived from a percentage: the fraction of a cent is dropped, so the
// discount never exceeds the percentage asked for.
double CortarCentavos(long double valor)
{
    return static_cast<double>(TruncTo(valor, -2));
}

// Tests the absolute value, so a negative discount, which is a surcharge, does not count as zero.
bool Zero(double valor)
{
    return std::fabs(valor) <= kTolerancia;
}

}  // namespace

// The sign lets one subtraction serve both cases: a surcharge of 10 becomes -10, and gross 100
// minus -10 gives a subtotal of 110.
double VrDescontoConclusao(double vrDesconto, const QString& acrescimoDesconto)
{
    return acrescimoDesconto.trimmed() == QLatin1String("A") ? -vrDesconto : vrDesconto;
}

TCalculoConclusaoOS::TCalculoConclusaoOS(const TRegrasDesconto& regras) : regras_(regras) {}

QString TCalculoConclusaoOS::NomeCategoria(TCategoriaOS categoria)
{
    switch (categoria) {
    case TCategoriaOS::Pecas:
        return QStringLiteral("Peças");
    case TCategoriaOS::OutrosProdutos:
        return QStringLiteral("Outros Produtos");
    case TCategoriaOS::Servicos:
        return QStringLiteral("Serviços");
    case TCategoriaOS::OutrosServicos:
        return QStringLiteral("Outros Serviços");
    case TCategoriaOS::PecasOriginais:
        return QStringLiteral("Peças Originais");
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return QString();
}

// The order of the tests decides items that fit several groups. An original part is taken out
// first, but only in the editions that have that category, and a service is recognised before the
// tax legend is looked at, so a service with legend "T" still counts as a service.
TCategoriaOS TCalculoConclusaoOS::CategoriaDoItem(const TItemConclusao& item, int codCliente)
{
    if (EdicaoComPecasOriginais(codCliente) && item.LPecaOriginal.trimmed() == QLatin1String("T"))
        return TCategoriaOS::PecasOriginais;
    // toInt gives 0 for blank or non-numeric text, so such a service lands in Servicos.
    if (TTiposProduto::IsServico(item.TipoProduto.trimmed()))
        return item.ServicoTerc.trimmed().toInt() == 1 ? TCategoriaOS::OutrosServicos : TCategoriaOS::Servicos;
    if (item.LegendaAliquota.trimmed() == QLatin1String("T"))
        return TCategoriaOS::Pecas;
    // Whatever is left, including a product with a blank legend, counts here, so no item is lost
    // from the totals.
    return TCategoriaOS::OutrosProdutos;
}

double TCalculoConclusaoOS::ValorBrutoItem(double qtde, double valorUnit) const
{
    return static_cast<double>(CalcValorBruto(qtde, valorUnit, regras_.TruncarValorItem));
}

// The discount limits in regras_ survive; only the order's own values are cleared.
void TCalculoConclusaoOS::Limpar()
{
    categorias_ = {};
    valorGeral_ = percentualGeral_ = adicional_ = entrada_ = 0;
    parcelas_.clear();
    SupervisorDescUnit.clear();
}

// Items of gross 100 and 50 with discounts 5 and 10 in one category give Bruto 150, Valor 15,
// Percentual 10 and SubTotal 135. The additional discount restarts at 0, while the deposit and the
// installments are left as they were.
void TCalculoConclusaoOS::Carregar(const std::vector<TItemConclusao>& itens, double percentualGeral,
                                   double valorGeral)
{
    categorias_ = {};
    SupervisorDescUnit.clear();
    // Discounts are added unrounded and brought to cents once per category, so rounding errors do
    // not pile up item by item.
    std::array<long double, kCategoriasOS> bruto{};
    std::array<long double, kCategoriasOS> desconto{};
    for (const TItemConclusao& item : itens) {
        const int i = Indice(CategoriaDoItem(item, regras_.CodCliente));
        bruto[i] += ValorBrutoItem(item.Qtde, item.ValorUnit);
        desconto[i] += item.VrDesconto;
    }
    for (int i = 0; i < kCategoriasOS; ++i) {
        TCategoriaValores& c = categorias_[i];
        c.Bruto = Centavos(bruto[i]);
        c.ValorCarregado = Centavos(desconto[i]);
        // When the loaded discount is zero, Percentual and Valor keep the 0 from the reset above.
        // A net surcharge passes this test and yields a negative percentage.
        if (!Zero(c.ValorCarregado)) {
            // The check on the gross avoids a division by zero; the loaded amount is still kept in
            // Valor in that case.
            c.Percentual = c.Bruto > kTolerancia ? static_cast<double>(desconto[i] / c.Bruto * 100) : 0;
            c.Valor = c.ValorCarregado;
        }
        c.SubTotal = Centavos(static_cast<long double>(c.Bruto) - c.Valor);
    }
    adicional_ = 0;
    percentualGeral_ = percentualGeral;
    valorGeral_ = valorGeral;
}

double TCalculoConclusaoOS::SomaBruto() const
{
    long double soma = 0;
    for (const auto& c : categorias_)
        soma += c.Bruto;
    return Centavos(soma);
}

double TCalculoConclusaoOS::SomaDesc() const
{
    long double soma = 0;
    for (const auto& c : categorias_)
        soma += c.Valor;
    return Centavos(soma);
}

// Subtotals already have the category discounts taken off but not the general or additional one,
// which makes them the base for the general percentage.
double TCalculoConclusaoOS::SomaSubTotais() const
{
    long double soma = 0;
    for (const auto& c : categorias_)
        soma += c.SubTotal;
    return Centavos(soma);
}

// A plain sum, not an effective rate: 10 % on a gross of 100 and 10 % on a gross of 300 add up to
// 20, although the real discount is 10 %.
double TCalculoConclusaoOS::SomaPercentuais() const
{
    double soma = 0;
    for (const auto& c : categorias_)
        soma += c.Percentual;
    return soma;
}

// Gross 200 with category discounts of 20, a general discount of 10 and an additional one of 5
// gives 165. The deposit is not taken off here; the installment methods subtract it themselves.
double TCalculoConclusaoOS::TotalGeral() const
{
    return Centavos(static_cast<long double>(SomaBruto()) - SomaDesc() - (static_cast<long double>(valorGeral_) + adicional_));
}

// The percentage is the source and the other two boxes follow from it. Gross 99.99 at 5 % is
// 4.9995, cut to 4.99, which leaves a subtotal of 95.00.
void TCalculoConclusaoOS::Recalcular(TCategoriaOS categoria)
{
    TCategoriaValores& c = Cat(categoria);
    c.Valor = CortarCentavos(static_cast<long double>(c.Bruto) * c.Percentual / 100);
    c.SubTotal = Centavos(static_cast<long double>(c.Bruto) - c.Valor);
}

void TCalculoConclusaoOS::ZerarCategorias()
{
    // The loaded discounts are kept: the conclusion compares the boxes with what the items carry,
    // so a cleared category passes its zero on to its items.
    for (int i = 0; i < kCategoriasOS; ++i) {
        categorias_[i].Percentual = 0;
        categorias_[i].Valor = 0;
        Recalcular(static_cast<TCategoriaOS>(i));
    }
}

void TCalculoConclusaoOS::LimparDescontoGeral()
{
    valorGeral_ = adicional_ = percentualGeral_ = 0;
}

// The comparison is strict, so a discount exactly at the limit passes, and a user with the
// permission has no limit here.
bool TCalculoConclusaoOS::AcimaDoMaximo(double percentual) const
{
    return !regras_.DescUnitLiberado && percentual > regras_.MaiorDescUnit;
}

bool TCalculoConclusaoOS::AcimaDoMaximoGlobal(double percentual) const
{
    return !regras_.DescGlobalLiberado && percentual > regras_.MaiorDescGlobal;
}

// The name is stored only after consent, so a refusal leaves SupervisorDescUnit as it was.
bool TCalculoConclusaoOS::PedeSupervisor(TCategoriaOS categoria)
{
    ShowWarning(categoria == TCategoriaOS::Pecas ? QStringLiteral("Desconto unitário maior que o maximo permitido!")
                                                 : QStringLiteral("Desconto unitário maior que o maximo permitido"));
    QString supervisor;
    if (!CheckSupervisor(supervisor))
        return false;
    SupervisorDescUnit = supervisor;
    return true;
}

namespace {

// In these categories a supervisor may let an oversized discount through; in the other two it is
// refused outright and the category's discount is cleared.
bool PedeSupervisorNaCategoria(TCategoriaOS categoria)
{
    return categoria == TCategoriaOS::Pecas || categoria == TCategoriaOS::OutrosProdutos
        || categoria == TCategoriaOS::Servicos;
}

}  // namespace

TFocoRegra TCalculoConclusaoOS::SairPercentual(TCategoriaOS categoria, double percentual, double percentualEntrada)
{
    TCategoriaValores& c = Cat(categoria);
    c.Percentual = percentual;
    // Exactly 100 % is still accepted. An empty category or a higher percentage resets the
    // category and also drops the general discount.
    if (Zero(c.Bruto) || percentual > 100) {
        c.Percentual = 0;
        Recalcular(categoria);
        LimparDescontoGeral();
        return TFocoRegra::Nenhum;
    }
    if (AcimaDoMaximo(percentual)) {
        if (!PedeSupervisorNaCategoria(categoria)) {
            ShowWarning(QStringLiteral("Desconto unitário maior que o maximo permitido"));
            c.Percentual = 0;
            Recalcular(categoria);
            LimparDescontoGeral();
            return TFocoRegra::Nenhum;
        }
        if (!PedeSupervisor(categoria)) {
            // Valor and SubTotal have not been touched yet, so putting the old percentage back is
            // enough to make the boxes agree again.
            c.Percentual = percentualEntrada;
            return TFocoRegra::VoltarCaixa;
        }
    } else if (std::fabs(percentual - percentualEntrada) > 0.01) {
        // Only a change of more than 0.01 gets here, so merely passing through the box keeps the
        // general discount. For parts the typed percentage is also kept as the general percentage,
        // which TotalGeral does not read, so nothing is deducted twice.
        if (categoria == TCategoriaOS::Pecas) {
            percentualGeral_ = percentual;
            valorGeral_ = adicional_ = 0;
        } else {
            LimparDescontoGeral();
        }
    }
    Recalcular(categoria);
    return TFocoRegra::Nenhum;
}

// Works the other way round from SairPercentual: the typed amount is the source and the percentage
// is derived, then checked against the same limit.
TFocoRegra TCalculoConclusaoOS::SairValor(TCategoriaOS categoria, double valor, double valorEntrada)
{
    TCategoriaValores& c = Cat(categoria);
    double percentual = c.Bruto > kTolerancia ? valor / c.Bruto * 100 : 0;
    // For parts the cut percentage is also the one compared with the limit, so 10.004 counts as
    // 10.00 and passes a limit of 10.
    if (categoria == TCategoriaOS::Pecas)
        percentual = static_cast<double>(TruncTo(static_cast<long double>(percentual), -2));
    if (Zero(c.Bruto) || percentual > 100) {
        c.Valor = 0;
        // Leaving the value box of an empty OutrosProdutos keeps its percentage and the general
        // discount; the other cases clear both.
        if (!(categoria == TCategoriaOS::OutrosProdutos && Zero(c.Bruto))) {
            c.Percentual = 0;
            LimparDescontoGeral();
        }
        c.SubTotal = Centavos(static_cast<long double>(c.Bruto) - c.Valor);
        return TFocoRegra::Nenhum;
    }
    if (AcimaDoMaximo(percentual)) {
        if (!PedeSupervisorNaCategoria(categoria)) {
            ShowWarning(QStringLiteral("Desconto unitário maior que o maximo permitido"));
            c.Percentual = 0;
            Recalcular(categoria);
            LimparDescontoGeral();
            return TFocoRegra::Nenhum;
        }
        if (!PedeSupervisor(categoria)) {
            c.Valor = valorEntrada;
            c.SubTotal = Centavos(static_cast<long double>(c.Bruto) - c.Valor);
            return TFocoRegra::VoltarCaixa;
        }
        // The supervisor authorized the value typed: it stands.
    }
    if (std::fabs(valor - valorEntrada) > 0.01)
        LimparDescontoGeral();
    // Recalcular is not used here because it would rebuild the amount from the percentage. For
    // parts with gross 300 and a typed 50, the percentage is cut to 16.66, which would turn the
    // 50.00 into 49.98.
    c.Valor = Centavos(valor);
    c.Percentual = percentual;
    c.SubTotal = Centavos(static_cast<long double>(c.Bruto) - c.Valor);
    return TFocoRegra::Nenhum;
}

void TCalculoConclusaoOS::SairBruto(TCategoriaOS categoria)
{
    TCategoriaValores& c = Cat(categoria);
    if (Zero(c.Bruto)) {
        c.Percentual = 0;
        Recalcular(categoria);
    }
}

// The limit is checked on general plus additional discount against the gross: 30 and 10 on a gross
// of 400 count as 10 %.
TFocoRegra TCalculoConclusaoOS::SairValorGeral(double valor)
{
    valorGeral_ = Centavos(valor);
    const double bruto = SomaBruto();
    const double geral = static_cast<double>(static_cast<long double>(valorGeral_) + adicional_);
    const double g = bruto > 0 ? geral / bruto * 100 : 0;
    if (Zero(bruto) || g > 100) {
        valorGeral_ = adicional_ = 0;
        return TFocoRegra::Nenhum;
    }
    if (AcimaDoMaximoGlobal(g)) {
        ShowWarning(QStringLiteral("Desconto global maior que o máximo permitido"));
        // Beyond the limit nothing is kept, the additional discount included.
        LimparDescontoGeral();
        return TFocoRegra::Nenhum;
    }
    const double subTotais = SomaSubTotais();
    percentualGeral_ = subTotais > kTolerancia ? geral / subTotais * 100 : 0;
    // Without a general amount the category discounts stay, and the dialog is told to go on to the
    // conclusion.
    if (Zero(valorGeral_))
        return TFocoRegra::Concluir;
    ZerarCategorias();
    return TFocoRegra::Nenhum;
}

// Only a non-zero percentage within the limits returns early. Zero, an empty order, more than 100
// % and an excess over the limit all fall through to the clearing at the end, and in those cases
// the category discounts stay.
TFocoRegra TCalculoConclusaoOS::SairPercentualGeral(double percentual)
{
    const double bruto = SomaBruto();
    const double g = bruto > 0 ? percentual : 0;
    if (!Zero(bruto) && g <= 100 && !AcimaDoMaximoGlobal(g)) {
        if (!Zero(percentual)) {
            // This must come before SomaSubTotais is read: with the categories cleared the
            // subtotals equal the gross, so the percentage applies to the full price. A gross of
            // 250.55 at 3 % is 7.5165, cut to 7.51.
            ZerarCategorias();
            percentualGeral_ = percentual;
            // The value is money: cut to cents as every other discount of the dialog.
            valorGeral_ = CortarCentavos(static_cast<long double>(SomaSubTotais()) * percentual / 100);
            adicional_ = 0;
            return TFocoRegra::Nenhum;
        }
    } else if (AcimaDoMaximoGlobal(g)) {
        ShowWarning(QStringLiteral("Desconto global maior que o maximo permitido"));
    }
    percentualGeral_ = 0;
    valorGeral_ = adicional_ = 0;
    return TFocoRegra::Nenhum;
}

TFocoRegra TCalculoConclusaoOS::SairAdicional(double adicional)
{
    // Cleared first so that TotalGeral below gives the amount due without it; a refused value
    // therefore leaves the additional discount at 0.
    adicional_ = 0;
    // The additional discount must leave something to pay of what was due before it.
    const double antes = TotalGeral();
    // A discount equal to the amount due is refused: with 100.00 due, 100.00 is rejected while
    // 99.99 passes and leaves one cent.
    if (antes <= adicional + kTolerancia / 100) {
        ShowWarning(QStringLiteral("Desconto adicional inválido"));
        return TFocoRegra::Nenhum;
    }
    adicional_ = Centavos(adicional);
    const double bruto = SomaBruto();
    const double geral = static_cast<double>(static_cast<long double>(valorGeral_) + adicional_);
    const double g = bruto > 0 ? geral / bruto * 100 : 0;
    if (Zero(bruto) || g > 100) {
        valorGeral_ = adicional_ = 0;
        return TFocoRegra::Nenhum;
    }
    const double subTotais = SomaSubTotais();
    percentualGeral_ = subTotais > kTolerancia ? geral / subTotais * 100 : 0;
    // With no general amount the additional discount stands beside the category discounts;
    // otherwise the categories are cleared, as in SairValorGeral.
    if (Zero(valorGeral_))
        return TFocoRegra::Concluir;
    ZerarCategorias();
    return TFocoRegra::Nenhum;
}

// The general and additional discounts, the deposit and the installments are not touched.
void TCalculoConclusaoOS::TrocarFormaPgto()
{
    ZerarCategorias();
}

// Sorting by date matters to GerarParcelas, which puts the leftover cents on the last entry, and
// so on the latest date. The stable sort keeps equal dates in the order they were entered.
void TCalculoConclusaoOS::SetParcelas(std::vector<TParcelaOS> parcelas)
{
    parcelas_ = std::move(parcelas);
    std::stable_sort(parcelas_.begin(), parcelas_.end(),
                     [](const TParcelaOS& a, const TParcelaOS& b) { return a.Data < b.Data; });
}

double TCalculoConclusaoOS::TotalParcelado() const
{
    long double soma = 0;
    for (const auto& p : parcelas_)
        soma += p.Valor;
    return Centavos(soma);
}

// The checks run in order and the first failure decides the focus, with the list unchanged; Prazo
// means the entry went through and the next term can be typed.
TFocoRegra TCalculoConclusaoOS::AdicionarParcela(int formaPgto, const QDate& data, double valor, bool calcularJuros,
                                                 const QDate& hoje)
{
    if (formaPgto == 0) {
        ShowWarning(QStringLiteral("Forma de pagamento é dinheiro"));
        return TFocoRegra::Nenhum;
    }
    // Today is accepted; only earlier or invalid dates are refused.
    if (!data.isValid() || data < hoje) {
        ShowWarning(QStringLiteral("Data de cheque inválida"));
        return TFocoRegra::Data;
    }
    // The tolerance lets the installments add up to exactly the order's total despite binary
    // noise.
    if (static_cast<double>(static_cast<long double>(TotalParcelado()) + valor - TotalGeral()) > kTolerancia) {
        ShowWarning(QStringLiteral("Valor do pgto excede o valor da venda"));
        return TFocoRegra::Valor;
    }
    // Repeated dates are refused only when interest is calculated; without interest several
    // installments may share a day.
    if (calcularJuros
        && std::any_of(parcelas_.begin(), parcelas_.end(), [&](const TParcelaOS& p) { return p.Data == data; })) {
        ShowWarning(QStringLiteral("Prazo já lançado!"));
        return TFocoRegra::Nenhum;
    }
    // Zero is accepted, so dates can be entered first and GerarParcelas can fill in the amounts. A
    // negative value adds nothing.
    if (valor >= 0) {
        parcelas_.push_back({data, Centavos(valor)});
        // The parameter takes over the vector before the assignment inside runs, so the list comes
        // back sorted rather than empty.
        SetParcelas(std::move(parcelas_));
    }
    return TFocoRegra::Prazo;
}

void TCalculoConclusaoOS::LimparParcelas()
{
    parcelas_.clear();
    entrada_ = 0;
}

// Shares the total less the deposit among the existing installments, overwriting their amounts and
// keeping their dates. For 100.00 in three, 10000 cents give 3333 each and the last takes 3334, so
// the sum matches to the cent.
void TCalculoConclusaoOS::GerarParcelas()
{
    // Also guards the division by the number of installments below.
    if (parcelas_.empty())
        return;
    // Counted in cents: a binary fraction cut would lose a cent on amounts such as 0,58.
    const qint64 resto = std::llround((static_cast<long double>(TotalGeral()) - entrada_) * 100);
    const qint64 n = static_cast<qint64>(parcelas_.size());
    const qint64 cada = resto / n;
    for (qint64 i = 0; i < n; ++i)
        parcelas_[i].Valor = static_cast<double>(i + 1 < n ? cada : resto - cada * (n - 1)) / 100;
}

// True only with at least one installment, all above zero, adding up to the total less the
// deposit. An installment entered as zero therefore fails until it is given an amount.
bool TCalculoConclusaoOS::ParcelasCorretas() const
{
    if (parcelas_.empty())
        return false;
    for (const auto& p : parcelas_)
        if (p.Valor <= 0)
            return false;
    return std::fabs(static_cast<double>(static_cast<long double>(TotalParcelado()) - (static_cast<long double>(TotalGeral()) - entrada_)))
        <= kTolerancia;
}
