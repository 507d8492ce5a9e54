#pragma once

#include "shell/forms/fmCadBizObj.h"
#include "shell/main/FormRegistry.h"

class QPlainTextEdit;
class TDataLink;
class TEditFieldLink;
class TVeiculos_Tipos;

// The register of vehicle types with their manufacturer (a supplier).
class TfrmCadVeiculos_Tipos : public TfrmCadBizObj, public ILocateRecord {
    Q_OBJECT
public:
    explicit TfrmCadVeiculos_Tipos(QWidget* parent = nullptr);
    ~TfrmCadVeiculos_Tipos() override;

    static const QString CodigoPrograma;

    TkwEdit* edtDescricao;
    TkwEdit* dbeFabricante_ID;
    TkwEdit* edtNomeFabricante;
    QToolButton* spdFabricante;
    QPlainTextEdit* memObservacoes;

    TVeiculos_Tipos& Tipos() const;
    void LocateRecord(TFormLocateRequest* request) override;
    void ShowFabricante();

protected:
    QWidget* FirstDataField() const override;

private:
    void Pesquisar();
    void PesquisarTipo();
    void PesquisarFabricante();

    std::vector<std::unique_ptr<TEditFieldLink>> links_;
    std::unique_ptr<TDataLink> fabricanteLink_;
    QString fabricanteMostrado_;
};

// Registers the form for the main window (menu and form code "2").
void RegisterFormVeiculosTipos();
