#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

#include "products/precos/uTabelaPrecos.h"

class TContas;
class TCustomCadOrcamentosController;
class TDataSet;
class TIBSQL;
class TField;
class TProdutos;

// The entry line of one item as the clerk fills it.
struct TLinhaItem {
    QString Codigo;
    QString Descricao;
    QString Unidade;
    double Qtde = 1;
    double PrecoUnit = 0;
    double Desconto = 0;
    QString Tecnico;
    QString NomeTecnico;
    QString DescricaoComplementar;
    bool ServTerceiros = false;
    bool PecaOriginal = false;
    // "Serv. Terc." is for services, "Peça Orig.?" for goods sold under stock control; with no
    // product on the line neither is open.
    bool ServTerceirosHabilitado = false;
    bool PecaOriginalHabilitada = false;
    bool DescricaoComplementarVisivel = false;
    bool DescricaoEditavel = false;
    // The product is sold in fractions: the quantity takes decimals.
    bool QtdeFracionada = false;
    // Stock boxes: available and reserved in the station's sector, current and reserved in total.
    double EstoqueDisponivel = 0;
    double EstoqueReservado = 0;
    double EstoqueAtual = 0;
    double EstoqueReservadoTotal = 0;
};

// The item entry of the quote and service-order form without its widgets: finding the product
// of the code typed, the checks and authorizations of a line, launching it into Items, deleting
// and cancelling items, and saving and loading templates of items. The window copies its boxes
// into Linha before calling and shows Linha afterwards.
class TCadOrcamentosItens {
public:
    explicit TCadOrcamentosItens(TCustomCadOrcamentosController& form);
    virtual ~TCadOrcamentosItens();
    TCadOrcamentosItens(const TCadOrcamentosItens&) = delete;
    TCadOrcamentosItens& operator=(const TCadOrcamentosItens&) = delete;

    TLinhaItem Linha;
    bool TipoItemServico = false;
    bool CarregarFotos = true;
    ITabelaPrecosPtr TabelaPrecos;
    TProdutos& Produtos() { return *produtos_; }
    // A product is on the entry line (its price table was read).
    bool ProdutoCarregado() const { return TabelaPrecos != nullptr; }

    // What the window does for the rules; every member may stay empty.
    std::function<void()> FocarCodigo;
    std::function<void()> FocarQuantidade;
    std::function<void()> FocarPreco;
    std::function<void()> FocarTecnico;
    std::function<void()> FocarPlaca;
    // In the reference mode, whether the first product of the found product's reference is taken
    // instead ("Referência Mãe"); unset, the reference typed is always looked up that way.
    std::function<bool()> PerguntarReferenciaMae;
    // A line of text asked of the clerk (caption, prompt, value); false on cancel.
    std::function<bool(const QString&, const QString&, QString&)> PedirTexto;

    // Leaving the code box: the product of the code typed fills the line.
    void CodigoProdutoSaida();
    // The product search; on OK the line takes the product chosen.
    bool PesquisarProduto();

    // The largest discount percentage of a product for the payment form chosen and the client; 0
    // when no limit is set anywhere (any discount then needs the supervisor).
    virtual double GetDescontoMaximo(const QString& produtoCodigo, bool abrirProduto, double qtde);
    // A pass over every row begins (AlterandoItens set): the payment form and the client are read
    // once more, then kept for the pass.
    void NovoPasso() { passo_.Valido = false; }
    virtual bool IsItemCoringa();
    virtual void ClearItemEntry();
    // Raises the sentence of the first check the line fails.
    virtual void CheckItem(TProdutos& produtos);
    // Service orders: the stock test of the line; false keeps the row unposted.
    virtual bool CheckEstoqueItem(bool& qtdeInalterada);
    // Service orders: a purchase request for a product short of stock (nothing here).
    virtual void OfferSolicitacaoCompra(TProdutos& produtos, double qtde);

    // F3 in the quantity or discount box: the wholesale quantity and the maximum discount for the
    // quantity typed; empty while no product is on the line.
    QString TextoDescontoMaximo();

    // Alt+D: the complementary description is shown for a service and hidden otherwise.
    void ExibirDescrComplementar();

    // Leaving the discount, the price and the technician boxes.
    void DescontoSaida();
    void PrecoUnitSaida();
    void TecServicoSaida();

    // "Lançar": the line becomes a row of Items; false when a check or an authorization stopped it.
    bool Lancar();

    // "Cancelar Item" and "Cancelar Item Sem Conferência"; false when the clerk gave up.
    bool CancelarItem(bool semConferencia);

    // "Salvar Como...": the items of the order become a new template; its id, 0 when nothing was saved.
    int SalvarComo();
    // "Carregar...": the products of a template chosen are launched; false when nothing was chosen.
    bool Carregar();

    // The maximum discount a row was given when its discount was set, kept per item number.
    bool DescontoMaxDoItem(int itemId, const QString& produto, double& maximo) const;
    void GuardarDescontoMax(int itemId, const QString& produto, double maximo);

    // The discount amount of the current row of any item data set: the surcharge calculator for a
    // surcharge ("A"), the discount calculator otherwise.
    static double CalcVrDesconto(TDataSet& itens);

protected:
    TCustomCadOrcamentosController& form_;

private:
    int Edicao() const;
    bool ModoOrcamento() const;
    bool Supervisor() const;
    bool TemDireito(const QString& codigo, int mascara) const;
    void Focar(const std::function<void()>& foco);
    void PrepararItems(TDataSet& items);
    void ItemsNewRecord(TDataSet& items);
    void ItemsBeforeInsert(TDataSet& items);
    void ItemsBeforeEdit(TDataSet& items);
    void ItemsBeforeDelete(TDataSet& items);
    void ItemsBeforePost(TDataSet& items);
    void ItemsDepoisDeGravar();
    void ItemValorChange(TField& field);
    void ItemMecanicoChange(TField& field);
    void ItemStatusChange(TField& field);
    // The price of the product on the line, back from the table.
    void RestaurarPrecoVenda();
    bool CreditoPermite(double valorAnteriorLinha, bool tinhaLinha);

    struct TMaximo {
        QString Produto;
        double Valor = 0;
    };
    std::unique_ptr<TProdutos> produtos_;
    // The maximum discount look-ups, prepared once, and the module of the credit test.
    std::unique_ptr<TIBSQL> consultaProduto_;
    std::unique_ptr<TIBSQL> consultaClasse_;
    std::unique_ptr<TIBSQL> consultaCliente_;
    std::unique_ptr<TContas> contas_;
    QHash<int, TMaximo> maximos_;
    // What a pass over every row reads once: the payment form's terms and the client's table.
    struct TPasso {
        bool Valido = false;
        QString Forma;
        QString Cliente;
        bool AVista = false;
        double MaximoForma = 0;
        QString LetraCliente;
    } passo_;
    bool qtdeZeroExclui_ = false;
    // The code of the line is the product's own (a template), not what the station reads.
    bool codigoInterno_ = false;
};
