// The desktop forms of the handheld's core calls; on the handheld each is the platform's own.
#include "platform/core_calls.h"

#include <cwchar>

#include "platform/text_format.h"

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
    // The handheld's CreateProcessW takes the command line as it is; the desktop toolchain's
    // declaration, which this build compiles against, asks for a writable one.
    if (!CreateProcessW(fileName, const_cast<wchar_t*>(commandLine), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        nullptr, &process))
        return false;
#else
    // The handheld finds a bare file name in its Windows folder; the desktop searches the
    // Windows folder too when the name leads the command line and no image path is given.
    wchar_t line[2 * MAX_PATH];
    int length = formatWide(line, sizeof line / sizeof line[0], L"\"%ls\" %ls", fileName, commandLine);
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

bool processImagePath(DWORD processId, wchar_t* path, DWORD capacity)
{
    path[0] = L'\0';
#ifdef UNDER_CE
    // The handheld names a process's image through its module call given the process.
    HANDLE process = OpenProcess(0, FALSE, processId);
    if (!process)
        return false;
    bool read = GetModuleFileNameW(reinterpret_cast<HMODULE>(process), path, capacity) > 0;
#else
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return false;
    DWORD size = capacity;
    bool read = QueryFullProcessImageNameW(process, 0, path, &size) != 0;
#endif
    CloseHandle(process);
    if (!read)
        path[0] = L'\0';
    return read;
}

DWORD messageTime()
{
#ifdef UNDER_CE
    return GetTickCount();
#else
    return static_cast<DWORD>(GetMessageTime());
#endif
}

bool textsEqualIgnoringCase(const wchar_t* a, const wchar_t* b)
{
#ifdef UNDER_CE
    return _wcsicmp(a, b) == 0;
#else
    return CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
#endif
}

bool deleteKeyTree(HKEY parent, const wchar_t* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, name, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return false;
    // Key names are at most 255 characters. The first subkey goes each time until none is left.
    wchar_t subkey[256];
    for (;;) {
        DWORD length = sizeof subkey / sizeof subkey[0];
        if (RegEnumKeyExW(key, 0, subkey, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        if (!deleteKeyTree(key, subkey))
            break;
    }
    RegCloseKey(key);
    return RegDeleteKeyW(parent, name) == ERROR_SUCCESS;
}

bool isSessionEnd(UINT message, WPARAM wParam, LRESULT* answer, bool* ending)
{
#ifdef UNDER_CE
    (void)message;
    (void)wParam;
    (void)answer;
    (void)ending;
    return false;
#else
    if (message == WM_QUERYENDSESSION) {
        *answer = TRUE;
        return true;
    }
    if (message == WM_ENDSESSION) {
        *answer = 0;
        *ending = wParam != 0;
        return true;
    }
    return false;
#endif
}

wchar_t* commandLineArguments(wchar_t* commandLine)
{
    bool quoted = false;
    for (; *commandLine && (quoted || (*commandLine != L' ' && *commandLine != L'\t')); ++commandLine) {
        if (*commandLine == L'"')
            quoted = !quoted;
    }
    while (*commandLine == L' ' || *commandLine == L'\t')
        ++commandLine;
    return commandLine;
}
