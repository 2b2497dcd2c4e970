// The hook notes each key's transitions and posts those of the watched keys; it blocks
// nothing but a lifted modifier's own later key-up, which would reach the front
// application as a key-up for a key it already saw go up.
#include "mapper/key_watch.h"

namespace {

struct KeyWatchState {
    HHOOK hook;
    HWND companion;
    bool watched[256];
    bool down[256];
    bool lifted[256];
    unsigned presses[256];
    void (*beforePress)(UINT key);
};
KeyWatchState watch;

LRESULT CALLBACK watchKeys(int code, WPARAM message, LPARAM lParam)
{
    if (code != HC_ACTION)
        return CallNextHookEx(watch.hook, code, message, lParam);
    const KBDLLHOOKSTRUCT* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    UINT key = event->vkCode;
    if (key >= 256 || event->dwExtraInfo == kCompanionInputTag)
        return CallNextHookEx(watch.hook, code, message, lParam);
    bool nowDown = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    bool wasDown = watch.down[key];
    watch.down[key] = nowDown;
    if (nowDown) {
        watch.lifted[key] = false;
        if (wasDown)
            return CallNextHookEx(watch.hook, code, message, lParam);
        ++watch.presses[key];
    }
    if (watch.watched[key] && nowDown && watch.beforePress)
        watch.beforePress(key);
    if (watch.watched[key] && (nowDown || wasDown)) {
        WPARAM what = key | (nowDown ? 0x100 : 0);
        LPARAM when = static_cast<LPARAM>(static_cast<unsigned long long>(watch.presses[key]) << 32 | event->time);
        PostMessageW(watch.companion, kKeyEventMessage, what, when);
    }
    if (!nowDown && watch.lifted[key]) {
        watch.lifted[key] = false;
        return 1;
    }
    return CallNextHookEx(watch.hook, code, message, lParam);
}

}  // namespace

WatchedKeyEvent watchedKeyEvent(WPARAM wParam, LPARAM lParam)
{
    unsigned long long when = static_cast<unsigned long long>(lParam);
    return WatchedKeyEvent{static_cast<UINT>(wParam & 0xFF), (wParam & 0x100) != 0, static_cast<unsigned>(when >> 32),
                           static_cast<DWORD>(when & 0xFFFFFFFFu)};
}

bool startKeyWatch(HWND companion)
{
    watch.companion = companion;
    watch.hook = SetWindowsHookExW(WH_KEYBOARD_LL, watchKeys, GetModuleHandleW(nullptr), 0);
    return watch.hook != nullptr;
}

void stopKeyWatch()
{
    if (watch.hook)
        UnhookWindowsHookEx(watch.hook);
    watch.hook = nullptr;
}

void watchOnly(const UINT* keys, int count)
{
    for (bool& watched : watch.watched)
        watched = false;
    for (int i = 0; i < count; ++i)
        if (keys[i] < 256)
            watch.watched[keys[i]] = true;
}

void beforeNewPress(void (*callback)(UINT key))
{
    watch.beforePress = callback;
}

unsigned keyPresses(UINT code)
{
    return code < 256 ? watch.presses[code] : 0;
}

bool keyIsDown(UINT code)
{
    return code < 256 && watch.down[code];
}

void noteLiftedModifier(UINT code)
{
    if (code < 256)
        watch.lifted[code] = true;
}

void forgetLiftedModifier(UINT code)
{
    if (code < 256)
        watch.lifted[code] = false;
}

bool isLiftedModifier(UINT code)
{
    return code < 256 && watch.lifted[code];
}
