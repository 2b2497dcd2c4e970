// What the companion reads of the shortcut list and the macro files: the lookup of an entry,
// its key sequence and a whole macro file, over any bytes. The first byte chooses the name
// looked up in the rest.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "profiles/key_events.h"
#include "profiles/shortcut_list.h"

namespace {

void checkEvents(const KeyEvent* events, int count, int limit)
{
    FUZZ_CHECK(count >= 0 && count <= limit);
    for (int i = 0; i < count; ++i) {
        FUZZ_CHECK(events[i].key >= 1 && events[i].key <= 0xFE);
        FUZZ_CHECK(events[i].delayMs <= kMacroDelayLimit);
    }
}

// A macro line as the C library's sscanf reads it, which the macro reader follows by hand.
bool scannedLine(const std::string& line, KeyEvent* event)
{
    char direction[5] = "", code[5] = "", rest[2] = "";
    unsigned long delay = 0;
    if (line.find('-') != std::string::npos ||
        std::sscanf(line.c_str(), "%4s %4s %6lu %1s", direction, code, &delay, rest) != 3)
        return false;
    bool down = !std::strcmp(direction, "down");
    unsigned value = 0;
    char end = 0;
    if ((!down && std::strcmp(direction, "up")) || std::strlen(code) != 4 || (code[1] != 'x' && code[1] != 'X') ||
        code[0] != '0' || !std::isxdigit(static_cast<unsigned char>(code[2])) ||
        !std::isxdigit(static_cast<unsigned char>(code[3])) || std::sscanf(code + 2, "%2x%c", &value, &end) != 1 ||
        value < 1 || value > 0xFE)
        return false;
    *event = KeyEvent{static_cast<unsigned char>(value), down, delay < kMacroDelayLimit ? static_cast<unsigned>(delay) : kMacroDelayLimit};
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<char> bytes(data, data + size);
    const char* text = bytes.data();

    // A key sequence: every event is a key, and each chord lets go of what it pressed.
    KeyEvent sequence[kKeySequenceLimit];
    int count = -1;
    KeyParseResult parsed = parseKeySequence(text, bytes.size(), sequence, &count);
    checkEvents(sequence, count, kKeySequenceLimit);
    if (parsed.error == KeyParseError::None) {
        int held = 0;
        for (int i = 0; i < count; ++i)
            held += sequence[i].down ? 1 : -1;
        FUZZ_CHECK(held == 0);
    }
    if (parsed.error == KeyParseError::UnknownKey)
        FUZZ_CHECK(parsed.position + parsed.length <= bytes.size());

    // A macro: what it reads back, written out and read again, is the same.
    std::vector<KeyEvent> macro(kMacroEventLimit);
    parsed = parseMacro(text, bytes.size(), macro.data(), &count);
    checkEvents(macro.data(), count, kMacroEventLimit);
    if (parsed.error == KeyParseError::None) {
        std::string written = std::string(kMacroHeader) + "\r\n";
        for (int i = 0; i < count; ++i) {
            char line[32];
            written.append(line, static_cast<std::size_t>(formatMacroLine(macro[i], line)));
        }
        std::vector<KeyEvent> again(kMacroEventLimit);
        int againCount = -1;
        FUZZ_CHECK(parseMacro(written.data(), written.size(), again.data(), &againCount).error == KeyParseError::None);
        FUZZ_CHECK(againCount == count);
        for (int i = 0; i < count; ++i)
            FUZZ_CHECK(again[i].key == macro[i].key && again[i].down == macro[i].down &&
                       again[i].delayMs == macro[i].delayMs);
    }

    // The input's first line as a macro's one line: read as sscanf reads it.
    std::string line(text, std::find(text, text + size, '\n'));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (!line.empty() && line[0] != '#' && line.size() < 40 && line.find('\0') == std::string::npos) {
        std::string one = std::string(kMacroHeader) + "\r\n" + line + "\r\n";
        KeyEvent expected{}, got{};
        bool scanned = scannedLine(line, &expected);
        parsed = parseMacro(one.data(), one.size(), &got, &count);
        FUZZ_CHECK(scanned == (parsed.error == KeyParseError::None));
        if (scanned)
            FUZZ_CHECK(count == 1 && got.key == expected.key && got.down == expected.down && got.delayMs == expected.delayMs);
    }

    // A shortcut entry: what is found lies inside the list.
    if (size > 1) {
        std::size_t nameLength = data[0] % 8;
        if (nameLength < size - 1) {
            const char* rest = nullptr;
            std::size_t restLength = 0;
            const char* list = text + 1 + nameLength;
            std::size_t listSize = bytes.size() - 1 - nameLength;
            if (findShortcutEntry(list, listSize, text + 1, nameLength, &rest, &restLength))
                FUZZ_CHECK(rest >= list && rest + restLength <= list + listSize);
        }
    }
    return 0;
}
