// The frame's line for each kind of journal line the companion writes.
#include "device/frame/gesture_words.h"

#include <gtest/gtest.h>

namespace {

// Runs gestureWords over a table of journal lines and compares the answer with the exact text
// expected, then sorts two short lists of lines with isGestureLine. Both functions work from the
// line alone, so rows share no state and can stand in any order. A new wording needs only a new
// row, since one loop checks the whole table.
struct WordsCase {
    // Held without its line end: gestureWords compares lines such as PAUSED whole, so a trailing
    // CR would make them unknown.
    const char* journal;
    // UTF-8, matched byte for byte; empty when the line is to stay unsaid.
    const char* said;
};

// In the fourth row the profile runs up to " slot=", not to the next space, so "Notes (first of 2
// matching)" stays whole; "sent key " is dropped and "S2 <Scroll down>" gives the text inside the
// brackets. A "passed on: " result puts its reason where the profile would stand.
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
    {"GESTURE button=down gesture=press profile=default slot=\"\" result=passed on: quillWend in front",
     "Down \xC2\xB7 press \xC2\xB7 quillWend in front \xE2\x86\x92 passed on"},
    {"GESTURE button=5 gesture=press profile=Tasks slot=\"A7\" result=not on this device: a backlight",
     "Button 5 \xC2\xB7 press \xC2\xB7 Tasks profile \xE2\x86\x92 not on this device: a backlight"},
    {"GESTURE button=5 gesture=press profile=Tasks slot=\"M1\" result=opened the Start menu",
     "Button 5 \xC2\xB7 press \xC2\xB7 Tasks profile \xE2\x86\x92 opened the Start menu"},
    {"PAUSED", "paused"},
    {"RESUMED", "resumed"},
    {"start pid=42 paused", "companion started, paused"},
    {"CONFIG_RELOAD lang=0 delay=500", ""},
    // A recording: armed, started, stopped; or armed and given up; and R1's signal.
    {"RECORD_ARMED lang=0 delay=500", "recording armed: button 4 starts it"},
    {"SIGNAL start", "recording started: button 4 stops it"},
    {"SIGNAL stop", "recording stopped"},
    {"RECORD_ENDED lang=0 delay=500", ""},
    {"RECORD_ENDED unstarted lang=0 delay=500", "recording disarmed: button 4 is yours again"},
    {"SIGNAL lost: quillWend is not running", "recording signal lost: quillWend is not running"},
    {"GESTURE button=1 gesture=press profile=default slot=\"R1\" result=recording signal: start",
     "Button 1 \xC2\xB7 press \xC2\xB7 default profile \xE2\x86\x92 recording started"},
    {"GESTURE button=1 gesture=press profile=default slot=\"R1\" result=recording signal: stop",
     "Button 1 \xC2\xB7 press \xC2\xB7 default profile \xE2\x86\x92 recording stopped"},
};

TEST(GestureWordsTest, JournalLinesInTheUsersWords)
{
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each failing row with its
    // journal line.
    for (const WordsCase& c : kCases)
        EXPECT_EQ(c.said, gestureWords(c.journal)) << "journal line: " << c.journal;
}

// Only a user's gestures are numbered on the frame; the companion's own lines are not.
TEST(GestureWordsTest, GesturesAreToldFromTheCompanionsState)
{
    // Only the start of a line decides, so a SIGNAL line counts although it names no button.
    for (const char* line : {"GESTURE button=up gesture=press profile=default slot=\"\" result=passed on: nothing assigned",
                             "SIGNAL start", "SIGNAL stop"})
        EXPECT_TRUE(isGestureLine(line)) << line;
    // Having words is not enough to count: PAUSED and RECORD_ARMED are both said on the frame, yet
    // neither is a gesture.
    for (const char* line : {"PAUSED", "RESUMED", "start pid=42", "CONFIG_RELOAD lang=0 delay=500",
                             "RECORD_ARMED lang=0", "RECORD_ENDED unstarted lang=0"})
        EXPECT_FALSE(isGestureLine(line)) << line;
}

}  // namespace
