// quillShellHook.dll, the device shell's hook in every program. Wine reports no window coming to
// the front to another process (no EVENT_SYSTEM_FOREGROUND, no shell hook messages), so the
// Today screen sets this as a global hook on returned window messages: in each program's own
// thread it tells the navigation bar when a top-level window comes to the front, is retitled,
// is shown, moved or sized, or goes; and it places each program's window before it first shows,
// so that no program ever shows over the bar.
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

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK shellNoticeProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const CWPRETSTRUCT& sent = *reinterpret_cast<const CWPRETSTRUCT*>(lParam);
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
