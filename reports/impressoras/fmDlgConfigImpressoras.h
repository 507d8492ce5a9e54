#pragma once

#include <vector>

#include "shell/controls/fmDlgOkCancelHelpApp.h"

class QComboBox;
class QLabel;
class TLocalConfig;
class TImpressoraPaginaConfig;
class TfmeConfigImpressora;

// "Configuração de Impressoras": the printer of each purpose of this station. Every change is
// written to the station settings at once; OK checks copies and lines to feed.
class TfrmDlgConfigImpressoras : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    // printers: the spooler's queues; empty lists are read from the system.
    explicit TfrmDlgConfigImpressoras(QWidget* parent = nullptr);
    TfrmDlgConfigImpressoras(TLocalConfig& config, const QStringList& printers, const QStringList& ports,
                             QWidget* parent = nullptr);

    QLabel* lblFinalidade;
    QComboBox* cboFinalidade;
    QLabel* lblImpressora;
    TfmeConfigImpressora* fmeImpressora;
    QLabel* lblAviso;

    void cboFinalidadeChange();
    void btnOkClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct TFinalidade {
        QString Texto;
        TImpressoraPaginaConfig* Config;
        bool Pagina;
    };

    const TFinalidade* Atual() const;
    void Carregar();
    void Gravar();

    TLocalConfig& config_;
    std::vector<TFinalidade> finalidades_;
    QWidget* pnlConteudo_;
    bool carregando_ = false;
};

// Makes the dialog reachable from the main window's menu.
void RegisterConfigImpressoras();
