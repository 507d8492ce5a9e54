/*
 * Shared pieces for the order summary reports and their parameter dialogs. On the dialog side,
 * IniciarDialogo and TerminarDialogo build the top and the bottom around the caller's own
 * controls, TTeclasDialogo adds the keys once the controls exist, and ValidarPeriodo checks the
 * dates. On the query side, CondicoesComuns writes the conditions and BindComuns fills their
 * parameters, so the two go together with the same user flag. The remaining functions give the
 * reports their header, fonts, labels and value columns.
 */
#include "orders/relatorios/uResumoPedidos.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/kwIBQuery.h"
#include "core/text/kwFunc.h"
#include "reports/engine/Report.h"
#include "shell/controls/FonteTitulo.h"
#include "shell/controls/frPeriodo.h"
#include "shell/controls/kwDialogs.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/KeyboardRules.h"
#include "shell/empresas/dmEmpresas.h"
#include "shell/users/dmUsuarios.h"

namespace ResumoPedidos {

// Spaces around the status are ignored, but case counts. An unlisted or empty status gives
// Nenhuma, which matches none of the three value columns.
TCategoria CategoriaDoStatus(const QString& status)
{
    const QString s = status.trimmed();
    if (s == QLatin1String("A") || s == QLatin1String("P") || s == QLatin1String("Y"))
        return TCategoria::Pendente;
    if (s == QLatin1String("B"))
        return TCategoria::Faturado;
    if (s == QLatin1String("C"))
        return TCategoria::Cancelado;
    return TCategoria::Nenhuma;
}

// The query must give the orders table the alias p. Ambos leaves the switch and takes the final
// return, which lists both types.
QString CondicaoTipo(TTipoPedido tipo)
{
    switch (tipo) {
    case TTipoPedido::OS: return QStringLiteral("p.tipo = 'R'");
    case TTipoPedido::Orcamentos: return QStringLiteral("p.tipo = 'X'");
    case TTipoPedido::Ambos: break;
    }
    return QStringLiteral("p.tipo in ('R', 'X')");
}

QString TituloNumero(TTipoPedido tipo)
{
    switch (tipo) {
    case TTipoPedido::OS: return QStringLiteral("OS");
    case TTipoPedido::Orcamentos: return QStringLiteral("Orçam.");
    case TTipoPedido::Ambos: break;
    }
    return QStringLiteral("OS/Orç.");
}

QDateTime InicioDoPeriodo(const QDate& data)
{
    return QDateTime(data, QTime(0, 0));
}

// Pairs with InicioDoPeriodo in an inclusive between: an order of 18:30 on the last day is still
// inside the period.
QDateTime FimDoPeriodo(const QDate& data)
{
    return QDateTime(data, QTime(23, 59, 59, 999));
}

// Null means no restriction. It is returned when no user data is assigned, when the user is not a
// seller, and when a seller is also a supervisor; only a plain seller gets a code.
QVariant UsuarioRestrito()
{
    if (!UsuariosAssigned())
        return QVariant();
    TUsuarios& usuarios = Usuarios();
    if (usuarios.GetLVendedor() && !usuarios.GetLSupervisor())
        return usuarios.GetCodigo();
    return QVariant();
}

void CondicoesComuns(TkwIBQuery& query, const QString& campoData, bool restringirUsuario)
{
    // campoData is put into the SQL text as it stands, so it must be a column name, with its alias
    // where needed, and not a value.
    query.Where << QStringLiteral("p.acodempresa = :acodempresa")
                << QStringLiteral("%1 between :inicio and :fim").arg(campoData);
    if (restringirUsuario && !UsuarioRestrito().isNull())
        query.Where << QStringLiteral("p.acodusuario = :acodusuario");
}

void BindComuns(TkwIBQuery& query, const QDate& inicio, const QDate& fim, bool restringirUsuario)
{
    query.ParamByName(QStringLiteral("acodempresa")).SetAsVariant(GetCodEmpresaAtualText());
    query.ParamByName(QStringLiteral("inicio")).SetAsVariant(InicioDoPeriodo(inicio));
    query.ParamByName(QStringLiteral("fim")).SetAsVariant(FimDoPeriodo(fim));
    // acodusuario exists in the SQL only if CondicoesComuns added it, so restringirUsuario must be
    // the same in both calls and the current user must not change between them.
    const QVariant usuario = restringirUsuario ? UsuarioRestrito() : QVariant();
    if (!usuario.isNull())
        query.ParamByName(QStringLiteral("acodusuario")).SetAsVariant(usuario);
}

bool ValidarPeriodo(TfmePeriodo& periodo, const QString& mensagem)
{
    const QVariant inicio = periodo.GetDataIni();
    const QVariant fim = periodo.GetDataFin();
    // Only two filled dates in the wrong order are refused; a single day passes, and so does a
    // period with an open end. On refusal the focus goes back to the start date.
    if (!inicio.isNull() && !fim.isNull() && fim.toDate() < inicio.toDate()) {
        ShowWarning(mensagem);
        periodo.edtDataIni->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void ValoresNasCategorias(TkwIBQuery& query, TReportText& pendente, TReportText& faturado, TReportText& cancelado)
{
    // The query is captured by reference and read for each printed row, so it must outlive the
    // printing and have the fields STATUS and VALORPEDIDO. An order with status B shows its value
    // under faturado and "----" in the other two columns.
    const auto valorNaCategoria = [&query](TCategoria categoria) {
        return [&query, categoria](TReportText&, QString& value) {
            if (CategoriaDoStatus(query.FieldByName(QStringLiteral("STATUS")).AsString()) != categoria)
                value = QStringLiteral("----");
            else
                value = FormatNumber(query.FieldByName(QStringLiteral("VALORPEDIDO")).AsFloat(), 2);
        };
    };
    pendente.OnPrint = valorNaCategoria(TCategoria::Pendente);
    faturado.OnPrint = valorNaCategoria(TCategoria::Faturado);
    cancelado.OnPrint = valorNaCategoria(TCategoria::Cancelado);
}

QString LinhaPeriodo(const TfmePeriodo& periodo)
{
    // Takes the text of the edits as displayed, not the stored dates.
    return QStringLiteral("Período de: %1 a %2").arg(periodo.edtDataIni->text(), periodo.edtDataFin->text());
}

TReportBand& CriarCabecalho(TReport& report, const QString& titulo, const QString& periodo)
{
    // Measures are in millimetres: the company and the date share the first row, the date taking
    // the last 50, and the title, the period and the line follow at 7, 13 and 19 within a height
    // of 22. Fonts derive from the report's font, so that must be set before the call.
    const double largura = report.ContentWidth();
    TReportBand& banda = report.AddBand(TBandType::PageHeader, QStringLiteral("qrbCabecalho"), 22);
    QFont negrito = report.Font;
    negrito.setPointSizeF(10);
    negrito.setBold(true);
    QFont normal = report.Font;
    normal.setPointSizeF(8);
    TReportLabel& empresa = banda.AddLabel(QStringLiteral("qrlEmpresa"),
                                           EmpresasAssigned() ? Empresas().GetNome() : QString(),
                                           QRectF(0, 0, largura - 50, 5));
    empresa.Font = negrito;
    TReportSysData& data = banda.AddSysData(QStringLiteral("qrsData"), TReportSysData::Kind::DateTime,
                                            QRectF(largura - 50, 0, 50, 5));
    data.Font = normal;
    data.Alignment = Qt::AlignRight;
    TReportLabel& rotulo = banda.AddLabel(QStringLiteral("qrlTitulo"), titulo, QRectF(0, 7, largura, 5));
    rotulo.Font = negrito;
    TReportLabel& linha = banda.AddLabel(QStringLiteral("qrlPeriodo"), periodo, QRectF(0, 13, largura, 5));
    linha.Font = normal;
    banda.AddShape(QStringLiteral("qrsLinhaCabecalho"), TReportShape::Kind::HorLine, QRectF(0, 19, largura, 1));
    return banda;
}

QFont Fonte(const QFont& base, double pontos, bool negrito)
{
    // Works on a copy, so the base font keeps its size and weight.
    QFont font = base;
    font.setPointSizeF(pontos);
    font.setBold(negrito);
    return font;
}

TReportLabel& Rotulo(TReportBand& banda, const QString& nome, const QString& texto, const QRectF& rect,
                     bool negrito, int alinhamento)
{
    TReportLabel& label = banda.AddLabel(nome, texto, rect);
    label.Font = Fonte(banda.Report().Font, 7, negrito);
    label.Alignment = alinhamento;
    return label;
}

QString NumeroPedido(const QString& valor)
{
    // Text that is not a whole number, such as "12A" or an empty value, is returned unchanged.
    bool numero = false;
    const qint64 n = valor.toLongLong(&numero);
    return numero ? ZeroPad(n, 5) : valor;
}

QVBoxLayout* IniciarDialogo(QDialog& dialogo, const QString& nome, const QString& legenda, TfmePeriodo*& periodo,
                            const QString& titulo, const QString& nomePeriodo, QLabel** rotulo)
{
    // The caller adds its own controls to the returned layout before calling TerminarDialogo. The
    // period frame belongs to the dialog, which deletes it.
    dialogo.setObjectName(nome);
    dialogo.setWindowTitle(titulo.isEmpty() ? QStringLiteral("Vendaria 12.0 - Sistema de Automação Comercial")
                                            : titulo);
    auto* principal = new QVBoxLayout(&dialogo);
    if (!legenda.isEmpty()) {
        auto* cabecalho = new QLabel(legenda, &dialogo);
        cabecalho->setFont(FonteTitulo(cabecalho->font(), 2));
        principal->addWidget(cabecalho);
        // Written only when there is a legend, so the caller must initialise its pointer.
        if (rotulo)
            *rotulo = cabecalho;
    }
    periodo = new TfmePeriodo(&dialogo);
    periodo->setObjectName(nomePeriodo);
    principal->addWidget(periodo);
    return principal;
}

void TerminarDialogo(QDialog& dialogo, QVBoxLayout& principal, QPushButton*& confirma, const char* nomeConfirma,
                     const QString& textoConfirma, QPushButton*& fecha, const char* nomeFecha,
                     const QString& textoFecha)
{
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    confirma = new QPushButton(textoConfirma, &dialogo);
    confirma->setObjectName(QLatin1String(nomeConfirma));
    fecha = new QPushButton(textoFecha, &dialogo);
    fecha->setObjectName(QLatin1String(nomeFecha));
    botoes->addWidget(confirma);
    botoes->addWidget(fecha);
    principal.addLayout(botoes);
    // Only the closing button is connected here; the caller connects the confirming one to its own
    // action.
    QObject::connect(fecha, &QPushButton::clicked, &dialogo, &QDialog::reject);
}

TTeclasDialogo::TTeclasDialogo(QDialog& dialogo, std::function<bool(QWidget*)> pesquisa)
    : QObject(&dialogo), dialogo_(dialogo), pesquisa_(std::move(pesquisa))
{
    // Only widgets that exist now get the filter, nested ones included, so this object must be
    // created after the dialog's controls. The dialog is its parent and deletes it.
    for (QWidget* w : dialogo.findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool TTeclasDialogo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    // A true result consumes the key. Without a search function, or when it returns false, F3 goes
    // on to the widget.
    if (key->key() == Qt::Key_F3 && key->modifiers() == Qt::NoModifier)
        return pesquisa_ && pesquisa_(widget);
    // Enter moves to the next control, except on a push button, which keeps the key for itself.
    if (IsEnterKey(*key) && !qobject_cast<QPushButton*>(widget))
        return FocusNextControl(&dialogo_, widget);
    return false;
}

}  // namespace ResumoPedidos
