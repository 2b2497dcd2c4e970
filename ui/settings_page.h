// The Settings page: the hold delay, the language, and the key codes of the five hardware
// buttons, learned while learning mode holds every key as a hot key of the page's own.
#pragma once
#include <windows.h>

#include "ui/page_pictures.h"

struct SettingsPageState {
    HWND window;         // null until the page is created, and again once it is destroyed
    int selectedButton;  // 0-4: the button whose code is shown, learned and unmapped
    int learning;        // 1 while learning mode is on; the sheet's end clears it
    HBITMAP pictures[kPagePictureCount];  // bitmaps 109-124, from page creation to its end
};
extern SettingsPageState settingsPageState;

// The handheld's UnregisterFunc1 (modifiers, virtual key): takes a key away from whoever holds it.
using UnregisterFunc = BOOL(WINAPI*)(UINT modifiers, UINT key);

INT_PTR CALLBACK settingsDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// Registers (or releases) the key as a hot key of the window, its identifier being the key
// code, after taking it away with the release function when there is one.
void setHotKey(UnregisterFunc release, UINT code, HWND window, bool registerKey);

// Grabs or releases every learnable key code (0x20-0xCF) on the window; does nothing when
// "coredll.dll" is missing.
void grabAllKeys(HWND window, bool registerKeys);

// Ends learning mode, if it is on, letting go of every key it holds. Letting go takes each key
// from whoever holds it, the companion too: the caller announces a reload afterwards, and the
// companion can take the keys again only once the page no longer holds them.
void endLearningMode();
