#pragma once

#include <QHash>
#include <QString>
#include <array>

#include "orders/conclusao/CalculoConclusaoOS.h"
#include "orders/conclusao/ConclusaoOS.h"
#include "shell/controls/fmDlgGeneric.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QTableWidget;
class QWidget;
class TkwButton;
class TkwEdit;

// "Concluir Ordem de Serviços": loads an open service order by number, prices it for the last
// time (category discounts, general and additional discounts, payment form, installments) and
// concludes it or only saves these values. The rules live in TCalculoConclusaoOS and the writing
// in TConclusaoOS; the dialog moves values between them and its boxes.
class TfrmMovOS : public TfrmDlgGeneric {
    Q_OBJECT
public:
    explicit TfrmMovOS(QWidget* parent = nullptr);
    ~TfrmMovOS() override;

    // Loads the order whose number is in edtPedido.
    void edtPedidoExit();
    void ConcluirOS(bool concluir);
    void btnImprimirClick();

    const TCalculoConclusaoOS& Calculo() const { return calculo_; }
    int PedidoId() const { return pedidoId_; }
    int FormaPgtoSelecionada() const;

    struct TLinhaCategoria {
        QLabel* Rotulo = nullptr;
        TkwEdit* Bruto = nullptr;
        TkwEdit* Percentual = nullptr;
        TkwEdit* Valor = nullptr;
        TkwEdit* SubTotal = nullptr;
    };
    std::array<TLinhaCategoria, kCategoriasOS> Linhas;

    TkwEdit* edtPedido = nullptr;
    TkwButton* spdFindPedido = nullptr;
    QPlainTextEdit* memDadosPedido = nullptr;
    TkwEdit* edtSomaVrBruto = nullptr;
    TkwEdit* edtSomaDesc = nullptr;
    TkwEdit* edtSomaSubTotais = nullptr;
    TkwEdit* edtSomaDescPercentual = nullptr;
    TkwEdit* edtVrDescGeral = nullptr;
    TkwEdit* edtPercDescGeral = nullptr;
    TkwEdit* edtVrDescAdicional = nullptr;
    TkwEdit* edtTotalGeral = nullptr;
    TkwEdit* edtVrEntrada = nullptr;
    QDateEdit* edtConclusao = nullptr;
    QComboBox* cboFormasPgto = nullptr;
    QWidget* pnlCheques = nullptr;
    QTableWidget* grdCheques = nullptr;
    QComboBox* cboBancos = nullptr;  // shown only
    QDateEdit* edtDataCheque = nullptr;
    TkwEdit* edtValorCheque = nullptr;
    TkwEdit* edtPrazo = nullptr;
    TkwEdit* edtParcelado = nullptr;
    QRadioButton* rbLancarCheques = nullptr;
    QRadioButton* rbCalcularJuros = nullptr;
    TkwButton* btnAdicionarChq = nullptr;
    TkwButton* btnLimparCheques = nullptr;
    TkwButton* btnGerarParcelas = nullptr;
    TkwButton* btnAprovar = nullptr;
    TkwButton* btnSalvar = nullptr;
    TkwButton* btnImprimir = nullptr;
    TkwButton* btnFechar = nullptr;
    QAction* actHabilitaDescAdicional = nullptr;

    // What the additional-discount authorization returned (empty when a logged-on supervisor gave it).
    QString SupervisorAdicional() const { return supervisorAdicional_; }
    void HabilitarDescAdicional();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CriarControles();
    TkwEdit* CaixaValor(const char* nome, bool somenteLeitura);
    TkwEdit* CaixaPercentual(const char* nome);
    void LigarCategoria(TCategoriaOS categoria);
    void CarregarFormasPgto();
    void CarregarBancos();
    bool FormaAVista(int codigo) const;
    void Travar(bool travar);
    void TravarCaixa(QWidget* caixa, bool travar);
    void Mostrar();
    void MostrarParcelas();
    void PreencherMemo();
    void Focar(TFocoRegra foco, QWidget* caixa);
    void AtualizarPainelCheques();
    void Esvaziar();
    void BuscarPedido();

    TCalculoConclusaoOS calculo_;
    int pedidoId_ = 0;
    QString status_;
    QString placa_;
    QHash<int, bool> formasAVista_;
    QString supervisorAdicional_;
    std::array<double, kCategoriasOS> percentualEntrada_{};
    std::array<double, kCategoriasOS> valorEntrada_{};
    bool mostrando_ = false;
};
