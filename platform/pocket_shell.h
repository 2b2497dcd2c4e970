// The Pocket PC shell calls the sheet and the picker use (SHInitDialog, SHCreateMenuBar) and the
// handheld's property-sheet flags. On the handheld they are the shell's own; the desktop build
// gets small stand-ins of ours with the effect the program relies on.
#pragma once
#include <windows.h>

#include <commctrl.h>

#ifdef UNDER_CE
#include <aygshell.h>
#else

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
    HWND hwndMB;  // the bar made; null for the empty bar on the desktop
    COLORREF clrBk;
};

// With the full-screen flag the dialog is moved over the area below the navigation bar without a
// caption (the bar shows its title); a property sheet also gets its tab strip and buttons laid
// out again for that size. With the done-button flag the navigation bar carries an OK button
// for the dialog while it is in front, and a tap on it is the dialog's OK. The input panel has
// no desktop counterpart; the desktop sheet keeps its own OK button too.
BOOL SHInitDialog(SHINITDLGINFO* info);

// The handheld's empty menu bar holds no entries; the desktop shows nothing for it.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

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

#endif

// Lets a control report tap-and-hold to its parent as GN_CONTEXTMENU. The handheld's shell
// does so itself; on the desktop a right-click on the control stands for the gesture.
void enableTapAndHold(HWND control);

// The header flags to give PropertySheetW for the handheld's flags. On the desktop the
// full-screen flag is dropped (SHInitDialog sizes the sheet) and the Apply button, which the
// handheld's sheet does not have, is left out.
DWORD platformSheetFlags(DWORD handheldFlags);

// True when a PSN_APPLY comes from an Apply button rather than OK: the sheet stays open then.
// Never on the handheld, whose sheet has OK (Done) only.
bool isApplyWithoutClosing(const PSHNOTIFY* notify);
