/*
 * Exercises the vehicle data class without a form: defaults and checks on saving, rules that fire
 * when a field is assigned, and look-ups by plate, key and client. A rule that is broken shows up
 * as an exception, whose text is caught and compared with the expected message. Several tests keep
 * one object through many opens, because its statement and field references must stay right when
 * the kind of look-up or the column list changes. Inserts need an open dataset, so those tests
 * first open a key that matches no row.
 */
#include "tests/registers/veiculos/VeiculosFixture.h"

#include "core/errors/Errors.h"
#include "platform/rtl/Variants.h"
#include "registers/veiculos/dmVeiculos.h"

namespace {

using VeiculosTest = VeiculosFixture;

// The message of whatever the call raised, empty when nothing.
template <typename F>
QString Falha(F&& call)
{
    // Catches Exception and what derives from it; another kind of exception passes through and
    // fails the test. An Exception with an empty message would look the same as success.
    try {
        call();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// Runs refused and accepted records through one object. The first case lacks both owner and type
// and must report the owner, which fixes the order of those two checks.
TEST_F(VeiculosTest, NewRowDefaultsAndRecordChecksInOrder)
{
    // For the fuel, nullptr and "" are different cases: nullptr leaves the default 'T' in place
    // and the row can be saved, while "" overwrites it with an empty value and is refused.
    const struct {
        const char* nome;
        QVariant cliente, tipo;
        const char* combustivel;  // nullptr: the new row's default
        const char* erro;         // nullptr: saved
    } cases[] = {
        {"sem dono nem tipo", VarNull(), VarNull(), nullptr, "É necessário informar o cliente"},
        {"dono de outra empresa", 3, 1, nullptr, "Cliente não cadastrado. Verifique e tente novamente"},
        {"dono inexistente", 99, 1, nullptr, "Cliente não cadastrado. Verifique e tente novamente"},
        {"tipo inexistente", 1, 99, nullptr, "tipo de veículo não cadastrado. Verifique e tente novamente"},
        {"combustivel X", 1, 1, "X", "É necessário informar o tipo de combustível"},
        {"combustivel vazio", 1, 1, "", "É necessário informar o tipo de combustível"},
        {"sem tipo", 1, VarNull(), nullptr, "É necessário informar o tipo do veículo"},
        {"completo", 2, 1, nullptr, nullptr},
        {"diesel", 1, 2, "D", nullptr},
    };
    TVeiculos veiculos;
    int gravados = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        // No vehicle has key -1, so this opens an empty dataset whose fields are ready for the
        // insert.
        veiculos.OpenByKey(-1);
        veiculos.Insert();
        EXPECT_EQ(veiculos.FieldByName(QStringLiteral("TIPO_COMBUSTIVEL")).AsString(), QStringLiteral("T"));
        EXPECT_EQ(veiculos.FieldByName(QStringLiteral("PESO_SUPORTADO")).AsInteger(), 0);
        // The number grows with the saved rows, giving XYZ1000 and then XYZ1001, so two stored
        // rows do not share a plate. A refused case leaves its number to the next one.
        veiculos.FieldByName(QStringLiteral("PLACA")).SetAsString(QStringLiteral("XYZ%1").arg(1000 + gravados));
        veiculos.FieldByName(QStringLiteral("CLIENTE_ID")).SetValue(c.cliente);
        veiculos.FieldByName(QStringLiteral("TIPO_ID")).SetValue(c.tipo);
        if (c.combustivel)
            veiculos.FieldByName(QStringLiteral("TIPO_COMBUSTIVEL")).SetAsString(QString::fromUtf8(c.combustivel));
        const QString erro = Falha([&] { veiculos.Save(); });
        if (c.erro) {
            EXPECT_EQ(erro, QString::fromUtf8(c.erro));
            // A refused save keeps the row in insert state, where it could be corrected. The
            // cancel discards it, so the next case starts from a fresh row.
            EXPECT_EQ(veiculos.GetDataSet().State(), TDataSetState::dsInsert);
            veiculos.Cancel();
            continue;
        }
        ASSERT_EQ(erro, QString());
        Commit();
        ++gravados;
        // The counter was raised just before, so the first saved row must have id 101 and the
        // second 102. The refused cases in front of them therefore drew no number from the
        // generator.
        EXPECT_EQ(veiculos.GetId(), 100 + gravados);  // from VEICULOS_IDGEN
        EXPECT_EQ(Scalar(QStringLiteral("select tipo_id from veiculos where id = %1").arg(100 + gravados)), c.tipo);
    }
    // Two vehicles were there at the start and two cases are saved, which makes four; a refused
    // row that slipped through would raise the count.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from veiculos")).toInt(), 2 + gravados);
}

// These rules act at the assignment to the field, not at the save, so the error is caught around
// SetValue and no record is ever saved here.
TEST_F(VeiculosTest, PlateYearAndCapacityRules)
{
    // Both plate forms are accepted, with a letter or a digit in the fifth place. Lower case is
    // refused, so text must be in upper case before it reaches the field. An empty year is
    // allowed, but a null weight is not.
    const struct {
        const char* campo;
        QVariant valor;
        const char* erro;  // nullptr: accepted
    } cases[] = {
        {"PLACA", QStringLiteral("ABC1D23"), nullptr},
        {"PLACA", QStringLiteral("ABC1234"), nullptr},
        {"PLACA", QStringLiteral("AB12345"), "A placa digitada não está correta, por favor tente novamente!"},
        {"PLACA", QStringLiteral("abc1d23"), "A placa digitada não está correta, por favor tente novamente!"},
        {"ANO", QStringLiteral("2019/2020"), nullptr},
        {"ANO", QStringLiteral("2019"), nullptr},
        {"ANO", QString(), nullptr},
        {"ANO", QStringLiteral("19/20"), "O ano informado é inválido, por favor tente novamente!"},
        {"PESO_SUPORTADO", 500, nullptr},
        {"PESO_SUPORTADO", -1, "Não são permitidos números negativos neste campo: (PESO_SUPORTADO)"},
        {"PESO_SUPORTADO", VarNull(), "Campo requerido: (PESO_SUPORTADO)"},
    };
    TVeiculos veiculos;
    // The rules hold on the first open and again after plates, a fleet and a key reopened the fields.
    for (const bool depoisDeBuscas : {false, true}) {
        SCOPED_TRACE(depoisDeBuscas);
        if (depoisDeBuscas) {
            veiculos.OpenByPlaca(QStringLiteral("ABC1234"));
            veiculos.OpenByPlaca(QStringLiteral("DEF5G67"));
            veiculos.OpenByCliente(1);
        }
        veiculos.OpenByKey(-1);
        veiculos.Insert();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.campo) + " " + c.valor.toString().toStdString());
            TField& field = veiculos.FieldByName(QLatin1String(c.campo));
            const QString erro = Falha([&] { field.SetValue(c.valor); });
            EXPECT_EQ(erro, c.erro ? QString::fromUtf8(c.erro) : QString());
            // An accepted value must also be stored unchanged, so a rule that silently altered it
            // would be noticed.
            if (!c.erro)
                EXPECT_EQ(field.Value().toString(), c.valor.toString());
        }
        veiculos.Cancel();
    }
}

// The open calls return whether a row was found. Unknown, overlong, empty and null plates all give
// false without an exception.
TEST_F(VeiculosTest, OpenByPlacaAndExists)
{
    TVeiculos veiculos;
    ASSERT_TRUE(veiculos.OpenByPlaca(QStringLiteral("ABC1234")));
    EXPECT_EQ(veiculos.GetId(), 1);
    EXPECT_EQ(veiculos.GetTipoId(), 1);
    EXPECT_EQ(veiculos.GetAno(), QStringLiteral("2010"));
    EXPECT_EQ(veiculos.GetModelo(), QStringLiteral("G5"));
    // Typed text is data, never statement text.
    for (const QString& placa : {QStringLiteral("ZZZ9999"), QStringLiteral("' or 1=1 --"),
                                 QStringLiteral("ABC1234ABC1234"), QString()})
        EXPECT_FALSE(veiculos.OpenByPlaca(placa)) << placa.toStdString();
    EXPECT_FALSE(veiculos.OpenByPlaca(VarNull()));
    EXPECT_TRUE(veiculos.Exists(2));
    EXPECT_FALSE(veiculos.Exists(3));
    EXPECT_TRUE(veiculos.OpenAll());
    EXPECT_TRUE(veiculos.OpenByCliente(1));
    // Client 2 has no vehicle here, and an empty fleet is reported as false just like an unknown
    // plate.
    EXPECT_FALSE(veiculos.OpenByCliente(2));
}

// Look-ups of one shape keep their statement and take the new values; a look-up of another shape
// builds its own, so each finds its own vehicles, and a client's fleet comes by plate.
TEST_F(VeiculosTest, EachLookUpFindsItsOwnVehiclesWhateverCameBefore)
{
    // Vehicle 3 has the highest id but the lowest plate, so a fleet expected as 3, 1 can come only
    // from ordering by plate and not by id.
    OtherStationRun(*database_, QStringLiteral("insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA) "
                                               "values (3, 1, 2, 'AAA0001');\ncommit;"));
    TVeiculos veiculos;
    // The order of the cases matters: a kind of look-up is repeated with new values, then
    // interrupted by another kind and used again. A statement or parameter left over from the step
    // before would return the wrong ids.
    const struct {
        const char* how;
        QVariant value;
        QList<int> ids;
    } cases[] = {
        {"placa", QStringLiteral("ABC1234"), {1}},  {"placa", QStringLiteral("DEF5G67"), {2}},
        {"placa", QStringLiteral("XYZ0000"), {}},   {"chave", 2, {2}},
        {"chave", 3, {3}},                          {"cliente", 1, {3, 1}},
        {"placa", QStringLiteral("AAA0001"), {3}},  {"cliente", 2, {}},
        {"cliente", 1, {3, 1}},                     {"chave", 1, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.value.toString().toStdString());
        const QString how = QLatin1String(c.how);
        const bool found = how == u"placa"  ? veiculos.OpenByPlaca(c.value)
                           : how == u"chave" ? veiculos.OpenByKey(c.value)
                                             : veiculos.OpenByCliente(c.value.toInt());
        EXPECT_EQ(found, !c.ids.isEmpty());
        QList<int> ids;
        // Walks the whole result and not just the first row, so extra rows and a wrong order both
        // fail the comparison.
        for (veiculos.First(); !veiculos.Eof(); veiculos.Next())
            ids << veiculos.GetId();
        EXPECT_EQ(ids, c.ids);
    }
}

// The getters read the fields of the statement opened last: columns in another order are found
// again, and a column the statement left out is reported by name.
TEST_F(VeiculosTest, GettersFollowTheColumnsOfTheLastOpen)
{
    TVeiculos veiculos;
    const struct {
        const char* colunas;
        int id;
        const char* modelo;  // nullptr: the column is missing
    } cases[] = {
        {"*", 1, "G5"},
        {"MODELO, ANO, PESO_SUPORTADO, PLACA, ID", 1, "G5"},
        {"ID, ANO, PESO_SUPORTADO, PLACA", 1, nullptr},
        {"*", 1, "G5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colunas);
        veiculos.qryDados.SelectFields = QLatin1String(c.colunas);
        // A key look-up between two plates makes the statement be built again from its parts.
        ASSERT_TRUE(veiculos.OpenByKey(2));
        EXPECT_EQ(veiculos.GetId(), 2);
        ASSERT_TRUE(veiculos.OpenByPlaca(QStringLiteral("ABC1234")));
        EXPECT_EQ(veiculos.GetId(), c.id);
        // The open itself succeeds without MODELO; the error is raised when the getter asks for
        // that column.
        if (c.modelo)
            EXPECT_EQ(veiculos.GetModelo(), QLatin1String(c.modelo));
        else
            EXPECT_EQ(Falha([&] { veiculos.GetModelo(); }), QStringLiteral("qryDados: Campo 'MODELO' não encontrado"));
    }
}

}  // namespace
