// The navigation bar is a window of its own, topmost and never activated by a tap, so that the
// program in front stays in front (it is whose profile the companion chooses) and Start can
// always be tapped.
#include "device/demo_app/shell_bar.h"

#include <cstdio>
#include <string>

#include "device/demo_app/program_placement.h"
#include "device/demo_app/start_menu.h"
#include "device/journal.h"
#include "platform/navigation_bar.h"

namespace {

constexpr int kBarHeight = 26;
constexpr int kStartWidth = 64;
constexpr int kDoneWidth = 36;
constexpr COLORREF kBarColour = RGB(31, 92, 168);

enum class Part { None, Start, Done };

struct ShellBarState {
    HWND bar = nullptr;
    HWND today = nullptr;
    HWND named = nullptr;  // the window whose name the bar shows
    HMODULE hookLibrary = nullptr;
    HHOOK hook = nullptr;
    UINT notice = 0;
    UINT startMenu = 0;  // asked for by the companion's Start Menu action
    std::wstring title = L"Today";
    bool done = false;
    Part pressed = Part::None;
};
ShellBarState shellBar;

bool ownWindow(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

RECT partRect(Part part)
{
    RECT client;
    GetClientRect(shellBar.bar, &client);
    if (part == Part::Start)
        return RECT{0, 0, kStartWidth, client.bottom};
    if (part == Part::Done)
        return RECT{client.right - kDoneWidth, 0, client.right, client.bottom};
    return RECT{0, 0, 0, 0};
}

Part partAt(POINT point)
{
    RECT start = partRect(Part::Start), done = partRect(Part::Done);
    if (PtInRect(&start, point))
        return Part::Start;
    if (shellBar.done && PtInRect(&done, point))
        return Part::Done;
    return Part::None;
}

// The name of the program in front: its window's title, or for a window without one (a
// dialog of the program's) the title of the window that owns it.
std::wstring programName(HWND window)
{
    for (HWND named = window; named; named = GetWindow(named, GW_OWNER)) {
        wchar_t title[256] = L"";
        if (GetWindowTextW(named, title, 256) > 0)
            return title;
    }
    return L"";
}

// The bar names the window that came to the front. The shell's own windows (the bar and its
// Start menu) leave the name as it was; the Today screen is named Today.
void name(HWND front)
{
    std::wstring title = shellBar.title;
    bool done = shellBar.done;
    if (front == shellBar.today) {
        title = L"Today";
        done = false;
    } else if (!ownWindow(front)) {
        title = programName(front);
        done = GetPropW(front, kDoneButtonProperty) != nullptr;
    } else {
        return;
    }
    shellBar.named = front;
    if (title == shellBar.title && done == shellBar.done)
        return;
    shellBar.title = title;
    shellBar.done = done;
    // Its text and the mark say what it shows, for whoever looks from outside.
    SetWindowTextW(shellBar.bar, title.c_str());
    if (done)
        SetPropW(shellBar.bar, kDoneButtonProperty, reinterpret_cast<HANDLE>(1));
    else
        RemovePropW(shellBar.bar, kDoneButtonProperty);
    InvalidateRect(shellBar.bar, nullptr, TRUE);
}

// The window named, or one that owns it, changed: its name is read again.
void renameIfShown(HWND window)
{
    for (HWND named = shellBar.named; named; named = GetWindow(named, GW_OWNER)) {
        if (named == window) {
            name(shellBar.named);
            return;
        }
    }
}

// Wine makes each window's X window when it first shows, and X puts a new one above all its
// siblings, the bar's included; Wine restacks the bar's own only when its place in the
// z-order changes (measured: the Today screen, then Notes, covered the bar). So once a program
// has shown or moved a window and is back in its message loop (its X requests sent), the bar
// is put back on top, by way of a place just below. A program may answer the first round trip
// from a wait inside its showing, before its window is on the X server: the bar is put on top
// again after a second one.
//
// Back in its message loop, the program has also done what it did on showing: the bar reads the
// name of the window it names once more (a multiple-document frame may have retitled itself
// without a word meanwhile), and the window in front is drawn as the active one. Wine activates
// a window that takes the focus before it shows (Notepad, WordPad, File Manager) while the shell
// still holds the front, and draws it inactive; when it then comes to the front, being active
// already, it is told nothing, and its caption stays grey.
void CALLBACK keepOnTop(HWND window, UINT, ULONG_PTR again, LRESULT)
{
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(shellBar.bar, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
    SetWindowPos(shellBar.bar, HWND_TOPMOST, 0, 0, 0, 0, flags);
    if (!IsWindow(window))
        return;
    renameIfShown(window);
    if (!ownWindow(window) && GetForegroundWindow() == window)
        SendNotifyMessageW(window, WM_NCACTIVATE, TRUE, 0);
    if (again)
        SendMessageCallbackW(window, WM_NULL, 0, 0, keepOnTop, 0);
}

// The Today screen is the shell's own, and is kept below the bar too.
void keepOnTopOf(HWND window)
{
    if ((!ownWindow(window) || window == shellBar.today) && IsWindowVisible(window))
        SendMessageCallbackW(window, WM_NULL, 0, 0, keepOnTop, 1);
}

// A window's activation reaches the bar before the window is the foreground window as others
// see it (measured under Wine: the desktop window is then still in front): the activated
// window is the one named.
void onNotice(WPARAM what, HWND window)
{
    switch (what) {
    case kNoticeFront:
        name(window);
        keepOnTopOf(window);
        break;
    case kNoticeRetitled:
        renameIfShown(window);
        break;
    case kNoticePlaced:
        renameIfShown(window);
        fitProgram(window);
        keepOnTopOf(window);
        break;
    case kNoticeGone:
        forgetProgram(window);
        if (window == shellBar.named) {
            HWND front = GetForegroundWindow();
            if (front && front != window && front != GetDesktopWindow())
                name(front);
        }
        break;
    }
}

void journalChoice(const char* event, const std::wstring& what)
{
    char line[600];
    std::snprintf(line, sizeof line, "%s %ls", event, what.c_str());
    appendJournal(L"todayScreen", line);
}

// The Start menu opens below Start; a menu left without a choice gives the front back to the
// window that had it.
void onStart()
{
    HWND front = GetForegroundWindow();
    std::wstring chosen = showStartMenu(shellBar.bar, POINT{0, kBarHeight});
    if (!chosen.empty())
        journalChoice("menu", chosen);
    else if (front && IsWindow(front) && GetForegroundWindow() == shellBar.bar)
        SetForegroundWindow(front);
}

// The Done button does what the dialog's own OK does: the dialog is told of a click on its
// OK button, as the button itself tells it (posted: the OK may ask a question first).
void onDone()
{
    HWND front = GetForegroundWindow();
    if (!front || !GetPropW(front, kDoneButtonProperty))
        return;
    journalChoice("done", programName(front));
    PostMessageW(front, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(front, IDOK)));
}

void drawPart(HDC dc, Part part, const wchar_t* text)
{
    RECT rect = partRect(part);
    bool pressed = shellBar.pressed == part;
    if (pressed) {
        HBRUSH light = CreateSolidBrush(RGB(255, 255, 255));
        FillRect(dc, &rect, light);
        DeleteObject(light);
    }
    SetTextColor(dc, pressed ? kBarColour : RGB(255, 255, 255));
    DrawTextW(dc, text, -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    if (part == Part::Done) {
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        InflateRect(&rect, -3, -4);
        FrameRect(dc, &rect, white);
        DeleteObject(white);
    }
}

void paintBar(HWND bar)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(bar, &paint);
    RECT client;
    GetClientRect(bar, &client);
    HBRUSH blue = CreateSolidBrush(kBarColour);
    FillRect(dc, &client, blue);
    DeleteObject(blue);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    drawPart(dc, Part::Start, L"Start");
    RECT title = {kStartWidth + 4, 0, client.right - (shellBar.done ? kDoneWidth + 2 : 4), client.bottom};
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextW(dc, shellBar.title.c_str(), -1, &title, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (shellBar.done)
        drawPart(dc, Part::Done, L"ok");
    SelectObject(dc, font);
    EndPaint(bar, &paint);
}

void press(Part part)
{
    shellBar.pressed = part;
    InvalidateRect(shellBar.bar, nullptr, TRUE);
    UpdateWindow(shellBar.bar);
}

void onButtonUp(POINT point)
{
    Part tapped = shellBar.pressed;
    ReleaseCapture();
    press(Part::None);
    if (tapped == Part::None || partAt(point) != tapped)
        return;
    if (tapped == Part::Start)
        onStart();
    else
        onDone();
}

LRESULT CALLBACK barProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == shellBar.notice && shellBar.notice) {
        onNotice(wParam, reinterpret_cast<HWND>(lParam));
        return 0;
    }
    if (message == shellBar.startMenu && shellBar.startMenu) {
        onStart();
        return 0;
    }
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_LBUTTONDOWN: {
        Part part = partAt(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        if (part != Part::None) {
            SetCapture(bar);
            press(part);
        }
        return 0;
    }
    case WM_LBUTTONUP:
        onButtonUp(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    case WM_CAPTURECHANGED:
        if (shellBar.pressed != Part::None)
            press(Part::None);
        return 0;
    case WM_PAINT:
        paintBar(bar);
        return 0;
    }
    return DefWindowProcW(bar, message, wParam, lParam);
}

}  // namespace

bool createShellBar(HINSTANCE instance, HWND today)
{
    WNDCLASSW barClass = {};
    barClass.lpfnWndProc = barProc;
    barClass.hInstance = instance;
    barClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    barClass.lpszClassName = kNavigationBarClass;
    RegisterClassW(&barClass);
    shellBar.today = today;
    shellBar.notice = RegisterWindowMessageW(kShellNoticeMessage);
    shellBar.startMenu = RegisterWindowMessageW(kShellStartMenuMessage);
    shellBar.bar = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kNavigationBarClass,
                                   shellBar.title.c_str(), WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN), kBarHeight,
                                   nullptr, nullptr, instance, nullptr);
    if (!shellBar.bar)
        return false;
    ShowWindow(shellBar.bar, SW_SHOWNA);
    // Every program's thread tells the bar what it needs to know through this hook.
    shellBar.hookLibrary = LoadLibraryW(L"quillShellHook.dll");
    HOOKPROC proc = shellBar.hookLibrary ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(
                                               GetProcAddress(shellBar.hookLibrary, "shellNoticeProc")))
                                         : nullptr;
    if (proc)
        shellBar.hook = SetWindowsHookExW(WH_CALLWNDPROCRET, proc, shellBar.hookLibrary, 0);
    return true;
}

void endShellBar()
{
    if (shellBar.hook)
        UnhookWindowsHookEx(shellBar.hook);
    shellBar.hook = nullptr;
    if (shellBar.hookLibrary)
        FreeLibrary(shellBar.hookLibrary);
    shellBar.hookLibrary = nullptr;
}
