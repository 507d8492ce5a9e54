#pragma once

#include <vector>

#include "shell/forms/fmCadBizObj.h"

class QButtonGroup;
class QPlainTextEdit;
class TDataLink;
class TEditFieldLink;
class TVeiculos;

// The register of the shop's vehicles, with the owner's blocked accounts checked when the owner
// is typed.
class TfrmCadVeiculos : public TfrmCadBizObj {
    Q_OBJECT
public:
    explicit TfrmCadVeiculos(QWidget* parent = nullptr);
    ~TfrmCadVeiculos() override;

    static const QString CodigoPrograma;

    TkwEdit* edtPlaca;
    TkwEdit* edtModelo;
    TkwEdit* edtAno;
    TkwEdit* edtObservacoes;
    TkwEdit* edtDescricaoVeiculo;
    TkwEdit* edtNumChassi;
    TkwEdit* dbeClientes;
    QToolButton* spdFindClientes;
    TkwEdit* edtNomeCliente;
    TkwEdit* dbeTipoVeiculo;
    QToolButton* spdFindTipoVeiculo;
    TkwEdit* edtDescrTipoVeiculo;
    TkwEdit* edtCor;
    TkwEdit* edtCapKG;
    QButtonGroup* rgpTipoCombustivel;

    TVeiculos& Veiculos() const;
    // The owner check run when the owner field is left; false when it stopped the clerk there.
    bool VerificarProprietario();
    // The owner's name and the type's description of the current row.
    void ShowNomes();

protected:
    QWidget* FirstDataField() const override;

private:
    void Pesquisar();
    void PesquisarVeiculo();
    void PesquisarCliente();
    void PesquisarTipo();

    std::vector<std::unique_ptr<TEditFieldLink>> links_;
    std::unique_ptr<TDataLink> nomesLink_;
    QString clienteMostrado_, tipoMostrado_;
    bool nomesMostrados_ = false;
};

// Registers the form for the main window's menu.
void RegisterFormVeiculos();
