/*
 * Exercises what the order form's controller refuses, accepts or asks about when a quote or
 * service order is saved, posted or cancelled. Each test opens a controller, loads quote 100 (row
 * ID 1) or service order 300 (row ID 5), puts the Pedido dataset in edit and then calls Salvar,
 * Post or CancelarPedido. A refusal is recognised by the exact text of its EValidationError, while
 * a question to the clerk goes through seam_, which is given the reply beforehand and keeps the
 * messages shown. The database rows and the rights held by Usuarios() outlive a single form, so
 * cases run in a loop have to undo their own changes or rely on their order.
 */
#include <functional>

#include "core/errors/Errors.h"
#include "core/permissions/Permissoes.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "shell/users/dmUsuarios.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"
#include "tests/support/OtherStation.h"

namespace {

class CadOrcamentosChecksTest : public CadOrcamentosFixture {
protected:
    // What a refused save must leave untouched: the header, the items, the journal, the counters.
    QString Retrato() const
    {
        // Joining with a null makes the whole SQL string null, so the columns that may be empty go
        // through coalesce. The sorting keeps two portraits of the same data equal as text.
        return Column(QStringLiteral("select ID || ':' || NUMERO || ':' || STATUS || ':' || coalesce(PLACA, '') || ':' || "
                                     "coalesce(ODOMETRO, '') || ':' || coalesce(MODIFY, 0) from PEDIDOS order by ID"))
                   .join(u'|')
               + Column(QStringLiteral("select PEDIDO_ID || ':' || ITEM_ID || ':' || QTDE from ITEMSPEDIDO order by 1"))
                     .join(u'|')
               + Scalar(QStringLiteral("select count(*) from PEDIDOS_HIST")).toString()
               + Scalar(QStringLiteral("select ULT_SERVICE_OS || ':' || ULT_SERVICE_ORCAMENTO from ULTIMOS_NUMEROS")).toString();
    }

    // The user keeps every right but this one.
    static void TirarDireito(const QString& codigo)
    {
        // This is a reference to the live list of rights, so the assignment at the end changes the
        // user for all code that asks Usuarios(). The caller has to put the old list back.
        TPermissoes& direitos = Usuarios().Permissoes();
        TPermissoes restantes;
        for (int i = 0; i < direitos.Count(); ++i)
            if (direitos.GetItem(i)->GetCode() != codigo)
                restantes.Add(direitos.GetItem(i));
        direitos = restantes;
    }
};

// One refusal: preparar spoils an order that is already loaded and in edit, and mensagem is the
// whole text expected, kept as UTF-8 bytes and decoded when compared.
struct TCasoCheck {
    const char* nome;
    bool ordemServico;  // service order 300, else quote 100
    std::function<void(TCustomCadOrcamentosController&)> preparar;
    const char* mensagem;
};

// All cases share one portrait taken before the loop, so each must leave the database as it found
// it or the following ones fail too.
TEST_F(CadOrcamentosChecksTest, EachRefusalBeforeSavingWritesNothing)
{
    // Writes one header field, entering edit first only if the dataset is browsing, so edits
    // already under way are kept. An empty QString or VarNull() stands for a field left blank.
    const auto campo = [](TCustomCadOrcamentosController& form, const char* nome, const QVariant& valor) {
        if (form.Pedido.State() == TDataSetState::dsBrowse)
            form.Pedido.Edit();
        form.Pedido.FieldByName(QLatin1String(nome)).SetValue(valor);
    };
    const std::vector<TCasoCheck> casos = {
        {"concluded by another station", true,
         [this](TCustomCadOrcamentosController&) {
             // The new status is committed after the form has loaded the order. The form's own
             // copy is therefore out of date, and the refusal has to come from the stored row. The
             // four cases that follow work the same way, each status having its own message.
             OtherStationRun(*database_, QStringLiteral("update PEDIDOS set STATUS = 'P' where ID = 5; commit;"));
         },
         "Não é possível alterar uma ordem de serviço que está aguardando o pagamento"},
        {"cancelled meanwhile", true,
         [this](TCustomCadOrcamentosController&) {
             OtherStationRun(*database_, QStringLiteral("update PEDIDOS set STATUS = 'C' where ID = 5; commit;"));
         },
         "Não é possível alterar uma OS/Orçamento já cancelado"},
        {"settled", true,
         [this](TCustomCadOrcamentosController&) {
             OtherStationRun(*database_, QStringLiteral("update PEDIDOS set STATUS = 'B' where ID = 5; commit;"));
         },
         "Não é possível alterar uma ordem de serviço que não esteja em aberto"},
        {"at the cashier", true,
         [this](TCustomCadOrcamentosController&) {
             OtherStationRun(*database_, QStringLiteral("update PEDIDOS set STATUS = 'X' where ID = 5; commit;"));
         },
         "A ordem de serviço está sendo baixada no caixa neste momento"},
        {"awaiting the services' payment", true,
         [this](TCustomCadOrcamentosController&) {
             OtherStationRun(*database_, QStringLiteral("update PEDIDOS set STATUS = 'Y' where ID = 5; commit;"));
         },
         "Não é possível alterar uma ordem de serviço está aguardando o pagamento dos serviços"},
        {"no situation", false,
         [&](TCustomCadOrcamentosController& f) { campo(f, "SITUACAO", QString()); },
         "Não é possível gravar sem informar a situação!"},
        {"no odometer without the right", true,
         [&](TCustomCadOrcamentosController& f) {
             // Without this right a service order needs an odometer. The two spaces replace the
             // 1000 typed by the loop and show that a blank text counts as not informed.
             TirarDireito(QStringLiteral("PERM_OS_SEM_ODO"));
             campo(f, "ODOMETRO", QStringLiteral("  "));
         },
         "Erro: Odômetro não informado ou é inválido."},
        {"a vehicle not registered", false,
         [&](TCustomCadOrcamentosController& f) { campo(f, "PLACA", QStringLiteral("ZZZ0000")); },
         "Veiculo não cadastrado!"},
        {"no plate", false,
         [&](TCustomCadOrcamentosController& f) { campo(f, "PLACA", QString()); },
         "Não é possível gravar no momento, Veiculo inválido!"},
        {"a changed plate", true,
         [&](TCustomCadOrcamentosController& f) {
             // The new plate is registered first, for client 12; otherwise the save could stop at
             // "Veiculo não cadastrado!" and never show that changing the plate is refused.
             Exec(QStringLiteral("insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA) values (2, 12, 1, 'XYZ9876'); commit;"));
             campo(f, "PLACA", QStringLiteral("XYZ9876"));
         },
         "Não é possível alterar a placa do veículo.\r\nModificado de: ABC1234 para XYZ9876"},
        {"another issue day", true,
         [&](TCustomCadOrcamentosController& f) {
             // Only the day matters to this check: 10/12 to 11/12 is refused, while the next test
             // changes just the time and is accepted.
             campo(f, "DATAEMISSAO", QDateTime(QDate(2026, 12, 11), QTime(8, 0)));
         },
         "Não é possível alterar a data.\r\nModificado de: 10/12/2026 para 11/12/2026"},
        {"no technician of inspection", false,
         [&](TCustomCadOrcamentosController& f) { campo(f, "MECANICO_ID", VarNull()); },
         "Informe o técnico da vistoria!"},
        {"no item", true,
         [&](TCustomCadOrcamentosController& f) {
             // The rows are deleted in the form's dataset only; the portrait then shows that the
             // stored items are still there after the refusal.
             while (!f.Items.IsEmpty())
                 f.Items.Delete();
         },
         "Não é possível gravar sem items lançados!"},
        {"no receptionist", false,
         [&](TCustomCadOrcamentosController& f) { campo(f, "VENDEDOR_ID", VarNull()); },
         "Informe o(a) recepcionista"},
    };
    const QString antes = Retrato();
    // A copy, not a reference, so it still holds the full list after a case takes a right away.
    const TPermissoes direitos = Usuarios().Permissoes();
    for (const TCasoCheck& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Usuarios().Permissoes() = direitos;
        std::unique_ptr<TCustomCadOrcamentosController> form =
            caso.ordemServico ? std::unique_ptr<TCustomCadOrcamentosController>(std::make_unique<TOrdemServicoTeste>())
                              : std::make_unique<TCustomCadOrcamentosController>();
        form->Abrir();
        ASSERT_TRUE(form->CarregarPedido(caso.ordemServico ? 300 : 100));
        // Odometer, technician and receptionist are filled in for every case so that the single
        // defect added by preparar is what stops the save. That is why preparar runs after them
        // and may overwrite them.
        form->Pedido.Edit();
        form->Pedido.FieldByName(QStringLiteral("ODOMETRO")).SetAsString(QStringLiteral("1000"));
        form->Pedido.FieldByName(QStringLiteral("MECANICO_ID")).SetAsInteger(7);
        form->Pedido.FieldByName(QStringLiteral("VENDEDOR_ID")).SetAsInteger(1);
        caso.preparar(*form);
        // A save that returns at all, even with false, counts as a failure here. An exception of
        // another type is not caught and fails the test as well.
        try {
            form->Salvar();
            ADD_FAILURE() << "saved";
        } catch (const EValidationError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(caso.mensagem));
        }
        // A refusal must also clear the saving flag, or the form would go on looking as if a save
        // were under way.
        EXPECT_FALSE(form->Salvando);
        // The form is destroyed before the portrait is taken, so anything written while closing it
        // would show up too.
        form.reset();
        // Undoes what the cases themselves commit, the status of order 5 and vehicle 2; for the
        // other cases it changes nothing.
        Exec(QStringLiteral("update PEDIDOS set STATUS = 'A' where ID = 5; delete from VEICULOS where ID = 2; commit;"));
        EXPECT_EQ(Retrato(), antes);
    }
}

TEST_F(CadOrcamentosChecksTest, AcceptedWhatTheChecksAllow)
{
    // A quote without odometer; a service order without it by a user with the right; only the
    // time of the issue date changed.
    TCustomCadOrcamentosController quote;
    quote.Abrir();
    ASSERT_TRUE(quote.CarregarPedido(100));
    quote.Pedido.Edit();
    quote.Pedido.FieldByName(QStringLiteral("ODOMETRO")).Clear();
    quote.Pedido.FieldByName(QStringLiteral("DATAEMISSAO")).SetAsDateTime(QDateTime(QDate(2026, 12, 1), QTime(17, 45)));
    EXPECT_TRUE(quote.Salvar());
    EXPECT_EQ(Scalar(QStringLiteral("select extract(hour from DATAEMISSAO) from PEDIDOS where ID = 1")).toInt(), 17);

    TOrdemServicoTeste os;
    os.Abrir();
    ASSERT_TRUE(os.CarregarPedido(300));
    os.Pedido.Edit();
    os.Pedido.FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QStringLiteral("SEM ODOMETRO"));
    // The right has to be there before Salvar, which otherwise refuses a service order without
    // odometer, as the previous test shows.
    Usuarios().Permissoes().Add(std::make_shared<TPermissao>(QStringLiteral("PERM_OS_SEM_ODO"), QString(), 32));
    os.Pedido.FieldByName(QStringLiteral("ODOMETRO")).Clear();
    EXPECT_TRUE(os.Salvar());
    EXPECT_EQ(Scalar(QStringLiteral("select OBSERVACAO from PEDIDOS where ID = 5")).toString(), QStringLiteral("SEM ODOMETRO"));
}

TEST_F(CadOrcamentosChecksTest, WithoutThePhoneTheClerkDecides)
{
    Exec(QStringLiteral("update CLIENTE set AFONE = null where ACODCLIENTE = 12; commit;"));
    const QString antes = Scalar(QStringLiteral("select coalesce(OBSERVACAO, '') from PEDIDOS where ID = 1")).toString();
    // No comes first because Yes overwrites the stored observation; in the other order the
    // comparison with antes would fail.
    for (auto resposta : {QMessageBox::No, QMessageBox::Yes}) {
        TCustomCadOrcamentosController form;
        form.Abrir();
        ASSERT_TRUE(form.CarregarPedido(100));
        form.Pedido.Edit();
        form.Pedido.FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QStringLiteral("LIGAR ANTES"));
        // The reply is set before the save because the question is asked inside Salvar. Answering
        // No makes it return false without an exception, unlike the validation refusals.
        seam_->ReplyMessage(resposta);
        EXPECT_EQ(form.Salvar(), resposta == QMessageBox::Yes);
        ASSERT_FALSE(seam_->Messages().empty());
        EXPECT_EQ(seam_->Messages().back().Text,
                  QStringLiteral("Atenção, o telefone do cliente não foi informado, deseja Continuar mesmo assim?"));
        EXPECT_EQ(seam_->Messages().back().Title, QStringLiteral("Aviso"));
        EXPECT_EQ(Scalar(QStringLiteral("select coalesce(OBSERVACAO, '') from PEDIDOS where ID = 1")).toString(),
                  resposta == QMessageBox::Yes ? QStringLiteral("LIGAR ANTES") : antes);
    }
}

TEST_F(CadOrcamentosChecksTest, PostingTheHeaderOfASettledOrBilledOrder)
{
    TOrdemServicoTeste form;
    form.Abrir();
    ASSERT_TRUE(form.CarregarPedido(300));
    struct TCaso {
        const char* script;
        const char* status;  // the header's own state, typed
        const char* mensagem;
    };
    // The first three cases type a closed status into the header itself. The last three type "A",
    // so the stored row decides. Their scripts add up on the same order: the fifth sets LFATURADO
    // back to 'F' so that STATUS 'X' is what answers, and the deletion comes last because it
    // leaves no order 5 to test.
    const TCaso casos[] = {
        {"", "C", "Não é possível alterar uma ordem de serviço já cancelada"},
        {"", "B", "Não é possível alterar uma ordem de serviço que não esteja em aberta ou aguardando pagamento"},
        {"", "X", "A ordem de serviço está sendo baixado no caixa neste momento"},
        {"update PEDIDOS set LFATURADO = 'T' where ID = 5; commit;", "A", "Não é possivel alterar uma ordem de serviço faturada."},
        {"update PEDIDOS set LFATURADO = 'F', STATUS = 'X' where ID = 5; commit;", "A",
         "Não é possível alterar a ordem de serviço! Ela está sendo faturada no caixa."},
        {"delete from ITEMSPEDIDO where PEDIDO_ID = 5; delete from PEDIDOS where ID = 5; commit;", "A",
         "Ordem de serviço não encontrada."},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.mensagem);
        if (*caso.script)
            OtherStationRun(*database_, QString::fromLatin1(caso.script));
        form.Pedido.Edit();
        form.Pedido.FieldByName(QStringLiteral("STATUS")).SetAsString(QLatin1String(caso.status));
        try {
            form.Pedido.Post();
            ADD_FAILURE() << "posted";
        } catch (const EValidationError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(caso.mensagem));
        }
        // Drops the typed status, so the next case edits the header as it was loaded.
        form.Pedido.Cancel();
    }
    form.PedidoSomenteLeitura = true;
    form.Pedido.Edit();
    EXPECT_THROW(form.Pedido.Post(), EValidationError);
}

TEST_F(CadOrcamentosChecksTest, UnsavedChangesFollowTheHeader)
{
    TCustomCadOrcamentosController form;
    form.Abrir();
    ASSERT_TRUE(form.CarregarPedido(100));
    EXPECT_FALSE(form.TemAlteracoes());
    form.Pedido.Edit();
    // Entering edit already counts as a change, before any field is touched.
    EXPECT_TRUE(form.TemAlteracoes());
    form.Pedido.FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QStringLiteral("X"));
    form.Pedido.Post();
    // Posted but not applied: still changes to save.
    EXPECT_TRUE(form.TemAlteracoes());
    EXPECT_TRUE(form.Salvando);

    // "Cancelar": No keeps everything; Yes drops the changes and tells the window.
    bool cancelado = false;
    // The callback writes to a local variable by reference, so it must not be called after this
    // test ends.
    form.Tela.PedidoCancelado = [&] { cancelado = true; };
    seam_->ReplyMessage(QMessageBox::No);
    EXPECT_FALSE(form.CancelarPedido());
    EXPECT_TRUE(form.TemAlteracoes());
    seam_->ReplyMessage(QMessageBox::Yes);
    EXPECT_TRUE(form.CancelarPedido());
    EXPECT_TRUE(cancelado);
    EXPECT_FALSE(form.TemAlteracoes());
    EXPECT_FALSE(form.Cancelando);
    EXPECT_FALSE(form.Salvando);
    EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Quer realmente cancelar?"));
    // The posted "X" lived only in the dataset; the stored observation is still the one from
    // before the edit.
    EXPECT_EQ(Scalar(QStringLiteral("select OBSERVACAO from PEDIDOS where ID = 1")).toString(), QStringLiteral("TROCA DE OLEO"));
}

}  // namespace
