// Capturing an application's identity: its Start-menu shortcut is launched, the window that
// comes to the front is read and closed again, and its identity record is built for the
// application profile. Also the launch by Start-menu name that macro recording uses.
#pragma once
#include <windows.h>

#include "base/paths.h"
#include "profiles/record_scan.h"

struct CapturedIdentity {
    wchar_t windowClass[kPathCapacity];
    wchar_t modulePath[kPathCapacity];
    wchar_t windowTitle[kPathCapacity];
};

// Launches the application (or brings the Today screen forward), reads the window that came
// to the front into captured, closes what was launched and brings the window that was in front
// back with the focus. False, with nothing closed, when no window of another program came to
// the front.
bool captureIdentity(const wchar_t* appName, CapturedIdentity* captured);

// Starts the Start-menu shortcut "appName.lnk", or brings the program forward when it runs
// already (one copy of a program, as the Start menu keeps it); without one, a name holding
// "Today Screen" or "Heute" brings the Today screen to the front. 0 when the Today screen was
// brought forward, 1 otherwise.
int launchShortcut(const wchar_t* appName);

// The Today screen's window (class "DesktopExplorerWindow", title "Desktop"); null when it
// does not run.
HWND findTodayScreen();
bool isTodayScreen(HWND window);

enum class Launch { Started, TodayInFront, Nothing };

// The same launch, telling whether a shortcut was started (or its running program brought
// forward), the Today screen brought to the front, or nothing found (or the shell refused the
// shortcut).
Launch launchProgram(const wchar_t* appName);

// The executable path of the process owning window (room for kPathCapacity characters);
// empty when it cannot be had.
void readModulePath(HWND window, wchar_t* path);

// Searches folder and its sub-folders for fileName (case ignored); the match found last is
// written to result (room for kPathCapacity characters), which is left alone without one.
void findFile(const wchar_t* folder, const wchar_t* fileName, wchar_t* result);

// Builds the record (at most kRecordLimit bytes and its NUL) into record; a title, then a
// module path, that would make it longer is shortened. Returns its length.
int buildIdentityRecord(const wchar_t* windowClass, const wchar_t* modulePath, const wchar_t* windowTitle,
                        char* record);
