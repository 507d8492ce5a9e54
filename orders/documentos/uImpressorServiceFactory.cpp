/*
 * Picks the print service for an order document from its model number, with one switch per kind of
 * document. Quotes and service orders share the page layouts and part ways only at the thermal
 * roll, while the technical order and the separation slip have their own numbering. Each call
 * builds a new object and hands its ownership to the caller, and a model without a case throws
 * instead of falling back to another layout.
 */
#include "orders/documentos/uImpressorServiceFactory.h"

#include <QString>

#include "orders/documentos/uImpressorRomaneioSeparacao.h"
#include "orders/documentos/uImpressorService.h"
#include "orders/documentos/uImpressorServiceBobinaTermica.h"
#include "orders/documentos/uRomaneioSeparacaoBobinaTermica.h"
#include "core/settings/LocalConfig.h"
#include "platform/rtl/Exception.h"

std::unique_ptr<TCustomImpressorService> TImpressorServiceOSFactory::CreateImpressor(int modelo, IService& service)
{
    switch (modelo) {
    case 0: return std::make_unique<TImpressorServiceOSPadrao>(service);
    case 1: return std::make_unique<TImpressorServiceOSTeslin>(service);
    case 2: return std::make_unique<TImpressorServiceOSKorvane>(service);
    case 3: return std::make_unique<TImpressorServiceOSBobinaTermica>(service);
    default: throw Exception(QStringLiteral("Modelo de ordem de serviço não suportado"));
    }
}

// Models 0 to 2 build the same classes as the service order factory, so a change to one of those
// layouts reaches both documents. Only model 3 has a class of its own for quotes.
std::unique_ptr<TCustomImpressorService> TImpressorServiceOrcamentoFactory::CreateImpressor(int modelo, IService& service)
{
    switch (modelo) {
    case 0: return std::make_unique<TImpressorServiceOSPadrao>(service);
    case 1: return std::make_unique<TImpressorServiceOSTeslin>(service);
    case 2: return std::make_unique<TImpressorServiceOSKorvane>(service);
    case 3: return std::make_unique<TImpressorServiceOrcamentoBobinaTermica>(service);
    default: throw Exception(QStringLiteral("Modelo de Orçamento não suportado"));
    }
}

// The numbers are not those of the other two service factories: the roll is 1 here and 3 there, so
// a model number must not be carried from one setting to another.
std::unique_ptr<TCustomImpressorService> TImpressorServiceOSTecnicaFactory::CreateImpressor(int modelo, IService& service)
{
    switch (modelo) {
    case 0: return std::make_unique<TImpressorServiceOSTecnicaPadrao>(service);
    case 1: return std::make_unique<TImpressorServiceOsTecnicaBobinaTermica>(service);
    default: throw Exception(QStringLiteral("Modelo de ordem de serviço técnica não suportado"));
    }
}

std::unique_ptr<TCustomImpressorRomaneioSeparacao> TImpressorRomaneioSeparacaoFactory::CreateImpressor(
    int pedidoId, int modelo, bool completo, int tipoOrdem)
{
    switch (modelo) {
    case 0:
        // The last argument comes from the local settings, not from the caller.
        return std::make_unique<TRomaneioSeparacaoBobinaTermica>(
            pedidoId, completo, tipoOrdem, GetLocalConfig().GetVisualizarRomaneioSeparacao());
    default: throw Exception(QStringLiteral("Modelo de romaneio de separação não suportado"));
    }
}
