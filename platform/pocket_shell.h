// The Pocket PC shell calls the sheet and the picker use (SHInitDialog, SHCreateMenuBar) and the
// handheld's property-sheet flags. On the handheld they are the shell's own; the desktop build
// gets small stand-ins of ours with the effect the program relies on.
#pragma once
#include <windows.h>

#include <commctrl.h>

#include "platform/handheld_names.h"

#ifndef UNDER_CE
// With the full-screen flag the dialog is moved over the area below the navigation bar without a
// caption (the bar shows its title); a property sheet also gets its tab strip and buttons laid
// out again for that size. With the done-button flag the navigation bar carries an OK button
// for the dialog while it is in front, and a tap on it is the dialog's OK. The input panel has
// no desktop counterpart; the desktop sheet keeps its own OK button too.
BOOL SHInitDialog(SHINITDLGINFO* info);

// The handheld's empty menu bar holds no entries; the desktop shows nothing for it.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);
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
