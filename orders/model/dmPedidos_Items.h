#pragma once

#include <QString>
#include <QVariant>

#include "core/bizobj/DataSetBizObj.h"

class TProdutos;

// The items of orders (ITEMSPEDIDO, keyed by order and item number), each row with its product's
// barcode, which is read and never written. Every write stores the row's digest in MD5.
class TPedidos_Items : public TDataSetBizObj {
    Q_OBJECT
public:
    explicit TPedidos_Items(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                            TIBTransaction* transaction = nullptr);
    ~TPedidos_Items() override;

    // The module kept with the transaction: every save of an order's items on it finds the
    // statements prepared. Left closed after use.
    static TPedidos_Items& DaTransacao(TIBDatabase* database, TIBTransaction& transaction);

    // Items have no single key: both raise the abstract-call error.
    bool OpenByKey(const QVariant& key) override;
    bool Exists(const QVariant& key) override;
    // The current company's items.
    bool OpenAll(const QString& orderBy = QString(), int filter = -1) override;

    // The items of an order, or (item not Null) that one item; true when not empty.
    virtual bool OpenPedido(int pedidoId, const QVariant& itemId);
    // Whether the item exists; the module's data set is left closed.
    virtual bool ExistsItem(int pedidoId, int itemId);

    // The product of the current item, made on first use.
    TProdutos* GetProdutos();

    // The digest of the current row of any data set with the item's digest columns.
    static void CalcMD5(TDataSet& dataSet, QString& digest);

    int GetPedido_ID();
    int GetItem_ID();
    QString GetProduto_ID();
    QString GetDescr_Servico();
    double GetQtde();
    double GetValorUnit();
    double GetDesconto();
    void SetDesconto(double value);
    double GetVr_Desconto();
    void SetVr_Desconto(double value);
    QString GetAcrescimo_Desconto();
    double GetNPercIpi();
    bool GetLPeca_Original();
    bool GetServico_Terc();
    QString GetStatus();
    QString GetAUnidade();
    QVariant GetMecanico_ID();

protected:
    void qryDadosAfterOpen(TDataSet& dataSet) override;

private:
    void qryDadosAfterScroll(TDataSet& dataSet);
    void qryDadosUpdateRecord(TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action);
    void PosicionarProduto();

    TProdutos* produtos_ = nullptr;  // owned through the Qt parent
    // The installation's digest prefix, read once per module: a save of many items writes one
    // digest per row.
    QString prefixo_;
    bool prefixoLido_ = false;
};
