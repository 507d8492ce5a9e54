/*
 * Checks a client data set against the database: how an open builds its fields and rows, how
 * changes are logged, applied and undone, how nested detail rows go with their master, and how
 * named orders sort the rows. The set takes its rows from the query through the provider and later
 * writes its changes back the same way. A detail set is bound to a field of the master and shows
 * the nested rows of the current master row. The expected values rest on three ITEM rows, with
 * details a and b under item 1 and c under item 2.
 */
#include "DataFixture.h"

#include <functional>
#include <map>
#include <memory>

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSetProvider.h"
#include "platform/data/IBQuery.h"
#include "platform/ib/IBScript.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"

namespace {

// The set is left closed, so a test can choose its command text, options and sort orders before
// the first read.
class ClientDataSetTest : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        query = std::make_unique<TIBQuery>(db.get(), tr.get());
        query->SetSQL(QStringLiteral("select * from ITEM order by ID"));
        provider = std::make_unique<TDataSetProvider>(query.get());
        provider->Options = poAllowCommandText;
        provider->UpdateMode = TUpdateMode::upWhereChanged;
        cds.SetProvider(provider.get());
    }
    // The rows of DETALHE of the master's current ITEM, nested in the master's rows as "qryDetalhe".
    std::unique_ptr<TIBQuery> DetailQuery(TDataSource& master) const
    {
        // The name is what the master's rows carry the nested rows under, as a field. The
        // parameter :ID is filled from the master's current row, so the tests create this query
        // before they open the master, and declare the data source first so that it outlives the
        // query.
        auto detail = std::make_unique<TIBQuery>(db.get(), tr.get());
        detail->Name = QStringLiteral("qryDetalhe");
        detail->SetSQL(QStringLiteral("select * from DETALHE where ITEM_ID = :ID order by ID"));
        detail->SetDataSource(&master);
        return detail;
    }

    std::unique_ptr<TIBQuery> query;
    std::unique_ptr<TDataSetProvider> provider;
    TClientDataSet cds;
};

TEST_F(ClientDataSetTest, CommandTextParamsAndExecute)
{
    cds.SetCommandText(QStringLiteral("select ID, NOME from ITEM where QTDE >= :QTDE order by ID"));
    // The parameter exists once the text is set. QTDE is 3, 1 and 12 in the three rows, so two of
    // them pass.
    cds.ParamByName(QStringLiteral("QTDE")).SetAsInteger(3);
    cds.Open();
    EXPECT_EQ(cds.RecordCount(), 2);
    EXPECT_EQ(cds.FieldNames(), QStringList({"ID", "NOME"}));
    EXPECT_FALSE(query->Active());  // the rows live in the client data set

    cds.SetCommandText(QStringLiteral("update ITEM set QTDE = QTDE + 1"));
    // A new text closes the set and clears the count of the last statement, so RowsAffected is 0
    // until Execute runs.
    EXPECT_FALSE(cds.Active());
    EXPECT_EQ(cds.RowsAffected(), 0);
    EXPECT_EQ(cds.Execute(), 3);
    EXPECT_EQ(cds.RowsAffected(), 3);
}

// Every open defines the fields again: a field keeps its object (and so what was set on it) while
// its column stays, whatever the order; a repeated column name gets its own field.
TEST_F(ClientDataSetTest, FieldsDefinedAgainKeepTheirObjectsAndNamesStayUnique)
{
    // Each step starts from the fields the previous one left, so kept lists what both steps have
    // in common: NOME in the sixth step is new because the fifth had no such column.
    const struct {
        const char* sql;
        QStringList names;
        QStringList kept;  // fields that are the same objects as after the step before
    } steps[] = {
        {"select ID, NOME from ITEM", {"ID", "NOME"}, {}},
        {"select ID, NOME from ITEM where ID > 0", {"ID", "NOME"}, {"ID", "NOME"}},
        {"select NOME, ID from ITEM", {"NOME", "ID"}, {"ID", "NOME"}},
        {"select ID, ID from ITEM", {"ID", "ID_1"}, {"ID"}},
        {"select ID, ID from ITEM where ID > 0", {"ID", "ID_1"}, {"ID", "ID_1"}},
        {"select NOME, NOME, ID from ITEM", {"NOME", "NOME_1", "ID"}, {"ID"}},
        {"select ID, NOME, NOME from ITEM", {"ID", "NOME", "NOME_1"}, {"ID", "NOME", "NOME_1"}},
    };
    // Holds addresses for comparing; they are not read through after a reopen, since a field whose
    // column has gone may be gone too.
    std::map<QString, TField*> before;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.sql);
        cds.Close();
        cds.SetCommandText(QLatin1String(step.sql));
        cds.Open();
        EXPECT_EQ(cds.FieldNames(), step.names);
        for (const QString& name : step.kept)
            EXPECT_EQ(&cds.FieldByName(name), before[name]) << name.toStdString();
        before.clear();
        for (const QString& name : step.names)
            before[name] = &cds.FieldByName(name);
        // The value of the first field shows that a moved or repeated column still brings its own
        // data: 1 for ID, the first item's name for NOME.
        EXPECT_EQ(cds.FieldByName(step.names.first()).AsString(),
                  step.names.first().startsWith(u"ID") ? QStringLiteral("1") : QStringLiteral("Filtro de óleo"));
    }
}

// Every read describes the query's columns as they stand and every load gives them to the set's
// fields, whatever changed in between: the set's field, the query's field, whether the provider
// includes the columns' display settings. The rows read each time are whole.
TEST_F(ClientDataSetTest, EachOpenBringsBackTheQueryColumnSettings)
{
    struct Look {
        QString label;
        bool readOnly;
        bool visible;
        bool required;
        int width;
        QString mask;
        TProviderFlags flags;
        QString origin;
    };
    const TProviderFlags plain = pfInUpdate | pfInWhere;
    const QString origin = QStringLiteral("ITEM.NOME");
    auto nome = [this]() -> TField& { return query->FieldByName(QStringLiteral("NOME")); };
    // The steps build on one another: a setting made in one is still in force in the next, so
    // their order cannot be changed.
    const struct {
        const char* name;
        std::function<void(TField& set)> change;
        Look look;
    } steps[] = {
        {"first read with the settings",
         [&](TField&) {
             provider->Options |= poIncFieldProps;
             nome().DisplayLabel = QStringLiteral("Nome");
             nome().DisplayWidth = 12;
         },
         {QStringLiteral("Nome"), false, true, false, 12, QString(), plain, origin}},
        {"the set's field changed",
         [&](TField& set) {
             // Changes what the load should put back. EditMask is the exception: the query's field
             // has been given no mask yet, so the one set here stays until the next step gives the
             // query one.
             set.DisplayLabel = QStringLiteral("Outro");
             set.ReadOnly = true;
             set.Visible = false;
             set.Required = true;
             set.DisplayWidth = 3;
             set.EditMask = QStringLiteral(">aaa");
             set.ProviderFlags = 0;
             set.Origin = QStringLiteral("X.Y");
         },
         {QStringLiteral("Nome"), false, true, false, 12, QStringLiteral(">aaa"), plain, origin}},
        {"the query's field changed",
         [&](TField&) {
             nome().DisplayLabel = QStringLiteral("Descrição");
             nome().ReadOnly = true;
             nome().Visible = false;
             nome().EditMask = QStringLiteral("!aaa");
             nome().ProviderFlags = pfInUpdate;
         },
         {QStringLiteral("Descrição"), true, false, false, 12, QStringLiteral("!aaa"), pfInUpdate, origin}},
        {"the settings no longer included",
         [&](TField&) {
             // Without the option the new label does not arrive and the set keeps Descrição;
             // ReadOnly and Visible fall back to false and true, while ProviderFlags still come
             // from the query.
             provider->Options &= ~poIncFieldProps;
             nome().DisplayLabel = QStringLiteral("Peça");
         },
         {QStringLiteral("Descrição"), false, true, false, 12, QStringLiteral("!aaa"), pfInUpdate, origin}},
        {"the settings included again",
         [&](TField&) { provider->Options |= poIncFieldProps; },
         {QStringLiteral("Peça"), true, false, false, 12, QStringLiteral("!aaa"), pfInUpdate, origin}},
    };
    cds.Open();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(cds.FieldByName(QStringLiteral("NOME")));
        cds.Close();
        cds.Open();
        const TField& set = cds.FieldByName(QStringLiteral("NOME"));
        EXPECT_EQ(set.DisplayLabel, step.look.label);
        EXPECT_EQ(set.ReadOnly, step.look.readOnly);
        EXPECT_EQ(set.Visible, step.look.visible);
        EXPECT_EQ(set.Required, step.look.required);
        EXPECT_EQ(set.DisplayWidth, step.look.width);
        EXPECT_EQ(set.EditMask, step.look.mask);
        EXPECT_EQ(set.ProviderFlags, step.look.flags);
        EXPECT_EQ(set.Origin, step.look.origin);
        QStringList rows;
        for (cds.First(); !cds.Eof(); cds.Next())
            rows << cds.FieldByName(QStringLiteral("ID")).AsString() + u' ' + set.AsString();
        EXPECT_EQ(rows, (QStringList{QStringLiteral("1 Filtro de óleo"), QStringLiteral("2 Pastilha"),
                                     QStringLiteral("3 Vela")}));
    }
}

TEST_F(ClientDataSetTest, ChangeLogAppliesAndUndoes)
{
    cds.Open();
    cds.FieldByName(QStringLiteral("ID")).ProviderFlags |= pfInKey;
    cds.Edit();
    cds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Filtro"));
    cds.Post();
    cds.Last();
    cds.Delete();
    EXPECT_EQ(cds.ChangeCount(), 2);
    // Takes back the delete, the last change, and leaves the edit of row 1 as the one to be
    // written.
    cds.UndoLastChange();
    EXPECT_EQ(cds.ChangeCount(), 1);
    EXPECT_EQ(cds.RecordCount(), 3);
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(cds.ChangeCount(), 0);
    // Scalar reads outside tr, so the row has to be committed before it can be found.
    tr->Commit();
    EXPECT_EQ(Scalar(QStringLiteral("select NOME from ITEM where ID = 1")).toString(), QStringLiteral("Filtro"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ITEM")).toInt(), 3);
}

TEST_F(ClientDataSetTest, BadRowsAreCountedAndStayInTheLog)
{
    cds.Open();
    cds.FieldByName(QStringLiteral("ID")).ProviderFlags |= pfInKey;
    std::vector<QString> reconciled;
    cds.OnReconcileError = [&reconciled](TClientDataSet&, const Exception& e, TUpdateKind, TReconcileAction&) {
        reconciled.push_back(e.Message());
    };
    // Two bad rows ahead of a good one: this shows whether the apply goes on after the first
    // refusal.
    for (int id : {1, 2}) {
        cds.Locate(QStringLiteral("ID"), id);
        cds.Edit();
        cds.FieldByName(QStringLiteral("VALOR")).SetAsFloat(-1);  // refused by the check
        cds.Post();
    }
    cds.Last();
    cds.Edit();
    cds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Boa"));
    cds.Post();

    // A limit of 0 does not stop the count at the first bad row: both are reported, yet nothing is
    // written and the good change stays in the log with them.
    EXPECT_EQ(cds.ApplyUpdates(0), 2);
    EXPECT_EQ(cds.ChangeCount(), 3);
    EXPECT_EQ(reconciled.size(), 2u);
    // Ends the transaction left from the read, so the next apply finds none open and starts its
    // own.
    tr->Commit();
    EXPECT_EQ(Scalar(QStringLiteral("select NOME from ITEM where ID = 3")).toString(), QStringLiteral("Vela"));

    // No limit: the good row is written; the provider started the transaction and commits it.
    EXPECT_EQ(cds.ApplyUpdates(-1), 2);
    EXPECT_EQ(cds.ChangeCount(), 2);
    EXPECT_FALSE(tr->InTransaction());
    EXPECT_EQ(Scalar(QStringLiteral("select NOME from ITEM where ID = 3")).toString(), QStringLiteral("Boa"));
}

TEST_F(ClientDataSetTest, NestedDetailsApplyAfterTheirMasterInOneTransaction)
{
    TDataSource masterSource(query.get());
    const std::unique_ptr<TIBQuery> detailQuery = DetailQuery(masterSource);
    qint64 newKey = 0;
    // Tells master from detail by the query the row came from. It relies on the master being
    // written first: its insert sets newKey to 50, and the two detail inserts that follow take it
    // over.
    provider->BeforeUpdateRecord = [&](TDataSetProvider&, TDataSet& source, TClientDataSet& delta, TUpdateKind kind,
                                       bool&) {
        if (kind != TUpdateKind::ukInsert)
            return;
        if (&source == query.get()) {
            newKey = 50;
            delta.FieldByName(QStringLiteral("ID")).SetNewValue(newKey);
        } else {
            delta.FieldByName(QStringLiteral("ITEM_ID")).SetNewValue(newKey);
        }
    };
    cds.Open();
    TClientDataSet details;
    // Binding opens the detail on the rows of the current item: two for item 1, then one when the
    // master moves to item 2.
    details.SetDataSetField(&cds.FieldByName(QStringLiteral("qryDetalhe")));
    EXPECT_EQ(details.RecordCount(), 2);
    cds.Next();
    EXPECT_EQ(details.RecordCount(), 1);
    EXPECT_EQ(details.FieldByName(QStringLiteral("TEXTO")).AsString(), QStringLiteral("c"));
    // Keys come from the provider's hook and the trigger.
    cds.FieldByName(QStringLiteral("ID")).Required = false;
    details.FieldByName(QStringLiteral("ID")).Required = false;

    cds.Append();
    cds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Kit"));
    for (const char* texto : {"x", "y"}) {
        details.Append();  // posts the new master row first
        // A provisional value, so that Post accepts the row before the master has its key; the
        // hook replaces it with 50.
        details.FieldByName(QStringLiteral("ITEM_ID")).SetAsInteger(0);
        details.FieldByName(QStringLiteral("TEXTO")).SetAsString(QString::fromLatin1(texto));
        details.Post();
    }
    // The master's count takes in its details: one new item and two nested rows.
    EXPECT_EQ(cds.ChangeCount(), 3);
    cds.FieldByName(QStringLiteral("ID")).ProviderFlags |= pfInKey;
    details.FieldByName(QStringLiteral("ID")).ProviderFlags |= pfInKey;
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(cds.ChangeCount(), 0);
    tr->Commit();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from DETALHE where ITEM_ID = 50")).toInt(), 2);

    // A failing detail keeps the master unwritten too.
    cds.Append();
    cds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Outro"));
    details.Append();
    details.FieldByName(QStringLiteral("ITEM_ID")).SetAsInteger(60);
    details.FieldByName(QStringLiteral("TEXTO")).SetAsString(QStringLiteral("texto longo demais para a coluna"));
    details.Post();
    newKey = 0;
    // This hook tells the two apart by their columns, as the detail has TEXTO and the master does
    // not. The master gets 60, the value the detail already carries, so the long text is what
    // makes the apply fail.
    provider->BeforeUpdateRecord = [](TDataSetProvider&, TDataSet&, TClientDataSet& delta, TUpdateKind kind, bool&) {
        if (kind == TUpdateKind::ukInsert && delta.FindField(QStringLiteral("TEXTO")) == nullptr)
            delta.FieldByName(QStringLiteral("ID")).SetNewValue(60);
    };
    EXPECT_EQ(cds.ApplyUpdates(0), 1);
    EXPECT_EQ(cds.ChangeCount(), 2);
    EXPECT_FALSE(tr->InTransaction());  // the provider started it and rolled it back
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ITEM where ID = 60")).toInt(), 0);
}

// A master read with its details keeps every value of its rows, and each row shows its own nested
// rows, also when the same query is read again.
TEST_F(ClientDataSetTest, MasterRowsWithNestedDetailsKeepTheirValuesAndTheirDetails)
{
    TDataSource masterSource(query.get());
    const std::unique_ptr<TIBQuery> detailQuery = DetailQuery(masterSource);
    TClientDataSet details;
    for (int leitura = 0; leitura < 2; ++leitura) {
        SCOPED_TRACE(leitura);
        cds.Close();
        cds.Open();
        // Bound once; the binding lasts through the master's Close and Open, and the second round
        // uses it as it stands.
        if (!details.DataSetField())
            details.SetDataSetField(&cds.FieldByName(QStringLiteral("qryDetalhe")));
        QStringList linhas;
        // Each step of the master changes the rows the inner loop walks, so the detail starts
        // again from First.
        for (cds.First(); !cds.Eof(); cds.Next()) {
            QStringList textos;
            for (details.First(); !details.Eof(); details.Next())
                textos << details.FieldByName(QStringLiteral("TEXTO")).AsString();
            const TField& valor = cds.FieldByName(QStringLiteral("VALOR"));
            linhas << QStringLiteral("%1 %2 %3 %4 [%5]")
                          .arg(cds.FieldByName(QStringLiteral("ID")).AsInteger())
                          .arg(cds.FieldByName(QStringLiteral("NOME")).AsString(),
                               valor.IsNull() ? QStringLiteral("null") : QString::number(valor.AsFloat()))
                          .arg(cds.FieldByName(QStringLiteral("QTDE")).AsInteger())
                          .arg(textos.join(u','));
        }
        EXPECT_EQ(linhas, (QStringList{QStringLiteral("1 Filtro de óleo 25.5 3 [a,b]"), QStringLiteral("2 Pastilha 80 1 [c]"),
                                       QStringLiteral("3 Vela null 12 []")}));
    }
}

// A master opened alone shows its nested rows at once; a new master row shows none, and the first
// row's come back with it, a new nested row among them.
TEST_F(ClientDataSetTest, TheNestedRowsOfASingleMasterFollowItsRow)
{
    TDataSource masterSource(query.get());
    const std::unique_ptr<TIBQuery> detailQuery = DetailQuery(masterSource);
    // With a single row the master makes no move after the open, so the nested rows must appear
    // without one.
    cds.SetCommandText(QStringLiteral("select * from ITEM where ID = 1"));
    cds.Open();
    TClientDataSet details;
    details.SetDataSetField(&cds.FieldByName(QStringLiteral("qryDetalhe")));
    auto textos = [&details] {
        QStringList lidos;
        for (details.First(); !details.Eof(); details.Next())
            lidos << details.FieldByName(QStringLiteral("TEXTO")).AsString();
        return lidos;
    };
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Logged in the detail while the master is on item 1; moving the master away and back must not
    // lose it.
    details.Append();
    details.FieldByName(QStringLiteral("ID")).SetAsInteger(99);
    details.FieldByName(QStringLiteral("ITEM_ID")).SetAsInteger(1);
    details.FieldByName(QStringLiteral("TEXTO")).SetAsString(QStringLiteral("z"));
    details.Post();
    cds.Append();
    cds.FieldByName(QStringLiteral("ID")).SetAsInteger(50);
    cds.Post();
    EXPECT_EQ(textos(), QStringList());
    cds.First();
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("z")}));
    // The master's cancel reaches the nested rows too: item 50 and detail z both go.
    cds.CancelUpdates();
    cds.First();
    EXPECT_EQ(cds.RecordCount(), 1);
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

// A nested detail works on its master's rows; whatever it did with them (an edited row, a new
// row, a calculated column written beside them), the master still holds them as read: the
// detail opened again, a detail bound anew, a second detail on the same rows and the master's
// data packet all find them, for one master row or many.
TEST_F(ClientDataSetTest, NestedRowsStayWithTheMasterAsRead)
{
    TDataSource masterSource(query.get());
    const std::unique_ptr<TIBQuery> detailQuery = DetailQuery(masterSource);
    using Detail = std::unique_ptr<TClientDataSet>;
    // The calculated field and its handler have to be in place before SetDataSetField, which opens
    // the detail and calculates its rows. The field belongs to the detail, so the reference the
    // handler keeps holds for as long as the detail lives, also when its pointer is moved.
    auto bind = [this] {
        auto detail = std::make_unique<TClientDataSet>();
        TField& marcado = detail->AddField(QStringLiteral("MARCADO"), TFieldType::ftString, 30);
        detail->OnCalcFields = [&marcado](TDataSet& dataSet) {
            marcado.SetAsString(dataSet.FieldByName(QStringLiteral("TEXTO")).AsString() + u'!');
        };
        detail->SetDataSetField(&cds.FieldByName(QStringLiteral("qryDetalhe")));
        return detail;
    };
    // Leaves item 1 with three detail rows: a renamed to mudado, b, and a new one. The assertions
    // work here because the lambda returns nothing; a failed one leaves the lambda, not the test.
    auto edit = [this](TClientDataSet& detail) {
        cds.First();
        detail.First();
        detail.Edit();
        detail.FieldByName(QStringLiteral("TEXTO")).SetAsString(QStringLiteral("mudado"));
        detail.Post();
        detail.Append();
        detail.FieldByName(QStringLiteral("ID")).SetAsInteger(99);
        detail.FieldByName(QStringLiteral("ITEM_ID")).SetAsInteger(1);
        detail.FieldByName(QStringLiteral("TEXTO")).SetAsString(QStringLiteral("novo"));
        detail.Post();
        ASSERT_EQ(detail.RecordCount(), 3);
        ASSERT_EQ(detail.FieldByName(QStringLiteral("MARCADO")).AsString(), QStringLiteral("novo!"));
    };
    // A step takes the detail to be worked on and gives back the one to be inspected, which may be
    // the same object or another. read holds the nested texts that the packet case expects.
    const struct {
        const char* name;
        std::function<Detail(Detail&, const QStringList& read)> step;
    } cases[] = {
        {"closed and opened again",
         [&](Detail& detail, const QStringList&) {
             edit(*detail);
             detail->Close();
             detail->Open();
             return std::move(detail);
         }},
        {"bound anew",
         [&](Detail& detail, const QStringList&) {
             edit(*detail);
             detail->SetDataSetField(nullptr);
             detail->SetDataSetField(&cds.FieldByName(QStringLiteral("qryDetalhe")));
             return std::move(detail);
         }},
        {"ended while open",
         [&](Detail& detail, const QStringList&) {
             edit(*detail);
             // Destroyed with its changes still pending, so what it did must not have reached the
             // master's rows.
             detail.reset();
             return bind();
         }},
        {"a second detail beside the first",
         [&](Detail& detail, const QStringList&) {
             edit(*detail);
             // Both details are alive on the same master rows here; the second must show them as
             // read while the first still has its edits.
             Detail second = bind();
             EXPECT_EQ(detail->RecordCount(), 3);  // the first keeps its own rows
             return second;
         }},
        {"a detail whose open failed",
         [&](Detail& detail, const QStringList&) {
             edit(*detail);
             detail.reset();
             // It fails while its rows are taken in (a calculation), or once they are (the first
             // row's scroll).
             for (bool calculando : {true, false}) {
                 auto failing = std::make_unique<TClientDataSet>();
                 TField& marcado = failing->AddField(QStringLiteral("MARCADO"), TFieldType::ftString, 30);
                 auto falha = [](TDataSet&) { throw EDatabaseError(QStringLiteral("falhou")); };
                 if (calculando)
                     failing->OnCalcFields = [&marcado, falha](TDataSet& dataSet) {
                         // Writes a calculated value before failing, so the rows have already been
                         // touched when the open is given up.
                         marcado.SetAsString(QStringLiteral("x"));
                         falha(dataSet);
                     };
                 else
                     failing->BeforeScroll = falha;
                 // Binding also opens, so the handler's error comes out of this call and must
                 // leave the detail closed.
                 EXPECT_THROW(failing->SetDataSetField(&cds.FieldByName(QStringLiteral("qryDetalhe"))),
                              EDatabaseError);
                 EXPECT_FALSE(failing->Active());
             }
             return bind();
         }},
        {"the master's packet read, then the detail opened again",
         [&](Detail& detail, const QStringList& read) {
             edit(*detail);
             const std::shared_ptr<TDataPacket> packet = cds.Data();
             // Nested rows are kept per field name and hold the details of the whole master set,
             // so with three items the texts are a, b and c. Column 2 of the store is TEXTO, after
             // ID and ITEM_ID.
             const TDataPacket& nested = *packet->Nested.at(QStringLiteral("qryDetalhe"));
             QStringList textos;
             for (const TRecord& record : nested.Records)
                 textos << nested.Store.Text(record.cur, 2);
             EXPECT_EQ(textos, read);
             EXPECT_EQ(detail->RecordCount(), 3);  // the detail keeps its own rows
             detail->Close();
             detail->Open();
             return std::move(detail);
         }},
    };
    // read lists what the packet holds in one run; rows splits the same texts by master row, with
    // the mark the calculated field adds. Item 3 has no detail rows.
    const struct {
        const char* sql;
        QStringList read;  // the nested texts as read
        QStringList rows;  // each master row's nested texts as shown
    } masters[] = {
        {"select * from ITEM order by ID",
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
         {QStringLiteral("a! b!"), QStringLiteral("c!"), QString()}},
        {"select * from ITEM where ID = 1", {QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("a! b!")}},
    };
    for (const auto& master : masters) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(master.sql) + ": " + c.name);
            cds.Close();
            cds.SetCommandText(QLatin1String(master.sql));
            cds.Open();
            Detail detail = bind();
            // shown may take over the object from detail, which is null afterwards; the checks
            // below therefore use shown alone.
            Detail shown = c.step(detail, master.read);
            QStringList rows;
            for (cds.First(); !cds.Eof(); cds.Next()) {
                QStringList textos;
                for (shown->First(); !shown->Eof(); shown->Next())
                    textos << shown->FieldByName(QStringLiteral("MARCADO")).AsString();
                rows << textos.join(u' ');
            }
            EXPECT_EQ(rows, master.rows);
            EXPECT_EQ(shown->ChangeCount(), 0);
        }
    }
}

// While a nested row is written, its master's fields read that row's own master record (with the
// key the master's hook gave it), wherever the master's cursor stands.
TEST_F(ClientDataSetTest, NestedRowsReadTheirOwnMasterWhileApplied)
{
    TDataSource masterSource(query.get());
    const std::unique_ptr<TIBQuery> detailQuery = DetailQuery(masterSource);
    int nextKey = 70;
    provider->BeforeUpdateRecord = [&](TDataSetProvider&, TDataSet& source, TClientDataSet& delta, TUpdateKind kind,
                                       bool&) {
        if (kind != TUpdateKind::ukInsert)
            return;
        // The master inserts get 71 and 72. A detail insert asks the client master itself, cds,
        // for its ID, which works because the apply shows it the detail's own master record for
        // the time of the hook.
        if (&source == query.get())
            delta.FieldByName(QStringLiteral("ID")).SetNewValue(++nextKey);
        else
            delta.FieldByName(QStringLiteral("ITEM_ID")).SetNewValue(cds.FieldByName(QStringLiteral("ID")).Value());
    };
    cds.Open();
    TClientDataSet details;
    details.SetDataSetField(&cds.FieldByName(QStringLiteral("qryDetalhe")));
    cds.FieldByName(QStringLiteral("ID")).Required = false;
    details.FieldByName(QStringLiteral("ID")).Required = false;
    details.FieldByName(QStringLiteral("ITEM_ID")).Required = false;
    cds.FieldByName(QStringLiteral("ID")).ProviderFlags |= pfInKey;
    details.FieldByName(QStringLiteral("ID")).ProviderFlags |= pfInKey;

    for (const char* nome : {"Kit A", "Kit B"}) {
        cds.Append();
        cds.FieldByName(QStringLiteral("NOME")).SetAsString(QString::fromLatin1(nome));
        details.Append();
        details.FieldByName(QStringLiteral("TEXTO")).SetAsString(QString::fromLatin1(nome));
        details.Post();
    }
    cds.First();  // an old row: the cursor is on none of the new masters
    details.Append();
    details.FieldByName(QStringLiteral("TEXTO")).SetAsString(QStringLiteral("Filtro"));
    details.Post();
    ASSERT_EQ(cds.ApplyUpdates(0), 0);
    tr->Commit();
    // The detail rows from the fixture have IDs up to 3, so this lists the new ones in the order
    // written. The last belongs to item 1, a master that already existed, and takes that item's
    // key rather than a new one.
    EXPECT_EQ(Scalar(QStringLiteral("select list(ITEM_ID || '=' || TEXTO, ' ') from "
                                    "(select ITEM_ID, TEXTO from DETALHE where ID > 3 order by ID)")).toString(),
              QStringLiteral("71=Kit A 72=Kit B 1=Filtro"));
    // The apply borrowed the master's fields and must put the cursor back on item 1.
    EXPECT_EQ(cds.FieldByName(QStringLiteral("ID")).AsInteger(), 1);
}

// ---------------------------------------------------------------- sort orders

void Append(TDataSet& cds, int id, const QString& nome, const QVariant& valor)
{
    cds.Append();
    cds.FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    cds.FieldByName(QStringLiteral("NOME")).SetAsString(nome);
    cds.FieldByName(QStringLiteral("VALOR")).SetValue(valor);
    cds.Post();
}

TEST_F(ClientDataSetTest, EachOrderSortsTheRowsAsThePortugueseAlphabetAndNullsFirst)
{
    // Orders can be named while the set is closed. Field names are parted by a semicolon, the
    // first one deciding and the next breaking ties.
    cds.AddIndex(QStringLiteral("nome"), QStringLiteral("NOME"));
    cds.AddIndex(QStringLiteral("nomedesc"), QStringLiteral("NOME"), ixDescending);
    cds.AddIndex(QStringLiteral("valor"), QStringLiteral("VALOR;NOME"));
    cds.AddIndex(QStringLiteral("nomecaixa"), QStringLiteral("NOME"), ixCaseInsensitive);
    cds.Open();
    // The new rows try the sort: accented letters against plain ones, a name that differs from
    // Pastilha in case alone, a Null and a second VALOR of 80.
    Append(cds, 4, QStringLiteral("Óleo 5W30"), 30);
    Append(cds, 5, QStringLiteral("água destilada"), QVariant());
    Append(cds, 6, QStringLiteral("pastilha"), 80);
    // In valor the two Null rows lead, sorted by name; 25.5 and 30 follow, and the two at 80 are
    // parted by NOME, lower case first.
    const struct {
        const char* index;
        QStringList nomes;
    } cases[] = {
        {"nome", {"água destilada", "Filtro de óleo", "Óleo 5W30", "pastilha", "Pastilha", "Vela"}},
        {"nomedesc", {"Vela", "Pastilha", "pastilha", "Óleo 5W30", "Filtro de óleo", "água destilada"}},
        {"valor", {"água destilada", "Vela", "Filtro de óleo", "Óleo 5W30", "pastilha", "Pastilha"}},
        // Without regard to case; equal names stand in the order they were read.
        {"nomecaixa", {"água destilada", "Filtro de óleo", "Óleo 5W30", "Pastilha", "pastilha", "Vela"}},
        {"", {"Filtro de óleo", "Pastilha", "Vela", "Óleo 5W30", "água destilada", "pastilha"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Puts the cursor on Pastilha before each change of order. Its place is 5 in nome and 2 in
        // nomedesc, so staying on ID 2 means following the row.
        cds.Locate(QStringLiteral("ID"), 2);
        cds.SetIndexName(QLatin1String(c.index));
        EXPECT_EQ(cds.IndexName(), QLatin1String(c.index));
        EXPECT_EQ(Values(cds, "NOME"), c.nomes);
        // The current record stays current.
        EXPECT_EQ(cds.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    }
    EXPECT_EQ(cds.IndexNames(), (QStringList{"nome", "nomedesc", "valor", "nomecaixa"}));
    EXPECT_THROW(cds.SetIndexName(QStringLiteral("nenhum")), EDatabaseError);
    // An order on a missing field can be added; it is refused when selected. A failed selection
    // does not become the current order.
    cds.AddIndex(QStringLiteral("falta"), QStringLiteral("NAO_EXISTE"));
    EXPECT_THROW(cds.SetIndexName(QStringLiteral("falta")), EDatabaseError);
    EXPECT_EQ(cds.IndexName(), QString());
}

// A posted record takes its place and the cursor follows it; a cancel, an apply and a new open keep
// the order; clearing the orders puts the rows back as they were read, new rows after them.
TEST_F(ClientDataSetTest, RowsKeepTheOrderThroughPostsCancelsAppliesAndOpens)
{
    cds.AddIndex(QStringLiteral("nome"), QStringLiteral("NOME"));
    cds.SetIndexName(QStringLiteral("nome"));
    cds.Open();
    EXPECT_EQ(Values(cds, "NOME"), (QStringList{"Filtro de óleo", "Pastilha", "Vela"}));
    cds.Locate(QStringLiteral("ID"), 3);
    // Vela becomes Amortecedor and moves from place 3 to place 1 at Post; the cursor goes with it.
    cds.Edit();
    cds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Amortecedor"));
    cds.Post();
    EXPECT_EQ(Values(cds, "NOME"), (QStringList{"Amortecedor", "Filtro de óleo", "Pastilha"}));
    EXPECT_EQ(cds.RecNo(), 1);
    EXPECT_EQ(cds.FieldByName(QStringLiteral("ID")).AsInteger(), 3);
    cds.First();
    // Append asks for the end, but the order decides: Junta lands between Filtro and Pastilha.
    Append(cds, 4, QStringLiteral("Junta"), 10);
    EXPECT_EQ(Values(cds, "NOME"), (QStringList{"Amortecedor", "Filtro de óleo", "Junta", "Pastilha"}));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("ID")).AsInteger(), 4);

    cds.CancelUpdates();
    EXPECT_EQ(Values(cds, "NOME"), (QStringList{"Filtro de óleo", "Pastilha", "Vela"}));

    // No key flag is set in this test because the apply holds just an insert, which has no row to
    // find.
    Append(cds, 4, QStringLiteral("Correia"), 10);
    ASSERT_EQ(cds.ApplyUpdates(0), 0);
    tr->Commit();
    cds.Close();
    cds.Open();
    EXPECT_EQ(Values(cds, "NOME"), (QStringList{"Correia", "Filtro de óleo", "Pastilha", "Vela"}));

    // Not applied, so it counts as a new row: once the orders are cleared it stands behind the
    // four rows read.
    Append(cds, 5, QStringLiteral("Bateria"), 10);
    cds.ClearIndexes();
    EXPECT_TRUE(cds.IndexNames().isEmpty());
    EXPECT_EQ(Values(cds, "ID"), (QStringList{"1", "2", "3", "4", "5"}));
}

// Without an order nothing moves: a record inserted before the current one stays where it was put.
TEST_F(ClientDataSetTest, WithoutAnOrderRowsStayWhereTheyWerePut)
{
    cds.AddIndex(QStringLiteral("nome"), QStringLiteral("NOME"));
    cds.Open();
    cds.Last();
    // AddIndex named an order without selecting it. Insert puts row 9 before the current last row,
    // and though its name would sort first, it stays third.
    cds.Insert();
    cds.FieldByName(QStringLiteral("ID")).SetAsInteger(9);
    cds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Amortecedor"));
    cds.Post();
    EXPECT_EQ(Values(cds, "ID"), (QStringList{"1", "2", "9", "3"}));
    cds.Close();
    cds.Open();
    EXPECT_EQ(Values(cds, "ID"), (QStringList{"1", "2", "3"}));
}

TEST_F(ClientDataSetTest, NestedRowsFollowTheDetailsOrderForEachMasterRow)
{
    TDataSource masterSource(query.get());
    std::unique_ptr<TIBQuery> detailQuery = DetailQuery(masterSource);
    // Gives item 2 a second detail row, as sorting one row proves nothing. It must be committed
    // and in place before the open reads the details.
    TIBScript(db.get()).ExecuteScript(QStringLiteral("insert into DETALHE (ITEM_ID, TEXTO) values (2, 'a'); commit;"));
    cds.Open();
    TClientDataSet detail;
    detail.SetDataSetField(&cds.FieldByName(QStringLiteral("qryDetalhe")));
    // Set on the detail while it is open: the order is used for the rows shown now and again for
    // each master row that follows.
    detail.AddIndex(QStringLiteral("textodesc"), QStringLiteral("TEXTO"), ixDescending);
    detail.SetIndexName(QStringLiteral("textodesc"));
    EXPECT_EQ(Values(detail, "TEXTO"), (QStringList{"b", "a"}));
    cds.Next();
    EXPECT_EQ(Values(detail, "TEXTO"), (QStringList{"c", "a"}));
    // Appended last but sorted first, as d comes before c in descending order; item 1's rows are
    // not touched by it.
    detail.Append();
    detail.FieldByName(QStringLiteral("ID")).SetAsInteger(99);
    detail.FieldByName(QStringLiteral("ITEM_ID")).SetAsInteger(2);
    detail.FieldByName(QStringLiteral("TEXTO")).SetAsString(QStringLiteral("d"));
    detail.Post();
    EXPECT_EQ(Values(detail, "TEXTO"), (QStringList{"d", "c", "a"}));
    cds.First();
    EXPECT_EQ(Values(detail, "TEXTO"), (QStringList{"b", "a"}));
}

}  // namespace
