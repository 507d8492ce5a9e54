#pragma once

#include <QList>
#include <QPixmap>
#include <QStringList>
#include <memory>

#include "shell/ordersearch/IdleClock.h"
#include "shell/regsearch/RowColors.h"
#include "shell/search/fmDlgPesquisa.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QTimer;
class ICriteria;

// "Pesquisa Orcamentos/Ordens de Serviços": one quote or service order by plate, client, date,
// control number, vehicle or situation, restricted by status. Each field but the plate and the
// number needs a right of the logged-on user; when the shop asks for it, a salesperson identifies
// before searching and then sees only his own documents, until 15 idle seconds lock the dialog.
class TfrmDlgPesquisaOrcamento : public TfrmDlgPesquisa {
    Q_OBJECT
public:
    // What an item of the radio group searches.
    enum TCampoOrcamento { coPlaca, coCliente, coDataEmissao, coControle, coTipoVeiculo, coChassi,
                           coDescVeiculo, coModeloVeiculo, coSituacao };
    // The status radio items.
    enum TStatusOrcamento { soAberto, soPendente, soConcluido, soAgPgtoServicos, soTodos };

    explicit TfrmDlgPesquisaOrcamento(QWidget* parent = nullptr, TIBDatabase* database = nullptr);
    ~TfrmDlgPesquisaOrcamento() override;

    QGroupBox* rgCampo;
    QGroupBox* rgStatus;
    QLabel* pnlCadeado;   // the lock image
    QLabel* pnlVendedor;  // the unlocked person
    QTimer* tmrProtecaoSenhaVendedor;
    QList<QPixmap> imgControleSenhaVendedor;  // 0 unlocked, 1 locked

    // Set by the launcher: service orders ("R") or quotes ("X"), and the status option flags.
    bool OrdemServico = false;
    int StatusOptions = -1;
    // The idle time that locks the dialog again; the program's input clock unless replaced.
    std::shared_ptr<IIdleClock> IdleClock;

    int ItemIndex() const;
    void SetItemIndex(int index);  // runs the field-changed rule
    int StatusIndex() const;
    void SetStatusIndex(int index);
    bool Unlocked() const { return unlocked_; }
    int CodVendedor() const { return codVendedor_; }

    void FieldChanged() override;
    void BeforeSearch() override;
    void BuildSQL() override;
    QString OrderFieldOfColumn(int column) override;
    void LoadLastSearch() override;
    bool FormKeyDown(QKeyEvent& event) override;

    // True once a salesperson or receptionist identified (asks when locked).
    bool RequireSalesperson();
    // The relock tick (every second while unlocked once).
    void tmrProtecaoSenhaVendedorTimer();
    int IdleSeconds() const;
    TRowColors ColorsOfRow(int row) const;

    // On OK gives the chosen document's id and number.
    static bool Execute(bool ordemServico, int statusOptions, int& id, int& numero);

protected:
    // The radio items and what each searches (the customer edition has fewer).
    void SetRadioItems(const QStringList& captions, const QList<TCampoOrcamento>& campos);
    TCampoOrcamento CampoAtual() const;
    // `p.tipo` of the documents listed ("R" or "X").
    void AddKindCondition(ICriteria& criteria) const;
    static bool UsaSenhaVendedor();

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The radio items name their own keys (F3 the first).
    QString FieldHint() const override;

private:
    void CheckAccess();
    void ValidateText() const;
    void UpdateLockPanel();
    void ApplyDisplayFormats();

    QButtonGroup* campoItems_;
    QButtonGroup* statusItems_;
    QList<TCampoOrcamento> campos_;
    bool unlocked_ = false;
    int codVendedor_ = 0;
    int lockTimeMs_ = 0;
    bool shownOnce_ = false;
};
