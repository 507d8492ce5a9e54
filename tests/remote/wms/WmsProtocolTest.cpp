/*
 * Checks what the warehouse client puts on the wire and how it reads replies, using scripted
 * answers from a loopback server. Each test registers a reply for a method and path, calls the
 * client, then either inspects the captured requests or the objects that came back. Reply payloads
 * are JSON text spliced into a "data" envelope, so the strings must stay valid JSON at the point
 * where they are inserted. The time stamp and order number conversions are also tested on their
 * own, without server or client. One test changes the TZ variable of the whole process, so it
 * affects code outside its own client while it runs.
 */
#include "core/errors/Errors.h"
#include "platform/rtl/Variants.h"
#include "remote/wms/Mapper.h"
#include "remote/wms/WmsDates.h"
#include "remote/wms/WmsOrderNumber.h"
#include "tests/remote/wms/WmsTestSupport.h"

#include <QJsonArray>
#include <ctime>
#include <functional>

namespace {

// customerExternalId is a JSON number here, while the requests send it as text; the checkings test
// relies on this to show that 55 is read back as "55".
const QByteArray kOrderJson = R"({"id": "o-9", "orderNumber": "OS0000001234", "orderDate": "2024-03-05T13:00:00Z",
    "createdAt": "2024-03-05T14:07:09Z", "updatedAt": "2024-03-05T14:07:09Z", "customerExternalId": 55,
    "customerName": "Oficina do Zé", "sellerName": "Rita", "deliveryType": "DELIVERY"})";

// Joins text without parsing or escaping it, so the payload must itself be a complete JSON value:
// Data("[]") gives {"data": []}.
QByteArray Data(const QByteArray& payload)
{
    return R"({"data": )" + payload + "}";
}

// The request every operation sends: method, target and JSON body (empty when none).
TEST_F(WmsClientTest, OperationsSendTheirRequests)
{
    using Op = std::function<void(TWmsClient&)>;
    // One row per operation. The target holds the path and query exactly as sent, percent escapes
    // included, because it is compared as raw bytes.
    struct Case {
        const char* name;
        Op op;
        QByteArray method;
        QByteArray target;
        QByteArray body;  // JSON, compared as objects; empty for no body
        // Must satisfy whatever the operation reads from its answer, such as a product with valid
        // time stamps or an object with an id; otherwise the call would throw before the request
        // is checked.
        QByteArray reply;
    };
    TWmsCreateOrderRequest order;
    order.orderNumber = QStringLiteral("OS0000001234");
    // A date without zone information; the expected body shows it written as "2024-03-05
    // 10:30:00", with a blank instead of T and no offset.
    order.orderDate = QDateTime(QDate(2024, 3, 5), QTime(10, 30, 0));
    order.customerExternalId = QStringLiteral("55");
    order.customerName = QStringLiteral("Oficina do Zé");
    order.sellerName = QStringLiteral("Rita");
    order.deliveryType = QStringLiteral("IN_STORE_PICKUP");
    // Copied before any item is added, so the first order still has none and proves that an empty
    // list is sent as "items":[] rather than left out.
    TWmsCreateOrderRequest orderWithItem = order;
    // The values follow the member order of the item type: number, SKU, quantity, unit. The SKU
    // stays text, which keeps the leading zeros of 000123.
    orderWithItem.items.append({1, QStringLiteral("000123"), 2.5, QStringLiteral("UN")});
    TWmsUpdateOrderRequest update{QStringLiteral("55"), QStringLiteral("Oficina do Zé"), QStringLiteral("Rita"),
                                  QStringLiteral("DELIVERY"), {}};
    // The same pairing as for the orders: this one sends an empty itemsChanges array, its copy
    // sends one change.
    TWmsUpdateOrderRequest updateWithItem = update;
    updateWithItem.itemsChanges.append({QStringLiteral("delete"), 2, QStringLiteral("000124"), 1, QStringLiteral("CX")});
    const TWmsCreateOrderCheckingRequest checking{QStringLiteral("OS0000001234"), QStringLiteral("INBOUND"), {}};
    // The members not assigned here stay null strings, and the expected body contains just the
    // name. A null member means "leave unchanged" and is omitted from the PATCH.
    TWmsUpdateProductRequest nameOnly;
    nameOnly.name = QStringLiteral("Filtro");
    // The last two values are empty but not null, so they are sent as "" and clear the field.
    // Treating null and empty alike would break either this case or the one above.
    TWmsUpdateProductRequest allFour{QStringLiteral("1"), QStringLiteral("Filtro"), QString(""), QStringLiteral("")};
    // Enough for operations from whose answer the test needs nothing.
    const QByteArray ok = "{}";

    // Some expectations are easy to "tidy" wrongly. The list of checkings lives under
    // orders-checkings, the other checking calls under order-checkings. A checked quantity of 1.5
    // travels with a decimal comma, escaped as 1%2C5. The image width is sent when the thumbnail
    // flag is true (width=165) and dropped when it is false, although 100 is passed. A blank in a
    // part number becomes %20. The lambdas that need a request object capture it by value.
    const Case cases[] = {
        {"create product", [](TWmsClient& c) { c.CreateProduct({"000123", "Filtro", "W712", "789"}); }, "POST",
         "/api/v1/products", R"({"sku":"000123","name":"Filtro","partNumber":"W712","gtin14":"789"})", Data(kProductJson)},
        {"update product name", [=](TWmsClient& c) { c.UpdateProduct("p-1", nameOnly); }, "PATCH", "/api/v1/products/p-1",
         R"({"name":"Filtro"})", ok},
        {"update product all", [=](TWmsClient& c) { c.UpdateProduct("p-1", allFour); }, "PATCH", "/api/v1/products/p-1",
         R"({"sku":"1","name":"Filtro","partNumber":"","gtin14":""})", ok},
        {"delete product", [](TWmsClient& c) { c.DeleteProduct("p-1"); }, "DELETE", "/api/v1/products/p-1", "", ok},
        {"get product", [](TWmsClient& c) { c.GetProduct("p-1"); }, "GET", "/api/v1/products/p-1", "", Data(kProductJson)},
        {"by part number", [](TWmsClient& c) { c.GetProductByPartNumber("W 712"); }, "GET",
         "/api/v1/products?partNumber=W%20712", "", Data("[" + QByteArray(kProductJson) + "]")},
        {"by gtin", [](TWmsClient& c) { c.GetProductByGtin14("07891234567895"); }, "GET",
         "/api/v1/products?gtin14=07891234567895", "", Data("[" + QByteArray(kProductJson) + "]")},
        {"thumbnail", [](TWmsClient& c) { QJsonObject d; c.GetProductImage("p-1", 1, true, "jpg", 165, d); }, "GET",
         "/api/v1/products/p-1/images/1?format=jpg&width=165", "", Data(R"({"index": 1, "data": "AA=="})")},
        {"photo", [](TWmsClient& c) { QJsonObject d; c.GetProductImage("p-1", 3, false, "jpg", 100, d); }, "GET",
         "/api/v1/products/p-1/images/3?format=jpg", "", Data(R"({"index": 3, "data": "AA=="})")},
        {"delete photo", [](TWmsClient& c) { c.DeleteProductImage("p-1", 4); }, "DELETE", "/api/v1/products/p-1/images/4", "", ok},
        {"delete photos", [](TWmsClient& c) { c.DeleteProductImages("p-1"); }, "DELETE", "/api/v1/products/p-1/images", "", ok},
        {"rename photo", [](TWmsClient& c) { c.RenameProductImage("p-1", 2, 5); }, "GET",
         "/api/v1/products/p-1/images/rename/2/5", "", ok},
        {"create order", [=](TWmsClient& c) { QString id; c.CreateOrder(order, id); }, "POST", "/api/v1/orders",
         R"({"orderNumber":"OS0000001234","orderDate":"2024-03-05 10:30:00","customerExternalId":"55",
             "customerName":"Oficina do Zé","sellerName":"Rita","deliveryType":"IN_STORE_PICKUP","items":[]})",
         Data(R"({"id": "o-9"})")},
        {"create order item", [=](TWmsClient& c) { QString id; c.CreateOrder(orderWithItem, id); }, "POST", "/api/v1/orders",
         R"({"orderNumber":"OS0000001234","orderDate":"2024-03-05 10:30:00","customerExternalId":"55",
             "customerName":"Oficina do Zé","sellerName":"Rita","deliveryType":"IN_STORE_PICKUP",
             "items":[{"itemNumber":1,"productSku":"000123","quantity":2.5,"stockUnit":"UN"}]})",
         Data(R"({"id": "o-9"})")},
        {"delete order", [](TWmsClient& c) { c.DeleteOrder("o-9"); }, "DELETE", "/api/v1/orders/o-9", "", ok},
        {"get orders", [](TWmsClient& c) { c.GetOrders(); }, "GET", "/api/v1/orders", "", Data("[]")},
        {"get order", [](TWmsClient& c) { c.GetOrder("o-9"); }, "GET", "/api/v1/orders/o-9", "", Data(kOrderJson)},
        {"get order by number", [](TWmsClient& c) { c.GetOrderByNumber("OS0000001234"); }, "GET",
         "/api/v1/orders/by-number/OS0000001234", "", Data(kOrderJson)},
        {"update order", [=](TWmsClient& c) { c.UpdateOrder("o-9", update); }, "PATCH", "/api/v1/orders/o-9",
         R"({"customerExternalId":"55","customerName":"Oficina do Zé","sellerName":"Rita","deliveryType":"DELIVERY",
             "itemsChanges":[]})", ok},
        {"update order by number", [=](TWmsClient& c) { c.UpdateOrderByNumber("OS0000001234", updateWithItem); }, "PATCH",
         "/api/v1/orders/by-number/OS0000001234",
         R"({"customerExternalId":"55","customerName":"Oficina do Zé","sellerName":"Rita","deliveryType":"DELIVERY",
             "itemsChanges":[{"operation":"delete","itemNumber":2,"productSku":"000124","quantity":1,"stockUnit":"CX"}]})", ok},
        {"lock", [](TWmsClient& c) { c.LockOrder("o-9"); }, "POST", "/api/v1/orders/o-9/lock", "", ok},
        {"lock by number", [](TWmsClient& c) { c.LockOrderByNumber("DAV0000000007"); }, "POST",
         "/api/v1/orders/by-number/DAV0000000007/lock", "", ok},
        {"unlock", [](TWmsClient& c) { c.UnlockOrder("o-9"); }, "POST", "/api/v1/orders/o-9/unlock", "", ok},
        {"unlock by number", [](TWmsClient& c) { c.UnlockOrderByNumber("PV0000000001"); }, "POST",
         "/api/v1/orders/by-number/PV0000000001/unlock", "", ok},
        {"cancel", [](TWmsClient& c) { c.CancelOrder("o-9"); }, "POST", "/api/v1/orders/o-9/cancel", "", ok},
        {"cancel by number", [](TWmsClient& c) { c.CancelOrderByNumber("OS0000000002"); }, "POST",
         "/api/v1/orders/by-number/OS0000000002/cancel", "", ok},
        {"create checking", [=](TWmsClient& c) { c.CreateOrderChecking(checking); }, "POST", "/api/v1/order-checkings",
         R"({"orderNumber":"OS0000001234","orderCheckingType":"INBOUND","items":[]})", Data(R"({"id": "c-1"})")},
        {"checkings", [](TWmsClient& c) { c.GetOrderCheckings("status=FINISHED"); }, "GET",
         "/api/v1/orders-checkings?status=FINISHED", "", Data("[]")},
        {"start checking", [](TWmsClient& c) { c.StartOrderChecking("c-1"); }, "POST", "/api/v1/order-checkings/c-1/start", "", ok},
        {"cancel checking", [](TWmsClient& c) { c.CancelOrderChecking("c-1"); }, "POST", "/api/v1/order-checkings/c-1/cancel", "", ok},
        {"restart checking", [](TWmsClient& c) { c.RestartOrderChecking("c-1"); }, "POST",
         "/api/v1/order-checkings/c-1/restart", "", ok},
        {"restart item", [](TWmsClient& c) { c.RestartOrderCheckingItem("c-1", "i-2"); }, "POST",
         "/api/v1/order-checkings/c-1/items/i-2/restart", "", ok},
        {"check item", [](TWmsClient& c) { c.CheckOrderCheckingItem("c-1", "i-2", 1.5); }, "POST",
         "/api/v1/order-checkings/c-1/items/i-2/check?checkedQuantity=1%2C5", "", ok},
        {"finish checking", [](TWmsClient& c) { c.FinishOrderChecking("c-1"); }, "POST",
         "/api/v1/order-checkings/c-1/finish", "", ok},
    };
    // One client serves the whole table, so a case would also notice state left behind by an
    // earlier operation.
    auto client = Client();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Routes are registered by path alone. For /api/v1/products?partNumber=W%20712 the
        // question mark is at index 16, and the first 16 characters, /api/v1/products, form the
        // route; a target without a query is used whole.
        const qsizetype question = c.target.indexOf('?');
        server_.Route(c.method, question < 0 ? c.target : c.target.left(question),
                      HttpScriptedReply{200, "application/json", c.reply});
        // Drops the requests of earlier cases, so that the count below and index 0 refer to this
        // operation alone.
        server_.ClearRequests();
        // A fatal assertion: it leaves the test function, so the remaining rows are not run after
        // a failure here.
        ASSERT_NO_THROW(c.op(*client));
        const QList<HttpCapturedRequest> requests = server_.Requests();
        // Guards the indexing that follows. It also pins that an operation costs a single request;
        // the by-number calls, for instance, must not look up the order's id first.
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].Method, c.method);
        EXPECT_EQ(requests[0].Target, c.target);
        // An operation without a JSON body must send no bytes at all, not even an empty object.
        if (c.body.isEmpty()) {
            EXPECT_TRUE(requests[0].Body.isEmpty()) << requests[0].Body.toStdString();
        } else {
            EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
            // Comparing parsed objects ignores key order and white space, but not the order of
            // array elements or the type of a value: "55" and 55 would differ.
            EXPECT_EQ(BodyJson(requests[0]), QJsonDocument::fromJson(c.body).object()) << requests[0].Body.toStdString();
        }
    }
}

// A search by SKU gets a list back. The client takes its first entry and turns an empty result
// into an exception, while listing all products treats the same empty result as normal.
TEST_F(WmsClientTest, LookUpsTakeTheFirstProductOrReportNone)
{
    // Carries no SKU, name or codes, so listing both products also shows that these members may be
    // absent from a reply.
    const QByteArray second = R"({"id": "p-2", "createdAt": "2024-01-01T00:00:00Z", "updatedAt": "2024-01-01T00:00:00Z"})";
    auto client = Client();
    server_.Route("GET", "/api/v1/products", HttpScriptedReply{200, "application/json", Data("[]")});
    EXPECT_TRUE(client->GetProducts().isEmpty());
    // Three forms of "nothing found": an empty list, an envelope without "data", and "data"
    // holding an object instead of a list. Each new Route call has to take the place of the
    // previous answer for this path.
    for (const QByteArray& reply : {Data("[]"), QByteArray("{}"), Data("{}")}) {
        server_.Route("GET", "/api/v1/products", HttpScriptedReply{200, "application/json", reply});
        try {
            client->GetProductBySku(QStringLiteral("000123"));
            // Reached if the call returns instead of throwing. The failure is not fatal, so the
            // other reply forms are still tried.
            ADD_FAILURE() << "found in " << reply.toStdString();
        } catch (const ERecNotFoundError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Produto não encontrado"));
        }
    }
    server_.Route("GET", "/api/v1/products",
                  HttpScriptedReply{200, "application/json", Data("[" + QByteArray(kProductJson) + "," + second + "]")});
    const TWmsProduct product = client->GetProductBySku(QStringLiteral("000123"));
    // p-1 comes first in the reply, so this would fail if the last entry won.
    EXPECT_EQ(product.id, QStringLiteral("p-1"));
    EXPECT_EQ(product.name, QStringLiteral("Filtro de óleo"));
    // The reply holds this code as a JSON number. It must come back with all 13 digits and without
    // an exponent or decimals.
    EXPECT_EQ(product.gtin14, QStringLiteral("7891234567895"));
    EXPECT_EQ(client->GetProducts().size(), 2);
}

// The image number sent to the server is the position of the file in the list, not a running count
// of successful uploads, so a gap in the files leaves a gap in the numbers.
TEST_F(WmsClientTest, UploadsNumberByPositionAndLeaveJsonPostsAlone)
{
    QTemporaryDir dir;
    QStringList files;
    // Nine paths are listed, but only eight files are created. The path is added before the skip,
    // so position 2 stays in the list as a missing file.
    for (int i = 1; i <= 9; ++i) {
        files << dir.filePath(QStringLiteral("foto%1.jpg").arg(i));
        if (i == 2)
            continue;  // the second file does not exist
        // The file object lives for one pass of the loop; its destructor flushes and closes the
        // file, so the bytes are on disk before the upload reads them.
        QFile file(files.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jpeg " + QByteArray::number(i));
    }
    // Positions 2, 8 and 9 get a route too, so their absence from the requests is due to the
    // client and not to an error reply that ended the run.
    for (int i = 1; i <= 9; ++i)
        server_.Route("POST", "/api/v1/products/p-1/images/" + QByteArray::number(i), HttpScriptedReply{201, {}, {}});
    server_.Route("POST", "/api/v1/orders/o-9/lock", HttpScriptedReply{204, {}, {}});

    auto client = Client();
    client->UploadProductImages(QStringLiteral("p-1"), files);
    // A single upload of a file that does not exist sends nothing and raises nothing; the request
    // count below depends on that.
    client->UploadProductImage(QStringLiteral("p-1"), dir.filePath(QStringLiteral("nenhum.jpg")), 1);
    // Sent last on the same client to show that the multipart content type of the uploads does not
    // stick to a later JSON post.
    client->LockOrder(QStringLiteral("o-9"));

    const QList<HttpCapturedRequest> requests = server_.Requests();
    // Six uploads plus the lock. Of nine positions, 2 is missing on disk and 8 and 9 are beyond
    // the seven the client sends.
    ASSERT_EQ(requests.size(), 7);
    // Indexed by request, not by position: requests[1] is expected to carry image number 3.
    const QByteArray expected[] = {"1", "3", "4", "5", "6", "7"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(requests[i].Path, "/api/v1/products/p-1/images/" + expected[i]);
        ASSERT_EQ(requests[i].Parts.size(), 1);
        EXPECT_EQ(requests[i].Parts[0].Name, "file");
        // The content was written with the file's own number, so "jpeg 3" under /images/3 proves
        // that file and number were not shifted against each other.
        EXPECT_EQ(requests[i].Parts[0].Body, "jpeg " + expected[i]);
        EXPECT_EQ(requests[i].Parts[0].ContentType, "image/jpeg");
        EXPECT_EQ(requests[i].Header("x-api-key"), "chave-secreta-42");
    }
    EXPECT_EQ(requests[6].Header("Content-Type"), "application/json");
    EXPECT_EQ(requests[6].Header("x-api-key"), "chave-secreta-42");
}

// The zone is passed in explicitly, so the conversions do not depend on the zone of the machine
// that runs the test.
TEST(WmsDates, TimeStampsReadFromUtcWithTheZoneRulesOfTheInstant)
{
    struct Case {
        const char* text;
        QTimeZone zone;
        QDateTime local;
    };
    // A named zone carries its history of daylight time, which a fixed offset cannot; the system's
    // zone data must know this name.
    const QTimeZone saoPaulo("America/Sao_Paulo");
    // With an offset of -3 * 3600 seconds, 14:07:09 becomes 11:07:09. The second text uses a
    // blank, milliseconds and +00:00 instead of T and Z; the milliseconds are dropped, as the
    // expected time has none. In the third, 01:00 on 6 March goes back over midnight to 22:00 on 5
    // March.
    const Case cases[] = {
        {"2024-03-05T14:07:09Z", QTimeZone(-3 * 3600), QDateTime(QDate(2024, 3, 5), QTime(11, 7, 9))},
        {"2024-03-05 14:07:09.123+00:00", QTimeZone(-3 * 3600), QDateTime(QDate(2024, 3, 5), QTime(11, 7, 9))},
        {"2024-03-06T01:00:00Z", QTimeZone(-3 * 3600), QDateTime(QDate(2024, 3, 5), QTime(22, 0, 0))},
        // Daylight time in force at that instant (UTC-2), and not (UTC-3), in the same zone.
        {"2018-01-15T14:00:00Z", saoPaulo, QDateTime(QDate(2018, 1, 15), QTime(12, 0, 0))},
        {"2018-07-15T14:00:00Z", saoPaulo, QDateTime(QDate(2018, 7, 15), QTime(11, 0, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QDateTime local = UtcToLocalTime(WmsStrToDateTime(QString::fromLatin1(c.text)), c.zone);
        // Date and time are compared separately because QDateTime equality compares instants,
        // which would bring the zone attached to each value into the result.
        EXPECT_EQ(local.date(), c.local.date());
        EXPECT_EQ(local.time(), c.local.time());
    }
    // In order: empty, no time part, month 13, a letter inside the hour, and a sign in the hour.
    // The last two would slip through a number parser that stops at the first bad character or
    // accepts a minus.
    for (const char* bad : {"", "2024-03-05", "2024-13-05T14:07:09Z", "2024-03-05T1a:07:09Z", "2024-03-05T-1:07:09Z"})
        EXPECT_THROW(WmsStrToDateTime(QString::fromLatin1(bad)), EConvertError) << bad;
    // Writing pads each part to two digits, so 9:05:07 becomes 09:05:07, and adds no zone.
    EXPECT_EQ(WmsDateTimeToStr(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 7))), QStringLiteral("2024-03-05 09:05:07"));
}

// Here the conversion is tested through a whole reply, where it uses the zone of the station
// instead of one passed in.
TEST_F(WmsClientTest, RepliesWithTimeStampsAreReadInLocalTimeOrFail)
{
    auto client = Client();
    server_.Route("GET", "/api/v1/products/p-1", HttpScriptedReply{200, "application/json", Data(kProductJson)});
    const TWmsProduct product = client->GetProduct(QStringLiteral("p-1"));
    // Equality of QDateTime is equality of instants, so this holds in whatever zone the test runs.
    // The next check is needed to show that the value is expressed in local time and not in UTC.
    EXPECT_EQ(product.createdAt, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC));
    EXPECT_EQ(product.createdAt.timeSpec(), Qt::LocalTime);

    // A station three hours behind UTC.
    const QByteArray previousZone = qgetenv("TZ");
    // In the POSIX notation the number counts hours west of Greenwich, so 3 means UTC-3; the text
    // in angle brackets is just the zone's name.
    qputenv("TZ", "<-03>3");
    // Makes the C library read the changed variable before the next conversion.
    tzset();
    // Takes the plain clock time at once. A QDateTime in local time could give another reading
    // after the zone is switched again below.
    const QTime localTime = client->GetProduct(QStringLiteral("p-1")).createdAt.time();
    qputenv("TZ", previousZone);
    tzset();
    EXPECT_EQ(localTime, QTime(11, 7, 9));

    // The id and updatedAt are valid, so the exception can only come from the empty createdAt: a
    // blank time stamp fails the whole product instead of giving an invalid date.
    server_.Route("GET", "/api/v1/products/p-2",
                  HttpScriptedReply{200, "application/json", Data(R"({"id": "p-2", "createdAt": "", "updatedAt": "2024-01-01T00:00:00Z"})")});
    EXPECT_THROW(client->GetProduct(QStringLiteral("p-2")), EConvertError);
}

TEST_F(WmsClientTest, OrderCheckingsReadOptionalAndNestedMembers)
{
    // finishedAt and canceledBy are present as null, while canceledAt and cancelationReason are
    // missing altogether; both forms must read as a null variant. The product and order are
    // spliced in as raw JSON between the pieces of text.
    const QByteArray checking = R"({"id": "c-1", "createdAt": "2024-03-05T14:07:09Z", "updatedAt": "2024-03-05T14:07:09Z",
        "orderCheckingType": "INBOUND", "status": "STARTED", "startedAt": "2024-03-05T15:00:00Z", "startedBy": "joao",
        "finishedAt": null, "canceledBy": null,
        "items": [{"id": "i-1", "quantity": 2, "stockUnit": "UN", "checkedQuantity": 1.5, "notes": "caixa amassada",
                   "product": )" + QByteArray(kProductJson) + R"(}],
        "order": )" + kOrderJson + "}";
    // Has no orderCheckingType or startedAt and an empty item list, so reading it shows that these
    // may be absent.
    const QByteArray empty = R"({"id": "c-2", "createdAt": "2024-03-05T14:07:09Z", "updatedAt": "2024-03-05T14:07:09Z",
        "status": "FINISHED", "finishedAt": "2024-03-05T16:00:00Z", "items": [], "order": )" + kOrderJson + "}";
    server_.Route("GET", "/api/v1/orders-checkings", HttpScriptedReply{200, "application/json", Data("[" + checking + "," + empty + "]")});
    // The null filter asks for the list without a query. The client is a temporary, but the result
    // is held by value and outlives it.
    const TWmsGetOrdersCheckingsResponse checkings = Client()->GetOrderCheckings(QString());
    ASSERT_EQ(checkings.size(), 2);

    const TWmsOrderChecking& c = checkings[0];
    // The optional members are variants, so the date is unpacked first and then compared as an
    // instant.
    EXPECT_EQ(c.startedAt.toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(15, 0, 0), Qt::UTC));
    EXPECT_EQ(c.startedBy.toString(), QStringLiteral("joao"));
    for (const QVariant* optional : {&c.finishedAt, &c.canceledAt, &c.canceledBy, &c.cancelationReason})
        EXPECT_TRUE(VarIsNull(*optional));
    ASSERT_EQ(c.items.size(), 1);
    EXPECT_EQ(c.items[0].checkedQuantity, 1.5);
    EXPECT_EQ(c.items[0].notes, QStringLiteral("caixa amassada"));
    EXPECT_EQ(c.items[0].product.sku, QStringLiteral("000123"));
    EXPECT_EQ(c.order.orderNumber, QStringLiteral("OS0000001234"));
    EXPECT_EQ(c.order.customerExternalId, QStringLiteral("55"));
    // The nested order in the reply does carry "DELIVERY", but the order read from it leaves this
    // member empty.
    EXPECT_TRUE(c.order.deliveryType.isEmpty());
    EXPECT_TRUE(checkings[1].items.isEmpty());
    EXPECT_EQ(checkings[1].status, QStringLiteral("FINISHED"));
    // The counterpart of the null checks above: a finish time that is present must not be lost.
    EXPECT_FALSE(VarIsNull(checkings[1].finishedAt));
}

// The number is padded with zeros to ten digits, 1234 giving 0000001234, and the prefix is put in
// front without shortening it. An unknown kind such as X, or an empty one, yields the digits
// alone.
TEST(WmsOrderNumbers, PrefixFollowsTheOrderKind)
{
    const std::pair<const char*, const char*> cases[] = {
        {"V", "DAV0000001234"}, {"P", "PV0000001234"}, {"S", "DAVOS0000001234"},
        {"T", "DAT0000001234"}, {"R", "OS0000001234"}, {"X", "0000001234"}, {"", "0000001234"},
    };
    for (const auto& [tipo, expected] : cases)
        EXPECT_EQ(WmsOrderNumber(QString::fromLatin1(tipo), 1234), QString::fromLatin1(expected)) << tipo;
}

}  // namespace
