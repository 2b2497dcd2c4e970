// The Buttons page: its controls, header and help, and the end of the sheet.
#include "ui/buttons_page.h"

#include <commctrl.h>

#include "app/main_window.h"
#include "app/settings.h"
#include "i18n/text_catalogue.h"
#include "platform/pocket_shell.h"
#include "platform/core_calls.h"
#include "res/resource.h"
#include "ui/settings_page.h"
#include "ui/sheet.h"

ButtonsPageState buttonsPageState;

namespace {

void setLabels(HWND page)
{
    getText(25, GetDlgItem(page, IDC_LABEL_PRESS), L"Press:");
    getText(26, GetDlgItem(page, IDC_LABEL_DOUBLE), L"Dbl.Click:");
    getText(27, GetDlgItem(page, IDC_LABEL_HOLD), L"Hold:");
    getText(28, GetDlgItem(page, IDC_CHECK_NO_DEFAULT), L"Disable default settings");
    getText(36, GetDlgItem(page, IDC_CHECK_NO_NAVIGATION), L"Disable navigation button");
}

BOOL onInitDialog(HWND page)
{
    buttonsPageState.window = page;
    buttonsPageState.markerPending = LoadBitmapW(appState.instance, MAKEINTRESOURCEW(IDB_SAVE_PENDING));
    buttonsPageState.markerClean = LoadBitmapW(appState.instance, MAKEINTRESOURCEW(IDB_SAVE_CLEAN));
    loadPagePictures(appState.instance, buttonsPageState.pictures);
    setLabels(page);
    // The default profile is shown first, and it has no defaults to ignore.
    ShowWindow(GetDlgItem(page, IDC_CHECK_NO_DEFAULT), SW_HIDE);
    return TRUE;
}

// OK takes the hold delay and the language from the Settings page when it was opened, and
// ends learning mode there.
void takeSettingsPage()
{
    HWND settings = settingsPageState.window;
    if (!settings)
        return;
    settingsStore.delay = static_cast<std::int32_t>(SendDlgItemMessageW(settings, IDC_SLIDER_DELAY, TBM_GETPOS, 0, 0));
    // With no language selected (a stored value outside the list) the stored one stays.
    LRESULT language = SendDlgItemMessageW(settings, IDC_COMBO_LANGUAGE, CB_GETCURSEL, 0, 0);
    if (language != CB_ERR)
        settingsStore.lang = static_cast<std::int32_t>(language);
    setHelpBase();
    if (settingsPageState.learning) {
        grabAllKeys(settings, false);
        settingsPageState.learning = 0;
    }
}

// OK (PSN_APPLY) or Cancel (PSN_RESET). The sheet goes on to tell its other pages after this
// returns, so the main window, and the sheet with it, is destroyed once that is done; the
// pictures and the link font go when the page is destroyed.
void closeSheet(const PSHNOTIFY* notify)
{
    bool ok = notify->hdr.code == static_cast<UINT>(PSN_APPLY);
    if (ok && isApplyWithoutClosing(notify))
        return;
    if (ok)
        takeSettingsPage();
    PostMessageW(appState.mainWindow, WM_CLOSE, 0, 0);
}

void onPaint(HWND page)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(page, &paint);
    paintPageHeader(page, dc, getText(0, nullptr, L"Button Profiles"));
    EndPaint(page, &paint);
}

BOOL onNotify(HWND page, const NMHDR* header)
{
    if (header->code != static_cast<UINT>(PSN_APPLY) && header->code != static_cast<UINT>(PSN_RESET))
        return FALSE;
    closeSheet(reinterpret_cast<const PSHNOTIFY*>(header));
    SetWindowLongPtrW(page, DWLP_MSGRESULT, PSNRET_NOERROR);
    return TRUE;
}

void onDestroy(HWND page)
{
    HBITMAP owned[kPagePictureCount + 2];
    for (int i = 0; i < kPagePictureCount; ++i)
        owned[i] = buttonsPageState.pictures[i];
    owned[kPagePictureCount] = buttonsPageState.markerClean;
    owned[kPagePictureCount + 1] = buttonsPageState.markerPending;
    detachPictures(page, owned, kPagePictureCount + 2);
    deletePictures(buttonsPageState.pictures, kPagePictureCount);
    deletePictures(&buttonsPageState.markerClean, 1);
    deletePictures(&buttonsPageState.markerPending, 1);
    releaseLinkFont();
    buttonsPageState.window = nullptr;
}

}  // namespace

INT_PTR CALLBACK buttonsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return onInitDialog(page);
    case WM_PAINT:
        onPaint(page);
        return TRUE;
    case WM_HELP:
        launchHelp(L"options-button");
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_IMAGE_HELP)
            postHelpRequest(page);
        return TRUE;
    case WM_NOTIFY:
        return onNotify(page, reinterpret_cast<const NMHDR*>(lParam));
    case WM_DESTROY:
        onDestroy(page);
        return TRUE;
    }
    return FALSE;
}
