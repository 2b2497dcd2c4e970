// The sheet's window procedure is wrapped to see its activation: the dialog handling beneath
// gives the focus back to whatever had it, the tab strip included, or to the sheet's own first
// tab stop; the page's control is put right after it.
#include "ui/sheet_focus.h"

#include <commctrl.h>

namespace {

struct SheetFocusState {
    HWND sheet;
    WNDPROC sheetProc;  // the sheet's own procedure, beneath ours
    HWND lastFocus;     // the focus when the sheet last left the front
};
SheetFocusState sheetFocus = {nullptr, nullptr, nullptr};

bool takesFocusOn(HWND page, HWND control)
{
    return control && IsChild(page, control) && IsWindowVisible(control) && IsWindowEnabled(control);
}

// The control of the page shown that had the focus, or the page's first tab stop; null
// without a page.
HWND focusTarget()
{
    HWND page = reinterpret_cast<HWND>(SendMessageW(sheetFocus.sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    if (!page)
        return nullptr;
    HWND focus = GetFocus();
    if (takesFocusOn(page, focus))
        return focus;
    if (takesFocusOn(page, sheetFocus.lastFocus))
        return sheetFocus.lastFocus;
    return GetNextDlgTabItem(page, nullptr, FALSE);
}

void placeFocus()
{
    HWND target = focusTarget();
    if (target && target != GetFocus())
        SetFocus(target);
}

// A page shown by its number (not by a tap on its tab, which takes the focus) leaves the
// focus on the page now hidden, whose controls would go on taking the keys unseen.
void leaveNoFocusHidden(HWND sheet)
{
    HWND focus = GetFocus();
    HWND shown = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    if (focus && shown && !IsChild(shown, focus) && IsChild(sheet, focus) && !IsWindowVisible(focus))
        placeFocus();
}

LRESULT CALLBACK sheetFocusProc(HWND sheet, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool activated = message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam);
    if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE)
        sheetFocus.lastFocus = GetFocus();
    WNDPROC beneath = sheetFocus.sheetProc;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(sheet, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(beneath));
        sheetFocus = SheetFocusState{nullptr, nullptr, nullptr};
    }
    LRESULT result = CallWindowProcW(beneath, sheet, message, wParam, lParam);
    if (activated && sheet == sheetFocus.sheet)
        placeFocus();
    else if (message == PSM_SETCURSEL && sheet == sheetFocus.sheet)
        leaveNoFocusHidden(sheet);
    return result;
}

}  // namespace

void followSheetFocus(HWND sheet)
{
    if (sheetFocus.sheet)
        return;
    sheetFocus.sheet = sheet;
    sheetFocus.lastFocus = nullptr;
    sheetFocus.sheetProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(sheet, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sheetFocusProc)));
}

void focusShownPage()
{
    if (sheetFocus.sheet && IsWindowVisible(sheetFocus.sheet))
        placeFocus();
}
