/*
 * Tests the situation data object directly, with no form in between. Typed codes are checked on
 * the field alone, while the other tests go through Save and then Commit before reading the table
 * back. The generator, the code range and changes by another station are used to bring about the
 * refusals. A refused save leaves the record in hand, and one test relies on that to finish it
 * with a typed code.
 */
#include "tests/registers/RegistersFixture.h"

#include "core/errors/Errors.h"
#include "platform/rtl/Variants.h"
#include "registers/situacoes/dmSituacoes.h"

namespace {

class SituacoesTest : public RegistersFixture {
protected:
    QString Seed() const override
    {
        return QStringLiteral(R"(
            insert into SITUACOES (ID, DESCRICAO) values ('01', 'AGUARDANDO');
            set generator SITUACOES_IDGEN to 5;)");
    }
};

TEST_F(SituacoesTest, TypedCodesKeepTwoDigits)
{
    // Codes of one digit gain a zero and outer spaces are dropped. AB holds no number and becomes
    // 00. The long run of nines is beyond a 32-bit integer, so it must be refused like 100 and not
    // wrap round into the range.
    const struct {
        const char* digitado;
        const char* gravado;  // nullptr: refused, the field keeps its value
    } cases[] = {
        {"7", "07"}, {"42", "42"}, {"AB", "00"}, {" 9 ", "09"}, {"99", "99"}, {"100", nullptr}, {"-1", nullptr},
        {"99999999999", nullptr},
    };
    TSituacoes situacoes;
    situacoes.OpenByKey(VarNull());
    situacoes.Insert();
    TField& id = situacoes.FieldByName(QStringLiteral("ID"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digitado);
        // The value is put back to 55 on each round. A refused code can then be seen to leave it
        // alone, and an accepted one cannot pass on what the round before left.
        id.SetAsString(QStringLiteral("55"));
        if (c.gravado) {
            id.SetText(QString::fromLatin1(c.digitado));
            EXPECT_EQ(id.AsString(), QString::fromLatin1(c.gravado));
        } else {
            try {
                id.SetText(QString::fromLatin1(c.digitado));
                // ADD_FAILURE records the failure and goes on, so the check of the kept value
                // below still runs.
                ADD_FAILURE() << "accepted";
            } catch (const EValidationError& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("O código da situação deve estar entre 00 e 99"));
            }
            EXPECT_EQ(id.AsString(), QStringLiteral("55"));
        }
    }
    // Empty text gives null and not 00, unlike AB, so an emptied code stays distinct from code 00.
    id.SetText(QString());
    EXPECT_TRUE(id.IsNull());
    situacoes.Cancel();
}

TEST_F(SituacoesTest, NewSituationTakesTheGeneratorsCodeUntilItRunsOut)
{
    TSituacoes situacoes;
    situacoes.OpenByKey(VarNull());
    situacoes.Insert();
    situacoes.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("EM EXECUÇÃO"));
    situacoes.Save();
    Commit();
    // No code was set before Save, so it comes from the generator: 5 + 1 = 6, stored as 06 and
    // returned by GetId as the number 6.
    EXPECT_EQ(Scalar(QStringLiteral("select descricao from situacoes where id = '06'")).toString(),
              QStringLiteral("EM EXECUÇÃO"));
    EXPECT_EQ(situacoes.GetId(), 6);

    // The next generator value is 100, past the last code 99.
    OtherStationRun(*database_, QStringLiteral("set generator SITUACOES_IDGEN to 99; commit;"));
    situacoes.Insert();
    situacoes.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("DEMAIS"));
    try {
        situacoes.Save();
        ADD_FAILURE() << "saved";
    } catch (const EValidationError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Não há mais códigos automáticos de situação (00 a 99). Informe um código livre"));
    }
    // A code typed by the clerk still saves.
    situacoes.FieldByName(QStringLiteral("ID")).SetText(QStringLiteral("50"));
    // The refused save left the insert open with DEMAIS still in it, so the code is all that was
    // missing and Insert is not called again.
    situacoes.Save();
    Commit();
    // The rows are the seeded 01, the generated 06 and the typed 50.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from situacoes")).toInt(), 3);
    EXPECT_TRUE(situacoes.Exists(QStringLiteral("50")));
    EXPECT_FALSE(situacoes.Exists(QStringLiteral("51")));
    EXPECT_FALSE(situacoes.Exists(QStringLiteral("100")));
    // A key too long for the column is answered as not found; it must neither raise an error nor
    // match a shorter code.
    EXPECT_FALSE(situacoes.OpenByKey(QStringLiteral("100")));
    ASSERT_TRUE(situacoes.OpenByKey(QStringLiteral("01")));
    EXPECT_EQ(situacoes.GetDescricao(), QStringLiteral("AGUARDANDO"));
}

TEST_F(SituacoesTest, SituationWithoutDescriptionCanBeChangedAndDeleted)
{
    // In SQL a comparison with null by = is not true, so an update or delete that matched the old
    // description that way would miss 02 and 04. Row 03 holds an empty string, to check that it is
    // not mistaken for null.
    OtherStationRun(*database_, QStringLiteral("insert into SITUACOES (ID, DESCRICAO) values ('02', null); "
                                               "insert into SITUACOES (ID, DESCRICAO) values ('03', ''); "
                                               "insert into SITUACOES (ID, DESCRICAO) values ('04', null); commit;"));
    TSituacoes situacoes;
    for (const char* codigo : {"02", "03"}) {
        SCOPED_TRACE(codigo);
        ASSERT_TRUE(situacoes.OpenByKey(QString::fromLatin1(codigo)));
        situacoes.Edit();
        situacoes.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("PRONTO"));
        situacoes.Save();
        Commit();
        EXPECT_EQ(Scalar(QStringLiteral("select descricao from situacoes where id = '%1'").arg(QLatin1String(codigo)))
                      .toString(),
                  QStringLiteral("PRONTO"));
    }
    ASSERT_TRUE(situacoes.OpenByKey(QStringLiteral("04")));
    situacoes.Delete();
    situacoes.Save();
    Commit();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from situacoes where id = '04'")).toInt(), 0);
    // Another description on file still refuses the stale row.
    ASSERT_TRUE(situacoes.OpenByKey(QStringLiteral("03")));
    // The row was read as PRONTO, stored by the loop above, and is now OUTRA on file, so the
    // delete must not go through on the old reading.
    OtherStationRun(*database_, QStringLiteral("update SITUACOES set DESCRICAO = 'OUTRA' where ID = '03'; commit;"));
    EXPECT_ANY_THROW({
        situacoes.Delete();
        situacoes.Save();
    });
}

}  // namespace
