// Stand-in for the companion mapper: owns the "quillWARPCls"/"quillWend" window and
// journals every private message together with the settings and profile files it can read
// at that moment, so that a test can tell what was written before it was announced. While a
// recording is armed or running it passes hardware button 4 (Win + its key code) on to
// quillWend as the start/stop signal, journalled as "SIGNAL".
#include <windows.h>

#include <cstdio>
#include <string>

#include "device/journal.h"
#include "platform/device_root.h"

namespace {

const wchar_t kJournal[] = L"quillWarp";
constexpr UINT kRecordArmed = WM_USER + 29;
constexpr UINT kRecordEnded = WM_USER + 30;
constexpr int kSignalHotKey = 4;

const char* messageName(UINT message)
{
    switch (message - WM_USER) {
    case 26: return "CONFIG_CLOSED";
    case 27: return "CONFIG_RELOAD";
    case 28: return "LOG_TOGGLED";
    case 29: return "RECORD_ARMED";
    case 30: return "RECORD_ENDED";
    }
    return nullptr;
}

std::string settingsSnapshot()
{
    static const wchar_t* const names[] = {L"lang", L"delay", L"disabled", L"remapped", L"button1",
                                           L"button2", L"button3", L"button4", L"button5"};
    std::string out;
    HKEY key = nullptr;
    bool open = RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\lorvaTech\\quillWend", 0, KEY_READ, &key) ==
                ERROR_SUCCESS;
    for (const wchar_t* name : names) {
        char field[48];
        DWORD value = 0, size = sizeof value;
        if (open && RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) ==
                        ERROR_SUCCESS)
            std::snprintf(field, sizeof field, " %ls=%lu", name, static_cast<unsigned long>(value));
        else
            std::snprintf(field, sizeof field, " %ls=-", name);
        out += field;
    }
    if (open)
        RegCloseKey(key);
    return out;
}

// The profile files as "name:size" pairs, from the documents folder the program uses.
std::string profilesSnapshot()
{
    wchar_t documents[100] = L"\\My Documents";
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows CE Services", 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
        wchar_t value[100] = {};
        DWORD size = sizeof value - sizeof(wchar_t);
        if (RegQueryValueExW(key, L"FileSyncPath", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) ==
                ERROR_SUCCESS &&
            value[0])
            wcscpy(documents, value);
        RegCloseKey(key);
    }
    std::wstring pattern = std::wstring(documents) + L"\\quillWend\\*.cfg";
    std::string out = " profiles=";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            char entry[600];
            std::snprintf(entry, sizeof entry, "%ls:%lu;", found.cFileName, static_cast<unsigned long>(found.nFileSizeLow));
            out += entry;
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return out;
}

// Hardware button 4's key code as learned ("button4"), or the device's own.
UINT button4Code()
{
    DWORD code = 0xC4, size = sizeof code;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\lorvaTech\\quillWend", L"button4", RRF_RT_REG_DWORD, nullptr, &code,
                     &size) != ERROR_SUCCESS || code == 0)
        code = 0xC4;
    return code;
}

// Between an armed recording and its end, hardware button 4 (the handheld sends it with the
// Win key held) is the recording's start/stop signal, passed on to quillWend's main window.
void holdRecordingSignal(HWND window, bool hold)
{
    if (hold)
        RegisterHotKey(window, kSignalHotKey, MOD_WIN, button4Code());
    else
        UnregisterHotKey(window, kSignalHotKey);
}

LRESULT CALLBACK companionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const char* name = messageName(message)) {
        appendJournal(kJournal, name + settingsSnapshot() + profilesSnapshot());
        if (message == kRecordArmed || message == kRecordEnded)
            holdRecordingSignal(window, message == kRecordArmed);
        return 0;
    }
    if (message == WM_HOTKEY && wParam == kSignalHotKey) {
        appendJournal(kJournal, "SIGNAL");
        if (HWND quillWend = FindWindowW(L"quillWENDCls", L"quillWend"))
            PostMessageW(quillWend, WM_HOTKEY, 0, 0);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    anchorToDeviceRoot();
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = companionProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"quillWARPCls";
    RegisterClassW(&windowClass);
    // A hidden top-level window: the companion has no user interface of its own.
    HWND window = CreateWindowExW(0, L"quillWARPCls", L"quillWend", 0, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    appendJournal(kJournal, "start pid=" + std::to_string(GetCurrentProcessId()));

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
