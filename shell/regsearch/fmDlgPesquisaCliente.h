#pragma once

#include <functional>

#include "core/bundle/IBundle.h"
#include "shell/regsearch/RowColors.h"
#include "shell/search/fmDlgPesquisaPessoa.h"

class QAction;
class QLabel;
class TkwDbValueCombobox;
class TkwEdit;
class TRowDisplay;

// "Pesquisa Cliente/Convênio/Adm. de Cartão": clients, agreements, cheque clients and card
// administrators by code, name, document, phone, address, contact or any of their texts. Clients
// with overdue open titles are drawn in red; "Blq" marks a blocked account.
class TfrmDlgPesquisaCliente : public TfrmDlgPesquisaPessoa {
    Q_OBJECT
public:
    explicit TfrmDlgPesquisaCliente(QWidget* parent = nullptr, TIBDatabase* database = nullptr);

    // Which kinds, whether inactive clients and the phone fields show (six keys, all false).
    IConfigurationPtr Options;

    TRowDisplay* Display;
    QLabel* lblInfoAtalho;
    QLabel* lblCpfCnpj;
    TkwEdit* edtCpfCnpj;
    TkwDbValueCombobox* cboTipo;
    QAction* actConsultarSituacaoCliente;

    void FieldChanged() override;
    void BeforeSearch() override;
    void BuildSQL() override;
    bool FormKeyDown(QKeyEvent& event) override;

    void HidePhoneFields();
    void UpdateCpfCnpj();
    void ConsultarSituacaoCliente();
    // The colours of a result row: red text for a client with overdue titles.
    TRowColors ColorsOfRow(int row) const;

    // Shows the client situation of a client code; set by the client register (registers/).
    static inline std::function<void(int acodcliente)> ShowSituacaoCliente;

    // On OK, `result` holds "codigo", "nome", "tipo" and "cpf_cnpj"; otherwise it is empty.
    static bool Execute(IBundlePtr& result, const IConfigurationPtr& options = nullptr);
    static bool ExecuteDefault(IBundlePtr& result);
    static bool ExecuteWithOptions(IBundlePtr& result, const QString& optionsText, bool fromDefaults);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowFieldHint();
    bool shownOnce_ = false;
};
