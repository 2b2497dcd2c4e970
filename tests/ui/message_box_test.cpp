// quillWend's message boxes on the device's 240 x 320 screen: each question and note of the
// program, in every language, inside the screen with its text and title whole; and the box
// answers as MessageBoxW does. The file chooser fits that screen too, below the bar.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/settings.h"
#include "i18n/text_catalogue.h"
#include "platform/message_box.h"
#include "platform/navigation_bar.h"
#include "tests/support/device.h"
#include "ui/button_slots.h"

namespace {

// Opens real modal windows, the program's message boxes and its file chooser, and checks their
// size, texts and answers. The test's thread is held inside the modal call, so a helper thread
// finds the window, measures it and then answers or cancels it. A run structure on the test's
// stack carries the request to the helper and the measurements back. The test waits for the helper
// before it reads them, and that wait also keeps the structure alive while the helper uses it.
struct Measure {
    RECT box = {}, work = {}, client = {}, textRect = {};
    std::wstring title, text;
    SIZE textNeeds = {}, titleNeeds = {};
    bool ownerDisabled = false;
    std::vector<RECT> buttons;
};

bool hasClass(HWND window, const wchar_t* name)
{
    wchar_t className[64];
    return GetClassNameW(window, className, 64) && !_wcsicmp(className, name);
}

// EnumWindows calls this for each top-level window; FALSE ends the search at the first match.
// #32770 is the system's dialog class, so the process check is what keeps other programs' dialogs
// out. With no match the caller's handle stays null.
BOOL CALLBACK findBox(HWND window, LPARAM found)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) && hasClass(window, L"#32770")) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

std::wstring textOf(HWND window)
{
    // Holds 1023 characters; a longer text would come back cut and fail the comparison for the
    // whole text.
    wchar_t text[1024] = L"";
    GetWindowTextW(window, text, 1024);
    return text;
}

SIZE measured(HWND window, HFONT font, const std::wstring& text, int width, UINT format)
{
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    RECT rect = {0, 0, width, 0};
    // DT_CALCRECT draws nothing and only sets the rectangle to what the text needs. Wrapped text
    // grows downwards from the given width; a single line sets its own width, so the title can be
    // measured with a width of 0.
    DrawTextW(dc, text.c_str(), -1, &rect, DT_CALCRECT | format);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return SIZE{rect.right, rect.bottom};
}

RECT inClient(HWND box, HWND child)
{
    RECT rect;
    GetWindowRect(child, &rect);
    // The rectangle is mapped as its two corner points, from the screen to the box's client area.
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void measure(HWND box, HWND owner, Measure* out)
{
    GetWindowRect(box, &out->box);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &out->work, 0);
    GetClientRect(box, &out->client);
    out->title = textOf(box);
    // Must be read while the box is up, since the owner is enabled again once the box returns.
    out->ownerDisabled = owner && !IsWindowEnabled(owner);
    // Sorts the children by class. Should a box have several Static controls, the last one's text
    // and rectangle are kept.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (hasClass(child, L"Static")) {
            out->text = textOf(child);
            out->textRect = inClient(box, child);
            HFONT font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
            // Wrapped to the control's own width, so the height needed can be compared directly
            // with the height the control has.
            out->textNeeds = measured(child, font, out->text, out->textRect.right - out->textRect.left,
                                      DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
        } else if (hasClass(child, L"Button")) {
            out->buttons.push_back(inClient(box, child));
        }
    }
    NONCLIENTMETRICSW metrics = {};
    // The size must be filled in before the call, which uses it to tell which layout of the
    // structure it is given.
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT caption = CreateFontIndirectW(&metrics.lfCaptionFont);
    out->titleNeeds = measured(box, caption, out->title, 0, DT_SINGLELINE | DT_NOPREFIX);
    DeleteObject(caption);
}

// Shows the box on this thread while a helper finds it, measures it and then does what the
// test asks (presses a button, or sends keys to it); returns what the box returned.
struct BoxRun {
    HWND owner;
    const wchar_t* text;
    // The MB_ flags for the box, which decide its buttons and which of them is the default.
    UINT flags;
    // Run on the helper thread once the box is up.
    void (*answer)(HWND box);
    // Filled in by the helper before it answers; all zero if no box was found.
    Measure seen{};
    // Null until the helper finds the box, which also ends its search.
    HWND box = nullptr;
};

DWORD WINAPI inspectBox(void* parameter)
{
    BoxRun* run = static_cast<BoxRun*>(parameter);
    // Looks every 20 ms for up to 10 seconds. The unsigned subtraction holds when the tick count
    // wraps: from 0xFFFFFFF0 to 0x10 it gives 32.
    for (DWORD start = GetTickCount(); !run->box && GetTickCount() - start < 10000; Sleep(20))
        EnumWindows(findBox, reinterpret_cast<LPARAM>(&run->box));
    if (!run->box)
        return 1;
    // Measured before the answer, because the answer normally closes the box.
    measure(run->box, run->owner, &run->seen);
    run->answer(run->box);
    return 0;
}

int showBox(BoxRun* run)
{
    // Started before the box is shown, as the next call does not return until the box is answered.
    HANDLE helper = CreateThread(nullptr, 0, inspectBox, run, 0, nullptr);
    int result = deviceMessageBox(run->owner, run->text, L"quillWend", run->flags);
    // Longer than the helper's 10-second search, so a search that finds nothing ends within this
    // wait too.
    WaitForSingleObject(helper, 15000);
    CloseHandle(helper);
    return result;
}

// Sent to the box's thread, which handles the click in its modal loop before this call returns.
void press(HWND box, int id)
{
    SendMessageW(GetDlgItem(box, id), BM_CLICK, 0, 0);
}

// A key as the box's focus gets it: its own message loop hands it to the dialog manager.
void key(HWND box, UINT virtualKey)
{
    HWND focus = nullptr;
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    // GetFocus would tell only of the calling thread, and this runs on the helper, so the focus is
    // asked of the thread that owns the box.
    if (GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info))
        focus = info.hwndFocus;
    // Posted, because a sent key would go straight to the control and pass by the message loop
    // that turns Enter and Escape into answers.
    PostMessageW(focus ? focus : box, WM_KEYDOWN, virtualKey, 1);
    // The high bits mark a key that was down and is now let go; the low 1 is the repeat count.
    PostMessageW(focus ? focus : box, WM_KEYUP, virtualKey, 0xC0000001);
}

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device::reset();
        // A real window of the screen's size, so that the tests can see it disabled under the box
        // and enabled afterwards.
        owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(owner);
        // The language is shared by the whole program; without this the next test would start in
        // the last one tried.
        settingsStore = SettingsStore{};
        device::reset();
    }
    HWND owner = nullptr;
};

// Shared edges count as inside: a box whose right edge is 240 fits a work area that ends at 240.
bool inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string describe(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

TEST_F(MessageBoxTest, EveryQuestionFitsTheScreenInEveryLanguage)
{
    struct Question {
        unsigned number;
        const wchar_t* english;
        UINT flags;
    };
    const Question questions[] = {
        {33, L"Navigate to where you want macro recording to start, then press hardware button 4.  Press button 4 "
             L"again to end recording.", MB_OK},
        {34, L"Do you really want to delete profile?", MB_YESNO},
        {35, L"Recording still active! Are you sure you want to stop?", MB_YESNO},
        {38, L"You haven't saved changes. Do you want to save these now?", MB_YESNO},
        {39, L"Do you really want to disable this button? Can be remapped later.", MB_YESNO},
        {29, L"The profile could not be stored: its file is too large.", MB_OK},
        {30, L"The profile could not be stored: another program has its file open.", MB_OK},
        {31, L"The profile could not be stored.", MB_OK},
        {32, L"The profile could not be deleted: another program has its file open.", MB_OK},
    };
    for (int lang = 0; lang < 3; ++lang) {
        // Set before the text is looked up, so that the text shown, and later compared, is the one
        // for this language.
        settingsStore.lang = lang;
        for (const Question& question : questions) {
            const wchar_t* text = getText(question.number, nullptr, question.english);
            // Answers No where there is such a button and OK otherwise, which is the result
            // expected below.
            BoxRun run = {owner, text, question.flags,
                          [](HWND box) { press(box, GetDlgItem(box, IDNO) ? IDNO : IDOK); }, {}, nullptr};
            int result = showBox(&run);
            SCOPED_TRACE("lang " + std::to_string(lang) + ", text " + std::to_string(question.number));
            // Without a box every rectangle is zero and would pass the checks for lying inside, so
            // the test stops here.
            ASSERT_NE(nullptr, run.box) << "no box shown";
            const Measure& seen = run.seen;
            EXPECT_EQ(question.flags == MB_OK ? IDOK : IDNO, result);
            EXPECT_TRUE(inside(seen.box, seen.work)) << "box " << describe(seen.box) << " on the screen "
                                                     << describe(seen.work);
            EXPECT_EQ(std::wstring(L"quillWend"), seen.title);
            EXPECT_LE(seen.titleNeeds.cx, seen.box.right - seen.box.left) << "the title whole";
            EXPECT_EQ(std::wstring(text), seen.text) << "the text whole";
            EXPECT_LE(seen.textNeeds.cx, seen.textRect.right - seen.textRect.left) << "no line wider than the box";
            // Compares heights at the same width: a text that wraps to one line more than the
            // control has room for fails here.
            EXPECT_LE(seen.textNeeds.cy, seen.textRect.bottom - seen.textRect.top) << "every line shown";
            EXPECT_TRUE(inside(seen.textRect, seen.client)) << describe(seen.textRect);
            EXPECT_EQ(question.flags == MB_OK ? 1u : 2u, seen.buttons.size());
            for (const RECT& button : seen.buttons) {
                EXPECT_TRUE(inside(button, seen.client)) << "button " << describe(button);
                // A button may begin exactly where the text ends, but not above it.
                EXPECT_GE(button.top, seen.textRect.bottom) << "buttons below the text";
            }
            EXPECT_TRUE(seen.ownerDisabled) << "modal: the owner waits for the answer";
            EXPECT_TRUE(IsWindowEnabled(owner)) << "the owner is enabled again";
        }
    }
}

TEST_F(MessageBoxTest, AnswersAsMessageBoxDoes)
{
    struct Case {
        const char* what;
        UINT flags;
        void (*answer)(HWND box);
        int result;
    };
    // Each answer runs on the helper thread and captures nothing, so that it fits the plain
    // function pointer. The result is what the box must return on the test's thread.
    const Case cases[] = {
        {"Yes", MB_YESNO, [](HWND box) { press(box, IDYES); }, IDYES},
        {"No", MB_YESNO, [](HWND box) { press(box, IDNO); }, IDNO},
        {"OK", MB_OK, [](HWND box) { press(box, IDOK); }, IDOK},
        {"Enter on Yes, the first button", MB_YESNO, [](HWND box) { key(box, VK_RETURN); }, IDYES},
        {"Enter with the second button the default", MB_YESNO | MB_DEFBUTTON2,
         [](HWND box) { key(box, VK_RETURN); }, IDNO},
        {"Escape on an OK box", MB_OK, [](HWND box) { key(box, VK_ESCAPE); }, IDOK},
        {"Cancel", MB_YESNOCANCEL, [](HWND box) { key(box, VK_ESCAPE); }, IDCANCEL},
        // A Yes/No question has no way out but its two buttons: Escape leaves it up.
        {"Escape on a question, then No", MB_YESNO,
         [](HWND box) {
             key(box, VK_ESCAPE);
             // Behind the keys in the box's queue: taken only once Escape was.
             HWND no = GetDlgItem(box, IDNO);
             // The same message a clicked button gives its parent. A click through press would be
             // sent, and sent messages are handled ahead of the posted Escape.
             PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), reinterpret_cast<LPARAM>(no));
         },
         IDNO},
    };
    for (const Case& c : cases) {
        BoxRun run = {owner, L"Do you really want to delete profile?", c.flags, c.answer, {}, nullptr};
        EXPECT_EQ(c.result, showBox(&run)) << c.what;
    }
}

}  // namespace

namespace {

// What the last look at the chooser found. The area is where programs may place windows, and the
// other rectangles are checked against it or against the client area.
struct ChooserRun {
    HWND dialog = nullptr;
    RECT window = {}, client = {}, area = {};
    std::vector<std::pair<int, RECT>> controls;  // every control shown, by id, in the client area
};

// Asks for both Open and Cancel by their ids, so a plain message box with only OK does not match.
BOOL CALLBACK findChooser(HWND window, LPARAM found)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) && hasClass(window, L"#32770") &&
        GetDlgItem(window, IDOK) && GetDlgItem(window, IDCANCEL)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The chooser's own controls a user needs besides its list: the file's name and its type.
const int kFileName = 0x47C, kFileType = 0x470;
// The least width, in pixels, at which the name and type fields count as usable.
constexpr int kUsableWidth = 40;

bool chooserFits(ChooserRun* run)
{
    GetWindowRect(run->dialog, &run->window);
    GetClientRect(run->dialog, &run->client);
    // Called again and again while the chooser is being placed, so each look starts a fresh list.
    run->controls.clear();
    bool fits = inside(run->window, run->area);
    int usable = 0;
    for (HWND child = GetWindow(run->dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect = inClient(run->dialog, child);
        // A control of no size (the hook's own empty dialog) shows nothing.
        if (!IsWindowVisible(child) || IsRectEmpty(&rect))
            continue;
        int id = GetDlgCtrlID(child);
        run->controls.push_back({id, rect});
        // Goes on after a control that does not fit, so the list is complete when the test reports
        // on it.
        fits = fits && inside(rect, run->client);
        // Adds 1 for each of the two fields that is wide enough. Widths of 120 and 40 make 2 and
        // pass; 120 and 39 make 1 and do not.
        usable += (id == kFileName || id == kFileType) && rect.right - rect.left >= kUsableWidth;
    }
    return fits && usable == 2;
}

// Finds the chooser, waits until it and its controls lie inside the program area (it is
// placed once it is up), measures it and cancels it.
DWORD WINAPI inspectChooser(void* parameter)
{
    ChooserRun* run = static_cast<ChooserRun*>(parameter);
    for (DWORD start = GetTickCount(); !run->dialog && GetTickCount() - start < 10000; Sleep(20))
        EnumWindows(findChooser, reinterpret_cast<LPARAM>(&run->dialog));
    if (!run->dialog)
        return 1;
    // Taken here on the helper, after the shell's bar is up, so the area already leaves out the
    // bar.
    run->area = programArea();
    // After 5 seconds it goes on with the last measurements, so the test can say which control did
    // not fit.
    for (DWORD start = GetTickCount(); !chooserFits(run) && GetTickCount() - start < 5000;)
        Sleep(20);
    // Posted, so the helper can finish without waiting for the chooser to close.
    PostMessageW(GetDlgItem(run->dialog, IDCANCEL), BM_CLICK, 0, 0);
    return 0;
}

}  // namespace

// The chooser a document's diskette opens, with the device's shell and its bar up.
TEST_F(MessageBoxTest, TheFileChooserFitsTheScreenBelowTheBar)
{
    ASSERT_NE(nullptr, device::start(L"C:\\windows\\todayScreen.exe"));
    // The chooser must open after the bar is there, or it would be measured against a screen
    // without one.
    ASSERT_TRUE(device::waitUntil([] { return FindWindowW(kNavigationBarClass, nullptr) != nullptr; }, 15000));
    ChooserRun run;
    HANDLE helper = CreateThread(nullptr, 0, inspectChooser, &run, 0, nullptr);
    wchar_t* chosen = pickDocument(owner, 3);
    // Covers the helper's search of 10 seconds and its 5 seconds of measuring, so the run is no
    // longer being written when it is read.
    WaitForSingleObject(helper, 20000);
    CloseHandle(helper);
    EXPECT_EQ(nullptr, chosen) << "cancelled";
    // The path belongs to the caller; after a cancel it is null, which free accepts.
    std::free(chosen);
    ASSERT_NE(nullptr, run.dialog) << "no chooser shown";
    // An area starting at 0 would mean the bar was not counted, and the checks below would prove
    // nothing about it.
    EXPECT_GT(run.area.top, 0) << "the bar takes the screen's top";
    EXPECT_TRUE(inside(run.window, run.area)) << "chooser " << describe(run.window) << " in the area "
                                              << describe(run.area);
    bool sawOpen = false, sawCancel = false;
    for (const auto& control : run.controls) {
        const RECT& rect = control.second;
        EXPECT_TRUE(inside(rect, run.client)) << "control " << control.first << " at " << describe(rect)
                                              << " in the client area " << describe(run.client);
        sawOpen = sawOpen || control.first == IDOK;
        sawCancel = sawCancel || control.first == IDCANCEL;
    }
    EXPECT_TRUE(sawOpen && sawCancel) << "Open and Cancel shown";
    // The same widths the helper waited for, checked one by one so that a failure names the field.
    for (int id : {kFileName, kFileType}) {
        bool usable = false;
        for (const auto& control : run.controls)
            usable = usable || (control.first == id && control.second.right - control.second.left >= kUsableWidth);
        EXPECT_TRUE(usable) << "the file's " << (id == kFileName ? "name" : "type") << " shown, at least "
                            << kUsableWidth << " pixels wide";
    }
}
