// The picker: its two lists, the tap-and-hold menu for renaming and deleting a macro, the
// Record button, and closing it, which stops a recording still running.
#include "ui/picker.h"

#include <commctrl.h>

#include <cwchar>

#include "base/paths.h"
#include "base/settings.h"
#include "i18n/text_catalogue.h"
#include "platform/file_calls.h"
#include "platform/message_box.h"
#include "platform/pocket_shell.h"
#include "profiles/macro_names.h"
#include "profiles/shortcut_list.h"
#include "profiles/text_convert.h"
#include "recording/recording.h"
#include "res/resource.h"
#include "ui/app_state.h"
#include "ui/buttons_page_state.h"

// Runs a modal dialog that lists macros or shortcuts and hands the chosen name back through the
// shared pickerState. runPicker stores the mode first, because the dialog reads it during
// initialization to choose the list and the controls. A tap records an index, not a name; the name
// is read from the list when OK is pressed, so the index must still fit the list by then. Macro
// entries stand for files: renaming and deleting act on the file first, and the list follows. When
// a recording ends, a message makes the dialog read the macro folder again.
PickerState pickerState = {Macro, L"", -1, nullptr};

namespace {

constexpr int kColumnWidth = 234;
// The identifiers start at 1 because TrackPopupMenuEx returns 0 when the menu is dismissed without
// a choice.
constexpr UINT kMenuRename = 1;
constexpr UINT kMenuDelete = 2;
constexpr UINT kMenuClose = 3;

// Set only while the tap-and-hold menu's Rename starts the in-place editor: a plain tap on the
// selected name (the list view's own way into editing) must not rename, as the help says.
bool renameAsked = false;

HWND namesList(HWND picker)
{
    return GetDlgItem(picker, IDC_LIST_NAMES);
}

// The item the list shows selected, however it got there (a tap, the pad's keys, a held
// item); -1 for none.
int shownSelection(HWND list)
{
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Adds the single column that the entries are shown in. The first filling passes refresh as false,
// as the list has neither items nor column yet; a later one must pass true, or the old entries
// would stay and a second column would be added.
void startList(HWND list, bool refresh, const wchar_t* heading)
{
    if (refresh) {
        SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
        SendMessageW(list, LVM_DELETECOLUMN, 0, 0);
    }
    LVCOLUMNW column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = LVCFMT_LEFT;
    column.cx = kColumnWidth;
    column.pszText = const_cast<wchar_t*>(heading);
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
}

// The item count serves as the insertion index, which puts the new entry after the existing ones:
// with three items it goes to index 3.
void appendItem(HWND list, const wchar_t* text)
{
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = const_cast<wchar_t*>(text);
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// The text is emptied first, so a failed read leaves an empty string and not an uninitialized
// buffer.
void itemText(HWND list, int index, wchar_t* text, int capacity)
{
    text[0] = L'\0';
    LVITEMW item = {};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = capacity;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void setItemText(HWND list, int index, const wchar_t* text)
{
    LVITEMW item = {};
    item.iSubItem = 0;
    item.pszText = const_cast<wchar_t*>(text);
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

bool macroPath(wchar_t* path, const wchar_t* name)
{
    return profileFolderPath(path, name, L".mac");
}

// Called by scanShortcutList for a name it found; the untyped first argument is the list view that
// fillShortcutList passed along.
void addShortcutName(void* list, const char* name, std::size_t length)
{
    wchar_t wide[kPathCapacity];
    toWide(name, static_cast<int>(length), wide, kPathCapacity);
    appendItem(static_cast<HWND>(list), wide);
}

BOOL onInitDialog(HWND picker)
{
    SHINITDLGINFO dialogInfo = {};
    dialogInfo.dwMask = SHIDIM_FLAGS;
    dialogInfo.hDlg = picker;
    dialogInfo.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
    SHInitDialog(&dialogInfo);
    pickerState.window = picker;
    pickerState.result[0] = L'\0';
    // A selection from an earlier opening would name some other item, or none.
    pickerState.selection = -1;

    HWND list = namesList(picker);
    enableTapAndHold(list);
    bool macros = pickerState.mode == Macro;
    ShowWindow(GetDlgItem(picker, IDC_BUTTON_RECORD), macros ? SW_SHOW : SW_HIDE);
    if (macros) {
        fillMacroList(list, false);
    } else {
        // Shortcut names are not files: there is nothing to rename.
        SetWindowLongPtrW(list, GWL_STYLE, GetWindowLongPtrW(list, GWL_STYLE) & ~static_cast<LONG_PTR>(LVS_EDITLABELS));
        fillShortcutList(list, false);
    }
    return TRUE;
}

void onTapAndHold(HWND picker, const NMRGINFO* gesture)
{
    if (pickerState.mode != Macro)
        return;
    HWND list = namesList(picker);
    LVHITTESTINFO hit = {};
    hit.pt = gesture->ptAction;
    ScreenToClient(list, &hit.pt);
    int held = static_cast<int>(SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (held < 0 || hit.iItem < 0)
        return;
    held = hit.iItem;
    LVITEMW selected = {};
    selected.stateMask = LVIS_SELECTED;
    selected.state = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(held), reinterpret_cast<LPARAM>(&selected));

    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    AppendMenuW(menu, MF_STRING, kMenuRename, getText(23, nullptr, L"Rename macro"));
    AppendMenuW(menu, MF_STRING, kMenuDelete, getText(24, nullptr, L"Delete macro"));
    AppendMenuW(menu, MF_STRING, kMenuClose, getText(22, nullptr, L"Close Menu"));
    UINT command = static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD, gesture->ptAction.x, gesture->ptAction.y,
                                                      picker, nullptr));
    DestroyMenu(menu);

    if (command == kMenuRename) {
        SetFocus(list);
        pickerState.selection = held;
        renameAsked = true;
        SendMessageW(list, LVM_EDITLABELW, static_cast<WPARAM>(held), 0);
        renameAsked = false;
    } else if (command == kMenuDelete) {
        wchar_t name[kPathCapacity];
        wchar_t path[kPathCapacity];
        itemText(list, held, name, kPathCapacity);
        if (macroPath(path, name))
            DeleteFileW(path);
        // The indexes after the deleted item move: a remembered one would name another.
        pickerState.selection = -1;
        fillMacroList(list, true);
    }
}

// In-place editing ended. A plain new name renames the macro file; anything else, or a
// failed move, leaves the old name shown, so the list never shows a name its file lacks.
BOOL onEndLabelEdit(HWND picker, const NMLVDISPINFOW* edit)
{
    // The text is null when the user cancelled the editing.
    if (pickerState.mode != Macro || !edit->item.pszText || !edit->item.pszText[0])
        return FALSE;
    HWND list = namesList(picker);
    wchar_t newName[kPathCapacity];
    wcsncpy(newName, edit->item.pszText, kPathCapacity - 1);
    // wcsncpy adds no terminator when the name fills the whole count.
    newName[kPathCapacity - 1] = L'\0';
    wchar_t oldName[kPathCapacity];
    // The list still holds the old name while this notification is handled, which is the only
    // source for the file's present path.
    itemText(list, edit->item.iItem, oldName, kPathCapacity);
    wchar_t oldPath[kPathCapacity];
    wchar_t newPath[kPathCapacity];
    // The order matters: acceptMacroName may change newName, and the new path has to be built from
    // the accepted form. MoveFileW fails when the target exists, so renaming onto another macro's
    // name leaves both files as they were.
    if (!acceptMacroName(newName) || !macroPath(oldPath, oldName) || !macroPath(newPath, newName) ||
        !MoveFileW(oldPath, newPath))
        return FALSE;
    setItemText(list, edit->item.iItem, newName);
    return FALSE;  // the text is set already; the list must not set the untrimmed one
}

void onOk(HWND picker, HWND sender);

BOOL onNotify(HWND picker, const NMHDR* header)
{
    if (header->idFrom != IDC_LIST_NAMES)
        return FALSE;
    switch (header->code) {
    case LVN_ITEMCHANGED: {
        const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(header);
        if ((change->uChanged & LVIF_STATE) && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED))
            pickerState.selection = shownSelection(header->hwndFrom);
        return TRUE;
    }
    case NM_RETURN:
        // The pad's centre in the list, where the list itself takes Enter: the same as OK.
        onOk(picker, GetDlgItem(picker, IDOK));
        return TRUE;
    case GN_CONTEXTMENU:
        onTapAndHold(picker, reinterpret_cast<const NMRGINFO*>(header));
        return TRUE;
    case LVN_BEGINLABELEDITW:
        SetWindowLongPtrW(picker, DWLP_MSGRESULT, pickerState.mode == Macro && renameAsked ? FALSE : TRUE);
        return TRUE;
    case LVN_ENDLABELEDITW:
        SetWindowLongPtrW(picker, DWLP_MSGRESULT, onEndLabelEdit(picker, reinterpret_cast<const NMLVDISPINFOW*>(header)));
        return TRUE;
    }
    return FALSE;
}

// OK and Cancel both end here. A running recording is stopped only if the user agrees, and
// only if it is still running once the question is answered (the signal may end it meanwhile).
void closePicker(HWND picker, int result)
{
    if (recordingState == Recording) {
        const wchar_t* question = getText(35, nullptr, L"Recording still active! Are you sure you want to stop?");
        // Any answer but Yes leaves the picker open and the recording untouched, even when OK had
        // already stored a result.
        if (deviceMessageBox(picker, question, L"quillWend", MB_YESNO) != IDYES)
            return;
    }
    // Reached without a question in every state other than Recording.
    abandonRecording();
    HWND list = namesList(picker);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    SendMessageW(list, LVM_DELETECOLUMN, 0, 0);
    EndDialog(picker, result);
    if (buttonsPageState.window)
        SetFocus(buttonsPageState.window);
}

// OK from its own button, or Enter (the dialog hands it to OK). The pick is the item the list
// shows selected, whether a tap or the pad's keys selected it; with none shown OK does nothing.
void onOk(HWND picker, HWND sender)
{
    HWND list = namesList(picker);
    int picked = shownSelection(list);
    if (sender != GetDlgItem(picker, IDOK) || picked < 0)
        return;
    pickerState.selection = picked;
    wchar_t name[kPathCapacity];
    itemText(list, picked, name, kPathCapacity);
    // A name cut to fit the result would name a macro or shortcut that does not exist: such
    // a choice is refused as a cancelled one is, and the slot keeps what it holds.
    bool fits = pickerState.mode == Macro ? makeMacroResult(name, static_cast<std::size_t>(kPickerResultCapacity))
                                          : std::wcslen(name) < static_cast<std::size_t>(kPickerResultCapacity);
    if (!fits) {
        closePicker(picker, IDCANCEL);
        return;
    }
    std::wcscpy(pickerState.result, name);
    closePicker(picker, IDOK);
}

}  // namespace

void fillMacroList(HWND list, bool refresh)
{
    startList(list, refresh, L"Macro");
    wchar_t pattern[kPathCapacity];
    if (!profileFolderPath(pattern, L"*"))
        return;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!hasMacExtension(found.cFileName))
            continue;
        found.cFileName[std::wcslen(found.cFileName) - 4] = L'\0';
        appendItem(list, found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void fillShortcutList(HWND list, bool refresh)
{
    startList(list, refresh, L"Shortcuts");
    wchar_t path[kPathCapacity];
    if (!profileFolderPath(path, L"qwShortcuts.txt"))
        return;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER size = {};
    HANDLE mapping = nullptr;
    const void* view = nullptr;
    if (getFileSize(file, &size) && size.QuadPart > 0 &&
        (mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr)) &&
        (view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)))
        scanShortcutList(static_cast<const char*>(view), static_cast<std::size_t>(size.QuadPart), addShortcutName, list);
    if (view)
        UnmapViewOfFile(view);
    if (mapping)
        CloseHandle(mapping);
    CloseHandle(file);
}

bool runPicker(PickerMode mode)
{
    pickerState.mode = mode;
    // The keyboard goes back where it was when the picker closes (the list whose diskette
    // opened it), not to the page's first tab stop.
    HWND hadFocus = GetFocus();
    INT_PTR result = DialogBoxParamW(appState.instance, MAKEINTRESOURCEW(IDD_PICKER), appState.mainWindow,
                                     pickerDlgProc, 0);
    pickerState.window = nullptr;
    if (hadFocus && IsWindow(hadFocus) && IsWindowVisible(hadFocus) && IsWindowEnabled(hadFocus))
        SetFocus(hadFocus);
    return result == IDOK;
}

INT_PTR CALLBACK pickerDlgProc(HWND picker, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return onInitDialog(picker);
    case WM_NOTIFY:
        return onNotify(picker, reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            onOk(picker, reinterpret_cast<HWND>(lParam));
            return TRUE;
        case IDCANCEL:
            closePicker(picker, IDCANCEL);
            return TRUE;
        case IDC_BUTTON_RECORD:
            armRecording(picker, buttonsPageState.showingDefault ? nullptr : buttonsPageState.currentAppName);
            return TRUE;
        }
        break;
    case kRecordingEnded:
        fillMacroList(GetDlgItem(picker, IDC_LIST_NAMES), true);
        SetForegroundWindow(picker);
        return TRUE;
    }
    return FALSE;
}
