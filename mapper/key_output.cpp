// Keys go through the input queue, so that the front application sees its modifiers held;
// a key the companion holds itself without a modifier is posted to the focus window
// instead, since through the queue it would come straight back as the companion's hot key.
#include "mapper/key_output.h"

#include <vector>

#include "mapper/held_keys.h"

namespace {

struct Replay {
    std::vector<KeyEvent> events;
    std::size_t next;
    int modifiersDown;
};
Replay replay;

HWND focusWindow()
{
    HWND front = GetForegroundWindow();
    if (!front)
        return nullptr;
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(front, nullptr), &info)) {
        if (info.hwndFocus)
            return info.hwndFocus;
        if (info.hwndActive)
            return info.hwndActive;
    }
    return front;
}

void postKey(HWND target, UINT code, bool down)
{
    UINT scan = MapVirtualKeyW(code, MAPVK_VK_TO_VSC);
    LPARAM lParam = 1 | static_cast<LPARAM>(scan) << 16;
    if (!down)
        lParam |= static_cast<LPARAM>(0xC0000000u);
    PostMessageW(target, down ? WM_KEYDOWN : WM_KEYUP, code, lParam);
}

bool isModifier(UINT code)
{
    return code == VK_SHIFT || code == VK_CONTROL || code == VK_MENU || code == VK_LWIN || code == VK_RWIN ||
           (code >= VK_LSHIFT && code <= VK_RMENU);
}

void sendEvent(const KeyEvent& event, int* modifiersDown)
{
    if (isModifier(event.key))
        *modifiersDown += event.down ? 1 : (*modifiersDown > 0 ? -1 : 0);
    if (*modifiersDown == 0 && holdsPlainKey(event.key)) {
        if (HWND target = focusWindow())
            postKey(target, event.key, event.down);
        return;
    }
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = event.key;
    input.ki.dwFlags = event.down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
}

}  // namespace

void passKeyOn(UINT code, bool withKeyUp)
{
    HWND target = focusWindow();
    if (!target)
        return;
    postKey(target, code, true);
    if (withKeyUp)
        postKey(target, code, false);
}

void sendKeyEvents(const KeyEvent* events, int count)
{
    int modifiersDown = 0;
    for (int i = 0; i < count; ++i)
        sendEvent(events[i], &modifiersDown);
}

bool startReplay(HWND window, const KeyEvent* events, int count)
{
    if (replay.next < replay.events.size())
        return false;
    replay.events.assign(events, events + count);
    replay.next = 0;
    replay.modifiersDown = 0;
    onReplayTimer(window);
    return true;
}

void onReplayTimer(HWND window)
{
    KillTimer(window, kReplayTimer);
    while (replay.next < replay.events.size()) {
        const KeyEvent& event = replay.events[replay.next];
        sendEvent(event, &replay.modifiersDown);
        ++replay.next;
        if (replay.next < replay.events.size() && replay.events[replay.next].delayMs > 0) {
            SetTimer(window, kReplayTimer, replay.events[replay.next].delayMs, nullptr);
            // The next event's wait is used up once the timer fires.
            replay.events[replay.next].delayMs = 0;
            return;
        }
    }
    replay.events.clear();
    replay.next = 0;
}
