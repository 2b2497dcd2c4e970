// A guard that turns a processor fault inside a region (an access violation, or an in-page
// error when a mapped file's storage fails) into a result instead of the program's end.
#pragma once

// Runs body(context); true when it ran to its end, false when a fault stopped it. The
// region is left at the fault: body must hold nothing that needs a destructor, and keeps
// whatever it must release where the caller can reach it afterwards.
bool runGuarded(void (*body)(void* context), void* context);
