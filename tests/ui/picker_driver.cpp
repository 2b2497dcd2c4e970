// The picker driven from a helper thread while the test's thread runs the picker's loop.
#include "tests/ui/picker_driver.h"

#include <commctrl.h>

#include "recording/recording.h"
#include "res/resource.h"
#include "tests/support/device.h"
#include "tests/support/device_keys.h"
#include "ui/picker.h"

namespace picker_driver {

namespace {

bool hasClass(HWND window, const wchar_t* name)
{
    wchar_t className[32] = L"";
    GetClassNameW(window, className, 32);
    return !wcscmp(className, name);
}

struct Search {
    HWND owner;
    const wchar_t* className;
    HWND found;
};

// EnumWindows walks the top-level windows of the whole desktop, so the process check keeps out
// other programs' dialogs and menus. A null owner accepts any window of the class. Returning FALSE
// ends the walk at the first match.
BOOL CALLBACK findOwned(HWND window, LPARAM context)
{
    Search* search = reinterpret_cast<Search*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) && hasClass(window, search->className) &&
        (!search->owner || GetWindow(window, GW_OWNER) == search->owner)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND findWindow(HWND owner, const wchar_t* className, DWORD timeoutMs)
{
    Search search = {owner, className, nullptr};
    waitFor(
        [&search] {
            EnumWindows(findOwned, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeoutMs);
    return search.found;
}

POINT itemCentre(HWND picker, int index)
{
    RECT item = {};
    // LVM_GETITEMRECT reads the wanted part from left and then overwrites it with the rectangle.
    // LVIR_LABEL gives the text's own box, in the list's client coordinates, so a tap at its
    // centre lands on the name.
    item.left = LVIR_LABEL;
    SendMessageW(list(picker), LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
}

}  // namespace

bool waitFor(const std::function<bool()>& condition, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (!condition()) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // it is 32. The condition is tried before the clock, so it runs at least once even with a
        // timeout of 0.
        if (GetTickCount() - start >= timeoutMs)
            return false;
        Sleep(20);
    }
    return true;
}

PickerScript::PickerScript(std::function<void(HWND picker)> script) : script_(std::move(script))
{
    // script_ is already set when the thread starts, as the initialiser list runs first. The test
    // opens the picker after this, since the tap that opens it does not return until the picker
    // closes.
    thread_ = CreateThread(nullptr, 0, run, this, 0, nullptr);
}

PickerScript::~PickerScript()
{
    // The thread works on this object and on what the script captured by reference, so the wait
    // comes before either goes away.
    WaitForSingleObject(thread_, 30000);
    CloseHandle(thread_);
}

bool PickerScript::ran() const
{
    WaitForSingleObject(thread_, 30000);
    return ran_ != 0;
}

DWORD WINAPI PickerScript::run(void* self)
{
    PickerScript* script = static_cast<PickerScript*>(self);
    // With no visible picker within 10 s the script is skipped and ran_ stays 0, which ran()
    // reports as false.
    if (!waitFor([] { return pickerState.window && IsWindowVisible(pickerState.window); }, 10000))
        return 1;
    HWND picker = pickerState.window;
    script->script_(picker);
    // A failed ASSERT in the script only returns from its lambda, so ran_ is set after that too;
    // gtest holds the failure itself.
    InterlockedExchange(&script->ran_, 1);
    if (IsWindow(picker) && pickerState.window == picker) {
        // A question the cancel asks (a recording still running after a failed step) is
        // answered, so that the test goes on to report its failure.
        PostMessageW(picker, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        waitFor(
            [picker] {
                // A fresh Search for each poll, so a box answered in an earlier round is not
                // clicked again through an old handle. Yes is preferred, and OK serves a box that
                // has no Yes.
                Search search = {picker, L"#32770", nullptr};
                EnumWindows(findOwned, reinterpret_cast<LPARAM>(&search));
                if (search.found) {
                    HWND yes = GetDlgItem(search.found, IDYES);
                    SendMessageW(yes ? yes : GetDlgItem(search.found, IDOK), BM_CLICK, 0, 0);
                }
                return !IsWindow(picker);
            },
            10000);
    }
    return 0;
}

HWND list(HWND picker)
{
    return GetDlgItem(picker, IDC_LIST_NAMES);
}

std::vector<std::wstring> items(HWND picker)
{
    std::vector<std::wstring> texts;
    int count = static_cast<int>(SendMessageW(list(picker), LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[300] = L"";
        LVITEMW item = {};
        item.pszText = text;
        item.cchTextMax = 300;
        SendMessageW(list(picker), LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        texts.push_back(text);
    }
    return texts;
}

std::wstring heading(HWND picker)
{
    wchar_t text[64] = L"";
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = 64;
    SendMessageW(list(picker), LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    return text;
}

void tapItem(HWND picker, int index)
{
    POINT point = itemCentre(picker, index);
    SendMessageW(list(picker), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    SendMessageW(list(picker), WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

int itemIndex(HWND picker, const std::wstring& text)
{
    std::vector<std::wstring> listed = items(picker);
    for (int i = 0; i < static_cast<int>(listed.size()); ++i)
        if (listed[i] == text)
            return i;
    return -1;
}

bool tapItemNamed(HWND picker, const std::wstring& text)
{
    int index = itemIndex(picker, text);
    if (index < 0)
        return false;
    tapItem(picker, index);
    return true;
}

void pressKey(WORD key)
{
    device::pressDeviceKey(key, false);
}

int pressInList(HWND picker, WORD key)
{
    auto selected = [picker] {
        return static_cast<int>(SendMessageW(list(picker), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    };
    // -1 stands for no selection, so the first Down in a fresh list changes it from -1 to 0. The
    // key travels through the input queue, hence the poll below rather than a single look.
    int before = selected();
    pressKey(key);
    waitFor([&] { return selected() != before; }, 3000);
    return selected() != before ? selected() : -1;
}

void tapButton(HWND picker, int id)
{
    HWND button = GetDlgItem(picker, id);
    RECT client = {};
    GetClientRect(button, &client);
    LPARAM point = MAKELPARAM(client.right / 2, client.bottom / 2);
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(button, WM_LBUTTONUP, 0, point);
}

bool editorOpens(HWND picker, DWORD timeoutMs)
{
    return waitFor([picker] { return SendMessageW(list(picker), LVM_GETEDITCONTROL, 0, 0) != 0; }, timeoutMs);
}

void press(HWND picker, int id)
{
    // The button's handle goes along as the control, because the picker ignores an OK that does
    // not come from its own button.
    PostMessageW(picker, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(picker, id)));
}

bool holdAndChoose(HWND picker, int index, int menuItem)
{
    // A second press at the same place soon after the first would be a double tap.
    static DWORD lastHold = GetTickCount() - 10000;
    DWORD apart = GetDoubleClickTime() + 100;
    // With a double-click time of 500 ms, apart is 600: a hold 200 ms after the last one sleeps
    // 400 ms first.
    if (GetTickCount() - lastHold < apart)
        Sleep(apart - (GetTickCount() - lastHold));
    lastHold = GetTickCount();
    POINT point = itemCentre(picker, index);
    ClientToScreen(list(picker), &point);
    INPUT clicks[2] = {};
    for (INPUT& click : clicks) {
        click.type = INPUT_MOUSE;
        // Absolute coordinates divide the screen into 65536 steps. The added 1 makes up for
        // rounding: on a 1920-wide screen x = 100 gives 3413, which maps back to 99.99, while 3414
        // maps to 100.02.
        click.mi.dx = MulDiv(point.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
        click.mi.dy = MulDiv(point.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    }
    clicks[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_RIGHTDOWN;
    clicks[1].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_RIGHTUP;
    SendInput(2, clicks, sizeof(INPUT));
    HWND menu = findWindow(nullptr, L"#32768", 5000);
    if (!menu)
        return false;
    // The menu opens with nothing highlighted, so menuItem presses of Down reach that item: two
    // for Delete.
    for (int i = 0; i < menuItem; ++i)
        PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    if (!waitFor([menu] { return !IsWindowVisible(menu); }, 5000))
        return false;
    // The menu is gone before the picker has acted on its choice: a round trip to the
    // picker's thread returns once it has (a rename's editor is open, a deleted macro gone).
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(picker, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer) != 0;
}

bool typeLabel(HWND picker, const std::wstring& text)
{
    HWND edit = nullptr;
    waitFor(
        [&edit, picker] {
            edit = reinterpret_cast<HWND>(SendMessageW(list(picker), LVM_GETEDITCONTROL, 0, 0));
            return edit != nullptr;
        },
        5000);
    if (!edit)
        return false;
    SetWindowTextW(edit, text.c_str());
    // Sent rather than posted, so the list has taken or refused the label when this returns and
    // callers can look at the result at once.
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    return true;
}

std::wstring answerBox(HWND owner, int button)
{
    HWND box = findWindow(owner, L"#32770", 5000);
    if (!box)
        return L"";
    std::wstring text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t part[512] = L"";
        // A box's icon is a Static too; its empty text gives 0 and is passed over, so the message
        // text remains.
        if (hasClass(child, L"Static") && GetWindowTextW(child, part, 512))
            text = part;
    }
    // The text is read first, as the click closes the box and its children with it.
    SendMessageW(GetDlgItem(box, button), BM_CLICK, 0, 0);
    return text;
}

void pressButton4()
{
    waitFor([] { return device::journalCount(L"quillWarp", "RECORD_ARMED") > 0; }, 5000);
    device::settleFront();
    device::pressDeviceKey(0xC4);
}

bool startRecordingWithSignal(HWND picker)
{
    press(picker, IDC_BUTTON_RECORD);
    answerBox(picker, IDOK);
    pressButton4();
    return waitFor([] { return recordingState == Recording; }, 5000);
}

}  // namespace picker_driver
