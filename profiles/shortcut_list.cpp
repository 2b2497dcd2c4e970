// One walk over the shortcut list's entries serves both the names and the lookup of one entry.
#include "profiles/shortcut_list.h"

#include <cstring>

namespace {

const int kSeparator = 0xA7;  // memchr compares it as an unsigned char

// Walks the entries, handing each name and rest to visit until it answers true; returns
// whether one did.
template <typename Visit>
bool walkEntries(const char* bytes, std::size_t size, Visit visit)
{
    if (!bytes)
        return false;
    const char* end = bytes + size;
    if (const void* nul = std::memchr(bytes, '\0', size))
        end = static_cast<const char*>(nul);
    const char* position = bytes;
    while (position < end) {
        const char* separator = static_cast<const char*>(std::memchr(position, kSeparator, static_cast<std::size_t>(end - position)));
        if (!separator)
            return false;
        std::size_t length = static_cast<std::size_t>(separator - position);
        const char* lineEnd = separator + 1;
        for (; lineEnd + 1 < end; ++lineEnd)
            if (lineEnd[0] == '\r' && lineEnd[1] == '\n')
                break;
        const char* restEnd = lineEnd + 1 < end ? lineEnd : end;
        if (visit(position, length, separator + 1, static_cast<std::size_t>(restEnd - separator - 1)))
            return true;
        if (lineEnd + 1 >= end)
            return false;
        position = lineEnd + 2;
    }
    return false;
}

}  // namespace

void scanShortcutList(const char* bytes, std::size_t size, ShortcutNameSink sink, void* context)
{
    walkEntries(bytes, size, [&](const char* name, std::size_t length, const char*, std::size_t) {
        sink(context, name, length < kShortcutNameLimit ? length : kShortcutNameLimit);
        return false;
    });
}

bool findShortcutEntry(const char* bytes, std::size_t size, const char* name, std::size_t length, const char** rest,
                       std::size_t* restLength)
{
    return walkEntries(bytes, size, [&](const char* entry, std::size_t entryLength, const char* entryRest,
                                        std::size_t entryRestLength) {
        if (entryLength != length || std::memcmp(entry, name, length) != 0)
            return false;
        *rest = entryRest;
        *restLength = entryRestLength;
        return true;
    });
}
