// The shortcut list's scan over any file's bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "profiles/shortcut_list.h"

namespace {

// Runs scanShortcutList over a copy of the input and checks each name as it is reported. Scan
// travels through the untyped context: it gives checkName the copy's bounds and brings back the
// number of names.
struct Scan {
    const char* begin;
    const char* end;
    std::size_t names;
};

void checkName(void* context, const char* name, std::size_t length)
{
    Scan* scan = static_cast<Scan*>(context);
    FUZZ_CHECK(length <= kShortcutNameLimit);
    FUZZ_CHECK(name >= scan->begin && name + length <= scan->end);
    FUZZ_CHECK(std::memchr(name, '\xA7', length) == nullptr);
    FUZZ_CHECK(std::memchr(name, '\0', length) == nullptr);
    ++scan->names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<char> bytes(data, data + size);
    Scan scan = {bytes.data(), bytes.data() + bytes.size(), 0};
    scanShortcutList(bytes.data(), bytes.size(), checkName, &scan);
    std::size_t separators = 0;
    for (char c : bytes)
        separators += c == '\xA7';
    // Each name needs a separator, so two 0xA7 bytes allow two names at most.
    FUZZ_CHECK(scan.names <= separators);
    return 0;
}
