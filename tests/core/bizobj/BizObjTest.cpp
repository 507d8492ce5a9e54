/*
 * Checks the business object base through the people module of PessoaTeste.h, against a real test
 * table that starts with the rows 1 Ana, 2 Bruno and 3 Carla. A test typically drives a module
 * (open, edit, Save) and then compares what two readers see: SharedCount looks through the shared
 * transaction, so it also sees uncommitted work, while Count shows what has been committed.
 * Modules built without arguments work in that shared transaction; those given a session's
 * database and transaction work apart from it. The last tests cover the reference count of shared
 * modules and the life of the look-up transaction trsConsulta.
 */
#include "PessoaTeste.h"
#include "tests/core/connection/ConnectionFixture.h"

#include <QBuffer>
#include <QPointer>
#include <functional>

#include "core/connection/ConsultaFactory.h"
#include "core/criteria/Restricoes.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/IBQuery.h"
#include "platform/ib/IBError.h"
#include "platform/rtl/Exception.h"

namespace {

class BizObjTest : public ConnectionFixture {
protected:
    // What the shared transaction of the user interface sees now.
    int SharedCount(const QString& where)
    {
        IConsultaPtr query = ConsultaFactory()->CreateConsulta();
        // The condition is appended as plain SQL, so each caller must pass a complete one; "1 = 1"
        // counts the whole table.
        query->GetSQL().SetText(QStringLiteral("select count(*) from PESSOA_TESTE where ") + where);
        query->Open();
        return query->Fields(0).AsInteger();
    }
};

// A key without a row and a null key must both leave qryDados open but empty, so callers can go on
// to read its state or append without opening it again.
TEST_F(BizObjTest, OpenByKeyOpenAllAndExists)
{
    TPessoaTeste pessoas;
    const struct {
        QVariant key;
        bool found;
        QString nome;
    } cases[] = {{1, true, QStringLiteral("Ana")}, {99, false, {}}, {VarNull(), false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toString().toStdString());
        // The same module serves all the cases, so each OpenByKey must also drop the row and the
        // condition of the case before it.
        EXPECT_EQ(pessoas.OpenByKey(c.key), c.found);
        EXPECT_TRUE(pessoas.qryDados.Active());
        EXPECT_EQ(pessoas.IsEmpty(), !c.found);
        if (c.found)
            EXPECT_EQ(pessoas.GetNome(), c.nome);
        EXPECT_EQ(pessoas.Exists(c.key), c.found);
    }
    // After the null key the module still holds a key condition; OpenAll has to clear it or the
    // list would come back empty. The second argument is ignored by TPessoaTeste.
    EXPECT_TRUE(pessoas.OpenAll(QStringLiteral("ANOME desc"), -1));
    QStringList nomes;
    for (pessoas.First(); !pessoas.Eof(); pessoas.Next())
        nomes << pessoas.GetNome();
    EXPECT_EQ(nomes, (QStringList{"Carla", "Bruno", "Ana"}));
    EXPECT_EQ(pessoas.GetData()->Records.size(), 3u);
}

// Runs FindByCriteria with no restriction, with a restriction plus an order, and with a value that
// contains quotes.
TEST_F(BizObjTest, FindByCriteria)
{
    TPessoaTeste pessoas;
    const struct {
        std::function<void(ICriteria&)> fill;
        QStringList nomes;
    } cases[] = {
        {[](ICriteria&) {}, {"Ana", "Bruno", "Carla"}},
        {[](ICriteria& c) {
             // Ana and Bruno are the rows in CE, so descending by name gives Bruno, Ana, and Carla
             // is left out.
             c.Add(Restricoes().Eq(QStringLiteral("AUF"), QStringLiteral("CE")));
             c.AddOrder(Ordens().Desc(QStringLiteral("ANOME")));
         },
         {"Bruno", "Ana"}},
        {[](ICriteria& c) { c.Add(Restricoes().Eq(QStringLiteral("ANOME"), QStringLiteral("Ana' or 'a'='a"))); }, {}},
    };
    for (const auto& c : cases) {
        // The criteria object belongs to the module and outlives the search, so without Clear the
        // restrictions and the order of one case would carry over into the next.
        pessoas.GetCriteria()->Clear();
        c.fill(*pessoas.GetCriteria());
        // The result tells whether a row was found. The quoted name must be compared as one value
        // and find nothing; pasted into the statement, its "or 'a'='a'" would be true for each row
        // and return three names.
        EXPECT_EQ(pessoas.FindByCriteria(), !c.nomes.isEmpty());
        QStringList nomes;
        // There is no First here: the loop relies on FindByCriteria leaving the cursor on the
        // first row.
        for (; !pessoas.Eof(); pessoas.Next())
            nomes << pessoas.GetNome();
        // Without an order by clause the server may return the rows in any order, so only then are
        // the names sorted before comparing. The ordered case is compared as it came, or its order
        // would go unchecked.
        if (pessoas.GetCriteria()->GetOrderBy().isEmpty())
            nomes.sort();
        EXPECT_EQ(nomes, c.nomes);
    }
}

// Follows one module through insert, update and delete: each reaches the table at once inside the
// shared transaction, and the other readers see it only after the commit.
TEST_F(BizObjTest, AppendSaveEditDeleteWriteAtOnceWithoutCommitting)
{
    TPessoaTeste pessoas;
    // Append works on a module that was never opened.
    pessoas.Append();
    pessoas.SetCodigo(4);
    pessoas.SetNome(QStringLiteral("Davi"));
    pessoas.Save();
    EXPECT_EQ(pessoas.qryDados.RecordCount(), 1);  // opened empty before the append
    EXPECT_FALSE(pessoas.HasPendingChanges());
    EXPECT_EQ(SharedCount(QStringLiteral("ID = 4")), 1);
    EXPECT_EQ(Count(QStringLiteral("ID = 4")), 0);  // not committed

    // Nothing being edited and nothing cached: Save does nothing.
    pessoas.Save();
    // Three starting rows plus Davi make 4; a second insert by the repeated Save would have failed
    // on the key or raised the count.
    EXPECT_EQ(SharedCount(QStringLiteral("1 = 1")), 4);

    // Opening another key replaces the row in the module, which is possible here because Save left
    // nothing pending.
    ASSERT_TRUE(pessoas.OpenByKey(2));
    pessoas.Edit();
    pessoas.SetEndereco(QStringLiteral("Rua Nova"));
    pessoas.Save();
    EXPECT_EQ(SharedCount(QStringLiteral("ID = 2 and AENDERECO = 'Rua Nova'")), 1);
    ASSERT_TRUE(pessoas.OpenByKey(3));
    // Delete needs no Save after it: the row is already gone from the table and nothing stays in
    // the cache.
    pessoas.Delete();
    EXPECT_FALSE(pessoas.HasPendingChanges());
    // A retaining commit makes the work permanent but keeps the transaction open, so the shared
    // connection can be used on. The insert, the delete and the update all become visible to Count
    // together.
    Connection().GetTransaction()->CommitRetaining();
    EXPECT_EQ(Count(QStringLiteral("ID = 4")), 1);
    EXPECT_EQ(Count(QStringLiteral("ID = 3")), 0);
    EXPECT_EQ(Count(QStringLiteral("AENDERECO = 'Rua Nova'")), 1);
}

// When the server refuses a row, Save throws and the row stays in the cache, so the user could
// correct it or give it up. Cancel discards it, and only then is the module ready for another
// Append.
TEST_F(BizObjTest, FailedInsertStaysCachedUntilCancelAndRollbackLeavesTheTable)
{
    TPessoaTeste pessoas;
    pessoas.Append();
    pessoas.SetCodigo(5);
    pessoas.SetNome(QStringLiteral("Estado inválido"));
    pessoas.SetUF(QStringLiteral("XX"));
    // The server refuses the state XX, so the error arrives from Save and not from the setter.
    EXPECT_THROW(pessoas.Save(), EIBError);
    EXPECT_TRUE(pessoas.HasPendingChanges());
    pessoas.Cancel();
    EXPECT_FALSE(pessoas.HasPendingChanges());
    // Cancel only clears the cache; the rollback is what undoes work in the transaction. The table
    // is back to its three rows.
    Connection().GetTransaction()->RollbackRetaining();
    EXPECT_EQ(SharedCount(QStringLiteral("1 = 1")), 3);

    // A duplicate key fails on the post as well, and the module is usable afterwards.
    pessoas.Append();
    // Key 1 already belongs to Ana.
    pessoas.SetCodigo(1);
    pessoas.SetNome(QStringLiteral("Duplicado"));
    EXPECT_THROW(pessoas.Save(), EIBError);
    pessoas.Cancel();
    pessoas.Append();
    pessoas.SetCodigo(6);
    pessoas.SetNome(QStringLiteral("Válido"));
    pessoas.Save();
    // Two rows are expected: the original row 1, untouched by the refused duplicate, and the new
    // row 6.
    EXPECT_EQ(SharedCount(QStringLiteral("ID in (1, 6)")), 2);
}

// A module given a session's transaction shares uncommitted work with other modules of that
// session and with nobody else.
TEST_F(BizObjTest, ModuleOfAUnitOfWorkWritesNothingVisibleUntilItCommits)
{
    IConnectionSessionPtr session = Connection().NewSession(DefaultSessionParams());
    session->StartTransaction();
    TPessoaTeste trabalho(nullptr, session->GetDatabase(), session->GetTransaction());
    // Both queries must run in the session's transaction. If qryFind stayed in the shared one,
    // Exists would miss rows that the same module had just saved.
    EXPECT_EQ(trabalho.qryDados.Transaction(), session->GetTransaction());
    EXPECT_EQ(trabalho.qryFind.Transaction(), session->GetTransaction());
    trabalho.Append();
    trabalho.SetCodigo(7);
    trabalho.SetNome(QStringLiteral("Da sessão"));
    trabalho.Save();

    // A second module on the same transaction sees row 7 before the commit, while the module built
    // without arguments does not.
    TPessoaTeste mesmaSessao(nullptr, session->GetDatabase(), session->GetTransaction());
    EXPECT_TRUE(mesmaSessao.Exists(7));
    TPessoaTeste compartilhado;
    EXPECT_FALSE(compartilhado.Exists(7));
    EXPECT_EQ(SharedCount(QStringLiteral("ID = 7")), 0);

    session->Commit();
    // The same shared module finds the row now, without being rebuilt and without the shared
    // transaction being restarted, because Exists runs its query afresh on each call.
    EXPECT_TRUE(compartilhado.Exists(7));
}

// Writes through each setter, then reads the value back twice, through the getter and through the
// named column. A setter and getter that agreed on the wrong column would pass the first check and
// fail the second.
TEST_F(BizObjTest, AccessorsWriteAndReadTheirColumns)
{
    using Setter = std::function<void(TPessoaTeste&, const QString&)>;
    using Getter = std::function<QString(TPessoaTeste&)>;
    // The three lambda pairs at the end adapt accessors that take or return a variant or an
    // integer to the text form used by the loop.
    const struct {
        const char* column;
        Setter set;
        Getter get;
    } cases[] = {
        {"AENDERECO", &TPessoaTeste::SetEndereco, &TPessoaTeste::GetEndereco},
        {"ABAIRRO", &TPessoaTeste::SetBairro, &TPessoaTeste::GetBairro},
        {"ACIDADE", &TPessoaTeste::SetCidade, &TPessoaTeste::GetCidade},
        {"AUF", &TPessoaTeste::SetUF, &TPessoaTeste::GetUF},
        {"ACEP", &TPessoaTeste::SetCEP, &TPessoaTeste::GetCEP},
        {"AFONE", &TPessoaTeste::SetFone, &TPessoaTeste::GetFone},
        {"AEMAIL", &TPessoaTeste::SetEmail, &TPessoaTeste::GetEmail},
        {"ASITE", &TPessoaTeste::SetSite, &TPessoaTeste::GetSite},
        {"APONTO_REFERENCIA", &TPessoaTeste::SetPontoReferencia, &TPessoaTeste::GetPontoReferencia},
        {"ARAZAOSOCIAL", &TPessoaTeste::SetRazaoSocial, &TPessoaTeste::GetRazaoSocial},
        {"AFANTASIA", &TPessoaTeste::SetFantasia, &TPessoaTeste::GetFantasia},
        {"AAPELIDO", &TPessoaTeste::SetApelido, &TPessoaTeste::GetApelido},
        {"ATIPO", &TPessoaTeste::SetTipo, &TPessoaTeste::GetTipo},
        {"ACGC", &TPessoaTeste::SetCGC, &TPessoaTeste::GetCGC},
        {"ACGF", &TPessoaTeste::SetCGF, &TPessoaTeste::GetCGF},
        {"ACPF", &TPessoaTeste::SetCPF, &TPessoaTeste::GetCPF},
        {"ARG", &TPessoaTeste::SetRG, &TPessoaTeste::GetRG},
        {"OBSERVACOES", &TPessoaTeste::SetObservacoes, &TPessoaTeste::GetObservacoes},
        {"ACODBANCO", &TPessoaTeste::SetCodBanco, &TPessoaTeste::GetCodBanco},
        {"AAGENCIA", &TPessoaTeste::SetAgencia, &TPessoaTeste::GetAgencia},
        {"ACONTA", &TPessoaTeste::SetConta, &TPessoaTeste::GetConta},
        {"ACONTATO", &TPessoaTeste::SetContato, &TPessoaTeste::GetContato},
        {"COD_MUNICIPIO", [](TPessoaTeste& p, const QString& v) { p.SetCodMunicipio(v); },
         [](TPessoaTeste& p) { return p.GetCodMunicipio().toString(); }},
        {"COD_PAIS", [](TPessoaTeste& p, const QString& v) { p.SetCodPais(v); },
         [](TPessoaTeste& p) { return p.GetCodPais().toString(); }},
        {"NNUMERO", [](TPessoaTeste& p, const QString& v) { p.SetNumero(v.toInt()); },
         [](TPessoaTeste& p) { return QString::number(p.GetNumero()); }},
    };
    TPessoaTeste pessoas;
    ASSERT_TRUE(pessoas.OpenByKey(3));
    int n = 0;
    for (const auto& c : cases) {
        // Each column gets a value of its own that fits it (ATIPO holds one character).
        const QString value = QLatin1String(c.column) == QLatin1String("NNUMERO") ? QStringLiteral("42")
                                                                                  : QString(QChar(u'A' + n));
        // The letter follows the position in the table: AENDERECO gets A, ABAIRRO gets B and
        // ATIPO, the thirteenth, gets M. NNUMERO uses up a position too. A 27th row would run past
        // Z, to the character "[".
        ++n;
        // Save ends the edit, so each column needs an Edit of its own.
        pessoas.Edit();
        c.set(pessoas, value);
        pessoas.Save();
        EXPECT_EQ(c.get(pessoas), value) << c.column;
        // The value is quoted for the number as well; the server converts '42' to compare it with
        // NNUMERO.
        EXPECT_EQ(SharedCount(QStringLiteral("ID = 3 and %1 = '%2'").arg(QLatin1String(c.column), value)), 1)
            << c.column;
    }

    TDescricaoTeste descricoes;
    // TDescricaoTeste sets no update statements of its own, so the test supplies the one that Save
    // needs after an edit.
    descricoes.IBUpdateSQL1.ModifySQL = QStringLiteral("update PESSOA_TESTE set ADESCRICAO = :ADESCRICAO where ID = :OLD_ID");
    ASSERT_TRUE(descricoes.OpenByKey(1));
    descricoes.Edit();
    descricoes.SetDescricao(QStringLiteral("Cliente preferencial"));
    descricoes.Save();
    EXPECT_EQ(descricoes.GetDescricao(), QStringLiteral("Cliente preferencial"));
    EXPECT_EQ(SharedCount(QStringLiteral("ADESCRICAO = 'Cliente preferencial'")), 1);
    // The module selects only ID and ADESCRICAO, so a column that exists in the table but not in
    // the select raises an error.
    EXPECT_THROW(descricoes.FieldByName(QStringLiteral("ANOME")), EDatabaseError);
}

// The full address joins street and number. Row 3 shows that a number of zero is still printed,
// while row 2 gives the street alone, without a trailing comma.
TEST_F(BizObjTest, EnderecoCompletoAndMissingColumns)
{
    TPessoaTeste pessoas;
    const struct {
        int id;
        QString expected;
    } cases[] = {
        {1, QStringLiteral("Rua das Flores, 12")},
        {2, QStringLiteral("Av. Central")},
        {3, QStringLiteral("Travessa São João, 0")},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(pessoas.OpenByKey(c.id));
        EXPECT_EQ(pessoas.GetEnderecoCompleto(), c.expected);
    }
    // The narrower column list takes effect at the next OpenByKey, which rebuilds the statement.
    // The accessors must then raise an error instead of passing off the missing column as an empty
    // address.
    pessoas.qryDados.SelectFields = QStringLiteral("ID, ANOME");
    ASSERT_TRUE(pessoas.OpenByKey(1));
    EXPECT_THROW(pessoas.GetEndereco(), EDatabaseError);
    EXPECT_THROW(pessoas.GetEnderecoCompleto(), EDatabaseError);
}

// Checks the input masks of the two document columns, and that LoadFoto gives the provider's
// picture when the row has none and the stored one otherwise.
TEST_F(BizObjTest, MasksOfDocumentsAndThePhoto)
{
    QImage semFoto(4, 3, QImage::Format_RGB32);
    semFoto.fill(Qt::gray);
    SetSemFotoProvider([semFoto] { return semFoto; });

    TPessoaTeste pessoas;
    ASSERT_TRUE(pessoas.OpenByKey(1));
    // In Delphi's mask format the 0 after the semicolon means that the dots, slash and dash are
    // not stored with the value, and the last part is the character shown for blanks.
    EXPECT_EQ(pessoas.FieldByName(QStringLiteral("ACGC")).EditMask, QStringLiteral("99.999.999/9999-99;0;_"));
    EXPECT_EQ(pessoas.FieldByName(QStringLiteral("ACPF")).EditMask, QStringLiteral("999.999.999-99;0;_"));

    QImage foto;
    pessoas.LoadFoto(foto);
    EXPECT_EQ(foto, semFoto);

    // The size differs from the 4 x 3 substitute, so the checks below can tell which picture was
    // loaded.
    QImage retrato(6, 8, QImage::Format_RGB32);
    retrato.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    retrato.save(&buffer, "PNG");
    pessoas.Edit();
    pessoas.FieldByName(QStringLiteral("GFOTO")).SetValue(png);
    pessoas.Save();
    // Opening the row again makes LoadFoto read what the table holds, not what the edit left in
    // memory.
    ASSERT_TRUE(pessoas.OpenByKey(1));
    pessoas.LoadFoto(foto);
    EXPECT_EQ(foto.size(), QSize(6, 8));
    // PNG is lossless, so the colour can be compared exactly.
    EXPECT_EQ(foto.pixelColor(2, 2), QColor(Qt::blue));
    // The provider is set through a free function and outlasts this test's modules, so it is
    // removed for the tests that follow.
    SetSemFotoProvider(nullptr);
}

TEST_F(BizObjTest, RefreshRereadsTheCurrentRow)
{
    TPessoaTeste pessoas;
    ASSERT_TRUE(pessoas.OpenByKey(2));
    // The change goes around the module, which keeps showing Sobral until Refresh reads the row
    // again.
    IConsultaPtr update = ConsultaFactory()->CreateConsulta();
    update->GetSQL().SetText(QStringLiteral("update PESSOA_TESTE set ACIDADE = 'Crato' where ID = 2"));
    update->Execute();
    EXPECT_EQ(pessoas.GetCidade(), QStringLiteral("Sobral"));
    pessoas.Refresh();
    EXPECT_EQ(pessoas.GetCidade(), QStringLiteral("Crato"));
}

// Separate calls to Share on one module must count together. After the first pointer is reset one
// reference is left; when the second goes, a module without owner is deleted and an owned one
// stays.
TEST_F(BizObjTest, LastReleaseFreesOnlyAModuleWithoutOwner)
{
    QObject owner;
    const struct {
        QObject* owner;
        bool freed;
    } cases[] = {{nullptr, true}, {&owner, false}};
    for (const auto& c : cases) {
        // QPointer turns null when the object is destroyed, which lets the test ask about the
        // module without touching freed memory.
        QPointer<TPessoaTeste> module = new TPessoaTeste(c.owner);
        {
            std::shared_ptr<TPessoas> first = TBizObj::Share<TPessoas>(module.data());
            std::shared_ptr<TPessoas> second = TBizObj::Share<TPessoas>(module.data());
            first.reset();
            EXPECT_FALSE(module.isNull());
            EXPECT_EQ(module->RefCount(), 1);
        }
        EXPECT_EQ(module.isNull(), c.freed);
    }
}

// A module whose client data set's hook reads through the look-up session, as the register
// modules check duplicates while a change is written.
class TPessoaComConsulta : public TPessoaTeste {
public:
    using TPessoaTeste::TPessoaTeste;
    // Set by the hook and read by the test after ApplyUpdates; it stays false if the hook never
    // ran.
    bool sessionKeptDuringApply = false;

protected:
    void dspDadosBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind,
                                    bool& applied) override
    {
        // The inherited handling comes first, so this class adds its look-up without replacing the
        // normal work.
        TPessoaTeste::dspDadosBeforeUpdateRecord(source, delta, kind, applied);
        TIBQuery lookUp(Database(), trsConsulta.get());
        lookUp.SetSQL(QStringLiteral("select count(*) from PESSOA_TESTE"));
        lookUp.Open();
        lookUp.Close();
        // Read after Close, because closing the last data set is the moment at which the session
        // would otherwise end.
        sessionKeptDuringApply = trsConsulta->InTransaction();
    }
};

// Outside an apply, opening a look-up starts the transaction of trsConsulta and closing the last
// one ends it. During an apply it has to stay open.
TEST_F(BizObjTest, LookUpSessionEndsWithItsLastDataSetButNotWhileAClientDataSetApplies)
{
    TPessoaComConsulta pessoas;
    TIBQuery lookUp(pessoas.Database(), pessoas.trsConsulta.get());
    lookUp.SetSQL(QStringLiteral("select ANOME from PESSOA_TESTE"));
    lookUp.Open();
    EXPECT_TRUE(pessoas.trsConsulta->InTransaction());
    lookUp.Close();
    EXPECT_FALSE(pessoas.trsConsulta->InTransaction());

    // While the client data set applies, a look-up opened and closed in the hook does not end the
    // session under the hooks of the following rows; afterwards the session ends again.
    pessoas.OpenAll(QString(), -1);
    TClientDataSet cds;
    cds.SetProvider(&pessoas.dspDados);
    cds.Open();
    // Marks ID as the key by which the provider finds the row to update.
    cds.FieldByName(QStringLiteral("ID")).ProviderFlags |= pfInKey;
    cds.Edit();
    // The list was opened without an order, so the row being edited may be any of the three; the
    // last check therefore counts by city and not by ID.
    cds.FieldByName(QStringLiteral("ACIDADE")).SetAsString(QStringLiteral("Crato"));
    cds.Post();
    // Zero errors are tolerated, and the result is the number of errors met.
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_TRUE(pessoas.sessionKeptDuringApply);
    // Another open and close shows that the hold put on the session during the apply has been
    // released.
    lookUp.Open();
    lookUp.Close();
    EXPECT_FALSE(pessoas.trsConsulta->InTransaction());
    EXPECT_EQ(SharedCount(QStringLiteral("ACIDADE = 'Crato'")), 1);
}

}  // namespace
