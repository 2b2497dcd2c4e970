// The identity record at the end of an application profile: 0xA7 0xA7, the window class,
// 0xA7, the executable's path, 0xA7, the window title. Free of the platform.
#pragma once
#include <cstddef>

// Each identity text is kept to this many bytes.
constexpr int kRecordFieldLimit = 259;

// The record's three texts, copied out of the file's bytes (not terminated).
struct RecordFields {
    char windowClass[kRecordFieldLimit];
    int classLength;
    char modulePath[kRecordFieldLimit];
    int pathLength;  // -1 when the record has no module path
    char windowTitle[kRecordFieldLimit];
    int titleLength;
};

// The record begins two bytes behind the file's first 0xA7 and runs to the first NUL or the
// end of the bytes; its class ends at the next 0xA7. False when there is no record.
bool parseRecord(const unsigned char* bytes, std::size_t size, RecordFields* fields);
