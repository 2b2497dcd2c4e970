// What the companion's keys leave behind at the front window: only the modifiers an action
// names, and nothing down once an action ends or is cut short, however it is cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/companion.h"
#include "base/settings.h"
#include "tests/mapper/companion_support.h"
#include "tests/support/device.h"
#include "tests/support/device_keys.h"

using namespace companion_support;

namespace {

// Plays button gestures to a running companion and compares the key events that reach the front
// window with an exact sequence. A test writes its profile and any macro or shortcut files first,
// then starts the companion, and only then opens the KeyTarget that collects events. After a
// gesture it waits for the log line or the expected number of events, then for a marker key, so
// that surplus events are in before the comparison. Where a key might stay held, the system's own
// key state is asked too.
constexpr WORD kButton1 = 0xC1;
constexpr WORD kButton2 = 0xC2;
constexpr WORD kButton3 = 0xC3;
// Sent by the test after a gesture: once the window has it, every key event before it is in.
constexpr WORD kMarker = VK_F13;

class CompanionKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device::reset();
        resolveFolders();
    }
    void TearDown() override { device::reset(); }
};

bool isDown(UINT key)
{
    // The high bit means down at this moment; the low bit, which can be left from an earlier
    // press, is masked off. This asks the system and not the window, so it also finds a key whose
    // key-up was never sent.
    return (GetAsyncKeyState(static_cast<int>(key)) & 0x8000) != 0;
}

// The window's key events, "down 41" or "up 41", leaving out the Win key, the buttons' own
// keys and the marker.
std::vector<std::string> keyEvents(device::KeyTarget& target)
{
    std::vector<std::string> events;
    for (const device::KeySeen& key : target.seen()) {
        if (key.key == VK_LWIN || (key.key >= kButton1 && key.key <= 0xC5) || key.key == kMarker)
            continue;
        char text[16];
        // Whatever is not WM_KEYDOWN is written as "up", so the Alt+X case, which expects "down
        // 12", relies on KeyTarget reporting Alt's key-downs as WM_KEYDOWN too.
        std::snprintf(text, sizeof text, "%s %02X", key.message == WM_KEYDOWN ? "down" : "up", key.key);
        events.push_back(text);
    }
    return events;
}

// Counts over the unfiltered events, so it can be asked about Win and the buttons' own keys, which
// keyEvents drops.
std::size_t count(device::KeyTarget& target, UINT message, UINT key)
{
    std::size_t n = 0;
    for (const device::KeySeen& seen : target.seen())
        n += seen.message == message && seen.key == key;
    return n;
}

TEST_F(CompanionKeysTest, AnActionsKeysComeWithOnlyTheModifiersItNames)
{
    // The literals are split after \xA7 because a hex escape takes in every hex digit that
    // follows: the C of Ctrl or the A of Alt would otherwise become part of the character.
    writeProfileFolderFile(L"qwShortcuts.txt", "New\xA7" "Ctrl+Shift+N\r\nTwice\xA7" "Ctrl+Ctrl+C\r\nSwitch\xA7" "Alt+X\r\n");
    // A slot is three times the button's index plus 0 for a press, 1 for a double-click or 2 for a
    // hold: 5 is button 2's hold, 9 button 4's press. Button 4 has no hold assigned, so holding it
    // for 600 ms below still has to give its press action, Alt+X.
    writeProfile(L"default",
                 profile(0, {{0, "S1"}, {1, "S2"}, {5, "MTNew"}, {6, "MTTwice"}, {9, "MTSwitch"}, {12, "MCShift.mac"}}));
    writeProfileFolderFile(L"Shift.mac", "quillWend macro\r\ndown 0x10 0\r\ndown 0x44 5\r\nup 0x44 5\r\nup 0x10 5\r\n");
    ASSERT_TRUE(runCompanion());
    device::KeyTarget target;
    const struct {
        const char* name;
        void (*gesture)();
        std::vector<std::string> events;
        // Gesture lines this case adds to the log; two where a press of button 1 falls inside
        // button 2's hold.
        std::size_t lines;
    } cases[] = {
        {"press: fired at the key-up, Win still down", [] { device::pressDeviceKey(kButton1); }, {"down 26", "up 26"}, 1},
        {"double-click: fired at the second key-down", [] { device::doublePressDeviceKey(kButton1, 50); },
         {"down 28", "up 28"}, 1},
        {"hold: fired while Win and the button are held", [] { device::holdDeviceKey(kButton2, 600); },
         {"down 11", "down 10", "down 4E", "up 4E", "up 10", "up 11"}, 1},
        {"a modifier named twice goes down once", [] { device::pressDeviceKey(kButton3); },
         {"down 11", "down 43", "up 43", "up 11"}, 1},
        {"Alt named", [] { device::holdDeviceKey(0xC4, 600); }, {"down 12", "down 58", "up 58", "up 12"}, 1},
        {"a macro holding Shift", [] { device::pressDeviceKey(0xC5); }, {"down 10", "down 44", "up 44", "up 10"}, 1},
        {"another button pressed while a hold keeps Win let go of",
         [] {
             device::sendDeviceKey(VK_LWIN, true);
             device::sendDeviceKey(kButton2, true);
             // The six cases before this one left six lines, so the seventh is this hold. Waiting
             // for it makes sure the hold has fired before button 1 is pressed. Adding or moving a
             // case changes this number and the 9 below.
             device::waitUntil([] { return gestures().size() == 7; }, 2000);
             device::pressDeviceKey(kButton1, false);
             device::sendDeviceKey(kButton2, false);
             device::sendDeviceKey(VK_LWIN, false);
         },
         {"down 11", "down 10", "down 4E", "up 4E", "up 10", "up 11", "down 26", "up 26"}, 2},
        {"press: Win still held after the button's key-up is let go of by the companion",
         [] {
             device::sendDeviceKey(VK_LWIN, true);
             device::pressDeviceKey(kButton1, false);
             // Win may go up only after the press is logged, otherwise the case would not show an
             // action performed with Win still held.
             device::waitUntil([] { return gestures().size() == 9; }, 2000);
             device::sendDeviceKey(VK_LWIN, false);
         },
         {"down 26", "up 26"}, 1},
    };
    std::size_t lineCount = 0;
    for (const auto& c : cases) {
        target.clear();
        c.gesture();
        // The log runs on through the cases while the window's events are cleared for each, so the
        // lines are compared as a running total.
        lineCount += c.lines;
        ASSERT_EQ(lineCount, waitForGestures(lineCount).size()) << c.name;
        // Waits for at least the expected events; the marker then brings in any that came too
        // many, and the exact comparison finds them.
        ASSERT_TRUE(device::waitUntil([&] { return keyEvents(target).size() >= c.events.size(); }, 5000)) << c.name;
        ASSERT_TRUE(target.waitForKeysBefore(kMarker)) << c.name;
        EXPECT_EQ(c.events, keyEvents(target)) << c.name << ": " << waitForGestures(lineCount).back();
        for (const device::KeySeen& key : target.seen()) {
            if (key.key == VK_LWIN || (key.key >= kButton1 && key.key <= 0xC5) || key.key == kMarker)
                continue;
            EXPECT_FALSE(key.winDown) << c.name << ": key " << key.key << " came with Win down";
            // The first event tells whether the case's action holds a modifier. With "down 26"
            // first, Ctrl, Shift and Alt must all be up at each key; with "down 11" first, the
            // check is left out for the whole case.
            bool named = c.events[0] == "down 11" || c.events[0] == "down 12" || c.events[0] == "down 10";
            if (!named) {
                EXPECT_FALSE(key.controlDown || key.shiftDown || key.altDown) << c.name << ": key " << key.key;
            }
        }
        // Without this, the equality below would also hold for a window that saw no Win key at
        // all, 0 against 0.
        EXPECT_NE(0u, count(target, WM_KEYDOWN, VK_LWIN)) << c.name;
        EXPECT_EQ(count(target, WM_KEYDOWN, VK_LWIN), count(target, WM_KEYUP, VK_LWIN))
            << c.name << ": one Win key-up for each key-down, the button's own kept back once Win was let go of";
        for (UINT key : {VK_LWIN, VK_SHIFT, VK_CONTROL, VK_MENU})
            EXPECT_FALSE(isDown(key)) << c.name << ": key " << key << " left down";
    }
}

// Win goes up as soon as the companion takes a press it will perform, so that the action's
// key goes out alone at the key-up; a button whose press passes its key on keeps Win down,
// and the key reaches the application as it came.
TEST_F(CompanionKeysTest, AButtonsWinGoesUpAtItsKeyDownOnlyWhenItsPressWillBePerformed)
{
    writeProfile(L"default", profile(0, {{0, "S1"}, {5, "S5"}}));
    ASSERT_TRUE(runCompanion());
    device::KeyTarget target;
    device::sendDeviceKey(VK_LWIN, true);
    device::sendDeviceKey(kButton1, true);
    // The button is still down here, so this key-up can only be the companion's: the test sends
    // its own Win key-up further down.
    EXPECT_TRUE(device::waitUntil([&] { return count(target, WM_KEYUP, VK_LWIN) == 1; }, 5000))
        << "Win let go of while button 1 is held";
    EXPECT_TRUE(keyEvents(target).empty()) << "no action before the key-up";
    device::sendDeviceKey(kButton1, false);
    device::sendDeviceKey(VK_LWIN, false);
    EXPECT_EQ("button=1 gesture=press profile=default slot=\"S1\" result=sent key S1 <Scroll up>",
              waitForGestures(1).back());
    ASSERT_TRUE(target.waitForKeysBefore(kMarker));
    EXPECT_EQ((std::vector<std::string>{"down 26", "up 26"}), keyEvents(target));
    // Still one after the test's own Win key-up: the window got the companion's and not a second.
    EXPECT_EQ(1u, count(target, WM_KEYUP, VK_LWIN)) << "the device's own Win key-up kept back";

    // Button 2 has only a hold: its press passes the key on, with Win still down.
    target.clear();
    device::sendDeviceKey(VK_LWIN, true);
    device::sendDeviceKey(kButton2, true);
    // The marker arrives while button 2 is held, so a Win key-up sent at the key-down would
    // already be counted below.
    ASSERT_TRUE(target.waitForKeysBefore(kMarker));
    EXPECT_EQ(0u, count(target, WM_KEYUP, VK_LWIN)) << "Win still down while button 2 is held";
    device::sendDeviceKey(kButton2, false);
    device::sendDeviceKey(VK_LWIN, false);
    EXPECT_EQ("button=2 gesture=press profile=default slot=\"\" result=passed on: nothing assigned",
              waitForGestures(2).back());
    ASSERT_TRUE(target.waitForKeysBefore(kMarker));
    // Counted because the check inside the loop would pass unnoticed if the key never arrived.
    std::size_t passed = 0;
    for (const device::KeySeen& key : target.seen()) {
        if (key.key == kButton2 && key.message == WM_KEYDOWN) {
            ++passed;
            EXPECT_TRUE(key.winDown) << "button 2's key passed on as it came";
        }
    }
    EXPECT_EQ(1u, passed);
    EXPECT_EQ(count(target, WM_KEYDOWN, VK_LWIN), count(target, WM_KEYUP, VK_LWIN));
    EXPECT_FALSE(isDown(VK_LWIN));
}

// The macro holds Shift and A down for eight seconds; each interruption comes meanwhile.
TEST_F(CompanionKeysTest, WhateverCutsAMacroShortLetsGoOfItsKeysFirst)
{
    const struct {
        const char* name;
        bool ends;  // the companion ends
        std::vector<std::string> after;  // what the window sees after the macro's keys went up
        std::function<bool()> interrupt;
    } cases[] = {
        {"another gesture", false, {"down 26", "up 26"}, [] { device::pressDeviceKey(kButton2); return true; }},
        {"reload", false, {}, [] { return reloadCompanion(); }},
        {"CONFIG_CLOSED", false, {}, [] {
             // The notification's arrival is read from the journal, so the macro's keys are not
             // judged before the companion has taken the message.
             notifyCompanion(MSG_CONFIG_CLOSED);
             return device::waitUntil([] { return device::journalCount(L"quillWarp", "CONFIG_CLOSED") == 1; }, 5000);
         }},
        {"/pause", false, {}, [&] { return runCompanionCommand(L"/pause") == 0; }},
        {"recording armed", false, {}, [] {
             notifyCompanion(MSG_RECORD_ARMED);
             return device::waitUntil([] { return device::journalCount(L"quillWarp", "RECORD_ARMED") == 1; }, 5000);
         }},
        {"/quit", true, {}, [&] { return runCompanionCommand(L"/quit") == 0; }},
        {"WM_CLOSE", true, {}, [] { return PostMessageW(findCompanion(), WM_CLOSE, 0, 0) != FALSE; }},
        {"WM_ENDSESSION", true, {}, [] {
             // A result other than zero means the window handled the message within five seconds;
             // the answer itself is not looked at.
             DWORD_PTR answer = 0;
             return SendMessageTimeoutW(findCompanion(), WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 5000, &answer) != 0;
         }},
    };
    for (const auto& c : cases) {
        // The handheld has no session to end: its own build takes no WM_ENDSESSION.
        if (std::string(c.name) == "WM_ENDSESSION" && device::runsHandheldBuild())
            continue;
        // Some cases end the companion, so each one starts over with its own files and a new
        // companion.
        device::reset();
        writeProfileFolderFile(L"Held.mac", "quillWend macro\r\ndown 0x10 0\r\ndown 0x41 10\r\nup 0x41 8000\r\nup 0x10 0\r\n");
        // Slot 0 is button 1's press, which plays the macro; slot 3 is button 2's press, whose S1
        // gives the "down 26", "up 26" expected after another gesture.
        writeProfile(L"default", profile(0, {{0, "MCHeld.mac"}, {3, "S1"}}));
        ASSERT_TRUE(runCompanion()) << c.name;
        device::KeyTarget target;
        device::pressDeviceKey(kButton1);
        // Two events mean Shift and A are both down and the macro is in its eight-second wait, the
        // moment to interrupt it.
        ASSERT_TRUE(device::waitUntil([&] { return keyEvents(target).size() == 2; }, 5000)) << c.name;
        ASSERT_TRUE(c.interrupt()) << c.name;
        std::vector<std::string> expected = {"down 10", "down 41", "up 41", "up 10"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        // Five seconds is less than the macro's own eight, so after a prompt interruption the
        // key-ups seen here do not come from the macro running its course.
        device::waitUntil([&] { return keyEvents(target).size() >= expected.size(); }, 5000);
        ASSERT_TRUE(target.waitForKeysBefore(kMarker)) << c.name;
        EXPECT_EQ(expected, keyEvents(target)) << c.name << ": let go of, the last one down first";
        EXPECT_FALSE(isDown(VK_SHIFT) || isDown('A')) << c.name;
        if (c.ends) {
            EXPECT_TRUE(device::waitUntil([] { return device::companionProcessId() == 0; }, 5000)) << c.name;
            EXPECT_EQ("end", device::journal(L"quillWarp").back()) << c.name;
        }
    }
    device::reset();
    // With a companion running the same command returned 0 above; 2 tells that there was none to
    // end.
    EXPECT_EQ(2u, runCompanionCommand(L"/quit")) << "no companion running";
    EXPECT_EQ("quit: no companion running", device::journal(L"quillWarp").back());
}

// Every key code a macro can press that opens, toggles or switches nothing on the device.
std::vector<UINT> harmlessKeys()
{
    std::vector<UINT> keys;
    for (UINT key = 0x07; key <= 0xF5; ++key) {
        // Leaves out the buttons, Win and the marker among others. keyEvents drops those too, so
        // every key returned here shows up in the window's list. Of the 239 codes in the range,
        // 182 remain.
        bool harmful = (key >= 0x10 && key <= 0x1F) || key == 0x2C || (key >= 0x5B && key <= 0x5F) || key == VK_F10 ||
                       key == kMarker || key == 0x90 || key == 0x91 || (key >= 0xA0 && key <= 0xB7) ||
                       (key >= kButton1 && key <= 0xC5) || key == 0xE5 || key == 0xE7;
        if (!harmful)
            keys.push_back(key);
    }
    return keys;
}

TEST_F(CompanionKeysTest, AMacroThatLeavesKeysDownEndsWithThemUp)
{
    std::vector<UINT> keys = harmlessKeys();
    ASSERT_GT(keys.size(), 150u);
    // 300 key-downs over the keys, none let go of; and the key-up of a key never pressed.
    std::string macro = "quillWend macro\r\nup 0x41 0\r\n";
    // A is left out of the key-downs, so any event for it would be a surplus one: the lone key-up
    // in the macro must send nothing. The list holds 'A' at this point, so find cannot return the
    // end, which erase must not be given.
    keys.erase(std::find(keys.begin(), keys.end(), 'A'));
    std::vector<std::string> expected;
    // With 181 keys left, the 300 key-downs go once through the list and then repeat its first 119
    // keys.
    for (int i = 0; i < 300; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "down 0x%02X 0\r\n", keys[i % keys.size()]);
        macro += line;
        std::snprintf(line, sizeof line, "down %02X", keys[i % keys.size()]);
        expected.push_back(line);
    }
    // One key-up for each key, however often it went down, in the reverse order of the first
    // key-downs: 0xF5 comes up first, and 0x07, pressed at steps 0 and 181, last.
    for (std::size_t i = keys.size(); i-- > 0;) {
        char line[16];
        std::snprintf(line, sizeof line, "up %02X", keys[i]);
        expected.push_back(line);
    }
    writeProfileFolderFile(L"Many.mac", macro);
    writeProfile(L"default", profile(0, {{0, "MCMany.mac"}}));
    ASSERT_TRUE(runCompanion());
    device::KeyTarget target;
    device::pressDeviceKey(kButton1);
    // The 301 events are the 300 key-downs and the key-up of A; the key-ups the companion adds at
    // the end are not counted.
    EXPECT_EQ("button=1 gesture=press profile=default slot=\"MCMany.mac\" result=replaying macro \"Many.mac\" (301 key "
              "events)",
              waitForGestures(1).back());
    device::waitUntil([&] { return keyEvents(target).size() >= expected.size(); }, 10000);
    ASSERT_TRUE(target.waitForKeysBefore(kMarker));
    EXPECT_EQ(expected, keyEvents(target)) << "every key up at the end, the last one down first";
    for (UINT key : keys)
        EXPECT_FALSE(isDown(key)) << "key " << key;
    EXPECT_EQ(macro, device::readFile(std::wstring(kProfileFolder) + L"\\Many.mac")) << "the file is left as it was";
    EXPECT_NE(0u, device::companionProcessId());
}

}  // namespace
