// A macro recorded by the device's recording driver while the companion runs: it holds what
// reached the application, once, whatever the companion took, sent or passed on meanwhile,
// and its replay sends exactly that again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/companion.h"
#include "base/settings.h"
#include "profiles/key_events.h"
#include "recording/recording.h"
#include "tests/mapper/companion_support.h"
#include "tests/support/device.h"
#include "tests/support/device_keys.h"

using namespace companion_support;

namespace {

constexpr WORD kButton1 = 0xC1;
constexpr WORD kButton3 = 0xC3;
// Sent by the test after a gesture: once the window has it, every key event before it is in.
constexpr WORD kMarker = VK_F13;
const wchar_t kMacro[] = L"C:\\My Documents\\quillWend\\Recorded.mac";

class CompanionRecordingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device::reset();
        resolveFolders();
    }
    void TearDown() override { device::reset(); }
};

bool leftOut(UINT key)
{
    return key == VK_LWIN || (key >= kButton1 && key <= 0xC5) || key == kMarker;
}

std::string eventText(bool down, UINT key)
{
    char text[16];
    std::snprintf(text, sizeof text, "%s %02X", down ? "down" : "up", key);
    return text;
}

// The window's key events, "down 22" or "up 22", leaving out the Win key, the buttons' own
// keys and the marker.
std::vector<std::string> keyEvents(device::KeyTarget& target)
{
    std::vector<std::string> events;
    for (const device::KeySeen& key : target.seen())
        if (!leftOut(key.key))
            events.push_back(eventText(key.message == WM_KEYDOWN, key.key));
    return events;
}

// Without the key-ups of keys not down: a taken press's own key-up still reaches the
// application, as a hot key's does, and means nothing there.
std::vector<std::string> withoutStrayKeyUps(const std::vector<std::string>& events)
{
    std::vector<std::string> out, down;
    for (const std::string& event : events) {
        std::string key = event.substr(event.find(' ') + 1);
        auto found = std::find(down.begin(), down.end(), key);
        if (event[0] == 'd') {
            if (found == down.end())
                down.push_back(key);
        } else if (found == down.end()) {
            continue;
        } else {
            down.erase(found);
        }
        out.push_back(event);
    }
    return out;
}

// The macro file's events in the same form, or why it cannot be read.
std::vector<std::string> macroEvents(const std::wstring& path)
{
    std::string bytes = device::readFile(path);
    std::vector<KeyEvent> events(kMacroEventLimit);
    int count = 0;
    KeyParseResult parsed = parseMacro(bytes.data(), bytes.size(), events.data(), &count);
    if (parsed.error != KeyParseError::None)
        return {"unreadable at line " + std::to_string(parsed.line) + ": " + bytes};
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        if (!leftOut(events[i].key))
            out.push_back(eventText(events[i].down, events[i].key));
    return out;
}

// Down is mapped to Page Down and button 1 to Up; Up is held (another application's profile
// maps it) but assigned nothing here, so it is passed on; Q the companion never sees.
TEST_F(CompanionRecordingTest, AMacroHoldsOnceWhatReachedTheApplication)
{
    writeProfile(L"default", profile(0, {{0, "S1"}, {6, "MCRecorded.mac"}, {18, "S6"}}));
    writeProfile(L"Other", profile(0, {{15, "S2"}}, keyTargetRecord("OtherCls")));
    ASSERT_TRUE(runCompanion());
    device::KeyTarget target;
    const struct {
        const char* name;
        void (*gesture)();
        std::vector<std::string> recorded;
    } cases[] = {
        {"a mapped pad direction: its action's key", [] { device::pressDeviceKey(VK_DOWN); }, {"down 22", "up 22"}},
        {"a mapped button: its action's key", [] { device::pressDeviceKey(kButton1); }, {"down 26", "up 26"}},
        {"a held direction passed on", [] { device::holdDeviceKey(VK_UP, 100); }, {"down 26", "up 26"}},
        {"a tapped direction passed on", [] { device::pressDeviceKey(VK_UP); }, {"down 26", "up 26"}},
        {"a key the companion leaves alone", [] { device::pressDeviceKey('Q'); }, {"down 51", "up 51"}},
    };
    std::size_t lineCount = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileW(kMacro);
        startRecording();
        ASSERT_TRUE(device::waitForRecorder());
        target.clear();
        c.gesture();
        if (c.recorded[1] != "up 51") {
            ++lineCount;
            ASSERT_EQ(lineCount, waitForGestures(lineCount).size());
        }
        ASSERT_TRUE(target.waitForKeysBefore(kMarker));
        std::vector<std::string> reached = keyEvents(target);
        endRecording("Recorded");
        std::vector<std::string> recorded = macroEvents(kMacro);
        EXPECT_EQ(c.recorded, recorded) << "the application saw " << ::testing::PrintToString(reached);
        EXPECT_EQ(c.recorded, withoutStrayKeyUps(reached)) << ::testing::PrintToString(reached);
        for (int key : {VK_UP, VK_DOWN, VK_NEXT, int('Q')})
            EXPECT_FALSE(GetAsyncKeyState(key) & 0x8000) << "key " << key << " left down";

        // Replayed by button 3, the macro gives the application its keys once again.
        target.clear();
        device::pressDeviceKey(kButton3);
        ++lineCount;
        ASSERT_EQ(lineCount, waitForGestures(lineCount).size());
        ASSERT_TRUE(device::waitUntil([&] { return keyEvents(target).size() >= recorded.size(); }, 5000));
        ASSERT_TRUE(target.waitForKeysBefore(kMarker));
        EXPECT_EQ(c.recorded, keyEvents(target)) << waitForGestures(lineCount).back();
    }
}

}  // namespace
