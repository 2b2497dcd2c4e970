// The Buttons page keeps what the user sets where the user set it: the application chosen
// again, the store question at a profile switch, captures that fail, names a slot cannot
// hold, the default profile's place, and choices still pending while the page changes.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device/shortcuts/shell_link.h"
#include "profiles/profile_store.h"
#include "res/resource.h"
#include "tests/profiles/profile_bytes.h"
#include "tests/support/device.h"
#include "tests/support/device_keys.h"
#include "tests/ui/buttons_driver.h"
#include "tests/ui/sheet_driver.h"
#include "ui/buttons_page.h"

namespace {

using namespace buttons_driver;
using profile_bytes::make;
using profile_bytes::shown;
using sheet_driver::MessageBoxAnswerer;

const char kNotesRecord[] = "\xA7\xA7NotesCls\xA7" "C:\\Program Files\\Demo Apps\\demoApp.exe\xA7Notes";

std::wstring startMenu()
{
    wchar_t path[MAX_PATH] = L"";
    SHGetSpecialFolderPathW(nullptr, path, CSIDL_STARTMENU, FALSE);
    return path;
}

std::wstring inPrograms(const std::wstring& name)
{
    return startMenu() + L"\\Programs\\" + name;
}

class ButtonsChoicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sheet_driver::resetProgram();
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    }
    void TearDown() override
    {
        sheet_driver::closeEverything();
        for (const std::wstring& file : added_)
            DeleteFileW(file.c_str());
        CoUninitialize();
        device::reset();
    }
    // Files put into the Start menu for one test, removed after it.
    void addToStartMenu(const std::wstring& name, const std::wstring& target = L"",
                        const std::wstring& arguments = L"")
    {
        std::wstring path = inPrograms(name);
        if (target.empty())
            device::writeFile(path, "");
        else
            ASSERT_TRUE(makeShellLink(path.c_str(), target.c_str(), arguments.c_str(), nullptr));
        added_.push_back(path);
    }

private:
    std::vector<std::wstring> added_;
};

BOOL CALLBACK countOwnDialog(HWND window, LPARAM context)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) && !wcscmp(name, L"#32770"))
        ++*reinterpret_cast<int*>(context);
    return TRUE;
}

// The dialog windows of this process: the container and the sheet, and any box besides them.
int dialogsOfThisProcess()
{
    int count = 0;
    EnumWindows(countOwnDialog, reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST_F(ButtonsChoicesTest, TheApplicationChosenAgainStaysChosenAndTakesItsStores)
{
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(chooseApp(page, L"Notes"));
    clickCheckBox(page, IDC_CHECK_NO_DEFAULT);
    ASSERT_TRUE(chooseApp(page, L"Notes")) << "the entry as it was before its profile was saved";
    EXPECT_EQ(L"*Notes", sheet_driver::windowText(GetDlgItem(page, IDC_COMBO_APP)));
    EXPECT_EQ(std::wstring(L"Notes"), buttonsPageState.currentAppName);
    EXPECT_TRUE(checked(page, IDC_CHECK_NO_DEFAULT));

    ASSERT_TRUE(chooseAction(page, 1, L"<Backlight>"));
    tapMarker(page, 1);
    EXPECT_FALSE(markerPending(page, 1));
    EXPECT_STREQ("A7", getSlot(1, kAppBuffer));
    ASSERT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_OK));
    EXPECT_EQ(shown(make('1', {"", "A7"}, kNotesRecord)), shown(readProfile(L"Notes")));
}

// Yes at a switch stores the pending choice into the application being left, with that
// application's identity, whichever profile is chosen next.
TEST_F(ButtonsChoicesTest, YesAtASwitchStoresIntoTheApplicationLeft)
{
    struct Case {
        const wchar_t* next;
        const char* earlierPress;  // stored in Notes before, or null for no profile yet
    };
    const Case cases[] = {{L"Solitaire", nullptr}, {L"*<Default>", nullptr}, {L"Solitaire", "A1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.next) + (c.earlierPress ? L" after an earlier store" : L""));
        sheet_driver::resetProgram();
        if (c.earlierPress)
            writeProfile(L"Notes", make('0', {c.earlierPress}, kNotesRecord));
        HWND page = openButtons();
        ASSERT_NE(nullptr, page);
        ASSERT_TRUE(device::bringToFront(sheet_driver::sheet()));
        ASSERT_TRUE(chooseApp(page, c.earlierPress ? L"*Notes" : L"Notes"));
        ASSERT_TRUE(chooseAction(page, 1, L"<Backlight>"));
        MessageBoxAnswerer yes(IDYES);
        ASSERT_TRUE(chooseApp(page, c.next));
        ASSERT_TRUE(yes.wait(10000));
        EXPECT_EQ(L"You haven't saved changes. Do you want to save these now?", yes.text());
        EXPECT_EQ(shown(make('0', {c.earlierPress ? c.earlierPress : "", "A7"}, kNotesRecord)),
                  shown(readProfile(L"Notes")));
        std::vector<std::string> demo = device::journalEvents(L"demoApp");
        EXPECT_EQ(c.earlierPress ? 0 : 1, std::count(demo.begin(), demo.end(), "start"))
            << "only Notes is launched, and only when it has no identity yet";
        EXPECT_FALSE(device::fileExists(profilePath(L"Solitaire")));
        EXPECT_EQ(std::wstring(c.next), sheet_driver::windowText(GetDlgItem(page, IDC_COMBO_APP)));
        sheet_driver::closeEverything();
        device::reset();
    }
}

// A store that cannot capture the application stores nothing and shows what is stored, with
// no box of the shell's and nothing left pending.
TEST_F(ButtonsChoicesTest, AFailedCaptureStoresNothingAndShowsWhatIsStored)
{
    addToStartMenu(L"Read Me.txt");
    addToStartMenu(L"Uninstalled.lnk", L"C:\\Program Files\\Uninstalled\\gone.exe");
    writeProfile(L"default", make('0', {"A7"}));
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    const int dialogs = dialogsOfThisProcess();
    for (const wchar_t* application : {L"Read Me", L"Uninstalled", L"Late Riser"}) {
        SCOPED_TRACE(application);
        ASSERT_TRUE(chooseApp(page, application));
        ASSERT_TRUE(chooseAction(page, 0, L"<Today Screen>"));
        tapMarker(page, 0);
        EXPECT_EQ(dialogs, dialogsOfThisProcess()) << "the shell's error boxes stay away";
        EXPECT_EQ(L"<Backlight>", gestureText(page, 0)) << "the default profile's press, as stored";
        EXPECT_FALSE(markerPending(page, 0));
        EXPECT_EQ(0u, buttonsPageState.pendingGestures);
        EXPECT_STREQ("", getSlot(0, kAppBuffer));
        EXPECT_FALSE(buttonsPageState.profileChanged);
    }
    ASSERT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_OK));
    for (const wchar_t* profile : {L"Read_Me", L"Uninstalled", L"Late_Riser"})
        EXPECT_FALSE(device::fileExists(profilePath(profile))) << std::wstring(profile);
}

// A switch is stored as a choice is: ticked in an application whose identity cannot be
// captured it goes back, as a list does, and no profile is written or marked for it.
TEST_F(ButtonsChoicesTest, ASwitchWhoseCaptureFailsGoesBackAndNoProfileIsWritten)
{
    addToStartMenu(L"Read Me.txt");
    addToStartMenu(L"Uninstalled.lnk", L"C:\\Program Files\\Uninstalled\\gone.exe");
    writeProfile(L"default", make('0', {"A7"}));
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    const struct {
        const wchar_t* application;
        int box;
    } cases[] = {{L"Read Me", IDC_CHECK_NO_NAVIGATION}, {L"Uninstalled", IDC_CHECK_NO_DEFAULT},
                 {L"Late Riser", IDC_CHECK_NO_DEFAULT}};  // its window comes after the capture gives up
    for (const auto& c : cases) {
        SCOPED_TRACE(c.application);
        ASSERT_TRUE(chooseApp(page, c.application));
        clickCheckBox(page, c.box);
        EXPECT_FALSE(checked(page, c.box)) << "the switch goes back: nothing was stored";
        EXPECT_FALSE(buttonsPageState.ignoreDefault);
        EXPECT_FALSE(buttonsPageState.navDisabled);
        EXPECT_FALSE(buttonsPageState.profileChanged);
        EXPECT_EQ(L"<Backlight>", gestureText(page, 0)) << "the default profile's press still applies";
    }
    ASSERT_TRUE(chooseApp(page, L"Notes"));
    std::vector<std::wstring> apps = entries(GetDlgItem(page, IDC_COMBO_APP));
    for (const wchar_t* application : {L"Read Me", L"Uninstalled", L"Late Riser"})
        EXPECT_NE(apps.end(), std::find(apps.begin(), apps.end(), application)) << std::wstring(application) << " unmarked";
    ASSERT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_OK));
    for (const wchar_t* profile : {L"Read_Me", L"Uninstalled", L"Late_Riser"})
        EXPECT_FALSE(device::fileExists(profilePath(profile))) << std::wstring(profile);
}

// A profile file without its application's identity, as an earlier failed capture left it,
// never takes effect: the App list does not mark it and the page shows what the companion
// does there. The first store captures the identity, and the new profile takes its place.
TEST_F(ButtonsChoicesTest, AProfileFileWithoutItsIdentityIsNoProfile)
{
    writeProfile(L"default", make('0', {"A7"}));
    writeProfile(L"Notes", make('1', {"", "A1"}));
    writeProfile(L"Solitaire", make('1', {"", "A1"}, "\xA7\xA7SolitaireCls\xA7\xA7Solitaire"));
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    std::vector<std::wstring> apps = entries(GetDlgItem(page, IDC_COMBO_APP));
    EXPECT_NE(apps.end(), std::find(apps.begin(), apps.end(), L"Notes"));
    EXPECT_NE(apps.end(), std::find(apps.begin(), apps.end(), L"*Solitaire"));

    ASSERT_TRUE(chooseApp(page, L"Notes"));
    EXPECT_FALSE(checked(page, IDC_CHECK_NO_DEFAULT));
    EXPECT_EQ(L"<Backlight>", gestureText(page, 0)) << "the default profile's press, as the companion does it";
    EXPECT_EQ(L"", gestureText(page, 1));
    ASSERT_TRUE(chooseAction(page, 2, L"<Today Screen>"));
    tapMarker(page, 2);
    EXPECT_STREQ("A1", getSlot(2, kAppBuffer));
    std::vector<std::string> demo = device::journalEvents(L"demoApp");
    EXPECT_EQ(1, std::count(demo.begin(), demo.end(), "start")) << "Notes launched to learn its window";
    ASSERT_TRUE(chooseApp(page, L"*<Default>"));
    EXPECT_EQ(shown(make('0', {"", "", "A1"}, kNotesRecord)), shown(readProfile(L"Notes")));
    apps = entries(GetDlgItem(page, IDC_COMBO_APP));
    EXPECT_NE(apps.end(), std::find(apps.begin(), apps.end(), L"*Notes"));
}

TEST_F(ButtonsChoicesTest, TheDefaultProfileHeadsTheListWhateverProgramsAreNamed)
{
    addToStartMenu(L"!Launcher.lnk", L"C:\\Program Files\\Demo Apps\\demoApp.exe", L"/class LauncherCls /title !Launcher");
    addToStartMenu(L"(Favourite).lnk");
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    std::vector<std::wstring> apps = entries(GetDlgItem(page, IDC_COMBO_APP));
    ASSERT_GE(apps.size(), 3u);
    EXPECT_EQ(L"*<Default>", apps[0]);
    EXPECT_EQ(L"!Launcher", apps[1]) << "the others sorted behind it";
    EXPECT_EQ(L"(Favourite)", apps[2]);

    ASSERT_TRUE(chooseApp(page, L"!Launcher"));
    EXPECT_FALSE(buttonsPageState.showingDefault);
    EXPECT_EQ(std::wstring(L"!Launcher"), buttonsPageState.currentAppName);
    EXPECT_TRUE(visible(page, IDC_CHECK_NO_DEFAULT));
    clickCheckBox(page, IDC_CHECK_NO_DEFAULT);
    ASSERT_TRUE(chooseApp(page, L"*<Default>"));
    EXPECT_TRUE(buttonsPageState.showingDefault);
    apps = entries(GetDlgItem(page, IDC_COMBO_APP));
    EXPECT_EQ(L"*<Default>", apps[0]) << "still first after the list is filled again";
    EXPECT_NE(apps.end(), std::find(apps.begin(), apps.end(), L"*!Launcher"));
    EXPECT_FALSE(device::fileExists(profilePath(L"_Default_")));
}

// A program whose name the device's code page cannot hold would be stored as another name.
TEST_F(ButtonsChoicesTest, AProgramNameOutsideTheCodePageIsRefused)
{
    addToStartMenu(L"Σημειώσεις.lnk");
    writeProfile(L"default", make('0', {"A7"}));
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(chooseAction(page, 0, L"Σημειώσεις"));
    tapMarker(page, 0);
    EXPECT_STREQ("A7", getSlot(0, kDefaultBuffer));
    EXPECT_EQ(L"<Backlight>", gestureText(page, 0));
    EXPECT_FALSE(markerPending(page, 0));
}

// A choice waiting for its marker stays shown, and its marker red, while the page shows the
// other rows afresh; its marker then stores what the user chose.
TEST_F(ButtonsChoicesTest, APendingChoiceStaysShownUntilStored)
{
    for (bool deleting : {true, false}) {
        SCOPED_TRACE(deleting ? "the default profile deleted" : "Disable default settings ticked");
        sheet_driver::resetProgram();
        writeProfile(L"default", make('0', {"A7", "", "A1"}));
        writeProfile(L"Notes", make('0', {}, kNotesRecord));
        HWND page = openButtons();
        ASSERT_NE(nullptr, page);
        if (!deleting) {
            ASSERT_TRUE(chooseApp(page, L"*Notes"));
        }
        ASSERT_TRUE(chooseAction(page, 0, L"<Today Settings>"));
        if (deleting) {
            MessageBoxAnswerer yes(IDYES);
            sheet_driver::tap(GetDlgItem(page, IDC_IMAGE_DELETE));
            ASSERT_TRUE(yes.wait(5000));
            EXPECT_FALSE(device::fileExists(profilePath(L"default")));
        } else {
            clickCheckBox(page, IDC_CHECK_NO_DEFAULT);
            EXPECT_EQ(L"", gestureText(page, 2)) << "the hold's fallback is gone at once";
        }
        EXPECT_EQ(L"<Today Settings>", gestureText(page, 0));
        EXPECT_TRUE(markerPending(page, 0));
        tapMarker(page, 0);
        EXPECT_STREQ("A4", getSlot(0, deleting ? kDefaultBuffer : kAppBuffer));
        ASSERT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_OK));
        if (deleting)
            EXPECT_EQ(shown(make('0', {"A4", "", "A1"})), shown(readProfile(L"default")));
        else
            EXPECT_EQ(shown(make('1', {"A4"}, kNotesRecord)), shown(readProfile(L"Notes")));
    }
}

}  // namespace
