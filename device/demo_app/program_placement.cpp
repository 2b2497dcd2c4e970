// Where the shell puts each program's main window: as on a handheld, in the area between the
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

bool ownWindow(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

// A program's main window: shown, on the desktop, owned by none, and not one of the system's
// own (menus, tool tips) nor the shell's.
bool isMainWindow(HWND window)
{
    LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE), extended = GetWindowLongPtrW(window, GWL_EXSTYLE);
    return IsWindowVisible(window) && !IsIconic(window) && !(style & WS_CHILD) && !GetWindow(window, GW_OWNER) &&
           GetAncestor(window, GA_PARENT) == GetDesktopWindow() && !(extended & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST)) &&
           !ownWindow(window);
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

}  // namespace

void fitProgram(HWND window)
{
    if (!isMainWindow(window))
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
    SetWindowPos(window, nullptr, wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
}

void forgetProgram(HWND window)
{
    fittings.erase(window);
}
