/*
 * Registers TDarumaEcf with the framework's list of printer classes, unless a class of that name
 * is already there.
 */
#include "fiscal/daruma/RegistroDaruma.h"

#include "fiscal/daruma/DarumaEcf.h"
#include "fiscal/framework/EcfFramework.h"

void RegistrarEcfDaruma()
{
    TEcfFramework* registro = GetEcfFramework();
    // The match is by name alone, so this literal and the one registered below must stay
    // identical.
    for (const TEcfClass& classe : registro->EcfClasses)
        if (classe.ClassName == QStringLiteral("TDarumaEcf"))
            return;
    registro->RegisterEcfClass(EcfClassOf<TDarumaEcf>(QStringLiteral("TDarumaEcf")));
}
