// The stand-ins' journals go through the program's own journal appender, so a test reading
// a journal always sees whole lines.
#include "device/journal.h"

#include <windows.h>

#include <string>

#include "base/log.h"

void appendJournal(const wchar_t* name, const std::string& line)
{
    CreateDirectoryW(L"C:\\journal", nullptr);
    appendJournalLine((std::wstring(L"C:\\journal\\") + name + L".txt").c_str(), line);
}
