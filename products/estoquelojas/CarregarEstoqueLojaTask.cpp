/*
 * Fetches one store's stock over the network and packs the answer as JSON, with dates flattened to
 * numbers that the receiver turns back with NumeroParaDataHora. Execute builds its connection
 * settings from the task's own copy of the store. Failures derived from std::exception end up in
 * the result, so the receiver tells them by Data staying at -1.
 */
#include "products/estoquelojas/CarregarEstoqueLojaTask.h"

#include "core/bundle/Configuration.h"
#include "core/logger/Logger.h"
#include "platform/rtl/Variants.h"
#include "remote/appserver/VdAppServerClient.h"

#include <QDateTime>
#include <QJsonValue>
#include <cmath>

namespace {

QJsonValue Numero(const QVariant& value)
{
    if (VarIsClear(value) || value.isNull())
        return QJsonValue::Null;
    if (value.metaType().id() == QMetaType::QDateTime || value.metaType().id() == QMetaType::QDate)
        return DataHoraParaNumero(value.toDateTime());
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? QJsonValue(number) : QJsonValue::Null;
}

const QDate kDiaZero(1899, 12, 30);

}  // namespace

double DataHoraParaNumero(const QDateTime& value)
{
    // Noon on 01/01/1900 gives 2.5: two days after the zero day plus 43200000 / 86400000.
    return double(kDiaZero.daysTo(value.date())) + value.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime NumeroParaDataHora(double value)
{
    // Floor, not truncation, keeps the fraction positive before the zero day: -0.25 becomes day -1
    // plus 0.75, which is 29/12/1899 at 18:00.
    const qint64 dias = qint64(std::floor(value));
    const int ms = int(std::llround((value - double(dias)) * 86400000.0));
    // Rounding can reach 86400000, which is no valid time of day, so the last millisecond is the
    // cap.
    return QDateTime(kDiaZero.addDays(dias), QTime::fromMSecsSinceStartOfDay(std::min(ms, 86399999)));
}

TCarregarEstoqueLojaTask::TCarregarEstoqueLojaTask(const TLojaRemota& loja, const QString& codigo, const QString& tipo)
    : loja_(loja), codigo_(codigo), tipo_(tipo)
{
}

void TCarregarEstoqueLojaTask::Execute()
{
    SetData(-1);
    QJsonObject result;
    result.insert(QStringLiteral("id"), loja_.Id);
    result.insert(QStringLiteral("nome_empresa"), loja_.Nome);
    result.insert(QStringLiteral("nestoqatual"), 0);
    try {
        IConfigurationPtr settings = TConfiguration::Create();
        settings->SetString(QStringLiteral("server.end_point"), loja_.EndPoint);
        settings->SetString(QStringLiteral("server.api_version"), loja_.ApiVersion);
        settings->SetString(QStringLiteral("webserver.auth.type"), QStringLiteral("BASIC"));
        settings->SetString(QStringLiteral("webserver.auth.username"), loja_.Usuario);
        settings->SetString(QStringLiteral("webserver.auth.password"), loja_.Senha);
        TEstoqueSimplificado estoque;
        {
            TVdAppServerClient client(settings);
            client.GetEstoque(codigo_, tipo_, estoque);
        }
        result.insert(QStringLiteral("nestoqatual"), estoque.disp);
        result.insert(QStringLiteral("nprecovenda"), Numero(estoque.precoVendaVarejoAP));
        result.insert(QStringLiteral("dult_atlz_preco"), Numero(estoque.dtUltAtlzPreco));
        result.insert(QStringLiteral("dultimacompra"), Numero(estoque.dtUltCompra));
        SetResult(result);
        // Set last, so an exception in any earlier step leaves the -1.
        SetData(0);
    } catch (const std::exception& e) {
        GetLogger()->LogException(e);
        const QString message = QString::fromUtf8(e.what());
        result.insert(QStringLiteral("cod"), QStringLiteral("001"));
        result.insert(QStringLiteral("msg"), QStringLiteral("Erro consultando o estoque da loja: ") + message);
        SetResult(result);
    }
}
