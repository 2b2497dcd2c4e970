// The Buttons page under the keyboard, with real key events and the main loop's pumping: a
// text typed into a gesture list is a change like a chosen entry, Escape in an open list
// shows what is stored, the pad's keys in a focused list, Tab between the tab stops, and
// Enter and Escape that never end the sheet.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "profiles/action_catalogue.h"
#include "profiles/profile_store.h"
#include "res/resource.h"
#include "tests/profiles/profile_bytes.h"
#include "tests/support/device.h"
#include "tests/support/device_keys.h"
#include "tests/ui/buttons_driver.h"
#include "tests/ui/keyboard_driver.h"
#include "tests/ui/sheet_driver.h"
#include "ui/buttons_page.h"

namespace {

using namespace buttons_driver;
using keyboard_driver::differing;
using keyboard_driver::drawnPixels;
using keyboard_driver::focusedId;
using keyboard_driver::press;
using keyboard_driver::type;
using keyboard_driver::waitUntil;
using profile_bytes::make;
using profile_bytes::shown;
using sheet_driver::MessageBoxAnswerer;

const char kNotesRecord[] = "\xA7\xA7NotesCls\xA7" "C:\\Program Files\\Demo Apps\\demoApp.exe\xA7Notes";
constexpr DWORD kKeyWaitMs = 3000;

class ButtonsKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override { sheet_driver::resetProgram(); }
    void TearDown() override
    {
        sheet_driver::closeEverything();
        device::reset();
    }
    // The Buttons page in front with the keyboard; null when it did not come up.
    HWND openWithKeyboard()
    {
        HWND page = openButtons();
        if (!page || !device::takeKeyboard(sheet_driver::sheet()))
            return nullptr;
        return page;
    }
};

HWND gestureList(HWND page, int gesture)
{
    return GetDlgItem(page, IDC_COMBO_PRESS + gesture);
}

// A tap into a gesture list's edit field, which takes the keyboard there.
bool focusList(HWND page, int gesture)
{
    HWND list = gestureList(page, gesture);
    sheet_driver::tap(FindWindowExW(list, nullptr, L"Edit", nullptr));
    return waitUntil([&] { return focusedId() == IDC_COMBO_PRESS + gesture; }, kKeyWaitMs);
}

bool dropped(HWND list)
{
    return SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

// F4 opens the focused list, as its arrow does.
bool openList(HWND page, int gesture)
{
    press(VK_F4);
    return waitUntil([&] { return dropped(gestureList(page, gesture)); }, kKeyWaitMs);
}

bool typeInto(HWND page, int gesture, const std::wstring& text)
{
    type(text);
    return waitUntil([&] { return gestureText(page, gesture) == text; }, kKeyWaitMs);
}

// Every key sent before has been handled once a Tab sent after them has moved the focus.
bool keysHandled()
{
    int before = focusedId();
    press(VK_TAB);
    return waitUntil([before] { return focusedId() != before; }, kKeyWaitMs);
}

bool sheetOpen()
{
    return appState.mainWindow && IsWindow(appState.mainWindow) && sheet_driver::sheet() != nullptr;
}

TEST_F(ButtonsKeyboardTest, ATypedTextIsStoredByTheMarkerLikeAChosenEntry)
{
    struct Case {
        int gesture;
        bool inOpenList;  // typed into the open list and confirmed with Enter
        const wchar_t* text;
        const char* slot;
        const wchar_t* shownAfter;
    };
    const Case cases[] = {
        {0, true, L"Notes", "Notes", L"Notes"},
        {2, false, L"<backlight>", "A7", L"<Backlight>"},
        {0, false, L"Zebra Pad", "Zebra Pad", L"Zebra Pad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        sheet_driver::resetProgram();
        HWND page = openWithKeyboard();
        ASSERT_NE(nullptr, page);
        ASSERT_TRUE(focusList(page, c.gesture));
        if (c.inOpenList) {
            ASSERT_TRUE(openList(page, c.gesture));
        }
        ASSERT_TRUE(typeInto(page, c.gesture, c.text));
        EXPECT_TRUE(markerPending(page, c.gesture)) << "a typed text waits for its marker";
        if (c.inOpenList) {
            press(VK_RETURN);
            ASSERT_TRUE(waitUntil([&] { return !dropped(gestureList(page, c.gesture)); }, kKeyWaitMs));
            EXPECT_EQ(std::wstring(c.text), gestureText(page, c.gesture));
            EXPECT_TRUE(markerPending(page, c.gesture));
        }
        tapMarker(page, c.gesture);
        EXPECT_FALSE(markerPending(page, c.gesture));
        EXPECT_STREQ(c.slot, getSlot(c.gesture, kDefaultBuffer));
        EXPECT_EQ(std::wstring(c.shownAfter), gestureText(page, c.gesture)) << "the stored action, as shown again";
        ASSERT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_OK));
        std::string expected = c.gesture == 0 ? make('0', {c.slot}) : make('0', {"", "", c.slot});
        EXPECT_EQ(shown(expected), shown(readProfile(L"default")));
        sheet_driver::closeEverything();
        device::reset();
    }
}

TEST_F(ButtonsKeyboardTest, ATypedTextIsAskedAboutAtAnotherApplicationAndOkDropsIt)
{
    HWND page = openWithKeyboard();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(focusList(page, 0));
    ASSERT_TRUE(typeInto(page, 0, L"Zebra Pad"));
    MessageBoxAnswerer no(IDNO);
    ASSERT_TRUE(chooseApp(page, L"Notes"));
    ASSERT_TRUE(no.wait(10000)) << "the typed text is asked about";
    EXPECT_EQ(L"You haven't saved changes. Do you want to save these now?", no.text());
    EXPECT_FALSE(markerPending(page, 0));
    EXPECT_EQ(L"", gestureText(page, 0)) << "Notes' press, empty as the default's";

    ASSERT_TRUE(device::takeKeyboard(sheet_driver::sheet())) << "back from the box";
    ASSERT_TRUE(focusList(page, 0));
    ASSERT_TRUE(typeInto(page, 0, L"Zebra Pad"));
    ASSERT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_OK));
    EXPECT_FALSE(device::fileExists(profilePath(L"Notes"))) << "nothing stored in Notes";
    EXPECT_EQ(shown(make('0', {})), shown(readProfile(L"default")));
}

// Escape closes the open list and drops what it was to store: a text typed into it, or an
// entry chosen before it was opened again.
TEST_F(ButtonsKeyboardTest, EscapeInTheOpenListShowsTheStoredActionWithNothingPending)
{
    for (bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "a typed text" : "a chosen entry");
        sheet_driver::resetProgram();
        writeProfile(L"default", make('0', {"A1"}));
        HWND page = openWithKeyboard();
        ASSERT_NE(nullptr, page);
        ASSERT_TRUE(focusList(page, 0));
        if (!typed) {
            ASSERT_TRUE(chooseAction(page, 0, L"<Backlight>"));
        }
        ASSERT_TRUE(openList(page, 0));
        if (typed) {
            ASSERT_TRUE(typeInto(page, 0, L"Calc"));
        }
        ASSERT_TRUE(markerPending(page, 0));
        press(VK_ESCAPE);
        ASSERT_TRUE(waitUntil([&] { return !dropped(gestureList(page, 0)); }, kKeyWaitMs));
        EXPECT_EQ(L"<Today Screen>", gestureText(page, 0));
        EXPECT_FALSE(markerPending(page, 0));
        EXPECT_EQ(0u, buttonsPageState.pendingGestures);
        tapMarker(page, 0);
        EXPECT_STREQ("A1", getSlot(0, kDefaultBuffer));
        EXPECT_TRUE(sheetOpen());
        sheet_driver::closeEverything();
        device::reset();
    }
}

TEST_F(ButtonsKeyboardTest, ThePadsUpAndDownChooseInAFocusedList)
{
    HWND page = openWithKeyboard();
    ASSERT_NE(nullptr, page);
    std::vector<std::wstring> actions = entries(gestureList(page, 0));
    ASSERT_GE(actions.size(), 2u);
    ASSERT_TRUE(focusList(page, 0));
    press(VK_DOWN);
    EXPECT_TRUE(waitUntil([&] { return gestureText(page, 0) == actions[1]; }, kKeyWaitMs));
    EXPECT_TRUE(markerPending(page, 0));
    press(VK_UP);
    EXPECT_TRUE(waitUntil([&] { return gestureText(page, 0) == actions[0]; }, kKeyWaitMs));
    tapMarker(page, 0);
    EXPECT_STREQ("", getSlot(0, kDefaultBuffer));
    EXPECT_FALSE(dropped(gestureList(page, 0)));
}

// The empty entry stored in an application's slot leaves the slot to the default profile:
// the list shows that at once, as it does whenever the slot is shown.
TEST_F(ButtonsKeyboardTest, TheEmptyEntryStoredInAnApplicationShowsWhatItFallsBackOn)
{
    for (bool ignoreDefault : {false, true}) {
        SCOPED_TRACE(ignoreDefault ? "Disable default settings ticked" : "defaults apply");
        sheet_driver::resetProgram();
        writeProfile(L"default", make('0', {"A7"}));
        writeProfile(L"Notes", make(ignoreDefault ? '1' : '0', {"A1"}, kNotesRecord));
        HWND page = openButtons();
        ASSERT_NE(nullptr, page);
        ASSERT_TRUE(chooseApp(page, L"*Notes"));
        ASSERT_EQ(L"<Today Screen>", gestureText(page, 0));
        // The empty entry, always first.
        SendMessageW(gestureList(page, 0), CB_SETCURSEL, 0, 0);
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_COMBO_PRESS, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(gestureList(page, 0)));
        tapMarker(page, 0);
        EXPECT_STREQ("", getSlot(0, kAppBuffer));
        EXPECT_EQ(ignoreDefault ? L"" : L"<Backlight>", gestureText(page, 0));
        EXPECT_FALSE(markerPending(page, 0));
        tapButton(page, 1);
        tapButton(page, 0);
        EXPECT_EQ(ignoreDefault ? L"" : L"<Backlight>", gestureText(page, 0)) << "the same when shown again";
        sheet_driver::closeEverything();
        device::reset();
    }
}

// Tab and Shift+Tab visit the shown tab stops in their order, and the sheet's own controls.
TEST_F(ButtonsKeyboardTest, TabAndShiftTabFollowTheTabStopsOfEveryPage)
{
    struct Case {
        const char* name;
        int tab;                // page of the sheet
        const wchar_t* app;     // on the Buttons page: the application shown, or null
        bool padDirection;      // on the Buttons page: a pad direction selected
        std::vector<int> ring;  // the page's tab stops, then the sheet's OK, Cancel and tabs
    };
    const int kTabs = 12320;
    const Case cases[] = {
        // The pictures the screen shows between the App list and the rows are reached too: the
        // red cross, the button or pad direction selected (one stop for all ten), each row's
        // diskette after its list, and last the help.
        {"Buttons, default profile", 0, nullptr, false, {IDC_COMBO_APP, IDC_IMAGE_DELETE, IDC_IMAGE_BUTTON1, IDC_COMBO_PRESS, IDC_IMAGE_SAVE_PRESS, IDC_COMBO_HOLD, IDC_IMAGE_SAVE_HOLD, IDC_COMBO_DOUBLE, IDC_IMAGE_SAVE_DOUBLE, IDC_CHECK_NO_NAVIGATION, IDC_IMAGE_HELP, IDOK, IDCANCEL, kTabs}},
        {"Buttons, an application", 0, L"Notes", false, {IDC_COMBO_APP, IDC_IMAGE_DELETE, IDC_IMAGE_BUTTON1, IDC_COMBO_PRESS, IDC_IMAGE_SAVE_PRESS, IDC_COMBO_HOLD, IDC_IMAGE_SAVE_HOLD, IDC_COMBO_DOUBLE, IDC_IMAGE_SAVE_DOUBLE, IDC_CHECK_NO_DEFAULT, IDC_CHECK_NO_NAVIGATION, IDC_IMAGE_HELP, IDOK, IDCANCEL, kTabs}},
        {"Buttons, a pad direction", 0, nullptr, true, {IDC_COMBO_APP, IDC_IMAGE_DELETE, IDC_IMAGE_PAD, IDC_COMBO_PRESS, IDC_IMAGE_SAVE_PRESS, IDC_CHECK_NO_NAVIGATION, IDC_IMAGE_HELP, IDOK, IDCANCEL, kTabs}},
        {"Settings", 1, nullptr, false, {IDC_SLIDER_DELAY, IDC_COMBO_LANGUAGE, IDC_IMAGE_LEARNING_OFF, IDC_IMAGE_BUTTON1, IDC_IMAGE_UNMAP, IDC_IMAGE_HELP, IDOK, IDCANCEL, kTabs}},
        {"About", 2, nullptr, false, {IDC_ICON_PROGRAM, IDC_IMAGE_HELP, IDOK, IDCANCEL, kTabs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet_driver::resetProgram();
        HWND page = openWithKeyboard();
        ASSERT_NE(nullptr, page);
        if (c.app) {
            ASSERT_TRUE(chooseApp(page, c.app));
        }
        if (c.padDirection)
            tapPad(page, 35, 3);
        if (c.tab != 0) {
            ASSERT_NE(nullptr, sheet_driver::tapTab(c.tab));
        }
        // From the tab strip, which every page's ring holds.
        SetFocus(sheet_driver::tabControl());
        std::vector<int> forward, backward;
        for (size_t i = 0; i < c.ring.size(); ++i) {
            int before = focusedId();
            press(VK_TAB);
            waitUntil([before] { return focusedId() != before; }, kKeyWaitMs);
            forward.push_back(focusedId());
        }
        for (size_t i = 0; i < c.ring.size(); ++i) {
            int before = focusedId();
            press(VK_TAB, true);
            waitUntil([before] { return focusedId() != before; }, kKeyWaitMs);
            backward.insert(backward.begin(), focusedId());
        }
        std::vector<int> ring = c.ring;
        EXPECT_EQ(ring, forward);
        // Shift+Tab from the tab strip goes back through the same ring to the tab strip.
        std::vector<int> back(ring.end() - 1, ring.end());
        back.insert(back.end(), ring.begin(), ring.end() - 1);
        EXPECT_EQ(back, backward);
        sheet_driver::closeEverything();
        device::reset();
    }
}

// The pad's centre sends Enter. With a list closed, Enter opens the focused list and Escape
// does nothing; neither ends the sheet, from whichever control of the page.
TEST_F(ButtonsKeyboardTest, EnterAndEscapeNeverEndTheSheet)
{
    writeProfile(L"default", make('0', {"A1"}));
    HWND page = openWithKeyboard();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(focusList(page, 0));
    press(VK_ESCAPE);
    ASSERT_TRUE(keysHandled());
    EXPECT_TRUE(sheetOpen()) << "Escape on a closed list";

    ASSERT_TRUE(focusList(page, 0));
    press(VK_RETURN);
    ASSERT_TRUE(waitUntil([&] { return dropped(gestureList(page, 0)); }, kKeyWaitMs)) << "Enter opens the list";
    press(VK_DOWN);
    ASSERT_TRUE(waitUntil([&] { return gestureText(page, 0) != L"<Today Screen>"; }, kKeyWaitMs));
    std::wstring chosen = gestureText(page, 0);
    press(VK_RETURN);
    ASSERT_TRUE(waitUntil([&] { return !dropped(gestureList(page, 0)); }, kKeyWaitMs)) << "and Enter closes it";
    EXPECT_EQ(chosen, gestureText(page, 0));
    EXPECT_TRUE(markerPending(page, 0));
    EXPECT_TRUE(sheetOpen());

    for (int id : {IDC_CHECK_NO_NAVIGATION, IDC_COMBO_APP}) {
        SCOPED_TRACE(id);
        SetFocus(GetDlgItem(page, id));
        ASSERT_EQ(id, focusedId());
        for (WORD key : {VK_RETURN, VK_ESCAPE})
            press(key);
        ASSERT_TRUE(keysHandled());
        EXPECT_TRUE(sheetOpen());
        EXPECT_FALSE(checked(page, IDC_CHECK_NO_NAVIGATION));
    }
    EXPECT_TRUE(markerPending(page, 0)) << "the choice still waits for its marker";
    tapMarker(page, 0);
    EXPECT_NE("A1", std::string(getSlot(0, kDefaultBuffer)));
}

}  // namespace

namespace {

// The App list closed without a choice shows the profile still shown, whichever entry the
// keys went over; a choice confirmed with Enter switches, a question on the way included.
TEST_F(ButtonsKeyboardTest, TheAppListClosedWithoutAChoiceShowsTheShownProfile)
{
    HWND page = openWithKeyboard();
    ASSERT_NE(nullptr, page);
    HWND apps = GetDlgItem(page, IDC_COMBO_APP);
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "a tap into the press list");
        SetFocus(apps);
        press(VK_RETURN);
        ASSERT_TRUE(waitUntil([&] { return dropped(apps); }, kKeyWaitMs));
        press(VK_DOWN);
        ASSERT_TRUE(waitUntil([&] { return sheet_driver::windowText(apps) != L"*<Default>"; }, kKeyWaitMs));
        if (escape)
            press(VK_ESCAPE);
        else
            ASSERT_TRUE(focusList(page, 0));
        ASSERT_TRUE(waitUntil([&] { return !dropped(apps); }, kKeyWaitMs));
        EXPECT_EQ(L"*<Default>", sheet_driver::windowText(apps));
        EXPECT_TRUE(buttonsPageState.showingDefault);
    }

    ASSERT_TRUE(chooseAction(page, 0, L"<Backlight>"));
    SetFocus(apps);
    press(VK_RETURN);
    ASSERT_TRUE(waitUntil([&] { return dropped(apps); }, kKeyWaitMs));
    press(VK_DOWN);
    ASSERT_TRUE(waitUntil([&] { return sheet_driver::windowText(apps) != L"*<Default>"; }, kKeyWaitMs));
    std::wstring chosen = sheet_driver::windowText(apps);
    MessageBoxAnswerer no(IDNO);
    press(VK_RETURN);
    ASSERT_TRUE(no.wait(10000)) << "the pending choice is asked about";
    ASSERT_TRUE(waitUntil([&] { return !buttonsPageState.showingDefault; }, kKeyWaitMs));
    EXPECT_EQ(chosen, std::wstring(buttonsPageState.currentAppName));
    EXPECT_EQ(chosen, sheet_driver::windowText(apps));
}

}  // namespace

namespace {

// Opened with Enter and closed again, a list shows what it showed: an action with its
// argument, a program that only begins like an entry.
TEST_F(ButtonsKeyboardTest, AListOpenedAndClosedWithEnterShowsWhatItShowed)
{
    writeProfile(L"default", make('0', {"Calc", "MCGreeting.mac"}));
    HWND page = openWithKeyboard();
    ASSERT_NE(nullptr, page);
    for (int gesture : {0, 1}) {
        std::wstring before = gestureText(page, gesture);
        SCOPED_TRACE(before);
        ASSERT_TRUE(focusList(page, gesture));
        press(VK_RETURN);
        ASSERT_TRUE(waitUntil([&] { return dropped(gestureList(page, gesture)); }, kKeyWaitMs));
        EXPECT_EQ(before, gestureText(page, gesture)) << "open";
        press(VK_RETURN);
        ASSERT_TRUE(waitUntil([&] { return !dropped(gestureList(page, gesture)); }, kKeyWaitMs));
        EXPECT_EQ(before, gestureText(page, gesture)) << "closed again";
        EXPECT_FALSE(markerPending(page, gesture));
    }
    EXPECT_EQ(L"Calc", gestureText(page, 0));
    EXPECT_EQ(L"{Macro} Greeting", gestureText(page, 1));
}

}  // namespace

namespace {

// A name typed into a gesture list is taken whole, however much wider than the field it is,
// and its marker stores exactly what was typed: an action by its name, a program by its own,
// into an empty field, over what the field showed, or added to a field already full.
TEST_F(ButtonsKeyboardTest, ATypedNameWiderThanTheFieldIsTakenAndStoredWhole)
{
    enum Caret { Anywhere, OverAll, AtEnd };
    struct Case {
        const char* what;
        int gesture;
        const char* before;  // the slot the field shows first
        Caret caret;
        std::wstring typed;
        std::wstring shown;  // what the field shows once typed, and after the store
        std::string slot;
    };
    const std::wstring longest(kSlotTextLimit, L'W');
    const Case cases[] = {
        {"an action into an empty field", 1, "", Anywhere, L"<Connection Manager>", L"<Connection Manager>", "A8"},
        {"a program into an empty field", 2, "", Anywhere, L"Quarterly Budget Planner", L"Quarterly Budget Planner",
         "Quarterly Budget Planner"},
        {"an action over a macro", 0, "MCMorning Greeting.mac", OverAll, L"<Application switch>",
         L"<Application switch>", "M2"},
        {"added to a full field", 1, "MCGreeting.mac", AtEnd, L" Planner", L"{Macro} Greeting Planner",
         "{Macro} Greeting Planner"},
        {"more than a slot holds", 2, "", Anywhere, longest + L"WWWWWWWWWW", longest, std::string(longest.begin(), longest.end())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet_driver::resetProgram();
        std::vector<std::string> slots(3);
        slots[static_cast<size_t>(c.gesture)] = c.before;
        writeProfile(L"default", make('0', {slots[0], slots[1], slots[2]}));
        HWND page = openWithKeyboard();
        ASSERT_NE(nullptr, page);
        ASSERT_TRUE(focusList(page, c.gesture));
        if (c.caret == OverAll) {
            press(VK_HOME);
            press(VK_END, true);
        } else if (c.caret == AtEnd) {
            press(VK_END);
        }
        type(c.typed);
        waitUntil([&] { return gestureText(page, c.gesture) == c.shown; }, kKeyWaitMs);
        EXPECT_EQ(c.shown, gestureText(page, c.gesture)) << "as typed";
        EXPECT_TRUE(markerPending(page, c.gesture));
        tapMarker(page, c.gesture);
        EXPECT_EQ(c.slot, std::string(getSlot(c.gesture, kDefaultBuffer)));
        EXPECT_EQ(c.shown, gestureText(page, c.gesture)) << "as stored";
        ASSERT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_OK));
        slots[static_cast<size_t>(c.gesture)] = c.slot;
        EXPECT_EQ(shown(make('0', {slots[0], slots[1], slots[2]})), shown(readProfile(L"default")));
        sheet_driver::closeEverything();
        device::reset();
    }
}

}  // namespace

namespace {

int highlighted(HWND control)
{
    int count = 0;
    for (COLORREF pixel : drawnPixels(control, 0))
        count += pixel == GetSysColor(COLOR_HIGHLIGHT);
    return count;
}

}  // namespace

// Tab through the gesture lists, each holding a text: the focused one shows its text
// highlighted, the others none. A check box reached with Tab keeps its focus rectangle
// after Space ticks it.
TEST_F(ButtonsKeyboardTest, OnlyTheFocusedControlLooksFocusedAndItAlwaysShowsIt)
{
    HWND page = openWithKeyboard();
    ASSERT_NE(nullptr, page);
    for (int gesture = 0; gesture < 3; ++gesture) {
        ASSERT_TRUE(focusList(page, gesture));
        ASSERT_TRUE(typeInto(page, gesture, L"Zebra Pad"));
    }
    HWND check = GetDlgItem(page, IDC_CHECK_NO_NAVIGATION);
    // Right of the box itself, where the focus rectangle goes round the text.
    const int textFrom = 16;
    std::vector<COLORREF> unfocused = drawnPixels(check, textFrom);
    const int order[] = {IDC_COMBO_PRESS, IDC_COMBO_HOLD, IDC_COMBO_DOUBLE};
    // The tab stop before each list: the selected button, then each list's diskette.
    const int stopBefore[] = {IDC_IMAGE_BUTTON1, IDC_IMAGE_SAVE_PRESS, IDC_IMAGE_SAVE_HOLD};
    for (int i = 0; i < 3; ++i) {
        int id = order[i];
        SetFocus(GetDlgItem(page, stopBefore[i]));
        int before = focusedId();
        press(VK_TAB);
        ASSERT_TRUE(waitUntil([before] { return focusedId() != before; }, kKeyWaitMs));
        ASSERT_EQ(id, focusedId());
        for (int other : order) {
            int pixels = highlighted(GetDlgItem(page, other));
            if (other == id)
                EXPECT_GT(pixels, 0) << "list " << other << " has the focus and shows its text selected";
            else
                EXPECT_EQ(0, pixels) << "list " << other << " looks focused while " << id << " has the focus";
        }
    }
    press(VK_TAB);  // the double-click row's diskette
    press(VK_TAB);
    ASSERT_TRUE(waitUntil([] { return focusedId() == IDC_CHECK_NO_NAVIGATION; }, kKeyWaitMs));
    for (int other : order)
        EXPECT_EQ(0, highlighted(GetDlgItem(page, other))) << "list " << other << " with the check box focused";
    std::vector<COLORREF> focused = drawnPixels(check, textFrom);
    EXPECT_GT(differing(unfocused, focused), 0) << "the check box shows its focus rectangle";
    for (int tick = 0; tick < 2; ++tick) {
        std::vector<COLORREF> box = drawnPixels(check, 0);
        press(VK_SPACE);
        // Ticked or cleared and drawn so, with nothing of the page left to paint.
        ASSERT_TRUE(waitUntil(
            [&] {
                return drawnPixels(check, 0) != box && !GetUpdateRect(check, nullptr, FALSE) &&
                       !GetUpdateRect(page, nullptr, FALSE);
            },
            kKeyWaitMs));
        EXPECT_EQ(IDC_CHECK_NO_NAVIGATION, focusedId());
        EXPECT_EQ(0, differing(focused, drawnPixels(check, textFrom))) << "Space " << tick + 1 << ": the focus rectangle still shows";
    }
}

namespace {

const wchar_t kSettingsKey[] = L"Software\\lorvaTech\\quillWend";

// The first letter a gesture list's field shows at its left edge.
int firstShown(HWND page, int gesture)
{
    HWND field = FindWindowExW(gestureList(page, gesture), nullptr, L"Edit", nullptr);
    RECT client;
    GetClientRect(field, &client);
    return LOWORD(SendMessageW(field, EM_CHARFROMPOS, 0, MAKELPARAM(1, client.bottom / 2)));
}

LRESULT entryIndex(HWND list, const std::wstring& text)
{
    return SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
}

// The entry the open list shows selected, or "" with none.
std::wstring selectedEntry(HWND list)
{
    LRESULT index = SendMessageW(list, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? L"(none)" : entries(list)[static_cast<std::size_t>(index)];
}

}  // namespace

// A long action chosen with the pad shows its start, in the focused field and after it is left
// and stored; a long name typed keeps its end in view while it is typed, and shows its start
// once the field is left.
TEST_F(ButtonsKeyboardTest, ALongEntryShowsItsStartWheneverItIsNotTypedIn)
{
    device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"lang", 1);
    HWND page = openWithKeyboard();
    ASSERT_NE(nullptr, page);
    device::KeyboardDriver pad;
    pad.pumpWith(keyboard_driver::pumpAsTheProgram);
    ASSERT_TRUE(pad.start());
    const std::wstring close = L"<Applikation schlie\u00DFen>";
    HWND pressList = gestureList(page, 0);
    LRESULT index = entryIndex(pressList, close);
    ASSERT_GT(index, 0);
    ASSERT_LT(index, 12) << "a few presses of the pad away";
    ASSERT_TRUE(focusList(page, 0));
    for (LRESULT i = 0; i < index; ++i)
        pad.press("down");
    ASSERT_TRUE(waitUntil([&] { return gestureText(page, 0) == close; }, kKeyWaitMs));
    EXPECT_EQ(0, firstShown(page, 0)) << "chosen, with the focus on the list";
    press(VK_TAB);
    ASSERT_TRUE(waitUntil([] { return focusedId() == IDC_IMAGE_SAVE_PRESS; }, kKeyWaitMs));
    EXPECT_EQ(0, firstShown(page, 0)) << "the list left";
    tapMarker(page, 0);
    EXPECT_STREQ("M3", getSlot(0, kDefaultBuffer));
    EXPECT_EQ(0, firstShown(page, 0)) << "stored";

    const std::wstring typed = L"Quarterly Budget Planner Deluxe";
    ASSERT_TRUE(focusList(page, 2));
    ASSERT_TRUE(typeInto(page, 2, typed));
    EXPECT_GT(firstShown(page, 2), 0) << "while typed, the field follows the letters typed";
    press(VK_TAB);
    ASSERT_TRUE(waitUntil([] { return focusedId() == IDC_IMAGE_SAVE_HOLD; }, kKeyWaitMs));
    EXPECT_EQ(0, firstShown(page, 2)) << "typed, then left";
    EXPECT_EQ(typed, gestureText(page, 2)) << "taken whole";
}

// A list opened on a field that shows an action with its argument starts on that action's
// entry: Enter closes it with nothing changed, and the pad's Up goes to the entry before it.
TEST_F(ButtonsKeyboardTest, AnOpenedListStartsOnTheEntryItsFieldShows)
{
    device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"lang", 1);
    writeProfile(L"default", make('0', {"MCGreeting.mac"}));
    HWND page = openWithKeyboard();
    ASSERT_NE(nullptr, page);
    device::KeyboardDriver pad;
    pad.pumpWith(keyboard_driver::pumpAsTheProgram);
    ASSERT_TRUE(pad.start());
    HWND pressList = gestureList(page, 0);
    ASSERT_EQ(L"{Makro} Greeting", gestureText(page, 0));
    std::vector<std::wstring> all = entries(pressList);
    LRESULT macro = entryIndex(pressList, L"{Makro}");
    ASSERT_GT(macro, 1);
    ASSERT_TRUE(focusList(page, 0));
    for (int round = 0; round < 2; ++round) {
        pad.press("centre");
        ASSERT_TRUE(waitUntil([&] { return dropped(pressList); }, kKeyWaitMs));
        EXPECT_EQ(L"{Makro}", selectedEntry(pressList)) << "the open list starts on the field's entry";
        EXPECT_EQ(L"{Makro} Greeting", gestureText(page, 0));
        if (round == 0) {
            pad.press("centre");
            ASSERT_TRUE(waitUntil([&] { return !dropped(pressList); }, kKeyWaitMs));
            EXPECT_EQ(L"{Makro} Greeting", gestureText(page, 0));
            EXPECT_FALSE(markerPending(page, 0)) << "opened and closed, nothing changed";
        }
    }
    pad.press("up");
    ASSERT_TRUE(waitUntil([&] { return gestureText(page, 0) != L"{Makro} Greeting"; }, kKeyWaitMs));
    EXPECT_EQ(all[static_cast<std::size_t>(macro - 1)], gestureText(page, 0)) << "Up goes to the entry before";
    EXPECT_TRUE(markerPending(page, 0));
    press(VK_ESCAPE);
    ASSERT_TRUE(waitUntil([&] { return !dropped(pressList); }, kKeyWaitMs));
    EXPECT_EQ(L"{Makro} Greeting", gestureText(page, 0));
    EXPECT_FALSE(markerPending(page, 0));
}
