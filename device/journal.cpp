// The stand-ins' journals go through the companion's journal appender, so a test reading a
// journal always sees whole lines, and a journal kept by a resident stand-in (the keyboard
// driver's) stays within the same bound as the companion's.
#include "device/journal.h"

#include <windows.h>

#include <string>

#include "mapper/journal.h"

void appendJournal(const wchar_t* name, const std::string& line)
{
    CreateDirectoryW(L"C:\\journal", nullptr);
    std::wstring path = std::wstring(L"C:\\journal\\") + name;
    appendWithinBound((path + L".txt").c_str(), (path + L".old.txt").c_str(), line, kJournalBound);
}
