// Device helpers for the tests; everything goes through the real registry, files and processes.
#include "tests/support/device.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "tests/support/fake_device_calls.h"

namespace device {

namespace {
// Puts the machine into a known state, changes it for a test and reads it back. hideFile and start
// note what they did in the two lists here, and journal keeps its place in each journal in
// journalReadings. reset works from that shared state: it puts hidden files back, ends the noted
// processes and then others found by window or program name, and last deletes registry keys, logs
// and journals. The shared state has no lock, so these helpers belong on one thread. Failures are
// mostly silent or show only in the value returned, such as -1, an empty result or null.
std::vector<PROCESS_INFORMATION> startedProcesses;
std::vector<std::wstring> hiddenFiles;

// What has been read of one journal since reset(): its lines, and the file and offset the
// next look goes on from. A journal kept within a bound turns into NAME.old.txt and begins
// anew, so a look follows the file it was reading before taking the new one.
struct JournalReading {
    bool known = false;
    // Comes from fileIdentity, which a rename does not change; that is how journal recognises the
    // file it was reading under its .old.txt name.
    unsigned long long identity = 0;
    LONGLONG offset = 0;  // past the last whole line taken
    std::vector<std::string> lines;
};
std::map<std::wstring, JournalReading> journalReadings;

HANDLE openJournalFile(const std::wstring& path)
{
    // Sharing for deletion lets the journal's writer rename the file while it is open here;
    // without it, a look at the wrong moment could make the turn to .old.txt fail.
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

// Folds the file index and the low 16 bits of the volume's serial number into one value: index
// parts 1 and 2 with serial 0x12345678 give 0x5678000100000002. A handle that cannot be queried
// gives 0, which is what journal gets when there is no current file.
unsigned long long fileIdentity(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!GetFileInformationByHandle(file, &info))
        return 0;
    return (static_cast<unsigned long long>(info.nFileIndexHigh) << 32 | info.nFileIndexLow) ^
           (static_cast<unsigned long long>(info.dwVolumeSerialNumber) << 48);
}

// The lines written after the offset; a line whose end is not written yet waits for the next look.
void readWholeLines(HANDLE file, JournalReading* reading)
{
    LARGE_INTEGER at = {};
    at.QuadPart = reading->offset;
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN))
        return;
    // The text is gathered whole before it is split, so a line end that falls across two 4096-byte
    // reads is still found.
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    size_t begin = 0;
    for (size_t end; (end = text.find("\r\n", begin)) != std::string::npos; begin = end + 2)
        reading->lines.push_back(text.substr(begin, end - begin));
    // From offset 100, reading "a", a line end and "bc" takes the line "a" and leaves begin at 3.
    // The offset becomes 103, and the next look starts again at "bc".
    reading->offset += static_cast<LONGLONG>(begin);
}

const wchar_t* const kJournalFolder = L"C:\\journal";

// Demo applications started through their shortcuts are not the test's own children; their
// windows carry a mark by which they are found.
BOOL CALLBACK collectDemoApp(HWND window, LPARAM processIds)
{
    // The test's own process is passed over, because reset ends every process collected here.
    DWORD id = 0;
    if (GetPropW(window, L"quillDemoApp") && GetWindowThreadProcessId(window, &id) && id != GetCurrentProcessId())
        reinterpret_cast<std::vector<DWORD>*>(processIds)->push_back(id);
    return TRUE;
}
}  // namespace

void deleteKey(HKEY root, const wchar_t* path)
{
    RegDeleteTreeW(root, path);
    RegDeleteKeyW(root, path);
}

// Any value type is accepted if its data is four bytes long. The wider return type keeps -1 apart
// from a stored 0xFFFFFFFF, which comes back as 4294967295.
long long readDword(HKEY root, const wchar_t* key, const wchar_t* name)
{
    DWORD value = 0, size = sizeof value;
    if (RegGetValueW(root, key, name, RRF_RT_ANY, nullptr, &value, &size) != ERROR_SUCCESS || size != sizeof value)
        return -1;
    return value;
}

void writeDword(HKEY root, const wchar_t* key, const wchar_t* name, DWORD value)
{
    RegSetKeyValueW(root, key, name, REG_DWORD, &value, sizeof value);
}

void writeString(HKEY root, const wchar_t* key, const wchar_t* name, const std::wstring& value)
{
    // The size is in bytes and includes the closing NUL: "ab" is written as (2 + 1) * 2 = 6 bytes.
    RegSetKeyValueW(root, key, name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

std::vector<std::wstring> valueNames(HKEY root, const wchar_t* key)
{
    std::vector<std::wstring> names;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        // Set anew for each value: the call takes the buffer's size with the NUL and overwrites it
        // with the name's length without it.
        DWORD length = 256;
        if (RegEnumValueW(opened, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    RegCloseKey(opened);
    std::sort(names.begin(), names.end());
    return names;
}

bool keyExists(HKEY root, const wchar_t* key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

std::string readFile(const std::wstring& path)
{
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

bool fileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void writeFile(const std::wstring& path, const std::string& bytes)
{
    // CREATE_ALWAYS empties a file already there, so shorter new bytes leave no old tail. The
    // folder must exist, as it is not created here.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::vector<std::string> journal(const wchar_t* name)
{
    std::wstring path = std::wstring(kJournalFolder) + L"\\" + name;
    JournalReading& reading = journalReadings[name];
    HANDLE current = openJournalFile(path + L".txt");
    HANDLE older = openJournalFile(path + L".old.txt");
    if (older == INVALID_HANDLE_VALUE) {
        // Never turned (or made anew): read as it is now.
        reading = JournalReading();
    } else if (!reading.known || fileIdentity(current) != reading.identity) {
        // The file read so far turned into the older one; more than one turn since the last
        // look loses what lay between.
        if (!reading.known || fileIdentity(older) != reading.identity)
            reading.offset = 0;
        // The rest of the older file is taken before the current one, which keeps the lines in the
        // order they were written.
        readWholeLines(older, &reading);
        reading.known = true;
        reading.identity = fileIdentity(older);
        // With no current file yet, the place in the older one is kept, so the next look does not
        // take its lines twice.
        reading.offset = current != INVALID_HANDLE_VALUE ? 0 : reading.offset;
    }
    if (current != INVALID_HANDLE_VALUE) {
        // Holds when the reading was just made anew, and after a turn, when the identity is still
        // the older file's: the current file is then read from its start. Otherwise only what was
        // added since the last look is read.
        if (!reading.known || fileIdentity(current) != reading.identity) {
            reading.known = true;
            reading.identity = fileIdentity(current);
            reading.offset = 0;
        }
        readWholeLines(current, &reading);
        CloseHandle(current);
    }
    if (older != INVALID_HANDLE_VALUE)
        CloseHandle(older);
    return reading.lines;
}

std::vector<std::string> journalEvents(const wchar_t* name)
{
    std::vector<std::string> events;
    // In a line without a space, find gives npos and substr takes the whole line as the event.
    for (const std::string& line : journal(name))
        events.push_back(line.substr(0, line.find(' ')));
    return events;
}

std::size_t journalCount(const wchar_t* name, const char* event)
{
    std::size_t count = 0;
    // The whole first word must match, so "start" does not count a line beginning with "started".
    for (const std::string& first : journalEvents(name))
        count += first == event;
    return count;
}

HANDLE start(const std::wstring& path, const std::wstring& arguments, const std::wstring& currentDirectory)
{
    // CreateProcessW may write into the command line, so it gets this string's own buffer. The
    // quotes keep a path with spaces together as the program's first argument.
    std::wstring commandLine = L"\"" + path + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, currentDirectory.c_str(),
                        &startup, &process)) {
        std::fprintf(stderr, "%ls could not be started: error %lu\n", path.c_str(), GetLastError());
        return nullptr;
    }
    // Only the process handle is kept. While it is open the id cannot pass to another process, so
    // reset can end the process by id; callers must not close it.
    CloseHandle(process.hThread);
    startedProcesses.push_back(process);
    return process.hProcess;
}

void endProcess(DWORD processId)
{
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId)) {
        // TerminateProcess returns before the process is gone, hence the wait of up to 5 seconds.
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 5000);
        CloseHandle(process);
    }
}

DWORD waitForExit(HANDLE process, DWORD timeoutMs)
{
    // Polled through waitUntil so that this thread's windows keep getting their messages. After a
    // timeout the code is STILL_ACTIVE, 259, which a process that really exits with 259 would give
    // too.
    waitUntil([&] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }, timeoutMs);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process, &code);
    return code;
}

DWORD companionProcessId()
{
    DWORD id = 0;
    if (HWND window = FindWindowW(L"quillWARPCls", L"quillWend"))
        GetWindowThreadProcessId(window, &id);
    return id;
}

bool runsHandheldBuild()
{
    HANDLE file = CreateFileW(L"C:\\Program Files\\quillWEND\\quillWarp.exe", GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    unsigned char header[1024] = {};
    DWORD read = 0;
    ReadFile(file, header, sizeof header, &read, nullptr);
    CloseHandle(file);
    // The DWORD at 0x3C is the PE header's offset. Past it come 4 signature bytes and a 20-byte
    // file header, then the optional header with its two-byte subsystem at 68, so 24 + 70 bytes
    // must have been read. A read under 64 bytes leaves pe at 0 and fails that test, since 94 is
    // more than was read.
    DWORD pe = read >= 0x40 ? *reinterpret_cast<DWORD*>(header + 0x3C) : 0;
    // The optional header's subsystem: 9, Windows CE GUI.
    return pe + 24 + 70 <= read && *reinterpret_cast<WORD*>(header + pe + 24 + 68) == IMAGE_SUBSYSTEM_WINDOWS_CE_GUI;
}

bool waitForRecorder(DWORD timeoutMs)
{
    return waitUntil(
        [] {
            // The event can be opened only once it exists. The handle is closed at once, because
            // an open one would keep the event alive after its maker ended and let a later wait
            // succeed too early.
            HANDLE stop = OpenEventW(SYNCHRONIZE, FALSE, L"quillRecorderStop");
            if (stop)
                CloseHandle(stop);
            return stop != nullptr;
        },
        timeoutMs);
}

void removeTree(const std::wstring& path)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            // Following these two entries would recurse into the same folder or climb to its
            // parent.
            if (name == L"." || name == L"..")
                continue;
            std::wstring child = path + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    // Only an empty folder can be removed, so this comes after its contents and after the search
    // handle is closed.
    RemoveDirectoryW(path.c_str());
}

// The path is noted only if the move succeeded, so reset does not try to restore a file that was
// never there.
void hideFile(const std::wstring& path)
{
    if (MoveFileExW(path.c_str(), (path + L".hidden").c_str(), MOVEFILE_REPLACE_EXISTING))
        hiddenFiles.push_back(path);
}

// Processes are ended before the keys, logs and journals are deleted, since a live one could write
// them again or hold them open.
void reset()
{
    for (const std::wstring& path : hiddenFiles)
        MoveFileExW((path + L".hidden").c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
    hiddenFiles.clear();
    fake_device::clear();

    // The companion may have been started by quillWend rather than by the test itself.
    if (DWORD companion = companionProcessId())
        endProcess(companion);
    for (PROCESS_INFORMATION& process : startedProcesses) {
        if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0)
            endProcess(process.dwProcessId);
        CloseHandle(process.hProcess);
    }
    startedProcesses.clear();
    std::vector<DWORD> demoApps;
    EnumWindows(collectDemoApp, reinterpret_cast<LPARAM>(&demoApps));
    for (DWORD id : demoApps)
        endProcess(id);
    // The help viewer stays open until its OK, the companion and the driver's key recorder
    // until they are told to end, whoever started them, and one just started may not have
    // its window yet: they are found by their programs' names.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot != INVALID_HANDLE_VALUE) {
        PROCESSENTRY32W entry = {};
        // Process32FirstW fails unless the structure's size is filled in.
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
            if (_wcsicmp(entry.szExeFile, L"peghelp.exe") == 0 || _wcsicmp(entry.szExeFile, L"quillWarp.exe") == 0 ||
                _wcsicmp(entry.szExeFile, L"quillRecorder.exe") == 0)
                endProcess(entry.th32ProcessID);
        CloseHandle(snapshot);
    }

    deleteKey(HKEY_CURRENT_USER, L"Software\\lorvaTech");
    deleteKey(HKEY_LOCAL_MACHINE, L"Software\\Apps\\lorvaTECH quillWEND");
    deleteKey(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows CE Services");

    for (const wchar_t* log : {L"quillWEND.log", L"quillWEND.old.log", L"quillWarp.log", L"quillWarp.old.log"})
        DeleteFileW((std::wstring(L"C:\\Program Files\\quillWEND\\") + log).c_str());
    removeTree(L"C:\\My Documents\\quillWend");
    // Forgotten along with the journal files, so that no line or offset carries over into the next
    // test.
    journalReadings.clear();
    WIN32_FIND_DATAW found;
    // The pattern takes in the NAME.old.txt files as well.
    HANDLE search = FindFirstFileW(L"C:\\journal\\*.txt", &found);
    if (search != INVALID_HANDLE_VALUE) {
        do
            DeleteFileW((std::wstring(kJournalFolder) + L"\\" + found.cFileName).c_str());
        while (FindNextFileW(search, &found));
        FindClose(search);
    }
}

}  // namespace device
