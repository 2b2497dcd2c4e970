// The gesture rules on their own: key-downs, the key's state at each poll and the clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapper/gestures.h"

namespace {

// A script: at each time, the key is down ('d' a new key-down, '-' still down, '.' up).
struct Step {
    unsigned at;
    char key;
};

// Runs the script for button 0 and returns what fired, as "press@T" words.
std::string run(const std::vector<Step>& steps, bool doubleAssigned, bool holdAssigned, unsigned holdMs = 300)
{
    GestureTracker tracker = {};
    std::string fired;
    auto note = [&fired](const GestureFired& f, unsigned at) {
        static const char* const names[] = {"press", "double", "hold"};
        if (f.fired)
            fired += std::string(fired.empty() ? "" : " ") + names[f.gesture] + "@" + std::to_string(at);
    };
    for (const Step& step : steps) {
        if (step.key == 'd')
            note(onButtonDown(tracker, 0, step.at, doubleAssigned, holdAssigned), step.at);
        else if (isTracking(tracker))
            note(onTick(tracker, step.at, step.key == '-', holdMs), step.at);
    }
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
        {"press, nothing else assigned: at the key-up", {{0, 'd'}, {10, '-'}, {20, '.'}}, false, false, "press@20"},
        {"press waits out the double-click time", {{0, 'd'}, {20, '.'}, {300, '.'}, {370, '.'}}, true, false, "press@370"},
        {"second press in time", {{0, 'd'}, {20, '.'}, {200, 'd'}, {210, '-'}, {900, '.'}}, true, true, "double@200"},
        {"second press too late: two presses", {{0, 'd'}, {20, '.'}, {380, '.'}, {400, 'd'}, {420, '.'}, {780, '.'}}, true,
         false, "press@380 press@780"},
        {"held to the delay", {{0, 'd'}, {299, '-'}, {300, '-'}, {310, '-'}, {900, '.'}}, false, true, "hold@300"},
        {"let go just before the delay", {{0, 'd'}, {290, '-'}, {295, '.'}}, false, true, "press@295"},
        {"held, no hold assigned: a press when let go", {{0, 'd'}, {800, '-'}, {900, '.'}}, false, false, "press@900"},
        {"the key repeating while held is one gesture", {{0, 'd'}, {100, 'd'}, {200, 'd'}, {300, '-'}, {400, '.'}},
         false, true, "hold@300"},
        {"after a hold the release starts nothing", {{0, 'd'}, {300, '-'}, {310, '.'}, {700, '.'}}, true, true,
         "hold@300"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fired, run(c.steps, c.doubleAssigned, c.holdAssigned)) << c.name;
}

TEST(GesturesTest, AnotherButtonEndsWhatWasBegunAsAPress)
{
    for (bool waiting : {true, false}) {
        GestureTracker tracker = {};
        onButtonDown(tracker, 0, 0, true, false);
        if (waiting)
            onTick(tracker, 20, false, 300);
        GestureFired ended = onButtonDown(tracker, 3, 100, false, false);
        EXPECT_TRUE(ended.fired) << waiting;
        EXPECT_EQ(0, ended.button) << waiting;
        EXPECT_EQ(kPress, ended.gesture) << waiting;
        GestureFired next = onTick(tracker, 120, false, 300);
        EXPECT_TRUE(next.fired) << waiting;
        EXPECT_EQ(3, next.button) << waiting;
    }
    GestureTracker held = {};
    onButtonDown(held, 0, 0, false, true);
    onTick(held, 300, true, 300);
    EXPECT_FALSE(onButtonDown(held, 3, 400, false, false).fired) << "a fired hold is not fired again";
}

TEST(GesturesTest, HoldDelayFollowsTheSlider)
{
    EXPECT_EQ(300u, holdDelayMs(0));
    EXPECT_EQ(1150u, holdDelayMs(850));
    EXPECT_EQ(2000u, holdDelayMs(1700));
    EXPECT_EQ(300u, holdDelayMs(-5)) << "a value out of range is taken to the nearest end";
    EXPECT_EQ(2000u, holdDelayMs(5000));
}

}  // namespace
