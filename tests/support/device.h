// What the tests need of the simulated device: a known state before each test, the
// stand-ins' journals, processes started and ended by their own id, bounded waits.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace device {

// Removes everything a test may have left: quillWend's registry keys and files, the
// journals, the fake device calls' records, files taken away with hideFile, and every
// process the test started.
void reset();

// Takes a device file away (to show a missing library or program); reset() puts it back.
void hideFile(const std::wstring& path);

// Deletes a folder and everything in it; an absent folder is fine.
void removeTree(const std::wstring& path);

// Deletes a registry key and everything under it; absent keys are fine.
void deleteKey(HKEY root, const wchar_t* path);

// A REG_DWORD value, or -1 when absent.
long long readDword(HKEY root, const wchar_t* key, const wchar_t* name);
void writeDword(HKEY root, const wchar_t* key, const wchar_t* name, DWORD value);
void writeString(HKEY root, const wchar_t* key, const wchar_t* name, const std::wstring& value);
// Names of the values under a key, sorted (Wine enumerates them sorted, not in write order);
// empty when the key is absent.
std::vector<std::wstring> valueNames(HKEY root, const wchar_t* key);
bool keyExists(HKEY root, const wchar_t* key);

// A file's bytes; empty when it cannot be read. fileExists tells the two apart.
std::string readFile(const std::wstring& path);
bool fileExists(const std::wstring& path);
void writeFile(const std::wstring& path, const std::string& bytes);

// Lines of the journal C:\journal\NAME.txt since reset() (without line ends), including those
// it has since turned into NAME.old.txt, as long as it was looked at once in each turn.
std::vector<std::string> journal(const wchar_t* name);
// The first word of each journal line: what the stand-in received, without its snapshot.
std::vector<std::string> journalEvents(const wchar_t* name);
// How many journal lines begin with that event.
std::size_t journalCount(const wchar_t* name, const char* event);

// Starts a program; the process is remembered and ended by reset(). Returns its handle
// (owned by this module) or null.
HANDLE start(const std::wstring& path, const std::wstring& arguments = L"",
             const std::wstring& currentDirectory = L"C:\\");
// Ends a process by its id, and waits for it to be gone.
void endProcess(DWORD processId);

// Pumps this thread's messages until the condition holds or the time is up.
template <typename Condition>
bool waitUntil(Condition condition, DWORD timeoutMs)
{
    DWORD startTick = GetTickCount();
    for (;;) {
        if (condition())
            return true;
        if (GetTickCount() - startTick >= timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// Pumps this thread's messages for a span that belongs to what is done (a key's hold, the gap
// between two presses), not a wait for an outcome: that is waitUntil's.
inline void pumpFor(DWORD ms)
{
    waitUntil([] { return false; }, ms);
}

// Exit code of a process once it ended within the time, or STILL_ACTIVE.
DWORD waitForExit(HANDLE process, DWORD timeoutMs);

// The process owning the companion's window, 0 when none runs.
DWORD companionProcessId();

// The device runs the handheld's own build of the programs (its companion's header says a
// Windows CE program): what only the desktop has, such as a session's end, is not there.
bool runsHandheldBuild();

// Waits until the recording driver's key recorder follows the keys (it makes its stop event
// once its hook is in place).
bool waitForRecorder(DWORD timeoutMs = 5000);

}  // namespace device
