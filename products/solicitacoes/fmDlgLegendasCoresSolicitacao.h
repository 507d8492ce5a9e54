#pragma once

#include <QColor>
#include <QDialog>
#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;

// One coloured circle of the legend; the states shown in bold white carry a black dot.
class TCirculoLegenda : public QWidget {
    Q_OBJECT
public:
    TCirculoLegenda(const QColor& cor, bool ponto, QWidget* parent = nullptr);
    QColor Cor() const { return cor_; }
    bool Ponto() const { return ponto_; }
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor cor_;
    bool ponto_;
};

// The colours of the purchase-request states, top to bottom.
class TfmeSolicitacoesComprasLegenda : public QWidget {
    Q_OBJECT
public:
    explicit TfmeSolicitacoesComprasLegenda(QWidget* parent = nullptr);

    std::vector<TCirculoLegenda*> Circulos;
    std::vector<QLabel*> Rotulos;
};

// "Cores": the legend with a "Fechar" button (also Esc).
class TfrmDlgLegendasCoresSolicitacao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDlgLegendasCoresSolicitacao(QWidget* parent = nullptr);
    static void Execute();

    TfmeSolicitacoesComprasLegenda* fmeLegenda;
    QPushButton* btnFechar;
};
