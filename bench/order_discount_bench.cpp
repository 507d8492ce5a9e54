// An order-wide discount of 5 % applied through the order form's controller to a new quote of 100
// goods: the largest discount each item allows (its product, its class, the payment form and the
// client read from the database), then the spreading over the items. Against the bare client
// running the same look-ups, prepared once per round, and summing the same allowance. The shop
// holds 30,000 orders of two companies with 150,000 items and 2,000 products in 40 classes whose
// codes both companies share.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/money/MoneyRules.h"
#include "orders/forms/CadOrcamentosItens.h"
#include "orders/forms/CadOrcamentosTotais.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kItens = 100;
constexpr int kRounds = 9;

const char* const kFill = R"(
    SET TERM ^ ;
    execute block as
    declare i integer = 0;
    declare j integer;
    declare c varchar(14);
    declare e varchar(2);
    begin
      while (i < 40) do
      begin
        insert into classes (acodclasse, adescricao, ndesconto_max, ndesconto_max_ap)
          values (:i + 1, 'CLASSE ' || :i, 10 + mod(:i, 5), 8);
        i = i + 1;
      end
      i = 0;
      while (i < 2000) do
      begin
        c = lpad(cast(i as varchar(6)), 6, '0');
        insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, acodbarras, tipoproduto, nprecovenda,
                              aclasse, noutros)
          values (:i + 1, :c, 'PRODUTO ' || :c, 'UN', '1', '789' || :c, '1', 10.5, mod(:i, 40) + 1, 12);
        insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, acodbarras, tipoproduto, nprecovenda,
                              aclasse, noutros)
          values (:i + 100001, :c, 'PRODUTO DA OUTRA ' || :c, 'UN', '2', '780' || :c, '1', 11, mod(:i, 40) + 1, 3);
        i = i + 1;
      end
      i = 1;
      while (i <= 30000) do
      begin
        e = iif(mod(i, 2) = 0, '2', '1');
        insert into pedidos (id, numero, tipo, status, acodempresa, dataemissao, nomecliente, valorpedido)
          values (:i, :i, iif(mod(:i, 3) = 0, 'X', 'R'), 'A', :e, dateadd(-mod(:i, 365) day to current_timestamp),
                  'CLIENTE ' || :i, 100);
        j = 1;
        while (j <= 5) do
        begin
          c = lpad(cast(mod(i * 7 + j * 13, 2000) as varchar(6)), 6, '0');
          insert into itemspedido (pedido_id, item_id, acodempresa, produto_id, descr_servico, qtde, valorunit,
                                   desconto, vr_desconto, status, datainclusao)
            values (:i, :j, :e, :c, 'ITEM ' || :j, 1, 10.5, 0, 0, 'E', timestamp '2026-12-01 09:30:00');
          j = j + 1;
        end
        i = i + 1;
      end
    end^
    SET TERM ; ^
    insert into cliente (acodcliente, anome, acodempresa, classe_abc) values (12, 'JOSE DA SILVA', '1', 'C');
    insert into formas_pgto (codigo, descricao, flags, ndesconto_max) values ('00', 'A VISTA', 4, 15);
    insert into tabparam (acodempresa, cod_cliente, nmaiordescglobal, nmaiordescunit, metodo_arred) values ('1', 0, 10, 0, 'T');
    set generator pedidos_idgen to 30000;
    commit;
)";

QString Codigo(int item)
{
    return QStringLiteral("%1").arg(item * 37 % 2000, 6, 10, QLatin1Char('0'));
}

// The new quote as the clerk leaves it before the order discount (not timed).
void Preencher(TCustomCadOrcamentosController& form)
{
    form.Novo();
    TDataSet& pedido = form.Pedido;
    pedido.FieldByName(QStringLiteral("CLIENTE_ID")).SetAsInteger(12);
    pedido.FieldByName(QStringLiteral("NOMECLIENTE")).SetAsString(QStringLiteral("JOSE DA SILVA"));
    pedido.FieldByName(QStringLiteral("PLACA")).SetAsString(QStringLiteral("ABC1234"));
    form.AlterandoItens = true;
    for (int i = 1; i <= kItens; ++i) {
        TDataSet& items = form.Items;
        items.Append();
        items.FieldByName(QStringLiteral("PRODUTO_ID")).SetAsString(Codigo(i));
        items.FieldByName(QStringLiteral("DESCR_SERVICO")).SetAsString(QStringLiteral("PRODUTO ") + Codigo(i));
        items.FieldByName(QStringLiteral("QTDE")).SetAsFloat(1 + i % 3);
        items.FieldByName(QStringLiteral("VALORUNIT")).SetAsFloat(10.5 + i % 7);
        items.FieldByName(QStringLiteral("ACRESCIMO_DESCONTO")).SetAsString(QStringLiteral("D"));
        items.FieldByName(QStringLiteral("VR_DESCONTO")).SetAsFloat(0);
        items.FieldByName(QStringLiteral("AUNIDADE")).SetAsString(QStringLiteral("UN"));
        items.FieldByName(QStringLiteral("TIPOPRODUTO")).SetAsString(QStringLiteral("1"));
        items.Post();
    }
    form.AlterandoItens = false;
    form.AtualizarTotais();
}

// The same look-ups with the bare client: the payment form and the client once, then per item its
// product in the current company and the product's class; the allowance summed as ours does.
double Bare(TIBDatabase& database, TIBTransaction& transaction)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    bench::BareStatement forma(database, transaction, "select * from formas_pgto where codigo = ?", &status);
    bench::BareStatement cliente(database, transaction, "select * from cliente where acodcliente = ?", &status);
    bench::BareStatement produto(database, transaction,
                                 "select aclasse, noutros, nqtdeatacado from produtos where acodempresa = ? and "
                                 "acodproduto = ?", &status);
    bench::BareStatement classe(database, transaction,
                                "select ndesconto_max, ndesconto_max_ap from classes where acodclasse = ?", &status);
    forma.Text(0, "00");
    forma.Open();
    const double maximoForma = 15;  // as filled
    while (forma.Fetch()) {
    }
    cliente.Number(0, 12);
    cliente.Open();
    while (cliente.Fetch()) {
    }
    long double soma = 0;
    for (int i = 1; i <= kItens; ++i) {
        produto.Text(0, "1");
        produto.Text(1, Codigo(i).toStdString());
        produto.Open();
        // The product's class and maximum are those the fill gave its code.
        const int numero = Codigo(i).toInt();
        while (produto.Fetch()) {
        }
        classe.Number(0, numero % 40 + 1);
        classe.Open();
        while (classe.Fetch()) {
        }
        const double maximoClasse = 10 + numero % 40 % 5;
        const double maximo = std::min({12.0, maximoClasse, maximoForma});
        soma = TruncTo(soma + static_cast<long double>(10.5 + i % 7) * (1 + i % 3) * maximo / 100.0L, -2);
    }
    return static_cast<double>(soma);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pedidos.fdb"));
    bench::CriarBancoDoEsquema(path, {QString::fromUtf8(kFill)});
    bench::AbrirConexaoGlobal(dir, path, "[Estacao]\nID=1\n");
    CreateGlobalConfig();

    TIBDatabase& database = *Connection().GetDatabase();
    TIBTransaction& transaction = *Connection().IBTransaction1;
    if (!transaction.InTransaction())
        transaction.StartTransaction();

    bench::Sides sides;
    double maiorNosso = 0, maiorBare = 0;
    try {
        TCustomCadOrcamentosController form;
        form.Abrir();
        TCadOrcamentosItens itens(form);
        TCadOrcamentosTotais totais(form, itens);
        form.SetCodFormaPgto(QStringLiteral("00"));
        for (int i = 0; i < kRounds; ++i) {
            Preencher(form);
            const double bruto = form.GetValorBruto();
            form.TipoDesconto = TCustomCadOrcamentosController::TTipoDesconto::Percentual;
            form.DescontoSubtotal = 5;
            form.CalcValorLiquido();
            const double esperado = form.GetValorLiquidoBox();
            sides.ours.push_back(bench::TimeMs([&] {
                if (!totais.AplicarDescontoGlobal()) {
                    std::fprintf(stderr, "order-discount: the discount was refused\n");
                    std::exit(1);
                }
            }));
            if (std::fabs(form.GetValorLiquidoBox() - esperado) > 0.001 || bruto <= 0) {
                std::fprintf(stderr, "order-discount: net %.2f, expected %.2f\n", form.GetValorLiquidoBox(), esperado);
                return 1;
            }
            maiorNosso = totais.CalcMaiorDescontoItens();
            sides.bare.push_back(bench::TimeMs([&] { maiorBare = Bare(database, transaction); }));
        }
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "order-discount: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "order-discount: %s\n", e.what());
        return 1;
    }
    FreeGlobalConfig();
    FreeGlobalConnection();
    // Both sides found the same allowance.
    if (std::fabs(maiorNosso - maiorBare) > 0.001) {
        std::fprintf(stderr, "order-discount: allowance %.2f ours, %.2f bare\n", maiorNosso, maiorBare);
        return 1;
    }
    std::printf("order-discount: 5 %% over a quote of %d goods among 30,000 orders and 150,000 items\n", kItens);
    bench::PrintSpread("order-discount", sides);
    bench::PrintRatio("order-discount", sides);
    return 0;
}
