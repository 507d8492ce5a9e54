/*
 * Turns one discount given on the whole order into discounts on its item rows, and rescales those
 * rows when the payment form changes. The typed value sits in the controller's TipoDesconto and
 * DescontoSubtotal. AplicarDescontoGlobal reads the foot, checks the shop's limit and then the
 * items' limit, hands the value to DistribuirPercentual or DistribuirDesconto, and sets the box to
 * 0 because the rows now hold it. Rows are rewritten under TPassoItens, which holds the totals
 * back, so AtualizarTotais has to be called once the pass has ended. The maximum discount found
 * for an item is kept in itens_, where MudarFormaPgto looks for it later.
 */
#include "orders/forms/CadOrcamentosTotais.h"

#include <QtMath>
#include <algorithm>
#include <vector>

#include "core/config/Config.h"
#include "core/errors/Errors.h"
#include "core/money/MoneyRules.h"
#include "orders/forms/CadOrcamentosItens.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "platform/data/ClientDataSet.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalSeam.h"
#include "registers/clientes/dmClientes.h"
#include "shell/auth/SupervisorConsent.h"
#include "shell/controls/kwDialogs.h"

namespace {

using TTipo = TCustomCadOrcamentosController::TTipoDesconto;

double Campo(TDataSet& items, const char* nome)
{
    return items.FieldByName(QLatin1String(nome)).AsFloat();
}

// Rows met in order of unit price, then item number, so that the last one is always the same.
struct TLinhaOrdem {
    double Valor = 0;
    int ItemId = 0;
    // Counted from 0 as ValueAt counts, while SetRecNo counts from 1: every move to the row adds
    // 1.
    int Row = 0;
    // The row's net before the order discount; it is filled after the sort and stays 0 until then.
    double Liquido = 0;
};

// A pass that rewrites the item rows: the totals wait (AlterandoItens) and the grid stays still
// until it ends; an edit an error left open is undone.
class TPassoItens {
public:
    // The previous value of the flag is kept and put back at the end, so a pass opened inside
    // another one does not let the totals run before the outer pass is over.
    explicit TPassoItens(TCustomCadOrcamentosController& form) : form_(form), alterando_(form.AlterandoItens)
    {
        // Each Post of an item calls AtualizarTotais through Items.AfterPost; with the flag set
        // that call returns at once instead of recounting all rows for every row written.
        form_.AlterandoItens = true;
        form_.Items.DisableControls();
    }
    ~TPassoItens()
    {
        // The destructor may be running because of an exception, and a second one leaving it would
        // end the program; hence the catch that swallows everything.
        try {
            if (form_.Items.State() != TDataSetState::dsBrowse)
                form_.Items.Cancel();
        } catch (...) {
        }
        // Restored after the Cancel above. Nothing is recounted here: whoever opened the pass
        // calls AtualizarTotais afterwards.
        form_.AlterandoItens = alterando_;
        form_.Items.EnableControls();
    }
    // A copy would restore the flag and enable the controls a second time.
    TPassoItens(const TPassoItens&) = delete;
    TPassoItens& operator=(const TPassoItens&) = delete;

private:
    TCustomCadOrcamentosController& form_;
    bool alterando_;
};

}  // namespace

TCadOrcamentosTotais::TCadOrcamentosTotais(TCustomCadOrcamentosController& form, TCadOrcamentosItens& itens)
    : form_(form), itens_(itens)
{
}

void TCadOrcamentosTotais::SetVrDescontoItem(TDataSet& itens)
{
    TField& vrDesconto = itens.FieldByName(QStringLiteral("VR_DESCONTO"));
    const double valor = TCadOrcamentosItens::CalcVrDesconto(itens);
    // The change of the discount has usually set it already: setting it again would recount the line.
    if (!vrDesconto.IsNull() && vrDesconto.AsFloat() == valor)
        return;
    // The row must already be in edit state. A null VR_DESCONTO is written even when the amount is
    // 0, so the row always ends with a number.
    vrDesconto.SetAsFloat(valor);
}

void TCadOrcamentosTotais::Bloquear()
{
    // While the clerk is still in the kind list the box stays open; without a TipoDescontoFocado
    // handler the list counts as not focused.
    if (TipoDescontoFocado && TipoDescontoFocado())
        return;
    if (BloquearDescontoGlobal)
        BloquearDescontoGlobal();
}

void TCadOrcamentosTotais::Recusar(const QString& texto)
{
    TMessageRequest aviso;
    aviso.Title = QStringLiteral("Atenção");
    aviso.Text = texto;
    aviso.Icon = QMessageBox::Warning;
    ShowMessageBox(aviso);
    // The box goes to 0 before the net is recalculated, so the foot shows the order without the
    // refused discount; the item rows have not been touched at this point.
    form_.DescontoSubtotal = 0;
    form_.CalcValorLiquido();
    if (HabilitarDescontoGlobal)
        HabilitarDescontoGlobal();
}

void TCadOrcamentosTotais::MudarTipoDesconto(int tipo)
{
    // Both figures are read before the kind changes, because the net on screen still belongs to
    // the old kind and box. With a subtotal of 200 and a net of 190 the box becomes 5 as a
    // percentage or 10 as an amount.
    const double subtotal = form_.GetSubtotal();
    const double liquido = form_.GetValorLiquidoBox();
    if (tipo == static_cast<int>(TTipo::Percentual)) {
        form_.DescontoSubtotal =
            qAbs(subtotal) < 1e-9 ? 0.0
                                  : static_cast<double>(TruncTo((static_cast<long double>(subtotal) - liquido) / subtotal * 100.0L, -3));
        form_.TipoDesconto = TTipo::Percentual;
    } else {
        form_.DescontoSubtotal = subtotal - liquido;
        form_.TipoDesconto = TTipo::Valor;
    }
    form_.CalcValorLiquido();
}

void TCadOrcamentosTotais::HabilitarDesconto()
{
    const int edicao = Config().GetCodCliente();
    if (edicao == 4 || edicao == 23) {
        // For these two codes a client of class A needs a supervisor's consent. A refusal throws
        // before the kind is changed or the box is opened.
        const QVariant cliente = form_.Pedido.FieldByName(QStringLiteral("CLIENTE_ID")).Value();
        if (!VarIsClear(cliente) && form_.Clientes().OpenByKey(cliente)
            && form_.Clientes().GetClasseAbc().trimmed() == QLatin1String("A")) {
            QString supervisor;
            if (!CheckSupervisor(supervisor))
                throw EValidationError(QStringLiteral("Não é possível dar desconto para esse tipo de cliente"));
        }
    }
    form_.TipoDesconto = TTipo::Percentual;
    if (HabilitarDescontoGlobal)
        HabilitarDescontoGlobal();
}

double TCadOrcamentosTotais::CalcMaiorDescontoItens()
{
    TClientDataSet& items = form_.Items;
    // An edit still open is settled here, before the pass begins, because the end of TPassoItens
    // would cancel it.
    items.CheckBrowseMode();
    long double soma = 0;
    itens_.NovoPasso();
    const TPassoItens passo(form_);
    TField& produto = items.FieldByName(QStringLiteral("PRODUTO_ID"));
    TField& qtde = items.FieldByName(QStringLiteral("QTDE"));
    TField& valor = items.FieldByName(QStringLiteral("VALORUNIT"));
    TField& item = items.FieldByName(QStringLiteral("ITEM_ID"));
    for (int row = 0; row < items.RecordCount(); ++row) {
        const QString codigo = items.ValueAt(row, produto).toString().trimmed();
        const double quantidade = items.ValueAt(row, qtde).toDouble();
        double maximo = itens_.GetDescontoMaximo(codigo, true, quantidade);
        // A negative maximum counts as 0, so that one row cannot lower what the others allow.
        if (maximo < 0)
            maximo = 0;
        // Kept per item and product, so that a later change of payment form can tell which share
        // of its maximum a discount was.
        itens_.GuardarDescontoMax(items.ValueAt(row, item).toInt(), codigo, maximo);
        // A unit price of 10.00, a quantity of 3 and a maximum of 5% add 1.50. The running sum is
        // cut to the cent after each row, not once at the end, so fractions of a cent are not
        // carried into the next row.
        soma = TruncTo(soma + static_cast<long double>(items.ValueAt(row, valor).toDouble()) * quantidade * maximo / 100.0L, -2);
    }
    return static_cast<double>(soma);
}

bool TCadOrcamentosTotais::AplicarDescontoGlobal()
{
    // AtualizarTotais counts the rows only while Items is browsing; with an edit open the subtotal
    // would be 0 and the discount would be dropped below.
    form_.Items.CheckBrowseMode();
    form_.AtualizarTotais();
    // What the foot shows with the discount typed is what the items will hold.
    const double subtotal = form_.GetSubtotal();
    const double liquidoMostrado = form_.GetValorLiquidoBox();
    const double digitado = form_.DescontoSubtotal;
    // An empty box or an order worth nothing gives no discount: the box is cleared and false is
    // returned without a message.
    if (qAbs(digitado) < 1e-9 || subtotal <= 0) {
        form_.DescontoSubtotal = 0;
        form_.CalcValorLiquido();
        return false;
    }
    // The discount as money whatever its kind: 5% shown on a subtotal of 200 gives a net of 190
    // and so 10 here.
    const double valor = subtotal - liquidoMostrado;

    const bool semServicos = TCustomCadOrcamentosController::EdicaoSemDescontoServicos();
    // An amount is measured against the part of the order that can take it. With a subtotal of
    // 500, of which 200 are services that take no discount, an amount of 30 is 30 / 300 = 10%, not
    // 6%.
    double divisor = subtotal;
    if (semServicos)
        divisor -= form_.GetValorServicos();
    double percentual = form_.TipoDesconto == TTipo::Percentual ? digitado
                        : qAbs(divisor) < 1e-9                  ? 0.0
                                                                : digitado / divisor * 100.0;
    // The shop's largest order discount binds everyone; at 0 no order discount is given.
    if (percentual > Config().GetMaiorDescGlobal() + 1e-9) {
        Recusar(QStringLiteral("Desconto maior que o máx. permitido"));
        return false;
    }

    const double maior = CalcMaiorDescontoItens();
    double base = form_.GetValorBruto();
    if (semServicos)
        base -= form_.GetValorServicos();
    // The items' limit covers what the rows already give plus the new amount: 5.00 on the rows and
    // 10.00 for the order are compared as 15.00. When the maxima add up to 0, the test below sets
    // no limit.
    const double pedido = form_.GetValorDescontoItens() + valor;
    if (maior > 1e-9 && maior < pedido - 1e-9) {
        // The limit is told to the clerk as a percentage of the base: 12 allowed on a base of 240
        // reads 5.00%.
        const double maiorPercentual = qAbs(base) < 1e-9 ? 0.0 : maior / base * 100.0;
        Recusar(QStringLiteral("Desconto maior que o máx. permitido para os itens, essa negociação não é autorizada! "
                               "\r\nDesconto Máximo Permitido: ")
                + FormatFloat(QStringLiteral("0.00"), maiorPercentual) + QStringLiteral("%"));
        return false;
    }
    if (form_.TipoDesconto == TTipo::Percentual)
        DistribuirPercentual(digitado);
    else
        DistribuirDesconto(valor);
    // Cleared before the totals are recounted: the rows hold the discount now, and a value left in
    // the box would be taken off a second time.
    form_.DescontoSubtotal = 0;
    Bloquear();
    form_.AtualizarTotais();
    return true;
}

void TCadOrcamentosTotais::DistribuirDesconto(double valor)
{
    TClientDataSet& items = form_.Items;
    items.CheckBrowseMode();
    TField& preco = items.FieldByName(QStringLiteral("VALORUNIT"));
    TField& item = items.FieldByName(QStringLiteral("ITEM_ID"));
    std::vector<TLinhaOrdem> linhas;
    for (int row = 0; row < items.RecordCount(); ++row) {
        // Where services take no order discount they take no share of it either.
        if (!form_.RecebeDescontoPedido(row))
            continue;
        linhas.push_back({items.ValueAt(row, preco).toDouble(), items.ValueAt(row, item).toInt(), row});
    }
    if (linhas.empty() || qAbs(valor) < 1e-9)
        return;
    // Sorting by price and then item number fixes which row comes last and takes the remainder,
    // whatever order the rows are in.
    std::stable_sort(linhas.begin(), linhas.end(), [](const TLinhaOrdem& a, const TLinhaOrdem& b) {
        return a.Valor < b.Valor || (a.Valor == b.Valor && a.ItemId < b.ItemId);
    });
    long double base = 0;
    for (TLinhaOrdem& linha : linhas) {
        // CalcTotalItem works on the current row, so the cursor has to be moved there first.
        items.SetRecNo(linha.Row + 1);
        linha.Liquido = TCustomCadOrcamentosController::CalcTotalItem(items);
        base += linha.Liquido;
    }
    // Without a positive net there is nothing to share the amount over, and the division below
    // would be by zero.
    if (base <= 0)
        return;
    // Each share compounds with the row's own discount, as the foot's preview does.
    const long double fracao = valor / base;
    const TPassoItens passo(form_);
    TField& desconto = items.FieldByName(QStringLiteral("DESCONTO"));
    TField& qtde = items.FieldByName(QStringLiteral("QTDE"));
    long double distribuido = 0;
    for (size_t i = 0; i < linhas.size(); ++i) {
        // Rows keep their places while edited: no search per row.
        items.SetRecNo(linhas[i].Row + 1);
        // Nothing changed the row since its value was counted above.
        const double liquidoAntes = linhas[i].Liquido;
        const double proprio = desconto.AsFloat();
        items.Edit();
        if (i + 1 < linhas.size()) {
            // A row with 10% of its own and a share of 5% gets 100 * (1 - 0.90 * 0.95) = 14.5%,
            // not 15%, because the share is taken from what the row is still worth.
            const long double novo = 100.0L * (1.0L - (1.0L - proprio / 100.0L) * (1.0L - fracao));
            desconto.SetAsFloat(static_cast<double>(novo));
        } else {
            // The last row takes what is left, so that the amounts add up to the whole discount.
            const long double alvo = liquidoAntes - (valor - distribuido);
            // The last percentage is worked back from the net the row must reach: a gross of 100
            // with a target of 87 gives 13%.
            const double bruto = qtde.AsFloat() * preco.AsFloat();
            double percentual = bruto > 0 ? static_cast<double>((bruto - alvo) / bruto * 100.0L) : 0.0;
            // The row's calculator rounds, so the target may be missed by a cent. Each try
            // corrects the percentage by the miss: 0.01 too much on a gross of 50 adds 0.02
            // points. A miss under half a cent is accepted, and four tries are the limit.
            for (int tentativa = 0; tentativa < 4; ++tentativa) {
                desconto.SetAsFloat(percentual);
                const double diferenca = TCustomCadOrcamentosController::CalcTotalItem(items) - static_cast<double>(alvo);
                if (qAbs(diferenca) < 0.005 || bruto <= 0)
                    break;
                percentual += diferenca / bruto * 100.0;
            }
        }
        // Must follow the change of DESCONTO and come before the Post, since the amount is
        // computed from the row as it now stands.
        SetVrDescontoItem(items);
        items.Post();
        // Adds what the row really gave up after rounding, not its ideal share; the last row can
        // then make up the difference. For 40 over nets of 100 and 300 the first gives 10 and the
        // last 30.
        distribuido += liquidoAntes - TCustomCadOrcamentosController::CalcTotalItem(items);
    }
}

void TCadOrcamentosTotais::DistribuirPercentual(double percentual)
{
    TClientDataSet& items = form_.Items;
    items.CheckBrowseMode();
    // The rows are chosen before any of them is edited.
    std::vector<int> linhas;
    for (int row = 0; row < items.RecordCount(); ++row)
        if (form_.RecebeDescontoPedido(row))
            linhas.push_back(row);
    const TPassoItens passo(form_);
    TField& desconto = items.FieldByName(QStringLiteral("DESCONTO"));
    for (int row : linhas) {
        items.SetRecNo(row + 1);
        items.Edit();
        // Replaces the row's own discount instead of compounding with it: a row at 10% given 5%
        // ends at 5%. LiquidoComPercentual previews it the same way, and the two must stay alike.
        desconto.SetAsFloat(percentual);
        SetVrDescontoItem(items);
        items.Post();
    }
}

void TCadOrcamentosTotais::DescontoSubtotalSaida()
{
    AplicarDescontoGlobal();
    if (FocarCodigo)
        FocarCodigo();
    TDataSet& pedido = form_.Pedido;
    if (pedido.State() == TDataSetState::dsBrowse && !pedido.IsEmpty())
        pedido.Edit();
    // MODIFY goes up even when no discount was applied. It is part of the where clause of the
    // header's update, so a station that read the old value no longer finds the row. An empty
    // order is still browsing here and is left alone.
    if (pedido.State() != TDataSetState::dsBrowse)
        pedido.FieldByName(QStringLiteral("MODIFY")).SetAsInteger(pedido.FieldByName(QStringLiteral("MODIFY")).AsInteger() + 1);
}

bool TCadOrcamentosTotais::AplicarDigitado(double valor, int tipo)
{
    TDataSet& pedido = form_.Pedido;
    if (pedido.State() == TDataSetState::dsBrowse && !pedido.IsEmpty())
        pedido.Edit();
    if (tipo == static_cast<int>(TTipo::Valor)) {
        form_.DescontoSubtotal = 0;
        form_.CalcValorLiquido();
    }
    // Only the new kind is wanted from this call; the value it converts is overwritten by the
    // typed one on the next line.
    MudarTipoDesconto(tipo);
    form_.DescontoSubtotal = valor;
    form_.CalcValorLiquido();
    // Closed before applying, so that a refusal in AplicarDescontoGlobal can open the box again
    // for another try.
    Bloquear();
    const bool aplicado = AplicarDescontoGlobal();
    form_.AtualizarTotais();
    return aplicado;
}

bool TCadOrcamentosTotais::DescontoPorPercentual()
{
    QString supervisor;
    if (!CheckSupervisor(supervisor))
        return false;
    double valor = form_.DescontoSubtotal;
    // The old discount is taken off before the question, which offers it as the starting value;
    // leaving the question without an answer therefore leaves the order with no order discount.
    form_.DescontoSubtotal = 0;
    form_.CalcValorLiquido();
    if (FocarCodigo)
        FocarCodigo();
    if (!InputNumber(QStringLiteral("Desconto"), QStringLiteral("Percentual de Desconto (%)"), valor, 2))
        return false;
    if (valor > 100) {
        ShowWarning(QStringLiteral("Desconto Inválido"));
        return false;
    }
    return AplicarDigitado(valor, static_cast<int>(TTipo::Percentual));
}

bool TCadOrcamentosTotais::DescontoPorValor()
{
    QString supervisor;
    if (!CheckSupervisor(supervisor))
        return false;
    double valor = form_.DescontoSubtotal;
    // Cleared and recounted so that the limit tested below is the net without any order discount:
    // with a subtotal of 200 and an old discount of 50, up to 200 may be typed, not 150.
    form_.DescontoSubtotal = 0;
    form_.CalcValorLiquido();
    if (FocarCodigo)
        FocarCodigo();
    if (!InputNumber(QStringLiteral("Desconto"), QStringLiteral("Valor do Desconto ($)"), valor, 2))
        return false;
    if (valor > form_.GetValorLiquidoBox() + 1e-9) {
        ShowWarning(QStringLiteral("Desconto Inválido"));
        return false;
    }
    return AplicarDigitado(valor, static_cast<int>(TTipo::Valor));
}

void TCadOrcamentosTotais::MudarFormaPgto(int indice)
{
    TClientDataSet& items = form_.Items;
    items.CheckBrowseMode();
    TField& produto = items.FieldByName(QStringLiteral("PRODUTO_ID"));
    TField& qtde = items.FieldByName(QStringLiteral("QTDE"));
    TField& item = items.FieldByName(QStringLiteral("ITEM_ID"));
    TField& desconto = items.FieldByName(QStringLiteral("DESCONTO"));
    itens_.NovoPasso();
    {
        // The inner block ends the pass before AtualizarTotais is called at the bottom, which
        // would otherwise return without counting.
        const TPassoItens passo(form_);
        // Rows read from the database never had their maximum kept: it is the one of the
        // payment form they were given under.
        for (int row = 0; row < items.RecordCount(); ++row) {
            const QString codigo = items.ValueAt(row, produto).toString().trimmed();
            double guardado = 0;
            // A row without discount has nothing to rescale, and a maximum already kept must not
            // be replaced.
            if (items.ValueAt(row, desconto).toDouble() <= 0
                || itens_.DescontoMaxDoItem(items.ValueAt(row, item).toInt(), codigo, guardado))
                continue;
            const double maximo = itens_.GetDescontoMaximo(codigo, true, items.ValueAt(row, qtde).toDouble());
            itens_.GuardarDescontoMax(items.ValueAt(row, item).toInt(), codigo, std::max(0.0, maximo));
        }
        // Has to stand between the two loops: the maxima above belong to the old payment form,
        // those below to the new one.
        form_.FormaPgtoIndex = indice;
        for (items.First(); !items.Eof(); items.Next()) {
            const QString codigo = items.FieldByName(QStringLiteral("PRODUTO_ID")).AsString().trimmed();
            const int itemId = items.FieldByName(QStringLiteral("ITEM_ID")).AsInteger();
            const double maximo = std::max(0.0, itens_.GetDescontoMaximo(codigo, true, Campo(items, "QTDE")));
            const double atual = Campo(items, "DESCONTO");
            if (atual > 0) {
                // The same share of the new maximum as of the one before; none without a maximum before.
                double anterior = 0;
                itens_.DescontoMaxDoItem(itemId, codigo, anterior);
                // A discount of 5 under a maximum of 10 is half of it, so under a new maximum of 6
                // it becomes 3.
                const double novo = anterior > 0 ? maximo * (atual / anterior * 100.0) / 100.0 : 0.0;
                // A row whose discount stays the same is not edited, so it adds no change to be
                // saved.
                if (qAbs(novo - atual) > 1e-12) {
                    items.Edit();
                    items.FieldByName(QStringLiteral("DESCONTO")).SetAsFloat(novo);
                    SetVrDescontoItem(items);
                    items.Post();
                }
            }
            // Stored after the old maximum was used; it is the starting point of the next change
            // of payment form.
            itens_.GuardarDescontoMax(itemId, codigo, maximo);
        }
    }
    items.First();
    form_.DescontoSubtotal = 0;
    form_.AtualizarTotais();
}
