// The gesture rules on their own: key-downs, key-ups and the waits running out, on a clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapper/gestures.h"

namespace {

// A script of button 0's key events: 'd' a new press, 'u' a release. Before each event the
// wait the tracker asked for runs out if its time has come, as the one-shot timer does; in
// capitals the event is taken in before that wait (the companion was busy meanwhile).
struct Step {
    // Milliseconds on the script's own clock. run() takes the steps as they stand and does not
    // sort them, so a script lists them in rising order.
    unsigned at;
    char event;
};

// Returns the fired gestures as "name@time" joined by spaces, so that one string comparison checks
// their kind, order and time.
std::string run(const std::vector<Step>& steps, bool doubleAssigned, bool holdAssigned, unsigned holdMs = 300)
{
    GestureTracker tracker = {};
    std::string fired;
    // The names are looked up by the gesture's value, so their order has to follow that of the
    // enumeration. A result that did not fire leaves no trace in the string.
    auto note = [&fired](const GestureFired& f, unsigned at) {
        static const char* const names[] = {"press", "double", "hold"};
        if (f.fired)
            fired += std::string(fired.empty() ? "" : " ") + names[f.gesture] + "@" + std::to_string(at);
    };
    // Asks again after each wait, since running one out changes what the tracker waits for. A wait
    // due exactly at the event's time goes first, and it is noted at its own end: a release at 20
    // gives press@370 even when the next event comes at 400.
    auto waitsUpTo = [&](unsigned at) {
        unsigned until = 0;
        while (gestureWait(tracker, &until) && until <= at)
            note(onWaitOver(tracker), until);
    };
    for (const Step& step : steps) {
        if (step.event == 'd' || step.event == 'u')
            waitsUpTo(step.at);
        if (step.event == 'd' || step.event == 'D') {
            // Asked before onButtonDown, which would take the key-down as a new press. With 'D' at
            // 400 the time ended at 370, so the answer is no: onButtonDown hands back the first
            // press at 400 and begins another.
            if (isSecondPress(tracker, 0, step.at))
                note(onSecondPress(tracker), step.at);
            else
                note(onButtonDown(tracker, 0, step.at, doubleAssigned, holdAssigned, holdMs), step.at);
        } else {
            note(onButtonUp(tracker, step.at), step.at);
        }
    }
    // Far past the last event of each script, so that a wait still open is seen to fire, such as
    // press@770 after a release at 420.
    waitsUpTo(100000);
    return fired;
}

TEST(GesturesTest, PressDoubleClickAndHoldAreToldApart)
{
    const struct {
        const char* name;
        std::vector<Step> steps;
        bool doubleAssigned, holdAssigned;
        std::string fired;
    } cases[] = {
        {"press, nothing else assigned: at the key-up", {{0, 'd'}, {20, 'u'}}, false, false, "press@20"},
        {"press waits out the double-click time", {{0, 'd'}, {20, 'u'}}, true, false, "press@370"},
        {"second press in time", {{0, 'd'}, {20, 'u'}, {200, 'd'}, {900, 'u'}}, true, true, "double@200"},
        {"second press too late: two presses", {{0, 'd'}, {20, 'u'}, {400, 'd'}, {420, 'u'}}, true, false,
         "press@370 press@770"},
        {"held to the delay", {{0, 'd'}, {900, 'u'}}, false, true, "hold@300"},
        {"let go just before the delay", {{0, 'd'}, {295, 'u'}}, false, true, "press@295"},
        {"held, no hold assigned: a press when let go", {{0, 'd'}, {900, 'u'}}, false, false, "press@900"},
        {"after a hold the release starts nothing", {{0, 'd'}, {310, 'u'}}, true, true, "hold@300"},
        {"a press right after a double-click is its own", {{0, 'd'}, {5, 'u'}, {10, 'd'}, {15, 'u'}, {20, 'd'}, {25, 'u'}},
         true, false, "double@10 press@375"},
        {"released after the delay, taken in first: still a hold", {{0, 'd'}, {350, 'U'}}, true, true, "hold@350"},
        {"second press after the time, taken in first: two presses", {{0, 'd'}, {20, 'u'}, {400, 'D'}, {420, 'u'}},
         true, false, "press@400 press@770"},
        {"a longer hold delay", {{0, 'd'}, {1999, 'u'}, {2100, 'd'}, {4200, 'u'}}, false, true, "press@1999 hold@4100"},
    };
    for (const auto& c : cases) {
        // The delay is picked by the case's name, so the two texts have to stay equal. With 2000 a
        // release at 1999 is still a press, and a key-down at 2100 becomes a hold at 4100.
        unsigned holdMs = std::string(c.name) == "a longer hold delay" ? 2000 : 300;
        EXPECT_EQ(c.fired, run(c.steps, c.doubleAssigned, c.holdAssigned, holdMs)) << c.name;
    }
}

TEST(GesturesTest, WaitsOnlyWhileATimeCanDecide)
{
    GestureTracker tracker = {};
    unsigned until = 0;
    EXPECT_FALSE(gestureWait(tracker, &until)) << "idle";
    onButtonDown(tracker, 0, 1000, false, false, 300);
    EXPECT_FALSE(gestureWait(tracker, &until)) << "held, only a press assigned: the key-up decides";
    onButtonDown(tracker, 0, 1000, true, true, 300);
    ASSERT_TRUE(gestureWait(tracker, &until));
    EXPECT_EQ(1300u, until) << "the hold delay";
    // Let go before 1300, so the hold is out of the question and the wait becomes the
    // double-click's, counted from the key-up and not from the key-down.
    onButtonUp(tracker, 1100);
    ASSERT_TRUE(gestureWait(tracker, &until));
    EXPECT_EQ(1100u + kDoubleClickMs, until) << "the double-click time";
    onSecondPress(tracker);
    EXPECT_FALSE(gestureWait(tracker, &until)) << "fired, waiting for the key-up only";
}

TEST(GesturesTest, AnotherButtonEndsWhatWasBegunAsAPress)
{
    // Both states an unfinished press can be in: let go and waiting for a second press, or still
    // held down.
    for (bool waiting : {true, false}) {
        GestureTracker tracker = {};
        onButtonDown(tracker, 0, 0, true, false, 300);
        if (waiting)
            onButtonUp(tracker, 20);
        // One call does two things: it returns the press of button 0 that it ends, and it begins
        // tracking button 3.
        GestureFired ended = onButtonDown(tracker, 3, 100, false, false, 300);
        EXPECT_TRUE(ended.fired) << waiting;
        EXPECT_EQ(0, ended.button) << waiting;
        EXPECT_EQ(kPress, ended.gesture) << waiting;
        GestureFired next = onButtonUp(tracker, 120);
        EXPECT_TRUE(next.fired) << waiting;
        EXPECT_EQ(3, next.button) << waiting;
    }
    GestureTracker held = {};
    onButtonDown(held, 0, 0, false, true, 300);
    // onWaitOver takes no time and trusts its caller that the wait has run out.
    EXPECT_TRUE(onWaitOver(held).fired);
    EXPECT_FALSE(onButtonDown(held, 3, 400, false, false, 300).fired) << "a fired hold is not fired again";
    GestureTracker passed = {};
    onButtonDown(passed, 0, 0, true, false, 300);
    EXPECT_TRUE(endGesture(passed).fired) << "a key passed on ends it too";
    EXPECT_FALSE(isTracking(passed));
}

TEST(GesturesTest, HoldDelayFollowsTheSlider)
{
    // The delay is 300 ms plus the slider's value: 850 gives 1150, and 1700 gives the longest,
    // 2000.
    EXPECT_EQ(300u, holdDelayMs(0));
    EXPECT_EQ(1150u, holdDelayMs(850));
    EXPECT_EQ(2000u, holdDelayMs(1700));
    EXPECT_EQ(300u, holdDelayMs(-300)) << "a value out of range is taken to the nearest end";
    EXPECT_EQ(2000u, holdDelayMs(9700));
}

}  // namespace
