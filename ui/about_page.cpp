// The About page keeps no state of its own: it flips the log switch and paints the support
// contact with the sheet's link font.
#include "ui/about_page.h"

#include <cstdio>
#include <cwchar>

#include "base/companion.h"
#include "base/log.h"
#include "i18n/text_catalogue.h"
#include "platform/device_calls.h"
#include "platform/core_calls.h"
#include "platform/text_format.h"
#include "res/resource.h"
#include "ui/page_pictures.h"
#include "ui/picture_keys.h"
#include "ui/sheet.h"

const wchar_t kSupportContact[] = L"help@lorvatech.example";

namespace {

constexpr int kContactX = 65;
constexpr int kContactY = 147;

void onPaint(HWND page)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(page, &paint);
    paintPageHeader(page, dc, getText(3, nullptr, L"About"));
    // The header left its dark blue set, so the underlined line reads as a link.
    HGDIOBJ previousFont = sheetState.linkFont ? SelectObject(dc, sheetState.linkFont) : nullptr;
    ExtTextOutW(dc, kContactX, kContactY, ETO_OPAQUE, nullptr, kSupportContact,
                static_cast<UINT>(std::wcslen(kSupportContact)), nullptr);
    if (previousFont)
        SelectObject(dc, previousFont);
    EndPaint(page, &paint);
}

void toggleLog()
{
    logSwitch = !logSwitch;
    notifyCompanion(MSG_LOG_TOGGLED);
    if (!logSwitch)
        return;
    playSoundFile(L"\\Windows\\alarm1.wav");
    char line[32];
    formatText(line, sizeof line, "wave Devs = %d", static_cast<int>(waveOutDeviceCount()));
    writeLog(line);
}

}  // namespace

INT_PTR CALLBACK aboutDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        // The log switch and the help answer Space and Enter as a tap.
        reachPictureByKeys(GetDlgItem(page, IDC_ICON_PROGRAM), false);
        reachPictureByKeys(GetDlgItem(page, IDC_IMAGE_HELP), false);
        return TRUE;
    case WM_PAINT:
        onPaint(page);
        return TRUE;
    case WM_HELP:
        launchHelp(kAboutHelpTopic);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_IMAGE_HELP)
            postHelpRequest(page);
        else if (LOWORD(wParam) == IDC_ICON_PROGRAM)
            toggleLog();
        return TRUE;
    case WM_DESTROY:
        // The banner and help pictures were loaded by their controls from the template.
        detachPictures(page, nullptr, 0);
        return TRUE;
    }
    return FALSE;
}
