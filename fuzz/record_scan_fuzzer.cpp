// The identity-record scan over any file's bytes.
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
    return 0;
}
