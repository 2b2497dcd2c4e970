// The About page: product, maker and support contact, help, and the program icon that
// switches the diagnostic log on and off.
#pragma once
#include <windows.h>

INT_PTR CALLBACK aboutDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// The support contact the page paints below the maker's web address.
extern const wchar_t kSupportContact[];
