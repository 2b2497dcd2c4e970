// The macro and shortcut picker as the Buttons page opens it, and macro recording with the
// companion delivering hardware button 4 and the driver stand-in recording.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "base/companion.h"
#include "profiles/profile_store.h"
#include "recording/recording.h"
#include "res/resource.h"
#include "tests/profiles/profile_bytes.h"
#include "tests/support/device.h"
#include "tests/support/device_keys.h"
#include "tests/support/fake_device_calls.h"
#include "tests/ui/buttons_driver.h"
#include "tests/ui/keyboard_driver.h"
#include "tests/ui/picker_driver.h"
#include "tests/ui/sheet_driver.h"
#include "ui/buttons_page.h"
#include "ui/picker.h"

namespace {

using namespace picker_driver;
using buttons_driver::chooseAction;
using buttons_driver::gestureText;
using buttons_driver::tapMarker;
using profile_bytes::make;

const wchar_t kFolder[] = L"C:\\My Documents\\quillWend";
// A recording starts into this file; its end name then decides what the macro is called, newMacro
// staying when that name is empty.
const wchar_t kTarget[] = L"C:\\My Documents\\quillWend\\newMacro.mac";

std::wstring inFolder(const std::wstring& name)
{
    return std::wstring(kFolder) + L"\\" + name;
}

// The picker is modal: tapMarker runs its loop on the test's thread and returns once the picker
// has closed. So a test builds its PickerScript first, then taps the marker, and calls ran()
// before it reads what the script stored. Expectations inside a script run on the helper thread.
class PickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sheet_driver::resetProgram();
        // Both are globals of the program under test and outlive a test, so a recording or
        // selection left by one would be the next one's starting point.
        recordingState = Idle;
        pickerState = PickerState{Macro, L"", -1, nullptr};
        CreateDirectoryW(kFolder, nullptr);
    }
    void TearDown() override
    {
        sheet_driver::closeEverything();
        device::reset();
    }

    static void startCompanion()
    {
        // ASSERT_* returns from the function it stands in and so needs a void one. A failure here
        // does not stop openWithMacroChosen, whose callers check its page for null.
        ASSERT_NE(nullptr, device::start(L"C:\\Program Files\\quillWEND\\quillWarp.exe"));
        ASSERT_TRUE(device::waitUntil([] { return findCompanion() != nullptr; }, 5000));
    }
    // With the companion running: the Buttons page with "{Macro}" chosen for the press, so
    // that a tap on its marker opens the picker. Null when it could not be opened.
    static HWND openWithMacroChosen()
    {
        startCompanion();
        HWND page = buttons_driver::openButtons();
        return page && chooseAction(page, 0, L"{Macro}") ? page : nullptr;
    }
};

// The events of the companion's journal from the first RECORD_ARMED on.
std::vector<std::string> recordingEvents()
{
    std::vector<std::string> events = device::journalEvents(L"quillWarp");
    std::vector<std::string> tail;
    bool armed = false;
    for (const std::string& event : events) {
        // armed stays true once set, so events before the first arming are dropped and later ones
        // are kept, CONFIG_CLOSED included. A journal without an arming gives an empty list.
        armed = armed || event == "RECORD_ARMED";
        if (armed)
            tail.push_back(event);
    }
    return tail;
}

// The companion's recording-signal lines, whole.
std::vector<std::string> signalLines()
{
    std::vector<std::string> lines;
    // Tests the first 6 characters and keeps the rest of the line, since the word after SIGNAL
    // tells a start from a stop.
    for (const std::string& line : device::journal(L"quillWarp"))
        if (line.compare(0, 6, "SIGNAL") == 0)
            lines.push_back(line);
    return lines;
}

// Walk.MAC shows that the extension matches in either case, and old.mac that folders are listed
// too; notes.txt and a file called just mac stay out. The result is the label with .mac added, so
// Walk.MAC comes back as Walk.mac.
TEST_F(PickerTest, MacroModeListsMacroFilesAndFoldersAndReturnsTheChosenOne)
{
    device::writeFile(inFolder(L"Walk.MAC"), "m");
    CreateDirectoryW(inFolder(L"old.mac").c_str(), nullptr);
    device::writeFile(inFolder(L"notes.txt"), "t");
    device::writeFile(inFolder(L"mac"), "t");
    HWND page = buttons_driver::openButtons();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(chooseAction(page, 0, L"{Macro}"));

    std::vector<std::wstring> listed;
    PickerScript script([&listed](HWND picker) {
        listed = items(picker);
        EXPECT_EQ(L"Macro", heading(picker));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(picker, IDC_BUTTON_RECORD)));
        EXPECT_EQ(GetWindow(picker, GW_OWNER), appState.mainWindow);
        // OK from anything but its own button, or with nothing tapped, keeps the picker open.
        SendMessageW(picker, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        SendMessageW(picker, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(picker, IDOK)));
        EXPECT_TRUE(IsWindow(picker));
        tapItemNamed(picker, L"Walk");
        press(picker, IDOK);
    });
    tapMarker(page, 0);
    ASSERT_TRUE(script.ran());
    // The list's order is not part of the test. Sorting by character code puts Walk before old, as
    // W is 0x57 and o is 0x6F.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ((std::vector<std::wstring>{L"Walk", L"old"}), listed);
    EXPECT_EQ(L"Walk.mac", std::wstring(pickerState.result));
    EXPECT_STREQ("MCWalk.mac", getSlot(0, kDefaultBuffer));
    EXPECT_EQ(L"{Macro} Walk", gestureText(page, 0));
    EXPECT_FALSE(buttons_driver::markerPending(page, 0));
}

// With the pad or the keyboard: Tab into the list and Down select a name, and OK however it
// is given (Enter in the list, the pad's centre; Space or Enter on OK; a tap on OK) picks the
// name the list shows selected.
TEST_F(PickerTest, TheListsSelectionIsThePickHoweverItWasMade)
{
    device::writeFile(inFolder(L"Greeting.mac"), "m");
    device::writeFile(inFolder(L"Walk.mac"), "m");
    enum Confirm { EnterInList, SpaceOnOk, EnterOnOk, TapOnOk };
    const struct {
        const char* what;
        Confirm confirm;
        int downs;  // Down pressed in the list this often
    } cases[] = {{"Enter in the list", EnterInList, 1}, {"Space on OK", SpaceOnOk, 2},
                 {"Enter on OK", EnterOnOk, 1}, {"a tap on OK", TapOnOk, 2}};
    HWND page = buttons_driver::openButtons();
    ASSERT_NE(nullptr, page);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(chooseAction(page, 1, L"{Macro}"));
        std::wstring selected;
        PickerScript script([&](HWND picker) {
            // The keys are real input and go to whichever window has the keyboard, so the picker
            // must hold it before the first one.
            ASSERT_TRUE(device::takeKeyboard(picker));
            ASSERT_TRUE(device::tabTo(picker, list(picker))) << "Tab reaches the list";
            int index = -1;
            for (int i = 0; i < c.downs; ++i)
                index = pressInList(picker, VK_DOWN);
            // Nothing is selected at first, so one Down gives index 0 and two give 1. A key that
            // moves nothing makes pressInList return -1, which fails here before it can index the
            // list.
            ASSERT_EQ(c.downs - 1, index) << "Down selects the next name";
            // The name is read from the list, so the test does not depend on the order of the two
            // files.
            selected = items(picker)[static_cast<size_t>(index)];
            if (c.confirm == EnterInList) {
                pressKey(VK_RETURN);
            } else if (c.confirm == TapOnOk) {
                tapButton(picker, IDOK);
            } else {
                ASSERT_TRUE(device::tabTo(picker, GetDlgItem(picker, IDOK)));
                pressKey(c.confirm == SpaceOnOk ? VK_SPACE : VK_RETURN);
            }
            // The key may still be on its way. Leaving now would let PickerScript::run find the
            // picker open and cancel it, and the pick could be lost.
            EXPECT_TRUE(waitFor([picker] { return !IsWindow(picker); }, 5000)) << "the picker took the pick";
        });
        tapMarker(page, 1);
        ASSERT_TRUE(script.ran());
        EXPECT_EQ(selected + L".mac", std::wstring(pickerState.result));
        EXPECT_EQ("MC" + std::string(selected.begin(), selected.end()) + ".mac", std::string(getSlot(1, kDefaultBuffer)));
        EXPECT_EQ(L"{Macro} " + selected, gestureText(page, 1));
    }
}

// Rename is tap-and-hold's, as the help says: a tap on the name already selected keeps it
// selected and opens no editor, while the held name's Rename still does.
TEST_F(PickerTest, ATapOnTheSelectedNameDoesNotRenameIt)
{
    // The content lets the check at the end tell that the renamed file is the old one moved, not a
    // new one.
    device::writeFile(inFolder(L"Greeting.mac"), "greeting");
    HWND page = buttons_driver::openButtons();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(chooseAction(page, 0, L"{Macro}"));
    PickerScript script([](HWND picker) {
        ASSERT_TRUE(tapItemNamed(picker, L"Greeting"));
        // The first tap selects the name; this one lands on a name already selected, the case that
        // starts a rename in a list view with editable labels.
        ASSERT_TRUE(tapItemNamed(picker, L"Greeting"));
        // The list view would open its editor a double-click time after the second tap.
        EXPECT_FALSE(editorOpens(picker, 2 * GetDoubleClickTime() + 1000)) << "a tap on the selected name";
        ASSERT_TRUE(holdAndChoose(picker, itemIndex(picker, L"Greeting"), 1));
        ASSERT_TRUE(editorOpens(picker, 5000)) << "Rename from the held name's menu";
        ASSERT_TRUE(typeLabel(picker, L"Morning Greeting"));
        press(picker, IDOK);
    });
    tapMarker(page, 0);
    ASSERT_TRUE(script.ran());
    EXPECT_EQ("greeting", device::readFile(inFolder(L"Morning Greeting.mac")));
    EXPECT_STREQ("MCMorning Greeting.mac", getSlot(0, kDefaultBuffer));
}

TEST_F(PickerTest, ShortcutModeListsTheShortcutListAndCancelKeepsTheSlot)
{
    // Each line is a name, the byte 0xA7 and the keys. The picker shows the names in file order,
    // so Paste all is index 1 for the second script.
    device::writeFile(inFolder(L"qwShortcuts.txt"), "Copy\xA7^c\r\nPaste all\xA7^v\r\n");
    buttons_driver::writeProfile(L"default", make('0', {"", "", "A7"}));
    HWND page = buttons_driver::openButtons();
    ASSERT_NE(nullptr, page);

    ASSERT_TRUE(chooseAction(page, 2, L"{Shortcut}"));
    PickerScript cancel([](HWND picker) {
        EXPECT_EQ(L"Shortcuts", heading(picker));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(picker, IDC_BUTTON_RECORD)));
        EXPECT_EQ((std::vector<std::wstring>{L"Copy", L"Paste all"}), items(picker));
        // Without LVS_EDITLABELS the list view opens no editor, so a shortcut's name cannot be
        // changed in place.
        EXPECT_EQ(0, GetWindowLongPtrW(list(picker), GWL_STYLE) & LVS_EDITLABELS) << "shortcuts are not renamed";
        press(picker, IDCANCEL);
    });
    tapMarker(page, 2);
    ASSERT_TRUE(cancel.ran());
    EXPECT_EQ(L"", std::wstring(pickerState.result));
    EXPECT_STREQ("A7", getSlot(2, kDefaultBuffer)) << "a cancelled pick keeps what the slot held";
    // Choosing {Shortcut} had changed the choice for this gesture; after the cancelled pick the
    // page shows the text for A7 again.
    EXPECT_EQ(L"<Backlight>", gestureText(page, 2));

    ASSERT_TRUE(chooseAction(page, 2, L"{Shortcut}"));
    PickerScript pick([](HWND picker) {
        tapItem(picker, 1);
        press(picker, IDOK);
    });
    tapMarker(page, 2);
    ASSERT_TRUE(pick.ran());
    // MT marks a shortcut as MC marks a macro, and no extension follows the name.
    EXPECT_STREQ("MTPaste all", getSlot(2, kDefaultBuffer));
    EXPECT_EQ(L"{Shortcut} Paste all", gestureText(page, 2));
}

// A name the slot would hold cut names nothing that exists: OK on it stores nothing, as
// Cancel does, and the longest names that fit are stored whole.
TEST_F(PickerTest, NamesThatDoNotFitTheSlotWholeAreRefused)
{
    struct Case {
        const char* what;
        PickerMode mode;
        std::wstring name;
        bool fits;
    };
    // The longest slot text that fits is 101 characters: MC, 95 characters and .mac make 2 + 95 +
    // 4 = 101, and MT with 99 makes 101 too. One more m gives 102 and is refused.
    const Case cases[] = {
        {"macro of 95 characters", Macro, std::wstring(95, L'm'), true},
        {"macro of 96 characters", Macro, std::wstring(96, L'm'), false},
        {"shortcut of 99 characters", Shortcut, std::wstring(99, L's'), true},
        {"shortcut of 259 characters", Shortcut, std::wstring(259, L's'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp and TearDown run once for the whole test, so each case clears the program and the
        // device itself, here and at the end of the loop.
        sheet_driver::resetProgram();
        CreateDirectoryW(kFolder, nullptr);
        std::string name(c.name.begin(), c.name.end());
        if (c.mode == Macro)
            device::writeFile(inFolder(c.name + L".mac"), "m");
        else
            device::writeFile(inFolder(L"qwShortcuts.txt"), name + "\xA7^c\r\n");
        // The slot starts with A7 rather than empty, so that a refused name can be seen to leave
        // it as it was.
        buttons_driver::writeProfile(L"default", make('0', {"A7"}));
        HWND page = buttons_driver::openButtons();
        ASSERT_NE(nullptr, page);
        ASSERT_TRUE(chooseAction(page, 0, c.mode == Macro ? L"{Macro}" : L"{Shortcut}"));
        PickerScript script([&c](HWND picker) {
            ASSERT_TRUE(tapItemNamed(picker, c.name));
            press(picker, IDOK);
        });
        tapMarker(page, 0);
        ASSERT_TRUE(script.ran());
        std::string stored = c.mode == Macro ? "MC" + name + ".mac" : "MT" + name;
        EXPECT_EQ(c.fits ? stored : std::string("A7"), std::string(getSlot(0, kDefaultBuffer)));
        EXPECT_EQ(c.fits ? (c.mode == Macro ? L"{Macro} " : L"{Shortcut} ") + c.name : std::wstring(L"<Backlight>"),
                  gestureText(page, 0));
        // Whether the name was stored or refused, the marker is no longer pending once the picker
        // has closed.
        EXPECT_FALSE(buttons_driver::markerPending(page, 0));
        sheet_driver::closeEverything();
        device::reset();
    }
}

// Both pickers open from the same page: the folder is read anew at each opening, so removing it in
// between leaves an empty list instead of the thousand names.
TEST_F(PickerTest, AThousandMacrosAreListedAndAMissingFolderListsNone)
{
    for (int i = 0; i < 1000; ++i)
        device::writeFile(inFolder(L"Macro " + std::to_wstring(i) + L".mac"), "m");
    HWND page = buttons_driver::openButtons();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(chooseAction(page, 0, L"{Macro}"));
    PickerScript many([](HWND picker) {
        EXPECT_EQ(1000u, items(picker).size());
        press(picker, IDCANCEL);
    });
    tapMarker(page, 0);
    ASSERT_TRUE(many.ran());

    device::removeTree(kFolder);
    ASSERT_TRUE(chooseAction(page, 0, L"{Macro}"));
    PickerScript none([](HWND picker) {
        EXPECT_EQ(L"Macro", heading(picker));
        EXPECT_TRUE(items(picker).empty());
        press(picker, IDCANCEL);
    });
    tapMarker(page, 0);
    ASSERT_TRUE(none.ran());
}

// No qwShortcuts.txt is written, so the picker must open with the Shortcuts heading and no items,
// and the cancelled pick leaves the slot empty.
TEST_F(PickerTest, AMissingShortcutListShowsAnEmptyList)
{
    HWND page = buttons_driver::openButtons();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(chooseAction(page, 0, L"{Shortcut}"));
    PickerScript script([](HWND picker) {
        EXPECT_EQ(L"Shortcuts", heading(picker));
        EXPECT_TRUE(items(picker).empty());
        press(picker, IDCANCEL);
    });
    tapMarker(page, 0);
    ASSERT_TRUE(script.ran());
    EXPECT_STREQ("", getSlot(0, kDefaultBuffer));
}

// One script walks through the menu's choices in order, and the steps build on each other: Walk
// survives the refused names, becomes Evening walk, loses its file and gets it back, and is the
// item picked at the end.
TEST_F(PickerTest, TapAndHoldRenamesPlainNamesOnlyAndDeletesWithoutAsking)
{
    device::writeFile(inFolder(L"Walk.mac"), "walk");
    device::writeFile(inFolder(L"Taken.mac"), "taken");
    HWND page = buttons_driver::openButtons();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(chooseAction(page, 0, L"{Macro}"));
    PickerScript script([](HWND picker) {
        ASSERT_LE(0, itemIndex(picker, L"Walk"));
        // A path to the parent folder, a path with a drive, blanks alone and the name of another
        // macro. After each, the label and the file must both be unchanged, so the loop can start
        // again from Walk.
        for (const wchar_t* refused : {L"..\\Walk", L"C:\\Walk", L"   ", L"Taken"}) {
            ASSERT_TRUE(holdAndChoose(picker, itemIndex(picker, L"Walk"), 1)) << std::wstring(refused);
            ASSERT_TRUE(typeLabel(picker, refused)) << std::wstring(refused);
            EXPECT_LE(0, itemIndex(picker, L"Walk")) << std::wstring(refused) << ": the old name stays";
            EXPECT_TRUE(device::fileExists(inFolder(L"Walk.mac"))) << std::wstring(refused);
        }
        EXPECT_EQ("taken", device::readFile(inFolder(L"Taken.mac"))) << "never moved onto another macro";

        ASSERT_TRUE(holdAndChoose(picker, itemIndex(picker, L"Walk"), 1));
        // The blanks at both ends are trimmed and the inner one stays: the file becomes Evening
        // walk.mac.
        ASSERT_TRUE(typeLabel(picker, L"  Evening walk "));
        EXPECT_LE(0, itemIndex(picker, L"Evening walk"));
        EXPECT_EQ("walk", device::readFile(inFolder(L"Evening walk.mac")));
        EXPECT_FALSE(device::fileExists(inFolder(L"Walk.mac")));

        // Another program takes the file away: the rename fails and the name stays.
        DeleteFileW(inFolder(L"Evening walk.mac").c_str());
        ASSERT_TRUE(holdAndChoose(picker, itemIndex(picker, L"Evening walk"), 1));
        ASSERT_TRUE(typeLabel(picker, L"Night walk"));
        // The label follows the file: as the move failed, the list keeps Evening walk although
        // typeLabel entered another name.
        EXPECT_LE(0, itemIndex(picker, L"Evening walk"));
        EXPECT_EQ(-1, itemIndex(picker, L"Night walk"));
        device::writeFile(inFolder(L"Evening walk.mac"), "walk");

        // The tap makes Taken the picker's selection, so the -1 expected below shows that deleting
        // it also clears the selection.
        tapItem(picker, itemIndex(picker, L"Taken"));
        ASSERT_TRUE(holdAndChoose(picker, itemIndex(picker, L"Taken"), 2));
        EXPECT_FALSE(device::fileExists(inFolder(L"Taken.mac")));
        EXPECT_EQ(-1, itemIndex(picker, L"Taken"));
        EXPECT_EQ(-1, pickerState.selection) << "the tapped item is gone";
        press(picker, IDOK);
        // press() posts OK, so the picker needs a moment to act on it before its window can count
        // as still open.
        Sleep(200);
        EXPECT_TRUE(IsWindow(picker)) << "OK with nothing selected";
        // A held name shows selected, menu closed or not: OK picks it.
        ASSERT_TRUE(holdAndChoose(picker, itemIndex(picker, L"Evening walk"), 3));  // Close Menu
        press(picker, IDOK);
    });
    tapMarker(page, 0);
    EXPECT_TRUE(script.ran());
    EXPECT_EQ(L"Evening walk.mac", std::wstring(pickerState.result));
}

// Record tapped, the instruction answered, the recording started and ended by button 4 (in
// the application started for it, once it shows), then the named macro picked and OK: what the
// picker listed once the recording ended, and the instruction's text.
struct Recorded {
    std::vector<std::wstring> listed;
    std::wstring instruction;
};
void recordAndPick(HWND page, bool forApplication, const std::wstring& pick, Recorded* recorded)
{
    // The lambda writes recorded and reads pick on the helper thread. ran() at the end waits for
    // that thread, so the caller finds both fields filled.
    PickerScript script([&](HWND picker) {
        press(picker, IDC_BUTTON_RECORD);
        recorded->instruction = answerBox(picker, IDOK);
        // The recording is armed while the instruction is still up, so the state is already Armed
        // once the box has been answered.
        EXPECT_EQ(Armed, recordingState);
        // The user presses the button in the application the recording is for.
        if (forApplication) {
            EXPECT_TRUE(waitFor([] { return device::journalCount(L"demoApp", "shown") > 0; }, 5000));
        }
        pressButton4();
        // The state decides what button 4 means: the first press starts the recording, the second
        // ends it. Waiting for Recording and then for Idle keeps the two presses from running
        // together.
        ASSERT_TRUE(waitFor([] { return recordingState == Recording; }, 5000));
        pressButton4();
        ASSERT_TRUE(waitFor([] { return recordingState == Idle; }, 5000));
        recorded->listed = items(picker);
        tapItemNamed(picker, pick);
        press(picker, IDOK);
    });
    tapMarker(page, 0);
    EXPECT_TRUE(script.ran());
}

// The first case records for the default profile with no application started; the second starts
// one and names the macro after its profile. The profile's literal is split before File because F
// is a hex digit and would be read as part of the 0xA7 escape.
TEST_F(PickerTest, RecordingForTheDefaultProfileAndForFileExplorer)
{
    startCompanion();
    const struct {
        const wchar_t* app;
        const char* endName;
        const wchar_t* macro;
    } cases[] = {{nullptr, "", L"newMacro"}, {L"*File Explorer", "File_Explorer", L"File_Explorer"}};
    // File Explorer has its profile already: the only start is the recording's.
    buttons_driver::writeProfile(L"File_Explorer", make('0', {}, "\xA7\xA7" "FileExplorerCls\xA7\xA7" "File Explorer"));
    HWND page = buttons_driver::openButtons();
    ASSERT_NE(nullptr, page);
    for (const auto& c : cases) {
        // The driver's journal is deleted for each case, so the exact comparison below sees one
        // start and one end.
        DeleteFileW(L"C:\\journal\\quillDriver.txt");
        // The played sounds have to start from none as well, or the second case would count 4
        // instead of 2.
        fake_device::clear();
        if (c.app) {
            ASSERT_TRUE(buttons_driver::chooseApp(page, c.app));
        }
        ASSERT_TRUE(chooseAction(page, 0, L"{Macro}"));
        Recorded recorded;
        recordAndPick(page, c.app != nullptr, c.macro, &recorded);
        const std::vector<std::wstring>& listed = recorded.listed;
        const std::wstring& instruction = recorded.instruction;
        EXPECT_EQ(L"Navigate to where you want macro recording to start, then press hardware button 4.  Press button 4 "
                  L"again to end recording.",
                  instruction);
        EXPECT_EQ((std::vector<std::string>{"startMacroRecording \\My Documents\\quillWend\\newMacro.mac",
                                            std::string("endMacroRecording ") + c.endName}),
                  device::journal(L"quillDriver"));
        EXPECT_EQ((std::vector<std::string>{"RECORD_ARMED", "SIGNAL", "SIGNAL", "RECORD_ENDED"}), recordingEvents());
        EXPECT_EQ((std::vector<std::string>{"SIGNAL start", "SIGNAL stop"}), signalLines())
            << "the companion's journal, which the device's line reads, tells the start from the stop";
        EXPECT_TRUE(std::find(listed.begin(), listed.end(), std::wstring(c.macro)) != listed.end())
            << "the new macro is listed when the recording ends";
        EXPECT_EQ(L"{Macro} " + std::wstring(c.macro), gestureText(page, 0));
        EXPECT_EQ(2u, fake_device::playedSounds.size()) << "a sound at the start and at the end";
        auto starts = [] {
            std::vector<std::string> demo = device::journalEvents(L"demoApp");
            return std::count(demo.begin(), demo.end(), "start");
        };
        // A start is waited for up to 5 s. Where none is expected the wait runs its full 300 ms,
        // time for a wrongly started application to show up.
        device::waitUntil([&] { return starts() > 0; }, c.app ? 5000 : 300);
        EXPECT_EQ(c.app ? 1 : 0, starts()) << "the application started to record in";
        // recordingEvents() begins at the first RECORD_ARMED in the file, so this case's lines
        // have to go before the next one arms.
        DeleteFileW(L"C:\\journal\\quillWarp.txt");
    }
}

TEST_F(PickerTest, AMacroRecordedThroughThePickerIsReplayedByAButton)
{
    HWND page = openWithMacroChosen();
    ASSERT_NE(nullptr, page);
    PickerScript script([](HWND picker) {
        ASSERT_TRUE(startRecordingWithSignal(picker));
        // The script waits for the recorder as well as for the state, since keys pressed before it
        // listens would be missing from the macro.
        ASSERT_TRUE(device::waitForRecorder());
        for (WORD key : {WORD('Q'), WORD('W')})
            device::holdDeviceKey(key, 60);
        pressButton4();
        ASSERT_TRUE(waitFor([] { return recordingState == Idle; }, 5000));
        tapItemNamed(picker, L"newMacro");
        press(picker, IDOK);
    });
    tapMarker(page, 0);
    ASSERT_TRUE(script.ran());
    ASSERT_EQ(L"{Macro} newMacro", gestureText(page, 0));
    // The sheet is closed with OK and CONFIG_CLOSED awaited before button 1 is tried, so the
    // companion knows by then that the configuration is over.
    ASSERT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_OK));
    ASSERT_TRUE(device::waitUntil([] { return device::journalCount(L"quillWarp", "CONFIG_CLOSED") == 1; }, 5000));

    device::KeyTarget target;
    device::pressDeviceKey(0xC1);
    device::waitUntil([&] { return target.keyDowns().size() >= 2; }, 3000);
    EXPECT_EQ((std::vector<UINT>{'Q', 'W'}), target.keyDowns()) << device::readFile(kTarget);
}

// A second recording for the same application, or the default profile's, never writes over a
// macro: it takes the first number free after the name, both are listed, and a slot that names
// the older one still replays it.
TEST_F(PickerTest, ARecordingNeverReplacesAMacro)
{
    startCompanion();
    // 0x41 is the key A, so a button that replays a file with this content is recognised by the
    // one key it types.
    const std::string typesA = "quillWend macro\r\ndown 0x41 0\r\nup 0x41 40\r\n";
    // For File Explorer the plain name is taken and so is 1, as FILE_EXPLORER1 differs in case
    // alone and Windows file names ignore it; the recording gets 2. For the default profile
    // newMacro is taken, so it gets newMacro1.
    const struct {
        const wchar_t* app;
        std::vector<std::wstring> kept;
        const char* endName;
        const wchar_t* macro;
    } cases[] = {
        {L"*File Explorer", {L"File_Explorer", L"FILE_EXPLORER1"}, "File_Explorer2", L"File_Explorer2"},
        {L"*<Default>", {L"newMacro"}, "newMacro1", L"newMacro1"},
    };
    buttons_driver::writeProfile(L"File_Explorer", make('0', {}, "\xA7\xA7" "FileExplorerCls\xA7\xA7" "File Explorer"));
    // Button 2's press replays the default profile's newMacro.
    buttons_driver::writeProfile(L"default", make('0', {"", "", "", "MCnewMacro.mac"}));
    HWND page = buttons_driver::openButtons();
    ASSERT_NE(nullptr, page);
    for (const auto& c : cases) {
        for (const std::wstring& name : c.kept)
            device::writeFile(inFolder(name + L".mac"), typesA);
        DeleteFileW(L"C:\\journal\\quillDriver.txt");
        ASSERT_TRUE(buttons_driver::chooseApp(page, c.app));
        ASSERT_TRUE(chooseAction(page, 0, L"{Macro}"));
        Recorded recorded;
        recordAndPick(page, c.app != std::wstring(L"*<Default>"), c.macro, &recorded);
        const std::vector<std::wstring>& listed = recorded.listed;
        EXPECT_EQ(std::string("endMacroRecording ") + c.endName, device::journal(L"quillDriver").back());
        for (const std::wstring& name : c.kept) {
            EXPECT_EQ(typesA, device::readFile(inFolder(name + L".mac"))) << "kept as it was";
            EXPECT_TRUE(std::find(listed.begin(), listed.end(), name) != listed.end()) << "listed";
        }
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(inFolder(std::wstring(c.macro) + L".mac").c_str()));
        EXPECT_TRUE(std::find(listed.begin(), listed.end(), std::wstring(c.macro)) != listed.end()) << "listed";
        EXPECT_EQ(L"{Macro} " + std::wstring(c.macro), gestureText(page, 0));
    }
    ASSERT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_OK));
    ASSERT_TRUE(device::waitUntil([] { return device::journalCount(L"quillWarp", "CONFIG_CLOSED") == 1; }, 5000));
    device::KeyTarget target;
    // A button has three slots: press, double-click and hold. Slots 0 to 2 belong to button 1, so
    // slot 3, written above, is button 2's press and answers to 0xC2.
    device::pressDeviceKey(0xC2);
    device::waitUntil([&] { return !target.keyDowns().empty(); }, 3000);
    EXPECT_EQ((std::vector<UINT>{'A'}), target.keyDowns()) << "button 2 replays the older newMacro";
}

// The keyboard stays where the user was: the hold list whose diskette opened the picker has it
// again when the picker closes, and so has the list whose store launched an application to learn
// its window (the first store into Notes' profile).
TEST_F(PickerTest, ThePickerAndTheFirstStoreGiveTheKeyboardBackToTheListThatHadIt)
{
    HWND page = buttons_driver::openButtons();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(device::takeKeyboard(sheet_driver::sheet()));
    HWND hold = GetDlgItem(page, IDC_COMBO_HOLD);
    // Waits up to 3 s rather than looking once, as the focus can move a little after the tap or
    // the close that causes it.
    auto holdHasTheKeyboard = [] {
        return keyboard_driver::waitUntil([] { return keyboard_driver::focusedId() == IDC_COMBO_HOLD; }, 3000);
    };
    sheet_driver::tap(FindWindowExW(hold, nullptr, L"Edit", nullptr));
    ASSERT_TRUE(holdHasTheKeyboard());
    ASSERT_TRUE(chooseAction(page, 2, L"{Macro}"));
    PickerScript cancel([](HWND picker) { press(picker, IDCANCEL); });
    tapMarker(page, 2);
    ASSERT_TRUE(cancel.ran());
    EXPECT_TRUE(holdHasTheKeyboard()) << "after the picker, the keyboard is with control " << keyboard_driver::focusedId();

    ASSERT_TRUE(buttons_driver::chooseApp(page, L"Notes"));
    sheet_driver::tap(FindWindowExW(hold, nullptr, L"Edit", nullptr));
    ASSERT_TRUE(holdHasTheKeyboard());
    ASSERT_TRUE(chooseAction(page, 2, L"<Backlight>"));
    tapMarker(page, 2);
    // The application started for the store may take the keyboard while it runs, so the check
    // below waits until it has closed.
    ASSERT_TRUE(device::waitUntil([] { return device::journalCount(L"demoApp", "close") > 0; }, 10000))
        << "Notes started and closed to learn its window";
    EXPECT_TRUE(holdHasTheKeyboard()) << "after the capture, the keyboard is with control "
                                      << keyboard_driver::focusedId();
}

// A macro whose file name holds dots: the slot names that very file, the list shows its name
// the same way right after the pick and at the next start, and the companion replays it.
TEST_F(PickerTest, AMacroWhoseNameHoldsDotsIsStoredShownAndReplayedAsPicked)
{
    // The key is written as two hex digits: 'A' becomes 0x41, which with the final zero fills 5 of
    // code's 8 bytes.
    auto macroTyping = [](char key) {
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", key);
        return std::string("quillWend macro\r\ndown ") + code + " 0\r\nup " + code + " 20\r\n";
    };
    device::writeFile(inFolder(L"a.mac"), macroTyping('A'));
    device::writeFile(inFolder(L"a.b.mac"), macroTyping('B'));
    device::writeFile(inFolder(L"x.mac.mac"), macroTyping('X'));  // listed as the macro x.mac
    // Listed as x, this file is the wrong one for the label x.mac. Adding no extension to that
    // label in the slot would replay it and type Y instead of X.
    device::writeFile(inFolder(L"x.mac"), macroTyping('Y'));
    // gesture is the slot number: 0 is the press and 2 the hold of button 1. Slot 1, the
    // double-click, has a.mac from the profile written below.
    const struct {
        int gesture;
        const wchar_t* listed;
        const char* slot;
        const wchar_t* shown;
    } cases[] = {{0, L"a.b", "MCa.b.mac", L"{Macro} a.b"}, {2, L"x.mac", "MCx.mac.mac", L"{Macro} x.mac"}};
    // A slot stored before keeps naming its file.
    buttons_driver::writeProfile(L"default", make('0', {"", "MCa.mac"}));
    startCompanion();
    HWND page = buttons_driver::openButtons();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(L"{Macro} a", gestureText(page, 1));
    for (const auto& c : cases) {
        ASSERT_TRUE(chooseAction(page, c.gesture, L"{Macro}"));
        PickerScript script([&c](HWND picker) {
            ASSERT_TRUE(tapItemNamed(picker, c.listed));
            press(picker, IDOK);
        });
        tapMarker(page, c.gesture);
        ASSERT_TRUE(script.ran());
        EXPECT_EQ(std::string(c.slot), getSlot(c.gesture, kDefaultBuffer));
        EXPECT_EQ(std::wstring(c.shown), gestureText(page, c.gesture)) << "right after the pick";
    }
    ASSERT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_OK));
    ASSERT_TRUE(device::waitUntil([] { return device::journalCount(L"quillWarp", "CONFIG_CLOSED") == 1; }, 5000));

    device::KeyTarget target;
    device::pressDeviceKey(0xC1);
    // Each gesture waits until the last one's key has arrived, so that a press and the hold after
    // it are not taken for one double-click.
    ASSERT_TRUE(device::waitUntil([&] { return target.keyDowns().size() == 1; }, 3000));
    device::holdDeviceKey(0xC1, 600);
    ASSERT_TRUE(device::waitUntil([&] { return target.keyDowns().size() == 2; }, 3000));
    device::doublePressDeviceKey(0xC1, 50);
    device::waitUntil([&] { return target.keyDowns().size() == 3; }, 3000);
    EXPECT_EQ((std::vector<UINT>{'B', 'X', 'A'}), target.keyDowns())
        << "the press replays a.b.mac, the hold x.mac.mac, the double-click a.mac as before";
    std::vector<std::string> journal = device::journal(L"quillWarp");
    auto said = [&journal](const std::string& text) {
        return std::any_of(journal.begin(), journal.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(said("replaying macro \"a.b.mac\"")) << "the journal names the picked file";
    EXPECT_TRUE(said("replaying macro \"x.mac.mac\""));

    // The next start shows each slot as the pick did.
    page = buttons_driver::openButtons();
    // The texts below come from a page opened after the sheet was closed, not from the one that
    // took the picks.
    ASSERT_NE(nullptr, page);
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.shown), gestureText(page, c.gesture)) << "at the next start";
    EXPECT_EQ(L"{Macro} a", gestureText(page, 1));
}

// Button 4 is pressed while the instruction box is still open. The box runs its own message loop
// on the picker's thread, and the signal has to be handled there, before the box is answered.
TEST_F(PickerTest, TheSignalWhileTheInstructionIsShownStartsTheRecording)
{
    HWND page = openWithMacroChosen();
    ASSERT_NE(nullptr, page);
    PickerScript script([](HWND picker) {
        press(picker, IDC_BUTTON_RECORD);
        ASSERT_TRUE(waitFor([] { return recordingState == Armed; }, 5000));
        auto boxInFront = [picker] {
            HWND front = GetForegroundWindow();
            return front && GetWindow(front, GW_OWNER) == picker;
        };
        ASSERT_TRUE(waitFor(boxInFront, 5000)) << "the instruction is up";
        pressButton4();
        EXPECT_TRUE(waitFor([] { return recordingState == Recording; }, 5000)) << "inside the box's own loop";
        answerBox(picker, IDOK);
        // Closing while recording asks; No keeps the picker open, Yes stops the recording.
        press(picker, IDCANCEL);
        EXPECT_EQ(L"Recording still active! Are you sure you want to stop?", answerBox(picker, IDNO));
        // Time for an unwanted close to happen, so that finding the window still there means No
        // was obeyed.
        Sleep(200);
        EXPECT_TRUE(IsWindow(picker));
        EXPECT_EQ(Recording, recordingState);
        press(picker, IDCANCEL);
        answerBox(picker, IDYES);
    });
    tapMarker(page, 0);
    ASSERT_TRUE(script.ran());
    EXPECT_EQ(Idle, recordingState);
    EXPECT_EQ((std::vector<std::string>{"startMacroRecording \\My Documents\\quillWend\\newMacro.mac",
                                        "endMacroRecording "}),
              device::journal(L"quillDriver"));
    // One SIGNAL: the start came from button 4, the stop from the answer Yes, and the companion is
    // told of the end either way.
    EXPECT_EQ((std::vector<std::string>{"RECORD_ARMED", "SIGNAL", "RECORD_ENDED"}), recordingEvents());
    EXPECT_TRUE(device::fileExists(kTarget)) << "the forced stop still leaves the macro";
}

// The question stays up while button 4 ends the recording under it. Yes then arrives with the
// state already Idle, and the picker must close without calling the driver again.
TEST_F(PickerTest, ARecordingEndedByTheSignalDuringTheStopQuestionEndsOnce)
{
    HWND page = openWithMacroChosen();
    ASSERT_NE(nullptr, page);
    PickerScript script([](HWND picker) {
        ASSERT_TRUE(startRecordingWithSignal(picker));
        press(picker, IDCANCEL);
        Sleep(300);  // the stop question is up
        pressButton4();
        ASSERT_TRUE(waitFor([] { return recordingState == Idle; }, 5000)) << "ended by the signal";
        EXPECT_EQ(L"Recording still active! Are you sure you want to stop?", answerBox(picker, IDYES));
    });
    tapMarker(page, 0);
    ASSERT_TRUE(script.ran());
    EXPECT_EQ((std::vector<std::string>{"startMacroRecording \\My Documents\\quillWend\\newMacro.mac",
                                        "endMacroRecording "}),
              device::journal(L"quillDriver"))
        << "not ended a second time";
    // A second RECORD_ENDED would come from another process a little later, so the journal is
    // given time to show it.
    Sleep(200);
    EXPECT_EQ((std::vector<std::string>{"RECORD_ARMED", "SIGNAL", "SIGNAL", "RECORD_ENDED"}), recordingEvents());
}

// Closed while armed, by either button: the companion lets go of button 4 again, or the
// user's next press of it would start nothing and reach no application.
TEST_F(PickerTest, ClosingWhileArmedDisarmsTheCompanion)
{
    device::writeFile(inFolder(L"Walk.mac"), "m");
    // Each pass starts the companion and opens the page itself, since the end of the loop closes
    // the windows and resets the device.
    for (int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button == IDOK ? "OK" : "Cancel");
        HWND page = openWithMacroChosen();
        ASSERT_NE(nullptr, page);
        PickerScript script([button](HWND picker) {
            press(picker, IDC_BUTTON_RECORD);
            answerBox(picker, IDOK);
            if (button == IDOK)
                tapItemNamed(picker, L"Walk");
            press(picker, button);
        });
        tapMarker(page, 0);
        ASSERT_TRUE(script.ran());
        EXPECT_EQ(Idle, recordingState);
        // The companion writes its journal in its own time, so the disarming is waited for. The
        // comparison that follows checks the two events and their order.
        EXPECT_TRUE(device::waitUntil([] { return recordingEvents().size() >= 2; }, 5000));
        EXPECT_EQ((std::vector<std::string>{"RECORD_ARMED", "RECORD_ENDED"}), recordingEvents());
        EXPECT_TRUE(device::journal(L"quillDriver").empty()) << "no recording was started";
        EXPECT_FALSE(onRecordSignal()) << "a signal while idle is not handled";
        EXPECT_TRUE(fake_device::playedSounds.empty());
        sheet_driver::closeEverything();
        device::reset();
        // SetUp does not run between passes, and the second one needs the same Idle start as the
        // first.
        recordingState = Idle;
    }
}

// The shell closes quillWend (WM_CLOSE, short of memory) while a recording runs: the driver
// ends it and the companion is told, as when the user stops it.
TEST_F(PickerTest, ClosedFromOutsideWhileRecordingEndsTheRecording)
{
    HWND page = openWithMacroChosen();
    ASSERT_NE(nullptr, page);
    PickerScript script([](HWND picker) {
        ASSERT_TRUE(startRecordingWithSignal(picker));
        // Posted to the main window from the helper thread; the picker's loop hands it on while
        // the picker is still open. The script itself does nothing more and ends here.
        PostMessageW(appState.mainWindow, WM_CLOSE, 0, 0);
    });
    tapMarker(page, 0);
    ASSERT_TRUE(script.ran());
    EXPECT_EQ(Idle, recordingState);
    EXPECT_EQ((std::vector<std::string>{"startMacroRecording \\My Documents\\quillWend\\newMacro.mac",
                                        "endMacroRecording "}),
              device::journal(L"quillDriver"));
    EXPECT_TRUE(device::waitUntil([] { return device::journalCount(L"quillWarp", "CONFIG_CLOSED") == 1; }, 5000));
    // recordingEvents() runs on past the recording, so CONFIG_CLOSED is in the list and its place
    // after RECORD_ENDED can be checked. The wait above gives it time to be written.
    EXPECT_EQ((std::vector<std::string>{"RECORD_ARMED", "SIGNAL", "RECORD_ENDED", "CONFIG_CLOSED"}),
              recordingEvents())
        << "the recording ends before quillWend says it has closed";
}

}  // namespace
