#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>

#include "core/bizobj/DataSetBizObj.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataLink.h"
#include "platform/data/DataSetProvider.h"
#include "products/cotacoes/uLogCotacao.h"

class TIBTransaction;

// Supplier quotations (COTACAO), their products (COTACAO_ITENS) and the suppliers asked for each
// product (COTACAO_FORN). The quotation list (cdsDados) and the item list (cdsItens) are two flat
// client data sets linked by COTACAO_ID; each item nests its suppliers (cdsFornecedores). Saving
// writes, in one savepoint of the module's transaction, the quotation before its items and the
// items after their suppliers are deleted; every written row adds its entry to the outbox
// TBL_LUMERAL_LOG. Nothing is committed here. A change of an item or a supplier puts the quotation
// into edit; the items sort by any column both ways (orders "qtde" and "qtdedesc"...), until
// another quotation is opened.
class TCotacao : public TDataSetBizObj {
    Q_OBJECT
public:
    explicit TCotacao(QObject* owner = nullptr, TIBDatabase* database = nullptr, TIBTransaction* transaction = nullptr);
    ~TCotacao() override;

    TDataSet& GetDataSet() override { return cdsDados; }
    // The current company's quotation of that row id (a Null key opens the lists empty).
    bool OpenByKey(const QVariant& key) override;
    // The current company's quotations.
    bool OpenAll(const QString& orderBy = QString(), int filter = -1) override;
    bool Exists(const QVariant& key) override;
    // The current company's quotation of that number.
    bool OpenByCodigo(const QVariant& codigo);

    // Posts what is being edited in the three lists and writes every pending change; a refused
    // row ends it with EAbort and its message in GetUltimoErro.
    void Save();
    // Number of failed rows (0: everything written).
    int ApplyUpdates();
    bool HasPendingChanges();
    void CancelUpdates();

    QString GetStatus();
    int GetCodigo();
    // Sets the status and writes it; a failed write raises EOperacaoInvalida.
    void UpdateStatus(QChar letra);
    // Puts the product in the company's open quotation (or a new one). On the shared transaction
    // it works in a short session of its own and commits it; on a caller's unit of work it writes
    // there and leaves the commit to the caller.
    void AddItemAuto(const QString& codigoProduto, const QString& solicitador, const QString& observacao,
                     double qtde);

    // The number of the current company's open quotation ("A" or "E"), 0 when none.
    int GetCodigoCotacaoAberta();
    // The product has an item in an open quotation of the current company.
    bool ProdutoEmCotacaoAberta(const QString& codigoProduto);
    // Quantity of the company's approved open requests of the product.
    double GetQtdeSolicitada(const QString& codigoProduto);
    // Adds the suppliers of the rule (1 to 7) to the current item.
    void IncluirFornecedoresAuto(const QString& codigoProduto, int regra);

    static int NextRowId(TDataSet& lista);
    int NextNumItem();

    QString GetUltimoErro() const { return ultimoErro_; }
    // Products (or suppliers of one product) that repeat in the loaded quotation, one line each;
    // they are shown as stored and never deleted by opening.
    QStringList GetDuplicados() const { return duplicados_; }

    TClientDataSet cdsDados;
    TClientDataSet cdsItens;
    TClientDataSet cdsFornecedores;
    TIBQuery qryItens;
    TIBQuery qryFornecedores;
    TIBQuery qryUnidadesMedida;
    TDataSetProvider dspItens;

private:
    void AbrirItens();
    void EditarCotacao();
    void LimparOrdens();
    void Reabrir();
    void VerificarDuplicados();
    void CotacaoAfterOpen(TDataSet& dataSet);
    void CotacaoNewRecord(TDataSet& dataSet);
    void CotacaoBeforePost(TDataSet& dataSet);
    void CotacaoBeforeDelete(TDataSet& dataSet);
    void ItensAfterOpen(TDataSet& dataSet);
    void ItensNewRecord(TDataSet& dataSet);
    void ItensBeforePost(TDataSet& dataSet);
    void FornecedoresAfterOpen(TDataSet& dataSet);
    void FornecedoresNewRecord(TDataSet& dataSet);
    void FornecedoresBeforePost(TDataSet& dataSet);
    void VerificarSupervisor();
    void VerificarProdutoCadastrado(TField& field);
    void CarregarProduto(TField& field);
    void CarregarFornecedor(TField& field);

    void CotacaoBeforeUpdateRecord(TClientDataSet& delta, TUpdateKind kind);
    void CotacaoAfterUpdateRecord(TClientDataSet& delta, TUpdateKind kind);
    void ItensBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind);
    void ItensAfterUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind);
    void IncluirNasSolicitacoes(const QString& codigoProduto, int numCotacao);
    void RetirarDasSolicitacoes(const QString& codigoProduto, int numCotacao);
    int NumeroDaCotacao(const QVariant& cotacaoId);
    void AddItemAutoAqui(const QString& codigoProduto, const QString& solicitador, const QString& observacao,
                         double qtde);
    TIBTransaction* Ativa();

    std::unique_ptr<TDataSource> dsItensFonte_;
    QVariant itensDe_;                      // row id of the quotation whose items are loaded
    std::map<qint64, qint64> novosItens_;   // client row id -> written row id, during an apply
    TLogCotacao log_;
    QString ultimoErro_;
    QStringList duplicados_;
    bool carregandoProduto_ = false;
    bool carregandoFornecedor_ = false;
    bool aplicando_ = false;
};
