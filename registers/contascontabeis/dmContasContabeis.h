#pragma once

#include <QString>
#include <QVariant>

#include "core/bizobj/DataSetBizObj.h"
#include "platform/data/ClientDataSet.h"

// The company's chart of accounts (CONTAS_CONTABEIS): a tree of dotted codes where each account
// names its mother. In edition 4 every client and supplier gets a ledger account of its own under
// the account that the chart marks with a reference code (CICC).
class TContasContabeis : public TDataSetBizObj {
    Q_OBJECT
public:
    explicit TContasContabeis(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                              TIBTransaction* transaction = nullptr);
    ~TContasContabeis() override;

    static inline const QString kCICCClientes = QStringLiteral("1.1.02");
    static inline const QString kCICCFornecedores = QStringLiteral("2.1.01");

    // The account of that dotted code.
    bool OpenByKey(const QVariant& codigo) override;
    // Every account, unordered; the arguments are not used.
    bool OpenAll(const QString& orderBy = QString(), int filter = -1) override;
    // Whether an account has that ROW_ID.
    bool Exists(const QVariant& rowId) override;
    void qryDadosAfterOpen(TDataSet& dataSet) override;

    int GetRowId();
    bool HasContasFilhas();
    bool HasLancamentos();

    // The account carrying the reference code, from the process-wide cache or the shared
    // connection; ERecNotFoundError when the chart has none.
    static int GetIdByCICC(const QString& cicc);
    static QString GetCodigoByCICC(const QString& cicc);
    // Forgets every reference code looked up (another database was opened).
    static void ClearCICCCache();

    // The person's ledger account, created in the given transaction when missing: its ROW_ID.
    static int GetContaCliente(TIBDatabase* database, TIBTransaction* transaction, int codCliente);
    static int GetContaFornecedor(TIBDatabase* database, TIBTransaction* transaction, int codFornecedor);

    // For callers that edit the chart through a client data set; ROW_ID is its key.
    TClientDataSet cdsDados;

protected:
    void dspDadosBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind,
                                    bool& applied) override;

private:
    void qryDadosBeforeDelete(TDataSet& dataSet);
    void qryDadosBeforePost(TDataSet& dataSet);
    void CheckCanDelete(const TField& rowId);
    bool HasContasFilhas(const QVariant& rowId);
    bool HasLancamentos(const QVariant& rowId);
};
