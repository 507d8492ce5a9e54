/*
 * Checks small text and data helpers: a chained string builder that writes Brazilian number and
 * date formats, a list of strings rendered for an SQL IN clause, the description of a period with
 * open ends, and predicates on a data set's state. The predicates run against a small in-memory
 * data set defined here, which hands out a fixed list of names one row at a time.
 */
#include "core/text/ConjuntoStrings.h"
#include "core/text/DataSetUtils.h"
#include "core/text/Periodo.h"
#include "core/text/StringBuilder.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"

#include <gtest/gtest.h>

namespace {

TEST(StringBuilder, AppendsInTheShopFormats)
{
    auto sb = TStringBuilder::Create("Ped");
    // The true after 7 ends the line, and the 7 lands right behind the 1,5, which gives "1,57" in
    // the expected text.
    sb->Append("ido ").Append(12).Append("/").Append(1.5).Append(Q_INT64_C(7), true);
    sb->AppendDate(QDate(2024, 3, 5), true).AppendDateTime(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
    // The empty text adds neither characters nor a line end, so "3 itens" directly follows the
    // line end written by AppendLine.
    sb->AppendLine().AppendLineIfNotEmpty("").AppendLineFormat("%d itens", {3}).AppendFormat("%.2f", {2.5});
    // Currency is written with four decimals: 10.12345 becomes 10,1235, joined in the result to
    // the 2,50 before it.
    sb->AppendCurr(10.12345);
    EXPECT_EQ(sb->ToString().toStdString(),
              "Pedido 12/1,57\r\n05/03/2024\r\n05/03/2024 08:00:00\r\n3 itens\r\n2,5010,1235");
}

TEST(StringBuilder, EditsByPosition)
{
    TStringBuilder sb("abcdef");
    // Each edit works on the result of the one before. Positions count from 1, and an insert
    // position past the end appends, as the 99 below shows.
    EXPECT_EQ(sb.Insert("X", 1).ToString().toStdString(), "Xabcdef");
    EXPECT_EQ(sb.Insert("Y", 99).ToString().toStdString(), "XabcdefY");
    EXPECT_EQ(sb.Delete(1, 1).ToString().toStdString(), "abcdefY");
    // DeleteRange takes first and last position, so 2 and 3 remove "bc". Copy below takes a
    // position and a length, so the same numbers give three characters, "def".
    EXPECT_EQ(sb.DeleteRange(2, 3).ToString().toStdString(), "adefY");
    // A start past the end changes nothing.
    EXPECT_EQ(sb.Delete(9, 1).ToString().toStdString(), "adefY");
    EXPECT_EQ(sb.Copy(2, 3).toStdString(), "def");
    EXPECT_EQ(sb.Length(), 5);
    // The text is now "adefY". Results are positions in the whole text, so "f" sought from 2 is
    // found at 4, while "a" sought from 2 lies behind the start and gives 0. An offset of 0 in the
    // table selects the overload without one.
    const std::tuple<const char*, int, int> finds[] = {
        {"e", 0, 3}, {"z", 0, 0}, {"f", 2, 4}, {"a", 2, 0}, {"a", 0, 1}, {"a", 6, 0},
    };
    for (const auto& [text, offset, expected] : finds)
        EXPECT_EQ(offset == 0 ? sb.IndexOf(text) : sb.IndexOf(text, offset), expected) << text << offset;
}

TEST(ConjuntoStrings, RendersInClauseLists)
{
    auto set = TConjuntoStrings::Create(u',');
    // An empty set gives an empty text, not a pair of quotes.
    EXPECT_EQ(set->GetText(true).toStdString(), "");
    EXPECT_EQ(set->Add("A"), 0);
    EXPECT_EQ(set->Add("B"), 1);
    EXPECT_EQ(set->GetText(false).toStdString(), "A,B");
    EXPECT_EQ(set->GetText(true).toStdString(), "'A','B'");
    set->SetItem(1, "O'BRIEN");
    set->AddStrings({"A", ""});
    EXPECT_EQ(set->Count(), 4);
    // A quote inside an item is doubled as SQL requires. Duplicates stay, and an empty item
    // becomes a pair of quotes.
    EXPECT_EQ(set->GetText(true).toStdString(), "'A','O''BRIEN','A',''");
    EXPECT_THROW(set->GetItem(4), EListError);
    set->Clear();
    EXPECT_EQ(set->Count(), 0);
}

TEST(Periodo, DescribesOpenEnds)
{
    const QVariant marco1(QDate(2024, 3, 1));
    const QVariant marco31(QDate(2024, 3, 31));
    // A null and an unassigned value both count as an open end, and the time of day is left out of
    // the description.
    const std::tuple<QVariant, QVariant, const char*> cases[] = {
        {marco1, VarNull(), "Periodo de 01/03/2024 a (?)"},
        {VarNull(), marco31, "Periodo de (?) a 31/03/2024"},
        {marco1, QDateTime(QDate(2024, 3, 31), QTime(23, 59)), "Periodo de 01/03/2024 a 31/03/2024"},
        {Unassigned(), VarNull(), "Periodo de (?) a (?)"},
    };
    for (const auto& [inicio, fim, expected] : cases)
        EXPECT_EQ(TPeriodo::Create(inicio, fim)->GetDescricao().toStdString(), expected);
    auto periodo = TPeriodo::Create(VarNull(), VarNull());
    periodo->SetFim(marco31);
    EXPECT_EQ(periodo->GetFim(), marco31);
}

// A data set over a fixed list of names, enough to walk and edit rows.
class TNamesDataSet : public TDataSet {
public:
    explicit TNamesDataSet(QStringList names) : names_(std::move(names)) {}

protected:
    // Defines the single field and goes back to the first name, so that opening again starts the
    // walk afresh.
    void InternalOpen() override
    {
        BeginFieldDefs();
        DefineField("NOME", TFieldType::ftString, 20);
        EndFieldDefs();
        next_ = 0;
    }
    // Adds one row for each call and returns false once the names have run out, which ends the
    // data.
    bool InternalFetch() override
    {
        if (next_ >= names_.size())
            return false;
        // The new row's index comes from AddFetchedRow, 0 is the NOME column, and next_ moves on
        // in the same step.
        MutableStore().Set(AddFetchedRow(), 0, names_[next_++]);
        return true;
    }

private:
    QStringList names_;
    // Index of the next name to hand out. It stops at the size of the list.
    int next_ = 0;
};

TEST(DataSetPredicates, FollowStateAndPosition)
{
    TNamesDataSet empty{QStringList()};
    empty.Open();
    EXPECT_TRUE(DataSetIsEmpty(empty));
    EXPECT_FALSE(DataSetIsEditing(empty));
    empty.Append();
    EXPECT_TRUE(DataSetIsEditing(empty));

    TNamesDataSet names(QStringList{QStringLiteral("Ana"), QStringLiteral("Bia")});
    names.Open();
    EXPECT_FALSE(DataSetIsEmpty(names));
    names.Last();
    names.Next();  // past the last row: only the end flag is set
    EXPECT_TRUE(names.Eof());
    // Being at the end does not make a data set with rows empty.
    EXPECT_FALSE(DataSetIsEmpty(names));
    names.Edit();
    EXPECT_TRUE(DataSetIsEditing(names));
    names.Cancel();
    EXPECT_FALSE(DataSetIsEditing(names));
}

}  // namespace
