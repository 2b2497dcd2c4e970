// On the handheld there is one file system root. Under Wine a process started from a Linux
// shell has that shell's folder as its current directory, which no drive of the device holds
// (Wine names it "unix\tmp"), so a root-relative path would lead nowhere: it moves to C:\ first.
#include "platform/device_root.h"

#include <windows.h>

void anchorToDeviceRoot()
{
#ifndef UNDER_CE
    SetCurrentDirectoryW(L"C:\\");
#endif
}
