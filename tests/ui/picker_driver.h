// Drives the modal picker. The test's thread is inside the picker's own message loop while it
// is open (it opened from a tap on a save marker), so a script runs on a helper thread and
// reaches the picker's windows through messages, as the platform carries them between
// threads, and through real screen taps.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace picker_driver {

// Starts the script on a helper thread once the picker is up; the destructor waits for it.
// A script that leaves the picker open has it cancelled.
class PickerScript {
public:
    explicit PickerScript(std::function<void(HWND picker)> script);
    ~PickerScript();
    // Whether the script ran to its end; waits for its thread, whose last step may have closed
    // the picker before the thread could note the end.
    bool ran() const;

private:
    static DWORD WINAPI run(void* self);
    std::function<void(HWND)> script_;
    HANDLE thread_;
    volatile LONG ran_ = 0;
};

HWND list(HWND picker);
std::vector<std::wstring> items(HWND picker);
std::wstring heading(HWND picker);
// A tap on an item (button down and up at its centre).
void tapItem(HWND picker, int index);
// The index of the first item with that text; -1 when none has it.
int itemIndex(HWND picker, const std::wstring& text);
// A tap on the first item with that text; false when none has it.
bool tapItemNamed(HWND picker, const std::wstring& text);
// OK or Cancel pressed; posted, so a question the closing asks can be answered.
void press(HWND picker, int id);
// Tap-and-hold on an item (a right-click on the screen), then the menu's item (1 Rename,
// 2 Delete, 3 Close Menu) chosen with the keys; returns once the picker has acted on the
// choice, false when no menu came up.
bool holdAndChoose(HWND picker, int index, int menuItem);
// Types a new label into the in-place editor and ends editing with Enter.
bool typeLabel(HWND picker, const std::wstring& text);
// Answers the next message box owned by the window; its text, or empty when none came up.
std::wstring answerBox(HWND owner, int button);
// A press of hardware button 4 (Win + 0xC4), the companion's recording signal, once the
// companion holds it (it has journalled the arming) and the window in front has settled.
void pressButton4();
// Record pressed, its instruction answered with OK and button 4 pressed: true once the
// recording runs (within 5 s).
bool startRecordingWithSignal(HWND picker);
// A key pressed and let go on the device's keyboard (real input events).
void pressKey(WORD key);
// A key pressed in the list; the list's selected item once the key has moved it (-1 when it
// did not move).
int pressInList(HWND picker, WORD key);
// A stylus tap on a button (button down and up at its centre).
void tapButton(HWND picker, int id);
// Whether the list's in-place editor comes up within the time.
bool editorOpens(HWND picker, DWORD timeoutMs);
// Waits on this helper thread, without a message loop of its own.
bool waitFor(const std::function<bool()>& condition, DWORD timeoutMs);

}  // namespace picker_driver
