// A key the companion passes on or lets through reaches the program in front exactly as the
// key itself does with no companion: the key log's WM_KEYDOWN and WM_KEYUP lParams (repeat
// count, scan code, extended-key bit, previous state) compared field by field, the keys sent
// through the device's keyboard driver.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/settings.h"
#include "tests/mapper/companion_support.h"
#include "tests/support/device.h"
#include "tests/support/device_keys.h"

using namespace companion_support;

namespace {

const wchar_t kDemoApp[] = L"C:\\Program Files\\Demo Apps\\demoApp.exe";
const wchar_t kKeyLogArguments[] = L"/class KeyLogCls /title KeyLog /keys 1";

// The driver's key names, the code each sends and its first slot (the press) in a profile.
struct DeviceKey {
    const char* name;
    unsigned code;
    int pressSlot;
};
const DeviceKey kKeys[] = {{"up", VK_UP, 15},      {"down", VK_DOWN, 18},       {"left", VK_LEFT, 21},
                           {"right", VK_RIGHT, 24}, {"centre", VK_RETURN, 27}, {"1", 0xC1, 0}};

class CompanionPassOnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device::reset();
        resolveFolders();
    }
    void TearDown() override { device::reset(); }
};

// The key log's key messages for one code since line `from`: "down 0x01000001", "up 0xC1000001".
std::vector<std::string> logged(std::size_t from, unsigned code)
{
    char down[16], up[16];
    std::snprintf(down, sizeof down, "key 0x%02X ", code);
    std::snprintf(up, sizeof up, "keyup 0x%02X ", code);
    std::vector<std::string> messages, all = device::journal(L"demoApp");
    for (std::size_t i = from; i < all.size(); ++i) {
        const std::string& line = all[i];
        if (line.find("class=KeyLogCls") == std::string::npos)
            continue;
        bool isDown = line.compare(0, std::strlen(down), down) == 0;
        if (!isDown && line.compare(0, std::strlen(up), up) != 0)
            continue;
        std::size_t at = line.find("lparam=");
        messages.push_back(std::string(isDown ? "down " : "up ") + line.substr(at + 7, 10));
    }
    return messages;
}

// One press through the driver; what the key log got for it, once its key-up is there.
std::vector<std::string> pressAndLog(device::KeyboardDriver& driver, const DeviceKey& key)
{
    std::size_t from = device::journal(L"demoApp").size();
    driver.press(key.name);
    device::waitUntil(
        [&] {
            std::vector<std::string> seen = logged(from, key.code);
            return !seen.empty() && seen.back().compare(0, 3, "up ") == 0;
        },
        5000);
    return logged(from, key.code);
}

HWND startKeyLog()
{
    if (!device::start(kDemoApp, kKeyLogArguments))
        return nullptr;
    HWND window = nullptr;
    device::waitUntil(
        [&] {
            window = FindWindowW(L"KeyLogCls", L"KeyLog");
            return window && GetForegroundWindow() == window;
        },
        15000);
    device::settleFront();
    return window;
}

}  // namespace

TEST_F(CompanionPassOnTest, AKeyPassedOnOrLetThroughArrivesAsTheKeyItself)
{
    ASSERT_NE(nullptr, startKeyLog());
    std::map<std::string, std::vector<std::string>> plain;
    {
        device::KeyboardDriver driver;
        ASSERT_TRUE(driver.start());
        for (const DeviceKey& key : kKeys) {
            plain[key.name] = pressAndLog(driver, key);
            ASSERT_EQ(2u, plain[key.name].size()) << key.name << " with no companion";
        }
    }
    EXPECT_EQ((std::vector<std::string>{"down 0x01000001", "up 0xC1000001"}), plain["up"])
        << "an arrow is an extended key";

    // The companion started before the driver, as on the device: the driver's hook then
    // sees each key before the companion's does.
    ASSERT_TRUE(runCompanion());
    device::KeyboardDriver driver;
    ASSERT_TRUE(driver.start());
    // The pad not held at all, and nothing assigned; the pad held for another program (its
    // press passed on), and the pad left alone by DisableNavigation.
    std::map<int, std::string> padSlots;
    for (const DeviceKey& key : kKeys)
        if (key.pressSlot > 0)
            padSlots[key.pressSlot] = "S9";
    const struct {
        const char* what;
        int defaultFlags;
        bool otherProgramUsesThePad;
    } kCases[] = {{"nothing held", 0, false}, {"held for another program", 0, true}, {"navigation left alone", 2, true}};
    for (const auto& phase : kCases) {
        writeProfile(L"default", profile(phase.defaultFlags, phase.defaultFlags ? padSlots : std::map<int, std::string>{}));
        if (phase.otherProgramUsesThePad)
            writeProfile(L"Other", profile(0, padSlots, keyTargetRecord("OtherCls")));
        ASSERT_TRUE(reloadCompanion());
        for (int round = 0; round < 5; ++round)
            for (const DeviceKey& key : kKeys)
                EXPECT_EQ(plain[key.name], pressAndLog(driver, key)) << key.name << ", " << phase.what << ", round " << round;
    }
}
