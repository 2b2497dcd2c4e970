// Profile bytes for the tests.
#include "tests/profiles/profile_bytes.h"

#include <cstdio>
#include <cstring>

namespace profile_bytes {

// The shortest result is 32 bytes: make('0', {}) gives the digit and 31 NULs, and a record would
// then start at offset 33. More than 31 slots are all written, without padding.
std::string make(char first, std::initializer_list<std::string> slots, const std::string& record)
{
    std::string bytes(1, first);
    int count = 0;
    for (const std::string& slot : slots) {
        bytes += slot;
        bytes += '\0';
        ++count;
    }
    for (; count < 31; ++count)
        bytes += '\0';
    if (!record.empty()) {
        bytes += '\0';
        bytes += record;
    }
    return bytes;
}

std::string of(WhichBuffer which)
{
    const ProfileBuffer& buffer = profileBuffer(which);
    return std::string(buffer.bytes, static_cast<std::size_t>(buffer.used));
}

// The bytes must fit the buffer, as no length is checked here. Zeroing first leaves nothing of an
// earlier test behind the used length.
void put(WhichBuffer which, const std::string& bytes)
{
    ProfileBuffer& buffer = profileBuffer(which);
    std::memset(buffer.bytes, 0, sizeof buffer.bytes);
    std::memcpy(buffer.bytes, bytes.data(), bytes.size());
    buffer.used = static_cast<int>(bytes.size());
    profileStore.keepFile[which] = false;
}

std::string shown(const std::string& bytes)
{
    std::string out;
    for (unsigned char byte : bytes) {
        // The backslash is escaped as well, as \x5C, so that different bytes cannot give the same
        // text.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += static_cast<char>(byte);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    return out;
}

}  // namespace profile_bytes
