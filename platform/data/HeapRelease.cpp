/*
 * Asks the C library to return free heap pages, keeping no spare room at the top.
 */
#include "platform/data/HeapRelease.h"

#include <malloc.h>

void GiveBackFreedHeap()
{
    malloc_trim(0);
}
