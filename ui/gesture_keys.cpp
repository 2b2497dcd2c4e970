// Typing into the gesture lists and Escape in an open one. The lists keep their own window
// procedure; an added one sees Escape reach the list while it is open.
#include "ui/gesture_keys.h"

#include "profiles/action_catalogue.h"
#include "res/resource.h"
#include "ui/button_slots.h"
#include "ui/buttons_page_state.h"

namespace {

WNDPROC listProcedures[kGestureCount];

int gestureOf(HWND list)
{
    return GetDlgCtrlID(list) - IDC_COMBO_PRESS;
}

// The edit field hands Escape to its list as a key-down, which closes the open list.
LRESULT CALLBACK gestureListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    int gesture = gestureOf(list);
    if (gesture < 0 || gesture >= kGestureCount || !listProcedures[gesture])
        return DefWindowProcW(list, message, wParam, lParam);
    WNDPROC own = listProcedures[gesture];
    bool escaping = message == WM_KEYDOWN && wParam == VK_ESCAPE && SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        listProcedures[gesture] = nullptr;
    }
    LRESULT result = CallWindowProcW(own, list, message, wParam, lParam);
    if (escaping)
        discardGestureChoice(GetParent(list), gesture);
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
    }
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
