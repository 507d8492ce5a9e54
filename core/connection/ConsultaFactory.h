#pragma once

#include <memory>

#include "core/connection/Consulta.h"

class TIBDatabase;
class TIBTransaction;

// Makes ad-hoc queries on the global Connection's database and shared transaction.
class IConsultaFactory {
public:
    virtual ~IConsultaFactory() = default;
    virtual IConsultaPtr CreateConsulta() = 0;
};

// Also makes them on another database and transaction (a unit of work, a worker's connection).
class IConsultaFactoryIBX : public IConsultaFactory {
public:
    using IConsultaFactory::CreateConsulta;
    virtual IConsultaPtr CreateConsulta(TIBDatabase* database, TIBTransaction* transaction) = 0;
};

using IConsultaFactoryPtr = std::shared_ptr<IConsultaFactory>;

class TConsultaFactory : public IConsultaFactoryIBX {
public:
    IConsultaPtr CreateConsulta() override;
    IConsultaPtr CreateConsulta(TIBDatabase* database, TIBTransaction* transaction) override;
};

// The process-wide query factory, made once and kept until the program ends.
IConsultaFactoryPtr ConsultaFactory();
// The same factory seen as IConsultaFactoryIBX.
IConsultaFactoryIBX& ConsultaFactoryIBX();
