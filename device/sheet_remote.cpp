// Finding quillWend's sheet from another program, and choosing and tapping on its pages.
#include "device/sheet_remote.h"

#include <commctrl.h>

#include <cwchar>

namespace {

// Passed by address through EnumWindows: owner goes in, sheet comes out and stays null if no
// window matches.
struct Search {
    HWND owner;
    HWND sheet;
};

BOOL CALLBACK findSheet(HWND window, LPARAM search)
{
    Search* wanted = reinterpret_cast<Search*>(search);
    wchar_t className[16];
    // A message box of the same owner also has the dialog class "#32770", so the tab control among
    // its children is what tells the sheet apart.
    if (GetWindow(window, GW_OWNER) == wanted->owner && IsWindowVisible(window) &&
        GetClassNameW(window, className, 16) && !std::wcscmp(className, L"#32770") &&
        FindWindowExW(window, nullptr, WC_TABCONTROLW, nullptr)) {
        wanted->sheet = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND findQuillWendSheet()
{
    Search search = {FindWindowW(L"quillWENDCls", L"quillWend"), nullptr};
    // With a null owner, findSheet would match unowned windows, for which GetWindow returns null
    // too.
    if (search.owner)
        EnumWindows(findSheet, reinterpret_cast<LPARAM>(&search));
    return search.sheet;
}

bool chooseListEntry(HWND page, int listId, const wchar_t* entry, bool confirmed)
{
    HWND list = GetDlgItem(page, listId);
    // Starting at -1 searches the whole list from its first entry.
    LRESULT index = SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry));
    if (index == CB_ERR)
        return false;
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL sends no notification itself, so the page would not learn of the new choice
    // without this.
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(listId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    if (confirmed)
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(listId, CBN_SELENDOK), reinterpret_cast<LPARAM>(list));
    return true;
}

void tapPicture(HWND page, int id)
{
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}
