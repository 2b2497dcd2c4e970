// The shortcut list's names; what follows a name's separator is the companion's business.
#include "profiles/shortcut_list.h"

#include <cstring>

namespace {
const int kSeparator = 0xA7;  // memchr compares it as an unsigned char
}

void scanShortcutList(const char* bytes, std::size_t size, ShortcutNameSink sink, void* context)
{
    if (!bytes)
        return;
    const char* end = bytes + size;
    if (const void* nul = std::memchr(bytes, '\0', size))
        end = static_cast<const char*>(nul);
    const char* position = bytes;
    while (position < end) {
        const char* separator = static_cast<const char*>(std::memchr(position, kSeparator, static_cast<std::size_t>(end - position)));
        if (!separator)
            return;
        std::size_t length = static_cast<std::size_t>(separator - position);
        sink(context, position, length < kShortcutNameLimit ? length : kShortcutNameLimit);
        const char* lineEnd = separator + 1;
        for (; lineEnd + 1 < end; ++lineEnd)
            if (lineEnd[0] == '\r' && lineEnd[1] == '\n')
                break;
        if (lineEnd + 1 >= end)
            return;
        position = lineEnd + 2;
    }
}
