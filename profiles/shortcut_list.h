// The shortcut list "qwShortcuts.txt": entries of a name, the separator 0xA7, the rest, and
// CR LF. quillWend reads the names; the companion mapper reads an entry's rest, its key
// sequence. Free of the platform.
#pragma once
#include <cstddef>

// A name is kept to this many bytes.
constexpr std::size_t kShortcutNameLimit = 259;

using ShortcutNameSink = void (*)(void* context, const char* name, std::size_t length);

// Hands each entry's name (at most kShortcutNameLimit bytes, not terminated) to sink, in file
// order. Reading ends at the end of the bytes, at the first NUL, when no further separator
// follows, or when a separator has no CR LF behind it (that entry is still handed over).
// Never reads outside bytes[0, size).
void scanShortcutList(const char* bytes, std::size_t size, ShortcutNameSink sink, void* context);

// The entry named name (length bytes, compared exactly): through rest and restLength the
// bytes between its separator and its CR LF (or the end of the list). False when no entry
// has that name. The same reading rules as the scan above.
bool findShortcutEntry(const char* bytes, std::size_t size, const char* name, std::size_t length, const char** rest,
                       std::size_t* restLength);
