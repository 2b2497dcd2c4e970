// The hook only notes each key's last transition; it never blocks or changes an event.
#include "mapper/key_watch.h"

namespace {

HHOOK hook;
bool down[256];
unsigned releases[256];

LRESULT CALLBACK watchKeys(int code, WPARAM message, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const KBDLLHOOKSTRUCT* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        if (event->vkCode < 256) {
            bool nowDown = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
            if (down[event->vkCode] && !nowDown)
                ++releases[event->vkCode];
            down[event->vkCode] = nowDown;
        }
    }
    return CallNextHookEx(hook, code, message, lParam);
}

}  // namespace

bool startKeyWatch()
{
    hook = SetWindowsHookExW(WH_KEYBOARD_LL, watchKeys, GetModuleHandleW(nullptr), 0);
    return hook != nullptr;
}

void stopKeyWatch()
{
    if (hook)
        UnhookWindowsHookEx(hook);
    hook = nullptr;
}

bool keyIsDown(UINT code)
{
    return code < 256 && down[code];
}

unsigned keyReleases(UINT code)
{
    return code < 256 ? releases[code] : 0;
}
