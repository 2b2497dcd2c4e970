// Desktop stand-ins for the Pocket PC shell calls, and the translation of the handheld's
// property-sheet flags.
#include "platform/pocket_shell.h"

#include <cwchar>

#include "platform/navigation_bar.h"

#ifndef UNDER_CE

namespace {

// The desktop sheet's own buttons, in their order from left to right (Apply and Help are
// hidden unless asked for).
const int kSheetButtons[] = {IDOK, IDCANCEL, 0x3021 /* Apply */, IDHELP};

RECT childRect(HWND parent, HWND child)
{
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Lays a property sheet out again for its new size, as the handheld's full-screen sheet is:
// the tab control takes the whole client area above the sheet's row of buttons, which moves
// to the bottom right; pages already made are fitted to the tab control's display area.
void fitSheetToClient(HWND sheet, HWND tabs)
{
    RECT client;
    GetClientRect(sheet, &client);
    RECT tabRect = childRect(sheet, tabs);
    const int margin = tabRect.left > 0 ? tabRect.left : 4;

    int right = client.right - margin;
    int buttonsTop = client.bottom;
    for (int i = static_cast<int>(sizeof kSheetButtons / sizeof kSheetButtons[0]) - 1; i >= 0; --i) {
        HWND button = GetDlgItem(sheet, kSheetButtons[i]);
        if (!button || !(GetWindowLongPtrW(button, GWL_STYLE) & WS_VISIBLE))
            continue;
        RECT rect = childRect(sheet, button);
        int width = rect.right - rect.left, height = rect.bottom - rect.top;
        int top = client.bottom - margin - height;
        SetWindowPos(button, nullptr, right - width, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        right -= width + margin;
        if (top < buttonsTop)
            buttonsTop = top;
    }

    // As on the handheld, the pages span the screen's whole width.
    SetWindowPos(tabs, nullptr, 0, 0, client.right, buttonsTop - margin, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT display;
    GetClientRect(tabs, &display);
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    MapWindowPoints(tabs, sheet, reinterpret_cast<POINT*>(&display), 2);
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[16];
        if (GetClassNameW(child, className, 16) && wcscmp(className, L"#32770") == 0)
            SetWindowPos(child, nullptr, display.left, display.top, display.right - display.left,
                         display.bottom - display.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

}  // namespace

BOOL SHInitDialog(SHINITDLGINFO* info)
{
    if (!info || !IsWindow(info->hDlg))
        return FALSE;
    if (!(info->dwMask & SHIDIM_FLAGS))
        return TRUE;
    HWND dialog = info->hDlg;
    // The Done button is the navigation bar's: the bar carries it while the dialog is in front.
    if (info->dwFlags & SHIDIF_DONEBUTTON) {
        SetPropW(dialog, kDoneButtonProperty, reinterpret_cast<HANDLE>(1));
        noticeNavigationBar(kNoticeRetitled, dialog);
    }
    if (!(info->dwFlags & SHIDIF_SIZEDLGFULLSCREEN))
        return TRUE;
    // Full screen is the area below the navigation bar. The dialog's title lives in the bar,
    // not in a caption of its own.
    RECT area = programArea();
    SetWindowLongPtrW(dialog, GWL_STYLE, GetWindowLongPtrW(dialog, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_CAPTION));
    SetWindowPos(dialog, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (HWND tabs = FindWindowExW(dialog, nullptr, WC_TABCONTROLW, nullptr))
        fitSheetToClient(dialog, tabs);
    return TRUE;
}

BOOL SHCreateMenuBar(SHMENUBARINFO* info)
{
    if (!info || !(info->dwFlags & SHCMBF_EMPTYBAR))
        return FALSE;
    info->hwndMB = nullptr;
    return TRUE;
}

namespace {

constexpr UINT_PTR kTapAndHoldSubclass = 1;

LRESULT CALLBACK tapAndHoldProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    switch (message) {
    case WM_CONTEXTMENU: {
        NMRGINFO gesture = {};
        gesture.hdr.hwndFrom = control;
        gesture.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
        gesture.hdr.code = GN_CONTEXTMENU;
        gesture.ptAction = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // From the keyboard the menu opens at the control's corner.
        if (lParam == -1) {
            gesture.ptAction = {0, 0};
            ClientToScreen(control, &gesture.ptAction);
        }
        SendMessageW(GetParent(control), WM_NOTIFY, gesture.hdr.idFrom, reinterpret_cast<LPARAM>(&gesture));
        return 0;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(control, tapAndHoldProc, kTapAndHoldSubclass);
        break;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

#endif

void enableTapAndHold(HWND control)
{
#ifdef UNDER_CE
    (void)control;
#else
    SetWindowSubclass(control, tapAndHoldProc, kTapAndHoldSubclass, 0);
#endif
}

DWORD platformSheetFlags(DWORD handheldFlags)
{
#ifdef UNDER_CE
    return handheldFlags;
#else
    return (handheldFlags & ~PSH_MAXIMIZE) | PSH_NOAPPLYNOW;
#endif
}

bool isApplyWithoutClosing(const PSHNOTIFY* notify)
{
#ifdef UNDER_CE
    (void)notify;
    return false;
#else
    // The desktop sheet sets lParam for OK and leaves it 0 for Apply.
    return notify->lParam == 0;
#endif
}
