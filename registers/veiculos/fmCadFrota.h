#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "shell/forms/fmCadDataSet.h"

class QPushButton;
class QTableWidget;
class TVeiculos;
class TVeiculos_Tipos;
class TkwEdit;

// The fleet of one client: its vehicles in a grid, new plates entered row by row and written all
// together on Save, and a plate of another owner moved to this client on request.
class TfrmCadFrota : public TfrmCadDataSet {
    Q_OBJECT
public:
    explicit TfrmCadFrota(QWidget* parent = nullptr);
    ~TfrmCadFrota() override;

    static const QString CodigoPrograma;

    // One vehicle of the grid; a row not yet saved is pending.
    struct TLinha {
        QVariant Id;  // null until saved: the id comes from VEICULOS_IDGEN then
        QString Placa;
        QVariant TipoId;
        QString Ano, Modelo, Observacoes;
        bool Pendente = false;
    };

    TkwEdit* edtCodigo;
    TkwEdit* edtNome;
    QToolButton* spdFindCliente;
    TkwEdit* edtPlaca;
    TkwEdit* edtTipo_ID;
    TkwEdit* edtDescricao;
    QToolButton* spdFindTipo;
    TkwEdit* edtAno;
    TkwEdit* edtModelo;
    TkwEdit* edtObservacoes;
    QPushButton* btnLancar;
    QTableWidget* DBGrid1;

    const std::vector<TLinha>& Linhas() const { return linhas_; }
    int ClienteId() const { return clienteId_; }
    bool HasPendingRows() const;

    // Leaving the client code: lists the client's vehicles, unless rows are waiting to be saved.
    void CodigoExit();
    void TipoExit();
    void PlacaExit();
    void btnLancarClick();

    void UpdateActions() override;
    bool PostRecord() override;
    void CancelRecord() override;

protected:
    // Each activation reads the type list again: types may have been added in the meantime.
    void changeEvent(QEvent* event) override;

private:
    void LoadLinhas();
    void ShowLinhas();
    void LoadTipos();
    QString DescricaoTipo(const QVariant& tipoId) const;
    void Transferir(const QString& placa);
    void EntrarLinha(const QString& placa);
    void Pesquisar();

    std::unique_ptr<TVeiculos_Tipos> tipos_;
    std::unique_ptr<TVeiculos> veiculos_;
    std::vector<TLinha> linhas_;
    std::vector<std::pair<int, QString>> descricoesTipo_;
    int clienteId_ = 0;
};

// Registers the form for the main window (form code "3").
void RegisterFormFrota();
