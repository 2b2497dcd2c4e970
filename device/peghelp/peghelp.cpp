// Stand-in for the handheld's help viewer: journals the command line it was started with
// (the help file and topic, without the program's own name) and ends.
#include <windows.h>

#include <string>

#include "device/journal.h"
#include "platform/device_root.h"

namespace {

// The command line after the program's name, which may be quoted.
std::wstring arguments()
{
    const wchar_t* line = GetCommandLineW();
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        if (*line)
            ++line;
    } else {
        while (*line && *line != L' ')
            ++line;
    }
    while (*line == L' ')
        ++line;
    return line;
}

std::string narrow(const std::wstring& text)
{
    int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(length > 0 ? length - 1 : 0, '\0');
    if (length > 1)
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &out[0], length, nullptr, nullptr);
    return out;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    anchorToDeviceRoot();
    appendJournal(L"peghelp", narrow(arguments()));
    return 0;
}
