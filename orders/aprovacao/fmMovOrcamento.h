#pragma once

#include <QString>
#include <QVariant>

#include "shell/controls/fmDlgGeneric.h"

class QLabel;
class QPlainTextEdit;
class QToolButton;
class TkwButton;
class TkwEdit;

// "Aprovar Orçamento": loads a stored quote by its number, checks the vehicle and its client, and
// turns the quote into a new service order; afterwards the order goes to the warehouse when that
// integration is on, and its number stays shown for printing. The dialog stays open for the next
// quote.
class TfrmMovOrcamento : public TfrmDlgGeneric {
    Q_OBJECT
public:
    explicit TfrmMovOrcamento(QWidget* parent = nullptr);

    bool FormKeyDown(QKeyEvent& event) override;

    // Loads the quote whose number is in edtPedido (also the quote form's way in).
    void edtPedidoExit();
    void edtPlacaExit();
    void spdFindOSClick();
    void spdFindPlacaClick();
    void btnAprovarClick();
    void btnImprimirClick();

    TkwEdit* edtPedido;
    QToolButton* spdFindOS;
    TkwEdit* edtAceite;
    QPlainTextEdit* memDadosPedido;
    TkwEdit* edtPlaca;
    QToolButton* spdFindPlaca;
    TkwEdit* edtCodCliente;
    TkwEdit* edtNomeCliente;
    QPlainTextEdit* memDadosVeiculo;
    QLabel* lblAviso;
    QLabel* lblOS;
    TkwButton* btnAprovar;
    TkwButton* btnImprimir;
    TkwButton* btnFechar;

private:
    struct TOrcamentoCarregado {
        bool Achado = false;
        int Id = 0;
        int Numero = 0;
        QString Tipo;
        QString Status;
        QString Placa;
        QString DescStatus;
        QString VeiculoDescr;
        QVariant ClienteId;
        QString NomeCliente;
        QString DataEmissao;
        QString DataAceite;
        double Valor = 0;
    };

    // ProcPedido: the newest quote of that number.
    TOrcamentoCarregado LerOrcamento(int numero) const;
    void MostrarDadosOrcamento(const TOrcamentoCarregado& orcamento);
    // Warns why the quote read cannot be approved and, where another number is wanted, puts the
    // focus back on it: on leaving the number for every refusal but a quote already approved, on
    // approving only for a quote not found.
    bool Recusar(const TOrcamentoCarregado& orcamento, bool aoAprovar);
    void SetPlacaEditavel(bool editavel);
    bool VeiculoCadastrado() const;
    bool ValidarVeiculoCliente();
    int ContarItensTemporarios(int orcamentoId) const;
    void EnviarParaConferenciaWms(int pedidoId);

    bool validandoPedido_ = false;
};

// Status text of an order state as the approval shows it ("aberto", "ag. pagamento"...).
QString DescStatusOrcamento(const QString& status);
