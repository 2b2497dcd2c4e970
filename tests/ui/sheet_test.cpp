// The sheet frame: its pages in three languages, its full-screen layout with the tabs at the
// bottom, the page header, help, and what is left of it after it ends.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "base/settings.h"
#include "platform/navigation_bar.h"
#include "res/resource.h"
#include "tests/support/device.h"
#include "tests/ui/buttons_driver.h"
#include "tests/ui/sheet_driver.h"
#include "ui/buttons_page.h"
#include "ui/settings_page.h"
#include "ui/sheet.h"

namespace {

using namespace sheet_driver;

const wchar_t kSettingsKey[] = L"Software\\lorvaTech\\quillWend";
constexpr COLORREF kHeaderBlue = RGB(0, 0, 156);

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override { resetProgram(); }
    void TearDown() override
    {
        closeEverything();
        device::reset();
    }
};

// Gives an empty string when the tab cannot be read. The tab control fills the caller's buffer, at
// most 64 characters with the terminator.
std::wstring tabTitle(int index)
{
    wchar_t text[64] = L"";
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(tabControl(), TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
    return text;
}

// A null source window stands for the screen. The count of 2 makes MapWindowPoints convert the
// rectangle's two corners together.
RECT rectIn(HWND parent, HWND child)
{
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Compares the header band the page painted on screen (left of its help icon, above the
// rule) with the same band drawn afresh with the expected text; the number of pixels that
// differ, or -1 when the page could not be read.
int headerDifference(HWND page, const wchar_t* expectedText)
{
    // Forces an erase and a paint right away, so the copy below cannot pick up an outdated picture
    // of the page.
    RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    int width = rectIn(page, GetDlgItem(page, IDC_IMAGE_HELP)).left;
    // Rows 0 to 20, which is all the header text above the rule at y = 21.
    const int height = 21;
    if (width <= 0)
        return -1;
    // Both bitmaps are made compatible with the page's own device context, so that equal colours
    // give equal pixels in both.
    HDC pageDc = GetDC(page);
    HDC shown = CreateCompatibleDC(pageDc);
    HDC expected = CreateCompatibleDC(pageDc);
    HBITMAP shownBitmap = CreateCompatibleBitmap(pageDc, width, height);
    HBITMAP expectedBitmap = CreateCompatibleBitmap(pageDc, width, height);
    HGDIOBJ oldShown = SelectObject(shown, shownBitmap);
    HGDIOBJ oldExpected = SelectObject(expected, expectedBitmap);
    BitBlt(shown, 0, 0, width, height, pageDc, 0, 0, SRCCOPY);

    // The corner pixel serves as the background sample because the header text leaves the top
    // three rows untouched.
    HBRUSH background = CreateSolidBrush(GetPixel(shown, 0, 0));
    RECT band = {0, 0, width, height};
    FillRect(expected, &band, background);
    DeleteObject(background);
    // The same painting routine draws the reference, so fonts and smoothing match and what remains
    // to differ is the text.
    paintPageHeader(page, expected, expectedText);

    int differences = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (GetPixel(shown, x, y) != GetPixel(expected, x, y))
                ++differences;

    // The bitmaps are taken out of their contexts first, since GDI does not delete a bitmap that
    // is still selected.
    SelectObject(shown, oldShown);
    SelectObject(expected, oldExpected);
    DeleteObject(shownBitmap);
    DeleteObject(expectedBitmap);
    DeleteDC(shown);
    DeleteDC(expected);
    ReleaseDC(page, pageDc);
    return differences;
}

// Opens the sheet once per language and compares each tab's title as text and each page's header
// pixel by pixel.
TEST_F(SheetTest, TabTitlesAndPageHeadersFollowTheLanguage)
{
    // Titles and headers are separate texts: the first tab says "Buttons" while its page says
    // "Button Profiles". The unknown language 9 has to fall back to English.
    const struct {
        DWORD lang;
        const wchar_t* titles[3];
        const wchar_t* headers[3];
    } cases[] = {
        {0, {L"Buttons", L"Settings", L"About"}, {L"Button Profiles", L"Settings", L"About"}},
        {1, {L"Buttons", L"Einstellungen", L"Über"}, {L"Button Profil", L"Einstellungen", L"Über"}},
        {2, {L"Botones", L"Configuraciones", L"Acerca"}, {L"Perfiles de los botones", L"Configuraciones", L"Acerca"}},
        {9, {L"Buttons", L"Settings", L"About"}, {L"Button Profiles", L"Settings", L"About"}},
    };
    for (const auto& c : cases) {
        resetProgram();
        device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"lang", c.lang);
        ASSERT_NE(nullptr, openSheet()) << "lang " << c.lang;
        ASSERT_EQ(3, TabCtrl_GetItemCount(tabControl()));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(std::wstring(c.titles[i]), tabTitle(i)) << "lang " << c.lang << ", tab " << i;
            HWND shown = tapTab(i);
            ASSERT_NE(nullptr, shown) << "lang " << c.lang << ", tab " << i;
            EXPECT_EQ(0, headerDifference(shown, c.headers[i]))
                << "lang " << c.lang << ", tab " << i << ": pixels that differ from the header \""
                << std::wstring(c.headers[i]) << "\"";
        }
        // A wrong text must show: the band never matches another page's header.
        EXPECT_NE(0, headerDifference(page(0), L"Something else")) << "lang " << c.lang;
        // Done while appState still holds the main window; the resetProgram() of the next round
        // would lose the handle and leave this sheet open.
        closeEverything();
    }
}

// Checks the frame from the outside in: the sheet against the work area, the tab strip against the
// page, and the buttons against the strip. All positions are converted to the sheet's client
// coordinates before they are compared.
TEST_F(SheetTest, FillsTheWorkAreaWithTabsAtTheBottomAndNoMenu)
{
    HWND window = openSheet();
    ASSERT_NE(nullptr, window);
    RECT work, sheetRect;
    // The work area leaves out the taskbar, so the sheet is expected to fill just that and not the
    // whole screen.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(window, &sheetRect);
    EXPECT_TRUE(EqualRect(&work, &sheetRect)) << "sheet (" << sheetRect.left << "," << sheetRect.top << ")-("
                                              << sheetRect.right << "," << sheetRect.bottom << "), work area ("
                                              << work.left << "," << work.top << ")-(" << work.right << ","
                                              << work.bottom << ")";
    EXPECT_EQ(0, GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) << "the title belongs to the navigation bar";
    EXPECT_EQ(nullptr, GetMenu(window)) << "the menu bar has no entries";

    HWND tabs = tabControl();
    EXPECT_NE(0, GetWindowLongPtrW(tabs, GWL_STYLE) & TCS_BOTTOM);
    RECT item;
    ASSERT_TRUE(TabCtrl_GetItemRect(tabs, 0, &item));
    // The tab control reports the item in its own coordinates, which cannot be compared with the
    // page's until they are mapped to the sheet.
    MapWindowPoints(tabs, window, reinterpret_cast<POINT*>(&item), 2);
    RECT shownPage = rectIn(window, page(0));
    EXPECT_GE(item.top, shownPage.bottom) << "tab strip below the page";
    RECT client;
    GetClientRect(window, &client);
    // Guards against a strip that lies below a collapsed page but still near the top of the sheet.
    EXPECT_GT(item.top, client.bottom / 2);

    // The desktop sheet's OK and Cancel sit below the tabs; there is no Apply to surprise anyone.
    for (int id : {IDOK, IDCANCEL}) {
        HWND button = GetDlgItem(window, id);
        ASSERT_TRUE(button && IsWindowVisible(button)) << "button " << id;
        EXPECT_GE(rectIn(window, button).top, item.bottom) << "button " << id;
        EXPECT_LE(rectIn(window, button).bottom, client.bottom) << "button " << id;
    }
    // Passes whether the button does not exist or is merely hidden.
    HWND apply = GetDlgItem(window, 0x3021);
    EXPECT_TRUE(!apply || !IsWindowVisible(apply)) << "Apply shown";

    LOGFONTW font = {};
    ASSERT_NE(nullptr, sheetState.linkFont);
    ASSERT_NE(0, GetObjectW(sheetState.linkFont, sizeof font, &font));
    HDC screen = GetDC(nullptr);
    // The height depends on the screen's resolution, so it is computed for this screen: at 96 dots
    // per inch it would be -13.
    EXPECT_EQ(headerFontHeight(GetDeviceCaps(screen, LOGPIXELSY)), font.lfHeight);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(std::wstring(L"Tahoma"), font.lfFaceName);
    EXPECT_EQ(600, font.lfWeight);
    EXPECT_TRUE(font.lfUnderline);
}

// A navigation bar of the test's own across the screen's top, noting the notices it gets.
struct BarNotices {
    // The number that RegisterWindowMessageW hands out at run time; the window procedure compares
    // against it.
    UINT message;
    // Each entry pairs the notice code with the window it concerns, in order of arrival.
    std::vector<std::pair<WPARAM, HWND>> received;
};
// Global because the window procedure has no other way to reach it; the test fills it anew before
// the bar is created.
BarNotices barNotices;

// The message number is not a compile-time constant, so it is compared rather than used as a case
// label. Everything else gets the default handling, without which the bar could not even be
// created properly.
LRESULT CALLBACK noteBarNotice(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == barNotices.message) {
        barNotices.received.emplace_back(wParam, reinterpret_cast<HWND>(lParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The bar has to be on screen before the sheet opens, because the sheet's top edge depends on it.
// The test then checks the position, the title and the notice, and ends the sheet through its OK.
TEST_F(SheetTest, LiesBelowTheNavigationBarWhichNamesItAndCarriesItsOk)
{
    WNDCLASSW barClass = {};
    barClass.lpfnWndProc = noteBarNotice;
    barClass.hInstance = GetModuleHandleW(nullptr);
    barClass.lpszClassName = kNavigationBarClass;
    RegisterClassW(&barClass);
    // Filled before the bar exists, so that no early message meets an unset number and notices
    // from a former run are dropped.
    barNotices = {RegisterWindowMessageW(kShellNoticeMessage), {}};
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    HWND bar = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kNavigationBarClass, L"", WS_POPUP,
                               work.left, work.top, work.right - work.left, 26, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, bar);
    // Shown without being activated, so the bar does not take the focus.
    ShowWindow(bar, SW_SHOWNA);

    HWND window = openSheet();
    ASSERT_NE(nullptr, window);
    RECT sheetRect;
    GetWindowRect(window, &sheetRect);
    // With a bar 26 pixels high at the top of the work area, the sheet gives up just those 26
    // pixels; its other three edges stay where they are without a bar.
    EXPECT_EQ(work.top + 26, sheetRect.top) << "the sheet leaves the bar uncovered";
    EXPECT_EQ(work.bottom, sheetRect.bottom);
    EXPECT_EQ(work.left, sheetRect.left);
    EXPECT_EQ(work.right, sheetRect.right);
    wchar_t title[64] = L"";
    GetWindowTextW(window, title, 64);
    EXPECT_STREQ(L"quillWend", title) << "the name the bar shows for the sheet";
    EXPECT_NE(nullptr, GetPropW(window, kDoneButtonProperty)) << "the sheet asked for the bar's OK";
    // The result is not used here because the assertion that follows fails if the time ran out
    // without a notice.
    device::waitUntil([] { return !barNotices.received.empty(); }, 5000);
    ASSERT_FALSE(barNotices.received.empty()) << "the bar was told";
    // Only the last notice is checked; others may have come before it.
    EXPECT_EQ(WPARAM{kNoticeRetitled}, barNotices.received.back().first);
    EXPECT_EQ(window, barNotices.received.back().second);

    // The bar's OK is a click on the sheet's own OK: the sheet ends as with OK.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, IDOK)));
    device::waitUntil([] { return !IsWindow(appState.mainWindow); }, 5000);
    EXPECT_FALSE(IsWindow(window)) << "the sheet ended";
    // The window goes first, since a class cannot be unregistered while one of its windows exists.
    // A bar left behind would also push down the sheets of later tests, one of which expects the
    // full work area.
    DestroyWindow(bar);
    UnregisterClassW(kNavigationBarClass, GetModuleHandleW(nullptr));
}

TEST(PageHeaderTest, FontHeightHalvesTowardMinusInfinity)
{
    // At 192 dots the height is a whole -25, so at 96 it is half of that, -12.5, and has to become
    // -13. Plain integer division rounds toward zero and would give -12.
    const struct {
        int dotsPerInch;
        int height;
    } cases[] = {{96, -13}, {192, -25}, {72, -10}, {120, -16}};
    for (const auto& c : cases)
        EXPECT_EQ(c.height, headerFontHeight(c.dotsPerInch)) << c.dotsPerInch << " dots per inch";
}

// Paints into a bitmap off the screen and sorts the pixels by row, so it needs neither a sheet nor
// a visible window.
TEST(PageHeaderTest, TextIsDarkBlueOnOneLineAboveAFullWidthRule)
{
    const int width = 160, height = 40;
    // Stays hidden; it only provides a page of known width, 160 pixels, for the header to span.
    HWND page = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, page);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context on purpose: a new memory context holds a monochrome bitmap,
    // and one compatible with that could not show blue.
    HBITMAP canvas = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ oldCanvas = SelectObject(dc, canvas);
    RECT all = {0, 0, width, height};
    // White all over, so that any pixel drawn outside the text and the rule stands out.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ fontBefore = GetCurrentObject(dc, OBJ_FONT);

    paintPageHeader(page, dc, L"A header far longer than the page is wide, which stays on its line");

    EXPECT_EQ(kHeaderBlue, GetTextColor(dc)) << "the text colour is left set";
    EXPECT_EQ(fontBefore, GetCurrentObject(dc, OBJ_FONT)) << "the font is restored";
    // Each row belongs to one count. Row 21 must be black throughout, rows 0 to 2 and 22 to 39
    // must stay white, and in rows 3 to 20 the pure header blue is counted. A header wrapped onto
    // further lines would run below the rule and raise stray.
    int blue = 0, stray = 0, ruleGaps = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF pixel = GetPixel(dc, x, y);
            if (y == 21)
                ruleGaps += pixel != RGB(0, 0, 0);
            else if (y > 21 || y < 3)
                stray += pixel != RGB(255, 255, 255);
            else
                blue += pixel == kHeaderBlue;
        }
    EXPECT_EQ(0, ruleGaps) << "the rule at y = 21 spans the page";
    EXPECT_EQ(0, stray) << "pixels drawn above the text or below the rule";
    // Smoothed edge pixels have mixed colours and are not counted, so the limit is set low.
    EXPECT_GT(blue, 50) << "dark blue text pixels";

    // The old bitmap goes back in before canvas is deleted, as GDI needs it deselected.
    SelectObject(dc, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    DestroyWindow(page);
}

// Taps the help icon on each page in turn and then sends the container a help request, which has
// to lead to the same topic as the Buttons page.
TEST_F(SheetTest, HelpIconsStartTheViewerAtEachPagesTopic)
{
    device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"lang", 1);
    ASSERT_NE(nullptr, openSheet());
    for (int i = 0; i < 3; ++i) {
        HWND shown = tapTab(i);
        ASSERT_NE(nullptr, shown);
        tap(GetDlgItem(shown, IDC_IMAGE_HELP));
        // Waiting for each start before the next tap keeps the journal in tab order, which the
        // comparison at the end depends on.
        ASSERT_TRUE(device::waitUntil([i] { return device::journal(L"peghelp").size() == size_t(i + 1); }, 10000))
            << "tab " << i;
    }
    SendMessageW(appState.containerDialog, WM_HELP, 0, 0);
    ASSERT_TRUE(device::waitUntil([] { return device::journal(L"peghelp").size() == 4; }, 10000));
    EXPECT_EQ((std::vector<std::string>{"file:quillWend_de.htm#options-button", "file:quillWend_de.htm#options-set",
                                        "file:quillWend_de.htm#options-about", "file:quillWend_de.htm#options-button"}),
              device::journal(L"peghelp"));
}

TEST_F(SheetTest, MissingHelpViewerIsPassedOver)
{
    // Hidden before the sheet opens, so the viewer is missing for the whole test.
    device::hideFile(L"C:\\windows\\peghelp.exe");
    ASSERT_NE(nullptr, openSheet());
    HWND settings = tapTab(1);
    tap(GetDlgItem(settings, IDC_IMAGE_HELP));
    // The viewer is started while the tap is handled: a start that worked would have a
    // process by now; there is none, and nothing else changed.
    pumpPending();
    EXPECT_TRUE(IsWindow(settings));
    EXPECT_TRUE(device::journal(L"peghelp").empty());
}

// The desktop sheet hides its Apply button; should a program press it anyway, the sheet stays
// open and nothing is taken or saved, as on the handheld, whose sheet has no Apply.
TEST_F(SheetTest, ApplyLeavesTheSheetOpenAndTakesNothing)
{
    ASSERT_NE(nullptr, openSheet());
    HWND settings = tapTab(1);
    // 900 differs from the stored delay of 0, so a value taken over by mistake would show in
    // settingsStore or in the registry below.
    SendDlgItemMessageW(settings, IDC_SLIDER_DELAY, TBM_SETPOS, TRUE, 900);
    SendMessageW(sheet(), PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
    pumpPending();  // an end would have been posted by now
    EXPECT_TRUE(IsWindow(appState.mainWindow));
    EXPECT_TRUE(IsWindow(settings));
    EXPECT_EQ(0, settingsStore.delay);
    EXPECT_EQ(-1, device::readDword(HKEY_CURRENT_USER, kSettingsKey, L"delay"));
}

// Every bitmap the pages and their picture controls hold, the link font and the container's
// small icon: none may outlive the sheet, whichever way it ends.
TEST_F(SheetTest, NoPictureFontOrIconOutlivesTheSheet)
{
    // Both ways of ending are run, since OK and Cancel each have to release everything.
    for (int button : {PSBTN_OK, PSBTN_CANCEL}) {
        resetProgram();
        ASSERT_NE(nullptr, openSheet());
        std::vector<HGDIOBJ> objects;
        // Controls without a bitmap answer null and are skipped. A page that has not been created
        // has no children and would silently add nothing.
        auto collectShown = [&objects] {
            for (int i = 0; i < 3; ++i)
                for (HWND child = GetWindow(page(i), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                    if (HGDIOBJ shown = reinterpret_cast<HGDIOBJ>(SendMessageW(child, STM_GETIMAGE, IMAGE_BITMAP, 0)))
                        objects.push_back(shown);
        };
        // Needed before the end: a handle that was dead from the start would pass the later check
        // for being gone.
        auto expectAlive = [&objects] {
            for (HGDIOBJ object : objects)
                ASSERT_NE(0u, GetObjectType(object)) << "not a live object before the end: " << object;
        };
        // Visiting both remaining tabs creates their pages; the Buttons page is there from the
        // opening.
        tapTab(2);
        HWND settings = tapTab(1);
        collectShown();
        expectAlive();
        // Selecting button 3 replaces the pictures the template gave buttons 1 and 3.
        tap(GetDlgItem(settings, IDC_IMAGE_BUTTON3));
        // Marks where the second collection starts. Entries before it may include the template
        // pictures that the tap on button 3 has just replaced, so only those after it are required
        // to be alive.
        size_t before = objects.size();
        collectShown();
        for (HBITMAP picture : settingsPageState.pictures)
            objects.push_back(picture);
        for (HBITMAP picture : buttonsPageState.pictures)
            objects.push_back(picture);
        objects.push_back(buttonsPageState.markerClean);
        objects.push_back(buttonsPageState.markerPending);
        objects.push_back(sheetState.linkFont);
        // 22 pictures on display, 32 in the two pages' arrays, and 3 for the two markers and the
        // font: 57 new entries. A picture that failed to load would lower the count of those
        // shown.
        ASSERT_EQ(before + 22u + 2u * 16u + 3u, objects.size()) << "pictures shown, the pages' own, the link font";
        std::vector<HGDIOBJ> added(objects.begin() + before, objects.end());
        for (HGDIOBJ object : added)
            ASSERT_NE(0u, GetObjectType(object)) << "not a live object before the end: " << object;

        // Taps on the Buttons page put its own pictures in place of the template's, which
        // go at once.
        HWND buttons = page(0);
        // Fetched before the taps, while button 1 still has its template picture.
        HGDIOBJ templatePicture = buttons_driver::shownPicture(buttons, IDC_IMAGE_BUTTON1);
        buttons_driver::tapButton(buttons, 2);
        buttons_driver::tapPad(buttons, 35, 15);
        ASSERT_TRUE(buttons_driver::chooseAction(buttons, 0, L"<Backlight>"));
        EXPECT_EQ(0u, GetObjectType(templatePicture)) << "button 1's template picture, replaced";
        // Collected again because the taps and the chosen action may have put other pictures on
        // display. Handles listed twice do no harm, as they are only queried.
        collectShown();

        // Fetched now because the container can no longer be asked once the sheet has ended.
        HICON icon = reinterpret_cast<HICON>(SendMessageW(appState.containerDialog, WM_GETICON, ICON_SMALL, 0));
        ASSERT_NE(nullptr, icon);

        ASSERT_TRUE(pressAndWaitForEnd(button)) << "button " << button;
        // GetObjectType gives 0 for a handle that no longer names an object, so this covers
        // template pictures, the pages' own and the font alike.
        for (HGDIOBJ object : objects)
            EXPECT_EQ(0u, GetObjectType(object)) << "still alive after the end: " << object << " (button " << button << ")";
        EXPECT_EQ(nullptr, sheetState.linkFont);
        ICONINFO info = {};
        // GetIconInfo fails on a destroyed icon. If it succeeds it creates two bitmaps that belong
        // to the caller, which is why they are deleted below even though the test has then failed.
        EXPECT_FALSE(GetIconInfo(icon, &info)) << "the container's icon is destroyed";
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
    }
}

}  // namespace
