// A fault guard of our own on an x86 thread's exception-frame chain, the handheld's way of
// dispatching a processor fault (the x86 Pocket PC emulator's, as the Win32 x86 one): a frame
// whose handler answers a fault by jumping back to the region's start.
#pragma once

// Runs body(context) with the frame on the chain; true when it ran to its end, false when a
// processor fault stopped it. As runGuarded: body holds nothing that needs a destructor.
bool runOnFaultFrame(void (*body)(void* context), void* context);
