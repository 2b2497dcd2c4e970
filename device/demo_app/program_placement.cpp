// Where the shell puts each program's windows: as on a handheld, in the area between the
// navigation bar and the bottom of the screen.
#include "device/demo_app/program_placement.h"

#include <map>

#include "platform/navigation_bar.h"

namespace {

// A program that sizes its window back each time it is fitted is left as it is after this many
// fittings in a row.
constexpr int kMostFittings = 4;
constexpr DWORD kFittingsSpanMs = 2000;

struct Fittings {
    DWORD since;
    int count;
};
std::map<HWND, Fittings> fittings;

// The shell's own windows (the bar, the Today screen, the Start menu) are those of the bar's
// process; this code runs there and, through the hook, in every program.
bool shellWindow(HWND window)
{
    HWND bar = FindWindowW(kNavigationBarClass, nullptr);
    DWORD shell = 0, process = 0;
    if (bar)
        GetWindowThreadProcessId(bar, &shell);
    GetWindowThreadProcessId(window, &process);
    return process == (bar ? shell : GetCurrentProcessId());
}

// A program's top-level window the shell places: on the desktop, not minimised, not one of the
// system's passing pop-ups (menus, open lists, tool tips, which are topmost) nor the shell's.
bool placedByShell(HWND window)
{
    LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE), extended = GetWindowLongPtrW(window, GWL_EXSTYLE);
    return !IsIconic(window) && !(style & WS_CHILD) && GetAncestor(window, GA_PARENT) == GetDesktopWindow() &&
           !(extended & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST)) && !shellWindow(window);
}

bool isMainWindow(HWND window)
{
    return placedByShell(window) && !GetWindow(window, GW_OWNER);
}

// A window the user can size fills the area below the bar; one of a fixed size is moved
// inside it (and made smaller only where it is larger than the area).
RECT fittedRect(HWND window, const RECT& area)
{
    if (GetWindowLongPtrW(window, GWL_STYLE) & WS_THICKFRAME)
        return area;
    RECT now;
    GetWindowRect(window, &now);
    LONG width = now.right - now.left, height = now.bottom - now.top;
    if (width > area.right - area.left)
        width = area.right - area.left;
    if (height > area.bottom - area.top)
        height = area.bottom - area.top;
    LONG left = now.left < area.left ? area.left : now.left > area.right - width ? area.right - width : now.left;
    LONG top = now.top < area.top ? area.top : now.top > area.bottom - height ? area.bottom - height : now.top;
    return RECT{left, top, left + width, top + height};
}

// An owned window (a dialog) keeps its size and place, unless it would reach over the bar: then
// it comes down to just below it.
RECT belowTheBar(HWND window, const RECT& area)
{
    RECT now;
    GetWindowRect(window, &now);
    if (now.top < area.top)
        OffsetRect(&now, 0, area.top - now.top);
    return now;
}

void moveTo(HWND window, const RECT& place, UINT flags)
{
    SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | flags);
}

}  // namespace

void placeBeforeShowing(HWND window)
{
    if (!placedByShell(window))
        return;
    RECT area = programArea(), now;
    RECT wanted = GetWindow(window, GW_OWNER) ? belowTheBar(window, area) : fittedRect(window, area);
    GetWindowRect(window, &now);
    if (!EqualRect(&now, &wanted))
        moveTo(window, wanted, 0);
}

void fitProgram(HWND window)
{
    if (!IsWindowVisible(window) || !isMainWindow(window))
        return;
    RECT area = programArea(), now, wanted = fittedRect(window, area);
    GetWindowRect(window, &now);
    if (EqualRect(&now, &wanted))
        return;
    Fittings& fitted = fittings[window];
    if (GetTickCount() - fitted.since > kFittingsSpanMs)
        fitted = Fittings{GetTickCount(), 0};
    if (++fitted.count > kMostFittings)
        return;
    // Asynchronous: a program that does not answer cannot hold the bar.
    moveTo(window, wanted, SWP_ASYNCWINDOWPOS);
}

void forgetProgram(HWND window)
{
    fittings.erase(window);
}
