// Stand-in for an ordinary handheld application, and (built as todayScreen.exe) for the
// Today screen. Its window's class and title come from the command line
// (/class NAME /title TEXT), and /delay MS keeps the window hidden that long, like an
// application that is slow to start. It journals its start, when its window comes to the
// front, and the close request; with /keys 1 also each key-down and key-up that reaches it.
// As a handheld's application it runs once: a second start brings the running one forward and
// ends (journalled as "again"), and its window fills the screen below the navigation bar,
// without a caption, its title at its own top. The Today screen is the device's shell: it lies behind
// everything and holds the navigation bar, with the Start menu at its left.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "device/demo_app/shell_bar.h"
#include "device/journal.h"
#include "platform/device_root.h"
#include "platform/navigation_bar.h"

namespace {

#ifdef TODAY_SCREEN
const wchar_t kJournal[] = L"todayScreen";
#else
const wchar_t kJournal[] = L"demoApp";
#endif
const UINT_PTR kShowTimer = 1;

struct DemoAppState {
    std::wstring windowClass;
    std::wstring title;
    UINT delayMs;
    bool journalKeys;
    bool shown;  // "shown" is said once, at the first showing
};
DemoAppState demo = {
#ifdef TODAY_SCREEN
    L"DesktopExplorerWindow", L"Desktop",
#else
    L"DemoAppCls", L"Demo",
#endif
    0, false, false};
#ifndef TODAY_SCREEN
HANDLE onlyInstance = nullptr;  // named after the application; held while its window lives
#endif

void journal(const char* event)
{
    char line[700];
    std::snprintf(line, sizeof line, "%s class=%ls title=%ls pid=%lu", event, demo.windowClass.c_str(),
                  demo.title.c_str(), static_cast<unsigned long>(GetCurrentProcessId()));
    appendJournal(kJournal, line);
}

void showInFront(HWND window)
{
#ifdef TODAY_SCREEN
    // The Today screen lies behind everything; it comes forward only when asked to.
    ShowWindow(window, SW_SHOWNA);
#else
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
#endif
}

// The key and its whole lParam (repeat count, scan code, extended-key bit, previous state),
// so that a test can tell a key passed on from the key itself.
void journalKey(UINT message, WPARAM key, LPARAM lParam)
{
    char line[64];
    std::snprintf(line, sizeof line, "%s 0x%02X lparam=0x%08lX", message == WM_KEYDOWN ? "key" : "keyup",
                  static_cast<unsigned>(key), static_cast<unsigned long>(lParam & 0xFFFFFFFF));
    journal(line);
}

#ifdef TODAY_SCREEN
// A word on what to tap, seen while no application is in front.
void paintToday(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(60, 60, 60));
    RECT client;
    GetClientRect(window, &client);
    RECT hint = {12, client.bottom - 70, 228, client.bottom - 4};
    DrawTextW(dc, L"Tap Start for the programs, and Start, Settings, Buttons to change what the buttons do.", -1,
              &hint, DT_WORDBREAK | DT_CENTER);
    EndPaint(window, &paint);
}
#else
void paintApplication(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(31, 92, 168));
    RECT heading = {8, 6, 232, 26};
    DrawTextW(dc, demo.title.c_str(), -1, &heading, DT_SINGLELINE | DT_LEFT | DT_END_ELLIPSIS);
    RECT rule = {8, 26, 232, 27};
    FillRect(dc, &rule, GetSysColorBrush(COLOR_3DSHADOW));
    EndPaint(window, &paint);
}

// A handheld application runs once: a second start shows the running one and ends. The name
// tells two starts apart even before the first has its window; one that ends meanwhile lets
// the name go, and this start goes on as the first.
bool bringRunningForward()
{
    std::wstring name = L"quillDemoApp " + demo.windowClass + L" " + demo.title;
    for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(50)) {
        onlyInstance = CreateMutexW(nullptr, FALSE, name.c_str());
        if (onlyInstance && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
        if (onlyInstance)
            CloseHandle(onlyInstance);
        onlyInstance = nullptr;
        HWND running = FindWindowW(demo.windowClass.c_str(), demo.title.c_str());
        if (running && GetPropW(running, L"quillDemoApp")) {
            journal("again");
            if (IsWindowVisible(running))
                SetForegroundWindow(running);
            return true;
        }
    }
    return false;
}
#endif

LRESULT CALLBACK demoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
#ifdef TODAY_SCREEN
    case WM_PAINT:
        paintToday(window);
        return 0;
#else
    case WM_PAINT:
        paintApplication(window);
        return 0;
#endif
    case WM_SHOWWINDOW:
        // Said as the window starts to show: showing it brings it to the front, and whoever
        // waits for that (a capture) may close it before ShowWindow has returned.
        if (wParam && !demo.shown) {
            demo.shown = true;
            journal("shown");
        }
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (demo.journalKeys)
            journalKey(message, wParam, lParam);
        break;
    case WM_TIMER:
        if (wParam == kShowTimer) {
            KillTimer(window, kShowTimer);
            showInFront(window);
        }
        return 0;
    case WM_CLOSE:
        journal("close");
        break;
    case WM_DESTROY:
        RemovePropW(window, L"quillDemoApp");
#ifndef TODAY_SCREEN
        if (onlyInstance)
            CloseHandle(onlyInstance);
        onlyInstance = nullptr;
#endif
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void readArguments()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return;
    for (int i = 1; i + 1 < count; i += 2) {
        if (!std::wcscmp(arguments[i], L"/class"))
            demo.windowClass = arguments[i + 1];
        else if (!std::wcscmp(arguments[i], L"/title"))
            demo.title = arguments[i + 1];
        else if (!std::wcscmp(arguments[i], L"/delay"))
            demo.delayMs = static_cast<UINT>(std::wcstoul(arguments[i + 1], nullptr, 10));
        else if (!std::wcscmp(arguments[i], L"/keys"))
            demo.journalKeys = arguments[i + 1][0] == L'1';
    }
    LocalFree(arguments);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    anchorToDeviceRoot();
    readArguments();
#ifndef TODAY_SCREEN
    if (bringRunningForward())
        return 0;
#endif
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = demoProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = demo.windowClass.c_str();
    RegisterClassW(&windowClass);
#ifdef TODAY_SCREEN
    HWND window = CreateWindowExW(0, demo.windowClass.c_str(), demo.title.c_str(), WS_POPUP, 0, 0, 240, 320, nullptr,
                                  nullptr, instance, nullptr);
#else
    RECT screen = programArea();
    HWND window = CreateWindowExW(0, demo.windowClass.c_str(), demo.title.c_str(), WS_POPUP, screen.left, screen.top,
                                  screen.right - screen.left, screen.bottom - screen.top, nullptr, nullptr, instance,
                                  nullptr);
#endif
    if (!window)
        return 1;
#ifdef TODAY_SCREEN
    // The Start menu reads the shortcuts through the shell's link objects.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (!createShellBar(instance, window))
        return 1;
    // Below the bar, like every program: Wine raises a window on the X server whenever it takes
    // the keyboard focus, whatever its place among Windows' windows, and a Today screen under
    // the bar's place would then lie over it.
    RECT below = programArea();
    SetWindowPos(window, nullptr, below.left, below.top, below.right - below.left, below.bottom - below.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
#endif
    // Marks the window as a stand-in's, so a test's clean-up can find and end it.
    SetPropW(window, L"quillDemoApp", reinterpret_cast<HANDLE>(1));
    journal("start");
    if (demo.delayMs > 0)
        SetTimer(window, kShowTimer, demo.delayMs, nullptr);
    else
        showInFront(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
#ifdef TODAY_SCREEN
    endShellBar();
    CoUninitialize();
#endif
    return 0;
}
