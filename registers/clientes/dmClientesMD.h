#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataLink.h"
#include "platform/data/DataSetProvider.h"
#include "platform/data/IBQuery.h"
#include "registers/clientes/CamposPreparados.h"
#include "registers/clientes/FlagsDetalhe.h"
#include "registers/clientes/dmClientes.h"

class TFormasPgto;

// The client with its further addresses, employer, commercial references, attached files and
// allowed payment forms nested in the client row: all edited in memory and written by one apply of
// the client's provider. Also the state, city and country lists of the address controls, and the
// handlers that keep an address consistent while it is typed.
class TClientesMD : public TClientes {
    Q_OBJECT
public:
    explicit TClientesMD(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                         TIBTransaction* transaction = nullptr);
    ~TClientesMD() override;

    // Appends the active, unrestricted cash and card payment forms the client does not have yet.
    void IncluirFormasPgtoAVista();
    // The bytes of the current attachment: those in memory (a file just attached), else read from
    // the database by its id. Contents are not read when the client is opened.
    QByteArray GetConteudoAnexo();
    // pgto_id typed as a number: "7" is stored "07", an empty text clears it.
    static void PgtoIdSetText(TField& field, const QString& text);
    // An address type's text ("Residencial", "Comercial", "Faturamento", else "Outros").
    static QString DescricaoTipoEndereco(const QString& tipo);

    // Detail queries (nested in the client row) and their editable sets.
    TIBQuery qryEnderecos;
    TIBQuery qryEmpregador;
    TIBQuery qryRefComerciais;
    TIBQuery qryAnexos;
    TIBQuery qryFormasPgto;
    TClientDataSet cdsEnderecos;
    TClientDataSet cdsEmpregador;
    TClientDataSet cdsRefComerciais;
    TClientDataSet cdsAnexos;
    TClientDataSet cdsFormasPgto;
    TDataSource DSEnderecos;
    TDataSource DSEmpregador;
    TDataSource DSRefComerciais;
    TDataSource DSAnexos;
    TDataSource DSFormasPgto;

    // Look-up lists on the shared connection: states (by AUF), the cities of the current state,
    // countries, payment profiles (never opened here).
    TClientDataSet cdsRegioes;
    TClientDataSet cdsCidades;
    TClientDataSet cdsPaises;
    TClientDataSet cdsPerfisPgto;
    TDataSource DSRegioes;
    TDataSource DSCidades;
    TDataSource DSPaises;

protected:
    void cdsDadosAfterOpen(TDataSet& dataSet) override;
    void PrepararCamposDados(TDataSet& dataSet) override;
    void dspDadosBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind,
                                    bool& applied) override;
    void cdsDadosBeforeDelete(TDataSet& dataSet);
    void cdsEnderecosAfterOpen(TDataSet& dataSet);
    void cdsEnderecosNewRecord(TDataSet& dataSet);
    void cdsEnderecosBeforePost(TDataSet& dataSet);
    void cdsEnderecosACIDADEChange(TField& field);
    void cdsEnderecosCOD_MUNICIPIOChange(TField& field);
    void EnderecosAUFChange(TField& field);
    void DSEnderecosDataChange(TField& field);
    void cdsEmpregadorAfterOpen(TDataSet& dataSet);
    void cdsEmpregadorNewRecord(TDataSet& dataSet);
    void DSEmpregadorDataChange(TField& field);
    void cdsRefComerciaisAfterOpen(TDataSet& dataSet);
    void cdsRefComerciaisNewRecord(TDataSet& dataSet);
    void cdsAnexosAfterOpen(TDataSet& dataSet);
    void cdsFormasPgtoAfterOpen(TDataSet& dataSet);
    void DSFormasPgtoDataChange(TField& field);
    void cdsRegioesAfterScroll(TDataSet& dataSet);

private:
    bool IsDetailRow(const TDataSet& source) const;
    void DetailBeforeChange();
    void OpenLookup(TClientDataSet& cds, TDataSetProvider& provider, TIBQuery& query, const QString& sql);
    QVariant ClientCode();
    // The name of a country by its code; Null for a code not on file.
    QVariant NomePais(const QString& codigo);

    TDataSource dsDados;
    TIBQuery qryRegioes;
    TIBQuery qryCidades;
    TIBQuery qryPaises;
    TIBQuery qryPerfisPgto;
    TDataSetProvider dspRegioes;
    TDataSetProvider dspCidades;
    TDataSetProvider dspPaises;
    TDataSetProvider dspPerfisPgto;
    // On while an address handler changes other address fields.
    bool mudandoEndereco_ = false;
    bool incluindoFormas_ = false;  // the list already holds each form's description: no look-up per row
    bool excluindo_ = false;
    // The cash and card payment forms a new client gets (IncluirFormasPgtoAVista).
    std::unique_ptr<TFormasPgto> formasAVista_;
    // The countries' names by code, read from cdsPaises once it is open.
    QHash<QString, QVariant> nomesPaises_;
    bool paisesLidos_ = false;
    // Each detail's flags, given at every open; its labels and field handlers, given once to the
    // fields its opens keep.
    TFlagsDetalhe flagsEnderecos_{"ID", {"DESC_TIPO", "NOME_PAIS"}, {"CLIENTE_ID"}};
    TFlagsDetalhe flagsEmpregador_{"id", {}, {"id", "cliente_id", "usuario_id"}};
    TFlagsDetalhe flagsRefComerciais_{"id", {}, {"id", "cliente_id", "usuario_id"}};
    TFlagsDetalhe flagsAnexos_{"id", {"anomeusuario"}, {"id", "cliente_id", "usuario_id"}};
    TFlagsDetalhe flagsFormasPgto_{"id", {"descricao", "linativo"}, {"id", "cliente_id"}};
    // The address columns the type's text and the country's name are computed from.
    TCamposPreparados camposCalculoEnderecos_;
    const TField* tipoEndereco_ = nullptr;
    const TField* paisEndereco_ = nullptr;
};
