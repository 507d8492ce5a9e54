/*
 * Runs the item side of an order or quotation: it hooks the rules for the Items rows onto the
 * dataset and its fields, and turns the entry line (Linha) into rows. A typed code goes through
 * CodigoProdutoSaida, which opens produtos_ and fills Linha and TabelaPrecos; the exit handlers
 * then adjust price, discount and technician, and Lancar checks the line and writes it to a new or
 * an existing row. Carregar feeds template products through the same path. The price table and the
 * open product in produtos_ are shared state, so the code has to be resolved before the other
 * steps.
 */
#include "orders/forms/CadOrcamentosItens.h"

#include <QDateTime>
#include <QInputDialog>
#include <QtMath>

#include "core/bundle/AppConfig.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/errors/Errors.h"
#include "core/money/Descontos.h"
#include "core/permissions/Permissao.h"
#include "core/procedures/StoredProcedures.h"
#include "core/settings/LocalConfig.h"
#include "core/validators/Validador.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/forms/fmDlgCancelarItem.h"
#include "orders/forms/fmDlgObterMotivo.h"
#include "orders/model/uValorItem.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalSeam.h"
#include "products/produtos-register/dmProdutos.h"
#include "registers/clientes/dmClientes.h"
#include "registers/contas/dmContas.h"
#include "registers/formaspgto/dmFormasPgto.h"
#include "shell/auth/SupervisorConsent.h"
#include "shell/auth/fmDlgAutorizacao.h"
#include "shell/controls/kwDialogs.h"
#include "shell/main/uVD_Dialogs.h"
#include "shell/users/dmUsuarios.h"

namespace {

const QString kSemCodigo = QStringLiteral("Não é possivel lancar um produto sem informar o código ou a referencia!");

// Two edition numbers follow stricter item rules: insert, edit and delete need rights on
// ALT_IT_OS, the client's credit is not checked, and codes 88 and 99 add a new row at each launch.
bool Marvesa(int edicao)
{
    return edicao == 5 || edicao == 37;
}

bool Igual(double a, double b)
{
    // The tolerance grows with the larger number but does not fall below 1e-12: for prices near
    // 100 it is about 1e-10, for 0.5 it stays 1e-12.
    return qAbs(a - b) <= 1e-12 * std::max({1.0, qAbs(a), qAbs(b)});
}

void Avisar(const QString& texto, const QString& titulo = QStringLiteral("Atenção"))
{
    TMessageRequest aviso;
    aviso.Title = titulo;
    aviso.Text = texto;
    aviso.Icon = QMessageBox::Warning;
    ShowMessageBox(aviso);
}

// The text in valor is both the starting text and the result; it is written back only on
// acceptance, so after a cancel the caller still has what it passed.
bool PerguntaPadrao(const QString& caption, const QString& prompt, QString& valor)
{
    QInputDialog dialogo;
    dialogo.setObjectName(QStringLiteral("dlgPedirTexto"));
    dialogo.setWindowTitle(caption);
    dialogo.setLabelText(prompt);
    dialogo.setTextValue(valor);
    dialogo.setOkButtonText(QStringLiteral("&Ok"));
    dialogo.setCancelButtonText(QStringLiteral("&Cancelar"));
    if (ExecModal(dialogo) != QDialog::Accepted)
        return false;
    valor = dialogo.textValue();
    return true;
}

// Net value of the current row as it stands in the dataset: 2 units at 50.00 with 10 in DESCONTO
// give 90.00. Lancar has to call it before it overwrites the row.
double ValorGuardado(TDataSet& items)
{
    return items.FieldByName(QStringLiteral("QTDE")).AsFloat() * items.FieldByName(QStringLiteral("VALORUNIT")).AsFloat()
           * (1.0 - items.FieldByName(QStringLiteral("DESCONTO")).AsFloat() / 100.0);
}

}  // namespace

// Must run once the controller has set its own AfterPost, AfterDelete and AfterOpen handlers,
// because they are copied here and called from the new ones. A handler assigned to these events
// later would replace the rules below instead of joining them. The Before events, OnNewRecord and
// AfterCancel are simply taken over.
TCadOrcamentosItens::TCadOrcamentosItens(TCustomCadOrcamentosController& form)
    : form_(form),
      produtos_(std::make_unique<TProdutos>(nullptr, Connection().Database1, Connection().IBTransaction1, false, 0))
{
    TDataSet& items = form_.Items;
    items.OnNewRecord = [this](TDataSet& dataSet) { ItemsNewRecord(dataSet); };
    items.BeforeInsert = [this](TDataSet& dataSet) { ItemsBeforeInsert(dataSet); };
    items.BeforeEdit = [this](TDataSet& dataSet) { ItemsBeforeEdit(dataSet); };
    items.BeforeDelete = [this](TDataSet& dataSet) { ItemsBeforeDelete(dataSet); };
    items.BeforePost = [this](TDataSet& dataSet) { ItemsBeforePost(dataSet); };
    // The controller's own handlers refresh the totals; the order discount box goes back to 0 first.
    auto depoisDePostar = items.AfterPost;
    items.AfterPost = [this, depoisDePostar](TDataSet& dataSet) {
        ItemsDepoisDeGravar();
        if (depoisDePostar)
            depoisDePostar(dataSet);
    };
    auto depoisDeExcluir = items.AfterDelete;
    items.AfterDelete = [this, depoisDeExcluir](TDataSet& dataSet) {
        ItemsDepoisDeGravar();
        if (depoisDeExcluir)
            depoisDeExcluir(dataSet);
    };
    // A cancelled row passes through neither the post nor the delete handler, so the totals are
    // refreshed from here. The order discount is left as it was.
    items.AfterCancel = [this](TDataSet&) { form_.AtualizarTotais(); };
    auto depoisDeAbrir = items.AfterOpen;
    items.AfterOpen = [this, depoisDeAbrir](TDataSet& dataSet) {
        if (depoisDeAbrir)
            depoisDeAbrir(dataSet);
        // The field handlers are attached after the earlier AfterOpen handler has finished and
        // again at each opening.
        PrepararItems(dataSet);
    };
    // If the rows are already open, AfterOpen has passed and would not attach the field handlers
    // for the current data.
    if (items.Active())
        PrepararItems(items);
    // A kept maximum belongs to the order it was given in.
    auto pedidoAberto = form_.Pedido.AfterOpen;
    form_.Pedido.AfterOpen = [this, pedidoAberto](TDataSet& dataSet) {
        // Entries are keyed by item number and checked only against the product, so one left from
        // the previous order could match a row of the next order that has the same number and
        // product.
        maximos_.clear();
        if (pedidoAberto)
            pedidoAberto(dataSet);
    };
    // The prompt is a replaceable callback; SalvarComo treats an empty one like a cancelled
    // prompt.
    PedirTexto = PerguntaPadrao;
    ClearItemEntry();
}

TCadOrcamentosItens::~TCadOrcamentosItens() = default;

int TCadOrcamentosItens::Edicao() const
{
    return Config().GetCodCliente();
}

bool TCadOrcamentosItens::ModoOrcamento() const
{
    return form_.ModoOrcamento;
}

bool TCadOrcamentosItens::Supervisor() const
{
    return UsuariosAssigned() && Usuarios().GetLSupervisor();
}

// Mask 1 tests the right to include and 4 the right to exclude; other values, such as the 32 used
// in this class, test plain access. A missing user module or a code without a permission entry
// counts as refused.
bool TCadOrcamentosItens::TemDireito(const QString& codigo, int mascara) const
{
    if (!UsuariosAssigned())
        return false;
    IPermissaoPtr permissao = Usuarios().Permissoes().Find(codigo);
    if (!permissao)
        return false;
    switch (mascara) {
    case 1:
        return permissao->CanIncluir();
    case 4:
        return permissao->CanExcluir();
    default:
        return permissao->CanAcessar();
    }
}

// The focus callbacks are optional, so the rules also run where no screen has supplied them.
void TCadOrcamentosItens::Focar(const std::function<void()>& foco)
{
    if (foco)
        foco();
}

// --- the item rows

void TCadOrcamentosItens::PrepararItems(TDataSet& items)
{
    // Fields are looked up with FindField, so a dataset that lacks one of them just goes without
    // that handler. A change to quantity, price or percentage recalculates VR_DESCONTO.
    for (const char* nome : {"QTDE", "VALORUNIT", "DESCONTO"})
        if (TField* campo = items.FindField(QLatin1String(nome)))
            campo->OnChange = [this](TField& field) { ItemValorChange(field); };
    if (TField* mecanico = items.FindField(QStringLiteral("MECANICO_ID")))
        mecanico->OnChange = [this](TField& field) { ItemMecanicoChange(field); };
    if (TField* status = items.FindField(QStringLiteral("STATUS")))
        status->OnChange = [this](TField& field) { ItemStatusChange(field); };
    // Changes only the text shown, not the stored letter. An empty value reads as a discount, the
    // same reading CalcVrDesconto uses.
    if (TField* tipo = items.FindField(QStringLiteral("ACRESCIMO_DESCONTO")))
        tipo->OnGetText = [](TField& field, QString& text, bool) {
            text = field.AsString().trimmed() == QLatin1String("A") ? QStringLiteral("Acres.") : QStringLiteral("Desc.");
        };
}

// Gives a new row its order, its item number and its starting values. Lancar depends on this: it
// appends first and later reads ITEM_ID to keep the maximum discount under that number. Status E
// is the one CancelarItem counts as still valid.
void TCadOrcamentosItens::ItemsNewRecord(TDataSet& items)
{
    items.FieldByName(QStringLiteral("PEDIDO_ID")).SetValue(form_.Pedido.FieldByName(QStringLiteral("PEDIDO_ID")).Value());
    items.FieldByName(QStringLiteral("ITEM_ID")).SetAsInteger(form_.GetProximoItemId());
    items.FieldByName(QStringLiteral("QTDE")).SetAsFloat(1);
    items.FieldByName(QStringLiteral("DESCONTO")).SetAsFloat(0);
    items.FieldByName(QStringLiteral("ACODEMPRESA")).SetAsString(GetCodEmpresaAtualText());
    items.FieldByName(QStringLiteral("QUANT_ATEND")).SetAsFloat(0);
    items.FieldByName(QStringLiteral("DATAINCLUSAO")).SetAsDateTime(QDateTime::currentDateTime());
    items.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("E"));
}

// The exception leaves BeforeInsert before a row exists, so a refused insert has nothing to undo.
void TCadOrcamentosItens::ItemsBeforeInsert(TDataSet&)
{
    if (Marvesa(Edicao()) && !TemDireito(QStringLiteral("ALT_IT_OS"), 1))
        throw ESecurityError(QStringLiteral("Acesso negado"));
}

void TCadOrcamentosItens::ItemsBeforeEdit(TDataSet&)
{
    if (Marvesa(Edicao()) && !TemDireito(QStringLiteral("ALT_IT_OS"), 32))
        throw ESecurityError(QStringLiteral("Acesso negado"));
    // Changing an item also changes the order, so the order goes into edit with it. An order
    // already in edit or insert is left alone, and an empty one has no record to edit.
    if (form_.Pedido.State() == TDataSetState::dsBrowse && !form_.Pedido.IsEmpty())
        form_.Pedido.Edit();
}

// Runs its checks from the cheapest to the ones that open a dialog, and any exception stops the
// deletion. Quotations need neither the S_EXCLUIR_IT_OS right nor a reason. Lancar also passes
// through here when a zero quantity removes a row.
void TCadOrcamentosItens::ItemsBeforeDelete(TDataSet& items)
{
    // The whole order going away (controls disabled by the order's deletion) asks nothing per item.
    if (items.ControlsDisabled())
        return;
    if (Marvesa(Edicao()) && !TemDireito(QStringLiteral("ALT_IT_OS"), 4))
        throw EOperacaoInvalida(
            QStringLiteral("Não é possível excluir um item lançado. Por favor, use a opção Cancelar Item."));
    if (form_.Pedido.State() == TDataSetState::dsBrowse && !form_.Pedido.IsEmpty())
        form_.Pedido.Edit();
    if (ModoOrcamento())
        return;
    // A user without the right can still go on if someone who has it enters their credentials;
    // only a refused authorization stops the deletion.
    if (!TemDireito(QStringLiteral("S_EXCLUIR_IT_OS"), 32)) {
        int codigo = 0;
        QString nome;
        if (!TfrmDlgAutorizacao::Authorize(
                QStringLiteral("S_EXCLUIR_IT_OS"),
                QStringLiteral("Você não tem permissão para excluir item do pedido. \r\nPara continuar, digite as "
                               "credenciais de quem tenha"),
                codigo, nome))
            throw ESecurityError(QStringLiteral("Acesso negado"));
    }
    QString motivo;
    // The reason is filed under the item number now, while the row can still be read. Closing this
    // dialog records no reason but does not stop the deletion.
    if (TfrmDlgObterMotivo::Execute(motivo, QStringLiteral("Excluir Item")))
        form_.SetMotivoExclusao(items.FieldByName(QStringLiteral("ITEM_ID")).AsInteger(), motivo);
}

void TCadOrcamentosItens::ItemsBeforePost(TDataSet& items)
{
    const double desconto = items.FieldByName(QStringLiteral("DESCONTO")).AsFloat();
    // The margin of 0.0001 absorbs rounding in the percentage: 100.00005 passes, 100.001 is
    // refused.
    if (desconto < -1e-4 || desconto > 100 + 1e-4) {
        Avisar(QStringLiteral("O Percentual de desconto deve estar entre 0 e 100%"), QStringLiteral("Aviso"));
        // The user has already read the message, so an EAbort without text is enough to stop the
        // post.
        throw EAbort(QString());
    }
}

void TCadOrcamentosItens::ItemsDepoisDeGravar()
{
    // A discount spread over the order no longer fits once a single row has changed. While
    // AlterandoItens is set, the rows are being changed in one pass and the discount has to
    // survive each post.
    if (!form_.AlterandoItens)
        form_.DescontoSubtotal = 0;
}

// Works on the current row and reads the letter in ACRESCIMO_DESCONTO, so quantity, price,
// percentage and letter must be in place before the call. The operands are widened to long double,
// and only the result is brought back to double.
double TCadOrcamentosItens::CalcVrDesconto(TDataSet& itens)
{
    const long double qtde = itens.FieldByName(QStringLiteral("QTDE")).AsFloat();
    const long double preco = itens.FieldByName(QStringLiteral("VALORUNIT")).AsFloat();
    const long double percentual = itens.FieldByName(QStringLiteral("DESCONTO")).AsFloat();
    // One rule with the item's value: "A" is a surcharge, anything else a discount.
    if (itens.FieldByName(QStringLiteral("ACRESCIMO_DESCONTO")).AsString().trimmed() == QLatin1String("A"))
        return static_cast<double>(
            TAcrescimoFactory::GetInstance()->CreateAcrescimo()->CalcValorAcrescimo(qtde, preco, percentual));
    return static_cast<double>(
        TDescontoFactory::GetInstance()->CreateDesconto()->CalcValorDesconto(qtde, preco, percentual));
}

void TCadOrcamentosItens::ItemValorChange(TField& field)
{
    TDataSet& items = *field.DataSet();
    // A field can report a change while the row is not being edited; writing VR_DESCONTO then
    // would fail or alter a row nobody opened.
    if (items.State() != TDataSetState::dsEdit && items.State() != TDataSetState::dsInsert)
        return;
    items.FieldByName(QStringLiteral("VR_DESCONTO")).SetAsFloat(CalcVrDesconto(items));
}

// Keeps the nickname in AAPELIDO in step with MECANICO_ID. An unknown number is not kept: after
// the message both fields are emptied.
void TCadOrcamentosItens::ItemMecanicoChange(TField& field)
{
    TDataSet& items = *field.DataSet();
    // This also ends the chain when the Clear below makes the field report another change: the
    // value is empty by then and nothing is looked up.
    if (VarIsClear(field.Value()))
        return;
    TIBSQL consulta(Connection().Database1, Connection().IBTransaction1);
    consulta.SetSQL(QStringLiteral(
        "select aapelido from mecanicos where acodmecanico = :acodmecanico and acodempresa = :acodempresa"));
    consulta.ParamByName(QStringLiteral("acodmecanico")).SetAsInteger(field.AsInteger());
    // The mechanic's number is searched together with the company, so the same number in another
    // company does not count as a match.
    consulta.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    consulta.ExecQuery();
    if (consulta.Eof()) {
        TMessageRequest erro;
        erro.Title = QStringLiteral("Erro");
        erro.Text = QStringLiteral("Técnico não cadastrado");
        erro.Icon = QMessageBox::Critical;
        ShowMessageBox(erro);
        field.Clear();
        items.FieldByName(QStringLiteral("AAPELIDO")).Clear();
        return;
    }
    items.FieldByName(QStringLiteral("AAPELIDO")).SetAsString(consulta.Fields()[0].AsString());
}

// DESC_STATUS is derived from STATUS and follows each change, including the one CancelarItem
// makes. A letter other than E, C or F gives an empty description.
void TCadOrcamentosItens::ItemStatusChange(TField& field)
{
    const QString status = field.AsString().trimmed();
    QString texto;
    if (status == QLatin1String("E"))
        texto = QStringLiteral("Regular/Emitido");
    else if (status == QLatin1String("C"))
        texto = QStringLiteral("Cancelado");
    else if (status == QLatin1String("F"))
        texto = QStringLiteral("Ag. Conferência de Entrada");
    field.DataSet()->FieldByName(QStringLiteral("DESC_STATUS")).SetAsString(texto);
}

// --- the entry line

void TCadOrcamentosItens::ClearItemEntry()
{
    // Resets the line but leaves produtos_ on the last product. The empty code is what keeps
    // CheckItem from launching that product again.
    Linha = TLinhaItem();
    TipoItemServico = false;
    TabelaPrecos.reset();
}

bool TCadOrcamentosItens::IsItemCoringa()
{
    return form_.IsItemCoringa(*produtos_);
}

namespace {

// The wildcard of the entry line: a service of the wildcard service codes or a sellable good of
// the wildcard product code.
bool Coringa(TProdutos& produtos, bool itemCoringa)
{
    // The controller's answer is necessary but not sufficient: the code must also match the
    // configured wildcard for its kind, service or good.
    if (!itemCoringa)
        return false;
    const QString codigo = produtos.GetCodProduto().trimmed();
    if (produtos.IsServico())
        return codigo == Config().GetServicoCoringa().trimmed() || codigo == Config().GetProdutoTerceirosCoringa().trimmed();
    return produtos.IsTipoVendavel() && codigo == Config().GetProdutoCoringa().trimmed();
}

}  // namespace

// Finds the product for the typed code and fills the entry line from it. Which key is searched
// depends on settings, in a fixed order: a template's own code first, then bar code, then
// reference, then product code. Whatever was in price, quantity and discount is replaced when a
// product is found.
void TCadOrcamentosItens::CodigoProdutoSaida()
{
    TipoItemServico = false;
    const QString codigo = Linha.Codigo.trimmed();
    bool achou = false;
    // A template keeps the products' own codes, whatever the station reads in the box.
    if (codigoInterno_)
        achou = produtos_->OpenByKey(codigo);
    else if (GetLocalConfig().GetUsarCodBarras())
        achou = produtos_->FindByCodBarras(codigo);
    else if (Config().GetReferenciaOuCodigo()) {
        achou = produtos_->FindByReferencia(codigo);
        // With no question callback, the second search by the found product's own reference is
        // made at once. With a callback it waits for the user's answer further down.
        if (achou && !PerguntarReferenciaMae)
            achou = produtos_->FindByReferencia(produtos_->GetReferencia());
    } else
        achou = produtos_->OpenByKey(codigo);
    // The conditions run from left to right, so the user is asked only after a product was found
    // and never during a template load.
    if (achou && !codigoInterno_ && PerguntarReferenciaMae && Config().GetReferenciaOuCodigo() && PerguntarReferenciaMae())
        achou = produtos_->FindByReferencia(produtos_->GetReferencia());
    // An empty code counts as not found whatever the search returned. Dropping the price table
    // keeps the previous product's prices from being applied to this line.
    if (!achou || codigo.isEmpty()) {
        Linha.Descricao = QStringLiteral("PRODUTO NÃO CADASTRADO");
        Linha.QtdeFracionada = false;
        Linha.Unidade.clear();
        Linha.ServTerceiros = false;
        Linha.ServTerceirosHabilitado = false;
        TabelaPrecos.reset();
        return;
    }
    TabelaPrecos = produtos_->GetTabelaPrecos();
    Linha.ServTerceirosHabilitado = produtos_->IsServico();
    Linha.PecaOriginalHabilitada = produtos_->ControlaEstoqueNaVenda();
    Linha.PecaOriginal = false;
    Linha.Descricao = produtos_->GetDescricao();
    Linha.Unidade = produtos_->GetUnidade();
    Linha.QtdeFracionada = produtos_->GetVendaFracionada();
    // A wildcard stands for a different thing at each launch, so its description can be edited and
    // the line starts from 1 unit at the sale price instead of copying a row. TipoItemServico
    // stays false for it, even for a service.
    if (Coringa(*produtos_, IsItemCoringa())) {
        Linha.DescricaoEditavel = true;
        Linha.PrecoUnit = TabelaPrecos->GetPrecoVenda();
        Linha.Qtde = 1;
        Linha.Desconto = 0;
    } else {
        Linha.DescricaoEditavel = false;
        TipoItemServico = produtos_->IsServico();
        TDataSet& items = form_.Items;
        int linhaExistente = -1;
        TField& produto = items.FieldByName(QStringLiteral("PRODUTO_ID"));
        // Rows are read by index, without moving the current row, and the search ends at the first
        // match.
        for (int row = 0; row < items.RecordCount() && linhaExistente < 0; ++row)
            if (items.ValueAt(row, produto).toString().trimmed() == codigo)
                linhaExistente = row;
        // A code already in the order brings back the terms of its row, so the launch works as an
        // edit: a row of 3 units at 40.00 with 5 percent shows 3, 40.00 and 5, not the sale price
        // and 1.
        if (linhaExistente >= 0) {
            Linha.PrecoUnit = items.ValueAt(linhaExistente, items.FieldByName(QStringLiteral("VALORUNIT"))).toDouble();
            Linha.Qtde = items.ValueAt(linhaExistente, items.FieldByName(QStringLiteral("QTDE"))).toDouble();
            Linha.Desconto = items.ValueAt(linhaExistente, items.FieldByName(QStringLiteral("DESCONTO"))).toDouble();
            const QVariant tecnico = items.ValueAt(linhaExistente, items.FieldByName(QStringLiteral("MECANICO_ID")));
            Linha.Tecnico = VarIsClear(tecnico) ? QString() : tecnico.toString();
            if (TField* apelido = items.FindField(QStringLiteral("AAPELIDO")))
                Linha.NomeTecnico = items.ValueAt(linhaExistente, *apelido).toString();
        } else {
            Linha.PrecoUnit = TabelaPrecos->GetPrecoVenda();
            Linha.Qtde = 1;
            Linha.Desconto = 0;
        }
    }
    // Only services can be marked as done by third parties, so a mark left from a previous service
    // is removed when the new product is a good.
    if (!Linha.ServTerceirosHabilitado)
        Linha.ServTerceiros = false;
    Linha.EstoqueDisponivel = produtos_->GetEstoqueDisponivel();
    Linha.EstoqueReservado = produtos_->GetEstoqueReservado();
    Linha.EstoqueAtual = produtos_->GetEstoqAtual();
    Linha.EstoqueReservadoTotal = produtos_->GetEstoqReserv();
}

// Returns false, with the line untouched, when the search ends without a choice. Otherwise it puts
// the chosen key in Linha.Codigo and runs the same step as a typed code.
bool TCadOrcamentosItens::PesquisarProduto()
{
    QString codigo, codBarras, referencia, descricao;
    double estoque = 0, preco = 0;
    if (!FindProduto(6, codigo, codBarras, referencia, descricao, estoque, preco))
        return false;
    if (Config().GetReferenciaOuCodigo())
        Linha.Codigo = referencia;
    else if (GetLocalConfig().GetUsarCodBarras())
        Linha.Codigo = codBarras;
    else
        Linha.Codigo = codigo;
    // Photos stay switched off just for this lookup; the flag goes back up as soon as the line is
    // filled.
    CarregarFotos = false;
    CodigoProdutoSaida();
    CarregarFotos = true;
    return true;
}

// Collects the limits of product, class, payment form and system and lets TDesconto combine them
// with the quantity and the wholesale quantity. With abrirProduto the product is read by its code,
// for rows other than the one being typed; without it, the product open in produtos_ is used. The
// result is a percentage, and a client who already buys at a reduced table price gets 0.
double TCadOrcamentosItens::GetDescontoMaximo(const QString& produtoCodigo, bool abrirProduto, double qtde)
{
    // The product's own terms: read by code in the current company, or those of the line's product.
    bool temProduto = false;
    QVariant classe;
    double maximoProduto = 0;
    double atacado = 0;
    bool tabelaPropria = false;
    // The class's limits come with the product read by code; a product of the line reads them apart.
    bool classeLida = false;
    double classeAVista = 0;
    double classeAPrazo = 0;
    if (abrirProduto) {
        // The statement is created once and kept, because a pass over the order calls this method
        // for many rows; later calls only change the parameters.
        if (!consultaProduto_) {
            consultaProduto_ = std::make_unique<TIBSQL>(Connection().Database1, Connection().IBTransaction1);
            consultaProduto_->SetSQL(QStringLiteral(
                "select p.aclasse, p.noutros, p.nqtdeatacado, c.ndesconto_max, c.ndesconto_max_ap from produtos p "
                "left join classes c on c.acodclasse = p.aclasse "
                "where p.acodempresa = :acodempresa and p.acodproduto = :acodproduto"));
        }
        TIBSQL& consulta = *consultaProduto_;
        consulta.Close();
        consulta.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
        consulta.ParamByName(QStringLiteral("acodproduto")).SetAsString(produtoCodigo.trimmed());
        consulta.ExecQuery();
        if (!consulta.Eof()) {
            temProduto = tabelaPropria = classeLida = true;
            classe = consulta.Fields()[0].AsVariant();
            maximoProduto = consulta.Fields()[1].AsDouble();
            atacado = consulta.Fields()[2].AsDouble();
            classeAVista = consulta.Fields()[3].AsDouble();
            classeAPrazo = consulta.Fields()[4].AsDouble();
        }
        consulta.Close();
    }
    // Also reached when the read by code found no row: the terms then come from the product open
    // in produtos_, if there is one.
    if (!temProduto && !produtos_->GetDataSet().IsEmpty()) {
        temProduto = true;
        classe = produtos_->GetClasse();
        maximoProduto = produtos_->GetOutros();
        atacado = produtos_->GetQtdeAtacado();
    }

    // During a pass over every row (AlterandoItens) the payment form and the client are read once.
    const QString codigoForma = form_.GetCodFormaPgto();
    const QVariant cliente = form_.Pedido.Active() ? form_.Pedido.FieldByName(QStringLiteral("CLIENTE_ID")).Value() : QVariant();
    const QString codigoCliente = VarIsClear(cliente) ? QString() : cliente.toString().trimmed();
    // Outside a pass the payment form and client are read at every call, since either may have
    // been edited in between. Inside a pass the stored values serve as long as both codes are
    // unchanged.
    if (!form_.AlterandoItens || !passo_.Valido || passo_.Forma != codigoForma || passo_.Cliente != codigoCliente) {
        form_.AbrirFormaPgto();
        TFormasPgto& formas = form_.FormasPgtoModulo();
        const bool formaAberta = !formas.GetDataSet().IsEmpty();
        // Without an open payment form the sale is treated as not paid at sight, which selects the
        // class's second limit below, and the form contributes 0.
        passo_.AVista = formaAberta && formas.GetAVista();
        passo_.MaximoForma = formaAberta ? formas.GetNDescontoMax() : 0;
        // Emptied before the search, so an order without a client, or with one that is not found,
        // does not inherit the letter of the previous client.
        passo_.LetraCliente.clear();
        if (!codigoCliente.isEmpty()) {
            // Only the client's price table is wanted: one prepared look-up in the current company.
            if (!consultaCliente_) {
                consultaCliente_ = std::make_unique<TIBSQL>(Connection().Database1, Connection().IBTransaction1);
                consultaCliente_->SetSQL(QStringLiteral(
                    "select classe_abc from cliente where acodempresa = :acodempresa and acodcliente = :acodcliente"));
            }
            TIBSQL& consulta = *consultaCliente_;
            consulta.Close();
            consulta.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
            consulta.ParamByName(QStringLiteral("acodcliente")).SetAsVariant(cliente);
            consulta.ExecQuery();
            if (!consulta.Eof())
                passo_.LetraCliente = consulta.Fields()[0].AsString().trimmed();
            consulta.Close();
        }
        // These two codes are the key of the stored values: a different form or client, even in
        // the middle of a pass, makes the next call read again.
        passo_.Forma = codigoForma;
        passo_.Cliente = codigoCliente;
        passo_.Valido = true;
    }
    const bool aVista = passo_.AVista;
    const double maximoForma = passo_.MaximoForma;

    double maximoClasse = 0;
    if (classeLida) {
        // A class has two limits, chosen by the payment form: with 10 in ndesconto_max and 5 in
        // ndesconto_max_ap, a sale at sight gets 10 and other sales get 5.
        maximoClasse = aVista ? classeAVista : classeAPrazo;
    } else if (!VarIsClear(classe)) {
        if (!consultaClasse_) {
            consultaClasse_ = std::make_unique<TIBSQL>(Connection().Database1, Connection().IBTransaction1);
            consultaClasse_->SetSQL(
                QStringLiteral("select ndesconto_max, ndesconto_max_ap from classes where acodclasse = :acodclasse"));
        }
        TIBSQL& consulta = *consultaClasse_;
        consulta.Close();
        consulta.ParamByName(QStringLiteral("acodclasse")).SetAsVariant(classe);
        consulta.ExecQuery();
        if (!consulta.Eof())
            maximoClasse = consulta.Fields()[aVista ? 0 : 1].AsDouble();
        consulta.Close();
    }

    const double sistema = Config().GetMaiorDescUnit();
    double maximo = static_cast<double>(
        TDesconto::CalcDescontoMaximo(maximoProduto, maximoClasse, maximoForma, sistema, qtde, atacado));

    if (temProduto && !passo_.LetraCliente.isEmpty()) {
        const QString letra = passo_.LetraCliente;
        if (letra == QLatin1String("A") || letra == QLatin1String("B")) {
            ITabelaPrecosPtr tabela = TabelaPrecos;
            // TabelaPrecos belongs to the product on the entry line, so a product read by its code
            // loads its own table; otherwise the comparison would use another product's prices.
            if (tabelaPropria) {
                auto propria = std::make_shared<TTabelaPrecos>(Connection().Database1, Connection().IBTransaction1,
                                                               GetCodEmpresaAtualText());
                propria->Load(produtoCodigo.trimmed());
                tabela = propria;
            }
            // A client buying at table price A or B already has the reduced price.
            if (tabela
                && ((letra == QLatin1String("A") && Igual(tabela->GetPrecoA(), tabela->GetPrecoVenda()))
                    || (letra == QLatin1String("B") && Igual(tabela->GetPrecoB(), tabela->GetPrecoVenda())))) {
                maximo = 0;
            }
        }
    }
    return maximo;
}

// The maximum is worked out again at each call with the quantity on the line, because the quantity
// is part of the calculation. Without a loaded product the text is empty.
QString TCadOrcamentosItens::TextoDescontoMaximo()
{
    if (!ProdutoCarregado())
        return QString();
    return Format(QStringLiteral("Qtde Atacado: %f\r\nDesc Máx: %.3f"),
                  {produtos_->GetQtdeAtacado(), GetDescontoMaximo(produtos_->GetCodProduto(), false, Linha.Qtde)});
}

void TCadOrcamentosItens::RestaurarPrecoVenda()
{
    if (TabelaPrecos)
        Linha.PrecoUnit = TabelaPrecos->GetPrecoVenda();
}

// Checks the typed discount against the system limit alone; Lancar later applies the full maximum
// of GetDescontoMaximo. Above the limit a supervisor has to agree, otherwise both the discount and
// the lowered price are undone.
void TCadOrcamentosItens::DescontoSaida()
{
    if (!ProdutoCarregado())
        return;
    const double limite = Config().GetMaiorDescUnit();
    const double precoVenda = TabelaPrecos->GetPrecoVenda();
    // A limit of 0 is a limit: without one set, every discount asks the supervisor.
    if (Linha.Desconto <= limite) {
        // A lowered price and a percentage must not add up. With a limit of 5 and a sale price of
        // 100.00, a line at 90.00 with 3 percent goes back to 100.00 and keeps the 3 percent.
        if (Linha.Desconto > 0 && Linha.PrecoUnit < precoVenda)
            RestaurarPrecoVenda();
        return;
    }
    QString supervisor;
    if (Supervisor() || CheckSupervisor(supervisor)) {
        if (qAbs(Linha.Desconto) > 1e-12)
            RestaurarPrecoVenda();
        return;
    }
    Linha.Desconto = 0;
    RestaurarPrecoVenda();
}

// Guards a typed price in two steps: lowering it needs the PRC_PRA_MENOS right or a supervisor,
// and a reduction beyond the system discount limit needs a supervisor. TabelaPrecos supplies the
// reference price, so the product must have been resolved first.
void TCadOrcamentosItens::PrecoUnitSaida()
{
    if (!ProdutoCarregado())
        return;
    const double precoVenda = TabelaPrecos->GetPrecoVenda();
    // Differences up to 0.001 are treated as rounding and not as a lowered price.
    if (!Supervisor() && precoVenda - Linha.PrecoUnit > 0.001) {
        if (!TemDireito(QStringLiteral("PRC_PRA_MENOS"), 32)) {
            QString supervisor;
            if (!CheckSupervisor(supervisor)) {
                Avisar(QStringLiteral("Não é permitido alterar preço pra menos!"));
                RestaurarPrecoVenda();
            }
            // Reached after a refusal and after a consent alike: a supervisor who has just agreed
            // to the lower price is not asked again about the limit.
            return;
        }
    }
    // The lowered price is read as a discount so that it can be compared with the limit: 100.00
    // typed as 92.00 is 8 percent. With a sale price of 0 the plain difference is used to avoid
    // dividing by zero, so a typed 10.00 gives -10 and passes a limit of 0.
    const double implicito = precoVenda > 0 ? (precoVenda - Linha.PrecoUnit) / precoVenda * 100.0
                                            : precoVenda - Linha.PrecoUnit;
    const double limite = Config().GetMaiorDescUnit();
    if (implicito <= limite)
        return;
    if (Supervisor()) {
        // The reduction is already in the price, so a percentage on top of it would be a second
        // discount.
        Linha.Desconto = 0;
        return;
    }
    QString supervisor;
    if (!CheckSupervisor(supervisor)) {
        Linha.Desconto = 0;
        RestaurarPrecoVenda();
    }
}

void TCadOrcamentosItens::ExibirDescrComplementar()
{
    // Depends on the flag set by CodigoProdutoSaida, so it must be called after the code was
    // resolved; for wildcards the field stays hidden.
    Linha.DescricaoComplementarVisivel = TipoItemServico;
}

// Checks the technician when the field is left. A good may go without one; a service brings a
// warning and the focus back but no exception, and it is CheckItem that can refuse the launch
// later.
void TCadOrcamentosItens::TecServicoSaida()
{
    const QString tecnico = Linha.Tecnico.trimmed();
    if (tecnico.isEmpty()) {
        if (ProdutoCarregado() && produtos_->IsServico()) {
            Avisar(QStringLiteral("No caso de serviço é necessário informar o técnico"));
            Linha.Tecnico.clear();
            Focar(FocarTecnico);
        }
        return;
    }
    TIBSQL consulta(Connection().Database1, Connection().IBTransaction1);
    consulta.SetSQL(QStringLiteral("select * from mecanicos where inativo <> 'T'  and acodempresa = :acodempresa  "
                                   "and acodmecanico = :acodmecanico"));
    consulta.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    // Text that is not a number is searched as -1 and ends in the message below instead of a
    // conversion error.
    consulta.ParamByName(QStringLiteral("acodmecanico")).SetAsInteger(StrToIntDef(tecnico, -1));
    consulta.ExecQuery();
    if (consulta.Eof()) {
        Linha.Tecnico.clear();
        Linha.NomeTecnico.clear();
        Focar(FocarTecnico);
        throw EValidationError(QStringLiteral(
            "Técnico não cadastrado, ou inativo. Em caso de Ordem de serviço é necessário informar o técnico"));
    }
    Linha.NomeTecnico = consulta.FieldByName(QStringLiteral("AAPELIDO")).AsString();
}

// --- launching

void TCadOrcamentosItens::CheckItem(TProdutos& produtos)
{
    // The focus is moved before the exception is thrown, since nothing after the throw would run.
    auto recusar = [this](const std::function<void()>& foco, const QString& texto) {
        Focar(foco);
        throw EValidationError(texto);
    };
    if (Linha.Codigo.trimmed().isEmpty() || produtos.GetDataSet().IsEmpty())
        recusar(FocarCodigo, kSemCodigo);
    if (produtos.GetInativo())
        recusar(FocarCodigo, QStringLiteral("Produto Inativo!"));
    if (Linha.Desconto < 0 || Linha.Desconto > 100)
        recusar(nullptr, QStringLiteral("Desconto inválido"));
    if (!TValidador::IsValidPlaca(form_.Pedido.FieldByName(QStringLiteral("PLACA")).AsString()))
        recusar(FocarPlaca, QStringLiteral("Por favor, digite o numero da placa do veiculo!"));
    // The smallest quantity sold is 0.001. The flag set by Lancar lifts this rule when a zero
    // quantity is meant to remove an existing row; the price, plate and product rules still hold.
    if (Linha.Qtde < 0.001 && !qtdeZeroExclui_)
        recusar(FocarQuantidade, QStringLiteral("Quantidade inválida"));
    if (!produtos.IsTipoVendavel())
        recusar(FocarCodigo, QStringLiteral("Esse item não é um item vendável"));
    if (qAbs(Linha.PrecoUnit) <= 1e-4)
        recusar(FocarPreco, QStringLiteral("Não é possivel lancar um produto com valor unit. zerado"));
    // A quotation does not need initialized stock, and neither does a launch that only removes a
    // row.
    if (!ModoOrcamento() && !qtdeZeroExclui_ && !produtos.IsEstoqueInicializado())
        recusar(FocarCodigo, QStringLiteral("Não é possivel vender um produto com estoque não inicializado"));
    produtos.CheckBalanco();
    if (Config().GetObrigarMecanicoItemOS() && produtos.IsServico() && Linha.Tecnico.trimmed().isEmpty())
        recusar(FocarTecnico, QStringLiteral("Informe um mecânico válido e tente novamente"));
}

bool TCadOrcamentosItens::CheckEstoqueItem(bool&)
{
    return true;
}

void TCadOrcamentosItens::OfferSolicitacaoCompra(TProdutos&, double)
{
}

// Answers whether the client's limit covers the order with the current row as just filled in. It
// has to run after Lancar has written the fields and before the post, while the totals still hold
// the old value of the row. Without a client, credit control or an account whose limit is checked,
// the answer is yes.
bool TCadOrcamentosItens::CreditoPermite(double valorAnteriorLinha, bool tinhaLinha)
{
    TDataSet& pedido = form_.Pedido;
    const QVariant cliente = pedido.FieldByName(QStringLiteral("CLIENTE_ID")).Value();
    if (VarIsClear(cliente) || !Config().GetControlarCredito() || Marvesa(Edicao()))
        return true;
    if (!contas_)
        contas_ = std::make_unique<TContas>(nullptr, Connection().Database1, Connection().IBTransaction1);
    if (!contas_->OpenByCliente(cliente) || !contas_->GetCheckLimite())
        return true;
    // The old value of the row is taken out and the new one put in. An order of 500.00 whose row
    // goes from 100.00 to 150.00 is tested as 550.00; with a limit of 1000.00 and a balance of
    // 400.00, 600.00 is free and it passes.
    const double valor = form_.GetValorLiquidoBox() - (tinhaLinha ? valorAnteriorLinha : 0.0)
                         + CalcValorLiquidoItem(form_.Items);
    if (valor <= contas_->GetLimite() - contas_->GetSaldo() + 1e-9)
        return true;
    QString supervisor;
    if (CheckSupervisor(supervisor))
        return true;
    Avisar(QStringLiteral("Limite de crédito do cliente estourado. Consulte a gerência."));
    return false;
}

// Writes the entry line to the order. The sequence matters: totals are refreshed, the existing row
// is located, the line is checked, the row is filled, then credit is tested and the row posted.
// False means the launch was not completed and the entry line was kept.
bool TCadOrcamentosItens::Lancar()
{
    TDataSet& items = form_.Items;
    // A line left in edit by the last launch is posted now.
    items.CheckBrowseMode();
    form_.AtualizarTotais();
    if (Linha.Tecnico.trimmed().isEmpty())
        Linha.NomeTecnico.clear();
    const bool qtdeZero = qAbs(Linha.Qtde) <= 1e-12;
    const int edicao = Edicao();
    const QString digitado = Linha.Codigo.trimmed();
    // These codes go into PRODUTO_ID as typed and skip the search for an existing row, so the same
    // code can appear on several rows.
    const bool codigoEspecial = Marvesa(edicao) && (digitado == QLatin1String("99") || digitado == QLatin1String("88"));
    const QString codigoProduto = produtos_->GetDataSet().IsEmpty() ? QString() : produtos_->GetCodProduto().trimmed();
    // Besides answering, Locate makes the found row current, and the Delete, ValorGuardado and
    // Edit calls below act on it. Nothing in between may move the dataset.
    const bool existe = !codigoProduto.isEmpty() && items.Locate(QStringLiteral("PRODUTO_ID"), codigoProduto);
    const bool coringa = Coringa(*produtos_, IsItemCoringa());

    // A zero quantity on a product already launched removes its line: the quantity check gives way.
    qtdeZeroExclui_ = qtdeZero && existe && !codigoEspecial;
    try {
        CheckItem(*produtos_);
    } catch (...) {
        // The flag has to fall on failure too, or the next call of CheckItem would accept a zero
        // quantity that removes nothing.
        qtdeZeroExclui_ = false;
        throw;
    }
    qtdeZeroExclui_ = false;

    bool qtdeInalterada = false;
    bool tinhaLinha = false;
    double valorAnterior = 0;
    // A product already in the order is edited in place; the special codes, and wildcards outside
    // the two editions of Marvesa(), get a new row each time.
    const bool acrescentar = !existe || codigoEspecial || (!Marvesa(edicao) && coringa);
    if (!acrescentar && qtdeZero) {
        // The deletion passes through ItemsBeforeDelete, so rights, authorization and reason
        // apply, and an exception there leaves both the row and the entry line as they were.
        items.Delete();
        ClearItemEntry();
        Focar(FocarCodigo);
        return true;
    }
    if (acrescentar) {
        items.Append();
        items.FieldByName(QStringLiteral("PRODUTO_ID")).SetAsString(codigoEspecial ? digitado : codigoProduto);
    } else {
        tinhaLinha = true;
        // Read before the fields are overwritten; CreditoPermite needs the old value to avoid
        // counting this row twice.
        valorAnterior = ValorGuardado(items);
        items.Edit();
        // Quantities are compared as whole numbers of ten-thousandths: 1.00004 equals 1, while
        // 1.0001 does not.
        qtdeInalterada = qRound64(items.FieldByName(QStringLiteral("QTDE")).AsFloat() * 10000)
                         == qRound64(Linha.Qtde * 10000);
    }

    // Without a discount there is nothing to limit, so 100 stands in and the queries of
    // GetDescontoMaximo are spared.
    double limite = 100;
    if (qAbs(Linha.Desconto) > 1e-12)
        limite = GetDescontoMaximo(codigoProduto, false, Linha.Qtde);
    if (Linha.Desconto > limite + 1e-9 && !Supervisor()) {
        QString supervisor;
        // A refusal removes the whole discount instead of cutting it to the maximum: 12 percent
        // against a maximum of 10 becomes 0, and the launch goes on.
        if (!CheckSupervisor(supervisor))
            Linha.Desconto = 0;
    }

    QString descricao = Linha.Descricao;
    if (!Linha.DescricaoComplementar.trimmed().isEmpty())
        descricao += QLatin1Char(' ') + Linha.DescricaoComplementar.trimmed();
    items.FieldByName(QStringLiteral("DESCR_SERVICO")).SetAsString(descricao);
    items.FieldByName(QStringLiteral("QTDE")).SetAsFloat(Linha.Qtde);
    items.FieldByName(QStringLiteral("VALORUNIT")).SetAsFloat(Linha.PrecoUnit);
    items.FieldByName(QStringLiteral("DESCONTO")).SetAsFloat(Linha.Desconto);
    items.FieldByName(QStringLiteral("AUNIDADE")).SetAsString(produtos_->GetUnidade());
    items.FieldByName(QStringLiteral("AREFERENCIA")).SetAsString(produtos_->GetReferencia());
    items.FieldByName(QStringLiteral("TIPOPRODUTO")).SetAsString(produtos_->GetTipoProduto());
    items.FieldByName(QStringLiteral("COD_NCM")).SetAsString(produtos_->GetClassFiscal());
    // The entry line only knows discounts, so an edited row that held a surcharge becomes a
    // discount row.
    items.FieldByName(QStringLiteral("ACRESCIMO_DESCONTO")).SetAsString(QStringLiteral("D"));
    // The change handler already calculated this while the fields were being filled one by one,
    // before the letter above was set; this calculation sees the complete row.
    items.FieldByName(QStringLiteral("VR_DESCONTO")).SetAsFloat(CalcVrDesconto(items));
    items.FieldByName(QStringLiteral("SERVICO_TERC")).SetAsString(Linha.ServTerceiros ? QStringLiteral("1") : QStringLiteral("0"));
    items.FieldByName(QStringLiteral("LPECA_ORIGINAL")).SetAsString(Linha.PecaOriginal ? QStringLiteral("T") : QStringLiteral("F"));
    // Writing the number runs ItemMecanicoChange, which fills AAPELIDO or, for an unknown number,
    // reports it and empties both fields.
    if (!Linha.Tecnico.trimmed().isEmpty())
        items.FieldByName(QStringLiteral("MECANICO_ID")).SetAsInteger(StrToIntDef(Linha.Tecnico.trimmed(), 0));
    const int itemId = items.FieldByName(QStringLiteral("ITEM_ID")).AsInteger();
    // What is kept is the maximum allowed, not the discount given, even when a supervisor accepted
    // more.
    if (qAbs(Linha.Desconto) > 1e-12)
        GuardarDescontoMax(itemId, codigoProduto, limite);

    if (!CreditoPermite(valorAnterior, tinhaLinha)) {
        // The row goes back to what it was before this launch.
        items.Cancel();
        return false;
    }

    // A quotation row is not posted here: it stays in edit or insert until the next
    // CheckBrowseMode, or until Carregar posts it. An order row is posted at once.
    if (!ModoOrcamento()) {
        if (CheckEstoqueItem(qtdeInalterada))
            items.Post();
        try {
            OfferSolicitacaoCompra(*produtos_, Linha.Qtde);
        } catch (const Exception& erro) {
            TMessageRequest pergunta;
            pergunta.Title = QStringLiteral("Cotação");
            pergunta.Text = Format(QStringLiteral("Ocorreu um erro ao tentar adicionar o item a cotação.\r\nErro: %s\r\n\r\n"
                                                  "Anote o código do item e informe ao responsável para adicionar "
                                                  "manualmente.\r\nDeseja adicionar o item ao pedido mesmo assim?"),
                                   {erro.Message()});
            pergunta.Icon = QMessageBox::Critical;
            pergunta.Buttons = QMessageBox::Yes | QMessageBox::No;
            if (ShowMessageBox(pergunta) != QMessageBox::Yes)
                return false;
        }
    }
    ClearItemEntry();
    Focar(FocarCodigo);
    return true;
}

// --- the kept maximums

bool TCadOrcamentosItens::DescontoMaxDoItem(int itemId, const QString& produto, double& maximo) const
{
    auto onde = maximos_.constFind(itemId);
    if (onde == maximos_.constEnd() || onde->Produto != produto.trimmed())
        return false;
    maximo = onde->Valor;
    return true;
}

void TCadOrcamentosItens::GuardarDescontoMax(int itemId, const QString& produto, double maximo)
{
    // A second launch of the same item replaces the earlier maximum.
    maximos_.insert(itemId, {produto.trimmed(), maximo});
}

// --- cancelling

bool TCadOrcamentosItens::CancelarItem(bool semConferencia)
{
    TDataSet& items = form_.Items;
    items.CheckBrowseMode();
    // Counted before the user picks an item: with a single row in status E left, the normal
    // cancellation is refused whatever number would be chosen.
    if (!semConferencia && form_.ContarItens(QStringLiteral("E")) == 1)
        throw EOperacaoInvalida(QStringLiteral("Não é possível cancelar todos os itens do PV/DAV."));
    const QString direito = semConferencia ? QStringLiteral("P_CAN_IT_PED_SC") : QStringLiteral("P_CANC_IT_PEDI");
    if (!TemDireito(direito, 32)) {
        const QString texto = semConferencia
                                  ? QStringLiteral("Você não tem permissão para cancelar item do pedido sem conferência. "
                                                   "\r\nPara continuar, digite as credenciais de quem tenha")
                                  : QStringLiteral("Você não tem permissão para cancelar item do pedido. \r\nPara "
                                                   "continuar, digite as credenciais de quem tenha");
        int codigo = 0;
        QString nome;
        if (!TfrmDlgAutorizacao::Authorize(direito, texto, codigo, nome))
            throw ESecurityError(QStringLiteral("Acesso negado"));
    }
    // F means the item waits for a check at the entry. It applies only to a normal cancellation,
    // with that check in use and the order already saved; in the other cases the item goes
    // straight to C.
    const QString novo = !semConferencia && Config().GetUsaConferenciaWms() && !form_.RegistroNovo ? QStringLiteral("F")
                                                                                                   : QStringLiteral("C");
    const bool pedirMotivo =
        !ModoOrcamento()
        || AppConfig()->GetBoolean(QStringLiteral("service.permitir_cancelar_item_sem_informar_motivo"), false);
    const int maior = semConferencia ? form_.GetProximoItemId() : form_.GetProximoItemId() - 1;
    int numero = 0;
    QString motivo;
    if (!TfrmDlgCancelarItem::Execute(numero, motivo, maior, pedirMotivo))
        return false;
    // An accepted number may have no row, for example after a deletion. Locate also makes the row
    // current for the reads and the edit below.
    if (!items.Locate(QStringLiteral("ITEM_ID"), numero))
        throw ERecNotFoundError(Format(QStringLiteral("Erro: O item (%.4d) informado não foi localizado."), {numero}));
    const QString atual = items.FieldByName(QStringLiteral("STATUS")).AsString().trimmed();
    if (atual == QLatin1String("C"))
        throw EOperacaoInvalida(Format(QStringLiteral("Erro: O item (%.4d) informado já está cancelado."), {numero}));
    // An item waiting in F can still move to C, through the cancellation without check or when the
    // check is not in use; only F to F is refused.
    if (!semConferencia && atual == QLatin1String("F") && novo == QLatin1String("F"))
        throw EOperacaoInvalida(
            Format(QStringLiteral("Erro: O item (%.4d) informado já está aguardando conferência."), {numero}));
    // Goes through the normal dataset events: the edit checks rights and puts the order in edit,
    // the status change updates DESC_STATUS, and the post refreshes the totals.
    items.Edit();
    items.FieldByName(QStringLiteral("STATUS")).SetAsString(novo);
    items.FieldByName(QStringLiteral("MOTIVO_CANCELAMENTO")).SetAsString(motivo);
    items.Post();
    return true;
}

// --- templates

int TCadOrcamentosItens::SalvarComo()
{
    TDataSet& pedido = form_.Pedido;
    // An order being inserted may still have an empty dataset, so the insert state counts as an
    // open order.
    if (!pedido.Active() || (pedido.IsEmpty() && pedido.State() != TDataSetState::dsInsert)) {
        Avisar(QStringLiteral("Não é possível salvar um modelo sem um orcamento aberto"));
        return 0;
    }
    QString descricao;
    if (!PedirTexto || !PedirTexto(QStringLiteral("Salvar como..."), QStringLiteral("Descrição"), descricao))
        return 0;
    if (descricao.trimmed().isEmpty()) {
        Avisar(QStringLiteral("Informe uma descrição!"));
        return 0;
    }
    TDataSet& items = form_.Items;
    // Posts a row still in edit, such as the last launch of a quotation, so that the template gets
    // its final values.
    items.CheckBrowseMode();
    TIBTransaction* transacao = Connection().IBTransaction1;
    // The transaction is shared with the rest of the connection and may already be running; it is
    // started only if needed. Header and items are written in it and confirmed by the single
    // Commit after the loop.
    if (!transacao->InTransaction())
        transacao->StartTransaction();
    TSaveGuard guard(*transacao);
    // The number is drawn before the insert because the item rows need it as their link to the
    // template.
    const int id = StoredProcedures::GetGenValue(Connection().Database1, transacao, QStringLiteral("ORCAMENTOS_MODELOS"));
    TIBSQL modelo(Connection().Database1, transacao);
    modelo.SetSQL(QStringLiteral("insert into orcamentos_modelos (id, adescricao) values (:id, :adescricao)"));
    modelo.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    modelo.ParamByName(QStringLiteral("adescricao")).SetAsString(descricao.trimmed());
    modelo.ExecQuery();
    TIBSQL item(Connection().Database1, transacao);
    item.SetSQL(QStringLiteral("insert into orcamentos_modelos_items (orcamento_modelo_id, acodproduto, acodempresa, "
                               "nqtde) values (:orcamento_modelo_id, :acodproduto, :acodempresa, :nqtde)"));
    TField& produto = items.FieldByName(QStringLiteral("PRODUTO_ID"));
    TField& qtde = items.FieldByName(QStringLiteral("QTDE"));
    for (int row = 0; row < items.RecordCount(); ++row) {
        item.ParamByName(QStringLiteral("orcamento_modelo_id")).SetAsInteger(id);
        item.ParamByName(QStringLiteral("acodproduto")).SetAsString(items.ValueAt(row, produto).toString());
        item.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
        item.ParamByName(QStringLiteral("nqtde")).SetAsDouble(items.ValueAt(row, qtde).toDouble());
        item.ExecQuery();
    }
    guard.Commit();
    TMessageRequest aviso;
    aviso.Title = QStringLiteral("Informação");
    aviso.Text = QStringLiteral("Salvo com sucesso");
    aviso.Icon = QMessageBox::Information;
    ShowMessageBox(aviso);
    return id;
}

// Loads a template by passing each of its products through the entry line and Lancar, so they meet
// the same checks as typed items. Returns false when no order is open or no template was chosen;
// true means the list was worked through, not that each product was added.
bool TCadOrcamentosItens::Carregar()
{
    TDataSet& pedido = form_.Pedido;
    if (!pedido.Active() || (pedido.IsEmpty() && pedido.State() != TDataSetState::dsInsert)) {
        Avisar(QStringLiteral("Não é possível carregar um modelo sem um orcamento aberto"));
        return false;
    }
    QStringList codigos;
    int modeloId = 0;
    if (!OpenModeloOrcamento(codigos, modeloId))
        return false;
    TIBSQL consulta(Connection().Database1, Connection().IBTransaction1);
    // The join brings the current sale price and description from the product and only the
    // quantity from the template.
    consulta.SetSQL(QStringLiteral(
        "select p.nprecovenda, p.adescricao, o.nqtde from produtos p inner join orcamentos_modelos_items o on "
        "(p.acodproduto = o.acodproduto and p.acodempresa = o.acodempresa) where p.acodproduto = :acodproduto and "
        "o.orcamento_modelo_id = :modelo_id and p.acodempresa = :acodempresa"));
    for (const QString& codigo : codigos) {
        consulta.Close();
        consulta.ParamByName(QStringLiteral("acodproduto")).SetAsString(codigo);
        consulta.ParamByName(QStringLiteral("modelo_id")).SetAsInteger(modeloId);
        consulta.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
        consulta.ExecQuery();
        // A product that no longer exists in the current company is passed over, and the load goes
        // on.
        if (consulta.Eof())
            continue;
        Linha = TLinhaItem();
        Linha.Codigo = codigo;
        CarregarFotos = false;
        {
            // The destructor lowers codigoInterno_ even if the lookup throws; otherwise later
            // typed codes would skip the bar code and reference searches.
            const struct Voltar {
                bool& marca;
                ~Voltar() { marca = false; }
            } voltar{codigoInterno_};
            codigoInterno_ = true;
            CodigoProdutoSaida();
        }
        CarregarFotos = true;
        // Set after the lookup, which may have filled the line from an existing row. The
        // template's quantity replaces the old one: an ordinary product with 5 units in the order
        // and 2 in the template ends with 2, not 7.
        Linha.Descricao = consulta.FieldByName(QStringLiteral("ADESCRICAO")).AsString();
        Linha.Qtde = consulta.FieldByName(QStringLiteral("NQTDE")).AsDouble();
        Linha.PrecoUnit = consulta.FieldByName(QStringLiteral("NPRECOVENDA")).AsDouble();
        Linha.Desconto = 0;
        const QString produto = produtos_->GetCodProduto().trimmed();
        // A launch that returns false skips just this product, while an exception, such as one
        // from CheckItem, ends the whole load.
        if (!Lancar())
            continue;
        TDataSet& items = form_.Items;
        // After an order launch the row is already posted, so it is found again and reopened.
        // After a quotation launch it is still in edit or insert and can be written directly.
        if (items.State() == TDataSetState::dsBrowse && !items.Locate(QStringLiteral("PRODUTO_ID"), produto))
            continue;
        if (items.State() == TDataSetState::dsBrowse)
            items.Edit();
        // Marks the row with the number of the template it came from, stored as text.
        items.FieldByName(QStringLiteral("ACODINCIDENCIA")).SetAsString(QString::number(modeloId));
        items.Post();
    }
    Focar(FocarCodigo);
    return true;
}
