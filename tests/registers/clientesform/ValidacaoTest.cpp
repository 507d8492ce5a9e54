/*
 * Checks the validation of a client row by its outcome: accepted, stopped or refused with an
 * exception. The main test is a table in which a case starts from a valid client, spoils or adds
 * something, queues the answers to the expected questions and then runs ValidarDados. The modal
 * seam stands in for the user: it hands out the queued answers and records the boxes shown, and
 * the test compares both with the table. Two smaller tests cover the user's rights with the
 * trimming of the name, and the look-up of postal codes through CheckCEPCadastrado.
 */
#include <functional>

#include "core/errors/Errors.h"
#include "registers/clientesform/ValidacaoCliente.h"
#include "tests/registers/clientesform/ClientesFormFixture.h"
#include "tests/registers/clientesform/MemDataSet.h"

namespace {

using ValidacaoTest = ClientesFormFixture;

// Passa is a true result and Para a false one, while Erro is an EValidationError thrown. They are
// kept apart because the caller sees a refusal in two different ways.
enum class Fim { Passa, Para, Erro };

// One row of the table. prepara runs on top of the valid client, so it states just the difference.
// respostas must match the questions asked, in order. An empty texto on a row that is not Erro
// demands that no box appears, and caption is not compared when an error is expected.
struct Caso {
    const char* nome;
    std::function<void(TDataSet& cliente, TMemDataSet& enderecos, TValidacaoCliente& v)> prepara;
    std::vector<QMessageBox::StandardButton> respostas;
    Fim fim;
    QString texto;    // the error raised, or the last box shown
    QString caption;  // of the last box, when one is expected
};

// The row must already be open for writing, which the tests do with Append. Field names go through
// QLatin1String, so they have to stay within Latin-1.
void Set(TDataSet& ds, const char* campo, const QVariant& valor)
{
    ds.FieldByName(QLatin1String(campo)).SetValue(valor);
}

// A "Normal" person of São Paulo with a valid CPF, address 1 complete, no address 2.
void ClienteValido(TDataSet& c)
{
    // The check digits of this CPF hold: the weighted sum for the first is 295, which leaves 9
    // modulo 11 and gives 2, and the sum for the second is 347, which leaves 6 and gives 5. The
    // "wrong CPF" case changes the final 5 to 4, so it fails on the last digit alone.
    Set(c, "ANOME", QStringLiteral("JOÃO DA SILVA"));
    Set(c, "ATIPO", QStringLiteral("F"));
    Set(c, "ACPF", QStringLiteral("529.982.247-25"));
    Set(c, "TIPO_CADASTRO", QStringLiteral("N"));
    Set(c, "AENDERECO", QStringLiteral("AV PAULISTA"));
    Set(c, "NNUMERO", 100);
    Set(c, "ABAIRRO", QStringLiteral("BELA VISTA"));
    Set(c, "AUF", QStringLiteral("SP"));
    // Postal code, city and municipality code must all agree with SP, because the cases below
    // change one of them at a time and expect the message for that one.
    Set(c, "ACEP", QStringLiteral("01310100"));
    Set(c, "ACIDADE", QStringLiteral("SÃO PAULO"));
    Set(c, "COD_MUNICIPIO", QStringLiteral("3550308"));
    Set(c, "COD_PAIS", QStringLiteral("1058"));
}

// Adds a further address that is valid unless the arguments spoil it. principal takes "T" for the
// default address and "F" for the others, and a QVariant() as numero leaves the number null, which
// is not the same as 0.
void Endereco(TMemDataSet& e, const QString& local, const QString& principal, QVariant numero = 10,
              const QString& cidade = QStringLiteral("SÃO PAULO"))
{
    e.AddRow({{QStringLiteral("TIPO"), QStringLiteral("R")},
              {QStringLiteral("DESC_TIPO"), QStringLiteral("Residencial")},
              {QStringLiteral("DESCRICAO"), local},
              {QStringLiteral("PRINCIPAL"), principal},
              {QStringLiteral("AUF"), QStringLiteral("SP")},
              {QStringLiteral("ACEP"), QStringLiteral("01310100")},
              {QStringLiteral("NNUMERO"), numero},
              {QStringLiteral("ACIDADE"), cidade},
              {QStringLiteral("COD_MUNICIPIO"), QStringLiteral("3550308")},
              {QStringLiteral("COD_PAIS"), QStringLiteral("1058")}});
}

const auto Y = QMessageBox::Yes;
const auto N = QMessageBox::No;

TEST_F(ValidacaoTest, ChecksBeforeSavingAClient)
{
    const QString semCPF = QStringLiteral("CPF não informado. Deseja continuar mesmo assim?");
    const QString ieInvalida = QStringLiteral("A IE informada parece inválida. Por favor, antes de continuar, verifique "
                                              "no site do SINTEGRA se está correta. Deseja continuar assim mesmo?");
    const QString cepErrado = QStringLiteral("CEP inválido ou incompativel com a UF informada. Digite-o corretamente.");
    const QString cadastro = QStringLiteral("Cadastro de clientes");
    // Replaces the look-up of rights with one that refuses whatever code is asked, so a case that
    // still passes shows that no right was needed.
    auto semDireito = [](TValidacaoCliente& v) { v.SetTemDireito([](const QString&) { return false; }); };
    // Grants exactly one code. The inner lambdas copy codigo because they outlive this call: the
    // validator keeps using the look-up after prepara has returned. With CAD_CLI_S_CPF granted, a
    // company without CNPJ is still refused, which proves that the two rights are separate.
    auto comDireito = [](const QString& codigo) {
        return [codigo](TValidacaoCliente& v) { v.SetTemDireito([codigo](const QString& c) { return c == codigo; }); };
    };

    // The rows with [&] hold references to semDireito and comDireito, so the table must not
    // outlive this function. Several rows come in pairs that fix a boundary: "  AB  " has six
    // characters but two after trimming, "...-" counts as no CPF, a local name of 3 letters stops
    // where 4 pass, and the IE ending in 5 is asked about where the one ending in 4 is not. The
    // postal code 20040002 with SP is an error for type N but a question for type C.
    const Caso casos[] = {
        {"valid person", [](TDataSet&, TMemDataSet&, TValidacaoCliente&) {}, {}, Fim::Passa, {}, {}},
        {"short name", [](TDataSet& c, TMemDataSet&, TValidacaoCliente&) { Set(c, "ANOME", QStringLiteral("  AB  ")); },
         {}, Fim::Erro, QStringLiteral("Informe a Razão Social do cliente corretamente."), {}},
        {"person without CPF, no right",
         [&](TDataSet& c, TMemDataSet&, TValidacaoCliente& v) { Set(c, "ACPF", QString()); semDireito(v); },
         {}, Fim::Erro, QStringLiteral("Você não tem permissão para cadastrar um cliente s/ CPF."), {}},
        {"person without CPF, right, Yes",
         [&](TDataSet& c, TMemDataSet&, TValidacaoCliente& v) { Set(c, "ACPF", QStringLiteral("...-")); comDireito(QStringLiteral("CAD_CLI_S_CPF"))(v); },
         {Y}, Fim::Passa, semCPF, QStringLiteral("Validar Dados")},
        {"person without CPF, right, No",
         [&](TDataSet& c, TMemDataSet&, TValidacaoCliente& v) { Set(c, "ACPF", QString()); comDireito(QStringLiteral("CAD_CLI_S_CPF"))(v); },
         {N}, Fim::Para, semCPF, QStringLiteral("Validar Dados")},
        {"company without CNPJ, only the CPF right",
         [&](TDataSet& c, TMemDataSet&, TValidacaoCliente& v) { Set(c, "ATIPO", QStringLiteral("J")); comDireito(QStringLiteral("CAD_CLI_S_CPF"))(v); },
         {}, Fim::Erro, QStringLiteral("Você não tem permissão para cadastrar um cliente s/ CNPJ."), {}},
        {"company without CNPJ, right",
         [&](TDataSet& c, TMemDataSet&, TValidacaoCliente& v) { Set(c, "ATIPO", QStringLiteral("J")); comDireito(QStringLiteral("CAD_CLI_S_CNPJ"))(v); },
         {Y}, Fim::Passa, QStringLiteral("CNPJ não informado. Deseja continuar mesmo assim?"), QStringLiteral("Validar Dados")},
        {"wrong CPF", [](TDataSet& c, TMemDataSet&, TValidacaoCliente&) { Set(c, "ACPF", QStringLiteral("52998224724")); },
         {}, Fim::Erro, QStringLiteral("CPF inválido"), {}},
        {"wrong CNPJ",
         [](TDataSet& c, TMemDataSet&, TValidacaoCliente&) { Set(c, "ATIPO", QStringLiteral("J")); Set(c, "ACGC", QStringLiteral("11222333000180")); },
         {}, Fim::Erro, QStringLiteral("CNPJ inválido"), {}},
        {"agreement without CPF",
         [&](TDataSet& c, TMemDataSet&, TValidacaoCliente& v) { Set(c, "TIPO_CADASTRO", QStringLiteral("C")); Set(c, "ACPF", QString()); semDireito(v); },
         {}, Fim::Passa, {}, {}},
        {"abroad (EX) without CPF nor checks",
         [&](TDataSet& c, TMemDataSet&, TValidacaoCliente& v) {
             // State EX lifts the need for a CPF: the right is refused here and the client still
             // passes without a box. 12345678 is the postal code that goes with EX, as the postal
             // code test below also shows.
             Set(c, "ACPF", QString()); Set(c, "AUF", QStringLiteral("EX")); Set(c, "ACEP", QStringLiteral("12345678"));
             Set(c, "ACIDADE", QStringLiteral("EXTERIOR")); Set(c, "COD_MUNICIPIO", QStringLiteral("9999999")); semDireito(v); },
         {}, Fim::Passa, {}, {}},
        {"invalid IE asked, No",
         [](TDataSet& c, TMemDataSet&, TValidacaoCliente& v) { Set(c, "ACGF", QStringLiteral("110042490115")); v.SetValidarIE(true); v.SetCodUsuario(5); },
         {N}, Fim::Para, ieInvalida, QStringLiteral("Validação dos dados")},
        {"invalid IE asked, Yes",
         [](TDataSet& c, TMemDataSet&, TValidacaoCliente& v) { Set(c, "ACGF", QStringLiteral("110042490115")); v.SetValidarIE(true); v.SetCodUsuario(5); },
         {Y}, Fim::Passa, ieInvalida, QStringLiteral("Validação dos dados")},
        {"valid IE not asked",
         [](TDataSet& c, TMemDataSet&, TValidacaoCliente& v) { Set(c, "ACGF", QStringLiteral("110042490114")); v.SetValidarIE(true); v.SetCodUsuario(5); },
         {}, Fim::Passa, {}, {}},
        {"invalid IE never asked of user 0",
         [](TDataSet& c, TMemDataSet&, TValidacaoCliente& v) { Set(c, "ACGF", QStringLiteral("110042490115")); v.SetValidarIE(true); v.SetCodUsuario(0); },
         {}, Fim::Passa, {}, {}},
        {"invalid IE with the setting off",
         [](TDataSet& c, TMemDataSet&, TValidacaoCliente& v) { Set(c, "ACGF", QStringLiteral("110042490115")); v.SetValidarIE(false); v.SetCodUsuario(5); },
         {}, Fim::Passa, {}, {}},
        {"IE without state",
         [](TDataSet& c, TMemDataSet&, TValidacaoCliente& v) {
             // The number is the one that passes in "valid IE not asked", so the question can come
             // only from the blank state. Answering No then stops the validation.
             Set(c, "TIPO_CADASTRO", QStringLiteral("C")); Set(c, "AUF", QString()); Set(c, "ACGF", QStringLiteral("110042490114"));
             v.SetValidarIE(true); v.SetCodUsuario(5); },
         {N}, Fim::Para, QStringLiteral("Para validar a inscrição estadual é necessário informar a UF. Deseja continuar assim mesmo?"),
         QStringLiteral("Validação dos dados")},
        {"postal code of another state, Normal",
         [](TDataSet& c, TMemDataSet&, TValidacaoCliente&) { Set(c, "ACEP", QStringLiteral("20040002")); },
         {}, Fim::Erro, cepErrado, {}},
        {"postal code of another state, agreement asked",
         [](TDataSet& c, TMemDataSet&, TValidacaoCliente&) { Set(c, "TIPO_CADASTRO", QStringLiteral("C")); Set(c, "ACEP", QStringLiteral("20040002")); },
         {Y}, Fim::Passa, QStringLiteral("CEP inválido. deseja continuar mesmo assim?"), QStringLiteral("Validar Endereço")},
        {"no country code",
         [](TDataSet& c, TMemDataSet&, TValidacaoCliente&) { Set(c, "COD_PAIS", QString()); },
         {}, Fim::Erro, QStringLiteral("Código do País não preenchido. informe corretamente."), {}},
        {"unknown city 1",
         [](TDataSet& c, TMemDataSet&, TValidacaoCliente&) { Set(c, "ACIDADE", QStringLiteral("GOTHAM")); },
         {}, Fim::Erro, QStringLiteral("Cidade do endereço de faturamento inválida"), {}},
        {"unknown city 2",
         [](TDataSet& c, TMemDataSet&, TValidacaoCliente&) { Set(c, "ACIDADE2", QStringLiteral("GOTHAM")); },
         {}, Fim::Erro, QStringLiteral("Cidade do endereço de cobrança inválida"), {}},
        {"municipality of another state, Normal",
         [](TDataSet& c, TMemDataSet&, TValidacaoCliente&) { Set(c, "COD_MUNICIPIO", QStringLiteral("3304557")); },
         {}, Fim::Erro, QStringLiteral("O município não corresponde a UF informada"), {}},
        {"municipality of another state, agreement",
         [](TDataSet& c, TMemDataSet&, TValidacaoCliente&) { Set(c, "TIPO_CADASTRO", QStringLiteral("C")); Set(c, "COD_MUNICIPIO", QStringLiteral("3304557")); },
         {}, Fim::Passa, {}, {}},
        {"address 2 given, address 1 without district",
         [](TDataSet& c, TMemDataSet&, TValidacaoCliente&) {
             // State and postal code are enough to bring address 2 into play. The missing district
             // raises an error instead of asking, so no reply is queued.
             Set(c, "ABAIRRO", QString()); Set(c, "AUF2", QStringLiteral("SP")); Set(c, "ACEP2", QStringLiteral("01310100")); },
         {}, Fim::Erro, QStringLiteral("Bairro não preenchido. Informe corretamente."), {}},
        {"one further address of 4 characters, default",
         [](TDataSet&, TMemDataSet& e, TValidacaoCliente&) { Endereco(e, QStringLiteral("CASA"), QStringLiteral("T")); },
         {}, Fim::Passa, {}, {}},
        {"further address of 3 characters",
         [](TDataSet&, TMemDataSet& e, TValidacaoCliente&) { Endereco(e, QStringLiteral("CAS"), QStringLiteral("T")); },
         {}, Fim::Para, QStringLiteral("Endereço: CAS. Informe um nome válido para o local e tente novamente."), cadastro},
        {"two defaults",
         [](TDataSet&, TMemDataSet& e, TValidacaoCliente&) {
             // Both rows are valid by themselves, so the stop comes from counting the defaults.
             // The box is a plain notice: it is expected although respostas is empty.
             Endereco(e, QStringLiteral("CASA"), QStringLiteral("T")); Endereco(e, QStringLiteral("LOJA 1"), QStringLiteral("T")); },
         {}, Fim::Para, QStringLiteral("Só será permitido 1(um) endereço padrão. Verifique e tente novamente"), cadastro},
        {"no default",
         [](TDataSet&, TMemDataSet& e, TValidacaoCliente&) {
             // The opposite end of the same rule: once there are further addresses, exactly one
             // must be marked "T". With no further address at all, as in "valid person", nothing
             // is demanded.
             Endereco(e, QStringLiteral("CASA"), QStringLiteral("F")); Endereco(e, QStringLiteral("LOJA 1"), QStringLiteral("F")); },
         {}, Fim::Para, QStringLiteral("Marque um dos endereços como padrão e tente novamente"), cadastro},
        {"further address without number",
         [](TDataSet&, TMemDataSet& e, TValidacaoCliente&) { Endereco(e, QStringLiteral("CASA"), QStringLiteral("T"), QVariant()); },
         {}, Fim::Para, QStringLiteral("Endereço: CASA. Número do endereço não preenchido. Informe corretamente, preenchendo pelo menos com 0(zero)."), cadastro},
        {"further address in an unknown city",
         [](TDataSet&, TMemDataSet& e, TValidacaoCliente&) { Endereco(e, QStringLiteral("CASA"), QStringLiteral("T"), 1, QStringLiteral("GOTHAM")); },
         {}, Fim::Para, QStringLiteral("Endereço: Residencial. Cidade inválida. Verifique e tente novamente"), cadastro},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // New data sets for each case keep the changes of one from reaching the next.
        TMemDataSet cliente(ColunasCliente());
        TMemDataSet enderecos(ColunasEnderecos());
        // The row stays open and is not posted, so the validator sees the client as it is while
        // being edited.
        cliente.Append();
        ClienteValido(cliente);
        TValidacaoCliente v(cliente, &enderecos);
        // These defaults must come before prepara, which may replace them. Set afterwards, they
        // would undo semDireito and turn the IE check off again in the rows that ask for it.
        v.SetTemDireito([](const QString&) { return true; });
        v.SetValidarIE(false);
        caso.prepara(cliente, enderecos, v);
        // The scope lives for one case, so leftover replies and recorded boxes do not carry over.
        // Replies are queued before ValidarDados because the boxes are answered while it runs.
        TModalSeamScope seam;
        for (auto resposta : caso.respostas)
            seam->ReplyMessage(resposta);
        Fim fim = Fim::Passa;
        QString texto;
        try {
            fim = v.ValidarDados() ? Fim::Passa : Fim::Para;
        } catch (const EValidationError& error) {
            fim = Fim::Erro;
            texto = error.Message();
        }
        EXPECT_EQ(static_cast<int>(fim), static_cast<int>(caso.fim));
        // An unused reply means that a question expected by the row was not asked, even if the
        // outcome happens to match.
        EXPECT_TRUE(seam->AllRepliesUsed());
        if (caso.fim == Fim::Erro) {
            EXPECT_EQ(texto, caso.texto);
        } else if (caso.texto.isEmpty()) {
            // front() on an empty list is undefined, but the streamed part is evaluated only when
            // the expectation fails, and then there is a box to print.
            EXPECT_TRUE(seam->Messages().empty()) << seam->Messages().front().Text.toStdString();
        } else {
            // Fatal on purpose: back() below needs at least one box. A failure here leaves the
            // test, so the remaining rows are not run.
            ASSERT_FALSE(seam->Messages().empty());
            EXPECT_EQ(seam->Messages().back().Text, caso.texto);
            EXPECT_EQ(seam->Messages().back().Title, caso.caption);
        }
    }
}

// Runs without SetTemDireito, so the right is looked up by the validator's own default, which
// follows the rights that the fixture sets. It also shows that the trimmed name is written back to
// the row.
TEST_F(ValidacaoTest, NameIsTrimmedAndTheRightComesFromTheUser)
{
    TMemDataSet cliente(ColunasCliente());
    cliente.Append();
    ClienteValido(cliente);
    Set(cliente, "ANOME", QStringLiteral("  JOÃO DA SILVA  "));
    Set(cliente, "ACPF", QString());
    // A null detail set is accepted: the checks on the further addresses have nothing to look at.
    TValidacaoCliente v(cliente, nullptr);
    SetRights(TPermissao::MaskIncluir());  // no access right on CAD_CLI_S_CPF
    EXPECT_THROW(v.ValidarDados(), EValidationError);
    // The name is already trimmed although the call above threw, so the trimming comes before the
    // check of the CPF and is not undone by the refusal.
    EXPECT_EQ(cliente.FieldByName(QStringLiteral("ANOME")).AsString(), QStringLiteral("JOÃO DA SILVA"));
    // The same validator now finds the right, without being rebuilt. What was an error becomes a
    // question, hence the reply queued before the call.
    SetRights(TPermissao::MaskAcessar());
    seam_->ReplyMessage(QMessageBox::Yes);
    EXPECT_TRUE(v.ValidarDados());
}

TEST_F(ValidacaoTest, PostalCodeMustBeOnFileForNormalAndChequeClients)
{
    const QString aviso = QStringLiteral("O CEP informado não consta no cadastro de CEPs local. Por favor, cadastre-o e tente novamente");
    // Three levels of answer. A code that does not fit the state throws: 20040002 with SP, or
    // anything tried with EX other than 12345678. A code that fits SP but is not on file,
    // 01310999, gives a notice and false. A blank code passes, as does 01310100, which is on file.
    struct {
        const char* cep;
        const char* uf;
        Fim fim;
    } casos[] = {
        {"", "SP", Fim::Passa},          {"12345678", "EX", Fim::Passa}, {"99999999", "EX", Fim::Erro},
        {"20040002", "SP", Fim::Erro},    {"01310100", "SP", Fim::Passa}, {"01310999", "SP", Fim::Para},
    };
    // No row is appended, because the check gets the postal code and the state as arguments.
    TMemDataSet cliente(ColunasCliente());
    TValidacaoCliente v(cliente, nullptr);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.cep);
        TModalSeamScope seam;
        Fim fim = Fim::Passa;
        try {
            fim = v.CheckCEPCadastrado(QString::fromLatin1(caso.cep), QString::fromLatin1(caso.uf)) ? Fim::Passa : Fim::Para;
        } catch (const EValidationError& error) {
            fim = Fim::Erro;
            // The text is compared inside the handler because the exception is gone after it. The
            // outcome itself is compared below, so an error in a row that expects none is still
            // reported.
            EXPECT_EQ(error.Message(), QStringLiteral("CEP Invalido"));
        }
        EXPECT_EQ(static_cast<int>(fim), static_cast<int>(caso.fim));
        if (caso.fim == Fim::Para) {
            // Exactly one notice, and fatal because the next line indexes the first box.
            ASSERT_EQ(seam->Messages().size(), 1u);
            EXPECT_EQ(seam->Messages()[0].Text, aviso);
        } else {
            EXPECT_TRUE(seam->Messages().empty());
        }
    }
}

}  // namespace
