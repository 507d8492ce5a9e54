/*
 * Keeps the process-wide driver registry, made on first use, and closes its library handles on
 * destruction.
 */
#include "fiscal/framework/EcfFramework.h"

#include <dlfcn.h>

namespace {

TEcfFramework* instance = nullptr;

}  // namespace

TEcfFramework::~TEcfFramework()
{
    UnloadPackages();
    // Destroying a separately constructed registry leaves the shared one reachable.
    if (instance == this)
        instance = nullptr;
}

void TEcfFramework::RegisterEcfClass(const TEcfClass& classe)
{
    EcfClasses.append(classe);
}

void TEcfFramework::UnloadPackages()
{
    for (void* handle : Packages)
        if (handle)
            dlclose(handle);
}

TEcfFramework* GetEcfFramework()
{
    if (!instance)
        instance = new TEcfFramework();
    return instance;
}
