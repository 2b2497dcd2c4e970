// The identity record at the end of an application profile: 0xA7 0xA7, the window class,
// 0xA7, the executable's path, 0xA7, the window title; built and read here, free of the
// platform, for quillWend's capture, the companion and quillprof alike.
#pragma once
#include <cstddef>

// The byte that opens the record (twice) and ends its class and its path.
constexpr char kRecordMark = '\xA7';
// A record is at most this many bytes, its NUL not counted.
constexpr int kRecordLimit = 519;
// Each identity text is kept to this many bytes.
constexpr int kRecordFieldLimit = 259;

// The length of the record of texts of these lengths, shortened nowhere; pathLength -1 for a
// record without a module path.
int recordLength(int classLength, int pathLength, int titleLength);

// Writes the record of the three 8-bit texts (pathLength -1: without a module path) and its
// NUL into record, which has room for kRecordLimit + 1 bytes. A class, then a path, then a
// title that would make it longer is shortened. Returns its length.
int writeRecord(const char* windowClass, int classLength, const char* modulePath, int pathLength,
                const char* windowTitle, int titleLength, char* record);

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
