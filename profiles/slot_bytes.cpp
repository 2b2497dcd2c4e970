// The slot store works in place on a buffer and allocates nothing; every slot access is one
// scan from offset 1, bounded by the used length.
#include "profiles/slot_bytes.h"

#include <cstring>

const char* const kGestureNames[kGestureCount] = {"press", "double-click", "hold"};

namespace {

// Where a slot's text begins, and how many slot strings lie before that point.
struct SlotPosition {
    int start;
    int passed;
    bool present;  // false when the text would begin at or beyond the used length
};

SlotPosition findSlot(const ProfileBuffer& buffer, int slot)
{
    int used = buffer.used;
    int position = 1;
    int passed = 0;
    if (used > 1) {
        while (passed != slot) {
            if (buffer.bytes[position++] == '\0')
                ++passed;
            if (position >= used)
                break;
        }
    }
    return {position, passed, position < used};
}

// Length of the text at start, ended by its NUL or by the used length, whichever is first.
int textLength(const ProfileBuffer& buffer, int start)
{
    const void* end = std::memchr(buffer.bytes + start, '\0', static_cast<std::size_t>(buffer.used - start));
    return end ? static_cast<int>(static_cast<const char*>(end) - (buffer.bytes + start)) : buffer.used - start;
}

}  // namespace

void makeEmptyProfile(ProfileBuffer& buffer)
{
    std::memset(buffer.bytes, 0, sizeof buffer.bytes);
    buffer.used = kEmptyProfileLength;
}

bool fillProfile(ProfileBuffer& buffer, const char* bytes, std::size_t size, int* flags)
{
    *flags = 0;
    if (size >= static_cast<std::size_t>(kProfileCapacity)) {
        makeEmptyProfile(buffer);
        return false;
    }
    std::memset(buffer.bytes, 0, sizeof buffer.bytes);
    if (size > 0)
        std::memcpy(buffer.bytes, bytes, size);
    buffer.used = static_cast<std::int32_t>(size);
    if (size > 0)
        *flags = static_cast<signed char>(buffer.bytes[0]) - '0';
    return true;
}

const char* slotText(const ProfileBuffer& buffer, int slot)
{
    SlotPosition found = findSlot(buffer, slot);
    // The byte at the used length is always NUL, so even a last slot without its own NUL
    // ends inside the buffer.
    return found.present ? buffer.bytes + found.start : "";
}

const char* slotInForce(const ProfileBuffer* application, int applicationFlags, const ProfileBuffer* defaults,
                        int slot, bool* fromDefault)
{
    const char* own = application ? slotText(*application, slot) : "";
    bool takesDefault = !own[0] && !(applicationFlags & DisableDefault);
    if (fromDefault)
        *fromDefault = takesDefault;
    if (!takesDefault)
        return own;
    return defaults ? slotText(*defaults, slot) : "";
}

bool storeSlot(ProfileBuffer& buffer, int slot, const char* text)
{
    if (slot < 0 || slot >= kProfileLimit)
        return false;
    int used = buffer.used < 1 ? 1 : buffer.used;  // byte 0 is the flags' place
    SlotPosition found = findSlot(buffer, slot);
    // A missing slot first gets empty slot strings up to and including it (one more to end
    // an unterminated last text), so that the text lands in the slot addressed.
    int padding = found.present ? 0 : slot - found.passed + 1;
    int oldLength = found.present ? textLength(buffer, found.start) : 0;
    std::size_t newLength = std::strlen(text);
    if (newLength > static_cast<std::size_t>(kProfileLimit) ||
        used + padding + static_cast<int>(newLength) - oldLength > kProfileLimit)
        return false;

    int start = found.start;
    if (padding > 0) {
        if (buffer.used < 1)
            buffer.bytes[0] = '\0';
        std::memset(buffer.bytes + used, 0, static_cast<std::size_t>(padding));
        start = used + padding - 1;
        used += padding;
    }
    std::memmove(buffer.bytes + start + newLength, buffer.bytes + start + oldLength,
                 static_cast<std::size_t>(used - start - oldLength));
    std::memcpy(buffer.bytes + start, text, newLength);
    buffer.used = used + static_cast<int>(newLength) - oldLength;
    buffer.bytes[buffer.used] = '\0';
    return true;
}

bool appendRecordBytes(ProfileBuffer& buffer, const char* record)
{
    std::size_t length = std::strlen(record);
    if (buffer.used < 0 || length > static_cast<std::size_t>(kProfileLimit - 1 - buffer.used))
        return false;
    std::memcpy(buffer.bytes + buffer.used + 1, record, length + 1);
    buffer.used += static_cast<int>(length) + 1;
    return true;
}

void forceNavigationSlots(ProfileBuffer& buffer)
{
    storeSlot(buffer, slotNumber(5, 0), "S1");
    storeSlot(buffer, slotNumber(6, 0), "S2");
    storeSlot(buffer, slotNumber(7, 0), "S3");
    storeSlot(buffer, slotNumber(8, 0), "S4");
    storeSlot(buffer, slotNumber(9, 0), "S9");
}

void sanitizeName(wchar_t* name)
{
    for (; *name; ++name) {
        if (*name == L' ' || *name == L'<' || *name == L'>')
            *name = L'_';
    }
}
