#pragma once

#include <QVariant>

#include "shell/users/dmUsuarios.h"

// The code of the logged-on user when he is a salesperson and no supervisor, whose reports take
// only the orders he entered; Null otherwise.
inline QVariant CodigoVendedorRestrito()
{
    if (!UsuariosAssigned())
        return QVariant();
    TUsuarios& usuarios = Usuarios();
    // Nobody logged on (a tool run without logon): no salesperson to restrict to.
    if (!usuarios.GetDataSet().Active() || usuarios.GetDataSet().IsEmpty())
        return QVariant();
    if (usuarios.GetLVendedor() && !usuarios.GetLSupervisor())
        return usuarios.GetCodigo();
    return QVariant();
}
