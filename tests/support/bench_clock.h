// The benchmarks' clock: milliseconds of the performance counter, which every Wine process
// and the host share, so that one process may time what another does.
#pragma once
#include <windows.h>

inline double nowMs()
{
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}
