/*
 * Prints a client's situation as lines of fixed-width text. Preview creates the report through
 * Criar, which sets the printer and the client. BuildLines then passes the client and today's date
 * to the data module and calls the sections in their printed order. Each section appends to
 * Linhas, where "<h1>" starts a heading and "<b>" a bold line. Several sections leave themselves
 * out when the user lacks the right or there is nothing to show.
 */
#include "registers/situacaocliente/repSituacaoCliente.h"

#include <QCoreApplication>

#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"
#include "platform/data/MaskText.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "registers/situacaocliente/SituacaoClienteTextos.h"
#include "registers/situacaocliente/dmSituacaoCliente.h"
#include "registers/situacaocliente/fmDlgConsultaSituacaoCliente.h"
#include "reports/base/UtilitariosImpressao.h"

namespace {

// Database text goes through here before it joins a line, because Linhas also carries markup such
// as "<h1>" and "<b>".
QString L(const QString& texto)
{
    return TqrCustomRelatorioTextual::Literal(texto);
}

// Formats a line from a UTF-8 pattern, as the labels have accents. In the patterns used here, a
// width and an equal precision both pad and cut, which keeps the columns aligned: "%-5.5s" turns
// "A" into "A" plus four spaces and "Parcela" into "Parce".
QString F(const char* formato, const QVariantList& args)
{
    return Format(QString::fromUtf8(formato), args);
}

// Draws the rule under a table heading, one run of dashes per column with a space between them:
// widths 3 and 2 give "--- --" after the two-space margin. The widths must match those in the
// heading and value patterns of the same table.
QString Tracos(std::initializer_list<int> larguras, const QString& inicio = QStringLiteral("  "))
{
    QStringList partes;
    for (int largura : larguras)
        partes << QString(largura, QLatin1Char('-'));
    return inicio + partes.join(QLatin1Char(' '));
}

QString SimNao(bool valor)
{
    return valor ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// An invalid date, which is how a null column arrives here, becomes empty text and leaves its
// column blank.
QString Data(const QDate& data)
{
    return data.isValid() ? FormatDateTime(QStringLiteral("dd/mm/yyyy"), data) : QString();
}

}  // namespace

// Adds nothing to the data module. It has to be defined above the constructor and the destructor,
// since creating and destroying dados_ needs the complete type.
class TqrSituacaoCliente::Dados : public TdmSituacaoCliente {};

TqrSituacaoCliente::TqrSituacaoCliente() : dados_(std::make_unique<Dados>())
{
    PageSize = QPageSize(QPageSize::A4);
    SetTamanhoFonte(7);
    SetTamanhoFonteTitulo(8);
    qrlTitulo->Caption = QStringLiteral("Situação do Cliente");
    Titulo = QStringLiteral("SITUAÇÃO DO CLIENTE");
    // The sections below do not read this query; they take their data from dados_ or from a
    // statement of their own.
    qryDados.SetSQL(QStringLiteral("select * from cliente where acodcliente = :acodcliente"));
}

TqrSituacaoCliente::~TqrSituacaoCliente() = default;

// Sets the client for both the sections, through codCliente_, and qryDados. The query is closed
// before its parameter changes, so the next opening reads the new client.
void TqrSituacaoCliente::SetCodCliente(int codCliente)
{
    codCliente_ = codCliente;
    qryDados.Close();
    qryDados.ParamByName(QStringLiteral("acodcliente")).SetAsInteger(codCliente);
}

// Gives back a report ready to run, owned by the caller, with the printer and the client already
// set.
std::unique_ptr<TqrSituacaoCliente> TqrSituacaoCliente::Criar(int codCliente)
{
    auto report = std::make_unique<TqrSituacaoCliente>();
    SetImpressoraRelatorio(*report, QString());
    report->SetCodCliente(codCliente);
    report->Titulo = QStringLiteral("SITUAÇÃO DO CLIENTE");
    return report;
}

void TqrSituacaoCliente::Preview(int codCliente)
{
    std::unique_ptr<TqrSituacaoCliente> report = Criar(codCliente);
    // The qualified name is needed because Preview(int) in this class hides the base method.
    report->TReport::Preview();
    // The report is destroyed before the pending events are processed, so they run when it no
    // longer exists.
    report.reset();
    QCoreApplication::processEvents();
}

// The client and the date must reach the module before the first section runs. AddDadosCliente
// comes first and throws when the client does not exist, so no other section is built for an
// unknown code.
void TqrSituacaoCliente::BuildLines()
{
    dados_->Cliente = codCliente_;
    dados_->Hoje = HojeSituacao();
    AddDadosCliente();
    AddDadosConta();
    AddResumoTitulos();
    AddSituacaoFinanceira();
    AddMediaUltimosMeses();
    AddMediaCompras();
    AddHistoricoCompras();
    AddComprasPorFormaPgto();
    AddTitulosEmAtraso();
    AddPedidosPendentes();
}

void TqrSituacaoCliente::AddDadosCliente()
{
    TIBTransaction* transaction = Connection().IBTransaction1;
    // Starts a transaction only when none is active, so one already in use by the rest of the
    // program is joined, not restarted.
    if (!transaction->InTransaction())
        transaction->StartTransaction();
    TIBSQL sql(Connection().Database1, transaction);
    sql.SetSQL(QStringLiteral(
        "select c.*,\n"
        "  (select f.arazaosocial from fornecedor f where f.acodfornecedor = c.transportadora_id) transportadora,\n"
        "  (select v.anome from vendedores v where v.acodvendedor = c.vendedor_id) vendedor\n"
        "from cliente c where c.acodcliente = :acodcliente"));
    sql.ParamByName(QStringLiteral("acodcliente")).SetAsInteger(codCliente_);
    sql.ExecQuery();
    if (sql.Eof())
        throw ERecNotFoundError(QStringLiteral("Cliente não localizado ou não cadastrado."));
    const auto t = [&sql](const char* name) { return sql.FieldByName(QString::fromLatin1(name)).AsTrimString(); };
    const auto i = [&sql](const char* name) { return sql.FieldByName(QString::fromLatin1(name)).AsInteger(); };
    // Tests for null explicitly, so that a missing date stays invalid and prints as blank.
    const auto d = [&sql](const char* name) {
        TIBXSQLVAR& f = sql.FieldByName(QString::fromLatin1(name));
        return f.IsNull() ? QDate() : f.AsDate();
    };

    Linhas << QStringLiteral("<h1>Dados do Cliente");
    Linhas << F("  Cliente      : %.6d - %s              Apelido: %s", {i("ACODCLIENTE"), L(t("ANOME")), L(t("AAPELIDO"))});
    // Joins only the parts that are filled in, each bringing the separator that follows it. Street
    // "Rua A", number 10, district "Centro", city "Cidade B" and state "SP" give "Rua A, 10,
    // Centro - Cidade B - SP, " with the postal code at the end. A number of zero is left out.
    QString endereco;
    if (!t("AENDERECO").isEmpty()) {
        endereco += t("AENDERECO");
        if (i("NNUMERO") > 0)
            endereco += QStringLiteral(", ") + QString::number(i("NNUMERO"));
        endereco += QStringLiteral(", ");
    }
    if (!t("ABAIRRO").isEmpty())
        endereco += t("ABAIRRO") + QStringLiteral(" - ");
    if (!t("ACIDADE").isEmpty())
        endereco += t("ACIDADE") + QStringLiteral(" - ");
    if (!t("AUF").isEmpty())
        endereco += t("AUF") + QStringLiteral(", ");
    if (!t("ACEP").isEmpty())
        endereco += t("ACEP");
    Linhas << QStringLiteral("  Endereço     : ") + L(endereco);
    // The phones print only for who may see them on the screen.
    if (DireitosSituacao::PodeAcessar(DireitosSituacao::VerFones))
        Linhas << F("  Fone         : %-30.30s             Fax: %-30.30s Celular: %-40.40s",
                    {L(t("AFONE")), L(t("AFAX")), L(t("ACELULAR"))});
    Linhas << F("  E-Mail       : %-30.30s     E-Mail NF-e: %-40.40s    Site: %-40.40s ",
                {L(t("AEMAIL")), L(t("EMAIL_NFE")), L(t("ASITE"))});
    // An empty document skips the mask, which would otherwise be applied to nothing. The mask adds
    // the punctuation to stored digits: 11122233344 prints as 111.222.333-44 in the CPF column.
    const QString cnpj = t("ACGC").isEmpty() ? QString() : TEditMask(QStringLiteral("99.999.999/9999-99;0;_")).Format(t("ACGC"));
    const QString cpf = t("ACPF").isEmpty() ? QString() : TEditMask(QStringLiteral("999.999.999-99;0;_")).Format(t("ACPF"));
    Linhas << F("  CNPJ         : %-20.20s     IE: %-20.20s    CPF: %-20.20s RG: %-20.20s ",
                {L(cnpj), L(t("ACGF")), L(cpf), L(t("ARG"))});
    Linhas << F("  Data Nasc.   : %-40.40s   Data Cadastro: %-40.40s", {Data(d("DNASCIMENTO")), Data(d("DCADASTRO"))});
    const QString tipoCadastro = t("TIPO_CADASTRO");
    const QString tabela = t("CLASSE_ABC");
    // For ATIPO, whatever is not "F" prints as "Jurídica", an empty value included. The other two
    // codes print blank when they match none of the listed letters.
    Linhas << F("  Tipo         : %-40.40s   Tipo Cadastro: %-30.30s Tabela de Preços: %-31.31s",
                {t("ATIPO") == QStringLiteral("F") ? QStringLiteral("Física") : QStringLiteral("Jurídica"),
                 tipoCadastro == QStringLiteral("N")   ? QStringLiteral("Normal")
                 : tipoCadastro == QStringLiteral("C") ? QStringLiteral("Convênio")
                 : tipoCadastro == QStringLiteral("Q") ? QStringLiteral("Cheque")
                                                       : QString(),
                 tabela == QStringLiteral("A")   ? QStringLiteral("Preço A")
                 : tabela == QStringLiteral("B") ? QStringLiteral("Preço B")
                 : tabela == QStringLiteral("C") ? QStringLiteral("Preço de Varejo")
                                                 : QString()});
    Linhas << F("  Órgão Público: %-40.40s   Inativo      : %-12.12s ",
                {SimNao(t("LORGAO_PUB") == QStringLiteral("T")), SimNao(t("LINATIVO") == QStringLiteral("T"))});
    // An id of zero or less leaves the column blank. Id 42 with the name "Ana" prints as "00042 -
    // Ana"; the carrier below follows the same rule.
    const QString vendedor = i("VENDEDOR_ID") > 0
                                 ? F("%.5d", {i("VENDEDOR_ID")}) + QStringLiteral(" - ") + L(t("VENDEDOR"))
                                 : QString();
    const QString transportador = i("TRANSPORTADORA_ID") > 0
                                      ? F("%.5d", {i("TRANSPORTADORA_ID")}) + QStringLiteral(" - ") + L(t("TRANSPORTADORA"))
                                      : QString();
    Linhas << F("  Vendedor     : %-40.40s   Transportador: %-60.60s", {vendedor, transportador});
    // Each line of the notes needs its own entry in Linhas. The text is split at line feeds and
    // carriage returns are dropped, so both kinds of line ending work. The first line goes beside
    // the label, the later ones are indented to start under it. Empty notes still print the label.
    const QStringList notas = sql.FieldByName(QStringLiteral("OBSERVACOES")).AsString().split(QLatin1Char('\n'));
    Linhas << QStringLiteral("  Observações  : ") + L(notas.value(0).remove(QLatin1Char('\r')));
    for (int n = 1; n < notas.size(); ++n)
        Linhas << QStringLiteral("                 ") + L(QString(notas[n]).remove(QLatin1Char('\r')));
    sql.Close();
}

void TqrSituacaoCliente::AddDadosConta()
{
    // The account is financial data: the same right as the dialog's financial page.
    if (!DireitosSituacao::PodeAcessar(DireitosSituacao::Financeiro))
        return;
    const TDadosConta c = dados_->DadosConta();
    if (!c.Existe)
        return;
    Linhas << QString() << QStringLiteral("<h1>Dados da Conta");
    Linhas << F("<b>  %-17.17s %12.12s %12.12s %12.12s %10.10s %-10.10s %-13.13s %-5.5s %-28.28s",
                {QStringLiteral("Nome"), QStringLiteral("Saldo"), QStringLiteral("Limite"), QStringLiteral("Saldo Disp."),
                 QStringLiteral("Checa Lim"), QStringLiteral("Dt Criação"), QStringLiteral("Perm Sdo Neg."),
                 QStringLiteral("Bloq."), QStringLiteral("Motivo")});
    Linhas << Tracos({17, 12, 12, 12, 10, 10, 13, 5, 28});
    // The available balance is worked out here as limit less balance: a limit of 1,000.00 with a
    // balance of 300.00 prints 700.00, and a balance above the limit prints a negative figure.
    Linhas << F("  %-17.17s %12.2n %12.2n %12.2n %10.10s %-10.10s %13.13s %5.5s %28.28s",
                {L(c.Nome), c.Saldo, c.Limite, c.Limite - c.Saldo, SimNao(c.ChecaLimite), Data(c.DataCriacao),
                 SimNao(c.PermiteSaldoNegativo), SimNao(c.Bloqueada), L(c.Motivo)});
}

void TqrSituacaoCliente::AddResumoTitulos()
{
    if (!DireitosSituacao::PodeAcessar(DireitosSituacao::Financeiro))
        return;
    const TResumoTitulos r = dados_->ResumoTitulos();
    Linhas << QString() << QStringLiteral("<h1>Resumo dos Títulos ");
    Linhas << QStringLiteral("<b>                        Qtde        Valor");
    Linhas << QStringLiteral("                       ----- ------------");
    // Counts are filled with zeros to five digits, so 7 prints as 00007 under the five dashes of
    // the heading.
    const auto linha = [this](const QString& rotulo, int qtde, double valor) {
        Linhas << F("  %-20.20s %5.5s %12.2n", {rotulo, FormatFloat(QStringLiteral("00000"), qtde), valor});
    };
    linha(QStringLiteral("Pagos em dia:"), r.QtdPagosEmDia, r.VrPagosEmDia);
    linha(QStringLiteral("Pagos com Atraso:"), r.QtdPagosEmAtraso, r.VrPagosEmAtraso);
    linha(QStringLiteral("Títulos à Vencer:"), r.QtdAVencer, r.VrAVencer);
}

void TqrSituacaoCliente::AddSituacaoFinanceira()
{
    if (!DireitosSituacao::PodeAcessar(DireitosSituacao::Financeiro))
        return;
    const TSituacaoFinanceira s = dados_->SituacaoFinanceira();
    if (!s.Existe)
        return;
    // The labels must stay in the order of s.Valores, since the loop below pairs them by index.
    // The first five are fixed. The other five come from the configuration, numbered from 1, so
    // GetSituacao(1) labels Valores[5]; without a configuration they are blank but still hold
    // their places.
    QStringList rotulos = {QStringLiteral("Dias Atraso"), QStringLiteral("Em Atraso"), QStringLiteral("Em Protesto"),
                           QStringLiteral("Em Advogado"), QStringLiteral("Devolvidos")};
    for (int n = 1; n <= 5; ++n)
        rotulos << (ConfigAssigned() ? Config().GetSituacao(n) : QString());
    QString cabecalho = QStringLiteral("<b>  ");
    QString tracos = QStringLiteral("  ");
    QString valores = QStringLiteral("  ");
    for (int n = 0; n < 10; ++n) {
        cabecalho += F("%-11.11s", {L(rotulos[n])});
        // Ten dashes in a field of eleven leave a one-space gap between the columns.
        tracos += F("%-11.11s", {QString(10, QLatin1Char('-'))});
        valores += F("%11.11s", {VarToStr(s.Valores[n])});
    }
    Linhas << QString() << QStringLiteral("<h1>Situacao Financeira") << cabecalho << tracos << valores;
}

void TqrSituacaoCliente::AddMediaUltimosMeses()
{
    const TMediaUltimosMeses m = dados_->MediaUltimosMeses();
    Linhas << QString() << QStringLiteral("<h1>Média de Compra (Últimos 4 meses)");
    QString cabecalho = QStringLiteral("<b>  ");
    QString valores = QStringLiteral("  ");
    // The first four passes print the months and the fifth the average. The separating space is
    // skipped after the last column, so the line is as long as the rule drawn by Tracos.
    for (int n = 0; n < 5; ++n) {
        const QString rotulo = n < 4 ? FormatDateTime(QStringLiteral("mmm/yy"), m.Meses[n]) : QStringLiteral("Média");
        cabecalho += F("%12.12s", {rotulo}) + (n < 4 ? QStringLiteral(" ") : QString());
        valores += F("%12.2n", {n < 4 ? m.Valores[n] : m.Media}) + (n < 4 ? QStringLiteral(" ") : QString());
    }
    Linhas << cabecalho << Tracos({12, 12, 12, 12, 12}) << valores;
}

// Has no test for emptiness, so the section is printed with whatever figures MaiorMenor returns,
// even for a client without purchases.
void TqrSituacaoCliente::AddMediaCompras()
{
    const TMaiorMenor m = dados_->MaiorMenor();
    Linhas << QString() << QStringLiteral("<h1>Média de Compras (Maior x Menor)");
    Linhas << F("<b>  %12.12s %12.12s %12.12s %12.12s",
                {QStringLiteral("Maior"), QStringLiteral("Menor"), QStringLiteral("Média"), QStringLiteral("Total")});
    Linhas << Tracos({12, 12, 12, 12});
    Linhas << F("  %12.2n %12.2n %12.2n %12.2n", {m.Maior, m.Menor, m.Media, m.Total});
}

void TqrSituacaoCliente::AddHistoricoCompras()
{
    // The number of purchases comes from the local settings, 10 when it is not set there. It is
    // the most that is asked for, not the number found: with three purchases the heading still
    // says 10.
    const int limite = GetLocalConfig().ReadIntegerDef(QStringLiteral("performance.max_reg_hist_cli_compras"), 10);
    const std::vector<THistoricoCompra> historico = dados_->HistoricoCompras(limite, true);
    if (historico.empty())
        return;
    // The heading names the limit in force.
    Linhas << QString() << QStringLiteral("<h1>Histórico de Compras - Últimas %1 Compras").arg(limite);
    Linhas << F("<b>  %-10.10s %-10.10s %-40.40s %12.12s",
                {QStringLiteral("Documento"), QStringLiteral("Data"), QStringLiteral("Modelo"), QStringLiteral("Valor")});
    Linhas << Tracos({10, 10, 40, 12});
    for (const THistoricoCompra& h : historico)
        Linhas << F("  %-10.10s %-10.10s %-40.40s %12.2n",
                    {L(h.Documento), Data(h.Data.date()), TextosSituacao::ModeloHistorico(h.Modelo), h.Valor});
}

// Prints one line per payment form and sums the values on the way, so the total always agrees with
// the forms listed: 100.00 and 50.50 close with 150.50.
void TqrSituacaoCliente::AddComprasPorFormaPgto()
{
    if (!DireitosSituacao::PodeAcessar(DireitosSituacao::ComprasPorPgto))
        return;
    const auto compras = dados_->ComprasPorFormaPgto();
    if (compras.empty())
        return;
    Linhas << QString() << QStringLiteral("<h1>Compras por Formas de Pagamento");
    Linhas << F("<b>  %-30.30s %12.12s", {QStringLiteral("Descrição"), QStringLiteral("Valor")});
    Linhas << Tracos({30, 12});
    double total = 0;
    for (const auto& [descricao, valor] : compras) {
        Linhas << F("  %-30.30s %12.2n", {L(descricao), valor});
        total += valor;
    }
    // Blanks fill the description column, so the dashes stand only above the total's value.
    Linhas << QStringLiteral("  ") + QString(30, QLatin1Char(' ')) + QStringLiteral(" ------------");
    Linhas << F("<b>  %-30.30s %12.2n", {QStringLiteral("Total"), total});
}

void TqrSituacaoCliente::AddTitulosEmAtraso()
{
    if (!DireitosSituacao::PodeAcessar(DireitosSituacao::Financeiro))
        return;
    int qtde = 0;
    double total = 0;
    // Opens qryTitulosAtraso in the module and returns the row count through qtde. The query
    // belongs to the module, so both ways out of this method after this point close it.
    dados_->AbrirTitulosAtraso(qtde, total);
    TIBQuery& q = dados_->qryTitulosAtraso;
    if (qtde == 0) {
        q.Close();
        return;
    }
    Linhas << QString() << QStringLiteral("<h1>Titulos em atraso");
    Linhas << F("<b>  %-16.16s %5.5s %-41.41s %-10.10s %-10.10s %10.10s %9.9s %11.11s",
                {QStringLiteral("No. Doc."), QStringLiteral("Parc."), QStringLiteral("Cliente"), QStringLiteral("Emissão"),
                 QStringLiteral("Vencto."), QStringLiteral("Valor"), QStringLiteral("No. NF"), QStringLiteral("No. Pedido")});
    Linhas << Tracos({16, 5, 41, 10, 10, 10, 9, 11});
    for (q.First(); !q.Eof(); q.Next()) {
        const auto t = [&q](const char* name) { return q.FieldByName(QString::fromLatin1(name)).AsString().trimmed(); };
        // The client column is made of two fields: five digits, a hyphen and 35 characters of the
        // name fill the 41 positions of the heading. Client 42 starts as "00042-".
        Linhas << F("  %-16.16s %5.5s %.5d-%-35.35s %-10.10s %-10.10s %10.2n %9.9s %.11d",
                    {L(t("DOCUMENTO")), t("DESDOBRAMENTO"), q.FieldByName(QStringLiteral("CLIENTE_ID")).AsInteger(),
                     L(t("ANOME")), Data(q.FieldByName(QStringLiteral("DATA_EMISSAO")).AsDate()),
                     Data(q.FieldByName(QStringLiteral("DATA_VENCTO")).AsDate()),
                     q.FieldByName(QStringLiteral("VALOR_NOMINAL")).AsFloat(), t("NOTA_DOCUMENTO"),
                     q.FieldByName(QStringLiteral("PEDIDO_NUMERO")).AsInteger()});
    }
    q.Close();
}

// Drives the module's order query directly: closed first, then given the client, then opened. It
// is closed again whether or not there are orders.
void TqrSituacaoCliente::AddPedidosPendentes()
{
    TIBQuery& q = dados_->qryPedidos;
    q.Close();
    q.ParamByName(QStringLiteral("acodcliente")).SetAsInteger(codCliente_);
    q.Open();
    if (q.IsEmpty()) {
        q.Close();
        return;
    }
    Linhas << QString() << QStringLiteral("<h1>Pedidos Pendentes");
    Linhas << F("<b>  %-4.4s %-11.11s %-35.35s %-13.13s %10.10s %12.12s %-15.15s %-15.15s",
                {QStringLiteral("Tipo"), QStringLiteral("Número"), QStringLiteral("Nome"), QStringLiteral("Vendedor"),
                 QStringLiteral("Data"), QStringLiteral("Valor"), QStringLiteral("Status"), QStringLiteral("Forma de Pgto")});
    Linhas << Tracos({4, 11, 35, 13, 10, 12, 15, 15});
    for (q.First(); !q.Eof(); q.Next()) {
        const auto t = [&q](const char* name) { return q.FieldByName(QString::fromLatin1(name)).AsString().trimmed(); };
        // Type and status use the abbreviated texts, as their columns hold just 4 and 15
        // characters. The order number is filled with zeros to its column's 11 digits, so 123
        // prints as 00000000123.
        Linhas << F("  %-4.4s %.11d %-35.35s %-13.13s %10.10s %12.2n %-15.15s %-15.15s ",
                    {TextosSituacao::TipoPedidoAbrev(t("TIPO")), q.FieldByName(QStringLiteral("NUMERO")).AsInteger(),
                     L(t("NOMECLIENTE")), L(t("VENDEDOR")), Data(q.FieldByName(QStringLiteral("DATAEMISSAO")).AsDate()),
                     q.FieldByName(QStringLiteral("VALORPEDIDO")).AsFloat(),
                     TextosSituacao::DescrStatusPedidoAbrev(t("STATUS")), L(t("FORMA_PGTO"))});
    }
    q.Close();
}

// Puts the preview into the dialog's static hook, so the dialog's header does not need to know the
// report class. It has to run before the dialog's print button is used.
void RegisterRelatorioSituacaoCliente()
{
    TfrmDlgConsultaSituacaoCliente::ImprimirSituacao = [](int codigo) { TqrSituacaoCliente::Preview(codigo); };
}
