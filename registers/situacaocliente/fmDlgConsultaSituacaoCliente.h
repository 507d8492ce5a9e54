#pragma once

#include <QDate>
#include <functional>
#include <map>
#include <memory>

#include "registers/situacaocliente/dmSituacaoCliente.h"
#include "shell/controls/fmDlgGeneric.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTabWidget;
class TkwButton;
class TSearchGrid;
class QChartView;
class QBarSet;

// "Consulta Situação do Cliente": how one client stands with the shop, on six pages (financial
// situation, products bought, purchases by payment form, pending orders, notes and purchase
// summary), with the client's data in the header. It only reads.
class TfrmDlgConsultaSituacaoCliente : public TfrmDlgGeneric {
    Q_OBJECT
public:
    explicit TfrmDlgConsultaSituacaoCliente(int codCliente, QWidget* parent = nullptr);
    ~TfrmDlgConsultaSituacaoCliente() override;

    // Builds the dialog for the client, loads it, shows it modally and frees it.
    static void Execute(int codCliente);
    // What "&Imprimir" runs with the client code: the situation report (set at start-up).
    static inline std::function<void(int codCliente)> ImprimirSituacao;

    // Reads every page for the client.
    void Carregar();

    int CodCliente() const { return codCliente_; }
    TdmSituacaoCliente& Dados() { return *dados_; }

    enum TPagina { pgFinanceiro, pgProdutos, pgComprasPgto, pgPedidos, pgObservacoes, pgResumo };
    QTabWidget* pgcPaginas;
    QAction* actPaginas[6];
    TkwButton* btnImprimir;
    TkwButton* btnFechar;

    // Header "Informações gerais".
    std::map<QString, QLineEdit*> Campos;  // by the client column's name
    std::map<QString, QLabel*> Rotulos;
    QComboBox* cboCrt;
    QCheckBox* chkOrgaoPublico;
    QLineEdit* edtCredito;

    // F2
    QLineEdit* edtQtdPagosEmDia;
    QLineEdit* edtVrPagosEmDia;
    QLineEdit* edtQtdPagosEmAtraso;
    QLineEdit* edtVrPagosEmAtraso;
    QLineEdit* edtQtdAVencer;
    QLineEdit* edtVrAVencer;
    QLineEdit* edtLimite;
    QLineEdit* edtSaldo;
    QLineEdit* edtSaldoDisponivel;
    QCheckBox* chkChecaLimite;
    QCheckBox* chkBloqueada;
    QCheckBox* chkPermiteSaldoNeg;
    QLineEdit* edtMotivo;
    QLineEdit* edtDataCriacao;
    QLineEdit* edtDataUltMov;
    QLabel* lblSituacao[10];
    QLineEdit* edtSituacao[10];
    TSearchGrid* grdTitulosAtraso;
    QLineEdit* edtQtdeAtraso;
    QLineEdit* edtTotalAtraso;
    // F3
    TSearchGrid* grdProdutos;
    TSearchGrid* grdDocsProduto;
    // F4
    QChartView* chtComprasPgto;
    QBarSet* serComprasPgto;
    QStringList ComprasPgtoRotulos;
    // F5
    TSearchGrid* grdPedidos;
    TSearchGrid* grdItensPedido;
    // F6
    QPlainTextEdit* memObservacoes;
    // F7
    QLabel* lblMeses[4];
    QLineEdit* edtMeses[5];  // four months and the average
    QLineEdit* edtMaior;
    QLineEdit* edtMenor;
    QLineEdit* edtMedia;
    QTableWidget* grdHistorico;

private:
    QWidget* CriarCabecalho();
    QWidget* CriarFinanceiro();
    QWidget* CriarProdutos();
    QWidget* CriarComprasPgto();
    QWidget* CriarPedidos();
    QWidget* CriarObservacoes();
    QWidget* CriarResumo();
    void AplicarDireitos();
    void SelecionarPagina(int pagina);
    // Fills the header from the client's row.
    void CarregarCabecalho(int codCliente);
    void CarregarResumoCompras();
    void CarregarHistorico();
    void CarregarFinanceiro();
    void CarregarComprasPgto();
    void Imprimir();

    int codCliente_;
    std::unique_ptr<TdmSituacaoCliente> dados_;
};

// Makes the client search's situation request open this dialog.
void RegisterSituacaoCliente();
