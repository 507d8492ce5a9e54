#include "orders/edicoes/CadOrcamentosKorvane.h"

#include "orders/edicoes/EdicoesOS.h"
#include "platform/data/Field.h"

QString TCadOrcamentosKorvaneController::GetNomeRecepcionista()
{
    return Edicoes::NomeUsuario(Database(), Transaction(), Pedido.FieldByName(QStringLiteral("ACODUSUARIO")).Value());
}

QString TCadOSKorvaneController::GetNomeRecepcionista()
{
    return Edicoes::NomeUsuario(Database(), Transaction(), Pedido.FieldByName(QStringLiteral("ACODUSUARIO")).Value());
}
