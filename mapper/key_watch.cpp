// The hook notes each key's transitions, posts those of the presses the companion takes and
// keeps those presses from the applications. Nothing else is blocked but a lifted
// modifier's own later key-up, which would reach the front application as a key-up for a
// key it already saw go up, and a passed-on key's, which the companion sends itself. It
// never sends a key itself.
#include "mapper/key_watch.h"

#include "mapper/modifier_keys.h"

namespace {

struct KeyWatchState {
    HHOOK hook;
    HWND companion;
    TakesPress takes;
    bool down[256];
    bool taken[256];   // the key's current press is the companion's
    bool lifted[256];
    bool passedOn[256];  // its key-up is the companion's to send
    unsigned presses[256];
    bool sending;
};
KeyWatchState watch;

UINT modifiersDown()
{
    UINT modifiers = 0;
    for (UINT key : kModifierKeys)
        if (watch.down[key])
            modifiers |= modifierOf(key);
    return modifiers;
}

void post(UINT key, bool down, DWORD time)
{
    WPARAM what = key | (down ? 0x100 : 0);
    LPARAM when = static_cast<LPARAM>(static_cast<unsigned long long>(watch.presses[key]) << 32 | time);
    PostMessageW(watch.companion, kKeyEventMessage, what, when);
}

// True: the event is kept from the applications.
bool onKeyEvent(UINT key, bool nowDown, DWORD time)
{
    bool wasDown = watch.down[key];
    watch.down[key] = nowDown;
    if (nowDown) {
        watch.lifted[key] = false;
        if (wasDown)
            return watch.taken[key];
        if (watch.sending && modifierOf(key) != 0) {
            watch.lifted[key] = true;
            return true;
        }
        ++watch.presses[key];
        watch.taken[key] = watch.takes && watch.takes(key, modifiersDown());
        if (watch.taken[key])
            post(key, true, time);
        return watch.taken[key];
    }
    if (wasDown && (watch.taken[key] || watch.passedOn[key])) {
        watch.taken[key] = false;
        post(key, false, time);
    }
    if (watch.passedOn[key]) {
        watch.passedOn[key] = false;
        return true;
    }
    if (watch.lifted[key]) {
        watch.lifted[key] = false;
        return true;
    }
    return false;
}

LRESULT CALLBACK watchKeys(int code, WPARAM message, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const KBDLLHOOKSTRUCT* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        bool nowDown = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        if (event->vkCode < 256 && event->dwExtraInfo != kCompanionInputTag &&
            onKeyEvent(event->vkCode, nowDown, event->time))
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

bool startKeyWatch(HWND companion, TakesPress takes)
{
    watch.companion = companion;
    watch.takes = takes;
    watch.hook = SetWindowsHookExW(WH_KEYBOARD_LL, watchKeys, GetModuleHandleW(nullptr), 0);
    return watch.hook != nullptr;
}

void stopKeyWatch()
{
    if (watch.hook)
        UnhookWindowsHookEx(watch.hook);
    watch.hook = nullptr;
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

void notePassedOn(UINT code)
{
    if (code < 256)
        watch.passedOn[code] = true;
}

void sendingOwnKey(bool sending)
{
    watch.sending = sending;
}

bool isLiftedModifier(UINT code)
{
    return code < 256 && watch.lifted[code];
}
