#pragma once

#include "shell/controls/fmDlgOkCancelHelpApp.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TLocalConfig;

// The station settings of the product search: the field it opens on and whether references are
// also sought among the additional references. OK writes both; Cancel writes nothing.
class TfrmDlgConfiguracoesPesquisaProduto : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    // On the process-wide station settings unless others are given.
    explicit TfrmDlgConfiguracoesPesquisaProduto(QWidget* parent = nullptr, TLocalConfig* settings = nullptr);

    QLabel* lblCampo;
    QComboBox* cboCampo;
    QCheckBox* chkRefAdicionais;

    // Shows the dialog; true when closed with OK.
    static bool Execute(TLocalConfig* settings = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Gravar();

    TLocalConfig& settings_;
    QWidget* painel_;
};
