/*
 * Exercises the supplier register, from opening rows with their contacts and supply classes to
 * saving and deleting them together. A save usually goes through Salvar, which wraps Save in
 * TSaveGuard on the shared transaction; a failure shows a message, raises EAbort and keeps the
 * changes in memory. Saving reaches further tables too: an account for each new supplier, a ledger
 * account in edition 4, the client a supplier came from, and the system log on deletion.
 * TModalSeamScope collects the messages so that the tests can count and compare them. The
 * reference-code cache is shared with the ledger accounts and is cleared in SetUp.
 */
#include "tests/shell/users/ShellFixture.h"

#include <functional>

#include "core/connection/SaveGuard.h"
#include "core/errors/Errors.h"
#include "platform/data/IBUpdateSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "registers/contascontabeis/dmContasContabeis.h"
#include "registers/fornecedores/dmFornecedores.h"

namespace {

// Company 1 has a supplier with three contacts and two supply classes, a representative, a
// manufacturer, a carrier with the supplier's CNPJ and no IE, a natural person and a supplier
// made from client 20; company 2 has one supplier. A chart of accounts with the suppliers'
// reference account.
class FornecedoresTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // In edition 4 a new supplier needs the reference account '2.1.01', and an id cached by
        // another test could hide what the rows below contain.
        TContasContabeis::ClearCICCCache();
        // The generators are set far apart, 41 for suppliers, 100 for contacts, 200 for classes
        // and 50 for ledger accounts, so a key tells which one it came from. Rows written by a
        // test can then be picked out by conditions such as id > 200, without touching the seeded
        // ones.
        Exec(QStringLiteral(R"(
            insert into CLASSES (ACODCLASSE, ACODEMPRESA, ADESCRICAO) values (1, '1', 'FREIOS');
            insert into CLASSES (ACODCLASSE, ACODEMPRESA, ADESCRICAO) values (2, '1', 'SUSPENSAO');
            insert into SUBCLASSES (ACODSUBCLASSE, ADESCRICAO) values (10, 'PASTILHAS');
            insert into CLIENTE (ACODCLIENTE, ANOME, AAPELIDO, ACODEMPRESA) values (20, 'OFICINA DO ZE', 'ZE', '1');
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, ATIPOCADASTRO, ATIPO, ACGC, ACGF, ACODEMPRESA,
                                    AFONE, ACELULAR, USUARIO_COTACAO, SENHA_COTACAO)
              values (1, 'AUTOPECAS NORTE', 'F', 'J', '11222333000181', '123456', '1', '8533334444', '85999990000',
                      'norte', 'segredo');
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, ATIPOCADASTRO, ATIPO, ACPF, ACODEMPRESA)
              values (2, 'REPRESENTACOES SUL', 'R', 'F', '98765432100', '1');
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, ATIPOCADASTRO, ATIPO, ACODEMPRESA)
              values (3, 'FABRICA DE FREIOS', 'B', 'J', '1');
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, ATIPOCADASTRO, ATIPO, ACGC, ACODEMPRESA)
              values (4, 'TRANSPORTES RAPIDOS', 'T', 'J', '11222333000181', '1');
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, ATIPOCADASTRO, ATIPO, ACPF, ARG, ACGF, AFONE, ACODEMPRESA)
              values (5, 'JOSE DA SILVA', 'F', 'F', '12345678909', 'RG55', '777', '8532320000', '1');
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, ATIPOCADASTRO, ATIPO, ACODEMPRESA)
              values (6, 'OUTRA LOJA PECAS', 'F', 'J', '2');
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL, AFANTASIA, ATIPOCADASTRO, ATIPO, CLIENTE_ID, ACODEMPRESA,
                                    REPRESENTANTE_ID)
              values (7, 'OFICINA DO ZE', 'ZE', 'F', 'J', 20, '1', 2);
            insert into FORNECEDORES_CONTATOS (ID, FORNECEDOR_ID, NOME) values (1, 1, 'ANA');
            insert into FORNECEDORES_CONTATOS (ID, FORNECEDOR_ID, NOME) values (2, 1, 'BETO');
            insert into FORNECEDORES_CONTATOS (ID, FORNECEDOR_ID, NOME) values (3, 1, 'CAIO');
            insert into FORNECEDORES_CLASSES (ID, FORNECEDOR_ID, CLASSE_ID) values (1, 1, 1);
            insert into FORNECEDORES_CLASSES (ID, FORNECEDOR_ID, CLASSE_ID, SUBCLASSE_ID) values (2, 1, 2, 10);
            set generator FORNECEDORES_IDGEN to 41;
            set generator GEN_FORNECEDORES_CONTATOS_ID to 100;
            set generator GEN_FORNECEDORES_CLASSES_ID to 200;
            insert into CONTAS_CONTABEIS (ROW_ID, CODIGO, NOME, TIPO, CLASSIFICACAO) values (4, '2', 'PASSIVO', 'C', 'S');
            insert into CONTAS_CONTABEIS (ROW_ID, CODIGO, NOME, TIPO, CLASSIFICACAO, CONTA_MAE_ID, CODIGO_CICC)
              values (5, '2.1', 'FORNECEDORES', 'C', 'S', 4, '2.1.01');
            set generator GEN_CONTAS_CTB_ID to 50;
            commit;
        )"));
        Connection().GetTransaction()->CommitRetaining();
    }

    // Writes the edition to TABPARAM and reloads the configuration. It commits the shared
    // transaction on the way, so work pending there is made permanent by calling it.
    void SetEdicao(int edicao)
    {
        Exec(QStringLiteral("update TABPARAM set COD_CLIENTE = %1; commit;").arg(edicao));
        Connection().GetTransaction()->CommitRetaining();
        Config().Load();
    }

    // Saves as a register form does: apply, commit retaining, or roll back retaining and raise.
    static void Salvar(TFornecedores& fornecedores)
    {
        TSaveGuard::Run(*Connection().GetTransaction(), [&] { fornecedores.Save(); });
    }

    // Moves the cursor through the result and leaves it at the end, so a test that needs the
    // current row opens it again afterwards.
    static QList<int> Codigos(TFornecedores& fornecedores)
    {
        QList<int> codigos;
        for (fornecedores.First(); !fornecedores.Eof(); fornecedores.Next())
            codigos << fornecedores.GetCodigo().toInt();
        return codigos;
    }

    // Reads by row number instead of moving the cursor, so the current detail row stays where it
    // was.
    static QStringList Valores(TDataSet& dataSet, const QString& campo)
    {
        QStringList valores;
        for (int row = 0; row < dataSet.RecordCount(); ++row)
            valores << dataSet.ValueAt(row, dataSet.FieldByName(campo)).toString();
        return valores;
    }

    // Assigns in the order given, one field at a time, so the hook of one field runs before the
    // next is set.
    static void Definir(TFornecedores& fornecedores, const std::vector<std::pair<const char*, QVariant>>& campos)
    {
        for (const auto& [campo, valor] : campos)
            fornecedores.FieldByName(QLatin1String(campo)).SetValue(valor);
    }
};

// Two different masks are at work. TiposCadastro, used by OpenByKey, has 1 for suppliers, 2 for
// representatives, 4 for manufacturers and 8 for carriers. The mask of OpenAll has 1 for persons
// and 2 for companies, then 4 for representatives, 8 for carriers, 16 for manufacturers and 32 for
// suppliers. A value made for one must not be passed to the other: 4 means manufacturers in the
// first and representatives in the second.
TEST_F(FornecedoresTest, OpenByKeyAndOpenAllFollowTheirBits)
{
    TFornecedores fornecedores;
    const struct {
        int tipos;
        int codigo;
        bool achado;
    } chaves[] = {
        {15, 1, true}, {-1, 4, true}, {15, 6, false},  // another company's
        {1, 1, true},  {1, 2, false}, {2, 2, true},   {4, 3, true}, {8, 4, true},
        {8, 1, false}, {5, 3, true},  {5, 4, false},  {16, 1, false},  // a mask of no kind finds nothing
    };
    for (const auto& c : chaves) {
        SCOPED_TRACE(QStringLiteral("tipos %1 codigo %2").arg(c.tipos).arg(c.codigo).toStdString());
        fornecedores.TiposCadastro = c.tipos;
        EXPECT_EQ(fornecedores.OpenByKey(c.codigo), c.achado);
    }
    // Restores the four kinds, so the null key below fails because it is null and not because of
    // the mask left by the last case.
    fornecedores.TiposCadastro = 15;
    EXPECT_FALSE(fornecedores.OpenByKey(VarNull()));
    EXPECT_TRUE(fornecedores.IsEmpty());

    // Bits of the same group widen the result and the two groups narrow each other. Mask 33 = 32 +
    // 1 asks for suppliers that are persons and finds only 5, while 36 = 32 + 4 takes suppliers or
    // representatives. A group without bits sets no condition, so 0 lists the same rows as 63.
    // Supplier 6 belongs to company 2 and is in none of the lists.
    const struct {
        int mask;
        QList<int> codigos;
    } listas[] = {
        {-1, {1, 2, 3, 4, 5, 7}}, {63, {1, 2, 3, 4, 5, 7}}, {0, {1, 2, 3, 4, 5, 7}},
        {36, {1, 2, 5, 7}},         // suppliers and representatives
        {2, {1, 3, 4, 7}},          // companies of every kind
        {1, {2, 5}},                // persons
        {33, {5}},                  // suppliers that are persons
        {24, {3, 4}},               // manufacturers and carriers
    };
    for (const auto& l : listas) {
        SCOPED_TRACE(l.mask);
        EXPECT_EQ(fornecedores.OpenAll(QStringLiteral("f.acodfornecedor"), l.mask), !l.codigos.isEmpty());
        EXPECT_EQ(Codigos(fornecedores), l.codigos);
    }
    ASSERT_TRUE(fornecedores.OpenAll(QStringLiteral("f.arazaosocial desc"), 8 | 2));
    EXPECT_EQ(fornecedores.GetNome(), QStringLiteral("TRANSPORTES RAPIDOS"));

    // Exists does not look at the company: 6 is found here although OpenByKey(6) was refused
    // above.
    EXPECT_TRUE(fornecedores.Exists(6));
    EXPECT_FALSE(fornecedores.Exists(99));
    EXPECT_TRUE(fornecedores.OpenByDocumento(QStringLiteral("12345678909")));
    EXPECT_EQ(fornecedores.GetCodigo().toInt(), 5);
    // One CNPJ may belong to rows of different kinds, here supplier 1 and carrier 4, so callers
    // must be ready for more than one row. The person above was found through the CPF by the same
    // call.
    EXPECT_TRUE(fornecedores.OpenByDocumento(QStringLiteral("11222333000181")));
    EXPECT_EQ(Codigos(fornecedores), (QList<int>{1, 4}));
    EXPECT_FALSE(fornecedores.OpenByDocumento(QStringLiteral("00000000000")));

    // Starts with a value so that the failing lookups can show that the name is emptied, not left
    // as it was.
    QString nome = QStringLiteral("x");
    EXPECT_TRUE(TFornecedores::GetNomeTransportadora(QStringLiteral("4"), nome));
    EXPECT_EQ(nome, QStringLiteral("TRANSPORTES RAPIDOS"));
    // Code 1 exists but is a supplier, not a carrier, so it counts as not found. Text that is no
    // number gives the same answer instead of an exception.
    EXPECT_FALSE(TFornecedores::GetNomeTransportadora(QStringLiteral("1"), nome));
    EXPECT_EQ(nome, QString());
    EXPECT_FALSE(TFornecedores::GetNomeTransportadora(QStringLiteral("abc"), nome));
}

// The row carries the representative's name and the details; the quotation-service login is not
// in it at all, and a saved change leaves it as it was.
TEST_F(FornecedoresTest, RowsComeWithTheirDetailsAndWithoutTheQuotationLogin)
{
    TModalSeamScope seam;
    TFornecedores fornecedores;
    // Supplier 7 has REPRESENTANTE_ID 2, whose name is read along with the row.
    ASSERT_TRUE(fornecedores.OpenByKey(7));
    EXPECT_EQ(fornecedores.FieldByName(QStringLiteral("nome_representante")).AsString(),
              QStringLiteral("REPRESENTACOES SUL"));
    ASSERT_TRUE(fornecedores.OpenByKey(1));
    // FindField returns null for a field that is not there, whereas this test could not use
    // FieldByName to ask about absence.
    EXPECT_EQ(fornecedores.GetDataSet().FindField(QStringLiteral("usuario_cotacao")), nullptr);
    EXPECT_EQ(fornecedores.GetDataSet().FindField(QStringLiteral("senha_cotacao")), nullptr);
    EXPECT_EQ(Valores(fornecedores.cdsContatos, QStringLiteral("nome")), (QStringList{"ANA", "BETO", "CAIO"}));
    EXPECT_EQ(Valores(fornecedores.cdsFornecimentos, QStringLiteral("desc_classe")), (QStringList{"FREIOS", "SUSPENSAO"}));
    // The first class row has no sub-class and still appears, with an empty description, so the
    // row is not lost when the sub-class is missing.
    EXPECT_EQ(Valores(fornecedores.cdsFornecimentos, QStringLiteral("desc_subclasse")), (QStringList{"", "PASTILHAS"}));
    EXPECT_EQ(fornecedores.FieldByName(QStringLiteral("acodfornecedor")).DisplayText(), QStringLiteral("00001"));

    fornecedores.Edit();
    fornecedores.SetFantasia(QStringLiteral("NORTE"));
    Salvar(fornecedores);
    // The three columns are concatenated, so a null in one would make the result null. The
    // comparison therefore fails if the save had cleared either login column.
    EXPECT_EQ(Scalar(QStringLiteral("select afantasia || usuario_cotacao || senha_cotacao from fornecedor "
                                    "where acodfornecedor = 1")).toString(),
              QStringLiteral("NORTEnortesegredo"));
    EXPECT_TRUE(seam->Messages().empty());
}

// Goes through the hooks in three stages: defaults of a new supplier, checks made when a field is
// set or the row is posted, and checks on the supply class rows. The errors come in two forms, an
// exception for a refused value and a message for a class that does not exist.
TEST_F(FornecedoresTest, NewRowsAndFieldHooks)
{
    TModalSeamScope seam;
    TFornecedores fornecedores;
    fornecedores.Append();
    const std::vector<std::pair<const char*, QVariant>> padroes = {
        {"atipo", "J"}, {"atipocadastro", "F"}, {"cod_pais", "1058"}, {"ind_ie", "9"}, {"prz_entrg", 1},
        {"nnumero", 0}, {"acodempresa", "1"}, {"nao_destac_ref_prod_nfe", "T"}, {"ncomissao_varejo", 0},
        {"ncomissao_atacado", 0}};
    for (const auto& [campo, valor] : padroes)
        EXPECT_EQ(fornecedores.FieldByName(QLatin1String(campo)).AsString(), valor.toString()) << campo;
    EXPECT_EQ(fornecedores.FieldByName(QStringLiteral("dcadastro")).AsDate(), QDate::currentDate());

    // Cases with '*' only require that an EValidationError is raised, whatever its text.
    // Representative 1 exists but is a supplier, so it is refused like an unknown one, while 2 is
    // accepted and null clears the field.
    const struct {
        const char* campo;
        QVariant valor;
        QString erro;  // empty: accepted
    } campos[] = {
        {"representante_id", 1, "Representante não cadastrado, verifique e tente novamente."},
        {"representante_id", 2, ""},
        {"representante_id", QVariant(), ""},
        {"aemail", "sem arroba", "*"},
        {"ncomissao_varejo", 120, "*"},
        {"acgf", "12a", "*"},
        {"afone", "(85)3333-4444", ""}, {"afone", "85 3333 4444", "*"},
    };
    for (const auto& c : campos) {
        SCOPED_TRACE(c.campo);
        try {
            fornecedores.FieldByName(QLatin1String(c.campo)).SetValue(c.valor);
            EXPECT_TRUE(c.erro.isEmpty());
        } catch (const EValidationError& e) {
            EXPECT_FALSE(c.erro.isEmpty()) << e.Message().toStdString();
            if (c.erro != QStringLiteral("*"))
                EXPECT_EQ(e.Message(), c.erro);
        }
    }
    // Emptying the country is accepted by the field itself; the check comes at Post, which is why
    // the assignment stands outside the try.
    fornecedores.FieldByName(QStringLiteral("cod_pais")).SetAsString(QString());
    try {
        fornecedores.GetDataSet().Post();
        ADD_FAILURE() << "posted without a country";
    } catch (const EValidationError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O Código do País é requerido"));
    }
    fornecedores.Cancel();

    // Supply classes: a class already in the list, an absent one, a known one.
    ASSERT_TRUE(fornecedores.OpenByKey(1));
    TClientDataSet& classes = fornecedores.cdsFornecimentos;
    classes.Append();
    // The number is provisional, counted on from the loaded rows 1 and 2, as the class generator
    // stands at 200. The final id is taken when the row is applied.
    EXPECT_EQ(classes.FieldByName(QStringLiteral("id")).AsInteger(), 3);
    EXPECT_EQ(classes.FieldByName(QStringLiteral("fornecedor_id")).AsInteger(), 1);
    try {
        // Class 2 is already held by the second row. The exception also leaves the field null, so
        // the refused value does not linger in the row.
        classes.FieldByName(QStringLiteral("classe_id")).SetAsInteger(2);
        ADD_FAILURE() << "a class twice";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Classe já cadastrada!"));
    }
    EXPECT_TRUE(classes.FieldByName(QStringLiteral("classe_id")).IsNull());
    // An unknown class is reported through a message and not an exception, so the call returns
    // normally with the field emptied. Code that sets this field must look at the field
    // afterwards.
    classes.FieldByName(QStringLiteral("classe_id")).SetAsInteger(99);
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Aviso"));
    EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Classe não cadastrada!"));
    EXPECT_TRUE(classes.FieldByName(QStringLiteral("classe_id")).IsNull());
    try {
        // Sub-class 10 is used by the second row, and this is refused even though the new row has
        // no class yet.
        classes.FieldByName(QStringLiteral("subclasse_id")).SetAsInteger(10);
        ADD_FAILURE() << "a sub-class twice";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Sub Classe já cadastrada!"));
    }
    classes.Cancel();
    // Changing the class of a row checks the other rows only.
    classes.First();
    classes.Edit();
    // Editing a detail row puts the supplier row in edit state as well, so a change made only in
    // the details still counts as a change of the supplier.
    EXPECT_EQ(fornecedores.GetDataSet().State(), TDataSetState::dsEdit);  // the supplier counts as changed
    classes.FieldByName(QStringLiteral("classe_id")).SetAsInteger(1);  // its own class
    EXPECT_EQ(classes.FieldByName(QStringLiteral("desc_classe")).AsString(), QStringLiteral("FREIOS"));
    EXPECT_THROW(classes.FieldByName(QStringLiteral("classe_id")).SetAsInteger(2), Exception);
    Exec(QStringLiteral("insert into CLASSES (ACODCLASSE, ADESCRICAO) values (3, 'ESCAPAMENTO'); commit;"));
    Connection().GetTransaction()->CommitRetaining();
    classes.FieldByName(QStringLiteral("classe_id")).SetAsInteger(3);
    EXPECT_EQ(classes.FieldByName(QStringLiteral("desc_classe")).AsString(), QStringLiteral("ESCAPAMENTO"));
}

// Each round saves two suppliers, first in edition 0 and then in edition 4, on the same database.
// The generator starts at 41, so the first round gets 42 and 43 and the second 44 and 45.
TEST_F(FornecedoresTest, ANewSupplierTakesItsKeysItsAccountAndInEditionFourItsLedgerAccount)
{
    for (int edicao : {0, 4}) {
        SCOPED_TRACE(edicao);
        SetEdicao(edicao);
        TModalSeamScope seam;
        TFornecedores fornecedores;
        // Two new suppliers applied together: each detail row gets its own supplier's code.
        fornecedores.OpenByKey(VarNull());
        // Appending to cdsDados keeps both suppliers in one set of changes, so one save has to
        // give two keys and hand each to the right detail rows. If the details took the last key
        // made, P1 would turn up under the second supplier.
        fornecedores.cdsDados.Append();
        fornecedores.SetNome(QStringLiteral("PRIMEIRO %1").arg(edicao));
        fornecedores.cdsContatos.Append();
        fornecedores.cdsContatos.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("P1"));
        fornecedores.cdsContatos.Post();
        fornecedores.cdsFornecimentos.Append();
        fornecedores.cdsFornecimentos.FieldByName(QStringLiteral("classe_id")).SetAsInteger(2);
        fornecedores.cdsFornecimentos.Post();
        fornecedores.cdsDados.Append();
        fornecedores.SetNome(QStringLiteral("SEGUNDO %1").arg(edicao));
        fornecedores.cdsContatos.Append();
        fornecedores.cdsContatos.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("S1"));
        fornecedores.cdsContatos.Post();
        Salvar(fornecedores);
        EXPECT_TRUE(seam->Messages().empty());

        const int primeiro = edicao == 0 ? 42 : 44;
        const int segundo = primeiro + 1;
        EXPECT_EQ(fornecedores.GetCodigo().toInt(), segundo);  // the row in memory has its key
        EXPECT_EQ(fornecedores.FieldByName(QStringLiteral("fornecedor_id")).AsInteger(), segundo);
        // Nothing is left to apply, so a second save would not insert the suppliers again.
        EXPECT_EQ(fornecedores.GetDataSet().ChangeCount(), 0);
        // The rows are sorted by id in the inner select, so that the joined text is 42:P1 43:S1 in
        // the first round.
        EXPECT_EQ(Scalar(QStringLiteral("select list(fornecedor_id || ':' || nome, ' ') from "
                                        "(select fornecedor_id, nome from fornecedores_contatos where fornecedor_id in (%1, %2) order by id)")
                                 .arg(primeiro).arg(segundo))
                      .toString(),
                  QStringLiteral("%1:P1 %2:S1").arg(primeiro).arg(segundo));
        // The condition id > 200 leaves out the seeded class rows and shows that the stored id
        // came from the generator, not from the provisional number given in memory.
        EXPECT_EQ(Scalar(QStringLiteral("select fornecedor_id || ':' || classe_id from fornecedores_classes "
                                        "where id > 200 and fornecedor_id = %1").arg(primeiro)).toString(),
                  QStringLiteral("%1:2").arg(primeiro));
        for (int codigo : {primeiro, segundo}) {
            // The account is named F/ with the supplier's code in at least four digits, F/0042 for
            // 42, while its number column has the plain code. Balance and limit start at zero and
            // the creation date is today.
            EXPECT_EQ(Scalar(QStringLiteral("select nome || '|' || numero || '|' || tipo || '|' || saldo || '|' || "
                                            "limite || '|' || datacriacao from contas where fornecedor_id = %1")
                                 .arg(codigo)).toString(),
                      QStringLiteral("F/%1|%2|C|0.00|0.00|%3")
                          .arg(codigo, 4, 10, QLatin1Char('0'))
                          .arg(codigo)
                          .arg(QDate::currentDate().toString(Qt::ISODate)));
            // The ledger account has its own pattern, F- with seven digits: F-0000044 for the
            // first supplier in edition 4. In edition 0 none may be made.
            EXPECT_EQ(Scalar(QStringLiteral("select count(*) from contas_contabeis where nome = 'F-%1'")
                                 .arg(codigo, 7, 10, QLatin1Char('0'))).toInt(),
                      edicao == 4 ? 1 : 0);
        }
    }
}

// The cases build on one another, because a saved one stays in the database for those after it.
// The second carrier is refused only because the carrier before it was saved with the same CNPJ
// and IE.
TEST_F(FornecedoresTest, DuplicateDocumentsAreRefusedWithinAKind)
{
    using Campos = std::vector<std::pair<const char*, QVariant>>;
    // A CNPJ clashes when kind and IE are the same too, and two missing IEs count as the same: a
    // new carrier without IE collides with carrier 4, which has none. A CPF is compared
    // differently for new and changed rows. The new supplier is refused for the CPF of
    // representative 2, another kind, but that representative may later change to the CPF of
    // supplier 5.
    const struct {
        const char* nome;
        int codigo;  // 0: a new row
        Campos campos;
        QString erro;  // empty: saved
    } cases[] = {
        {"new with a representative's CPF", 0, {{"atipo", "F"}, {"acpf", "98765432100"}},
         "Já existe um registro cadastrado com o mesmo CPF"},
        {"new carrier with a supplier's CNPJ and IE", 0,
         {{"atipocadastro", "T"}, {"acgc", "11222333000181"}, {"acgf", "123456"}}, ""},
        {"second carrier with them", 0, {{"atipocadastro", "T"}, {"acgc", "11222333000181"}, {"acgf", "123456"}},
         "Já existe um registro com o mesmo CNPJ e IE. Verifique e tente novamente"},
        {"new carrier with a carrier's CNPJ and no IE", 0, {{"atipocadastro", "T"}, {"acgc", "11222333000181"}},
         "Já existe um registro com o mesmo CNPJ e IE. Verifique e tente novamente"},
        {"new supplier with the CNPJ and another IE", 0, {{"acgc", "11222333000181"}, {"acgf", "999"}}, ""},
        {"changed supplier to another supplier's CPF", 7, {{"acpf", "12345678909"}},
         "Já existe um registro cadastrado com o mesmo CPF"},
        {"changed representative to a supplier's CPF", 2, {{"acpf", "12345678909"}}, ""},
        {"changed supplier to another supplier's CNPJ and IE", 7, {{"acgc", "11222333000181"}, {"acgf", "123456"}},
         "Já existe um registro com o mesmo CNPJ e IE. Verifique e tente novamente"},
        {"changed supplier to a supplier's CNPJ and another IE", 7, {{"acgc", "11222333000181"}, {"acgf", "1"}}, ""},
        {"a person's IE cleared", 5, {{"acgf", QVariant()}}, ""},
        {"a supplier keeps its own CPF", 5, {{"arg", "RG56"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        TModalSeamScope seam;
        TFornecedores fornecedores;
        if (c.codigo == 0) {
            fornecedores.Append();
            // The case name becomes the supplier's name, cut to 55 characters.
            fornecedores.SetNome(QString::fromUtf8(c.nome).left(55));
        } else {
            ASSERT_TRUE(fornecedores.OpenByKey(c.codigo));
            fornecedores.Edit();
        }
        Definir(fornecedores, c.campos);
        // Counted before the save because earlier cases have added rows, so no fixed number would
        // do.
        const int antes = Scalar(QStringLiteral("select count(*) from fornecedor")).toInt();
        const int contas = Scalar(QStringLiteral("select count(*) from contas")).toInt();
        if (c.erro.isEmpty()) {
            EXPECT_NO_THROW(Salvar(fornecedores));
            EXPECT_TRUE(seam->Messages().empty());
            continue;
        }
        // The user has been told through the message by the time EAbort arrives, so a caller
        // should not report it a second time.
        EXPECT_THROW(Salvar(fornecedores), EAbort);
        ASSERT_EQ(seam->Messages().size(), 1u);
        EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Erro aplicando alterações"));
        EXPECT_EQ(seam->Messages()[0].Text, c.erro);
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from fornecedor")).toInt(), antes);
        // The account that goes with a new supplier must not remain when the supplier itself is
        // refused.
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from contas")).toInt(), contas);
        EXPECT_GT(fornecedores.GetDataSet().ChangeCount(), 0);  // still there to correct
    }
    // The cleared IE reached the table as null and not as an empty string.
    EXPECT_TRUE(Scalar(QStringLiteral("select acgf from fornecedor where acodfornecedor = 5")).isNull());
}

// Supplier 7 was made from client 20, and CLIENTE_ID links the two. Saving the supplier also
// writes the columns both tables have, under the client's names: ARAZAOSOCIAL goes to ANOME and
// AFANTASIA to AAPELIDO.
TEST_F(FornecedoresTest, AChangeReachesTheClientTheSupplierCameFrom)
{
    TFornecedores fornecedores;
    ASSERT_TRUE(fornecedores.OpenByKey(7));
    fornecedores.Edit();
    fornecedores.SetFantasia(QStringLiteral("ZE DAS PECAS"));
    Salvar(fornecedores);
    // Only the trade name was changed, and the client's name stays as it was.
    EXPECT_EQ(Scalar(QStringLiteral("select anome || '|' || aapelido from cliente where acodcliente = 20")).toString(),
              QStringLiteral("OFICINA DO ZE|ZE DAS PECAS"));

    // The second edit works on the row still open from the first save, without opening it again.
    // The trade name saved before must survive the new change.
    fornecedores.Edit();
    Definir(fornecedores, {{"arazaosocial", "ZE AUTO PECAS"}, {"acidade", "FORTALEZA"}, {"acgf", "4455"},
                           {"observacoes", "so cobra a vista"}});
    Salvar(fornecedores);
    EXPECT_EQ(Scalar(QStringLiteral("select anome || '|' || aapelido || '|' || acidade || '|' || acgf "
                                    "from cliente where acodcliente = 20")).toString(),
              QStringLiteral("ZE AUTO PECAS|ZE DAS PECAS|FORTALEZA|4455"));
}

// The log line depends on the kind of person: a company is logged with CNPJ and IE, a natural
// person with CPF and RG. Three phone places are written whether filled or not, so supplier 5,
// with one phone, leaves two empty ones between the slashes.
TEST_F(FornecedoresTest, DeletingASupplierTakesItsDetailsAndIsLogged)
{
    TFornecedores fornecedores;
    const struct {
        int codigo;
        int contatos;
        int classes;
        QString texto;
    } cases[] = {
        {1, 3, 2, "Fornecedor Excluído: 00001-AUTOPECAS NORTE CNPJ: 11222333000181 IE: 123456 "
                  "Fone: 8533334444 / 85999990000 / "},
        {5, 0, 0, "Fornecedor Excluído: 00005-JOSE DA SILVA CPF: 12345678909 RG: RG55 Fone: 8532320000 /  / "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codigo);
        ASSERT_TRUE(fornecedores.OpenByKey(c.codigo));
        // Makes sure the details were there before the delete; with no rows loaded, the zero
        // counts afterwards would prove nothing.
        EXPECT_EQ(fornecedores.cdsContatos.RecordCount(), c.contatos);
        EXPECT_EQ(fornecedores.cdsFornecimentos.RecordCount(), c.classes);
        fornecedores.Delete();
        // The details are gone from memory as soon as the supplier is deleted; Salvar then takes
        // the deletion to the tables.
        EXPECT_TRUE(fornecedores.cdsContatos.IsEmpty());
        Salvar(fornecedores);
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from fornecedor where acodfornecedor = %1").arg(c.codigo)).toInt(), 0);
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from fornecedores_contatos where fornecedor_id = %1")
                             .arg(c.codigo)).toInt(), 0);
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from fornecedores_classes where fornecedor_id = %1")
                             .arg(c.codigo)).toInt(), 0);
        // The newest log row is read by descending id, since the first case has already written
        // one.
        EXPECT_EQ(Scalar(QStringLiteral("select tipo || '|' || observacoes from log_sys order by id desc rows 1")).toString(),
                  QStringLiteral("03|") + c.texto);
    }
}

// A detail row the database refuses, or a hook that fails, leaves the tables, the caller's own
// uncommitted work and the rows in memory as they were; correcting the row then saves it.
TEST_F(FornecedoresTest, AFailingDetailOrHookLeavesEverythingAsItWas)
{
    // Each case pairs a way to make the save fail with the correction that lets the same object be
    // saved. The first breaks a detail row. The second breaks what is needed for the ledger
    // account, and clears the cache because a remembered id would let the save succeed.
    const struct {
        const char* nome;
        std::function<void(TFornecedores&)> falha;
        std::function<void(TFornecedores&)> corrige;
    } cases[] = {
        {"a contact too long for its column",
         [](TFornecedores& f) {
             f.cdsContatos.Append();
             f.cdsContatos.FieldByName(QStringLiteral("nome")).SetAsString(QString(40, QLatin1Char('N')));
             f.cdsContatos.Post();
         },
         [](TFornecedores& f) {
             f.cdsContatos.Edit();
             f.cdsContatos.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("NINA"));
             f.cdsContatos.Post();
         }},
        {"no reference account for the ledger account",
         [this](TFornecedores&) {
             Exec(QStringLiteral("update contas_contabeis set codigo_cicc = null; commit;"));
             TContasContabeis::ClearCICCCache();
             SetEdicao(4);
         },
         [this](TFornecedores&) {
             Exec(QStringLiteral("update contas_contabeis set codigo_cicc = '2.1.01' where row_id = 5; commit;"));
             TContasContabeis::ClearCICCCache();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        TModalSeamScope seam;
        TFornecedores fornecedores;
        fornecedores.Append();
        fornecedores.SetNome(QStringLiteral("NOVO"));
        // A valid class row goes along with the failing part, so the checks also show that a good
        // detail does not stay behind.
        fornecedores.cdsFornecimentos.Append();
        fornecedores.cdsFornecimentos.FieldByName(QStringLiteral("classe_id")).SetAsInteger(1);
        fornecedores.cdsFornecimentos.Post();
        c.falha(fornecedores);
        // Taken after falha, which in the first case adds a change of its own.
        const int mudancas = fornecedores.GetDataSet().ChangeCount();

        TIBTransaction* compartilhada = Connection().GetTransaction();
        // This update stays uncommitted on the transaction that Save uses. It comes after falha
        // because SetEdicao commits that transaction, and the update would no longer be pending.
        TIBSQL propria(Connection().GetDatabase(), compartilhada);  // the caller's own pending work
        propria.SetSQL(QStringLiteral("update cliente set aapelido = 'PENDENTE' where acodcliente = 20"));
        propria.ExecQuery();
        // Calls Save directly and not Salvar, whose guard would roll back the whole shared
        // transaction and the caller's update with it. Save on its own must undo only what it did.
        EXPECT_THROW(fornecedores.Save(), EAbort);
        ASSERT_EQ(seam->Messages().size(), 1u);
        EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Erro aplicando alterações"));
        EXPECT_TRUE(compartilhada->InTransaction());
        // The counts are read through the shared transaction itself, so rows written but not
        // committed would show up. Each must be 0 except the last, where the caller's update still
        // has to be seen.
        for (const char* tabela : {"fornecedor where arazaosocial = 'NOVO'", "contas where nome like 'F/%'",
                                   "fornecedores_classes where id > 200", "fornecedores_contatos where id > 100",
                                   "contas_contabeis where nome like 'F-%'", "cliente where aapelido = 'PENDENTE'"}) {
            TIBSQL conta(Connection().GetDatabase(), compartilhada);
            conta.SetSQL(QStringLiteral("select count(*) from ") + QLatin1String(tabela));
            conta.ExecQuery();
            EXPECT_EQ(conta.Fields()[0].AsInteger(), QLatin1String(tabela).startsWith(QLatin1String("cliente")) ? 1 : 0)
                << tabela;
        }
        EXPECT_EQ(fornecedores.GetDataSet().ChangeCount(), mudancas);
        EXPECT_TRUE(fornecedores.GetCodigo().isNull());  // the generator's key did not stay
        // The class row is back to its provisional number 1, so neither a generated id nor the
        // supplier's key stays in memory from the failed attempt.
        EXPECT_EQ(fornecedores.cdsFornecimentos.FieldByName(QStringLiteral("id")).AsInteger(), 1);

        c.corrige(fornecedores);
        // This time the guard commits, which makes the corrected supplier and the caller's pending
        // update permanent together.
        Salvar(fornecedores);
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from fornecedores_classes where fornecedor_id = %1")
                             .arg(fornecedores.GetCodigo().toInt())).toInt(), 1);
        EXPECT_EQ(Scalar(QStringLiteral("select aapelido from cliente where acodcliente = 20")).toString(),
                  QStringLiteral("PENDENTE"));
        // Puts the tables back for the next case, whose counts expect no supplier NOVO and no
        // account rows. The generators run on, which does no harm since the checks use lower
        // bounds and not exact keys.
        Exec(QStringLiteral("update cliente set aapelido = 'ZE'; delete from fornecedores_classes where id > 200; "
                            "delete from fornecedores_contatos where id > 100; delete from contas; "
                            "delete from contas_contabeis where row_id > 50; "
                            "delete from fornecedor where arazaosocial = 'NOVO'; commit;"));
    }
}

// Another station changed the supplier's name between this station's open and its save.
TEST_F(FornecedoresTest, ALostUpdateIsRefused)
{
    TModalSeamScope seam;
    TFornecedores fornecedores;
    ASSERT_TRUE(fornecedores.OpenByKey(1));
    // The name changes in the database after the row was read. Edit comes later still, yet the
    // save is refused, so the comparison is with the values read by OpenByKey and Edit does not
    // refresh them.
    Exec(QStringLiteral("update fornecedor set arazaosocial = 'NORTE DA OUTRA ESTACAO' where acodfornecedor = 1; commit;"));
    fornecedores.Edit();
    fornecedores.SetNome(QStringLiteral("NORTE DESTA ESTACAO"));
    EXPECT_THROW(Salvar(fornecedores), EAbort);
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Text, RecordChangedByAnotherUserMessage());
    // The other station's name stays in the table; the refused save has not overwritten it.
    EXPECT_EQ(Scalar(QStringLiteral("select arazaosocial from fornecedor where acodfornecedor = 1")).toString(),
              QStringLiteral("NORTE DA OUTRA ESTACAO"));

    // A change of another column of the row is no conflict.
    ASSERT_TRUE(fornecedores.OpenByKey(1));
    Exec(QStringLiteral("update fornecedor set afone = '8530001111' where acodfornecedor = 1; commit;"));
    fornecedores.Edit();
    fornecedores.SetFantasia(QStringLiteral("NORTE"));
    Salvar(fornecedores);
    // Both changes are there: the save neither checked the phone nor wrote back the old one it had
    // read.
    EXPECT_EQ(Scalar(QStringLiteral("select afantasia || afone from fornecedor where acodfornecedor = 1")).toString(),
              QStringLiteral("NORTE8530001111"));
}

}  // namespace
