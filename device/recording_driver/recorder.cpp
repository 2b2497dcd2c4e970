// The recording driver stand-in's key recorder (quillRecorder.exe), started by
// "startMacroRecording": it follows the keyboard's state every 10 ms and, when the driver's
// end sets the event "quillRecorderStop", writes what it saw as macro lines to the file
// named on its command line. Keys pressed with the Windows key held (the hardware buttons,
// among them the recording's own start/stop signal) are not part of a macro.
#include <windows.h>

#include <string>

#include "profiles/key_events.h"

namespace {

bool isRecorded(int key)
{
    if (key < 0x08 || key == VK_LWIN || key == VK_RWIN)
        return false;
    // The left and right modifiers are recorded as the plain ones.
    return key < VK_LSHIFT || key > VK_RMENU;
}

bool windowsKeyDown()
{
    return (GetAsyncKeyState(VK_LWIN) | GetAsyncKeyState(VK_RWIN)) & 0x8000;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
    std::wstring target = commandLine ? commandLine : L"";
    HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, L"quillRecorderStop");
    if (!stop || target.empty())
        return 1;
    bool down[256] = {};
    std::string macro = std::string(kMacroHeader) + "\r\n";
    DWORD last = GetTickCount();
    int events = 0;
    while (WaitForSingleObject(stop, 10) == WAIT_TIMEOUT) {
        bool withWindowsKey = windowsKeyDown();
        for (int key = 1; key < 255; ++key) {
            if (!isRecorded(key))
                continue;
            bool now = (GetAsyncKeyState(key) & 0x8000) != 0;
            if (now == down[key] || (now && withWindowsKey) || events >= kMacroEventLimit)
                continue;
            down[key] = now;
            DWORD tick = GetTickCount();
            char line[32];
            macro.append(line, static_cast<std::size_t>(formatMacroLine(
                                   KeyEvent{static_cast<unsigned char>(key), now, tick - last}, line)));
            last = tick;
            ++events;
        }
    }
    std::wstring partial = target + L".part";
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, macro.data(), static_cast<DWORD>(macro.size()), &written, nullptr);
        CloseHandle(file);
        MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    CloseHandle(stop);
    return 0;
}
