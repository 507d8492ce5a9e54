#pragma once

#include <QFrame>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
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

// The columns of the host's row the address frame edits. The defaults are the frame's own names;
// a host whose row names them otherwise passes its names. An empty route column binds no route.
struct TCamposEndereco {
    QString CEP = QStringLiteral("CEP");
    QString Endereco = QStringLiteral("AEndereco");
    QString Numero = QStringLiteral("NNumero");
    QString Bairro = QStringLiteral("ABairro");
    QString UF = QStringLiteral("AUf");
    QString Cidade = QStringLiteral("ACIDADE");
    QString CodMunicipio = QStringLiteral("cod_municipio");
    QString CodPais = QStringLiteral("COD_PAIS");
    QString PontoReferencia = QStringLiteral("APontoReferencia");
    QString Rota = QStringLiteral("ROTA_ID");
};

// Edits one address of the host's row: postal code, street, number, district, state, city,
// municipality code, country and reference point, on the state, city and country registers.
class TfmeEndereco : public QFrame {
    Q_OBJECT
public:
    explicit TfmeEndereco(QWidget* parent = nullptr);
    ~TfmeEndereco() override;

    // Binds every control to its field of the host's row.
    void SetDataSource(TDataSource* source, const TCamposEndereco& campos = TCamposEndereco());
    const TCamposEndereco& Campos() const { return campos_; }
    // The routes offered for this address (shown as "code - description"); none hides the list.
    void SetRotas(const QList<std::pair<int, QString>>& rotas);
    // The IBGE code of the city the city list shows (empty when it shows none).
    QString CodIBGECidadeSelecionada() const;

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
    TkwLabel* lblRota;
    TkwDbValueCombobox* lkRota;

private:
    void LoadStates();
    void LoadCountries();

    TDataSource* source_ = nullptr;
    TCamposEndereco campos_;
    std::vector<std::unique_ptr<TEditFieldLink>> links_;
    QHash<QString, int> codUF_;  // state abbreviation -> the state's IBGE code
    QStringList codIBGECidades_;  // beside the city list's values
};
