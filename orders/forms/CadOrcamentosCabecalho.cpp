/*
 * Applies the header rules of a quote or service order: credit checks on the client, the plate and
 * the CPF, the defaults a client brings, vehicle lookup and loading by number. The field-exit
 * methods read the current Pedido record, run the checks and then write back to it. A check can
 * end in three ways: true to go on, false for a stop or a refusal, or an exception for a blocked
 * or missing account. The client and payment modules are shared through the form and stand on one
 * record at a time, so they are positioned with OpenByKey before being read.
 */
#include "orders/forms/CadOrcamentosCabecalho.h"

#include <QDialog>
#include <QLabel>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "core/validators/Validador.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/forms/fmDlgMsgVeiculoNaoCadastrado.h"
#include "orders/model/uPlacas.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalSeam.h"
#include "registers/clientes/dmClientes.h"
#include "registers/contas/dmContas.h"
#include "registers/formaspgto/dmFormasPgto.h"
#include "registers/situacaocliente/SituacaoClienteTextos.h"
#include "registers/situacaocliente/fmDlgDetalhesCliente.h"
#include "registers/situacaocliente/fmDlgSituacaoCliente.h"
#include "shell/empresas/dmEmpresas.h"
#include "shell/main/uVD_Dialogs.h"

namespace {

// The please-wait window of the window, for as long as a check runs.
class TAguarde {
public:
    // Both window callbacks are optional. The reference to the window's hooks is kept until
    // destruction, so they must outlive this object.
    TAguarde(TCadOrcamentosTela& tela, const QString& texto) : tela_(tela)
    {
        if (tela_.AguardeAbrir)
            tela_.AguardeAbrir(texto);
    }
    // Closing in the destructor takes the window down on an early return or an exception as well,
    // which the credit checks use freely.
    ~TAguarde()
    {
        if (tela_.AguardeFechar)
            tela_.AguardeFechar();
    }
    // A copy would close the same window a second time.
    TAguarde(const TAguarde&) = delete;
    TAguarde& operator=(const TAguarde&) = delete;

private:
    TCadOrcamentosTela& tela_;
};

// Sets no buttons and ignores the answer, so it suits notices only; questions go through
// PerguntarCabecalho.
void AvisarCabecalho(const QString& texto, QMessageBox::Icon icone = QMessageBox::Warning, const QString& titulo = QStringLiteral("Atenção"))
{
    TMessageRequest aviso;
    aviso.Title = titulo;
    aviso.Text = texto;
    aviso.Icon = icone;
    ShowMessageBox(aviso);
}

// Any answer other than Yes counts as a no.
bool PerguntarCabecalho(const QString& titulo, const QString& texto)
{
    TMessageRequest pergunta;
    pergunta.Title = titulo;
    pergunta.Text = texto;
    pergunta.Icon = QMessageBox::Question;
    pergunta.Buttons = QMessageBox::Yes | QMessageBox::No;
    return ShowMessageBox(pergunta) == QMessageBox::Yes;
}

bool EmEdicaoCabecalho(TDataSet& dataSet)
{
    return dataSet.State() == TDataSetState::dsEdit || dataSet.State() == TDataSetState::dsInsert;
}

// Leaves a running edit or insert alone, so a new record is not disturbed, and opens an edit only
// from another state.
void GarantirEdicaoCabecalho(TDataSet& dataSet)
{
    if (!EmEdicaoCabecalho(dataSet))
        dataSet.Edit();
}

// Pads the client code with zeros to five digits: 42 reads 00042, while 123456 is shown in full.
QString FaltaAprovar(const QVariant& clienteId)
{
    return QStringLiteral("Falta aprovar o crédito do cliente: %1").arg(clienteId.toInt(), 5, 10, QLatin1Char('0'));
}

// The credit situation of the clients module's current client, with the ten values of the summary.
struct TSituacaoCredito {
    bool Boa = true;
    // The position carries the meaning: TextoSituacao pairs each value with the label of the same
    // index.
    int Valores[10] = {};
};

// Reads whichever client the module stands on, so the caller must have opened the right one just
// before. modo is passed through unchanged.
TSituacaoCredito LerSituacao(TClientes& clientes, int modo)
{
    TSituacaoCredito s;
    int* v = s.Valores;
    s.Boa = clientes.CheckSituacaoCredito(modo, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
    return s;
}

// Builds ten lines: indexes 0 to 4 use the fixed labels, 5 to 9 the configured texts 1 to 5. The
// new labels must keep this order or values appear under the wrong name.
QString TextoSituacao(const TSituacaoCredito& s)
{
    QStringList rotulos = {QStringLiteral("Dias de Atraso:"), QStringLiteral("Titulos em Atraso:"),
                           QStringLiteral("Titulos em Protesto:"), QStringLiteral("Titulos em Advogado:"),
                           QStringLiteral("Cheques Devolvidos:")};
    for (int i = 1; i <= 5; ++i)
        rotulos << Config().GetSituacao(i) + QLatin1Char(':');
    QString texto = QStringLiteral("O Cliente não está em boa situação com a empresa:");
    // Labels are padded or cut to 25 characters so the numbers line up: "Dias de Atraso:" has 15,
    // gets 10 blanks, then one more blank and the value.
    for (int i = 0; i < 10; ++i)
        texto += QStringLiteral("\r\n") + rotulos[i].leftJustified(25, QLatin1Char(' '), true) + QLatin1Char(' ')
                 + QString::number(s.Valores[i]);
    return texto + QStringLiteral("\r\nCONFIRMA?");
}

// Only an accepted dialog means the clerk goes on; every other way of closing it is a refusal.
bool MostrarSituacao(int clienteId, const TSituacaoCredito& s)
{
    TfrmDlgSituacaoCliente dialogo;
    dialogo.ClienteId = clienteId;
    dialogo.lblCaption->setText(TextoSituacao(s));
    return ExecModal(dialogo) == QDialog::Accepted;
}

}  // namespace

TCadOrcamentosCabecalho::TCadOrcamentosCabecalho(TCustomCadOrcamentosController& form)
    : form_(form)
{
    // The choice is held as a replaceable function. A cancelled dialog gives 0, which PlacaSaida
    // treats as neither creating a vehicle nor using the temporary plate.
    EscolherVeiculoNaoCadastrado = [] {
        int opcao = 0;
        return TfrmDlgMsgVeiculoNaoCadastrado::Execute(opcao) ? opcao : 0;
    };
}

// Defined here, where TContas is a complete type, as deleting it through contas_ requires.
TCadOrcamentosCabecalho::~TCadOrcamentosCabecalho() = default;

int TCadOrcamentosCabecalho::Edicao() const
{
    return Config().GetCodCliente();
}

// In these editions a client without an account is refused; in the others an account matters only
// when it is blocked.
bool TCadOrcamentosCabecalho::EdicaoExigeConta() const
{
    const int e = Edicao();
    return e == 5 || e == 15 || e == 16 || e == 25 || e == 30 || e == 32 || e == 37;
}

// Blank text leaves the field as it is, and text that is not a whole number throws. The number is
// stored with at least two digits: "3" becomes "03", "12" stays "12".
void TCadOrcamentosCabecalho::SetSituacaoTexto(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return;
    bool ok = false;
    const int numero = texto.trimmed().toInt(&ok);
    if (!ok)
        throw EValidationError(QStringLiteral("Situação não cadastrada"));
    form_.Pedido.FieldByName(QStringLiteral("SITUACAO"))
        .SetAsString(QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')));
}

// Has three outcomes: false when there is no account or it is not blocked, true with apenasAvisou
// set when it is blocked but the sale is paid at once, and an exception when it is blocked
// otherwise. temConta tells the two false cases apart.
bool TCadOrcamentosCabecalho::TratarConta(const QVariant& clienteId, bool& temConta, bool& apenasAvisou)
{
    // Cleared before the lookup so that a client without an account does not inherit the figures
    // of the one before.
    Limite = 0;
    SaldoRestante = 0;
    // Made at the first account asked for: without credit control the header never reads one.
    if (!contas_)
        contas_ = std::make_unique<TContas>();
    temConta = contas_->OpenByCliente(clienteId);
    apenasAvisou = false;
    if (!temConta)
        return false;
    Limite = contas_->GetLimite();
    // What is left of the limit: 1000 with a balance of 300 leaves 700. It is set before the block
    // test, so the figures are there even when the method throws.
    SaldoRestante = contas_->GetLimite() - contas_->GetSaldo();
    if (!contas_->GetBloqueada())
        return false;
    const QString motivo = contas_->GetMotivo();
    const bool soMotivo = Edicao() == 5 || Edicao() == 37;
    // The payment module may stand on another record, so it is moved to the order's payment form
    // before GetAVista is asked.
    form_.FormasPgtoModulo().OpenByKey(form_.GetCodFormaPgto());
    if (form_.FormasPgtoModulo().GetAVista()) {
        AvisarCabecalho(soMotivo ? motivo
                        : QStringLiteral("Este cliente esta em débito com a empresa!\r\nMotivo: ") + motivo
                              + QStringLiteral("\r\n Avise a Gerência!"));
        apenasAvisou = true;
        return true;
    }
    throw Exception(soMotivo ? motivo : QStringLiteral("Conta bloqueada!\r\nMotivo: ") + motivo);
}

// Goes from the account to the credit situation and returns at the first obstacle. Outside the
// editions that require an account, only a blocked one can stop the order. Focus goes back to the
// client field before the exceptions and the first refusal.
bool TCadOrcamentosCabecalho::CheckSituacaoCliente()
{
    const QVariant clienteId = form_.Pedido.FieldByName(QStringLiteral("CLIENTE_ID")).Value();
    // Passes at once without credit control, without a client, or when a payment form is chosen
    // whose code converts to 0. With no form chosen (index -1) the code is not looked at and the
    // check runs.
    if (!Config().GetControlarCredito() || clienteId.isNull()
        || (form_.FormaPgtoIndex >= 0 && form_.GetCodFormaPgto().toInt() == 0))
        return true;
    bool temConta = false;
    bool avisou = false;
    try {
        // The warning flag is not used here: after a mere warning on a blocked account the
        // remaining checks still run, unlike in CheckRestricoesPlaca.
        TratarConta(clienteId, temConta, avisou);
    } catch (...) {
        if (FocarCliente)
            FocarCliente();
        throw;
    }
    if (!EdicaoExigeConta())
        return true;
    if (!temConta) {
        if (FocarCliente)
            FocarCliente();
        throw Exception(FaltaAprovar(clienteId));
    }
    // The situation is asked twice, first in mode 1 and then in mode 0 below, so the clerk may
    // have to confirm two summaries.
    if (!ConfirmarSituacaoCliente(1, clienteId.toInt())) {
        if (FocarCliente)
            FocarCliente();
        return false;
    }
    if (!form_.Clientes().OpenByKey(clienteId))
        return false;
    const TSituacaoCredito situacao = LerSituacao(form_.Clientes(), 0);
    if (!situacao.Boa) {
        const bool continuar = MostrarSituacao(clienteId.toInt(), situacao);
        // Once set, the refusal stays: a later yes does not clear it.
        SituacaoRecusada = SituacaoRecusada || !continuar;
        return continuar;
    }
    // Only editions 5 and 37 go on to the client detail window.
    if (Edicao() != 5 && Edicao() != 37)
        return true;
    TfrmDlgDetalhesCliente detalhes;
    detalhes.qryDados.ParamByName(QStringLiteral("acodcliente")).SetAsInteger(clienteId.toInt());
    detalhes.qryDados.Open();
    if (detalhes.qryDados.IsEmpty())
        return false;
    ExecModal(detalhes);
    return true;
}

// A client that cannot be opened passes, as there is no situation to judge. Leaves the shared
// client module standing on clienteId, and a refusal is remembered in SituacaoRecusada.
bool TCadOrcamentosCabecalho::ConfirmarSituacaoCliente(int modo, int clienteId)
{
    if (!form_.Clientes().OpenByKey(clienteId))
        return true;
    const TSituacaoCredito situacao = LerSituacao(form_.Clientes(), modo);
    if (situacao.Boa)
        return true;
    const bool continuar = MostrarSituacao(clienteId, situacao);
    SituacaoRecusada = SituacaoRecusada || !continuar;
    return continuar;
}

// Looks for a party tied to the plate or the client, one source after another, and lets the first
// one found decide. The later sources are then not consulted.
bool TCadOrcamentosCabecalho::CheckRestricoesPlaca()
{
    if (!Config().GetControlarCredito())
        return true;
    // Returning false makes PlacaSaida stop, so no question pops up in the middle of a cancel.
    if (Cancelando)
        return false;
    const QString placa = form_.Pedido.FieldByName(QStringLiteral("PLACA")).AsString().trimmed();
    const QVariant clienteId = form_.Pedido.FieldByName(QStringLiteral("CLIENTE_ID")).Value();

    // One lookup: parte names the column holding the party's id, porPlaca says whether the query
    // is bound to the plate or to the client, and modo goes to the situation check.
    struct TPasso {
        const char* sql;
        const char* parte;
        bool porPlaca;
        int modo;
    };
    // The order is the priority: earlier orders of the plate, the vehicle's registered client,
    // then the receivables by client and by EMIT_CHQ_ID. Moving a row changes which party is
    // judged.
    static const TPasso passos[] = {
        {"select p.cliente_id, p.nomecliente, p.placa, c.id, c.nome, c.bloqueada, c.motivo from pedidos p "
         "left join contas c on(p.cliente_id = c.cliente_id) where p.placa = :placa group by p.cliente_id, "
         "p.nomecliente, p.placa, c.id, c.nome, c.bloqueada, c.motivo ",
         "CLIENTE_ID", true, 0},
        {"select v.cliente_id, cl.anome, v.placa, c.id, c.nome, c.bloqueada, c.motivo from veiculos v left join "
         "contas c on(v.cliente_id = c.cliente_id) inner join cliente cl on(v.cliente_id = cl.acodcliente) "
         "where v.placa = :placa ",
         "CLIENTE_ID", true, 0},
        {"select cr.emit_chq_id, ce.anome, c.id, c.nome, c.bloqueada, c.motivo  from contasreceber cr left join "
         "contas c on(cr.emit_chq_id = c.cliente_id)  left join cliente ce on(cr.emit_chq_id = ce.acodcliente)  "
         "left join cliente cl on(cr.cliente_id = cl.acodcliente)  where cr.cliente_id = :cliente_id  group by "
         "cr.emit_chq_id, ce.anome, c.id, c.nome, c.bloqueada, c.motivo ",
         "EMIT_CHQ_ID", false, 1},
        {"select cr.emit_chq_id, ce.anome, c.id, c.nome, c.bloqueada, c.motivo  from contasreceber cr left join "
         "contas c on(cr.emit_chq_id = c.cliente_id)  left join cliente ce on(cr.emit_chq_id = ce.acodcliente)  "
         "left join cliente cl on(cr.cliente_id = cl.acodcliente)  where cr.emit_chq_id = :cliente_id  group by "
         "cr.emit_chq_id, ce.anome, c.id, c.nome, c.bloqueada, c.motivo ",
         "EMIT_CHQ_ID", false, 1},
    };
    for (const TPasso& passo : passos) {
        // Many clients share the temporary and counter plates: they tie no party to this vehicle.
        if (passo.porPlaca && (placa.isEmpty() || IsPlacaCompartilhada(placa)))
            continue;
        if (!passo.porPlaca && clienteId.isNull())
            continue;
        TIBSQL consulta(Connection().Database1, Connection().IBTransaction1);
        consulta.SetSQL(QString::fromLatin1(passo.sql));
        if (passo.porPlaca)
            consulta.ParamByName(QStringLiteral("placa")).SetAsString(placa);
        else
            consulta.ParamByName(QStringLiteral("cliente_id")).SetAsVariant(clienteId);
        consulta.ExecQuery();
        // Only the first row is read. No row, or a null id in it, hands over to the next source.
        if (consulta.Eof() || consulta.FieldByName(QLatin1String(passo.parte)).IsNull())
            continue;
        // The id is taken out before the query closes, since the checks below still need it.
        const QVariant parte = consulta.FieldByName(QLatin1String(passo.parte)).AsVariant();
        consulta.Close();

        bool temConta = false;
        bool avisou = false;
        try {
            TratarConta(parte, temConta, avisou);
        } catch (...) {
            if (FocarPlaca)
                FocarPlaca();
            throw;
        }
        // A blocked account on an immediate payment has already been announced, so the account
        // requirement and the situation summary are skipped.
        if (avisou)
            return true;
        if (EdicaoExigeConta() && !temConta) {
            if (FocarPlaca)
                FocarPlaca();
            throw Exception(FaltaAprovar(parte));
        }
        // The answer is final either way: a good situation here also ends the search.
        const bool result = ConfirmarSituacaoCliente(passo.modo, parte.toInt());
        if (!result && FocarPlaca)
            FocarPlaca();
        return result;
    }
    return false;
}

// Uses its own client and account objects, so the form's client module and Limite stay as they are
// unless the last step asks for the situation. A CPF that is not found passes.
bool TCadOrcamentosCabecalho::CheckRestricaoCPF(const QString& cpf)
{
    TClientes clientes;
    if (!Config().GetControlarCredito() || !clientes.OpenByCPF(cpf))
        return true;
    const QVariant clienteId = clientes.GetCodigo();
    TContas contas;
    const bool temConta = contas.OpenByCliente(clienteId);
    // Tested before the edition, so a blocked account is refused everywhere. Unlike in
    // TratarConta, an immediate payment does not soften this to a warning.
    if (temConta && contas.GetBloqueada())
        throw Exception(QStringLiteral("CPF com restrição, Conta: ") + contas.GetNumero()
                        + QStringLiteral(" bloqueada!\r\nMotivo: ") + contas.GetMotivo());
    if (!EdicaoExigeConta())
        return true;
    if (!temConta)
        throw Exception(QStringLiteral("Falta aprovar o crédito do cliente"));
    // The situation summary matters only for deferred payment; an immediate one is accepted once
    // the account exists.
    if (IsFormaPgtoAPrazo(form_.GetCodFormaPgto()))
        return ConfirmarSituacaoCliente(0, clienteId.toInt());
    return true;
}

// count(*) gives a row even when nothing matches, so the first field can be read without testing
// for the end.
bool TCadOrcamentosCabecalho::CfopCadastrado(const QString& cfop)
{
    TIBSQL consulta(Connection().Database1, Connection().IBTransaction1);
    consulta.SetSQL(QStringLiteral("select count(*) from operacoes where acodnatope = :cfop"));
    consulta.ParamByName(QStringLiteral("cfop")).SetAsString(cfop);
    consulta.ExecQuery();
    return consulta.Fields()[0].AsInteger() > 0;
}

bool TCadOrcamentosCabecalho::IsFormaPgtoAPrazo(const QString& codigo)
{
    TIBSQL consulta(Connection().Database1, Connection().IBTransaction1);
    consulta.SetSQL(QStringLiteral("select flags from formas_pgto where (codigo = :codigo)"));
    consulta.ParamByName(QStringLiteral("codigo")).SetAsString(codigo);
    consulta.ExecQuery();
    // The bit of value 4 marks a form that is not deferred: flags 5 has it and gives false, flags
    // 3 lacks it and gives true.
    return (consulta.Fields()[0].AsInteger() & 4) == 0;
}

bool TCadOrcamentosCabecalho::ExisteVeiculo(const QString& placa)
{
    TIBSQL consulta(Connection().Database1, Connection().IBTransaction1);
    consulta.SetSQL(QStringLiteral("select count(*) from veiculos where placa = :placa"));
    consulta.ParamByName(QStringLiteral("placa")).SetAsString(placa.trimmed());
    consulta.ExecQuery();
    return consulta.Fields()[0].AsInteger() > 0;
}

// When the plate is not found it returns false and leaves both texto and veiculo untouched, so the
// caller must test the result before using them.
bool TCadOrcamentosCabecalho::DescreverVeiculo(const QString& placa, QString& texto, TVeiculo& veiculo)
{
    TIBSQL consulta(Connection().Database1, Connection().IBTransaction1);
    consulta.SetSQL(QStringLiteral("select v.id, v.tipo_id, v.cliente_id, vt.adescricao tipo_veiculo, v.modelo, v.cor, "
                                   "v.descr_veiculo, v.tipo_combustivel, v.ano, v.num_chassi from veiculos v "
                                   "left join veiculos_tipos vt on (v.tipo_id = vt.id) where placa = :placa"));
    consulta.ParamByName(QStringLiteral("placa")).SetAsString(placa);
    consulta.ExecQuery();
    if (consulta.Eof())
        return false;
    const auto campo = [&consulta](const char* nome) {
        return consulta.FieldByName(QLatin1String(nome)).AsString().trimmed();
    };
    // The names hold accented letters in UTF-8, which is why they go through fromUtf8 while the
    // plain ASCII letters can use QLatin1String.
    static const struct {
        const char* letra;
        const char* nome;
    } combustiveis[] = {{"A", "Álcool"}, {"G", "Gasolina"}, {"D", "Diesel"},
                        {"N", "GNV"},    {"T", "TotalFlex"}, {"O", "Outro"}};
    // Stays in place when the stored letter is empty or not in the table.
    QString combustivel = QStringLiteral("(Não informado)");
    for (const auto& c : combustiveis)
        if (campo("TIPO_COMBUSTIVEL") == QLatin1String(c.letra))
            combustivel = QString::fromUtf8(c.nome);
    // The ids are kept as variants so that a null in the database stays null and CopiarVeiculo can
    // clear the order's field.
    veiculo.ClienteId = consulta.FieldByName(QStringLiteral("CLIENTE_ID")).AsVariant();
    veiculo.Id = consulta.FieldByName(QStringLiteral("ID")).AsVariant();
    veiculo.TipoId = consulta.FieldByName(QStringLiteral("TIPO_ID")).AsVariant();
    veiculo.Descricao = campo("DESCR_VEICULO");
    veiculo.Modelo = campo("MODELO");
    veiculo.Ano = campo("ANO");
    // The order gets the stored letter; the readable name is only for the text.
    veiculo.Combustivel = campo("TIPO_COMBUSTIVEL");
    veiculo.Chassi = campo("NUM_CHASSI");
    // The values go in with one arg call, so a percent sign inside a model or colour is not taken
    // for a placeholder. The fuel is held to 15 characters: "Gasolina" gets 7 blanks.
    texto = QStringLiteral("Tipo       : %1\nModelo     : %2 Cor: %3 %4\nCombustível: %5 Ano: %6   No. Chassi: %7")
                .arg(campo("TIPO_VEICULO"), campo("MODELO"), campo("COR"), campo("DESCR_VEICULO"),
                     combustivel.left(15).leftJustified(15), campo("ANO"), campo("NUM_CHASSI"));
    return true;
}

// Does not open an edit itself: the order must already be in edit or insert state when something
// differs.
void TCadOrcamentosCabecalho::CopiarVeiculo(const TVeiculo& veiculo)
{
    TDataSet& pedido = form_.Pedido;
    const auto copiar = [&pedido](const char* nome, const QVariant& valor) {
        TField* field = pedido.FindField(QLatin1String(nome));
        // A missing field is skipped, and an equal value is not written again, so copying the same
        // vehicle does not mark the order as changed.
        if (!field || field->Value() == valor)
            return;
        // Empty text is stored as null, so a blank in the vehicle also wipes an older value in the
        // order.
        if (VarIsNull(valor) || VarIsClear(valor) || (valor.typeId() == QMetaType::QString && valor.toString().isEmpty()))
            field->Clear();
        else
            field->SetValue(valor);
    };
    copiar("VEICULO_ID", veiculo.Id);
    copiar("VEICULO_TIPO", veiculo.TipoId);
    copiar("VEICULO_DESCR", veiculo.Descricao);
    copiar("MODELO", veiculo.Modelo);
    copiar("ANO", veiculo.Ano);
    copiar("NUM_CHASSI", veiculo.Chassi);
    // A vehicle without fuel leaves the order's as it was.
    if (!veiculo.Combustivel.isEmpty())
        copiar("TIPO_COMBUSTIVEL", veiculo.Combustivel);
}

// Zero or a negative code means no technician and passes. The search is limited to the current
// company, so a code that exists only in another one is reported as not registered.
void TCadOrcamentosCabecalho::CheckMecanico(int codigo)
{
    if (codigo <= 0)
        return;
    TIBSQL consulta(Connection().Database1, Connection().IBTransaction1);
    consulta.SetSQL(QStringLiteral("select acodmecanico from mecanicos where acodmecanico = :acodmecanico "
                                   "and acodempresa = :acodempresa and inativo <> 'T'"));
    consulta.ParamByName(QStringLiteral("acodmecanico")).SetAsInteger(codigo);
    consulta.ParamByName(QStringLiteral("acodempresa")).SetAsVariant(GetCodEmpresaAtual());
    consulta.ExecQuery();
    if (consulta.Eof())
        throw ERecNotFoundError(QStringLiteral("Técnico não cadastrado, ou inativo"));
}

// Checks the client before touching the order, so a refused situation leaves the header as it was.
// Afterwards it brings over the carrier, the seller and the CFOP.
void TCadOrcamentosCabecalho::ClienteSaida()
{
    TDataSet& pedido = form_.Pedido;
    const QVariant clienteId = pedido.FieldByName(QStringLiteral("CLIENTE_ID")).Value();
    const bool encontrado = !clienteId.isNull() && form_.Clientes().OpenByKey(clienteId);
    if (encontrado && !CheckSituacaoCliente())
        return;
    if (Cancelando || clienteId.isNull())
        return;
    if (!encontrado) {
        AvisarCabecalho(QStringLiteral("Cliente não cadastrado"));
        if (FocarCliente)
            FocarCliente();
        return;
    }
    // Still on this client: the checks above reopen the module with the same key.
    TClientes& clientes = form_.Clientes();
    GarantirEdicaoCabecalho(pedido);
    if (TField* transp = pedido.FindField(QStringLiteral("TRANSP_ID")))
        transp->SetValue(clientes.GetTransportadoraId());
    // A seller already on the order is kept, whereas the carrier above is replaced on each exit.
    if (pedido.FieldByName(QStringLiteral("VENDEDOR_ID")).IsNull())
        pedido.FieldByName(QStringLiteral("VENDEDOR_ID")).SetValue(clientes.GetVendedorId());
    const QString uf = clientes.GetUF().trimmed();
    // Without a state the CFOP cannot be chosen. The carrier and seller have been written by then
    // and stay in the open edit.
    if (uf.isEmpty())
        throw Exception(QStringLiteral("UF do cliente não informada, verifique o cadastro!"));
    QString cfop;
    // Case and outer blanks do not count, so "sp " equals "SP" and takes the in-state code. The
    // configured CFOP wins; 5102 and 6102 stand in when it is empty.
    if (uf.compare(Empresas().GetUF().trimmed(), Qt::CaseInsensitive) != 0) {
        cfop = Config().GetCFOVendaForaEstado();
        if (cfop.isEmpty())
            cfop = QStringLiteral("6102");
    } else {
        cfop = Config().GetCFOVendaDentroEstado();
        if (cfop.isEmpty())
            cfop = QStringLiteral("5102");
    }
    pedido.FieldByName(QStringLiteral("ACODNATOPE")).SetAsString(cfop);
    // Only a warning: the unregistered code remains in the order.
    if (!CfopCadastrado(cfop))
        AvisarCabecalho(QStringLiteral("CFOP Não Cadastrado, contate a Brevant!\r"
                              "Suporte: procure o técnico que instalou o sistema."));
}

// True lets the clerk leave the field. placa is changed only when a new vehicle was really
// created; a blank plate or a cancel in progress passes without a question.
bool TCadOrcamentosCabecalho::ValidarPlaca(QString& placa)
{
    if (Cancelando)
        return true;
    const QString texto = placa.trimmed();
    if (texto.isEmpty())
        return true;
    if (ExisteVeiculo(texto)) {
        if (TValidador::IsValidPlaca(texto))
            return true;
        AvisarCabecalho(QStringLiteral("A placa digitada não está correta ou o veículo não foi encontrado, por favor tente "
                              "novamente!"),
               QMessageBox::Critical, QStringLiteral("Placa do veículo"));
        return false;
    }
    const QString meio = texto.toUpper() == kPlacaTemporaria ? QStringLiteral(" temporário ") : QStringLiteral(" ");
    if (!PerguntarCabecalho(QStringLiteral("Confirmação"),
                   QStringLiteral("Veículo%1não cadastrado. Deseja Cadastrá-lo agora?").arg(meio)))
        return false;
    // Work on a copy, so an abandoned registration does not alter what was typed.
    QString nova = texto;
    if (!CreateVeiculoSimplificado(nova))
        return false;
    placa = nova;
    return true;
}

// A filled plate is checked for restrictions, an empty one leads to a choice or, for TIPO R, to a
// simple question. Unless the plate check stopped it, the client's situation follows.
void TCadOrcamentosCabecalho::PlacaSaida()
{
    TDataSet& pedido = form_.Pedido;
    form_.FormasPgtoModulo().OpenByKey(form_.GetCodFormaPgto());
    const QString placa = pedido.FieldByName(QStringLiteral("PLACA")).AsString().trimmed();
    if (!placa.isEmpty()) {
        // Lives until the end of this branch, so this notice is closed before the one for the
        // client opens.
        TAguarde aguarde(form_.Tela, QStringLiteral("Aguarde enquanto o sistema verifica a situação do veiculo!"));
        if (!CheckRestricoesPlaca())
            return;
    } else if (pedido.FieldByName(QStringLiteral("TIPO")).AsString() != QLatin1String("R")) {
        // Without a chooser the result is 0, which clears the plate.
        const int escolha = EscolherVeiculoNaoCadastrado ? EscolherVeiculoNaoCadastrado() : 0;
        GarantirEdicaoCabecalho(pedido);
        QString nova;
        if (escolha == 1) {
            if (CreateVeiculoSimplificado(nova))
                pedido.FieldByName(QStringLiteral("PLACA")).SetAsString(nova);
        } else if (escolha == 2) {
            pedido.FieldByName(QStringLiteral("PLACA")).SetAsString(kPlacaTemporaria);
        } else {
            pedido.FieldByName(QStringLiteral("PLACA")).Clear();
        }
    } else if (PerguntarCabecalho(QStringLiteral("Confirmação"), QStringLiteral("Deseja Cadastrar um Novo Veiculo?"))) {
        QString nova;
        if (CreateVeiculoSimplificado(nova)) {
            GarantirEdicaoCabecalho(pedido);
            pedido.FieldByName(QStringLiteral("PLACA")).SetAsString(nova);
        }
    }
    const QVariant clienteId = pedido.FieldByName(QStringLiteral("CLIENTE_ID")).Value();
    // Read again because the branches above may have written or cleared the plate.
    const QString agora = pedido.FieldByName(QStringLiteral("PLACA")).AsString().trimmed();
    if (!clienteId.isNull() && form_.Clientes().OpenByKey(clienteId) && agora.toUpper() != kPlacaTemporaria) {
        TAguarde aguarde(form_.Tela, QStringLiteral("Aguarde enquanto o sistema verifica a situação do cliente!"));
        // The result is not used here; a refusal in the summary dialogs is still kept in
        // SituacaoRecusada.
        CheckSituacaoCliente();
    }
}

// Returns false when a new record is being entered, which is left untouched, or when the number
// does not exist. Otherwise the order is loaded and its payment form and saved state are set to
// match.
bool TCadOrcamentosCabecalho::CarregarPorNumero(int numero)
{
    if (form_.Pedido.State() == TDataSetState::dsInsert)
        return false;
    if (!form_.CarregarPedido(numero)) {
        AvisarCabecalho(form_.ModoOrcamento ? QStringLiteral("Orcamento não cadastrado") : QStringLiteral("O.S. não cadastrada"));
        return false;
    }
    TDataSet& pedido = form_.Pedido;
    // In edition 5 an order of an inactive client needs its own right. The order is already loaded
    // when this throws, and the steps below are then skipped.
    if (Edicao() == 5) {
        const QVariant clienteId = pedido.FieldByName(QStringLiteral("CLIENTE_ID")).Value();
        if (!clienteId.isNull() && form_.Clientes().OpenByKey(clienteId) && form_.Clientes().GetLInativo()
            && !DireitosSituacao::PodeAcessar(QStringLiteral("VER_OS_CLI_INAT")))
            throw EValidationError(QStringLiteral("Acesso negado, cliente inativo"));
    }
    const TField& formaPgto = pedido.FieldByName(QStringLiteral("FORMAPGTO"));
    if (formaPgto.IsNull()) {
        AvisarCabecalho(QStringLiteral("Ocorreu um erro ao carregar a forma de pagamento. \rPor favor, escolha novamente uma "
                              "forma de pagamento!"));
        // No selection forces the clerk to choose again instead of keeping the form of the order
        // shown before.
        form_.FormaPgtoIndex = -1;
    } else {
        form_.SetCodFormaPgto(formaPgto.AsString());
    }
    form_.FormasPgtoModulo().OpenByKey(formaPgto.AsString());
    // The order on screen equals the stored one, so printing and e-mail may proceed without a
    // save.
    form_.Gravado = true;
    const int pedidoId = pedido.FieldByName(QStringLiteral("PEDIDO_ID")).AsInteger();
    // Only an existing service order that has a WMS order is locked; quotes, new records and
    // orders already locked are left out. The lookup comes last, so it runs only when the cheaper
    // tests pass.
    if (Config().GetUsaConferenciaWms() && !form_.ModoOrcamento && !form_.RegistroNovo && !form_.BloqueadoNoWms
        && form_.TemPedidoWms(pedidoId))
        form_.BloquearConferenciaWms(pedidoId);
    return true;
}
