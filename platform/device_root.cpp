// On the handheld there is one file system root. Under Wine a process inherits its current
// drive from the shell that started it (Z:, the host's root), so it is moved to C: first.
#include "platform/device_root.h"

#include <windows.h>

void anchorToDeviceRoot()
{
#ifndef UNDER_CE
    SetCurrentDirectoryW(L"C:\\");
#endif
}
