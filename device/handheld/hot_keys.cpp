// The handheld's key-up hot keys, in the coredll stand-in. A hot key registered with MOD_KEYUP
// fires at the key's press and again at its release; the release's WM_HOTKEY carries the
// registered modifiers, MOD_KEYUP among them, in lParam's low word and the key in its high
// word. Wine has no such modifier: the press stays Wine's own hot key, and a low-level
// keyboard hook, set by the thread that registered the first key-up hot key of this process,
// posts the release's.
//
// The hook asks every other hook first: a key-up one of them keeps from the system (the
// companion keeps back the device's key-up of a key it passes on) never reaches the hot keys,
// as on the handheld, where the hot keys come after the hooks. The key-up that fires a hot key
// is kept from the applications, as the key-down of a hot key is.
#include <windows.h>

#include <vector>

namespace {

constexpr UINT kModKeyUp = 0x1000;

struct KeyUpHotKey {
    HWND window;
    int id;
    UINT modifiers;  // as registered, MOD_KEYUP among them
    UINT key;
};

struct KeyUpState {
    SRWLOCK lock = SRWLOCK_INIT;
    std::vector<KeyUpHotKey> keys;
    HHOOK hook = nullptr;  // set while a key-up hot key is registered
};
KeyUpState keyUps;

// The modifiers held as the system knows them (for a hook: before the event it is given).
UINT modifiersDown()
{
    UINT modifiers = 0;
    if (GetAsyncKeyState(VK_MENU) < 0)
        modifiers |= MOD_ALT;
    if (GetAsyncKeyState(VK_CONTROL) < 0)
        modifiers |= MOD_CONTROL;
    if (GetAsyncKeyState(VK_SHIFT) < 0)
        modifiers |= MOD_SHIFT;
    if (GetAsyncKeyState(VK_LWIN) < 0 || GetAsyncKeyState(VK_RWIN) < 0)
        modifiers |= MOD_WIN;
    return modifiers;
}

// True when a key-up hot key took the release.
bool fireKeyUp(UINT key)
{
    UINT modifiers = modifiersDown();
    bool fired = false;
    AcquireSRWLockShared(&keyUps.lock);
    for (const KeyUpHotKey& hotKey : keyUps.keys) {
        // A window gone with its hot keys still registered here takes nothing.
        if (hotKey.key != key || (hotKey.modifiers & ~kModKeyUp) != modifiers || !IsWindow(hotKey.window))
            continue;
        PostMessageW(hotKey.window, WM_HOTKEY, static_cast<WPARAM>(hotKey.id),
                     MAKELPARAM(hotKey.modifiers, hotKey.key));
        fired = true;
    }
    ReleaseSRWLockShared(&keyUps.lock);
    return fired;
}

LRESULT CALLBACK watchKeyUps(int code, WPARAM message, LPARAM lParam)
{
    LRESULT others = CallNextHookEx(nullptr, code, message, lParam);
    if (code != HC_ACTION || others != 0 || (message != WM_KEYUP && message != WM_SYSKEYUP))
        return others;
    const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    return fireKeyUp(event->vkCode) ? 1 : 0;
}

// Takes the window's hot key id out of the list; the hook goes with the last one.
void forgetKeyUp(HWND window, int id)
{
    AcquireSRWLockExclusive(&keyUps.lock);
    for (std::size_t i = 0; i < keyUps.keys.size(); ++i) {
        if (keyUps.keys[i].window == window && keyUps.keys[i].id == id) {
            keyUps.keys.erase(keyUps.keys.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    HHOOK unneeded = keyUps.keys.empty() ? keyUps.hook : nullptr;
    if (unneeded)
        keyUps.hook = nullptr;
    ReleaseSRWLockExclusive(&keyUps.lock);
    if (unneeded)
        UnhookWindowsHookEx(unneeded);
}

bool noteKeyUp(const KeyUpHotKey& hotKey)
{
    AcquireSRWLockExclusive(&keyUps.lock);
    if (!keyUps.hook)
        keyUps.hook = SetWindowsHookExW(WH_KEYBOARD_LL, watchKeyUps, GetModuleHandleW(L"coredll.dll"), 0);
    bool noted = keyUps.hook != nullptr;
    if (noted)
        keyUps.keys.push_back(hotKey);
    ReleaseSRWLockExclusive(&keyUps.lock);
    return noted;
}

}  // namespace

extern "C" {

BOOL WINAPI ownRegisterHotKey(HWND window, int id, UINT modifiers, UINT key)
{
    if (!RegisterHotKey(window, id, modifiers & ~kModKeyUp, key))
        return FALSE;
    forgetKeyUp(window, id);
    if (!(modifiers & kModKeyUp) || noteKeyUp(KeyUpHotKey{window, id, modifiers, key}))
        return TRUE;
    UnregisterHotKey(window, id);
    return FALSE;
}

BOOL WINAPI ownUnregisterHotKey(HWND window, int id)
{
    forgetKeyUp(window, id);
    return UnregisterHotKey(window, id);
}

}  // extern "C"
