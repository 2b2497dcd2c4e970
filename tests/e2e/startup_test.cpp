// quillWend.exe itself on a fresh device, seen the way the user and the companion see it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/device.h"

namespace {

// Starts the real program on a reset device and checks what is visible from outside: windows, exit
// codes, registry values, files and the companion's journal. Most tests go through startProgram,
// which returns once the main window exists and the companion has been told, then close the window
// with a posted WM_CLOSE and wait for the exit. Journal checks come after a wait, because the
// companion writes from another process.
const wchar_t kProgram[] = L"C:\\Program Files\\quillWEND\\quillWend.exe";
const wchar_t kCompanion[] = L"C:\\Program Files\\quillWEND\\quillWarp.exe";
const wchar_t kSettingsKey[] = L"Software\\lorvaTech\\quillWend";
const wchar_t kLog[] = L"C:\\Program Files\\quillWEND\\quillWEND.log";

HWND mainWindow()
{
    return FindWindowW(L"quillWENDCls", L"quillWend");
}

std::vector<std::string> companionMessages()
{
    return device::journalEvents(L"quillWarp");
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { device::reset(); }
    void TearDown() override { device::reset(); }

    // Starts quillWend and waits until its window is up and the companion was told.
    HANDLE startProgram(const std::wstring& currentDirectory = L"C:\\")
    {
        // The checks here are EXPECT because ASSERT can't be used in a function that returns a
        // value. A failed start is therefore reported and the test still goes on with the returned
        // handle.
        HANDLE process = device::start(kProgram, L"", currentDirectory);
        EXPECT_NE(nullptr, process);
        EXPECT_TRUE(device::waitUntil([] { return mainWindow() != nullptr; }, 15000)) << "main window";
        EXPECT_TRUE(device::waitUntil(
            [] {
                std::vector<std::string> names = companionMessages();
                // The empty test comes first since back() needs an element. Only the last message
                // is compared, so this also holds when the companion was already running.
                return !names.empty() && names.back() == "CONFIG_RELOAD";
            },
            10000))
            << "companion told at start";
        return process;
    }
};

TEST_F(StartupTest, FromOutsideTheDeviceItLaunchesTheCompanionAndClosesCleanly)
{
    // Started in one of the host's folders, which no drive of the device holds (Wine then
    // starts it in \windows, and says so).
    HANDLE process = startProgram(L"\\\\?\\unix\\tmp");
    EXPECT_EQ((std::vector<std::string>{"start", "CONFIG_RELOAD"}), companionMessages());

    PostMessageW(mainWindow(), WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, device::waitForExit(process, 10000)) << "exit code";
    ASSERT_TRUE(device::waitUntil([] { return companionMessages().size() >= 3; }, 5000));
    // Leaves time for a second CONFIG_CLOSED to arrive; without the pause, the count of three
    // below could pass before a duplicate was written.
    Sleep(300);
    std::vector<std::string> lines = device::journal(L"quillWarp");
    ASSERT_EQ(3u, lines.size()) << "one CONFIG_CLOSED";
    // find returning 0 means the line begins with this text; what follows the first button is left
    // open. The size assertion above makes index 2 valid.
    EXPECT_EQ(0u, lines[2].find("CONFIG_CLOSED lang=0 delay=0 disabled=0 remapped=0 button1=-"))
        << "settings written before the announcement: " << lines[2];
    EXPECT_EQ((std::vector<std::wstring>{L"delay", L"disabled", L"lang", L"remapped"}),
              device::valueNames(HKEY_CURRENT_USER, kSettingsKey));
    EXPECT_FALSE(device::fileExists(kLog)) << "logging is off at start";
    EXPECT_NE(0u, device::companionProcessId()) << "the companion keeps running";
}

TEST_F(StartupTest, RunningCompanionIsNotLaunchedAgain)
{
    ASSERT_NE(nullptr, device::start(kCompanion));
    // The companion must be up before quillWend starts, or quillWend could rightly launch one
    // itself. A single "start" in the journal then shows that no second launch took place.
    ASSERT_TRUE(device::waitUntil([] { return device::companionProcessId() != 0; }, 5000));
    HANDLE process = startProgram();
    EXPECT_EQ((std::vector<std::string>{"start", "CONFIG_RELOAD"}), companionMessages());
    PostMessageW(mainWindow(), WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, device::waitForExit(process, 10000));
}

TEST_F(StartupTest, SecondInstanceBringsTheFirstForwardAndTouchesNothing)
{
    HANDLE first = startProgram();
    HWND firstWindow = mainWindow();

    // Something else in front, and a setting changed behind the running program's back.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    SetForegroundWindow(other);
    device::waitUntil([&] { return GetForegroundWindow() == other; }, 2000);
    device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"delay", 777);
    size_t journalBefore = device::journal(L"quillWarp").size();

    HANDLE second = device::start(kProgram);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(0u, device::waitForExit(second, 10000)) << "second instance exits with 0";
    // Its sheet, which the main window owns and stands behind, is what comes forward.
    EXPECT_TRUE(device::waitUntil(
        [&] {
            HWND front = GetForegroundWindow();
            return front && GetWindow(front, GW_OWNER) == firstWindow &&
                   FindWindowExW(front, nullptr, L"SysTabControl32", nullptr);
        },
        3000))
        << "first instance's sheet brought forward";
    EXPECT_EQ(777, device::readDword(HKEY_CURRENT_USER, kSettingsKey, L"delay")) << "registry untouched";
    EXPECT_EQ(journalBefore, device::journal(L"quillWarp").size()) << "companion not told";
    EXPECT_FALSE(device::fileExists(kLog)) << "nothing logged";
    DestroyWindow(other);

    PostMessageW(firstWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, device::waitForExit(first, 10000));
}

// A double tap on the icon: the second start comes while the first is still starting, before
// its main window exists. One quillWend comes up; the other exits 0 with nothing touched.
TEST_F(StartupTest, TwoStartsAtTheSameMomentMakeOneInstance)
{
    // Many profiles make the first's start-up long enough for the second to arrive inside it.
    CreateDirectoryW(L"C:\\My Documents\\quillWend", nullptr);
    // Each file holds the flags digit, 31 empty slots ended by one NUL each, one more NUL and the
    // identity record, hence 32 NULs. The string literals are split because the A of "AppCls" and
    // "App" would otherwise be read as part of the hex escape.
    for (int i = 0; i < 300; ++i)
        device::writeFile(L"C:\\My Documents\\quillWend\\App" + std::to_wstring(i) + L".cfg",
                          "0" + std::string(32, '\0') + "\xA7\xA7" "AppCls\xA7\xA7" "App");
    HANDLE starts[2] = {device::start(kProgram), device::start(kProgram)};
    ASSERT_NE(nullptr, starts[0]);
    ASSERT_NE(nullptr, starts[1]);
    DWORD ended = WaitForMultipleObjects(2, starts, FALSE, 30000);
    // A timeout or a failed wait returns a value far above 1, so this also guards the array
    // indexes below.
    ASSERT_LT(ended, WAIT_OBJECT_0 + 2) << "one of the two ends";
    // The names go by outcome, not by start order. If starts[0] ends, ended is 0, so second is
    // starts[0] and first is starts[1].
    HANDLE second = starts[ended - WAIT_OBJECT_0];
    HANDLE first = starts[1 - (ended - WAIT_OBJECT_0)];
    // Begins as a failure, so an exit code that can't be read doesn't pass as 0.
    DWORD code = 1;
    GetExitCodeProcess(second, &code);
    EXPECT_EQ(0u, code);
    ASSERT_TRUE(device::waitUntil([] { return mainWindow() != nullptr; }, 15000));
    // A zero timeout only polls: WAIT_TIMEOUT means the process has not ended.
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(first, 0)) << "the first keeps running";
    ASSERT_TRUE(device::waitUntil([] { return device::journalCount(L"quillWarp", "CONFIG_RELOAD") >= 1; }, 10000));

    PostMessageW(mainWindow(), WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, device::waitForExit(first, 10000));
    ASSERT_TRUE(device::waitUntil([] { return device::journalCount(L"quillWarp", "CONFIG_CLOSED") >= 1; }, 5000));
    EXPECT_EQ((std::vector<std::string>{"start", "CONFIG_RELOAD", "CONFIG_CLOSED"}), companionMessages())
        << "told once at the start and once at the end";
}

TEST_F(StartupTest, MediaPlayerButtonMapIsEmptiedAtEveryStart)
{
    const wchar_t* map = L"Software\\Microsoft\\Windows Media Player\\Button Map";
    // Plants a value so that there is something to empty. Afterwards the key must still exist but
    // hold no values.
    device::writeDword(HKEY_LOCAL_MACHINE, map, L"Next", 0xC3);
    HANDLE process = startProgram();
    EXPECT_TRUE(device::keyExists(HKEY_LOCAL_MACHINE, map));
    EXPECT_TRUE(device::valueNames(HKEY_LOCAL_MACHINE, map).empty());
    PostMessageW(mainWindow(), WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, device::waitForExit(process, 10000));
    device::deleteKey(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows Media Player");
}

}  // namespace
