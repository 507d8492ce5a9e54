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

    QLabel* lblOrcamento;
    QLineEdit* edtOrcamento;
    QWidget* Panel2;  // the header and everything below the number box

protected:
    // The order was saved: the form is empty and the number box shows the saved number.
    virtual void PedidoGravado(int numero);

private:
    std::unique_ptr<TCustomCadOrcamentosController> controller_;
    TfrmDlgStatus* status_ = nullptr;
};
