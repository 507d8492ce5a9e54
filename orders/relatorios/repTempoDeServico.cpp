/*
 * Builds and previews a report of the service orders of a period, with the time each took from
 * emission to conclusion. The constructor lays out the bands and attaches the print handlers,
 * without running a query. Criar then turns the period and the optional filters into one SQL
 * statement, its parameters and the printed filter text, and Execute previews the result. The
 * handlers read the current row of qryDados and the text in Filtros while printing, so both must
 * be set before the report is prepared.
 */
#include "orders/relatorios/repTempoDeServico.h"

#include <QCoreApplication>
#include <QStringList>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/ConsultaFactory.h"
#include "orders/relatorios/LayoutRelatorios.h"
#include "reports/base/UtilitariosImpressao.h"
#include "shell/controls/kwDialogs.h"

namespace {

// The name of a registered code, empty when the code has no row.
QString NomeCadastrado(const QString& sql, int codigo)
{
    // The SQL must take the code as CODIGO and return a column ANOME. Criar tests the result with
    // isNull, so a code without a row adds nothing to the filter text, though its condition still
    // limits the report.
    IConsultaPtr consulta = ConsultaFactory()->CreateConsulta();
    consulta->SetSQL({sql});
    consulta->ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    consulta->Open();
    return consulta->IsEmpty() ? QString() : consulta->FieldByName(QStringLiteral("ANOME")).AsString();
}

// An invalid date prints as blank; a valid one uses the 24-hour clock, so 5 March 2024 at 14:07
// gives "05/03/24 14:07".
QString DataHora(const QDateTime& valor)
{
    return valor.isValid() ? valor.toString(QStringLiteral("dd/MM/yy hh:mm")) : QString();
}

}  // namespace

TqrTempoDeServico::TqrTempoDeServico()
{
    qrlTitulo->Caption = QStringLiteral("Tempo de execução do serviço");
    Titulo = qrlTitulo->Caption;
    ReportTitle = Titulo;
    // Columns are placed in pixels at 96 per inch, so the width in millimetres is converted: 190
    // mm gives 190 * 96 / 25.4, about 718, which leaves 128 for the last column, starting at 590.
    const double px = ContentWidth() * 96.0 / 25.4;

    qrbFiltros = &AddBand(TBandType::PageHeader, QStringLiteral("qrbFiltros"), PxToMm(18));
    qrmFiltros = &qrbFiltros->AddLabel(QStringLiteral("qrmFiltros"), QString(), PxRelatorio(0, 2, px, 14));
    qrmFiltros->Font = FonteRelatorio(Font, 8, false);
    qrmFiltros->WordWrap = true;
    qrmFiltros->AutoStretch = true;

    qrbCabecalho = &AddBand(TBandType::ColumnHeader, QStringLiteral("qrbCabecalho"), PxToMm(20));
    Detail().Height = PxToMm(16);
    struct Coluna {
        const char* titulo;
        const char* campo;
        double left, width;
    };
    const Coluna colunas[] = {
        {"No. OS", "NUMERO", 0, 50},           {"Placa", "PLACA", 52, 70},
        {"Cliente", "CLIENTE", 124, 300},      {"Emissão", "DATAEMISSAO", 426, 80},
        {"Conclusão", "DATACONCLUSAO", 508, 80}, {"Tempo Decorrido", "TEMPO", 590, px - 590},
    };
    for (const Coluna& coluna : colunas) {
        // Control names are built from the lower-case field name, and the handlers below find
        // their controls by those names, so a field renamed here must be renamed there too.
        const QString campo = QString::fromLatin1(coluna.campo);
        TReportLabel& titulo = qrbCabecalho->AddLabel(QStringLiteral("qrl") + campo.toLower(),
                                                      QString::fromUtf8(coluna.titulo),
                                                      PxRelatorio(coluna.left, 2, coluna.width, 16));
        titulo.Font = FonteRelatorio(Font, 8, true);
        TReportText* texto = nullptr;
        // TEMPO is not a field of the query: its cell is a plain label filled by a handler from
        // the two dates, while the other columns are bound to qryDados.
        if (campo == QStringLiteral("TEMPO")) {
            texto = &Detail().AddLabel(QStringLiteral("qrlTempoDecorrido"), QString(), PxRelatorio(coluna.left, 0, coluna.width, 16));
            texto->Alignment = Qt::AlignRight;
            titulo.Alignment = Qt::AlignRight;
        } else {
            texto = &Detail().AddDBText(QStringLiteral("qrdb") + campo.toLower(), &qryDados, campo,
                                        PxRelatorio(coluna.left, 0, coluna.width, 16));
        }
        texto->Font = FonteRelatorio(Font, 8, false);
    }
    qrbCabecalho->AddShape(QStringLiteral("QRShape1"), TReportShape::Kind::HorLine, PxRelatorio(0, 17, px, 3));

    // 42 prints as 00042; a number of more than five digits prints whole, and text that is not an
    // integer stays as it is.
    Detail().ControlAs<TReportDBText>(QStringLiteral("qrdbnumero")).OnPrint = [](TReportText&, QString& value) {
        bool numero = false;
        const int valor = value.toInt(&numero);
        if (numero)
            value = QStringLiteral("%1").arg(valor, 5, 10, QLatin1Char('0'));
    };
    // The field is read again as a date, replacing the text the control would print. The name is
    // captured by value because the handler runs after the loop variable is gone.
    for (const char* campo : {"DATAEMISSAO", "DATACONCLUSAO"}) {
        const QString nome = QString::fromLatin1(campo);
        Detail().ControlAs<TReportDBText>(QStringLiteral("qrdb") + nome.toLower()).OnPrint =
            [this, nome](TReportText&, QString& value) {
                TField& field = qryDados.FieldByName(nome);
                value = field.IsNull() ? QString() : DataHora(field.AsDateTime());
            };
    }
    // A null field is passed on as an invalid date, the form in which FormatTempoDecorrido
    // recognises a missing one.
    Detail().ControlAs<TReportLabel>(QStringLiteral("qrlTempoDecorrido")).OnPrint = [this](TReportText&, QString& value) {
        TField& emissao = qryDados.FieldByName(QStringLiteral("DATAEMISSAO"));
        TField& conclusao = qryDados.FieldByName(QStringLiteral("DATACONCLUSAO"));
        value = FormatTempoDecorrido(emissao.IsNull() ? QDateTime() : emissao.AsDateTime(),
                                     conclusao.IsNull() ? QDateTime() : conclusao.AsDateTime());
    };
    // Read at print time, because Criar fills Filtros only after the constructor has ended.
    qrmFiltros->OnPrint = [this](TReportText&, QString& value) { value = Filtros; };
}

QString TqrTempoDeServico::FormatTempoDecorrido(const QDateTime& emissao, const QDateTime& conclusao)
{
    // A missing date counts as the calendar's day zero, so a missing conclusion reads as invalid.
    const QDateTime diaZero(QDate(1899, 12, 30), QTime(0, 0));
    // With both dates missing the difference is zero and reads "0 dia(s) e 00:00:00 hs"; with only
    // the emission missing, the days are counted from 1899.
    const QDateTime inicio = emissao.isValid() ? emissao : diaZero;
    const QDateTime fim = conclusao.isValid() ? conclusao : diaZero;
    const qint64 decorrido = inicio.msecsTo(fim);
    if (decorrido < 0)
        return QStringLiteral("Data final inválida");
    constexpr qint64 umDia = 24LL * 60 * 60 * 1000;
    const qint64 dias = decorrido / umDia;
    // The remainder is shorter than a day, so it fits an int and cannot wrap past midnight. Of
    // 196,200,000 ms, two days take 172,800,000 and the other 23,400,000 read 06:30:00.
    const QTime hora = QTime(0, 0).addMSecs(static_cast<int>(decorrido % umDia));
    return QStringLiteral("%1 dia(s) e %2 hs").arg(dias).arg(hora.toString(QStringLiteral("hh:mm:ss")));
}

std::unique_ptr<TqrTempoDeServico> TqrTempoDeServico::Criar(const IPeriodo& periodo, const QVariantList& filtros)
{
    auto report = std::make_unique<TqrTempoDeServico>();
    // A list shorter than the enum is accepted: a position past its end counts as an unused
    // filter, like a null one. A zero or an empty, non-null text still counts as a value.
    const auto filtro = [&filtros](int indice) {
        return indice < filtros.size() && !filtros.at(indice).isNull() && filtros.at(indice).isValid()
                   ? filtros.at(indice)
                   : QVariant();
    };
    QStringList condicoes = {
        QStringLiteral("ACODEMPRESA = :ACODEMPRESA"),
        QStringLiteral("DATAEMISSAO between :INICIO and :FIM"),
        QStringLiteral("TIPO = :TIPO"),
        QStringLiteral("STATUS in (:STATUS_B, :STATUS_P)"),
    };
    QStringList textos;
    // Each optional filter adds its condition here and binds its parameter further down under the
    // same isValid test; the two must change together. Code 7 prints as "007-" and the name, which
    // is inserted last so that a percent sign in it is not taken for a placeholder.
    const QVariant mecanico = filtro(FiltroMecanico);
    if (mecanico.isValid()) {
        condicoes << QStringLiteral("MECANICO_ID = :MECANICO_ID");
        const QString nome = NomeCadastrado(
            QStringLiteral("select ANOME from MECANICOS where ACODMECANICO = :CODIGO"), mecanico.toInt());
        if (!nome.isNull())
            textos << QStringLiteral("Mecânico: %1-%2").arg(mecanico.toInt(), 3, 10, QLatin1Char('0')).arg(nome);
    }
    const QVariant cliente = filtro(FiltroCliente);
    if (cliente.isValid()) {
        condicoes << QStringLiteral("CLIENTE_ID = :CLIENTE_ID");
        const QString nome = NomeCadastrado(
            QStringLiteral("select ANOME from CLIENTE where ACODCLIENTE = :CODIGO"), cliente.toInt());
        if (!nome.isNull())
            textos << QStringLiteral("Cliente: %1-%2").arg(cliente.toInt(), 6, 10, QLatin1Char('0')).arg(nome);
    }
    const QVariant placa = filtro(FiltroPlaca);
    if (placa.isValid()) {
        condicoes << QStringLiteral("PLACA = :PLACA");
        textos << QStringLiteral("Placa: %1").arg(placa.toString());
    }
    const QVariant numero = filtro(FiltroNumeroOS);
    if (numero.isValid()) {
        condicoes << QStringLiteral("NUMERO = :NUMERO");
        textos << QStringLiteral("OS No.: %1").arg(numero.toString());
    }
    // A plate and an order number give "Filtros Aplicados: Placa: ABC1234 / OS No.: 42"; without
    // filters only the prefix remains.
    report->Filtros = QStringLiteral("Filtros Aplicados: ") + textos.join(QStringLiteral(" / "));

    // The aliases must match the field names of the constructor's columns, TEMPO excepted. The
    // coalesce calls keep a null code or name from making the whole client text null: client 42
    // without a name reads "00042 - ".
    report->qryDados.SetSQL(
        QStringLiteral("select NUMERO, PLACA, "
                       "substring(lpad(coalesce(CLIENTE_ID, 0), 5, '0') || ' - ' || coalesce(NOMECLIENTE, '') "
                       "from 1 for 58) as CLIENTE, DATAEMISSAO, DATACONCLUSAO from PEDIDOS where ")
        + condicoes.join(QStringLiteral(" and ")) + QStringLiteral(" order by NUMERO"));
    report->qryDados.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsVariant(GetCodEmpresaAtual());
    report->qryDados.ParamByName(QStringLiteral("INICIO"))
        .SetAsDateTime(QDateTime(periodo.GetInicio().toDate(), QTime(0, 0)));
    // The last millisecond of the day keeps orders emitted during the final day inside the
    // between.
    report->qryDados.ParamByName(QStringLiteral("FIM"))
        .SetAsDateTime(QDateTime(periodo.GetFim().toDate(), QTime(23, 59, 59, 999)));
    report->qryDados.ParamByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("R"));
    report->qryDados.ParamByName(QStringLiteral("STATUS_B")).SetAsString(QStringLiteral("B"));
    report->qryDados.ParamByName(QStringLiteral("STATUS_P")).SetAsString(QStringLiteral("P"));
    // These parameters exist in the SQL only when their condition was added above.
    if (mecanico.isValid())
        report->qryDados.ParamByName(QStringLiteral("MECANICO_ID")).SetAsInteger(mecanico.toInt());
    if (cliente.isValid())
        report->qryDados.ParamByName(QStringLiteral("CLIENTE_ID")).SetAsInteger(cliente.toInt());
    if (placa.isValid())
        report->qryDados.ParamByName(QStringLiteral("PLACA")).SetAsString(placa.toString());
    if (numero.isValid())
        report->qryDados.ParamByName(QStringLiteral("NUMERO")).SetAsInteger(numero.toInt());
    report->qrlPeriodo->Caption = periodo.GetDescricao();
    SetImpressoraRelatorio(*report, QString());
    return report;
}

void TqrTempoDeServico::Execute(const IPeriodo& periodo, const QVariantList& filtros)
{
    {
        std::unique_ptr<TqrTempoDeServico> report = Criar(periodo, filtros);
        report->Preview();
        // Without orders in the period the report has no page: the clerk is told so.
        if (report->Document().PageCount() == 0)
            ShowWarning(QStringLiteral("Nenhum registro localizado para impressão."));
    }
    // The inner block has already destroyed the report, so the pending events are handled without
    // it.
    QCoreApplication::processEvents();
}
