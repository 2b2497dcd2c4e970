// Keys go through the input queue, so that the front application sees its modifiers held
// and every key in the order sent, and a recording follows them as they reach it; a key the
// companion holds itself is let go of as a hot key for the moment it is sent, since it would
// otherwise come straight back as the companion's own hot key.
// Before an action's keys, every modifier the device holds down that the action does not
// name (the hardware buttons' Win above all) is let go of, and not put back: the key watch
// keeps back the device's own later key-up of it.
#include "mapper/key_output.h"

#include <algorithm>
#include <vector>

#include "mapper/held_keys.h"
#include "mapper/key_watch.h"
#include "mapper/modifier_keys.h"
#include "mapper/press_trace.h"

namespace {

struct KeyOutputState {
    std::vector<UINT> down;  // in the order they went down
    std::vector<UINT> passedOn;  // passed on down while the device holds them
    std::vector<KeyEvent> replay;
    std::size_t next;
    HWND replayWindow;
    UINT named;  // the modifiers the action's keys name (MOD_ values)
};
KeyOutputState output;

// The keys a keyboard sends as extended keys, told from the number pad's keys of the same
// codes by that bit alone.
bool isExtendedKey(UINT code)
{
    return (code >= VK_PRIOR && code <= VK_DOWN) || code == VK_INSERT || code == VK_DELETE || code == VK_LWIN ||
           code == VK_RWIN || code == VK_APPS || code == VK_RCONTROL || code == VK_RMENU || code == VK_DIVIDE ||
           code == VK_NUMLOCK;
}

// The companion's own keys come in the keyboard's form of each key; a key passed on in the
// form the device sent it.
void inputKey(UINT code, bool down, DeviceKeyForm form)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(code);
    input.ki.wScan = form.scanCode;
    input.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) | (form.extended ? KEYEVENTF_EXTENDEDKEY : 0);
    input.ki.dwExtraInfo = kCompanionInputTag;
    bool suspended = suspendHeldKey(code);
    sendingOwnKey(true);
    notePressStep(kStepSending, code, down);
    SendInput(1, &input, sizeof input);
    notePressStep(kStepSent, code, down);
    sendingOwnKey(false);
    if (suspended)
        resumeHeldKey(code);
}

void inputKey(UINT code, bool down)
{
    inputKey(code, down, DeviceKeyForm{0, isExtendedKey(code)});
}

std::size_t findDown(UINT code)
{
    for (std::size_t i = 0; i < output.down.size(); ++i)
        if (output.down[i] == code)
            return i;
    return output.down.size();
}

UINT modifiersNamed(const KeyEvent* events, int count)
{
    UINT named = 0;
    for (int i = 0; i < count; ++i)
        if (events[i].down)
            named |= modifierOf(events[i].key);
    return named;
}

void liftModifiers(UINT modifiers)
{
    for (UINT modifier : kModifierKeys) {
        if ((modifiers & modifierOf(modifier)) && keyIsDown(modifier) && !isLiftedModifier(modifier)) {
            noteLiftedModifier(modifier);
            inputKey(modifier, false);
        }
    }
}

// Before each key-down the action sends: a device modifier pressed since the last one would
// come with it.
void liftModifiersNotNamed()
{
    liftModifiers((MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN) & ~output.named);
}

// A key-down of a key already down is sent again only when repeatDown (a macro's recorded
// repeat); a key-up of a key the companion did not send down is not sent at all.
void sendEvent(const KeyEvent& event, bool repeatDown)
{
    if (event.down)
        liftModifiersNotNamed();
    std::size_t found = findDown(event.key);
    if (!event.down) {
        if (found == output.down.size())
            return;
        output.down.erase(output.down.begin() + static_cast<std::ptrdiff_t>(found));
        inputKey(event.key, false);
        return;
    }
    if (found < output.down.size()) {
        if (repeatDown)
            inputKey(event.key, true);
        return;
    }
    output.down.push_back(event.key);
    inputKey(event.key, true);
}

void releaseSentKeys()
{
    while (!output.down.empty()) {
        UINT key = output.down.back();
        output.down.pop_back();
        inputKey(key, false);
    }
}

void endReplay()
{
    if (output.replayWindow)
        KillTimer(output.replayWindow, kReplayTimer);
    output.replay.clear();
    output.next = 0;
}

}  // namespace

void passKeyOn(UINT code, bool withKeyUp)
{
    DeviceKeyForm form = deviceKeyForm(code);
    if (withKeyUp || !keyIsDown(code)) {
        inputKey(code, true, form);
        inputKey(code, false, form);
        return;
    }
    // Noted before the key-down goes: the device's key-up may be on its way already.
    notePassedOn(code);
    if (std::find(output.passedOn.begin(), output.passedOn.end(), code) == output.passedOn.end())
        output.passedOn.push_back(code);
    inputKey(code, true, form);
}

void endPassOn(UINT code)
{
    auto found = std::find(output.passedOn.begin(), output.passedOn.end(), code);
    if (found == output.passedOn.end())
        return;
    output.passedOn.erase(found);
    inputKey(code, false, deviceKeyForm(code));
}

void liftDeviceWin()
{
    liftModifiers(MOD_WIN);
}

void sendKeyEvents(const KeyEvent* events, int count)
{
    output.named = modifiersNamed(events, count);
    for (int i = 0; i < count; ++i)
        sendEvent(events[i], false);
    releaseSentKeys();
}

void startReplay(HWND window, const KeyEvent* events, int count)
{
    endKeyOutput();
    output.replay.assign(events, events + count);
    output.next = 0;
    output.replayWindow = window;
    output.named = modifiersNamed(events, count);
    onReplayTimer(window);
}

void onReplayTimer(HWND window)
{
    KillTimer(window, kReplayTimer);
    while (output.next < output.replay.size()) {
        sendEvent(output.replay[output.next], true);
        ++output.next;
        if (output.next < output.replay.size() && output.replay[output.next].delayMs > 0) {
            SetTimer(window, kReplayTimer, output.replay[output.next].delayMs, nullptr);
            // The next event's wait is used up once the timer fires.
            output.replay[output.next].delayMs = 0;
            return;
        }
    }
    endKeyOutput();
}

void endKeyOutput()
{
    endReplay();
    releaseSentKeys();
}

int keysSentDown()
{
    return static_cast<int>(output.down.size());
}
