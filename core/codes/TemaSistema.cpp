/*
 * Keeps one process-wide number in an atomic, so threads need no lock.
 */
#include "core/codes/TemaSistema.h"

#include <atomic>

namespace {
std::atomic<int> temaSistema{0};
}

int GetTemaSistema()
{
    return temaSistema.load();
}

void SetTemaSistema(int tema)
{
    temaSistema.store(tema);
}
