// Files and named mappings the handheld's way: its core has no 64-bit size call, moves a file
// only onto a free name and opens a named mapping only by creating it.
#pragma once
#include <windows.h>

// The size of an open file, as GetFileSizeEx gives it; false when it cannot be read.
bool getFileSize(HANDLE file, LARGE_INTEGER* size);

// Puts the file `from` in the place of `to`, whatever `to` held; false when it could not, and
// then both stay as they were.
bool replaceFile(const wchar_t* from, const wchar_t* to);

// Opens the named mapping of `size` bytes another program made, for writing; null when there
// is none.
HANDLE openNamedMapping(const wchar_t* name, DWORD size);
