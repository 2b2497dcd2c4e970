// The identity-record scan over any file's bytes, and the record built again from what it read.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "profiles/record_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact copy, so that a read one byte past the file is caught.
    std::vector<unsigned char> bytes(data, data + size);
    RecordFields fields;
    if (!parseRecord(bytes.data(), bytes.size(), &fields))
        return 0;
    FUZZ_CHECK(fields.classLength >= 0 && fields.classLength <= kRecordFieldLimit);
    FUZZ_CHECK(fields.pathLength >= -1 && fields.pathLength <= kRecordFieldLimit);
    FUZZ_CHECK(fields.titleLength >= 0 && fields.titleLength <= kRecordFieldLimit);
    FUZZ_CHECK(std::memchr(fields.windowClass, 0xA7, static_cast<std::size_t>(fields.classLength)) == nullptr);

    // Written again, the record stays within its bound, and one that needed no shortening
    // reads back as the same three texts.
    char record[kRecordLimit + 1];
    int length = writeRecord(fields.windowClass, fields.classLength, fields.modulePath, fields.pathLength,
                             fields.windowTitle, fields.titleLength, record);
    FUZZ_CHECK(length >= 3 && length <= kRecordLimit && record[length] == '\0');
    if (recordLength(fields.classLength, fields.pathLength, fields.titleLength) > kRecordLimit)
        return 0;
    FUZZ_CHECK(length == recordLength(fields.classLength, fields.pathLength, fields.titleLength));
    RecordFields again;
    FUZZ_CHECK(parseRecord(reinterpret_cast<const unsigned char*>(record), static_cast<std::size_t>(length), &again));
    FUZZ_CHECK(again.classLength == fields.classLength && again.pathLength == fields.pathLength &&
               again.titleLength == fields.titleLength);
    FUZZ_CHECK(!std::memcmp(again.windowClass, fields.windowClass, static_cast<std::size_t>(fields.classLength)));
    FUZZ_CHECK(fields.pathLength < 0 ||
               !std::memcmp(again.modulePath, fields.modulePath, static_cast<std::size_t>(fields.pathLength)));
    FUZZ_CHECK(!std::memcmp(again.windowTitle, fields.windowTitle, static_cast<std::size_t>(fields.titleLength)));
    return 0;
}
