// Key events as the companion mapper sends them: the shortcut list's key sequences
// ("Ctrl+Shift+N", chords separated by blanks) and the macro files the recording driver
// writes. Free of the platform.
#pragma once
#include <cstddef>

struct KeyEvent {
    unsigned char key;     // virtual-key code, 1 to 254
    bool down;
    unsigned int delayMs;  // wait before this event, after the one before it
};

// What a sequence or a macro may hold at most.
constexpr int kKeySequenceLimit = 64;
constexpr int kMacroEventLimit = 4096;
// A macro file larger than this is refused unread.
constexpr std::size_t kMacroFileLimit = 64 * 1024;
// A longer wait in a macro is kept to this.
constexpr unsigned int kMacroDelayLimit = 10000;

// The virtual-key code of a key name, case ignored: Ctrl (Control), Shift, Alt, Win, the
// letters and digits, F1 to F24, Enter (Return), Esc (Escape), Tab, Space, Backspace,
// Delete (Del), Insert (Ins), Home, End, PageUp (PgUp), PageDown (PgDn), Up, Down, Left,
// Right, or "0x" and two hex digits. 0 for anything else.
unsigned char keyCodeByName(const char* name, std::size_t length);

enum class KeyParseError { None, Empty, UnknownKey, TooLong };

struct KeyParseResult {
    KeyParseError error;
    std::size_t position;  // offset of the unknown key name, or of the line at fault
    std::size_t length;    // its length
    int line;              // for a macro: the line at fault, from 1
};

// Each chord "A+B+C" presses its keys in order and lets them go in reverse. Stops at the
// first NUL, CR or LF. events has room for kKeySequenceLimit.
KeyParseResult parseKeySequence(const char* text, std::size_t length, KeyEvent* events, int* count);

// A macro file: the line "quillWend macro", then one line per event, "down 0xKK MS" or
// "up 0xKK MS" with MS the milliseconds since the event before; blank lines and lines
// beginning with "#" are skipped. events has room for kMacroEventLimit.
KeyParseResult parseMacro(const char* bytes, std::size_t size, KeyEvent* events, int* count);

extern const char kMacroHeader[];  // "quillWend macro"

// One macro line with its CR LF into out (room for 32 bytes); returns its length.
int formatMacroLine(const KeyEvent& event, char* out);
