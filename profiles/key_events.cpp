// Key names and the macro lines are plain ASCII; every read stays inside the given bytes.
#include "profiles/key_events.h"

#include <cstring>

// Turns text into key events and back. A shortcut's sequence is split into chords whose names go
// through keyCodeByName, while a macro is read line by line and takes hexadecimal codes only,
// through the same hexCode that ends the name lookup. formatMacroLine writes an event in the form
// parseMacro reads. On an error, the events stored before the fault and their count stay with the
// caller, so the returned error has to be looked at first.
const char kMacroHeader[] = "quillWend macro";

namespace {

struct NamedKey {
    const char* name;
    unsigned char key;
};

// Names must be in lower case here: sameName lowers only the text it is given, so a capital in
// this table would never match.
const NamedKey kNamedKeys[] = {
    {"ctrl", 0x11},     {"control", 0x11}, {"shift", 0x10},     {"alt", 0x12},      {"win", 0x5B},
    {"enter", 0x0D},    {"return", 0x0D},  {"esc", 0x1B},       {"escape", 0x1B},   {"tab", 0x09},
    {"space", 0x20},    {"backspace", 0x08}, {"delete", 0x2E},  {"del", 0x2E},      {"insert", 0x2D},
    {"ins", 0x2D},      {"home", 0x24},    {"end", 0x23},       {"pageup", 0x21},   {"pgup", 0x21},
    {"pagedown", 0x22}, {"pgdn", 0x22},    {"up", 0x26},        {"down", 0x28},     {"left", 0x25},
    {"right", 0x27},
};

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(const char* name, std::size_t length, const char* known)
{
    std::size_t i = 0;
    for (; i < length && known[i]; ++i)
        if (lower(name[i]) != known[i])
            return false;
    return i == length && known[i] == '\0';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "0xKK" with exactly two hex digits, 1 to 0xFE; 0 otherwise.
unsigned char hexCode(const char* text, std::size_t length)
{
    // The length test comes first and keeps the four reads inside the text, which need not end in
    // a NUL.
    if (length != 4 || text[0] != '0' || lower(text[1]) != 'x')
        return 0;
    int high = hexDigit(text[2]), low = hexDigit(text[3]);
    if (high < 0 || low < 0)
        return 0;
    int code = high * 16 + low;
    return code >= 1 && code <= 0xFE ? static_cast<unsigned char>(code) : 0;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A macro line's fields are read as the C library's sscanf reads "%4s %4s %6lu" (a word ends
// at white space or at its width, the delay is decimal digits) with only white space after
// them; written by hand, the programs carry no scanf.
bool isWhite(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

const char* skipWhite(const char* at)
{
    while (isWhite(*at))
        ++at;
    return at;
}

// A word of at most `width` characters into `out` (width + 1 bytes); false at the end.
bool scanWord(const char*& at, std::size_t width, char* out)
{
    at = skipWhite(at);
    if (!*at)
        return false;
    std::size_t length = 0;
    while (*at && !isWhite(*at) && length < width)
        out[length++] = *at++;
    out[length] = '\0';
    return true;
}

// A decimal number of at most `width` characters, a leading '+' among them.
bool scanDecimal(const char*& at, std::size_t width, unsigned long* value)
{
    at = skipWhite(at);
    std::size_t length = 0;
    if (*at == '+') {
        ++at;
        ++length;
    }
    bool digits = false;
    for (*value = 0; length < width && *at >= '0' && *at <= '9'; ++length, digits = true)
        *value = *value * 10 + static_cast<unsigned long>(*at++ - '0');
    return digits;
}

bool scanMacroLine(const char* line, char* direction, char* code, unsigned long* delay)
{
    const char* at = line;
    return scanWord(at, 4, direction) && scanWord(at, 4, code) && scanDecimal(at, 6, delay) && !*skipWhite(at);
}

KeyParseResult result(KeyParseError error, std::size_t position = 0, std::size_t length = 0, int line = 0)
{
    return KeyParseResult{error, position, length, line};
}

}  // namespace

unsigned char keyCodeByName(const char* name, std::size_t length)
{
    if (length == 1) {
        char c = lower(name[0]);
        // For letters and digits the virtual-key code is the ASCII code of the capital letter or
        // the digit, so "n" gives 0x4E.
        if (c >= 'a' && c <= 'z')
            return static_cast<unsigned char>(c - 'a' + 'A');
        if (c >= '0' && c <= '9')
            return static_cast<unsigned char>(c);
    }
    if ((length == 2 || length == 3) && lower(name[0]) == 'f') {
        int number = 0;
        for (std::size_t i = 1; i < length; ++i) {
            if (name[i] < '0' || name[i] > '9')
                return 0;
            number = number * 10 + (name[i] - '0');
        }
        // "F5" gives 0x70 + 5 - 1 = 0x74. A leading zero, as in "F05", is refused.
        return number >= 1 && number <= 24 && name[1] != '0' ? static_cast<unsigned char>(0x70 + number - 1) : 0;
    }
    for (const NamedKey& known : kNamedKeys)
        if (sameName(name, length, known.name))
            return known.key;
    return hexCode(name, length);
}

KeyParseResult parseKeySequence(const char* text, std::size_t length, KeyEvent* events, int* count)
{
    *count = 0;
    std::size_t end = 0;
    while (end < length && text[end] != '\0' && text[end] != '\r' && text[end] != '\n')
        ++end;
    std::size_t position = 0;
    while (position < end) {
        if (isBlank(text[position])) {
            ++position;
            continue;
        }
        // One chord: names joined by '+', up to the next blank.
        unsigned char chord[kKeySequenceLimit];
        int keys = 0;
        while (position < end && !isBlank(text[position])) {
            std::size_t nameEnd = position;
            while (nameEnd < end && text[nameEnd] != '+' && !isBlank(text[nameEnd]))
                ++nameEnd;
            // An empty name, as in "+A", matches nothing and is reported as an unknown key of
            // length 0.
            unsigned char key = keyCodeByName(text + position, nameEnd - position);
            if (!key)
                return result(KeyParseError::UnknownKey, position, nameEnd - position);
            // Each key needs two events, so the releases are counted before anything is stored.
            // With 60 events present a chord may have two keys (60 + 4 = 64), and a third is
            // refused (66). This also keeps chord within its bounds.
            if (*count + 2 * (keys + 1) > kKeySequenceLimit)
                return result(KeyParseError::TooLong, position, nameEnd - position);
            chord[keys++] = key;
            position = nameEnd < end && text[nameEnd] == '+' ? nameEnd + 1 : nameEnd;
        }
        // "Ctrl+Shift+N" becomes 0x11, 0x10, 0x4E down, then 0x4E, 0x10, 0x11 up.
        for (int i = 0; i < keys; ++i)
            events[(*count)++] = KeyEvent{chord[i], true, 0};
        for (int i = keys - 1; i >= 0; --i)
            events[(*count)++] = KeyEvent{chord[i], false, 0};
    }
    return result(*count ? KeyParseError::None : KeyParseError::Empty);
}

KeyParseResult parseMacro(const char* bytes, std::size_t size, KeyEvent* events, int* count)
{
    *count = 0;
    std::size_t position = 0;
    bool headerSeen = false;
    for (int line = 1; position < size; ++line) {
        std::size_t end = position;
        while (end < size && bytes[end] != '\n')
            ++end;
        std::size_t next = end < size ? end + 1 : end;
        if (end > position && bytes[end - 1] == '\r')
            --end;
        const char* text = bytes + position;
        std::size_t length = end - position;
        std::size_t start = position;
        position = next;
        if (length == 0 || text[0] == '#')
            continue;
        if (!headerSeen) {
            if (length != sizeof kMacroHeader - 1 || std::memcmp(text, kMacroHeader, length) != 0)
                return result(KeyParseError::UnknownKey, start, length, line);
            headerSeen = true;
            continue;
        }
        // "down 0xKK MS" or "up 0xKK MS", copied out so that the scan has its terminator.
        char copy[40];
        if (length >= sizeof copy)
            return result(KeyParseError::UnknownKey, start, length, line);
        std::memcpy(copy, text, length);
        copy[length] = '\0';
        char direction[5] = "", code[5] = "";
        unsigned long delay = 0;
        if (std::strchr(copy, '-') || !scanMacroLine(copy, direction, code, &delay))
            return result(KeyParseError::UnknownKey, start, length, line);
        bool down = std::strcmp(direction, "down") == 0;
        unsigned char key = hexCode(code, std::strlen(code));
        if ((!down && std::strcmp(direction, "up") != 0) || !key)
            return result(KeyParseError::UnknownKey, start, length, line);
        if (*count >= kMacroEventLimit)
            return result(KeyParseError::TooLong, start, length, line);
        events[(*count)++] = KeyEvent{key, down, delay < kMacroDelayLimit ? static_cast<unsigned>(delay) : kMacroDelayLimit};
    }
    if (!headerSeen)
        return result(KeyParseError::Empty);
    return result(*count ? KeyParseError::None : KeyParseError::Empty);
}

int formatMacroLine(const KeyEvent& event, char* out)
{
    unsigned delay = event.delayMs < kMacroDelayLimit ? event.delayMs : kMacroDelayLimit;
    // "down 0xKK MS" and CR LF, the digits of MS written from the back.
    const char kHex[] = "0123456789ABCDEF";
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + delay % 10);
        delay /= 10;
    } while (delay);
    int length = 0;
    for (const char* word = event.down ? "down 0x" : "up 0x"; *word; ++word)
        out[length++] = *word;
    out[length++] = kHex[event.key >> 4];
    out[length++] = kHex[event.key & 0xF];
    out[length++] = ' ';
    while (count)
        out[length++] = digits[--count];
    out[length++] = '\r';
    out[length++] = '\n';
    out[length] = '\0';
    return length;
}
