/*
 * Builds permission objects behind shared pointers; a clone is a separate object, so changing its
 * rights leaves the source untouched.
 */
#include "core/permissions/Permissao.h"

TPermissao::TPermissao(const QString& code, const QString& descricao, qint32 rights)
    : code_(code), descricao_(descricao), rights_(rights)
{
}

IPermissaoPtr TPermissao::Create(const QString& code, const QString& descricao, qint32 rights)
{
    return std::make_shared<TPermissao>(code, descricao, rights);
}

IPermissaoPtr TPermissao::Clone() const
{
    return Create(code_, descricao_, rights_);
}
