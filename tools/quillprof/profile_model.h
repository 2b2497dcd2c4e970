// What quillprof's commands share: the buttons' and gestures' names, the device's 8-bit text
// as UTF-8 and back, a profile file loaded as quillWend loads it, and the grid of gestures in
// force for an application.
#pragma once
#include <string>
#include <vector>

#include "profiles/slot_bytes.h"
#include "tools/quillprof/profile_folder.h"

// "Button 1" ... "Button 5", "Up", "Down", "Left", "Right", "Centre".
extern const char* const kButtonNames[kButtonCount];

// 8-bit device text (Windows-1252) as UTF-8; length -1 runs to the NUL.
std::string utf8(const char* text, int length = -1);
std::string utf8(const wchar_t* wide);
// UTF-8 as 8-bit device text; false when the bytes are not UTF-8 or a character has no
// 8-bit form on the device.
bool deviceText(const std::string& utf8Text, std::string* out);

struct Profile {
    ProfileBuffer buffer;
    bool loaded;  // false: the file is too large to load, and quillWend shows it empty
    int flags;
};
Profile load(const ProfileFile& file);

// One gesture as the companion performs it.
struct Cell {
    std::string slot;    // the slot string, UTF-8
    std::string kind;    // empty, action, program, document, macro, shortcut
    std::string shown;   // the English name, with its argument, or the program
    std::string source;  // application, default, empty
};
Cell describe(const char* slot, const char* source);

// The 30 cells (slotNumber(button, gesture)) in force: the application's own slot, or where it has
// none the default's unless the application ignores its defaults. Either may be null.
std::vector<Cell> effectiveGrid(const Profile* application, const Profile* fallback);
