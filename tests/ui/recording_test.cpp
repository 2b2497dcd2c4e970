// The recording driver chosen by "bRedaru", and the signal sound's volume sequences.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "recording/recording.h"
#include "tests/support/device.h"
#include "tests/support/fake_device_calls.h"

namespace {

const wchar_t kSettingsKey[] = L"Software\\lorvaTech\\quillWend";
const wchar_t kOverrides[] = L"ControlPanel\\Notifications\\ShellOverrides";

// Both ends of a test clear the ShellOverrides key: the signal test expects SavedVolume to be
// absent at its start and later writes Mode and SavedVolume there itself.
class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device::reset();
        device::deleteKey(HKEY_CURRENT_USER, kOverrides);
        resolveFolders();
    }
    void TearDown() override
    {
        device::deleteKey(HKEY_CURRENT_USER, kOverrides);
        device::reset();
    }
};

TEST_F(RecordingTest, BRedaruChoosesTheDriverAfreshForEveryCall)
{
    // The last row asks for touchpdd while its file is hidden, so quillDriver has to take over; a
    // 0 counts the same as an absent value.
    const struct {
        long long bRedaru;  // -1: absent
        bool hideAlternative;
        const wchar_t* used;
        const wchar_t* unused;
    } cases[] = {
        {-1, false, L"quillDriver", L"touchpdd"},
        {0, false, L"quillDriver", L"touchpdd"},
        {1, false, L"touchpdd", L"quillDriver"},
        {1, true, L"quillDriver", L"touchpdd"},
    };
    for (const auto& c : cases) {
        // Three of the four cases expect the same two lines from quillDriver, so a journal left
        // from the case before would break the exact comparison.
        device::reset();
        if (c.hideAlternative)
            device::hideFile(L"C:\\windows\\system32\\touchpdd.dll");
        // The column is signed so that -1 can mean "write nothing"; a DWORD could not hold it.
        if (c.bRedaru >= 0)
            device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"bRedaru", static_cast<DWORD>(c.bRedaru));
        startRecording();
        endRecording("Walk");
        EXPECT_EQ((std::vector<std::string>{"startMacroRecording \\My Documents\\quillWend\\newMacro.mac",
                                            "endMacroRecording Walk"}),
                  device::journal(c.used))
            << "bRedaru " << c.bRedaru;
        EXPECT_TRUE(device::journal(c.unused).empty()) << "bRedaru " << c.bRedaru;
        // GetModuleHandleW neither loads a library nor adds a reference, so null shows that the
        // recording calls left nothing loaded.
        EXPECT_EQ(nullptr, GetModuleHandleW(L"quillDriver.dll")) << "freed after each call";
        EXPECT_EQ(nullptr, GetModuleHandleW(L"touchpdd.dll"));
    }
    // A library without the exports is loaded and nothing is called; the other is not tried.
    device::reset();
    device::hideFile(L"C:\\windows\\system32\\touchpdd.dll");
    // The copy gives touchpdd.dll a real library that loads but lacks the recording functions.
    // FALSE lets it replace a file already under that name.
    CopyFileW(L"C:\\windows\\system32\\coredll.dll", L"C:\\windows\\system32\\touchpdd.dll", FALSE);
    device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"bRedaru", 1);
    startRecording();
    endRecording("Walk");
    EXPECT_TRUE(device::journal(L"quillDriver").empty());
    EXPECT_TRUE(device::journal(L"touchpdd").empty());

    // Without any driver the calls do nothing.
    device::reset();
    device::hideFile(L"C:\\windows\\system32\\quillDriver.dll");
    startRecording();
    endRecording("");
    EXPECT_TRUE(device::journal(L"quillDriver").empty());
}

TEST_F(RecordingTest, TheSignalPlaysAtFortyPercentAndPutsTheVolumeBack)
{
    fake_device::clear();
    // The two halves differ, so putting back only one channel's volume would be noticed. The
    // signal's own level is 0x6666 in each half: 26214 of 65535, which is 40 percent.
    fake_device::waveOutVolume = 0x12345678;
    playRecordingSignal();
    EXPECT_EQ((std::vector<std::string>{"getVolume", "setVolume 0x66666666", "keyUp 0x7A", "play \\Windows\\alarm1.wav",
                                        "setVolume 0x12345678", "keyUp 0x7A"}),
              fake_device::calls);
    EXPECT_EQ(-1, device::readDword(HKEY_CURRENT_USER, kOverrides, L"SavedVolume")) << "the registry is not written";

    fake_device::clear();
    // With these overrides set, the expected calls contain no getVolume: the level put back is
    // SavedVolume, followed by a volume of 0 and an audio update.
    device::writeDword(HKEY_CURRENT_USER, kOverrides, L"Mode", 2);
    device::writeDword(HKEY_CURRENT_USER, kOverrides, L"SavedVolume", 0xAAAA5555);
    playRecordingSignal();
    EXPECT_EQ((std::vector<std::string>{"setVolume 0x66666666", "keyUp 0x7A", "play \\Windows\\alarm1.wav",
                                        "setVolume 0xAAAA5555", "setVolume 0x00000000", "audioUpdate", "keyUp 0x7A"}),
              fake_device::calls);
    // Playing the signal reads the overrides but must leave both values as they were.
    EXPECT_EQ(2, device::readDword(HKEY_CURRENT_USER, kOverrides, L"Mode"));
    EXPECT_EQ(0xAAAA5555, device::readDword(HKEY_CURRENT_USER, kOverrides, L"SavedVolume"));
}

}  // namespace
