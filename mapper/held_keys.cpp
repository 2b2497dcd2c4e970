// A key is held once even when two buttons learned the same code.
#include "mapper/held_keys.h"

#include <cstdio>
#include <vector>

#include "platform/core_calls.h"
#include "platform/text_format.h"

namespace {

// Keeps the list of hot keys registered on the companion's window and answers which button or
// press a key code belongs to. hold() and letGo() change the registration and the list together,
// while suspendHeldKey and resumeHeldKey lift only the registration for a moment. The key code
// doubles as the hot key's identifier, so a code appears in the list at most once.
struct HeldKey {
    UINT code;
    UINT modifiers;     // the handheld's
    bool forSignalOnly;  // held for the recording signal, not for a button
};
std::vector<HeldKey> heldKeys;
HWND holder;  // the window the keys are held on

HeldKey* findHeld(UINT code)
{
    for (HeldKey& held : heldKeys)
        if (held.code == code)
            return &held;
    return nullptr;
}

bool hold(HWND window, UINT code, bool forSignalOnly)
{
    // Code 0 and a code already held count as success, so they add no problem line. A key held for
    // a button also keeps forSignalOnly false when the signal asks for it.
    if (code == 0 || findHeld(code))
        return true;
    // Remembered because suspending and resuming are given no window.
    holder = window;
    UINT modifiers = handheldHotKeyModifiers(code);
    if (!RegisterHotKey(window, static_cast<int>(code), platformHotKeyModifiers(modifiers), code))
        return false;
    heldKeys.push_back(HeldKey{code, modifiers, forSignalOnly});
    return true;
}

void letGo(HWND window, UINT code)
{
    for (std::size_t i = 0; i < heldKeys.size(); ++i) {
        if (heldKeys[i].code == code) {
            UnregisterHotKey(window, static_cast<int>(code));
            heldKeys.erase(heldKeys.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

}  // namespace

void holdMappedKeys(HWND window, const MapperConfig& config, std::string* problems)
{
    releaseAllKeys(window);
    for (int button = 0; button < kHardwareKeyCount; ++button) {
        UINT code = config.keys[button];
        if (button >= kLearnableKeyCount && !padButtonUsed(config, button))
            continue;
        if (!hold(window, code, false)) {
            char line[80];
            formatText(line, sizeof line, "key 0x%02X of button %d not held: error %lu", code, button + 1,
                          static_cast<unsigned long>(GetLastError()));
            if (!problems->empty())
                *problems += "; ";
            *problems += line;
        }
    }
}

void releaseAllKeys(HWND window)
{
    for (const HeldKey& held : heldKeys)
        UnregisterHotKey(window, static_cast<int>(held.code));
    heldKeys.clear();
}

void releaseKey(HWND window, UINT code)
{
    letGo(window, code);
}

bool takesPress(UINT code, UINT modifiers)
{
    // The key-up flag (the pad's centre on the handheld) says when the hot key fires, not which
    // keys go with it.
    const HeldKey* held = findHeld(code);
    return held && (platformHotKeyModifiers(held->modifiers) & ~MOD_KEYUP) == modifiers;
}

bool suspendHeldKey(UINT code)
{
    if (!findHeld(code))
        return false;
    // The entry stays in the list, since resumeHeldKey needs its modifiers.
    UnregisterHotKey(holder, static_cast<int>(code));
    return true;
}

void resumeHeldKey(UINT code)
{
    const HeldKey* held = findHeld(code);
    // When registering again fails, the entry is dropped, so that takesPress stops claiming the
    // key.
    if (held && !RegisterHotKey(holder, static_cast<int>(code), platformHotKeyModifiers(held->modifiers), code))
        letGo(holder, code);
}

int buttonForKey(const MapperConfig& config, UINT code)
{
    // The lowest index wins when two buttons share a code; code 0 matches no button.
    for (int button = 0; button < kHardwareKeyCount; ++button)
        if (config.keys[button] == code && code != 0)
            return button;
    return -1;
}

UINT signalKey(const MapperConfig& config)
{
    // A button 4 without a code falls back to this fixed key.
    return config.keys[3] ? config.keys[3] : 0xC4;
}

void holdSignalKey(HWND window, UINT code, bool holdIt)
{
    if (holdIt) {
        hold(window, code, true);
        return;
    }
    const HeldKey* held = findHeld(code);
    // A key held for a mapped button stays held when the recording ends.
    if (held && held->forSignalOnly)
        letGo(window, code);
}
