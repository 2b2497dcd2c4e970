// Stand-in for the handheld's keyboard driver: the device frame's buttons and the host's F1-F5
// become the key events the hardware sends (Win down, the button's code down ... up, Win up;
// the pad's arrows and Enter). The frame tells it "down KEY" / "up KEY" on standard input
// (KEY 1-5, up, down, left, right, centre), and "focus XID" when the display's keyboard moves
// to another of the screen's X windows: the window in front takes it back when it is not its
// own. It answers on standard output whether a
// companion runs, which it learns from the companion's "quillWarpStarted" event and from
// waiting on the running companion's process: nothing wakes it while no key moves. At the
// end of its input every key it holds down goes up.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/settings.h"
#include "device/journal.h"
#include "platform/core_calls.h"
#include "platform/device_root.h"
#include "platform/navigation_bar.h"

namespace {

constexpr int kKeyCount = 10;  // buttons 1-5, then the pad: up, down, left, right, centre
const char* const kKeyNames[kKeyCount] = {"1", "2", "3", "4", "5", "up", "down", "left", "right", "centre"};
constexpr UINT kPadCodes[5] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RETURN};
constexpr UINT WM_FRAME_KEY = WM_APP + 1;  // wParam key index, lParam 1 down / 0 up
constexpr UINT WM_FRAME_ENDED = WM_APP + 2;
constexpr UINT WM_FRAME_FOCUS = WM_APP + 3;  // lParam the X window with the display's keyboard

struct KeyboardState {
    DWORD mainThread;
    bool down[kKeyCount];
    UINT sentCode[kKeyCount];  // the code sent down, so that the same one goes up
    bool sentWin[kKeyCount];
    int companionShown;  // -1 not yet said, else 0 or 1
    HANDLE companionStarted;  // set by each companion once its window is there
    HANDLE companionProcess;  // the running companion's, to learn of its end; null when none
    ULONG_PTR keyboardWindow;  // the X window with the display's keyboard, as the frame last said
    int looksLeft;             // looks still to come, as the front may change after the keyboard moved
    HWND askedWindow;          // the window last asked to take the keyboard, and where it was then
    ULONG_PTR askedFocus;
};
KeyboardState keyboard = {0, {}, {}, {}, -1, nullptr, nullptr, 0, 0, nullptr, 0};
// The keyboard moves when a window goes or takes it; the window in front can change a moment
// later (the next one comes forward after the last one's window is gone): looked at again
// every 100 ms for a second.
constexpr int kLooksAgain = 10;
constexpr UINT kLookAgainMs = 100;

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

void sendKey(UINT code, bool down)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(code);
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    if (code == VK_LWIN || (code >= VK_LEFT && code <= VK_DOWN))
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    SendInput(1, &input, sizeof input);
}

// The code the hardware sends for a button: the learned one once the Settings page has
// learned or unmapped one, else (and for a code of 0, "not learned") the device's default.
UINT buttonCode(int button)
{
    resetSettings();
    UINT defaultCode = HardwareKeyTable[button];
    readSettings();
    return HardwareKeyTable[button] != 0 ? HardwareKeyTable[button] : defaultCode;
}

void journalKey(int key, bool down)
{
    char line[96];
    std::snprintf(line, sizeof line, "%s key=%s code=0x%02X%s", down ? "down" : "up", kKeyNames[key],
                  keyboard.sentCode[key], keyboard.sentWin[key] ? " win" : "");
    appendJournal(L"quillKeyboard", line);
}

void pressKey(int key)
{
    if (keyboard.down[key])
        return;  // a key repeating while held is no new press
    keyboard.down[key] = true;
    UINT code = key < 5 ? buttonCode(key) : kPadCodes[key - 5];
    keyboard.sentCode[key] = code;
    keyboard.sentWin[key] = (handheldHotKeyModifiers(code) & MOD_WIN) != 0;
    if (keyboard.sentWin[key])
        sendKey(VK_LWIN, true);
    sendKey(code, true);
    journalKey(key, true);
}

void releaseKey(int key)
{
    if (!keyboard.down[key])
        return;
    keyboard.down[key] = false;
    sendKey(keyboard.sentCode[key], false);
    if (keyboard.sentWin[key])
        sendKey(VK_LWIN, false);
    journalKey(key, false);
}

// Whether a companion runs now, and its process to wait on.
void sayCompanion()
{
    if (keyboard.companionProcess)
        CloseHandle(keyboard.companionProcess);
    keyboard.companionProcess = nullptr;
    HWND window = FindWindowW(L"quillWARPCls", nullptr);
    DWORD processId = 0;
    if (window && GetWindowThreadProcessId(window, &processId))
        keyboard.companionProcess = OpenProcess(SYNCHRONIZE, FALSE, processId);
    int running = window != nullptr;
    if (running != keyboard.companionShown) {
        keyboard.companionShown = running;
        say(running ? "companion running" : "companion none");
    }
}

// The host keyboard's F1-F5 are the hardware buttons while the device has the focus; the
// arrows and Enter already are the pad's keys. Keys this program sends itself pass.
LRESULT CALLBACK hostKeys(int code, WPARAM wParam, LPARAM lParam)
{
    const KBDLLHOOKSTRUCT* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    if (code == HC_ACTION && !(event->flags & LLKHF_INJECTED) && event->vkCode >= VK_F1 && event->vkCode <= VK_F5) {
        bool down = wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN;
        PostThreadMessageW(keyboard.mainThread, WM_FRAME_KEY, event->vkCode - VK_F1, down);
        return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The host's keys reach the program of the X window with the display's keyboard. When that
// is not the window in front, the window in front is asked to take it (once for the same
// window and place, so that a window that cannot is not asked for ever).
void lookAtKeyboard()
{
    ULONG_PTR xWindow = keyboard.keyboardWindow;
    HWND front = GetForegroundWindow();
    ULONG_PTR own = front ? reinterpret_cast<ULONG_PTR>(GetPropW(front, L"__wine_x11_whole_window")) : 0;
    if (own == xWindow)
        keyboard.askedWindow = nullptr;  // where it belongs: a later move is asked about anew
    if (!own || own == xWindow || (front == keyboard.askedWindow && xWindow == keyboard.askedFocus))
        return;
    keyboard.askedWindow = front;
    keyboard.askedFocus = xWindow;
    static const UINT takeKeyboard = RegisterWindowMessageW(kShellKeyboardMessage);
    SendNotifyMessageW(front, takeKeyboard, 0, 0);
}

void CALLBACK lookAgain(HWND, UINT, UINT_PTR timer, DWORD)
{
    lookAtKeyboard();
    if (--keyboard.looksLeft <= 0)
        KillTimer(nullptr, timer);
}

void onKeyboardMoved(ULONG_PTR xWindow)
{
    keyboard.keyboardWindow = xWindow;
    lookAtKeyboard();
    // One timer at a time: one under way looks a second from this move on.
    if (keyboard.looksLeft <= 0)
        SetTimer(nullptr, 0, kLookAgainMs, lookAgain);
    keyboard.looksLeft = kLooksAgain;
}

int keyIndex(const char* name)
{
    for (int i = 0; i < kKeyCount; ++i) {
        if (!std::strcmp(name, kKeyNames[i]))
            return i;
    }
    return -1;
}

// Reads the frame's lines; the end of the input (the frame gone) ends the driver.
DWORD WINAPI readFrame(void*)
{
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    std::string pending;
    char chunk[256];
    DWORD got = 0;
    while (ReadFile(input, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        pending.append(chunk, got);
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            char verb[8] = "", name[24] = "";
            if (std::sscanf(pending.substr(0, end).c_str(), "%7s %23s", verb, name) != 2)
                continue;
            if (!std::strcmp(verb, "focus")) {
                PostThreadMessageW(keyboard.mainThread, WM_FRAME_FOCUS, 0,
                                   static_cast<LPARAM>(std::strtoull(name, nullptr, 16)));
                continue;
            }
            int key = keyIndex(name);
            if (key >= 0 && (!std::strcmp(verb, "down") || !std::strcmp(verb, "up")))
                PostThreadMessageW(keyboard.mainThread, WM_FRAME_KEY, key, verb[0] == 'd');
        }
    }
    PostThreadMessageW(keyboard.mainThread, WM_FRAME_ENDED, 0, 0);
    return 0;
}

// The frame's keys and the hook's; false once the frame has gone.
bool handleMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_FRAME_KEY && message.wParam < kKeyCount) {
            if (message.lParam)
                pressKey(static_cast<int>(message.wParam));
            else
                releaseKey(static_cast<int>(message.wParam));
        } else if (message.message == WM_FRAME_FOCUS) {
            onKeyboardMoved(static_cast<ULONG_PTR>(message.lParam));
        } else if (message.message == WM_FRAME_ENDED || message.message == WM_QUIT) {
            return false;
        }
        DispatchMessageW(&message);
    }
    return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    anchorToDeviceRoot();
    keyboard.mainThread = GetCurrentThreadId();
    MSG message;
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the thread's queue, before anyone posts
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, hostKeys, instance, 0);
    // Made (or opened) before the first look, so that a companion starting in between is not missed.
    keyboard.companionStarted = CreateEventW(nullptr, FALSE, FALSE, L"quillWarpStarted");
    sayCompanion();
    HANDLE reader = CreateThread(nullptr, 0, readFrame, nullptr, 0, nullptr);
    appendJournal(L"quillKeyboard", "start");
    while (handleMessages()) {
        HANDLE waits[2];
        DWORD count = 0;
        for (HANDLE handle : {keyboard.companionStarted, keyboard.companionProcess})
            if (handle)
                waits[count++] = handle;
        DWORD woken = MsgWaitForMultipleObjects(count, waits, FALSE, INFINITE, QS_ALLINPUT);
        if (woken < WAIT_OBJECT_0 + count)
            sayCompanion();
        else if (woken == WAIT_FAILED)
            break;
    }
    for (int key = 0; key < kKeyCount; ++key)
        releaseKey(key);
    appendJournal(L"quillKeyboard", "end");
    if (keyboard.companionProcess)
        CloseHandle(keyboard.companionProcess);
    if (keyboard.companionStarted)
        CloseHandle(keyboard.companionStarted);
    if (hook)
        UnhookWindowsHookEx(hook);
    if (reader) {
        // The reader has seen the end of its input, or is cut off with the process.
        WaitForSingleObject(reader, 1000);
        CloseHandle(reader);
    }
    return 0;
}
