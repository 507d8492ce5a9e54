#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "core/bizobj/DataSetBizObj.h"
#include "core/errors/Errors.h"
#include "platform/data/IBQuery.h"
#include "platform/rtl/Exception.h"

// An invalid account given to the accounts module.
OFICINEX_DECLARE_EXCEPTION(EContaError, Exception);

// One movement of a current account (HISTORICOCONTAS). Operacao "D" adds to what the holder owes,
// "C" takes from it.
struct TMovimentoConta {
    int ContaId = 0;
    QVariant Contrapartida;  // the other account, or Null
    QDateTime DataHora;
    QString Descricao;
    double Valor = 0;
    QString Operacao;
    QVariant CodUsuario;
    QVariant CodCategoria;
    QVariant FormaPgto;
};

// The current accounts of table CONTAS: a client's, a supplier's, or nobody's (general and group
// accounts). The balance belongs to the database: this module writes SALDO only when it creates an
// account. It never commits; its caller does.
class TContas : public TDataSetBizObj {
    Q_OBJECT
public:
    // Without database and transaction: the global Connection's. Opens empty, limit checking on.
    explicit TContas(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                     TIBTransaction* transaction = nullptr);
    ~TContas() override;

    // Kind bits of OpenAll; fSemTitular keeps the accounts without client and supplier.
    enum { fGrupo = 1, fDebito = 2, fCredito = 4, fSemTitular = 8 };

    // A Null key answers false and keeps what is open.
    bool OpenByKey(const QVariant& key) override;
    // Every account of the client (any company); the getters read the first.
    bool OpenByCliente(const QVariant& clienteId);
    // The current company's accounts; flags -1, 0 and 7 give every kind, else the bits above.
    bool OpenAll(const QString& orderBy, int flags) override;
    bool Exists(const QVariant& key) override;

    int GetId();
    QString GetNome();
    QString GetNumero();
    double GetLimite();
    double GetSaldo();
    bool GetBloqueada();
    QString GetMotivo();
    // The account's CHECK_LIMITE, only while the module's limit checking is on.
    bool GetCheckLimite();
    // 1 a client's account, 2 a supplier's, 0 nobody's.
    int GetVinculo();

    // Turns the testing of sales against the limit on or off for this module.
    bool VerificaLimite = true;

    // Makes the current account the supplier's; refuses an account that already has a holder.
    void LinkFornecedor(int codFornecedor);
    // Inserts an account of the current company in the module's transaction (kind "D" or "C") and
    // opens it.
    void CreateConta(const QString& nome, const QString& numero, const QDate& data, double saldoInicial,
                     bool permiteSaldoNegativo, bool tipoD, double limite, bool checkLimite,
                     const QVariant& grupoId);

    // Account movements, on the shared connection.
    QDateTime GetDataUltimoMovimento(int contaId);
    void InsertMovimento(const TMovimentoConta& movimento);
    double GetSaldoAnterior(int contaId, const QDateTime& data);
    // Opens qryMovimentos on the movements of the period with the running balance.
    bool OpenMovimentos(int contaId, const QDateTime& inicio, const QDateTime& fim);

    TIBQuery qryMovimentos;

protected:
    void qryDadosAfterDelete(TDataSet& dataSet) override;

private:
    void qryDadosBeforePost(TDataSet& dataSet);
    void qryMovimentosAfterOpen(TDataSet& dataSet);
};
