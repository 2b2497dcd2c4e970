// quillShellHook.dll, the device shell's hook in every program. Wine reports no window coming to
// the front to another process (no EVENT_SYSTEM_FOREGROUND, no shell hook messages), so the
// Today screen sets this as a global hook on returned window messages: in each program's own
// thread it tells the navigation bar when a top-level window comes to the front, is retitled,
// is shown, moved or sized, or goes; and it places each program's window before it first shows,
// so that no program ever shows over the bar; and it gives the window in front the keyboard
// when the device's keyboard driver asks.
#include <windows.h>

#include "device/demo_app/program_placement.h"
#include "platform/navigation_bar.h"

namespace {

WPARAM noticeFor(const CWPRETSTRUCT& sent)
{
    switch (sent.message) {
    case WM_ACTIVATE:
        return LOWORD(sent.wParam) != WA_INACTIVE ? WPARAM{kNoticeFront} : 0;
    case WM_SETTEXT:
        return kNoticeRetitled;
    case WM_WINDOWPOSCHANGED: {
        // A frame changed is also how a multiple-document frame shows its new title.
        const WINDOWPOS* place = reinterpret_cast<const WINDOWPOS*>(sent.lParam);
        bool changed = !(place->flags & SWP_NOMOVE) || !(place->flags & SWP_NOSIZE) ||
                       (place->flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED));
        return changed ? WPARAM{kNoticePlaced} : 0;
    }
    case WM_DESTROY:
        return kNoticeGone;
    }
    return 0;
}

// Wine asks the display for the keys with the time of the thread's latest message, and the
// display refuses a request older than the last one it granted: a program that took no message
// for a while, brought to the front, would not get them. A message taken now makes the time
// current.
void makeMessageTimeCurrent(HWND window, UINT ownMessage)
{
    MSG now;
    if (PostMessageW(window, ownMessage, 1, 0))
        PeekMessageW(&now, window, ownMessage, ownMessage, PM_REMOVE);
}

// The window in front takes the keyboard: the focus it has (or the window itself) is set
// anew, which makes Wine hand it the display's keys. Not while a menu, or moving or sizing,
// holds the thread's keys.
void takeKeyboard(HWND window, UINT ownMessage)
{
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    if (GetForegroundWindow() != window || !GetGUIThreadInfo(GetCurrentThreadId(), &thread) ||
        (thread.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE | GUI_INMOVESIZE)))
        return;
    HWND focus = GetFocus();
    if (!focus || GetAncestor(focus, GA_ROOT) != window)
        focus = window;
    makeMessageTimeCurrent(window, ownMessage);
    SetFocus(nullptr);
    SetFocus(focus);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK shellNoticeProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const CWPRETSTRUCT& sent = *reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        static const UINT keyboardMessage = RegisterWindowMessageW(kShellKeyboardMessage);
        if (sent.message == keyboardMessage && keyboardMessage)
            takeKeyboard(sent.hwnd, keyboardMessage);
        // A top-level window being activated asks for the keys next (its focus is set after
        // this): with the time current, the display grants them.
        if (sent.message == WM_NCACTIVATE && sent.wParam && keyboardMessage &&
            GetAncestor(sent.hwnd, GA_PARENT) == GetDesktopWindow())
            makeMessageTimeCurrent(sent.hwnd, keyboardMessage);
        // ShowWindow tells the window before it shows it: it is still hidden, and is placed now.
        if (sent.message == WM_SHOWWINDOW && sent.wParam && sent.lParam == 0)
            placeBeforeShowing(sent.hwnd);
        WPARAM what = noticeFor(sent);
        if (what && !(GetWindowLongPtrW(sent.hwnd, GWL_STYLE) & WS_CHILD) &&
            GetAncestor(sent.hwnd, GA_PARENT) == GetDesktopWindow())
            noticeNavigationBar(static_cast<ShellNotice>(what), sent.hwnd);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
