// The pad's centre, the key the companion holds as a key-up hot key on the handheld: its
// gestures from a real held press, and the release's own hot key, which reaches the companion's
// window at the release only (the desktop has no key-up hot keys: there it never comes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/companion.h"
#include "base/settings.h"
#include "mapper/gestures.h"
#include "tests/mapper/companion_support.h"
#include "tests/support/device.h"
#include "tests/support/device_keys.h"

using namespace companion_support;

namespace {

constexpr WORD kCentre = VK_RETURN;
constexpr int kCentreSlot = 9 * 3;  // its press; the double-click and the hold follow
constexpr DWORD kHoldMs = 1000;     // the stored delay 700, as the slider counts it
const wchar_t kLog[] = L"C:\\Program Files\\quillWEND\\quillWarp.log";
const char kKeyUpLine[] = " - key-up hot key 0x0D (modifiers 0x1000)";

class CompanionKeyUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device::reset();
        resolveFolders();
        device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"delay", kHoldMs - 300);
        writeProfile(L"default", profile(0, {{kCentreSlot, "S1"}, {kCentreSlot + 1, "S2"}, {kCentreSlot + 2, "S5"}}));
    }
    void TearDown() override { device::reset(); }

    static std::vector<UINT> keysAt(device::KeyTarget& target, std::size_t count, DWORD timeoutMs = 3000)
    {
        device::waitUntil([&] { return target.keyDowns().size() >= count; }, timeoutMs);
        return target.keyDowns();
    }
};

TEST_F(CompanionKeyUpTest, TheCentresHoldPressAndDoubleClickComeFromARealHeldPress)
{
    ASSERT_TRUE(runCompanion());
    device::KeyTarget target;

    DWORD pressed = GetTickCount();
    device::sendDeviceKey(kCentre, true);
    device::pumpFor(kHoldMs - 300);
    EXPECT_EQ(std::vector<UINT>{}, target.keyDowns()) << "nothing while the hold delay runs";
    std::vector<UINT> held = keysAt(target, 1);
    DWORD fired = GetTickCount();
    device::sendDeviceKey(kCentre, false);
    EXPECT_EQ(std::vector<UINT>{VK_PRIOR}, held) << "held past the delay";
    EXPECT_GE(fired - pressed, kHoldMs - 20) << "the hold fired before its delay";

    target.clear();
    device::holdDeviceKey(kCentre, kHoldMs - 300);
    EXPECT_EQ(std::vector<UINT>{VK_UP}, keysAt(target, 1)) << "let go before the delay is a press";
    target.clear();
    device::doublePressDeviceKey(kCentre, 100);
    EXPECT_EQ(std::vector<UINT>{VK_DOWN}, keysAt(target, 1));
    target.clear();
    device::doublePressDeviceKey(kCentre, kDoubleClickMs + 250);
    EXPECT_EQ((std::vector<UINT>{VK_UP, VK_UP}), keysAt(target, 2)) << "too far apart, two presses";

    std::vector<std::string> lines = waitForGestures(5);
    ASSERT_EQ(5u, lines.size()) << "one line, one action per gesture, the releases none\n"
                                << ::testing::PrintToString(lines);
    EXPECT_EQ("button=centre gesture=hold profile=default slot=\"S5\" result=sent key S5 <Page up>", lines[0]);
    EXPECT_EQ("button=centre gesture=press profile=default slot=\"S1\" result=sent key S1 <Scroll up>", lines[1]);
    EXPECT_EQ("button=centre gesture=double-click profile=default slot=\"S2\" result=sent key S2 <Scroll down>",
              lines[2]);
    EXPECT_EQ(lines[1], lines[3]);
    EXPECT_EQ(lines[1], lines[4]);
}

// The companion says in its diagnostic lines each key-up hot key that reaches its window. The
// hold's action shows the companion took the press and went on while the centre stays down;
// a reload's round trip after the release shows everything the release brought was handled.
TEST_F(CompanionKeyUpTest, TheReleasesHotKeyReachesTheCompanionOnlyAtTheRelease)
{
    ASSERT_TRUE(runCompanion());
    notifyCompanion(MSG_LOG_TOGGLED);
    ASSERT_TRUE(reloadCompanion());
    device::KeyTarget target;

    device::sendDeviceKey(kCentre, true);
    std::vector<UINT> held = keysAt(target, 1);
    EXPECT_EQ(std::vector<UINT>{VK_PRIOR}, held);
    ASSERT_TRUE(reloadCompanion());
    std::string atPress = device::readFile(kLog);
    device::sendDeviceKey(kCentre, false);
    ASSERT_TRUE(reloadCompanion());
    std::string atRelease = device::readFile(kLog);

    EXPECT_EQ(std::string::npos, atPress.find(kKeyUpLine)) << "a key-up hot key while the centre is down\n" << atPress;
    if (device::runsHandheldBuild()) {
        std::size_t at = atRelease.find(kKeyUpLine, atPress.size());
        EXPECT_NE(std::string::npos, at) << "no key-up hot key at the release\n" << atRelease;
        EXPECT_EQ(at, atRelease.rfind(kKeyUpLine)) << "one key-up hot key for one release\n" << atRelease;
    } else {
        EXPECT_EQ(std::string::npos, atRelease.find(kKeyUpLine)) << atRelease;
    }
    std::vector<std::string> lines = waitForGestures(1);
    EXPECT_EQ(1u, lines.size()) << "the release is no gesture of its own\n" << ::testing::PrintToString(lines);
}

}  // namespace
