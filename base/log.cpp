// Each line opens the file, appends and closes it again, so every line is on storage
// before the call returns and nothing stays open between lines.
#include "base/log.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "base/paths.h"
#include "base/settings.h"

bool logSwitch = false;

namespace {
void writeBytes(HANDLE file, const char* bytes, DWORD length)
{
    DWORD written = 0;
    WriteFile(file, bytes, length, &written, nullptr);
}
}  // namespace

int writeLog(const char* message)
{
    if (!logSwitch && message[0] != '*')
        return 0;
    return appendLogLine(L"quillWEND.log", message);
}

int appendLogLine(const wchar_t* fileName, const char* message)
{
    wchar_t path[kPathCapacity];
    if (!joinPath(path, kPathCapacity, {InstallFolder, L"\\", fileName}))
        return 0;
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    SetFilePointer(file, 0, nullptr, FILE_END);

    SYSTEMTIME now;
    GetLocalTime(&now);
    char prefix[32];
    int prefixLength = std::snprintf(prefix, sizeof prefix, "%02d.%02d,%02d:%02d:%02d - ", now.wDay, now.wMonth,
                                     now.wHour, now.wMinute, now.wSecond);
    writeBytes(file, prefix, static_cast<DWORD>(prefixLength));
    writeBytes(file, message, static_cast<DWORD>(std::strlen(message)));
    writeBytes(file, "\r\n", 2);

    FlushFileBuffers(file);
    CloseHandle(file);
    return 1;
}

void appendJournalLine(const wchar_t* path, const std::string& line)
{
    // One write, so that a reader never sees a line without its end.
    std::string text = line + "\r\n";
    for (int attempt = 0; attempt < 50; ++attempt) {
        HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            writeBytes(file, text.data(), static_cast<DWORD>(text.size()));
            CloseHandle(file);
            return;
        }
        Sleep(10);
    }
}
