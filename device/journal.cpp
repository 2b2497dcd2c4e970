// Journal lines are appended with the file opened and closed for each, so a test reading
// the journal always sees whole lines.
#include "device/journal.h"

#include <windows.h>

#include <string>

void appendJournal(const wchar_t* name, const std::string& line)
{
    std::wstring path = std::wstring(L"C:\\journal\\") + name + L".txt";
    CreateDirectoryW(L"C:\\journal", nullptr);
    for (int attempt = 0; attempt < 50; ++attempt) {
        HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            std::string text = line + "\r\n";
            DWORD written = 0;
            WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
            CloseHandle(file);
            return;
        }
        Sleep(10);  // a reader has it open for a moment
    }
}
