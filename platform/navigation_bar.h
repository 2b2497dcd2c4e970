// The handheld's navigation bar as programs meet it: the shell's bar across the top of the
// screen names the program in front and carries the Done button of a full-screen dialog that
// asked for one. On the desktop the device's shell stand-in draws it; these are the names both
// sides use, and the screen area the bar leaves to programs.
#pragma once
#include <windows.h>

// The bar's window, one on the device.
constexpr wchar_t kNavigationBarClass[] = L"HHTaskBar";
// Set on a dialog whose Done (OK) button the bar is to carry.
constexpr wchar_t kDoneButtonProperty[] = L"quillShellDoneButton";
// Posted to the bar (a registered message of this name): wParam says what, lParam the window.
constexpr wchar_t kShellNoticeMessage[] = L"quillShellNotice";
enum ShellNotice : WPARAM {
    kNoticeFront = 1,      // the window came to the front
    kNoticeRetitled = 2,   // the window's title or its Done button changed
    kNoticePlaced = 3,     // the window was shown, moved, sized or its frame changed
    kNoticeGone = 4,       // the window is being destroyed
};

// Sent to the window in front (a registered message of this name): its program gives it the
// keyboard again. The device's display hands the keys to the window whose program last asked
// for them, which need not be the one in front.
constexpr wchar_t kShellKeyboardMessage[] = L"quillShellKeyboard";

// Posted to the bar (a registered message of this name): the Start menu opens, as at a tap
// on Start.
constexpr wchar_t kShellStartMenuMessage[] = L"quillShellStartMenu";

// Opens the shell's Start menu; false when there is no shell to open it.
bool openShellStartMenu();

// The area the shell gives programs: the work area below the navigation bar (the whole work
// area where no bar shows).
RECT programArea();

// Tells the navigation bar, if one runs, that the window changed what the bar shows of it.
void noticeNavigationBar(ShellNotice what, HWND window);
