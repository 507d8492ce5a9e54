/*
 * Creates queries as shared objects. Both accessors hand out one factory, made at the first call.
 */
#include "core/connection/ConsultaFactory.h"

IConsultaPtr TConsultaFactory::CreateConsulta()
{
    return std::make_shared<TConsulta>();
}

IConsultaPtr TConsultaFactory::CreateConsulta(TIBDatabase* database, TIBTransaction* transaction)
{
    return std::make_shared<TConsulta>(database, transaction);
}

namespace {
std::shared_ptr<TConsultaFactory> Factory()
{
    // C++ initialises a local static once, even when several threads arrive together.
    static const auto factory = std::make_shared<TConsultaFactory>();
    return factory;
}
}  // namespace

IConsultaFactoryPtr ConsultaFactory()
{
    return Factory();
}

IConsultaFactoryIBX& ConsultaFactoryIBX()
{
    return *Factory();
}
