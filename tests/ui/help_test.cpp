// Help a user can read: the help icons open the device's viewer at their page's topic, every
// topic the program asks for is in both help files, and bad requests and files give a clear line.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "device/peghelp/help_document.h"
#include "res/resource.h"
#include "tests/support/device.h"
#include "tests/support/device_keys.h"
#include "tests/ui/sheet_driver.h"
#include "ui/sheet.h"

namespace {

using namespace sheet_driver;

// Starts the help viewer, by taps on the pages' help icons, by WM_HELP or directly with a command
// line, and judges it by its window's title and the text of its child window. The viewer is
// another process, so the checks poll for the expected title or text instead of reading it once. A
// running viewer takes a new request into the same window, so the tests close it wherever an old
// title could pass for a new answer. Two tests also check scrolling and closing, and one reads the
// help files directly with the help document parser, with no viewer up.
const wchar_t kSettingsKey[] = L"Software\\lorvaTech\\quillWend";
const wchar_t kViewer[] = L"C:\\windows\\peghelp.exe";

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override { resetProgram(); }
    void TearDown() override
    {
        closeEverything();
        device::reset();
    }
};

// Found by class name alone, whichever process owns it; null when no viewer is up.
HWND viewerWindow()
{
    return FindWindowW(L"quillHelpViewer", nullptr);
}

// The viewer's title (the topic's heading) and its text, once it shows the expected title.
bool viewerShows(const std::wstring& title, DWORD timeoutMs = 10000)
{
    // The window is tested before its title, so a viewer that is not up yet counts as not showing.
    // A timeout gives false, which leaves the message to the caller.
    return device::waitUntil([&title] { return viewerWindow() && windowText(viewerWindow()) == title; }, timeoutMs);
}

std::wstring viewerText()
{
    HWND text = FindWindowExW(viewerWindow(), nullptr, L"quillHelpText", nullptr);
    // Holds 4095 characters and the closing null. It starts empty, so a text window that is not
    // found reads as an empty text.
    wchar_t buffer[4096] = L"";
    GetWindowTextW(text, buffer, 4096);
    return buffer;
}

void closeViewer()
{
    HWND viewer = viewerWindow();
    if (!viewer)
        return;
    // Posted, so this thread does not hang on a busy viewer. The wait after it matters: a request
    // started while the old window still stands could go to that window.
    PostMessageW(viewer, WM_COMMAND, IDOK, 0);
    device::waitUntil([] { return viewerWindow() == nullptr; }, 5000);
}

TEST_F(HelpTest, EachPagesHelpIconShowsItsTopicInTheViewer)
{
    const struct {
        DWORD lang;
        const wchar_t* headings[3];
    } cases[] = {
        {0, {L"Buttons", L"Settings", L"About"}},
        {1, {L"Buttons", L"Einstellungen", L"Über"}},
        {2, {L"Buttons", L"Settings", L"About"}},  // Spanish users read the English help
    };
    for (const auto& c : cases) {
        resetProgram();
        // Written before the sheet opens, so that the pages and the help request come up in this
        // language.
        device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"lang", c.lang);
        ASSERT_NE(nullptr, openSheet()) << "lang " << c.lang;
        // The last page's topic differs from the container's, so the container's request is
        // seen to arrive before the viewer is closed.
        for (int i = 0; i < 3; ++i) {
            HWND shown = tapTab(i);
            ASSERT_NE(nullptr, shown);
            tap(GetDlgItem(shown, IDC_IMAGE_HELP));
            // The viewer stays up from tab to tab. Neighbouring headings differ, so each wait can
            // end only once the new topic has arrived.
            EXPECT_TRUE(viewerShows(c.headings[i])) << "lang " << c.lang << ", tab " << i << ": "
                                                    << windowText(viewerWindow());
        }
        HWND first = viewerWindow();
        SendMessageW(appState.containerDialog, WM_HELP, 0, 0);
        EXPECT_TRUE(viewerShows(c.headings[0]));
        EXPECT_EQ(first, viewerWindow()) << "one viewer, the new topic in the same window";
        closeEverything();
        // Each case ends on "Buttons", which is also the next one's first heading. A viewer left
        // up would satisfy that first wait before the icon's request had arrived.
        closeViewer();
    }
}

TEST_F(HelpTest, ALongTopicScrollsAndOkCloses)
{
    // A viewer still running would take the request itself, and the process started here would not
    // own the window that is checked below.
    closeViewer();
    HANDLE viewer = device::start(kViewer, L"file:quillWend.htm#options-button");
    ASSERT_NE(nullptr, viewer);
    ASSERT_TRUE(viewerShows(L"Buttons"));
    HWND window = viewerWindow();
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    ASSERT_EQ(GetProcessId(viewer), owner) << "the viewer just started";
    HWND text = FindWindowExW(window, nullptr, L"quillHelpText", nullptr);
    // The scroll position is read from the text window's user data, so this test depends on the
    // viewer keeping it there.
    auto position = [text] { return static_cast<int>(GetWindowLongPtrW(text, GWLP_USERDATA)); };
    // The title can show before the text does, and without text there is nothing to scroll.
    ASSERT_TRUE(device::waitUntil([text] { return windowText(text).size() > 100; }, 5000));
    EXPECT_EQ(0, position());
    // Sent, not posted: the viewer has handled the scroll by the time the call returns, so the
    // position can be read at once.
    SendMessageW(text, WM_VSCROLL, SB_PAGEDOWN, 0);
    int paged = position();
    EXPECT_GT(paged, 0) << "the Buttons topic is longer than the screen";
    SendMessageW(text, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_GT(position(), paged);
    SendMessageW(text, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(0, position());
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(0u, device::waitForExit(viewer, 5000)) << "OK ends the viewer";
}

// The viewer closes from the keyboard as a dialog does: Escape, Enter (the pad's centre, through
// the device's keyboard driver), or Tab to OK and Enter.
TEST_F(HelpTest, TheKeysCloseTheViewer)
{
    device::KeyboardDriver pad;
    ASSERT_TRUE(pad.start());
    // The first two cases press their key with the focus where the viewer put it; the third moves
    // it to OK first.
    const struct {
        const char* how;
        bool tabFirst;
        bool escape;  // else the pad's centre
    } cases[] = {{"Escape", false, true}, {"the pad's centre", false, false}, {"Tab, then the pad's centre", true, false}};
    for (const auto& c : cases) {
        closeViewer();
        // Each case ends its viewer, so each needs a process of its own.
        HANDLE viewer = device::start(kViewer, L"file:quillWend.htm#options-button");
        ASSERT_NE(nullptr, viewer) << c.how;
        ASSERT_TRUE(viewerShows(L"Buttons")) << c.how;
        HWND window = viewerWindow();
        // Key events go to the window that has the keyboard, so the viewer must have it before any
        // key is pressed.
        ASSERT_TRUE(device::takeKeyboard(window)) << c.how;
        if (c.tabFirst) {
            device::pressDeviceKey(VK_TAB, false);
            // The centre closes the viewer without Tab too, so only this check shows that Tab
            // moved the focus.
            EXPECT_TRUE(device::waitUntil([&] { return device::keyboardFocus(window) == GetDlgItem(window, IDOK); }, 5000))
                << "Tab goes to OK";
        }
        if (c.escape)
            device::pressDeviceKey(VK_ESCAPE, false);
        else
            pad.press("centre");
        EXPECT_EQ(0u, device::waitForExit(viewer, 5000)) << c.how << " ends the viewer";
    }
}

TEST_F(HelpTest, EveryTopicTheProgramAsksForIsInBothHelpFiles)
{
    for (const wchar_t* file : {L"C:\\windows\\quillWend.htm", L"C:\\windows\\quillWend_de.htm"}) {
        std::wstring html = decodeHelpFile(device::readFile(file));
        // Stops the test here, as every topic looked up in an empty text would fail as well.
        ASSERT_FALSE(html.empty()) << std::wstring(file);
        for (const wchar_t* topic : kHelpTopics) {
            HelpTopic found = findHelpTopic(html, topic);
            EXPECT_TRUE(found.found) << std::wstring(file) << ": " << std::wstring(topic);
            EXPECT_FALSE(found.title.empty()) << std::wstring(file) << ": " << std::wstring(topic);
            // More than two: a topic of two blocks fails, one of three passes.
            EXPECT_LT(2u, found.blocks.size()) << std::wstring(file) << ": " << std::wstring(topic);
        }
    }
}

TEST_F(HelpTest, BadRequestsAndFilesGiveAClearLine)
{
    std::string big = "<html><body><h2 id=\"t\">Big</h2><p>";
    // Pads the page with x to 5,242,880 bytes, head included. Its topic is well formed, so only
    // the size can be the reason for the refusal.
    big.resize(5 * 1024 * 1024, 'x');
    device::writeFile(L"C:\\windows\\empty.htm", "");
    device::writeFile(L"C:\\windows\\big.htm", big);
    // The bold and the paragraphs are never closed and the last tag is cut off. The words must
    // still come out, "more" without the torn tag after it.
    device::writeFile(L"C:\\windows\\broken.htm", "<h2 id=\"t\">Broken</h2><p>Some <b>bold text<p>more <i");
    // With the same id twice, the first topic is shown, and its text ends where the second heading
    // begins.
    device::writeFile(L"C:\\windows\\twice.htm",
                      "<h2 id=\"t\">First</h2><p>one</p><h2 id=\"t\">Second</h2><p>two</p>");
    // This file exists, and ..\quillWend.htm leads to it from the Windows folder, so both requests
    // are refused for the place and not for a missing file.
    device::writeFile(L"C:\\quillWend.htm", "<h2 id=\"t\">Outside</h2>");
    const struct {
        std::wstring arguments;
        std::wstring title;
        // Left empty where only the title is checked, as for the request that names its file
        // without "file:".
        std::wstring text;
    } cases[] = {
        {L"", L"Help", L"No help file was named."},
        {L"#options-button", L"Help", L"No help file was named."},
        {L"http:quillWend.htm#options-button", L"Help", L"Only help files of this device can be shown."},
        {L"file:..\\quillWend.htm#t", L"Help", L"Only help files in the Windows folder can be shown."},
        {L"file:C:\\quillWend.htm#t", L"Help", L"Only help files in the Windows folder can be shown."},
        {L"file:" + std::wstring(10000, L'a') + L".htm", L"Help", L"The help request is too long to be read."},
        {L"file:missing.htm#t", L"Help", L"The help file missing.htm cannot be found."},
        {L"file:quillWend.htm#nowhere", L"Help", L"The topic \"nowhere\" is not in the help file quillWend.htm."},
        {L"file:empty.htm#t", L"Help", L"The help file empty.htm is empty."},
        {L"file:big.htm#t", L"Help", L"The help file big.htm is too large to be shown."},
        {L"file:broken.htm#t", L"Broken", L"Broken\r\nSome bold text\r\nmore"},
        {L"file:twice.htm#t", L"First", L"First\r\none"},
        {L"quillWend.htm#options-about", L"About", L""},
    };
    for (const auto& c : cases) {
        // Labels are cut to 60 characters because one request is over 10,000 long.
        ASSERT_NE(nullptr, device::start(kViewer, c.arguments)) << std::wstring(c.arguments.substr(0, 60));
        EXPECT_TRUE(viewerShows(c.title)) << std::wstring(c.arguments.substr(0, 60)) << ": " << windowText(viewerWindow());
        // The window has its title from its start; its text once the request is read.
        if (!c.text.empty()) {
            // The result is not used: after a timeout the comparison below fails and prints both
            // texts.
            device::waitUntil([&c] { return viewerText() == c.text; }, 5000);
            EXPECT_EQ(c.text, viewerText()) << std::wstring(c.arguments.substr(0, 60));
        }
        // Most cases expect the title "Help", which a viewer left from the case before would
        // already show.
        closeViewer();
    }
    for (const wchar_t* file : {L"C:\\windows\\empty.htm", L"C:\\windows\\big.htm", L"C:\\windows\\broken.htm",
                                L"C:\\windows\\twice.htm", L"C:\\quillWend.htm"})
        DeleteFileW(file);
}

}  // namespace
