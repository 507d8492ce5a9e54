#pragma once

#include <QDate>
#include <QDialog>
#include <memory>

#include "core/connection/kwIBQuery.h"
#include "reports/engine/Report.h"

class QLabel;
class QPushButton;
class TfmePeriodo;
class TkwEdit;

// The choices of the service orders by item.
struct TFiltroResumoPedidos3 {
    QDate Inicio;
    QDate Fim;
    int Cliente = 0;
    int Classe = 0;
    QString Item;  // the padded product code; blank or zeros: every item
};

// Service-order items grouped by the description written on the item, with value sub-totals.
class TqrpResumoPedidos3 : public TReport {
public:
    TqrpResumoPedidos3();

    void Montar(const TFiltroResumoPedidos3& filtro, const QString& periodo);
    static void MontarSelecao(TkwIBQuery& query, const TFiltroResumoPedidos3& filtro);

    TkwIBQuery qryDados;
    double SubTotal = 0;
    double Total = 0;

protected:
    void DoBeforePrint(bool& print) override;

private:
    double ValorItem() const;
    TReportLabel* qrlPeriodo_ = nullptr;
};

// "Resumo de OS por Item".
class TfrmResumoPedidos3 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmResumoPedidos3(QWidget* parent = nullptr);
    ~TfrmResumoPedidos3() override;

    TFiltroResumoPedidos3 Filtro() const;
    TqrpResumoPedidos3* Relatorio() const { return relatorio_.get(); }

    TfmePeriodo* fmePeriodo;
    TkwEdit* edtCliente;
    TkwEdit* edtClasse;
    QLabel* lblNomeClasse;
    TkwEdit* edtItem;
    QLabel* lblNomeItem;
    QPushButton* Button1;
    QPushButton* Button2;

public slots:
    void Button1Click();
    void edtClasseExit();
    // False, with the conversion error shown, when the text is not a whole number.
    bool edtItemExit();
    void PesquisarClasse();
    void PesquisarItem();

private:
    std::unique_ptr<TqrpResumoPedidos3> relatorio_;
};
