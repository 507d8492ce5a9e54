#pragma once

#include <memory>
#include <vector>

#include "shell/controls/fmDlgOkCancelHelp.h"

class QButtonGroup;
class QLabel;
class TDataLink;
class TDataSource;
class TEditFieldLink;
class TFieldControlLink;
class TkwEdit;
class TVeiculos;

// A vehicle registered on the spot from a quote or a service order: a new row of VEICULOS,
// written when the clerk confirms.
class TfrmCadVeiculosSimplificado : public TfrmDlgOkCancelHelp {
    Q_OBJECT
public:
    explicit TfrmCadVeiculosSimplificado(QWidget* parent = nullptr);
    ~TfrmCadVeiculosSimplificado() override;

    QLabel* lblTitulo;
    TkwEdit* edtPlaca;
    TkwEdit* edtModelo;
    TkwEdit* edtAno;
    TkwEdit* edtCor;
    TkwEdit* edtNumChassi;
    TkwEdit* edtDescricaoVeiculo;
    TkwEdit* edtObservacoes;
    TkwEdit* dbeClientes;
    TkwEdit* dbeNomeCliente;
    TkwEdit* dbeTipoVeiculo;
    TkwEdit* dbeDescricaoTipo;
    QButtonGroup* rgpTipoCombustivel;

    TVeiculos& Veiculos() const { return *veiculos_; }
    // A new row (fuel "G") with the plate given; its plate checks run at once.
    void NovoVeiculo(const QString& placa);
    // The owner's name and the type's description of the row.
    void ShowNomes();

private:
    void PlacaExit();
    void ClienteExit();
    void TipoExit();
    void Pesquisar();
    void btnOkClick();
    // A plate already on file is never entered twice: the vehicle may be moved to this owner.
    // True when it was moved (the dialog then ends with OK).
    bool PlacaCadastrada(const QString& placa, int cliente);
    // OK refused: the dialog stays open with what was typed.
    void Recusar(QWidget* foco);

    std::unique_ptr<TVeiculos> veiculos_;
    std::unique_ptr<TDataSource> dsVeiculos_;
    std::vector<std::unique_ptr<TEditFieldLink>> links_;
    std::unique_ptr<TDataLink> nomesLink_;
    QString placaAvisada_;
};

// The quick vehicle registration behind CreateVeiculoSimplificado.
bool ExecuteCadVeiculosSimplificado(QString& placa);
// Registers it with the launchers.
void RegisterCadVeiculosSimplificado();
