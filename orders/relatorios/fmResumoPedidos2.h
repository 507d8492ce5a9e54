#pragma once

#include <QDate>
#include <QDialog>
#include <memory>

#include "core/connection/kwIBQuery.h"
#include "orders/relatorios/uResumoPedidos.h"
#include "reports/engine/Report.h"

class QLabel;
class QPushButton;
class QRadioButton;
class TfmePeriodo;
class TkwEdit;

// The choices of the summary of orders by salesperson.
struct TFiltroResumoPedidos2 {
    using Tipo = ResumoPedidos::TTipoPedido;
    enum class Status { Pendentes, Concluidas, Faturadas, Todas };
    QDate Inicio;
    QDate Fim;
    Tipo TipoRel = Tipo::OS;
    Status StatusRel = Status::Todas;
    int Cliente = 0;
    int Vendedor = 0;
};

// The report: one group per salesperson name with its counts and sums, then the general summary.
// Every sum adds the order value less its surcharge; the lines print the order value.
class TqrpResumoPedidos2 : public TReport {
public:
    TqrpResumoPedidos2();

    void Montar(const TFiltroResumoPedidos2& filtro, const QString& periodo);
    static void MontarSelecao(TkwIBQuery& query, const TFiltroResumoPedidos2& filtro);
    static QString TituloData(TFiltroResumoPedidos2::Status status);

    TkwIBQuery qryDados;
    struct TSomas {
        double Pendente = 0;
        double Pago = 0;
        double Cancelado = 0;
        int Quantidade = 0;
    };
    TSomas Grupo;
    TSomas Geral;

protected:
    void DoBeforePrint(bool& print) override;

private:
    void Somar(TSomas& somas) const;
    TReportLabel* qrlPeriodo_ = nullptr;
    TReportLabel* qrlNumero_ = nullptr;
    TReportLabel* qrlData_ = nullptr;
    TReportDBText* qrdbData_ = nullptr;
};

// "Resumo de OS/Orcamentos por vendedor/Recepcionista".
class TfrmResumoPedidos2 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmResumoPedidos2(QWidget* parent = nullptr);
    ~TfrmResumoPedidos2() override;

    TFiltroResumoPedidos2 Filtro() const;
    TqrpResumoPedidos2* Relatorio() const { return relatorio_.get(); }

    TfmePeriodo* fmePeriodo;
    QRadioButton* rbOS;
    QRadioButton* rbOrcamentos;
    QRadioButton* rbAmbos;
    QRadioButton* rbPendentes;
    QRadioButton* rbConcluidas;
    QRadioButton* rbFaturadas;
    QRadioButton* rbTodas;
    TkwEdit* edtCliente;
    TkwEdit* edtVendedor;
    QLabel* lblNomeVendedor;
    QPushButton* Button1;
    QPushButton* Button2;

public slots:
    void Button1Click();
    void edtVendedorExit();
    void PesquisarVendedor();

private:
    std::unique_ptr<TqrpResumoPedidos2> relatorio_;
};
