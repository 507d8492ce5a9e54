/*
 * Checks the stored-procedure wrappers against a real database reached through the connection
 * fixture. Titles are inserted with factory queries, and the wrappers then run on the fixture
 * connection's own database and transaction. The sequence tests depend on call order, because each
 * draw changes what the next one returns.
 */
#include "tests/core/connection/ConnectionFixture.h"

#include "core/connection/ConsultaFactory.h"
#include "core/procedures/StoredProcedures.h"
#include "platform/ib/IBError.h"

namespace {

class StoredProceduresTest : public ConnectionFixture {
protected:
    TIBDatabase* db() { return Connection().Database1; }
    TIBTransaction* tr() { return Connection().IBTransaction1; }

    // diasAtraso is subtracted from the current date: 10 gives a title due ten days ago, and -5
    // one due five days from now. The offsets keep the expected delays the same whatever day the
    // tests run.
    void Titulo(int id, const QString& coluna, int pessoa, int diasAtraso, const QString& situacao,
                const QString& status = QStringLiteral("A"))
    {
        // A column name cannot be bound as a parameter, so it is spliced into the text while the
        // values are bound.
        IConsultaPtr insert = ConsultaFactory()->CreateConsulta();
        // The column is one of the two fixed names the tests pass.
        insert->GetSQL().SetText(QStringLiteral(
            "insert into CONTASRECEBER (ID, %1, DATA_VENCTO, STATUS, SITUACAO)"
            " values (:id, :pessoa, current_date - cast(:dias as integer), :status, :situacao)").arg(coluna));
        insert->ParamByName(QStringLiteral("id")).SetAsInteger(id);
        insert->ParamByName(QStringLiteral("pessoa")).SetAsInteger(pessoa);
        insert->ParamByName(QStringLiteral("dias")).SetAsInteger(diasAtraso);
        insert->ParamByName(QStringLiteral("status")).SetAsString(status);
        insert->ParamByName(QStringLiteral("situacao")).SetAsString(situacao);
        insert->Execute();
    }
};

TEST_F(StoredProceduresTest, SituacaoCountsOpenTitlesOfTheClientOrIssuer)
{
    // Client 50 has two open titles, but title 2 is not due yet, so EmAtraso is 1 and DiasAtraso
    // comes from title 1. If the settled title 3 were counted, DiasAtraso would be 40.
    Titulo(1, QStringLiteral("CLIENTE_ID"), 50, 10, QStringLiteral("P"));
    Titulo(2, QStringLiteral("CLIENTE_ID"), 50, -5, QStringLiteral("3"));
    Titulo(3, QStringLiteral("CLIENTE_ID"), 50, 40, QStringLiteral("V"), QStringLiteral("B"));  // settled
    Titulo(4, QStringLiteral("CLIENTE_ID"), 51, 3, QStringLiteral("1"));
    Titulo(5, QStringLiteral("EMIT_CHQ_ID"), 50, 7, QStringLiteral("1"));

    TSituacaoCR cliente = StoredProcedures::SituacaoClienteCR(db(), tr(), 50);
    EXPECT_EQ(cliente.DiasAtraso, 10);
    EXPECT_EQ(cliente.EmAtraso, 1);
    EXPECT_EQ(cliente.EmProtesto, 1);
    EXPECT_EQ(cliente.EmAdvogado, 0);
    EXPECT_EQ(cliente.Devolvidos, 0);
    EXPECT_EQ(cliente.Slot[0], 1);

    // The same number 50 is now looked up as an issuer, so only title 5 matches, and the client's
    // rows must not leak in.
    TSituacaoCR emitente = StoredProcedures::SituacaoEmitenteCR(db(), tr(), 50);
    EXPECT_EQ(emitente.DiasAtraso, 7);
    EXPECT_EQ(emitente.EmAtraso, 1);
    EXPECT_EQ(emitente.Devolvidos, 1);
    EXPECT_EQ(emitente.Slot[0], 0);

    TSituacaoCR semTitulos = StoredProcedures::SituacaoClienteCR(db(), tr(), 99);
    EXPECT_EQ(semTitulos.EmAtraso, 0);
    EXPECT_EQ(semTitulos.DiasAtraso, 0);
}

TEST_F(StoredProceduresTest, GetGenValueDrawsTheNamedGenerator)
{
    const struct {
        QString name;
        QString generator;
    } cases[] = {
        // The templates' one id source, drawn by their table's name.
        {QStringLiteral("orcamentos_modelos"), QStringLiteral("ORCAMENTOS_MODELOS_IDGEN")},
        {QStringLiteral("Veiculos"), QStringLiteral("VEICULOS_IDGEN")},
    };
    for (const auto& c : cases) {
        const int first = StoredProcedures::GetGenValue(db(), tr(), c.name);
        const int second = StoredProcedures::GetGenValue(db(), tr(), c.name);
        EXPECT_EQ(second, first + 1) << c.name.toStdString();
        // A step of 0 reads the generator without advancing it, so this equals second only if both
        // draws came from the named generator.
        EXPECT_EQ(Scalar(QStringLiteral("select gen_id(%1, 0) from rdb$database").arg(c.generator)).toInt(), second);
    }
    EXPECT_THROW(StoredProcedures::GetGenValue(db(), tr(), QStringLiteral("nao_existe")), EIBError);
    // The templates' former second source is gone, so no caller can draw an id the other one hands out.
    EXPECT_THROW(StoredProcedures::GetGenValue(db(), tr(), QStringLiteral("orca_m")), EIBError);
}

TEST_F(StoredProceduresTest, ObterValorSequenciaPerCompany)
{
    const struct {
        QString empresa;
        int incremento;
        int valor;
    } steps[] = {
        {QStringLiteral("01"), 1, 1}, {QStringLiteral("01"), 1, 2}, {QStringLiteral("01"), 0, 2},
        {QStringLiteral("02"), 0, 0}, {QStringLiteral("02"), 5, 5}, {QStringLiteral("01"), 1, 3},
    };
    // The steps build on each other. An increment of 0 only reads, giving 0 for a company not used
    // yet; after company 02 jumps to 5, company 01 still goes from 2 to 3.
    for (const auto& s : steps)
        EXPECT_EQ(StoredProcedures::ObterValorSequencia(db(), tr(), s.empresa, QStringLiteral("orcamento"), s.incremento),
                  s.valor)
            << s.empresa.toStdString() << " +" << s.incremento;
}

}  // namespace
