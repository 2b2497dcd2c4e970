// The main window in this process: its container, the one-time shutdown, the help base and
// the media player's button maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "base/companion.h"
#include "base/settings.h"
#include "tests/support/device.h"

namespace {

// Creates the real main window inside the test process and checks the effects: windows, queued
// quit messages, registry values and the companion's journal. settingsStore and appState are
// globals shared with the code under test, so set-up resets them before each test. No message loop
// runs here: WM_CLOSE is sent directly, and drainQuit collects what was posted.
const wchar_t kSettingsKey[] = L"Software\\lorvaTech\\quillWend";

// Tear-down destroys the window first and drains the queue afterwards, since closing it posts a
// WM_QUIT that the next test would otherwise count. The IsWindow check covers a test that has
// already closed its window.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device::reset();
        settingsStore = SettingsStore{};
        appState = AppState{};
    }
    void TearDown() override
    {
        if (appState.mainWindow && IsWindow(appState.mainWindow))
            DestroyWindow(appState.mainWindow);
        drainQuit();
        device::reset();
    }
    static int drainQuit()
    {
        int quits = 0;
        MSG message;
        // PeekMessageW hands over WM_QUIT like any other message, where GetMessageW would return 0
        // for it; the rest are thrown away undispatched.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            if (message.message == WM_QUIT)
                ++quits;
        return quits;
    }
    // Inside the fixture this hides the startCompanion of base/companion.h: it launches the
    // program directly and waits until it can be found, so that closing the main window has
    // someone to tell.
    static void startCompanion()
    {
        ASSERT_NE(nullptr, device::start(L"C:\\Program Files\\quillWEND\\quillWarp.exe"));
        ASSERT_TRUE(device::waitUntil([] { return findCompanion() != nullptr; }, 5000));
    }
};

TEST_F(MainWindowTest, ContainerCoversTheClientArea)
{
    appState.mainWindow = initInstance(GetModuleHandleW(nullptr));
    ASSERT_NE(nullptr, appState.mainWindow);
    EXPECT_EQ(appState.mainWindow, FindWindowW(L"quillWENDCls", L"quillWend"));
    EXPECT_TRUE(IsWindowVisible(appState.mainWindow));
    EXPECT_EQ(nullptr, GetParent(appState.mainWindow)) << "a top-level window";
    ASSERT_NE(nullptr, appState.containerDialog);
    EXPECT_EQ(appState.mainWindow, GetParent(appState.containerDialog));
    EXPECT_TRUE(IsWindowVisible(appState.containerDialog));
    RECT client, container;
    GetClientRect(appState.mainWindow, &client);
    GetClientRect(appState.containerDialog, &container);
    // A client rectangle starts at 0,0, so equal right and bottom mean equal size.
    EXPECT_EQ(client.right, container.right);
    EXPECT_EQ(client.bottom, container.bottom);
}

TEST_F(MainWindowTest, CloseSavesOnceThenAnnouncesAndQuits)
{
    startCompanion();
    appState.mainWindow = initInstance(GetModuleHandleW(nullptr));
    ASSERT_NE(nullptr, appState.mainWindow);
    // Changed in memory alone: finding 1200 in the registry afterwards shows that closing saved
    // it.
    settingsStore.delay = 1200;
    SendMessageW(appState.mainWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(appState.mainWindow)) << "WM_CLOSE goes on to destroy the window";
    EXPECT_EQ(nullptr, appState.containerDialog);
    EXPECT_EQ(1, drainQuit()) << "one quit message";
    EXPECT_EQ(1200, device::readDword(HKEY_CURRENT_USER, kSettingsKey, L"delay"));

    ASSERT_TRUE(device::waitUntil([] { return device::journal(L"quillWarp").size() >= 2; }, 5000));
    // The wait above ends at two lines; this pause gives a second CONFIG_CLOSED time to arrive and
    // fail the count.
    Sleep(200);
    std::vector<std::string> lines = device::journal(L"quillWarp");
    ASSERT_EQ(2u, lines.size()) << "start and exactly one CONFIG_CLOSED";
    EXPECT_EQ(0u, lines[1].find("CONFIG_CLOSED lang=0 delay=1200 disabled=0 remapped=0")) << lines[1];
}

TEST_F(MainWindowTest, MissingContainerTemplateRefusesTheWindow)
{
    // A module without template 101: the container cannot be made.
    HWND window = initInstance(GetModuleHandleW(L"kernel32.dll"));
    EXPECT_EQ(nullptr, window);
    EXPECT_EQ(nullptr, FindWindowW(L"quillWENDCls", L"quillWend")) << "no empty window is left behind";
    // A refused window must not run the shutdown either: no quit message and no saved settings.
    EXPECT_EQ(0, drainQuit());
    EXPECT_EQ(-1, device::readDword(HKEY_CURRENT_USER, kSettingsKey, L"lang")) << "nothing saved";
}

TEST_F(MainWindowTest, HelpBaseFollowsTheLanguage)
{
    // Of these values only 1 selects the German page; 2, 7 and -1 must fall back to the page of 0.
    const struct {
        int lang;
        const wchar_t* base;
    } cases[] = {{0, L"file:quillWend.htm#"}, {1, L"file:quillWend_de.htm#"}, {2, L"file:quillWend.htm#"},
                 {7, L"file:quillWend.htm#"}, {-1, L"file:quillWend.htm#"}};
    for (const auto& c : cases) {
        settingsStore.lang = c.lang;
        setHelpBase();
        EXPECT_EQ(std::wstring(c.base), appState.helpBase) << "lang " << c.lang;
    }
}

TEST_F(MainWindowTest, MediaPlayerButtonMapsAreEmptiedAndAbsentPlayersSkipped)
{
    const wchar_t* player = L"Software\\Microsoft\\Windows Media Player 9\\Button Map";
    device::writeDword(HKEY_LOCAL_MACHINE, player, L"Play", 0xC1);
    device::writeDword(HKEY_LOCAL_MACHINE, (std::wstring(player) + L"\\Sub").c_str(), L"Stop", 0xC2);
    // With the 8.5 player surely absent, the last check on its key shows that the reset does not
    // create keys for missing players.
    device::deleteKey(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows Media Player 8.5");

    resetMediaPlayerKeys();
    // The key itself stays, while its values and its subkey go.
    EXPECT_TRUE(device::keyExists(HKEY_LOCAL_MACHINE, player));
    EXPECT_TRUE(device::valueNames(HKEY_LOCAL_MACHINE, player).empty());
    EXPECT_FALSE(device::keyExists(HKEY_LOCAL_MACHINE, (std::wstring(player) + L"\\Sub").c_str()));
    EXPECT_FALSE(device::keyExists(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows Media Player 8.5"));
    device::deleteKey(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows Media Player 9");
}

}  // namespace
