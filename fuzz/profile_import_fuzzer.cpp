// The import's reading of an export file, over any text: whatever it accepts is a profile
// quillWend and the companion load whole, named as a profile file can be.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "profiles/record_scan.h"
#include "profiles/slot_bytes.h"
#include "tools/quillprof/profile_toml.h"

// Feeds any bytes to readImport and holds it to both outcomes. A refusal must carry a message and
// a line number of zero or more. An accepted text must yield profiles that fillProfile loads and
// parseRecord reads, and settings within range when it has them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    Imported imported;
    Refusal refusal = {0, ""};
    if (!readImport(text, &imported, &refusal)) {
        FUZZ_CHECK(refusal.line >= 0 && !refusal.message.empty());
        return 0;
    }
    for (const ImportedProfile& profile : imported.profiles) {
        FUZZ_CHECK(!profile.name.empty() && profile.name.find_first_of("\\/:") == std::string::npos);
        FUZZ_CHECK(profile.bytes.size() <= static_cast<std::size_t>(kProfileLimit));
        FUZZ_CHECK(profile.bytes[0] >= '0' && profile.bytes[0] <= '3');
        ProfileBuffer buffer;
        int flags = -1;
        FUZZ_CHECK(fillProfile(buffer, profile.bytes.data(), profile.bytes.size(), &flags));
        // The first byte is the flags as a digit, so '2' must load as 2. Starting flags at -1
        // exposes a load that never sets it.
        FUZZ_CHECK(flags == profile.bytes[0] - '0');
        for (int slot = 0; slot < kSlotCount; ++slot)
            FUZZ_CHECK(std::strlen(slotText(buffer, slot)) <= 259);
        RecordFields fields;
        bool hasRecord = parseRecord(reinterpret_cast<const unsigned char*>(profile.bytes.data()), profile.bytes.size(),
                                     &fields);
        // The profile named default must have no record, and every other profile must have one.
        FUZZ_CHECK(hasRecord == (profile.name != "default"));
    }
    if (imported.hasSettings)
        FUZZ_CHECK(imported.settings.delay >= 0 && imported.settings.delay <= 1700);
    return 0;
}
