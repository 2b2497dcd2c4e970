// The thread's frame chain starts at fs:[0]; each frame is the address of the one below it and
// its handler, and the system calls the handlers from the newest frame on. The handler here
// takes itself and every frame the fault left above it (the region's, the dispatcher's) off the
// chain and returns to the region's start; it takes only faults, so debug output and the like
// go on to the older frames.
#include "platform/fault_frame.h"

#include <windows.h>

#ifdef __i386__

namespace {

struct FaultFrame {
    FaultFrame* older;  // the chain's record: the older frame and this frame's handler
    void* handler;
    void* resume[5];  // __builtin_setjmp's buffer
};

FaultFrame* chainHead()
{
    FaultFrame* head;
    asm volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}

void setChainHead(FaultFrame* head)
{
    asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
}

extern "C" EXCEPTION_DISPOSITION __cdecl onFaultFrame(EXCEPTION_RECORD* record, void* frame, CONTEXT*, void*)
{
    bool unwinding = record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND);
    if (unwinding || (record->ExceptionCode & 0xC0000000u) != 0xC0000000u)
        return ExceptionContinueSearch;
    auto* guard = static_cast<FaultFrame*>(frame);
    setChainHead(guard->older);
    __builtin_longjmp(guard->resume, 1);
}

}  // namespace

bool runOnFaultFrame(void (*body)(void* context), void* context)
{
    FaultFrame frame;
    frame.handler = reinterpret_cast<void*>(onFaultFrame);
    volatile bool completed = false;
    if (__builtin_setjmp(frame.resume) == 0) {
        frame.older = chainHead();
        setChainHead(&frame);
        body(context);
        setChainHead(frame.older);
        completed = true;
    }
    return completed;
}

#endif
