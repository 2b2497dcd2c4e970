// Driving quillWend.exe from another process: its windows found by process, pointers for its
// list view placed in its own memory, every wait bounded.
#include "tests/e2e/walk_remote.h"

#include <commctrl.h>
#include <prsht.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>

#include "device/sheet_remote.h"
#include "res/resource.h"
#include "tests/support/device.h"
#include "tests/support/device_keys.h"

namespace walk {

namespace {

// Starts quillWend.exe, taps its controls through window messages and answers the dialogs those
// taps open. RemoteQuill::start finds the sheet and its page and records the windows already
// visible. perform then runs the taps on a worker thread, because a tap that opens a modal dialog
// does not return until the dialog closes. Meanwhile the calling thread polls for new windows,
// classifies each one and compares it with the next expected Answer. Mismatches are collected as
// text for the caller, and an unexpected dialog is dismissed so that the blocked tap can finish.
const wchar_t kProgram[] = L"C:\\Program Files\\quillWEND\\quillWend.exe";
// A send that opens a modal dialog lasts as long as the dialog does, so this limit has to leave
// time for the other thread to answer it.
const DWORD kSendTimeoutMs = 60000;
// The file-open dialog's file-type list, and its file-name field in both of its layouts.
const int kFileTypes = 0x470;
const int kFileName = 0x480;
const int kFileNameCombo = 0x47C;


std::wstring className(HWND window)
{
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

struct OwnWindows {
    DWORD processId;
    std::vector<HWND> found;
};

// EnumWindows stops as soon as its callback returns FALSE, so TRUE is returned for skipped windows
// too. The context is the OwnWindows on visibleWindows' stack, valid because the enumeration ends
// before that function returns.
BOOL CALLBACK collectVisible(HWND window, LPARAM context)
{
    OwnWindows* own = reinterpret_cast<OwnWindows*>(context);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == own->processId && IsWindowVisible(window))
        own->found.push_back(window);
    return TRUE;
}

std::vector<HWND> visibleWindows(DWORD processId)
{
    OwnWindows own = {processId, {}};
    EnumWindows(collectVisible, reinterpret_cast<LPARAM>(&own));
    return own.found;
}

// The text of a message box: its static control that carries one.
std::wstring boxText(HWND box)
{
    std::wstring shown;
    // The loop runs to the last child, so with several captioned statics the last one wins. A
    // static without text, such as one that holds an icon, does not replace what was found.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (className(child) == L"Static" && !text(child).empty())
            shown = text(child);
    return shown;
}

// A block of quillWend's memory for one message that carries a pointer.
class RemoteBlock {
public:
    // Failure is not reported here: if the process cannot be opened, address_ stays null and ok()
    // returns false. Callers test ok() before they use the addresses from at().
    RemoteBlock(DWORD processId, SIZE_T size) : size_(size)
    {
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
        if (process_)
            address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteBlock()
    {
        // The memory is released through process_, so this must come before the handle is closed.
        // MEM_RELEASE requires a size of 0 and frees the whole reservation.
        if (address_)
            VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        if (process_)
            CloseHandle(process_);
    }
    bool ok() const { return address_ != nullptr; }
    char* at(SIZE_T offset) const { return static_cast<char*>(address_) + offset; }
    bool write(SIZE_T offset, const void* bytes, SIZE_T size) const
    {
        return offset + size <= size_ && WriteProcessMemory(process_, at(offset), bytes, size, nullptr);
    }
    bool read(SIZE_T offset, void* bytes, SIZE_T size) const
    {
        return offset + size <= size_ && ReadProcessMemory(process_, at(offset), bytes, size, nullptr);
    }

private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
    SIZE_T size_;
};

// List-view messages are not marshalled between processes, so the LVITEMW and its text buffer must
// both lie in quillWend's memory. The block holds the structure at offset 0 and 300 characters
// directly behind it. An empty result means either an empty list or a block that could not be
// allocated.
std::vector<std::wstring> pickerItems(HWND list, DWORD processId)
{
    std::vector<std::wstring> items;
    const int textChars = 300;
    RemoteBlock block(processId, sizeof(LVITEMW) + textChars * sizeof(wchar_t));
    if (!block.ok())
        return items;
    int count = static_cast<int>(send(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        LVITEMW item = {};
        // This address is valid in quillWend and must not be dereferenced here; the text comes
        // back through block.read.
        item.pszText = reinterpret_cast<wchar_t*>(block.at(sizeof(LVITEMW)));
        item.cchTextMax = textChars;
        // The zeroed buffer is copied over the remote text before each request. Without that, an
        // item whose request failed would be reported with the previous item's name.
        wchar_t shown[textChars] = L"";
        if (block.write(0, &item, sizeof item) && block.write(sizeof(LVITEMW), shown, sizeof shown))
            send(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(block.at(0)));
        block.read(sizeof(LVITEMW), shown, sizeof shown);
        shown[textChars - 1] = L'\0';
        items.push_back(shown);
    }
    return items;
}

bool tapPickerItem(HWND list, DWORD processId, int index)
{
    RemoteBlock block(processId, sizeof(RECT));
    RECT item = {};
    // LVM_GETITEMRECT takes its request in the rectangle itself: left says which part of the item
    // is wanted, and the reply overwrites all four fields.
    item.left = LVIR_LABEL;
    if (!block.ok() || !block.write(0, &item, sizeof item) ||
        !send(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(block.at(0))) ||
        !block.read(0, &item, sizeof item))
        return false;
    // The tap goes to the middle of the label, in the list's client coordinates. A label from 10
    // to 90 across and 40 to 56 down is tapped at (50, 48).
    LPARAM point = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    send(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
    send(list, WM_LBUTTONUP, 0, point);
    return true;
}

void pressButton(HWND window, int id)
{
    if (HWND button = GetDlgItem(window, id))
        send(button, BM_CLICK, 0, 0);
}

// What kind of window quillWend shows, and a word for it in a report.
bool classify(HWND window, Shown* kind, std::wstring* seen)
{
    if (className(window) != L"#32770")
        return false;
    // Each kind is recognised by control ids found in the dialog, not by its title, which may
    // change with the language. A box with just an OK button matches none of them, so the result
    // is false and perform reports it as unexpected.
    if (GetDlgItem(window, IDC_LIST_NAMES)) {
        *kind = Shown::Picker;
        *seen = L"the picker";
    } else if (GetDlgItem(window, kFileTypes)) {
        *kind = Shown::FileDialog;
        *seen = L"the file-open dialog";
    } else if (GetDlgItem(window, IDYES) && GetDlgItem(window, IDNO)) {
        *kind = Shown::Question;
        *seen = L"the question \"" + boxText(window) + L"\"";
    } else {
        return false;
    }
    return true;
}

int selectedItem(HWND list)
{
    // Searching from -1 includes the first item. The result is -1 when nothing is selected, which
    // pickByPad relies on as its starting value.
    return static_cast<int>(send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// The pad's keys (Down, Enter) as the keyboard leaves them for the focus: the companion may
// hold the pad's keys from the keyboard itself, as the device walk's other steps know.
void postKey(HWND focus, UINT key)
{
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    // The low word is a repeat count of 1; the two top bits mark a key that was down and is now
    // being released.
    PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
}

// The pad's way to the item: Tab into the list, Down until the item is selected, then the
// way's OK: Enter in the list, Space on OK, or a tap on OK. False when a key did not do what
// it does.
bool pickByPad(HWND picker, int index, PickBy by)
{
    HWND list = GetDlgItem(picker, IDC_LIST_NAMES);
    device::takeKeyboard(picker);
    if (!device::tabTo(picker, list))
        return false;
    // At most index + 1 presses are made, enough to start with no selection: for index 2 the
    // selection goes from -1 to 0, 1 and 2 in three presses. Each press waits for the selection to
    // move, so that a slow list does not receive further keys and overshoot.
    for (int downs = 0; downs <= index && selectedItem(list) != index; ++downs) {
        int before = selectedItem(list);
        postKey(list, VK_DOWN);
        device::waitUntil([&] { return selectedItem(list) != before; }, 5000);
    }
    if (selectedItem(list) != index)
        return false;
    if (by == PickBy::PadEnter) {
        postKey(list, VK_RETURN);
    } else if (by == PickBy::PadSpaceOnOk) {
        if (!device::tabTo(picker, GetDlgItem(picker, IDOK)))
            return false;
        device::pressDeviceKey(VK_SPACE, false);
    } else {
        HWND ok = GetDlgItem(picker, IDOK);
        send(ok, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        send(ok, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    }
    // The result is not used here, as answerPicker looks at the window again and reports a picker
    // that stayed open.
    device::waitUntil([picker] { return !IsWindow(picker) || !IsWindowVisible(picker); }, 10000);
    return true;
}

void answerPicker(HWND picker, DWORD processId, const Answer& answer, std::vector<std::string>* problems)
{
    const std::wstring& pick = answer.pick;
    // An empty pick goes straight to Cancel. A failed pick also ends there after its problem is
    // noted, because a picker left open would keep the tap's thread blocked.
    if (!pick.empty()) {
        HWND list = GetDlgItem(picker, IDC_LIST_NAMES);
        std::vector<std::wstring> items = pickerItems(list, processId);
        auto found = std::find(items.begin(), items.end(), pick);
        int index = static_cast<int>(found - items.begin());
        if (found != items.end() && answer.by != PickBy::Tap) {
            if (!pickByPad(picker, index, answer.by))
                problems->push_back("the pad's keys did not reach " + printable(pick) + " in the picker");
            else if (IsWindow(picker) && IsWindowVisible(picker))
                problems->push_back("the picker stayed open after " + describe(answer));
            else
                return;
        } else if (found != items.end() && tapPickerItem(list, processId, index)) {
            pressButton(picker, IDOK);
            if (!IsWindow(picker) || !IsWindowVisible(picker))
                return;
            problems->push_back("the picker stayed open after OK on " + printable(pick));
        } else {
            problems->push_back("the picker does not list " + printable(pick));
        }
    }
    pressButton(picker, IDCANCEL);
}

void answerFileDialog(HWND dialog, const std::wstring& path)
{
    if (path.empty()) {
        pressButton(dialog, IDCANCEL);
        return;
    }
    HWND name = GetDlgItem(dialog, kFileName);
    if (!name)
        name = GetDlgItem(dialog, kFileNameCombo);
    send(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    pressButton(dialog, IDOK);
}

// Closes a window the walk did not expect, so that the step can end: its No, Cancel or OK.
void dismiss(HWND window)
{
    // The order matters where a box has several of these buttons: a Yes/No question gets No, and
    // an OK/Cancel box gets Cancel, so OK is pressed just where neither refusal exists.
    for (int id : {IDNO, IDCANCEL, IDOK}) {
        if (GetDlgItem(window, id)) {
            pressButton(window, id);
            return;
        }
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
}

struct Taps {
    std::function<void()> run;
};

DWORD WINAPI runTaps(void* context)
{
    static_cast<Taps*>(context)->run();
    return 0;
}

}  // namespace

std::string describe(const Answer& answer)
{
    switch (answer.kind) {
    case Shown::Question:
        return "question \"" + printable(answer.text) + "\" answered " + (answer.yes ? "Yes" : "No");
    case Shown::Picker: {
        // Indexed by the numeric value of answer.by, so the phrases must stay in the order of
        // PickBy's values. The first is empty because a plain tap needs no remark.
        static const char* const kWays[] = {"", " by the pad, Enter", " by the pad, Space on OK", " by the pad, a tap on OK"};
        return answer.pick.empty() ? "picker cancelled"
                                   : "picker " + printable(answer.pick) + kWays[static_cast<int>(answer.by)];
    }
    case Shown::FileDialog:
        return answer.pick.empty() ? "file-open dialog cancelled" : "file-open dialog " + printable(answer.pick);
    }
    return "";
}

LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A timeout or a vanished window gives 0, which a caller cannot tell from a real reply of 0.
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs, &result))
        return 0;
    return static_cast<LRESULT>(result);
}

bool choose(HWND page, int listId, const std::wstring& entry, bool confirmed)
{
    HWND list = GetDlgItem(page, listId);
    // The empty entry, which no search finds, is always the first.
    LRESULT index = entry.empty() ? 0
                                  : send(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(entry.c_str()));
    if (index == CB_ERR || (entry.empty() && !listEntry(list, 0).empty()))
        return false;
    send(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL does not notify the parent, so the page would not learn of the choice without
    // this message. It must follow the selection, since a handler may read the current entry.
    send(page, WM_COMMAND, MAKEWPARAM(listId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    if (confirmed)
        send(page, WM_COMMAND, MAKEWPARAM(listId, CBN_SELENDOK), reinterpret_cast<LPARAM>(list));
    return true;
}

void tap(HWND page, int id)
{
    // The notification goes straight to the page, as if the picture had reported a click, so the
    // control's own enabled or hidden state does not stop it.
    send(page, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

void click(HWND page, int id)
{
    send(GetDlgItem(page, id), BM_CLICK, 0, 0);
}

void tapPad(HWND page, int x, int y)
{
    POINT point = {x, y};
    // The caller gives a point within the pad picture, but the page receives the mouse messages.
    // With the picture's client area at (20, 100) on the page, (5, 6) becomes (25, 106).
    MapWindowPoints(GetDlgItem(page, IDC_IMAGE_PAD), page, &point, 1);
    send(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    send(page, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

std::wstring text(HWND window)
{
    wchar_t shown[600] = L"";
    send(window, WM_GETTEXT, 600, reinterpret_cast<LPARAM>(shown));
    shown[599] = L'\0';
    return shown;
}

std::wstring listEntry(HWND list, int index)
{
    LRESULT length = send(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // CB_GETLBTEXT takes no buffer size, so the length is checked first: 599 characters and the
    // terminator just fill the buffer.
    if (length == CB_ERR || length <= 0 || length > 599)
        return L"";
    wchar_t shown[600] = L"";
    send(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(shown));
    return shown;
}

int listCount(HWND list)
{
    return static_cast<int>(send(list, CB_GETCOUNT, 0, 0));
}

bool checked(HWND page, int id)
{
    return send(GetDlgItem(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool visible(HWND page, int id)
{
    // IsWindowVisible also requires the parents to be visible, so a control on a hidden page
    // counts as not visible.
    return IsWindowVisible(GetDlgItem(page, id)) != FALSE;
}

bool enabled(HWND page, int id)
{
    return IsWindowEnabled(GetDlgItem(page, id)) != FALSE;
}

LRESULT picture(HWND page, int id)
{
    return send(GetDlgItem(page, id), STM_GETIMAGE, IMAGE_BITMAP, 0);
}

void endDemoApps(DWORD keep)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    PROCESSENTRY32W entry = {};
    // Process32FirstW fails unless the structure's size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, L"demoApp.exe") == 0 && entry.th32ProcessID != keep)
            device::endProcess(entry.th32ProcessID);
    CloseHandle(snapshot);
}

bool RemoteQuill::start(std::string* problem)
{
    process = device::start(kProgram);
    if (!process) {
        *problem = "quillWend.exe could not be started";
        return false;
    }
    processId = GetProcessId(process);
    bool up = device::waitUntil(
        [this] {
            sheet = findQuillWendSheet();
            page = sheet ? PropSheet_IndexToHwnd(sheet, 0) : nullptr;
            // The page fills its App list and shows the default profile as it is created.
            return page && GetDlgItem(page, IDC_COMBO_APP) && !text(GetDlgItem(page, IDC_COMBO_APP)).empty();
        },
        30000);
    if (!up) {
        *problem = "quillWend's Buttons page did not come up";
        return false;
    }
    // Taken last, once the sheet is up, so that perform does not mistake the sheet for a dialog to
    // be answered.
    known_ = visibleWindows(processId);
    return true;
}

DWORD RemoteQuill::waitForExit(DWORD timeoutMs)
{
    DWORD code = device::waitForExit(process, timeoutMs);
    // After a timeout the handle is kept, so the caller can wait again or call kill.
    if (code != STILL_ACTIVE)
        process = nullptr;
    return code;
}

void RemoteQuill::kill()
{
    if (processId)
        device::endProcess(processId);
    process = nullptr;
    processId = 0;
}

std::vector<std::string> RemoteQuill::perform(const std::function<void()>& taps, const std::vector<Answer>& answers,
                                              DWORD timeoutMs)
{
    std::vector<std::string> problems;
    Taps context = {taps};
    HANDLE worker = CreateThread(nullptr, 0, runTaps, &context, 0, nullptr);
    if (!worker)
        return {"no thread for the taps"};
    std::size_t next = 0;
    std::vector<HWND> answered;
    DWORD startTick = GetTickCount();
    while (WaitForSingleObject(worker, 20) == WAIT_TIMEOUT) {
        if (GetTickCount() - startTick > timeoutMs) {
            problems.push_back("the step did not end within " + std::to_string(timeoutMs / 1000) + " s");
            // The taps' thread waits on quillWend: once it is gone, the thread ends too.
            kill();
            break;
        }
        for (HWND window : visibleWindows(processId)) {
            // A window may stay visible for several polls after its answer, so handled ones are
            // remembered and not answered twice.
            if (std::find(known_.begin(), known_.end(), window) != known_.end() ||
                std::find(answered.begin(), answered.end(), window) != answered.end())
                continue;
            Shown kind;
            std::wstring seen;
            if (!classify(window, &kind, &seen)) {
                // A menu or a window of the sheet's own is no answer; anything with a
                // caption and buttons is a box the user would have to deal with.
                if (className(window) != L"#32770")
                    continue;
                seen = L"an unexpected box \"" + text(window) + L"\": \"" + boxText(window) + L"\"";
                answered.push_back(window);
                problems.push_back(printable(seen));
                dismiss(window);
                continue;
            }
            answered.push_back(window);
            if (next >= answers.size()) {
                problems.push_back("unexpected: " + printable(seen));
                dismiss(window);
                continue;
            }
            const Answer& expected = answers[next];
            // A mismatch leaves next where it is: the same answer is compared with the following
            // window and, if none fits, reported at the end as never having come up.
            if (expected.kind != kind || (kind == Shown::Question && expected.text != boxText(window))) {
                problems.push_back("expected " + describe(expected) + ", got " + printable(seen));
                dismiss(window);
                continue;
            }
            ++next;
            switch (kind) {
            case Shown::Question:
                pressButton(window, expected.yes ? IDYES : IDNO);
                break;
            case Shown::Picker:
                answerPicker(window, processId, expected, &problems);
                break;
            case Shown::FileDialog:
                answerFileDialog(window, expected.pick);
                break;
            }
        }
    }
    // The thread uses context on this stack frame, so the function must not return before it ends,
    // even after a timeout.
    WaitForSingleObject(worker, INFINITE);
    CloseHandle(worker);
    for (; next < answers.size(); ++next)
        problems.push_back("expected " + describe(answers[next]) + ", nothing came up");
    return problems;
}

std::string printable(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char code[12];
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
            out += code;
        }
    }
    return out;
}

}  // namespace walk
