// The run's demo scene and its checks, played on the run device from outside quillWend, as a
// user's taps would: the same notifications a tap on the Buttons page sends.
// Usage: demoPlayer.exe sheet      waits for quillWend's sheet, shown and painted
//        demoPlayer.exe assign     on the default profile, button 1's press starts Notes; OK
//        demoPlayer.exe cancel     ends quillWend with Cancel
//        demoPlayer.exe shown      prints the Buttons page's App and button 1's press
//        demoPlayer.exe front      prints the front window's class and title
//        demoPlayer.exe menus N    waits until N pop-up menus show (a menu and its sub-menus)
//        demoPlayer.exe apps       prints the Buttons page's App list, one entry a line
//        demoPlayer.exe where ID   prints the screen point in the middle of a Buttons page control
//        demoPlayer.exe box        waits for quillWend's message box and prints where it and
//                                  its buttons are, its title and text, and whether the text
//                                  fits the box whole
//        demoPlayer.exe windows CLASS   prints how many top-level windows of the class exist
//        demoPlayer.exe rect       prints the front window's place and whether it has a caption
//        demoPlayer.exe text CLASS prints the text of the first edit control of a CLASS window
//        demoPlayer.exe bar        prints the navigation bar's place, whether it is topmost, the
//                                  name it shows and, when it carries one, where its OK button is
//        demoPlayer.exe place CLASS  prints where the CLASS window is and whether it can be sized
//        demoPlayer.exe picker     waits for quillWend's picker and prints each entry of its
//                                  list with the screen point in its middle
//        demoPlayer.exe tap ID     taps a Buttons page picture (its marker opens the picker,
//                                  so the tap is posted, not waited for)
//        demoPlayer.exe choose ID TEXT  chooses TEXT in a Buttons page list, as a tap does
//        demoPlayer.exe focus      prints the front window's class and title and the class and
//                                  id of the control that has the keyboard and its parent's id
//                                  (none when no window of the front window's thread has it)
//        demoPlayer.exe control TITLE ID  prints the screen point in the middle of control ID of
//                                  the visible top-level dialog titled TITLE
//        demoPlayer.exe slider ID  prints the position of the track bar ID on the sheet's page shown
//        demoPlayer.exe firstshow  shows a window of its own made at the screen's top left and
//                                  prints where it is as ShowWindow returns, before anything
//                                  else could move it
//        demoPlayer.exe recorder   exit code 0 when the recording driver's key recorder follows
//                                  the keys (its stop event is there once its hook is in place)
// Exit code 0 when done, 1 when the sheet or a choice could not be found.
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <utility>

#include "device/sheet_remote.h"
#include "platform/device_root.h"
#include "platform/navigation_bar.h"
#include "res/resource.h"

namespace {

constexpr DWORD kWaitMs = 30000;

// quillWend's sheet once it shows its Buttons page, painted.
HWND waitForSheet()
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < kWaitMs; Sleep(100)) {
        HWND sheet = findQuillWendSheet();
        if (!sheet)
            continue;
        HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        if (page && GetDlgItem(page, IDC_COMBO_APP)) {
            RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            DWORD_PTR ignored = 0;
            SendMessageTimeoutW(sheet, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
            return sheet;
        }
    }
    return nullptr;
}

HWND buttonsPage(HWND sheet)
{
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// Hardware button 1's press on the default profile starts Notes: chosen, its marker tapped,
// and OK.
int assign(HWND sheet)
{
    HWND page = buttonsPage(sheet);
    if (!chooseListEntry(page, IDC_COMBO_APP, L"*<Default>", true) && !chooseListEntry(page, IDC_COMBO_APP, L"<Default>", true))
        return 1;
    tapPicture(page, IDC_IMAGE_BUTTON1);
    if (!chooseListEntry(page, IDC_COMBO_PRESS, L"Notes", false))
        return 1;
    tapPicture(page, IDC_IMAGE_SAVE_PRESS);
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    return 0;
}

// The list's chosen entry, empty while it has none.
std::wstring chosenEntry(HWND list)
{
    LRESULT index = SendMessageW(list, CB_GETCURSEL, 0, 0);
    LRESULT length = index == CB_ERR ? CB_ERR : SendMessageW(list, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR || length <= 0)
        return L"";
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The page fills its lists after it shows: the App list's choice is waited for.
int shown(HWND sheet)
{
    HWND page = buttonsPage(sheet);
    std::wstring app;
    for (DWORD start = GetTickCount(); app.empty() && GetTickCount() - start < kWaitMs; Sleep(100))
        app = chosenEntry(GetDlgItem(page, IDC_COMBO_APP));
    std::printf("app=%ls\npress=%ls\n", app.c_str(), chosenEntry(GetDlgItem(page, IDC_COMBO_PRESS)).c_str());
    return app.empty() ? 1 : 0;
}

int front()
{
    HWND window = GetForegroundWindow();
    wchar_t className[256] = L"", title[256] = L"";
    if (window) {
        GetClassNameW(window, className, 256);
        GetWindowTextW(window, title, 256);
    }
    std::printf("class=%ls title=%ls\n", className, title);
    return 0;
}

// The keyboard is with the focus of the front window's thread: what the next key reaches.
int focus()
{
    front();
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    wchar_t className[256] = L"";
    if (GetGUIThreadInfo(0, &thread) && thread.hwndFocus && GetClassNameW(thread.hwndFocus, className, 256))
        std::printf("focus class=%ls id=%d parent=%d\n", className, GetDlgCtrlID(thread.hwndFocus),
                    GetDlgCtrlID(GetParent(thread.hwndFocus)));
    else
        std::printf("focus none\n");
    return 0;
}

void printCentre(const char* what, HWND window);

int control(const wchar_t* arguments)
{
    // The title is all but the last word, the id.
    std::wstring text = arguments;
    std::size_t space = text.rfind(L' ');
    if (space == std::wstring::npos)
        return 1;
    HWND dialog = FindWindowW(L"#32770", text.substr(0, space).c_str());
    HWND item = dialog && IsWindowVisible(dialog)
                    ? GetDlgItem(dialog, static_cast<int>(std::wcstol(text.c_str() + space + 1, nullptr, 10)))
                    : nullptr;
    if (!item)
        return 1;
    printCentre("at", item);
    return 0;
}

BOOL CALLBACK countMenu(HWND window, LPARAM count)
{
    wchar_t className[16];
    if (IsWindowVisible(window) && GetClassNameW(window, className, 16) && !std::wcscmp(className, L"#32768"))
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int waitForMenus(int wanted)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < kWaitMs; Sleep(50)) {
        int count = 0;
        EnumWindows(countMenu, reinterpret_cast<LPARAM>(&count));
        if (count >= wanted)
            return 0;
    }
    return 1;
}

int apps(HWND sheet)
{
    HWND list = GetDlgItem(buttonsPage(sheet), IDC_COMBO_APP);
    LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[MAX_PATH] = L"";
        if (SendMessageW(list, CB_GETLBTEXTLEN, i, 0) < MAX_PATH)
            SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        std::printf("%ls\n", text);
    }
    return count > 0 ? 0 : 1;
}

void printCentre(const char* what, HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    std::printf("%s %ld %ld\n", what, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

int where(HWND sheet, int id)
{
    HWND control = GetDlgItem(buttonsPage(sheet), id);
    if (!control)
        return 1;
    printCentre("at", control);
    return 0;
}

BOOL CALLBACK findBox(HWND window, LPARAM found)
{
    wchar_t className[16];
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    HWND owner = GetWindow(window, GW_OWNER);
    DWORD ownerProcess = 0;
    GetWindowThreadProcessId(owner, &ownerProcess);
    if (IsWindowVisible(window) && owner && ownerProcess == process && GetClassNameW(window, className, 16) &&
        !std::wcscmp(className, L"#32770") && !FindWindowExW(window, nullptr, WC_TABCONTROLW, nullptr) &&
        (GetDlgItem(window, IDOK) || GetDlgItem(window, IDNO))) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The box's text measured in the box's font at its control's width: "fits" when every
// line is as wide as the control at most and all of them show.
int box()
{
    HWND found = nullptr;
    for (DWORD start = GetTickCount(); !found && GetTickCount() - start < kWaitMs; Sleep(50))
        EnumWindows(findBox, reinterpret_cast<LPARAM>(&found));
    if (!found)
        return 1;
    RECT rect;
    GetWindowRect(found, &rect);
    wchar_t title[256] = L"", text[1024] = L"";
    GetWindowTextW(found, title, 256);
    std::printf("box %ld %ld %ld %ld\ntitle %ls\n", rect.left, rect.top, rect.right, rect.bottom, title);
    for (HWND child = GetWindow(found, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[16] = L"";
        GetClassNameW(child, className, 16);
        if (!_wcsicmp(className, L"Static")) {
            GetWindowTextW(child, text, 1024);
            RECT client;
            GetClientRect(child, &client);
            // The font the box's template names; another process's font handle cannot be read.
            HDC screen = GetDC(nullptr);
            int height = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
            ReleaseDC(nullptr, screen);
            HFONT own = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Shell Dlg");
            HDC dc = GetDC(child);
            HGDIOBJ old = SelectObject(dc, own);
            RECT needs = {0, 0, client.right, 0};
            DrawTextW(dc, text, -1, &needs, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
            SelectObject(dc, old);
            ReleaseDC(child, dc);
            if (own)
                DeleteObject(own);
            bool fits = own && needs.right <= client.right && needs.bottom <= client.bottom;
            std::printf("text %ls\n", text);
            if (fits)
                std::printf("fits\n");
            else
                std::printf("cut: needs %ld x %ld in %ld x %ld\n", needs.right, needs.bottom, client.right, client.bottom);
        }
    }
    for (int id : {IDOK, IDYES, IDNO, IDCANCEL})
        if (HWND button = GetDlgItem(found, id))
            printCentre(id == IDOK ? "ok" : id == IDYES ? "yes" : id == IDNO ? "no" : "cancel", button);
    return 0;
}

BOOL CALLBACK countClass(HWND window, LPARAM search)
{
    auto* wanted = reinterpret_cast<std::pair<const wchar_t*, int>*>(search);
    wchar_t className[256] = L"";
    if (GetClassNameW(window, className, 256) && !std::wcscmp(className, wanted->first))
        ++wanted->second;
    return TRUE;
}

int windows(const wchar_t* className)
{
    std::pair<const wchar_t*, int> search = {className, 0};
    EnumWindows(countClass, reinterpret_cast<LPARAM>(&search));
    std::printf("%d\n", search.second);
    return 0;
}

int frontRect()
{
    HWND window = GetForegroundWindow();
    RECT rect = {};
    GetWindowRect(window, &rect);
    bool caption = (GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
    std::printf("%ld %ld %ld %ld %s\n", rect.left, rect.top, rect.right, rect.bottom, caption ? "caption" : "no caption");
    return 0;
}

int editText(const wchar_t* className)
{
    HWND window = FindWindowW(className, nullptr);
    HWND edit = window ? FindWindowExW(window, nullptr, L"Edit", nullptr) : nullptr;
    if (!edit)
        edit = window ? FindWindowExW(window, nullptr, L"RichEdit20W", nullptr) : nullptr;
    if (!edit)
        return 1;
    // Asked of the control itself: another process's GetWindowTextW reads only its caption.
    wchar_t text[1024] = L"";
    SendMessageW(edit, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    std::printf("%ls\n", text);
    return 0;
}

int bar()
{
    HWND found = FindWindowW(kNavigationBarClass, nullptr);
    if (!found)
        return 1;
    RECT rect;
    GetWindowRect(found, &rect);
    wchar_t title[256] = L"";
    GetWindowTextW(found, title, 256);
    bool topmost = GetWindowLongPtrW(found, GWL_EXSTYLE) & WS_EX_TOPMOST;
    std::printf("bar %ld %ld %ld %ld %s\ntitle %ls\n", rect.left, rect.top, rect.right, rect.bottom,
                topmost ? "topmost" : "not topmost", title);
    // The OK button is the bar's right end.
    if (GetPropW(found, kDoneButtonProperty))
        std::printf("ok %ld %ld\n", rect.right - 18, (rect.top + rect.bottom) / 2);
    return 0;
}

int place(const wchar_t* className)
{
    HWND window = FindWindowW(className, nullptr);
    if (!window)
        return 1;
    RECT rect;
    GetWindowRect(window, &rect);
    bool sizable = GetWindowLongPtrW(window, GWL_STYLE) & WS_THICKFRAME;
    std::printf("%ld %ld %ld %ld %s\n", rect.left, rect.top, rect.right, rect.bottom, sizable ? "sizable" : "fixed");
    return 0;
}

// The list's entries and places, asked of the picker's process in memory of its own: the
// list view's messages carry pointers.
int picker()
{
    HWND found = nullptr;
    for (DWORD start = GetTickCount(); GetTickCount() - start < kWaitMs; Sleep(50)) {
        found = FindWindowW(L"#32770", L"Macros");
        if (found && IsWindowVisible(found))
            break;
        found = nullptr;
    }
    HWND list = found ? GetDlgItem(found, IDC_LIST_NAMES) : nullptr;
    DWORD processId = 0;
    GetWindowThreadProcessId(list, &processId);
    HANDLE process = list ? OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId)
                          : nullptr;
    if (!process)
        return 1;
    constexpr int kTextCapacity = 128;
    struct Remote {
        LVITEMW item;
        RECT rect;
        wchar_t text[kTextCapacity];
    };
    auto* remote = static_cast<Remote*>(VirtualAllocEx(process, nullptr, sizeof(Remote), MEM_COMMIT, PAGE_READWRITE));
    LRESULT count = remote ? SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < count; ++i) {
        Remote local = {};
        local.item.iSubItem = 0;
        local.item.pszText = remote->text;
        local.item.cchTextMax = kTextCapacity;
        local.rect.left = LVIR_LABEL;
        WriteProcessMemory(process, remote, &local, sizeof local, nullptr);
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&remote->item));
        SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&remote->rect));
        ReadProcessMemory(process, remote, &local, sizeof local, nullptr);
        local.text[kTextCapacity - 1] = L'\0';
        POINT centre = {(local.rect.left + local.rect.right) / 2, (local.rect.top + local.rect.bottom) / 2};
        ClientToScreen(list, &centre);
        std::printf("item %ls %ld %ld\n", local.text, centre.x, centre.y);
    }
    if (remote)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return count > 0 ? 0 : 1;
}

// A program's window as Wine's programs make theirs, at the top left of the screen, over the
// navigation bar's place: where it is once shown is where it first showed.
int firstShow()
{
    HWND window = CreateWindowExW(0, L"STATIC", L"First showing", WS_OVERLAPPEDWINDOW, 0, 0, 200, 150, nullptr, nullptr,
                                  nullptr, nullptr);
    if (!window)
        return 1;
    ShowWindow(window, SW_SHOWNORMAL);
    RECT rect;
    GetWindowRect(window, &rect);
    std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
    DestroyWindow(window);
    return 0;
}

int recorderFollows()
{
    HANDLE stop = OpenEventW(SYNCHRONIZE, FALSE, L"quillRecorderStop");
    if (!stop)
        return 1;
    CloseHandle(stop);
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
    anchorToDeviceRoot();
    if (!std::wcscmp(commandLine, L"front"))
        return front();
    if (!std::wcsncmp(commandLine, L"menus ", 6))
        return waitForMenus(static_cast<int>(std::wcstol(commandLine + 6, nullptr, 10)));
    if (!std::wcscmp(commandLine, L"box"))
        return box();
    if (!std::wcscmp(commandLine, L"focus"))
        return focus();
    if (!std::wcsncmp(commandLine, L"control ", 8))
        return control(commandLine + 8);
    if (!std::wcsncmp(commandLine, L"windows ", 8))
        return windows(commandLine + 8);
    if (!std::wcscmp(commandLine, L"rect"))
        return frontRect();
    if (!std::wcsncmp(commandLine, L"text ", 5))
        return editText(commandLine + 5);
    if (!std::wcscmp(commandLine, L"bar"))
        return bar();
    if (!std::wcscmp(commandLine, L"picker"))
        return picker();
    if (!std::wcsncmp(commandLine, L"place ", 6))
        return place(commandLine + 6);
    if (!std::wcscmp(commandLine, L"recorder"))
        return recorderFollows();
    if (!std::wcscmp(commandLine, L"firstshow"))
        return firstShow();
    if (!std::wcsncmp(commandLine, L"slider ", 7)) {
        HWND sheet = findQuillWendSheet();
        HWND page = sheet ? reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)) : nullptr;
        HWND slider = page ? GetDlgItem(page, static_cast<int>(std::wcstol(commandLine + 7, nullptr, 10))) : nullptr;
        std::printf("%ld\n", static_cast<long>(SendMessageW(slider, TBM_GETPOS, 0, 0)));
        return slider ? 0 : 1;
    }
    HWND sheet = waitForSheet();
    if (!sheet)
        return 1;
    if (!std::wcscmp(commandLine, L"assign"))
        return assign(sheet);
    if (!std::wcscmp(commandLine, L"shown"))
        return shown(sheet);
    if (!std::wcscmp(commandLine, L"apps"))
        return apps(sheet);
    if (!std::wcsncmp(commandLine, L"where ", 6))
        return where(sheet, static_cast<int>(std::wcstol(commandLine + 6, nullptr, 10)));
    if (!std::wcsncmp(commandLine, L"tap ", 4)) {
        HWND page = buttonsPage(sheet);
        int id = static_cast<int>(std::wcstol(commandLine + 4, nullptr, 10));
        return PostMessageW(page, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)))
                   ? 0
                   : 1;
    }
    if (!std::wcsncmp(commandLine, L"choose ", 7)) {
        wchar_t* text = nullptr;
        int id = static_cast<int>(std::wcstol(commandLine + 7, &text, 10));
        return chooseListEntry(buttonsPage(sheet), id, text + 1, id == IDC_COMBO_APP) ? 0 : 1;
    }
    if (!std::wcscmp(commandLine, L"cancel"))
        return PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0) ? 0 : 1;
    return std::wcscmp(commandLine, L"sheet") ? 2 : 0;
}
