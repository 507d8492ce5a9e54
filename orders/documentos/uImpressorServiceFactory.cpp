#include "orders/documentos/uImpressorServiceFactory.h"

#include <QString>

#include "orders/documentos/uImpressorRomaneioSeparacao.h"
#include "orders/documentos/uImpressorService.h"
#include "platform/rtl/Exception.h"

std::unique_ptr<TCustomImpressorService> TImpressorServiceOSFactory::CreateImpressor(int modelo, IService& service)
{
    switch (modelo) {
    case 0: return std::make_unique<TImpressorServiceOSPadrao>(service);
    case 1: return std::make_unique<TImpressorServiceOSTeslin>(service);
    case 2: return std::make_unique<TImpressorServiceOSKorvane>(service);
    default: throw Exception(QStringLiteral("Modelo de ordem de serviço não suportado"));
    }
}

std::unique_ptr<TCustomImpressorService> TImpressorServiceOrcamentoFactory::CreateImpressor(int modelo, IService& service)
{
    switch (modelo) {
    case 0: return std::make_unique<TImpressorServiceOSPadrao>(service);
    case 1: return std::make_unique<TImpressorServiceOSTeslin>(service);
    case 2: return std::make_unique<TImpressorServiceOSKorvane>(service);
    default: throw Exception(QStringLiteral("Modelo de Orçamento não suportado"));
    }
}

std::unique_ptr<TCustomImpressorService> TImpressorServiceOSTecnicaFactory::CreateImpressor(int modelo, IService& service)
{
    switch (modelo) {
    case 0: return std::make_unique<TImpressorServiceOSTecnicaPadrao>(service);
    default: throw Exception(QStringLiteral("Modelo de ordem de serviço técnica não suportado"));
    }
}

std::unique_ptr<TCustomImpressorRomaneioSeparacao> TImpressorRomaneioSeparacaoFactory::CreateImpressor(
    int pedidoId, int modelo, bool completo, const QString& tipoOrdem)
{
    (void)pedidoId;
    (void)completo;
    (void)tipoOrdem;
    switch (modelo) {
    default: throw Exception(QStringLiteral("Modelo de romaneio de separação não suportado"));
    }
}
