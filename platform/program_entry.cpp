// The two programs' process entry, named by their link in place of the C runtime's start-up:
// it runs the static constructors and hands wWinMain what the handheld hands a program's
// entry (instance, no previous instance, the command line after the program's name, how to
// show). The C runtime's own start-up would bring its argument parsing, thread-local storage
// support and the image's pseudo-relocations, none of which the programs use.
#include <windows.h>

#include "platform/core_calls.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show);

// The static constructors, as the linker lists them: a count or -1, the constructors, a null.
extern "C" void (*__CTOR_LIST__[])();

// Static objects' destructors are registered here and never run: the process ends by
// ExitProcess, which takes their memory with it, and none of them does more than free memory.
extern "C" int atexit(void (*)())
{
    return 0;
}

namespace {

// In reverse order of the list, as the C runtime runs them.
void runStaticConstructors()
{
    auto count = reinterpret_cast<INT_PTR>(__CTOR_LIST__[0]);
    if (count == -1) {
        for (count = 0; __CTOR_LIST__[count + 1]; ++count) {
        }
    }
    for (INT_PTR i = count; i >= 1; --i)
        __CTOR_LIST__[i]();
}

}  // namespace

#ifdef UNDER_CE

// The handheld calls the entry with WinMain's four arguments; its C runtime is coredll's, ready
// before. The instance is the one coredll gives for no name and the command line its own, which
// holds the arguments only; every program is shown as it starts. Read from there, the program
// starts the same from a loader that passes none (the desktop's, on the test device). The
// process ends with its primary thread, other threads or not, as the handheld's does: by
// TerminateProcess on itself, which is the handheld's ExitProcess.
extern "C" __attribute__((force_align_arg_pointer)) int WINAPI quillProcessEntry(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    runStaticConstructors();
    int result = wWinMain(GetModuleHandleW(nullptr), nullptr, GetCommandLineW(), SW_SHOW);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}

#else

// The loader may enter it with the stack aligned to 4 bytes only.
extern "C" __attribute__((force_align_arg_pointer)) void quillProcessEntry()
{
    runStaticConstructors();
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    int show = startup.dwFlags & STARTF_USESHOWWINDOW ? startup.wShowWindow : SW_SHOWDEFAULT;
    ExitProcess(static_cast<UINT>(wWinMain(GetModuleHandleW(nullptr), nullptr, commandLineArguments(GetCommandLineW()), show)));
}
#endif
