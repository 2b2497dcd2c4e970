// The desktop forms of the handheld's core calls; on the handheld each is the platform's own.
#include "platform/core_calls.h"

#include <cwchar>

FARPROC getProcAddressW(HMODULE module, const wchar_t* name)
{
#ifdef UNDER_CE
    return GetProcAddressW(module, name);
#else
    // Export names are plain ASCII; anything else cannot name an export.
    char narrow[128];
    std::size_t i = 0;
    for (; name[i] != L'\0'; ++i) {
        if (i + 1 >= sizeof narrow || name[i] > 0x7F)
            return nullptr;
        narrow[i] = static_cast<char>(name[i]);
    }
    narrow[i] = '\0';
    return GetProcAddress(module, narrow);
#endif
}

UINT handheldHotKeyModifiers(UINT code)
{
    if (code == 0x0D)
        return MOD_KEYUP;
    return code >= 0x70 ? MOD_WIN : 0;
}

UINT platformHotKeyModifiers(UINT handheldModifiers)
{
#ifdef UNDER_CE
    return handheldModifiers;
#else
    return handheldModifiers & ~MOD_KEYUP;
#endif
}

void postHelpRequest(HWND window)
{
#ifdef UNDER_CE
    PostMessageW(window, WM_HELP, 0, 0);
#else
    SendMessageW(window, WM_HELP, 0, 0);
#endif
}

bool startDeviceProgram(const wchar_t* fileName, const wchar_t* commandLine)
{
    PROCESS_INFORMATION process = {};
#ifdef UNDER_CE
    if (!CreateProcessW(fileName, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &process))
        return false;
#else
    // The handheld finds a bare file name in its Windows folder; the desktop searches the
    // Windows folder too when the name leads the command line and no image path is given.
    wchar_t line[2 * MAX_PATH];
    int length = std::swprintf(line, sizeof line / sizeof line[0], L"\"%ls\" %ls", fileName, commandLine);
    if (length < 0)
        return false;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
#endif
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
