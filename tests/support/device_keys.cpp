// Input goes through SendInput, the way the handheld's buttons reach the system.
#include "tests/support/device_keys.h"

#include "tests/support/bench_clock.h"
#include "tests/support/device.h"

namespace device {

// Sends a test's key presses into the system and shows where they arrive. Presses are built from
// sendDeviceKey, or go as lines of text to the program KeyboardDriver runs, while KeyTarget's
// window procedure notes the keys its window gets. SendInput only queues a key for whichever
// window has the keyboard, so the wanted window must be in front first and a result has to be
// waited for. Those waits dispatch this thread's messages, so the test's own windows can be called
// while a helper is still running.
void sendDeviceKey(WORD key, bool down)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    // The arrow codes run without a gap from VK_LEFT, 0x25, through up and right to VK_DOWN, 0x28,
    // so one range covers all four.
    if (key == VK_LWIN || (key >= VK_LEFT && key <= VK_DOWN))
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    SendInput(1, &input, sizeof input);
}

// The Win key goes down first and up last, so it is held for both of the key's own events.
void pressDeviceKey(WORD key, bool withWin)
{
    if (withWin)
        sendDeviceKey(VK_LWIN, true);
    sendDeviceKey(key, true);
    sendDeviceKey(key, false);
    if (withWin)
        sendDeviceKey(VK_LWIN, false);
}

void holdDeviceKey(WORD key, DWORD holdMs)
{
    // The same limit as the one-argument pressDeviceKey: 0x70 gets the Win key, while VK_TAB,
    // 0x09, does not.
    bool withWin = key >= 0x70;
    if (withWin)
        sendDeviceKey(VK_LWIN, true);
    sendDeviceKey(key, true);
    pumpFor(holdMs);
    sendDeviceKey(key, false);
    if (withWin)
        sendDeviceKey(VK_LWIN, false);
}

void doublePressDeviceKey(WORD key, DWORD gapMs)
{
    pressDeviceKey(key);
    pumpFor(gapMs);
    pressDeviceKey(key);
}

void settleFront()
{
    if (HWND front = GetForegroundWindow()) {
        DWORD_PTR answer = 0;
        // WM_NULL asks for nothing; its answer shows that the window's thread is handling messages
        // again. A hung window costs 2 seconds at most.
        SendMessageTimeoutW(front, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer);
    }
    pumpFor(100);
}

bool bringToFront(HWND window, DWORD timeoutMs)
{
    return waitUntil(
        [window] {
            // Asked again on each poll, because the system may refuse or delay a change of the
            // foreground window.
            if (GetForegroundWindow() != window)
                SetForegroundWindow(window);
            return GetForegroundWindow() == window;
        },
        timeoutMs);
}

bool takeKeyboard(HWND window, DWORD timeoutMs)
{
    // The result is from before settling, and the settling is done even when the window did not
    // come to the front.
    bool front = bringToFront(window, timeoutMs);
    settleFront();
    return front;
}

HWND keyboardFocus(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    // GetFocus would answer only for the calling thread; this also works for a window of another
    // process.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

bool tabTo(HWND window, HWND control, int mostTabs)
{
    // A control that already has the focus gets no Tab. Each press waits up to 5 seconds for the
    // focus to move, so a second Tab is not sent while the first is still on its way.
    for (int tabs = 0; tabs < mostTabs && keyboardFocus(window) != control; ++tabs) {
        HWND before = keyboardFocus(window);
        pressDeviceKey(VK_TAB, false);
        waitUntil([&] { return keyboardFocus(window) != before; }, 5000);
    }
    return keyboardFocus(window) == control;
}

bool KeyboardDriver::start()
{
    const wchar_t program[] = L"C:\\windows\\quillKeyboard.exe";
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr;
    if (!CreatePipe(&read, &write_, &inherit, 0))
        return false;
    // The pipe was made with both ends inheritable. The driver must not inherit the writing end,
    // or its own copy would keep its input from ever ending when the destructor closes this one.
    SetHandleInformation(write_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = read;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
    bool started = CreateProcessW(program, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, L"C:\\", &startup,
                                  &process_) != FALSE;
    // The driver has its own copy of the reading end; with this one closed, writes fail once the
    // driver is gone.
    CloseHandle(read);
    // The count must be exactly 1, so a start line left from an earlier driver makes this fail:
    // reset() has to come between two drivers.
    return started && waitUntil([] { return journalCount(L"quillKeyboard", "start") == 1; }, 30000);
}

KeyboardDriver::~KeyboardDriver()
{
    if (write_)
        CloseHandle(write_);  // the end of its input lets every key go and ends it
    if (process_.hProcess) {
        // The input is closed before this wait, so the driver can finish by itself; it is ended by
        // force only after 10 seconds.
        if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0)
            endProcess(process_.dwProcessId);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
}

bool KeyboardDriver::key(const char* name, bool down)
{
    std::string text = std::string(down ? "down " : "up ") + name + "\n";
    DWORD written = 0;
    // Counted before the write, since the driver's line could otherwise arrive first and never be
    // seen as new. For "1" going down, the text sent is "down 1" and a newline.
    std::size_t before = journal(L"quillKeyboard").size();
    WriteFile(write_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    if (!pump_)
        return waitUntil([&] { return journal(L"quillKeyboard").size() > before; }, 8000);
    // waitUntil would dispatch the messages itself, so this loop repeats its steps with the given
    // pump. That pump must return once the queue is empty, or the 8-second limit is not checked.
    for (DWORD start = GetTickCount(); journal(L"quillKeyboard").size() <= before;) {
        if (GetTickCount() - start >= 8000)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        pump_();
    }
    return true;
}

bool keyIsFree(UINT modifiers, UINT key)
{
    HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // A hot key belongs to one window in the whole system, so registering it fails while another
    // holds it. It is given back at once, as the probe would otherwise take the key itself.
    bool free = RegisterHotKey(probe, 1, modifiers, key) != FALSE;
    if (free)
        UnregisterHotKey(probe, 1);
    DestroyWindow(probe);
    return free;
}

KeyTarget::KeyTarget()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"quillKeyTarget";
    // A second KeyTarget finds the class already registered; this call then fails and the window
    // is made from the existing class.
    RegisterClassW(&windowClass);
    window_ = CreateWindowExW(0, L"quillKeyTarget", L"Key Target", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200,
                              nullptr, nullptr, windowClass.hInstance, nullptr);
    // The window keeps a plain pointer to this object, which is why it cannot be copied. Messages
    // during creation come before this line and find null.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    bringToFront();
}

KeyTarget::~KeyTarget()
{
    DestroyWindow(window_);
}

void KeyTarget::bringToFront() const
{
    SetForegroundWindow(window_);
    SetFocus(window_);
    waitUntil([this] { return GetForegroundWindow() == window_; }, 2000);
    settleFront();
}

const std::vector<KeySeen>& KeyTarget::seen()
{
    pumpFor(0);
    return seen_;
}

std::vector<UINT> KeyTarget::keyDowns()
{
    std::vector<UINT> keys;
    for (const KeySeen& key : seen())
        if (key.message == WM_KEYDOWN && key.key != VK_LWIN)
            keys.push_back(key.key);
    return keys;
}

bool KeyTarget::waitForKeysBefore(WORD marker)
{
    // Marks where new entries begin, so an earlier press of the same marker is not taken for this
    // one. With 4 keys seen before, the marker's down is looked for from index 4 on.
    std::size_t before = seen().size();
    pressDeviceKey(marker, false);
    return waitUntil(
        [&] {
            const std::vector<KeySeen>& keys = seen();
            for (std::size_t i = before; i < keys.size(); ++i)
                if (keys[i].key == marker && keys[i].message == WM_KEYUP)
                    return true;
            return false;
        },
        5000);
}

LRESULT CALLBACK KeyTarget::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Alt's keys come as the system's key messages; taken here, they open no menu either.
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) {
        // Folded into the plain messages, so keyDowns and waitForKeysBefore need to test only
        // those two.
        if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP)
            message = message == WM_SYSKEYDOWN ? WM_KEYDOWN : WM_KEYUP;
        auto* target = reinterpret_cast<KeyTarget*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (target)
            target->seen_.push_back(KeySeen{message, static_cast<UINT>(wParam), (GetKeyState(VK_CONTROL) & 0x8000) != 0,
                                            (GetKeyState(VK_SHIFT) & 0x8000) != 0, (GetKeyState(VK_MENU) & 0x8000) != 0,
                                            (GetKeyState(VK_LWIN) & 0x8000) != 0 || (GetKeyState(VK_RWIN) & 0x8000) != 0,
                                            nowMs()});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace device
