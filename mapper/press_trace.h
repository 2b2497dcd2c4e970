// Where a press's time goes, for the companion's benchmark: when a shared block of this name
// exists as the companion starts, the companion notes in it when each step of a key's way
// through it happens, by the performance counter (one clock for every process of the device).
// Without the block nothing is noted.
#pragma once
#include <windows.h>

constexpr wchar_t kPressTraceName[] = L"quillWarpPressTrace";

enum PressStep : unsigned {
    kStepHook = 1,  // the hook called for a key event of the device
    kStepOwnHook,   // the hook called for one of the companion's own key events
    kStepHookBack,  // the hook returns: a key event of the device
    kStepOwnHookBack,  // ... one of the companion's own
    kStepKeyEvent,  // the companion answers a key event the hook handed on
    kStepDecided,   // the gesture's slot is known
    kStepSending,   // one of the companion's key events handed to the input queue
    kStepSent,      // ... and the call back
    kStepDone,      // the gesture performed and journalled
};

struct PressTraceEntry {
    LONGLONG counter;  // QueryPerformanceCounter
    unsigned step;
    unsigned key;  // the key code, with 0x100 for a key-down
};

constexpr unsigned kPressTraceCapacity = 256;

// The companion's window thread is the only writer: it fills an entry, then counts it. The
// reader sets count back to 0 while the companion is still; entries past the capacity are
// dropped.
struct PressTrace {
    volatile LONG count;
    PressTraceEntry entries[kPressTraceCapacity];
};

// Opens the block if the benchmark made one; closePressTrace lets go of it.
void openPressTrace();
void closePressTrace();
void notePressStep(PressStep step, unsigned key = 0, bool down = false);
