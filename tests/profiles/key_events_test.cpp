// The shortcut list's key sequences and the macro files, as the companion reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profiles/key_events.h"
#include "profiles/shortcut_list.h"

namespace {

// "+41 -41" style: + down, - up, the code in hex, and /MS for a wait.
std::string shown(const KeyEvent* events, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        char word[16];
        std::snprintf(word, sizeof word, "%s%c%02X", i ? " " : "", events[i].down ? '+' : '-', events[i].key);
        out += word;
        if (events[i].delayMs)
            out += "/" + std::to_string(events[i].delayMs);
    }
    return out;
}

TEST(KeyEventsTest, KeySequencesPressChordsInOrderAndLetGoInReverse)
{
    // F1 is code 0x70, so F24 is 0x70 + 23 = 0x87, and F0 and F25 lie just outside the range. A
    // line end stops the sequence, and "Ctrl++N" fails on the empty name between the two signs.
    // The last text is an A, 19 blanks, 19 times B and an A: the first key is good, and the 20
    // characters from position 20 are the name at fault.
    const struct {
        std::string text;
        KeyParseError error;
        std::string events;  // or the name at fault
    } cases[] = {
        {"Ctrl+Shift+N", KeyParseError::None, "+11 +10 +4E -4E -10 -11"},
        {"ctrl+c  ctrl+v\r\nignored", KeyParseError::None, "+11 +43 -43 -11 +11 +56 -56 -11"},
        {"Alt+F4", KeyParseError::None, "+12 +73 -73 -12"},
        {"F24 0x5B PgDn Esc", KeyParseError::None, "+87 -87 +5B -5B +22 -22 +1B -1B"},
        {"Ctrl+Hyper", KeyParseError::UnknownKey, "Hyper"},
        {"F0", KeyParseError::UnknownKey, "F0"},
        {"F25", KeyParseError::UnknownKey, "F25"},
        {"0xFF", KeyParseError::UnknownKey, "0xFF"},
        {"Ctrl++N", KeyParseError::UnknownKey, ""},
        {"  ", KeyParseError::Empty, ""},
        {std::string(40, 'A').replace(1, 38, std::string(19, ' ') + std::string(19, 'B')), KeyParseError::UnknownKey,
         std::string(19, 'B') + "A"},
    };
    for (const auto& c : cases) {
        KeyEvent events[kKeySequenceLimit];
        // The count starts at -1 so that a parser which never sets it is noticed: shown would then
        // give an empty text instead of the expected events.
        int count = -1;
        KeyParseResult result = parseKeySequence(c.text.data(), c.text.size(), events, &count);
        EXPECT_EQ(static_cast<int>(c.error), static_cast<int>(result.error)) << c.text;
        if (c.error == KeyParseError::None) {
            EXPECT_EQ(c.events, shown(events, count)) << c.text;
        } else if (c.error == KeyParseError::UnknownKey) {
            // The parser reports a position and a length within the given text, so the name at
            // fault is cut from the input itself.
            EXPECT_EQ(c.events, c.text.substr(result.position, result.length)) << c.text;
        }
    }
    // Forty keys make 80 events, a press and a release each, which is more than the array holds.
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += "A ";
    KeyEvent events[kKeySequenceLimit];
    int count = 0;
    EXPECT_EQ(static_cast<int>(KeyParseError::TooLong),
              static_cast<int>(parseKeySequence(many.data(), many.size(), events, &count).error))
        << "never more events than there is room for";
}

TEST(KeyEventsTest, MacroFilesAreReadLineByLine)
{
    const struct {
        std::string bytes;
        KeyParseError error;
        std::string events;
        int line;
    } cases[] = {
        {"quillWend macro\r\ndown 0x41 0\r\nup 0x41 85\r\n", KeyParseError::None, "+41 -41/85", 0},
        {"# made by hand\nquillWend macro\n\ndown 0x10 5\nup 0x10 99999\n", KeyParseError::None, "+10/5 -10/10000", 0},
        {"quillWend macro\r\n", KeyParseError::Empty, "", 0},
        {"", KeyParseError::Empty, "", 0},
        {"recorded by someone else\r\n", KeyParseError::UnknownKey, "", 1},
        {"quillWend macro\r\ndown 0x41 0\r\nup 0x41 -5\r\n", KeyParseError::UnknownKey, "", 3},
        {"quillWend macro\r\ndown 0x41 0 extra\r\n", KeyParseError::UnknownKey, "", 2},
        {"quillWend macro\r\ndown 0x00 0\r\n", KeyParseError::UnknownKey, "", 2},
        {"quillWend macro\r\n" + std::string(100, 'x') + "\r\n", KeyParseError::UnknownKey, "", 2},
        {std::string("quillWend macro\r\ndown 0x41\0 0\r\n", 30), KeyParseError::UnknownKey, "", 2},
        // Each field is read as sscanf's "%4s %4s %6lu" reads it, as macro files always were:
        // a word ends at its width, the delay may have a '+' and is at most six characters.
        {"quillWend macro\r\n\tdown\v0x41  +7 \r\n", KeyParseError::None, "+41/7", 0},
        {"quillWend macro\r\ndown0x41 7\r\n", KeyParseError::None, "+41/7", 0},
        {"quillWend macro\r\nup 0x4112\r\n", KeyParseError::None, "-41/12", 0},
        {"quillWend macro\r\nup 0x41 123456\r\n", KeyParseError::None, "-41/10000", 0},
        {"quillWend macro\r\nup 0x41 1234567\r\n", KeyParseError::UnknownKey, "", 2},
        {"quillWend macro\r\nup 0x41 +\r\n", KeyParseError::UnknownKey, "", 2},
        {"quillWend macro\r\nup 0x41 ++5\r\n", KeyParseError::UnknownKey, "", 2},
        {"quillWend macro\r\nup 0x41\r\n", KeyParseError::UnknownKey, "", 2},
        {"quillWend macro\r\nupp 0x41 5\r\n", KeyParseError::UnknownKey, "", 2},
    };
    std::vector<KeyEvent> events(kMacroEventLimit);
    for (const auto& c : cases) {
        int count = -1;
        KeyParseResult result = parseMacro(c.bytes.data(), c.bytes.size(), events.data(), &count);
        EXPECT_EQ(static_cast<int>(c.error), static_cast<int>(result.error)) << c.bytes;
        EXPECT_EQ(c.line, result.line) << c.bytes;
        if (c.error == KeyParseError::None) {
            EXPECT_EQ(c.events, shown(events.data(), count)) << c.bytes;
        }
    }
    std::string full = std::string(kMacroHeader) + "\r\n";
    for (int i = 0; i <= kMacroEventLimit; ++i) {
        char line[32];
        full.append(line, static_cast<std::size_t>(formatMacroLine(KeyEvent{0x41, i % 2 == 0, 1}, line)));
    }
    int count = 0;
    KeyParseResult result = parseMacro(full.data(), full.size(), events.data(), &count);
    EXPECT_EQ(static_cast<int>(KeyParseError::TooLong), static_cast<int>(result.error));
    EXPECT_EQ(kMacroEventLimit, count) << "the events that fit, and not one more";
}

TEST(KeyEventsTest, AShortcutEntryIsFoundByItsExactName)
{
    // "New" and "new" differ only in case and must stay two entries, the last entry has no line
    // end, and "Ne" is only the beginning of a name. The literals are split after \xA7 because the
    // C of Ctrl and the F of F5 would be read as part of the hex escape.
    const std::string list = "New\xA7" "Ctrl+N\r\nnew\xA7" "Shift+N\r\nLast\xA7" "F5";
    const struct {
        std::string name;
        bool found;
        std::string rest;
    } cases[] = {{"New", true, "Ctrl+N"}, {"new", true, "Shift+N"}, {"Last", true, "F5"}, {"Ne", false, ""}};
    for (const auto& c : cases) {
        const char* rest = nullptr;
        std::size_t length = 0;
        EXPECT_EQ(c.found, findShortcutEntry(list.data(), list.size(), c.name.data(), c.name.size(), &rest, &length))
            << c.name;
        // For a name that is not found only the result is checked, since rest and length have no
        // meaning then.
        if (c.found) {
            EXPECT_EQ(c.rest, std::string(rest, length)) << c.name;
        }
    }
}

}  // namespace
