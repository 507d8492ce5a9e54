#pragma once

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>

class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TReport;
class TReportBand;
class TReportText;
using TReportLabel = TReportText;
class TkwIBQuery;
class TfmePeriodo;

// What the order summaries share: the period bounds, the restriction of a salesperson to his own
// orders, the value category of an order's state and the short header each report prints.
namespace ResumoPedidos {

enum class TCategoria { Nenhuma, Pendente, Faturado, Cancelado };

// The kinds of order a summary lists: service orders, quotes or both.
enum class TTipoPedido { OS, Orcamentos, Ambos };
// The condition on the order alias `p` that keeps the orders of the kind.
QString CondicaoTipo(TTipoPedido tipo);
// The title of the number column for the kind: "OS", "Orçam." or "OS/Orç.".
QString TituloNumero(TTipoPedido tipo);

// "A", "P", "Y" pending; "B" billed; "C" cancelled; anything else ("X" settled) no category.
TCategoria CategoriaDoStatus(const QString& status);

// 00:00:00 of the start date and 23:59:59.999 of the end date.
QDateTime InicioDoPeriodo(const QDate& data);
QDateTime FimDoPeriodo(const QDate& data);

// The user code a logged-on salesperson who is not a supervisor is held to; Null for anyone else.
QVariant UsuarioRestrito();

// Adds the conditions every summary applies to the order alias `p`: the current company, the
// period over `campoData` (":inicio", ":fim") and the salesperson's own orders. The caller binds
// the parameters with BindComuns after BuildSQL.
// Without `restringirUsuario` every user sees every order.
void CondicoesComuns(TkwIBQuery& query, const QString& campoData, bool restringirUsuario = true);
void BindComuns(TkwIBQuery& query, const QDate& inicio, const QDate& fim, bool restringirUsuario = true);

// The period dialog's check: false, with the message and the focus on the start date, when the end
// date is before the start date.
bool ValidarPeriodo(TfmePeriodo& periodo,
                    const QString& mensagem = QStringLiteral("A data inicial não pode ser maior do que a final!"));

// The three value columns of a summary's line: each prints the order's value (VALORPEDIDO of `query`)
// when its state (STATUS) falls in the column's category, else "----".
void ValoresNasCategorias(TkwIBQuery& query, TReportText& pendente, TReportText& faturado, TReportText& cancelado);

// The period line a summary prints, as the dates stand in the dialog's period frame.
QString LinhaPeriodo(const TfmePeriodo& periodo);

// The header band of a summary: company legal name, date and time, title and the period line.
TReportBand& CriarCabecalho(TReport& report, const QString& titulo, const QString& periodo);

// The report font at a size.
QFont Fonte(const QFont& base, double pontos, bool negrito);
// A label of the report's font at 7 points.
TReportLabel& Rotulo(TReportBand& banda, const QString& nome, const QString& texto, const QRectF& rect,
                     bool negrito, int alinhamento = Qt::AlignLeft);
// An order number as the summaries print it ("00042"); other texts as they are.
QString NumeroPedido(const QString& valor);

// The head every summary dialog starts with: its object name and window title (the program's unless
// given), the caption in bold two points larger (none when blank; `rotulo` answers it), then the
// period frame (`periodo`, named `nomePeriodo`). Answers the main layout.
QVBoxLayout* IniciarDialogo(QDialog& dialogo, const QString& nome, const QString& legenda, TfmePeriodo*& periodo,
                            const QString& titulo = QString(),
                            const QString& nomePeriodo = QStringLiteral("fmePeriodo"), QLabel** rotulo = nullptr);

// The foot of a summary dialog: its confirming and its closing button at the right; the closing one
// rejects the dialog.
void TerminarDialogo(QDialog& dialogo, QVBoxLayout& principal, QPushButton*& confirma, const char* nomeConfirma,
                     const QString& textoConfirma, QPushButton*& fecha, const char* nomeFecha,
                     const QString& textoFecha);

// The keys of a summary dialog: Enter moves to the next control (buttons keep it), F3 runs the
// search of the focused control (`pesquisa` answers false when the control has none).
class TTeclasDialogo : public QObject {
public:
    TTeclasDialogo(QDialog& dialogo, std::function<bool(QWidget* focado)> pesquisa);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog& dialogo_;
    std::function<bool(QWidget*)> pesquisa_;
};

}  // namespace ResumoPedidos
