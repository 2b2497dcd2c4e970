// Building and reading the identity record never looks outside the bytes it is given.
#include "profiles/record_scan.h"

#include <cstring>

namespace {

// Copies at most kRecordFieldLimit bytes of a field.
int copyField(char* out, const unsigned char* from, std::size_t length)
{
    // A longer text is cut silently, and the returned length is the cut one.
    if (length > static_cast<std::size_t>(kRecordFieldLimit))
        length = kRecordFieldLimit;
    std::memcpy(out, from, length);
    return static_cast<int>(length);
}

const unsigned char* findMark(const unsigned char* from, const unsigned char* end)
{
    return static_cast<const unsigned char*>(
        std::memchr(from, static_cast<unsigned char>(kRecordMark), static_cast<std::size_t>(end - from)));
}

// Appends at most room bytes of text (none for a negative length) to record at *length.
void appendCut(char* record, int* length, const char* text, int textLength, int room)
{
    int count = textLength < 0 ? 0 : textLength < room ? textLength : room;
    if (count > 0)
        std::memcpy(record + *length, text, static_cast<std::size_t>(count));
    *length += count;
}

}  // namespace

int recordLength(int classLength, int pathLength, int titleLength)
{
    return 3 + classLength + (pathLength < 0 ? 0 : pathLength + 1) + titleLength;
}

int writeRecord(const char* windowClass, int classLength, const char* modulePath, int pathLength,
                const char* windowTitle, int titleLength, char* record)
{
    int length = 0;
    record[length++] = kRecordMark;
    record[length++] = kRecordMark;
    // Room for the texts behind the marks: the class's end and, with a path, the path's.
    int room = kRecordLimit - (pathLength < 0 ? 3 : 4);
    appendCut(record, &length, windowClass, classLength, room);
    record[length++] = kRecordMark;
    if (pathLength >= 0) {
        appendCut(record, &length, modulePath, pathLength, kRecordLimit - 1 - length);
        record[length++] = kRecordMark;
    }
    appendCut(record, &length, windowTitle, titleLength, kRecordLimit - length);
    record[length] = '\0';
    return length;
}

bool parseRecord(const unsigned char* bytes, std::size_t size, RecordFields* fields)
{
    // No bytes may come without a place: nothing to search.
    if (!bytes || size == 0)
        return false;
    const unsigned char* end = bytes + size;
    const unsigned char* marker = findMark(bytes, end);
    if (!marker)
        return false;
    // The second byte is skipped unchecked. With two bytes or fewer left, body becomes end, and
    // the class search below fails on an empty range.
    const unsigned char* body = end - marker > 2 ? marker + 2 : end;
    if (const void* nul = std::memchr(body, '\0', static_cast<std::size_t>(end - body)))
        end = static_cast<const unsigned char*>(nul);
    const unsigned char* classEnd = findMark(body, end);
    if (!classEnd)
        return false;
    fields->classLength = copyField(fields->windowClass, body, static_cast<std::size_t>(classEnd - body));
    const unsigned char* rest = classEnd + 1;
    const unsigned char* pathEnd = findMark(rest, end);
    // Without a further mark the remainder is the title: "Edit", mark, "Doc" gives lengths 4, -1
    // and 3.
    fields->pathLength = -1;
    if (pathEnd) {
        fields->pathLength = copyField(fields->modulePath, rest, static_cast<std::size_t>(pathEnd - rest));
        rest = pathEnd + 1;
    }
    fields->titleLength = copyField(fields->windowTitle, rest, static_cast<std::size_t>(end - rest));
    return true;
}
