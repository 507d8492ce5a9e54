/*
 * Adds auditing, rights checks and a guard on the returns stock to the base product module.
 * Opening the dataset attaches validators and captions to its fields. Starting an edit copies the
 * field values into snapshot_, and posting compares that copy with the current values before the
 * base class applies the update. Differences go to produtos_historico, if the configuration asks
 * for it, and to the event log. The comparison works by field position, so the field list must
 * stay the same between the start of an edit and its post.
 */
#include "products/produtos-register/dmProdutos.h"

#include <QDateTime>
#include <utility>

#include "core/codes/TiposProduto.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"
#include "core/validators/ValidadorCampos.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "shell/eventlog/uEventos.h"
#include "shell/users/dmUsuarios.h"

namespace {

// Event type that LogEvento passes with every message of this module.
constexpr quint8 kEventoAlteracao = 4;
// Longest observation text stored in a history row; InserirHistoricoProduto cuts anything beyond
// it.
constexpr int kTamanhoObservacao = 200;

// These lists decide how RegistrarAlteracoes words a change. Names must be in lower case, because
// the field name is lowered before the lookup. A price change stores the old price in the history
// row and leaves the observation null.
const QStringList kCamposPreco = {"base_calculo_preco", "nprecocompra_nf_ipi", "nprecosugerido", "nprecocusto",
                                  "nprecocompra",       "nprecovendaliq",      "nprecovenda",    "nprecocompra_nf",
                                  "nprecocontabil",     "npreco_a",            "npreco_b",       "nprecoatacado_ap",
                                  "nprecoatacado_av"};
// Numeric fields that are not prices: the history row carries the old number and also an
// observation with the old and new texts.
const QStringList kCamposNumericos = {
    "nlucro",   "nlucro_vv", "nlucro_a",            "nlucro_b",      "nipi_venda",           "npercicmsfrete",
    "noutros",  "ncomisvend", "nseguro",            "niss",          "ndespesasacessorias",  "nfrete",
    "nipi",     "nicmsvenda", "nicmscompra",        "nfatorreducao", "nfatorreducao_compra", "npeso_bruto",
    "npeso_liq"};
// Flags stored as "T" or another value; the audit words them as marked or unmarked.
const QStringList kCamposMarcacao = {"linativo", "lsainalistadeprecos", "lbalanco", "lpesavel"};
// Fields compared and logged as plain text. The stock limits at the end of the list are numbers,
// yet they are audited by their text, so a change down to zero is recorded too.
const QStringList kCamposTexto = {"aobservacao",  "aobs_complementar", "aobs_trib",      "adescricao",
                                  "areferencia",  "adescricao_fiscal", "gfotoproduto",   "referencias_adicionais",
                                  "cod_fortes",   "acodbarras",        "alocalizacao",   "aembalagem",
                                  "genero",       "num_fci",           "nestoquemin",    "nestoquemax",
                                  "npontoressup"};

// The captions the products register shows; the audit events name the fields by them.
const std::pair<const char*, const char*> kRotulos[] = {
    {"ACODPRODUTO", "Código"}, {"ADESCRICAO", "Descrição"}, {"ALOCALIZACAO", "Localização"},
    {"ACLASSE", "Cód Grupo"}, {"ASUBCLASSE", "Cód. Subgrupo"}, {"ICODFORN", "Fornecedor"}, {"AUNIDADE", "Unidade"},
    {"AOBSERVACAO", "Observação"}, {"NPRECOCUSTO", "Preço Custo"}, {"NPRECOCOMPRA", "Preço Compra"},
    {"NPRECOVENDALIQ", "Preço Venda Líq."}, {"NPRECOVENDA", "Preço Venda"}, {"NPRECOSUGERIDO", "Preço Sugerido"},
    {"NPRECOCONTABIL", "Preço Contábil"}, {"NICMSCOMPRA", "ICMS Compra"}, {"NICMSVENDA", "ICMS Venda"},
    {"NIPI", "IPI"}, {"NFRETE", "Frete"}, {"NDESPESASACESSORIAS", "Desp. Acessórias"}, {"NSEGURO", "Perc. Seguro"},
    {"NOUTROS", "Desconto"}, {"NLUCRO", "Perc. Lucro"}, {"NLUCRO2", "Lucro 2"}, {"NISS", "Perc. ISS"},
    {"ASITUACAOTRIB", "Sit. Tributária"}, {"NCOMISVEND", "Comiss. Vendedor"},
    {"LSAINALISTADEPRECOS", "Sai na Lista de Preço"}, {"GFOTOPRODUTO", "Foto Produto"},
    {"ACODBARRAS", "Cod. Barras"}, {"APOSICAOALIQUOTA", "Posição Aliq."},
    {"APOSICAOALIQUOTAISS", "Posição Aliq. ISS"}, {"ALEGENDAALIQUOTA", "Legenda Aliquota"}, {"LPESAVEL", "Pesável"},
    {"LINATIVO", "Inativo"}, {"NESTOQINICIAL", "Estoque Inicial"}, {"NESTOQUEMIN", "Estoque Minimo"},
    {"NESTOQUEMAX", "Estoque  Máximo"}, {"NPONTORESSUP", "Ponto Ressup."}, {"DULTIMACOMPRA", "Data Ultima Compra"},
    {"DULTIMAVENDA", "Data Ultima Venda"}, {"NQTDEPEND", "Qtde Pendente"}, {"NQTDEULTCOMPRA", "Qtde Ultima Compra"},
    {"DENCERRAMENTO", "Data Encerramento"}, {"NFATORREDUCAO", "Fator de Redução"},
    {"NFATORREDUCAO_COMPRA", "Fator Redução Compra"}, {"TIPOPRODUTO", "Tipo Produto"},
    {"ACODEMPRESA", "Codigo da Empresa"}, {"NPRECOATACADO", "Preco Atacado"}, {"NQTDEATACADO", "Qtde Atacado"},
    {"FABRICANTE_ID", "Fabricante"}, {"UPDATED", "Modificado(Updated)"}, {"CLASS_ABC", "Classe ABC"},
    {"LCONSIMPFED", "Considerar Imp. Federal"}, {"NPRECO_A", "Preco de Venda A"}, {"NPRECO_B", "Preco de Venda B"},
    {"DULT_ATLZ", "Data Atualização"}, {"GARANTIA", "Garantia"}, {"NOBS_NOTA", "Observ. NF"},
    {"NPRECOCOMPRA_NF", "Preco de Compra NF"}, {"NPRECOCOMPRA_NF_IPI", "Pr. Compra NF IPI"},
    {"AEMBALAGEM", "Embalagem"}, {"LBALANCO", "Em Balanço"}, {"NPRECOVENDAUND2", "Preco de Venda Und2"},
    {"NESTOQATUAL", "Estoque Atual"}, {"NESTOQRESERV", "Estoque Reservado"}, {"NAGREGADO", "Agregado"},
    {"CLASS_FISCAL", "Classificação Fiscal"}, {"AOBS_COMPLEMENTAR", "Observ. Comple."},
    {"ADESCRICAO_FISCAL", "Descrição Fiscal"}, {"AREFERENCIA", "Referência"}, {"DCADASTRO", "Data Cadastro"},
    {"NPRECOATACADO_AV", "Pr. Atacado AV"}, {"NPRECOATACADO_AP", "Pr. Atacado AP"},
    {"NPRECOTRANSF", "Pr. Transferência"},
};

// Money text for the event log: the currency symbol of the format settings, a space, and the value
// with two decimals and thousands separators. With Brazilian settings 1234.5 reads as R$ 1.234,50.
QString Dinheiro(double valor)
{
    return FormatSettings().CurrencyString + u' ' + Format(QStringLiteral("%.2n"), {valor});
}

QString ValorAnteriorAtual(const QString& anterior, const QString& atual)
{
    // Both texts go into one arg call, which replaces the markers in a single pass; chained calls
    // would expand a "%2" that happened to be part of the old value.
    return QStringLiteral("Valor anterior: %1, atual: %2").arg(anterior, atual);
}

QString TextoOuVazio(const QString& texto)
{
    return texto.trimmed().isEmpty() ? QStringLiteral("Vazio") : texto;
}

// Text that is not a number, like a null, counts as 0, so the caller needs no check of its own.
double Numero(const QVariant& valor)
{
    bool ok = false;
    const double numero = valor.toDouble(&ok);
    return ok ? numero : 0;
}

// Without a users module assigned the answer is no, so a guarded field stays locked when nobody's
// permissions can be consulted.
bool TemDireito(const QString& codigo)
{
    return UsuariosAssigned() && Usuarios().Permissoes().CanAcessar(codigo);
}

}  // namespace

TProdutos::TProdutos(QObject* owner) : TBaseProdutos(owner)
{
    Init();
}

TProdutos::TProdutos(QObject* owner, TIBDatabase* database, TIBTransaction* transaction, bool verificarReserva,
                     quint8 tipoHistorico)
    : TBaseProdutos(owner, database, transaction, verificarReserva, tipoHistorico)
{
    Init();
}

// Defined here and not in the header because the unique_ptr needs the complete TSysEventLogger
// type to destroy it, and the header only forward-declares that type.
TProdutos::~TProdutos() = default;

// Runs after the base constructor, which has already configured qryDados through its own Init.
// Only the BeforeEdit handler is added here, since the base Init does not set that one. The event
// logger shares the module's database and transaction.
void TProdutos::Init()
{
    qryDados.BeforeEdit = [this](TDataSet& dataSet) { qryDadosBeforeEdit(dataSet); };
    eventos_ = std::make_unique<TSysEventLogger>(Database(), Transaction());
}

// Runs on each open. The base class goes first, so a handler or format assigned here replaces one
// the base gave to the same field.
void TProdutos::qryDadosAfterOpen(TDataSet& dataSet)
{
    TBaseProdutos::qryDadosAfterOpen(dataSet);
    const struct {
        void (*validador)(TField&);
        QStringList campos;
    } valores[] = {
        {&TValidadorCampos::ValidatePercent,
         {"nicmscompra", "nicmsvenda", "nipi", "niss", "nseguro", "ncomisvend", "noutros", "npercicmsfrete"}},
        {&TValidadorCampos::ValidateNonNegative,
         {"nprecocompra", "nprecocompra_nf", "nprecocontabil", "base_calculo_preco", "nprecocusto", "nprecosugerido",
          "nprecovenda", "nprecovendaliq", "npreco_a", "npreco_b", "nprecoatacado_ap", "nprecoatacado_av",
          "nprecoatacado"}},
        {&TValidadorCampos::ValidateNonNegativeAlt, {"nqtdeatacado", "nestoquemin", "nestoquemax", "npontoressup"}},
        {&TValidadorCampos::ValidateLocalizacao, {"alocalizacao"}},
        {&TValidadorCampos::ValidateReferencia, {"areferencia"}}};
    // FindField gives null for a column the open query lacks, and such a name is skipped; the
    // blocks below rely on the same test.
    for (const auto& v : valores)
        for (const QString& nome : v.campos)
            if (TField* field = dataSet.FindField(nome))
                field->OnValidate = v.validador;
    for (const char* nome : {"ADESCRICAO", "AUNIDADE", "ACODBARRAS", "ADESCRICAO_FISCAL"})
        if (TField* field = dataSet.FindField(QLatin1String(nome)))
            field->OnValidate = [this](TField& f) { ValidateCamposIdent(f); };
    if (TField* field = dataSet.FindField(QStringLiteral("TIPOPRODUTO")))
        field->OnValidate = [this](TField& f) { ValidarAlteracaoTipoProduto(f); };
    if (TField* field = dataSet.FindField(QStringLiteral("CLASS_FISCAL")))
        field->OnValidate = &TProdutos::qryDadosCLASS_FISCALValidate;
    for (const char* nome : {"NFATORREDUCAO", "NFATORREDUCAO_COMPRA"})
        if (TField* field = dataSet.FindField(QLatin1String(nome)))
            field->DisplayFormat = QStringLiteral("##0.00##");
    // The labels do more than dress the screen: RegistrarAlteracoes takes its captions from
    // DisplayName, so changing one here changes the wording of later events. The literals hold
    // accented letters and are read as UTF-8.
    for (const auto& [nome, rotulo] : kRotulos)
        if (TField* field = dataSet.FindField(QLatin1String(nome)))
            field->DisplayLabel = QString::fromUtf8(rotulo);
}

// Guards the identity fields only while an existing product is edited. During an insert the state
// is dsInsert, so anyone who may create a product can fill them in. Throwing from the validator
// refuses the typed value.
void TProdutos::ValidateCamposIdent(TField&)
{
    if (qryDados.State() == TDataSetState::dsEdit && !TemDireito(QStringLiteral("ALTER_IDENT_PRD")))
        throw ESecurityError(QStringLiteral(
            "Acesso negado.\r\nPara alterar esse campo você precisa da permissão de alteração da identidade do "
            "produto.\r\nAo fechar esta janela, pressione <ESC> para continuar"));
}

// Lets the type of an existing product be changed by user code 0 or by a user holding the right; a
// new product may take any type.
void TProdutos::ValidarAlteracaoTipoProduto(TField&)
{
    if (qryDados.State() != TDataSetState::dsEdit)
        return;
    const QVariant usuario = GetCodUsuarioAtual();
    // The test for a cleared variant matters: a null converts to 0 as well, so without it a
    // session with no user would pass as user 0.
    const bool administrador = !VarIsClear(usuario) && usuario.toInt() == 0;
    if (!administrador && !TemDireito(QStringLiteral("ALT_TP_PROD")))
        throw ESecurityError(QStringLiteral(
            "Acesso negado.\r\nA alteração deste campo poderia trazer problemas ao estoque.\r\nAo fechar esta "
            "janela, pressione <ESC> para continuar"));
}

// Checks the length only. An empty code is accepted, so the field may be left blank; 8 characters
// pass and 9 are refused.
void TProdutos::qryDadosCLASS_FISCALValidate(TField& field)
{
    const int tamanho = field.AsString().size();
    if (tamanho != 0 && tamanho != 2 && tamanho != 8 && tamanho != 10)
        throw EValidationError(QStringLiteral("Código NCM inválido"));
}

// Services answer 0 before the check for an empty dataset, so only the other types need a current
// record and a query. The quantity is read from the table and not from the open dataset, so it
// does not depend on when the product was loaded.
double TProdutos::GetEstoqueRMA()
{
    if (TTiposProduto::IsServico(GetTipoProduto()))
        return 0;
    if (IsEmpty())
        throw Exception(QStringLiteral("Não é possível executar operação: Produto não encontrado"));
    TIBSQL query(Database(), Transaction());
    query.SetSQL(QStringLiteral("select nestoq_rma from produtos\n"
                                "\twhere (acodempresa = :acodempresa) and\n"
                                "\t(acodproduto = :acodproduto)"));
    query.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    query.ParamByName(QStringLiteral("acodproduto")).SetAsString(GetCodProduto());
    query.ExecQuery();
    const double rma = query.Eof() ? 0 : query.Fields()[0].AsDouble();
    query.Close();
    return rma;
}

// The base checks come first. An exception from either step stops the stock reset.
void TProdutos::ValidarInicializacaoEstoque()
{
    TBaseProdutos::ValidarInicializacaoEstoque();
    ValidarEstoqueRMA();
}

void TProdutos::ValidarEstoqueRMA()
{
    // The small tolerance absorbs floating point residue, so a stock of 0.000001 counts as zero.
    // The absolute value makes a negative returns stock block the reset as well.
    if (qAbs(GetEstoqueRMA()) > 0.00001)
        throw EOperacaoInvalida(QStringLiteral(
            "Não é possível inicializar o estoque de um produto que tenha produtos no RMA.\rReveja a situacao do RMA "
            "e tente novamente"));
}

QString TProdutos::GetIdentificacao()
{
    return GetCodProduto() + u'-' + GetDescricao();
}

// The history has its own wording, separate from TTiposProduto::GetDescricao, which the event log
// uses. An empty or unlisted code gives "Não informado". The table is built once, on the first
// call.
QString TProdutos::GetDescrTipoProdutoHistorico(const QString& tipo)
{
    static const QHash<QString, QString> descricoes = {
        {QStringLiteral("1"), QStringLiteral("1 - Mercadoria")},
        {QStringLiteral("2"), QStringLiteral("2 - Serviço c/ incidência de ICMS")},
        {QStringLiteral("3"), QStringLiteral("3 - Serviço s/ incidência de ICMS")},
        {QStringLiteral("4"), QStringLiteral("4 - Consumo")},
        {QStringLiteral("5"), QStringLiteral("5 - Imobilizado")},
        {QStringLiteral("6"), QStringLiteral("6 - Outros")},
        {QStringLiteral("7"), QStringLiteral("7 - Mercadoria c/ incidência de IPI")},
        {QStringLiteral("8"), QStringLiteral("8 - Mercadoria de Informática")}};
    return descricoes.value(tipo, QStringLiteral("Não informado"));
}

// Copies each field value by position before the user changes anything. It runs for edits only, so
// snapshotAtivo_ stays off during an insert and a new product produces no audit entries.
void TProdutos::qryDadosBeforeEdit(TDataSet& dataSet)
{
    snapshotAtivo_ = true;
    snapshot_.assign(dataSet.FieldCount(), QVariant());
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        snapshot_[i] = dataSet.Field(i).Value();
}

void TProdutos::qryDadosAfterPost(TDataSet& dataSet)
{
    // The audit must precede the base call, which applies the update and may refresh the row. The
    // flag is cleared last, so if applying throws, the snapshot is kept.
    if (snapshotAtivo_)
        RegistrarAlteracoes(dataSet);
    TBaseProdutos::qryDadosAfterPost(dataSet);
    snapshotAtivo_ = false;
}

void TProdutos::qryDadosAfterDelete(TDataSet& dataSet)
{
    if (snapshotAtivo_)
        RegistrarAlteracoes(dataSet);
    TBaseProdutos::qryDadosAfterDelete(dataSet);
    snapshotAtivo_ = false;
}

void TProdutos::qryDadosAfterCancel(TDataSet& dataSet)
{
    // A cancelled edit leaves nothing to audit.
    snapshotAtivo_ = false;
    TBaseProdutos::qryDadosAfterCancel(dataSet);
}

// Walks the fields by position, comparing the snapshot with the current values. Prices and other
// numbers are handled first and compared as numbers; the rest are compared as text and then worded
// according to their kind. A field found in none of the lists or named branches leaves no trace,
// so a new column must be added to one of them to be audited.
void TProdutos::RegistrarAlteracoes(TDataSet& dataSet)
{
    // The smaller of the two counts keeps the index inside the snapshot as well as the dataset.
    const int total = std::min<int>(dataSet.FieldCount(), static_cast<int>(snapshot_.size()));
    for (int i = 0; i < total; ++i) {
        TField& field = dataSet.Field(i);
        const QString nome = field.FieldName.toLower();
        const QString campo = field.FieldName.toUpper();
        const QString caption = field.DisplayName();
        // A reference, not a copy: the numeric branch below overwrites a blank old value in the
        // snapshot itself.
        QVariant& anterior = snapshot_[i];
        const QVariant novo = field.Value();

        if (kCamposPreco.contains(nome) || kCamposNumericos.contains(nome)) {
            const double valorNovo = field.AsFloat();
            const bool anteriorVazio = VarIsClear(anterior) || anterior.toString().trimmed().isEmpty();
            const double valorAnterior = anteriorVazio ? 0 : Numero(anterior);
            // A first value typed into a blank field counts as a change. Only new values above
            // 0.001 are recorded.
            if ((anteriorVazio || valorAnterior != valorNovo) && valorNovo > 0.001) {
                // Makes the event show a number for a blank old value; the history text still says
                // "Vazio", because anteriorVazio was worked out beforehand.
                if (anteriorVazio)
                    anterior = 0.0;
                if (kCamposPreco.contains(nome)) {
                    InserirHistoricoProduto(campo, valorAnterior, QVariant());
                    // The history row is already written at this point; the threshold only keeps
                    // rounding noise out of the event log. A price going from 10 to 12.5 is logged
                    // with "mais", one going from 12.5 to 10 with "menos".
                    if (qAbs(valorAnterior - valorNovo) > 0.0001)
                        LogEvento(QStringLiteral("%1 alterado p/ %2: Produto: %3    De: %4 -  Para: %5")
                                      .arg(caption,
                                           valorNovo - valorAnterior > 0.001 ? QStringLiteral("mais")
                                                                             : QStringLiteral("menos"),
                                           GetIdentificacao(), Dinheiro(valorAnterior), Dinheiro(valorNovo)));
                } else {
                    const QString textoAnterior = anteriorVazio ? QStringLiteral("Vazio") : VarToStr(anterior);
                    InserirHistoricoProduto(campo, valorAnterior,
                                            ValorAnteriorAtual(textoAnterior, TextoOuVazio(field.DisplayText())));
                    LogAlteracao(caption, VarToStr(anterior) + u'-', field.AsString() + u'-');
                }
            }
            // Numbers end here, so the text comparison below never reports one merely because its
            // formatting differs.
            continue;
        }

        // Equal text is not enough: a null and an empty string both read as "", and the second
        // test tells them apart.
        if (VarToStr(anterior) == field.AsString() && VarIsClear(anterior) == field.IsNull())
            continue;

        // Audits a field that holds the code of another table. It looks up the description for the
        // old and the new code, so the entry stays readable even if that record is renamed later.
        // The old code is padded by formatoAnterior: with "%.5d-%s", code 12 described as Bebidas
        // becomes 00012-Bebidas.
        auto cadastro = [&](const QString& descricao, const QString& tabela, const QString& chave,
                            const QString& formatoAnterior) {
            const QString descAnterior = ObterDescricaoCadastro(descricao, tabela, chave, anterior);
            const QString descNova = ObterDescricaoCadastro(descricao, tabela, chave, novo);
            LogAlteracao(caption, VarToStr(anterior) + u'-' + descAnterior,
                         field.DisplayText() + u'-' + descNova);
            const QString textoAnterior =
                VarIsClear(anterior) ? QStringLiteral("Vazio")
                                     : Format(formatoAnterior, {qint64(Numero(anterior)), descAnterior});
            const QString textoNovo = field.DisplayText().trimmed().isEmpty()
                                          ? QStringLiteral("Vazio")
                                          : Format(QStringLiteral("%.6d-%s"), {qint64(Numero(novo)), descNova});
            InserirHistoricoProduto(campo, 0, ValorAnteriorAtual(textoAnterior, textoNovo));
        };

        if (nome == QStringLiteral("aclasse")) {
            cadastro(QStringLiteral("adescricao"), QStringLiteral("classes"), QStringLiteral("acodclasse"),
                     QStringLiteral("%.5d-%s"));
        } else if (nome == QStringLiteral("asubclasse")) {
            cadastro(QStringLiteral("adescricao"), QStringLiteral("subclasses"), QStringLiteral("acodsubclasse"),
                     QStringLiteral("%.5d-%s"));
        } else if (nome == QStringLiteral("fabricante_id") || nome == QStringLiteral("icodforn")) {
            // Manufacturers and suppliers share the fornecedor table, so one lookup serves both
            // fields.
            cadastro(QStringLiteral("arazaosocial"), QStringLiteral("fornecedor"), QStringLiteral("acodfornecedor"),
                     QStringLiteral("%.6d-%s"));
        } else if (nome == QStringLiteral("tipoproduto")) {
            const QString tipoAnterior = VarToStr(anterior).trimmed();
            const QString tipoNovo = field.AsString().trimmed();
            // A product saved without a type is shown as not informed instead of refusing the save.
            const QString descAnterior =
                tipoAnterior.isEmpty() ? QStringLiteral("Não informado") : TTiposProduto::GetDescricao(tipoAnterior);
            LogEvento(caption + QStringLiteral(" alterado: Produto: ") + GetIdentificacao() + QStringLiteral("    De (")
                      + descAnterior + QStringLiteral(") Para (") + TTiposProduto::GetDescricao(tipoNovo)
                      + QStringLiteral(")"));
            InserirHistoricoProduto(campo, 0,
                                    ValorAnteriorAtual(GetDescrTipoProdutoHistorico(tipoAnterior),
                                                       GetDescrTipoProdutoHistorico(tipoNovo)));
        } else if (kCamposMarcacao.contains(nome)) {
            // Only "T" counts as marked; an empty or null flag is reported as unmarked.
            const bool marcado = field.AsString() == QStringLiteral("T");
            LogEvento(caption + QStringLiteral(" alterado: Produto: ") + GetIdentificacao() + QStringLiteral(" (")
                      + (marcado ? QStringLiteral("Foi Marcado") : QStringLiteral("Foi Desmarcado"))
                      + QStringLiteral(")"));
            auto simNao = [](const QString& flag) {
                return flag == QStringLiteral("T") ? QStringLiteral("Sim") : QStringLiteral("Não");
            };
            InserirHistoricoProduto(campo, 0, ValorAnteriorAtual(simNao(VarToStr(anterior)), simNao(field.AsString())));
        } else if (kCamposTexto.contains(nome)) {
            LogAlteracao(caption, VarToStr(anterior), field.AsString());
            InserirHistoricoProduto(
                campo, 0,
                ValorAnteriorAtual(VarIsClear(anterior) ? QStringLiteral("Vazio") : VarToStr(anterior),
                                   TextoOuVazio(field.DisplayText())));
        }
    }
}

// Writes one row to produtos_historico, or nothing when price auditing is switched off in the
// configuration. It uses the module's own transaction. A null observacao is stored as null, which
// is how price changes are written.
void TProdutos::InserirHistoricoProduto(const QString& campo, double anterior, const QVariant& observacao)
{
    if (!Config().GetAuditarAltPrecosProduto())
        return;
    // The clock is read once, so dmodificacao and hora in the same row cannot disagree.
    const QDateTime agora = QDateTime::currentDateTime();
    const QVariant usuario = GetCodUsuarioAtual();
    TIBSQL insert(Database(), Transaction());
    insert.SetSQL(QStringLiteral(
        "insert into produtos_historico (id, produto_id, dmodificacao, vr_anterior, campo, hora, aobservacao,\n"
        "  acodusuario, sestacao, tipo)\n"
        "values (gen_id(gen_produtos_historico_id, 1), :produto_id, :dmodificacao, :vr_anterior, :campo, :hora,\n"
        "  :aobservacao, :acodusuario, :sestacao, :tipo)"));
    insert.ParamByName(QStringLiteral("produto_id")).SetAsInteger(GetID());
    insert.ParamByName(QStringLiteral("dmodificacao")).SetAsVariant(agora);
    insert.ParamByName(QStringLiteral("vr_anterior")).SetAsVariant(anterior);
    insert.ParamByName(QStringLiteral("campo")).SetAsString(campo);
    insert.ParamByName(QStringLiteral("hora")).SetAsTime(agora.time());
    insert.ParamByName(QStringLiteral("aobservacao"))
        .SetAsVariant(VarIsClear(observacao) ? VarNull() : QVariant(observacao.toString().left(kTamanhoObservacao)));
    // Without a current user the row is stored under code 0.
    insert.ParamByName(QStringLiteral("acodusuario")).SetAsInteger(VarIsClear(usuario) ? 0 : usuario.toInt());
    insert.ParamByName(QStringLiteral("sestacao")).SetAsInteger(GetLocalConfig().GetEstacaoID());
    insert.ParamByName(QStringLiteral("tipo")).SetAsInteger(GetTipoHistorico());
    insert.ExecQuery();
}

// Skips the event when both texts are equal, which can happen when the caller found a difference
// that the text does not show, such as null against empty.
void TProdutos::LogAlteracao(const QString& caption, const QString& anterior, const QString& novo)
{
    if (anterior == novo)
        return;
    LogEvento(caption + QStringLiteral(" alterado: Produto: ") + GetIdentificacao() + QStringLiteral(" de (") + anterior
              + QStringLiteral(") para (") + novo + QStringLiteral(")"));
}

void TProdutos::LogEvento(const QString& texto)
{
    eventos_->LogCurrentUser(kEventoAlteracao, texto);
}

// Returns an empty string for a null code or one with no matching record, so the audit goes on
// with the bare code.
QString TProdutos::ObterDescricaoCadastro(const QString& campo, const QString& tabela, const QString& chave,
                                          const QVariant& valor)
{
    if (VarIsClear(valor))
        return QString();
    TIBSQL query(Database(), Transaction());
    // Table and column names cannot be bound as parameters, so they are built into the SQL and
    // must come from constants in the code; the value itself is bound. "%2:s" picks the third
    // argument twice: for a group the text becomes select adescricao from classes where acodclasse
    // = :acodclasse.
    query.SetSQL(Format(QStringLiteral("select %s from %s where %2:s = :%2:s"), {campo, tabela, chave}));
    query.ParamByName(chave).SetAsString(VarToStr(valor));
    query.ExecQuery();
    const QString descricao = query.Eof() ? QString() : query.Fields()[0].AsString();
    query.Close();
    return descricao;
}
