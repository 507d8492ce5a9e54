#pragma once

#include "core/bundle/IBundle.h"
#include "shell/search/fmDlgPesquisa.h"

class QComboBox;
class QLabel;
class TRowDisplay;

// "Pesquisa CEP": postal codes by code or street, narrowed by a state and one of its cities.
class TfrmDlgPesquisaCEP : public TfrmDlgPesquisa {
    Q_OBJECT
public:
    explicit TfrmDlgPesquisaCEP(QWidget* parent = nullptr, TIBDatabase* database = nullptr);

    QLabel* lblUF;
    QComboBox* cboUF;        // the states; the first entry is "no state"
    QLabel* lblCidade;
    QComboBox* cboCidade;    // the chosen state's cities; the first entry is "no city"
    TRowDisplay* Display;

    // Chooses a state by its abbreviation (empty: none) and reloads its cities.
    void SetUF(const QString& auf);
    // Chooses a city of the loaded ones by its IBGE code (empty: none).
    void SetCidade(const QString& codIbge);

    void FieldChanged() override;
    void BuildSQL() override;
    void AfterSearch() override;

    // On OK, `result` holds "cep", "endereco", "complemento", "nome_bairro", "nome_cidade",
    // "cod_ibge" and "uf"; otherwise it is empty.
    static bool Execute(IBundlePtr& result);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadStates();
    void LoadCities();
    bool FilterHasFocus() const;
    bool shownOnce_ = false;
};
