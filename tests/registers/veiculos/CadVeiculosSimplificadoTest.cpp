/*
 * Runs the quick vehicle dialog through its launcher, with message answers and dialog callbacks
 * queued on a scripted seam. The queue must be filled before CreateVeiculoSimplificado is called,
 * because that call blocks while the callbacks type, press OK and note the dialog's state.
 * Afterwards the tests compare the returned flag, the texts shown and the rows on file. The cases
 * cover a plain save, refusals, a plate already on file and an owner who has to be registered on
 * the way.
 */
#include <QButtonGroup>
#include <QDir>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "core/settings/LocalConfig.h"
#include "platform/data/DataSet.h"
#include "registers/cadsimplificado/fmDlgCadClienteSimplificado.h"
#include "registers/veiculos/dmVeiculos.h"
#include "registers/veiculos/fmCadVeiculosSimplificado.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/main/uVD_Dialogs.h"
#include "tests/registers/RegisterFormFixture.h"

namespace {

// Clients 1 and 2 of company "1", client 3 of company "2"; ABC1234 belongs to client 1.
class CadVeiculosSimplificadoTest : public RegisterFormFixture {
protected:
    QString Seed() const override
    {
        // The vehicle generator stands at 100, so a new vehicle gets 101 and cannot be confused
        // with the seeded id 1.
        return QStringLiteral(R"(
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME) values (1, '1', 'JOAO DA SILVA');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME) values (2, '1', 'MERCADO SOL');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME) values (3, '2', 'OUTRA LOJA');
            insert into VEICULOS_TIPOS (ID, ADESCRICAO) values (1, 'GOL');
            insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA, ANO) values (1, 1, 1, 'ABC1234', '2010');
            set generator VEICULOS_IDGEN to 100;)");
    }

    void SetUp() override
    {
        RegisterFormFixture::SetUp();
        RegisterCadVeiculosSimplificado();
    }

    void TearDown() override
    {
        // The launcher table outlives the test, so the entry is emptied before the base fixture
        // takes down what the dialog works on.
        DialogLaunchers().CreateVeiculoSimplificado = nullptr;
        RegisterFormFixture::TearDown();
    }

    QVariant Veiculo(const QString& column, const QString& placa) const
    {
        return Scalar(QStringLiteral("select %1 from veiculos where placa = '%2'").arg(column, placa));
    }
    // Tells a refusal or a transfer, which leave the count at 1, from an insert.
    int Veiculos() const { return Scalar(QStringLiteral("select count(*) from veiculos")).toInt(); }

    // Takes the seam as a parameter because the tests here open their own scope; the texts keep
    // the order in which they were shown.
    static QStringList Textos(TScriptedModalSeam& seam)
    {
        QStringList textos;
        for (const TMessageRequest& m : seam.Messages())
            textos << m.Text;
        return textos;
    }

    // The clerk's typing in the dialog: owner, type and year (empty ones are skipped).
    static void Preencher(TfrmCadVeiculosSimplificado& d, const QString& cliente, const QString& tipo,
                          const QString& ano = QString())
    {
        // The focus goes to edtModelo after each value, so the exit handling of the field, such as
        // showing the client's name, has run before OK is pressed.
        if (!cliente.isEmpty())
            TypeAndLeave(d.dbeClientes, cliente, d.edtModelo);
        if (!tipo.isEmpty())
            TypeAndLeave(d.dbeTipoVeiculo, tipo, d.edtModelo);
        if (!ano.isEmpty())
            TypeAndLeave(d.edtAno, ano, d.edtModelo);
    }
};

// The cast to a reference throws std::bad_cast if another dialog comes up, so a script cannot go
// on with the wrong window.
TfrmCadVeiculosSimplificado& Dialogo(QDialog& dialog)
{
    return dynamic_cast<TfrmCadVeiculosSimplificado&>(dialog);
}

TEST_F(CadVeiculosSimplificadoTest, LauncherSavesTheNewVehicleWithAnIdFromTheGenerator)
{
    TModalSeamScope seam;
    // This only queues the callback; it runs later, inside CreateVeiculoSimplificado, while the
    // dialog is on screen.
    seam->ReplyDialog([](QDialog& shown) {
        auto& d = Dialogo(shown);
        EXPECT_EQ(d.edtPlaca->text(), QStringLiteral("XYZ9A87"));
        EXPECT_TRUE(d.rgpTipoCombustivel->button(1)->isChecked());  // Gasolina
        Preencher(d, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2015"));
        EXPECT_EQ(d.dbeNomeCliente->text(), QStringLiteral("MERCADO SOL"));
        EXPECT_EQ(d.dbeDescricaoTipo->text(), QStringLiteral("GOL"));
        d.btnOk->Click();
    });
    QString placa = QStringLiteral("xyz9a87");
    ASSERT_TRUE(CreateVeiculoSimplificado(placa));
    // The plate is passed by reference and comes back in capitals, the form under which the row is
    // then looked up.
    EXPECT_EQ(placa, QStringLiteral("XYZ9A87"));
    EXPECT_EQ(Veiculo(QStringLiteral("id"), placa).toInt(), 101);
    EXPECT_EQ(Veiculo(QStringLiteral("cliente_id"), placa).toInt(), 2);
    EXPECT_EQ(Veiculo(QStringLiteral("tipo_combustivel"), placa).toString(), QStringLiteral("G"));
    EXPECT_EQ(Veiculo(QStringLiteral("ano"), placa).toString(), QStringLiteral("2015"));
    EXPECT_TRUE(Textos(seam.Seam()).isEmpty()) << Textos(seam.Seam()).join(QLatin1Char('|')).toStdString();
}

// Every refusal keeps the dialog open with what was typed and writes nothing.
TEST_F(CadVeiculosSimplificadoTest, RefusedChecksKeepTheDialogOpen)
{
    // Each row has a single fault, so the expected message points to one check. An empty client,
    // type or year is not typed at all, while the plate arrives through the launcher. Client 3
    // exists but belongs to company 2, and 20155 has five digits.
    const struct {
        const char* nome;
        const char* placa;
        const char* cliente;
        const char* tipo;
        const char* ano;
        QString mensagem;
    } cases[] = {
        {"sem cliente", "XYZ9A87", "", "1", "", QStringLiteral("É necessário informar o cliente!")},
        {"sem tipo", "XYZ9A87", "2", "", "", QStringLiteral("É necessário informar o tipo do veículo")},
        {"sem placa", "", "2", "1", "", QStringLiteral("Digite a Placa do Veículo")},
        {"cliente de outra empresa", "XYZ9A87", "3", "1", "", QStringLiteral("Cliente não cadastrado")},
        {"ano invalido", "XYZ9A87", "2", "1", "20155",
         QStringLiteral("O ano informado é inválido, por favor tente novamente!")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        // A new seam for each case keeps a message of an earlier case from satisfying the search
        // below.
        TModalSeamScope seam;
        bool aberto = false;
        QString placaMostrada;
        seam->ReplyDialog([&](QDialog& shown) {
            auto& d = Dialogo(shown);
            Preencher(d, QLatin1String(c.cliente), QLatin1String(c.tipo), QLatin1String(c.ano));
            d.btnOk->Click();
            // Noted inside the callback because the dialog is over once the launcher returns.
            // QDialog::Accepted is 1, so a visible dialog with result 0 has not been accepted.
            aberto = d.isVisible() && d.result() == 0;
            placaMostrada = d.edtPlaca->text();
        });
        QString placa = QLatin1String(c.placa);
        EXPECT_FALSE(CreateVeiculoSimplificado(placa));
        EXPECT_TRUE(aberto);
        EXPECT_EQ(placaMostrada, QLatin1String(c.placa));
        // The message is searched for in the list and not compared with the whole of it, so a
        // warning given on leaving a field does not fail the case.
        EXPECT_TRUE(Textos(seam.Seam()).contains(c.mensagem)) << Textos(seam.Seam()).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Veiculos(), 1);
    }
}

// A plate on file is never entered twice: leaving it warns, OK offers the transfer.
TEST_F(CadVeiculosSimplificadoTest, RegisteredPlateIsRefusedOrTransferred)
{
    // The refusal has to go first: it leaves the vehicle with client 1. After a transfer the owner
    // would already be client 2, and the question about another client's vehicle would have no
    // ground.
    for (bool transferir : {false, true}) {
        SCOPED_TRACE(transferir ? "transfere" : "recusa");
        TModalSeamScope seam;
        seam->ReplyMessage(QMessageBox::Ok);  // "Veículo já cadastrado!" on leaving the plate
        seam->ReplyMessage(transferir ? QMessageBox::Yes : QMessageBox::No);
        bool aberto = false;
        seam->ReplyDialog([&](QDialog& shown) {
            auto& d = Dialogo(shown);
            // Nothing is typed; passing through the field is enough to run its exit check on the
            // plate that the launcher brought.
            TypeAndLeave(d.edtPlaca, QString(), d.dbeClientes);
            // Client 2 is chosen because the plate belongs to client 1, which is what brings up
            // the transfer question.
            Preencher(d, QStringLiteral("2"), QStringLiteral("1"));
            d.btnOk->Click();
            aberto = d.isVisible() && d.result() == 0;
        });
        QString placa = QStringLiteral("ABC1234");
        EXPECT_EQ(CreateVeiculoSimplificado(placa), transferir);
        EXPECT_EQ(aberto, !transferir);
        QStringList esperado{QStringLiteral("Veículo já cadastrado!"),
                             QStringLiteral("Este veículo já está cadastrado no nome de outro cliente. Deseja transferí-lo?")};
        if (!transferir)
            esperado << QStringLiteral("Esta placa já está cadastrada. Para usá-la neste cliente, transfira o veículo.");
        // The whole list is compared, so the order counts and a transfer must not show the third
        // text.
        EXPECT_EQ(Textos(seam.Seam()), esperado);
        EXPECT_EQ(Veiculos(), 1);
        // A transfer changes the owner of the existing row from 1 to 2; the count above shows that
        // no second row was added.
        EXPECT_EQ(Veiculo(QStringLiteral("cliente_id"), placa).toInt(), transferir ? 2 : 1);
    }
}

TEST_F(CadVeiculosSimplificadoTest, UnknownOwnerOffersTheQuickClientWhichChecksTheAddress)
{
    // The quick client reads the station's settings.
    static QTemporaryDir estacao;
    // The file name is set before the settings are first used here, so that the write below goes
    // to the temporary folder. The folder is static and lasts beyond the test, while the guard
    // clears the name on any way out.
    ConfigFileName = QDir(estacao.path()).filePath(QStringLiteral("vd_config.ini"));
    const auto semEstacao = qScopeGuard([] { ConfigFileName.clear(); });
    GetLocalConfig().WriteBool(QStringLiteral("Miscelaneas.consultar_cep_auto"), false);
    OtherStationRun(*database_, QStringLiteral("set generator CLIENTES_IDGEN to 100; commit;"));
    TModalSeamScope seam;
    // A new client? Yes. Without CPF? Yes, twice, around the refused address.
    for (auto resposta : {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Yes})
        seam->ReplyMessage(resposta);
    // Dialog callbacks are taken in the order queued: the vehicle dialog first, then the quick
    // client. Code 77 is not on file, so the second dialog opens while this callback is still
    // running.
    seam->ReplyDialog([&](QDialog& shown) {
        auto& d = Dialogo(shown);
        Preencher(d, QStringLiteral("77"), QStringLiteral("1"));
        d.btnOk->Click();
    });
    QStringList recusas;
    bool opcoes = false;
    seam->ReplyDialog([&](QDialog& shown) {
        auto& d = dynamic_cast<TfrmDlgCadClienteSimplificado&>(shown);
        // Read before anything is typed, to check the options with which the vehicle dialog opened
        // the quick client.
        opcoes = d.ValidarEnderecoAoConfirmar && !d.CriarFornecedor && !d.DocumentoObrigatorio;
        d.edtNomeCliente->setFocus();
        QTest::keyClicks(d.edtNomeCliente, QStringLiteral("CLIENTE NOVO"));
        d.edtTel->setFocus();
        QTest::keyClicks(d.edtTel, QStringLiteral("3333-0000"));
        // Without an address OK is refused and nothing is stored.
        d.btnOk->Click();
        // The texts are copied after the first OK, so the list ends with the refused address and
        // leaves out the CPF question that the second OK repeats.
        recusas = Textos(seam.Seam());
        // If the first OK closed the dialog, the script stops here and the checks after the
        // launcher report the failure.
        if (!d.isVisible())
            return;
        // The address is filled in through its dataset, and these two fields are enough for the
        // second OK to pass although no CEP is given.
        TDataSet& e = d.Endereco();
        e.FieldByName(QStringLiteral("UF")).SetAsString(QStringLiteral("EX"));
        e.FieldByName(QStringLiteral("COD_PAIS")).SetAsString(QStringLiteral("1058"));
        d.btnOk->Click();
    });
    QString placa = QStringLiteral("QWE1R23");
    EXPECT_TRUE(CreateVeiculoSimplificado(placa));
    EXPECT_TRUE(opcoes);
    EXPECT_EQ(recusas, (QStringList{"Deseja Cadastrar um Novo Cliente?", "CPF não informado. Deseja continuar mesmo assim?",
                                    "CEP inválido ou incompativel com a UF informada. Digite-o corretamente."}));
    // Three seeded clients and the new one make 4; the refused first OK added none.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from cliente")).toInt(), 4);
    EXPECT_EQ(Scalar(QStringLiteral("select acodcliente from cliente where anome = 'CLIENTE NOVO'")).toInt(), 101);
    // The vehicle must carry the id generated for the new client, 100 + 1 = 101, and not the 77
    // that was typed.
    EXPECT_EQ(Veiculo(QStringLiteral("cliente_id"), placa).toInt(), 101);
}

}  // namespace
