// The companion only opens the block; the benchmark owns it. A step costs one counter read
// while the block is there and one test while it is not.
#include "mapper/press_trace.h"

#include "platform/file_calls.h"

namespace {

HANDLE mapping;
PressTrace* trace;

}  // namespace

void openPressTrace()
{
    mapping = openNamedMapping(kPressTraceName, sizeof(PressTrace));
    if (!mapping)
        return;
    trace = static_cast<PressTrace*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(PressTrace)));
    if (!trace)
        closePressTrace();
}

void closePressTrace()
{
    if (trace)
        UnmapViewOfFile(trace);
    if (mapping)
        CloseHandle(mapping);
    trace = nullptr;
    mapping = nullptr;
}

void notePressStep(PressStep step, unsigned key, bool down)
{
    if (!trace)
        return;
    LONG index = trace->count;
    if (index < 0 || index >= static_cast<LONG>(kPressTraceCapacity))
        return;
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    trace->entries[index] = PressTraceEntry{counter.QuadPart, step, key | (down ? 0x100u : 0u)};
    MemoryBarrier();
    trace->count = index + 1;
}
