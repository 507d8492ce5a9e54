#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSetProvider.h"
#include "platform/data/IBQuery.h"

class TIBDatabase;
class TIBTransaction;

// One purchase request with its history lines, attachments and events, each list newest first.
// New history lines and attachments and removed attachments wait in the lists until Gravar writes
// them in the caller's transaction (never committed here); Cancelar drops them.
class TSolicitacaoCompraDetalhe {
public:
    TSolicitacaoCompraDetalhe(TIBDatabase* database, TIBTransaction* transaction);

    // Reads the request and its lists; false (and empty lists) when it does not exist.
    bool Abrir(int id);
    int GetId() const { return id_; }
    int GetCodigo() const { return codigo_; }
    QString GetDescricao() const { return descricao_; }
    QString GetProduto() const { return produto_; }
    QString GetStatus() const { return status_; }
    QString GetStatusAprov() const { return statusAprov_; }

    // A history line of the current user.
    void IncluirHistorico(const QString& observacoes);
    // An attachment of the current user: the subject has 5 characters or more and is not used
    // by another attachment of the request (case aside); the file exists. EValidationError else.
    void IncluirAnexo(const QString& assunto, const QString& arquivo);
    // Removes the current attachment of cdsAnexos.
    void ExcluirAnexo();
    bool HasAlteracoes() const;
    // Drops every pending change of the three lists.
    void Cancelar();
    // Writes the pending rows in `transaction`: ids from the generators, the request's id in each
    // row, a history line for each new attachment and a system event for each removed one. The
    // pending rows stay until Abrir reads the lists again after the caller's commit, so a failed
    // save can be tried again.
    void Gravar(TIBTransaction* transaction);

    // Deletes the request: its attachments, history lines and events first.
    static void Excluir(int id, TIBTransaction* transaction);

    TClientDataSet cdsHist;
    TClientDataSet cdsAnexos;
    TClientDataSet cdsEventos;

private:
    struct TAnexoNovo {
        QString Assunto;
        QString Arquivo;
        QByteArray Conteudo;
    };

    void Preparar(TClientDataSet& lista, TDataSetProvider& provider, const QString& sql);
    void AbrirListas();
    void Rotular();
    void VerificarAnexo(const QString& assunto, const QString& arquivo);

    TIBDatabase* database_;
    TIBTransaction* transaction_;
    TIBQuery qryHist_, qryAnexos_, qryEventos_;
    TDataSetProvider dspHist_, dspAnexos_, dspEventos_;

    int id_ = 0;
    int codigo_ = 0;
    QString descricao_, produto_, status_, statusAprov_;
    std::vector<QString> historicosNovos_;
    std::vector<TAnexoNovo> anexosNovos_;
    std::vector<int> anexosExcluidos_;
};
