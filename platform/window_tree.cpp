// Walks parents with GetParent, which answers a child's parent and a top-level window's owner.
#include "platform/window_tree.h"

HWND rootWindow(HWND window)
{
    if (!IsWindow(window))
        return nullptr;
    HWND desktop = GetDesktopWindow();
    while (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) {
        HWND parent = GetParent(window);
        if (!parent || parent == desktop)
            break;
        window = parent;
    }
    return window;
}

HWND rootOwnerWindow(HWND window)
{
    if (!IsWindow(window))
        return nullptr;
    while (HWND parent = GetParent(window))
        window = parent;
    return window;
}

HWND topWindow()
{
    return GetWindow(GetDesktopWindow(), GW_CHILD);
}
