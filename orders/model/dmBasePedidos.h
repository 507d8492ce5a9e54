#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "core/bizobj/DataSetBizObj.h"

class TClientes;
class TItemsPedidoHist;
class TMecanicos;
class TPedidos_Cheques;
class TPedidos_Items;
class TPedidos_Pgtos;
class TSituacoes;
class TVendedores;

// The headers of every order-like document (PEDIDOS): this program's quotes ("X") and service orders
// ("R"), and the sales documents and purchase orders of the family's other programs, which it only
// reads and names. Every write stores the row's digest in MD5. Its items, item history,
// installments and payments follow the current row; the client, situation, mechanic and
// salesperson are opened on first use. Nothing is committed here.
class TBasePedidos : public TDataSetBizObj {
    Q_OBJECT
public:
    explicit TBasePedidos(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                          TIBTransaction* transaction = nullptr);
    ~TBasePedidos() override;

    // The order of that id; a Null key opens the module empty. True when a row came.
    bool OpenByKey(const QVariant& key) override;
    // Every order of the current company; the arguments are ignored.
    bool OpenAll(const QString& orderBy = QString(), int filter = -1) override;
    // Whether an order of that id exists (read on the shared connection).
    bool Exists(const QVariant& key) override;

    // Reads the row again, sets the state, counts the change in MODIFY and writes it in the
    // module's transaction; EOperacaoInvalida when no row was written.
    void ChangeStatus(const QString& status);
    // The same, only from the state the caller read: a row found in another state (another station
    // changed it since) is left alone and raises EOperacaoInvalida.
    void ChangeStatus(const QString& status, const QString& statusLido);
    // The same on the order of that id read alone, without opening its items, payments or journal.
    static void ChangeStatus(int id, const QString& status, const QString& statusLido, TIBDatabase* database,
                             TIBTransaction* transaction);
    void SetStatus(const QString& status);

    TPedidos_Items* Items() const { return items_; }
    TItemsPedidoHist* ItemsHist() const { return itemsHist_; }
    TPedidos_Cheques* Cheques() const { return cheques_; }
    TPedidos_Pgtos* Pgtos() const { return pgtos_; }
    TClientes* GetClientes();
    TSituacoes* GetSituacoes();
    TMecanicos* GetMecanicos();
    TVendedores* GetVendedores();

    int GetID();
    int GetNumero();
    QString GetTipo();
    QString GetStatus();
    QVariant GetCliente_ID();
    QString GetNomeCliente();
    QVariant GetVendedor_ID();
    QVariant GetTransp_ID();
    QVariant GetMecanico_ID();
    QVariant GetSituacao();
    QVariant GetNota_ID();
    QString GetFormaPgto();
    QVariant GetObservacao();
    QString GetObs_Mecanico();
    QString GetPlaca();
    QString GetFlag_Impressao();
    QDateTime GetDataEmissao();
    int GetVolume();
    bool GetLFaturado();
    double GetNValorBruto();
    double GetNValorDescIt();
    double GetNValorDesc();
    double GetNValor_Ent();
    double GetNValorIpi();
    double GetVr_Frete();
    double GetValorPedido();

    // The texts of order kinds and states; an unknown letter gives an empty text.
    static QString GetDescrTipo(const QString& tipo);
    static QString GetDescrComplTipo(const QString& tipo);
    static QString GetDescrStatus(const QString& status, bool aguardandoAprovacao);
    static QString GetDescrStatusAbrev(const QString& status);

    // The digest of the current row of any data set with the order's digest columns.
    static void CalcMD5(TDataSet& dataSet, QString& digest);

    // Writes one row of the order's journal, found by id (byId) or by kind and number. An empty
    // status records the order's own state; usuarioId -1 is the logged-on user. Runs on the shared
    // connection, or in the given transaction; commits nothing. ERecNotFoundError when the order
    // does not exist.
    static void AddHistorico(bool byId, const QString& tipo, int idOuNumero, const QString& observacoes,
                             const QString& status, int usuarioId, TIBTransaction* transaction = nullptr);

    // Takes the order's row for the transaction, so another station's change of it waits until this
    // one ends, and reads its state as it stands then; empty when the row is gone. A station that
    // was changing it has ended by then (its change is read), or still holds it after a few tries:
    // EValidationError `emUso`.
    static QString TravarPedido(TIBTransaction& transaction, int pedidoId, const QString& emUso);

protected:
    void qryDadosAfterOpen(TDataSet& dataSet) override;

private:
    void qryDadosAfterScroll(TDataSet& dataSet);
    void qryDadosUpdateRecord(TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action);
    void OnClienteChange();
    void PosicionarFilhos();

    TPedidos_Items* items_ = nullptr;  // children owned through the Qt parent
    TItemsPedidoHist* itemsHist_ = nullptr;
    TPedidos_Cheques* cheques_ = nullptr;
    TPedidos_Pgtos* pgtos_ = nullptr;
    TClientes* clientes_ = nullptr;
    TSituacoes* situacoes_ = nullptr;
    TMecanicos* mecanicos_ = nullptr;
    TVendedores* vendedores_ = nullptr;
};
