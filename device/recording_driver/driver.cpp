// Stand-in for the recording driver (built as quillDriver.dll and as touchpdd.dll). It is
// loaded and freed around every call, so what it is recording is kept in a file of its own
// between "startMacroRecording" and "endMacroRecording", and the keys are followed by the
// recorder program it starts; the end stops the recorder and leaves its key events as
// "NAME.mac" ("newMacro.mac" without a name) beside the target it was given.
#include <windows.h>

#include <string>

#include "device/journal.h"

namespace {

const wchar_t kState[] = L"C:\\journal\\" DRIVER_JOURNAL L".state.txt";
const wchar_t kKeys[] = L"C:\\journal\\" DRIVER_JOURNAL L".keys.txt";
const wchar_t kRecorder[] = L"C:\\windows\\quillRecorder.exe";

void startRecorder()
{
    DeleteFileW(kKeys);
    std::wstring commandLine = std::wstring(L"\"") + kRecorder + L"\" " + kKeys;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(kRecorder, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, L"C:\\", &startup, &process))
        return;
    CloseHandle(process.hThread);
    // The handheld's driver records from the moment its start returns: so does this one, once
    // its recorder has made its event (within 3 s, or it has ended).
    for (int step = 0; step < 300; ++step) {
        HANDLE stop = OpenEventW(SYNCHRONIZE, FALSE, L"quillRecorderStop");
        if (stop) {
            CloseHandle(stop);
            break;
        }
        if (WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0)
            break;
    }
    CloseHandle(process.hProcess);
}

// The recorded key events, once the recorder has written them (within 3 s); none without a
// recorder.
std::string stopRecorder()
{
    // A recorder started a moment ago may not have made its event yet.
    HANDLE stop = nullptr;
    for (int step = 0; step < 100 && !stop; ++step) {
        stop = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"quillRecorderStop");
        if (!stop)
            Sleep(10);
    }
    if (!stop)
        return "";
    SetEvent(stop);
    CloseHandle(stop);
    for (int step = 0; step < 300; ++step) {
        HANDLE file = CreateFileW(kKeys, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            char bytes[1 << 16];
            DWORD got = 0;
            ReadFile(file, bytes, sizeof bytes, &got, nullptr);
            CloseHandle(file);
            DeleteFileW(kKeys);
            return std::string(bytes, got);
        }
        Sleep(10);
    }
    return "";
}

std::string narrow(const wchar_t* text)
{
    char out[520] = "";
    WideCharToMultiByte(CP_ACP, 0, text, -1, out, sizeof out - 1, nullptr, nullptr);
    return out;
}

void writeAll(const wchar_t* path, const void* bytes, DWORD size)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, bytes, size, &written, nullptr);
    CloseHandle(file);
}

std::wstring readTarget()
{
    wchar_t target[MAX_PATH] = L"";
    HANDLE file = CreateFileW(kState, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return L"";
    DWORD got = 0;
    ReadFile(file, target, sizeof target - sizeof(wchar_t), &got, nullptr);
    CloseHandle(file);
    return target;
}

}  // namespace

extern "C" __declspec(dllexport) void startMacroRecording(const wchar_t* targetPath)
{
    appendJournal(DRIVER_JOURNAL, "startMacroRecording " + narrow(targetPath));
    writeAll(kState, targetPath, static_cast<DWORD>(wcslen(targetPath) * sizeof(wchar_t)));
    startRecorder();
}

extern "C" __declspec(dllexport) void endMacroRecording(const char* macroName)
{
    appendJournal(DRIVER_JOURNAL, std::string("endMacroRecording ") + macroName);
    std::wstring target = readTarget();
    if (target.empty())
        return;
    DeleteFileW(kState);
    std::wstring folder = target.substr(0, target.rfind(L'\\') + 1);
    wchar_t name[MAX_PATH] = L"newMacro";
    if (macroName[0])
        MultiByteToWideChar(CP_ACP, 0, macroName, -1, name, MAX_PATH);
    std::wstring macro = folder + name + L".mac";
    std::string content = stopRecorder();
    writeAll(macro.c_str(), content.data(), static_cast<DWORD>(content.size()));
}
