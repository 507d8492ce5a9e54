#pragma once

#include <memory>

#include "shell/controls/fmCustomMDI.h"

class QLabel;
class QLineEdit;
class TCustomCadOrcamentosController;
class TfrmDlgStatus;

// The base window of every quote and service-order form: it shows a controller, which holds the
// order and everything a save does. The variants hand in their own controller; the window is
// never opened by itself.
class TfrmCustomCadOrcamentos : public TfrmCustomMDI {
    Q_OBJECT
public:
    explicit TfrmCustomCadOrcamentos(std::unique_ptr<TCustomCadOrcamentosController> controller,
                                     QWidget* parent = nullptr);
    ~TfrmCustomCadOrcamentos() override;

    TCustomCadOrcamentosController& Controller() { return *controller_; }

    // Leaving the number box: the order of the number typed is shown; false when none was loaded
    // (the clerk was told and stays in the box).
    bool edtOrcamentoExit();
    // Opens an order as the lists do: its number loaded as if typed and the box left, then the order
    // put into edit; false when it was not loaded.
    bool AbrirPedido(int numero);

    QLabel* lblOrcamento;
    QLineEdit* edtOrcamento;
    QWidget* Panel2;  // the header and everything below the number box

protected:
    // The order of that number; false (after the warning) when there is none.
    virtual bool CarregarPorNumero(int numero);
    // An order was loaded by its number: the window shows it.
    virtual void PedidoCarregado();
    // The order was saved: the form is empty and the number box shows the saved number.
    virtual void PedidoGravado(int numero);

private:
    std::unique_ptr<TCustomCadOrcamentosController> controller_;
    TfrmDlgStatus* status_ = nullptr;
};
