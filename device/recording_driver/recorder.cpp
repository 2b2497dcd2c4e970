// The recording driver stand-in's key recorder (quillRecorder.exe), started by
// "startMacroRecording": it follows the keyboard through a low-level hook and, when the
// driver's end sets the event "quillRecorderStop", writes what it saw as macro lines to the
// file named on its command line. A macro holds the keys as they reached the application:
// keys pressed with the Windows key held (the hardware buttons, among them the recording's
// own start/stop signal) are not part of it, nor are events the companion keeps from the
// applications (a press it takes to send its action's keys instead, which are recorded).
// Nothing wakes it while no key moves.
#include <windows.h>

#include <string>

#include "profiles/key_events.h"

namespace {

struct RecorderState {
    bool down[256];  // as recorded: a key-down's repeating is no new event
    bool windowsKeyDown;
    DWORD last;  // the time of the event before
    int events;
    std::string macro;
};
RecorderState recorder = {};
// How long the keyboard must be quiet after the stop before the recorder ends.
constexpr DWORD kDrainQuietMs = 100;

// The left and right modifiers are recorded as the plain ones.
int recordedKey(DWORD key)
{
    switch (key) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    }
    return key >= 0x08 && key < 255 ? static_cast<int>(key) : 0;
}

void record(int key, bool down, DWORD time)
{
    if (down == recorder.down[key] || (down && recorder.windowsKeyDown) || recorder.events >= kMacroEventLimit)
        return;
    recorder.down[key] = down;
    char line[32];
    int length = formatMacroLine(KeyEvent{static_cast<unsigned char>(key), down, time - recorder.last}, line);
    recorder.macro.append(line, static_cast<std::size_t>(length));
    recorder.last = time;
    ++recorder.events;
}

// The hooks installed before this one (the companion's) are asked first: an event one of
// them keeps from the applications (a button or pad press the companion takes, to send its
// action's keys instead) never reaches an application and is no part of the macro; the
// action's keys, when they come, are.
LRESULT CALLBACK followKeys(int code, WPARAM wParam, LPARAM lParam)
{
    LRESULT keptBack = CallNextHookEx(nullptr, code, wParam, lParam);
    if (code == HC_ACTION && !keptBack) {
        const KBDLLHOOKSTRUCT* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        bool down = wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN;
        if (event->vkCode == VK_LWIN || event->vkCode == VK_RWIN)
            recorder.windowsKeyDown = down;
        else if (int key = recordedKey(event->vkCode))
            record(key, down, GetTickCount());
    }
    return keptBack;
}

// What is down as the recorder starts counts as pressed at its start, as before a first event.
void takeKeysAlreadyDown()
{
    recorder.windowsKeyDown = (GetAsyncKeyState(VK_LWIN) | GetAsyncKeyState(VK_RWIN)) & 0x8000;
    for (int key = 0x08; key < 255; ++key) {
        if (key == VK_LWIN || key == VK_RWIN || (key >= VK_LSHIFT && key <= VK_RMENU))
            continue;
        if (GetAsyncKeyState(key) & 0x8000)
            record(key, true, GetTickCount());
    }
}

void writeMacro(const std::wstring& target)
{
    std::wstring partial = target + L".part";
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, recorder.macro.data(), static_cast<DWORD>(recorder.macro.size()), &written, nullptr);
    CloseHandle(file);
    MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    std::wstring target = commandLine ? commandLine : L"";
    if (target.empty())
        return 1;
    recorder.macro = std::string(kMacroHeader) + "\r\n";
    recorder.last = GetTickCount();
    MSG message;
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the queue the hook's calls come through
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, followKeys, instance, 0);
    takeKeysAlreadyDown();
    // Made once the keys are followed, so that whoever can open it knows they are.
    HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, L"quillRecorderStop");
    if (!stop) {
        if (hook)
            UnhookWindowsHookEx(hook);
        return 1;
    }
    // The hook is called while the thread takes its messages.
    while (MsgWaitForMultipleObjects(1, &stop, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    if (hook)
        UnhookWindowsHookEx(hook);
    // The stop comes in the middle of the signal's own press: its key-ups may already be on
    // their way to this hook. Answered before the thread ends, or they would be lost to the
    // device (a Win key left down would change the next button's press).
    while (MsgWaitForMultipleObjects(0, nullptr, FALSE, kDrainQuietMs, QS_ALLINPUT) == WAIT_OBJECT_0) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    // Gone before the macro is there: a recorder started after it is known by its own.
    CloseHandle(stop);
    writeMacro(target);
    return 0;
}
