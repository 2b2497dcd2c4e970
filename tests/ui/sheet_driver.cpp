// The sheet is driven through the same notifications a tap causes: a tab or picture gets
// its button-down and button-up, the sheet gets PSM_PRESSBUTTON.
#include "tests/ui/sheet_driver.h"

#include <commctrl.h>

#include <cwchar>

#include "base/log.h"
#include "app/main_window.h"
#include "base/settings.h"
#include "tests/support/device.h"
#include "ui/buttons_page.h"
#include "ui/settings_page.h"
#include "ui/sheet.h"

namespace sheet_driver {

namespace {

// In table order: the five hardware buttons, then up, down, left, right and Return. resetProgram()
// copies these, because learning and unmapping overwrite the program's own table.
const DWORD kDefaultKeys[kHardwareKeyCount] = {0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0x26, 0x28, 0x25, 0x27, 0x0D};

// False as well when the class name cannot be read, for example because the window is already
// gone.
bool hasClass(HWND window, const wchar_t* name)
{
    wchar_t className[64];
    return GetClassNameW(window, className, 64) && _wcsicmp(className, name) == 0;
}

// Message boxes share the dialog class #32770, so the tab control child is what tells the sheet
// apart. FALSE ends the enumeration at the first match.
BOOL CALLBACK findSheet(HWND window, LPARAM found)
{
    if (hasClass(window, L"#32770") && FindWindowExW(window, nullptr, WC_TABCONTROLW, nullptr)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Passed through EnumWindows: button is the id to look for, and box stays null until a match is
// found.
struct BoxSearch {
    int button;
    HWND box;
};

// EnumWindows visits the windows of all programs, hence the process check. The sheet is a dialog
// with buttons too and is ruled out by its tab control.
BOOL CALLBACK findMessageBox(HWND window, LPARAM search)
{
    BoxSearch* wanted = reinterpret_cast<BoxSearch*>(search);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) && hasClass(window, L"#32770") &&
        !FindWindowExW(window, nullptr, WC_TABCONTROLW, nullptr) && GetDlgItem(window, wanted->button)) {
        wanted->box = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// Text beyond 511 characters is cut off; a window without text gives an empty string.
std::wstring windowText(HWND window)
{
    wchar_t text[512] = L"";
    GetWindowTextW(window, text, 512);
    return text;
}

// These globals live as long as the test process, so without this one test's settings and page
// state would carry over into the next.
void resetProgram()
{
    device::reset();
    settingsStore = SettingsStore{};
    appState = AppState{};
    for (int i = 0; i < kHardwareKeyCount; ++i)
        HardwareKeyTable[i] = kDefaultKeys[i];
    logSwitch = false;
    sheetState = SheetState{};
    settingsPageState = SettingsPageState{};
    buttonsPageState = ButtonsPageState{};
}

HWND openSheet()
{
    appState.mainWindow = initInstance(GetModuleHandleW(nullptr));
    if (!appState.mainWindow)
        return nullptr;
    setHelpBase();
    pumpPending();
    return sheet();
}

// Looks only at the calling thread's windows, so it has to be called on the thread that opened the
// sheet.
HWND sheet()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findSheet, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND tabControl()
{
    HWND window = sheet();
    return window ? reinterpret_cast<HWND>(SendMessageW(window, PSM_GETTABCONTROL, 0, 0)) : nullptr;
}

HWND page(int index)
{
    HWND window = sheet();
    return window ? reinterpret_cast<HWND>(SendMessageW(window, PSM_INDEXTOHWND, index, 0)) : nullptr;
}

// Sent, not posted: the control has handled both messages when this returns. The client area
// starts at 0,0, so half of right and bottom is the centre.
void tap(HWND control)
{
    RECT client;
    GetClientRect(control, &client);
    LPARAM point = MAKELPARAM(client.right / 2, client.bottom / 2);
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(control, WM_LBUTTONUP, 0, point);
}

HWND tapTab(int index)
{
    HWND tabs = tabControl();
    RECT item = {};
    // TCM_GETITEMRECT fails for an index without a tab, which gives null instead of a tap at 0,0.
    if (!tabs || !SendMessageW(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item)))
        return nullptr;
    LPARAM point = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(tabs, WM_LBUTTONUP, 0, point);
    pumpPending();
    return page(index);
}

bool pressAndWaitForEnd(int button)
{
    // Copied first, so the wait keeps testing the same window even if appState changes while the
    // program ends.
    HWND main = appState.mainWindow;
    SendMessageW(sheet(), PSM_PRESSBUTTON, button, 0);
    return device::waitUntil([main] { return !IsWindow(main); }, 5000);
}

void pumpPending()
{
    MSG message;
    // PeekMessageW takes WM_QUIT out like any other message without ending the loop, so a quit
    // left by an ended program is swallowed here.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void closeEverything()
{
    // A test may already have ended the program itself, in which case only the queue remains to be
    // emptied.
    if (appState.mainWindow && IsWindow(appState.mainWindow))
        DestroyWindow(appState.mainWindow);
    pumpPending();
}

// Members are initialised before the body runs, so the thread starts on a complete object.
MessageBoxAnswerer::MessageBoxAnswerer(int button) : button_(button)
{
    thread_ = CreateThread(nullptr, 0, run, this, 0, nullptr);
}

MessageBoxAnswerer::~MessageBoxAnswerer()
{
    // Longer than the ten seconds that run() searches, because the thread writes into this object
    // until it returns.
    WaitForSingleObject(thread_, 15000);
    CloseHandle(thread_);
}

DWORD WINAPI MessageBoxAnswerer::run(void* self)
{
    MessageBoxAnswerer* answerer = static_cast<MessageBoxAnswerer*>(self);
    DWORD start = GetTickCount();
    BoxSearch search = {answerer->button_, nullptr};
    // The unsigned difference stays right even when the tick count wraps round to 0.
    while (!search.box && GetTickCount() - start < 10000) {
        EnumWindows(findMessageBox, reinterpret_cast<LPARAM>(&search));
        if (!search.box)
            Sleep(20);
    }
    // answered_ stays 0, so wait() reports the missing box by timing out.
    if (!search.box)
        return 1;
    answerer->title_ = windowText(search.box);
    // A box's icon may be a static control too, but without text, so only the message itself is
    // kept.
    for (HWND child = GetWindow(search.box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (hasClass(child, L"Static") && !windowText(child).empty())
            answerer->text_ = windowText(child);
    SendMessageW(GetDlgItem(search.box, answerer->button_), BM_CLICK, 0, 0);
    // Set last, after title_ and text_ are filled in, so that a successful wait() means both can
    // be read.
    InterlockedExchange(&answerer->answered_, 1);
    return 0;
}

bool MessageBoxAnswerer::wait(DWORD timeoutMs)
{
    return device::waitUntil([this] { return answered_ != 0; }, timeoutMs);
}

}  // namespace sheet_driver
