// The desktop forms of the handheld's file calls; on the handheld each is made of its own.
#include "platform/file_calls.h"

#include <cwchar>

#include "platform/text_format.h"

bool getFileSize(HANDLE file, LARGE_INTEGER* size)
{
    DWORD high = 0;
    // A size whose low half is all ones is told from a failure by the error code alone.
    SetLastError(NO_ERROR);
    DWORD low = GetFileSize(file, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        return false;
    size->LowPart = low;
    size->HighPart = static_cast<LONG>(high);
    return true;
}

bool replaceFile(const wchar_t* from, const wchar_t* to)
{
#ifdef UNDER_CE
    if (MoveFileW(from, to))
        return true;
    // The old file steps aside first and comes back when the new one cannot take its place:
    // one of the two is whole under one of the names at every moment.
    wchar_t aside[MAX_PATH];
    int length = formatWide(aside, MAX_PATH, L"%ls.old", to);
    if (length < 0 || length >= MAX_PATH)
        return false;
    DeleteFileW(aside);
    if (!MoveFileW(to, aside))
        return false;
    if (!MoveFileW(from, to)) {
        MoveFileW(aside, to);
        return false;
    }
    DeleteFileW(aside);
    return true;
#else
    return MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#endif
}

HANDLE openNamedMapping(const wchar_t* name, DWORD size)
{
#ifdef UNDER_CE
    // The handheld opens a named mapping by creating it: one made here just now is no one's.
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name);
    if (mapping && GetLastError() != ERROR_ALREADY_EXISTS) {
        CloseHandle(mapping);
        return nullptr;
    }
    return mapping;
#else
    (void)size;
    return OpenFileMappingW(FILE_MAP_WRITE, FALSE, name);
#endif
}
