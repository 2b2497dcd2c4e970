// A running program is told by its executable and its command line's arguments: the device's
// applications are one stand-in program with different arguments each.
#include "device/demo_app/running_program.h"

#include <shlobj.h>
#include <winternl.h>

#include <cwctype>

namespace {

// A shortcut's target. The path is matched without regard to case, the arguments exactly.
struct Program {
    std::wstring path;
    std::wstring arguments;
};

// The text without the white space at its ends; inner spaces stay. When it is all white space,
// first reaches last and the result is empty.
std::wstring trimmed(const std::wstring& text)
{
    std::size_t first = 0, last = text.size();
    while (first < last && std::iswspace(text[first]))
        ++first;
    while (last > first && std::iswspace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Reads the shortcut's target through the shell link object. False when any step fails or the
// shortcut names no file path; program is written in either case, so only a true result makes it
// usable.
bool readShortcut(const std::wstring& shortcut, Program* program)
{
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return false;
    IPersistFile* file = nullptr;
    // Both start empty, so that the copies below are valid strings even when the chain stops
    // early.
    wchar_t path[MAX_PATH] = L"", arguments[MAX_PATH] = L"";
    bool read = SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
                SUCCEEDED(file->Load(shortcut.c_str(), STGM_READ)) &&
                SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0)) &&
                SUCCEEDED(link->GetArguments(arguments, MAX_PATH));
    if (file)
        file->Release();
    link->Release();
    program->path = path;
    program->arguments = trimmed(arguments);
    return read && path[0];
}

// The arguments of a command line: what follows the program, quoted or not.
std::wstring argumentsOf(const std::wstring& commandLine)
{
    // For "C:\A B\n.exe" -p, quotes included, the closing quote is at 13, so the cut is at 14 and
    // trimming leaves -p. A quote that is never closed leaves no arguments.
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
    // Looked up at run time in ntdll; a null result is turned down below before any call.
    auto query = reinterpret_cast<QueryProcess>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic = {};
    PEB peb = {};
    RTL_USER_PROCESS_PARAMETERS parameters = {};
    // Each step gives the address the next one reads: the process's PEB, then its parameters.
    // Those addresses belong to the other process, so they are read with ReadProcessMemory and
    // never followed directly.
    if (!query || query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0 ||
        !ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, nullptr) ||
        !ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters, nullptr))
        return false;
    // Length counts bytes: 24 bytes are 12 characters.
    const std::size_t length = parameters.CommandLine.Length / sizeof(wchar_t);
    if (length > 32767)
        return false;
    commandLine->assign(length, L'\0');
    return length == 0 ||
           ReadProcessMemory(process, parameters.CommandLine.Buffer, &(*commandLine)[0], length * sizeof(wchar_t), nullptr);
}

// Whether the process is the wanted executable with the wanted arguments. One that cannot be
// opened or read counts as no match. The path is compared first, so that memory is read only from
// processes of that executable.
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

// Carried through EnumWindows as its parameter; found stays null when no window matches.
struct Search {
    const Program* wanted;
    HWND found;
};

// TRUE goes on to the next window, FALSE ends the search at the first match. The window's own
// tests come before runs, which has to open the process.
BOOL CALLBACK findMainWindow(HWND window, LPARAM parameter)
{
    Search* search = reinterpret_cast<Search*>(parameter);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) ||
        (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) || processId == GetCurrentProcessId() ||
        !runs(processId, *search->wanted))
        return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

bool showRunningProgram(const std::wstring& shortcut)
{
    Program wanted;
    if (!readShortcut(shortcut, &wanted))
        return false;
    Search search = {&wanted, nullptr};
    // EnumWindows also returns FALSE when the callback stops it, so success is told by found.
    EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return false;
    // Bringing a minimised window to the front does not restore it, so that is done first.
    if (IsIconic(search.found))
        ShowWindow(search.found, SW_RESTORE);
    // An open dialog takes the front in place of its owner; without one this call gives the window
    // itself.
    SetForegroundWindow(GetLastActivePopup(search.found));
    return true;
}
