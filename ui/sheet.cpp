// The container dialog, the sheet with its three pages, the page header and the help viewer.
#include "ui/sheet.h"

#include <commctrl.h>

#include <cwchar>

#include "base/paths.h"
#include "i18n/text_catalogue.h"
#include "platform/core_calls.h"
#include "platform/pocket_shell.h"
#include "platform/text_format.h"
#include "platform/window_tree.h"
#include "res/resource.h"
#include "ui/about_page.h"
#include "ui/app_state.h"
#include "ui/buttons_page.h"
#include "ui/settings_page.h"
#include "ui/sheet_focus.h"

SheetState sheetState;

namespace {

constexpr int kPageCount = 3;
constexpr COLORREF kHeaderColour = RGB(0, 0, 156);
constexpr int kHeaderRuleY = 21;
constexpr int kHeaderInset = 3;
constexpr int kCommonControlsVersion = 0x20C;  // selects the handheld's own sheet style
constexpr std::size_t kHelpCommandCapacity = 100;
// Posted to the container once the sheet is built; lParam is the sheet. The main window is
// shown (and raised) only after the sheet exists, so the sheet is put back on top then.
constexpr UINT kRaiseSheet = WM_APP + 1;

HFONT createTahoma(int height, bool underlined)
{
    LOGFONTW font = {};
    font.lfHeight = height;
    font.lfWeight = 600;
    font.lfUnderline = underlined ? TRUE : FALSE;
    wcscpy(font.lfFaceName, L"Tahoma");
    return CreateFontIndirectW(&font);
}

void setSmallIcon(HWND dialog)
{
    HANDLE icon = LoadImageW(appState.instance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON,
                             GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0);
    if (icon)
        SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void releaseSmallIcon(HWND dialog)
{
    LRESULT icon = SendMessageW(dialog, WM_SETICON, ICON_SMALL, 0);
    if (icon)
        DestroyIcon(reinterpret_cast<HICON>(icon));
}

WNDPROC tabsProcedure = nullptr;  // the tab strip's own, beneath ours

// The tab strip at the bottom redraws only part of its focus rectangle when the focus comes
// or goes, and a dotted line stays over a tab: it is drawn whole each time instead.
LRESULT CALLBACK tabsProc(HWND tabs, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC own = tabsProcedure;
    if (!own)
        return DefWindowProcW(tabs, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(tabs, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        tabsProcedure = nullptr;
    }
    LRESULT result = CallWindowProcW(own, tabs, message, wParam, lParam);
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS)
        InvalidateRect(tabs, nullptr, TRUE);
    return result;
}

void onSheetInitialized(HWND sheet)
{
    HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
    if (tabs) {
        SetWindowLongPtrW(tabs, GWL_STYLE, GetWindowLongPtrW(tabs, GWL_STYLE) | TCS_BOTTOM);
        if (!tabsProcedure)
            tabsProcedure = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(tabs, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(tabsProc)));
    }

    // The sheet has no caption of its own: the navigation bar names it, after the program whose
    // main window owns it (the desktop's sheet would be left with its template's unfilled
    // "Properties for %s").
    wchar_t programTitle[64];
    if (GetWindowTextW(rootOwnerWindow(sheet), programTitle, 64) > 0)
        SetWindowTextW(sheet, programTitle);

    SHINITDLGINFO dialogInfo = {};
    dialogInfo.dwMask = SHIDIM_FLAGS;
    dialogInfo.hDlg = sheet;
    dialogInfo.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
    SHInitDialog(&dialogInfo);
    followSheetFocus(sheet);

    SHMENUBARINFO menuBar = {};
    menuBar.cbSize = sizeof menuBar;
    menuBar.hwndParent = sheet;
    menuBar.dwFlags = SHCMBF_EMPTYBAR;
    SHCreateMenuBar(&menuBar);

    HDC screen = GetDC(nullptr);
    int height = headerFontHeight(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    releaseLinkFont();
    sheetState.linkFont = createTahoma(height, true);
}

bool isComboBox(HWND window)
{
    wchar_t name[16] = L"";
    return window && GetClassNameW(window, name, 16) && !_wcsicmp(name, L"ComboBox");
}

// Enter on a closed list opens it, so that the pad chooses in it with Up, Down and its
// centre; the focus of a list with an edit field is in that field. Opening from the keyboard
// would put the first entry that begins with the field's text into the field ("Calculator"
// for the program "Calc"); the field keeps its text, as when the list's arrow is tapped.
void openClosedList(HWND focus)
{
    HWND list = isComboBox(focus) ? focus : GetParent(focus);
    if (!isComboBox(list) || SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0))
        return;
    // A text longer than any entry begins no entry and is left as it is.
    bool hasField = list != focus && GetWindowTextLengthW(list) < static_cast<int>(kPathCapacity);
    wchar_t text[kPathCapacity] = L"";
    if (hasField)
        GetWindowTextW(list, text, kPathCapacity);
    SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
    if (hasField)
        SetWindowTextW(list, text);
}

// Enter or Escape that the focused control leaves to the dialog handling, which would take
// them for OK and Cancel and end the program. True when taken here.
bool takeEnterOrEscape(MSG* message)
{
    if (message->message != WM_KEYDOWN || (message->wParam != VK_RETURN && message->wParam != VK_ESCAPE))
        return false;
    LRESULT code = SendMessageW(message->hwnd, WM_GETDLGCODE, message->wParam, reinterpret_cast<LPARAM>(message));
    if (code & (DLGC_WANTMESSAGE | DLGC_WANTALLKEYS))
        return false;
    if (message->wParam == VK_ESCAPE)
        return true;
    // A button of the sheet that the user moved to is pressed, as Enter does on any button.
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
        return false;
    openClosedList(message->hwnd);
    return true;
}

bool isPageKey(const MSG* message)
{
    return message->message == WM_KEYDOWN && message->wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0;
}

// Ctrl+Tab shows another page but leaves the focus where it was: on the page now hidden, whose
// controls would go on taking keys unseen, or on the sheet's own button (Cancel) the user went
// to. The focus goes to the tab strip, as after a tap on a tab.
void keepFocusOnShownPage(HWND sheet, bool pageKey)
{
    HWND focus = GetFocus();
    HWND shown = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
    if (!focus || !shown || !tabs || focus == tabs || focus == shown || IsChild(shown, focus) || !IsChild(sheet, focus))
        return;
    bool onHiddenPage = false;
    for (int index = 0; !onHiddenPage; ++index) {
        HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_INDEXTOHWND, static_cast<WPARAM>(index), 0));
        if (!page)
            break;
        onHiddenPage = page == focus || IsChild(page, focus);
    }
    if (onHiddenPage || pageKey)
        SetFocus(tabs);
}

}  // namespace

INT_PTR CALLBACK containerDlgProc(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        setSmallIcon(dialog);
        createPropertySheet(dialog);
        return TRUE;
    case WM_HELP:
        launchHelp(kButtonsHelpTopic);
        return TRUE;
    case kRaiseSheet:
        if (IsWindow(reinterpret_cast<HWND>(lParam)))
            SetWindowPos(reinterpret_cast<HWND>(lParam), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return TRUE;
    case WM_DESTROY:
        releaseSmallIcon(dialog);
        return FALSE;
    }
    return FALSE;
}

void createPropertySheet(HWND parent)
{
    static const struct {
        WORD dialogTemplate;
        unsigned titleNumber;
        const wchar_t* englishTitle;
        DLGPROC procedure;
    } kPages[kPageCount] = {
        {IDD_BUTTONS, 2, L"Buttons", buttonsPageProc},
        {IDD_SETTINGS, 1, L"Settings", settingsDlgProc},
        {IDD_ABOUT, 3, L"About", aboutDlgProc},
    };

    PROPSHEETPAGEW pages[kPageCount] = {};
    for (int i = 0; i < kPageCount; ++i) {
        pages[i].dwSize = sizeof pages[i];
        pages[i].dwFlags = PSP_USETITLE;
        pages[i].hInstance = appState.instance;
        pages[i].pszTemplate = MAKEINTRESOURCEW(kPages[i].dialogTemplate);
        pages[i].pfnDlgProc = kPages[i].procedure;
        pages[i].pszTitle = getText(kPages[i].titleNumber, nullptr, kPages[i].englishTitle);
    }

    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof header;
    header.dwFlags = platformSheetFlags(PSH_PROPSHEETPAGE | PSH_USECALLBACK | PSH_MODELESS | PSH_MAXIMIZE);
    header.hwndParent = parent;
    header.hInstance = appState.instance;
    header.nPages = kPageCount;
    header.nStartPage = 0;
    header.ppsp = pages;
    header.pfnCallback = sheetCallback;
    INT_PTR sheet = PropertySheetW(&header);
    if (sheet != -1 && sheet != 0) {
        sheetState.window = reinterpret_cast<HWND>(sheet);
        PostMessageW(parent, kRaiseSheet, 0, sheet);
    }
}

bool isSheetMessage(MSG* message)
{
    HWND sheet = sheetState.window;
    if (!sheet || !IsWindow(sheet) || (message->hwnd != sheet && !IsChild(sheet, message->hwnd)))
        return false;
    if (takeEnterOrEscape(message))
        return true;
    bool pageKey = isPageKey(message);
    if (!PropSheet_IsDialogMessage(sheet, message))
        return false;
    if (message->message == WM_KEYDOWN)
        keepFocusOnShownPage(sheet, pageKey);
    return true;
}

int CALLBACK sheetCallback(HWND sheet, UINT message, LPARAM)
{
    switch (message) {
    case PSCB_INITIALIZED:
        onSheetInitialized(sheet);
        return 0;
    case PSCB_GETVERSION:
        return kCommonControlsVersion;
    }
    return 0;
}

int headerFontHeight(int dotsPerInch)
{
    int height = -19 * dotsPerInch / 72;  // rounds toward zero
    return height >> 1;                   // arithmetic shift: rounds toward minus infinity
}

void paintPageHeader(HWND page, HDC dc, const wchar_t* text)
{
    HGDIOBJ blackPen = GetStockObject(BLACK_PEN);
    RECT client;
    GetClientRect(page, &client);
    HFONT font = createTahoma(headerFontHeight(GetDeviceCaps(dc, LOGPIXELSY)), false);

    SetTextColor(dc, kHeaderColour);
    HGDIOBJ previousFont = SelectObject(dc, font);
    RECT textArea = client;
    textArea.left = kHeaderInset;
    textArea.top += kHeaderInset;
    DrawTextW(dc, text, -1, &textArea, DT_SINGLELINE);
    SelectObject(dc, previousFont);

    HGDIOBJ previousPen = SelectObject(dc, blackPen);
    MoveToEx(dc, 0, client.top + kHeaderRuleY, nullptr);
    LineTo(dc, client.right, client.top + kHeaderRuleY);
    SelectObject(dc, previousPen);

    DeleteObject(font);
}

void launchHelp(const wchar_t* topic)
{
    wchar_t commandLine[kHelpCommandCapacity];
    if (formatWide(commandLine, kHelpCommandCapacity, L"%ls%ls", appState.helpBase, topic) < 0)
        return;
    startDeviceProgram(L"peghelp.exe", commandLine);
}

void releaseLinkFont()
{
    if (sheetState.linkFont)
        DeleteObject(sheetState.linkFont);
    sheetState.linkFont = nullptr;
}
