/*
 * Plain value records that carry data between the program and the warehouse client, with no
 * behaviour of their own. Requests are filled by the caller, and the other records come back from
 * the client. A checking that is read holds its whole order and, in each item, the whole product;
 * the creation requests name products by SKU and orders by number instead.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

// Records of the warehouse server's protocol. Date-times are local time; optional values are
// variants (Null when the server has none, Unassigned when an update leaves the member out).

struct TWmsLoginRequest {
    QString login;
    QString password;
};

struct TWmsLoginResponse {
    QString refreshToken;
    QString token;
};

struct TWmsProduct {
    QString id;
    QDateTime createdAt;
    QDateTime updatedAt;
    QString sku;
    QString name;
    QString partNumber;
    QString gtin14;
};
using TWmsProducts = QVector<TWmsProduct>;

struct TWmsCreateProductRequest {
    QString sku;
    QString name;
    QString partNumber;
    QString gtin14;
};
using TWmsCreateProductResponse = TWmsProduct;

// Only the assigned members are sent; an assigned empty text is sent as "".
struct TWmsUpdateProductRequest {
    // A default QVariant is invalid, so a member the caller never touches counts as unassigned.
    QVariant sku;
    QVariant name;
    QVariant partNumber;
    QVariant gtin14;
};

struct TWmsOrder {
    QString id;
    QString orderNumber;
    QDateTime orderDate;
    QDateTime createdAt;
    QDateTime updatedAt;
    QString customerExternalId;
    QString customerName;
    QString sellerName;
    QString deliveryType;
};
using TWmsGetOrdersResponse = QVector<TWmsOrder>;

struct TWmsCreateOrderItem {
    // The numbers start at zero because a plain int or double without an initializer would hold an
    // undefined value.
    int itemNumber = 0;
    QString productSku;
    double quantity = 0;
    QString stockUnit;
};
using TWmsCreateOrderItems = QVector<TWmsCreateOrderItem>;

struct TWmsCreateOrderRequest {
    QString orderNumber;
    QDateTime orderDate;
    QString customerExternalId;
    QString customerName;
    QString sellerName;
    QString deliveryType;
    TWmsCreateOrderItems items;
};

struct TWmsUpdateOrderItem {
    QString operation;  // "add", "update" or "delete"
    int itemNumber = 0;
    QString productSku;
    double quantity = 0;
    QString stockUnit;
};
using TWmsUpdateOrderItems = QVector<TWmsUpdateOrderItem>;

// The order is not named here: its id or number goes to UpdateOrder or UpdateOrderByNumber as a
// separate argument. The texts are plain strings, not variants as in the product update.
struct TWmsUpdateOrderRequest {
    QString customerExternalId;
    QString customerName;
    QString sellerName;
    QString deliveryType;
    TWmsUpdateOrderItems itemsChanges;
};

struct TWmsOrderCheckingItem {
    QString id;
    double quantity = 0;
    QString stockUnit;
    double checkedQuantity = 0;
    QString notes;
    TWmsProduct product;
};
using TWmsOrderCheckingItems = QVector<TWmsOrderCheckingItem>;

struct TWmsOrderChecking {
    QString id;
    QDateTime createdAt;
    QDateTime updatedAt;
    QString orderCheckingType;
    QString status;  // "FINISHED" when finished
    QVariant startedAt;  // date-time or Null
    QVariant startedBy;
    QVariant canceledAt;
    QVariant canceledBy;
    QVariant cancelationReason;
    QVariant finishedAt;
    TWmsOrderCheckingItems items;
    TWmsOrder order;
};
using TWmsGetOrdersCheckingsResponse = QVector<TWmsOrderChecking>;

// The item as sent when a checking is created, not to be confused with TWmsOrderCheckingItem,
// which is read back. It points to the order's item by number and to the product by SKU, and has
// no id or checked quantity.
struct TWmsOrderCheckingItem_ {
    int orderItemNumber = 0;
    QString productSku;
    double quantity = 0;
    QString stockUnit;
    QString notes;
};
using TWmsOrderCheckingItems_ = QVector<TWmsOrderCheckingItem_>;

struct TWmsCreateOrderCheckingRequest {
    QString orderNumber;
    QString orderCheckingType;  // "INBOUND"
    TWmsOrderCheckingItems_ items;
};

// Holds the id alone; GetOrderChecking takes an id and returns the full record.
struct TWmsCreateOrderCheckingResponse {
    QString id;
};
