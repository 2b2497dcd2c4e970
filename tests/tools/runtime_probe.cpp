// Helper of tests/e2e/library_failure.sh, linked as the programs are (their process entry and
// runtime): meets a failure of the C++ library the way a program would.
// Usage: runtime_probe.exe memory | length | arguments TEXT...
//   memory: asks operator new for more than any heap has;
//   length: grows a text past its largest size;
//   arguments: writes the command line wWinMain was given to \runtime_probe.txt, exit code 0.
// A failure ends it with exit code 3 (kLibraryFailureExit) and a line in quillWEND.log.
#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <new>
#include <string>

#include "base/settings.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
    SetCurrentDirectoryW(L"C:\\");
    resolveFolders();
    if (!std::wcscmp(commandLine, L"memory")) {
        // Half the address space: no heap of either width can give it.
        volatile std::size_t size = SIZE_MAX / 2;
        void* memory = ::operator new(size);
        ::operator delete(memory);
        return 1;
    }
    if (!std::wcscmp(commandLine, L"length")) {
        std::wstring text(L"x");
        volatile std::size_t size = text.max_size();
        text.append(size, L'y');
        return 1;
    }
    if (!std::wcsncmp(commandLine, L"arguments", 9)) {
        HANDLE file = CreateFileW(L"\\runtime_probe.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, commandLine, static_cast<DWORD>(std::wcslen(commandLine) * sizeof(wchar_t)), &written, nullptr);
        CloseHandle(file);
        return 0;
    }
    return 2;
}
