/*
 * Runs a TIBQuery over the ITEM table and checks what a user of the data set sees: navigation,
 * field values and texts, edits, filters, and the events told to sources and links. Most tests use
 * the query built in SetUp, give its MAXIMO parameter a value and only then open it. The expected
 * values rest on three rows, IDs 1 to 3, named Filtro de óleo, Pastilha and Vela; tests that need
 * other data write and commit it by script before opening. Rows are fetched as they are needed, so
 * a test that wants the full count reads to the end first.
 */
#include "DataFixture.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <vector>

#include "platform/data/IBQuery.h"
#include "platform/ib/IBScript.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"

namespace {

class DataSetTest : public DataFixture {
protected:
    void SetUp() override
    {
        // Has to run before the query is made, which is built on the db and tr of the base
        // fixture.
        DataFixture::SetUp();
        query = std::make_unique<TIBQuery>(db.get(), tr.get());
        query->Name = QStringLiteral("qryItens");
        // A MAXIMO of 99 selects all three rows, 2 the first two and 0 none, so one statement
        // gives full, partial and empty results.
        query->SetSQL(QStringLiteral("select * from ITEM where ID <= :MAXIMO order by ID"));
    }
    // Members of a derived class are destroyed before those of its base, so the query goes before
    // the base part of the fixture.
    std::unique_ptr<TIBQuery> query;
};

// Bof and Eof come on when a move tries to pass an edge, not when the cursor reaches the edge row.
// Two Next calls arrive on row 3 with Eof still false; the third stays on row 3 and sets it. Open,
// First and Last set their flag at once.
TEST_F(DataSetTest, BofAndEofFollowTheNavigation)
{
    // The op picks the call made in the chain of ifs below; the rest is the state expected after
    // it, with recNo counted from 1.
    struct Step { const char* op; bool bof; bool eof; int recNo; };
    // The steps share one cursor, so each expectation depends on the steps before it. The MoveBy
    // of -5 starts on row 3, stops on row 1 instead of failing, and sets Bof because it was cut
    // short.
    const std::vector<Step> steps = {
        {"open", true, false, 1},  {"next", false, false, 2}, {"next", false, false, 3},
        {"next", false, true, 3},  {"prior", false, false, 2}, {"first", true, false, 1},
        {"prior", true, false, 1}, {"last", false, true, 3},   {"moveby-5", true, false, 1},
    };
    query->ParamByName(QStringLiteral("MAXIMO")).SetAsInteger(99);
    for (const Step& step : steps) {
        const std::string op = step.op;
        if (op == "open") query->Open();
        if (op == "next") query->Next();
        if (op == "prior") query->Prior();
        if (op == "first") query->First();
        if (op == "last") query->Last();
        if (op == "moveby-5") query->MoveBy(-5);
        EXPECT_EQ(query->Bof(), step.bof) << op;
        EXPECT_EQ(query->Eof(), step.eof) << op;
        EXPECT_EQ(query->RecNo(), step.recNo) << op;
    }
    query->Close();
    query->ParamByName(QStringLiteral("MAXIMO")).SetAsInteger(0);
    query->Open();
    // An empty result stands at both ends at once, and the Next that follows leaves it so without
    // an error.
    EXPECT_TRUE(query->Bof() && query->Eof() && query->IsEmpty());
    query->Next();
    EXPECT_TRUE(query->Bof() && query->Eof());
}

// Look-ups one after another on the same statement (close, new value, open): each shows only its
// own rows, whether the one before found rows, none, or was scrolled and edited in memory.
TEST_F(DataSetTest, EachLookUpShowsOnlyItsOwnRows)
{
    // A lastName is read only when rows is not 0, so it may be null for an empty look-up. With
    // editFirst the look-up ends in a cancelled edit, which the next one has to start from.
    struct LookUp { int maximo; int rows; const char* lastName; bool editFirst; };
    // The order matters: 99 to 0 goes from rows to none, 0 to 0 from none to none, 0 to 2 from
    // none to rows. The edited look-up of 2 is followed by 1, whose single row is the one just
    // edited and has to read as stored, not as EDITADO.
    const std::vector<LookUp> lookUps = {
        {99, 3, "Vela", false}, {0, 0, nullptr, false}, {0, 0, nullptr, false}, {2, 2, "Pastilha", true},
        {1, 1, "Filtro de óleo", false}, {99, 3, "Vela", true}, {2, 2, "Pastilha", false},
    };
    for (const LookUp& lookUp : lookUps) {
        // On the first pass the query has not been opened yet, so Close has to be accepted on a
        // closed data set too.
        query->Close();
        query->ParamByName(QStringLiteral("MAXIMO")).SetAsInteger(lookUp.maximo);
        query->Open();
        EXPECT_TRUE(query->Bof()) << lookUp.maximo;
        EXPECT_EQ(query->Eof(), lookUp.rows == 0) << lookUp.maximo;
        // Last reads the result to its end; before that, RecordCount may tell only the rows
        // fetched so far.
        query->Last();
        EXPECT_EQ(query->RecordCount(), lookUp.rows) << lookUp.maximo;
        if (lookUp.rows)
            EXPECT_EQ(query->FieldByName(QStringLiteral("NOME")).AsString(), QString::fromUtf8(lookUp.lastName))
                << lookUp.maximo;
        if (lookUp.editFirst) {
            query->First();
            query->Edit();
            query->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("EDITADO"));
            query->Cancel();
            // Cancel drops the edit but leaves the cursor on the same row, so the stored name of
            // row 1 is what the field shows again.
            EXPECT_EQ(query->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Filtro de óleo"));
        }
    }
}

TEST_F(DataSetTest, ValidationRefusesAValueAndKeepsTheOldOne)
{
    query->ParamByName(QStringLiteral("MAXIMO")).SetAsInteger(99);
    query->Open();
    TField& nome = query->FieldByName(QStringLiteral("NOME"));
    int changes = 0;
    // While OnValidate runs, the field already reads as the new value, which is how the handler
    // sees the empty text. Throwing from it refuses the value and the old one is back afterwards.
    nome.OnValidate = [](TField& field) {
        if (field.AsString().isEmpty())
            throw Exception(QStringLiteral("Nome requerido"));
    };
    nome.OnChange = [&changes](TField&) { ++changes; };
    query->Edit();
    EXPECT_THROW(nome.SetAsString(QString()), Exception);
    EXPECT_EQ(nome.AsString(), QStringLiteral("Filtro de óleo"));
    nome.SetAsString(QStringLiteral("Filtro de ar"));
    // Two values were set but one was refused, so OnChange ran once: it is told of accepted values
    // only.
    EXPECT_EQ(changes, 1);
    // During the edit both sides can be read: OldValue gives what the row held before, NewValue
    // what was set.
    EXPECT_EQ(nome.OldValue().toString(), QStringLiteral("Filtro de óleo"));
    EXPECT_EQ(nome.NewValue().toString(), QStringLiteral("Filtro de ar"));
    // A field not set in this edit answers an empty variant, which is not the same as Null.
    EXPECT_TRUE(VarIsEmpty(query->FieldByName(QStringLiteral("QTDE")).NewValue()));
    query->Cancel();
    EXPECT_EQ(nome.AsString(), QStringLiteral("Filtro de óleo"));
    EXPECT_THROW(nome.SetAsString(QStringLiteral("x")), EDatabaseError);  // browse state
    // FieldByName throws for a name it does not know, where FindField answers a null pointer.
    EXPECT_THROW(query->FieldByName(QStringLiteral("NAO_EXISTE")), EDatabaseError);
}

TEST_F(DataSetTest, TextsFollowFormatsMasksAndCalculatedFields)
{
    // The calculated field is added while the query is closed, and the reference taken here is
    // used after Open, so opening must not replace the field.
    TField& total = query->AddField(QStringLiteral("TOTAL"), TFieldType::ftFloat);
    // Runs for each row read and again when a field is set during an edit, so TOTAL follows both.
    // Row 1 gives 25.5 * 3 = 76.5 and row 2 gives 80 * 1 = 80.
    query->OnCalcFields = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("TOTAL")).SetAsFloat(ds.FieldByName(QStringLiteral("VALOR")).AsFloat()
                                                           * ds.FieldByName(QStringLiteral("QTDE")).AsInteger());
    };
    query->ParamByName(QStringLiteral("MAXIMO")).SetAsInteger(99);
    query->Open();
    // DisplayTextAt below reads the second row without moving to it, so that row has to be fetched
    // first.
    query->FetchAll();
    TField& valor = query->FieldByName(QStringLiteral("VALOR"));
    // In the format the comma stands for thousands and the point for decimals; the text itself
    // comes out with a decimal comma, as in 25,50.
    valor.DisplayFormat = QStringLiteral("#,##0.00");
    total.DisplayFormat = QStringLiteral("#,##0.00");
    EXPECT_EQ(valor.DisplayText(), QStringLiteral("25,50"));
    EXPECT_EQ(total.DisplayText(), QStringLiteral("76,50"));
    // Rows are counted from 0 here, so 1 is Pastilha, while the cursor stays on the first row.
    EXPECT_EQ(query->DisplayTextAt(1, total), QStringLiteral("80,00"));

    query->Edit();
    query->FieldByName(QStringLiteral("QTDE")).SetText(QStringLiteral("10"));
    // Setting QTDE recalculated the total in the edit buffer, 25.5 * 10 = 255, before any Post.
    EXPECT_EQ(total.AsFloat(), 255.0);
    valor.SetText(QStringLiteral("1234,5"));
    EXPECT_DOUBLE_EQ(valor.AsFloat(), 1234.5);
    EXPECT_THROW(valor.SetText(QStringLiteral("abc")), EConvertError);
    TField& nome = query->FieldByName(QStringLiteral("NOME"));
    // The 0 in the second part keeps the mask's own characters out of the value: 18 typed
    // characters are stored as 14 digits, and DisplayText puts the points, slash and hyphen back.
    nome.EditMask = QStringLiteral("99.999.999/9999-99;0;_");
    nome.SetText(QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(nome.AsString(), QStringLiteral("12345678000195"));
    EXPECT_EQ(nome.DisplayText(), QStringLiteral("12.345.678/0001-95"));
    query->Cancel();
}

// A calculated text reads back as it was set on every row it was calculated for: plain and
// accented letters, characters outside the first plane, empty, short and long texts.
TEST_F(DataSetTest, CalculatedTextsReadBackAsSet)
{
    // Texts of 127, 128 and 129 letters are built from it. The one of 127 letters plus é has 128
    // characters but 129 bytes in UTF-8, so a mix-up of characters and bytes shows there.
    const QString longa(128, u'a');
    const QStringList textos = {
        QString(),
        QStringLiteral("Residencial"),
        QStringLiteral("São Paulo"),
        QStringLiteral("é"),
        longa.left(127),
        longa,
        longa + u'b',
        longa.left(127) + u'é',
        QStringLiteral("ônibus ") + QString::fromUcs4(U"\U0001F697"),
        QStringLiteral("tab\tlinha\nfim"),
    };
    for (const QString& texto : textos) {
        SCOPED_TRACE(texto.toStdString());
        // The walk goes through the base class, as code that knows only a TDataSet would do it.
        TDataSet& dataSet = *query;
        query->Close();
        // The added field outlives Close and Open, so it is added on the first pass only; adding
        // it again would make a second field of the same name.
        if (!query->FindField(QStringLiteral("CALCULADO")))
            query->AddField(QStringLiteral("CALCULADO"), TFieldType::ftString, 200);
        TField& calculado = query->FieldByName(QStringLiteral("CALCULADO"));
        // Row 2 gets an extra mark, so a text read from a neighbouring row shows as wrong. The
        // handler refers to this pass's locals and is replaced on the next pass, after Close and
        // before the query opens again.
        query->OnCalcFields = [&calculado, &texto](TDataSet& ds) {
            calculado.SetAsString(ds.FieldByName(QStringLiteral("ID")).AsInteger() == 2 ? texto + u'!' : texto);
        };
        query->ParamByName(QStringLiteral("MAXIMO")).SetAsInteger(99);
        query->Open();
        QStringList lidos;
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
            lidos << calculado.AsString();
        EXPECT_EQ(lidos, (QStringList{texto, texto + u'!', texto}));
        // The walk has left the cursor on the last row, and the text of the second row is still
        // right.
        EXPECT_EQ(query->DisplayTextAt(1, calculado), texto + u'!');
    }
}

// Texts, whole numbers and Nulls read the same from the kept row, from a row being calculated and
// from the edit buffer: an edited value shows at once, a calculated empty text is not Null.
TEST_F(DataSetTest, FieldsReadTheirValueInEveryState)
{
    // The three calculated fields stand for three cases: one worked out from other fields, one set
    // to an empty text, and one the handler never sets, which has to stay Null.
    TField& rotulo = query->AddField(QStringLiteral("ROTULO"), TFieldType::ftString, 60);
    TField& vazio = query->AddField(QStringLiteral("VAZIO"), TFieldType::ftString, 10);
    TField& nunca = query->AddField(QStringLiteral("NUNCA"), TFieldType::ftString, 10);
    query->OnCalcFields = [&](TDataSet& ds) {
        const TField& nome = ds.FieldByName(QStringLiteral("NOME"));
        const TField& qtde = ds.FieldByName(QStringLiteral("QTDE"));
        // Null is asked for before the text is read, since AsString gives an empty text for Null
        // and could not tell the two apart.
        rotulo.SetAsString(nome.IsNull() ? QStringLiteral("-") : nome.AsString() + u'/' + QString::number(qtde.AsInteger()));
        vazio.SetAsString(QString());
    };
    query->ParamByName(QStringLiteral("MAXIMO")).SetAsInteger(99);
    query->Open();
    query->FetchAll();
    TField& nome = query->FieldByName(QStringLiteral("NOME"));
    TField& qtde = query->FieldByName(QStringLiteral("QTDE"));
    TField& valor = query->FieldByName(QStringLiteral("VALOR"));
    TField& obs = query->FieldByName(QStringLiteral("OBS"));
    struct Row { const char* nome; int qtde; bool valorNulo; const char* rotulo; };
    const Row rows[] = {
        {"Filtro de óleo", 3, false, "Filtro de óleo/3"},
        {"Pastilha", 1, false, "Pastilha/1"},
        {"Vela", 12, true, "Vela/12"},
    };
    // The field references are taken once and read whichever row is current; the Next at the end
    // of each pass is what changes their values.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nome);
        EXPECT_EQ(nome.AsString(), QString::fromUtf8(row.nome));
        // The typed read and the variant read of one cell have to agree.
        EXPECT_EQ(nome.AsString(), nome.Value().toString());
        EXPECT_EQ(qtde.AsInteger(), row.qtde);
        EXPECT_EQ(valor.IsNull(), row.valorNulo);
        EXPECT_TRUE(obs.IsNull());
        EXPECT_EQ(obs.AsString(), QString());
        EXPECT_EQ(rotulo.AsString(), QString::fromUtf8(row.rotulo));
        EXPECT_FALSE(vazio.IsNull());
        EXPECT_TRUE(vazio.Value().isValid() && !VarIsNull(vazio.Value()));
        EXPECT_TRUE(nunca.IsNull());
        query->Next();
    }

    // The third Next of the loop stayed on Vela, so the cursor has to go back before row 1 is
    // edited.
    query->First();
    query->Edit();
    nome.SetAsString(QStringLiteral("Filtro de ar"));
    qtde.SetAsInteger(5);
    EXPECT_EQ(nome.AsString(), QStringLiteral("Filtro de ar"));
    EXPECT_EQ(qtde.AsInteger(), 5);
    EXPECT_EQ(rotulo.AsString(), QStringLiteral("Filtro de ar/5"));
    // Clear sets Null, not an empty text, and recalculates at once: the handler finds NOME Null
    // and the label becomes a hyphen.
    nome.Clear();
    EXPECT_TRUE(nome.IsNull());
    EXPECT_EQ(nome.AsString(), QString());
    EXPECT_EQ(rotulo.AsString(), QStringLiteral("-"));
    query->Cancel();
    EXPECT_EQ(nome.AsString(), QStringLiteral("Filtro de óleo"));
    EXPECT_EQ(qtde.AsInteger(), 3);
    EXPECT_EQ(rotulo.AsString(), QStringLiteral("Filtro de óleo/3"));

    // A new row starts with every stored field Null, which reads as an empty text or 0; IsNull is
    // the way to tell it from a real 0. Cancel gives the row up and returns to the one that was
    // current, where QTDE is 3.
    query->Insert();
    EXPECT_TRUE(nome.IsNull());
    EXPECT_EQ(nome.AsString(), QString());
    EXPECT_EQ(qtde.AsInteger(), 0);
    query->Cancel();
    EXPECT_EQ(qtde.AsInteger(), 3);
}

// A grid reads each row's text without moving to it: the same text the field shows on that row,
// Null as empty, with the field's own mask, display format and text event.
TEST_F(DataSetTest, TheTextOfARowIsWhatTheFieldShowsOnIt)
{
    // Row 4 has Null in NOME and QTDE and row 5 an empty NOME and a negative QTDE, the cells where
    // Null, empty and zero are easily mixed up.
    TIBScript(db.get()).ExecuteScript(QStringLiteral(
        "insert into ITEM (ID, NOME, VALOR, QTDE, OBS) values (4, null, 0, null, 'memória');\n"
        "insert into ITEM (ID, NOME, VALOR, QTDE) values (5, '', 1, -2);\ncommit;"));
    query->ParamByName(QStringLiteral("MAXIMO")).SetAsInteger(99);
    query->Open();
    query->FetchAll();
    ASSERT_EQ(query->RecordCount(), 5);
    TField& id = query->FieldByName(QStringLiteral("ID"));
    TField& nome = query->FieldByName(QStringLiteral("NOME"));
    TField& qtde = query->FieldByName(QStringLiteral("QTDE"));
    // The order has to match the columns of the expected rows in Case.
    TField* const shown[] = {&id, &nome, &qtde, &query->FieldByName(QStringLiteral("OBS"))};
    // What apply sets on the fields stays set, so a case added after these starts from the mask,
    // format and event of the one before.
    struct Case {
        const char* shape;
        std::function<void()> apply;
        std::vector<QStringList> rows;  // ID, NOME, QTDE, OBS per row
    };
    const Case cases[] = {
        {"as kept", [] {},
         {{"1", "Filtro de óleo", "3", ""}, {"2", "Pastilha", "1", ""}, {"3", "Vela", "12", ""},
          {"4", "", "", "memória"}, {"5", "", "-2", ""}}},
        {"mask, format and text event",
         [&] {
             // The mask takes three characters, so Filtro de óleo shows as Fi-l, while a Null or
             // empty name shows nothing and not a bare hyphen. The Null QTDE of row 4 likewise
             // stays empty instead of 0,00.
             nome.EditMask = QStringLiteral("cc-c;0;_");
             qtde.DisplayFormat = QStringLiteral("0.00");
             id.OnGetText = [](TField& field, QString& text, bool) { text = QStringLiteral("#") + field.AsString(); };
         },
         {{"#1", "Fi-l", "3,00", ""}, {"#2", "Pa-s", "1,00", ""}, {"#3", "Ve-l", "12,00", ""},
          {"#4", "", "", "memória"}, {"#5", "", "-2,00", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        c.apply();
        for (int row = 0; row < query->RecordCount(); ++row) {
            // SetRecNo counts from 1 and DisplayTextAt from 0; both name the same row here, so the
            // field's own text can be compared with it.
            query->SetRecNo(row + 1);
            for (int column = 0; column < 4; ++column) {
                const TField& field = *shown[column];
                EXPECT_EQ(query->DisplayTextAt(row, field), c.rows[row][column]) << row << " " << column;
                EXPECT_EQ(query->DisplayTextAt(row, field), field.DisplayText()) << row << " " << column;
            }
        }
    }
}

TEST_F(DataSetTest, AnEditedRowKeepsTheFieldsNotSetAsStored)
{
    // The time carries milliseconds and the text an accent, so a value rounded or converted on its
    // way through the edit would differ.
    TIBScript(db.get()).ExecuteScript(QStringLiteral(
        "update ITEM set UPDATED = '2026-03-08 23:59:58.123', OBS = 'linha um linha dois é' where ID = 1;\ncommit;"));
    // With cached updates a posted row stays in memory with its old values beside the new: after
    // Post QTDE reads 4 and OldValue still gives 3.
    query->CachedUpdates = true;
    query->ParamByName(QStringLiteral("MAXIMO")).SetAsInteger(99);
    query->Open();
    query->FetchAll();
    TField& updated = query->FieldByName(QStringLiteral("UPDATED"));
    TField& obs = query->FieldByName(QStringLiteral("OBS"));
    TField& qtde = query->FieldByName(QStringLiteral("QTDE"));
    const QDateTime lido = updated.AsDateTime();
    ASSERT_EQ(lido, QDateTime(QDate(2026, 3, 8), QTime(23, 59, 58, 123)));

    // While editing, the fields not set read the row; after the post they hold what they held.
    query->Edit();
    EXPECT_EQ(updated.AsDateTime(), lido);
    qtde.SetAsInteger(4);
    EXPECT_EQ(qtde.AsInteger(), 4);
    EXPECT_TRUE(VarIsEmpty(updated.NewValue()));
    query->Post();
    EXPECT_EQ(updated.AsDateTime(), lido);
    EXPECT_EQ(obs.AsString(), QStringLiteral("linha um linha dois é"));
    EXPECT_EQ(query->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Filtro de óleo"));
    EXPECT_DOUBLE_EQ(query->FieldByName(QStringLiteral("VALOR")).AsFloat(), 25.5);
    EXPECT_EQ(qtde.AsInteger(), 4);
    EXPECT_EQ(qtde.OldValue().toInt(), 3);
    // Post must not turn untouched fields into set ones: UPDATED still has no new value.
    EXPECT_TRUE(VarIsEmpty(updated.NewValue()));

    // A required field is checked on the value the row holds: Null refuses the post, a value passes.
    TField& valor = query->FieldByName(QStringLiteral("VALOR"));
    valor.Required = true;
    query->Last();  // "Vela", without value
    query->Edit();
    qtde.SetAsInteger(1);
    EXPECT_THROW(query->Post(), EDatabaseError);
    // The refused Post leaves the edit open, so it has to be cancelled before the cursor moves on.
    EXPECT_EQ(query->State(), TDataSetState::dsEdit);
    query->Cancel();
    query->First();
    // This row was already posted once, so the second edit starts from the posted row and VALOR,
    // set in neither edit, still counts as 25.5.
    query->Edit();
    qtde.SetAsInteger(5);
    EXPECT_NO_THROW(query->Post());
    EXPECT_DOUBLE_EQ(valor.AsFloat(), 25.5);
    EXPECT_EQ(updated.AsDateTime(), lido);
}

TEST_F(DataSetTest, LocateLookupAndBookmarks)
{
    query->ParamByName(QStringLiteral("MAXIMO")).SetAsInteger(99);
    query->Open();
    EXPECT_TRUE(query->Locate(QStringLiteral("NOME"), QStringLiteral("pastilha"), loCaseInsensitive));
    EXPECT_EQ(query->FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    TBookmark mark = query->GetBookmark();
    // Field names are joined by semicolons and matched with the values in the same order; ID 3
    // with QTDE 12 is Vela.
    EXPECT_TRUE(query->Locate(QStringLiteral("ID;QTDE"), QVariantList{3, 12}));
    EXPECT_FALSE(query->Locate(QStringLiteral("NOME"), QStringLiteral("Vel")));
    // The partial key finds Vela although the cursor already stands on it, so the search is not
    // limited to the rows after the current one.
    EXPECT_TRUE(query->Locate(QStringLiteral("NOME"), QStringLiteral("Vel"), loPartialKey));
    EXPECT_EQ(query->Lookup(QStringLiteral("ID"), 1, QStringLiteral("NOME")).toString(),
              QStringLiteral("Filtro de óleo"));
    // A key that is not found answers Null instead of throwing.
    EXPECT_TRUE(VarIsNull(query->Lookup(QStringLiteral("ID"), 42, QStringLiteral("NOME"))));
    EXPECT_EQ(query->FieldByName(QStringLiteral("ID")).AsInteger(), 3);  // Lookup does not move
    // The bookmark was taken on row 2 and the cursor has since moved to row 3.
    query->GotoBookmark(mark);
    EXPECT_EQ(query->FieldByName(QStringLiteral("ID")).AsInteger(), 2);
}

TEST_F(DataSetTest, ObserversFollowScrollsAndWaitWhileControlsAreDisabled)
{
    TDataSource source(query.get());
    int changes = 0;
    source.OnDataChange = [&changes](TDataSource&, TField*) { ++changes; };
    query->ParamByName(QStringLiteral("MAXIMO")).SetAsInteger(99);
    query->Open();
    // Opening may tell the source any number of changes, so the counts are taken from here on.
    int afterOpen = changes;
    query->Next();
    EXPECT_EQ(changes, afterOpen + 1);
    query->DisableControls();
    query->Next();
    query->First();
    EXPECT_EQ(changes, afterOpen + 1);
    query->EnableControls();
    // Two moves were made while the controls were disabled, and enabling them tells the source
    // once for both.
    EXPECT_EQ(changes, afterOpen + 2);
}

// Sources and links that join or leave while an event is told: every one there when the event
// started hears it once, one that joined hears it from the next event on; few or many of them.
TEST_F(DataSetTest, ObserversJoiningOrLeavingWhileToldHearEachEventOnce)
{
    // A link that counts the scrolls it hears.
    class Counting : public TDataLink {
    public:
        int heard = 0;
        // Optional, and called while the event is still being told, so it can change the lists
        // being walked.
        std::function<void()> onScroll;

    protected:
        void DataSetScrolled() override
        {
            ++heard;
            if (onScroll)
                onScroll();
        }
    };
    query->ParamByName(QStringLiteral("MAXIMO")).SetAsInteger(99);
    query->Open();
    // The number of links is the square of count, from 4 to 400.
    for (int count : {2, 8, 9, 20}) {
        SCOPED_TRACE(count);
        // As many sources on the data set, each with as many links.
        std::vector<std::unique_ptr<TDataSource>> sources;
        // Declared after the sources, so the links are destroyed before the sources they are
        // attached to.
        std::vector<std::unique_ptr<Counting>> links;
        for (int s = 0; s < count; ++s) {
            sources.push_back(std::make_unique<TDataSource>(query.get()));
            for (int l = 0; l < count; ++l) {
                links.push_back(std::make_unique<Counting>());
                links.back()->SetDataSource(sources.back().get());
            }
        }
        // The first link, told first, takes the first source's second link off it, puts a new
        // link on it, and takes the last source off the data set: both lists change while they
        // are walked.
        Counting joined;
        Counting& left = *links[1];
        TDataSource& gone = *sources.back();
        // Runs during the Next only; it is taken away before First, so the lists change once per
        // pass.
        links.front()->onScroll = [&] {
            left.SetDataSource(nullptr);
            joined.SetDataSource(sources.front().get());
            gone.SetDataSet(nullptr);
        };
        query->Next();
        links.front()->onScroll = nullptr;
        query->First();
        for (const auto& link : links) {
            // The link taken off and the links of the source taken away heard Next and not First.
            // Those links still name their source, because only the source left the data set.
            const bool once = link.get() == &left || link->DataSource() == &gone;
            EXPECT_EQ(link->heard, once ? 1 : 2);
        }
        // It joined during Next, so First is the one event it heard.
        EXPECT_EQ(joined.heard, 1);
        joined.SetDataSource(nullptr);
    }
}

TEST_F(DataSetTest, DetailFollowsItsMasterByParameters)
{
    query->ParamByName(QStringLiteral("MAXIMO")).SetAsInteger(99);
    TDataSource master(query.get());
    TIBQuery detail(db.get(), tr.get());
    // The parameter has the name of a field of the master, ID, and no value is set by hand: it
    // comes from the master's current row.
    detail.SetSQL(QStringLiteral("select * from DETALHE where ITEM_ID = :ID order by ID"));
    detail.SetDataSource(&master);
    query->Open();
    detail.Open();
    EXPECT_EQ(detail.RecordCount(), 1);  // rows are read as they are needed
    detail.FetchAll();
    EXPECT_EQ(detail.RecordCount(), 2);
    query->Next();
    // Each move of the master gives the detail a new result, again read only as far as needed, so
    // it has to be fetched to the end once more.
    detail.FetchAll();
    EXPECT_EQ(detail.RecordCount(), 1);
    EXPECT_EQ(detail.FieldByName(QStringLiteral("TEXTO")).AsString(), QStringLiteral("c"));
    query->Next();
    EXPECT_TRUE(detail.IsEmpty());
    ASSERT_EQ(query->DetailDataSets().size(), 1u);
}

// A filter shows the accepted rows as they are read, keeps the current one when it can, refuses
// changes, stays over a new open, and gives every row back in its order when taken away.
TEST_F(DataSetTest, AFilterShowsTheAcceptedRowsOfAResultReadAsItGoes)
{
    QString rows;
    // Makes 60 rows, IDs 10 to 69, with QTDE 0 for the multiples of 3. There are 20 of those, so
    // the filter below lets 40 pass.
    for (int id = 10; id < 70; ++id)
        rows += QStringLiteral("insert into ITEM (ID, NOME, QTDE) values (%1, 'P%1', %2);\n").arg(id).arg(id % 3);
    TIBScript(db.get()).ExecuteScript(rows + QStringLiteral("commit;"));
    TIBQuery result(db.get(), tr.get());
    result.SetSQL(QStringLiteral("select ID, QTDE from ITEM where ID >= 10 order by ID"));
    result.Open();
    // Only part of the result is read when the filter is set, so the filter has to act on rows
    // already kept and on rows still to come.
    result.FetchRows(5);
    result.Locate(QStringLiteral("ID"), 13);  // QTDE 1
    // The filter is given a row of the store, which need not be the current one, so it reads the
    // cell by row and column instead of through the field.
    const auto comQtde = [&result](const TRecordStore& store, int row) {
        const int col = result.FieldByName(QStringLiteral("QTDE")).Index();
        return !store.IsNull(row, col) && store.Int(row, col) > 0;
    };
    result.SetFilter(comQtde);
    EXPECT_TRUE(result.Filtered());
    EXPECT_EQ(result.FieldByName(QStringLiteral("ID")).AsInteger(), 13);
    result.Last();
    EXPECT_EQ(result.RecordCount(), 40);
    EXPECT_EQ(Values(result, "ID").mid(0, 4), (QStringList{"10", "11", "13", "14"}));
    result.First();
    EXPECT_THROW(result.Edit(), EDatabaseError);
    EXPECT_THROW(result.Delete(), EDatabaseError);
    EXPECT_THROW(result.Append(), EDatabaseError);

    result.Close();
    result.Open();
    EXPECT_EQ(result.FieldByName(QStringLiteral("ID")).AsInteger(), 10);
    result.Locate(QStringLiteral("ID"), 14);
    result.SetFilter(nullptr);
    // With the filter gone the cursor keeps its row, and ID 12 is back between 11 and 13.
    EXPECT_EQ(result.FieldByName(QStringLiteral("ID")).AsInteger(), 14);
    result.Last();
    EXPECT_EQ(result.RecordCount(), 60);
    EXPECT_EQ(Values(result, "ID").mid(0, 4), (QStringList{"10", "11", "12", "13"}));
    // A current row the filter hides gives way to the first row shown.
    result.Locate(QStringLiteral("ID"), 12);
    result.SetFilter(comQtde);
    EXPECT_EQ(result.FieldByName(QStringLiteral("ID")).AsInteger(), 10);
}

}  // namespace
