// An order-wide discount of 5 % applied through the order form's controller to a new quote of 100
// goods: the largest discount each item allows (its product, its class, the payment form and the
// client read from the database), then the percentage given to every item. Against the bare client
// reading the same terms with statements of its own, prepared once, summing the allowance and
// taking the percentage off each item; both sides' allowance and net total compared. The shop
// holds 30,000 orders of two companies with 150,000 items and 2,000 products in 40 classes whose
// codes both companies share.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
#include "bench/Conferencia.h"
#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/money/MoneyRules.h"
#include "orders/forms/CadOrcamentosItens.h"
#include "orders/forms/CadOrcamentosTotais.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <initializer_list>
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

// The bare side, with statements written for the bench and prepared once: the payment form and the
// client's price table once, then per item its product in the current company with its class in one
// look-up; the item's allowance is the smallest limit set (a wholesale quantity not reached gives
// none), the allowances summed, and each item's 5 % cut to the cent off its total. Answers the
// allowance and the net total.
double Centavos(double valor)
{
    return std::round(valor * 100) / 100;
}

struct Bare {
    Bare(TIBDatabase& database, TIBTransaction& transaction, Firebird::ThrowStatusWrapper* status)
        : forma(database, transaction, "select flags, ndesconto_max from formas_pgto where codigo = ?", status),
          cliente(database, transaction, "select classe_abc from cliente where acodempresa = ? and acodcliente = ?",
                  status),
          produto(database, transaction,
                  "select p.noutros, p.nqtdeatacado, c.ndesconto_max, c.ndesconto_max_ap from produtos p"
                  " left join classes c on c.acodclasse = p.aclasse where p.acodempresa = ? and p.acodproduto = ?",
                  status)
    {
    }

    static double Menor(std::initializer_list<double> limites)
    {
        double menor = 0;
        for (const double limite : limites)
            if (limite > 0.001 && (menor == 0 || limite < menor))
                menor = limite;
        return menor;
    }

    void Aplicar(double& maior, double& liquido)
    {
        forma.Text(0, "00");
        bool aVista = false;
        double maximoForma = 0;
        for (forma.Open(); forma.Fetch();) {
            aVista = (static_cast<int>(forma.OutNumber(0)) & 4) != 0;
            maximoForma = forma.OutNumber(1);
        }
        cliente.Text(0, "1");
        cliente.Number(1, 12);
        std::string letra;
        for (cliente.Open(); cliente.Fetch();)
            letra = cliente.OutNull(0) ? std::string() : cliente.OutText(0);
        long double soma = 0;
        liquido = 0;
        for (int i = 1; i <= kItens; ++i) {
            const double qtde = 1 + i % 3, preco = 10.5 + i % 7;
            produto.Text(0, "1");
            produto.Text(1, Codigo(i).toStdString());
            double maximo = 0;
            for (produto.Open(); produto.Fetch();) {
                const double atacado = produto.OutNumber(1);
                maximo = Menor({produto.OutNumber(0), produto.OutNumber(aVista ? 2 : 3), maximoForma});
                if (atacado > 0.0001 && qtde < atacado - 0.0001)
                    maximo = 0;
            }
            soma = TruncTo(soma + static_cast<long double>(preco) * qtde * maximo / 100.0L, -2);
            // Each item takes the percentage, its amount cut to the cent.
            const long double bruto = static_cast<long double>(preco) * qtde;
            const long double parte = TruncTo(bruto * 5 / 100.0L, -2);
            liquido += static_cast<double>(TruncTo(bruto - parte, -2));
        }
        maior = static_cast<double>(soma);
    }

    bench::BareStatement forma, cliente, produto;
};

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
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
    bench::Soma somaNossa, somaBare;
    try {
        TCustomCadOrcamentosController form;
        form.Abrir();
        TCadOrcamentosItens itens(form);
        TCadOrcamentosTotais totais(form, itens);
        form.SetCodFormaPgto(QStringLiteral("00"));
        using namespace Firebird;
        ThrowStatusWrapper status(fb_get_master_interface()->getStatus());
        Bare bare(database, transaction, &status);
        for (int i = 0; i < kRounds; ++i) {
            Preencher(form);
            form.TipoDesconto = TCustomCadOrcamentosController::TTipoDesconto::Percentual;
            form.DescontoSubtotal = 5;
            form.CalcValorLiquido();
            sides.ours.push_back(bench::TimeMs([&] {
                if (!totais.AplicarDescontoGlobal()) {
                    std::fprintf(stderr, "order-discount: the discount was refused\n");
                    std::exit(1);
                }
            }));
            somaNossa = bench::Soma();
            somaNossa.Numero(totais.CalcMaiorDescontoItens());
            somaNossa.Numero(Centavos(form.GetValorLiquidoBox()));
            double maior = 0, liquido = 0;
            sides.bare.push_back(bench::TimeMs([&] { bare.Aplicar(maior, liquido); }));
            somaBare = bench::Soma();
            somaBare.Numero(maior);
            somaBare.Numero(Centavos(liquido));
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
    if (!bench::ConferirSomas("order-discount", somaNossa.Valor(), somaBare.Valor()))
        return 1;
    std::printf("order-discount: 5 %% over a quote of %d goods among 30,000 orders and 150,000 items\n", kItens);
    bench::PrintSpread("order-discount", sides);
    bench::PrintRatio("order-discount", sides);
    return 0;
}
