// The container dialog that hosts the property sheet.
#pragma once
#include <windows.h>

INT_PTR CALLBACK containerDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
