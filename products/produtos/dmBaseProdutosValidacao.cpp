/*
 * Checks product data before it is stored and generates new product codes. Field validators,
 * attached by LigarValidadoresFiscais, look at one value as it is entered; ValidarDadosFiscais
 * compares the fields of a row with each other, with the configuration and with the NCM table;
 * ValidarGravacao looks for existing movements to decide whether a deletion or a type change may
 * go on. A failed check raises an exception, so the first problem found ends the checking.
 * GerarCodigoProduto picks one of three ways of numbering according to the configuration.
 */
#include "products/produtos/dmBaseProdutosValidacao.h"

#include <QSet>

#include "core/bundle/AppConfig.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "core/text/kwFunc.h"
#include "core/validators/Validador.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "products/produtos/dmBaseProdutos.h"
#include "shell/controls/fmDlgStatus.h"
#include "shell/empresas/dmEmpresas.h"

namespace {

// Filled with the product code, the tax legend and the legend's description, in this order.
const QString kMensagemICMS = QStringLiteral(
    "A alíquota ICMS venda do produto '%1' está incompatível com o tipo de tributação %2(%3). Verifique no "
    "cadastro de produtos, na aba Parâmetros tributários e de Custo.");
// The five places are the product code, the two CST digits with their description, and the legend
// with its description. They are filled by a single arg call, so a percent sign inside a value is
// not taken for another place.
const QString kMensagemCST = QStringLiteral(
    "O CST do produto '%1' não está compatível com o tipo de tributação escolhido.Verifique no cadastro de "
    "produtos, na aba Parâmetros tributários e de Custo. O CST está %2(%3) e o tipo de tributação %4(%5)");

// Resale goods, goods with IPI, computer goods and others: a type change among them moves nothing.
bool IsGrupoMercadorias(const QString& tipo)
{
    return tipo == QStringLiteral("1") || tipo == QStringLiteral("7") || tipo == QStringLiteral("8")
        || tipo == QStringLiteral("6");
}

// The statement must have a parameter named acodproduto and return its number in the first column.
// A count gives one row even when nothing matches, so no end-of-data test is needed.
int Contar(TIBDatabase* database, TIBTransaction* transaction, const QString& sql, const QString& codigo)
{
    TIBSQL query(database, transaction);
    query.SetSQL(sql);
    query.ParamByName(QStringLiteral("acodproduto")).SetAsString(codigo);
    query.ExecQuery();
    const int total = query.Fields()[0].AsInteger();
    query.Close();
    return total;
}

QString Texto(TDataSet& dataSet, const char* campo)
{
    return dataSet.FieldByName(QLatin1String(campo)).AsString();
}

// Closes the status window on every way out.
struct StatusAberto {
    TfrmDlgStatus* dialog;
    ~StatusAberto() { TfrmDlgStatus::CloseDialog(dialog); }
};

}  // namespace

// For "123" the sum is 3*2 + 2*3 + 1*4 = 16, and 16 modulo 11 gives "5". For "5" the sum is 10,
// which gives "0". The code must consist of digits, since digitValue returns -1 for other
// characters and would distort the sum.
QString CalcularDVProduto(const QString& codigo)
{
    int soma = 0;
    int peso = 2;
    for (int i = codigo.size() - 1; i >= 0; --i, ++peso)
        soma += codigo.at(i).digitValue() * peso;
    const int digito = soma % 11;
    return QString::number(digito == 10 ? 0 : digito);
}

// The match is exact: a lower-case or padded legend gets the text for unsupported values.
QString GetDescrLegendaAliquota(const QString& legenda)
{
    static const QHash<QString, QString> descricoes = {
        {QStringLiteral("T"), QStringLiteral("Tributado")},
        {QStringLiteral("F"), QStringLiteral("Substituição tributária")},
        {QStringLiteral("I"), QStringLiteral("Isento")},
        {QStringLiteral("N"), QStringLiteral("Não tributado")},
        {QStringLiteral("S"), QStringLiteral("Tributado pelo ISS")}};
    return descricoes.value(legenda, QStringLiteral("(Não suportado)"));
}

// Expects the two digits without the origin digit in front: "60" is found, "060" is not. Callers
// cut the origin off first.
QString GetDescrCSTICMS(const QString& cst)
{
    static const QHash<QString, QString> descricoes = {
        {QStringLiteral("00"), QStringLiteral("Tributado integralmente")},
        {QStringLiteral("10"), QStringLiteral("Tributado e com cobrança do ICMS por substituição tributária")},
        {QStringLiteral("20"), QStringLiteral("Com redução de base de cálculo")},
        {QStringLiteral("30"),
         QStringLiteral("Isenta ou não tributada e com cobrança do ICMS por substituição tributária")},
        {QStringLiteral("40"), QStringLiteral("Isenta")},
        {QStringLiteral("41"), QStringLiteral("Não tributada")},
        {QStringLiteral("50"), QStringLiteral("Suspenção")},
        {QStringLiteral("51"), QStringLiteral("Diferimento")},
        {QStringLiteral("60"), QStringLiteral("ICMS cobrado anteriormente por substituição tributária")},
        {QStringLiteral("70"),
         QStringLiteral("Com redução de base de cálculo e cobrança do ICMS por substituição tributária")},
        {QStringLiteral("90"), QStringLiteral("Outras")}};
    return descricoes.value(cst, QStringLiteral("(Não suportado)"));
}

// Runs from the cheap comparisons within the row to the database lookups, and ends with the fields
// the shop has made mandatory. The order decides which message the user sees when several things
// are wrong.
void TBaseProdutos::ValidarDadosFiscais(TDataSet& dataSet)
{
    const QString codigo = Texto(dataSet, "ACODPRODUTO");
    const QString ncm = Texto(dataSet, "CLASS_FISCAL").trimmed();
    // The NCM may be left empty under another tax regime, when no company is loaded, or when the
    // configuration allows products without it.
    if (EmpresasAssigned() && Empresas().GetCRT() == QStringLiteral("3") && !Config().GetPodeCadProdSemNCM()
        && ncm.isEmpty())
        throw EValidationError(QStringLiteral(
            "Atenção, para empresas do regime de tributação NORMAL, é necessário informar o código NCM, pois essa "
            "informação e necessária para gerar o SPED."));

    const QString legenda = Texto(dataSet, "ALEGENDAALIQUOTA");
    const double icmsVenda = dataSet.FieldByName(QStringLiteral("NICMSVENDA")).AsFloat();
    // Legends other than T and F must carry a zero ICMS rate. T must in addition have a rate
    // position other than "00"; F is not held to either rule.
    const bool tributada = legenda == QStringLiteral("T") || legenda == QStringLiteral("F");
    if ((!tributada && icmsVenda != 0)
        || (legenda == QStringLiteral("T") && Texto(dataSet, "APOSICAOALIQUOTA") == QStringLiteral("00")))
        throw EValidationError(kMensagemICMS.arg(codigo, legenda, GetDescrLegendaAliquota(legenda)));

    const QString cst = Texto(dataSet, "ASITUACAOTRIB");
    // The CST is compared with the legend only for T and F, and an empty one is accepted. The
    // first character is the origin, so "060" is judged by "60": it fits legend F and is refused
    // for T.
    if (!cst.isEmpty() && tributada) {
        const QString digitos = cst.mid(1, 2);
        const bool aceito = legenda == QStringLiteral("T")
                              ? QStringList({"00", "10", "20", "70"}).contains(digitos)
                              : digitos == QStringLiteral("60");
        if (!aceito)
            throw EValidationError(kMensagemCST.arg(codigo, digitos, GetDescrCSTICMS(digitos), legenda,
                                                    GetDescrLegendaAliquota(legenda)));
    }

    if (!ncm.isEmpty()) {
        // The table lookup comes before the format check, so a malformed code that is not in the
        // table is reported as not registered rather than as badly formatted.
        TIBSQL tabela(Database(), Transaction());
        tabela.SetSQL(QStringLiteral("select * from tabela_ncm where codigo = :codigo"));
        tabela.ParamByName(QStringLiteral("codigo")).SetAsString(Texto(dataSet, "CLASS_FISCAL"));
        tabela.ExecQuery();
        const bool cadastrado = !tabela.Eof();
        tabela.Close();
        if (!cadastrado)
            throw EValidationError(QStringLiteral("Erro: O NCM digitado não está cadastrado ou não existe"));
        if (!TValidador::IsValidNCM(Texto(dataSet, "CLASS_FISCAL")))
            throw EValidationError(QStringLiteral(
                "Código do NCM inválido.\r\nFormatos válidos: 99, 99999999 ou 99999999-9 para importados"));
    }

    const QString cest = Texto(dataSet, "CEST");
    if (!cest.isEmpty()) {
        if (cest.size() != 7)
            throw EValidationError(QStringLiteral("Código Especificador da Substituição Tributária (CEST) inválido, "
                                                  "o tamanho deve ser 7 dígitos"));
        for (QChar c : cest)
            if (!TValidador::IsDigit(c))
                throw EValidationError(QStringLiteral("Código Especificador da Substituição Tributária (CEST) "
                                                      "inválido, só serão permitidos números"));
    }

    ValidarCodBarras(dataSet);

    // Each entry ties a configuration switch to the field it makes mandatory. A switch that is not
    // configured counts as off, and a field holding only blanks counts as empty. A new mandatory
    // field needs just another line here.
    const struct {
        const char* parametro;
        const char* campo;
        const char* mensagem;
    } obrigatorios[] = {
        {"produtos.grupo_requerido", "ACLASSE", "O preenchimento do grupo é obrigatório"},
        {"produtos.subgrupo_requerido", "ASUBCLASSE", "O preenchimento do subgrupo é obrigatório"},
        {"produtos.fornecedor_requerido", "ICODFORN", "O preenchimento do fornecedor é obrigatório"},
        {"produtos.fabricante_requerido", "FABRICANTE_ID", "O preenchimento do fabricante é obrigatório"},
        {"produtos.marca_requerida", "MARCA_ID", "O preenchimento da marca é obrigatório"},
        {"produtos.referencia_requerida", "AREFERENCIA", "O preenchimento da referência é obrigatório"}};
    for (const auto& o : obrigatorios)
        if (AppConfig()->GetBoolean(QLatin1String(o.parametro), false) && Texto(dataSet, o.campo).trimmed().isEmpty())
            throw EValidationError(QString::fromUtf8(o.mensagem));
}

// Accepts an origin digit from 0 to 8 followed by one of the listed codes, so "060" passes and
// "960" does not. A lone origin digit fails because the code part is then empty.
void TBaseProdutos::qryDadosASITUACAOTRIBValidate(TField& field)
{
    const QString cst = field.AsString().trimmed();
    if (cst.isEmpty())
        return;
    static const QStringList validos = {"00", "10", "20", "30", "40", "41", "50", "51", "60", "70", "90"};
    const QChar origem = cst.at(0);
    if (origem < u'0' || origem > u'8' || !validos.contains(cst.mid(1, 2)))
        throw EValidationError(QStringLiteral("Código CST ICMS inválido"));
}

void TBaseProdutos::qryDadosCST_IPIValidate(TField& field)
{
    const QString cst = field.AsString();
    if (cst.isEmpty())
        return;
    if (!QStringLiteral("50,51,52,53,54,55,99").contains(cst))
        throw EValidationError(QStringLiteral("Código CST IPI inválido"));
}

// The tolerance works at both ends: 0.0005 counts as zero and is refused, 1.0005 still counts as
// 1. The first test is written as a negation so that NaN, for which comparisons are false, is
// refused too.
void TBaseProdutos::ValidarFatorReducao(TField& field)
{
    constexpr double kTolerancia = 0.001;
    const double fator = field.AsFloat();
    if (!(fator > kTolerancia) || fator > 1 + kTolerancia)
        throw EValidationError(QStringLiteral(
            "Fator de redução inválido. Deve ser maior que 0(zero) e menor ou igual a 1(um)"));
}

// FindField lets the same wiring serve datasets that lack some of these columns. The validators
// are plain function pointers without an object, so they can judge nothing beyond the field they
// receive.
void TBaseProdutos::LigarValidadoresFiscais(TDataSet& dataSet)
{
    const struct {
        const char* campo;
        void (*validador)(TField&);
    } ligacoes[] = {{"ASITUACAOTRIB", &TBaseProdutos::qryDadosASITUACAOTRIBValidate},
                    {"CST_IPI", &TBaseProdutos::qryDadosCST_IPIValidate},
                    {"NFATORREDUCAO", &TBaseProdutos::ValidarFatorReducao},
                    {"NFATORREDUCAO_COMPRA", &TBaseProdutos::ValidarFatorReducao}};
    for (const auto& l : ligacoes)
        if (TField* field = dataSet.FindField(QLatin1String(l.campo)))
            field->OnValidate = l.validador;
}

// Inserts pass without a check. Deletions and changes search by the old product code, because that
// is the one existing documents refer to even if the code is being edited.
void TBaseProdutos::ValidarGravacao(TDataSet& dataSet, TUpdateKind kind)
{
    if (kind == TUpdateKind::ukDelete) {
        const QString codigo = VarToStr(dataSet.FieldByName(QStringLiteral("ACODPRODUTO")).OldValue());
        if (Contar(Database(), Transaction(),
                   QStringLiteral("select count(*) from notas_items where acodproduto = :acodproduto"), codigo)
            > 0)
            throw EOperacaoInvalida(QStringLiteral("Não é possível excluir um produto com movimentação fiscal"));
        return;
    }
    if (kind != TUpdateKind::ukModify)
        return;
    const TField& tipo = dataSet.FieldByName(QStringLiteral("TIPOPRODUTO"));
    const QString anterior = VarToStr(tipo.OldValue());
    const QString novo = tipo.AsString();
    // The two counts below run only when the type leaves or enters the goods group: "1" to "7"
    // ends here, "1" to another type outside the group goes on.
    if (anterior == novo || (IsGrupoMercadorias(anterior) && IsGrupoMercadorias(novo)))
        return;
    const QString codigo = VarToStr(dataSet.FieldByName(QStringLiteral("ACODPRODUTO")).OldValue());
    if (Contar(Database(), Transaction(),
               QStringLiteral("select count(*) from itemspedido i where i.produto_id = :acodproduto"), codigo)
            > 0
        || Contar(Database(), Transaction(),
                  QStringLiteral("select count(*) from notas_items i where i.acodproduto = :acodproduto"), codigo)
               > 0)
        throw EValidationError(QStringLiteral("Não é possível mudar o tipo do produto se o mesmo tiver vinculado a "
                                              "pedidos, serviços e/ou documentos fiscais"));
}

// The check-digit setting takes precedence over the other two ways; the free-code search runs only
// for the one configured client number, and the rest continue from the highest code.
QString TBaseProdutos::GerarCodigoProduto()
{
    if (Config().GetDigitoVerificador())
        return GetProximoCodigo(true);
    if (Config().GetCodCliente() == 5)
        return LocalizarCodigoLivre();
    return GerarCodigoMaximoMaisUm();
}

// The number comes from a database generator, which is not undone by a rollback, so an abandoned
// product leaves a gap instead of a duplicate.
QString TBaseProdutos::GetProximoCodigo(bool comDV)
{
    TIBSQL gerador(Database(), Transaction());
    gerador.SetSQL(QStringLiteral("select gen_id(produtos_cod_idgen, 1) from rdb$database"));
    gerador.ExecQuery();
    const QString valor = gerador.Fields()[0].AsString();
    gerador.Close();
    TIBSQL parametros(Database(), Transaction());
    parametros.SetSQL(QStringLiteral("select inc_dv_prod from tabparam"));
    parametros.ExecQuery();
    const int incremento = parametros.Eof() ? 0 : parametros.Fields()[0].AsInteger();
    parametros.Close();

    // With the check digit, the configured increment is added to the number including that digit.
    // Generator value 123 becomes "1235", and with increment 0 and six digits the code is
    // "001235". A digit count below 1 returns "1235" as it is, without increment or padding.
    const int digitos = Config().GetQtdeDigCodProduto();
    if (!comDV)
        return ZeroPad(valor.toLongLong(), digitos);
    const QString comDigito = valor + CalcularDVProduto(valor);
    if (digitos < 1)
        return comDigito;
    return ZeroPad(comDigito.toLongLong() + incremento, digitos);
}

// The first code, in text order, of the numbers 1 to 999999 written as the right-most six
// characters of the configured zeros followed by the number, that no company uses yet.
QString TBaseProdutos::LocalizarCodigoLivre()
{
    StatusAberto status{
        ShowStatusDialog(QStringLiteral("Aguarde... Localizando o próximo código disponível no cadastro de produtos"))};
    // With six zeros, number 42 becomes "00000042" and is cut to "000042".
    const QString zeros = ZeroPad(0, Config().GetQtdeDigCodProduto());
    QSet<QString> usados;
    TIBSQL query(Connection().Database1, Connection().IBTransaction1);
    query.SetSQL(QStringLiteral("select distinct acodproduto from produtos where acodproduto similar to '[0-9]{1,6}'"));
    for (query.ExecQuery(); !query.Eof(); query.Next())
        usados.insert(query.Fields()[0].AsString());
    query.Close();
    QString livre;
    // The loop cannot stop at the first free number, since number order and text order differ with
    // short padding: with two zeros, 9 gives "009" and 10 gives "0010", which sorts first. When no
    // code is free the result is empty.
    for (int numero = 1; numero <= 999999; ++numero) {
        const QString texto = (zeros + QString::number(numero)).right(6);
        if (!usados.contains(texto) && (livre.isEmpty() || texto < livre))
            livre = texto;
    }
    return livre;
}
