// The About page's program icon: the diagnostic log switch, its sound and line, and the
// companion told both ways.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/companion.h"
#include "base/log.h"
#include "res/resource.h"
#include "tests/support/device.h"
#include "tests/support/fake_device_calls.h"
#include "tests/ui/sheet_driver.h"

namespace {

using namespace sheet_driver;

const wchar_t kLog[] = L"C:\\Program Files\\quillWEND\\quillWEND.log";

class AboutPageTest : public ::testing::Test {
protected:
    void SetUp() override { resetProgram(); }
    void TearDown() override
    {
        // The windows go first, while the registry keys, files and processes that reset() removes
        // are still there.
        closeEverything();
        device::reset();
    }
};

// Counts the lines that start with the event, since rfind from position 0 can match only there.
// The count runs on over both taps, which is why the test expects 1 and then 2.
size_t toggles()
{
    size_t count = 0;
    for (const std::string& line : device::journal(L"quillWarp"))
        count += line.rfind("LOG_TOGGLED", 0) == 0;
    return count;
}

TEST_F(AboutPageTest, IconTapFlipsTheLogBothWays)
{
    // The round without the companion shows that the switch, the sound and the log line do not
    // depend on it.
    for (bool companion : {true, false}) {
        // SetUp runs once for the whole test, so each round has to reset for itself.
        resetProgram();
        if (companion) {
            ASSERT_NE(nullptr, device::start(L"C:\\Program Files\\quillWEND\\quillWarp.exe"));
            ASSERT_TRUE(device::waitUntil([] { return findCompanion() != nullptr; }, 5000));
        }
        // Differs from the fake's usual 1, so the "wave Devs = 2" line can only match if the count
        // was really asked for.
        fake_device::waveOutDevices = 2;
        ASSERT_NE(nullptr, openSheet());
        HWND icon = GetDlgItem(tapTab(2), IDC_ICON_PROGRAM);
        ASSERT_NE(nullptr, icon);

        tap(icon);
        EXPECT_TRUE(logSwitch);
        EXPECT_EQ(std::vector<std::wstring>{L"\\Windows\\alarm1.wav"}, fake_device::playedSounds);
        // Kept whole, to be compared after the second tap: any added byte would show.
        std::string log = device::readFile(kLog);
        EXPECT_NE(std::string::npos, log.find(" - wave Devs = 2\r\n")) << log;
        if (companion) {
            // The companion is another process and writes its journal in its own time, so the test
            // waits for the line.
            EXPECT_TRUE(device::waitUntil([] { return toggles() == 1; }, 5000)) << "told when switched on";
        }

        tap(icon);
        EXPECT_FALSE(logSwitch);
        EXPECT_EQ(1u, fake_device::playedSounds.size()) << "no sound when switched off";
        EXPECT_EQ(log, device::readFile(kLog)) << "no line when switched off";
        if (companion) {
            EXPECT_TRUE(device::waitUntil([] { return toggles() == 2; }, 5000)) << "told when switched off";
        }
        closeEverything();
    }
}

}  // namespace
