// A running program is told by its executable and its command line's arguments: the device's
// applications are one stand-in program with different arguments each. Wine's programs (Notepad,
// WordPad) would start a second copy, so the shell and the companion look for the first.
#include "platform/running_program.h"

#ifndef UNDER_CE
#include <shlobj.h>
#include <winternl.h>

#include <cwctype>
#include <string>
#endif

void bringForward(HWND window)
{
#ifdef UNDER_CE
    // The handheld's way: the low bit asks for the window's last active pop-up.
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(window) | 1));
#else
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    // Each window knows the last pop-up it owns that was active; a dialog the sheet has open is
    // the sheet's, not the main window's.
    HWND front = window;
    for (int depth = 0; depth < 8; ++depth) {
        HWND popup = GetLastActivePopup(front);
        if (!popup || popup == front || !IsWindowVisible(popup))
            break;
        front = popup;
    }
    SetForegroundWindow(front);
#endif
}

#ifdef UNDER_CE

bool showRunningProgram(const wchar_t*)
{
    return false;
}

#else

namespace {

struct Program {
    std::wstring path;
    std::wstring arguments;
};

std::wstring trimmed(const std::wstring& text)
{
    std::size_t first = 0, last = text.size();
    while (first < last && std::iswspace(text[first]))
        ++first;
    while (last > first && std::iswspace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// The shell's link object. Named here rather than taken from the GUID library, whose one object
// would bring some 35 KB of other programs' GUIDs into both programs.
const CLSID kShellLinkClass = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

bool readShortcut(const wchar_t* shortcut, Program* program)
{
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IShellLinkW),
                                reinterpret_cast<void**>(&link))))
        return false;
    IPersistFile* file = nullptr;
    wchar_t path[MAX_PATH] = L"", arguments[MAX_PATH] = L"";
    bool read = SUCCEEDED(link->QueryInterface(__uuidof(IPersistFile), reinterpret_cast<void**>(&file))) &&
                SUCCEEDED(file->Load(shortcut, STGM_READ)) && SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0)) &&
                SUCCEEDED(link->GetArguments(arguments, MAX_PATH));
    if (file)
        file->Release();
    link->Release();
    program->path = path;
    program->arguments = trimmed(arguments);
    return read && path[0];
}

// The shortcut read with COM set up for the calling thread, and let go again where it was set
// up here.
bool readShortcutOnThisThread(const wchar_t* shortcut, Program* program)
{
    HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool read = readShortcut(shortcut, program);
    if (SUCCEEDED(initialised))
        CoUninitialize();
    return read;
}

// The arguments of a command line: what follows the program, quoted or not.
std::wstring argumentsOf(const std::wstring& commandLine)
{
    std::size_t at = 0;
    if (!commandLine.empty() && commandLine[0] == L'"') {
        at = commandLine.find(L'"', 1);
        at = at == std::wstring::npos ? commandLine.size() : at + 1;
    } else {
        while (at < commandLine.size() && !std::iswspace(commandLine[at]))
            ++at;
    }
    return trimmed(commandLine.substr(at));
}

// Another process's command line, read from its process parameters.
bool readCommandLine(HANDLE process, std::wstring* commandLine)
{
    using QueryProcess = LONG(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    auto query = reinterpret_cast<QueryProcess>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic = {};
    PEB peb = {};
    RTL_USER_PROCESS_PARAMETERS parameters = {};
    if (!query || query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0 ||
        !ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, nullptr) ||
        !ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters, nullptr))
        return false;
    const std::size_t length = parameters.CommandLine.Length / sizeof(wchar_t);
    if (length > 32767)
        return false;
    commandLine->assign(length, L'\0');
    return length == 0 ||
           ReadProcessMemory(process, parameters.CommandLine.Buffer, &(*commandLine)[0], length * sizeof(wchar_t), nullptr);
}

bool runs(DWORD processId, const Program& wanted)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process)
        return false;
    wchar_t path[MAX_PATH];
    DWORD length = MAX_PATH;
    std::wstring commandLine;
    bool same = QueryFullProcessImageNameW(process, 0, path, &length) && !_wcsicmp(path, wanted.path.c_str()) &&
                readCommandLine(process, &commandLine) && argumentsOf(commandLine) == wanted.arguments;
    CloseHandle(process);
    return same;
}

struct Search {
    const Program* wanted;
    DWORD passedOver;  // the process last found not to be the program: its other windows need no look
    HWND found;
};

BOOL CALLBACK findMainWindow(HWND window, LPARAM parameter)
{
    Search* search = reinterpret_cast<Search*>(parameter);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) ||
        (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) || processId == GetCurrentProcessId() ||
        processId == search->passedOver)
        return TRUE;
    if (!runs(processId, *search->wanted)) {
        search->passedOver = processId;
        return TRUE;
    }
    search->found = window;
    return FALSE;
}

}  // namespace

bool showRunningProgram(const wchar_t* shortcut)
{
    Program wanted;
    if (!readShortcutOnThisThread(shortcut, &wanted))
        return false;
    Search search = {&wanted, 0, nullptr};
    EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return false;
    bringForward(search.found);
    return true;
}

#endif
