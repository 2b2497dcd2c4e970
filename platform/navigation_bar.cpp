// The area the navigation bar leaves to programs, and the notice a program gives it.
#include "platform/navigation_bar.h"

RECT programArea()
{
    RECT area;
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        GetWindowRect(GetDesktopWindow(), &area);
#ifndef UNDER_CE
    // The handheld's work area leaves the bar out already; the desktop's knows no bar.
    RECT bar;
    HWND found = FindWindowW(kNavigationBarClass, nullptr);
    if (found && IsWindowVisible(found) && GetWindowRect(found, &bar) && bar.top <= area.top && bar.bottom > area.top &&
        bar.bottom < area.bottom)
        area.top = bar.bottom;
#endif
    return area;
}

void noticeNavigationBar(ShellNotice what, HWND window)
{
#ifdef UNDER_CE
    (void)what;
    (void)window;
#else
    static const UINT notice = RegisterWindowMessageW(kShellNoticeMessage);
    if (HWND bar = FindWindowW(kNavigationBarClass, nullptr))
        PostMessageW(bar, notice, what, reinterpret_cast<LPARAM>(window));
#endif
}

bool openShellStartMenu()
{
#ifdef UNDER_CE
    // The handheld's shell, its navigation bar there, opens its menu for the Windows key
    // pressed alone.
    if (!FindWindowW(kNavigationBarClass, nullptr))
        return false;
    keybd_event(VK_LWIN, 0, 0, 0);
    keybd_event(VK_LWIN, 0, KEYEVENTF_KEYUP, 0);
    return true;
#else
    static const UINT message = RegisterWindowMessageW(kShellStartMenuMessage);
    HWND bar = FindWindowW(kNavigationBarClass, nullptr);
    return bar && PostMessageW(bar, message, 0, 0);
#endif
}
