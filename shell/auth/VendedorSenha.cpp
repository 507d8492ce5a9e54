/*
 * Keeps the factory through which the password dialog reaches the salespeople, without depending
 * on their register.
 */
#include "shell/auth/VendedorSenha.h"

#include "platform/rtl/Exception.h"

namespace {

// Being a local static, it exists before its first use, even during start-up.
TVendedorSenhaMaker& Maker()
{
    static TVendedorSenhaMaker maker;
    return maker;
}

}  // namespace

void SetVendedorSenhaMaker(TVendedorSenhaMaker maker)
{
    Maker() = std::move(maker);
}

std::unique_ptr<IVendedorSenha> CreateVendedorSenha()
{
    if (!Maker())
        throw EInvalidOperation(QStringLiteral("Cadastro de vendedores não disponível"));
    return Maker()();
}
