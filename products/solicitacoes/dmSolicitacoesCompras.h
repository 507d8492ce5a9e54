#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "core/bizobj/DataSetBizObj.h"
#include "core/connection/Consulta.h"
#include "platform/data/ClientDataSet.h"

class TIBTransaction;

// Purchase requests (table SOLICITACOES_COMPRAS): one product, registered or described in free
// text, a processing state (status) and an approval state (status_aprov). Rows live in cdsDados and
// are written by the provider, which numbers new requests per company, enforces the two change
// rules and writes the history line of every change in the module's transaction. Nothing is
// committed here.
class TSolicitacoesCompras : public TDataSetBizObj {
    Q_OBJECT
public:
    explicit TSolicitacoesCompras(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                                  TIBTransaction* transaction = nullptr);
    ~TSolicitacoesCompras() override;

    TDataSet& GetDataSet() override { return cdsDados; }
    bool OpenByKey(const QVariant& key) override;
    // The current company's requests.
    bool OpenAll(const QString& orderBy = QString(), int filter = -1) override;
    bool Exists(const QVariant& key) override;

    // The refusal of the last failed apply (cleared when an apply starts).
    QString GetUltimoErro() const { return ultimoErro_; }

    int GetId();
    QString GetTipo();
    QString GetStatus();
    QString GetStatusAprov();
    QString GetObservacoes();
    QString GetCodigoProduto();
    double GetQtde();
    QString GetNomeSolicitador();
    void SetDescricao(const QString& value);
    void SetTipo(const QString& value);
    void SetDhNecessidade(const QDateTime& value);
    void SetDhLimite(const QDateTime& value);
    void SetOrigem(const QString& value);
    void SetStatus(const QString& value);
    void SetObservacoes(const QString& value);
    // Loads the product's copies and its first purchase unit.
    void SetCodigoProduto(const QString& value);
    void SetReferenciaProduto(const QString& value);
    void SetCodBarrasProduto(const QString& value);
    void SetDescricaoProduto(const QString& value);
    void SetDetalhesProduto(const QString& value);
    void SetPedidoId(int value);
    void SetUnidadeProduto(const QString& value);
    void SetQtde(double value);
    void SetNomeSolicitador(const QString& value);

    // Open requests ("A") of the product, any company.
    static bool HasSolicitacaoAberta(const QString& codigoProduto);
    // Requests in process ("P") of the product with the purchase order that serves them.
    static IConsultaPtr GetSolicitacoesEmProcesso(const QString& codigoProduto);
    static bool HasSolicitacaoEmProcesso(const QString& codigoProduto);

    // History, events and approval: statements in the given transaction (null: the shared one),
    // never committed. usuarioId -1 is the current user; an empty status keeps the request's.
    static void AddHistorico(int id, const QString& observacoes, const QString& status, int usuarioId,
                             TIBTransaction* transaction = nullptr);
    static void AddEvento(int id, const QString& tipo, const QString& descricao,
                          TIBTransaction* transaction = nullptr);
    static void CheckPodeAprovar(int id, TIBTransaction* transaction = nullptr);
    static void Aprovar(int id, const QString& motivo, TIBTransaction* transaction = nullptr);
    static void SetEmProcesso(int id, const QString& motivo, TIBTransaction* transaction = nullptr);

    // Texts of the letters ("" for any other value).
    static QString DescStatus(const QString& letra);
    static QString DescStatusAprov(const QString& letra);
    static QString DescTipo(const QString& letra);
    static QString DescOrigem(const QString& letra);
    static QString DescEvento(const QString& codigo);

    TClientDataSet cdsDados;
    TIBQuery qryProdutosUnidades;

protected:
    void dspDadosBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind,
                                    bool& applied) override;

private:
    void cdsDadosAfterOpen(TDataSet& dataSet);
    void cdsDadosNewRecord(TDataSet& dataSet);
    void AfterUpdateRecord(TClientDataSet& delta, TUpdateKind kind);
    void CodigoProdutoChange(TField& field);
    void CodigoProdutoSetText(TField& field, const QString& text);
    void AbrirUnidades(const QString& codigoProduto);
    void AbrirTodasUnidades();
    void Reopen();

    bool alterandoProduto_ = false;
    QString ultimoErro_;
};
