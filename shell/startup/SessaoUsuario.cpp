/*
 * Connects the main window, the register rights and the missing-photo picture to the modules that
 * hold the data. Each provider looks its source up when called instead of keeping a copy, so it
 * answers with the state of that moment.
 */
#include "shell/startup/SessaoUsuario.h"

#include <QImage>
#include <QString>

#include "core/bizobj/Pessoas.h"
#include "shell/controls/dmImageLists.h"
#include "shell/empresas/dmEmpresas.h"
#include "shell/forms/RegisterRights.h"
#include "shell/main/fmMain.h"
#include "shell/users/dmUsuarios.h"

void InstalarSessaoUsuario()
{
    SetSemFotoProvider([] { return ImageLists().imgSemFotoUsuario.Image(0).toImage(); });
    SetMainWindowSession({
        [] { return Empresas().GetRazaoSocial(); },
        [] { return Empresas().GetSigla(); },
        [] { return Usuarios().GetNome(); },
        [](const QString& codigo) { return Usuarios().Permissoes().CanAcessar(codigo); },
    });
    SetRegisterRightsProvider([](const QString& codigo) { return Usuarios().Permissoes().Find(codigo); });
}

// Takes the same three providers back, in reverse order.
void RemoverSessaoUsuario()
{
    SetRegisterRightsProvider(nullptr);
    SetMainWindowSession({});
    SetSemFotoProvider(nullptr);
}
