// The container dialog, stretched over the main window's client area.
#include "ui/sheet.h"

INT_PTR CALLBACK containerDlgProc(HWND, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    }
    return FALSE;
}
