// The link to the companion mapper (quillWarp.exe), the resident program that does the
// remapping: it is found by its window, started when absent and told of changes.
#pragma once
#include <windows.h>

constexpr UINT MSG_CONFIG_CLOSED = WM_USER + 26;
constexpr UINT MSG_CONFIG_RELOAD = WM_USER + 27;
constexpr UINT MSG_LOG_TOGGLED = WM_USER + 28;
constexpr UINT MSG_RECORD_ARMED = WM_USER + 29;
constexpr UINT MSG_RECORD_ENDED = WM_USER + 30;

// The companion's window, looked up afresh each time; null when it is not running.
HWND findCompanion();

// Posts one of the messages above with both parameters 0; dropped when the companion is absent.
void notifyCompanion(UINT message);

// Starts "%s\quillWarp.exe" from the install folder when the companion is not running,
// gives it a second to come up, and posts MSG_CONFIG_RELOAD once it is found.
void startCompanion();
