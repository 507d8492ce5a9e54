#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <vector>

// The five groups a service order's items are priced in at conclusion, in the order the dialog
// shows them and the conclusion spreads their discounts.
enum class TCategoriaOS { Pecas, OutrosProdutos, Servicos, OutrosServicos, PecasOriginais };
constexpr int kCategoriasOS = 5;

// What an item takes off its category: VR_DESCONTO, or minus it on a surcharge line ("A"), whose
// VR_DESCONTO holds the surcharge.
double VrDescontoConclusao(double vrDesconto, const QString& acrescimoDesconto);

// One item as the conclusion sees it: its product's type and tax legend and its own flags.
struct TItemConclusao {
    double Qtde = 0;
    double ValorUnit = 0;
    double VrDesconto = 0;
    QString TipoProduto;
    QString LegendaAliquota;
    QString ServicoTerc;
    QString LPecaOriginal;
};

// The four boxes of a category, the percentage as shown (5 is 5 %), and the discount it was loaded with.
struct TCategoriaValores {
    double Bruto = 0;
    double Percentual = 0;
    double Valor = 0;
    double SubTotal = 0;
    double ValorCarregado = 0;
};

// One installment of the conclusion.
struct TParcelaOS {
    QDate Data;
    double Valor = 0;
};

// The shop's limits for the discounts a clerk may give.
struct TRegrasDesconto {
    int CodCliente = 0;
    bool TruncarValorItem = false;  // metodo_arred "T"
    double MaiorDescUnit = 0;
    bool DescUnitLiberado = false;  // DARDESCUNIT
    double MaiorDescGlobal = 0;
    bool DescGlobalLiberado = false;  // DARDESCSUBTOTAL
};

// What a rule asks the dialog to do with the focus once it ran.
enum class TFocoRegra { Nenhum, VoltarCaixa, Concluir, Data, Valor, Prazo };

// The pricing of a service order at conclusion, free of widgets: category values and their
// discounts, the general and additional discounts, the totals and the installments. Warnings and
// supervisor questions go through the program's message boxes (the modal seam).
class TCalculoConclusaoOS {
public:
    explicit TCalculoConclusaoOS(const TRegrasDesconto& regras = {});

    const TRegrasDesconto& Regras() const { return regras_; }
    void SetRegras(const TRegrasDesconto& regras) { regras_ = regras; }

    static bool EdicaoComPecasOriginais(int codCliente) { return codCliente == 5 || codCliente == 37; }
    static QString NomeCategoria(TCategoriaOS categoria);
    // The category an item counts in, when loading and when spreading a discount alike.
    static TCategoriaOS CategoriaDoItem(const TItemConclusao& item, int codCliente);
    // Quantity x unit price cut to cents by the shop's method.
    double ValorBrutoItem(double qtde, double valorUnit) const;

    // Every box to 0 and the installments emptied.
    void Limpar();
    // Sums the items into their categories; the stored general discount comes back as it was.
    void Carregar(const std::vector<TItemConclusao>& itens, double percentualGeral, double valorGeral);

    const TCategoriaValores& Categoria(TCategoriaOS categoria) const { return categorias_[Indice(categoria)]; }
    double SomaBruto() const;
    double SomaDesc() const;
    double SomaSubTotais() const;
    double SomaPercentuais() const;
    double ValorGeral() const { return valorGeral_; }
    double PercentualGeral() const { return percentualGeral_; }
    double Adicional() const { return adicional_; }
    double TotalGeral() const;
    double Entrada() const { return entrada_; }
    void SetEntrada(double valor) { entrada_ = valor; }
    void SetPercentualGeral(double percentual) { percentualGeral_ = percentual; }

    // The category rules on leaving its percentage or its value box; the entry value is what the
    // box held when it got the focus.
    TFocoRegra SairPercentual(TCategoriaOS categoria, double percentual, double percentualEntrada);
    TFocoRegra SairValor(TCategoriaOS categoria, double valor, double valorEntrada);
    // A category whose gross is 0 gives no discount.
    void SairBruto(TCategoriaOS categoria);
    TFocoRegra SairValorGeral(double valor);
    TFocoRegra SairPercentualGeral(double percentual);
    TFocoRegra SairAdicional(double adicional);
    // Another payment form: every category discount back to 0.
    void TrocarFormaPgto();
    void LimparDescontoGeral();

    // Installments.
    const std::vector<TParcelaOS>& Parcelas() const { return parcelas_; }
    void SetParcelas(std::vector<TParcelaOS> parcelas);
    double TotalParcelado() const;
    // "+" of the installments panel; formaPgto is the selected code (0 cash).
    TFocoRegra AdicionarParcela(int formaPgto, const QDate& data, double valor, bool calcularJuros,
                                const QDate& hoje);
    void LimparParcelas();
    void GerarParcelas();
    bool ParcelasCorretas() const;

private:
    static int Indice(TCategoriaOS categoria) { return static_cast<int>(categoria); }
    TCategoriaValores& Cat(TCategoriaOS categoria) { return categorias_[Indice(categoria)]; }
    void Recalcular(TCategoriaOS categoria);
    void ZerarCategorias();
    bool AcimaDoMaximo(double percentual) const;
    bool AcimaDoMaximoGlobal(double percentual) const;
    bool PedeSupervisor(TCategoriaOS categoria);

    TRegrasDesconto regras_;
    std::array<TCategoriaValores, kCategoriasOS> categorias_{};
    double valorGeral_ = 0;
    double percentualGeral_ = 0;
    double adicional_ = 0;
    double entrada_ = 0;
    std::vector<TParcelaOS> parcelas_;

public:
    // The supervisor who authorized an oversized category discount (empty when none or the user is one).
    QString SupervisorDescUnit;
};
