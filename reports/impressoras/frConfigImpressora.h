#pragma once

#include <QFrame>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class TkwEdit;

// The settings of one printer purpose: model, communication (serial port and speed, or a spooler
// queue), lines to feed, cutter, preview and copies. Every change made by the user raises OnChange.
class TfmeConfigImpressora : public QFrame {
    Q_OBJECT
public:
    // printers: the spooler's queues; ports: the serial ports of the computer.
    TfmeConfigImpressora(const QStringList& printers, const QStringList& ports, QWidget* parent = nullptr);

    // The list index: 0 "Driver Genérico / Outros", 1 Daruma... 4 Nitere.
    int Modelo() const;
    void SetModelo(int index);
    // 0 serial, 1 spooler, 2 a file (kept as loaded until the user picks serial or spooler).
    int TipoComunicacao() const;
    void SetTipoComunicacao(int type);
    // A stored port that the computer does not list is kept in the list as it was written.
    QString Porta() const;
    void SetPorta(const QString& port);
    QString Velocidade() const;
    void SetVelocidade(const QString& speed);
    // Empty while no installed printer is chosen.
    QString NomeImpPadrao() const;
    bool ImpressoraEscolhida() const;
    // A printer that is not installed leaves none chosen.
    void SetNomeImpPadrao(const QString& name);
    int QtdeLinhasAvancar() const;
    void SetQtdeLinhasAvancar(int lines);
    int QtdeVias() const;
    void SetQtdeVias(int copies);
    bool AtivarGuilhotina() const;
    void SetAtivarGuilhotina(bool on);
    bool PreVisualizar() const;
    void SetPreVisualizar(bool on);

    void Clear();
    void SetPageOnlyMode();
    void SetFullMode();
    // The controls a model allows; raises OnChange.
    void ApplyModelRule();

    std::function<void()> OnChange;

    QLabel* lblModeloImpressora;
    QComboBox* cboModeloImpressora;
    QGroupBox* grpTipoComunicacao;
    QRadioButton* radSerial;
    QLabel* lblPortaSerial;
    QComboBox* cboPortaSerial;
    QLabel* lblBaudRateImpressora;
    QComboBox* cboBaudRateImpressora;
    QRadioButton* radSpooler;
    QLabel* lblImpPadrao;
    QComboBox* cboImpPadrao;
    QLabel* lblQtdeLinhasAvancar;
    TkwEdit* edtQtdeLinhasAvancar;
    QLabel* lblQtdeVias;
    TkwEdit* edtQtdeVias;
    QCheckBox* chkAtivarGuilhotina;
    QCheckBox* chkPreVisualizar;

private:
    void Changed();
    void RunQuietly(const std::function<void()>& action);
    static void Untick(QRadioButton* radio);

    bool notify_ = true;
    bool tipoArquivo_ = false;
};
