// The Settings page. The hold delay and the language are only shown here: the sheet's OK
// takes them from the controls. Learned codes go into the key table at once and reach the
// registry when learning mode ends.
#include "ui/settings_page.h"

#include <commctrl.h>

#include <cwchar>

#include "base/companion.h"
#include "base/settings.h"
#include "i18n/text_catalogue.h"
#include "platform/core_calls.h"
#include "platform/message_box.h"
#include "platform/text_format.h"
#include "res/resource.h"
#include "ui/app_state.h"
#include "ui/picture_keys.h"
#include "ui/sheet.h"

// Shows the stored settings and edits the key codes of the hardware buttons. Tapping a button's
// picture selects its entry in HardwareKeyTable. Learning mode registers a range of keys as hot
// keys of this page, so a press arrives as WM_HOTKEY and its code goes into the selected entry.
// Leaving the mode gives the keys up, saves the settings and tells the companion to reload.
// Unmapping uses the same setHotKey, but on the companion's window.
SettingsPageState settingsPageState;

namespace {

constexpr UINT kFirstLearnableKey = 0x20;
constexpr UINT kLastLearnableKey = 0xCF;
constexpr int kDelayMaximum = 1700;
constexpr int kDelayArrowStep = 100;  // 0.1 s: the slider's 0 to 1700 are 0.3 to 2.0 s
const wchar_t* const kLanguages[] = {L"English", L"Deutsch", L"Español"};
const int kButtonPictures[] = {IDC_IMAGE_BUTTON1, IDC_IMAGE_BUTTON2, IDC_IMAGE_BUTTON3, IDC_IMAGE_BUTTON4,
                               IDC_IMAGE_BUTTON5};
constexpr int kButtons = static_cast<int>(sizeof kButtonPictures / sizeof *kButtonPictures);
// The buttons as they stand on the page from left to right: 5, 1, 2, 3, 4.
const int kScreenOrder[kButtons] = {4, 0, 1, 2, 3};

// Null when the library is there but not the function: the keys are then registered only.
UnregisterFunc findUnregisterFunc(HMODULE core)
{
    FARPROC found = getProcAddressW(core, L"UnregisterFunc1");
    return reinterpret_cast<UnregisterFunc>(reinterpret_cast<void (*)()>(found));
}

void showCode(HWND page, DWORD code)
{
    wchar_t text[16];
    formatWide(text, 16, L"0x%02X", static_cast<unsigned>(code));
    SetDlgItemTextW(page, IDC_TEXT_CODE, text);
}

// The pictures lie in pairs, unselected before selected: button 3 uses index 6 or 7. The page's
// own pictures are passed along so that showPicture does not delete one of them when it is
// replaced.
void showButtonPicture(HWND page, int button, bool selected)
{
    showPicture(page, IDC_IMAGE_BUTTON1 + button, settingsPageState.pictures[2 * button + (selected ? 1 : 0)],
                settingsPageState.pictures, kPagePictureCount);
}

// The switch is two pictures in one place, one of them shown; the focus, when the keyboard
// switched it, goes over to the one now shown.
void showLearning(HWND page, bool on)
{
    HWND shown = GetDlgItem(page, on ? IDC_IMAGE_LEARNING_ON : IDC_IMAGE_LEARNING_OFF);
    HWND hidden = GetDlgItem(page, on ? IDC_IMAGE_LEARNING_OFF : IDC_IMAGE_LEARNING_ON);
    bool focused = hidden && GetFocus() == hidden;
    ShowWindow(shown, SW_SHOW);
    if (focused)
        SetFocus(shown);
    ShowWindow(hidden, SW_HIDE);
}

// What a tap reaches, the keyboard reaches: the switch, the cross and the help by Space or
// Enter, the button pictures as one tab stop moved through with the arrows.
void reachPicturesByKeys(HWND page)
{
    for (int id : {IDC_IMAGE_LEARNING_OFF, IDC_IMAGE_LEARNING_ON, IDC_IMAGE_UNMAP, IDC_IMAGE_HELP})
        reachPictureByKeys(GetDlgItem(page, id), false);
    for (int id : kButtonPictures)
        reachPictureByKeys(GetDlgItem(page, id), true);
}

BOOL onInitDialog(HWND page)
{
    settingsPageState.window = page;
    settingsPageState.selectedButton = 0;
    settingsPageState.learning = 0;
    showCode(page, HardwareKeyTable[0]);
    loadPagePictures(appState.instance, settingsPageState.pictures);

    HWND languages = GetDlgItem(page, IDC_COMBO_LANGUAGE);
    SendMessageW(languages, CB_RESETCONTENT, 0, 0);
    for (const wchar_t* language : kLanguages)
        SendMessageW(languages, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(language));
    // A stored language outside the list selects nothing.
    SendMessageW(languages, CB_SETCURSEL, static_cast<WPARAM>(settingsStore.lang), 0);

    HWND slider = GetDlgItem(page, IDC_SLIDER_DELAY);
    SendMessageW(slider, TBM_SETRANGE, FALSE, MAKELPARAM(0, kDelayMaximum));
    // An arrow (the pad's too) moves the delay by a tenth of a second: by its default of one
    // unit of 1,700 the thumb would not move a pixel.
    SendMessageW(slider, TBM_SETLINESIZE, 0, kDelayArrowStep);
    SendMessageW(slider, TBM_SETPOS, TRUE, settingsStore.delay);

    showLearning(page, false);
    reachPicturesByKeys(page);
    return TRUE;
}

void selectButton(HWND page, int button)
{
    if (button == settingsPageState.selectedButton)
        return;
    showButtonPicture(page, settingsPageState.selectedButton, false);
    showButtonPicture(page, button, true);
    settingsPageState.selectedButton = button;
    showCode(page, HardwareKeyTable[button]);
    moveGroupTabStop(page, kButtonPictures, kButtons, IDC_IMAGE_BUTTON1 + button);
}

void selectByArrow(HWND page, WPARAM key)
{
    int next = nextInRow(kScreenOrder, kButtons, settingsPageState.selectedButton, key, nullptr);
    if (next >= 0)
        selectButton(page, next);
}

void onLearningOn(HWND page)
{
    showLearning(page, true);
    settingsPageState.learning = 1;
    grabAllKeys(page, true);
}

void onLearningOff(HWND page)
{
    showLearning(page, false);
    settingsPageState.learning = 0;
    grabAllKeys(page, false);
    // Saved before the message goes out, so that a companion reading the stored settings in
    // response finds the new codes.
    saveSettings();
    notifyCompanion(MSG_CONFIG_RELOAD);
}

// The code is the hot key's identifier, which setHotKey makes equal to the key code. Another key
// pressed while the same button is selected replaces the one learned before. Nothing is saved
// here.
void learnCode(HWND page, UINT code)
{
    showCode(page, code);
    HardwareKeyTable[settingsPageState.selectedButton] = code;
    settingsStore.remapped = 1;
}

// The companion holds the button's key as its own hot key; unmapping takes it away there.
void unmapButton(HWND page)
{
    const wchar_t* question = getText(39, nullptr, L"Do you really want to disable this button? Can be remapped later.");
    if (deviceMessageBox(page, question, L"quillWend", MB_YESNO) != IDYES)
        return;
    SetDlgItemTextW(page, IDC_TEXT_CODE, L"0x00");
    // A reference to the table entry: the old code is needed to release the hot key, so it is
    // cleared only after that.
    DWORD& code = HardwareKeyTable[settingsPageState.selectedButton];
    // Without a companion window or the library the release is skipped, but the entry is cleared
    // all the same.
    if (HWND companion = findCompanion()) {
        if (HMODULE core = LoadLibraryW(L"coredll.dll")) {
            setHotKey(findUnregisterFunc(core), code, companion, false);
            FreeLibrary(core);
        }
    }
    code = 0;
    settingsStore.remapped = 1;
}

void onCommand(HWND page, int controlId)
{
    switch (controlId) {
    case IDC_IMAGE_HELP:
        postHelpRequest(page);
        break;
    case IDC_IMAGE_BUTTON1:
    case IDC_IMAGE_BUTTON2:
    case IDC_IMAGE_BUTTON3:
    case IDC_IMAGE_BUTTON4:
    case IDC_IMAGE_BUTTON5:
        selectButton(page, controlId - IDC_IMAGE_BUTTON1);
        break;
    case IDC_IMAGE_LEARNING_OFF:
        onLearningOn(page);
        break;
    case IDC_IMAGE_LEARNING_ON:
        onLearningOff(page);
        break;
    case IDC_IMAGE_UNMAP:
        unmapButton(page);
        break;
    }
}

void onPaint(HWND page)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(page, &paint);
    paintPageHeader(page, dc, getText(1, nullptr, L"Settings"));
    EndPaint(page, &paint);
}

// The sheet ends by destruction, so this is where the page's pictures go. The program's end
// has ended learning mode before it tells the companion; a page destroyed otherwise still
// lets go of its keys itself rather than leave that to the platform.
void onDestroy(HWND page)
{
    endLearningMode();
    detachPictures(page, settingsPageState.pictures, kPagePictureCount);
    deletePictures(settingsPageState.pictures, kPagePictureCount);
    settingsPageState.window = nullptr;
}

}  // namespace

void setHotKey(UnregisterFunc release, UINT code, HWND window, bool registerKey)
{
    UINT modifiers = handheldHotKeyModifiers(code);
    // Done before registering too, because RegisterHotKey fails for a key that is already held as
    // a hot key elsewhere.
    if (release)
        release(modifiers, code);
    // The release function gets the handheld's modifiers, RegisterHotKey the converted ones.
    if (registerKey)
        RegisterHotKey(window, static_cast<int>(code), platformHotKeyModifiers(modifiers), code);
    else
        UnregisterHotKey(window, static_cast<int>(code));
}

void grabAllKeys(HWND window, bool registerKeys)
{
    HMODULE core = LoadLibraryW(L"coredll.dll");
    if (!core)
        return;
    // Looked up once for the whole loop. The pointer is valid only while the library is loaded, so
    // FreeLibrary follows the last call.
    UnregisterFunc release = findUnregisterFunc(core);
    // Both ends are included, which makes 176 codes.
    for (UINT code = kFirstLearnableKey; code <= kLastLearnableKey; ++code)
        setHotKey(release, code, window, registerKeys);
    FreeLibrary(core);
}

void endLearningMode()
{
    if (!settingsPageState.learning)
        return;
    if (settingsPageState.window)
        grabAllKeys(settingsPageState.window, false);
    settingsPageState.learning = 0;
}

INT_PTR CALLBACK settingsDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return onInitDialog(page);
    case WM_PAINT:
        onPaint(page);
        return TRUE;
    case WM_HELP:
        launchHelp(kSettingsHelpTopic);
        return TRUE;
    case WM_COMMAND:
        onCommand(page, LOWORD(wParam));
        return TRUE;
    case WM_HOTKEY:
        learnCode(page, static_cast<UINT>(wParam));
        return TRUE;
    case kPictureArrow:
        selectByArrow(page, wParam);
        return TRUE;
    case WM_DESTROY:
        onDestroy(page);
        return TRUE;
    }
    return FALSE;
}
