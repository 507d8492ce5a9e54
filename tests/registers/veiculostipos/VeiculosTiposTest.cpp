/*
 * Tests the vehicle type data class directly: what a save refuses, with which kind of exception,
 * and what look-ups by key report. Refused and accepted records run through one object, so a
 * refused row has to be cancelled before the next insert. The accepted ones are committed and then
 * read back by a separate query.
 */
#include "tests/registers/RegistersFixture.h"

#include "core/errors/Errors.h"
#include "platform/rtl/Variants.h"
#include "registers/veiculostipos/dmVeiculos_Tipos.h"

namespace {

class VeiculosTiposTest : public RegistersFixture {
protected:
    // Manufacturer 8 exists but belongs to company '2', so a check that looked at the code alone
    // would wrongly accept it.
    QString Seed() const override
    {
        return QStringLiteral(R"(
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, ATIPOCADASTRO, ACODEMPRESA) values (7, 'FABRICA DE CARROS', 'B', '1');
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, ATIPOCADASTRO, ACODEMPRESA) values (8, 'FABRICA DA OUTRA LOJA', 'B', '2');
            insert into VEICULOS_TIPOS (ID, ADESCRICAO, FABRICANTE_ID) values (1, 'GOL', 7);
            set generator VEICULOS_TIPOS_IDGEN to 30;)");
    }
};

TEST_F(VeiculosTiposTest, DescriptionAndManufacturerAreChecked)
{
    // The description is measured without its outer blanks: "  AB  " has six characters but counts
    // as two and is refused, while "UNO" with three passes.
    const struct {
        const char* descricao;
        QVariant fabricante;
        const char* erro;  // nullptr: saved
        bool validacao;    // EValidationError, else ERecNotFoundError
    } cases[] = {
        {"AB", VarNull(), "Informe uma descrição válida e tente novamente", true},
        {"  AB  ", VarNull(), "Informe uma descrição válida e tente novamente", true},
        {"", VarNull(), "Informe uma descrição válida e tente novamente", true},
        {"UNO", 99, "Fabricante não cadastrado. Verifique e tente novamente", false},
        {"UNO", 8, "Fabricante não cadastrado. Verifique e tente novamente", false},  // another company's
        {"UNO", 7, nullptr, false},
        {"PALIO", VarNull(), nullptr, false},
    };
    TVeiculos_Tipos tipos;
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.descricao);
        tipos.OpenByKey(VarNull());
        tipos.Insert();
        tipos.FieldByName(QStringLiteral("ADESCRICAO")).SetAsString(QString::fromUtf8(c.descricao));
        // A null manufacturer is left unset, because toInt would turn it into 0 and send that as a
        // code to be looked up.
        if (!VarIsClear(c.fabricante))
            tipos.SetFabricanteId(c.fabricante.toInt());
        if (!c.erro) {
            ASSERT_NO_THROW(tipos.Save());
            Commit();
            ++saved;
            // The generator starts at 30 and the counter was raised just before, so the two saved
            // rows must have ids 31 and 32.
            EXPECT_EQ(tipos.GetId(), 30 + saved);
            EXPECT_EQ(Scalar(QStringLiteral("select adescricao from veiculos_tipos where id = %1").arg(30 + saved)).toString(),
                      QString::fromUtf8(c.descricao));
            continue;
        }
        try {
            tipos.Save();
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "saved";
        } catch (const EValidationError& e) {
            EXPECT_TRUE(c.validacao);
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.erro));
        } catch (const ERecNotFoundError& e) {
            EXPECT_FALSE(c.validacao);
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.erro));
        }
        EXPECT_EQ(tipos.GetDataSet().State(), TDataSetState::dsInsert);  // the row stays in edit
        tipos.Cancel();
    }
    // One seeded type plus the two accepted cases makes three; none of the five refused rows may
    // be in the table.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from veiculos_tipos")).toInt(), 1 + saved);
}

TEST_F(VeiculosTiposTest, OpensByKeyAndCounts)
{
    TVeiculos_Tipos tipos;
    ASSERT_TRUE(tipos.OpenByKey(1));
    EXPECT_EQ(tipos.GetDescricao(), QStringLiteral("GOL"));
    // An absent key makes the open return false instead of raising an error, and Exists gives the
    // same answer.
    EXPECT_FALSE(tipos.OpenByKey(2));
    EXPECT_TRUE(tipos.Exists(1));
    EXPECT_FALSE(tipos.Exists(2));
    EXPECT_TRUE(tipos.OpenAll());
}

}  // namespace
