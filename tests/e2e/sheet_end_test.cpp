// quillWend.exe's sheet, driven from outside the way the user ends the program: OK or Cancel.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/device.h"

namespace {

// Runs the real program once per button and checks how the sheet ends it. Each round waits for a
// tabbed sheet and the companion's start messages, posts the button press, then expects exit code
// 0 and one closing message. The order matters: a press before the start messages arrive would mix
// start-up with shutdown.
const wchar_t kProgram[] = L"C:\\Program Files\\quillWEND\\quillWend.exe";

struct Search {
    HWND owner;
    HWND sheet;
};

// Takes the first top-level window that belongs to the wanted owner and has a tab control as a
// direct child. FALSE ends the enumeration there; TRUE goes on.
BOOL CALLBACK findSheet(HWND window, LPARAM search)
{
    Search* wanted = reinterpret_cast<Search*>(search);
    if (GetWindow(window, GW_OWNER) == wanted->owner && FindWindowExW(window, nullptr, WC_TABCONTROLW, nullptr)) {
        wanted->sheet = window;
        return FALSE;
    }
    return TRUE;
}

HWND programSheet()
{
    Search search = {FindWindowW(L"quillWENDCls", L"quillWend"), nullptr};
    // With a null owner, findSheet would accept an unowned window with tabs, so nothing is
    // searched until the main window exists.
    if (search.owner)
        EnumWindows(findSheet, reinterpret_cast<LPARAM>(&search));
    return search.sheet;
}

std::vector<std::string> companionMessages()
{
    return device::journalEvents(L"quillWarp");
}

class SheetEndTest : public ::testing::Test {
protected:
    void SetUp() override { device::reset(); }
    void TearDown() override { device::reset(); }
};

TEST_F(SheetEndTest, OkAndCancelEndTheProgramOnceEverythingIsAnnounced)
{
    for (int button : {PSBTN_OK, PSBTN_CANCEL}) {
        // SetUp runs once for both buttons, so the second round needs its own reset to start from
        // an empty journal.
        device::reset();
        HANDLE process = device::start(kProgram);
        ASSERT_NE(nullptr, process);
        ASSERT_TRUE(device::waitUntil([] { return programSheet() != nullptr; }, 15000)) << "a tabbed sheet";
        ASSERT_TRUE(device::waitUntil(
            [] { return companionMessages() == std::vector<std::string>{"start", "CONFIG_RELOAD"}; }, 10000));

        PostMessageW(programSheet(), PSM_PRESSBUTTON, button, 0);
        EXPECT_EQ(0u, device::waitForExit(process, 10000)) << "exit code, button " << button;
        ASSERT_TRUE(device::waitUntil([] { return companionMessages().size() >= 3; }, 5000)) << "button " << button;
        EXPECT_EQ((std::vector<std::string>{"start", "CONFIG_RELOAD", "CONFIG_CLOSED"}), companionMessages())
            << "button " << button;
    }
}

}  // namespace
