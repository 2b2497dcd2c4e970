// quillWend's property sheet as another program of the device reaches it (the demo player,
// the screenshot tool, the typical-edit test): found through its owner, quillWend's main
// window, its lists chosen from and its pictures tapped with the notifications a tap causes.
// Only messages without pointers, or with a string the platform carries across, reach the
// other process.
#pragma once
#include <windows.h>

// The visible sheet, or null while there is none.
HWND findQuillWendSheet();

// Selects the entry in one of the page's lists as a tap does (CBN_SELCHANGE, and with
// confirmed also CBN_SELENDOK); false when the list has no such entry.
bool chooseListEntry(HWND page, int listId, const wchar_t* entry, bool confirmed);

// A tap on one of the page's pictures (a button, a save marker): the click it reports.
void tapPicture(HWND page, int id);
