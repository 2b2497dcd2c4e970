// The link to the companion mapper (quillWarp.exe), the resident program that does the
// remapping: it is found by its window, started when absent and told of changes.
#pragma once
#include <windows.h>

#include "base/companion_messages.h"

// The companion's window, looked up afresh each time; null when it is not running.
HWND findCompanion();

// Posts one of the messages above with both parameters 0; dropped when the companion is absent.
void notifyCompanion(UINT message);

// Starts "%s\quillWarp.exe" from the install folder when the companion is not running,
// gives it a second to come up, and posts MSG_CONFIG_RELOAD once it is found.
void startCompanion();
