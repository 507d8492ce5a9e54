#pragma once

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <memory>

#include "core/connection/kwIBQuery.h"
#include "orders/relatorios/uResumoPedidos.h"
#include "reports/engine/Report.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TfmePeriodo;
class TkwEdit;

// The choices of the summary of orders in a period, by client.
struct TFiltroResumoPedidos {
    using Tipo = ResumoPedidos::TTipoPedido;
    enum class Status { Pendentes, Concluidas, Faturadas, Todos };
    QDate Inicio;
    QDate Fim;
    Tipo TipoRel = Tipo::OS;
    Status StatusRel = Status::Pendentes;
    int Cliente = 0;
    QString Situacao;       // blank or "0": every situation
    bool SomenteAtrasadas = false;
    QDateTime Agora;        // the late-delivery mode compares the delivery date with it
};

// The summary's report: one line per order, its value in the column of its state's category.
class TqrpResumoPedidos : public TReport {
public:
    TqrpResumoPedidos();

    // Writes the selection of `filtro` into the query (bound parameters) and the report's titles.
    void Montar(const TFiltroResumoPedidos& filtro, const QString& periodo);
    static void MontarSelecao(TkwIBQuery& query, const TFiltroResumoPedidos& filtro);
    // The title and field of the date column.
    static QString TituloData(const TFiltroResumoPedidos& filtro);
    static QString CampoData(const TFiltroResumoPedidos& filtro);

    TkwIBQuery qryDados;
    double TotalPendente = 0;
    double TotalFaturado = 0;
    double TotalCancelado = 0;

protected:
    void DoBeforePrint(bool& print) override;

private:
    TReportLabel* qrlTitulo_ = nullptr;
    TReportLabel* qrlPeriodo_ = nullptr;
    TReportLabel* qrlNumero_ = nullptr;
    TReportLabel* qrlData_ = nullptr;
    TReportDBText* qrdbData_ = nullptr;
    bool ambos_ = false;  // service orders and quotes listed together
};

// "Resumo de OS/Orcamentos no Periodo": the dialog of the summary by client.
class TfrmResumoPedidos : public QDialog {
    Q_OBJECT
public:
    explicit TfrmResumoPedidos(QWidget* parent = nullptr);
    ~TfrmResumoPedidos() override;

    TFiltroResumoPedidos Filtro() const;
    // The report of the last print (null before the first).
    TqrpResumoPedidos* Relatorio() const { return relatorio_.get(); }

    TfmePeriodo* fmePeriodo;
    QRadioButton* rbOS;
    QRadioButton* rbOrcamentos;
    QRadioButton* rbAmbos;
    QRadioButton* rbPendentes;
    QRadioButton* rbConcluidas;
    QRadioButton* rbFaturadas;
    QRadioButton* rbTodos;
    TkwEdit* edtCliente;
    QLabel* lblNomeCliente;
    QPushButton* btnCliente;
    TkwEdit* edtSituacao;
    QComboBox* dlcbSituacoes;
    QCheckBox* chkAtrasadas;
    QPushButton* Button1;
    QPushButton* Button2;

public slots:
    void Button1Click();
    void edtClienteExit();
    void btnClienteClick();
    void chkAtrasadasClick();

private:
    std::unique_ptr<TqrpResumoPedidos> relatorio_;
};

