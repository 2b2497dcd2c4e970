// The Buttons page in the real sheet: its lists, switching profiles with the profile left
// saved, the check boxes, deleting, choosing buttons and pad directions, storing gestures.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_window.h"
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

const wchar_t kSettingsKey[] = L"Software\\lorvaTech\\quillWend";

// The identity record a capture of the demo application gives, by its window's class and title.
std::string record(const std::string& windowClass, const std::string& title)
{
    return "\xA7\xA7" + windowClass + "\xA7" "C:\\Program Files\\Demo Apps\\demoApp.exe\xA7" + title;
}

// The windows are closed before the device state is wiped, so no open page works on files and
// settings that are being removed. TearDown also runs after a failed ASSERT, which is why the
// tests can return early with the sheet still open.
class ButtonsPageTest : public ::testing::Test {
protected:
    void SetUp() override { sheet_driver::resetProgram(); }
    void TearDown() override
    {
        sheet_driver::closeEverything();
        device::reset();
    }
};

// Compares whole entries, so "Notes" does not match the marked "*Notes". Several tests rely on
// this to tell an application with a profile from one without.
bool contains(const std::vector<std::wstring>& list, const std::wstring& entry)
{
    return std::find(list.begin(), list.end(), entry) != list.end();
}

size_t countOf(const std::vector<std::wstring>& list, const std::wstring& entry)
{
    return static_cast<size_t>(std::count(list.begin(), list.end(), entry));
}

std::wstring startMenu()
{
    wchar_t path[MAX_PATH] = L"";
    SHGetSpecialFolderPathW(nullptr, path, CSIDL_STARTMENU, FALSE);
    return path;
}

// A Start-menu entry of the test's own, removed again by the caller.
void addStartMenuFile(const std::wstring& relative)
{
    // The relative path may name folders that do not exist yet. The part before the last backslash
    // is created with its parents first, since writing the file needs its folder.
    std::wstring path = startMenu() + L"\\" + relative;
    SHCreateDirectoryExW(nullptr, path.substr(0, path.rfind(L'\\')).c_str(), nullptr);
    device::writeFile(path, "");
}

TEST_F(ButtonsPageTest, FreshDeviceListsTheStartMenuWithFixedEntriesAndTheEmptyDefault)
{
    // Both shortcuts must be there before the page opens, because the lists are filled from the
    // Start menu at that point. They are removed before the first ASSERT, so a failure cannot
    // leave them behind for later tests, and the lists already hold their names.
    addStartMenuFile(L"Programs\\quillWend Setup.lnk");
    addStartMenuFile(L"Programs\\Deep\\Er\\Übersicht.lnk");
    HWND page = openButtons();
    DeleteFileW((startMenu() + L"\\Programs\\quillWend Setup.lnk").c_str());
    device::removeTree(startMenu() + L"\\Programs\\Deep");
    ASSERT_NE(nullptr, page);

    std::vector<std::wstring> apps = entries(GetDlgItem(page, IDC_COMBO_APP));
    ASSERT_FALSE(apps.empty());
    EXPECT_EQ(L"*<Default>", apps[0]);
    EXPECT_EQ(L"*<Default>", sheet_driver::windowText(GetDlgItem(page, IDC_COMBO_APP)));
    for (const wchar_t* name : {L"Today Screen", L"Notes", L"File Explorer", L"Solitaire", L"Übersicht"})
        EXPECT_EQ(1u, countOf(apps, name)) << std::wstring(name);
    EXPECT_EQ(2u, countOf(apps, L"Calculator")) << "the same name in two folders is listed twice";
    EXPECT_FALSE(contains(apps, L"quillWend Setup")) << "the program itself is no application to map";
    // The asterisk marks an application that has a profile file. On a fresh device the default
    // entry alone may carry it.
    for (const std::wstring& app : apps)
        EXPECT_TRUE(app == L"*<Default>" || app[0] != L'*') << "no profile files yet: " << app;

    // The control ids of the press, double-click and hold lists are consecutive, so the gesture
    // number 0, 1 or 2 added to the first id gives the list. A new id put between them would break
    // this loop.
    for (int gesture = 0; gesture < 3; ++gesture) {
        std::vector<std::wstring> actions = entries(GetDlgItem(page, IDC_COMBO_PRESS + gesture));
        ASSERT_FALSE(actions.empty());
        EXPECT_EQ(L"", actions[0]) << "gesture " << gesture;
        // From the application list, 2 is taken off for the entries that come from no Start-menu
        // file, 1 is added for the setup shortcut that list leaves out, 1 for the empty entry and
        // 35 for the actions. With 20 applications listed, a gesture list has 20 - 2 + 1 + 1 + 35
        // = 55 entries.
        EXPECT_EQ(apps.size() - 2 + 1 + 1 + 35, actions.size())
            << "gesture " << gesture << ": empty entry, every Start-menu file, the 35 actions";
        EXPECT_TRUE(contains(actions, L"quillWend Setup")) << "gesture lists keep every program";
        EXPECT_TRUE(contains(actions, L"<Backlight>"));
        EXPECT_EQ(L"", gestureText(page, gesture)) << "the empty default profile";
    }
    EXPECT_FALSE(checked(page, IDC_CHECK_NO_NAVIGATION));
    // The check box that turns off the fallback to the default profile has no meaning while the
    // default profile itself is shown, so it is hidden there.
    EXPECT_FALSE(visible(page, IDC_CHECK_NO_DEFAULT));
    EXPECT_TRUE(buttonsPageState.showingDefault);
}

TEST_F(ButtonsPageTest, WideAndDeepStartMenuTreesAreListedWhole)
{
    std::wstring wide = startMenu() + L"\\Programs\\Wide";
    for (int i = 0; i < 1000; ++i)
        addStartMenuFile(L"Programs\\Wide\\Program " + std::to_wstring(i) + L".lnk");
    // A chain of folders past the longest path the page forms: what fits is listed.
    std::wstring deep = L"\\\\?\\" + startMenu() + L"\\Programs";
    std::wstring relative;
    while (deep.size() < 300) {
        deep += L"\\deep folder";
        CreateDirectoryW(deep.c_str(), nullptr);
        std::wstring file = deep + L"\\At " + std::to_wstring(deep.size()) + L".lnk";
        device::writeFile(file, "");
    }
    HWND page = openButtons();
    device::removeTree(wide);
    device::removeTree(L"\\\\?\\" + startMenu() + L"\\Programs\\deep folder");
    ASSERT_NE(nullptr, page);
    std::vector<std::wstring> apps = entries(GetDlgItem(page, IDC_COMBO_APP));
    for (int i : {0, 1, 500, 999})
        EXPECT_TRUE(contains(apps, L"Program " + std::to_wstring(i))) << i;
    int deepListed = 0;
    for (const std::wstring& app : apps)
        if (app.compare(0, 3, L"At ") == 0)
            ++deepListed;
    size_t prefix = std::wstring(L"\\\\?\\").size();
    int fitting = 0;
    // Goes through the same folder lengths as the loop that made the chain, without touching the
    // disk. The two loops must keep the same step, limit of 300 and file name pattern, or the
    // expected count drifts from what was created.
    for (size_t length = (L"\\\\?\\" + startMenu() + L"\\Programs").size(); length < 300;) {
        length += std::wstring(L"\\deep folder").size();
        std::wstring name = L"\\At " + std::to_wstring(length) + L".lnk";
        // A path may have at most 259 characters, as the 260 include the closing null. For a
        // folder of 252 characters the name "\At 252.lnk" has 11, and 252 - 4 + 11 = 259 fits; the
        // next folder, at 264, gives 271 and does not.
        if (length - prefix + name.size() < 260)
            ++fitting;
    }
    // Guards against an empty proof: if no path fitted, an empty result would pass the next check
    // as well.
    EXPECT_GT(fitting, 0);
    EXPECT_EQ(fitting, deepListed) << "every program whose path fits, and nothing beyond";
}

// A text's width in the font the window draws with.
int textWidth(HWND window, const std::wstring& text)
{
    HDC dc = GetDC(window);
    // A fresh device context has the system font selected, not the window's own, so the font is
    // asked for and selected before measuring. The previous one is put back before the context is
    // released.
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return size.cx;
}

// What one open list showed. The client rectangle starts at 0, so its right edge is the width
// available to entries, while the frame is in screen coordinates and can be compared with the work
// area.
struct OpenList {
    int widestEntry = 0;  // in the list's font
    RECT client = {};
    RECT frame = {};      // on the screen
};

// Opens a list as a tap on its arrow does, and measures what it shows.
OpenList openList(HWND page, int id)
{
    HWND box = GetDlgItem(page, id);
    SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info = {};
    // GetComboBoxInfo fails unless the size field is set beforehand. It yields the handle of the
    // drop-down list, a window of its own, separate from the combo box that the dialog id names.
    info.cbSize = sizeof info;
    GetComboBoxInfo(box, &info);
    OpenList open;
    for (const std::wstring& entry : entries(box))
        open.widestEntry = std::max(open.widestEntry, textWidth(info.hwndList, entry));
    GetClientRect(info.hwndList, &open.client);
    GetWindowRect(info.hwndList, &open.frame);
    // Checked while the list is still open; the measurements too are taken before the next call
    // closes it.
    EXPECT_TRUE(IsWindowVisible(info.hwndList)) << "list " << id << " open";
    SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
    return open;
}

const int kGestureAndAppLists[] = {IDC_COMBO_APP, IDC_COMBO_PRESS, IDC_COMBO_DOUBLE, IDC_COMBO_HOLD};

// "<Connection Manager>" and "<Application switch>" are wider than what a gesture list's box
// would show of them.
TEST_F(ButtonsPageTest, AnOpenListShowsItsWidestEntryWhole)
{
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    for (int id : kGestureAndAppLists) {
        OpenList open = openList(page, id);
        // The 2 extra pixels ask for a little room beside the text, so an entry that exactly
        // touches the edge does not pass as shown whole.
        EXPECT_GE(open.client.right, open.widestEntry + 2) << "list " << id << " inside, beside its widest entry";
        // The application list holds programs and not actions, so the two long action names
        // checked below do not concern it.
        if (id == IDC_COMBO_APP)
            continue;
        for (const wchar_t* entry : {L"<Connection Manager>", L"<Application switch>"})
            EXPECT_GE(open.client.right, textWidth(GetDlgItem(page, id), entry) + 2)
                << "list " << id << ": " << std::wstring(entry);
    }
}

TEST_F(ButtonsPageTest, AnOpenListWiderThanTheScreenEndsAtItsEdge)
{
    // With 150 wide letters the name exceeds the width of the screen, which the loop confirms for
    // each list before it looks at the edge. The shortcut shows up in the gesture lists as well as
    // in the application list, so one file serves all four.
    std::wstring wide = L"Programs\\" + std::wstring(150, L'W') + L".lnk";
    addStartMenuFile(wide);
    HWND page = openButtons();
    DeleteFileW((startMenu() + L"\\" + wide).c_str());
    ASSERT_NE(nullptr, page);
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    for (int id : kGestureAndAppLists) {
        OpenList open = openList(page, id);
        EXPECT_GT(open.widestEntry, work.right - work.left) << "list " << id;
        EXPECT_EQ(work.right, open.frame.right) << "list " << id << " as wide as the screen lets it be";
    }
}

TEST_F(ButtonsPageTest, ALockedProfileIsShownEmptyAndLeftAsItWas)
{
    // Slot 0 holds an action, so an empty press field later on can only mean that the file was not
    // read. The identity record leaves the program path between its separators empty.
    std::string bytes = make('0', {"A7"}, "\xA7\xA7NotesCls\xA7\xA7Notes");
    writeProfile(L"Notes", bytes);
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    // A share mode of 0 makes any other attempt to open the file fail until this handle is closed,
    // which blocks both the loading and the saving of this profile.
    HANDLE lock = CreateFileW(profilePath(L"Notes").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    ASSERT_TRUE(chooseApp(page, L"*Notes"));
    EXPECT_EQ(L"", gestureText(page, 0)) << "nothing could be read";
    MessageBoxAnswerer ok(IDOK);
    // The click tries to store the new flag straight away and fails on the lock. The answerer is
    // created before it, so that it is in place when the message box appears.
    clickCheckBox(page, IDC_CHECK_NO_DEFAULT);
    ASSERT_TRUE(ok.wait(5000)) << "the refused change is said";
    EXPECT_EQ(L"The profile could not be stored: another program has its file open.", ok.text());
    EXPECT_FALSE(checked(page, IDC_CHECK_NO_DEFAULT)) << "and not shown as made";
    // Leaving Notes gives the page another occasion to save while the lock is still held. The
    // handle is closed after that, because the comparison has to read the file itself.
    ASSERT_TRUE(chooseApp(page, L"Solitaire"));
    CloseHandle(lock);
    EXPECT_EQ(shown(bytes), shown(readProfile(L"Notes"))) << "a save that cannot write leaves the file";

    // Deleted while the page is open: it loads as the empty profile.
    DeleteFileW(profilePath(L"Notes").c_str());
    ASSERT_TRUE(chooseApp(page, L"*Notes"));
    EXPECT_EQ(L"", gestureText(page, 0));
    EXPECT_FALSE(checked(page, IDC_CHECK_NO_DEFAULT));
}

TEST_F(ButtonsPageTest, ProfileFilesMarkTheirApplications)
{
    // An underscore in a profile's file name stands for a space in the application's name:
    // Today_Screen marks the entry "Today Screen".
    for (const wchar_t* name : {L"Notes", L"Today_Screen", L"Slow_Start", L"Übersicht"})
        writeProfile(name, make('0', {}, record("SomeCls", "Some")));
    // Files the companion passes over, having no identity: no profile of their applications.
    writeProfile(L"Tasks", make('1', {"A7"}));
    writeProfile(L"Contacts", "");
    addStartMenuFile(L"Programs\\Übersicht.lnk");
    HWND page = openButtons();
    DeleteFileW((startMenu() + L"\\Programs\\Übersicht.lnk").c_str());
    ASSERT_NE(nullptr, page);
    std::vector<std::wstring> apps = entries(GetDlgItem(page, IDC_COMBO_APP));
    for (const wchar_t* name :
         {L"*Notes", L"*Today Screen", L"*Slow Start", L"*Übersicht", L"Solitaire", L"Tasks", L"Contacts"})
        EXPECT_TRUE(contains(apps, name)) << std::wstring(name);
    // The mark replaces the plain entry instead of adding a second one, so "Notes" without its
    // asterisk must be gone. Tasks and Contacts have files but stay unmarked.
    for (const wchar_t* name : {L"Notes", L"*Tasks", L"*Contacts"})
        EXPECT_FALSE(contains(apps, name)) << std::wstring(name);
}

TEST_F(ButtonsPageTest, LabelsAndActionNamesFollowTheLanguage)
{
    // A null label is not compared; the loop skips it. The rows cover the lang values 0, 1 and 2.
    const struct {
        DWORD lang;
        const wchar_t* labels[5];
        const wchar_t* backlight;
    } cases[] = {
        {0, {L"Press:", L"Dbl.Click:", L"Hold:", L"Disable default settings", L"Disable navigation button"}, L"<Backlight>"},
        {1, {L"Klicken:", L"Dopp.Klicken:", L"Halten:", L"Default Einstellungen ignorieren", nullptr}, L"<Beleuchtung>"},
        {2, {L"clic:", L"doble clic:", L"Mantener:", L"Ignorar ajustes predeterminados", nullptr}, L"<Luz de Fondo>"},
    };
    const int ids[5] = {IDC_LABEL_PRESS, IDC_LABEL_DOUBLE, IDC_LABEL_HOLD, IDC_CHECK_NO_DEFAULT, IDC_CHECK_NO_NAVIGATION};
    for (const auto& c : cases) {
        // Each language needs a program started afresh, with the setting and the profile written
        // before the page opens. The windows are closed at the end of each turn for the same
        // reason.
        sheet_driver::resetProgram();
        device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"lang", c.lang);
        // Slots are numbered button * 3 + gesture, with both counted from 0 and the gestures in
        // the order press, double click, hold. The third slot is therefore the hold of the first
        // button.
        writeProfile(L"default", make('0', {"", "", "A7"}));
        HWND page = openButtons();
        ASSERT_NE(nullptr, page) << "lang " << c.lang;
        for (int i = 0; i < 5; ++i) {
            if (c.labels[i]) {
                EXPECT_EQ(std::wstring(c.labels[i]), sheet_driver::windowText(GetDlgItem(page, ids[i])))
                    << "lang " << c.lang << ", control " << ids[i];
            }
        }
        EXPECT_TRUE(contains(entries(GetDlgItem(page, IDC_COMBO_PRESS)), c.backlight)) << "lang " << c.lang;
        EXPECT_EQ(std::wstring(c.backlight), gestureText(page, 2)) << "lang " << c.lang << ": button 1's hold";
        sheet_driver::closeEverything();
    }
}

TEST_F(ButtonsPageTest, LeavingTheDefaultProfileRewritesItAndAnApplicationInheritsItsNavigation)
{
    writeProfile(L"default", make('2', {"A7"}));
    writeProfile(L"Solitaire", make('1', {}, record("SolitaireCls", "Solitaire")));
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(checked(page, IDC_CHECK_NO_NAVIGATION)) << "the default profile's flag";
    EXPECT_TRUE(buttonsPageState.navDisabled);
    EXPECT_FALSE(buttonsPageState.profileChanged);
    // With the file gone, finding it again after the switch proves that leaving the profile wrote
    // it, although profileChanged was false.
    DeleteFileW(profilePath(L"default").c_str());

    // While navigation is disabled, the press slots of the five pad directions get fixed values on
    // saving. The directions have indexes 5 to 9, so these are slots 15, 18, 21, 24 and 27; A7 in
    // slot 0 is kept.
    ASSERT_TRUE(chooseApp(page, L"Notes"));
    EXPECT_EQ(shown(make('2', {"A7", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "S1", "", "", "S2", "", "",
                               "S3", "", "", "S4", "", "", "S9"})),
              shown(readProfile(L"default")))
        << "written on leaving, unchanged but for the pad's forced slots";
    EXPECT_FALSE(buttonsPageState.showingDefault);
    EXPECT_EQ(std::wstring(L"Notes"), buttonsPageState.currentAppName);
    EXPECT_TRUE(checked(page, IDC_CHECK_NO_NAVIGATION)) << "Notes has no profile: inherits the default's";
    EXPECT_TRUE(visible(page, IDC_CHECK_NO_DEFAULT));
    EXPECT_FALSE(checked(page, IDC_CHECK_NO_DEFAULT));
    EXPECT_EQ(L"<Backlight>", gestureText(page, 0)) << "the default profile's press of button 1";

    // An application with a profile of its own keeps its own flags.
    ASSERT_TRUE(chooseApp(page, L"*Solitaire"));
    // Solitaire's flag is '1', which turns the default settings off and leaves navigation on. The
    // default profile's '2' does not carry over, nor does its A7 in slot 0.
    EXPECT_FALSE(checked(page, IDC_CHECK_NO_NAVIGATION));
    EXPECT_TRUE(checked(page, IDC_CHECK_NO_DEFAULT));
    EXPECT_EQ(L"", gestureText(page, 0)) << "ignores the default profile";
}

TEST_F(ButtonsPageTest, DisableDefaultSettingsRemovesTheFallbackAtOnce)
{
    // Both entries belong to the second button, index 1: the default profile's A7 is slot 1 * 3 +
    // 2 = 5, its hold, and the A1 in Notes is slot 1 * 3 + 0 = 3, its press. One button thus shows
    // a gesture of its own beside one that falls back.
    writeProfile(L"default", make('0', {"", "", "", "", "", "A7"}));
    writeProfile(L"Notes", make('0', {"", "", "", "A1"}, record("NotesCls", "Notes")));
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(chooseApp(page, L"*Notes"));
    tapButton(page, 1);
    EXPECT_EQ(L"<Today Screen>", gestureText(page, 0)) << "its own press";
    EXPECT_EQ(L"<Backlight>", gestureText(page, 2)) << "the default profile's hold";

    clickCheckBox(page, IDC_CHECK_NO_DEFAULT);
    EXPECT_EQ(L"<Today Screen>", gestureText(page, 0));
    EXPECT_EQ(L"", gestureText(page, 2)) << "the fallback is gone at once";
    EXPECT_TRUE(buttonsPageState.profileChanged);
    ASSERT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_OK));
    // The saved profile differs from the loaded one in its flag, '0' to '1'. The fallback's A7 was
    // merely displayed and must not turn up among Notes' own slots.
    EXPECT_EQ(shown(make('1', {"", "", "", "A1"}, record("NotesCls", "Notes"))), shown(readProfile(L"Notes")));
}

TEST_F(ButtonsPageTest, OkSavesWhatWasStoredAndLosesWhatIsStillPending)
{
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    // Choosing an entry merely marks the gesture as pending. The slot in the buffer changes when
    // its marker is tapped, and the file is written later still, by OK.
    ASSERT_TRUE(chooseAction(page, 0, L"<Backlight>"));
    EXPECT_TRUE(markerPending(page, 0));
    EXPECT_EQ(buttonsPageState.markerPending, shownPicture(page, IDC_IMAGE_SAVE_PRESS));
    tapMarker(page, 0);
    EXPECT_FALSE(markerPending(page, 0));
    EXPECT_EQ(buttonsPageState.markerClean, shownPicture(page, IDC_IMAGE_SAVE_PRESS));
    EXPECT_STREQ("A7", getSlot(0, kDefaultBuffer));
    tapMarker(page, 0);  // nothing pending: nothing happens
    // This choice is left without a tap on its marker, so slot 2 stays empty and is missing from
    // the file that OK writes.
    ASSERT_TRUE(chooseAction(page, 2, L"<Today Screen>"));
    EXPECT_TRUE(markerPending(page, 2));
    ASSERT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_OK));
    EXPECT_EQ(shown(make('0', {"A7"})), shown(readProfile(L"default"))) << "the pending hold is lost";
}

TEST_F(ButtonsPageTest, PendingChangesAreStoredOrDroppedBeforeAnotherButtonIsShown)
{
    writeProfile(L"default", make('0', {"", "", "", "A1"}));
    // Both answers clear the pending marks and go on to the tapped button; they differ in whether
    // the choices reach the slots.
    for (int answer : {IDNO, IDYES}) {
        sheet_driver::resetProgram();
        writeProfile(L"default", make('0', {"", "", "", "A1"}));
        HWND page = openButtons();
        ASSERT_NE(nullptr, page);
        ASSERT_TRUE(chooseAction(page, 0, L"<Backlight>"));
        ASSERT_TRUE(chooseAction(page, 2, L"<Today Settings>"));
        MessageBoxAnswerer answerer(answer);
        tapButton(page, 1);
        ASSERT_TRUE(answerer.wait(5000)) << "answer " << answer;
        EXPECT_EQ(L"You haven't saved changes. Do you want to save these now?", answerer.text());
        EXPECT_EQ(L"quillWend", answerer.title());
        EXPECT_EQ(0u, buttonsPageState.pendingGestures);
        for (int gesture = 0; gesture < 3; ++gesture)
            EXPECT_FALSE(markerPending(page, gesture)) << "answer " << answer << ", gesture " << gesture;
        EXPECT_EQ(1, buttonsPageState.selectedButton);
        EXPECT_EQ(L"<Today Screen>", gestureText(page, 0)) << "button 2's press shown";
        // The choices belong to the button being left, index 0, so they must land in slots 0 and
        // 2. Stored after the selection had moved, they would end up in slots 3 and 5 of the
        // button now shown.
        EXPECT_STREQ(answer == IDYES ? "A7" : "", getSlot(0, kDefaultBuffer)) << "answer " << answer;
        EXPECT_STREQ(answer == IDYES ? "A4" : "", getSlot(2, kDefaultBuffer)) << "answer " << answer;
        sheet_driver::closeEverything();
    }
}

TEST_F(ButtonsPageTest, TappingTheSameButtonAgainShowsWhatItsSlotsHold)
{
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(chooseAction(page, 1, L"<Backlight>"));
    MessageBoxAnswerer answerer(IDNO);
    // The button tapped is the one already selected. The question is asked all the same, and after
    // No the fields must be filled again from the slots, or the dropped choice would stay on view.
    tapButton(page, 0);
    ASSERT_TRUE(answerer.wait(5000));
    EXPECT_EQ(0, buttonsPageState.selectedButton);
    EXPECT_EQ(L"", gestureText(page, 1)) << "the dropped choice is not shown as if stored";
    EXPECT_NE(buttonsPageState.pictures[0], shownPicture(page, IDC_IMAGE_BUTTON1)) << "still selected";
}

TEST_F(ButtonsPageTest, DeleteAsksThenRemovesTheFileAndTheMark)
{
    writeProfile(L"Notes", make('1', {"A7"}, record("NotesCls", "Notes")));
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(chooseApp(page, L"Solitaire"));
    // The helper answers No to the question, so it can probe the delete command without removing
    // anything, as the check on the file below confirms.
    EXPECT_FALSE(commandAsksQuestion(page, IDC_IMAGE_DELETE)) << "Solitaire has no profile to delete";

    ASSERT_TRUE(chooseApp(page, L"*Notes"));
    EXPECT_TRUE(commandAsksQuestion(page, IDC_IMAGE_DELETE)) << "answered No";
    EXPECT_TRUE(device::fileExists(profilePath(L"Notes")));
    EXPECT_FALSE(buttonsPageState.showingDefault);

    MessageBoxAnswerer answerer(IDYES);
    sheet_driver::tap(GetDlgItem(page, IDC_IMAGE_DELETE));
    ASSERT_TRUE(answerer.wait(5000));
    EXPECT_EQ(L"Do you really want to delete profile?", answerer.text());
    EXPECT_FALSE(device::fileExists(profilePath(L"Notes")));
    std::vector<std::wstring> apps = entries(GetDlgItem(page, IDC_COMBO_APP));
    // The application is still installed, so its entry stays and loses just the asterisk. The
    // selection moves to the default profile, whose application name is the empty string.
    EXPECT_TRUE(contains(apps, L"Notes"));
    EXPECT_FALSE(contains(apps, L"*Notes"));
    EXPECT_EQ(L"*<Default>", sheet_driver::windowText(GetDlgItem(page, IDC_COMBO_APP)));
    EXPECT_TRUE(buttonsPageState.showingDefault);
    EXPECT_EQ(std::wstring(), buttonsPageState.currentAppName);
    EXPECT_FALSE(visible(page, IDC_CHECK_NO_DEFAULT)) << "the default profile is shown";
    EXPECT_EQ(L"", gestureText(page, 0)) << "the default profile's press";
}

TEST_F(ButtonsPageTest, DeletingTheDefaultProfileKeepsWhatIsShownForTheNextSave)
{
    writeProfile(L"default", make('0', {"A7"}));
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    MessageBoxAnswerer answerer(IDYES);
    sheet_driver::tap(GetDlgItem(page, IDC_IMAGE_DELETE));
    ASSERT_TRUE(answerer.wait(5000));
    EXPECT_FALSE(device::fileExists(profilePath(L"default")));
    // Deleting removes the file but leaves the default profile's slots in memory, which is why OK
    // can write the same contents again.
    EXPECT_EQ(L"<Backlight>", gestureText(page, 0));
    ASSERT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_OK));
    EXPECT_EQ(shown(make('0', {"A7"})), shown(readProfile(L"default")));
}

TEST_F(ButtonsPageTest, DisableNavigationForcesThePadSlotsAndIgnoresPadTaps)
{
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    clickCheckBox(page, IDC_CHECK_NO_NAVIGATION);
    EXPECT_TRUE(buttonsPageState.navDisabled);
    // This point is the middle of the pad, which selects direction 9 when navigation is enabled,
    // so an unchanged selection shows that the tap was ignored.
    tapPad(page, 35, 15);
    EXPECT_EQ(0, buttonsPageState.selectedButton) << "pad taps ignored";
    tapButton(page, 3);
    EXPECT_EQ(3, buttonsPageState.selectedButton) << "hardware buttons still work";
    ASSERT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_OK));
    std::string expected = make('2', {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "S1", "", "", "S2",
                                      "", "", "S3", "", "", "S4", "", "", "S9"});
    EXPECT_EQ(shown(expected), shown(readProfile(L"default")));
}

TEST_F(ButtonsPageTest, PadBandsAtRealPointsOfThePadPicture)
{
    // The points sit on both sides of each band's edge. At y = 15, for instance, x = 25 is still
    // left (7), 26 to 44 is the middle (9) and 45 to 69 is right (8), while 70 lies outside. The
    // corners, such as (10, 5), select nothing.
    const struct {
        int x, y;
        int expected;  // ButtonIndex, or 0 for no direction (button 1 stays selected)
    } cases[] = {
        {35, 5, 5},  {35, 9, 5},  {24, 5, 5},  {46, 5, 5},  {23, 5, 0},  {47, 5, 0},  {35, 10, 0},
        {35, 20, 0}, {35, 25, 6}, {35, 32, 6}, {35, 33, 0}, {25, 15, 7}, {0, 15, 7},  {26, 15, 9},
        {44, 15, 9}, {45, 15, 8}, {69, 15, 8}, {70, 15, 0}, {10, 5, 0},  {10, 25, 0},
    };
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    RECT pad;
    GetClientRect(GetDlgItem(page, IDC_IMAGE_PAD), &pad);
    // The coordinates in the table hold for a picture of 70 by 30 pixels, so any other size stops
    // the test here instead of failing case by case.
    ASSERT_EQ(70, pad.right);
    ASSERT_EQ(30, pad.bottom);
    for (const auto& c : cases) {
        // Returning to the first button before each tap makes a tap without effect visible as 0,
        // whatever the case before it had selected.
        tapButton(page, 0);
        tapPad(page, c.x, c.y);
        EXPECT_EQ(c.expected, buttonsPageState.selectedButton) << "(" << c.x << ", " << c.y << ")";
        bool onPad = c.expected >= 5;
        // The picture of a direction is found 5 places after its index, so 5 to 9 use pictures 10
        // to 14. Picture 15 is the pad with no direction selected.
        EXPECT_EQ(onPad ? buttonsPageState.pictures[c.expected + 5] : buttonsPageState.pictures[15],
                  shownPicture(page, IDC_IMAGE_PAD))
            << "(" << c.x << ", " << c.y << ")";
        // A pad direction can be given a press and nothing else, so the double-click and hold
        // controls disappear while one is selected.
        EXPECT_EQ(!onPad, visible(page, IDC_COMBO_HOLD)) << "(" << c.x << ", " << c.y << ")";
        EXPECT_EQ(!onPad, visible(page, IDC_IMAGE_SAVE_DOUBLE)) << "(" << c.x << ", " << c.y << ")";
        EXPECT_TRUE(visible(page, IDC_COMBO_PRESS));
    }
    tapButton(page, 4);
    EXPECT_TRUE(visible(page, IDC_COMBO_DOUBLE) && IsWindowEnabled(GetDlgItem(page, IDC_COMBO_DOUBLE)));
    EXPECT_EQ(buttonsPageState.pictures[9], shownPicture(page, IDC_IMAGE_BUTTON5));
    EXPECT_EQ(buttonsPageState.pictures[0], shownPicture(page, IDC_IMAGE_BUTTON1));
}

// A real tap on the screen: the pad picture lets it through to the page, wherever the
// page sits on the screen.
TEST_F(ButtonsPageTest, AScreenTapOnThePadReachesThePage)
{
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    HWND sheetWindow = sheet_driver::sheet();
    ASSERT_TRUE(device::bringToFront(sheetWindow));
    // The first point lies in the upper band, direction 5, and the second in the right one,
    // direction 8, so the second tap has to change the selection again.
    for (POINT inPad : {POINT{35, 3}, POINT{60, 15}}) {
        POINT onScreen = inPad;
        ClientToScreen(GetDlgItem(page, IDC_IMAGE_PAD), &onScreen);
        // The press carries its own position; the screen is the whole virtual desktop.
        INPUT clicks[2] = {};
        clicks[0].type = clicks[1].type = INPUT_MOUSE;
        // Absolute mouse input counts the screen's width as 65536 steps. The 1 added makes up for
        // rounding down: on a screen 240 wide, x = 95 gives 25941, which leads back to 94.998 and
        // so to pixel 94, while 25942 leads to 95.002 and pixel 95.
        clicks[0].mi.dx = clicks[1].mi.dx = MulDiv(onScreen.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
        clicks[0].mi.dy = clicks[1].mi.dy = MulDiv(onScreen.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
        clicks[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN;
        clicks[1].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTUP;
        SendInput(2, clicks, sizeof(INPUT));
        int expected = inPad.x == 35 ? 5 : 8;
        // SendInput merely queues the press and release and returns, so the selection has to be
        // waited for.
        EXPECT_TRUE(device::waitUntil([expected] { return buttonsPageState.selectedButton == expected; }, 3000))
            << "(" << inPad.x << ", " << inPad.y << "): " << buttonsPageState.selectedButton;
        // The next tap is a tap of its own, not the second half of a double tap.
        device::waitUntil([] { return false; }, GetDoubleClickTime() + 100);
    }
}

TEST_F(ButtonsPageTest, AStartMenuProgramIsStoredByNameAndAMissingOneKeepsItsName)
{
    writeProfile(L"default", make('0', {"Gone Program", "Calc"}));
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(L"Gone Program", gestureText(page, 0)) << "a program whose shortcut is gone";
    // With no matching entry in the list, nothing is selected there; the name is shown as text
    // alone. "Calc" must not select "Calculator" either, or a later save could change which
    // program the slot names.
    EXPECT_EQ(CB_ERR, SendDlgItemMessageW(page, IDC_COMBO_PRESS, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(L"Calc", gestureText(page, 1)) << "not Calculator, which only begins the same";

    tapPad(page, 35, 15);
    ASSERT_EQ(9, buttonsPageState.selectedButton);
    ASSERT_TRUE(chooseAction(page, 0, L"Calculator"));
    tapMarker(page, 0);
    // The middle of the pad is index 9, so its press is slot 9 * 3 = 27. A program goes into the
    // slot by its plain name, where an action uses a short code such as A7.
    EXPECT_STREQ("Calculator", getSlot(27, kDefaultBuffer));
    tapButton(page, 0);
    EXPECT_EQ(L"Gone Program", gestureText(page, 0));
    ASSERT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_OK));
    std::string expected = make('0', {"Gone Program", "Calc", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                      "", "", "", "", "", "", "", "", "", "", "", "Calculator"});
    EXPECT_EQ(shown(expected), shown(readProfile(L"default")));
}

TEST_F(ButtonsPageTest, ADocumentIsPickedInTheFileOpenDialogAndACancelStoresNothing)
{
    device::writeFile(L"C:\\My Documents\\list.pwi", "pocket word");
    writeProfile(L"default", make('0', {"A7"}));
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);

    ASSERT_TRUE(chooseAction(page, 0, L"{Document}"));
    {
        FileDialogAnswerer cancel(L"");
        tapMarker(page, 0);
        EXPECT_TRUE(cancel.answered());
    }
    EXPECT_STREQ("A7", getSlot(0, kDefaultBuffer)) << "a cancelled choice keeps the slot";
    EXPECT_EQ(L"<Backlight>", gestureText(page, 0));
    EXPECT_FALSE(markerPending(page, 0));

    ASSERT_TRUE(chooseAction(page, 0, L"{Document}"));
    FileDialogAnswerer pick(L"C:\\My Documents\\list.pwi");
    tapMarker(page, 0);
    ASSERT_TRUE(pick.answered());
    EXPECT_EQ(L"Find File", pick.title);
    EXPECT_EQ(5, pick.filterCount);
    EXPECT_EQ(2, pick.filterSelected) << "\"Documents\" first";
    // The slot holds the prefix DC followed by the full path, while the field shows the file name
    // alone after "{Document}".
    EXPECT_STREQ("DCC:\\My Documents\\list.pwi", getSlot(0, kDefaultBuffer));
    EXPECT_EQ(L"{Document} list.pwi", gestureText(page, 0));
    // Going to another button and back makes the page build the text from the slot again, instead
    // of leaving what the dialog's result had put there.
    tapButton(page, 1);
    tapButton(page, 0);
    EXPECT_EQ(L"{Document} list.pwi", gestureText(page, 0)) << "shown again from the slot";
    DeleteFileW(L"C:\\My Documents\\list.pwi");
}

TEST_F(ButtonsPageTest, TypicalEditCapturesNotesAndWritesItsProfileOnOk)
{
    HWND page = openButtons();
    ASSERT_NE(nullptr, page);
    HWND sheetWindow = sheet_driver::sheet();
    ASSERT_TRUE(device::bringToFront(sheetWindow));
    // Notes has no profile yet, so its window class and title are still unknown. Storing its first
    // gesture has to start the program to capture them.
    ASSERT_TRUE(chooseApp(page, L"Notes"));
    EXPECT_TRUE(device::fileExists(profilePath(L"default"))) << "the default profile left is written";
    tapButton(page, 1);
    ASSERT_TRUE(chooseAction(page, 2, L"<Backlight>"));
    EXPECT_TRUE(markerPending(page, 2));
    tapMarker(page, 2);
    EXPECT_FALSE(markerPending(page, 2));
    EXPECT_TRUE(buttonsPageState.profileChanged);
    std::vector<std::string> demo = device::journalEvents(L"demoApp");
    EXPECT_EQ(1, std::count(demo.begin(), demo.end(), "start")) << "Notes launched once";
    // The program's window may take a moment to go after the capture, so its absence is waited
    // for. The foreground window is checked after that.
    EXPECT_TRUE(device::waitUntil([] { return FindWindowW(L"NotesCls", nullptr) == nullptr; }, 5000)) << "and closed";
    EXPECT_EQ(sheetWindow, GetForegroundWindow()) << "quillWend in front again";
    EXPECT_FALSE(device::fileExists(profilePath(L"Notes"))) << "written on OK, not before";

    ASSERT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_OK));
    // The hold of button index 1 is slot 1 * 3 + 2 = 5. The record carries the class and title
    // read from the running window, in the same form that record() builds.
    EXPECT_EQ(shown(make('0', {"", "", "", "", "", "A7"}, record("NotesCls", "Notes"))), shown(readProfile(L"Notes")));
}

}  // namespace
