#pragma once

#include <QDialog>
#include <memory>

#include "orders/relatorios/PesquisaDialogo.h"
#include "orders/relatorios/uServicosExecutados.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TReport;
class TfmePeriodo;
class TkwEdit;

// "Serviços Executados no Período": prints the own report, or the technician report when a
// technician code is given.
class TfrmServExecutados : public QDialog {
    Q_OBJECT
public:
    explicit TfrmServExecutados(QWidget* parent = nullptr);
    ~TfrmServExecutados() override;

    ServicosExecutados::TParametros Parametros() const;
    // The report of the last print (null before the first).
    TReport* Relatorio() const { return relatorio_.get(); }

    TfmePeriodo* fmePeriodo;
    TkwEdit* edtCliente;
    QLabel* lblNomeCliente;
    QLabel* lblPlaca;
    TkwEdit* edtPLACA;
    TkwEdit* edtItem;
    QLabel* lblDescItem;
    QCheckBox* chkFiltrarPorDescricao;
    TkwEdit* edtDescProduto;
    QRadioButton* rbServicos;
    QRadioButton* rbPecas;
    QRadioButton* rbAmbos;
    QRadioButton* rbCrescente;
    QRadioButton* rbDecrescente;
    QRadioButton* rbTecnicoOS;
    QRadioButton* rbTecnicoServico;
    QRadioButton* rbRecepcionista;
    QLabel* lblTecServico;
    TkwEdit* edtTecServico;
    QLabel* lblNomeTecnico;
    QPushButton* btnImprimir;
    QPushButton* btnFechar;

public slots:
    void btnImprimirClick();
    void edtClienteExit();
    bool edtItemExit();
    void edtDescProdutoExit();
    void edtTecServicoExit();
    void chkFiltrarPorDescricaoClick();
    void TipoTecnicoClick();

    // Editions 10 and 22 print the edition report and hide the plate.
    static bool EdicaoNexo();

private:
    ServicosExecutados::TTipoTecnico TipoTecnico() const;
    // Whose code the technician box takes.
    TPessoaServico Pessoa() const;
    std::unique_ptr<TReport> relatorio_;
};
