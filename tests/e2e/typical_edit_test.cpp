// The typical edit with quillWend.exe itself: Notes chosen, button 2's hold set to the
// backlight and stored, OK. Notes is captured once, and its profile is written before the
// companion hears that quillWend has closed.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/sheet_remote.h"
#include "tests/support/device.h"

namespace {

const wchar_t kProgram[] = L"C:\\Program Files\\quillWEND\\quillWend.exe";
const wchar_t kNotesProfile[] = L"C:\\My Documents\\quillWend\\Notes.cfg";

class TypicalEditTest : public ::testing::Test {
protected:
    void SetUp() override { device::reset(); }
    void TearDown() override { device::reset(); }
};

TEST_F(TypicalEditTest, NotesHoldOfButtonTwoBecomesTheBacklight)
{
    HANDLE process = device::start(kProgram);
    ASSERT_NE(nullptr, process);
    ASSERT_TRUE(device::waitUntil([] { return findQuillWendSheet() != nullptr; }, 15000));
    ASSERT_TRUE(device::waitUntil([] { return device::journalEvents(L"quillWarp").size() >= 2; }, 10000));
    HWND page = reinterpret_cast<HWND>(SendMessageW(findQuillWendSheet(), PSM_GETCURRENTPAGEHWND, 0, 0));
    ASSERT_NE(nullptr, page);

    ASSERT_TRUE(chooseListEntry(page, 1006, L"Notes", true));
    tapPicture(page, 1032);  // hardware button 2
    ASSERT_TRUE(chooseListEntry(page, 1013, L"<Backlight>", false));
    tapPicture(page, 1010);  // the hold row's save marker: Notes is captured now
    std::vector<std::string> demo = device::journalEvents(L"demoApp");
    EXPECT_EQ((std::vector<std::string>{"start", "shown", "close"}), demo) << "launched once, closed again";

    PostMessageW(findQuillWendSheet(), PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_EQ(0u, device::waitForExit(process, 10000));
    std::string record = "\xA7\xA7NotesCls\xA7" "C:\\Program Files\\Demo Apps\\demoApp.exe\xA7Notes";
    std::string expected = "0" + std::string(5, '\0') + "A7" + std::string(26, '\0') + '\0' + record;
    EXPECT_EQ(expected, device::readFile(kNotesProfile));

    ASSERT_TRUE(device::waitUntil([] { return device::journal(L"quillWarp").size() >= 3; }, 5000));
    std::string closed = device::journal(L"quillWarp")[2];
    EXPECT_EQ(0u, closed.find("CONFIG_CLOSED ")) << closed;
    EXPECT_NE(std::string::npos, closed.find("Notes.cfg:" + std::to_string(expected.size()) + ";"))
        << "written before it is announced: " << closed;
}

}  // namespace
