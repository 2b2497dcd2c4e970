// Stand-in for the handheld's common controls, commctrl.dll: the desktop's own, forwarded by its
// export list, but for PropertySheetW, whose handheld full-screen flag is the desktop's wizard
// flag: it is translated as the desktop build translates it (platform/pocket_shell.cpp).
#include <windows.h>

#include <commctrl.h>

#include "platform/pocket_shell.h"

extern "C" INT_PTR WINAPI ownPropertySheetW(const PROPSHEETHEADERW* header)
{
    PROPSHEETHEADERW desktop = *header;
    desktop.dwFlags = platformSheetFlags(header->dwFlags);
    return PropertySheetW(&desktop);
}
