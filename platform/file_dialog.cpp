// Fitting the desktop's file-open dialog into the handheld's screen. The dialog is made
// resizable, so that it lays its controls out again when it is sized. A resizable window is
// kept within the screen's size from its making on, and the dialog within the size it was made:
// its window procedure is wrapped as it is made (a thread hook sees it made) to let it be any
// size. Once it is up, a dialog hook gives it the program area, takes away the bar of places
// down its left, gives the rows of the file's name and type their width again and draws in
// whatever still lies beyond its edges.
#include "platform/file_dialog.h"

#ifndef UNDER_CE
#include <commctrl.h>

#include <vector>

#include "platform/navigation_bar.h"

namespace {

constexpr UINT kFitDialog = WM_APP + 40;  // posted to the hook once the dialog is laid out
const wchar_t kOwnProcedure[] = L"quillFileDialogProc";
constexpr int kEdge = 2;  // kept between a control drawn in and the dialog's edge
// The desktop chooser's own controls: its bar of places (Desktop, Documents ...), the folder list
// at its top and that list's label.
constexpr int kPlacesBar = 0x4A0;
constexpr int kLookInList = 0x471;
constexpr int kLookInLabel = 0x443;
constexpr int kFileNameLabel = 0x442;
constexpr int kFileNameField = 0x480;  // an edit field, or with a hook a list with one
constexpr int kFileNameList = 0x47C;
constexpr int kFileTypeLabel = 0x441;
constexpr int kFileTypeList = 0x470;

HHOOK creationHook = nullptr;

bool isClass(HWND window, const wchar_t* name)
{
    wchar_t found[32] = L"";
    return GetClassNameW(window, found, 32) && !lstrcmpiW(found, name);
}

// A resizable window is kept within the screen's size, and the dialog within the size it was
// made: neither holds here.
LRESULT CALLBACK fittedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC own = reinterpret_cast<WNDPROC>(GetPropW(dialog, kOwnProcedure));
    if (!own)
        return DefWindowProcW(dialog, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        RemovePropW(dialog, kOwnProcedure);
        return CallWindowProcW(own, dialog, message, wParam, lParam);
    }
    LRESULT result = CallWindowProcW(own, dialog, message, wParam, lParam);
    if (message == WM_GETMINMAXINFO) {
        MINMAXINFO* sizes = reinterpret_cast<MINMAXINFO*>(lParam);
        sizes->ptMinTrackSize = POINT{1, 1};
        sizes->ptMaxTrackSize = POINT{0x7FFF, 0x7FFF};
    }
    return result;
}

// The first top-level dialog made on this thread while the chooser is asked for is the chooser.
LRESULT CALLBACK onWindowMade(int code, WPARAM wParam, LPARAM lParam)
{
    HWND window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_CREATEWND && !(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) && isClass(window, L"#32770") &&
        !GetPropW(window, kOwnProcedure)) {
        LONG_PTR own = SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(fittedDialogProc));
        SetPropW(window, kOwnProcedure, reinterpret_cast<HANDLE>(own));
        UnhookWindowsHookEx(creationHook);
        creationHook = nullptr;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

RECT childRect(HWND dialog, HWND child)
{
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// A control that reaches beyond the client area's right edge: a narrow one moves in whole, a
// wide one ends at the edge; one that reaches below the bottom moves up.
void drawIn(HWND dialog, HWND child, const RECT& client)
{
    RECT rect = childRect(dialog, child);
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (rect.right > client.right) {
        if (rect.left + kEdge < client.right - width - kEdge || rect.left >= client.right - kEdge)
            OffsetRect(&rect, client.right - kEdge - rect.right, 0);
        else
            rect.right = client.right - kEdge;
    }
    if (rect.bottom > client.bottom && height <= client.bottom)
        OffsetRect(&rect, 0, client.bottom - rect.bottom);
    if (rect.left != childRect(dialog, child).left || rect.top != childRect(dialog, child).top ||
        rect.right - rect.left != width)
        SetWindowPos(child, nullptr, rect.left, rect.top, rect.right - rect.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool overlapsVertically(const RECT& one, const RECT& other)
{
    return one.top < other.bottom && other.top < one.bottom;
}

void place(HWND child, const RECT& rect)
{
    SetWindowPos(child, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The bar of places down the left takes a third of a narrow screen: it goes, and what stood
// right of it reaches over to the left, the buttons staying where they are.
void dropPlacesBar(HWND dialog)
{
    HWND places = GetDlgItem(dialog, kPlacesBar);
    if (!places || !IsWindowVisible(places))
        return;
    RECT bar = childRect(dialog, places);
    std::vector<HWND> beside;
    LONG from = 0x7FFF;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect = childRect(dialog, child);
        if (child != places && rect.left >= bar.right && overlapsVertically(rect, bar)) {
            beside.push_back(child);
            from = rect.left < from ? rect.left : from;
        }
    }
    ShowWindow(places, SW_HIDE);
    LONG shift = from - bar.left;
    for (HWND child : beside) {
        // The buttons stay at the right edge, where the dialog put them.
        if (isClass(child, L"Button"))
            continue;
        RECT rect = childRect(dialog, child);
        rect.left -= shift;
        place(child, rect);
    }
}

// The left margin the dialog keeps: where its leftmost control shown begins.
LONG leftMargin(HWND dialog)
{
    LONG margin = 0x7FFF;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect = childRect(dialog, child);
        if (IsWindowVisible(child) && !IsRectEmpty(&rect) && rect.left < margin)
            margin = rect.left;
    }
    return margin == 0x7FFF ? kEdge : margin;
}

// The tool bar, drawn in at the right edge, covers the folder list beside "Look in:": the list
// takes the label's place, from the margin to the tool bar.
void makeRoomForToolBar(HWND dialog, LONG margin)
{
    HWND label = GetDlgItem(dialog, kLookInLabel);
    HWND list = GetDlgItem(dialog, kLookInList);
    if (!label || !list || !IsWindowVisible(label))
        return;
    RECT rect = childRect(dialog, list);
    ShowWindow(label, SW_HIDE);
    OffsetRect(&rect, margin - rect.left, 0);
    place(list, rect);
}

// The width the text of a label needs.
LONG textWidth(HWND label)
{
    wchar_t text[64] = L"";
    int length = GetWindowTextW(label, text, 64);
    HDC dc = GetDC(label);
    if (!dc)
        return 0;
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32W(dc, text, length, &size);
    SelectObject(dc, previous);
    ReleaseDC(label, dc);
    return size.cx;
}

// The rows of the file's name and of its type: the label as wide as its text, the field from it
// to the button the row ends with (the dialog, made narrower than its fields, leaves them none).
void layOutRow(HWND dialog, int labelId, const int* fieldIds, int fieldCount, LONG margin)
{
    HWND label = GetDlgItem(dialog, labelId);
    HWND field = nullptr;
    for (int i = 0; i < fieldCount && !field; ++i)
        if (HWND found = GetDlgItem(dialog, fieldIds[i]); found && IsWindowVisible(found))
            field = found;
    if (!label || !field)
        return;
    RECT labelRect = childRect(dialog, label), fieldRect = childRect(dialog, field);
    OffsetRect(&labelRect, margin - labelRect.left, 0);
    labelRect.right = labelRect.left + textWidth(label) + kEdge;
    place(label, labelRect);
    fieldRect.left = labelRect.right + kEdge;
    for (HWND other = GetWindow(dialog, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
        RECT button = childRect(dialog, other);
        if (IsWindowVisible(other) && isClass(other, L"Button") && overlapsVertically(button, fieldRect) &&
            button.left > fieldRect.left)
            fieldRect.right = button.left - kEdge;
    }
    if (fieldRect.right > fieldRect.left)
        place(field, fieldRect);
}

// A field or list that runs under a button or the tool bar right of it in its row ends before it.
void endBeforeButtons(HWND dialog)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child) || isClass(child, L"Button") || isClass(child, TOOLBARCLASSNAMEW))
            continue;
        RECT rect = childRect(dialog, child);
        for (HWND other = GetWindow(dialog, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
            if (!IsWindowVisible(other) || !(isClass(other, L"Button") || isClass(other, TOOLBARCLASSNAMEW)))
                continue;
            RECT right = childRect(dialog, other);
            if (overlapsVertically(rect, right) && right.left > rect.left && rect.right > right.left - kEdge)
                rect.right = right.left - kEdge;
        }
        if (rect.right != childRect(dialog, child).right && rect.right > rect.left)
            place(child, rect);
    }
}

void fit(HWND dialog)
{
    RECT area = programArea();
    SetWindowPos(dialog, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    GetClientRect(dialog, &client);
    dropPlacesBar(dialog);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The size grip: on the handheld's screen the dialog has the size it has.
        if (isClass(child, L"ScrollBar"))
            ShowWindow(child, SW_HIDE);
        else if (IsWindowVisible(child))
            drawIn(dialog, child, client);
    }
    LONG margin = leftMargin(dialog);
    makeRoomForToolBar(dialog, margin);
    const int nameFields[] = {kFileNameField, kFileNameList};
    layOutRow(dialog, kFileNameLabel, nameFields, 2, margin);
    layOutRow(dialog, kFileTypeLabel, &kFileTypeList, 1, margin);
    endBeforeButtons(dialog);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

UINT_PTR CALLBACK fitHook(HWND hook, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(CDN_INITDONE))
        PostMessageW(hook, kFitDialog, 0, 0);
    else if (message == kFitDialog)
        fit(GetParent(hook));
    return 0;
}

}  // namespace

BOOL deviceGetOpenFileName(OPENFILENAMEW* dialog)
{
    OPENFILENAMEW fitted = *dialog;
    fitted.Flags |= OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING;
    fitted.lpfnHook = fitHook;
    creationHook = SetWindowsHookExW(WH_CBT, onWindowMade, nullptr, GetCurrentThreadId());
    BOOL chosen = GetOpenFileNameW(&fitted);
    if (creationHook)
        UnhookWindowsHookEx(creationHook);
    creationHook = nullptr;
    dialog->nFilterIndex = fitted.nFilterIndex;
    dialog->nFileOffset = fitted.nFileOffset;
    dialog->nFileExtension = fitted.nFileExtension;
    return chosen;
}

#else

BOOL deviceGetOpenFileName(OPENFILENAMEW* dialog)
{
    return GetOpenFileNameW(dialog);
}

#endif
