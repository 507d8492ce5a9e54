#pragma once

#include <memory>

#include "orders/forms/fmCadOrcamentos.h"

class QGroupBox;
class QPlainTextEdit;
class TCadOrcamentosNexoController;
class TCustomCadOrcamentosController;

// "Lançamento de Orçamentos" of the Nexo editions: no vehicle boxes (a fixed plate), the material
// received and the delivery date, the edition's item launch and its print menu.
class TfrmCadOrcamentos_Nexo : public TfrmCadOrcamentos {
    Q_OBJECT
public:
    explicit TfrmCadOrcamentos_Nexo(QWidget* parent = nullptr);

    QPlainTextEdit* memMatRecebido;
    TkwEdit* dbeDataEntrega;
    // The stock boxes of the item line under the edition's title.
    QGroupBox* gbEstoque = nullptr;

    void LancarItem() override;

protected:
    TfrmCadOrcamentos_Nexo(std::unique_ptr<TCustomCadOrcamentosController> controller, QWidget* parent);
    void dbeClienteExit() override;

private:
    // The edition's captions and the check-list button shown as "Etiqueta".
    void MontarLegendas();
    void MontarConsultasCabecalho();
    TCadOrcamentosNexoController& Nexo();
};

// "Ordens de Serviços" of the Nexo editions: the temporary plate is accepted.
class TfrmCadOS_Nexo : public TfrmCadOrcamentos_Nexo {
    Q_OBJECT
public:
    explicit TfrmCadOS_Nexo(QWidget* parent = nullptr);

    // The gross value box left: the value typed becomes the order's gross value.
    void ValorBrutoDigitado();

protected:
    bool CarregarPorNumero(int numero) override;
};
