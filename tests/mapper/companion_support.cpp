// The companion's journal says when it is ready: its start line, and each announcement's
// line, are written once it has read the settings and profiles.
#include "tests/mapper/companion_support.h"

#include <cstdio>

#include "base/companion.h"
#include "tests/support/device.h"

namespace companion_support {

// Starts and steers the companion process for the tests and turns its journal into something they
// can wait for. What the write functions put in the folder counts for a test once runCompanion or
// a later reloadCompanion has returned true: both wait for a journal line, not for a fixed time.
// gestures() reads the whole journal afresh on each call, so its lines add up over a test.
const wchar_t kCompanionPath[] = L"C:\\Program Files\\quillWEND\\quillWarp.exe";
const wchar_t kProfileFolder[] = L"C:\\My Documents\\quillWend";
const wchar_t kSettingsKey[] = L"Software\\lorvaTech\\quillWend";

namespace {

std::string executablePath()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

}  // namespace

bool runCompanion(const std::wstring& arguments)
{
    if (!device::start(kCompanionPath, arguments))
        return false;
    if (device::waitUntil([] { return device::journalCount(L"quillWarp", "start") == 1; }, 10000))
        return true;
    std::fprintf(stderr, "quillWarp.exe did not journal its start; its journal:\n");
    for (const std::string& line : device::journal(L"quillWarp"))
        std::fprintf(stderr, "  %s\n", line.c_str());
    return false;
}

DWORD runCompanionCommand(const wchar_t* argument)
{
    HANDLE process = device::start(kCompanionPath, argument);
    return process ? device::waitForExit(process, 10000) : STILL_ACTIVE;
}

bool reloadCompanion()
{
    // Counted before the message goes out, so that the lines of earlier reloads do not end the
    // wait. Counted after it, a quick reload could already be included and the wait would run out.
    std::size_t before = device::journalCount(L"quillWarp", "CONFIG_RELOAD");
    notifyCompanion(MSG_CONFIG_RELOAD);
    return device::waitUntil([before] { return device::journalCount(L"quillWarp", "CONFIG_RELOAD") > before; }, 5000);
}

std::string profile(int flags, const std::map<int, std::string>& slots, const std::string& record)
{
    std::string bytes(1, static_cast<char>('0' + flags));
    // Every slot, filled or not, is closed by a NUL, so its place in the row is its number. Flags
    // 0 with S1 in slot 0 give '0', 'S', '1' and 31 NULs, 34 bytes; a record follows behind one
    // more NUL.
    for (int slot = 0; slot < 31; ++slot) {
        auto found = slots.find(slot);
        if (found != slots.end())
            bytes += found->second;
        bytes += '\0';
    }
    if (!record.empty())
        bytes += '\0' + record;
    return bytes;
}

std::string keyTargetRecord(const std::string& windowClass)
{
    return "\xA7\xA7" + windowClass + "\xA7" + executablePath() + "\xA7" + "Key Target";
}

void writeProfile(const std::wstring& name, const std::string& bytes)
{
    writeProfileFolderFile(name + L".cfg", bytes);
}

void writeProfileFolderFile(const std::wstring& fileName, const std::string& bytes)
{
    CreateDirectoryW(L"C:\\My Documents", nullptr);
    CreateDirectoryW(kProfileFolder, nullptr);
    device::writeFile(std::wstring(kProfileFolder) + L"\\" + fileName, bytes);
}

std::vector<std::string> gestures()
{
    std::vector<std::string> lines;
    for (const std::string& line : device::journal(L"quillWarp"))
        if (line.rfind("GESTURE ", 0) == 0)
            lines.push_back(line.substr(8));
    return lines;
}

std::vector<std::string> waitForGestures(std::size_t count, DWORD timeoutMs)
{
    device::waitUntil([count] { return gestures().size() >= count; }, timeoutMs);
    return gestures();
}

}  // namespace companion_support
