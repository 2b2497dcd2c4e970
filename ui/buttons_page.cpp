// The Buttons page: its creation, the App list, switching between the default profile and an
// application's with the profile left saved, the two check boxes, deleting a profile, and the
// end of the sheet.
#include "ui/buttons_page.h"

#include <commctrl.h>
#include <shlobj.h>
#include <windowsx.h>

#include <cwchar>

#include "base/settings.h"
#include "i18n/text_catalogue.h"
#include "platform/core_calls.h"
#include "platform/message_box.h"
#include "platform/pocket_shell.h"
#include "platform/text_format.h"
#include "profiles/action_catalogue.h"
#include "profiles/app_profiles.h"
#include "profiles/profile_store.h"
#include "res/resource.h"
#include "ui/app_state.h"
#include "ui/button_slots.h"
#include "ui/gesture_keys.h"
#include "ui/open_list.h"
#include "ui/picture_keys.h"
#include "ui/settings_page.h"
#include "ui/sheet.h"

namespace {

constexpr int kDeleteTextCapacity = 100;

HWND control(HWND page, int id)
{
    return GetDlgItem(page, id);
}

bool isChecked(HWND page, int id)
{
    return SendDlgItemMessageW(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void setChecked(HWND page, int id, bool checked)
{
    CheckDlgButton(page, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

// A picture tapped (once or twice); the desktop's pictures also report being enabled and
// disabled, which is no tap.
bool isTap(int notification)
{
    return notification == STN_CLICKED || notification == STN_DBLCLK;
}

void sendCommand(HWND page, int id)
{
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(control(page, id)));
}

void setLabels(HWND page)
{
    getText(25, control(page, IDC_LABEL_PRESS), L"Press:");
    getText(26, control(page, IDC_LABEL_DOUBLE), L"Dbl.Click:");
    getText(27, control(page, IDC_LABEL_HOLD), L"Hold:");
    getText(28, control(page, IDC_CHECK_NO_DEFAULT), L"Disable default settings");
    getText(36, control(page, IDC_CHECK_NO_NAVIGATION), L"Disable navigation button");
}

void addActionNames(HWND page)
{
    int column = languageColumn(settingsStore.lang);
    for (int gesture = 0; gesture < kGestureCount; ++gesture) {
        HWND list = control(page, IDC_COMBO_PRESS + gesture);
        for (int i = 0; i < kActionCount; ++i)
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(actionRow(i).names[column]));
    }
}

// The App list alone, again: a profile made or deleted meanwhile gains or loses its "*".
void refillAppList(HWND page)
{
    fillStartMenuLists(buttonsPageState.startMenuPath, control(page, IDC_COMBO_APP), nullptr, nullptr, nullptr, true);
}

// Selects the application's entry, marked or not: a save may just have given it its "*".
// Where neither is left (its shortcut removed meanwhile), the list keeps its own selection.
void selectAppEntry(HWND page, const wchar_t* name)
{
    HWND list = control(page, IDC_COMBO_APP);
    wchar_t marked[kAppNameCapacity + 1];
    formatWide(marked, kAppNameCapacity + 1, L"*%ls", name);
    for (const wchar_t* entry : {static_cast<const wchar_t*>(marked), name}) {
        // Past position 0: the default profile's entry is never an application's.
        LRESULT found = SendMessageW(list, CB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>(entry));
        if (found != CB_ERR && found > 0) {
            SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
            return;
        }
    }
}

// The pictures a tap reaches, the keyboard reaches too: the diskettes, the red cross and the
// help are tab stops of their own, the buttons and the pad one tab stop moved through with
// the arrows.
void reachPicturesByKeys(HWND page)
{
    for (int id : {IDC_IMAGE_DELETE, IDC_IMAGE_HELP, IDC_IMAGE_SAVE_PRESS, IDC_IMAGE_SAVE_DOUBLE, IDC_IMAGE_SAVE_HOLD})
        reachPictureByKeys(control(page, id), false);
    for (int id : {IDC_IMAGE_BUTTON1, IDC_IMAGE_BUTTON2, IDC_IMAGE_BUTTON3, IDC_IMAGE_BUTTON4, IDC_IMAGE_BUTTON5,
                   IDC_IMAGE_PAD})
        reachPictureByKeys(control(page, id), true);
}

BOOL onInitDialog(HWND page)
{
    ButtonsPageState& state = buttonsPageState;
    state.startMenuPath[0] = L'\0';
    if (!SHGetSpecialFolderPathW(page, state.startMenuPath, CSIDL_STARTMENU, FALSE))
        state.startMenuPath[0] = L'\0';
    state.profileChanged = false;
    state.pendingGestures = 0;
    state.selectedButton = 0;
    state.window = page;
    state.markerPending = LoadBitmapW(appState.instance, MAKEINTRESOURCEW(IDB_SAVE_PENDING));
    state.markerClean = LoadBitmapW(appState.instance, MAKEINTRESOURCEW(IDB_SAVE_CLEAN));
    loadPagePictures(appState.instance, state.pictures);
    setLabels(page);

    fillStartMenuLists(state.startMenuPath, control(page, IDC_COMBO_APP), control(page, IDC_COMBO_PRESS),
                       control(page, IDC_COMBO_DOUBLE), control(page, IDC_COMBO_HOLD), true);
    addActionNames(page);
    watchGestureKeys(page);
    reachPicturesByKeys(page);
    for (int id : {IDC_COMBO_APP, IDC_COMBO_PRESS, IDC_COMBO_DOUBLE, IDC_COMBO_HOLD})
        SendDlgItemMessageW(page, id, CB_SETCURSEL, 0, 0);

    state.showingDefault = true;
    int flags = loadProfile(kDefaultBuffer, nullptr);
    showButtonSlots(page, true, state.selectedButton);
    bool navigationOff = (flags & DisableNavigation) != 0;
    setChecked(page, IDC_CHECK_NO_NAVIGATION, navigationOff);
    state.defaultNavDisabled = false;
    if (navigationOff) {
        sendCommand(page, IDC_CHECK_NO_NAVIGATION);
        state.profileChanged = false;
        state.defaultNavDisabled = true;
    }
    // The default profile is shown first, and it has no defaults to ignore.
    ShowWindow(control(page, IDC_CHECK_NO_DEFAULT), SW_HIDE);
    return TRUE;
}

// Writes the shown profile with the check boxes' flags; the default never ignores defaults.
// A file that could not be written is said at once: the page is about to show another profile
// or to end.
void saveShownProfile(HWND page)
{
    bool noNavigation = isChecked(page, IDC_CHECK_NO_NAVIGATION);
    if (buttonsPageState.showingDefault) {
        saveProfile(nullptr, kDefaultBuffer, false, noNavigation);
        buttonsPageState.defaultNavDisabled = noNavigation;
    } else {
        saveProfile(buttonsPageState.currentAppName, kAppBuffer, isChecked(page, IDC_CHECK_NO_DEFAULT), noNavigation);
    }
    if (profileStore.saveFault != kNoFault)
        tellProfileNotStored(page, profileStore.saveFault);
}

// The shown profile's DisableNavigation onto check box 1050, through its own handling.
void showNavigationFlag(HWND page, bool disabled)
{
    buttonsPageState.navDisabled = disabled;
    setChecked(page, IDC_CHECK_NO_NAVIGATION, disabled);
    sendCommand(page, IDC_CHECK_NO_NAVIGATION);
}

void loadShownApplication(HWND page)
{
    ButtonsPageState& state = buttonsPageState;
    // An application without a profile file starts with the default profile's navigation. A
    // file without the application's identity is none: the companion passes it over, so the
    // page shows what the companion does there, the default profile.
    bool hasProfile = ensureAppProfile(state.currentAppName, 0, nullptr) != 0;
    bool inherited = !hasProfile && state.defaultNavDisabled;
    int flags = loadProfile(kAppBuffer, hasProfile ? profileNameFor(state.currentAppName) : nullptr);
    state.ignoreDefault = (flags & DisableDefault) != 0;
    state.navDisabled = inherited || (flags & DisableNavigation) != 0;
    setChecked(page, IDC_CHECK_NO_DEFAULT, state.ignoreDefault);
}

// The application an App-list position names, without its "*"; false for the default
// profile's position and for an entry that cannot be read.
bool applicationAt(HWND appList, LRESULT position, wchar_t* name)
{
    if (position == CB_ERR || position < 1)
        return false;
    LRESULT length = SendMessageW(appList, CB_GETLBTEXTLEN, static_cast<WPARAM>(position), 0);
    wchar_t entry[kPathCapacity + 1] = L"";
    if (length == CB_ERR || length > static_cast<LRESULT>(kPathCapacity))
        return false;
    SendMessageW(appList, CB_GETLBTEXT, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(entry));
    const wchar_t* bare = entry[0] == L'*' ? entry + 1 : entry;
    if (!bare[0])
        return false;
    wcsncpy(name, bare, kAppNameCapacity - 1);
    name[kAppNameCapacity - 1] = L'\0';
    return true;
}

// A choice confirmed in the App list: the profile left is saved, the chosen one loaded. The
// list already shows the chosen entry while the profile left is stored and saved.
void switchProfile(HWND page)
{
    ButtonsPageState& state = buttonsPageState;
    resolvePendingGestures(page);
    bool changed = state.profileChanged;
    if (changed || state.showingDefault)
        saveShownProfile(page);

    HWND appList = control(page, IDC_COMBO_APP);
    state.showingDefault = !applicationAt(appList, SendMessageW(appList, CB_GETCURSEL, 0, 0), state.currentAppName);
    state.pendingGestures = 0;
    if (changed) {
        state.profileChanged = false;
        refillAppList(page);
        if (!state.showingDefault)
            selectAppEntry(page, state.currentAppName);
    }

    if (state.showingDefault) {
        SendMessageW(appList, CB_SETCURSEL, 0, 0);
        int flags = loadProfile(kDefaultBuffer, nullptr);
        state.navDisabled = (flags & DisableNavigation) != 0;
    } else {
        loadShownApplication(page);
    }
    showNavigationFlag(page, state.navDisabled);
    state.profileChanged = false;
    ShowWindow(control(page, IDC_CHECK_NO_DEFAULT), state.showingDefault ? SW_HIDE : SW_SHOW);
    showButtonSlots(page, state.showingDefault, state.selectedButton);
}

// A switch the user ticks or clears is a change to store, as a gesture's choice is: the first
// one in an application without a profile captures its identity. When that fails, or the
// profile's file could not be loaded, the switch goes back to what is stored, and nothing is
// changed.
bool flagChangeKept(HWND page, int id, bool shown)
{
    bool ticked = isChecked(page, id);
    if (ticked == shown)
        return true;
    if (!profileTakesChanges(page, buttonsPageState.showingDefault)) {
        setChecked(page, id, shown);
        return false;
    }
    if (buttonsPageState.showingDefault)
        return true;
    const wchar_t* application = buttonsPageState.currentAppName;
    if (ensureAppProfile(application, 1, application))
        return true;
    setChecked(page, id, shown);
    return false;
}

// A box or a capture amid a profile switch takes the focus, which closes the App list
// without a choice once more; the choice being made must stay.
bool switchingProfile = false;

void onAppChosen(HWND page)
{
    switchingProfile = true;
    switchProfile(page);
    switchingProfile = false;
}

// The App list closed without a choice (Escape, or a tap beside it) shows the shown
// profile's entry again, whichever entry the keys or the pointer went over meanwhile.
void onAppListClosedWithoutChoice(HWND page)
{
    if (switchingProfile)
        return;
    if (buttonsPageState.showingDefault)
        SendMessageW(control(page, IDC_COMBO_APP), CB_SETCURSEL, 0, 0);
    else
        selectAppEntry(page, buttonsPageState.currentAppName);
}

void onIgnoreDefaultToggled(HWND page)
{
    if (!flagChangeKept(page, IDC_CHECK_NO_DEFAULT, buttonsPageState.ignoreDefault))
        return;
    buttonsPageState.ignoreDefault = isChecked(page, IDC_CHECK_NO_DEFAULT);
    showButtonSlots(page, buttonsPageState.showingDefault, buttonsPageState.selectedButton);
    buttonsPageState.profileChanged = true;
}

// Also sent by the page itself to show a profile's flag, which is then no change of the user's.
void onNavigationToggled(HWND page)
{
    if (!flagChangeKept(page, IDC_CHECK_NO_NAVIGATION, buttonsPageState.navDisabled))
        return;
    buttonsPageState.navDisabled = isChecked(page, IDC_CHECK_NO_NAVIGATION);
    if (buttonsPageState.selectedButton >= kFirstPadDirection)
        setGestureRows(page, !buttonsPageState.navDisabled, true);
    buttonsPageState.profileChanged = true;
}

void deleteProfile(HWND page)
{
    ButtonsPageState& state = buttonsPageState;
    wchar_t entry[kDeleteTextCapacity] = L"";
    GetWindowTextW(control(page, IDC_COMBO_APP), entry, kDeleteTextCapacity);
    // An application without a profile file has nothing to delete.
    if (!state.showingDefault && entry[0] != L'*')
        return;
    const wchar_t* question = getText(34, nullptr, L"Do you really want to delete profile?");
    if (deviceMessageBox(page, question, L"quillWend", MB_YESNO) != IDYES)
        return;

    wchar_t name[kPathCapacity] = L"Default";
    if (!state.showingDefault) {
        wcscpy(name, state.currentAppName);
        sanitizeName(name);
    }
    wchar_t path[kPathCapacity];
    if (profileFolderPath(path, name, L".cfg") && !DeleteFileW(path)) {
        DWORD error = GetLastError();
        // A file still there (another program has it open) is shown as it was.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            const wchar_t* note =
                getText(32, nullptr, L"The profile could not be deleted: another program has its file open.");
            deviceMessageBox(page, note, L"quillWend", MB_OK);
            return;
        }
    }
    if (state.showingDefault)
        forgetProfileFile(kDefaultBuffer);

    // The default profile keeps its buffer and display and is written again when saved.
    if (!state.showingDefault) {
        removeAppProfile(name);
        refillAppList(page);
        SendMessageW(control(page, IDC_COMBO_APP), CB_SETCURSEL, 0, 0);
        state.showingDefault = true;
        state.currentAppName[0] = L'\0';
        state.profileChanged = false;
        // What the lists showed of the deleted profile is gone, its pending choices with it,
        // and the default profile's own flags are shown again.
        state.pendingGestures = 0;
        for (int gesture = 0; gesture < kGestureCount; ++gesture)
            showMarker(page, gesture, false);
        showNavigationFlag(page, state.defaultNavDisabled);
        ShowWindow(control(page, IDC_CHECK_NO_DEFAULT), SW_HIDE);
    }
    showButtonSlots(page, true, state.selectedButton);
}

// OK takes the hold delay and the language from the Settings page when it was opened.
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
}

// OK (PSN_APPLY) or Cancel (PSN_RESET). OK saves the shown profile (the default always, an
// application when changed); choices still pending are not stored. The sheet goes on to tell
// its other pages after this returns, so the main window, and the sheet with it, is destroyed
// once that is done; the pictures and the link font go when the page is destroyed.
void closeSheet(HWND page, const PSHNOTIFY* notify)
{
    bool ok = notify->hdr.code == static_cast<UINT>(PSN_APPLY);
    if (ok && isApplyWithoutClosing(notify))
        return;
    if (ok) {
        if (buttonsPageState.showingDefault || buttonsPageState.profileChanged)
            saveShownProfile(page);
        takeSettingsPage();
    }
    PostMessageW(appState.mainWindow, WM_CLOSE, 0, 0);
}

// A check box ticked with Space is redrawn only in part on the way, and can be left without
// the focus rectangle it has; drawn whole again, it shows it.
void redrawCheckBox(HWND page, int id)
{
    InvalidateRect(control(page, id), nullptr, TRUE);
}

void onPaint(HWND page)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(page, &paint);
    paintPageHeader(page, dc, getText(0, nullptr, L"Button Profiles"));
    EndPaint(page, &paint);
}

void onCommand(HWND page, int id, int notification)
{
    switch (id) {
    case IDC_COMBO_APP:
        if (notification == CBN_DROPDOWN)
            fitOpenList(control(page, id));
        if (notification == CBN_SELENDOK)
            onAppChosen(page);
        else if (notification == CBN_SELENDCANCEL)
            onAppListClosedWithoutChoice(page);
        break;
    case IDC_CHECK_NO_DEFAULT:
        onIgnoreDefaultToggled(page);
        redrawCheckBox(page, id);
        break;
    case IDC_CHECK_NO_NAVIGATION:
        onNavigationToggled(page);
        redrawCheckBox(page, id);
        break;
    case IDC_IMAGE_DELETE:
        if (isTap(notification))
            deleteProfile(page);
        break;
    case IDC_IMAGE_HELP:
        if (isTap(notification))
            postHelpRequest(page);
        break;
    case IDC_COMBO_PRESS:
    case IDC_COMBO_DOUBLE:
    case IDC_COMBO_HOLD:
        if (notification == CBN_DROPDOWN)
            fitOpenList(control(page, id));
        if (notification == CBN_SELCHANGE)
            markGestureChanged(page, id - IDC_COMBO_PRESS);
        else if (notification == CBN_EDITCHANGE)
            onGestureTyped(page, id - IDC_COMBO_PRESS);
        else if (notification == CBN_KILLFOCUS)
            showFieldStart(control(page, id));
        break;
    case IDC_IMAGE_SAVE_PRESS:
    case IDC_IMAGE_SAVE_DOUBLE:
    case IDC_IMAGE_SAVE_HOLD:
        if (isTap(notification))
            storePendingGesture(page, id - IDC_IMAGE_SAVE_PRESS);
        break;
    case IDC_IMAGE_BUTTON1:
    case IDC_IMAGE_BUTTON2:
    case IDC_IMAGE_BUTTON3:
    case IDC_IMAGE_BUTTON4:
    case IDC_IMAGE_BUTTON5:
        if (isTap(notification))
            selectButton(page, id - IDC_IMAGE_BUTTON1);
        break;
    }
}

BOOL onNotify(HWND page, const NMHDR* header)
{
    if (header->code != static_cast<UINT>(PSN_APPLY) && header->code != static_cast<UINT>(PSN_RESET))
        return FALSE;
    closeSheet(page, reinterpret_cast<const PSHNOTIFY*>(header));
    SetWindowLongPtrW(page, DWLP_MSGRESULT, PSNRET_NOERROR);
    return TRUE;
}

void onDestroy(HWND page)
{
    HBITMAP owned[kOwnedPictureCount];
    collectOwnedPictures(owned);
    detachPictures(page, owned, kOwnedPictureCount);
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
        launchHelp(kButtonsHelpTopic);
        return TRUE;
    case WM_COMMAND:
        onCommand(page, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_LBUTTONDOWN:
        padHitTest(page, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return TRUE;
    case kPictureArrow:
        selectByArrow(page, wParam);
        return TRUE;
    case WM_NOTIFY:
        return onNotify(page, reinterpret_cast<const NMHDR*>(lParam));
    case WM_DESTROY:
        onDestroy(page);
        return TRUE;
    }
    return FALSE;
}
