#pragma once

#include "shell/forms/fmCadBizObj.h"

class TEditFieldLink;

// The register of the stages a quote or service order goes through.
class TfrmCadSituacoes : public TfrmCadBizObj {
    Q_OBJECT
public:
    explicit TfrmCadSituacoes(QWidget* parent = nullptr);
    ~TfrmCadSituacoes() override;

    static const QString CodigoPrograma;

    TkwEdit* edtDescricao;

protected:
    QWidget* FirstDataField() const override;
    // The typed code with two digits ("7" -> "07").
    QVariant CodigoDigitado() const override;

private:
    void Pesquisar();

    std::unique_ptr<TEditFieldLink> link_;
};

// Registers the form for the main window's menu.
void RegisterFormSituacoes();
