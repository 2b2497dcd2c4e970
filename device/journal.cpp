// The stand-ins' journals go through the same bounded appender as the companion's, so a test
// reading a journal always sees whole lines, and a journal kept by a resident stand-in (the
// keyboard driver's) stays within the same bound.
#include "device/journal.h"

#include <windows.h>

#include <string>

#include "base/bounded_file.h"

void appendJournal(const wchar_t* name, const std::string& line)
{
    CreateDirectoryW(L"C:\\journal", nullptr);
    std::wstring path = std::wstring(L"C:\\journal\\") + name;
    appendWithinBound((path + L".txt").c_str(), (path + L".old.txt").c_str(), line, kFileBound,
                      BoundedFileKind::Journal);
}
