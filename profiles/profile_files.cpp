// One file open at a time; what is open is kept where the guard's caller can release it
// after a fault.
#include "profiles/profile_files.h"

#include <windows.h>

#include <cwchar>

#include "base/paths.h"
#include "base/settings.h"
#include "platform/fault_guard.h"
#include "platform/file_calls.h"
#include "profiles/slot_bytes.h"
#include "profiles/text_convert.h"

namespace {

// Hands the bytes of profile files to a visitor, either for a whole folder or for one path. Both
// public functions build a ScanState on their own stack and pass it through runGuarded to a
// worker, which ends in visitFile. Each handle or view goes into that state as soon as it is
// obtained, because a fault skips the worker's own cleanup and the public function must then
// release what was left open.
struct ScanState {
    ProfileFileVisitor visit;
    void* context;
    HANDLE search;
    HANDLE file;
    HANDLE mapping;
    const void* view;
};

bool isProfileFile(const WIN32_FIND_DATAW& found)
{
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return false;
    // The length test comes first, since a shorter name would put the suffix pointer before the
    // name's start; "a.cfg" has length 5 and is compared from index 1.
    std::size_t length = std::wcslen(found.cFileName);
    return length >= 4 && sameTextIgnoringCase(found.cFileName + length - 4, L".cfg") &&
           !std::wcsstr(found.cFileName, L"default");
}

void releaseFile(ScanState* scan)
{
    if (scan->view)
        UnmapViewOfFile(scan->view);
    if (scan->mapping)
        CloseHandle(scan->mapping);
    // A failed CreateFileW gives INVALID_HANDLE_VALUE, while a failed mapping or view gives null,
    // hence the different tests.
    if (scan->file != INVALID_HANDLE_VALUE)
        CloseHandle(scan->file);
    // Resetting the fields makes a second call harmless and readies the state for the next file.
    scan->view = nullptr;
    scan->mapping = nullptr;
    scan->file = INVALID_HANDLE_VALUE;
}

// True when the file could be opened.
bool visitFile(ScanState* scan, const wchar_t* path, const wchar_t* fileName)
{
    scan->file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    bool opened = scan->file != INVALID_HANDLE_VALUE;
    LARGE_INTEGER size = {};
    if (scan->file != INVALID_HANDLE_VALUE && getFileSize(scan->file, &size) && size.QuadPart > 0 &&
        size.QuadPart < kProfileCapacity) {
        // Mapping a profile of the size quillWend writes costs more than reading it.
        unsigned char bytes[kProfileCapacity];
        DWORD got = 0;
        if (ReadFile(scan->file, bytes, static_cast<DWORD>(size.QuadPart), &got, nullptr) && got > 0)
            scan->visit(scan->context, fileName, bytes, got);
    } else if (scan->file != INVALID_HANDLE_VALUE && size.QuadPart > 0) {
        scan->mapping = CreateFileMappingW(scan->file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (scan->mapping)
            scan->view = MapViewOfFile(scan->mapping, FILE_MAP_READ, 0, 0, 0);
        if (scan->view)
            scan->visit(scan->context, fileName, static_cast<const unsigned char*>(scan->view),
                        static_cast<std::size_t>(size.QuadPart));
    }
    releaseFile(scan);
    return opened;
}

struct OneFile {
    ScanState* scan;
    const wchar_t* path;
    const wchar_t* fileName;
    bool opened;
};

// Guarded, as the folder's scan is.
void readOneFile(void* context)
{
    OneFile* one = static_cast<OneFile*>(context);
    one->opened = visitFile(one->scan, one->path, one->fileName);
}

// Guarded, so it holds nothing that needs a destructor.
void scanFolder(void* context)
{
    ScanState* scan = static_cast<ScanState*>(context);
    wchar_t pattern[kPathCapacity];
    if (!profileFolderPath(pattern, L"*"))
        return;
    WIN32_FIND_DATAW found;
    scan->search = FindFirstFileW(pattern, &found);
    if (scan->search == INVALID_HANDLE_VALUE)
        return;
    do {
        wchar_t path[kPathCapacity];
        if (isProfileFile(found) && profileFolderPath(path, found.cFileName))
            visitFile(scan, path, found.cFileName);
    } while (FindNextFileW(scan->search, &found));
    FindClose(scan->search);
    scan->search = INVALID_HANDLE_VALUE;
}

}  // namespace

bool scanAppProfileFiles(ProfileFileVisitor visit, void* context)
{
    ScanState scan = {visit, context, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, nullptr, nullptr};
    // An absent folder also counts as success, with nothing visited.
    if (runGuarded(scanFolder, &scan))
        return true;
    releaseFile(&scan);
    if (scan.search != INVALID_HANDLE_VALUE)
        FindClose(scan.search);
    return false;
}

bool readAppProfileFile(const wchar_t* path, const wchar_t* fileName, ProfileFileVisitor visit, void* context)
{
    ScanState scan = {visit, context, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, nullptr, nullptr};
    OneFile one = {&scan, path, fileName, false};
    // An empty file still gives true without a visit, because opened reports only the opening.
    if (runGuarded(readOneFile, &one))
        return one.opened;
    releaseFile(&scan);
    return false;
}
