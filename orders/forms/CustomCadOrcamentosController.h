#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataLink.h"
#include "platform/data/DataSetProvider.h"
#include "platform/data/IBQuery.h"

class Exception;
class IService;
class IWmsConferenciaMercadoriasServicos;
class TCadOrcamentosCabecalho;
class TCadOrcamentosHistorico;
class TBaseProdutos;
class TClientes;
class TFormasPgto;
class TIBDatabase;
class TIBTransaction;

// A reason given for deleting an item of a service order, kept for the journal of the deletion.
struct TMotivosExclusao {
    int ItemId = 0;
    QString Motivo;
};

// One entry of a list box of the form: the text shown and the number kept with it.
struct TItemLista {
    int Codigo = 0;
    QString Descricao;
};

// What the controller asks of the window that shows it; every member may stay empty (tests, a
// controller working alone).
struct TCadOrcamentosTela {
    // The order was saved and the form emptied: hide the header, clear the item entry, show the
    // number in the number box and give it the focus.
    std::function<void(int numero)> PedidoGravado;
    // A status window for the warehouse exchanges: open with a text, further texts, close.
    std::function<void(const QString&)> StatusAbrir;
    std::function<void(const QString&)> StatusTexto;
    std::function<void()> StatusFechar;
    // The whole order was deleted: hide the header, clear the item entry, enable the number box.
    std::function<void()> PedidoExcluido;
    // Prints the separation slip of the items added since the last slip.
    std::function<void()> ImprimirRomaneioParcial;
    // The header panel shows an order (empty: while the header holds a record).
    std::function<bool()> CabecalhoVisivel;
    // The receptionist box takes the focus.
    std::function<void()> FocarRecepcionista;
    // "Cancelar" undid the record: enable and empty the number box, hide the header.
    std::function<void()> PedidoCancelado;
    // A please-wait window while a check runs: shown with its text, closed.
    std::function<void(const QString&)> AguardeAbrir;
    std::function<void()> AguardeFechar;
};

// The quote and service-order document without its widgets: the header Pedido with its items and
// vehicle check-list nested inside, read and written through one provider on the shared
// connection; the numbering, the save with everything it journals and queues, the warehouse
// exchanges, the totals of the foot and the order data of IService over the live rows.
//
// The variants (the service-order form, the customer editions) derive from it and replace the
// virtual operations below, which the base calls in a fixed order: a save runs CheckBeforeSave,
// BeforeSave, SavePedido (which runs AfterSave inside its transaction) and FinishSave.
class TCustomCadOrcamentosController {
public:
    TCustomCadOrcamentosController();
    virtual ~TCustomCadOrcamentosController();
    TCustomCadOrcamentosController(const TCustomCadOrcamentosController&) = delete;
    TCustomCadOrcamentosController& operator=(const TCustomCadOrcamentosController&) = delete;

    // Builds the data sets on the shared connection, fills the lists and opens Pedido empty.
    // Called once, after construction, so that a variant's kind and hooks take part.
    void Abrir();

    // --- the document
    TIBQuery qryOrcamentos;
    TIBQuery qryOrcamentos_Items;
    TIBQuery qryCheck_List;
    TDataSetProvider dspDados;
    TClientDataSet Pedido;
    TClientDataSet Items;
    TClientDataSet Check_List;
    TDataSource DSPedidos;
    TDataSource DSItens;
    TDataSource DSCheck_List;

    // --- state kept for the save
    bool ModoOrcamento = true;
    QVariant NovoPedidoId;
    bool JaSalvou = false;
    bool RegistroNovo = false;
    bool BloqueadoNoWms = false;
    bool Gravado = true;
    // A save is running (the plate rules keep quiet); "Cancelar" is undoing the record.
    bool Salvando = false;
    bool Cancelando = false;
    // The header may be viewed, not changed.
    bool PedidoSomenteLeitura = false;
    std::vector<TMotivosExclusao> MotivosExclusao;

    // The kind of order the header query reads: "X" quotes, "R" service orders.
    virtual QString GetTipoPedido() const { return QStringLiteral("X"); }
    // The header query's texts of the order states ("when 'A' then 'Pendente'"...), fixed texts of
    // the form, never a typed value.
    virtual QStringList GetTextosStatus() const;

    // Loads the order of that number (the highest id when several share it) with its stored order
    // discount in the foot; false when none. Every window loads an order through it.
    bool CarregarPedido(int numero);
    // A new order with its defaults.
    void Novo();
    // The whole save in its fixed order; false when the apply was refused (already shown). Editions
    // with a save sequence of their own replace it.
    virtual bool Salvar();
    // Deletes the order shown with every item, after a supervisor's consent and the questions;
    // false when nothing was deleted.
    bool ExcluirPedido();

    void SetMotivoExclusao(int itemId, const QString& motivo);
    QString GetMotivoExclusao(int itemId) const;
    int GetProximoItemId();

    // The item's net value on any data set holding an item row.
    static double CalcTotalItem(TDataSet& itens);
    // The item's gross value: quantity x unit price cut to cents under the rounding method "T",
    // rounded half to even under any other (the order's one gross rule, CalcValorBruto).
    static double CalcValorBrutoItem(TDataSet& itens);

    // --- the foot: totals over every item row, and the order-wide discount
    enum class TTipoDesconto { Percentual = 0, Valor = 1 };
    TTipoDesconto TipoDesconto = TTipoDesconto::Valor;
    double DescontoSubtotal = 0;  // the order discount box
    bool AlterandoItens = false;
    void AtualizarTotais();
    double CalcValorLiquido();
    int GetQtdeItens();
    // The item count of the last refresh, without moving the rows.
    int QtdeItensAtual() const { return qtdeItens_; }
    // Item rows in that state; the grid's row stays where it was.
    int ContarItens(const QString& status);
    double GetValorBruto() const { return valorBruto_; }
    // A gross value typed over the items' sum, where the edition lets the clerk type it; the save
    // stores it, and the next sum of the items replaces it.
    void SetValorBruto(double valor) { valorBruto_ = valor; }
    double GetValorDescontoItens() const { return valorDescontoItens_; }
    double GetValorServicos() const { return valorServicos_; }
    double GetSubtotal() const { return subtotal_; }
    double GetValorLiquidoBox() const { return valorLiquido_; }
    double GetValorDesconto() const;
    double GetPercentualDesconto();
    // The rows an order discount is given on: regular items ("E") that are no surcharge, the
    // services left out in the editions whose services take no order discount.
    bool RecebeDescontoPedido(int row) const;
    static bool EdicaoSemDescontoServicos();

    // --- the payment-form list and the technicians of inspection
    std::vector<TItemLista> FormasPgto;
    int FormaPgtoIndex = -1;
    QString GetCodFormaPgto() const;
    void SetCodFormaPgto(const QString& codigo);
    // The payment-forms module on the chosen entry (leaving the list box).
    void AbrirFormaPgto();
    std::vector<TItemLista> TecnicosVistoria;
    TFormasPgto& FormasPgtoModulo() { return *formasPgto_; }
    TClientes& Clientes() { return *clientes_; }

    // The order data over the live rows; the controller owns it and it never owns the controller.
    IService& Service();

    // --- the warehouse (service orders with the goods check)
    bool TemPedidoWms(int pedidoId);
    void EnviarConferenciaWms(int pedidoId);
    void BloquearConferenciaWms(int pedidoId);
    void DesbloquearConferenciaWms(int pedidoId);
    bool PrecisaImprimirRomaneio(int pedidoId);

    TCadOrcamentosTela Tela;

    // --- the operations the variants replace, in the order the variants know them
    virtual void MarkImpresso(int pedidoId);
    virtual int GetNextNumero();
    virtual void PostItems();
    virtual void CheckBeforeSave();
    virtual void CheckPlacaData();
    virtual void CheckVeiculo();
    virtual void CheckTecnicoVistoria();
    virtual void CheckRecepcionista();
    virtual void CheckItems();
    virtual void CheckClienteRestricoes();
    virtual void BeforeSave() {}
    virtual bool SavePedido();
    virtual void AfterSave() {}
    virtual void FinishSave();
    virtual QString GetTitulo() const { return QStringLiteral("ORÇAMENTO"); }

    // --- the tool bar (each shows its own refusals)
    // "Imprimir OS": the document of the order shown, then marked printed.
    virtual void ImprimirOS();
    // "Imprimir OS Técnica" on pages or on the roll.
    void ImprimirOSTecnica(bool bobina);
    // "Email": the stored order as PDF to the client.
    void EnviarEmail();
    // "Informações" of the order shown.
    void Informacoes();
    // "Chk. Financ.": the open titles of the order's client.
    void ChecarFinanceiro();
    // "Cancelar": undoes the record after the question; false when the clerk said No.
    bool CancelarPedido();
    // "Aprovar(F5)" with the number box's text; the service-order forms conclude instead.
    virtual void Aprovar(const QString& numeroDigitado);
    // A service-order item leaving its product short of stock: offers a purchase request.
    virtual void OfferSolicitacaoCompra(TBaseProdutos& produtos, double qtde);
    // The print of the order's document through the quote or service-order factory.
    virtual void Imprimir();
    // The separation slip of all items, or of those added since the last slip.
    virtual void ImprimirRomaneioSeparacao(bool completo);

    // The defaults of a new order; the service-order variants run it and then switch the mode.
    virtual void PedidoNewRecord(TDataSet& dataSet);
    // Service orders: the stock test of the item being launched on `produtos`; quotes test nothing.
    virtual bool CheckEstoqueItem(TBaseProdutos& produtos, bool qtdeInalterada);

    // Every post of the header: a read-only, cancelled, settled or billed order is refused.
    void PedidoBeforePost(TDataSet& dataSet);
    // The header is being edited or holds changes not yet applied.
    bool TemAlteracoes();
    // The header panel shows an order.
    bool CabecalhoAberto() const;
    // The header rules (client situation, restrictions, plate) of this form.
    TCadOrcamentosCabecalho& Cabecalho();

protected:
    TIBDatabase* Database() const;
    TIBTransaction* Transaction() const;
    // Every row the provider is about to store; variants add to it after running it.
    virtual void dspDadosBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind);
    // The steps after a committed save: the goods check of a service order on the warehouse
    // server, then the form emptied with the stored number shown.
    void EnviarWmsAposGravar(int pedidoId);
    void LimparAposGravar(int numero);
    // The store of an edition's own save, which runs none of the checks and questions of Salvar:
    // SavePedido, then the warehouse send after the commit and the form emptied. False when the
    // apply was refused.
    bool GravarSemChecagens();

private:
    friend class TCadOrcamentosHistorico;

    // An order without the client's phone is saved only when the clerk says so.
    bool ConfirmarTelefone();

    void PrepararConsultas();
    void DefinirCampos();
    void PedidoAfterOpen(TDataSet& dataSet);
    void ItemsAfterOpen(TDataSet& dataSet);
    void Check_ListNewRecord(TDataSet& dataSet);
    void PedidoReconcileError(TClientDataSet& dataSet, const Exception& error, TUpdateKind kind,
                              TReconcileAction& action);
    void dspDadosOnUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind);
    void dspDadosAfterUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind);
    void dspDadosGetTableName(TDataSet& source, QString& tableName);
    void CarregarListas();
    void EsvaziarPedido();
    // One warehouse exchange in a session of its own; false when it failed (already logged).
    bool TrocaWms(const QString& mensagem, const std::function<void(IWmsConferenciaMercadoriasServicos&)>& troca,
                  bool mensagemConferencia);

    TDataSource dsQryOrcamentos_;  // the header query, master of the detail queries
    std::unique_ptr<TCadOrcamentosHistorico> historico_;
    std::unique_ptr<TCadOrcamentosCabecalho> cabecalho_;
    std::unique_ptr<TFormasPgto> formasPgto_;
    std::unique_ptr<TClientes> clientes_;
    std::unique_ptr<IService> service_;
    bool aberto_ = false;

    // The net value once every row that takes the order discount holds that percentage.
    double LiquidoComPercentual(double percentual) const;

    double valorBruto_ = 0;
    double valorDescontoItens_ = 0;
    double valorServicos_ = 0;
    double subtotal_ = 0;
    double valorLiquido_ = 0;
    int qtdeItens_ = 0;
};
