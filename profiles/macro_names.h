// The naming rules of macro files: a macro is a ".mac" file of the profile folder, shown
// without its extension and handed to a slot with it. Free of the platform.
#pragma once
#include <cstddef>

// Ends with ".mac", case ignored; a name shorter than four characters does not.
bool hasMacExtension(const wchar_t* name);

// The picker's result for a listed name, in place (capacity characters, terminator
// included): the list shows each file's name without ".mac", so the result is the listed
// name with ".mac" behind it, dots and all: "Demo" gives "Demo.mac", "a.b" gives "a.b.mac".
// False, with the name unchanged, when it would not fit: a shortened name names another file.
bool makeMacroResult(wchar_t* name, std::size_t capacity);

// The length of a macro's name within a slot's argument: the argument without its ".mac"
// (case ignored), so "a.b.mac" is the macro a.b; an argument without it is the name whole.
std::size_t macroNameLength(const wchar_t* argument);
std::size_t macroNameLength(const char* argument);

// A name the user typed for a macro, trimmed of surrounding spaces in place: true when it
// is a plain file name (not empty, no path separators, drive colons, wildcards, quotes,
// angle brackets, bars or ".."), so that a rename stays a rename in the profile folder.
bool acceptMacroName(wchar_t* name);
