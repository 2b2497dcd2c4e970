// Typing into the gesture lists, Escape in an open one, the entry an opened list starts on and
// the part of a long text its field shows. The lists and their fields keep their own window
// procedures; an added one sees the keys and the list's opening go by.
#include "ui/gesture_keys.h"

#include <cwchar>
#include <string>

#include "base/paths.h"
#include "profiles/action_catalogue.h"
#include "res/resource.h"
#include "ui/button_slots.h"
#include "ui/buttons_page_state.h"

namespace {

WNDPROC listProcedures[kGestureCount];
WNDPROC fieldProcedures[kGestureCount];

int gestureOf(HWND list)
{
    return GetDlgCtrlID(list) - IDC_COMBO_PRESS;
}

// A list's edit field: its child of the edit class; null without one.
HWND fieldOf(HWND list)
{
    for (HWND child = GetWindow(list, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16] = L"";
        if (GetClassNameW(child, name, 16) && !_wcsicmp(name, L"Edit"))
            return child;
    }
    return nullptr;
}

// A field showing an action with its argument ("{Macro} Greeting") begins no entry, and the
// list would open on none, or wherever the pointer lies: it opens on that action's entry, the
// field keeping its text.
void startOnShownEntry(HWND list)
{
    if (SendMessageW(list, CB_GETCURSEL, 0, 0) != CB_ERR)
        return;
    int length = GetWindowTextLengthW(list);
    if (length <= 0 || length >= static_cast<int>(kPathCapacity))
        return;
    std::wstring shown(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(list, &shown[0], length + 1);
    shown.resize(static_cast<std::size_t>(length));
    LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    LRESULT best = CB_ERR;
    std::size_t bestLength = 0;
    std::wstring entry;
    for (LRESULT i = 1; i < count; ++i) {
        LRESULT entryLength = SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        if (entryLength <= 0 || entryLength >= length)
            continue;
        entry.assign(static_cast<std::size_t>(entryLength) + 1, L'\0');
        SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&entry[0]));
        entry.resize(static_cast<std::size_t>(entryLength));
        bool begins = shown.compare(0, entry.size(), entry) == 0 && shown[entry.size()] == L' ';
        if (begins && entry.size() > bestLength) {
            best = i;
            bestLength = entry.size();
        }
    }
    if (best == CB_ERR)
        return;
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(best), 0);
    SetWindowTextW(list, shown.c_str());
}

// The list selects its whole field whenever it sets it (a choice, the focus coming in), which
// scrolls a long text to its end: the field shows its start instead, still all selected. Keys
// typed into the field move its caret themselves, and the field follows them as it always did.
LRESULT CALLBACK gestureFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    int gesture = gestureOf(GetParent(field));
    if (gesture < 0 || gesture >= kGestureCount || !fieldProcedures[gesture])
        return DefWindowProcW(field, message, wParam, lParam);
    WNDPROC own = fieldProcedures[gesture];
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        fieldProcedures[gesture] = nullptr;
    }
    if (message == EM_SETSEL && wParam == 0) {
        // The whole text (an end of -1, or one past the text): selected from the end back to the
        // start, so that the caret, and the view, are at the start.
        LPARAM length = GetWindowTextLengthW(field);
        if (length > 0 && (static_cast<int>(lParam) == -1 || lParam >= length))
            return CallWindowProcW(own, field, EM_SETSEL, static_cast<WPARAM>(length), 0);
    }
    return CallWindowProcW(own, field, message, wParam, lParam);
}

// The edit field hands Escape to its list as a key-down, which closes the open list.
LRESULT CALLBACK gestureListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    int gesture = gestureOf(list);
    if (gesture < 0 || gesture >= kGestureCount || !listProcedures[gesture])
        return DefWindowProcW(list, message, wParam, lParam);
    WNDPROC own = listProcedures[gesture];
    // Asked of the list's own procedure: asked through this one, each question would ask again.
    bool wasDropped = CallWindowProcW(own, list, CB_GETDROPPEDSTATE, 0, 0) != 0;
    bool escaping = message == WM_KEYDOWN && wParam == VK_ESCAPE && wasDropped;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        listProcedures[gesture] = nullptr;
        return CallWindowProcW(own, list, message, wParam, lParam);
    }
    LRESULT result = CallWindowProcW(own, list, message, wParam, lParam);
    if (escaping)
        discardGestureChoice(GetParent(list), gesture);
    else if (!wasDropped && CallWindowProcW(own, list, CB_GETDROPPEDSTATE, 0, 0))
        startOnShownEntry(list);
    return result;
}

}  // namespace

void watchGestureKeys(HWND page)
{
    for (int gesture = 0; gesture < kGestureCount; ++gesture) {
        HWND list = GetDlgItem(page, IDC_COMBO_PRESS + gesture);
        if (!list || GetWindowLongPtrW(list, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(gestureListProc))
            continue;
        // The field scrolls as one types (its template says so) and takes what a slot holds,
        // no more: a text longer than that would be stored cut, naming something else.
        SendMessageW(list, CB_LIMITTEXT, kSlotTextLimit, 0);
        listProcedures[gesture] = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gestureListProc)));
        if (HWND field = fieldOf(list))
            fieldProcedures[gesture] = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gestureFieldProc)));
    }
}

void showFieldStart(HWND list)
{
    if (HWND field = fieldOf(list))
        SendMessageW(field, EM_SETSEL, 0, 0);
}

void onGestureTyped(HWND page, int gesture)
{
    // Only the list with the keyboard focus is typed into; the page's own filling of the
    // lists (emptying them among it) reaches them without it.
    HWND list = GetDlgItem(page, IDC_COMBO_PRESS + gesture);
    HWND focus = GetFocus();
    if (focus && (focus == list || IsChild(list, focus)))
        markGestureChanged(page, gesture);
}
