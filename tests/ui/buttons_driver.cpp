// The Buttons page's controls driven through the same messages a user's taps cause.
#include "tests/ui/buttons_driver.h"

#include "res/resource.h"
#include "ui/buttons_page.h"
#include "tests/support/device.h"
#include "tests/ui/sheet_driver.h"

namespace buttons_driver {

namespace {

// Choices, taps and clicks become window messages sent synchronously, so the page has finished
// handling one when the helper returns. Rows of like controls are reached by adding an index to
// the first control's id, which needs those ids to be consecutive. A modal box or file dialog
// keeps the sending thread inside its own loop, so a second thread polls the top-level windows,
// finds the box and answers it. Profiles are read and written as files in one folder.
const wchar_t kProfileFolder[] = L"C:\\My Documents\\quillWend";

// CB_SETCURSEL sends the parent no notification, so the page hears of the choice only through the
// WM_COMMAND sent here. An entry missing from the list gives false, with selection and page
// untouched.
bool choose(HWND page, int listId, const std::wstring& entry, int notification)
{
    HWND list = GetDlgItem(page, listId);
    LRESULT index = SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry.c_str()));
    if (index == CB_ERR)
        return false;
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(listId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    // The App list passes CBN_SELENDOK and the page gets CBN_SELCHANGE first, then that; a gesture
    // list passes CBN_SELCHANGE, which must not arrive twice.
    if (notification != CBN_SELCHANGE)
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(listId, notification), reinterpret_cast<LPARAM>(list));
    return true;
}

// Property sheets and other dialogs share the class #32770, so the No button is what marks a
// question box. The caller's handle is written only on a match and must start as null.
BOOL CALLBACK findOwnBox(HWND window, LPARAM found)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t className[16] = L"";
    GetClassNameW(window, className, 16);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) && !wcscmp(className, L"#32770") &&
        GetDlgItem(window, IDNO)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

struct BoxWatch {
    volatile LONG found;
    volatile LONG commandDone;  // the command has returned: a box of its own would have kept it
};

// Answers No to one of this process's boxes, looking until the command watched has returned.
// A box the command shows holds it in the box's loop, so none can come up after that.
DWORD WINAPI answerOwnBoxNo(void* context)
{
    BoxWatch* watch = static_cast<BoxWatch*>(context);
    // Exchanging 0 for 0 reads the flag atomically and leaves it as it was.
    while (!InterlockedCompareExchange(&watch->commandDone, 0, 0)) {
        HWND box = nullptr;
        EnumWindows(findOwnBox, reinterpret_cast<LPARAM>(&box));
        if (box) {
            // Set before the click, because the click ends the box and lets the commanding thread
            // run on.
            InterlockedExchange(&watch->found, 1);
            SendMessageW(GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
            return 0;
        }
        Sleep(20);  // the interval of the look, not a wait for an outcome
    }
    return 0;
}

BOOL CALLBACK findOwnFileDialog(HWND window, LPARAM found)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) && GetDlgItem(window, 0x470)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND openButtons()
{
    if (!sheet_driver::openSheet())
        return nullptr;
    return sheet_driver::page(0);
}

bool chooseApp(HWND page, const std::wstring& entry)
{
    return choose(page, IDC_COMBO_APP, entry, CBN_SELENDOK);
}

bool chooseAction(HWND page, int gesture, const std::wstring& entry)
{
    return choose(page, IDC_COMBO_PRESS + gesture, entry, CBN_SELCHANGE);
}

void tapButton(HWND page, int button)
{
    sheet_driver::tap(GetDlgItem(page, IDC_IMAGE_BUTTON1 + button));
}

void tapMarker(HWND page, int gesture)
{
    sheet_driver::tap(GetDlgItem(page, IDC_IMAGE_SAVE_PRESS + gesture));
}

void tapPad(HWND page, int x, int y)
{
    POINT point = {x, y};
    // The messages go to the page, not the picture, so the point is converted in place: with the
    // pad at (20, 50) in the page, (35, 3) becomes (55, 53).
    MapWindowPoints(GetDlgItem(page, IDC_IMAGE_PAD), page, &point, 1);
    SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    SendMessageW(page, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

void clickCheckBox(HWND page, int id)
{
    SendMessageW(GetDlgItem(page, id), BM_CLICK, 0, 0);
}

std::vector<std::wstring> entries(HWND list)
{
    std::vector<std::wstring> texts;
    LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // The length reported leaves out the terminating null that CB_GETLBTEXT writes: "Calc"
        // needs 5 characters and is cut back to 4 below.
        std::wstring text(static_cast<size_t>(SendMessageW(list, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
        SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&text[0]));
        text.resize(text.size() - 1);
        texts.push_back(text);
    }
    return texts;
}

std::wstring gestureText(HWND page, int gesture)
{
    return sheet_driver::windowText(GetDlgItem(page, IDC_COMBO_PRESS + gesture));
}

bool checked(HWND page, int id)
{
    return IsDlgButtonChecked(page, id) == BST_CHECKED;
}

// False also while a parent is hidden, so a control on a page not in front counts as not visible.
bool visible(HWND page, int id)
{
    return IsWindowVisible(GetDlgItem(page, id)) != FALSE;
}

bool markerPending(HWND page, int gesture)
{
    // The state bit and the picture must agree; gesture 2 tests bit value 4.
    return buttonsPageState.pendingGestures & (1u << gesture) &&
           shownPicture(page, IDC_IMAGE_SAVE_PRESS + gesture) == buttonsPageState.markerPending;
}

// This is the control's own handle, not a copy: it can be compared by identity, and the caller
// must not delete it.
HBITMAP shownPicture(HWND page, int id)
{
    return reinterpret_cast<HBITMAP>(SendDlgItemMessageW(page, id, STM_GETIMAGE, IMAGE_BITMAP, 0));
}

std::wstring profilePath(const std::wstring& name)
{
    return std::wstring(kProfileFolder) + L"\\" + name + L".cfg";
}

void writeProfile(const std::wstring& name, const std::string& bytes)
{
    // Creates the last folder level only; failing because it already exists does no harm.
    CreateDirectoryW(kProfileFolder, nullptr);
    device::writeFile(profilePath(name), bytes);
}

std::string readProfile(const std::wstring& name)
{
    return device::readFile(profilePath(name));
}

bool commandAsksQuestion(HWND page, int id)
{
    // A helper thread looks for a box until the command is back and answers it; this thread is
    // meanwhile inside the box's own loop, or back at once when none came up.
    BoxWatch watch = {0, 0};
    HANDLE watcher = CreateThread(nullptr, 0, answerOwnBoxNo, &watch, 0, nullptr);
    // STN_CLICKED and BN_CLICKED are both 0, so the same command suits a picture or a button.
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
    // Ends the watcher's loop when no box came up.
    InterlockedExchange(&watch.commandDone, 1);
    device::waitUntil([watcher] { return WaitForSingleObject(watcher, 0) == WAIT_OBJECT_0; }, 5000);
    CloseHandle(watcher);
    return watch.found != 0;
}

FileDialogAnswerer::FileDialogAnswerer(const std::wstring& path) : path_(path)
{
    // Started in the body, once every member is initialised, since run writes to them through this
    // pointer. Construct the object before the command that opens the dialog, which blocks its
    // caller.
    thread_ = CreateThread(nullptr, 0, run, this, 0, nullptr);
}

FileDialogAnswerer::~FileDialogAnswerer()
{
    WaitForSingleObject(thread_, 15000);
    CloseHandle(thread_);
}

// Read title and the filter fields only after this returns true; until then the helper thread may
// still be writing them.
bool FileDialogAnswerer::answered() const
{
    WaitForSingleObject(thread_, 15000);
    return answered_ != 0;
}

DWORD WINAPI FileDialogAnswerer::run(void* self)
{
    FileDialogAnswerer* answerer = static_cast<FileDialogAnswerer*>(self);
    const int kFileTypes = 0x470, kFileName = 0x480, kFileNameCombo = 0x47C;
    HWND dialog = nullptr;
    // 500 looks with 20 ms between them give the dialog about 10 seconds to appear, within the 15
    // seconds the waits above allow. Without one, answered_ stays 0 and the counts stay -1.
    for (int i = 0; i < 500 && !dialog; ++i) {
        EnumWindows(findOwnFileDialog, reinterpret_cast<LPARAM>(&dialog));
        if (!dialog)
            Sleep(20);
    }
    if (!dialog)
        return 1;
    // Everything is recorded before the answer, because the click closes the dialog and its
    // controls go with it.
    answerer->title = sheet_driver::windowText(dialog);
    answerer->filterCount = static_cast<int>(SendDlgItemMessageW(dialog, kFileTypes, CB_GETCOUNT, 0, 0));
    answerer->filterSelected = static_cast<int>(SendDlgItemMessageW(dialog, kFileTypes, CB_GETCURSEL, 0, 0));
    if (answerer->path_.empty()) {
        SendMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    } else {
        // The name field is looked up under two ids, the second only when the first is absent.
        HWND name = GetDlgItem(dialog, kFileName);
        if (!name)
            name = GetDlgItem(dialog, kFileNameCombo);
        SetWindowTextW(name, answerer->path_.c_str());
        SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    }
    InterlockedExchange(&answerer->answered_, 1);
    return 0;
}

}  // namespace buttons_driver
