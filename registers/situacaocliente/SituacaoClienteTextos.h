#pragma once

#include <QDate>
#include <QString>
#include <functional>

// "Today" of the client situation: it decides which titles are overdue, which are due and how much
// interest they carry. The program uses the machine's date; tests set their own.
QDate HojeSituacao();
void SetHojeSituacaoProvider(std::function<QDate()> provider);

// The rights that open the situation's pages and fields.
namespace DireitosSituacao {
inline const QString VerFones = QStringLiteral("VER_FONECEL_CLI");
inline const QString Financeiro = QStringLiteral("ABA_FINAC_STCLI");
inline const QString ComprasPorPgto = QStringLiteral("ABA_CP_FP_STCLI");
// The logged-on user's access right on the code; false when nobody is logged on.
bool PodeAcessar(const QString& codigo);
}  // namespace DireitosSituacao

// Interest and fine of an overdue title: a monthly rate spread over 30 days (simple interest) and a
// fixed fine, both on the nominal value, nothing rounded.
struct TJurosMulta {
    int DiasAtraso = 0;
    double Juros = 0;
    double Multa = 0;
    double EmAberto = 0;
};
TJurosMulta CalcJurosMulta(double valorNominal, double desconto, double valorPago, const QDate& vencto,
                           const QDate& hoje, double jurosMora, double percMulta);

namespace TextosSituacao {
// The fiscal model of a document in the purchase history and in the report.
QString ModeloHistorico(const QString& modelo);
// The fiscal model of a document behind a bought product.
QString ModeloProduto(const QString& modelo);
// Order kinds on the pending-orders page ("DAV", "Pré-Venda"...) and in the report ("DAV", "PV"...).
QString TipoPedido(const QString& tipo);
QString TipoPedidoAbrev(const QString& tipo);
// The state of a pending order on the page: "---" for a quote of goods, else the long text.
QString StatusPedidoPendente(const QString& tipo, const QString& status);
// Long and short texts of an order state; "P" reads "Aguardando aprovação" only with the approval flag.
QString DescrStatusPedido(const QString& status, bool aguardandoAprovacao);
QString DescrStatusPedidoAbrev(const QString& status);
// The document type of a receivable title in the details dialog ("C" "Cheque"...; "Outros" else).
QString TipoDocTitulo(const QString& tipoDoc);
// The client kind: "N" "Cliente Normal", "C" "Cliente Convênio", "Q" "Cliente Cheque".
QString TipoCliente(const QString& tipoCadastro);
}  // namespace TextosSituacao
