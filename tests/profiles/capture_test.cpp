// Identity captures against the device's real demo applications and Today screen, launched
// through their Start-menu shortcuts. A window of this test stands for quillWend's own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <shlobj.h>

#include "base/settings.h"
#include "profiles/app_profiles.h"
#include "profiles/identity_capture.h"
#include "profiles/profile_store.h"
#include "tests/profiles/profile_bytes.h"
#include "tests/support/device.h"

using profile_bytes::shown;

namespace {

const wchar_t kFolder[] = L"C:\\My Documents\\quillWend";
const wchar_t kTodayScreen[] = L"C:\\windows\\todayScreen.exe";
const char kDemoApp[] = "C:\\Program Files\\Demo Apps\\demoApp.exe";

// Each wide character is cut down to one byte, which is exact only for the ASCII names, paths and
// titles these tests compare.
std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// This is the identity record as it follows the slots: a double separator, then class, module path
// and title with one separator between them.
std::string record(const std::string& windowClass, const std::string& path, const std::string& title)
{
    return "\xA7\xA7" + windowClass + "\xA7" + path + "\xA7" + title;
}

// Journal lines of one kind ("start", "shown", "close") of the demo applications.
std::vector<std::string> demoEvents(const char* event)
{
    std::vector<std::string> lines;
    // The comparison takes one character more than the event word, so the blank after it must
    // match too: "close" matches "close ..." but not a longer word that starts the same way.
    for (const std::string& line : device::journal(L"demoApp"))
        if (line.compare(0, std::strlen(event) + 1, std::string(event) + " ") == 0)
            lines.push_back(line);
    return lines;
}

class CaptureTest : public ::testing::Test {
protected:
    HWND own = nullptr;

    void SetUp() override
    {
        device::reset();
        resolveFolders();
        CreateDirectoryW(kFolder, nullptr);
        ASSERT_NE(nullptr, device::start(kTodayScreen)) << "the Today screen runs on every device";
        // The emptiness check comes first because back() on an empty journal is undefined. The
        // wait ends once the newest line is a "shown" line, so a screen that has started but is
        // not yet visible does not count.
        ASSERT_TRUE(device::waitUntil([] { return !device::journal(L"todayScreen").empty() &&
                                                  device::journal(L"todayScreen").back().compare(0, 6, "shown ") == 0; },
                                      10000))
            << "the Today screen up";
        // The window must exist before freshProfile, which brings it to the front.
        own = CreateWindowExW(0, L"STATIC", L"quillWend", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 240, 320, nullptr,
                              nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, own);
        freshProfile();
    }
    void TearDown() override
    {
        DestroyWindow(own);
        freeAppProfiles();
        device::reset();
    }

    // Looks the window up anew on each call, so the result is null once the Today screen's process
    // has ended.
    static HWND todayWindow() { return FindWindowW(L"DesktopExplorerWindow", L"Desktop"); }

    // The untouched empty application profile, an empty list and this test's window in front.
    void freshProfile()
    {
        // A captured but unsaved profile in the application buffer makes a capture for another
        // name fail, so each case of a loop must begin with cleared buffers and a freed list.
        clearProfileBuffers();
        loadProfile(kAppBuffer, nullptr);
        freeAppProfiles();
        bringOwnToFront();
    }

    // The program works from the front, where the user's taps reach it.
    // Another program's window may still be finishing its own activation, so the request is
    // repeated until this window is in front.
    void bringOwnToFront()
    {
        ASSERT_TRUE(device::waitUntil(
            [&] {
                if (GetForegroundWindow() != own)
                    SetForegroundWindow(own);
                return GetForegroundWindow() == own;
            },
            5000))
            << "test window in front";
    }

    // Checks the four traces a failed capture could leave: bytes in the profile buffer, an entry
    // in the list, a closed window of this program, and another window in front.
    void expectNothingCaptured(const char* what)
    {
        EXPECT_EQ(kEmptyProfileLength, profileBuffer(kAppBuffer).used) << what;
        // The whole capacity is compared, not just the used part, so bytes written behind the end
        // without raising the used count are caught as well.
        EXPECT_EQ(std::string(kProfileCapacity, '\0'), std::string(profileBuffer(kAppBuffer).bytes, kProfileCapacity))
            << what << ": nothing appended";
        EXPECT_EQ(0, appProfileList.count) << what;
        EXPECT_TRUE(IsWindow(own)) << what << ": this program's window was not closed";
        EXPECT_EQ(own, GetForegroundWindow()) << what;
    }
};

TEST_F(CaptureTest, LaunchedApplicationIsRecordedClosedAndLeftBehindUs)
{
    // The profile column is the name as the list keeps it, with a blank turned into an underscore:
    // "File Explorer" becomes File_Explorer. All four shortcuts lead to the same program file, so
    // the class and the title are what tell the records apart.
    const struct {
        const wchar_t* name;
        const char* profile;
        const char* windowClass;
        const char* title;
    } cases[] = {
        {L"Notes", "Notes", "NotesCls", "Notes"},
        {L"File Explorer", "File_Explorer", "FileExplorerCls", "File Explorer"},  // space in the name
        {L"Solitaire", "Solitaire", "SolitaireCls", "Solitaire"},                // in a sub-folder
        {L"Slow Start", "Slow_Start", "SlowStartCls", "Slow Start"},             // in front after 3 s
    };
    for (const auto& c : cases) {
        freshProfile();
        // The journal keeps growing from case to case, so the close is checked as a difference of
        // one and not as a total.
        size_t closesBefore = demoEvents("close").size();

        EXPECT_EQ(1, ensureAppProfile(c.name, 1, c.name)) << c.profile;
        // An unsaved profile is 33 NUL bytes followed by the record. In a saved file the first of
        // them is the character 1, as the save test below shows.
        EXPECT_EQ(shown(std::string(33, '\0') + record(c.windowClass, kDemoApp, c.title)),
                  shown(profile_bytes::of(kAppBuffer)))
            << c.profile;
        ASSERT_EQ(1, appProfileList.count) << c.profile;
        const AppProfileEntry& entry = appProfileList.entries[0];
        EXPECT_EQ(std::string(c.profile), narrow(entry.name));
        EXPECT_EQ(std::string(c.windowClass), narrow(entry.windowClass));
        EXPECT_EQ(std::string(kDemoApp), narrow(entry.modulePath));
        EXPECT_EQ(std::string(c.title), narrow(entry.windowTitle));

        // Only the request to close must have been made by the time the call returns, so it is
        // checked without waiting. The application may take longer to go, so its window gets up to
        // five seconds to disappear.
        EXPECT_EQ(closesBefore + 1, demoEvents("close").size()) << c.profile << ": asked to close before the return";
        std::wstring windowClass(c.windowClass, c.windowClass + std::strlen(c.windowClass));
        EXPECT_TRUE(device::waitUntil([&] { return FindWindowW(windowClass.c_str(), nullptr) == nullptr; }, 5000))
            << c.profile << " closed";
        EXPECT_EQ(own, GetForegroundWindow()) << c.profile;
        // Being in front is not enough for typing to arrive here, so the keyboard focus is checked
        // separately.
        EXPECT_EQ(own, GetFocus()) << c.profile;
    }
}

TEST_F(CaptureTest, TodayScreenIsBroughtForwardRecordedAndLeftRunning)
{
    // Both names stand for the Today screen and must give the same record. Only the name in the
    // list entry follows the one that was asked for.
    for (const wchar_t* name : {L"Today Screen", L"Heute"}) {
        freshProfile();
        EXPECT_EQ(1, ensureAppProfile(name, 1, name));
        EXPECT_EQ(shown(std::string(33, '\0') + record("DesktopExplorerWindow", narrow(kTodayScreen), "Desktop")),
                  shown(profile_bytes::of(kAppBuffer)));
        ASSERT_EQ(1, appProfileList.count);
        EXPECT_NE(nullptr, todayWindow()) << "the Today screen is never closed";
        // Once the Today screen has handled all it was sent, this program is still in front.
        SendMessageW(todayWindow(), WM_NULL, 0, 0);
        EXPECT_EQ(own, GetForegroundWindow());
    }
    // freshProfile freed the first round's list, so the single entry left here comes from the
    // second name.
    EXPECT_EQ(std::string("Heute"), narrow(appProfileList.entries[0].name));
    EXPECT_TRUE(demoEvents("start").empty()) << "nothing launched";
}

TEST_F(CaptureTest, OfTwoShortcutsOfOneNameTheOneFoundLastIsLaunched)
{
    // Accessories\Calculator.lnk and Tools\Calculator.lnk: the folder the device lists later wins.
    wchar_t startMenu[MAX_PATH];
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, startMenu, CSIDL_STARTMENU, FALSE));
    std::string later;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((std::wstring(startMenu) + L"\\Programs\\*").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    // FindFirstFileW has already delivered one entry, so it is examined before the next is
    // fetched. Each match overwrites the one before, which leaves the folder listed last.
    do {
        std::wstring name = found.cFileName;
        if (name == L"Accessories" || name == L"Tools")
            later = narrow(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    ASSERT_FALSE(later.empty());

    EXPECT_EQ(1, ensureAppProfile(L"Calculator", 1, L"Calculator"));
    ASSERT_EQ(1, appProfileList.count);
    // The title carries the folder's name, which shows which shortcut ran: if Tools is listed
    // after Accessories, the title is "Calculator (Tools)".
    EXPECT_EQ("Calculator (" + later + ")", narrow(appProfileList.entries[0].windowTitle));
    EXPECT_EQ(1u, demoEvents("start").size()) << "one launch";
}

TEST_F(CaptureTest, WithoutANewWindowInFrontNothingIsRecordedOrClosed)
{
    DWORD startTick = GetTickCount();
    EXPECT_EQ(0, ensureAppProfile(L"Nowhere", 1, L"Nowhere")) << "no shortcut, not the Today screen";
    // The unsigned difference stays right even if the tick count wraps in between. One second is
    // far below the wait of about five seconds, so a needless wait would fail here.
    EXPECT_GT(1000u, GetTickCount() - startTick) << "nothing started, so nothing is waited for";
    expectNothingCaptured("Nowhere");

    // The lambda is called on the spot and yields the process id behind the Today window. With
    // that process ended, the name is still known but there is no window to bring forward.
    device::endProcess([] {
        DWORD id = 0;
        GetWindowThreadProcessId(todayWindow(), &id);
        return id;
    }());
    EXPECT_EQ(0, ensureAppProfile(L"Today Screen", 1, L"Today Screen")) << "no Today screen running";
    expectNothingCaptured("Today Screen absent");

    // Too slow: its window comes after the wait of about five seconds.
    startTick = GetTickCount();
    EXPECT_EQ(0, ensureAppProfile(L"Late Riser", 1, L"Late Riser"));
    EXPECT_LE(5000u, GetTickCount() - startTick) << "waited for it";
    expectNothingCaptured("Late Riser");
    // Late Riser was launched, yet the wait ran out before its window came, so it must not be
    // asked to close. The journal covers the whole test, so this holds for the two earlier
    // attempts too.
    EXPECT_TRUE(demoEvents("close").empty()) << "nothing was asked to close";
}

TEST_F(CaptureTest, SecondChoiceForTheSameNewApplicationCapturesNothing)
{
    EXPECT_EQ(1, ensureAppProfile(L"Notes", 1, L"Notes"));
    // Kept to show that neither of the next two calls appends a second record to the buffer.
    int used = profileBuffer(kAppBuffer).used;
    SetForegroundWindow(own);
    // Asking again for the same name succeeds from the record already held. Asking for File
    // Explorer while the profile in hand is Notes' gives 0, and the single start event at the end
    // proves that neither call launched anything.
    EXPECT_EQ(1, ensureAppProfile(L"Notes", 1, L"Notes"));
    EXPECT_EQ(0, ensureAppProfile(L"File Explorer", 1, L"Notes")) << "the buffer holds Notes' unsaved profile";
    EXPECT_EQ(used, profileBuffer(kAppBuffer).used);
    EXPECT_EQ(1, appProfileList.count);
    EXPECT_EQ(1u, demoEvents("start").size()) << "launched once";
}

TEST_F(CaptureTest, NewApplicationProfileIsSavedWithItsIdentity)
{
    EXPECT_EQ(0, loadProfile(kAppBuffer, profileNameFor(L"File Explorer")));
    // Nothing before this line captures an identity: loadProfile gave 0 because there is no file
    // yet. The record expected in the file must therefore be captured during the save.
    saveProfile(L"File Explorer", kAppBuffer, true, false);
    const std::string expected = "1" + std::string(32, '\0') + record("FileExplorerCls", kDemoApp, "File Explorer");
    EXPECT_EQ(shown(expected), shown(device::readFile(std::wstring(kFolder) + L"\\File_Explorer.cfg")));
    EXPECT_EQ(own, GetForegroundWindow());

    // Read back by the scan at the next start, with the same identity.
    EXPECT_EQ(1, getAllConfig());
    EXPECT_EQ(std::string("File_Explorer"), narrow(appProfileList.entries[0].name));
    EXPECT_EQ(std::string(kDemoApp), narrow(appProfileList.entries[0].modulePath));
    EXPECT_EQ(1, ensureAppProfile(L"File Explorer", 1, L"File Explorer"));
    // The one start event is the launch made during the save. The later call finds the scanned
    // entry and launches nothing.
    EXPECT_EQ(1u, demoEvents("start").size()) << "a profile with a file is never captured again";
}

TEST_F(CaptureTest, LaunchShortcutStartsTheProgramOrBringsTheTodayScreenForward)
{
    // The Today screen first: a started program may still be finishing its own activation
    // when it is first reported in front, and would then take the front back from it.
    EXPECT_EQ(0, launchShortcut(L"Today Screen"));
    EXPECT_TRUE(device::waitUntil([] { return GetForegroundWindow() == todayWindow(); }, 5000));
    // The result is 1 for an unknown name as well as for a started program, so it does not prove a
    // launch. That is why Notes is checked by its window below.
    EXPECT_EQ(1, launchShortcut(L"Nowhere"));
    EXPECT_EQ(1, launchShortcut(L"Notes"));
    // FindWindowW gives null until the window exists, and there may be no front window for a
    // moment. Without the first test, two nulls would compare equal and end the wait too early.
    EXPECT_TRUE(device::waitUntil(
        [] { return GetForegroundWindow() && GetForegroundWindow() == FindWindowW(L"NotesCls", L"Notes"); }, 5000));
}

}  // namespace
