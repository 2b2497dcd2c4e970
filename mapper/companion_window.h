// The companion's hidden window "quillWARPCls"/"quillWend": quillWend's private messages,
// the held keys' WM_HOTKEY, the key watch's events, the one-shot waits of a gesture and the
// macro replay's timer.
#pragma once
#include <windows.h>

struct CompanionOptions {
    bool dryRun;  // journal every gesture, perform nothing ("/dryrun" on the command line)
};

// Creates the window and reads settings and profiles; null when the window cannot be made.
HWND createCompanionWindow(HINSTANCE instance, const CompanionOptions& options);

// Whether the settings value "disabled" has the companion paused.
bool companionPaused();

// Registered message quillWarp.exe /pause and /resume send the running companion once they
// have set "disabled": it takes the value up and answers when it has.
const wchar_t* const kPauseMessageName = L"quillWarpPauseChanged";

// Registered message quillWarp.exe /quit sends the running companion: it lets go of every
// key it sent down and ends, and answers before it does.
const wchar_t* const kQuitMessageName = L"quillWarpQuit";

// Registered message the device's UnregisterFunc1 sends the companion: wParam the handheld's
// modifiers, lParam the key it takes away.
const wchar_t* const kReleaseKeyMessageName = L"quillDeviceUnregisterFunc1";
