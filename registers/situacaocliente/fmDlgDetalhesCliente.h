#pragma once

#include "platform/data/DataLink.h"
#include "platform/data/IBQuery.h"
#include "shell/controls/fmDlgGeneric.h"

class QLabel;
class TkwButton;
class TSearchGrid;

// "Detalhes do Cliente": the open receivable titles where the client stands with a cheque of
// someone else, or someone else with a cheque of the client's titles, coloured by due date. The
// caller sets the parameter "acodcliente" of qryDados, opens it and shows the dialog.
class TfrmDlgDetalhesCliente : public TfrmDlgGeneric {
    Q_OBJECT
public:
    explicit TfrmDlgDetalhesCliente(QWidget* parent = nullptr);
    ~TfrmDlgDetalhesCliente() override;

    TIBQuery qryDados;
    TDataSource dsDados;
    TSearchGrid* grdDados;
    QLabel* lblQtde;
    QLabel* lblTotal;
    TkwButton* btnFechar;

    // The colour of a row's text: due before today red, today blue, later green.
    QColor CorDaLinha(int row) const;

private:
    void Totalizar();
};
