/*
 * Gives vehicle tests a common set of rows by overriding the seed script of the base fixture.
 */
#pragma once

#include "tests/registers/RegistersFixture.h"

// Two clients of company "1", one of company "2", two vehicle types and two vehicles.
class VeiculosFixture : public RegistersFixture {
protected:
    QString Seed() const override
    {
        // Clients and types go in before the vehicles that refer to them. Vehicle 2 has no owner,
        // year or model, which gives tests a row with nulls. The generator at 100 makes the next
        // id 101, clear of 1 and 2.
        return QStringLiteral(R"(
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME) values (1, '1', 'JOAO DA SILVA');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME) values (2, '1', 'MERCADO SOL');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME) values (3, '2', 'OUTRA LOJA');
            insert into VEICULOS_TIPOS (ID, ADESCRICAO) values (1, 'GOL');
            insert into VEICULOS_TIPOS (ID, ADESCRICAO) values (2, 'UNO');
            insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA, ANO, MODELO) values (1, 1, 1, 'ABC1234', '2010', 'G5');
            insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA) values (2, null, 2, 'DEF5G67');
            set generator VEICULOS_IDGEN to 100;)");
    }
};
