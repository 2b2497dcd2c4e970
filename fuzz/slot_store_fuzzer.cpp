// The slot store over any profile bytes, driven by a byte script of stores. Input: two bytes
// of profile length, the profile's bytes, then up to 16 stores of [slot byte][length byte][text].
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "profiles/slot_bytes.h"

namespace {

// Every slot text ends with a NUL inside the buffer.
std::string readSlot(const ProfileBuffer& buffer, int slot)
{
    const char* text = slotText(buffer, slot);
    if (text[0] == '\0' && (text < buffer.bytes || text >= buffer.bytes + kProfileCapacity))
        return "";
    FUZZ_CHECK(text >= buffer.bytes && text < buffer.bytes + kProfileCapacity);
    const void* end = std::memchr(text, '\0', static_cast<std::size_t>(buffer.bytes + kProfileCapacity - text));
    FUZZ_CHECK(end != nullptr);
    return std::string(text, static_cast<const char*>(end) - text);
}

// All slots in one pass, as the store finds them: slot s begins after s NULs from byte 1, and
// one that would begin at or past the used length is empty.
void readAllSlots(const ProfileBuffer& buffer, std::string (&slots)[kSlotCount])
{
    int position = 1;
    for (int s = 0; s < kSlotCount; ++s) {
        if (position >= buffer.used) {
            slots[s].clear();
            continue;
        }
        const char* text = buffer.bytes + position;
        std::size_t length = std::strlen(text);
        slots[s].assign(text, length);
        position += static_cast<int>(length) + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    std::size_t length = (static_cast<std::size_t>(data[0]) << 8 | data[1]) % (kProfileCapacity + 8);
    data += 2;
    size -= 2;
    if (length > size)
        length = size;
    static ProfileBuffer buffer;
    int flags = 0;
    if (!fillProfile(buffer, reinterpret_cast<const char*>(data), length, &flags))
        FUZZ_CHECK(buffer.used == kEmptyProfileLength);
    data += length;
    size -= length;

    // A few stores per input keep each run short; the fuzzer varies which.
    for (int stores = 0; stores < 16 && size >= 2; ++stores) {
        int slot = data[0] % 40;
        std::size_t textLength = data[1];
        data += 2;
        size -= 2;
        if (textLength > size)
            textLength = size;
        std::string text(reinterpret_cast<const char*>(data), textLength);
        text = text.substr(0, text.find('\0'));
        data += textLength;
        size -= textLength;

        static ProfileBuffer before;
        before = buffer;
        static std::string slotsBefore[kSlotCount], slotsAfter[kSlotCount];
        readAllSlots(buffer, slotsBefore);
        bool stored = storeSlot(buffer, slot, text.c_str());
        FUZZ_CHECK(buffer.used >= 0 && buffer.used <= kProfileLimit);
        FUZZ_CHECK(buffer.bytes[buffer.used] == '\0' || !stored);
        if (!stored) {
            FUZZ_CHECK(std::memcmp(&before, &buffer, sizeof buffer) == 0);
            continue;
        }
        FUZZ_CHECK(readSlot(buffer, slot) == text);
        readAllSlots(buffer, slotsAfter);
        for (int s = 0; s < kSlotCount; ++s)
            if (s != slot)
                FUZZ_CHECK(slotsAfter[s] == slotsBefore[s]);
    }
    return 0;
}
