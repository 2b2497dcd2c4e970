// The hook notes each key's transitions, hands on those of the presses the companion takes and
// keeps those presses from the applications. Nothing else is blocked but a lifted
// modifier's own later key-up, which would reach the front application as a key-up for a
// key it already saw go up, and a passed-on key's, which the companion sends itself. It
// answers an event itself only while the window's thread has nothing else going: from inside
// the companion's own sending or any other handling of its window, the event is posted and
// answered after, in order.
#include "mapper/key_watch.h"

#include "mapper/modifier_keys.h"
#include "mapper/press_trace.h"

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
    DeviceKeyForm form[256];  // as the device's latest event of the key came
    bool sending;
    OnKeyEvent answer;
    int busy;         // the window's thread is at work (see keyWatchBusy)
    unsigned posted;  // events posted and not yet taken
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

// At once when the thread was idle in its message loop and no event is still on its way
// (a trip through the window's queue spared), else posted behind those.
void handOn(UINT key, bool down, DWORD time)
{
    if (watch.answer && watch.busy == 0 && watch.posted == 0 && !watch.sending) {
        ++watch.busy;
        watch.answer(WatchedKeyEvent{key, down, watch.presses[key], time});
        --watch.busy;
        return;
    }
    PostedKeyEvent posted = postedKeyEvent(WatchedKeyEvent{key, down, watch.presses[key], time});
    if (PostMessageW(watch.companion, kKeyEventMessage, posted.wParam, posted.lParam))
        ++watch.posted;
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
        watch.presses[key] = (watch.presses[key] + 1) % kPressCountLimit;
        // Decided before the companion answers: its keys sent meanwhile bring events of their own.
        bool taken = watch.takes && watch.takes(key, modifiersDown());
        watch.taken[key] = taken;
        if (taken)
            handOn(key, true, time);
        return taken;
    }
    // Read before the companion answers: its answer may note the key's next press.
    bool passedOn = watch.passedOn[key];
    bool keptBack = watch.lifted[key] || passedOn;
    watch.passedOn[key] = false;
    watch.lifted[key] = false;
    if (wasDown && (watch.taken[key] || passedOn)) {
        watch.taken[key] = false;
        handOn(key, false, time);
    }
    return keptBack;
}

LRESULT CALLBACK watchKeys(int code, WPARAM message, LPARAM lParam)
{
    if (code != HC_ACTION)
        return CallNextHookEx(watch.hook, code, message, lParam);
    const KBDLLHOOKSTRUCT* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    bool nowDown = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    bool own = event->dwExtraInfo == kCompanionInputTag;
    notePressStep(own ? kStepOwnHook : kStepHook, event->vkCode, nowDown);
    if (!own && event->vkCode < 256)
        watch.form[event->vkCode] = DeviceKeyForm{static_cast<WORD>(event->scanCode), (event->flags & LLKHF_EXTENDED) != 0};
    LRESULT result = 1;
    if (own || event->vkCode >= 256 || !onKeyEvent(event->vkCode, nowDown, event->time))
        result = CallNextHookEx(watch.hook, code, message, lParam);
    notePressStep(own ? kStepOwnHookBack : kStepHookBack, event->vkCode, nowDown);
    return result;
}

}  // namespace

PostedKeyEvent postedKeyEvent(const WatchedKeyEvent& event)
{
    WPARAM what = (event.key & 0xFF) | (event.down ? 0x100 : 0) |
                  static_cast<WPARAM>(event.press % kPressCountLimit) << 9;
    return PostedKeyEvent{what, static_cast<LPARAM>(event.time)};
}

WatchedKeyEvent takePostedKeyEvent(WPARAM wParam, LPARAM lParam)
{
    if (watch.posted > 0)
        --watch.posted;
    return WatchedKeyEvent{static_cast<UINT>(wParam & 0xFF), (wParam & 0x100) != 0,
                           static_cast<unsigned>(wParam >> 9) % kPressCountLimit, static_cast<DWORD>(lParam)};
}

bool startKeyWatch(HWND companion, TakesPress takes, OnKeyEvent answer)
{
    watch.companion = companion;
    watch.takes = takes;
    watch.answer = answer;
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

DeviceKeyForm deviceKeyForm(UINT code)
{
    return code < 256 ? watch.form[code] : DeviceKeyForm{0, false};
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

void keyWatchBusy(bool busy)
{
    watch.busy += busy ? 1 : -1;
}

void sendingOwnKey(bool sending)
{
    watch.sending = sending;
}

bool isLiftedModifier(UINT code)
{
    return code < 256 && watch.lifted[code];
}
