// Walks parents with GetParent, which answers a child's parent and a top-level window's owner.
#include "platform/window_tree.h"

HWND rootWindow(HWND window)
{
    HWND desktop = GetDesktopWindow();
    // The desktop is no one's root, not even its own.
    if (!IsWindow(window) || window == desktop)
        return nullptr;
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
    if (!IsWindow(window) || window == GetDesktopWindow())
        return nullptr;
    while (HWND parent = GetParent(window))
        window = parent;
    return window;
}

HWND topWindow()
{
    return GetWindow(GetDesktopWindow(), GW_CHILD);
}
