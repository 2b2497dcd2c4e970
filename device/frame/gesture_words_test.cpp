// The frame's line for each kind of journal line the companion writes.
#include "device/frame/gesture_words.h"

#include <gtest/gtest.h>

namespace {

// Checks the journal-to-words translation from a table, each raw line paired with the sentence
// expected for it, and then separately which lines count as a user's gesture.
struct WordsCase {
    const char* journal;
    const char* said;
};

// A result beginning "passed on: " drops the profile and moves its reason before the arrow, so the
// second row ends "nothing assigned → passed on". An empty expectation, as for CONFIG_RELOAD,
// means the line stays unsaid.
const WordsCase kCases[] = {
    {"GESTURE button=1 gesture=press profile=Notes slot=\"Calculator\" result=started program \"Calculator\"",
     "Button 1 \xC2\xB7 press \xC2\xB7 Notes profile \xE2\x86\x92 started Calculator"},
    {"GESTURE button=2 gesture=hold profile=Notes slot=\"\" result=passed on: nothing assigned",
     "Button 2 \xC2\xB7 hold \xC2\xB7 nothing assigned \xE2\x86\x92 passed on"},
    {"GESTURE button=2 gesture=hold profile=default slot=\"A7\" result=performed A7 <Backlight>",
     "Button 2 \xC2\xB7 hold \xC2\xB7 default profile \xE2\x86\x92 Backlight"},
    {"GESTURE button=up gesture=double-click profile=Notes (first of 2 matching) slot=\"S2\" result=sent key S2 <Scroll down>",
     "Up \xC2\xB7 double-click \xC2\xB7 Notes (first of 2 matching) profile \xE2\x86\x92 Scroll down"},
    {"GESTURE button=centre gesture=press profile=default slot=\"MTNew\" result=not done: no shortcut \"New\" in the list",
     "Centre \xC2\xB7 press \xC2\xB7 default profile \xE2\x86\x92 not done: no shortcut New in the list"},
    {"GESTURE button=left gesture=press profile=default slot=\"\" result=passed on: navigation left alone",
     "Left \xC2\xB7 press \xC2\xB7 navigation left alone \xE2\x86\x92 passed on"},
    {"PAUSED", "paused"},
    {"RESUMED", "resumed"},
    {"start pid=42 paused", "companion started, paused"},
    {"CONFIG_RELOAD lang=0 delay=500", ""},
};

TEST(GestureWordsTest, JournalLinesInTheUsersWords)
{
    // gestureWords returns a std::string, so the comparison is by content, and EXPECT_EQ lets the
    // remaining rows run after a mismatch.
    for (const WordsCase& c : kCases)
        EXPECT_EQ(c.said, gestureWords(c.journal)) << "journal line: " << c.journal;
}

// Only a user's gestures are numbered on the frame; the companion's own lines are not.
TEST(GestureWordsTest, GesturesAreToldFromTheCompanionsState)
{
    for (const char* line : {"GESTURE button=up gesture=press profile=default slot=\"\" result=passed on: nothing assigned",
                             "SIGNAL"})
        EXPECT_TRUE(isGestureLine(line)) << line;
    // "start pid=42" has words of its own in gestureWords yet must be false here: having words and
    // being a gesture are separate questions.
    for (const char* line : {"PAUSED", "RESUMED", "start pid=42", "CONFIG_RELOAD lang=0 delay=500"})
        EXPECT_FALSE(isGestureLine(line)) << line;
}

}  // namespace
