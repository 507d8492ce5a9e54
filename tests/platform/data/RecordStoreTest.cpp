/*
 * Checks, without a database, the storage that keeps rows in memory: TRecordStore, which holds
 * typed cells by row and column, and TTextArena, which holds bytes and answers an offset to read
 * them by. A store gets its column kinds from Reset; AddRow then answers the index of a new row
 * whose cells are Null until a setter fills them. The fixture fills its rows from formulas on the
 * row number and ExpectRow works the same formulas out again, so a row can be checked wherever it
 * was copied. Sizes and counts vary so that values fall into small blocks, chunks and memory of
 * their own.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <algorithm>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/ChunkPool.h"
#include "platform/data/RecordStore.h"
#include "platform/data/TextArena.h"
#include "platform/rtl/Variants.h"

namespace {

// Column numbers of the fixture's store; their order has to match the kinds given to Reset in
// SetUp.
enum Col { kId, kPreco, kNome, kFoto, kQuando };

// Used both to write a row's text and to expect it. Row 40 gives its number followed by three x,
// as 40 % 37 is 3, so lengths vary from row to row. Every character exists in ISO8859-1, so
// writing it as Latin-1 loses nothing.
QString NomeOf(int row)
{
    if (row % 11 == 0)
        return QString();  // empty, not Null
    return QStringLiteral("Peça nº %1 ").arg(row) + QString(row % 37, u'x');
}

// Enough rows to pass the small blocks and fill several pooled chunks, with an empty text, a
// Null every seventh row and one value larger than a chunk.
class RecordStoreTest : public ::testing::Test {
protected:
    static constexpr int kRows = 20000;
    // Divisible by neither 7 nor 11, so this row has a price and a text besides its large value.
    static constexpr int kLargeRow = 12345;

    void SetUp() override
    {
        store.Reset({TStoreKind::Int, TStoreKind::Real, TStoreKind::Text, TStoreKind::Bytes, TStoreKind::DateTime});
        for (int row = 0; row < kRows; ++row) {
            // Rows are numbered from 0 in the order they are added; the loop relies on this when
            // it writes by its own counter.
            ASSERT_EQ(store.AddRow(), row);
            store.SetInt(row, kId, row * 3);
            // Rows 0, 7, 14 and so on are left unset and stay Null. Quarters are exact in binary,
            // so the values can be compared for equality.
            if (row % 7 != 0)
                store.SetReal(row, kPreco, row / 4.0);
            const QByteArray nome = NomeOf(row).toLatin1();
            // The byte array ends with this pass of the loop, so the store has to keep its own
            // copy of the bytes.
            store.SetLatin1(row, kNome, nome.constData(), nome.size());
            const QByteArray foto = Foto(row);
            store.SetBytes(row, kFoto, foto.constData(), foto.size());
            store.Set(row, kQuando, QDateTime(QDate(2024, 1, 1).addDays(row % 400), QTime(8, 0)));
        }
    }

    // The row number in hexadecimal, or for the large row 300 KB with a different ending, so that
    // a value cut short at its end shows.
    static QByteArray Foto(int row)
    {
        if (row == kLargeRow)
            return QByteArray(300 * 1024, 'F') + QByteArray("fim");
        return QByteArray::number(row, 16);
    }

    // The values are read at index from and compared with those made for number row; the two
    // differ when a row was copied to another place.
    static void ExpectRow(const TRecordStore& s, int from, int row)
    {
        SCOPED_TRACE(row);
        EXPECT_EQ(s.Int(from, kId), row * 3);
        if (row % 7 == 0)
            EXPECT_TRUE(VarIsNull(s.Get(from, kPreco)));
        else
            EXPECT_EQ(s.Get(from, kPreco).toDouble(), row / 4.0);
        const QVariant nome = s.Get(from, kNome);
        // Checked for every row, so the empty text of every eleventh row must not come back as
        // Null.
        EXPECT_FALSE(VarIsNull(nome));
        EXPECT_EQ(nome.toString(), NomeOf(row));
        EXPECT_EQ(s.Get(from, kFoto).toByteArray(), Foto(row));
        EXPECT_EQ(s.Get(from, kQuando).toDateTime(), QDateTime(QDate(2024, 1, 1).addDays(row % 400), QTime(8, 0)));
    }

    TRecordStore store;
};

// All rows are written before the first is read, so a cell overwritten by a later row would show.
TEST_F(RecordStoreTest, EveryRowReadsBackAsWritten)
{
    ASSERT_EQ(store.RowCount(), kRows);
    for (int row = 0; row < kRows; ++row)
        ExpectRow(store, row, row);
}

TEST_F(RecordStoreTest, ACopyOwnsItsRowsAndCopiedRowsKeepTheirValues)
{
    // Taken before the source changes, so everything done to the source below has to stay out of
    // it.
    TRecordStore copy = store;
    // Adds a row to the same store and answers its index. Changing then both the new row and the
    // one it came from shows that neither writes into the other.
    const int moved = store.CopyRow(kLargeRow);
    store.SetNull(moved, kNome);
    store.SetInt(kLargeRow, kId, -1);

    ASSERT_EQ(copy.RowCount(), kRows);
    for (int row = 0; row < kRows; row += 97)
        ExpectRow(copy, row, row);
    // The steps of 97 pass over the large row, so it is checked on its own.
    ExpectRow(copy, kLargeRow, kLargeRow);
    EXPECT_EQ(store.Get(moved, kFoto).toByteArray(), Foto(kLargeRow));
    EXPECT_TRUE(VarIsNull(store.Get(moved, kNome)));
}

// A copy holds every row in use, however many blocks and chunks they fill, and takes rows of its
// own without touching those of the store it came from.
TEST(RecordStoreCopyRows, EveryRowInUseIsCopied)
{
    // Rows of 120 bytes: the first blocks end at 68, 204... and 2116 rows, then chunks.
    for (const int rows : {0, 1, 67, 68, 69, 204, 2116, 2117, 4300, 30000}) {
        SCOPED_TRACE(rows);
        TRecordStore source;
        // Thirteen columns: 0 and 12, the first and last, get a value in every row and so mark
        // both ends of it.
        source.Reset({TStoreKind::Int, TStoreKind::Int, TStoreKind::Text, TStoreKind::Real, TStoreKind::Int,
                        TStoreKind::Int, TStoreKind::Int, TStoreKind::Int, TStoreKind::Int, TStoreKind::Int,
                        TStoreKind::Int, TStoreKind::Int, TStoreKind::Int});
        for (int row = 0; row < rows; ++row) {
            source.AddRow();
            source.SetInt(row, 0, row);
            source.SetInt(row, 12, -row);
            // Column 1 is Null in every fifth row, so the copy has to carry Nulls and values
            // mixed.
            if (row % 5 == 0)
                source.SetNull(row, 1);
            else
                source.SetInt(row, 1, row * 7);
        }
        TRecordStore copy = source;
        // Assignment to an existing store is checked beside construction from another.
        TRecordStore assigned;
        assigned = source;
        for (const TRecordStore* s : {&copy, &assigned}) {
            ASSERT_EQ(s->RowCount(), rows);
            for (int row = 0; row < rows; ++row) {
                ASSERT_EQ(s->Int(row, 0), row);
                ASSERT_EQ(s->Int(row, 12), -row);
                ASSERT_EQ(s->IsNull(row, 1), row % 5 == 0);
                // Column 2 was never set, and a cell left Null has to arrive as Null as well.
                ASSERT_TRUE(s->IsNull(row, 2));
            }
        }
        const int added = copy.AddRow();
        copy.SetInt(added, 0, 99);
        EXPECT_EQ(added, rows);
        EXPECT_EQ(source.RowCount(), rows);
        // With no rows there is no last row to read.
        if (rows > 0)
            EXPECT_EQ(source.Int(rows - 1, 0), rows - 1);
    }
}

TEST_F(RecordStoreTest, AnAddedColumnStartsNullAndKeepsTheOtherValues)
{
    // The store is already full of rows, so each of them has to gain a cell; the new column gets
    // the next index, 5.
    store.AddColumn(TStoreKind::Int);
    ASSERT_EQ(store.ColumnCount(), 6);
    for (int row = 0; row < kRows; row += 113) {
        EXPECT_TRUE(store.IsNull(row, 5));
        ExpectRow(store, row, row);
    }
    store.SetInt(kRows - 1, 5, 99);
    EXPECT_EQ(store.Get(kRows - 1, 5).toLongLong(), 99);
    // A row added after the column has to start Null in the new column as in the old ones.
    const int added = store.AddRow();
    EXPECT_TRUE(store.IsNull(added, 5));
    EXPECT_TRUE(store.IsNull(added, kNome));
}

TEST_F(RecordStoreTest, CellsCopiedFromAnotherStoreKeepTheirValuesAndNulls)
{
    TRecordStore other;
    other.Reset({TStoreKind::Int, TStoreKind::Real, TStoreKind::Text, TStoreKind::Bytes, TStoreKind::DateTime});
    // Rows 0, 7 and 19999 have no price, and rows 0 and 11 have an empty text.
    const int rows[] = {0, 1, 7, 11, kLargeRow, kRows - 1};  // Nulls, empty text, the large value
    for (int row : rows) {
        const int to = other.AddRow();
        // Copied cell by cell, so the target row must exist first, and each value has to end up in
        // the other store's own memory.
        for (int col = 0; col < store.ColumnCount(); ++col)
            other.CopyCell(to, col, store, row, col);
        ExpectRow(other, to, row);
        EXPECT_EQ(other.IsNull(to, kPreco), store.IsNull(row, kPreco));
    }
    // A row copied within its own store, onto the arena it reads from.
    const int again = store.AddRow();
    for (int col = 0; col < store.ColumnCount(); ++col)
        store.CopyCell(again, col, store, kLargeRow, col);
    ExpectRow(store, again, kLargeRow);
}

// The kind of the target column decides: the integer 42 arrives as the text 42, and a date becomes
// the midnight that begins that day.
TEST(RecordStoreCopyCell, ACellOfAnotherKindIsConverted)
{
    TRecordStore from;
    from.Reset({TStoreKind::Int, TStoreKind::Date});
    from.AddRow();
    from.SetInt(0, 0, 42);
    from.Set(0, 1, QDate(2025, 3, 9));
    TRecordStore to;
    to.Reset({TStoreKind::Text, TStoreKind::DateTime});
    to.AddRow();
    to.CopyCell(0, 0, from, 0, 0);
    to.CopyCell(0, 1, from, 0, 1);
    EXPECT_EQ(to.Get(0, 0).toString(), QStringLiteral("42"));
    EXPECT_EQ(to.Get(0, 1).toDateTime(), QDateTime(QDate(2025, 3, 9), QTime(0, 0)));
}

// Two values of one column's kind and what comparing them answers.
struct Caso {
    const char* nome;
    TStoreKind kind;
    // A Null here means that the cell is left unset.
    QVariant a, b;
    // Its sense depends on the test: for SameKept true says the two values are the same, for
    // DifferingColumns that they differ.
    bool resposta;
};

// Two rows of one column are called the same without building values only when their values are
// equal; a "not certainly" answer is left to the value comparison.
TEST(RecordStoreSameKept, OnlyEqualValuesAreCalledTheSame)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Caso casos[] = {
        {"equal integers", TStoreKind::Int, qint64(7), qint64(7), true},
        {"different integers", TStoreKind::Int, qint64(7), qint64(8), false},
        {"equal reals", TStoreKind::Real, 2.5, 2.5, true},
        {"different reals", TStoreKind::Real, 2.5, 3.0, false},
        {"NaN is not itself", TStoreKind::Real, nan, nan, false},
        {"equal texts with accents", TStoreKind::Text, QStringLiteral("Peça"), QStringLiteral("Peça"), true},
        {"texts of one length", TStoreKind::Text, QStringLiteral("Peça"), QStringLiteral("Peca"), false},
        {"a text and its prefix", TStoreKind::Text, QStringLiteral("AB"), QStringLiteral("ABC"), false},
        {"two empty texts", TStoreKind::Text, QStringLiteral(""), QStringLiteral(""), true},
        {"Null and empty text", TStoreKind::Text, VarNull(), QStringLiteral(""), false},
        {"two Nulls", TStoreKind::Text, VarNull(), VarNull(), true},
        {"equal bytes", TStoreKind::Bytes, QByteArray("\x01\x02"), QByteArray("\x01\x02"), true},
        {"different bytes", TStoreKind::Bytes, QByteArray("\x01\x02"), QByteArray("\x01\x03"), false},
        {"equal moments", TStoreKind::DateTime, QDateTime(QDate(2026, 12, 1), QTime(9, 30)),
         QDateTime(QDate(2026, 12, 1), QTime(9, 30)), true},
        {"moments a second apart", TStoreKind::DateTime, QDateTime(QDate(2026, 12, 1), QTime(9, 30)),
         QDateTime(QDate(2026, 12, 1), QTime(9, 30, 1)), false},
        {"a moment and Null", TStoreKind::DateTime, QDateTime(QDate(2026, 12, 1), QTime(9, 30)), VarNull(), false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TRecordStore store;
        // Column 0 holds the row number, different in each row, and column 1 the kind being
        // compared.
        store.Reset({TStoreKind::Int, caso.kind});
        // A row between the two (Null in the compared column), so that their texts do not sit side by side.
        for (const QVariant& value : {caso.a, VarNull(), caso.b}) {
            const int row = store.AddRow();
            store.SetInt(row, 0, row);
            // A new row starts Null, so a Null value is made by leaving the cell alone.
            if (!VarIsClear(value))
                store.Set(row, 1, value);
        }
        // The two rows come first and the column last: row 0 holds a and row 2 holds b.
        EXPECT_EQ(store.SameKept(0, 2, 1), caso.resposta);
        EXPECT_TRUE(store.SameKept(0, 0, 0));
        EXPECT_FALSE(store.SameKept(0, 2, 0));
        // An answer of true has to agree with the values themselves. The opposite is not checked,
        // because false does not promise a difference.
        if (caso.resposta)
            EXPECT_EQ(store.Get(0, 1), store.Get(2, 1));
    }
}

// The columns two rows differ in, told from the kept cells, are those whose values differ as
// values: 0 and -0 are one number, NaN differs from itself, a Null equals only a Null.
TEST(RecordStoreDifferingColumns, TheColumnsWhoseValuesDiffer)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Caso casos[] = {
        {"equal integers", TStoreKind::Int, qint64(7), qint64(7), false},
        {"different integers", TStoreKind::Int, qint64(7), qint64(8), true},
        {"an integer and Null", TStoreKind::Int, qint64(0), VarNull(), true},
        {"equal reals", TStoreKind::Real, 2.5, 2.5, false},
        {"zero and minus zero", TStoreKind::Real, 0.0, -0.0, false},
        {"different reals", TStoreKind::Real, 2.5, 3.0, true},
        {"NaN and NaN", TStoreKind::Real, nan, nan, true},
        {"equal texts with accents", TStoreKind::Text, QStringLiteral("Peça"), QStringLiteral("Peça"), false},
        {"texts of one length", TStoreKind::Text, QStringLiteral("Peça"), QStringLiteral("Peca"), true},
        {"Null and empty text", TStoreKind::Text, VarNull(), QStringLiteral(""), true},
        {"two Nulls", TStoreKind::Text, VarNull(), VarNull(), false},
        {"equal bytes", TStoreKind::Bytes, QByteArray("\x01\x02"), QByteArray("\x01\x02"), false},
        {"different bytes", TStoreKind::Bytes, QByteArray("\x01\x02"), QByteArray("\x01\x03"), true},
        {"equal days", TStoreKind::Date, QDate(2026, 12, 1), QDate(2026, 12, 1), false},
        {"equal moments", TStoreKind::DateTime, QDateTime(QDate(2026, 12, 1), QTime(9, 30)),
         QDateTime(QDate(2026, 12, 1), QTime(9, 30)), false},
        {"moments a second apart", TStoreKind::DateTime, QDateTime(QDate(2026, 12, 1), QTime(9, 30)),
         QDateTime(QDate(2026, 12, 1), QTime(9, 30, 1)), true},
        {"no value kept", TStoreKind::None, VarNull(), qint64(1), false},
    };
    // Each case gets a column of its own, so one call compares them all and answer i belongs to
    // case i.
    std::vector<TStoreKind> kinds;
    for (const Caso& caso : casos)
        kinds.push_back(caso.kind);
    TRecordStore store;
    store.Reset(kinds);
    for (int row = 0; row < 3; ++row)
        store.AddRow();
    for (size_t i = 0; i < std::size(casos); ++i) {
        const int col = static_cast<int>(i);
        if (!VarIsClear(casos[i].a))
            store.Set(0, col, casos[i].a);
        // Fills the row between the compared ones, whatever each kind makes of a text. Only rows 0
        // and 2 are compared, so it must not affect the answer.
        store.Set(1, col, QVariant(QStringLiteral("between")));
        if (!VarIsClear(casos[i].b))
            store.Set(2, col, casos[i].b);
    }
    std::vector<char> difere;
    store.DifferingColumns(0, 2, difere);
    // There is one answer per column, including the column of kind None, which keeps no value and
    // so never differs.
    ASSERT_EQ(difere.size(), std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].nome);
        EXPECT_EQ(difere[i] != 0, casos[i].resposta);
    }
    store.DifferingColumns(2, 2, difere);
    // A row compared with itself differs nowhere, not even in the column where it holds NaN.
    EXPECT_EQ(std::count(difere.begin(), difere.end(), 1), 0);

    // Other bytes of one text (two broken sequences read as the same replacement character).
    TRecordStore textos;
    textos.Reset({TStoreKind::Text});
    textos.AddRow();
    textos.AddRow();
    textos.SetUtf8(0, 0, "\xff", 1);
    textos.SetUtf8(1, 0, "\xfe", 1);
    ASSERT_EQ(textos.Get(0, 0), textos.Get(1, 0));
    textos.DifferingColumns(0, 1, difere);
    // The answer follows the text as read, not the bytes. The vector still had an entry for each
    // earlier case, so the call also has to cut it down to the one column of this store.
    EXPECT_EQ(difere, std::vector<char>{0});
}

// A kept text reads back as the standard UTF-8 decoder reads its bytes, whatever they hold: plain
// ASCII across the eight-byte steps, ISO8859-1 letters as read from the database, longer sequences
// and broken ones; and a database text reads back as its ISO8859-1 characters.
TEST(RecordStoreText, ReadsBackAsTheStandardDecoderReadsItsBytes)
{
    // Some literals below are split in two because a hex escape takes in every hex digit after it:
    // without the split, the C of CIAS would become part of the escape.
    const struct {
        const char* nome;
        QByteArray bytes;
    } casos[] = {
        {"one letter", "A"},
        {"seven letters", "ABCDEFG"},
        {"eight letters", "ABCDEFGH"},
        {"nine letters", "ABCDEFGHI"},
        {"accent after eight letters", "RUA DAS AC\xc3\x81" "CIAS"},
        {"accent first", "\xc3\x81GUA"},
        {"accent last", "CAF\xc3\x89"},
        {"only accents", "\xc3\xa7\xc3\xa3\xc3\xb5"},
        {"highest two-byte letter", "\xdf\xbf"},
        {"three-byte letter", "R\xe2\x82\xac 10"},
        {"four-byte letter", "\xf0\x9f\x98\x80 ok"},
        {"byte order mark", "\xef\xbb\xbfTEXTO"},
        {"lone continuation byte", "A\x80" "B"},
        {"overlong two-byte form", "\xc0\x80"},
        {"lead byte at the end", "ABC\xc3"},
        {"lead byte before a letter", "\xc3" "A"},
        {"byte never in UTF-8", "\xff\xfe"},
        {"two-byte letter then a broken one", "\xc3\xa9\xc3"},
    };
    TRecordStore store;
    store.Reset({TStoreKind::Text});
    // All cases go into one store, so each text lies in the same column as the ones before it and
    // must not read into them.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int row = store.AddRow();
        store.SetUtf8(row, 0, caso.bytes.constData(), static_cast<int>(caso.bytes.size()));
        // For a broken sequence the decoder gives replacement characters, and the store has to
        // give the same ones.
        EXPECT_EQ(store.Text(row, 0), QString::fromUtf8(caso.bytes));
    }
    // These bytes would be broken as UTF-8, so the text is right only if they are converted as
    // ISO8859-1.
    const QByteArray latin1("S\xc3O PAULO, RUA DAS AC\xc1" "CIAS \xba\xff");
    const int row = store.AddRow();
    store.SetLatin1(row, 0, latin1.constData(), static_cast<int>(latin1.size()));
    EXPECT_EQ(store.Text(row, 0), QString::fromLatin1(latin1));
    const QByteArray utf8 = QString::fromLatin1(latin1).toUtf8();
    // TextBytes gives UTF-8 whichever setter wrote the text: the letter Ã came in as the one byte
    // C3 and comes out as the two bytes C3 83.
    EXPECT_EQ(store.TextBytes(row, 0), std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace

// A copy of a column's texts reads every value its source held, in the small blocks, across
// their ends, in pooled chunks and in a large value's own memory, and both go on apart.
TEST(TextArenaCopy, EveryValueReadsBackInTheCopyAndBothGrowApart)
{
    const struct {
        size_t size;
        int count;
    } cases[] = {{1, 1}, {7, 3000}, {4000, 40}, {4096, 200}, {100000, 20}, {300000, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        TTextArena arena;
        std::vector<std::pair<quint32, std::string>> values;
        for (int i = 0; i < c.count; ++i) {
            // One letter repeated, the next letter for the next value, so an offset that leads to
            // a neighbour shows at once.
            const std::string value(c.size, static_cast<char>('a' + i % 26));
            // The arena answers only an offset, and reading it back gives a pointer without a
            // length, so the reader has to know the size.
            values.emplace_back(arena.Add(value.data(), value.size()), value);
        }
        TTextArena copy(arena);
        const std::string later(c.size, '#');
        const quint32 inSource = arena.Add(later.data(), later.size());
        // The temporary string is gone after this statement, so Add has to copy the bytes. Both
        // arenas grow before anything is read back, so a block they still shared would show one
        // filler in the place of the other.
        const quint32 inCopy = copy.Add(std::string(c.size, '$').data(), c.size);
        // The offsets came from the source, and the copy has to answer to the same ones.
        for (const auto& [offset, value] : values) {
            ASSERT_EQ(std::string(copy.At(offset), c.size), value);
            ASSERT_EQ(std::string(arena.At(offset), c.size), value);
        }
        EXPECT_EQ(std::string(arena.At(inSource), c.size), later);
        EXPECT_EQ(std::string(copy.At(inCopy), c.size), std::string(c.size, '$'));
    }
}

// A cleared column gives back every block it took, small, pooled or of its own, and takes values
// again from the start.
TEST(TextArenaClear, GivesEveryBlockBackAndTakesValuesAgain)
{
    const struct {
        size_t size;
        int count;
    } cases[] = {{5, 1}, {300, 50}, {100000, 5}, {300000, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        TTextArena arena;
        for (int i = 0; i < c.count; ++i)
            arena.Add(std::string(c.size, 'x').data(), c.size);
        // Capacity covers at least the bytes added: 50 values of 300 bytes need 15000 or more.
        ASSERT_GE(arena.Capacity(), c.size * c.count);
        arena.Clear();
        EXPECT_EQ(arena.Capacity(), 0u);
        const std::string value(c.size, 'y');
        const quint32 offset = arena.Add(value.data(), value.size());
        EXPECT_EQ(std::string(arena.At(offset), c.size), value);
        // One value after the clearing needs at most one chunk, or its own size when that is
        // larger; more would mean that old blocks were still held.
        EXPECT_LE(arena.Capacity(), std::max<size_t>(c.size, TChunkPool::kChunkBytes));
    }
}
