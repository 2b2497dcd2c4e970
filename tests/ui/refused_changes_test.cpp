// Changes to a profile whose file is too large to load or held open by another program: the
// user is told in the device's box, and nothing on the page claims the change was stored.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "res/resource.h"
#include "tests/profiles/profile_bytes.h"
#include "tests/support/device.h"
#include "tests/ui/buttons_driver.h"
#include "tests/ui/sheet_driver.h"

namespace {

using namespace buttons_driver;
using profile_bytes::make;
using profile_bytes::shown;
using sheet_driver::MessageBoxAnswerer;

const wchar_t kTooLarge[] = L"The profile could not be stored: its file is too large.";
const wchar_t kInUse[] = L"The profile could not be stored: another program has its file open.";
const char kNotesRecord[] = "\xA7\xA7NotesCls\xA7\xA7Notes";

class RefusedChangesTest : public ::testing::Test {
protected:
    void SetUp() override { sheet_driver::resetProgram(); }
    void TearDown() override
    {
        sheet_driver::closeEverything();
        device::reset();
    }
};

// The file opened as another program opens it to keep it to itself: without sharing.
HANDLE holdFile(const std::wstring& name)
{
    return CreateFileW(profilePath(name).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

// Runs the tap (or key, or button) and answers the note it brings up with OK; its text, or
// "(no note)" when none came.
template <typename Tap>
std::wstring noteAfter(Tap tap)
{
    MessageBoxAnswerer ok(IDOK);
    tap();
    if (!ok.wait(5000))
        return L"(no note)";
    EXPECT_EQ(L"quillWend", ok.title());
    return ok.text();
}

TEST_F(RefusedChangesTest, AChangeTheFileCannotTakeIsSaidAndNotShownAsStored)
{
    enum class Cause { TooLarge, HeldFromLoad, HeldAtSave };
    const struct {
        const char* name;
        const wchar_t* profile;  // "default", or the application's profile
        Cause cause;
    } cases[] = {
        {"default, too large", L"default", Cause::TooLarge},
        {"Notes, too large", L"Notes", Cause::TooLarge},
        {"default, held when shown", L"default", Cause::HeldFromLoad},
        {"Notes, held when shown", L"Notes", Cause::HeldFromLoad},
        {"default, held at OK", L"default", Cause::HeldAtSave},
        {"Notes, held when left", L"Notes", Cause::HeldAtSave},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sheet_driver::resetProgram();
        bool application = std::wstring(c.profile) != L"default";
        const std::string record = application ? kNotesRecord : "";
        const std::string bytes = c.cause == Cause::TooLarge ? make('0', {"A7", std::string(2100, 'b')}, record)
                                                             : make('0', {"A7"}, record);
        writeProfile(c.profile, bytes);
        HANDLE held = c.cause == Cause::HeldFromLoad ? holdFile(c.profile) : nullptr;
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        HWND page = openButtons();
        ASSERT_NE(nullptr, page);
        if (application) {
            ASSERT_TRUE(chooseApp(page, L"*Notes"));
        }
        EXPECT_EQ(c.cause == Cause::HeldAtSave ? L"<Backlight>" : L"", gestureText(page, 0)) << "what could be loaded";
        ASSERT_TRUE(chooseAction(page, 0, L"<Scroll up>"));

        if (c.cause == Cause::HeldAtSave) {
            // Loaded and shown; the change is stored, and the file is held only when it is written.
            tapMarker(page, 0);
            EXPECT_EQ(L"<Scroll up>", gestureText(page, 0));
            held = holdFile(c.profile);
            ASSERT_NE(INVALID_HANDLE_VALUE, held);
            if (application) {
                EXPECT_EQ(kInUse, noteAfter([page] { chooseApp(page, L"*<Default>"); })) << "left for the default";
                CloseHandle(held);
                ASSERT_TRUE(chooseApp(page, L"*Notes"));
                EXPECT_EQ(L"<Backlight>", gestureText(page, 0)) << "what the file really holds";
            } else {
                EXPECT_EQ(kInUse, noteAfter([] { sheet_driver::pressAndWaitForEnd(PSBTN_OK); })) << "OK";
                CloseHandle(held);
            }
        } else {
            const wchar_t* note = c.cause == Cause::TooLarge ? kTooLarge : kInUse;
            EXPECT_EQ(note, noteAfter([page] { tapMarker(page, 0); })) << "the diskette tapped";
            EXPECT_FALSE(markerPending(page, 0));
            EXPECT_EQ(L"", gestureText(page, 0)) << "the page shows no stored <Scroll up>";
            EXPECT_EQ(note, noteAfter([page] { clickCheckBox(page, IDC_CHECK_NO_NAVIGATION); })) << "a switch ticked";
            EXPECT_FALSE(checked(page, IDC_CHECK_NO_NAVIGATION)) << "the switch goes back";
            EXPECT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_OK));
            if (held)
                CloseHandle(held);
        }
        std::string now = readProfile(c.profile);
        EXPECT_TRUE(bytes == now) << "the file as it was: " << now.size() << " bytes, " << shown(now.substr(0, 40));
        EXPECT_FALSE(device::fileExists(profilePath(c.profile) + L".new")) << "nothing left beside it";
        sheet_driver::closeEverything();
    }
}

// Pending choices stored on the question's Yes are refused as one (a second note would hold
// the tap); once the file that could not be loaded is deleted, the profile takes changes again.
TEST_F(RefusedChangesTest, AProfileTooLargeToLoadTakesChangesOnceDeleted)
{
    writeProfile(L"default", make('0', {"A7", std::string(2100, 'b')}));
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(chooseAction(page, 0, L"<Scroll up>"));
    ASSERT_TRUE(chooseAction(page, 2, L"<Scroll down>"));
    MessageBoxAnswerer yes(IDYES);
    EXPECT_EQ(kTooLarge, noteAfter([page] { tapButton(page, 1); })) << "another button chosen, Yes to store";
    EXPECT_TRUE(yes.wait(5000));
    EXPECT_FALSE(markerPending(page, 0));
    EXPECT_FALSE(markerPending(page, 2));

    MessageBoxAnswerer deleteIt(IDYES);
    sheet_driver::tap(GetDlgItem(page, IDC_IMAGE_DELETE));
    ASSERT_TRUE(deleteIt.wait(5000));
    EXPECT_FALSE(device::fileExists(profilePath(L"default")));
    tapButton(page, 0);
    ASSERT_TRUE(chooseAction(page, 0, L"<Scroll up>"));
    tapMarker(page, 0);
    EXPECT_EQ(L"<Scroll up>", gestureText(page, 0));
    ASSERT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_OK));
    EXPECT_EQ(shown(make('0', {"S1"})), shown(readProfile(L"default")));
}

TEST_F(RefusedChangesTest, AProfileThatCannotBeDeletedIsSaidAndStaysShown)
{
    const std::string bytes = make('0', {"A7"}, kNotesRecord);
    writeProfile(L"Notes", bytes);
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(chooseApp(page, L"*Notes"));
    HANDLE held = holdFile(L"Notes");
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    MessageBoxAnswerer yes(IDYES);
    std::wstring note = noteAfter([page] { sheet_driver::tap(GetDlgItem(page, IDC_IMAGE_DELETE)); });
    EXPECT_TRUE(yes.wait(5000)) << "asked first";
    EXPECT_EQ(L"The profile could not be deleted: another program has its file open.", note);
    CloseHandle(held);
    EXPECT_EQ(shown(bytes), shown(readProfile(L"Notes")));
    EXPECT_EQ(L"*Notes", sheet_driver::windowText(GetDlgItem(page, IDC_COMBO_APP))) << "still shown, still marked";
    EXPECT_EQ(L"<Backlight>", gestureText(page, 0));
    EXPECT_TRUE(visible(page, IDC_CHECK_NO_DEFAULT)) << "an application's profile is shown";
}

}  // namespace
