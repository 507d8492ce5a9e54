#pragma once

#include "remote/wms/WmsTypes.h"

#include <QJsonArray>
#include <QJsonObject>

// Turns the warehouse protocol's records into JSON and back. Members read as text take numbers and
// Booleans as their text and a missing member as empty; a required time stamp that is missing or
// unreadable raises EConvertError, and the whole reading fails with it.
class TMapper {
public:
    static QJsonObject LoginRequestToJson(const TWmsLoginRequest& request);
    static TWmsLoginResponse LoginResponseFromJson(const QJsonObject& json);

    static TWmsProduct ProductFromJson(const QJsonObject& json);
    static TWmsProducts ProductsFromJson(const QJsonArray& json);
    static QJsonObject CreateProductRequestToJson(const TWmsCreateProductRequest& request);
    static QJsonObject UpdateProductRequestToJson(const TWmsUpdateProductRequest& request);

    static TWmsOrder OrderFromJson(const QJsonObject& json);
    static TWmsGetOrdersResponse OrdersFromJson(const QJsonArray& json);
    static QJsonObject CreateOrderRequestToJson(const TWmsCreateOrderRequest& request);
    static QJsonObject UpdateOrderRequestToJson(const TWmsUpdateOrderRequest& request);

    static TWmsOrderChecking OrderCheckingFromJson(const QJsonObject& json);
    static TWmsGetOrdersCheckingsResponse OrderCheckingsFromJson(const QJsonArray& json);
    static QJsonObject CreateOrderCheckingRequestToJson(const TWmsCreateOrderCheckingRequest& request);

    // A member as text: strings as they are, numbers and Booleans as their text, else empty.
    static QString Text(const QJsonObject& json, const QString& name);
    // A required UTC time stamp in local time.
    static QDateTime DateTime(const QJsonObject& json, const QString& name);
};
