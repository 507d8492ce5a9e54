/*
 * Keeps the one registry, built when it is first asked for.
 */
#include "shell/startup/StartupRegistry.h"

TStartupRegistry& StartupRegistry()
{
    static TStartupRegistry registry;
    return registry;
}
