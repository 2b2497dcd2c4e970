// The companion mapper on the device: real key events from the test, a window of the test's
// own in front, profile files and settings where quillWend writes them, and what arrives
// at the window and in the companion's journal.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/bounded_file.h"
#include "base/companion.h"
#include "base/settings.h"
#include "mapper/gestures.h"
#include "tests/mapper/companion_support.h"
#include "tests/support/device.h"
#include "tests/support/device_keys.h"

using namespace companion_support;

namespace {

// Checks the companion from outside, by what a key press leads to. A test writes profiles, starts
// the companion, opens a KeyTarget window and presses device keys, then compares the key-downs
// that arrived there with the journal's gesture lines. Profiles written after the start need
// reloadCompanion() before the next press. The two records are counted differently: target.clear()
// forgets the keys seen so far, while gesture lines add up until the device is reset, so a test
// that reloads several times waits for a running total.
constexpr WORD kButton1 = 0xC1;
constexpr WORD kButton2 = 0xC2;
constexpr WORD kButton3 = 0xC3;

class CompanionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device::reset();
        resolveFolders();
    }
    void TearDown() override { device::reset(); }

    // The key-downs that reached the target once count of them came; with count 0, those
    // that came within 300 ms.
    static std::vector<UINT> keysAt(device::KeyTarget& target, std::size_t count)
    {
        // With count 0 the condition can never hold, so the full 300 ms pass and a stray key has
        // time to show up. Otherwise the wait ends at the count or after 2 s. Its result is not
        // looked at: too few or too many keys fail in the caller's comparison.
        device::waitUntil([&] { return count && target.keyDowns().size() >= count; }, count ? 2000 : 300);
        return target.keyDowns();
    }
};

TEST_F(CompanionTest, PressDoubleClickAndHoldAtBothEndsOfTheHoldDelay)
{
    // The stored value lies 300 ms below the delay it stands for: 0 means 300 ms and 1700 means
    // 2000 ms. The other two fall outside and are clamped: -300 would be 0 ms and becomes 300,
    // 9700 would be 10000 ms and becomes 2000.
    const struct {
        DWORD delay;
        DWORD holdMs;
    } cases[] = {{0, 300}, {1700, 2000}, {static_cast<DWORD>(-300), 300}, {9700, 2000}};
    // Stored outside the slider's range (a delay of 0 s or of 10 s): its nearer end.
    for (const auto& c : cases) {
        // Each round starts the companion anew, and runCompanion() accepts exactly one start line,
        // so the journal of the round before must be gone. The count of five gesture lines below
        // relies on that too.
        device::reset();
        device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"delay", c.delay);
        // Slots 0, 1 and 2 are button 1's press, double-click and hold. Each gets another key, so
        // the key that arrives already tells which gesture was recognised.
        writeProfile(L"default", profile(0, {{0, "S1"}, {1, "S2"}, {2, "S5"}}));
        ASSERT_TRUE(runCompanion()) << c.delay;
        device::KeyTarget target;

        // The margins of 150 ms below and 250 ms above the delay leave room for timing jitter. For
        // a delay of 300 ms the key is held 150 ms and then 550 ms, for 2000 ms it is held 1850 ms
        // and then 2250 ms.
        device::holdDeviceKey(kButton1, c.holdMs - 150);
        EXPECT_EQ(std::vector<UINT>{VK_UP}, keysAt(target, 1)) << c.delay << ": let go before the delay is a press";
        target.clear();
        device::holdDeviceKey(kButton1, c.holdMs + 250);
        EXPECT_EQ(std::vector<UINT>{VK_PRIOR}, keysAt(target, 1)) << c.delay << ": held past the delay";
        target.clear();
        device::doublePressDeviceKey(kButton1, 100);
        EXPECT_EQ(std::vector<UINT>{VK_DOWN}, keysAt(target, 1)) << c.delay;
        target.clear();
        device::doublePressDeviceKey(kButton1, kDoubleClickMs + 250);
        EXPECT_EQ((std::vector<UINT>{VK_UP, VK_UP}), keysAt(target, 2)) << c.delay << ": too far apart, two presses";

        // The short press, the hold and the close pair give one line each and the pair too far
        // apart gives two: 1 + 1 + 1 + 2 = 5. A sixth line would mean that one gesture was taken
        // twice.
        std::vector<std::string> lines = waitForGestures(5);
        ASSERT_EQ(5u, lines.size()) << c.delay << ": one line, one action per gesture\n"
                                    << ::testing::PrintToString(lines);
        EXPECT_EQ("button=1 gesture=press profile=default slot=\"S1\" result=sent key S1 <Scroll up>", lines[0]);
        EXPECT_EQ("button=1 gesture=hold profile=default slot=\"S5\" result=sent key S5 <Page up>", lines[1]);
        EXPECT_EQ("button=1 gesture=double-click profile=default slot=\"S2\" result=sent key S2 <Scroll down>", lines[2]);
        EXPECT_EQ(lines[0], lines[3]);
        EXPECT_EQ(lines[0], lines[4]);
    }
}

TEST_F(CompanionTest, PressWithoutADoubleClickIsPerformedAtOnce)
{
    writeProfile(L"default", profile(0, {{0, "S1"}}));
    ASSERT_TRUE(runCompanion());
    device::KeyTarget target;
    // The time is taken before the press, so the 200 ms cover the press itself, the companion's
    // work and the polling in keysAt(). Slot 1 is left empty on purpose: with a double-click
    // assigned, the press would have to wait.
    DWORD before = GetTickCount();
    device::pressDeviceKey(kButton1);
    EXPECT_EQ(std::vector<UINT>{VK_UP}, keysAt(target, 1));
    EXPECT_LT(GetTickCount() - before, 200u) << "no wait for a second press that could mean nothing";
}

TEST_F(CompanionTest, TheFrontWindowChoosesTheProfile)
{
    // The default profile fills only button 2's press (slot 3, Enter) and Target only button 3's
    // (slot 6, scroll up). Which key arrives therefore shows which profile was used, and the
    // button's own code arriving shows that neither gave it an action. The last case leaves the
    // executable empty and names another title, yet still matches by its class, whatever the case
    // of its letters.
    const struct {
        const char* name;
        std::string record;
        int flags;
        WORD button;
        std::vector<UINT> keys;
        std::string line;
    } cases[] = {
        {"own slot", keyTargetRecord(), 0, kButton3, {VK_UP}, "button=3 gesture=press profile=Target slot=\"S1\""},
        {"empty slot falls back", keyTargetRecord(), 0, kButton2, {VK_RETURN},
         "button=2 gesture=press profile=default slot=\"S9\""},
        {"DisableDefault", keyTargetRecord(), 1, kButton2, {kButton2},
         "button=2 gesture=press profile=Target slot=\"\" result=passed on: nothing assigned"},
        {"class of another window", keyTargetRecord("OtherCls"), 0, kButton3, {kButton3},
         "button=3 gesture=press profile=default slot=\"\" result=passed on: nothing assigned"},
        {"class in another case, another title", "\xA7\xA7QUILLKEYTARGET\xA7\xA7Notes", 0, kButton3, {VK_UP},
         "button=3 gesture=press profile=Target slot=\"S1\""},
    };
    writeProfile(L"default", profile(0, {{3, "S9"}}));
    ASSERT_TRUE(runCompanion());
    device::KeyTarget target;
    // The journal is not cleared between cases, so each press must bring the total up by exactly
    // one.
    std::size_t lineCount = 0;
    for (const auto& c : cases) {
        writeProfile(L"Target", profile(c.flags, {{6, "S1"}}, c.record));
        ASSERT_TRUE(reloadCompanion()) << c.name;
        target.clear();
        device::pressDeviceKey(c.button);
        EXPECT_EQ(c.keys, keysAt(target, c.keys.size())) << c.name;
        std::vector<std::string> lines = waitForGestures(++lineCount);
        ASSERT_EQ(lineCount, lines.size()) << c.name;
        // Finding the text at position 0 makes this a comparison of the line's beginning. Cases
        // that expect a key leave out the result, which the key itself has already shown.
        EXPECT_EQ(0u, lines.back().find(c.line)) << c.name << ": " << lines.back();
    }
}

// A capture records a title the code page lacks letters for as its 8-bit form; the window
// still shows the wide title, and must be known by it all the same.
TEST_F(CompanionTest, ATitleOutsideTheCodePageIsMatchedAsItWasCaptured)
{
    const wchar_t kTitle[] = L"Σημειώσεις";
    char lossy[64] = "";
    // The length of -1 converts the terminating NUL as well, so lossy can be used as a C string
    // below.
    WideCharToMultiByte(CP_ACP, 0, kTitle, -1, lossy, sizeof lossy, nullptr, nullptr);
    // Both fit the window's class; only the title tells them apart, and "Another" sorts first.
    writeProfile(L"Another", profile(0, {{6, "S1"}}, keyTargetRecord()));
    std::string record = keyTargetRecord();
    // The title is the record's last field, so all that follows the last separator is replaced,
    // while class and executable stay those of the real window.
    record.replace(record.rfind('\xA7') + 1, std::string::npos, lossy);
    writeProfile(L"Target", profile(0, {{6, "S9"}}, record));
    ASSERT_TRUE(runCompanion());
    device::KeyTarget target;
    SetWindowTextW(target.window(), kTitle);
    device::pressDeviceKey(kButton3);
    // Enter comes from Target's S9. Scroll up would mean that the title did not match and the
    // first profile by name was taken.
    EXPECT_EQ(std::vector<UINT>{VK_RETURN}, keysAt(target, 1));
    std::vector<std::string> lines = waitForGestures(1);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(0u, lines[0].find("button=3 gesture=press profile=Target slot=\"S9\"")) << lines[0];
}

TEST_F(CompanionTest, ThePadIsRemappedUnlessNavigationIsDisabled)
{
    ASSERT_TRUE(runCompanion());
    device::KeyTarget target;
    // Nothing gives the pad an action: its keys are not even held. A press still reaches the
    // application as it is, and is journalled as passed on.
    EXPECT_TRUE(device::keyIsFree(0, VK_UP));
    device::pressDeviceKey(VK_DOWN);
    EXPECT_EQ(std::vector<UINT>{VK_DOWN}, keysAt(target, 1));
    target.clear();

    // The pad's directions follow the five buttons: slot 15 is 5 * 3 + 0, the press of up.
    writeProfile(L"default", profile(0, {{15, "S2"}}));
    ASSERT_TRUE(reloadCompanion());
    EXPECT_FALSE(device::keyIsFree(0, VK_UP));
    EXPECT_TRUE(device::keyIsFree(0, VK_DOWN)) << "a direction no profile uses stays free";
    device::pressDeviceKey(VK_UP);
    EXPECT_EQ(std::vector<UINT>{VK_DOWN}, keysAt(target, 1)) << "up remapped to scroll down";

    // Used by an application only: in front of another window the key passes unchanged.
    writeProfile(L"default", profile(0, {}));
    // Other's use of slot 15 gives up an action, though not one for the window in front. Neither
    // Target's window nor the empty default has anything for it, so the key must come through as
    // it was pressed.
    writeProfile(L"Other", profile(0, {{15, "S2"}}, keyTargetRecord("OtherCls")));
    ASSERT_TRUE(reloadCompanion());
    target.clear();
    device::pressDeviceKey(VK_UP);
    EXPECT_EQ(std::vector<UINT>{VK_UP}, keysAt(target, 1));

    // DisableNavigation in the profile in force leaves the pad alone.
    writeProfile(L"default", profile(2, {{15, "S2"}}));
    DeleteFileW((std::wstring(kProfileFolder) + L"\\Other.cfg").c_str());
    writeProfile(L"Target", profile(0, {{15, "S2"}}, keyTargetRecord()));
    ASSERT_TRUE(reloadCompanion());
    target.clear();
    device::pressDeviceKey(VK_UP);
    EXPECT_EQ(std::vector<UINT>{VK_DOWN}, keysAt(target, 1)) << "the application's own profile remaps it";
    // Now the flag is in the profile in force. Slot 15 stays filled there, so it is the flag and
    // not an empty slot that lets the key through, and Other still gives the key an action for
    // another window.
    writeProfile(L"Target", profile(2, {{15, "S2"}}, keyTargetRecord()));
    writeProfile(L"Other", profile(0, {{15, "S2"}}, keyTargetRecord("OtherCls")));
    ASSERT_TRUE(reloadCompanion());
    target.clear();
    device::pressDeviceKey(VK_UP);
    EXPECT_EQ(std::vector<UINT>{VK_UP}, keysAt(target, 1));
    std::vector<std::string> lines = waitForGestures(5);
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ("button=down gesture=press profile=default slot=\"\" result=passed on: nothing assigned", lines[0]);
    EXPECT_EQ("button=up gesture=press profile=default slot=\"\" result=passed on: nothing assigned", lines[2]);
    EXPECT_EQ("button=up gesture=press profile=Target slot=\"\" result=passed on: navigation left alone", lines[4]);
}

// A hidden window of quillWend's class and title, owned by the test: the companion takes the
// test for quillWend.
HWND makeQuillWendWindow(WNDPROC procedure)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"quillWENDCls";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, L"quillWENDCls", L"quillWend", 0, 0, 0, 0, 0, nullptr, nullptr, windowClass.hInstance,
                           nullptr);
}

// With quillWend's sheet or picker in front the pad moves in its lists whatever the default
// profile gives it: an assigned Up reaches quillWend as Up; the hardware buttons still act.
TEST_F(CompanionTest, ThePadReachesQuillWendUntouchedWhateverAProfileGivesIt)
{
    writeProfile(L"default", profile(0, {{15, "S6"}, {0, "S2"}}));
    ASSERT_TRUE(runCompanion());
    device::KeyTarget target;
    device::pressDeviceKey(VK_UP);
    EXPECT_EQ(std::vector<UINT>{VK_NEXT}, keysAt(target, 1)) << "up is Page Down in front of another program";
    // quillWend's main window, hidden: the test's own windows are quillWend's now.
    HWND quillWend = makeQuillWendWindow(DefWindowProcW);
    ASSERT_NE(nullptr, quillWend);
    target.clear();
    device::pressDeviceKey(VK_UP);
    EXPECT_EQ(std::vector<UINT>{VK_UP}, keysAt(target, 1)) << "up reaches quillWend as up";
    target.clear();
    device::pressDeviceKey(kButton1);
    EXPECT_EQ(std::vector<UINT>{VK_DOWN}, keysAt(target, 1)) << "button 1 still scrolls down";
    std::vector<std::string> lines = waitForGestures(3);
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("button=up gesture=press profile=default slot=\"\" result=passed on: quillWend in front", lines[1]);
    DestroyWindow(quillWend);
    UnregisterClassW(L"quillWENDCls", GetModuleHandleW(nullptr));
}

TEST_F(CompanionTest, EachKindOfActionIsPerformedOrSaysWhyNot)
{
    const std::string macro = "quillWend macro\r\ndown 0x41 0\r\nup 0x41 20\r\ndown 0x42 20\r\nup 0x42 20\r\n";
    writeProfileFolderFile(L"Walk.mac", macro);
    writeProfileFolderFile(L"Huge.mac", "quillWend macro\r\n" + std::string(1 << 20, '#'));
    writeProfileFolderFile(L"Broken.mac", "quillWend macro\r\ndown 0x41 0\r\nsideways 0x41 0\r\n");
    const struct {
        std::string slot;
        std::vector<UINT> keys;
        std::string result;
    } cases[] = {
        {"MTNew", {VK_CONTROL, VK_SHIFT, 'N'}, "sent shortcut \"New\" Ctrl+Shift+N"},
        {"MTBad", {}, "not done: unknown key name \"Hyper\" in shortcut \"Bad\""},
        {"MTNone", {}, "not done: no shortcut \"None\" in the list"},
        {"MCWalk.mac", {'A', 'B'}, "replaying macro \"Walk.mac\" (4 key events)"},
        {"MCHuge.mac", {}, "not done: macro \"Huge.mac\" is larger than 65536 bytes"},
        {"MCBroken.mac", {}, "not done: macro \"Broken.mac\" line 3 is not a key event"},
        {"MCGone.mac", {}, "not done: macro \"Gone.mac\" missing"},
        {"MC..\\Walk.mac", {}, "not done: macro name \"..\\Walk.mac\" is not a plain file name"},
        {"DCC:\\My Documents\\gone.txt", {}, "not done: document \"C:\\My Documents\\gone.txt\" missing"},
        {"Long Gone", {}, "not done: no program \"Long Gone\" in the Start menu"},
        {"A7", {}, "not on this device: a backlight"},
        {"A8", {}, "not on this device: a radio to manage"},
        {"N1", {}, "not on this device: new appointments (its Calendar keeps none)"},
        {"M4", {}, "not on this device: full screen (programs fill the screen below the bar)"},
        {"M8", {}, "not on this device: a soft reset"},
        {"M1", {}, "not done: no Start menu"},
        {"M6", {VK_APPS}, "sent the context-menu key"},
        {"00", {}, "nothing: 00 <Do nothing>"},
        {"R1", {}, "not done: no recording armed"},
        {"S9", {VK_RETURN}, "sent key S9 <Enter>"},
    };
    writeProfile(L"default", profile(0, {{0, "MTNew"}, {3, "A1"}}));
    ASSERT_TRUE(runCompanion());
    device::KeyTarget target;
    device::pressDeviceKey(kButton2);
    EXPECT_EQ("button=2 gesture=press profile=default slot=\"A1\" result=not done: no Today screen",
              waitForGestures(1).back());
    device::pressDeviceKey(kButton1);
    EXPECT_EQ("button=1 gesture=press profile=default slot=\"MTNew\" result=not done: no shortcut list",
              waitForGestures(2).back());
    writeProfileFolderFile(L"qwShortcuts.txt", "New\xA7" "Ctrl+Shift+N\r\nBad\xA7" "Ctrl+Hyper\r\n");
    std::size_t lineCount = 2;
    for (const auto& c : cases) {
        writeProfile(L"default", profile(0, {{0, c.slot}}));
        ASSERT_TRUE(reloadCompanion()) << c.slot;
        target.clear();
        device::pressDeviceKey(kButton1);
        std::vector<std::string> lines = waitForGestures(++lineCount);
        ASSERT_EQ(lineCount, lines.size()) << c.slot;
        EXPECT_EQ("button=1 gesture=press profile=default slot=\"" + c.slot + "\" result=" + c.result, lines.back());
        EXPECT_EQ(c.keys, keysAt(target, c.keys.size())) << c.slot;
        for (const device::KeySeen& key : target.seen()) {
            if (key.message == WM_KEYDOWN && key.key == 'N') {
                EXPECT_TRUE(key.controlDown && key.shiftDown) << "N arrives with Ctrl and Shift held";
            }
        }
    }
    EXPECT_NE(0u, device::companionProcessId()) << "still running after every refusal";
}

TEST_F(CompanionTest, ProgramsDocumentsAndApplicationsComeToTheFront)
{
    wchar_t startMenu[MAX_PATH] = L"";
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, startMenu, CSIDL_STARTMENU, FALSE));
    char notesLink[MAX_PATH * 2] = "";
    // Profiles are 8-bit text, so the link's path is converted to the code page first. The same
    // bytes are expected back in the journal line below.
    WideCharToMultiByte(CP_ACP, 0, (std::wstring(startMenu) + L"\\Programs\\Notes.lnk").c_str(), -1, notesLink,
                        sizeof notesLink, nullptr, nullptr);
    writeProfile(L"default", profile(0, {{0, "Notes"}, {3, "M2"}, {6, "M3"}, {12, std::string("DC") + notesLink}}));
    ASSERT_TRUE(runCompanion());
    device::KeyTarget target;
    // Each window that comes forward settles before the next press: its late focus event
    // would otherwise take the front back, or let go of the next press's Win key.
    auto notesInFront = [](DWORD timeoutMs) {
        bool inFront = device::waitUntil(
            [] {
                HWND notes = FindWindowW(L"NotesCls", L"Notes");
                return notes && GetForegroundWindow() == notes;
            },
            timeoutMs);
        device::settleFront();
        return inFront;
    };
    device::pressDeviceKey(kButton1);
    // An assertion, not an expectation: switching to Notes and closing it mean nothing unless it
    // is running.
    ASSERT_TRUE(notesInFront(10000)) << "started from the Start menu";
    target.bringToFront();
    device::pressDeviceKey(kButton2);
    EXPECT_TRUE(notesInFront(5000)) << "the application switch brings it back";
    device::pressDeviceKey(kButton3);
    EXPECT_TRUE(device::waitUntil([] { return !FindWindowW(L"NotesCls", L"Notes"); }, 5000)) << "closed";
    device::settleFront();
    // Slot 12 is button 5's press. Notes was closed just before, so the document has to start it
    // again, which is why it gets 10 s where the switch to a running window gets 5 s.
    device::pressDeviceKey(0xC5);
    EXPECT_TRUE(notesInFront(10000)) << "its shortcut opened as a document";

    std::vector<std::string> lines = waitForGestures(4);
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("button=1 gesture=press profile=default slot=\"Notes\" result=started program \"Notes\"", lines[0]);
    EXPECT_EQ("button=2 gesture=press profile=default slot=\"M2\" result=\"Notes\" to the front", lines[1]);
    EXPECT_EQ("button=3 gesture=press profile=default slot=\"M3\" result=closed \"Notes\"", lines[2]);
    EXPECT_EQ("button=5 gesture=press profile=default slot=\"DC" + std::string(notesLink) +
                  "\" result=opened document \"" + notesLink + "\"",
              lines[3]);
}

TEST_F(CompanionTest, ForeignProfileFilesAreSkippedAndTwoMatchesAreSaid)
{
    // Files that are no proper profile: a single byte, 300 bytes without a NUL, one of more than
    // 3000 bytes, and one whose record breaks off after the class. The last has S2 in slot 0, so a
    // scroll down instead of up would show that it had been matched.
    writeProfileFolderFile(L"short.cfg", "0");
    writeProfileFolderFile(L"nonul.cfg", std::string(300, 'x'));
    writeProfileFolderFile(L"huge.cfg", std::string(3000, '\0') + "\xA7\xA7quillKeyTarget\xA7\xA7");
    writeProfileFolderFile(L"noseparators.cfg", profile(0, {{0, "S2"}}, "\xA7\xA7quillKeyTarget"));
    writeProfile(L"default", profile(0, {{0, "S1"}}));
    ASSERT_TRUE(runCompanion());
    device::KeyTarget target;
    device::pressDeviceKey(kButton1);
    EXPECT_EQ(std::vector<UINT>{VK_UP}, keysAt(target, 1)) << "the oversized profile's empty slot falls back";

    // Both records fit the window equally well, and S3 and S4 differ so that the key tells which
    // was taken. The expected "first of 2" counts TargetA and TargetB alone, so none of the files
    // above is a match, not even huge.cfg with the same class.
    writeProfile(L"TargetA", profile(0, {{0, "S3"}}, keyTargetRecord()));
    writeProfile(L"TargetB", profile(0, {{0, "S4"}}, keyTargetRecord()));
    ASSERT_TRUE(reloadCompanion());
    target.clear();
    device::pressDeviceKey(kButton1);
    EXPECT_EQ(std::vector<UINT>{VK_LEFT}, keysAt(target, 1)) << "the first by name";
    std::vector<std::string> lines = waitForGestures(2);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(0u, lines[1].find("button=1 gesture=press profile=TargetA (first of 2 matching) slot=\"S3\"")) << lines[1];
    EXPECT_NE(0u, device::companionProcessId());
}

// However many profiles there are, a reload's line counts them and names only those that
// changed since the line before (or the start) and those the companion cannot open.
TEST_F(CompanionTest, AReloadLineNamesOnlyTheProfilesThatChangedOrCannotBeRead)
{
    for (int i = 0; i < 300; ++i)
        writeProfile(L"App" + std::to_wstring(i), profile(0, {{0, "S1"}}, keyTargetRecord("Cls" + std::to_string(i))));
    writeProfile(L"Gone", profile(0, {}));
    writeProfile(L"Locked", profile(0, {}));
    ASSERT_TRUE(runCompanion());
    // Takes the journal's last line, so it must be called right after a reload, before anything
    // else is journalled.
    auto profilesPart = [] {
        std::string line = device::journal(L"quillWarp").back();
        return line.substr(line.find(" profiles="));
    };
    auto names = [](const std::string& part, const char* field) {
        std::size_t begin = part.find(field) + std::strlen(field);
        // The last field has no blank behind it. find() then gives npos, and npos - begin is still
        // at least as long as the rest, so substr() takes all of it.
        std::string list = part.substr(begin, part.find(' ', begin) - begin);
        std::vector<std::string> found;
        // Each entry ends in a semicolon, the last one too, as in "App123.cfg:90;Gone.cfg:gone;".
        // An empty field gives an empty list. The names are sorted because their order in the line
        // is not what is tested.
        for (std::size_t at = 0, end; (end = list.find(';', at)) != std::string::npos; at = end + 1)
            found.push_back(list.substr(at, end - at));
        std::sort(found.begin(), found.end());
        return found;
    };

    // S1 becomes S2, so the file keeps its length and the change has to be noticed by something
    // other than the size.
    std::string changed = profile(0, {{0, "S2"}}, keyTargetRecord("Cls123"));
    writeProfile(L"App123", changed);
    std::string added = profile(0, {});
    writeProfile(L"New", added);
    DeleteFileW((std::wstring(kProfileFolder) + L"\\Gone.cfg").c_str());
    // Share mode 0 makes every other attempt to open the file fail while this handle is open. It
    // must therefore stay open until the reload has been journalled and is closed only then.
    HANDLE locked = CreateFileW((std::wstring(kProfileFolder) + L"\\Locked.cfg").c_str(), GENERIC_READ, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, locked);
    ASSERT_TRUE(reloadCompanion());
    CloseHandle(locked);
    std::string part = profilesPart();
    // Gone.cfg went and New.cfg came, so the total is 302 before and after: 300 App profiles, New
    // and the locked one, which still counts. The number alone would hide both changes.
    EXPECT_EQ(0u, part.find(" profiles=302 changed=")) << part;
    EXPECT_EQ((std::vector<std::string>{"App123.cfg:" + std::to_string(changed.size()), "Gone.cfg:gone",
                                        "New.cfg:" + std::to_string(added.size())}),
              names(part, " changed="))
        << part;
    EXPECT_EQ(std::vector<std::string>{"Locked.cfg"}, names(part, " unreadable=")) << part;

    // Locked.cfg can be opened again and holds what it held at the start, so it appears neither as
    // changed nor as unreadable.
    ASSERT_TRUE(reloadCompanion());
    EXPECT_EQ(" profiles=302 changed= unreadable=", profilesPart()) << "nothing changed since";
}

TEST_F(CompanionTest, ADryRunJournalsAndPerformsNothing)
{
    // Walk.mac is never written here. Outside a dry run the press would be journalled as a missing
    // macro; the line expected below shows that the action was named without being tried.
    writeProfile(L"default", profile(0, {{0, "S1"}, {3, "MCWalk.mac"}}));
    ASSERT_TRUE(runCompanion(L"/dryrun"));
    EXPECT_EQ("start pid=" + std::to_string(device::companionProcessId()) + " dry run", device::journal(L"quillWarp")[0]);
    device::KeyTarget target;
    device::pressDeviceKey(kButton1);
    device::pressDeviceKey(kButton2);
    std::vector<std::string> lines = waitForGestures(2);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("button=1 gesture=press profile=default slot=\"S1\" result=dry run: would perform S1 <Scroll up>", lines[0]);
    EXPECT_EQ("button=2 gesture=press profile=default slot=\"MCWalk.mac\" result=dry run: would perform MC {Macro} "
              "\"Walk.mac\"",
              lines[1]);
    // Asking for one key gives an action performed by mistake up to 2 s to arrive, instead of the
    // 300 ms of a count of 0.
    EXPECT_TRUE(keysAt(target, 1).empty());
}

TEST_F(CompanionTest, TheLogSwitchTurnsTheDiagnosticLinesOnAndOff)
{
    const std::wstring log = L"C:\\Program Files\\quillWEND\\quillWarp.log";
    writeProfileFolderFile(L"huge.cfg", std::string(3000, '\0') + "\xA7\xA7" "Cls\xA7\xA7");
    ASSERT_TRUE(runCompanion());
    ASSERT_TRUE(reloadCompanion());
    EXPECT_FALSE(device::fileExists(log)) << "off at start";
    notifyCompanion(MSG_LOG_TOGGLED);
    // The reload is sent behind the toggle because its journal line is something to wait for.
    // Reading the log straight after the toggle would be a race.
    ASSERT_TRUE(reloadCompanion());
    std::string lines = device::readFile(log);
    EXPECT_NE(std::string::npos, lines.find(" - diagnostic lines on\r\n")) << lines;
    EXPECT_NE(std::string::npos, lines.find(" - reload: huge.cfg not loaded: 2000 bytes or more\r\n")) << lines;
    // The one application profile is huge.cfg, the only file written: its content is refused, yet
    // it is counted. The 300 ms are the hold delay when no setting is stored.
    EXPECT_NE(std::string::npos, lines.find(" - reload: default profile and 1 application profiles, hold delay 300 ms"))
        << lines;
    notifyCompanion(MSG_LOG_TOGGLED);
    ASSERT_TRUE(reloadCompanion());
    // The whole file is compared, so switching off must not leave a line of its own either.
    EXPECT_EQ(lines, device::readFile(log)) << "nothing written once it is off again";
}

TEST_F(CompanionTest, TheDiagnosticLogKeepsWithinItsBound)
{
    const std::wstring log = L"C:\\Program Files\\quillWEND\\quillWarp.log";
    const std::wstring older = L"C:\\Program Files\\quillWEND\\quillWarp.old.log";
    // The earlier log ends 10 bytes short of the bound: kFileBound - 12 characters and a line end
    // of 2. The first new line takes 38 bytes, 14 ahead of its text and 24 of text with its line
    // end, so it cannot fit and the log has to be moved aside.
    const std::string earlier = std::string(kFileBound - 12, 'x') + "\r\n";
    device::writeFile(log, earlier);
    device::writeFile(older, "oldest\r\n");
    ASSERT_TRUE(runCompanion());
    notifyCompanion(MSG_LOG_TOGGLED);
    ASSERT_TRUE(reloadCompanion());
    EXPECT_EQ(earlier, device::readFile(older)) << "the earlier lines, the older log before them replaced";
    std::string lines = device::readFile(log);
    // Position 14 is right behind what precedes the text of a log line, so this is the first line
    // of a new file and nothing of the earlier log is left in front of it.
    EXPECT_EQ(14u, lines.find(" - diagnostic lines on\r\n")) << lines;
    EXPECT_NE(std::string::npos, lines.find(" - reload: default profile and 0 application profiles")) << lines;
}

// The third press comes while the double-click's own key events are still being taken in:
// it begins a gesture of its own, however close behind it follows.
TEST_F(CompanionTest, APressRightAfterADoubleClickIsAGestureOfItsOwn)
{
    writeProfile(L"default", profile(0, {{0, "S1"}, {1, "S2"}}));
    ASSERT_TRUE(runCompanion());
    device::KeyTarget target;
    // Whether the third press falls into that moment depends on timing, so the sequence is
    // repeated to give a mix-up several chances to show.
    const int kRounds = 10;
    for (int round = 1; round <= kRounds; ++round) {
        device::pressDeviceKey(kButton1);
        device::pressDeviceKey(kButton1);
        device::pressDeviceKey(kButton1);
        // A double-click is assigned, so the third press becomes a line only when no further press
        // has followed it in time. Waiting for that line keeps it from pairing with the first
        // press of the next round. Round 3 waits for six lines and looks at numbers 4 and 5.
        std::vector<std::string> lines = waitForGestures(2 * round);
        ASSERT_EQ(2u * round, lines.size()) << "round " << round << "\n" << ::testing::PrintToString(lines);
        EXPECT_EQ(0u, lines[2 * round - 2].find("button=1 gesture=double-click")) << round << ": " << lines[2 * round - 2];
        EXPECT_EQ(0u, lines[2 * round - 1].find("button=1 gesture=press")) << round << ": " << lines[2 * round - 1];
    }
    std::vector<UINT> expected;
    for (int round = 0; round < kRounds; ++round) {
        expected.push_back(VK_DOWN);
        expected.push_back(VK_UP);
    }
    // Twenty keys in strict alternation, down for the double-click and up for the press. This also
    // catches an action performed twice or out of order, which the journal's lines alone would not
    // show.
    EXPECT_EQ(expected, keysAt(target, expected.size()));
}

TEST_F(CompanionTest, AButtonHeldWhileAReloadArrivesGivesOneHold)
{
    writeProfile(L"default", profile(0, {{0, "S1"}, {2, "S5"}}));
    ASSERT_TRUE(runCompanion());
    device::KeyTarget target;
    // Win and the button are pressed and let go of one by one, so that the reload falls while both
    // are down.
    device::sendDeviceKey(VK_LWIN, true);
    device::sendDeviceKey(kButton1, true);
    ASSERT_TRUE(reloadCompanion());
    // The condition never holds, so this is a plain wait of 500 ms. With no delay stored the hold
    // delay is 300 ms, so the button is certainly held past it before it is let go.
    device::waitUntil([] { return false; }, 500);
    device::sendDeviceKey(kButton1, false);
    device::sendDeviceKey(VK_LWIN, false);
    // Exactly one Page up: a second one would mean that the reload began the hold again, a scroll
    // up that letting go was taken for a press.
    EXPECT_EQ(std::vector<UINT>{VK_PRIOR}, keysAt(target, 1));
    std::vector<std::string> lines = waitForGestures(1);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(0u, lines[0].find("button=1 gesture=hold")) << lines[0];
}

TEST_F(CompanionTest, PausedItHoldsNoKeyAndEveryKeyArrivesAsItIs)
{
    writeProfile(L"default", profile(0, {{0, "S1"}, {15, "S2"}}));
    ASSERT_TRUE(runCompanion());
    device::KeyTarget target;
    EXPECT_FALSE(device::keyIsFree(MOD_WIN, kButton1));

    // The exit code tells whether a companion was reached: 0 here, 2 in the next test, where none
    // is running. The setting is stored in both cases.
    EXPECT_EQ(0u, runCompanionCommand(L"/pause")) << "the running companion answered";
    EXPECT_EQ(1, device::readDword(HKEY_CURRENT_USER, kSettingsKey, L"disabled"));
    EXPECT_TRUE(device::keyIsFree(MOD_WIN, kButton1)) << "let go of at once";
    EXPECT_TRUE(device::keyIsFree(0, VK_UP));
    device::pressDeviceKey(kButton1);
    device::pressDeviceKey(VK_UP);
    EXPECT_EQ((std::vector<UINT>{kButton1, VK_UP}), keysAt(target, 2)) << "unchanged while paused";

    EXPECT_EQ(0u, runCompanionCommand(L"/resume"));
    target.clear();
    device::pressDeviceKey(kButton1);
    EXPECT_EQ(std::vector<UINT>{VK_UP}, keysAt(target, 1));
    // The key arrives as the slot is performed; its journal line follows.
    EXPECT_EQ(1u, waitForGestures(1).size());
    std::vector<std::string> events = device::journalEvents(L"quillWarp");
    // The two presses made while paused left no GESTURE line; the only one is from the press after
    // the resume.
    EXPECT_EQ((std::vector<std::string>{"start", "PAUSED", "RESUMED", "GESTURE"}), events);
}

TEST_F(CompanionTest, PauseWithoutACompanionIsKeptForItsStart)
{
    EXPECT_EQ(2u, runCompanionCommand(L"/pause"));
    EXPECT_EQ(1, device::readDword(HKEY_CURRENT_USER, kSettingsKey, L"disabled"));
    EXPECT_EQ("pause: no companion running; it takes the setting up when it starts", device::journal(L"quillWarp").back());
    writeProfile(L"default", profile(0, {{0, "S1"}}));
    ASSERT_TRUE(runCompanion());
    // The start line's last word is compared with its blank, so a start that was not paused fails
    // whatever else the line says.
    EXPECT_EQ(" paused", device::journal(L"quillWarp").back().substr(device::journal(L"quillWarp").back().rfind(' ')));
    EXPECT_TRUE(device::keyIsFree(MOD_WIN, kButton1));
}

}  // namespace

namespace {

// Stands in for quillWend's main window, counting the recording signals it gets.
LRESULT CALLBACK countSignals(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HOTKEY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, GetWindowLongPtrW(window, GWLP_USERDATA) + 1);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(CompanionTest, RecordStartStopIsTheRecordingSignalWhileARecordingIsArmed)
{
    HWND quillWend = makeQuillWendWindow(countSignals);
    auto signals = [quillWend] { return GetWindowLongPtrW(quillWend, GWLP_USERDATA); };
    writeProfile(L"default", profile(0, {{0, "R1"}}));
    ASSERT_TRUE(runCompanion());
    device::KeyTarget target;

    notifyCompanion(MSG_RECORD_ARMED);
    ASSERT_TRUE(device::waitUntil([] { return device::journalEvents(L"quillWarp").back() == "RECORD_ARMED"; }, 5000));
    device::pressDeviceKey(kButton1);
    EXPECT_TRUE(device::waitUntil([&] { return signals() == 1; }, 2000));
    device::pressDeviceKey(0xC4);
    EXPECT_TRUE(device::waitUntil([&] { return signals() == 2; }, 2000)) << "button 4 gives it too";
    notifyCompanion(MSG_RECORD_ENDED);
    ASSERT_TRUE(device::waitUntil([] { return device::journalEvents(L"quillWarp").back() == "RECORD_ENDED"; }, 5000));
    device::pressDeviceKey(kButton1);
    std::vector<std::string> lines = waitForGestures(2);
    ASSERT_EQ(2u, lines.size()) << "button 4 is no gesture while armed";
    EXPECT_EQ("button=1 gesture=press profile=default slot=\"R1\" result=recording signal: start", lines[0]);
    EXPECT_EQ("button=1 gesture=press profile=default slot=\"R1\" result=not done: no recording armed", lines[1]);
    EXPECT_EQ(1u, device::journalCount(L"quillWarp", "SIGNAL")) << "button 4's press passed on as the signal";
    std::vector<std::string> journal = device::journal(L"quillWarp");
    EXPECT_TRUE(std::find(journal.begin(), journal.end(), "SIGNAL stop") != journal.end())
        << "button 4's signal, after R1's start, is the stop";
    EXPECT_EQ(2, signals());
    // Armed and given up before a signal started it: the journal says so, for the device's line.
    auto lastLine = [] {
        std::vector<std::string> all = device::journal(L"quillWarp");
        return all.empty() ? std::string() : all.back();
    };
    for (const std::string& line : device::journal(L"quillWarp")) {
        if (line.compare(0, 12, "RECORD_ENDED") == 0) {
            EXPECT_EQ(std::string::npos, line.find("unstarted")) << "the recording before was started: " << line;
        }
    }
    notifyCompanion(MSG_RECORD_ARMED);
    ASSERT_TRUE(device::waitUntil([] { return device::journalEvents(L"quillWarp").back() == "RECORD_ARMED"; }, 5000));
    notifyCompanion(MSG_RECORD_ENDED);
    EXPECT_TRUE(device::waitUntil([&] { return lastLine().compare(0, 23, "RECORD_ENDED unstarted ") == 0; }, 5000))
        << lastLine();
    DestroyWindow(quillWend);
}

}  // namespace
