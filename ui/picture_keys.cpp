// A picture control's own procedure is wrapped: the wrapper answers the dialog handling's
// question about the keys it wants, draws the focus rectangle over the picture and turns Space
// and Enter into the tap the picture reports.
#include "ui/picture_keys.h"

namespace {

const wchar_t kOwnProcedure[] = L"quillPictureProc";
const wchar_t kOfGroup[] = L"quillPictureGroup";

bool ofGroup(HWND picture)
{
    return GetPropW(picture, kOfGroup) != nullptr;
}

bool isArrow(WPARAM key)
{
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

bool isTapKey(WPARAM key)
{
    return key == VK_SPACE || key == VK_RETURN;
}

// The dialog handling asks with the key's message: a tap picture wants Enter (which would
// otherwise be the sheet's), every picture the arrows (which would otherwise move the focus to
// any control beside it, a label among them).
LRESULT dialogCode(HWND picture, const MSG* message)
{
    LRESULT code = DLGC_WANTARROWS;
    if (!ofGroup(picture) && message && message->message == WM_KEYDOWN && isTapKey(message->wParam))
        code |= DLGC_WANTMESSAGE;
    return code;
}

void drawFocus(HWND picture)
{
    if (GetFocus() != picture)
        return;
    HDC dc = GetDC(picture);
    if (!dc)
        return;
    RECT area;
    GetClientRect(picture, &area);
    DrawFocusRect(dc, &area);
    ReleaseDC(picture, dc);
}

void onKeyDown(HWND picture, WPARAM key, LPARAM flags)
{
    // A key held down repeats; a tap is its first press only.
    bool repeated = (flags & (1 << 30)) != 0;
    HWND page = GetParent(picture);
    if (ofGroup(picture)) {
        if (isArrow(key))
            SendMessageW(page, kPictureArrow, key, reinterpret_cast<LPARAM>(picture));
    } else if (isTapKey(key) && !repeated) {
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(picture), STN_CLICKED), reinterpret_cast<LPARAM>(picture));
    }
}

LRESULT CALLBACK pictureProc(HWND picture, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC own = reinterpret_cast<WNDPROC>(GetPropW(picture, kOwnProcedure));
    if (!own)
        return DefWindowProcW(picture, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE:
        return dialogCode(picture, reinterpret_cast<const MSG*>(lParam));
    case WM_KEYDOWN:
        onKeyDown(picture, wParam, lParam);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(picture, nullptr, TRUE);
        break;
    case WM_PAINT: {
        LRESULT result = CallWindowProcW(own, picture, message, wParam, lParam);
        drawFocus(picture);
        return result;
    }
    case WM_NCDESTROY:
        SetWindowLongPtrW(picture, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        RemovePropW(picture, kOwnProcedure);
        RemovePropW(picture, kOfGroup);
        break;
    }
    return CallWindowProcW(own, picture, message, wParam, lParam);
}

}  // namespace

void reachPictureByKeys(HWND picture, bool group)
{
    if (!picture || GetPropW(picture, kOwnProcedure))
        return;
    if (group)
        SetPropW(picture, kOfGroup, reinterpret_cast<HANDLE>(1));
    LONG_PTR own = SetWindowLongPtrW(picture, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pictureProc));
    SetPropW(picture, kOwnProcedure, reinterpret_cast<HANDLE>(own));
}

void moveGroupTabStop(HWND page, const int* group, int count, int id)
{
    HWND focus = GetFocus();
    bool groupFocused = false;
    for (int i = 0; i < count; ++i) {
        HWND control = GetDlgItem(page, group[i]);
        if (!control)
            continue;
        groupFocused = groupFocused || control == focus;
        LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
        LONG_PTR wanted = group[i] == id ? style | WS_TABSTOP : style & ~static_cast<LONG_PTR>(WS_TABSTOP);
        if (wanted != style)
            SetWindowLongPtrW(control, GWL_STYLE, wanted);
    }
    HWND chosen = GetDlgItem(page, id);
    if (groupFocused && chosen && chosen != focus)
        SetFocus(chosen);
}

int nextInRow(const int* row, int count, int current, WPARAM key, bool (*skip)(int choice))
{
    int at = 0;
    while (at < count && row[at] != current)
        ++at;
    int step = key == VK_RIGHT || key == VK_DOWN ? 1 : -1;
    for (int moved = 1; moved < count; ++moved) {
        int choice = row[((at + step * moved) % count + count) % count];
        if (!skip || !skip(choice))
            return choice;
    }
    return -1;
}
