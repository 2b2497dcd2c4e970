// The device's keys as a test presses them (real input events, as the buttons send them),
// and a window of the test's own that comes to the front and notes every key it gets.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace device {

// One key event, down or up, as the keyboard sends it (the arrows and the Windows key as
// extended keys, as the device's keyboard driver sends them).
void sendDeviceKey(WORD key, bool down);

// A press of a device button: the key goes down and up, with the Win modifier held for the
// hardware buttons (0x70 and above), which the handheld sends that way.
void pressDeviceKey(WORD key, bool withWin);
inline void pressDeviceKey(WORD key)
{
    pressDeviceKey(key, key >= 0x70);
}
// The same key kept down for holdMs, this thread's messages pumped meanwhile.
void holdDeviceKey(WORD key, DWORD holdMs);
// Two presses of the key with gapMs between the first one's end and the second one.
void doublePressDeviceKey(WORD key, DWORD gapMs);

// Lets the window now in front settle before the next key is sent. When a window takes the X
// focus, Wine resyncs the keyboard state from the X server, which never saw the keys sent with
// SendInput: a Win key injected before that moment would be let go of midway through a press.
// A round trip to the window's thread and a short pump let the focus change pass first.
void settleFront();

// Brings the window to the front, asking again until it is there (false after timeoutMs).
bool bringToFront(HWND window, DWORD timeoutMs = 5000);
// The window in front for the keyboard: brought to the front, then settled.
bool takeKeyboard(HWND window, DWORD timeoutMs = 5000);
// The window with the keyboard focus in the window's thread; null when none has it.
HWND keyboardFocus(HWND window);
// Tab pressed on the device's keyboard, each press waiting for the focus to move, until the
// control in the window has the focus; false when it never gets it.
bool tabTo(HWND window, HWND control, int mostTabs = 8);

// The device's keyboard driver (quillKeyboard.exe), told of the buttons and the pad on its
// standard input as the device frame tells it: "1" to "5", "up", "down", "left", "right",
// "centre". Its end lets go of every key it holds.
class KeyboardDriver {
public:
    KeyboardDriver() = default;
    ~KeyboardDriver();
    KeyboardDriver(const KeyboardDriver&) = delete;
    KeyboardDriver& operator=(const KeyboardDriver&) = delete;

    // Starts it and waits for its start line.
    bool start();
    // While waiting for the driver, this thread's messages go through the pump given (a test
    // of the sheet pumps them as the program's main loop does) instead of the plain one.
    void pumpWith(void (*pump)()) { pump_ = pump; }
    // Sends one key's move and waits for the driver's journal to say it was sent.
    bool key(const char* name, bool down);
    void press(const char* name)
    {
        key(name, true);
        key(name, false);
    }

private:
    HANDLE write_ = nullptr;
    PROCESS_INFORMATION process_ = {};
    void (*pump_)() = nullptr;
};

// Whether another window could take this key as a hot key now.
bool keyIsFree(UINT modifiers, UINT key);

// One key message the target received.
struct KeySeen {
    UINT message;  // WM_KEYDOWN or WM_KEYUP (the system key messages with Alt count as these)
    UINT key;
    bool controlDown;  // the thread's key state at that moment
    bool shiftDown;
    bool altDown;
    bool winDown;
    double atMs;  // when the window got it, by the benchmarks' clock (bench_clock.h)
};

// A plain application window of class "quillKeyTarget", titled "Key Target", in front with
// the focus while it lives.
class KeyTarget {
public:
    KeyTarget();
    ~KeyTarget();
    KeyTarget(const KeyTarget&) = delete;
    KeyTarget& operator=(const KeyTarget&) = delete;

    HWND window() const { return window_; }
    // Brings it to the front again (after an application of the test came forward).
    void bringToFront() const;
    // The keys seen so far; pumps this thread's messages first.
    const std::vector<KeySeen>& seen();
    // The key-downs seen, as their codes; the Windows key the hardware buttons come with is
    // left out.
    std::vector<UINT> keyDowns();
    void clear() { seen_.clear(); }
    // Sends the marker key through the input queue and waits until the window has its
    // key-up: every key sent to the queue before it has arrived by then.
    bool waitForKeysBefore(WORD marker);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window_;
    std::vector<KeySeen> seen_;
};

}  // namespace device
