// Keys go through SendInput, so that the sheet sees them with the key state a user's
// keyboard gives (Shift held for Shift+Tab).
#include "tests/ui/keyboard_driver.h"

#include <cwchar>

#include "tests/support/device.h"
#include "tests/support/device_keys.h"

namespace keyboard_driver {

namespace {

// Puts key presses and typed characters into the system's input queue, and lets a test see what
// they led to: the focused control and the pixels it shows. The events take effect only once the
// calling thread pumps its messages, so a press or typed text has to be followed by pumping before
// its result is looked at.
void sendCharacter(wchar_t character, bool down)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    // With KEYEVENTF_UNICODE the character travels in wScan, and the virtual key must stay 0, as
    // the cleared structure leaves it.
    input.ki.wScan = character;
    input.ki.dwFlags = KEYEVENTF_UNICODE | (down ? 0 : KEYEVENTF_KEYUP);
    SendInput(1, &input, sizeof input);
}

bool isComboBox(HWND window)
{
    wchar_t name[16] = L"";
    return window && GetClassNameW(window, name, 16) && !_wcsicmp(name, L"ComboBox");
}

}  // namespace

void pumpAsTheProgram()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // A message the sheet has taken is finished; dispatching it as well would handle it twice.
        if (isSheetMessage(&message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void press(WORD key, bool shift, bool control)
{
    // Modifiers go down before the key and come up after it, in reverse order, so none stays held
    // for the next press.
    if (shift)
        device::sendDeviceKey(VK_SHIFT, true);
    if (control)
        device::sendDeviceKey(VK_CONTROL, true);
    device::sendDeviceKey(key, true);
    device::sendDeviceKey(key, false);
    if (control)
        device::sendDeviceKey(VK_CONTROL, false);
    if (shift)
        device::sendDeviceKey(VK_SHIFT, false);
}

void type(const std::wstring& text)
{
    for (wchar_t character : text) {
        sendCharacter(character, true);
        sendCharacter(character, false);
    }
}

HWND focusedControl()
{
    HWND focus = GetFocus();
    if (focus && !isComboBox(focus) && isComboBox(GetParent(focus)))
        return GetParent(focus);
    return focus;
}

int focusedId()
{
    HWND control = focusedControl();
    return control ? GetDlgCtrlID(control) : -1;
}

std::vector<COLORREF> drawnPixels(HWND control, int fromX)
{
    RECT client;
    GetClientRect(control, &client);
    std::vector<COLORREF> pixels;
    HDC dc = GetDC(control);
    HDC copy = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ before = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    for (int y = 0; y < client.bottom; ++y)
        for (int x = fromX; x < client.right; ++x)
            pixels.push_back(GetPixel(copy, x, y));
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(copy, before);
    DeleteObject(bitmap);
    DeleteDC(copy);
    ReleaseDC(control, dc);
    return pixels;
}

int differing(const std::vector<COLORREF>& one, const std::vector<COLORREF>& other)
{
    // Pictures of two sizes start at -1, which also keeps the loop from running.
    int count = one.size() == other.size() ? 0 : -1;
    for (std::size_t i = 0; count >= 0 && i < one.size(); ++i)
        count += one[i] != other[i];
    return count;
}

}  // namespace keyboard_driver
