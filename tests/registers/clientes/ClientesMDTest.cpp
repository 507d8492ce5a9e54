/*
 * Exercises the client module TClientesMD against a real database: its master record, its five
 * detail data sets, and the rules that link their fields. A test opens a client by key, or an
 * empty one for a new client, edits the data sets in memory and then saves or cancels. Results are
 * checked twice over, in the data sets and by SQL on the tables, so an error in memory cannot hide
 * one in storage. The expected ids, names and codes come from the rows and generator values that
 * SetUp writes, so a change there affects many tests. Dialogs raised during a save are recorded by
 * the seam member and read back from it.
 */
#include "tests/shell/users/ShellFixture.h"

#include "core/connection/SaveGuard.h"
#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "registers/clientes/dmClientesMD.h"

namespace {

// Places, postal codes and payment forms, and client 1 with one detail of every kind; its first
// attachment was written by a user who no longer exists.
class ClientesMDTest : public ShellFixture {
protected:
    // The base set-up runs first because the script needs a working connection. Country 1058
    // (BRASIL) and user 2 (FERNANDA) are expected by the tests but not inserted here, so they must
    // already be in the database.
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Some rows are deliberately incomplete: user 99 and payment form 09 have no matching
        // record. The generators are set above the ids typed by hand, so the first new client gets
        // 101 and new details get ids above 10, which lets a test tell new rows from seeded ones.
        Exec(QStringLiteral(R"(
            insert into REGIOES (AUF, ACODUF, ANOMEUF) values ('SP', '35', 'São Paulo');
            insert into REGIOES (AUF, ACODUF, ANOMEUF) values ('CE', '23', 'Ceará');
            insert into CIDADE (ID, CIDADE_COD_IBGE, CIDADE_DESCRICAO, UF_COD_IBGE) values (1, '3550308', 'SÃO PAULO', 35);
            insert into CIDADE (ID, CIDADE_COD_IBGE, CIDADE_DESCRICAO, UF_COD_IBGE) values (2, '3509502', 'CAMPINAS', 35);
            insert into CIDADE (ID, CIDADE_COD_IBGE, CIDADE_DESCRICAO, UF_COD_IBGE) values (3, '2304400', 'FORTALEZA', 23);
            insert into TIPOS_LOGRAD (ID, TIPO) values (10, 'AVENIDA');
            insert into BAIRRO (BAIRRO_ID, BAIRRO_DESCRICAO, CIDADE_COD_IBGE) values (1, 'BELA VISTA', '3550308');
            insert into CEPS (ACEP, ALOGRADOURO, AUF, BAIRRO_ID, CIDADE_ID, TIPO_ID) values ('01310100', 'PAULISTA', 'SP', 1, 1, 10);
            insert into PAISES (CODIGO, NOME) values ('1600', 'CHINA');
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS, LINATIVO) values ('00', 'DINHEIRO', 4, 'F');
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS, LINATIVO) values ('03', 'CARTAO CREDITO', 16, 'F');
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS, LINATIVO) values ('05', 'VALE RESTRITO', 6, 'F');
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS, LINATIVO) values ('06', 'CHEQUE VISTA', 4, 'T');
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS, LINATIVO) values ('07', 'BOLETO', 8, 'T');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO, TIPO_CADASTRO) values (1, '1', 'ANA', 'F', 'N');
            insert into CLIENTES_ENDERECOS (ID, CLIENTE_ID, TIPO, AENDERECO, ACIDADE, AUF, COD_PAIS)
              values (1, 1, 'C', 'RUA UM', 'FORTALEZA', 'CE', '1058');
            insert into CLIENTE_EMPREGADOR (ID, CLIENTE_ID, ARAZAOSOCIAL) values (1, 1, 'EMPRESA X');
            insert into CLIENTE_REF_COMERCIAIS (ID, CLIENTE_ID, NOME_EMPRESA) values (1, 1, 'LOJA Y');
            insert into CLIENTE_ANEXOS (ID, CLIENTE_ID, USUARIO_ID, DESCRICAO, NOME_ARQUIVO, DATA_HORA)
              values (1, 1, 99, 'RG', 'rg.pdf', '2024-01-01 10:00:00');
            insert into CLIENTE_ANEXOS (ID, CLIENTE_ID, USUARIO_ID, DESCRICAO, NOME_ARQUIVO, DATA_HORA)
              values (2, 1, 2, 'CPF', 'cpf.pdf', '2024-01-02 10:00:00');
            insert into CLIENTE_FORMAS_PGTO (ID, CLIENTE_ID, PGTO_ID) values (1, 1, '00');
            insert into CLIENTE_FORMAS_PGTO (ID, CLIENTE_ID, PGTO_ID) values (2, 1, '09');
            set generator CLIENTES_IDGEN to 100;
            set generator GEN_CLIENTES_ENDERECOS_ID to 10;
            set generator GEN_CLIENTE_EMPREGADOR_ID to 10;
            set generator GEN_CLIENTE_REF_COMERCIAIS_ID to 10;
            set generator GEN_CLIENTE_ANEXOS_ID to 10;
            set generator GEN_CLIENTE_FORMAS_PGTO_ID to 10;
            commit;
        )"));
        // The contents are binary and go in as a bound value, which the text script cannot do.
        // Only attachment 1 receives any; attachment 2 stays without.
        SetScalar(QStringLiteral("update CLIENTE_ANEXOS set CONTEUDO = :v where ID = 1"), QByteArray("conteudo do RG"));
        // The postal code tests expect results that come from the CEPS row above alone, so the
        // automatic lookup setting is switched off.
        GetLocalConfig().WriteBool(QStringLiteral("Miscelaneas.consultar_cep_auto"), false);
        Empresas().OpenAll();
    }

    // Saves through the guard on the connection's own transaction. An exception from the module
    // still reaches the caller, which the failing save test depends on.
    void Save(TClientesMD& clientes) { TSaveGuard::Run(*Connection().GetTransaction(), [&] { clientes.Save(); }); }

    // The table name is pasted into the SQL, since a parameter cannot stand for a table. It works
    // for the detail tables, which have cliente_id, but not for CLIENTE, whose key is acodcliente.
    int Count(const char* table, int cliente)
    {
        return Scalar(QStringLiteral("select count(*) from %1 where cliente_id = %2").arg(QLatin1String(table)).arg(cliente))
            .toInt();
    }

    // Assigns a typed value, so field validators and change handlers run, but not the parsing of
    // typed text; tests of typed input call SetText instead. The data set must already be in edit
    // or insert state.
    static void Set(TDataSet& dataSet, const char* column, const QVariant& value)
    {
        dataSet.FieldByName(QLatin1String(column)).SetValue(value);
    }
    // Gives the stored value, not the display text. A null field reads as an empty string here, so
    // tests that must tell the two apart ask IsNull.
    static QString Text(TDataSet& dataSet, const char* column)
    {
        return dataSet.FieldByName(QLatin1String(column)).AsString();
    }

    // A new client with two addresses, an employer, a reference, an attachment and the cash forms.
    void NewClient(TClientesMD& c, const QString& cargo = QStringLiteral("MECANICO"))
    {
        // A null key opens the module with no client, which gives Insert and the detail data sets
        // something to work on.
        c.OpenByKey(QVariant());
        c.Insert();
        c.SetNome(QStringLiteral("NOVO CLIENTE"));
        // The first address gets its street, city and state from the postal code; the second has
        // none and is filled by hand. The list type is spelled out because it cannot be deduced
        // from a string and nullptr together.
        for (const char* cep : std::initializer_list<const char*>{"01310100", nullptr}) {
            c.cdsEnderecos.Append();
            if (cep) {
                Set(c.cdsEnderecos, "ACEP", QString::fromLatin1(cep));
            } else {
                // The state must come before the city: changing AUF clears ACIDADE, and the
                // municipality code is looked up from the city within the state. In the reverse
                // order the city would be lost.
                Set(c.cdsEnderecos, "AUF", QStringLiteral("CE"));
                Set(c.cdsEnderecos, "ACIDADE", QStringLiteral("FORTALEZA"));
            }
            c.cdsEnderecos.Post();
        }
        c.cdsEmpregador.Append();
        Set(c.cdsEmpregador, "arazaosocial", QStringLiteral("PATRAO LTDA"));
        // The job title is a parameter so that a test can pass one too long for its column and
        // make just this detail fail.
        Set(c.cdsEmpregador, "cargo", cargo);
        c.cdsEmpregador.Post();
        c.cdsRefComerciais.Append();
        Set(c.cdsRefComerciais, "nome_empresa", QStringLiteral("LOJA Z"));
        Set(c.cdsRefComerciais, "limite_credito", 500.0);
        c.cdsRefComerciais.Post();
        c.cdsAnexos.Append();
        Set(c.cdsAnexos, "descricao", QStringLiteral("CNH"));
        Set(c.cdsAnexos, "nome_arquivo", QStringLiteral("cnh.jpg"));
        Set(c.cdsAnexos, "conteudo", QByteArray(3000, 'x'));
        c.cdsAnexos.Post();
        // Of the five forms on file this adds 00 and 03. Form 06 has the same flags as 00 but
        // LINATIVO 'T', so it is left out for its state; 05 is active and is left out for its
        // flags, 6.
        c.IncluirFormasPgtoAVista();
    }

    // Belongs to the fixture object, which the test framework builds anew for each test, so
    // messages from one test are not seen by another.
    TModalSeamScope seam;
};

TEST_F(ClientesMDTest, ANewClientIsWrittenWithEveryDetailInOneApply)
{
    TClientesMD c;
    NewClient(c);
    // The forms the list added show their description and state, as one chosen by hand does.
    QStringList formas;
    // Rows are read by index, and as display text: the stored 'F' of linativo appears as "Não".
    for (int row = 0; row < c.cdsFormasPgto.RecordCount(); ++row)
        formas << c.cdsFormasPgto.DisplayTextAt(row, c.cdsFormasPgto.FieldByName(QStringLiteral("descricao"))) + u'/'
                      + c.cdsFormasPgto.DisplayTextAt(row, c.cdsFormasPgto.FieldByName(QStringLiteral("linativo")));
    EXPECT_EQ(formas.join(u','), QStringLiteral("DINHEIRO/Não,CARTAO CREDITO/Não"));
    Save(c);

    // The generator stands at 100, so the next client is 101. The code must be readable from the
    // module right after the save, without reopening.
    EXPECT_EQ(c.GetCodigo().toInt(), 101);
    const std::pair<const char*, int> tabelas[] = {{"CLIENTES_ENDERECOS", 2}, {"CLIENTE_EMPREGADOR", 1},
                                                   {"CLIENTE_REF_COMERCIAIS", 1}, {"CLIENTE_ANEXOS", 1},
                                                   {"CLIENTE_FORMAS_PGTO", 2}};
    for (const auto& [tabela, total] : tabelas)
        EXPECT_EQ(Count(tabela, 101), total) << tabela;
    // The inner select is ordered so that the joined text has a fixed order. The coalesce is
    // needed because a null postal code would make the whole concatenation null and drop the
    // second address from the list. That address also shows that code 2304400 was derived from CE
    // and FORTALEZA.
    EXPECT_EQ(Scalar(QStringLiteral("select list(coalesce(acep, '-') || '/' || auf || '/' || acidade || '/' || cod_municipio, ' ') "
                                    "from (select * from clientes_enderecos where cliente_id = 101 order by id)"))
                  .toString(),
              QStringLiteral("01310100/SP/SÃO PAULO/3550308 -/CE/FORTALEZA/2304400"));
    EXPECT_EQ(Scalar(QStringLiteral("select list(pgto_id, ',') from (select pgto_id from cliente_formas_pgto "
                                    "where cliente_id = 101 order by pgto_id)")).toString(),
              QStringLiteral("00,03"));
    // All 3000 bytes must arrive, so the length is measured in bytes in the table itself.
    EXPECT_EQ(Scalar(QStringLiteral("select octet_length(conteudo) from cliente_anexos where cliente_id = 101")).toInt(), 3000);

    // The ids the database gave are in memory: a detail can be changed or deleted at once.
    for (TClientDataSet* d : {&c.cdsEnderecos, &c.cdsEmpregador, &c.cdsRefComerciais, &c.cdsAnexos, &c.cdsFormasPgto}) {
        d->First();
        // Seeded details have ids of 1 or 2 and the generators start at 10, so an id above 10 can
        // only be a newly generated one. A wrong id here would make the next update or delete miss
        // its row.
        EXPECT_GT(d->FieldByName(QStringLiteral("id")).AsInteger(), 10) << d->Name.toStdString();
        EXPECT_EQ(d->FieldByName(QStringLiteral("cliente_id")).AsInteger(), 101) << d->Name.toStdString();
    }
    c.cdsEnderecos.First();
    c.cdsEnderecos.Edit();
    Set(c.cdsEnderecos, "APONTO_REFERENCIA", QStringLiteral("ESQUINA"));
    c.cdsEnderecos.Post();
    c.cdsRefComerciais.Delete();
    // The second save must update the address and delete the reference by those ids. Two addresses
    // afterwards, not three, show that the edit did not become another insert.
    Save(c);
    EXPECT_EQ(Count("CLIENTES_ENDERECOS", 101), 2);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from clientes_enderecos where aponto_referencia = 'ESQUINA'")).toInt(), 1);
    EXPECT_EQ(Count("CLIENTE_REF_COMERCIAIS", 101), 0);
    EXPECT_EQ(c.cdsDados.ChangeCount(), 0);
}

// The employer is only one of several details, yet its failure must undo the client and the other
// details as well, since they share one transaction.
TEST_F(ClientesMDTest, AFailingDetailStoresNothingAndKeepsTheChanges)
{
    TClientesMD c;
    NewClient(c, QString(60, QLatin1Char('C')));  // longer than the column
    EXPECT_ANY_THROW(Save(c));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from cliente where acodcliente > 100")).toInt(), 0);
    // Client 1 keeps its seeded rows, so the check looks for details of any other client, whatever
    // id the failed save may have given out.
    for (const char* tabela : {"CLIENTES_ENDERECOS", "CLIENTE_EMPREGADOR", "CLIENTE_REF_COMERCIAIS", "CLIENTE_ANEXOS",
                               "CLIENTE_FORMAS_PGTO"})
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from %1 where cliente_id <> 1").arg(QLatin1String(tabela))).toInt(), 0)
            << tabela;
    // A fatal check, because back() on an empty list is undefined behaviour.
    ASSERT_FALSE(seam->Messages().empty());
    EXPECT_EQ(seam->Messages().back().Title, QStringLiteral("Erro aplicando alterações"));

    // Corrected, the same pending changes are saved.
    c.cdsEmpregador.Edit();
    Set(c.cdsEmpregador, "cargo", QStringLiteral("GERENTE"));
    c.cdsEmpregador.Post();
    Save(c);
    // The code is taken from the module and not assumed to be 101: generators are outside
    // transaction control, so a rolled back save does not give its number back.
    const int codigo = c.GetCodigo().toInt();
    EXPECT_EQ(Count("CLIENTES_ENDERECOS", codigo), 2);
    EXPECT_EQ(Count("CLIENTE_EMPREGADOR", codigo), 1);
    EXPECT_EQ(Count("CLIENTE_ANEXOS", codigo), 1);
}

// Each address shows its type's text and its country's name as the database names them, also for a
// country registered by another station after the module was made, a code not on file and none.
TEST_F(ClientesMDTest, AddressesShowTheirTypeTextAndCountryNameAsTheDatabaseNamesThem)
{
    TClientesMD c;
    // Rows 4 to 6 are the edge cases: a country code not on file, a null one and an empty one. A
    // null type and the unknown type 'x' both fall to "Outros".
    Exec(QStringLiteral(R"(
        insert into PAISES (CODIGO, NOME) values ('0132', 'ANGOLA');
        insert into CLIENTES_ENDERECOS (ID, CLIENTE_ID, TIPO, AENDERECO, COD_PAIS) values (2, 1, 'R', 'RUA DOIS', '1600');
        insert into CLIENTES_ENDERECOS (ID, CLIENTE_ID, TIPO, AENDERECO, COD_PAIS) values (3, 1, 'F', 'RUA TRES', '0132');
        insert into CLIENTES_ENDERECOS (ID, CLIENTE_ID, TIPO, AENDERECO, COD_PAIS) values (4, 1, 'O', 'RUA QUATRO', '9999');
        insert into CLIENTES_ENDERECOS (ID, CLIENTE_ID, TIPO, AENDERECO, COD_PAIS) values (5, 1, null, 'RUA CINCO', null);
        insert into CLIENTES_ENDERECOS (ID, CLIENTE_ID, TIPO, AENDERECO, COD_PAIS) values (6, 1, 'x', 'RUA SEIS', '');
        commit;
    )"));
    ASSERT_TRUE(c.OpenByKey(1));
    ASSERT_EQ(c.cdsEnderecos.RecordCount(), 6);
    // The references are taken once and stay valid while the cursor moves; they read whichever row
    // is current.
    const TField& tipo = c.cdsEnderecos.FieldByName(QStringLiteral("DESC_TIPO"));
    const TField& pais = c.cdsEnderecos.FieldByName(QStringLiteral("NOME_PAIS"));
    EXPECT_EQ(tipo.DataType, TFieldType::ftString);
    EXPECT_EQ(tipo.Size, 20);
    EXPECT_EQ(pais.DataType, TFieldType::ftString);
    EXPECT_EQ(pais.Size, 60);
    for (c.cdsEnderecos.First(); !c.cdsEnderecos.Eof(); c.cdsEnderecos.Next()) {
        const int id = c.cdsEnderecos.FieldByName(QStringLiteral("ID")).AsInteger();
        SCOPED_TRACE(id);
        // The expected text is worked out by the database for the same row, so the module's own
        // calculation is compared with SQL and not with a second copy of itself.
        const QVariant esperadoTipo = Scalar(QStringLiteral(
            "select cast(case tipo when 'R' then 'Residencial' when 'C' then 'Comercial' when 'F' then 'Faturamento' "
            "else 'Outros' end as varchar(20)) from clientes_enderecos where id = %1").arg(id));
        const QVariant esperadoPais = Scalar(QStringLiteral(
            "select p.nome from clientes_enderecos e left join paises p on (p.codigo = e.cod_pais) where e.id = %1")
                                                 .arg(id));
        EXPECT_EQ(tipo.AsString(), esperadoTipo.toString());
        // Null is compared separately because AsString gives an empty string for a null name,
        // which would hide a difference.
        EXPECT_EQ(pais.IsNull(), VarIsClear(esperadoPais));
        EXPECT_EQ(pais.AsString(), VarIsClear(esperadoPais) ? QString() : esperadoPais.toString());
    }
    // Fixed names for the first three rows guard against both sides of the comparison above being
    // empty together. The rows are expected in id order.
    c.cdsEnderecos.First();
    EXPECT_EQ(Text(c.cdsEnderecos, "NOME_PAIS"), QStringLiteral("BRASIL"));
    c.cdsEnderecos.Next();
    EXPECT_EQ(Text(c.cdsEnderecos, "NOME_PAIS"), QStringLiteral("CHINA"));
    c.cdsEnderecos.Next();
    EXPECT_EQ(Text(c.cdsEnderecos, "NOME_PAIS"), QStringLiteral("ANGOLA"));
    EXPECT_EQ(Text(c.cdsEnderecos, "DESC_TIPO"), QStringLiteral("Faturamento"));
}

TEST_F(ClientesMDTest, OpeningReadsNoAttachmentContentsAndKeepsThoseOfDeletedUsers)
{
    TClientesMD c;
    ASSERT_TRUE(c.OpenByKey(1));
    EXPECT_EQ(c.cdsEnderecos.RecordCount(), 1);
    EXPECT_EQ(Text(c.cdsEnderecos, "DESC_TIPO"), QStringLiteral("Comercial"));
    EXPECT_EQ(Text(c.cdsEnderecos, "NOME_PAIS"), QStringLiteral("BRASIL"));
    EXPECT_EQ(c.cdsEmpregador.RecordCount(), 1);
    EXPECT_EQ(c.cdsRefComerciais.RecordCount(), 1);
    // Payment form 09 is not on file: still listed, without description.
    ASSERT_EQ(c.cdsFormasPgto.RecordCount(), 2);
    // Last moves to the second seeded row, the one whose form has no record.
    c.cdsFormasPgto.Last();
    EXPECT_EQ(Text(c.cdsFormasPgto, "pgto_id"), QStringLiteral("09"));
    EXPECT_TRUE(c.cdsFormasPgto.FieldByName(QStringLiteral("descricao")).IsNull());

    ASSERT_EQ(c.cdsAnexos.RecordCount(), 2);
    c.cdsAnexos.First();
    EXPECT_EQ(Text(c.cdsAnexos, "descricao"), QStringLiteral("RG"));
    EXPECT_TRUE(c.cdsAnexos.FieldByName(QStringLiteral("anomeusuario")).IsNull());
    // The row does have contents in the table, but opening leaves the field null so that large
    // files are not loaded. GetConteudoAnexo then fetches them for the current attachment.
    EXPECT_TRUE(c.cdsAnexos.FieldByName(QStringLiteral("conteudo")).IsNull());
    EXPECT_EQ(c.GetConteudoAnexo(), QByteArray("conteudo do RG"));
    c.cdsAnexos.Next();
    EXPECT_EQ(Text(c.cdsAnexos, "anomeusuario"), QStringLiteral("FERNANDA"));

    // Changing an attachment's subject leaves its contents alone.
    c.cdsAnexos.First();
    c.cdsAnexos.Edit();
    Set(c.cdsAnexos, "descricao", QStringLiteral("RG NOVO"));
    c.cdsAnexos.Post();
    Save(c);
    // Read from the table, because the field is null after opening: a save that wrote that null
    // back would wipe the file. The cast turns the binary column into text for the comparison.
    EXPECT_EQ(Scalar(QStringLiteral("select cast(conteudo as varchar(50)) from cliente_anexos where id = 1")).toString(),
              QStringLiteral("conteudo do RG"));
}

TEST_F(ClientesMDTest, ANewAttachmentShowsItsUsersNameBeforeTheClientIsReopened)
{
    TClientesMD c;
    ASSERT_TRUE(c.OpenByKey(1));
    // A user on file, one who does not exist and none at all. The last two must leave the name
    // null, not keep the name found for the previous case.
    const struct {
        QVariant usuario;
        const char* nome;  // nullptr: no name
    } cases[] = {{2, "FERNANDA"}, {99, nullptr}, {VarNull(), nullptr}};
    for (const auto& c2 : cases) {
        SCOPED_TRACE(c2.usuario.toString().toStdString());
        c.cdsAnexos.Append();
        Set(c.cdsAnexos, "usuario_id", c2.usuario);
        if (c2.nome)
            EXPECT_EQ(Text(c.cdsAnexos, "anomeusuario"), QLatin1String(c2.nome));
        else
            EXPECT_TRUE(c.cdsAnexos.FieldByName(QStringLiteral("anomeusuario")).IsNull());
        // Dropping the trial row keeps it out of the later save, so the final count is the two
        // seeded attachments plus one.
        c.cdsAnexos.Cancel();
    }
    // Saved, the name is not written: the table has no such column.
    c.cdsAnexos.Append();
    Set(c.cdsAnexos, "usuario_id", 2);
    Set(c.cdsAnexos, "descricao", QStringLiteral("COMPROVANTE"));
    Set(c.cdsAnexos, "nome_arquivo", QStringLiteral("comprovante.pdf"));
    Set(c.cdsAnexos, "conteudo", QByteArray("pdf"));
    c.cdsAnexos.Post();
    EXPECT_EQ(Text(c.cdsAnexos, "anomeusuario"), QStringLiteral("FERNANDA"));
    Save(c);
    EXPECT_EQ(Count("cliente_anexos", 1), 3);
}

// Client 1 starts with at least one row in each of the five detail tables, so a zero count proves
// a removal and not just an empty table.
TEST_F(ClientesMDTest, DeletingAClientLeavesNoDetailRows)
{
    TClientesMD c;
    ASSERT_TRUE(c.OpenByKey(1));
    c.Delete();
    Save(c);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from cliente where acodcliente = 1")).toInt(), 0);
    for (const char* tabela : {"CLIENTES_ENDERECOS", "CLIENTE_EMPREGADOR", "CLIENTE_REF_COMERCIAIS", "CLIENTE_ANEXOS",
                               "CLIENTE_FORMAS_PGTO"})
        EXPECT_EQ(Count(tabela, 1), 0) << tabela;
}

// Covers an edit, a deletion and additions, since each has to be undone in its own way. The cash
// forms add only 03 here, because 00 is already listed, taking the list from two to three before
// Cancel.
TEST_F(ClientesMDTest, CancelDiscardsEveryDetailChange)
{
    TClientesMD c;
    ASSERT_TRUE(c.OpenByKey(1));
    c.cdsEnderecos.Edit();
    Set(c.cdsEnderecos, "AENDERECO", QStringLiteral("OUTRA RUA"));
    c.cdsEnderecos.Post();
    c.cdsRefComerciais.Delete();
    c.cdsAnexos.Append();
    Set(c.cdsAnexos, "descricao", QStringLiteral("NOVO"));
    c.cdsAnexos.Post();
    c.IncluirFormasPgtoAVista();
    EXPECT_TRUE(c.HasPendingChanges());
    c.Cancel();
    EXPECT_FALSE(c.HasPendingChanges());
    EXPECT_EQ(Text(c.cdsEnderecos, "AENDERECO"), QStringLiteral("RUA UM"));
    EXPECT_EQ(c.cdsRefComerciais.RecordCount(), 1);
    EXPECT_EQ(c.cdsAnexos.RecordCount(), 2);
    EXPECT_EQ(c.cdsFormasPgto.RecordCount(), 2);
    // Saving after Cancel must write nothing; a change left behind in a detail would show up in
    // the two queries below.
    Save(c);
    EXPECT_EQ(Scalar(QStringLiteral("select aendereco from clientes_enderecos where id = 1")).toString(), QStringLiteral("RUA UM"));
    EXPECT_EQ(Count("CLIENTE_ANEXOS", 1), 2);
}

TEST_F(ClientesMDTest, AddressFieldsFollowEachOther)
{
    // Each case sets one field and lists the whole address expected afterwards. A known postal
    // code fills everything, country included, and an unknown one empties everything. A new state
    // clears city and code but keeps the street. A city gets a code only if it lies in the current
    // state: CAMPINAS in SP gives 3509502, FORTALEZA in SP gives none. An unknown municipality
    // code is kept while state and city are cleared.
    const struct {
        const char* campo;
        const char* valor;  // nullptr: cleared
        const char* endereco;
        const char* uf;
        const char* cidade;
        const char* municipio;
        const char* pais;
    } casos[] = {
        {"ACEP", "01310100", "AVENIDA PAULISTA", "SP", "SÃO PAULO", "3550308", "1058"},
        {"ACEP", "99999999", "", "", "", "", ""},
        {"AUF", "CE", "RUA UM", "CE", "", "", "1600"},
        {"ACIDADE", "FORTALEZA", "RUA UM", "SP", "FORTALEZA", "", "1600"},
        {"ACIDADE", "CAMPINAS", "RUA UM", "SP", "CAMPINAS", "3509502", "1600"},
        {"ACIDADE", nullptr, "RUA UM", "SP", "", "", "1600"},
        {"COD_MUNICIPIO", "2304400", "RUA UM", "CE", "FORTALEZA", "2304400", "1600"},
        {"COD_MUNICIPIO", "1234567", "RUA UM", "", "", "1234567", "1600"},
        {"COD_MUNICIPIO", nullptr, "RUA UM", "", "", "", "1600"},
    };
    TClientesMD c;
    ASSERT_TRUE(c.OpenByKey(1));
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.campo) + " " + (k.valor ? k.valor : "null"));
        c.cdsEnderecos.Edit();
        // A known starting point: street, São Paulo, a foreign country code.
        Set(c.cdsEnderecos, "AENDERECO", QStringLiteral("RUA UM"));
        Set(c.cdsEnderecos, "COD_PAIS", QStringLiteral("1600"));
        // Setting the municipality code also fills state and city, which the next check confirms
        // before the case itself runs. It leaves the country at 1600.
        Set(c.cdsEnderecos, "COD_MUNICIPIO", QStringLiteral("3550308"));
        ASSERT_EQ(Text(c.cdsEnderecos, "AUF"), QStringLiteral("SP"));
        TField& field = c.cdsEnderecos.FieldByName(QLatin1String(k.campo));
        if (k.valor)
            field.SetAsString(QString::fromUtf8(k.valor));
        else
            field.Clear();
        EXPECT_EQ(Text(c.cdsEnderecos, "AENDERECO"), QString::fromUtf8(k.endereco));
        EXPECT_EQ(Text(c.cdsEnderecos, "AUF"), QString::fromUtf8(k.uf));
        EXPECT_EQ(Text(c.cdsEnderecos, "ACIDADE"), QString::fromUtf8(k.cidade));
        // Trimmed so that blanks padding the code columns do not matter.
        EXPECT_EQ(Text(c.cdsEnderecos, "COD_MUNICIPIO").trimmed(), QString::fromUtf8(k.municipio));
        EXPECT_EQ(Text(c.cdsEnderecos, "COD_PAIS").trimmed(), QString::fromUtf8(k.pais));
        // Returns the row to its stored values, so no case depends on the one before.
        c.cdsEnderecos.Cancel();
    }
}

TEST_F(ClientesMDTest, AnAddressOutsideItsStateOrCountryIsNotPosted)
{
    TClientesMD c;
    ASSERT_TRUE(c.OpenByKey(1));
    // SP with FORTALEZA can be typed, since the fields accept it one by one; the mismatch is
    // refused only at Post.
    c.cdsEnderecos.Edit();
    Set(c.cdsEnderecos, "AUF", QStringLiteral("SP"));
    Set(c.cdsEnderecos, "ACIDADE", QStringLiteral("FORTALEZA"));
    try {
        c.cdsEnderecos.Post();
        ADD_FAILURE() << "posted";
    } catch (const EValidationError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O município não corresponde a UF informada e/ou é inválido. Verifique e tente novamente."));
    }
    // A refused Post leaves the row in edit state with its values, so the user can correct it. The
    // steps below go on in the same edit without calling Edit again.
    EXPECT_EQ(c.cdsEnderecos.State(), TDataSetState::dsEdit);
    Set(c.cdsEnderecos, "ACIDADE", QStringLiteral("CAMPINAS"));
    // The city is now valid for SP, so the country is the only thing left that can stop the Post.
    Set(c.cdsEnderecos, "COD_PAIS", QStringLiteral("9999"));
    try {
        c.cdsEnderecos.Post();
        ADD_FAILURE() << "posted";
    } catch (const EValidationError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("País informado inválido. Verifique e tente novamente."));
    }
    Set(c.cdsEnderecos, "COD_PAIS", QStringLiteral("1600"));
    c.cdsEnderecos.Post();
    EXPECT_EQ(Text(c.cdsEnderecos, "NOME_PAIS"), QStringLiteral("CHINA"));
}

TEST_F(ClientesMDTest, CashPaymentFormsAreAddedOnceAndCodesAreTypedAsNumbers)
{
    TClientesMD c;
    ASSERT_TRUE(c.OpenByKey(1));
    c.IncluirFormasPgtoAVista();
    c.IncluirFormasPgtoAVista();
    QStringList codigos;
    for (c.cdsFormasPgto.First(); !c.cdsFormasPgto.Eof(); c.cdsFormasPgto.Next())
        codigos << Text(c.cdsFormasPgto, "pgto_id");
    // The first call adds 03 at the end, since 00 is already there; the second adds nothing. Form
    // 09 stays, although it has no record.
    EXPECT_EQ(codigos, (QStringList{"00", "09", "03"}));

    c.cdsFormasPgto.Append();
    TField& pgto = c.cdsFormasPgto.FieldByName(QStringLiteral("pgto_id"));
    // Typed text is padded to two digits, so "7" finds form 07. That form is inactive, yet it can
    // still be chosen by hand; only the automatic list leaves it out.
    pgto.SetText(QStringLiteral("7"));
    EXPECT_EQ(pgto.AsString(), QStringLiteral("07"));
    EXPECT_EQ(Text(c.cdsFormasPgto, "descricao"), QStringLiteral("BOLETO"));
    EXPECT_EQ(c.cdsFormasPgto.FieldByName(QStringLiteral("linativo")).DisplayText(), QStringLiteral("Sim"));
    // A number without a record is accepted, but the description of the previous form must go.
    pgto.SetText(QStringLiteral("42"));
    EXPECT_TRUE(c.cdsFormasPgto.FieldByName(QStringLiteral("descricao")).IsNull());
    EXPECT_THROW(pgto.SetText(QStringLiteral("x")), EConvertError);
    // Empty text must give null and not "00", which is a real form, DINHEIRO.
    pgto.SetText(QString());
    EXPECT_TRUE(pgto.IsNull());
    c.cdsFormasPgto.Cancel();
}

TEST_F(ClientesMDTest, DetailValidatorsRefuseBadValues)
{
    TClientesMD c;
    ASSERT_TRUE(c.OpenByKey(1));
    c.cdsRefComerciais.Edit();
    // The exception comes at the assignment, before any Post. Together with the accepted 0.0
    // below, -0.01 places the limit exactly at zero.
    EXPECT_ANY_THROW(Set(c.cdsRefComerciais, "limite_credito", -1.0));
    EXPECT_ANY_THROW(Set(c.cdsRefComerciais, "vr_maior_compra", -0.01));
    EXPECT_ANY_THROW(c.cdsRefComerciais.FieldByName(QStringLiteral("cliente_desde")).SetText(QStringLiteral("31/02/2020")));
    EXPECT_NO_THROW(Set(c.cdsRefComerciais, "limite_credito", 0.0));
    c.cdsRefComerciais.Cancel();
    c.cdsEmpregador.Edit();
    // Right length, wrong check digits: by the CNPJ rule the first twelve digits call for 81 at
    // the end, not 00.
    EXPECT_ANY_THROW(Set(c.cdsEmpregador, "acgc", QStringLiteral("11222333000100")));
    EXPECT_ANY_THROW(Set(c.cdsEmpregador, "aemail", QStringLiteral("sem arroba")));
    c.cdsEmpregador.Cancel();
    c.cdsDados.Edit();
    EXPECT_ANY_THROW(Set(c.cdsDados, "VENDEDOR_ID", 3));  // a broker, not a salesperson
    c.cdsDados.Cancel();
}

TEST_F(ClientesMDTest, AClientOpenedAgainKeepsItsLabelsFlagsAndFieldHandlers)
{
    TClientesMD c;
    // A client, an empty one for a new client, the client again: every open of the client shows
    // the same fields, labels, hidden and read-only columns and the same reactions.
    for (const QVariant& chave : {QVariant(1), QVariant(), QVariant(1), QVariant(1)}) {
        SCOPED_TRACE(chave.toString().toStdString());
        // A null key reports false because no client was found, though the data sets are open and
        // their fields can be inspected.
        EXPECT_EQ(c.OpenByKey(chave), !chave.isNull());
        EXPECT_EQ(c.cdsDados.FieldByName(QStringLiteral("ACODCLIENTE")).DisplayLabel, QStringLiteral("Código"));
        EXPECT_EQ(c.cdsDados.FieldByName(QStringLiteral("ACGC")).EditMask, QStringLiteral("99.999.999/9999-99;0;_"));
        EXPECT_FALSE(c.cdsDados.FieldByName(QStringLiteral("ANOME")).Required);
        EXPECT_EQ(c.cdsEnderecos.FieldByName(QStringLiteral("ID")).DisplayLabel, QStringLiteral("Código"));
        EXPECT_FALSE(c.cdsEnderecos.FieldByName(QStringLiteral("CLIENTE_ID")).Visible);
        // With no provider flags the field takes no part in the generated updates, which suits a
        // name looked up from another table.
        EXPECT_EQ(c.cdsEnderecos.FieldByName(QStringLiteral("NOME_PAIS")).ProviderFlags, 0);
        EXPECT_FALSE(c.cdsAnexos.FieldByName(QStringLiteral("usuario_id")).Visible);
        EXPECT_EQ(c.cdsFormasPgto.FieldByName(QStringLiteral("pgto_id")).DisplayLabel, QStringLiteral("Cód"));
        // An empty client has no address or payment row to edit, so only the field settings are
        // checked for it.
        if (chave.isNull())
            continue;
        EXPECT_EQ(Text(c.cdsEnderecos, "NOME_PAIS"), QStringLiteral("BRASIL"));
        // These edits fire the handlers on each reopened client. If opening lost them, the name,
        // the type text and the refusals below would stop following the assigned values.
        c.cdsEnderecos.Edit();
        Set(c.cdsEnderecos, "COD_PAIS", QStringLiteral("1600"));
        EXPECT_EQ(Text(c.cdsEnderecos, "NOME_PAIS"), QStringLiteral("CHINA"));
        Set(c.cdsEnderecos, "TIPO", QStringLiteral("F"));
        EXPECT_EQ(Text(c.cdsEnderecos, "DESC_TIPO"), QStringLiteral("Faturamento"));
        EXPECT_ANY_THROW(Set(c.cdsEnderecos, "NNUMERO", -5));
        c.cdsEnderecos.Cancel();
        c.cdsFormasPgto.Edit();
        c.cdsFormasPgto.FieldByName(QStringLiteral("pgto_id")).SetText(QStringLiteral("3"));
        EXPECT_EQ(Text(c.cdsFormasPgto, "descricao"), QStringLiteral("CARTAO CREDITO"));
        c.cdsFormasPgto.Cancel();
        c.cdsDados.Edit();
        EXPECT_ANY_THROW(Set(c.cdsDados, "VENDEDOR_ID", 3));  // a broker, not a salesperson
        EXPECT_ANY_THROW(Set(c.cdsDados, "ACEP", QStringLiteral("123")));
        c.cdsDados.Cancel();
        // Cancel ends the edit and CancelUpdates clears the change log, so the next open starts
        // without pending changes.
        c.cdsDados.CancelUpdates();
    }
    // The address edits were all cancelled, so the stored country must be back after the last
    // round.
    EXPECT_EQ(c.cdsEnderecos.FieldByName(QStringLiteral("COD_PAIS")).AsString().trimmed(), QStringLiteral("1058"));
}

}  // namespace
