/*
 * Supplies the current day, the access check, the interest calculation and the display texts of
 * the client situation. The day comes from a replaceable provider kept in one static function
 * object, and falls back to the machine's date. The text functions trim a stored code and look it
 * up in a constant table, and a code that is not listed gives an empty text unless the function
 * names another default. The calculation takes the day as a parameter, so it gives the same result
 * whatever provider is set.
 */
#include "registers/situacaocliente/SituacaoClienteTextos.h"

#include <QHash>

#include "shell/users/dmUsuarios.h"

namespace {

// Returned by reference because the setter assigns through it. The static is created on the first
// call, so the provider can be used at any point of the program's start.
std::function<QDate()>& HojeProvider()
{
    static std::function<QDate()> provider;
    return provider;
}

// The key must already be trimmed, and the match is case sensitive.
QString Lookup(const QHash<QString, QString>& table, const QString& key, const QString& other = QString())
{
    const auto found = table.constFind(key);
    return found == table.constEnd() ? other : found.value();
}

}  // namespace

QDate HojeSituacao()
{
    // An empty provider means that none was set. Passing an empty function to the setter therefore
    // brings the machine's date back.
    return HojeProvider() ? HojeProvider()() : QDate::currentDate();
}

void SetHojeSituacaoProvider(std::function<QDate()> provider)
{
    HojeProvider() = std::move(provider);
}

bool DireitosSituacao::PodeAcessar(const QString& codigo)
{
    // The order matters: Usuarios() is reached only after UsuariosAssigned() has confirmed that it
    // exists.
    return UsuariosAssigned() && Usuarios().Permissoes().CanAcessar(codigo);
}

TJurosMulta CalcJurosMulta(double valorNominal, double desconto, double valorPago, const QDate& vencto,
                           const QDate& hoje, double jurosMora, double percMulta)
{
    TJurosMulta result;
    // Without both dates no delay can be counted, so the result stays all zeros.
    if (!vencto.isValid() || !hoje.isValid())
        return result;
    // Due today gives 0 and a later due date gives a negative number. In both cases the three
    // amounts stay 0, EmAberto included, so EmAberto is meaningful only for an overdue title.
    result.DiasAtraso = static_cast<int>(vencto.daysTo(hoje));
    if (result.DiasAtraso > 0) {
        // With 1000.00 nominal, 3% a month, a 2% fine and 10 days late, the interest is 1000 * 3 /
        // 100 * 10 / 30 = 10.00 and the fine 20.00. The open amount is then 1030.00 less the
        // discount and what was paid. Discount and payments do not lower the base of the interest
        // or of the fine.
        result.Juros = valorNominal * jurosMora / 100.0 * result.DiasAtraso / 30.0;
        result.Multa = valorNominal * percMulta / 100.0;
        result.EmAberto = valorNominal + result.Juros + result.Multa - desconto - valorPago;
    }
    return result;
}

QString TextosSituacao::ModeloHistorico(const QString& modelo)
{
    // Each table is a function static, built on the first call and reused by later ones.
    static const QHash<QString, QString> table = {
        {QStringLiteral("01"), QStringLiteral("NF1 - Nota Fiscal - Modelo 1")},
        {QStringLiteral("02"), QStringLiteral("NFVC - Nota Fiscal ao Consumidor")},
        {QStringLiteral("37"), QStringLiteral("ECF - Cupom Fiscal")},
        {QStringLiteral("55"), QStringLiteral("NF-e - Nota Fiscal Eletrônica")},
        {QStringLiteral("00"), QStringLiteral("R - Romaneio")}};
    return Lookup(table, modelo.trimmed());
}

// Same codes as the history texts but without the abbreviation in front, and model 02 is not
// listed, so it gives an empty text.
QString TextosSituacao::ModeloProduto(const QString& modelo)
{
    static const QHash<QString, QString> table = {{QStringLiteral("00"), QStringLiteral("Romaneio")},
                                                  {QStringLiteral("01"), QStringLiteral("Nota Fiscal - Modelo 1")},
                                                  {QStringLiteral("37"), QStringLiteral("Cupom Fiscal")},
                                                  {QStringLiteral("55"), QStringLiteral("Nota Fiscal Eletrônica")}};
    return Lookup(table, modelo.trimmed());
}

QString TextosSituacao::TipoPedido(const QString& tipo)
{
    static const QHash<QString, QString> table = {{QStringLiteral("V"), QStringLiteral("DAV")},
                                                  {QStringLiteral("P"), QStringLiteral("Pré-Venda")},
                                                  {QStringLiteral("R"), QStringLiteral("OS Service")},
                                                  {QStringLiteral("X"), QStringLiteral("Orçamento Service")},
                                                  {QStringLiteral("O"), QStringLiteral("Orçamento Pedido")},
                                                  {QStringLiteral("S"), QStringLiteral("OS Pedido")}};
    return Lookup(table, tipo.trimmed());
}

// Knows the same six codes as TipoPedido, so a new order kind has to be added to both tables.
QString TextosSituacao::TipoPedidoAbrev(const QString& tipo)
{
    static const QHash<QString, QString> table = {{QStringLiteral("V"), QStringLiteral("DAV")},
                                                  {QStringLiteral("P"), QStringLiteral("PV")},
                                                  {QStringLiteral("O"), QStringLiteral("ORC PED")},
                                                  {QStringLiteral("X"), QStringLiteral("ORC SERV")},
                                                  {QStringLiteral("R"), QStringLiteral("OS SERV")},
                                                  {QStringLiteral("S"), QStringLiteral("OS PED")}};
    return Lookup(table, tipo.trimmed());
}

// Kind O gives the dashes whatever its state. For the other kinds the approval flag is passed as
// false, so state P reads "Aguardando pagamento" here.
QString TextosSituacao::StatusPedidoPendente(const QString& tipo, const QString& status)
{
    if (tipo.trimmed() == QStringLiteral("O"))
        return QStringLiteral("---");
    return DescrStatusPedido(status, false);
}

QString TextosSituacao::DescrStatusPedido(const QString& status, bool aguardandoAprovacao)
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("C"), QStringLiteral("Cancelado")},
        {QStringLiteral("A"), QStringLiteral("Em aberto")},
        {QStringLiteral("G"), QStringLiteral("Ag. Aprovação")},
        {QStringLiteral("D"), QStringLiteral("Aprovado")},
        {QStringLiteral("S"), QStringLiteral("Aguardando separação")},
        {QStringLiteral("O"), QStringLiteral("Em separação")},
        {QStringLiteral("F"), QStringLiteral("Aguardando conferência")},
        {QStringLiteral("R"), QStringLiteral("Em conferência")},
        {QStringLiteral("I"), QStringLiteral("Aguardando análise")},
        {QStringLiteral("E"), QStringLiteral("Aguardando envio p/ transportadora")},
        {QStringLiteral("T"), QStringLiteral("Enviado p/ transportadora")},
        {QStringLiteral("N"), QStringLiteral("Concluído")},
        {QStringLiteral("L"), QStringLiteral("Aguardando cancelamento")},
        {QStringLiteral("H"), QStringLiteral("Aguardando alteração")},
        {QStringLiteral("X"), QStringLiteral("Baixando no caixa")},
        {QStringLiteral("B"), QStringLiteral("Baixado")},
        {QStringLiteral("Y"), QStringLiteral("Aguardando pagamento dos serviços")},
        {QStringLiteral("U"), QStringLiteral("Aguardando unificação")}};
    // P is handled before the lookup because its text depends on the flag, and that is why the
    // table has no entry for it.
    const QString code = status.trimmed();
    if (code == QStringLiteral("P"))
        return aguardandoAprovacao ? QStringLiteral("Aguardando aprovação") : QStringLiteral("Aguardando pagamento");
    return Lookup(table, code);
}

// There is no approval flag here, so P sits in the table with the payment text as its one reading.
QString TextosSituacao::DescrStatusPedidoAbrev(const QString& status)
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("C"), QStringLiteral("Cancelado")},       {QStringLiteral("A"), QStringLiteral("Em aberto")},
        {QStringLiteral("S"), QStringLiteral("Ag. separação")},   {QStringLiteral("O"), QStringLiteral("Em separação")},
        {QStringLiteral("F"), QStringLiteral("Ag. conferência")}, {QStringLiteral("R"), QStringLiteral("Em conferência")},
        {QStringLiteral("I"), QStringLiteral("Ag. análise")},     {QStringLiteral("G"), QStringLiteral("Ag. aprovação")},
        {QStringLiteral("P"), QStringLiteral("Ag. pagamento")},   {QStringLiteral("E"), QStringLiteral("Ag. envio transp.")},
        {QStringLiteral("T"), QStringLiteral("Enviado p/ transp.")}, {QStringLiteral("N"), QStringLiteral("Concluído")},
        {QStringLiteral("L"), QStringLiteral("Ag. cancelamento")}, {QStringLiteral("H"), QStringLiteral("Ag. alteração")},
        {QStringLiteral("X"), QStringLiteral("Baixando no cx")},  {QStringLiteral("B"), QStringLiteral("Baixado")},
        {QStringLiteral("U"), QStringLiteral("Ag. unificação")}};
    return Lookup(table, status.trimmed());
}

// The keys mix letters and digits: the letter O is "Outros" while the digit 0 is "DARF". An
// unknown or blank code also reads "Outros".
QString TextosSituacao::TipoDocTitulo(const QString& tipoDoc)
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("C"), QStringLiteral("Cheque")},   {QStringLiteral("D"), QStringLiteral("Duplicata")},
        {QStringLiteral("B"), QStringLiteral("Boleto")},   {QStringLiteral("T"), QStringLiteral("Cartão")},
        {QStringLiteral("P"), QStringLiteral("Depósito")}, {QStringLiteral("E"), QStringLiteral("Carteira")},
        {QStringLiteral("V"), QStringLiteral("Convênio")}, {QStringLiteral("L"), QStringLiteral("Vale")},
        {QStringLiteral("O"), QStringLiteral("Outros")},   {QStringLiteral("F"), QStringLiteral("Fatura")},
        {QStringLiteral("0"), QStringLiteral("DARF")},     {QStringLiteral("1"), QStringLiteral("DAE")},
        {QStringLiteral("2"), QStringLiteral("DAS")},      {QStringLiteral("3"), QStringLiteral("DAM")},
        {QStringLiteral("H"), QStringLiteral("Contra-Cheque")}, {QStringLiteral("N"), QStringLiteral("Carnê")}};
    return Lookup(table, tipoDoc.trimmed(), QStringLiteral("Outros"));
}

// Unlike the title types, an unknown client kind gives an empty text.
QString TextosSituacao::TipoCliente(const QString& tipoCadastro)
{
    static const QHash<QString, QString> table = {{QStringLiteral("N"), QStringLiteral("Cliente Normal")},
                                                  {QStringLiteral("C"), QStringLiteral("Cliente Convênio")},
                                                  {QStringLiteral("Q"), QStringLiteral("Cliente Cheque")}};
    return Lookup(table, tipoCadastro.trimmed());
}
