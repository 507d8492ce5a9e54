// The checks of the quote and service-order form before anything is written: the order's state
// as stored now, the situation, odometer, vehicle, plate, issue date, technician, items,
// receptionist and the client's restrictions; and the refusals of every post of the header.
#include <QDateTime>

#include "core/config/Config.h"
#include "core/errors/Errors.h"
#include "core/permissions/Permissoes.h"
#include "orders/forms/CadOrcamentosCabecalho.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalSeam.h"
#include "registers/clientes/dmClientes.h"
#include "shell/users/dmUsuarios.h"

namespace {

// Answers false while no user module is assigned, so a right counts as denied until someone is
// logged on.
bool TemDireitoCheck(const QString& direito)
{
    return UsuariosAssigned() && Usuarios().Permissoes().CanAcessar(direito);
}

// Blank means null, cleared or nothing but spaces. There is no test for zero: a field whose text
// is "0" counts as filled in.
bool Vazio(const TField& field)
{
    return VarIsNull(field.Value()) || VarIsClear(field.Value()) || field.AsString().trimmed().isEmpty();
}

}  // namespace

// The window's answer wins when it supplied CabecalhoVisivel. Otherwise the header is open when
// its dataset holds a row or is being inserted or edited; the state test matters for a new order,
// whose dataset can still be empty before its first post.
bool TCustomCadOrcamentosController::CabecalhoAberto() const
{
    if (Tela.CabecalhoVisivel)
        return Tela.CabecalhoVisivel();
    return Pedido.Active()
           && (!Pedido.IsEmpty() || Pedido.State() == TDataSetState::dsInsert || Pedido.State() == TDataSetState::dsEdit);
}

// A row still in edit or insert counts even if nothing was typed. ChangeCount adds the rows
// already posted to the dataset but not yet applied to the database.
bool TCustomCadOrcamentosController::TemAlteracoes()
{
    if (!Pedido.Active())
        return false;
    return Pedido.State() == TDataSetState::dsEdit || Pedido.State() == TDataSetState::dsInsert
           || Pedido.ChangeCount() > 0;
}

// Runs the refusals in a fixed order and stops at the first that raises, so the clerk gets one
// sentence at a time. Nothing is written here; returning normally is what lets the save go on.
void TCustomCadOrcamentosController::CheckBeforeSave()
{
    if (!CabecalhoAberto())
        throw EValidationError(QStringLiteral("Não é possível gravar no momento"));
    // An order without an id has no stored row yet, so the test of the stored status is left out
    // for it.
    const QVariant pedidoId = Pedido.FieldByName(QStringLiteral("PEDIDO_ID")).Value();
    if (!VarIsNull(pedidoId) && !VarIsClear(pedidoId)) {
        // The state as stored now: another station may have concluded or settled it meanwhile.
        TIBSQL consulta(Database(), Transaction());
        consulta.SetSQL(QStringLiteral("select status from pedidos where id = :id"));
        consulta.ParamByName(QStringLiteral("id")).SetAsVariant(pedidoId);
        consulta.ExecQuery();
        // When the stored row is not found, the status held in the dataset is judged instead. The
        // text is taken before Close and trimmed, so that padding in the column cannot make "C "
        // differ from "C".
        const QString status = (consulta.Eof() ? Pedido.FieldByName(QStringLiteral("STATUS")).AsString()
                                               : consulta.Fields()[0].AsString())
                                   .trimmed();
        consulta.Close();
        if (status == QLatin1String("C"))
            throw EValidationError(QStringLiteral("Não é possível alterar uma OS/Orçamento já cancelado"));
        if (status == QLatin1String("B"))
            throw EValidationError(QStringLiteral("Não é possível alterar uma ordem de serviço que não esteja em aberto"));
        if (status == QLatin1String("X"))
            throw EValidationError(QStringLiteral("A ordem de serviço está sendo baixada no caixa neste momento"));
        if (status == QLatin1String("P"))
            throw EValidationError(QStringLiteral("Não é possível alterar uma ordem de serviço que está aguardando o pagamento"));
        if (status == QLatin1String("Y"))
            throw EValidationError(
                QStringLiteral("Não é possível alterar uma ordem de serviço está aguardando o pagamento dos serviços"));
    }
    if (Vazio(Pedido.FieldByName(QStringLiteral("SITUACAO"))))
        throw EValidationError(QStringLiteral("Não é possível gravar sem informar a situação!"));
    // Quotes may omit the odometer. On a service order the right PERM_OS_SEM_ODO waives it, and
    // that right is looked up only when the field is blank.
    if (!ModoOrcamento && Vazio(Pedido.FieldByName(QStringLiteral("ODOMETRO"))) && !TemDireitoCheck(QStringLiteral("PERM_OS_SEM_ODO")))
        throw EValidationError(QStringLiteral("Erro: Odômetro não informado ou é inválido."));
    // CheckVeiculo goes before CheckPlacaData because the latter lets an empty plate through. The
    // client's restrictions come last since they may ask the clerk a question, which is pointless
    // while another check can still refuse the save.
    CheckVeiculo();
    CheckPlacaData();
    CheckTecnicoVistoria();
    CheckItems();
    CheckRecepcionista();
    CheckClienteRestricoes();
}

void TCustomCadOrcamentosController::CheckVeiculo()
{
    const QString placa = Pedido.FieldByName(QStringLiteral("PLACA")).AsString().trimmed();
    const int edicao = Config().GetCodCliente();
    // Editions 10 and 22 accept a plate that is not in the vehicle register; elsewhere an
    // unregistered plate raises here. An empty plate skips the lookup and falls to the next test,
    // which refuses it in these two editions as well.
    if (edicao != 10 && edicao != 22 && !placa.isEmpty() && !Cabecalho().ExisteVeiculo(placa))
        throw EValidationError(QStringLiteral("Veiculo não cadastrado!"));
    if (placa.isEmpty())
        throw EValidationError(QStringLiteral("Não é possível gravar no momento, Veiculo inválido!"));
}

// Plate and issue date are fixed once the order is stored. The form's values are compared with the
// row in the database, not with the dataset's old values; a new order, or an id that finds no row,
// has nothing to compare and passes.
void TCustomCadOrcamentosController::CheckPlacaData()
{
    const QVariant pedidoId = Pedido.FieldByName(QStringLiteral("PEDIDO_ID")).Value();
    if (VarIsNull(pedidoId) || VarIsClear(pedidoId))
        return;
    TIBSQL consulta(Database(), Transaction());
    consulta.SetSQL(QStringLiteral(
        "select p.cliente_id, p.nomecliente, p.placa, p.dataemissao from pedidos p where p.id = :id"));
    consulta.ParamByName(QStringLiteral("id")).SetAsVariant(pedidoId);
    consulta.ExecQuery();
    if (consulta.Eof())
        return;
    const QString placaGravada = consulta.FieldByName(QStringLiteral("PLACA")).AsString().trimmed();
    const QString placa = Pedido.FieldByName(QStringLiteral("PLACA")).AsString().trimmed();
    // The comparison is exact, letter case included, after trimming. A stored empty plate is not
    // an exception: filling it in later also counts as a change and raises.
    if (!placa.isEmpty() && placa != placaGravada)
        throw EValidationError(QStringLiteral("Não é possível alterar a placa do veículo.\r\nModificado de: %1 para %2")
                                   .arg(placaGravada, placa));
    // Only the day counts: 09:15 changed to 14:30 on the same date passes, while moving to the
    // next day raises.
    const QDate dataGravada = consulta.FieldByName(QStringLiteral("DATAEMISSAO")).AsDateTime().date();
    const QDate data = Pedido.FieldByName(QStringLiteral("DATAEMISSAO")).AsDateTime().date();
    if (data != dataGravada)
        throw EValidationError(QStringLiteral("Não é possível alterar a data.\r\nModificado de: %1 para %2")
                                   .arg(FormatDateTime(QStringLiteral("dd/mm/yyyy"), dataGravada),
                                        FormatDateTime(QStringLiteral("dd/mm/yyyy"), data)));
}

// Tests only that a technician was given; whether the code belongs to an active one is the
// business of CheckMecanico in the header rules.
void TCustomCadOrcamentosController::CheckTecnicoVistoria()
{
    if (Vazio(Pedido.FieldByName(QStringLiteral("MECANICO_ID"))))
        throw EValidationError(QStringLiteral("Informe o técnico da vistoria!"));
}

// The first item still being typed leaves the dataset empty until it is posted, so the insert
// state is accepted as having an item.
void TCustomCadOrcamentosController::CheckItems()
{
    if (!Items.Active() || (Items.IsEmpty() && Items.State() != TDataSetState::dsInsert))
        throw EValidationError(QStringLiteral("Não é possível gravar sem items lançados!"));
}

// The focus moves before the raise, because nothing after the throw would run. The window may
// leave FocarRecepcionista empty, hence the test.
void TCustomCadOrcamentosController::CheckRecepcionista()
{
    if (!Vazio(Pedido.FieldByName(QStringLiteral("VENDEDOR_ID"))))
        return;
    if (Tela.FocarRecepcionista)
        Tela.FocarRecepcionista();
    throw EValidationError(QStringLiteral("Informe o(a) recepcionista"));
}

void TCustomCadOrcamentosController::CheckClienteRestricoes()
{
    // Both checks weigh the client's credit only: without credit control the client is not read.
    if (!Config().GetControlarCredito())
        return;
    // An order without a client, or with one that OpenByKey does not find, leaves quietly: this
    // check does not refuse a missing client.
    const QVariant clienteId = Pedido.FieldByName(QStringLiteral("CLIENTE_ID")).Value();
    if (VarIsNull(clienteId) || VarIsClear(clienteId) || !Clientes().OpenByKey(clienteId))
        return;
    TCadOrcamentosCabecalho& cabecalho = Cabecalho();
    // The flag keeps a No until it is cleared. Without this reset, a refusal given earlier, for
    // example on leaving the client box, would abort this save too.
    cabecalho.SituacaoRecusada = false;
    // The client's situation is checked only when the plate check returns false.
    if (!cabecalho.CheckRestricoesPlaca())
        cabecalho.CheckSituacaoCliente();
    // The clerk answered No to the client's bad situation: the save stops as leaving the client
    // box does.
    if (cabecalho.SituacaoRecusada)
        Abort();
}

// True lets the caller go on: either a phone is filled in or the clerk answered Yes. A dataset
// without the AFONE column is treated like an empty phone and leads to the question; any answer
// other than Yes gives false.
bool TCustomCadOrcamentosController::ConfirmarTelefone()
{
    TField* fone = Pedido.FindField(QStringLiteral("AFONE"));
    if (fone && !fone->AsString().trimmed().isEmpty())
        return true;
    TMessageRequest pergunta;
    pergunta.Title = QStringLiteral("Aviso");
    pergunta.Text = QStringLiteral("Atenção, o telefone do cliente não foi informado, deseja Continuar mesmo assim?");
    pergunta.Icon = QMessageBox::Question;
    pergunta.Buttons = QMessageBox::Yes | QMessageBox::No;
    return ShowMessageBox(pergunta) == QMessageBox::Yes;
}

// Guards each post of the header in two passes: first the status in the row being posted, then the
// invoiced flag and status stored in the database. Statuses P and Y are not refused here, unlike
// in CheckBeforeSave.
void TCustomCadOrcamentosController::PedidoBeforePost(TDataSet& dataSet)
{
    if (PedidoSomenteLeitura)
        throw EValidationError(QStringLiteral("Não é possível alterar uma ordem de serviço somente leitura"));
    const QString status = dataSet.FieldByName(QStringLiteral("STATUS")).AsString().trimmed();
    if (status == QLatin1String("C"))
        throw EValidationError(QStringLiteral("Não é possível alterar uma ordem de serviço já cancelada"));
    if (status == QLatin1String("B"))
        throw EValidationError(
            QStringLiteral("Não é possível alterar uma ordem de serviço que não esteja em aberta ou aguardando pagamento"));
    if (status == QLatin1String("X"))
        throw EValidationError(QStringLiteral("A ordem de serviço está sendo baixado no caixa neste momento"));
    // A new order ends here, having passed only the tests on the row itself.
    const QVariant pedidoId = dataSet.FieldByName(QStringLiteral("PEDIDO_ID")).Value();
    if (VarIsNull(pedidoId) || VarIsClear(pedidoId))
        return;
    // The two columns as stored now; the order module with its items and payments is not needed.
    TIBSQL pedido(Database(), Transaction());
    pedido.SetSQL(QStringLiteral("select lfaturado, status from pedidos where id = :id"));
    pedido.ParamByName(QStringLiteral("id")).SetAsVariant(pedidoId);
    pedido.ExecQuery();
    // An id with no stored row is an error at this point, whereas CheckBeforeSave falls back to
    // the dataset's status.
    if (pedido.Eof())
        throw EValidationError(QStringLiteral("Ordem de serviço não encontrada."));
    // Both columns are copied out before Close. The invoiced flag is judged first, so an order
    // that is invoiced and also has status X gets the invoiced sentence.
    const bool faturado = pedido.Fields()[0].AsString() == QLatin1String("T");
    const QString statusGravado = pedido.Fields()[1].AsString().trimmed();
    pedido.Close();
    if (faturado)
        throw EValidationError(QStringLiteral("Não é possivel alterar uma ordem de serviço faturada."));
    if (statusGravado == QLatin1String("X"))
        throw EValidationError(QStringLiteral("Não é possível alterar a ordem de serviço! Ela está sendo faturada no caixa."));
}
