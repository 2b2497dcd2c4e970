// Drives the real sheet in this process the way a user's taps would: opening it through the
// main window, finding its pages, tapping tabs and pictures, answering message boxes.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace sheet_driver {

// Puts the program's state back to a fresh start and resets the device.
void resetProgram();

// Creates the main window (and with it the container and the sheet) as the program's start
// does; null when it could not be made.
HWND openSheet();

// The sheet window of this thread; null when none is up.
HWND sheet();
HWND tabControl();
// The page at a tab position (0 Buttons, 1 Settings, 2 About); null while it was never shown.
HWND page(int index);

// Taps a tab of the strip, and returns the page it shows.
HWND tapTab(int index);

// Taps a control at its centre (button down and up).
void tap(HWND control);

// Presses OK (PSBTN_OK) or Cancel (PSBTN_CANCEL) and waits until the program has ended.
bool pressAndWaitForEnd(int button);

// Ends whatever the test left open and swallows the quit message.
void closeEverything();

// Answers the next message box of this process with a button (IDYES, IDNO, ...) from a helper
// thread, while the test's thread is inside the box's own message loop.
class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(int button);
    ~MessageBoxAnswerer();
    // Pumps messages until the box was answered (or the time is up); the box's text and title.
    bool wait(DWORD timeoutMs);
    std::wstring text() const { return text_; }
    std::wstring title() const { return title_; }

private:
    static DWORD WINAPI run(void* self);
    int button_;
    HANDLE thread_;
    volatile LONG answered_ = 0;
    std::wstring text_;
    std::wstring title_;
};

// Dispatches every message already waiting for this thread, paints included.
void pumpPending();

// Text of a window.
std::wstring windowText(HWND window);

}  // namespace sheet_driver
