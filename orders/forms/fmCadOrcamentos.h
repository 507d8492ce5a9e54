#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "orders/forms/fmCustomCadOrcamentos.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QPlainTextEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class TkwDBGrid;
class TkwDbValueCombobox;
class TkwEdit;
class TDataSource;
class TCadOSController;
class TCadOrcamentosItens;
class TCadOrcamentosTotais;
class TfmeProductThumbnailsView;
class TfrmDlgStatus;

// "Lançamento de Orçamentos": the quote form of the standard edition. The tool bar, the header
// boxes, the item grid with its entry line and the foot over the controller.
class TfrmCadOrcamentos : public TfrmCustomCadOrcamentos {
    Q_OBJECT
public:
    explicit TfrmCadOrcamentos(QWidget* parent = nullptr);
    ~TfrmCadOrcamentos() override;

    QToolBar* ToolBar1 = nullptr;
    QAction* actNovo;
    QAction* actSalvar;
    QAction* actCancelar;
    QAction* actAprovar;
    QAction* actSendEmail;
    QAction* actInformacoes;
    QAction* actFecha;
    QAction* actChkFinanc;
    QAction* actCliente;
    QAction* actSitCliente;
    QAction* actCalculadora;
    // "CheckList" (hidden in the standard edition) and its menu.
    QToolButton* tbCheckList;
    QAction* actCheckList;
    QAction* mnuAuto;
    QAction* mnuMoto;
    QAction* actRomaneio;
    QToolButton* tbImprimir;
    QToolButton* tbRomSeparacao;
    QLabel* pnlTitulo;

    TkwEdit* dbeSituacao;
    TkwEdit* dbeVendedor;
    TkwEdit* dbeCliente;
    // Typed by the clerk in editions 31 and 38; elsewhere the registered client's name.
    TkwEdit* dbeNomeCliente;
    TkwEdit* edtPlaca;
    TkwEdit* dbeCodMecanico;
    // The active technicians of the company as "code - name"; choosing one writes its code.
    TkwDbValueCombobox* dlcbMecanico;
    TkwEdit* dbeOdometro;
    TkwEdit* dbeContato;
    TkwEdit* dbeObservacao;
    QPlainTextEdit* memObsMecanico;
    TkwEdit* dbeLocal;
    TkwEdit* dbeDocumento;
    TkwEdit* dbeQtdeTanque;
    TkwEdit* dbeDataPrevisao;
    TkwEdit* dbeDataAceite;
    TkwEdit* edtDataConclusao;
    // The order's state, in its colour.
    TkwEdit* edtStatus;
    QComboBox* cboFormasPgto;
    // The header look-ups beside their boxes.
    QToolButton* spdFindCliente;
    QToolButton* spdFindVendedor;
    QToolButton* spdFindSituacoes;
    QToolButton* spdFindPlaca;
    QToolButton* spdFindMecanico;
    // The product search beside the code box (also F3 in it).
    QToolButton* spdFindProduto;
    // The vehicle of the order's plate: type, model, fuel, year and chassis.
    QPlainTextEdit* memCaractVeiculo;
    TkwDBGrid* dbgItems;
    QLabel* lblCodigoProduto;
    TkwEdit* edtCodProduto;
    TkwEdit* edtDescricao;
    TkwEdit* edtUnidade;
    TkwEdit* edtQtde;
    TkwEdit* edtDesconto;
    TkwEdit* edtValorUnit;
    // The item's technician, with his short name beside the box.
    TkwEdit* edtTecServico;
    QToolButton* spdFindTecnico;
    QLabel* lblTecServico;
    // Appended to a service's description; shown under the description by Alt+D.
    QWidget* pnlDescricaoComplementar;
    QLabel* lblDescricaoComplementar;
    TkwEdit* edtDescricaoComplementar;
    QCheckBox* ckbServTerceiros;
    QCheckBox* chkPecaOrig;
    QPushButton* btnLancar;
    // The order's items kept as a template, and a kept template launched (F4 in the code box).
    QPushButton* btnSalvarComo;
    QPushButton* btnCarregar;
    // Stock of the line's product: available and reserved in the sector, current and reserved in total.
    QLabel* lblQtdeSetor;
    TkwEdit* edtEstDisponivel;
    TkwEdit* edtEstReservado;
    QLabel* lblQtdeTotal;
    TkwEdit* edtEstAtual;
    TkwEdit* edtEstReservadoTotal;
    QAction* actLancarItem;
    QAction* actExibirDescrComplementar;
    // The grid's current item cancelled (Ctrl+I), or without the goods check.
    QAction* actCancelarItem = nullptr;
    QAction* actCancelarItemSemConferencia = nullptr;

    // The foot: totals of every item row and the order-wide discount.
    QLabel* lblQtdeItens;
    TkwEdit* edtValorPedido;
    TkwEdit* edtDescontoItems;
    QComboBox* cboTipoDesconto;
    TkwEdit* edtDescontoSubtotal;
    TkwEdit* edtValorLiquido;
    TkwEdit* edtVrServicos;
    QAction* actHabilitaDesconto;
    QAction* actDescontoPerc;
    QAction* actMudarValorLiq;
    // The photos of the entry line's product, or of the grid's item while the grid has the focus.
    TfmeProductThumbnailsView* fmeThumbnails;

    void Novo();
    void Salvar();
    // The entry line: the boxes go to the item entry, which launches the line into the grid.
    virtual void LancarItem();
    // Leaving the code box: the product of the code typed fills the entry line.
    virtual void edtCodigoProdutoExit();
    // Alt+D: the complementary description of a service, shown and focused (hidden otherwise).
    void ExibirDescrComplementar();
    void CancelarItem(bool semConferencia);
    void SalvarComo();
    void CarregarModelo();
    // The technician search: the code chosen goes into the item's technician box.
    void spdFindTecnicoClick();
    // The product search: the product chosen goes onto the entry line as if its code were typed.
    void spdFindProdutoClick();
    // Leaving the client box, once the code typed is in the order: the client's rules.
    virtual void dbeClienteExit();
    // Leaving the client's name where the clerk types it: a name is required.
    void dbeNomeClienteExit();
    // Leaving the plate box, once the plate typed is in the order: the plate's rules.
    virtual void edtPlacaExit();
    TCadOrcamentosItens& Itens() { return *itens_; }
    TCadOrcamentosTotais& Totais() { return *totais_; }
    // The foot shows the controller's totals and order discount.
    void MostrarTotais();
    // The client's code changed: its name and phone.
    void ClienteAlterado();
    // The order shown or its plate changed: the vehicle's memo; a plate changed brings its owner
    // as the client.
    void VeiculoAlterado(bool placaAlterada);
    // "Visualizar Fotos" of the grid's item or of the entry line's product.
    void VisualizarFotos();
    // A box bound to a field of `source`; a read-only box takes no focus.
    static TkwEdit* Campo(QWidget* parent, const QString& nome, TDataSource* source, const QString& campo,
                          bool somenteLeitura = false);
    // "Cliente": the client register, on the order's client.
    void AbrirCadastroCliente();
    // "Sit. Cliente": the restrictions of a CPF.
    void SituacaoCPF();
    // The check-list of the car or of the motorcycle on the order.
    void CheckList(bool moto);
    // F3 in the number box: the search of the window's orders; the number chosen goes into the box.
    void BuscarNumero();
    // The header look-ups: the code chosen goes into its field as if typed, so the box's rules run.
    void spdFindClienteClick();
    void spdFindVendedorClick();
    void spdFindSituacoesClick();
    void spdFindPlacaClick();
    void spdFindMecanicoClick();

protected:
    explicit TfrmCadOrcamentos(std::unique_ptr<TCustomCadOrcamentosController> controller, QWidget* parent);
    void PedidoGravado(int numero) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The window's keys before its boxes': its own actions' keys (before the main menu's), F3 in
    // a box with a search, Enter on the entry line and Enter or Tab in the number box; the rest
    // as in every form (Enter as Tab).
    bool FormKeyDown(QKeyEvent& event) override;
    void FormClose() override;
    // The order loaded by its number: the header shown, the entry line cleared, typing in the
    // situation.
    void PedidoCarregado() override;
    // A plate typed: false refuses it (already told); a plate registered on the spot may replace it.
    virtual bool PlacaAceita(QString& placa);
    void MostrarPedido();
    // The state text in the colour of the order's state.
    void PintarStatus();
    void AtualizarAcoes();
    // What every service-order form shows and does differently from a quote form: its captions,
    // colour and the separation slip; the temporary plate refused unless the edition accepts it.
    void MontarOS(bool recusarPlacaTemporaria);
    // Loads a service order by number, or warns that there is none.
    bool CarregarOS(int numero);
    // The entry line's boxes into the item entry's line, and back.
    void CopiarParaLinha();
    void MostrarLinha();
    void LimparLinha();
    // Runs one rule of the item entry over the boxes; a focus change inside it leaves no box.
    void NaLinha(const std::function<void()>& regra);

private:
    void Montar();
    QLayout* MontarEntrada();
    // The item grid: its columns as the shop keys its products, the first one fixed.
    void MontarGrade();
    void MostrarDescontoMaximo();
    // The window's action of a key (a window shortcut), if any.
    QAction* AcaoDaTecla(const QKeyEvent& event) const;
    // F3 in `campo`: its search; false when the box has none.
    bool PesquisarNoCampo(QWidget* campo);
    // Enter on the entry line: the price and the technician launch the line (a service without
    // technician goes to the technician first), "Lançar" launches; false elsewhere.
    bool EnterNaLinha(QWidget* campo);
    // The number typed is an order to load: not the order shown, or (`recarregar`) the order shown
    // without changes.
    bool NumeroPorCarregar(bool recarregar);
    // The order shown has changes not saved (lines included).
    bool AlteracoesPendentes();
    QLayout* MontarRodape();
    // The calculator of the station's settings, at the end of the tool bar.
    void MontarFerramentas();
    // The header boxes' rules and the check-list menu.
    void MontarRegrasCabecalho();
    // The technician-of-inspection list bound to MECANICO_ID.
    TkwDbValueCombobox* MontarListaTecnicos();
    // A "..." button of the header running `clique`.
    QToolButton* BotaoPesquisaCabecalho(const char* nome, void (TfrmCadOrcamentos::*clique)());
    // The text into a header field as typed, the order put into edit first.
    void EscreverCabecalho(const QString& campo, const QString& texto);
    // The name shown beside a code typed in the header; an unknown code raises.
    void DescreverCabecalho(const QString& campo);
    TfmeProductThumbnailsView* MontarFotos();
    QString CodigoFotos();
    // The strip loads the photos of the product now current (nothing when it did not change).
    void AtualizarFotos();
    void AbrirFoto(int posicao);
    void LimparCacheFotos();
    // The kind list and the order discount box closed (dark) or open for typing.
    void BloquearDescontoGlobal();
    void HabilitarDescontoGlobal();
    void DescontoSubtotalSaida();
    void FormaPgtoEscolhida(int indice);
    // Runs one rule of the foot; a focus change or message inside it leaves no box again.
    void NoRodape(const std::function<void()>& regra);

    std::unique_ptr<TCadOrcamentosItens> itens_;
    std::unique_ptr<TCadOrcamentosTotais> totais_;
    bool noRodape_ = false;
    QString comandoCalculadora_;
    QString codigoFotos_;
    bool naLinha_ = false;
    // Shown once already: maximised, typing in the number box.
    bool mostrada_ = false;
    // The please-wait window of the header's checks.
    TfrmDlgStatus* aguarde_ = nullptr;
    // A service order refuses the quotes' temporary vehicle, unless its edition takes it.
    bool recusarPlacaTemporaria_ = false;
};

// "Ordens de Serviços": the service-order form of the standard edition.
class TfrmCadOS : public TfrmCadOrcamentos {
    Q_OBJECT
public:
    explicit TfrmCadOS(QWidget* parent = nullptr);
    TCadOSController& OS();

protected:
    bool CarregarPorNumero(int numero) override;
};

// Registers both forms with the main window's registry.
void RegisterCadOrcamentos();
