// Stand-in for the handheld's shell library, aygshell.dll: SHInitDialog and SHCreateMenuBar as
// the desktop build has them (platform/pocket_shell.cpp), and the shell's tap-and-hold: a
// right-click on a list view of a dialog SHInitDialog sets up reaches its parent as
// GN_CONTEXTMENU, as the handheld's shell reports the gesture.
#include <windows.h>

#include "platform/pocket_shell.h"

namespace {

BOOL CALLBACK enableOnListView(HWND child, LPARAM)
{
    wchar_t name[32];
    if (GetClassNameW(child, name, 32) && !lstrcmpiW(name, WC_LISTVIEWW))
        enableTapAndHold(child);
    return TRUE;
}

}  // namespace

extern "C" {

BOOL WINAPI ownSHInitDialog(SHINITDLGINFO* info)
{
    BOOL done = SHInitDialog(info);
    if (info && info->hDlg)
        EnumChildWindows(info->hDlg, enableOnListView, 0);
    return done;
}

BOOL WINAPI ownSHCreateMenuBar(SHMENUBARINFO* info)
{
    return SHCreateMenuBar(info);
}

}  // extern "C"
