// Choosing a button or pad direction, showing its slots and storing a gesture's action. A
// gesture's way: list choice changed (red marker) -> marker tapped -> stored in the shown
// profile's buffer -> written when the profile is left or the sheet confirmed.
#include "ui/button_slots.h"

#include <commdlg.h>

#include <cstdlib>
#include <cwchar>

#include "base/paths.h"
#include "base/settings.h"
#include "i18n/text_catalogue.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/window_tree.h"
#include "profiles/action_catalogue.h"
#include "profiles/app_profiles.h"
#include "profiles/profile_store.h"
#include "res/resource.h"
#include "ui/buttons_page_state.h"
#include "ui/picker.h"
#include "ui/picture_keys.h"

namespace {

constexpr DWORD kDocumentFlags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
// The pad picture's direction bands, in its own pixels.
constexpr int kPadTopBand = 10;
constexpr int kPadBottomBand = 20;
constexpr int kPadLeftEdge = 23;
constexpr int kPadRightEdge = 47;
constexpr int kPadCentreLeft = 26;
constexpr int kPadCentreRight = 44;
// A tap just below the pad still counts, as a finger covers more than the picture's edge.
constexpr int kPadBottomReach = 3;
// The pictures a selection shows on, the keyboard's one tab stop among them.
const int kSelectionPictures[] = {IDC_IMAGE_BUTTON1, IDC_IMAGE_BUTTON2, IDC_IMAGE_BUTTON3, IDC_IMAGE_BUTTON4,
                                  IDC_IMAGE_BUTTON5, IDC_IMAGE_PAD};
// The ten choices as they stand on the page from left to right (ButtonIndex): button 5, 1 and
// 2, the pad's left, up, centre, down and right, then buttons 3 and 4.
const int kScreenOrder[kButtonCount] = {4, 0, 1, 7, 5, 9, 6, 8, 2, 3};

HWND gestureList(HWND page, int gesture)
{
    return GetDlgItem(page, IDC_COMBO_PRESS + gesture);
}

bool isPadDirection(int button)
{
    return button >= kFirstPadDirection;
}

void showOnControl(HWND page, int controlId, HBITMAP picture)
{
    HBITMAP owned[kOwnedPictureCount];
    collectOwnedPictures(owned);
    showPicture(page, controlId, picture, owned, kOwnedPictureCount);
}

// What the companion does for the gesture in the shown profile: an application's own slot,
// or where it has none the default profile's, unless it ignores its defaults.
const char* effectiveSlot(bool showingDefault, int slot)
{
    if (showingDefault)
        return getSlot(slot, kDefaultBuffer);
    int flags = buttonsPageState.ignoreDefault ? DisableDefault : 0;
    return slotInForce(&profileBuffer(kAppBuffer), flags, &profileBuffer(kDefaultBuffer), slot, nullptr);
}

// Puts a gesture list back to what its slot holds, after a choice that was not stored.
void showStoredSlot(HWND page, int gesture)
{
    int slot = slotNumber(buttonsPageState.selectedButton, gesture);
    showSlotInList(gestureList(page, gesture), effectiveSlot(buttonsPageState.showingDefault, slot));
}

// The pad direction (ButtonIndex) at a point of the pad picture; -1 between the bands.
int padDirection(int x, int y)
{
    bool inColumn = x > kPadLeftEdge && x < kPadRightEdge;
    if (y < kPadTopBand && inColumn)
        return 5;
    if (y > kPadBottomBand && inColumn)
        return 6;
    if (y > kPadTopBand && y < kPadBottomBand) {
        if (x < kPadCentreLeft)
            return 7;
        if (x <= kPadCentreRight)
            return 9;
        return 8;
    }
    return -1;
}

// A path or name whose 8-bit form would not name the same file (a letter the code page lacks).
bool convertsExactly(const wchar_t* text)
{
    BOOL usedDefault = FALSE;
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, nullptr, 0, nullptr, &usedDefault);
    return length > 0 && !usedDefault;
}

// Stores one list's choice into the shown profile. False when nothing was stored: the
// capture failed, the document choice was cancelled, or the slot string would not fit.
bool commitGesture(HWND page, bool showingDefault, int button, int gesture)
{
    HWND list = gestureList(page, gesture);
    WhichBuffer which = showingDefault ? kDefaultBuffer : kAppBuffer;
    if (!profileTakesChanges(page, showingDefault)) {
        showStoredSlot(page, gesture);
        return false;
    }
    if (!showingDefault) {
        // The first store into an application without a profile file captures its identity.
        // The shown application is the one whose profile the buffer holds: at a profile
        // switch the App list already shows the application chosen next.
        const wchar_t* application = buttonsPageState.currentAppName;
        if (!ensureAppProfile(application, 1, application)) {
            showStoredSlot(page, gesture);
            return false;
        }
    }

    wchar_t chosen[kPathCapacity] = L"";
    GetWindowTextW(list, chosen, kPathCapacity);
    int lang = settingsStore.lang;
    int action = findActionByName(chosen, lang);
    ArgumentKind kind = action >= 0 ? actionRow(action).argument : ArgumentKind::None;
    // The argument is picked now; a cancelled choice leaves the slot as it was.
    const wchar_t* argument = nullptr;
    wchar_t* document = nullptr;
    if (kind == ArgumentKind::Macro || kind == ArgumentKind::Shortcut) {
        if (!runPicker(kind == ArgumentKind::Macro ? Macro : Shortcut)) {
            showStoredSlot(page, gesture);
            return false;
        }
        argument = pickerState.result;
    } else if (kind == ArgumentKind::Document) {
        document = pickDocument(rootWindow(page), 3);
        if (!document) {
            showStoredSlot(page, gesture);
            return false;
        }
        argument = document;
    }

    EncodedChoice encoded;
    // A program's slot holds its name; an action's only its argument, if it takes one.
    const wchar_t* storedText = action >= 0 ? argument : chosen;
    bool fits = encodeChoice(chosen, lang, argument, &encoded) && (!storedText || convertsExactly(storedText));
    std::free(document);
    // A slot cut short, or a letter lost, would name another document or program.
    if (!fits || !setSlot(slotNumber(button, gesture), which, encoded.slot)) {
        showStoredSlot(page, gesture);
        return false;
    }
    // Otherwise the list shows what the companion does there now, in the form the slot is
    // always shown in: an application's empty slot shows the default profile's action.
    if (encoded.showsText)
        SetWindowTextW(list, encoded.shownText);
    else
        showSlotInList(list, effectiveSlot(showingDefault, slotNumber(button, gesture)));
    return true;
}

}  // namespace

void showSelection(HWND page, int button, bool selected)
{
    int id = isPadDirection(button) ? IDC_IMAGE_PAD : IDC_IMAGE_BUTTON1 + button;
    if (isPadDirection(button))
        showOnControl(page, id, buttonsPageState.pictures[selected ? button + 5 : kPagePictureCount - 1]);
    else
        showOnControl(page, id, buttonsPageState.pictures[2 * button + (selected ? 1 : 0)]);
    if (selected)
        moveGroupTabStop(page, kSelectionPictures, static_cast<int>(sizeof kSelectionPictures / sizeof *kSelectionPictures), id);
}

void showMarker(HWND page, int gesture, bool pending)
{
    showOnControl(page, IDC_IMAGE_SAVE_PRESS + gesture,
                  pending ? buttonsPageState.markerPending : buttonsPageState.markerClean);
}

// A choice still waiting for its marker stays shown: storing it must store what the user chose.
void showButtonSlots(HWND page, bool showingDefault, int button)
{
    for (int gesture = 0; gesture < kGestureCount; ++gesture)
        if (!(buttonsPageState.pendingGestures & (1u << gesture)))
            showSlotInList(gestureList(page, gesture), effectiveSlot(showingDefault, slotNumber(button, gesture)));
}

void showSlotInList(HWND list, const char* slot)
{
    SlotDisplay display = decodeSlot(slot, settingsStore.lang);
    switch (display.kind) {
    case SlotKind::NothingAssigned:
        SendMessageW(list, CB_SETCURSEL, 0, 0);
        break;
    case SlotKind::Action: {
        const wchar_t* name = actionRow(display.actionIndex).names[languageColumn(settingsStore.lang)];
        SendMessageW(list, CB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(name));
        if (display.showsArgument)
            SetWindowTextW(list, display.text);
        break;
    }
    case SlotKind::Program: {
        // Only the program itself: a name that merely begins the same would be another one.
        LRESULT found = SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(display.text));
        SendMessageW(list, CB_SETCURSEL, found == CB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(found), 0);
        // A program whose shortcut is gone keeps its name, so storing it back keeps the slot.
        if (found == CB_ERR)
            SetWindowTextW(list, display.text);
        break;
    }
    }
}

void markGestureChanged(HWND page, int gesture)
{
    buttonsPageState.pendingGestures |= 1u << gesture;
    showMarker(page, gesture, true);
    UpdateWindow(GetDlgItem(page, IDC_IMAGE_SAVE_PRESS + gesture));
}

void discardGestureChoice(HWND page, int gesture)
{
    buttonsPageState.pendingGestures &= ~(1u << gesture);
    showMarker(page, gesture, false);
    showStoredSlot(page, gesture);
}

void storePendingGesture(HWND page, int gesture)
{
    unsigned bit = 1u << gesture;
    if (!(buttonsPageState.pendingGestures & bit))
        return;
    bool stored = commitGesture(page, buttonsPageState.showingDefault, buttonsPageState.selectedButton, gesture);
    showMarker(page, gesture, false);
    // The default profile is saved whenever it is left; an application's only when changed.
    if (stored && !buttonsPageState.showingDefault)
        buttonsPageState.profileChanged = true;
    buttonsPageState.pendingGestures &= ~bit;
}

void selectButton(HWND page, int button)
{
    bool hadPending = buttonsPageState.pendingGestures != 0;
    resolvePendingGestures(page);
    int previous = buttonsPageState.selectedButton;
    buttonsPageState.selectedButton = button;
    if (isPadDirection(previous))
        setGestureRows(page, true, false);
    // The same button again: the lists show what its slots hold now that nothing is pending.
    if (button == previous) {
        if (hadPending)
            showButtonSlots(page, buttonsPageState.showingDefault, button);
        return;
    }
    showButtonSlots(page, buttonsPageState.showingDefault, button);
    showSelection(page, previous, false);
    showSelection(page, button, true);
}

void padHitTest(HWND page, int x, int y)
{
    if (buttonsPageState.navDisabled)
        return;
    HWND pad = GetDlgItem(page, IDC_IMAGE_PAD);
    RECT area;
    if (!pad || !GetClientRect(pad, &area))
        return;
    area.bottom += kPadBottomReach;
    POINT tap = {x, y};
    MapWindowPoints(page, pad, &tap, 1);
    if (!PtInRect(&area, tap))
        return;
    selectPadDirection(page, padDirection(tap.x, tap.y));
}

void selectPadDirection(HWND page, int direction)
{
    bool hadPending = buttonsPageState.pendingGestures != 0;
    resolvePendingGestures(page);
    int previous = buttonsPageState.selectedButton;
    if (direction >= 0)
        buttonsPageState.selectedButton = direction;
    int selected = buttonsPageState.selectedButton;
    if (selected == previous) {
        if (hadPending)
            showButtonSlots(page, buttonsPageState.showingDefault, selected);
        return;
    }
    setGestureRows(page, !buttonsPageState.navDisabled, true);
    showButtonSlots(page, buttonsPageState.showingDefault, selected);
    showSelection(page, previous, false);
    showSelection(page, selected, true);
}

namespace {

// While the pad is left alone, its directions cannot be chosen, as a tap on it does nothing.
bool padLeftAlone(int button)
{
    return buttonsPageState.navDisabled && isPadDirection(button);
}

}  // namespace

void selectByArrow(HWND page, WPARAM key)
{
    int button = nextInRow(kScreenOrder, kButtonCount, buttonsPageState.selectedButton, key, padLeftAlone);
    if (button < 0)
        return;
    if (isPadDirection(button))
        selectPadDirection(page, button);
    else
        selectButton(page, button);
    // The keys stay on the pictures, now on the one showing the new choice (a question on the way
    // may have taken the focus).
    SetFocus(GetDlgItem(page, isPadDirection(button) ? IDC_IMAGE_PAD : IDC_IMAGE_BUTTON1 + button));
}

wchar_t* pickDocument(HWND owner, int initialFilter)
{
    static const wchar_t kFilters[] =
        L"Wave\0*.wav\0"
        L"Music\0*.mp3;*.wav;*.asx;*.wma\0"
        L"Documents\0*.pwi;*.psw;*.pxl\0"
        L"Graphics\0*.bmp;*.gif;*.jpg\0"
        L"All files\0*.*\0";
    wchar_t* path = static_cast<wchar_t*>(std::calloc(kPathCapacity, sizeof(wchar_t)));
    if (!path)
        return nullptr;
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilters;
    dialog.nFilterIndex = static_cast<DWORD>(initialFilter);
    dialog.lpstrFile = path;
    dialog.nMaxFile = kPathCapacity;
    dialog.lpstrTitle = getText(21, nullptr, L"Find File");
    dialog.Flags = kDocumentFlags;
    if (initialFilter == 0)
        dialog.lpstrInitialDir = L"alarmToday";
    if (!deviceGetOpenFileName(&dialog)) {
        std::free(path);
        return nullptr;
    }
    return path;
}

void tellProfileNotStored(HWND page, ProfileFault fault)
{
    const wchar_t* note = nullptr;
    if (fault == kFileTooLarge)
        note = getText(29, nullptr, L"The profile could not be stored: its file is too large.");
    else if (fault == kFileInUse)
        note = getText(30, nullptr, L"The profile could not be stored: another program has its file open.");
    else
        note = getText(31, nullptr, L"The profile could not be stored.");
    deviceMessageBox(page, note, L"quillWend", MB_OK);
}

bool profileTakesChanges(HWND page, bool showingDefault)
{
    ProfileFault fault = profileStore.loadFault[showingDefault ? kDefaultBuffer : kAppBuffer];
    if (fault == kNoFault)
        return true;
    tellProfileNotStored(page, fault);
    return false;
}

void resolvePendingGestures(HWND page)
{
    if (!buttonsPageState.pendingGestures)
        return;
    const wchar_t* question = getText(38, nullptr, L"You haven't saved changes. Do you want to save these now?");
    // A profile that takes no change says so once, not once for each gesture.
    if (deviceMessageBox(page, question, L"quillWend", MB_YESNO) == IDYES &&
        profileTakesChanges(page, buttonsPageState.showingDefault)) {
        // Hold first, then double-click, then press: each stores its gesture if pending.
        for (int id : {IDC_IMAGE_SAVE_HOLD, IDC_IMAGE_SAVE_DOUBLE, IDC_IMAGE_SAVE_PRESS})
            SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
    } else {
        for (int gesture = 0; gesture < kGestureCount; ++gesture)
            showMarker(page, gesture, false);
    }
    buttonsPageState.pendingGestures = 0;
}

void setGestureRows(HWND page, bool enabled, bool hidden)
{
    static const int kRows[kGestureCount][3] = {
        {IDC_LABEL_PRESS, IDC_COMBO_PRESS, IDC_IMAGE_SAVE_PRESS},
        {IDC_LABEL_DOUBLE, IDC_COMBO_DOUBLE, IDC_IMAGE_SAVE_DOUBLE},
        {IDC_LABEL_HOLD, IDC_COMBO_HOLD, IDC_IMAGE_SAVE_HOLD},
    };
    for (int gesture = 0; gesture < kGestureCount; ++gesture) {
        for (int id : kRows[gesture]) {
            if (gesture > 0)
                ShowWindow(GetDlgItem(page, id), hidden ? SW_HIDE : SW_SHOW);
            EnableWindow(GetDlgItem(page, id), enabled ? TRUE : FALSE);
        }
    }
}
