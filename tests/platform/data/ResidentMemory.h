/*
 * Reads the second figure of /proc/self/statm, a count of pages, and multiplies it by the page
 * size; a file that cannot be opened or parsed gives 0.
 */
#pragma once

#include <unistd.h>

#include <cstdio>

// The process's resident memory in bytes.
inline long long ResidentBytes()
{
    long long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}
