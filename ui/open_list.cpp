// A combo box's open list as wide as its widest entry, within the screen.
#include "ui/open_list.h"

#include <string>

namespace {

// Sizes a combo box's open list to its content. The text of each entry is measured in the list's
// own font, and the widest one, plus room for borders and the scroll bar, gives the wanted width.
// That width is then cut at the right edge of the monitor's work area and finally raised to the
// box's own width, so the last rule wins.
int widestEntry(HWND list)
{
    HDC dc = GetDC(list);
    if (!dc)
        return 0;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    int widest = 0;
    LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    std::wstring text;
    for (LRESULT i = 0; i < count; ++i) {
        LRESULT length = SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length <= 0)
            continue;
        // CB_GETLBTEXT writes a terminating null after the text, hence one character more than the
        // length.
        text.assign(static_cast<size_t>(length) + 1, L'\0');
        length = SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text[0]));
        SIZE size = {};
        if (length > 0 && GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(length), &size) && size.cx > widest)
            widest = size.cx;
    }
    if (previous)
        SelectObject(dc, previous);
    ReleaseDC(list, dc);
    return widest;
}

}  // namespace

void fitOpenList(HWND list)
{
    // Beside the text: the list's border, an entry's margins and the scroll bar of a long list.
    int width = widestEntry(list) + 2 * GetSystemMetrics(SM_CXBORDER) + 2 * GetSystemMetrics(SM_CXEDGE) +
                GetSystemMetrics(SM_CXVSCROLL);
    RECT box = {};
    GetWindowRect(list, &box);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(list, MONITOR_DEFAULTTONEAREST), &monitor) &&
        width > monitor.rcWork.right - box.left)
        width = monitor.rcWork.right - box.left;
    // With the box from 100 to 200 and the work area ending at 240, a wanted 180 becomes 140 and a
    // wanted 60 becomes 100.
    if (width < box.right - box.left)
        width = box.right - box.left;
    SendMessageW(list, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
}
