// The naming rules of macro files: a macro is a ".mac" file of the profile folder, shown
// without its extension and handed to a slot with it. Free of the platform.
#pragma once
#include <cstddef>

// Ends with ".mac", case ignored; a name shorter than four characters does not.
bool hasMacExtension(const wchar_t* name);

// The picker's result for a chosen name, in place (capacity characters, terminator
// included): a name without ".mac" loses what follows its last "." and gets ".mac", its stem
// shortened when that would not fit. "Demo" gives "Demo.mac", "a.b" gives "a.mac".
void makeMacroResult(wchar_t* name, std::size_t capacity);

// A name the user typed for a macro, trimmed of surrounding spaces in place: true when it
// is a plain file name (not empty, no path separators, drive colons, wildcards, quotes,
// angle brackets, bars or ".."), so that a rename stays a rename in the profile folder.
bool acceptMacroName(wchar_t* name);
