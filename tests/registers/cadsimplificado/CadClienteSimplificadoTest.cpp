#include "tests/shell/users/ShellFixture.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "core/bundle/Bundle.h"
#include "core/permissions/Permissao.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "registers/cadsimplificado/fmDlgCadClienteSimplificado.h"
#include "registers/frames/frEndereco.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "shell/controls/kwLabel.h"
#include "shell/regsearch/fmDlgPesquisaCEP.h"
#include "shell/search/fmDlgPesquisa.h"
#include "platform/ui/ModalResult.h"
#include <QDir>
#include <QTemporaryDir>
#include "remote/receita/ConsultaCNPJ.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/forms/RegisterRights.h"
#include "shell/main/uVD_Dialogs.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

QByteArray Resposta(const QByteArray& situacao, const QByteArray& municipio)
{
    return R"({"status": "OK", "cnpj": "11222333000181", "nome": "AUTO PECAS SAO JOAO LTDA", "situacao": ")" + situacao
           + R"(", "logradouro": "R DAS OFICINAS", "numero": "1250", "complemento": "LOJA 2", "cep": "60.000-100",
           "bairro": "CENTRO", "municipio": ")" + municipio + R"(", "uf": "CE", "telefone": "(85) 98888-7777"})";
}

// Two clients named ANA (one with the phone 3222-1100), the cash and card payment forms, the
// cities of Ceará; the user holds every right unless a test takes one away.
class CadClienteSimplificadoTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        if (HasFatalFailure())
            return;
        Exec(QStringLiteral(R"(
            insert into REGIOES (AUF, ACODUF, ANOMEUF) values ('CE', '23', 'Ceará');
            insert into CIDADE (ID, CIDADE_COD_IBGE, CIDADE_DESCRICAO, UF_COD_IBGE) values (3, '2304400', 'FORTALEZA', 23);
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS, LINATIVO) values ('00', 'DINHEIRO', 4, 'F');
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS, LINATIVO) values ('03', 'CARTAO CREDITO', 16, 'F');
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS, LINATIVO) values ('07', 'BOLETO', 8, 'T');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO, TIPO_CADASTRO, AFONE) values (1, '1', 'ANA', 'F', 'N', '3222-1100');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO, TIPO_CADASTRO) values (2, '2', 'ANA', 'F', 'N');
            set generator CLIENTES_IDGEN to 100;
            commit;
        )"));
        GetLocalConfig().WriteBool(QStringLiteral("Miscelaneas.consultar_cep_auto"), false);
        Empresas().OpenAll();
        Rights(true, true);
        RegisterCadClienteSimplificado();
    }

    void TearDown() override
    {
        DialogLaunchers().CreateClienteSimplificado = nullptr;
        SetRegisterRightsProvider(nullptr);
        ShellFixture::TearDown();
    }

    static void Rights(bool semCpf, bool semCnpj)
    {
        SetRegisterRightsProvider([semCpf, semCnpj](const QString& codigo) {
            const bool pode = codigo == QLatin1String("CAD_CLI_S_CPF") ? semCpf
                              : codigo == QLatin1String("CAD_CLI_S_CNPJ") ? semCnpj
                                                                           : true;
            return TPermissao::Create(codigo, QString(), pode ? TPermissao::MaskAcessar() : 0);
        });
    }

    // The message boxes, then the errors shown by the application's handler.
    QStringList Textos(TScriptedModalSeam& seam)
    {
        QStringList textos;
        for (const TMessageRequest& m : seam.Messages())
            textos << m.Text;
        textos << errors_;
        errors_.clear();
        return textos;
    }

    static void Mostrar(QDialog& dialog)
    {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
    }

    static void Digitar(QWidget* edit, const QString& text)
    {
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }

    int Clientes() const { return Scalar(QStringLiteral("select count(*) from cliente")).toInt(); }
};

QString Digitos(const QString& text)
{
    QString digitos;
    for (QChar c : text)
        if (c.isDigit())
            digitos += c;
    return digitos;
}

TfrmDlgCadClienteSimplificado& Dialogo(QDialog& shown)
{
    return dynamic_cast<TfrmDlgCadClienteSimplificado&>(shown);
}

TEST_F(CadClienteSimplificadoTest, DocumentLengthRulesAndLabel)
{
    const struct {
        const char* digitado;
        QString mostrado;
        QString mensagem;
    } cases[] = {
        {"123456789012", QString(), QStringLiteral("Informe um valor válido e tente novamente")},
        {"12345678900", QStringLiteral("12345678900"), QStringLiteral("CPF inválido")},
        {"11222333000180", QStringLiteral("11222333000180"), QStringLiteral("CNPJ inválido")},
        {"11144477735", QStringLiteral("111.444.777-35"), QString()},
        {"11222333000181", QStringLiteral("11.222.333/0001-81"), QString()},
        {"", QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digitado);
        TModalSeamScope seam;
        TfrmDlgCadClienteSimplificado dialog;
        Mostrar(dialog);
        Digitar(dialog.edtCpfCnpj, QLatin1String(c.digitado));
        dialog.edtNomeCliente->setFocus();
        EXPECT_EQ(dialog.edtCpfCnpj->text(), c.mostrado);
        EXPECT_EQ(Textos(seam.Seam()), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
    }
    const struct {
        bool semCpf, semCnpj;
        QString rotulo;
    } rotulos[] = {{false, false, QStringLiteral("Cpf*/Cnpj*")},
                   {false, true, QStringLiteral("Cpf*/Cnpj")},
                   {true, false, QStringLiteral("Cpf/Cnpj*")},
                   {true, true, QStringLiteral("Cpf/Cnpj")}};
    for (const auto& r : rotulos) {
        Rights(r.semCpf, r.semCnpj);
        TfrmDlgCadClienteSimplificado dialog;
        EXPECT_EQ(dialog.lblCpfCnpj->text(), r.rotulo);
    }
}

TEST_F(CadClienteSimplificadoTest, RegistryAnswers)
{
    LoopbackHttpServer server;
    QByteArray resposta;
    server.Route("GET", "/v1/cnpj/11222333000181", [&](const HttpCapturedRequest&) {
        return HttpScriptedReply{200, "application/json", resposta};
    });
    const struct {
        const char* nome;
        QByteArray resposta;
        QStringList mensagens;
        QString nomeCliente;
    } cases[] = {
        {"ativa", Resposta("ATIVA", "FORTALEZA"), {}, QStringLiteral("AUTO PECAS SAO JOAO LTDA")},
        {"inativa", Resposta("BAIXADA", "FORTALEZA"), {QStringLiteral("Empresa inativa")}, QString()},
        {"cidade desconhecida", Resposta("ATIVA", "SOBRAL"), {QStringLiteral("Cidade não localizada: SOBRAL-CE")}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        resposta = c.resposta;
        TModalSeamScope seam;
        TfrmDlgCadClienteSimplificado dialog;
        dialog.SetConsultaCNPJ(std::make_unique<TConsultaCNPJ>(server.BaseUrl() + QStringLiteral("/v1/")));
        Mostrar(dialog);
        Digitar(dialog.edtCpfCnpj, QStringLiteral("11222333000181"));
        dialog.spdCarregarDadosSefaz->click();
        EXPECT_EQ(Textos(seam.Seam()), c.mensagens);
        EXPECT_EQ(dialog.edtNomeCliente->text(), c.nomeCliente);
        if (c.nomeCliente.isEmpty())
            continue;
        EXPECT_EQ(dialog.edtTelCel->text(), QStringLiteral("(85) 98888-7777"));
        TfmeEndereco* endereco = dialog.fmeEndereco1;
        EXPECT_EQ(endereco->edtCEP->text(), QStringLiteral("60000100"));
        EXPECT_EQ(endereco->edtEndereco->text(), QStringLiteral("R DAS OFICINAS"));
        EXPECT_EQ(endereco->edtNumero->text(), QStringLiteral("1250"));
        EXPECT_EQ(endereco->edtBairro->text(), QStringLiteral("CENTRO"));
        EXPECT_EQ(endereco->lkEditUF->currentText(), QStringLiteral("Ceará - CE"));
        EXPECT_EQ(endereco->dlcbCidade->currentText(), QStringLiteral("2304400 - FORTALEZA"));
        EXPECT_EQ(endereco->edtCod_Municipio->text(), QStringLiteral("2304400"));
        EXPECT_EQ(endereco->edtPontoReferencia->text(), QStringLiteral("LOJA 2"));
    }
    // A CPF is not looked up.
    TModalSeamScope seam;
    TfrmDlgCadClienteSimplificado dialog;
    Mostrar(dialog);
    Digitar(dialog.edtCpfCnpj, QStringLiteral("11144477735"));
    dialog.spdCarregarDadosSefaz->click();
    EXPECT_EQ(Textos(seam.Seam()), QStringList{QStringLiteral("Informe um CPF/CNPJ válido e tente novamente")});
}

// Through the launcher: the duplicate questions with their counts, then the save with the
// client's cash payment forms; the new client comes back.
TEST_F(CadClienteSimplificadoTest, LauncherSavesTheClientWithItsPaymentForms)
{
    TModalSeamScope seam;
    seam->ReplyMessage(QMessageBox::Yes);  // telefone repetido
    seam->ReplyMessage(QMessageBox::Yes);  // nome repetido
    seam->ReplyDialog([](QDialog& shown) {
        auto& d = Dialogo(shown);
        Digitar(d.edtCpfCnpj, QStringLiteral("11222333000181"));
        Digitar(d.edtNomeCliente, QStringLiteral("ana"));
        Digitar(d.edtTel, QStringLiteral("3222-1100"));
        Digitar(d.edtTelCel, QStringLiteral("(85)99999-0000"));
        Digitar(d.edtRG, QStringLiteral("123.456"));
        d.btnOk->Click();
    });
    QString nome, fone, celular, cnpj, rg;
    int codigo = 0;
    ASSERT_TRUE(CreateClienteSimplificado(nome, fone, celular, cnpj, rg, codigo));
    EXPECT_EQ(Textos(seam.Seam()),
              QStringList({QStringLiteral("Já existe(m) 1 cliente(s) com este mesmo número de telefone, deseja continuar mesmo assim?"),
                           QStringLiteral("Já existe(m) 2 cliente(s) com este mesmo NOME, deseja continuar mesmo assim?")}));
    EXPECT_EQ(seam->Messages()[1].Title, QStringLiteral("Cadastro de cliente"));
    EXPECT_EQ(codigo, 101);
    EXPECT_EQ(nome, QStringLiteral("ANA"));
    EXPECT_EQ(cnpj, QStringLiteral("11222333000181"));
    EXPECT_EQ(rg, QStringLiteral("123.456"));
    EXPECT_EQ(celular, QStringLiteral("(85)99999-0000"));
    EXPECT_EQ(Scalar(QStringLiteral("select atipo from cliente where acodcliente = 101")).toString(), QStringLiteral("J"));
    EXPECT_EQ(Scalar(QStringLiteral("select list(pgto_id) from (select pgto_id from cliente_formas_pgto "
                                    "where cliente_id = 101 order by pgto_id)"))
                  .toString(),
              QStringLiteral("00,03"));
}

// Without a document: refused for a user without the right to register a client without CPF,
// asked otherwise.
TEST_F(CadClienteSimplificadoTest, MissingDocumentFollowsTheRegisterRule)
{
    for (bool semCpf : {false, true}) {
        SCOPED_TRACE(semCpf);
        Rights(semCpf, true);
        TModalSeamScope seam;
        if (semCpf) {
            seam->ReplyMessage(QMessageBox::No);  // CPF não informado
        }
        bool aberto = false;
        seam->ReplyDialog([&](QDialog& shown) {
            auto& d = Dialogo(shown);
            Digitar(d.edtNomeCliente, QStringLiteral("PEDRO"));
            Digitar(d.edtTel, QStringLiteral("3333-0000"));
            d.btnOk->Click();
            aberto = d.isVisible() && d.edtNomeCliente->text() == QStringLiteral("PEDRO");
        });
        QString nome, fone, celular, cnpj, rg;
        int codigo = 0;
        EXPECT_FALSE(CreateClienteSimplificado(nome, fone, celular, cnpj, rg, codigo));
        EXPECT_TRUE(aberto);
        EXPECT_EQ(Textos(seam.Seam()),
                  QStringList{semCpf ? QStringLiteral("CPF não informado. Deseja continuar mesmo assim?")
                                     : QStringLiteral("Você não tem permissão para cadastrar um cliente s/ CPF.")});
        EXPECT_EQ(Clientes(), 2);
    }
}

// A failed save rolls back and leaves the dialog open with what was typed; OK again saves.
TEST_F(CadClienteSimplificadoTest, FailedSaveKeepsTheDialogOpen)
{
    Exec(QStringLiteral("alter table CLIENTE add constraint CK_TESTE_NOME check (ANOME <> 'FALHA'); commit;"));
    TModalSeamScope seam;
    bool aberto = false;
    int clientesNoMeio = -1;
    seam->ReplyDialog([&](QDialog& shown) {
        auto& d = Dialogo(shown);
        Digitar(d.edtCpfCnpj, QStringLiteral("11144477735"));
        Digitar(d.edtNomeCliente, QStringLiteral("FALHA"));
        Digitar(d.edtTel, QStringLiteral("3333-0000"));
        d.btnOk->Click();
        aberto = d.isVisible() && d.edtTel->text() == QStringLiteral("3333-0000");
        clientesNoMeio = Clientes();
        d.edtNomeCliente->clear();
        Digitar(d.edtNomeCliente, QStringLiteral("PAULO"));
        d.btnOk->Click();
    });
    QString nome, fone, celular, cnpj, rg;
    int codigo = 0;
    ASSERT_TRUE(CreateClienteSimplificado(nome, fone, celular, cnpj, rg, codigo));
    EXPECT_TRUE(aberto);
    EXPECT_EQ(clientesNoMeio, 2);
    EXPECT_EQ(nome, QStringLiteral("PAULO"));
    EXPECT_EQ(Scalar(QStringLiteral("select acpf from cliente where acodcliente = %1").arg(codigo)).toString(),
              QStringLiteral("11144477735"));
    EXPECT_EQ(Clientes(), 3);
}

TEST_F(CadClienteSimplificadoTest, AFailingSupplierLeavesNoClientAndASecondOkStoresOne)
{
    Exec(QStringLiteral("alter table FORNECEDOR add constraint CK_TESTE_FORN check (ARAZAOSOCIAL <> 'FALHA'); commit;"));
    TModalSeamScope seam;
    bool aberto = false;
    int clientesNoMeio = -1;
    int fornecedoresNoMeio = -1;
    seam->ReplyDialog([&](QDialog& shown) {
        auto& d = Dialogo(shown);
        Digitar(d.edtNomeCliente, QStringLiteral("FALHA"));
        Digitar(d.edtTel, QStringLiteral("3333-0000"));
        d.btnOk->Click();
        aberto = d.isVisible();
        clientesNoMeio = Clientes();
        fornecedoresNoMeio = Scalar(QStringLiteral("select count(*) from fornecedor")).toInt();
        d.edtNomeCliente->clear();
        Digitar(d.edtNomeCliente, QStringLiteral("PAULO"));
        d.btnOk->Click();
    });
    IBundlePtr resultado = TBundle::Create();
    ASSERT_TRUE(TfrmDlgCadClienteSimplificado::Execute(resultado, QStringLiteral("11144477735"), true, true, false));
    EXPECT_TRUE(aberto);
    EXPECT_EQ(clientesNoMeio, 2);
    EXPECT_EQ(fornecedoresNoMeio, 0);
    EXPECT_EQ(Clientes(), 3);
    const int codigo = resultado->GetInteger(QStringLiteral("codigo"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from fornecedor where cliente_id = %1 and arazaosocial = 'PAULO'")
                         .arg(codigo))
                  .toInt(),
              1);
}

TEST_F(CadClienteSimplificadoTest, ExecuteFillsTheResultBundle)
{
    TModalSeamScope seam;
    seam->ReplyDialog([](QDialog& shown) {
        auto& d = Dialogo(shown);
        // Prefilled with its mask; the mask goes while the field has the focus.
        EXPECT_EQ(Digitos(d.edtCpfCnpj->text()), QStringLiteral("11144477735"));
        Digitar(d.edtNomeCliente, QStringLiteral("JOSE"));
        Digitar(d.edtTel, QStringLiteral("3333-0000"));
        d.btnOk->Click();
    });
    IBundlePtr resultado = TBundle::Create();
    resultado->SetString(QStringLiteral("velho"), QStringLiteral("x"));
    ASSERT_TRUE(TfrmDlgCadClienteSimplificado::Execute(resultado, QStringLiteral("11144477735"), false, true, false));
    EXPECT_EQ(resultado->GetInteger(QStringLiteral("codigo")), 101);
    EXPECT_EQ(resultado->GetString(QStringLiteral("cpf_cnpj")), QStringLiteral("11144477735"));
    EXPECT_EQ(resultado->GetString(QStringLiteral("cpf")), QStringLiteral("11144477735"));
    EXPECT_EQ(Scalar(QStringLiteral("select atipo from cliente where acodcliente = 101")).toString(), QStringLiteral("F"));
}

// The address check of OK, step by step; abroad ("EX") only country, city and municipality count.
TEST_F(CadClienteSimplificadoTest, AddressCheckRefusesTheFirstMissingPart)
{
    const struct {
        const char* caso;
        const char *uf, *cep, *logradouro;
        QVariant numero;
        const char *bairro, *pais, *cidade, *municipio;
        QString mensagem;
    } cases[] = {
        {"completo", "CE", "60000100", "R A", 0, "CENTRO", "1058", "FORTALEZA", "2304400", QString()},
        {"cep de outra UF", "CE", "01310100", "R A", 0, "CENTRO", "1058", "FORTALEZA", "2304400",
         QStringLiteral("CEP inválido ou incompativel com a UF informada. Digite-o corretamente.")},
        {"sem logradouro", "CE", "60000100", "", 0, "CENTRO", "1058", "FORTALEZA", "2304400",
         QStringLiteral("Endereço não preenchido. Informe corretamente.")},
        {"sem número", "CE", "60000100", "R A", QVariant(), "CENTRO", "1058", "FORTALEZA", "2304400",
         QStringLiteral("Número do endereço não preenchido. Informe corretamente, preenchendo pelo menos com 0(zero).")},
        {"sem bairro", "CE", "60000100", "R A", 0, "", "1058", "FORTALEZA", "2304400",
         QStringLiteral("Bairro não preenchido. Informe corretamente.")},
        {"sem país", "CE", "60000100", "R A", 0, "CENTRO", "", "FORTALEZA", "2304400",
         QStringLiteral("Código do País não preenchido. informe corretamente.")},
        {"cidade desconhecida", "CE", "60000100", "R A", 0, "CENTRO", "1058", "ATLANTIDA", "2304400",
         QStringLiteral("Cidade do endereço de faturamento inválida")},
        {"município de outra UF", "CE", "60000100", "R A", 0, "CENTRO", "1058", "FORTALEZA", "9999999",
         QStringLiteral("Município não encontrado")},
        {"exterior", "EX", "", "", QVariant(), "", "1058", "", "", QString()},
        {"exterior sem país", "EX", "", "", QVariant(), "", "", "", "",
         QStringLiteral("Código do País não preenchido. informe corretamente.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        TModalSeamScope seam;
        if (QLatin1String(c.caso) == QLatin1String("cep de outra UF"))
            seam->ReplyDialog(mrCancel);  // the postal-code warning, not confirmed
        TfrmDlgCadClienteSimplificado dialog;
        TDataSet& e = dialog.Endereco();
        // The postal code first: its completion rewrites the rest.
        e.FieldByName(QStringLiteral("CEP")).SetAsString(QLatin1String(c.cep));
        e.FieldByName(QStringLiteral("UF")).SetAsString(QLatin1String(c.uf));
        e.FieldByName(QStringLiteral("LOGRADOURO")).SetAsString(QString::fromUtf8(c.logradouro));
        e.FieldByName(QStringLiteral("NUMERO")).SetValue(c.numero);
        e.FieldByName(QStringLiteral("BAIRRO")).SetAsString(QLatin1String(c.bairro));
        e.FieldByName(QStringLiteral("COD_PAIS")).SetAsString(QLatin1String(c.pais));
        e.FieldByName(QStringLiteral("CIDADE")).SetAsString(QLatin1String(c.cidade));
        e.FieldByName(QStringLiteral("COD_MUNICIPIO")).SetAsString(QLatin1String(c.municipio));
        QString mensagem;
        try {
            dialog.ValidarEndereco();
        } catch (const Exception& error) {
            mensagem = error.Message();
        }
        EXPECT_EQ(mensagem, c.mensagem);
        EXPECT_TRUE(seam->AllRepliesUsed());
    }
}

// The address typed through the frame, its postal code chosen in the search (F3), is checked on
// OK and saved with the client; a city chosen in the list brings its municipality code.
TEST_F(CadClienteSimplificadoTest, AddressThroughTheFrameIsCheckedAndSaved)
{
    Exec(QStringLiteral(R"(
        insert into CIDADE (ID, CIDADE_COD_IBGE, CIDADE_DESCRICAO, UF_COD_IBGE) values (4, '2303709', 'CAUCAIA', 23);
        insert into BAIRRO (BAIRRO_ID, BAIRRO_DESCRICAO, CIDADE_COD_IBGE) values (1, 'CENTRO', '2304400');
        insert into CEPS (ACEP, ALOGRADOURO, AUF, BAIRRO_ID, CIDADE_ID, TIPO_ID) values ('60000100', 'R DAS FLORES', 'CE', 1, 3, null);
        commit;
    )"));
    static QTemporaryDir work;  // the postal-code search keeps its column layout in the working folder
    QDir::setCurrent(work.path());
    TModalSeamScope seam;
    QStringList durante;
    seam->ReplyDialog([&](QDialog& shown) {
        auto& d = Dialogo(shown);
        QApplication::setActiveWindow(&d);
        TfmeEndereco* f = d.fmeEndereco1;
        EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("ENDEREÇO"));
        EXPECT_EQ(f->dlcbCodPais->currentText(), QStringLiteral("1058 - BRASIL"));
        Digitar(d.edtNomeCliente, QStringLiteral("JOSE"));
        Digitar(d.edtTel, QStringLiteral("3333-0000"));
        f->edtCEP->setFocus();
        QTest::keyClick(f->edtCEP, Qt::Key_F3);
        QApplication::setActiveWindow(&d);
        EXPECT_EQ(f->edtEndereco->text(), QStringLiteral("R DAS FLORES"));
        EXPECT_EQ(f->edtCod_Municipio->text(), QStringLiteral("2304400"));
        // Without a district OK is refused and the dialog stays on it.
        f->edtBairro->setFocus();
        f->edtBairro->selectAll();
        QTest::keyClick(f->edtBairro, Qt::Key_Backspace);
        d.btnOk->Click();
        durante = Textos(seam.Seam());
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f->edtBairro);
        QTest::keyClicks(f->edtBairro, QStringLiteral("aldeota"));
        // Another city of the state: its municipality code follows.
        f->dlcbCidade->setFocus();
        f->dlcbCidade->setCurrentIndex(f->dlcbCidade->Values().indexOf(QStringLiteral("CAUCAIA")));
        emit f->dlcbCidade->activated(f->dlcbCidade->currentIndex());
        f->edtNumero->setFocus();
        EXPECT_EQ(f->edtCod_Municipio->text(), QStringLiteral("2303709"));
        if (qEnvironmentVariableIsSet("OFICINEX_SCREEN_DIR"))
            d.grab().save(QDir(qEnvironmentVariable("OFICINEX_SCREEN_DIR")).filePath(QStringLiteral("simplificado.png")));
        d.btnOk->Click();
    });
    seam->ReplyDialog([](QDialog& shown) {
        auto& dialog = dynamic_cast<TfrmDlgPesquisaCEP&>(shown);
        dialog.SetCampo(0);
        dialog.edtWhat->setText(QStringLiteral("60000100"));
        dialog.Search();
        dialog.Confirm();
    });
    IBundlePtr resultado = TBundle::Create();
    ASSERT_TRUE(TfrmDlgCadClienteSimplificado::Execute(resultado, QStringLiteral("11144477735"), false, false, true));
    EXPECT_EQ(durante, QStringList{QStringLiteral("Bairro não preenchido. Informe corretamente.")});
    EXPECT_TRUE(seam->AllRepliesUsed());
    const int codigo = resultado->GetInteger(QStringLiteral("codigo"));
    auto coluna = [&](const char* nome) {
        return Scalar(QStringLiteral("select %1 from cliente where acodcliente = %2").arg(QLatin1String(nome)).arg(codigo))
            .toString()
            .trimmed();
    };
    EXPECT_EQ(coluna("ACEP"), QStringLiteral("60000100"));
    EXPECT_EQ(coluna("AENDERECO"), QStringLiteral("R DAS FLORES"));
    EXPECT_EQ(coluna("ABAIRRO"), QStringLiteral("ALDEOTA"));
    EXPECT_EQ(coluna("ACIDADE"), QStringLiteral("CAUCAIA"));
    EXPECT_EQ(coluna("COD_MUNICIPIO"), QStringLiteral("2303709"));
    EXPECT_EQ(coluna("AUF"), QStringLiteral("CE"));
    EXPECT_EQ(coluna("COD_PAIS"), QStringLiteral("1058"));
    EXPECT_EQ(coluna("NNUMERO"), QStringLiteral("0"));
}

// The birth date is typed as every date of the program: the day and month with a short year, or
// the day alone for this month, are stored; digits alone are refused on leaving, and OK keeps the
// dialog open.
TEST_F(CadClienteSimplificadoTest, BirthDateTypedAsTheDateEdit)
{
    const QDate hoje = QDate::currentDate();
    const struct {
        const char* nome;
        const char* fone;
        const char* digitado;
        QDate gravada;
        QStringList mensagens;
    } cases[] = {
        {"BRUNO", "3333-0001", "15/3/85", QDate(1985, 3, 15), {}},
        {"CARLA", "3333-0002", "7", QDate(hoje.year(), hoje.month(), 7), {}},
        {"DANIEL", "3333-0003", "15031985", QDate(),
         {QStringLiteral("Data inválida"), QStringLiteral("Informe uma data de nascimento válida e tente novamente")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digitado);
        TModalSeamScope seam;
        if (!c.gravada.isValid())
            seam->ReplyMessage(QMessageBox::Ok);  // Data inválida
        seam->ReplyMessage(QMessageBox::Yes);     // CPF não informado
        bool aberto = false;
        seam->ReplyDialog([&](QDialog& shown) {
            auto& d = Dialogo(shown);
            Mostrar(d);
            Digitar(d.edtNomeCliente, QLatin1String(c.nome));
            Digitar(d.edtTel, QLatin1String(c.fone));
            Digitar(d.edtDataNascimento, QLatin1String(c.digitado));
            d.edtContato->setFocus();
            d.btnOk->Click();
            aberto = d.isVisible();
            if (aberto)
                d.btnCancela->Click();
        });
        QString nome, fone, celular, cnpj, rg;
        int codigo = 0;
        EXPECT_EQ(CreateClienteSimplificado(nome, fone, celular, cnpj, rg, codigo), c.gravada.isValid());
        EXPECT_EQ(aberto, !c.gravada.isValid());
        QStringList esperadas = c.mensagens;
        esperadas.insert(esperadas.isEmpty() ? 0 : 1, QStringLiteral("CPF não informado. Deseja continuar mesmo assim?"));
        EXPECT_EQ(Textos(seam.Seam()), esperadas);
        const QVariant gravada =
            Scalar(QStringLiteral("select dnascimento from cliente where anome = '%1'").arg(QLatin1String(c.nome)));
        EXPECT_EQ(gravada.toDate(), c.gravada);
    }
}

}  // namespace
