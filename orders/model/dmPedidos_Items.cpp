/*
 * Reads order items joined to their products and writes changes back to the item table alone. An
 * open sets the conditions and parameters; each move to another row then repositions the product
 * module, if one has been made. When a changed row is applied, the update handler computes its
 * digest, puts it in the row and hands the row to the table updater. The digest prefix is kept
 * between rows and read again after the next OpenPedido, so a save should start with that call.
 * One instance can also be kept by a transaction and reused for several orders.
 */
#include "orders/model/dmPedidos_Items.h"

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/settings/LocalConfig.h"
#include "core/updater/TableDataUpdater.h"
#include "orders/model/uDigesto.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "products/produtos-register/dmProdutos.h"

#include <memory>

TPedidos_Items::TPedidos_Items(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TDataSetBizObj(owner, database, transaction)
{
    qryDados.SelectFields = QStringLiteral("ip.*, p.acodbarras");
    // The product of the item's own company: a code two companies share gives one row.
    qryDados.Table = QStringLiteral(
        "itemspedido ip inner join produtos p on (ip.produto_id = p.acodproduto and p.acodempresa = ip.acodempresa)");
    qryDados.BuildSQL();
    // Both handlers capture this object, so they must not be called once it is gone; the
    // destructor clears the scroll handler.
    qryDados.AfterScroll = [this](TDataSet& dataSet) { qryDadosAfterScroll(dataSet); };
    qryDados.OnUpdateRecord = [this](TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action) {
        qryDadosUpdateRecord(dataSet, kind, action);
    };
    // Each item is written by one statement, its digest computed beforehand.
    qryDados.OneStatementPerRecord = true;
}

TPedidos_Items::~TPedidos_Items()
{
    // The data set belongs to the base class and outlives this part of the object. Without this, a
    // scroll while the base is being destroyed would call into a TPedidos_Items that no longer
    // exists.
    qryDados.AfterScroll = nullptr;
}

TPedidos_Items& TPedidos_Items::DaTransacao(TIBDatabase* database, TIBTransaction& transaction)
{
    static const QString kNome = QStringLiteral("TPedidos_Items");
    // The cast gives null when nothing is kept under this name or the kept object is of another
    // type, and both cases lead to a new module below.
    auto* kept = qobject_cast<TPedidos_Items*>(transaction.KeptObject(kNome));
    // A connection freed and another made at the same address: the old module knows none.
    if (!kept || kept->Database() != database)
        kept = static_cast<TPedidos_Items*>(
            &transaction.Keep(kNome, std::make_unique<TPedidos_Items>(nullptr, database, &transaction)));
    // The transaction owns the module, so the caller must not delete it or use the reference after
    // the transaction is gone.
    return *kept;
}

bool TPedidos_Items::OpenByKey(const QVariant&)
{
    AbstractError();
}

bool TPedidos_Items::Exists(const QVariant&)
{
    AbstractError();
}

bool TPedidos_Items::OpenAll(const QString&, int)
{
    qryDados.Close();
    qryDados.Where = {QStringLiteral("ip.ACODEMPRESA = :ACODEMPRESA")};
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsVariant(GetCodEmpresaAtual());
    qryDados.Open();
    return !IsEmpty();
}

bool TPedidos_Items::OpenPedido(int pedidoId, const QVariant& itemId)
{
    qryDados.Close();
    // The prefix is read again for every order's save: a kept module lives as long as its transaction.
    prefixoLido_ = false;
    qryDados.Where = {QStringLiteral("ip.PEDIDO_ID = :PEDIDO_ID")};
    // Item numbers repeat from order to order, so an item is found by the pair: order 12, item 3
    // adds ITEM_ID = 3 to the order's condition. With a Null item the SQL has no :ITEM_ID, and the
    // parameter must not be set.
    const bool umItem = !VarIsClear(itemId);
    if (umItem)
        qryDados.Where << QStringLiteral("ip.ITEM_ID = :ITEM_ID");
    qryDados.OrderBy = QStringLiteral("ip.ITEM_ID");
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("PEDIDO_ID")).SetAsInteger(pedidoId);
    if (umItem)
        qryDados.ParamByName(QStringLiteral("ITEM_ID")).SetAsInteger(itemId.toInt());
    qryDados.Open();
    return !IsEmpty();
}

bool TPedidos_Items::ExistsItem(int pedidoId, int itemId)
{
    qryFind.Close();
    qryFind.SetSQL(QStringLiteral(
        "SELECT COUNT(*) FROM ITEMSPEDIDO WHERE PEDIDO_ID = :PEDIDO_ID AND ITEM_ID = :ITEM_ID"));
    qryFind.ParamByName(QStringLiteral("PEDIDO_ID")).SetAsInteger(pedidoId);
    qryFind.ParamByName(QStringLiteral("ITEM_ID")).SetAsInteger(itemId);
    qryFind.Open();
    const bool found = qryFind.Field(0).AsInteger() > 0;
    qryFind.Close();
    qryDados.Close();
    return found;
}

TProdutos* TPedidos_Items::GetProdutos()
{
    if (!produtos_) {
        // The product module shares this module's connection and transaction. It is positioned at
        // once because the scroll that brought the current row has already happened; later scrolls
        // keep it in step.
        produtos_ = new TProdutos(this, Database(), Transaction(), false, 0);
        PosicionarProduto();
    }
    return produtos_;
}

void TPedidos_Items::PosicionarProduto()
{
    // Until GetProdutos is called, scrolling runs no product query, so going through many items
    // for a save costs nothing extra here.
    if (!produtos_)
        return;
    // Active is tested first because a closed data set has no row to read: closed closes the
    // product, open without rows passes a Null key, and otherwise the row's PRODUTO_ID is the key.
    if (!qryDados.Active())
        produtos_->Close();
    else if (qryDados.IsEmpty())
        produtos_->OpenByKey(VarNull());
    else
        produtos_->OpenByKey(qryDados.FieldByName(QStringLiteral("PRODUTO_ID")).Value());
}

void TPedidos_Items::qryDadosAfterOpen(TDataSet& dataSet)
{
    // Rows may be posted with any column empty; the database's own constraints decide.
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Field(i).Required = false;
    // The product's barcode comes with the row but belongs to PRODUTOS.
    if (TField* barras = dataSet.FindField(QStringLiteral("ACODBARRAS")))
        barras->ProviderFlags = 0;
}

void TPedidos_Items::qryDadosAfterScroll(TDataSet&)
{
    PosicionarProduto();
}

namespace {

// The columns of an item's digest, in their order.
QString DigestoItem(const QString& prefixo, TDataSet& dataSet)
{
    // The order of the names is part of the digest: moving, adding or dropping one changes the
    // hashed text, and digests already stored would no longer match. MD5 is not listed, so storing
    // the result does not alter what was hashed.
    return CalcDigestoRegistro(prefixo, dataSet, {"produto_id", "item_id", "status", "descr_servico", "qtde", "desconto",
                                                  "vr_desconto", "valorunit", "datainclusao"});
}

}  // namespace

void TPedidos_Items::CalcMD5(TDataSet& dataSet, QString& digest)
{
    // Being static, this has no kept prefix and reads it on every call; the update handler below
    // uses the kept one instead.
    digest = DigestoItem(GetLocalConfig().GetPrefixoIntegridadeRegistro(), dataSet);
}

void TPedidos_Items::qryDadosUpdateRecord(TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action)
{
    // With 30 changed items in one order, the prefix is read for the first and reused for the
    // other 29.
    if (!prefixoLido_) {
        prefixo_ = GetLocalConfig().GetPrefixoIntegridadeRegistro();
        prefixoLido_ = true;
    }
    const QString digest = DigestoItem(prefixo_, dataSet);
    // The digest must be in the row before UpdateRecord runs, so that it goes out in the same
    // statement as the columns it covers.
    dataSet.FieldByName(QStringLiteral("MD5")).SetNewValue(digest);
    // The table is named here because the select joins two tables and only the items are to be
    // written. The row is identified by order and item number together.
    TTableDataUpdater::UpdateRecord(QStringLiteral("ITEMSPEDIDO"), dataSet, QStringLiteral("PEDIDO_ID,ITEM_ID,ACODBARRAS"),
                                    QVariantList{QStringLiteral("PEDIDO_ID"), QStringLiteral("ITEM_ID")}, action, kind,
                                    IBUpdateSQL1);
}

int TPedidos_Items::GetPedido_ID() { return FieldByName(QStringLiteral("PEDIDO_ID")).AsInteger(); }
int TPedidos_Items::GetItem_ID() { return FieldByName(QStringLiteral("ITEM_ID")).AsInteger(); }
QString TPedidos_Items::GetProduto_ID() { return FieldByName(QStringLiteral("PRODUTO_ID")).AsString(); }
QString TPedidos_Items::GetDescr_Servico() { return FieldByName(QStringLiteral("DESCR_SERVICO")).AsString(); }
double TPedidos_Items::GetQtde() { return FieldByName(QStringLiteral("QTDE")).AsFloat(); }
double TPedidos_Items::GetValorUnit() { return FieldByName(QStringLiteral("VALORUNIT")).AsFloat(); }
double TPedidos_Items::GetDesconto() { return FieldByName(QStringLiteral("DESCONTO")).AsFloat(); }
void TPedidos_Items::SetDesconto(double value) { FieldByName(QStringLiteral("DESCONTO")).SetAsFloat(value); }
double TPedidos_Items::GetVr_Desconto() { return FieldByName(QStringLiteral("VR_DESCONTO")).AsFloat(); }
void TPedidos_Items::SetVr_Desconto(double value) { FieldByName(QStringLiteral("VR_DESCONTO")).SetAsFloat(value); }
QString TPedidos_Items::GetAcrescimo_Desconto() { return FieldByName(QStringLiteral("ACRESCIMO_DESCONTO")).AsString(); }
double TPedidos_Items::GetNPercIpi() { return FieldByName(QStringLiteral("NPERCIPI")).AsFloat(); }
// This flag is true only for the text "T", while SERVICO_TERC below uses "1"; any other text,
// empty included, reads as false.
bool TPedidos_Items::GetLPeca_Original() { return FieldByName(QStringLiteral("LPECA_ORIGINAL")).AsString() == QLatin1String("T"); }
bool TPedidos_Items::GetServico_Terc() { return FieldByName(QStringLiteral("SERVICO_TERC")).AsString() == QLatin1String("1"); }
QString TPedidos_Items::GetStatus() { return FieldByName(QStringLiteral("STATUS")).AsString(); }
QString TPedidos_Items::GetAUnidade() { return FieldByName(QStringLiteral("AUNIDADE")).AsString(); }
// Returned as a variant, so that an item without a mechanic can be told from one whose id is 0.
QVariant TPedidos_Items::GetMecanico_ID() { return FieldByName(QStringLiteral("MECANICO_ID")).Value(); }
