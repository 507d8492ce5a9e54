#pragma once

#include "products/estoquelojas/dmConsultaEstoqueLojasModel.h"

#include <QWidget>
#include <memory>

class QLineEdit;
class QProgressBar;
class QTableView;
class TDataSetTableModel;
class TDataSource;
class TGridFooterEstoque;

// The stock of a product in every store: the product's codes on top, one row per store (this
// store first, in bold), the total under "Qtde" and a progress bar of the stores that answered.
class TfmeEstoqueLojas : public QWidget {
    Q_OBJECT
public:
    explicit TfmeEstoqueLojas(QWidget* parent = nullptr);
    ~TfmeEstoqueLojas() override;

    IConsultaEstoqueLojasModel& Model() const { return *model_; }
    void Consultar(const QString& codigo) { model_->Consultar(codigo); }
    // The footer text under a column ("Total  " under "Status", the total under "Qtde").
    QString FooterText(const QString& fieldName) const;

    QLineEdit* edtCodigo;
    QLineEdit* edtDescricao;
    QLineEdit* edtReferencia;
    QLineEdit* edtCodigoBarras;
    QTableView* dbgEstoque;
    QProgressBar* gauProgress;

private:
    void Alterado();
    void Iniciado();
    void Concluido();

    IConsultaEstoqueLojasModelPtr model_;
    std::unique_ptr<TDataSource> dsEstoque_;
    TDataSetTableModel* gridModel_;
    TGridFooterEstoque* footer_;
};
