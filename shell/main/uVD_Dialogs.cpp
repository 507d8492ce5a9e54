/*
 * Runs the search and creation dialogs behind plain functions that return true on confirmation. A
 * call goes from the free function through Launcher, which checks that a dialog is registered,
 * into a std::function slot of the one table held by DialogLaunchers, and from there into the
 * modal dialog. MakeLaunchers fills the slots for the shell's own searches, and other folders must
 * assign theirs before the matching function is called. Apart from ShowLogon, the functions hand
 * the launcher local copies and assign them back after a true result, so a cancel or an exception
 * changes nothing for the caller.
 */
#include "shell/main/uVD_Dialogs.h"

#include "core/config/Config.h"
#include "platform/rtl/Exception.h"
#include "core/connection/kwIBQuery.h"
#include "platform/ui/ModalResult.h"
#include "shell/ordersearch/fmDlgPesquisaOrcamento.h"
#include "shell/ordersearch/fmDlgPesquisaOrcamento_Nexo.h"
#include "shell/regsearch/fmDlgPesquisaCEP.h"
#include "shell/regsearch/fmDlgPesquisaClasse.h"
#include "shell/regsearch/fmDlgPesquisaCliente.h"
#include "shell/regsearch/fmDlgPesquisaIncidencias.h"
#include "shell/regsearch/fmDlgPesquisaSituacoes.h"
#include "shell/regsearch/fmDlgPesquisaVeiculos.h"
#include "shell/regsearch/fmDlgPesquisaVeiculos_Tipos.h"
#include "shell/regsearch/fmDlgPesquisaVendedor.h"
#include "shell/search/fmDlgPesquisaMecanico.h"

namespace {

// Turns an empty slot into an EInvalidOperation that carries the launcher's name, where calling
// the empty std::function would raise a bad_function_call without it. The result refers to the
// slot itself, not to a copy, so the argument must outlive the call; the slots of the static table
// do.
template <class F>
const F& Launcher(const F& launcher, const char* name)
{
    if (!launcher)
        throw EInvalidOperation(QStringLiteral("Pesquisa não disponível: %1").arg(QLatin1String(name)));
    return launcher;
}

// Reads a column from the row on which the dialog's query stands. The choice is the cursor
// position, so this has to run after ShowModal returned mrOk and before the local dialog object is
// destroyed.
QString Text(const TfrmDlgPesquisa& dialog, const char* field)
{
    return dialog.Query1->FieldByName(QLatin1String(field)).AsString();
}

// Numeric counterpart of Text, with the same demand on the cursor and on the dialog's lifetime.
int Integer(const TfrmDlgPesquisa& dialog, const char* field)
{
    return dialog.Query1->FieldByName(QLatin1String(field)).AsInteger();
}

// The searches of a code and a description, read from the chosen row.
template <class Dialog>
bool FindCodDesc(QVariant& codigo, QString& descricao)
{
    // The key travels as a QVariant because the dialogs sharing this template serve both integer
    // and text codes; the calling launcher converts it. Both outputs are written after the mrOk
    // test, so a cancelled search leaves them alone.
    Dialog dialog;
    if (dialog.ShowModal() != mrOk)
        return false;
    codigo = dialog.GetKeyValue();
    descricao = dialog.GetDescricao();
    return true;
}

// The launchers whose dialogs belong to the shell; the others are registered by their own folders.
TDialogLaunchers MakeLaunchers()
{
    // Slots not assigned below stay empty, among them FindProduto, OpenModeloOrcamento,
    // InputNovoProduto and ShowLogon. Calling their functions raises an exception until another
    // folder registers a dialog.
    TDialogLaunchers launchers;
    launchers.FindMecanico = [](int& codigo, QString& nome) { return TfrmDlgPesquisaMecanico::Execute(codigo, nome); };
    launchers.FindCEP = [](QString& cep, QString& logradouro, QString& complemento, QString& bairro, QString& cidade,
                           QString& uf, QString& ibge) {
        TfrmDlgPesquisaCEP dialog;
        if (dialog.ShowModal() != mrOk)
            return false;
        // These names are columns of the dialog's query, so a change to its select list must be
        // repeated here. The values the caller passed in are overwritten and never used to prefill
        // the search.
        cep = Text(dialog, "acep");
        logradouro = Text(dialog, "alogradouro");
        complemento = Text(dialog, "acomplement");
        bairro = Text(dialog, "nome_bairro");
        cidade = Text(dialog, "nome_cidade");
        uf = Text(dialog, "auf");
        ibge = Text(dialog, "cidade_cod_ibge");
        return true;
    };
    launchers.FindCliente = [](int& codigo, QString& tipo, QString& nome, QString& documento) {
        TfrmDlgPesquisaCliente dialog;
        if (dialog.ShowModal() != mrOk)
            return false;
        codigo = Integer(dialog, "acodcliente");
        tipo = Text(dialog, "atipo");
        nome = Text(dialog, "anome");
        // The type has to be read first, as it picks the column: "F" takes acpf, while any other
        // value, an empty one included, takes acgc.
        documento = tipo == QStringLiteral("F") ? Text(dialog, "acpf") : Text(dialog, "acgc");
        return true;
    };
    launchers.FindTipoVeiculo = [](int& id, QString& descricao) {
        TfrmDlgPesquisaVeiculos_Tipos dialog;
        if (dialog.ShowModal() != mrOk)
            return false;
        id = Integer(dialog, "id");
        descricao = Text(dialog, "adescricao");
        return true;
    };
    // Six of the outputs are QStrings, so two swapped positions would still compile. The order
    // placa, modelo, descricao, nome, chassi, ano must agree here, in the slot's callers and in
    // FindVeiculo.
    launchers.FindVeiculo = [](int& id, QString& placa, QString& modelo, QString& descricao, QString& nome,
                               QString& chassi, QString& ano) {
        TfrmDlgPesquisaVeiculos dialog;
        if (dialog.ShowModal() != mrOk)
            return false;
        id = Integer(dialog, "id");
        placa = Text(dialog, "placa");
        modelo = Text(dialog, "modelo");
        descricao = Text(dialog, "adescricao");
        nome = Text(dialog, "anome");
        chassi = Text(dialog, "num_chassi");
        ano = Text(dialog, "ano");
        return true;
    };
    // The options come first in the slot's signature but last in the dialog's Find, hence the
    // reordering.
    launchers.FindVendedor = [](int opcoes, int& codigo, QString& nome) {
        return TfrmDlgPesquisaVendedor::Find(codigo, nome, opcoes);
    };
    launchers.FindClasse = [](int& codigo, QString& descricao) {
        QVariant chave;
        if (!FindCodDesc<TfrmDlgPesquisaClasse>(chave, descricao))
            return false;
        // The class code is an integer for callers. A key of "12" becomes 12, and one that isn't
        // numeric would become 0, which is how QVariant::toInt reports a failed conversion.
        codigo = chave.toInt();
        return true;
    };
    launchers.FindSituacao = [](QString& codigo, QString& descricao) {
        QVariant chave;
        if (!FindCodDesc<TfrmDlgPesquisaSituacoes>(chave, descricao))
            return false;
        // The situation code stays text, so a key such as "01" keeps its leading zero, which an
        // integer would lose.
        codigo = chave.toString();
        return true;
    };
    launchers.FindIncidencia = [](QString& id, QString& descricao) {
        QVariant chave;
        if (!FindCodDesc<TfrmDlgPesquisaIncidencias>(chave, descricao))
            return false;
        id = chave.toString();
        return true;
    };
    launchers.FindOrcamento = [](bool ordemServico, int opcoes, int& id, int& numero) {
        return TfrmDlgPesquisaOrcamento::Execute(ordemServico, opcoes, id, numero);
    };
    // The edition's variant has no status options of its own.
    launchers.FindOrcamentoNexo = [](bool ordemServico, int, int& id, int& numero) {
        return TfrmDlgPesquisaOrcamento_Nexo::Execute(ordemServico, id, numero);
    };
    return launchers;
}

// Bit $02 of the product search shows the total and sellable stock; edition 8 always shows it.
constexpr int kMostrarEstoque = 0x02;
constexpr int kEdicaoEstoque = 8;

}  // namespace

// The table is built on the first call, which makes it usable from the start-up code of other
// folders whatever their initialization order. The reference is writable: assigning a slot
// registers a dialog or replaces the one set by MakeLaunchers.
TDialogLaunchers& DialogLaunchers()
{
    static TDialogLaunchers launchers = MakeLaunchers();
    return launchers;
}

// The edition check adds the stock bit to the caller's options and keeps the others: in edition 8,
// options 1 become 1 | 2 = 3, and options 2 stay 2. The change is made on the by-value parameter,
// so the caller's own variable is unaffected.
bool FindProduto(int opcoes, QString& codigo, QString& codBarras, QString& referencia, QString& descricao,
                 double& estoqueAtual, double& precoVenda)
{
    const auto& launcher = Launcher(DialogLaunchers().FindProduto, "FindProduto");
    if (Config().GetCodCliente() == kEdicaoEstoque)
        opcoes |= kMostrarEstoque;
    // The dialog fills copies, so a cancel leaves the caller's values as they were.
    QString c = codigo, b = codBarras, r = referencia, d = descricao;
    double e = estoqueAtual, p = precoVenda;
    if (!launcher(opcoes, c, b, r, d, e, p))
        return false;
    codigo = c; codBarras = b; referencia = r; descricao = d; estoqueAtual = e; precoVenda = p;
    return true;
}

// The seven address values are assigned back together after a confirmed search, so the caller
// never holds the street of one CEP with the city of another. An empty column of the chosen row
// also replaces the earlier value.
bool FindCEP(QString& ACEP, QString& ALogradouro, QString& AComplement, QString& Nome_Bairro,
             QString& Nome_Cidade, QString& AUF, QString& cidade_cod_ibge)
{
    const auto& launcher = Launcher(DialogLaunchers().FindCEP, "FindCEP");
    QString cep = ACEP, logradouro = ALogradouro, complemento = AComplement, bairro = Nome_Bairro,
            cidade = Nome_Cidade, uf = AUF, ibge = cidade_cod_ibge;
    if (!launcher(cep, logradouro, complemento, bairro, cidade, uf, ibge))
        return false;
    ACEP = cep; ALogradouro = logradouro; AComplement = complemento; Nome_Bairro = bairro;
    Nome_Cidade = cidade; AUF = uf; cidade_cod_ibge = ibge;
    return true;
}

// The type and the document change as a pair, which matters because the type tells which kind of
// document the string holds.
bool FindCliente(int& ACodCliente, QString& ATipo, QString& ANome, QString& documento)
{
    const auto& launcher = Launcher(DialogLaunchers().FindCliente, "FindCliente");
    int codigo = ACodCliente;
    QString tipo = ATipo, nome = ANome, doc = documento;
    if (!launcher(codigo, tipo, nome, doc))
        return false;
    ACodCliente = codigo; ATipo = tipo; ANome = nome; documento = doc;
    return true;
}

// The dialog's Execute receives references to these copies, so whatever it writes before a cancel
// is dropped here.
bool FindMecanico(int& acodmecanico, QString& anome)
{
    const auto& launcher = Launcher(DialogLaunchers().FindMecanico, "FindMecanico");
    int codigo = acodmecanico;
    QString nome = anome;
    if (!launcher(codigo, nome))
        return false;
    acodmecanico = codigo; anome = nome;
    return true;
}

// The id and the description come from the same row and are replaced together, so a form can't
// show one type while storing another.
bool FindTipoVeiculo(int& ID, QString& ADESCRICAO)
{
    const auto& launcher = Launcher(DialogLaunchers().FindTipoVeiculo, "FindTipoVeiculo");
    int id = ID;
    QString descricao = ADESCRICAO;
    if (!launcher(id, descricao))
        return false;
    ID = id; ADESCRICAO = descricao;
    return true;
}

// The arguments reach the launcher by position, in the order of this parameter list; a new output
// has to be added to the slot's type, the shell's lambda and both copy lines below.
bool FindVeiculo(int& id, QString& placa, QString& modelo, QString& adescricao, QString& anome,
                 QString& num_chassi, QString& ano)
{
    const auto& launcher = Launcher(DialogLaunchers().FindVeiculo, "FindVeiculo");
    int i = id;
    QString p = placa, m = modelo, d = adescricao, n = anome, c = num_chassi, a = ano;
    if (!launcher(i, p, m, d, n, c, a))
        return false;
    id = i; placa = p; modelo = m; adescricao = d; anome = n; num_chassi = c; ano = a;
    return true;
}

// The options pass through unchanged, and their meaning belongs to the dialog.
bool FindVendedor(int opcoes, int& ACodVendedor, QString& ANome)
{
    const auto& launcher = Launcher(DialogLaunchers().FindVendedor, "FindVendedor");
    int codigo = ACodVendedor;
    QString nome = ANome;
    if (!launcher(opcoes, codigo, nome))
        return false;
    ACodVendedor = codigo; ANome = nome;
    return true;
}

// The caller gets the class code as an int, converted from the dialog's key inside the launcher.
bool FindClasse(int& codigo, QString& descricao)
{
    const auto& launcher = Launcher(DialogLaunchers().FindClasse, "FindClasse");
    int c = codigo;
    QString d = descricao;
    if (!launcher(c, d))
        return false;
    codigo = c; descricao = d;
    return true;
}

// Unlike FindClasse, the code is a string from the launcher to the caller, with no numeric
// conversion on the way.
bool FindSituacao(QString& codigo, QString& descricao)
{
    const auto& launcher = Launcher(DialogLaunchers().FindSituacao, "FindSituacao");
    QString c = codigo, d = descricao;
    if (!launcher(c, d))
        return false;
    codigo = c; descricao = d;
    return true;
}

// The id is text here as well, although other searches in this unit return integer ids.
bool FindIncidencia(QString& id, QString& descricao)
{
    const auto& launcher = Launcher(DialogLaunchers().FindIncidencia, "FindIncidencia");
    QString i = id, d = descricao;
    if (!launcher(i, d))
        return false;
    id = i; descricao = d;
    return true;
}

// Two results identify the chosen record: id and numero. Both are replaced or neither is.
bool FindOrcamento(bool ordemServico, int opcoesStatus, int& id, int& numero)
{
    const auto& launcher = Launcher(DialogLaunchers().FindOrcamento, "FindOrcamento");
    int i = id, n = numero;
    if (!launcher(ordemServico, opcoesStatus, i, n))
        return false;
    id = i; numero = n;
    return true;
}

// Has the signature of FindOrcamento, so a caller can switch between the two by edition. The
// status options still reach the slot, but the launcher set by MakeLaunchers ignores them.
bool FindOrcamentoNexo(bool ordemServico, int opcoesStatus, int& id, int& numero)
{
    const auto& launcher = Launcher(DialogLaunchers().FindOrcamentoNexo, "FindOrcamentoNexo");
    int i = id, n = numero;
    if (!launcher(ordemServico, opcoesStatus, i, n))
        return false;
    id = i; numero = n;
    return true;
}

// The list handed to the launcher starts empty instead of copying the caller's, so a confirmed
// template replaces the contents of itens and doesn't append to them. The model id does go in with
// its current value.
bool OpenModeloOrcamento(QStringList& itens, int& idModelo)
{
    const auto& launcher = Launcher(DialogLaunchers().OpenModeloOrcamento, "OpenModeloOrcamento");
    QStringList lista;
    int id = idModelo;
    if (!launcher(lista, id))
        return false;
    itens = lista; idModelo = id;
    return true;
}

// The current values go in as copies, so a registered dialog can use them as its starting values.
bool InputNovoProduto(QString& descricao, QString& unidade, int& tipo)
{
    const auto& launcher = Launcher(DialogLaunchers().InputNovoProduto, "InputNovoProduto");
    QString d = descricao, u = unidade;
    int t = tipo;
    if (!launcher(d, u, t))
        return false;
    descricao = d; unidade = u; tipo = t;
    return true;
}

// The plate is both input and output: the dialog receives the caller's text, and a confirmation
// returns the text it left there.
bool CreateVeiculoSimplificado(QString& placa)
{
    const auto& launcher = Launcher(DialogLaunchers().CreateVeiculoSimplificado, "CreateVeiculoSimplificado");
    QString p = placa;
    if (!launcher(p))
        return false;
    placa = p;
    return true;
}

// Five adjacent strings are matched by position alone: nome, fone, celular, cnpj, rg, then the
// integer code. A launcher registered for this slot must keep that order.
bool CreateClienteSimplificado(QString& nome, QString& fone, QString& celular, QString& cnpj, QString& rg,
                               int& codigo)
{
    const auto& launcher = Launcher(DialogLaunchers().CreateClienteSimplificado, "CreateClienteSimplificado");
    QString n = nome, f = fone, c = celular, j = cnpj, r = rg;
    int cod = codigo;
    if (!launcher(n, f, c, j, r, cod))
        return false;
    nome = n; fone = f; celular = c; cnpj = j; rg = r; codigo = cod;
    return true;
}

// There are no outputs to protect, so the launcher's result is returned directly. Without a
// registered logon dialog this raises an exception and doesn't return false.
bool ShowLogon()
{
    return Launcher(DialogLaunchers().ShowLogon, "ShowLogon")();
}
