// The cross compiler has no structured exception handling of its own (__try, __except). On the
// handheld the guard is a handler of ours on the thread's frame chain (fault_frame.cpp); the
// desktop's is built from a vectored exception handler that jumps back to the region's start:
// one region at a time, on the one user-interface thread.
#include "platform/fault_guard.h"

#include <windows.h>

#include "platform/fault_frame.h"

#ifdef UNDER_CE

bool runGuarded(void (*body)(void* context), void* context)
{
    return runOnFaultFrame(body, context);
}

#else

namespace {

// Error-severity exceptions are faults; informational ones (debug output) pass on.
bool isFault(DWORD code)
{
    return (code & 0xC0000000u) == 0xC0000000u;
}

struct FaultGuardState {
    void* resume[5];  // __builtin_setjmp's buffer
    volatile bool active;
    volatile DWORD threadId;
};
FaultGuardState faultGuard;

LONG CALLBACK onException(EXCEPTION_POINTERS* exception)
{
    if (!faultGuard.active || faultGuard.threadId != GetCurrentThreadId() ||
        !isFault(exception->ExceptionRecord->ExceptionCode))
        return EXCEPTION_CONTINUE_SEARCH;
    faultGuard.active = false;
    __builtin_longjmp(faultGuard.resume, 1);
}

}  // namespace

bool runGuarded(void (*body)(void* context), void* context)
{
    PVOID volatile handler = AddVectoredExceptionHandler(1, onException);
    if (!handler) {
        body(context);
        return true;
    }
    volatile bool completed = false;
    if (__builtin_setjmp(faultGuard.resume) == 0) {
        faultGuard.threadId = GetCurrentThreadId();
        faultGuard.active = true;
        body(context);
        faultGuard.active = false;
        completed = true;
    }
    RemoveVectoredExceptionHandler(handler);
    return completed;
}

#endif
