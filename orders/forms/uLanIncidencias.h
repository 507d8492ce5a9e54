#pragma once

#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataLink.h"
#include "platform/data/DataSetProvider.h"
#include "platform/data/IBQuery.h"

class TDataSet;

// A standard incidence (quote template) as its launch form edits it, without widgets: the header
// `cdsDados` with its items `cdsItens` nested in it, read and written through one provider on the
// shared connection. Items stay in memory until Gravar.
class TLanIncidencias {
public:
    // What a product look-up leaves for the entry line.
    struct TProdutoEscolhido {
        bool Encontrado = false;
        // The product's own code: a bar code or a reference typed is stored as the code it names.
        QString Codigo;
        QString Descricao;  // "PRODUTO NÃO CADASTRADO" when not found
        double Qtde = 0;    // the template's quantity of that code, else 1
    };

    TLanIncidencias();
    ~TLanIncidencias();
    TLanIncidencias(const TLanIncidencias&) = delete;
    TLanIncidencias& operator=(const TLanIncidencias&) = delete;

    static const QString kDescricaoPadrao;  // "<INFORME A DESCRIÇÃO AQUI>"
    static const QString kProdutoNaoCadastrado;

    // The header opened empty, as at the start.
    void Esvaziar();
    // Reopens the header on a template id; true when found.
    bool AbrirIncidencia(int id);
    // A new header named by the placeholder, to be named by the clerk.
    void NovaIncidencia();
    // The sentence that refuses the description, empty when it is accepted. A new template may not
    // take the name of a stored one.
    QString ChecarDescricao(const QString& descricao, bool nova) const;
    // True when no template has exactly that description.
    bool DescricaoDisponivel(const QString& descricao) const;

    // The product the typed text names: by bar code, reference or code as the shop keys products; the
    // template's quantity of that product is offered.
    TProdutoEscolhido BuscarProduto(const QString& texto);
    // The template's quantity of an item with that code, or 1.
    double QtdeNoModelo(const QString& codigo);

    // Appends one item; every launch is a new item, even of a product already in the template. A
    // negative quantity answers false (the form warns), zero raises.
    bool Lancar(const QString& codigo, double qtde);

    // Stores header and items and commits; any error rolls back and passes on, leaving the
    // changes in the form.
    void Gravar();

    // The header being edited or inserted, or items not yet stored.
    bool HaAlteracoes() const;
    // The shown template's id; 0 while none is stored.
    int IncidenciaId() const;

    TIBQuery qryDados;
    TIBQuery qryItens;
    TDataSetProvider dspDados;
    TClientDataSet cdsDados;
    TClientDataSet cdsItens;
    TDataSource DSDados;
    TDataSource DSItens;

private:
    void Abrir(const QVariant& id);
    void qryDadosAfterOpen(TDataSet& dataSet);
    void qryItensAfterOpen(TDataSet& dataSet);
    void cdsItensNewRecord(TDataSet& dataSet);
    void dspDadosBeforeUpdateRecord(TClientDataSet& delta, TUpdateKind kind);
    void dspDadosGetTableName(TDataSet& source, QString& tableName);

    TDataSource dsQryDados_;
    QVariant novoId_;
    QString erroGravacao_;
};
