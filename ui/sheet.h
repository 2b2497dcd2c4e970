// The property sheet that is the whole user interface: the container dialog that hosts it,
// its creation and start-up callback, the header every page paints, the help viewer and the
// link font.
#pragma once
#include <windows.h>

struct SheetState {
    // Underlined "Tahoma" for the About page's contact line: made when the sheet starts,
    // released (and null again) when the sheet ends.
    HFONT linkFont;
    HWND window;  // the modeless sheet, once made; the main loop hands it its messages
};
extern SheetState sheetState;

INT_PTR CALLBACK containerDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Builds and shows the modeless sheet with the Buttons, Settings and About pages.
void createPropertySheet(HWND parent);

// The main loop's part of the modeless sheet: its dialog handling, so that Tab and Shift+Tab
// move between the tab stops of the page in front and Ctrl+Tab between pages. Enter and
// Escape never end the sheet (the pad's centre sends Enter): a list wanting them (an open
// one) takes them, Enter opens a closed list and presses a focused button of the sheet, and
// otherwise both do nothing. True when the message was taken: the loop then neither
// translates nor dispatches it.
bool isSheetMessage(MSG* message);

int CALLBACK sheetCallback(HWND sheet, UINT message, LPARAM lParam);

// Draws a page's header: the text in dark blue across the top and a rule below it. Called
// between begin-paint and end-paint; leaves the text colour set in the device context.
void paintPageHeader(HWND page, HDC dc, const wchar_t* text);

// The header's and the link font's height for a vertical resolution in dots per inch.
int headerFontHeight(int dotsPerInch);

// The help topics of the pages, and all of them in page order: Buttons, Settings, About.
constexpr const wchar_t* kButtonsHelpTopic = L"options-button";
constexpr const wchar_t* kSettingsHelpTopic = L"options-set";
constexpr const wchar_t* kAboutHelpTopic = L"options-about";
constexpr const wchar_t* kHelpTopics[] = {kButtonsHelpTopic, kSettingsHelpTopic, kAboutHelpTopic};

// Starts the help viewer at a topic; a viewer that cannot be started is passed over.
void launchHelp(const wchar_t* topic);

// Deletes the link font; nothing to do when there is none.
void releaseLinkFont();
