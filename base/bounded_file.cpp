// The open handle keeps other writers (a /pause run beside the companion) out while the file
// is turned into the older one; readers that share deletion do not stand in the way.
#include "base/bounded_file.h"

#include <windows.h>

#include "platform/file_calls.h"

namespace {

constexpr int kJournalAttempts = 50;  // 10 ms apart
// A log is not waited for: one attempt to turn it, one to write the line.
constexpr int kLogAttempts = 2;

}  // namespace

bool appendWithinBound(const wchar_t* path, const wchar_t* olderPath, const std::string& line, unsigned bound,
                       BoundedFileKind kind)
{
    bool journal = kind == BoundedFileKind::Journal;
    // Deletion is shared by both: the turn renames the file while its handle is open.
    DWORD sharing = FILE_SHARE_DELETE | (journal ? FILE_SHARE_READ : 0);
    int attempts = journal ? kJournalAttempts : kLogAttempts;
    std::string text = line + "\r\n";
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        HANDLE file = CreateFileW(path, FILE_APPEND_DATA, sharing, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (!journal)
                return false;
            Sleep(10);
            continue;
        }
        LARGE_INTEGER size = {};
        bool full = getFileSize(file, &size) && size.QuadPart > 0 &&
                    size.QuadPart + static_cast<LONGLONG>(text.size()) > bound;
        if (full && attempt < attempts) {
            bool turned = replaceFile(path, olderPath);
            CloseHandle(file);
            if (!turned && journal)
                Sleep(10);  // a reader holds one of the two; the line is not lost for it
            continue;
        }
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        if (!journal)
            FlushFileBuffers(file);
        CloseHandle(file);
        return true;
    }
    return false;
}
