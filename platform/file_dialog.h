// The file-open dialog as the handheld shows it: on the screen below the navigation bar.
#pragma once
#include <windows.h>

#include <commdlg.h>

// The handheld's GetOpenFileNameW. The desktop's dialog is laid out for a desktop screen and
// runs off a 240-pixel one (its Open and Cancel beyond the edge), so the desktop build fits it
// into the area below the navigation bar, its controls drawn in where they would lie outside.
// The caller's fields are kept, but for the hook: the caller gives none, this layer's is used.
BOOL deviceGetOpenFileName(OPENFILENAMEW* dialog);
