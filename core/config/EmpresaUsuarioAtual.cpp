/*
 * Holds two replaceable callbacks, one for the company code and one for the user code, and calls
 * the matching one at each read, so no code is stored here.
 */
#include "core/config/EmpresaUsuarioAtual.h"

#include "platform/rtl/Variants.h"

namespace {
// The local static is built on first use, so the hook does not depend on the order in which
// globals are initialised.
TCodigoAtualProvider& EmpresaProvider()
{
    static TCodigoAtualProvider provider;
    return provider;
}

TCodigoAtualProvider& UsuarioProvider()
{
    static TCodigoAtualProvider provider;
    return provider;
}
} // namespace

void SetCodEmpresaAtualProvider(TCodigoAtualProvider provider)
{
    EmpresaProvider() = std::move(provider);
}

QVariant GetCodEmpresaAtual()
{
    return EmpresaProvider() ? EmpresaProvider()() : VarNull();
}

QString GetCodEmpresaAtualText()
{
    const QVariant code = GetCodEmpresaAtual();
    return VarIsClear(code) ? QString() : code.toString();
}

void SetCodUsuarioAtualProvider(TCodigoAtualProvider provider)
{
    UsuarioProvider() = std::move(provider);
}

QVariant GetCodUsuarioAtual()
{
    return UsuarioProvider() ? UsuarioProvider()() : VarNull();
}
