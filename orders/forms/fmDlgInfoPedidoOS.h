#pragma once

#include <QSortFilterProxyModel>
#include <QTableView>
#include <memory>
#include <vector>

#include "orders/forms/InfoPedidoOS.h"
#include "platform/data/DataLink.h"
#include "shell/controls/fmDlgOkCancelHelpApp.h"

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QGroupBox;
class TDataSetTableModel;

// A read-only grid of the order information: a title click sorts by that column (a second click
// the other way round), and item grids paint cancelled rows.
class TGridInfoPedido : public QTableView {
    Q_OBJECT
public:
    TGridInfoPedido(IConsulta& consulta, const QStringList& campos, const QStringList& titulos, bool itens,
                    QWidget* parent = nullptr);

    // Sorts by the column as a title click does; the marker shows the direction.
    void OrdenarPorColuna(int coluna);
    // The data-set row of a grid row.
    int LinhaDados(int linhaGrade) const;
    QString Texto(int linhaGrade, const QString& campo) const;
    QColor CorLinha(int linhaGrade) const;
    // The columns of the fields from `primeiro` to `ultimo` shown under one title.
    void AgruparColunas(const QString& titulo, const QString& primeiro, const QString& ultimo);
    TDataSetTableModel* Modelo() const { return model_; }

private:
    class Proxy;
    TDataSource source_;
    TDataSetTableModel* model_;
    Proxy* proxy_;
    int colunaOrdem_ = -1;
    Qt::SortOrder ordem_ = Qt::AscendingOrder;
};

// "Informações gerais sobre o pedido/ordem de serviço": everything the database knows about one
// order, read-only.
class TfrmDlgInfoPedidoOS : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    explicit TfrmDlgInfoPedidoOS(QWidget* parent = nullptr);
    ~TfrmDlgInfoPedidoOS() override;

    // Reads the order and fills the dialog; raises the reading's errors.
    void Carregar(int pedidoId);
    // Reads the order, shows the dialog modally and frees it; nothing is shown when the reading fails.
    static void Execute(int pedidoId);

    TInfoPedidoOS Dados;

    QTabWidget* pgcInfo;
    QWidget* tsRomaneio;
    QWidget* tsVeiculo;
    QWidget* tsReservas;
    QWidget* tsDocFiscal;
    QWidget* tsItens;
    QWidget* tsHistorico;
    QWidget* tsEntrega;
    QGroupBox* grpMovitra;
    QLineEdit* edtFatProdutos;
    QLineEdit* edtFatServicos;
    QLineEdit* edtQtdeServicos;
    QLineEdit* edtQtdeProdutos;
    QLineEdit* edtQtdeTotal;
    QPlainTextEdit* memObservacoes;

    TGridInfoPedido* grdItens = nullptr;
    TGridInfoPedido* grdRomaneioItens = nullptr;
    TGridInfoPedido* grdDocFiscalItens = nullptr;
    TGridInfoPedido* grdReservas = nullptr;
    TGridInfoPedido* grdHistorico = nullptr;

    // The text shown by a labelled value of the dialog ("Número", "Tempo Decorrido"...), by its
    // object name "edt" + field name.
    QString Valor(const QString& campo) const;

private:
    QLineEdit* Campo(QWidget* pagina, const QString& titulo, const QString& campo);
    void Preencher(IConsulta& consulta, const std::vector<QLineEdit*>& campos);
};
