#pragma once

#include <vector>

#include "shell/forms/fmCadBizObj.h"

class QButtonGroup;
class QCheckBox;
class QPlainTextEdit;
class TDataLink;
class TEditFieldLink;
class TkwDbValueCombobox;
class TMecanicos;

// The register of the shop's technicians and assistants.
class TfrmCadMecanicos : public TfrmCadBizObj {
    Q_OBJECT
public:
    explicit TfrmCadMecanicos(QWidget* parent = nullptr);
    ~TfrmCadMecanicos() override;

    static const QString CodigoPrograma;

    TkwEdit* edtNome;
    TkwEdit* edtApelido;
    TkwEdit* edtEndereco;
    TkwEdit* edtBairro;
    TkwEdit* edtCidade;
    TkwDbValueCombobox* lkEditUF;
    TkwEdit* edtCEP;
    QToolButton* spdFindCEP;
    TkwEdit* edtFone;
    TkwEdit* edtCPF;
    QButtonGroup* RG_TipoPessoa;
    TkwEdit* DBEdit1;  // the commission
    QCheckBox* ckbInativo;
    QPlainTextEdit* memObservacoes;

    TMecanicos& Mecanicos() const;
    // The postal code changed: the address follows it, or is emptied when no code is found.
    void CEPChanged();

protected:
    QWidget* FirstDataField() const override;
    bool BeforeSave() override;

private:
    void LoadStates();
    void Pesquisar();
    void PesquisarCEP();
    void CPFExit();

    std::vector<std::unique_ptr<TEditFieldLink>> links_;
    std::unique_ptr<TDataLink> cepLink_;
};

// Registers the form for the main window (menu and form code "4").
void RegisterFormMecanicos();
