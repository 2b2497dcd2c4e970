// The handheld's compiler has structured exception handling. On the desktop the guard is
// built from a vectored exception handler that jumps back to the region's start, since the
// cross compiler has none of its own: one region at a time, on the one user-interface thread.
#include "platform/fault_guard.h"

#include <windows.h>

namespace {

// Error-severity exceptions are faults; informational ones (debug output) pass on.
bool isFault(DWORD code)
{
    return (code & 0xC0000000u) == 0xC0000000u;
}

}  // namespace

#ifdef UNDER_CE

bool runGuarded(void (*body)(void* context), void* context)
{
    __try {
        body(context);
    } __except (isFault(GetExceptionCode()) ? EXCEPTION_EXECUTE_HANDLER : EXCEPTION_CONTINUE_SEARCH) {
        return false;
    }
    return true;
}

#else

namespace {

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
