/*
 * Exercises TClientes against a seeded test database: defaults, checks on posting, uniqueness of
 * documents, ways of opening, the credit test, and the supplier and ledger account made from a
 * client. A test usually prepares rows with Exec and an explicit commit, works on a TClientes
 * object as a form would, and then reads the tables back with Scalar or Column. Saves mostly go
 * through the fixture's Save, which commits the shared transaction only when the apply succeeds.
 * When the apply is refused, the caller gets EAbort and the text lands in the scripted message
 * box, so tests read both. Parameter changes must go through SetParam, because the configuration
 * is held in memory.
 */
#include "tests/shell/users/ShellFixture.h"

#include <atomic>
#include <functional>
#include <thread>

#include "core/connection/SaveGuard.h"
#include "core/errors/Errors.h"
#include "platform/data/IBUpdateSQL.h"
#include "platform/data/TransactionAutoStop.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "registers/clientes/dmClientes.h"
#include "registers/contascontabeis/dmContasContabeis.h"

namespace {

// These repeat the documents seeded in SetUp: kCPF belongs to client 1, kCPF2 to client 6 of
// company 2, kCNPJ to client 2 and kCNPJ2 to client 4. Tests use them to provoke duplicates, so
// the two places must change together.
const QString kCPF = QStringLiteral("52998224725");
const QString kCPF2 = QStringLiteral("11144477735");
const QString kCNPJ = QStringLiteral("11222333000181");
const QString kCNPJ2 = QStringLiteral("11444777000161");

// Company 1 (state CE) with clients of both kinds and registrations, and one client of company 2.
class ClientesTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The generators fix the codes that tests expect: the first client saved gets 101 and the
        // first supplier 41. Rows inserted by hand stay at 100 or below, or from 201 up, to keep
        // clear of them. Client 3 has neither CPF nor CNPJ, and client 4 has a state registration
        // while client 2 has none; several tests lean on these differences.
        Exec(QStringLiteral(R"(
            update CADEMP set AUF = 'CE' where ACODEMP = 1;
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO, TIPO_CADASTRO, ACPF)
              values (1, '1', 'ANA PESSOA', 'F', 'N', '52998224725');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO, TIPO_CADASTRO, ACGC)
              values (2, '1', 'BETA PECAS LTDA', 'J', 'N', '11222333000181');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO, TIPO_CADASTRO)
              values (3, '1', 'CONVENIO TAXI', 'F', 'C');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO, TIPO_CADASTRO, ACGC, ACGF)
              values (4, '1', 'DELTA FROTAS', 'J', 'C', '11444777000161', '123');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO, TIPO_CADASTRO)
              values (5, '1', 'ELO CARTOES', 'J', 'A');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO, TIPO_CADASTRO, ACPF)
              values (6, '2', 'FILIAL CLIENTE', 'F', 'N', '11144477735');
            set generator CLIENTES_IDGEN to 100;
            set generator FORNECEDORES_IDGEN to 40;
            commit;
        )"));
        // Opened after the commit above, so that company 1 is read with its state already set to
        // CE. The supplier test expects that state where the client's own is not valid.
        Empresas().OpenAll();
    }

    // A TABPARAM change as the program reads it at start-up.
    void SetParam(const QString& assignment)
    {
        // The assignment is pasted into the statement as it is, so it must be a complete "COLUMN =
        // value". Only company 1 is changed. Without dropping and rebuilding the global
        // configuration, the code under test would go on with the values read earlier.
        Exec(QStringLiteral("update TABPARAM set %1 where ACODEMPRESA = '1'; commit;").arg(assignment));
        FreeGlobalConfig();
        CreateGlobalConfig();
    }

    // When Save throws, Commit is not reached and the exception passes on to the test. Tests that
    // must keep the shared transaction out of the guard's hands call clientes.Save() directly
    // instead.
    void Save(TClientes& clientes)
    {
        TSaveGuard guard(*Connection().GetTransaction());
        clientes.Save();
        guard.Commit();
    }

    // The same transaction that Save puts under its guard. Tests commit it themselves when they
    // want to prove that a refused operation left nothing pending in it.
    TIBTransaction& Shared() { return *Connection().GetTransaction(); }
    // Gathers the text of the message boxes so far, one per line, to explain a failed expectation;
    // an EAbort by itself does not tell the reason. The cast is there because the method is const
    // and the seam is reached through a non-const access.
    QString Shown() const
    {
        QStringList texts;
        for (const auto& m : const_cast<TModalSeamScope&>(seam)->Messages())
            texts << m.Text;
        return texts.join(u'\n');
    }

    // Apply errors are shown in a message box: answered here, read by the tests.
    TModalSeamScope seam;
};

// The digest expected in the MD5 column: configured prefix, name, CNPJ and state registration,
// joined in this order with no separator. An empty part adds nothing, so a client with only a name
// hashes the prefix followed by the name. The CPF takes no part.
QString Digest(const QString& nome, const QString& cgc, const QString& cgf)
{
    return TCryptService::MD5(GetLocalConfig().GetPrefixoIntegridadeRegistro() + nome + cgc + cgf);
}

TEST_F(ClientesTest, ANewClientHasItsDefaultsAndTakesItsCodeAndDigestWhenSaved)
{
    TClientes clientes;
    // A null key finds no row and returns false, but leaves the data set open, which is what lets
    // the Insert on the next line work.
    EXPECT_FALSE(clientes.OpenByKey(VarNull()));
    clientes.Insert();
    const std::pair<const char*, QVariant> padroes[] = {
        {"ACODEMPRESA", "1"}, {"ATIPO", "F"},        {"TIPO_CADASTRO", "N"}, {"CLASSE_ABC", "C"},
        {"DIA_PGTO", 10},     {"CRT", "3"},          {"IND_IE", "9"},        {"COD_PAIS", "1058"},
        {"COD_PAIS2", "1058"}, {"NNUMERO", 0},       {"NNUMERO2", 0},        {"LINATIVO", "F"},
        {"LCLIENTE_MATRIZ", "T"},
    };
    // Both sides are compared as text, so the numeric default 10 matches a field that reads "10"
    // whatever the field's type is.
    for (const auto& [coluna, valor] : padroes)
        EXPECT_EQ(clientes.FieldByName(QLatin1String(coluna)).AsString(), valor.toString()) << coluna;
    EXPECT_EQ(clientes.FieldByName(QStringLiteral("DCADASTRO")).AsDate(), QDate::currentDate());
    // The code is still empty on a new row: it is taken from the generator during the save, so an
    // abandoned insert shows no code.
    EXPECT_TRUE(VarIsClear(clientes.GetCodigo()));
    clientes.SetNome(QStringLiteral("GUSTAVO NOVO"));
    Save(clientes);

    // The generator was left at 100 by SetUp, so the first code drawn is 101.
    EXPECT_EQ(clientes.GetCodigo().toInt(), 101);
    // A finished save leaves no pending change in the data set and no look-up transaction open.
    EXPECT_EQ(clientes.cdsDados.ChangeCount(), 0);
    EXPECT_FALSE(clientes.trsConsulta->InTransaction());
    EXPECT_EQ(Scalar(QStringLiteral("select anome from cliente where acodcliente = 101")).toString(),
              QStringLiteral("GUSTAVO NOVO"));
    EXPECT_EQ(Scalar(QStringLiteral("select md5 from cliente where acodcliente = 101")).toString(),
              Digest(QStringLiteral("GUSTAVO NOVO"), QString(), QString()));
    // The digest must also reach the row in memory, not just the table; otherwise the open record
    // would differ from what was stored.
    EXPECT_EQ(clientes.FieldByName(QStringLiteral("MD5")).AsString(),
              Digest(QStringLiteral("GUSTAVO NOVO"), QString(), QString()));

    // The digest follows the name and documents only.
    clientes.Edit();
    // The mobile number is outside the digest, so the stored value has to stay the same after this
    // save.
    clientes.SetACelular(QStringLiteral("85999990000"));
    Save(clientes);
    EXPECT_EQ(Scalar(QStringLiteral("select md5 from cliente where acodcliente = 101")).toString(),
              Digest(QStringLiteral("GUSTAVO NOVO"), QString(), QString()));
    clientes.Edit();
    // The state registration is part of the digest, so this save must store a new one. The query
    // reads both columns together to show that they belong to the same write.
    clientes.SetCGF(QStringLiteral("061234567"));
    Save(clientes);
    EXPECT_EQ(Scalar(QStringLiteral("select acgf || ' ' || md5 from cliente where acodcliente = 101")).toString(),
              QStringLiteral("061234567 ") + Digest(QStringLiteral("GUSTAVO NOVO"), QString(), QStringLiteral("061234567")));
}

TEST_F(ClientesTest, TheCardNumberAndExpiryAreNeverRead)
{
    Exec(QStringLiteral("update CLIENTE set ACARTAO = '4111111111111111', DDATAVENCIMENTO = '2030-01-31' "
                        "where ACODCLIENTE = 1; commit;"));
    TClientes clientes;
    ASSERT_TRUE(clientes.OpenByKey(1));
    // The two columns are filled in the table but must not exist as fields, so no code holding a
    // TClientes can reach them.
    EXPECT_EQ(clientes.cdsDados.FindField(QStringLiteral("ACARTAO")), nullptr);
    EXPECT_EQ(clientes.cdsDados.FindField(QStringLiteral("DDATAVENCIMENTO")), nullptr);
    // The statement has to name its columns: a "*" would bring the card columns back in.
    EXPECT_FALSE(clientes.qryDados.SQL().contains(QStringLiteral("*")));
    clientes.Edit();
    clientes.SetNome(QStringLiteral("ANA PESSOA SILVA"));
    Save(clientes);
    // Saving another column must leave the card number alone. As the field is not loaded, an
    // update that wrote it anyway would blank it.
    EXPECT_EQ(Scalar(QStringLiteral("select acartao from cliente where acodcliente = 1")).toString(),
              QStringLiteral("4111111111111111"));
}

// Each case starts from a client that passes; one change makes the post fail and the row stays in
// edit with nothing written.
TEST_F(ClientesTest, BeforePostRefusesInvalidRows)
{
    // These rows are inserted by SQL because the fields themselves refuse some of such values when
    // assigned. Row 50 breaks two rules on purpose, with number -1 and an e-mail without @, and
    // row 51 has a negative collection number besides a bad site. They therefore also fix the
    // order of the checks: the address numbers come before the e-mail and the site.
    Exec(QStringLiteral(R"(
        insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, NNUMERO, NNUMERO2, AEMAIL, ASITE)
          values (50, '1', 'ANTIGO', -1, 0, 'sem-arroba', 'http://oficina.com.br');
        insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, NNUMERO, NNUMERO2, ASITE)
          values (51, '1', 'ANTIGO 2', 0, -3, 'nao e site');
        insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, NNUMERO, NNUMERO2, EMAIL_NFE)
          values (52, '1', 'ANTIGO 3', 0, 0, 'nfe@');
        insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, NNUMERO, NNUMERO2, ASITE)
          values (53, '1', 'ANTIGO 4', 0, 0, 'nao e site');
        commit;
    )"));
    // With codigo 0 the case starts from a new client, otherwise from one of the stored rows. A
    // null campo means that nothing more is changed and the stored values alone must cause the
    // refusal. The "stored e-mail without @" case first sets NNUMERO to 0, because row 50 would
    // otherwise stop at its negative number.
    const struct {
        const char* name;
        int codigo;  // 0: a new client
        const char* campo;
        QVariant valor;
        const char* mensagem;
    } cases[] = {
        {"billing number cleared", 0, "NNUMERO", VarNull(), "O campo número é requerido. Coloque pelo menos um 0(zero)"},
        {"collection number cleared", 0, "NNUMERO2", VarNull(), "O campo número é requerido. Coloque pelo menos um 0(zero)"},
        {"negative billing number", 50, nullptr, {}, "Número do endereço de faturamento inválido. Caso não tenha número informe 0(zero). Corrija e tente novamente."},
        {"negative collection number", 51, nullptr, {}, "Número do endereço de cobrança inválido. Caso não tenha número informe 0(zero). Corrija e tente novamente."},
        {"invalid CNPJ", 0, "ACGC", "11222333000182", "CNPJ inválido. Corrija e tente novamente."},
        {"invalid CPF", 0, "ACPF", "52998224726", "CPF inválido. Corrija e tente novamente."},
        {"unknown salesperson", 0, "VENDEDOR_ID", 99, "Vendedor não cadastrado. Verifique e tente novamente"},
        {"broker as salesperson", 0, "VENDEDOR_ID", 3, "O código informado no campo VENDEDOR corresponde a um corretor. Verifique e tente novamente"},
        {"unknown broker", 0, "CORRETOR_ID", 99, "Corretor não cadastrado. Verifique e tente novamente"},
        {"salesperson as broker", 0, "CORRETOR_ID", 1, "O código informado no campo CORRETOR corresponde a um vendedor. Verifique e tente novamente"},
        {"stored e-mail without @", 50, "NNUMERO", 0, "E-mail inválido"},
        {"stored invoice e-mail", 52, nullptr, {}, "E-mail inválido"},
        {"stored site", 53, nullptr, {}, "URL inválida"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TClientes clientes;
        if (c.codigo) {
            ASSERT_TRUE(clientes.OpenByKey(c.codigo));
            clientes.Edit();
            // MUDOU here and NOVO below are markers: the count at the end of the test looks for
            // them to prove that no refused row was written.
            clientes.SetApelido(QStringLiteral("MUDOU"));
        } else {
            clientes.Insert();
            clientes.SetNome(QStringLiteral("NOVO"));
        }
        // This assignment stands outside the try block, so the field has to accept the value; the
        // refusal must come from Save.
        if (c.campo)
            clientes.FieldByName(QLatin1String(c.campo)).SetValue(c.valor);
        try {
            // Called without the fixture's guard. The refusal is an EValidationError raised before
            // the apply, not the EAbort that follows an apply error, and any other exception type
            // fails the test.
            clientes.Save();
            ADD_FAILURE() << "saved";
        } catch (const EValidationError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.mensagem));
        }
        // A refused post must leave the row in edit or insert, so that the user can correct it.
        // Cancel then drops it before the next case.
        EXPECT_NE(clientes.cdsDados.State(), TDataSetState::dsBrowse);
        clientes.Cancel();
    }
    // Committing first makes the count strict: had a refused case written anything in the shared
    // transaction, it would now be kept and found.
    Shared().CommitRetaining();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from cliente where anome = 'NOVO' or aapelido = 'MUDOU'")).toInt(), 0);
}

TEST_F(ClientesTest, FieldChecksAndTheStateRegistrationDigits)
{
    TClientes clientes;
    clientes.Insert();
    clientes.SetNome(QStringLiteral("HUGO"));
    // These two checks act at the moment of assignment, unlike the ones made when the row is
    // posted. The refused -1 leaves the field at its default of 0, as the line after them
    // verifies.
    EXPECT_THROW(clientes.SetEmail(QStringLiteral("hugo@")), EValidationError);
    EXPECT_THROW(clientes.FieldByName(QStringLiteral("NNUMERO")).SetAsInteger(-1), EValidationError);
    EXPECT_EQ(clientes.GetNumero(), 0);
    // Seven digits are accepted: the setter looks at the characters and does not ask for a
    // full-length registration. Further on, the same setter refuses "06.123" because of its dot.
    clientes.SetCGF(QStringLiteral("0612345"));
    clientes.SetEmailNfe(QStringLiteral("nfe@hugo.com.br"));
    Save(clientes);
    EXPECT_EQ(clientes.GetCGF(), QStringLiteral("0612345"));
    clientes.Edit();
    EXPECT_THROW(clientes.SetCGF(QStringLiteral("06.123")), EValidationError);
    clientes.Cancel();

    // A registration stored with its punctuation is written back as digits.
    Exec(QStringLiteral("insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ACGF) values (54, '1', 'PONTOS', '06.123.456-7'); commit;"));
    ASSERT_TRUE(clientes.OpenByKey(54));
    clientes.Edit();
    // Only the nickname is touched, yet the save rewrites the registration, and 06.123.456-7
    // becomes 061234567. Old rows are thus cleaned up by any later save, although the setter would
    // not accept their form.
    clientes.SetApelido(QStringLiteral("P"));
    Save(clientes);
    EXPECT_EQ(Scalar(QStringLiteral("select acgf from cliente where acodcliente = 54")).toString(), QStringLiteral("061234567"));
    // Back to the client saved at the top of this test, the first to draw a code after the
    // generator was set to 100.
    ASSERT_TRUE(clientes.OpenByKey(101));

    // The salesperson and broker handlers, attached by the client form's module.
    const struct {
        // Code 1 stands for an active salesperson and 2 for an inactive one, 3 for an active
        // broker and 4 for an inactive one. The texts differ from those given for the same
        // mistakes when the row is posted, so the two sets of messages must not be merged.
        const char* campo;
        int codigo;
        const char* mensagem;  // nullptr: accepted
    } cases[] = {
        {"VENDEDOR_ID", 1, nullptr},
        {"VENDEDOR_ID", 99, "Vendedor não cadastrado e/ou inválido."},
        {"VENDEDOR_ID", 2, "Vendedor inativo. Escolha outro e tente novamente."},
        {"VENDEDOR_ID", 3, "O código informado não corresponde a um vendedor. Verifique e tente novamente."},
        {"CORRETOR_ID", 3, nullptr},
        {"CORRETOR_ID", 99, "Corretor não cadastrado e/ou inválido."},
        {"CORRETOR_ID", 4, "Corretor inativo, escolha outro e tente novamente."},
        {"CORRETOR_ID", 1, "O código informado não corresponde a um corretor, verifique e tente novamente."},
    };
    TField& vendedor = clientes.FieldByName(QStringLiteral("VENDEDOR_ID"));
    TField& corretor = clientes.FieldByName(QStringLiteral("CORRETOR_ID"));
    // The handlers hold the client object by reference and live in its own fields, so they must
    // not be used after it is gone. With them attached, a wrong code is refused on assignment
    // instead of waiting for the post.
    vendedor.OnValidate = [&clientes](TField& f) { clientes.ValidateVendedor(f); };
    corretor.OnValidate = [&clientes](TField& f) { clientes.ValidateCorretor(f); };
    clientes.Edit();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codigo);
        TField& field = clientes.FieldByName(QLatin1String(c.campo));
        if (!c.mensagem) {
            EXPECT_NO_THROW(field.SetAsInteger(c.codigo));
            continue;
        }
        try {
            field.SetAsInteger(c.codigo);
            ADD_FAILURE() << "accepted";
        } catch (const EValidationError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.mensagem));
        }
    }
    clientes.Cancel();
}

TEST_F(ClientesTest, OpeningOperationsAndTheirFlags)
{
    TClientes clientes;
    // The natural-person and company flags select by ATIPO, and both together give the same list
    // as neither. The agreement flag narrows by TIPO_CADASTRO 'C' and combines with the others as
    // an intersection: clients 3 and 4 carry it, and adding the company flag leaves client 4
    // alone. The values -1, 7 and 0 all mean no filter. Client 6 is in none of the lists because
    // it belongs to company 2.
    const struct {
        int flags;
        QStringList nomes;
    } cases[] = {
        {-1, {"ANA PESSOA", "BETA PECAS LTDA", "CONVENIO TAXI", "DELTA FROTAS", "ELO CARTOES"}},
        {7, {"ANA PESSOA", "BETA PECAS LTDA", "CONVENIO TAXI", "DELTA FROTAS", "ELO CARTOES"}},
        {0, {"ANA PESSOA", "BETA PECAS LTDA", "CONVENIO TAXI", "DELTA FROTAS", "ELO CARTOES"}},
        {TClientes::fFisica, {"ANA PESSOA", "CONVENIO TAXI"}},
        {TClientes::fJuridica, {"BETA PECAS LTDA", "DELTA FROTAS", "ELO CARTOES"}},
        {TClientes::fFisica | TClientes::fJuridica, {"ANA PESSOA", "BETA PECAS LTDA", "CONVENIO TAXI", "DELTA FROTAS", "ELO CARTOES"}},
        {TClientes::fConvenio, {"CONVENIO TAXI", "DELTA FROTAS"}},
        {TClientes::fConvenio | TClientes::fJuridica, {"DELTA FROTAS"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // The return value says whether any row was found. The order by name matters, since the
        // lists are compared position by position.
        EXPECT_EQ(clientes.OpenAll(QStringLiteral("anome"), c.flags), !c.nomes.isEmpty());
        QStringList nomes;
        for (clientes.First(); !clientes.Eof(); clientes.Next())
            nomes << clientes.GetNome();
        EXPECT_EQ(nomes, c.nomes);
    }
    EXPECT_TRUE(clientes.OpenByKey(1));
    EXPECT_FALSE(clientes.OpenByKey(6));  // another company's
    // Unlike OpenByKey, Exists and OpenByCPF look across companies: client 6 is refused by its key
    // two lines up but found by both of these.
    EXPECT_TRUE(clientes.Exists(6));
    EXPECT_FALSE(clientes.Exists(77));
    ASSERT_TRUE(clientes.OpenByCPF(kCPF2));
    EXPECT_EQ(clientes.GetNome(), QStringLiteral("FILIAL CLIENTE"));
    EXPECT_FALSE(clientes.trsConsulta->InTransaction());

    // The second argument is a comma-separated list of accepted values of TIPO_CADASTRO. Client 3
    // is 'C' and passes, client 5 is 'A' and does not, and an empty list lifts the restriction.
    EXPECT_TRUE(clientes.OpenByCodigoTipos(3, QStringLiteral("N,C,Q")));
    EXPECT_FALSE(clientes.OpenByCodigoTipos(5, QStringLiteral("N,C,Q")));  // a card administrator
    EXPECT_TRUE(clientes.OpenByCodigoTipos(5, QString()));
    EXPECT_FALSE(clientes.OpenByCodigoTipos(1, QStringLiteral("x")));

    // The variable starts with a leftover value to show that the call always replaces it: with the
    // name when the client is of the agreement kind, and with an empty string when it is not, as
    // for client 1. A code that is not a number gives false rather than an exception.
    QString nome = QStringLiteral("lixo");
    EXPECT_TRUE(TClientes::GetNomeConvenio(QStringLiteral("3"), nome));
    EXPECT_EQ(nome, QStringLiteral("CONVENIO TAXI"));
    EXPECT_FALSE(TClientes::GetNomeConvenio(QStringLiteral("1"), nome));
    EXPECT_EQ(nome, QString());
    EXPECT_FALSE(TClientes::GetNomeConvenio(QStringLiteral("abc"), nome));
}

// A look-up by code finds that client alone whatever opened before it: another code, a list in an
// order, a search by CPF or by kinds, or a caller that changed the statement's columns.
TEST_F(ClientesTest, ALookUpByCodeFindsThatClientAfterAnyOtherOpen)
{
    TClientes clientes;
    // All the steps run on the same object, so each one also inherits what the earlier ones left.
    // The step that adds a column to SelectFields has to stay last, because its effect lasts for
    // every later open.
    const std::function<void()> antes[] = {
        [] {},
        [&] { clientes.OpenByKey(3); },
        [&] { clientes.OpenAll(QStringLiteral("anome desc"), TClientes::fJuridica); },
        [&] { clientes.OpenByCPF(kCPF2); },
        [&] { clientes.OpenByCodigoTipos(5, QStringLiteral("N")); },
        [&] { clientes.OpenByKey(VarNull()); },
        [&] { clientes.qryDados.SelectFields += QStringLiteral(", 1 as EXTRA"); },
    };
    for (size_t i = 0; i < std::size(antes); ++i) {
        SCOPED_TRACE(i);
        antes[i]();
        // Two codes in a row show that the second look-up really uses its own key and does not
        // return the row already loaded.
        for (const auto& [codigo, nome] : {std::pair{1, "ANA PESSOA"}, std::pair{5, "ELO CARTOES"}}) {
            ASSERT_TRUE(clientes.OpenByKey(codigo));
            EXPECT_EQ(clientes.cdsDados.RecordCount(), 1);
            EXPECT_EQ(clientes.GetCodigo().toInt(), codigo);
            EXPECT_EQ(clientes.GetNome(), QLatin1String(nome));
        }
        EXPECT_FALSE(clientes.OpenByKey(6));  // another company's
        // The extra column may appear only in the last of the seven rounds, where i is 6 and i + 1
        // equals the size. Looking up by code must respect a caller's changed column list while
        // still finding the right row.
        EXPECT_EQ(clientes.cdsDados.FindField(QStringLiteral("EXTRA")) != nullptr, i + 1 == std::size(antes));
    }
}

TEST_F(ClientesTest, PersonalColumnsCarryTheirLabelsAndIncomeItsFormat)
{
    Exec(QStringLiteral("update CLIENTE set NRENDIMENTOS = 1234567.5 where ACODCLIENTE = 1; commit;"));
    TClientes clientes;
    ASSERT_TRUE(clientes.OpenByKey(1));
    const std::pair<const char*, const char*> rotulos[] = {
        {"ANOMEMAE", "Nome Mãe"}, {"ANATURALIDADE", "Naturalidade"}, {"NRENDIMENTOS", "Rendimentos"},
        {"ACARGO", "Cargo"},      {"FORMA_TRATAMENTO", "Forma Tratamento"},
    };
    for (const auto& [coluna, rotulo] : rotulos) {
        SCOPED_TRACE(coluna);
        EXPECT_EQ(clientes.FieldByName(QLatin1String(coluna)).DisplayLabel, QString::fromUtf8(rotulo));
    }
    // Display uses a dot between thousands, a comma before the decimals and always two decimals,
    // so 1234567.5 is shown as 1.234.567,50.
    EXPECT_EQ(clientes.FieldByName(QStringLiteral("NRENDIMENTOS")).DisplayText(), QStringLiteral("1.234.567,50"));
}

TEST_F(ClientesTest, DuplicateCPFAcrossCompanies)
{
    TClientes clientes;
    clientes.Insert();
    clientes.SetNome(QStringLiteral("OUTRA FILIAL"));
    clientes.SetCPF(kCPF2);  // client 6, company 2
    // The apply error has already been shown to the user in a message box, so the caller gets an
    // EAbort, which carries no second message. Title and text are therefore checked on the seam.
    EXPECT_THROW(clientes.Save(), EAbort);
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Erro aplicando alterações"));
    EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Já existe um registro cadastrado com o mesmo CPF"));
    // What was typed stays as one pending insert, and the row still has no code, so the user can
    // correct the CPF and save again.
    EXPECT_EQ(clientes.cdsDados.ChangeCount(), 1);
    EXPECT_TRUE(VarIsClear(clientes.GetCodigo()));
    clientes.Cancel();

    // An old duplicate is kept as it is: a change of another column does not check the CPF again.
    // (Saved before the database held the rule: client 6 claimed no CPF then.)
    Exec(QStringLiteral("delete from CLIENTE_CPF_UNICO where ACODCLIENTE = 6; "
                        "update CLIENTE set ACPF = '11144477735' where ACODCLIENTE = 3; commit;"));
    ASSERT_TRUE(clientes.OpenByKey(3));
    clientes.Edit();
    // Client 3 now shares its CPF with client 6, but only the nickname is part of this change, so
    // the save must pass.
    clientes.SetApelido(QStringLiteral("TAXI"));
    EXPECT_NO_THROW(Save(clientes));
    clientes.Edit();
    clientes.SetCPF(kCPF);  // client 1's
    EXPECT_THROW(Save(clientes), EAbort);
    EXPECT_EQ(seam->Messages().back().Text, QStringLiteral("Já existe um registro cadastrado com o mesmo CPF"));
    // The refused change must leave the older CPF in place together with the nickname saved before
    // it, read as 11144477735TAXI.
    EXPECT_EQ(Scalar(QStringLiteral("select acpf || aapelido from cliente where acodcliente = 3")).toString(),
              kCPF2 + QStringLiteral("TAXI"));
}

// Another station saves a client with the same document at the same moment, in this company or in
// the other, and commits after this station's save has met its row: the database keeps exactly one
// client, and this station reads the duplicate's text and keeps what was typed, whether its session
// waits or not.
TEST_F(ClientesTest, TwoStationsSavingTheSameDocumentAtOnceKeepOne)
{
    const QString cpfRecusado = QStringLiteral("Já existe um registro cadastrado com o mesmo CPF");
    const QString cnpjRecusado = QStringLiteral("Já existe um registro com o mesmo CNPJ e IE. Verifique e tente novamente");
    // The session text sets how this station's transaction meets a row that another one holds:
    // with "wait" the save blocks until the other side ends, with "nowait" it fails at once. Both
    // ways must end in the same message for the user.
    const struct {
        const char* nome;
        const char* sessao;
        const char* empresa;
        const char* coluna;
        QString documento;
        QString recusa;
    } cases[] = {
        {"CPF, same company, waiting", "read_committed,no_rec_version,wait", "1", "ACPF", "39053344705", cpfRecusado},
        {"CPF, other company, no wait", "read_committed,rec_version,nowait", "2", "ACPF", "86288366757", cpfRecusado},
        {"CNPJ, other company, waiting", "read_committed,rec_version,wait", "2", "ACGC", "04252011000110", cnpjRecusado},
    };
    int codigoOutra = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        // Transaction parameters take effect when a transaction starts, so a running one has to be
        // ended before they are replaced.
        if (Shared().InTransaction())
            Shared().Commit();
        Shared().SetParamsText(QString::fromLatin1(c.sessao));
        const QString coluna = QString::fromLatin1(c.coluna);
        const QString path = database_->Path();
        // Two flags order the threads: gravou tells this thread that the other station's insert
        // has run, and terminou tells the other thread that this station's save is over. The error
        // text is not atomic and is read only after the join.
        std::atomic<bool> gravou{false}, terminou{false};
        QString erroOutra;
        // The code is taken by value while the lambda is being created, in this thread, so the
        // counter itself is never shared. The three cases use 201, 202 and 203.
        std::thread outra([&, codigo = ++codigoOutra] {
            try {
                // The thread opens a connection and a transaction of its own, so that the database
                // sees two separate stations rather than one session.
                TIBDatabase db;
                db.DatabaseName = path;
                db.Params = TestDatabase::LoginParams();
                db.Open();
                TIBTransaction transaction;
                transaction.SetDefaultDatabase(&db);
                transaction.SetParamsText(QStringLiteral("read_committed,rec_version,wait"));
                transaction.StartTransaction();
                TIBSQL insert(&db, &transaction);
                insert.SetSQL(QStringLiteral("insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO, TIPO_CADASTRO, %1) "
                                             "values (:codigo, :empresa, 'OUTRA ESTACAO', :tipo, 'N', :documento)")
                                  .arg(coluna));
                insert.ParamByName(QStringLiteral("codigo")).SetAsInteger(codigo);
                insert.ParamByName(QStringLiteral("empresa")).SetAsString(QString::fromLatin1(c.empresa));
                insert.ParamByName(QStringLiteral("tipo")).SetAsString(coluna == QLatin1String("ACPF") ? QStringLiteral("F") : QStringLiteral("J"));
                insert.ParamByName(QStringLiteral("documento")).SetAsString(c.documento);
                insert.ExecQuery();
                // Set while the insert is still uncommitted. That is the situation wanted: the
                // rival row exists, but this station cannot see it yet.
                gravou = true;
                // Until this station's save shows blocked on the row (or ended without waiting).
                const auto bloqueada = [&db] {
                    // Firebird freezes its monitoring tables at the first read in a transaction,
                    // so each look needs a new transaction. Reusing one would return the first
                    // answer for ever.
                    TIBTransaction olhar;
                    olhar.SetDefaultDatabase(&db);
                    olhar.StartTransaction();
                    TIBSQL query(&db, &olhar);
                    // State 1 marks a statement being executed. The thread's own connection must
                    // be left out, because this very query contains the word it searches for and
                    // would always find itself.
                    query.SetSQL(QStringLiteral(
                        "select count(*) from MON$STATEMENTS s where s.MON$STATE = 1 and "
                        "s.MON$ATTACHMENT_ID <> current_connection and s.MON$SQL_TEXT containing 'cliente'"));
                    query.ExecQuery();
                    const bool sim = query.Fields()[0].AsInteger() > 0;
                    query.Close();
                    olhar.Commit();
                    return sim;
                };
                // In the waiting cases the loop ends once this station's statement shows as
                // active. With "nowait" the save may end before it is ever seen, and terminou then
                // ends the loop.
                while (!terminou && !bloqueada())
                    std::this_thread::yield();
                transaction.Commit();
            } catch (const Exception& error) {
                erroOutra = error.Message();
                // The flag is raised on failure too; otherwise the main thread would spin for ever
                // on an insert that never happened. The stored text then fails the test after the
                // join.
                gravou = true;
            }
        });
        // The save must not start before the other row has been written, or this station would win
        // the race and nothing would be refused.
        while (!gravou)
            std::this_thread::yield();

        TClientes clientes;
        clientes.Insert();
        clientes.SetNome(QStringLiteral("ESTA ESTACAO"));
        if (coluna == QLatin1String("ACPF")) {
            clientes.SetCPF(c.documento);
        } else {
            clientes.SetTipo(QStringLiteral("J"));
            clientes.SetCGC(c.documento);
        }
        bool recusado = false;
        try {
            Save(clientes);
        } catch (const EAbort&) {
            recusado = true;
        }
        // This must come before the join: the other thread may still be looping for a blocked
        // statement that will no longer appear.
        terminou = true;
        outra.join();
        ASSERT_TRUE(erroOutra.isEmpty()) << erroOutra.toStdString();
        EXPECT_TRUE(recusado);
        ASSERT_FALSE(seam->Messages().empty());
        EXPECT_EQ(seam->Messages().back().Text, c.recusa);
        // The refused row is still pending with the document as typed, while the table holds just
        // the other station's client.
        EXPECT_EQ(clientes.cdsDados.ChangeCount(), 1);
        EXPECT_EQ(clientes.FieldByName(coluna).AsString(), c.documento);
        EXPECT_EQ(Column(QStringLiteral("select ANOME from CLIENTE where %1 = '%2'").arg(coluna, c.documento)),
                  (QStringList{"OUTRA ESTACAO"}));
        clientes.Cancel();
    }
    // The last case left its own session text on the shared transaction. It is ended first and
    // then given the default parameters again.
    if (Shared().InTransaction())
        Shared().Commit();
    Shared().SetParamsText(DefaultSessionParams());
}

// A database saved before it held the rule keeps its twins: both still open and save, and one of them
// moves to a document of its own, which it then holds.
TEST_F(ClientesTest, OldTwinsStillSaveAndMayTakeADocumentOfTheirOwn)
{
    // The stored claims are removed before the second row is inserted, because client 2's claim on
    // this CNPJ would otherwise refuse it. This gives the state of a database that already had
    // duplicates when the rule arrived.
    Exec(QStringLiteral("delete from CLIENTE_CNPJ_UNICO; "
                        "insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO, TIPO_CADASTRO, ACGC) "
                        "values (7, '1', 'BETA PECAS FILIAL', 'J', 'N', '11222333000181'); commit;"));
    // Each twin saves a change of nickname. The document is not part of the change, so neither may
    // be refused because of the other.
    for (int codigo : {2, 7}) {
        SCOPED_TRACE(codigo);
        TClientes clientes;
        ASSERT_TRUE(clientes.OpenByKey(codigo));
        clientes.Edit();
        clientes.SetApelido(QStringLiteral("BETA"));
        EXPECT_NO_THROW(Save(clientes));
    }
    TClientes clientes;
    ASSERT_TRUE(clientes.OpenByKey(7));
    clientes.Edit();
    clientes.SetCGC(QStringLiteral("04252011000110"));
    EXPECT_NO_THROW(Save(clientes));
    // A single claim remains, the new CNPJ held by client 7. The old number is held by nobody, so
    // client 2's save did not claim it either.
    EXPECT_EQ(Column(QStringLiteral("select ACGC || '|' || ACODCLIENTE from CLIENTE_CNPJ_UNICO")),
              QStringList{"04252011000110|7"});
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from CLIENTE where AAPELIDO = 'BETA'")).toInt(), 2);
}

TEST_F(ClientesTest, CNPJAndStateRegistrationTogetherAreUnique)
{
    const QString refused = QStringLiteral("Já existe um registro com o mesmo CNPJ e IE. Verifique e tente novamente");
    // The rule is on the pair of CNPJ and state registration. Two empty registrations count as
    // equal, which refuses the first case against client 2, while empty and 123 count as
    // different, which accepts the third although client 4 has the same CNPJ.
    const struct {
        QString cnpj;
        QString ie;
        bool aceito;
    } inserts[] = {
        {kCNPJ, QString(), false},                  // client 2: no registration
        {kCNPJ, QStringLiteral("999"), true},
        {kCNPJ2, QString(), true},                  // client 4 has 123
        {kCNPJ2, QStringLiteral("123"), false},
    };
    for (const auto& c : inserts) {
        SCOPED_TRACE((c.cnpj + u' ' + c.ie).toStdString());
        TClientes clientes;
        clientes.Insert();
        clientes.SetNome(QStringLiteral("EMPRESA"));
        clientes.SetTipo(QStringLiteral("J"));
        clientes.SetCGC(c.cnpj);
        clientes.SetCGF(c.ie);
        // The seam keeps messages from earlier cases, so the count is taken here and only one more
        // is expected after a refusal.
        const size_t before = seam->Messages().size();
        if (c.aceito) {
            EXPECT_NO_THROW(Save(clientes));
        } else {
            EXPECT_THROW(Save(clientes), EAbort);
            ASSERT_EQ(seam->Messages().size(), before + 1);
            EXPECT_EQ(seam->Messages().back().Text, refused);
        }
        // Leave no twin behind for the next case.
        Exec(QStringLiteral("delete from CLIENTE where ACODCLIENTE > 100; commit;"));
    }

    // A change that makes the company equal to another is refused...
    TClientes clientes;
    // Client 4 would end with client 2's pair, the same CNPJ and no registration, so an update is
    // held to the same rule as an insert.
    ASSERT_TRUE(clientes.OpenByKey(4));
    clientes.Edit();
    clientes.SetCGC(kCNPJ);
    clientes.SetCGF(QString());
    EXPECT_THROW(Save(clientes), EAbort);
    EXPECT_EQ(seam->Messages().back().Text, refused);
    clientes.Cancel();
    // Cancel only leaves the edit. The change that the refused apply left pending has to be
    // dropped as well before another client is opened on this object.
    clientes.CancelUpdates();

    // ...but a person without CNPJ may clear the registration even when another person has none.
    Exec(QStringLiteral("update CLIENTE set ACGF = '555' where ACODCLIENTE = 1; commit;"));
    // After this change client 1 has neither CNPJ nor registration, just like client 3. A pair
    // with no CNPJ must not count as a duplicate, or only one such person could exist.
    ASSERT_TRUE(clientes.OpenByKey(1));
    clientes.Edit();
    clientes.SetCGF(QString());
    EXPECT_NO_THROW(Save(clientes));
    EXPECT_TRUE(Scalar(QStringLiteral("select acgf from cliente where acodcliente = 1")).toString().isEmpty());
}

TEST_F(ClientesTest, CreditTestWithToleranceDaysAndReturnedCheques)
{
    // Five days of tolerance set the limit that the two due dates below fall on either side of.
    SetParam(QStringLiteral("DIAS_ATRASO_CONTAS = 5"));
    const QDate hoje = QDate::currentDate();
    // Inserts an open receivable for client 1. The column name chooses the client's role, as
    // debtor through CLIENTE_ID or as issuer of the cheque through EMIT_CHQ_ID. An empty situation
    // is written as null, any other is put in quotes.
    auto titulo = [this](int id, const QString& coluna, const QDate& vencimento, const QString& situacao) {
        Exec(QStringLiteral("insert into CONTASRECEBER (ID, %1, DATA_VENCTO, STATUS, SITUACAO) values (%2, 1, '%3', 'A', %4); commit;")
                 .arg(coluna)
                 .arg(id)
                 .arg(vencimento.toString(Qt::ISODate), situacao.isEmpty() ? QStringLiteral("null") : u'\'' + situacao + u'\''));
    };
    TClientes clientes;
    ASSERT_TRUE(clientes.OpenByKey(1));
    int dias, atraso, protesto, advogado, devolvidos, s1, s2, s3, s4, s5;
    // Returns true when the client passes, and fills the counters by reference. They have no
    // initial values, so they can be read only after a call.
    auto check = [&](int tipo) {
        return clientes.CheckSituacaoCredito(tipo, dias, atraso, protesto, advogado, devolvidos, s1, s2, s3, s4, s5);
    };
    EXPECT_TRUE(check(0));
    // Due exactly five days ago: it is counted as one overdue title with a delay of 5, but still
    // lies within the tolerance.
    titulo(1, QStringLiteral("CLIENTE_ID"), hoje.addDays(-5), QString());
    Shared().CommitRetaining();
    EXPECT_TRUE(check(0));
    EXPECT_EQ(dias, 5);
    EXPECT_EQ(atraso, 1);
    // One day more gives a delay of 6, over the limit of 5, and the same title now makes the test
    // fail.
    Exec(QStringLiteral("update CONTASRECEBER set DATA_VENCTO = DATA_VENCTO - 1 where ID = 1; commit;"));
    Shared().CommitRetaining();
    EXPECT_FALSE(check(0));
    EXPECT_EQ(dias, 6);

    // A returned cheque of the client as issuer, not yet due.
    EXPECT_TRUE(check(1));
    // The check of kind 1 had just passed although the overdue title was still there, so it looks
    // at cheques issued and not at the client's own titles. This cheque fails it through its
    // situation alone: it falls due in ten days, and the overdue count stays 0.
    titulo(2, QStringLiteral("EMIT_CHQ_ID"), hoje.addDays(10), QStringLiteral("1"));
    Shared().CommitRetaining();
    EXPECT_FALSE(check(1));
    EXPECT_EQ(devolvidos, 1);
    EXPECT_EQ(atraso, 0);
    // A cheque in situation 5 is counted in an output of its own, the third of the five at the end
    // of the list.
    titulo(3, QStringLiteral("EMIT_CHQ_ID"), hoje.addDays(10), QStringLiteral("5"));
    Shared().CommitRetaining();
    check(1);
    EXPECT_EQ(s3, 1);
}

TEST_F(ClientesTest, CreditAccountNamedByOneClientOnly)
{
    Exec(QStringLiteral("update CLIENTE set CONTA_CREDITO_ID = 9 where ACODCLIENTE = 2; commit;"));
    TClientes clientes;
    ASSERT_TRUE(clientes.OpenByKey(2));
    // The client that already names the account may keep it, and a null account has nothing to
    // check. The current row decides who is asking, so the same account 9 is refused further down
    // once client 1 is open.
    EXPECT_NO_THROW(clientes.CheckContaCredito(9));
    EXPECT_NO_THROW(clientes.CheckContaCredito(VarNull()));
    ASSERT_TRUE(clientes.OpenByKey(1));
    EXPECT_NO_THROW(clientes.CheckContaCredito(10));
    try {
        clientes.CheckContaCredito(9);
        ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Atenção, esta conta já faz referencia ao cliente: 2-BETA PECAS LTDA"));
    }
}

TEST_F(ClientesTest, ASupplierMadeFromAClientAndKeptInStep)
{
    // The state XX and the four-character foreign document are values that must not be carried
    // over as they are: the supplier gets the company's state CE and a null document instead. The
    // rest of the row is expected to be copied.
    Exec(QStringLiteral("update CLIENTE set AUF = 'XX', DOC_ESTRANGEIRO = 'AB12', ACGF = '0612', NNUMERO = 45, "
                        "AEMAIL = 'ana@pessoa.com' where ACODCLIENTE = 1; commit;"));
    TClientes clientes;
    ASSERT_TRUE(clientes.OpenByKey(1));
    clientes.CriarFornecedor();
    // Null columns are wrapped in coalesce because in SQL a single null would turn the whole
    // joined text into null. The code 41 is the first after the generator's 40, and as client 1 is
    // a person the CPF is filled and the CNPJ is null.
    EXPECT_EQ(Column(QStringLiteral("select acodfornecedor || '|' || arazaosocial || '|' || acpf || '|' || "
                                    "coalesce(acgc, 'null') || '|' || auf || '|' || coalesce(doc_estrangeiro, 'null') "
                                    "|| '|' || cliente_id || '|' || acodempresa || '|' || atipocadastro || '|' || "
                                    "prz_entrg || '|' || nnumero || '|' || acgf || '|' || aemail from fornecedor")),
              QStringList{QStringLiteral("41|ANA PESSOA|52998224725|null|CE|null|1|1|F|0|45|0612|ana@pessoa.com")});
    try {
        // One client may have one supplier only. The message names the existing one with its code
        // padded to five digits, 41 as 00041.
        clientes.CriarFornecedor();
        ADD_FAILURE() << "made twice";
    } catch (const EOperacaoInvalida& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Já existe um fornecedor 00041 - ANA PESSOA referente a este cliente."));
    }

    // A company with a CNPJ and a foreign document of five characters.
    Exec(QStringLiteral("update CLIENTE set DOC_ESTRANGEIRO = 'AB123', AUF = 'PI' where ACODCLIENTE = 2; commit;"));
    ASSERT_TRUE(clientes.OpenByKey(2));
    clientes.CriarFornecedor();
    // The counterpart of the first case: PI is a valid state and is kept rather than replaced by
    // the company's, and the document of five characters is copied.
    EXPECT_EQ(Scalar(QStringLiteral("select acgc || '|' || coalesce(acpf, 'null') || '|' || doc_estrangeiro || '|' || auf "
                                    "from fornecedor where cliente_id = 2")).toString(),
              kCNPJ + QStringLiteral("|null|AB123|PI"));

    ASSERT_TRUE(clientes.OpenByKey(3));
    try {
        // Client 3 was seeded without CPF or CNPJ, and a supplier cannot be made without one of
        // them.
        clientes.CriarFornecedor();
        ADD_FAILURE() << "made without a document";
    } catch (const EOperacaoInvalida& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Não é possível criar um fornecedor a partir deste cliente. O cliente não "
                                              "está cadastrado ou não tem CNPJ/CPF informado"));
    }

    // Later changes of the client: only the paired columns that changed reach the supplier.
    Exec(QStringLiteral("update FORNECEDOR set ARAZAOSOCIAL = 'NOME DO FORNECEDOR' where CLIENTE_ID = 1; commit;"));
    ASSERT_TRUE(clientes.OpenByKey(1));
    clientes.Edit();
    // The supplier's name was changed by hand just before. A save that touches only the mobile
    // number must not put the client's name back over it.
    clientes.SetACelular(QStringLiteral("85988887777"));
    Save(clientes);
    EXPECT_EQ(Scalar(QStringLiteral("select arazaosocial from fornecedor where cliente_id = 1")).toString(),
              QStringLiteral("NOME DO FORNECEDOR"));
    clientes.Edit();
    // Name and telephone are now part of the change, so both reach the supplier and the name set
    // by hand is replaced.
    clientes.SetNome(QStringLiteral("ANA PESSOA ME"));
    clientes.SetFone(QStringLiteral("8532221111"));
    Save(clientes);
    EXPECT_EQ(Scalar(QStringLiteral("select arazaosocial || '|' || afone from fornecedor where cliente_id = 1")).toString(),
              QStringLiteral("ANA PESSOA ME|8532221111"));
}

TEST_F(ClientesTest, AFailedSupplierCreationLeavesNoSupplier)
{
    SetParam(QStringLiteral("COD_CLIENTE = 4"));  // edition 4, but the chart has no suppliers' account
    // The cache of accounts belongs to the class and outlives a test, so an account remembered
    // from another chart could hide that this one has none.
    TContasContabeis::ClearCICCCache();
    TClientes clientes;
    ASSERT_TRUE(clientes.OpenByKey(2));
    EXPECT_THROW(clientes.CriarFornecedor(), ERecNotFoundError);
    // The commit would keep a half-made supplier if the failed call had left one in the shared
    // transaction, so the count of zero proves that it did not.
    Shared().CommitRetaining();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from fornecedor")).toInt(), 0);
}

// The ledger account is written with the client in the module's transaction and kept by its commit.
TEST_F(ClientesTest, EditionFourGivesANewClientItsLedgerAccount)
{
    // A small chart with a root and the clients' account under it, the parent for new client
    // accounts. It must be committed before the configuration and the cache are refreshed.
    Exec(QStringLiteral(R"(
        insert into CONTAS_CONTABEIS (ROW_ID, CODIGO, NOME, TIPO, CLASSIFICACAO) values (1, '1', 'ATIVO', 'D', 'S');
        insert into CONTAS_CONTABEIS (ROW_ID, CODIGO, NOME, TIPO, CLASSIFICACAO, CONTA_MAE_ID, CODIGO_CICC)
          values (3, '1.1.2', 'CLIENTES', 'D', 'S', 1, '1.1.02');
        set generator GEN_CONTAS_CTB_ID to 50;
        commit;
    )"));
    SetParam(QStringLiteral("COD_CLIENTE = 4"));
    TContasContabeis::ClearCICCCache();
    TClientes clientes;
    clientes.Insert();
    clientes.SetNome(QStringLiteral("CONTABIL"));
    // On failure the text of the message box is printed, since the exception alone would not say
    // why the save stopped.
    EXPECT_NO_THROW(Save(clientes)) << Shown().toStdString();
    EXPECT_FALSE(clientes.trsConsulta->InTransaction());
    // The account code is the parent's code followed by the client's code padded to seven digits:
    // 1.1.2 and 101 give 1.1.2.0000101. The account is named C- plus the same digits.
    EXPECT_EQ(Scalar(QStringLiteral("select nome from contas_contabeis where codigo = '1.1.2.0000101'")).toString(),
              QStringLiteral("C-0000101"));
    // Cleared again so that a later test does not find this chart's accounts in the cache.
    TContasContabeis::ClearCICCCache();
}

// A client renamed beyond what its supplier can hold: the supplier update fails inside the apply, and
// the client's row, the supplier and an earlier write of the shared transaction stay as they were.
TEST_F(ClientesTest, AFailingHookLeavesTheDatabaseAndTheSharedTransactionAsTheyWere)
{
    Exec(QStringLiteral("insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, CLIENTE_ID) values (7, 'BETA', 2); commit;"));
    TIBSQL earlier(Connection().GetDatabase(), &Shared());
    // The earlier write needs a running transaction and is left uncommitted on purpose: it stands
    // for other work that the failing save must not undo.
    if (!Shared().InTransaction())
        Shared().StartTransaction();
    earlier.SetSQL(QStringLiteral("update CLIENTE set AAPELIDO = 'ANTES' where ACODCLIENTE = 1"));
    earlier.ExecQuery();

    TClientes clientes;
    ASSERT_TRUE(clientes.OpenByKey(2));
    clientes.Edit();
    clientes.SetNome(QString(58, u'B'));  // the supplier's name holds 55
    // Called directly rather than through the fixture's Save, so that no guard decides the fate of
    // the shared transaction; that is left to the commit further down.
    EXPECT_THROW(clientes.Save(), EAbort);
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(clientes.cdsDados.ChangeCount(), 1);
    EXPECT_EQ(clientes.GetNome(), QString(58, u'B'));
    // The apply fails after work on the row has begun, so the digest in memory must be back to
    // empty while the typed name stays for the user to correct.
    EXPECT_EQ(clientes.FieldByName(QStringLiteral("MD5")).AsString(), QString());
    // The commit makes the outcome visible: the earlier nickname ANTES must be kept, while the
    // client's long name, its digest and the supplier's name must not have reached the tables.
    Shared().CommitRetaining();
    EXPECT_EQ(Scalar(QStringLiteral("select anome || '|' || coalesce(md5, 'null') from cliente where acodcliente = 2")).toString(),
              QStringLiteral("BETA PECAS LTDA|null"));
    EXPECT_EQ(Scalar(QStringLiteral("select arazaosocial from fornecedor where acodfornecedor = 7")).toString(),
              QStringLiteral("BETA"));
    EXPECT_EQ(Scalar(QStringLiteral("select aapelido from cliente where acodcliente = 1")).toString(),
              QStringLiteral("ANTES"));

    // A shorter name goes through the same pending change.
    clientes.Edit();
    // The refused change is still pending, so this edit continues it. The save must then write the
    // client and bring the supplier along.
    clientes.SetNome(QStringLiteral("BETA PECAS E SERVICOS"));
    Save(clientes);
    EXPECT_EQ(Scalar(QStringLiteral("select arazaosocial from fornecedor where acodfornecedor = 7")).toString(),
              QStringLiteral("BETA PECAS E SERVICOS"));
}

TEST_F(ClientesTest, AnotherStationsChangeBetweenOpenAndSaveIsRefused)
{
    TClientes clientes;
    // The values read here are what the later save compares with, so the other station's update
    // has to come after this open.
    ASSERT_TRUE(clientes.OpenByKey(1));
    Exec(QStringLiteral("update CLIENTE set ANOME = 'ANA DA OUTRA ESTACAO' where ACODCLIENTE = 1; commit;"));
    clientes.Edit();
    clientes.SetNome(QStringLiteral("ANA DESTA ESTACAO"));
    // The name in the table is no longer the one that was read, so the update is refused instead
    // of overwriting the other station's work, and the user sees the common message for a record
    // changed by someone else.
    EXPECT_THROW(Save(clientes), EAbort);
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Text, RecordChangedByAnotherUserMessage());
    EXPECT_EQ(Scalar(QStringLiteral("select anome from cliente where acodcliente = 1")).toString(),
              QStringLiteral("ANA DA OUTRA ESTACAO"));
}

}  // namespace
