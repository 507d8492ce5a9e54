#pragma once

#include <QFrame>
#include <QHash>
#include <functional>
#include <memory>
#include <vector>

#include "core/bundle/IBundle.h"

class QLabel;
class QToolButton;
class TDataSource;
class TEditFieldLink;
class TkwCustomEdit;
class TkwDbValueCombobox;
class TkwEdit;
class TkwLabel;

// Edits one address of the host's row: postal code, street, number, district, state, city,
// municipality code, country and reference point, on the state, city and country registers.
class TfmeEndereco : public QFrame {
    Q_OBJECT
public:
    explicit TfmeEndereco(QWidget* parent = nullptr);
    ~TfmeEndereco() override;

    // Binds every control to its field of the host's row.
    void SetDataSource(TDataSource* source);

    // Reloads the city list for the state chosen in the state list.
    void LoadCities();
    // Leaving the city list: a city name no municipality has is refused.
    void CidadeExit();
    // Leaving the municipality code: the state and city follow from it.
    void CodMunicipioExit();
    // The postal-code search; the choice goes to OnCEPSelecionado.
    void FindCEP();

    // Called with the chosen postal code ("cep", "endereco", "complemento", "nome_bairro",
    // "nome_cidade", "cod_ibge", "uf") when the host set it.
    std::function<void(TfmeEndereco&, const IBundlePtr&)> OnCEPSelecionado;

    TkwLabel* lblTitulo;
    TkwLabel* lblSubTitulo;
    TkwEdit* edtCEP;
    QToolButton* spdFindCEP;
    TkwEdit* edtEndereco;
    TkwEdit* edtNumero;
    TkwEdit* edtBairro;
    TkwDbValueCombobox* lkEditUF;
    TkwDbValueCombobox* dlcbCidade;
    TkwEdit* edtCod_Municipio;
    TkwDbValueCombobox* dlcbCodPais;
    TkwEdit* edtPontoReferencia;
    TkwEdit* lkRota;

private:
    void LoadStates();
    void LoadCountries();

    TDataSource* source_ = nullptr;
    std::vector<std::unique_ptr<TEditFieldLink>> links_;
    QHash<QString, int> codUF_;  // state abbreviation -> the state's IBGE code
};
