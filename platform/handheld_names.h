// What the handheld's own headers declare and the desktop toolchain's lack, written from what
// the programs use of it: the Pocket PC shell's full-screen dialogs, menu bar and tap-and-hold,
// its property-sheet flags, and the core's wide-name export lookup, key-up hot keys, silent
// key events and audio settings. The structures and values serve the desktop's stand-ins of
// these calls too (platform/pocket_shell.h); the functions are the handheld's, and are
// declared for its build only. A Windows CE toolchain brings its own aygshell.h instead.
#pragma once
#include <windows.h>

#include <commctrl.h>

#if defined(UNDER_CE) && __has_include(<aygshell.h>)
#include <aygshell.h>
#else
// The declarations here stand in for the handheld's headers (platform/handheld_header_calls.cpp
// reads this too).
#define QUILL_OWN_HANDHELD_DECLARATIONS 1

// SHInitDialog: which fields are valid, and what to do with the dialog.
constexpr DWORD SHIDIM_FLAGS = 0x0001;
constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;
constexpr DWORD SHIDIF_SIZEDLG = 0x0002;
constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
constexpr DWORD SHIDIF_SIPDOWN = 0x0008;

struct SHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
};

// SHCreateMenuBar: a menu bar with no entries.
constexpr DWORD SHCMBF_EMPTYBAR = 0x0001;

struct SHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB;  // the bar made
    COLORREF clrBk;
};

// The handheld sheet's callback asks for the common controls version the program was made for.
constexpr UINT PSCB_GETVERSION = 3;

// The handheld's sheet flag for a full-screen sheet. The desktop reads the same bit as its
// wizard flag, so it must never reach the desktop's PropertySheetW.
constexpr DWORD PSH_MAXIMIZE = 0x2000;

// The shell's tap-and-hold gesture, sent to a control's parent as a notification with the
// gesture's screen point.
constexpr UINT GN_CONTEXTMENU = 1000;

struct NMRGINFO {
    NMHDR hdr;
    POINT ptAction;
    DWORD dwItemSpec;
};

#ifdef UNDER_CE
extern "C" {
BOOL WINAPI SHInitDialog(SHINITDLGINFO* info);
BOOL WINAPI SHCreateMenuBar(SHMENUBARINFO* info);
}
#endif

#endif

// The handheld's hot-key modifier for a key-release hot key; no desktop modifier has it.
#ifndef MOD_KEYUP
constexpr UINT MOD_KEYUP = 0x1000;
#endif

#if defined(UNDER_CE) && defined(QUILL_OWN_HANDHELD_DECLARATIONS)
// The handheld's flag that keeps a key event from clicking (the desktop's KEYEVENTF_UNICODE).
constexpr DWORD KEYEVENTF_SILENT = 0x0004;

extern "C" {
// An export looked up by its wide name.
FARPROC WINAPI GetProcAddressW(HMODULE module, LPCWSTR name);
// Makes the audio driver take up the volume settings of the registry.
void WINAPI AudioUpdateFromRegistry();
// Sets, resets or pulses an event: SetEvent and its kin on the handheld.
BOOL WINAPI EventModify(HANDLE event, DWORD action);
}
#endif
