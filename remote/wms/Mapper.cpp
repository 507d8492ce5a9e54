/*
 * Translates between the records the WMS client's callers use and the JSON the server speaks.
 * Reading goes through two small readers, Text and DateTime, with OptionalMember for values that
 * may be null. Lists go through ArrayOf, which applies a record's own reader to its elements, so a
 * list and a single record follow the same rules. Writing builds QJsonObject trees that the client
 * turns into bytes. The functions hold no state, so call order is free, and one unreadable time
 * stamp makes the whole list or record fail.
 */
#include "remote/wms/Mapper.h"

#include "platform/rtl/Variants.h"
#include "remote/wms/WmsDates.h"

namespace {

// An optional member: Null when absent or JSON null, else its text (converted when a time stamp).
QVariant OptionalMember(const QJsonObject& json, const QString& name, bool dateTime)
{
    // A present but empty string is neither undefined nor null, so it passes this test: a text
    // member becomes "" rather than Null, and a time stamp goes on to the parser. Callers can thus
    // tell "not started yet" (Null) from a real value.
    const QJsonValue value = json.value(name);
    if (value.isUndefined() || value.isNull())
        return VarNull();
    if (dateTime)
        return UtcToLocalTime(WmsStrToDateTime(TMapper::Text(json, name)));
    return TMapper::Text(json, name);
}

// T cannot be deduced from the arguments, so callers name it. An array element that is not an
// object turns into an empty object through toObject and still reaches the reader; for a record
// with required time stamps that raises instead of adding a blank entry. An empty array gives an
// empty vector.
template <class T, class F>
QVector<T> ArrayOf(const QJsonArray& json, F read)
{
    QVector<T> result;
    result.reserve(json.size());
    for (const QJsonValue& element : json)
        result.append(read(element.toObject()));
    return result;
}

}  // namespace

// Decides by the JSON type, so an id arrives as the same text whether the server writes 15 or
// "15". Null, missing, object and array members end in the default branch.
QString TMapper::Text(const QJsonObject& json, const QString& name)
{
    const QJsonValue value = json.value(name);
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers are written as integers, so 7891000 stays "7891000" and never turns into
        // exponent form. Others get 17 significant digits, enough to read back the same double:
        // 2.5 gives "2.5", but 0.1 gives "0.10000000000000001".
        if (number == double(qint64(number)))
            return QString::number(qint64(number));
        return QString::number(number, 'g', 17);
    }
    default:
        return QString();
    }
}

// Depends on Text giving an empty string for a missing member, which the parser then refuses. Use
// OptionalMember for stamps that may be absent.
QDateTime TMapper::DateTime(const QJsonObject& json, const QString& name)
{
    return UtcToLocalTime(WmsStrToDateTime(Text(json, name)));
}

QJsonObject TMapper::LoginRequestToJson(const TWmsLoginRequest& request)
{
    return QJsonObject{{QStringLiteral("login"), request.login}, {QStringLiteral("password"), request.password}};
}

TWmsLoginResponse TMapper::LoginResponseFromJson(const QJsonObject& json)
{
    // The values are matched by position, refresh token first. Reordering the fields of the record
    // would swap the two tokens without a compile error.
    return TWmsLoginResponse{Text(json, QStringLiteral("refreshToken")), Text(json, QStringLiteral("token"))};
}

TWmsProduct TMapper::ProductFromJson(const QJsonObject& json)
{
    TWmsProduct product;
    product.id = Text(json, QStringLiteral("id"));
    product.createdAt = DateTime(json, QStringLiteral("createdAt"));
    product.updatedAt = DateTime(json, QStringLiteral("updatedAt"));
    product.sku = Text(json, QStringLiteral("sku"));
    product.name = Text(json, QStringLiteral("name"));
    product.partNumber = Text(json, QStringLiteral("partNumber"));
    product.gtin14 = Text(json, QStringLiteral("gtin14"));
    return product;
}

TWmsProducts TMapper::ProductsFromJson(const QJsonArray& json)
{
    return ArrayOf<TWmsProduct>(json, ProductFromJson);
}

// The four members are written even when blank, unlike in UpdateProductRequestToJson, which leaves
// out unset ones.
QJsonObject TMapper::CreateProductRequestToJson(const TWmsCreateProductRequest& request)
{
    return QJsonObject{{QStringLiteral("sku"), request.sku},
                       {QStringLiteral("name"), request.name},
                       {QStringLiteral("partNumber"), request.partNumber},
                       {QStringLiteral("gtin14"), request.gtin14}};
}

QJsonObject TMapper::UpdateProductRequestToJson(const TWmsUpdateProductRequest& request)
{
    QJsonObject json;
    // Three cases are kept apart: an unset variant leaves the member out of the body, Null sends
    // an empty string, and a value is sent as its text. With sku "A1", name Null and the rest
    // unset, the body is {"name":"","sku":"A1"}.
    const auto put = [&json](const char* name, const QVariant& value) {
        if (!VarIsEmpty(value))
            json.insert(QLatin1String(name), VarIsNull(value) ? QString() : value.toString());
    };
    put("sku", request.sku);
    put("name", request.name);
    put("partNumber", request.partNumber);
    put("gtin14", request.gtin14);
    return json;
}

TWmsOrder TMapper::OrderFromJson(const QJsonObject& json)
{
    TWmsOrder order;
    order.id = Text(json, QStringLiteral("id"));
    order.orderNumber = Text(json, QStringLiteral("orderNumber"));
    order.createdAt = DateTime(json, QStringLiteral("createdAt"));
    order.updatedAt = DateTime(json, QStringLiteral("updatedAt"));
    order.orderDate = DateTime(json, QStringLiteral("orderDate"));
    order.customerExternalId = Text(json, QStringLiteral("customerExternalId"));
    order.customerName = Text(json, QStringLiteral("customerName"));
    order.sellerName = Text(json, QStringLiteral("sellerName"));
    order.deliveryType = Text(json, QStringLiteral("deliveryType"));
    return order;
}

TWmsGetOrdersResponse TMapper::OrdersFromJson(const QJsonArray& json)
{
    return ArrayOf<TWmsOrder>(json, OrderFromJson);
}

QJsonObject TMapper::CreateOrderRequestToJson(const TWmsCreateOrderRequest& request)
{
    // Items are collected first because QJsonObject takes a copy of the array; appending after the
    // object is built would not reach the request.
    QJsonArray items;
    for (const TWmsCreateOrderItem& item : request.items)
        items.append(QJsonObject{{QStringLiteral("itemNumber"), item.itemNumber},
                                 {QStringLiteral("productSku"), item.productSku},
                                 {QStringLiteral("quantity"), item.quantity},
                                 {QStringLiteral("stockUnit"), item.stockUnit}});
    return QJsonObject{{QStringLiteral("orderNumber"), request.orderNumber},
                       {QStringLiteral("orderDate"), WmsDateTimeToStr(request.orderDate)},
                       {QStringLiteral("customerExternalId"), request.customerExternalId},
                       {QStringLiteral("customerName"), request.customerName},
                       {QStringLiteral("sellerName"), request.sellerName},
                       {QStringLiteral("deliveryType"), request.deliveryType},
                       {QStringLiteral("items"), items}};
}

// The order itself is not named in the body: its id or number travels in the request path. The
// four header members are written on each call, so a caller that changes only items must still
// fill them in, or blanks are sent.
QJsonObject TMapper::UpdateOrderRequestToJson(const TWmsUpdateOrderRequest& request)
{
    QJsonArray changes;
    for (const TWmsUpdateOrderItem& item : request.itemsChanges)
        changes.append(QJsonObject{{QStringLiteral("operation"), item.operation},
                                   {QStringLiteral("itemNumber"), item.itemNumber},
                                   {QStringLiteral("productSku"), item.productSku},
                                   {QStringLiteral("quantity"), item.quantity},
                                   {QStringLiteral("stockUnit"), item.stockUnit}});
    return QJsonObject{{QStringLiteral("customerExternalId"), request.customerExternalId},
                       {QStringLiteral("customerName"), request.customerName},
                       {QStringLiteral("sellerName"), request.sellerName},
                       {QStringLiteral("deliveryType"), request.deliveryType},
                       {QStringLiteral("itemsChanges"), changes}};
}

TWmsOrderChecking TMapper::OrderCheckingFromJson(const QJsonObject& json)
{
    TWmsOrderChecking checking;
    checking.id = Text(json, QStringLiteral("id"));
    checking.createdAt = DateTime(json, QStringLiteral("createdAt"));
    checking.updatedAt = DateTime(json, QStringLiteral("updatedAt"));
    checking.orderCheckingType = Text(json, QStringLiteral("orderCheckingType"));
    checking.status = Text(json, QStringLiteral("status"));
    // The stamps and names of steps that may not have happened yet are optional and come out as
    // Null. createdAt and updatedAt above are required.
    checking.startedAt = OptionalMember(json, QStringLiteral("startedAt"), true);
    checking.startedBy = OptionalMember(json, QStringLiteral("startedBy"), false);
    checking.canceledAt = OptionalMember(json, QStringLiteral("canceledAt"), true);
    checking.canceledBy = OptionalMember(json, QStringLiteral("canceledBy"), false);
    checking.cancelationReason = OptionalMember(json, QStringLiteral("cancelationReason"), false);
    checking.finishedAt = OptionalMember(json, QStringLiteral("finishedAt"), true);

    // A missing or non-array "items" yields no iterations and so an empty list, not an error.
    for (const QJsonValue& element : json.value(QStringLiteral("items")).toArray()) {
        const QJsonObject itemJson = element.toObject();
        TWmsOrderCheckingItem item;
        item.id = Text(itemJson, QStringLiteral("id"));
        item.quantity = itemJson.value(QStringLiteral("quantity")).toDouble();
        item.stockUnit = Text(itemJson, QStringLiteral("stockUnit"));
        item.checkedQuantity = itemJson.value(QStringLiteral("checkedQuantity")).toDouble();
        item.notes = Text(itemJson, QStringLiteral("notes"));
        // The nested product is required in practice: without it ProductFromJson gets an empty
        // object and fails on its createdAt, which fails the whole checking.
        item.product = ProductFromJson(itemJson.value(QStringLiteral("product")).toObject());
        checking.items.append(item);
    }

    // As with the product, a missing "order" becomes an empty object and raises at its first time
    // stamp. The members are read one by one here, without deliveryType, instead of through
    // OrderFromJson.
    const QJsonObject order = json.value(QStringLiteral("order")).toObject();
    checking.order.id = Text(order, QStringLiteral("id"));
    checking.order.createdAt = DateTime(order, QStringLiteral("createdAt"));
    checking.order.updatedAt = DateTime(order, QStringLiteral("updatedAt"));
    checking.order.orderDate = DateTime(order, QStringLiteral("orderDate"));
    checking.order.orderNumber = Text(order, QStringLiteral("orderNumber"));
    checking.order.customerExternalId = Text(order, QStringLiteral("customerExternalId"));
    checking.order.customerName = Text(order, QStringLiteral("customerName"));
    checking.order.sellerName = Text(order, QStringLiteral("sellerName"));
    return checking;
}

TWmsGetOrdersCheckingsResponse TMapper::OrderCheckingsFromJson(const QJsonArray& json)
{
    return ArrayOf<TWmsOrderChecking>(json, OrderCheckingFromJson);
}

// Each item names the order line it checks in orderItemNumber, while the order is given once by
// its number at the top level.
QJsonObject TMapper::CreateOrderCheckingRequestToJson(const TWmsCreateOrderCheckingRequest& request)
{
    QJsonArray items;
    for (const TWmsOrderCheckingItem_& item : request.items)
        items.append(QJsonObject{{QStringLiteral("orderItemNumber"), item.orderItemNumber},
                                 {QStringLiteral("productSku"), item.productSku},
                                 {QStringLiteral("quantity"), item.quantity},
                                 {QStringLiteral("stockUnit"), item.stockUnit},
                                 {QStringLiteral("notes"), item.notes}});
    return QJsonObject{{QStringLiteral("orderNumber"), request.orderNumber},
                       {QStringLiteral("orderCheckingType"), request.orderCheckingType},
                       {QStringLiteral("items"), items}};
}
