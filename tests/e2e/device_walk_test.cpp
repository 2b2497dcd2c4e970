// A seeded random walk from quillWend.exe's sheet to what the handheld then does: the
// Buttons page tapped and typed into, its keys (Tab, Enter, Escape, Up and Down), macros and
// shortcuts picked, the Settings page's hold delay, unmapped and learned codes; and after
// each OK, presses, double-clicks and holds of the buttons and the pad through the device's
// keyboard driver, with a key-logging program or Wine's Notepad in front. The companion's
// journal lines, the keys that reach the program in front, the programs started and the keys
// left down are checked against the walk's own model of the files and of the companion.
// QUILL_WALK_SEED and QUILL_WALK_STEPS choose another walk or a longer one; a failure prints
// the seed and every step, so that the walk can be replayed.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <prsht.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/shortcuts/shell_link.h"
#include "profiles/action_catalogue.h"
#include "res/resource.h"
#include "tests/e2e/companion_model.h"
#include "tests/e2e/walk_model.h"
#include "tests/e2e/walk_random.h"
#include "tests/e2e/walk_remote.h"
#include "tests/profiles/profile_bytes.h"
#include "tests/support/device.h"
#include "tests/support/device_keys.h"

namespace {

using walk::environmentNumber;
using walk::Random;

using walk::Answer;
using walk::CompanionModel;
using walk::Front;
using walk::KeyDown;
using walk::kButtonNames;
using walk::kGestureNames;
using walk::kMacros;
using walk::kShortcuts;
using walk::kStartable;
using walk::Outcome;
using walk::Sequence;

const wchar_t kProfileFolder[] = L"C:\\My Documents\\quillWend";
const wchar_t kDemoApp[] = L"C:\\Program Files\\Demo Apps\\demoApp.exe";
const wchar_t kCompanion[] = L"C:\\Program Files\\quillWEND\\quillWarp.exe";
const wchar_t kNotepad[] = L"C:\\windows\\system32\\notepad.exe";
const wchar_t kTodayScreen[] = L"C:\\windows\\todayScreen.exe";
const wchar_t kKeyLogArguments[] = L"/class KeyLogCls /title KeyLog /keys 1";
// A Start-menu program whose name is wider than a gesture list's field.
const wchar_t kBudgetArguments[] = L"/class BudgetCls /title \"Quarterly Budget Planner\"";
const int kDefaultSteps = 100;
const unsigned kDefaultSeed = 5;
// Two presses this far apart are two gestures; a second press within 350 ms of the first's
// end is a double-click.
const DWORD kSeparateMs = 420;
// Counted from the first press's key-up to the second's key-down, well inside the 350 ms that make
// a double-click.
const DWORD kDoubleGapMs = 60;
// The longest wait for one effect. Running out of it is mostly not reported where it happens: the
// comparison that follows finds the difference and says what was wrong.
const DWORD kOutcomeMs = 8000;

// The actions without an argument the walk stores: keys, nothing, and the handheld's own.
const char* const kPlainActions[10] = {"S1", "S2", "S5", "S8", "S9", "00", "A7", "N1", "M4", "R1"};

// The device's keyboard driver, told of the buttons by their index.
class KeyboardDriver {
public:
    bool start() { return driver_.start(); }
    bool key(int button, bool down) { return driver_.key(kButtonNames[button], down); }
    void press(int button) { driver_.press(kButtonNames[button]); }

private:
    device::KeyboardDriver driver_;
};

// The journal is read whole on each call, and lines before from are skipped. The caller notes the
// journal's length beforehand and so sees just what came after it.
std::vector<std::string> gestureLines(std::size_t from)
{
    std::vector<std::string> lines, all = device::journal(L"quillWarp");
    for (std::size_t i = from; i < all.size(); ++i)
        if (all[i].compare(0, 8, "GESTURE ") == 0)
            lines.push_back(all[i]);
    return lines;
}

// From a line starting with "key 0x57 " the four characters after "key " are taken, 0x57, which is
// the form hex() gives. Lines of other demo windows are left out, and so is 0x5B, the left Windows
// key, which the model's expected keys leave out as well.
std::vector<std::string> keyLogKeys(std::size_t from)
{
    std::vector<std::string> keys, all = device::journal(L"demoApp");
    for (std::size_t i = from; i < all.size(); ++i)
        if (all[i].compare(0, 4, "key ") == 0 && all[i].find("class=KeyLogCls") != std::string::npos &&
            all[i].compare(0, 9, "key 0x5B ") != 0)
            keys.push_back(all[i].substr(4, 4));
    return keys;
}

// Two capital hex digits, as in 0xC1. Keys from the journal and the Settings page's code are
// compared with this as text, so the form matters as much as the value.
std::string hex(unsigned code)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

// A code as the Settings page shows it.
std::wstring codeText(unsigned code)
{
    std::string text = hex(code);
    return std::wstring(text.begin(), text.end());
}

std::string join(const std::vector<std::string>& items, const char* separator)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : separator) + item;
    return "[" + text + "]";
}

// Used to compare what Notepad holds without regard to order: the same letters in another sequence
// pass, a missing or doubled one does not.
std::string sortedText(std::string text)
{
    std::sort(text.begin(), text.end());
    return text;
}

// A key message as the keyboard leaves it for the focus, and the wait for what it does: a
// round trip would not do, since quillWend's thread answers sent messages before it takes
// posted ones.
void postKey(HWND focus, UINT key, const std::function<bool()>& handled)
{
    // Posted messages go through quillWend's own message loop, where a dialog's keys are handled
    // before they reach the control; a sent one would go straight to the window procedure. In
    // 0xC0000001 the two top bits mark a key that was down and is now released, with a repeat
    // count of 1.
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
    device::waitUntil(handled, kOutcomeMs);
}

// Typed on the keyboard into the field, its text selected first as a double-tap selects it.
void typeText(HWND sheet, HWND edit, const std::wstring& text)
{
    device::takeKeyboard(sheet, kOutcomeMs);
    walk::send(edit, EM_SETSEL, 0, -1);
    for (wchar_t c : text) {
        for (bool down : {true, false}) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = c;
            input.ki.dwFlags = KEYEVENTF_UNICODE | (down ? 0 : KEYEVENTF_KEYUP);
            SendInput(1, &input, sizeof input);
        }
    }
    device::waitUntil([&] { return walk::text(edit) == text; }, kOutcomeMs);
}

// A tap into a gesture list's field, which takes the focus.
HWND tapField(HWND page, int listId)
{
    // A combo box that can be typed into has an Edit child, which is what takes the focus; one
    // without it is tapped itself. The window tapped is returned because the caller's keys must go
    // to that one.
    HWND list = GetDlgItem(page, listId);
    HWND edit = FindWindowExW(list, nullptr, L"Edit", nullptr);
    HWND target = edit ? edit : list;
    walk::send(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    walk::send(target, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    return target;
}

// The page's tab stops in their order; IDC_IMAGE_BUTTON1 stands for the one stop of the ten
// pictures, the picture showing the selection.
const int kTabStops[] = {IDC_COMBO_APP,         IDC_IMAGE_DELETE,       IDC_IMAGE_BUTTON1, IDC_COMBO_PRESS,
                         IDC_IMAGE_SAVE_PRESS,  IDC_COMBO_HOLD,         IDC_IMAGE_SAVE_HOLD, IDC_COMBO_DOUBLE,
                         IDC_IMAGE_SAVE_DOUBLE, IDC_CHECK_NO_DEFAULT,   IDC_CHECK_NO_NAVIGATION, IDC_IMAGE_HELP};

// The picture a selection (ButtonIndex) shows on.
int pictureOf(int button)
{
    return button >= 5 ? IDC_IMAGE_PAD : IDC_IMAGE_BUTTON1 + button;
}

// The choice an arrow moves to, in the walk's own reading of the page: the ten as they stand
// from left to right (button 5, 1, 2, the pad's left, up, centre, down, right, buttons 3 and
// 4), round at the ends, the pad's directions passed over while the pad is left alone.
int nextOnScreen(int button, bool right, bool padLeftAlone)
{
    static const int kLeftToRight[] = {4, 0, 1, 7, 5, 9, 6, 8, 2, 3};
    int at = static_cast<int>(std::find(std::begin(kLeftToRight), std::end(kLeftToRight), button) - kLeftToRight);
    for (int step = 1; step < 10; ++step) {
        int next = kLeftToRight[(at + (right ? step : 10 - step)) % 10];
        if (!padLeftAlone || next < 5)
            return next;
    }
    return button;
}

// The gesture row a list or diskette belongs to; -1 for the page's other stops.
int rowOf(int id)
{
    if (id >= IDC_COMBO_PRESS && id <= IDC_COMBO_HOLD)
        return id - IDC_COMBO_PRESS;
    if (id >= IDC_IMAGE_SAVE_PRESS && id <= IDC_IMAGE_SAVE_HOLD)
        return id - IDC_IMAGE_SAVE_PRESS;
    return -1;
}

// Kinds of step the walk leaves out (QUILL_WALK_SKIP, separated by commas: tab, enter, type,
// escape, updown, slider; empty, the empty entry; dots, the macro with dots in its name; long,
// typed names wider than the field; pad, picks given with the pad's keys; keys, the pictures
// and diskettes reached with Tab and answering an arrow or Space), to look past a fault
// already known.
bool skipped(const char* kind)
{
    // The variable is read once, at the first call. Commas are put round the list and round the
    // kind, so just whole names match: "tab,enter" becomes ",tab,enter," and holds ",tab,". With
    // the variable unset the list is ",,", which matches none of the kinds. A blank after a comma
    // would become part of the name.
    static const std::wstring names = [] {
        wchar_t value[200] = L"";
        GetEnvironmentVariableW(L"QUILL_WALK_SKIP", value, 200);
        return L"," + std::wstring(value) + L",";
    }();
    std::string narrow = kind;
    return names.find(L"," + std::wstring(narrow.begin(), narrow.end()) + L",") != std::wstring::npos;
}

class DeviceWalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device::reset();
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        wchar_t startMenu[MAX_PATH] = L"";
        SHGetSpecialFolderPathW(nullptr, startMenu, CSIDL_STARTMENU, TRUE);
        fixtureFiles_.push_back(std::wstring(startMenu) + L"\\Programs\\Key Log.lnk");
        ASSERT_TRUE(makeShellLink(fixtureFiles_.back().c_str(), kDemoApp, kKeyLogArguments, nullptr));
        fixtureFiles_.push_back(std::wstring(startMenu) + L"\\Programs\\Quarterly Budget Planner.lnk");
        ASSERT_TRUE(makeShellLink(fixtureFiles_.back().c_str(), kDemoApp, kBudgetArguments, nullptr));
        CreateDirectoryW(kProfileFolder, nullptr);
        for (const Sequence& macro : kMacros)
            device::writeFile(std::wstring(kProfileFolder) + L"\\" + macro.name + L".mac", macro.text);
        std::string list;
        for (const Sequence& shortcut : kShortcuts)
            list += std::string(shortcut.name.begin(), shortcut.name.end()) + "\xA7" + shortcut.text + "\r\n";
        device::writeFile(std::wstring(kProfileFolder) + L"\\qwShortcuts.txt", list);
        ASSERT_NE(nullptr, device::start(kTodayScreen));
        ASSERT_NE(nullptr, device::start(kCompanion));
        ASSERT_TRUE(device::waitUntil([] { return device::journalCount(L"quillWarp", "start") == 1; }, 15000));
    }
    void TearDown() override
    {
        device::reset();
        for (const std::wstring& file : fixtureFiles_)
            DeleteFileW(file.c_str());
        CoUninitialize();
    }
    std::vector<std::wstring> fixtureFiles_;
};

// The four programs share one executable and differ by window class and title alone, so a profile
// can tell them apart only by these parts of its record. The last field is the class in narrow
// characters, as the demo application's journal names it.
std::vector<walk::Program> devicePrograms()
{
    auto demo = [](const wchar_t* name, const wchar_t* windowClass, const wchar_t* title) {
        std::wstring started = windowClass;
        return walk::Program{name, true, walk::identityRecord(windowClass, kDemoApp, title),
                             std::string(started.begin(), started.end())};
    };
    return {demo(L"Notes", L"NotesCls", L"Notes"), demo(L"Solitaire", L"SolitaireCls", L"Solitaire"),
            demo(L"File Explorer", L"FileExplorerCls", L"File Explorer"), demo(L"Key Log", L"KeyLogCls", L"KeyLog")};
}

class Walk {
public:
    // The model's pickers draw from the same generator as the steps, so the seed settles the
    // picked names too. They hold this object's address, so a Walk must stay where it was built
    // and not be copied or moved. The third picker is cancelled every time.
    explicit Walk(unsigned long long seed)
        : seed_(seed), random_(seed),
          model_(devicePrograms(), walk::Picks{[this] { return pick(macroNames(), 15); },
                                               [this] { return pick(shortcutNames(), 15); },
                                               [] { return std::wstring(); }})
    {
    }

    bool start(std::string* problem)
    {
        if (!driver_.start()) {
            *problem = "the keyboard driver did not start";
            return false;
        }
        return startQuill(problem);
    }

    // The files and rows are compared only when the step itself went well, so a first fault is not
    // buried under what follows from it. An empty result means that sheet, files and model agree.
    std::vector<std::string> step()
    {
        std::vector<std::string> problems;
        if (sheetPage_ == 1)
            settingsStep(&problems);
        else
            buttonsStep(&problems);
        if (problems.empty())
            check(&problems);
        return problems;
    }

    // Numbers the steps from 1 and includes the device gestures, which are kept in the same list.
    // The count is thus higher than the number of step() calls once an OK has led to gestures.
    std::string report() const
    {
        std::string text = "seed " + std::to_string(seed_) + ", " + std::to_string(steps_.size()) + " steps:\n";
        for (std::size_t i = 0; i < steps_.size(); ++i)
            text += "  " + std::to_string(i + 1) + ". " + steps_[i] + "\n";
        return text;
    }
    std::size_t stepCount() const { return steps_.size(); }
    std::string lastStep() const { return steps_.empty() ? "at start" : steps_.back(); }
    std::size_t gestures() const { return gestures_; }
    // Ends quillWend and the demo applications. The keyboard driver is not ended here but by its
    // destructor, when the Walk goes out of scope.
    void end()
    {
        quill_.kill();
        walk::endDemoApps();
    }

private:
    static std::vector<std::wstring> macroNames()
    {
        std::vector<std::wstring> names;
        for (const Sequence& macro : kMacros)
            if (!skipped("dots") || macro.name.find(L'.') == std::wstring::npos)
                names.push_back(macro.name);
        return names;
    }
    static std::vector<std::wstring> shortcutNames()
    {
        std::vector<std::wstring> names;
        for (const Sequence& shortcut : kShortcuts)
            names.push_back(shortcut.name);
        return names;
    }
    // One of the names, or now and then the picker cancelled.
    std::wstring pick(const std::vector<std::wstring>& names, int cancelPercent)
    {
        // An empty name is how a picker says it was cancelled. The chance is drawn first, so a
        // cancelled pick takes one draw from the generator and a made one takes two.
        if (random_.chance(cancelPercent))
            return L"";
        return names[static_cast<std::size_t>(random_.below(static_cast<int>(names.size())))];
    }

    bool startQuill(std::string* problem)
    {
        if (!quill_.start(problem))
            return false;
        model_.start(lang_);
        noteCompanionReload();
        sheetPage_ = 0;
        HWND list = GetDlgItem(quill_.page, IDC_COMBO_PRESS);
        entries_.clear();
        for (int i = 0, count = walk::listCount(list); i < count; ++i)
            entries_.push_back(walk::listEntry(list, i));
        return true;
    }

    std::wstring actionName(const char* code) const
    {
        int index = walk::actionByCode(code);
        return actionRow(index).names[lang_ == 1 || lang_ == 2 ? lang_ : 0];
    }

    // An entry whose doing the companion model knows: not a device program that is slow to
    // show, or one whose window it cannot tell.
    bool knownEntry(const std::wstring& entry) const
    {
        if (entry.empty() || kStartable.count(std::string(entry.begin(), entry.end())))
            return true;
        // An entry that is neither startable nor an action's name is another program in the list,
        // which the companion model could not follow.
        int action = walk::actionByName(entry, lang_);
        if (action < 0)
            return false;
        std::string code = actionRow(action).code;
        for (const char* known : kPlainActions)
            if (code == known)
                return true;
        return code == "MC" || code == "MT";
    }

    // What the walk stores: actions whose doing the model knows, macros and shortcuts,
    // programs, and nothing.
    std::wstring actionEntry()
    {
        // The weights add up to 80, so a plain action comes in 30 of 80 draws. With the empty
        // entry skipped, its share goes to the action 00, and the other shares stay as they are.
        switch (random_.weighted({8, 30, 14, 14, 8, 6})) {
        case 0:
            if (!skipped("empty"))
                return L"";
            return actionName("00");
        case 1:
            return actionName(kPlainActions[random_.below(10)]);
        case 2:
            return actionName("MC");
        case 3:
            return actionName("MT");
        case 4:
            return random_.chance(50) ? L"Notes" : L"Solitaire";
        default:
            return L"Zebra Pad";  // no program of that name: typed, it is one all the same
        }
    }

    // What a user types into a list's narrow field: short names of actions and programs, a
    // program the Start menu does not hold, and now and then a name wider than the field.
    std::wstring typedEntry()
    {
        static const char* const kShort[] = {"S9", "00", "A6", "MC", "MT"};
        if (!skipped("long") && random_.chance(30))
            return longTypedEntry();
        int pick = random_.below(8);
        if (pick < 5)
            return actionName(kShort[pick]);
        return pick == 5 ? L"Notes" : pick == 6 ? L"Solitaire" : L"Zebra Pad";
    }

    // Names that overrun the field, to be taken and stored whole: an action, a Start-menu
    // program, and a program the Start menu does not hold.
    std::wstring longTypedEntry()
    {
        switch (random_.below(3)) {
        case 0:
            return actionName("A8");
        case 1:
            return L"Quarterly Budget Planner";
        default:
            return L"Zebra Pad Deluxe Edition";
        }
    }

    // Most picks the picker asks for are given with the pad's keys instead of a tap.
    void pickByPadNowAndThen(std::vector<Answer>* answers)
    {
        static const walk::PickBy kWays[] = {walk::PickBy::PadEnter, walk::PickBy::PadSpaceOnOk,
                                             walk::PickBy::PadTapOnOk};
        for (Answer& answer : *answers)
            if (answer.kind == walk::Shown::Picker && !answer.pick.empty() && !skipped("pad") && random_.chance(70))
                answer.by = kWays[random_.below(3)];
    }

    // Gives a row that can be used now, or -1 when there is none, and then the caller draws
    // another kind of step. With preferPending, a row with an unsaved choice is taken 85 times in
    // 100 if one exists; otherwise the draw is among the usable rows, pending ones included.
    int usableRow(bool preferPending)
    {
        std::vector<int> rows, pending;
        for (int gesture = 0; gesture < 3; ++gesture)
            if (model_.rowVisible(gesture) && model_.rowEnabled(gesture)) {
                rows.push_back(gesture);
                if (model_.pending(gesture))
                    pending.push_back(gesture);
            }
        if (rows.empty())
            return -1;
        if (preferPending && !pending.empty() && random_.chance(85))
            return pending[static_cast<std::size_t>(random_.below(static_cast<int>(pending.size())))];
        return rows[static_cast<std::size_t>(random_.below(static_cast<int>(rows.size())))];
    }

    static std::string rowName(int gesture) { return kGestureNames[gesture]; }

    // The answers must be complete before this is called, since quill_.perform() takes them along
    // with the taps. That is why the callers update the model first. The step is noted even if
    // problems were seen, so the report ends with the step that failed.
    void perform(const std::string& description, const std::function<void()>& taps,
                 const std::vector<Answer>& answers, std::vector<std::string>* problems)
    {
        std::vector<std::string> seen = quill_.perform(taps, answers);
        std::string said = description;
        for (const Answer& answer : answers)
            said += "; " + walk::describe(answer);
        steps_.push_back(said);
        problems->insert(problems->end(), seen.begin(), seen.end());
    }

    void buttonsStep(std::vector<std::string>* problems)
    {
        HWND page = quill_.page, sheet = quill_.sheet;
        std::vector<Answer> answers;
        for (;;) {
            int kind = random_.weighted({18, 12, 6, 5, 4, 20, 6, 4, 6, 3, 2, 2, 7, 7});
            bool yes = random_.chance(50);
            if (kind == 0 || kind == 1) {  // an entry tapped, or text typed into the field
                int gesture = usableRow(false);
                if (kind == 1 && skipped("type"))
                    continue;
                if (gesture < 0)
                    continue;
                std::wstring entry = kind == 0 ? actionEntry() : typedEntry();
                if (kind == 0 && entry == L"Zebra Pad")
                    entry = L"Notes";
                model_.chooseAction(gesture, entry);
                int id = IDC_COMBO_PRESS + gesture;
                if (kind == 0) {
                    auto found = std::make_shared<bool>(true);
                    perform("choose " + rowName(gesture) + " \"" + walk::printable(entry) + "\"",
                            [page, id, entry, found] { *found = walk::choose(page, id, entry, false); }, answers,
                            problems);
                    if (!*found)
                        problems->push_back("no list entry \"" + walk::printable(entry) + "\"");
                } else {
                    perform("type \"" + walk::printable(entry) + "\" into " + rowName(gesture),
                            [page, sheet, id, entry] { typeText(sheet, tapField(page, id), entry); }, answers,
                            problems);
                }
            } else if (kind == 2) {  // Up or Down on a focused list showing one of its entries
                int gesture = usableRow(false);
                if (gesture < 0 || model_.pending(gesture) || skipped("updown"))
                    continue;
                auto at = std::find(entries_.begin(), entries_.end(), model_.rowText(gesture));
                if (at == entries_.end())
                    continue;
                bool down = random_.chance(50);
                std::size_t index = static_cast<std::size_t>(at - entries_.begin());
                if ((down && index + 1 >= entries_.size()) || (!down && index == 0) ||
                    !knownEntry(entries_[down ? index + 1 : index - 1]))
                    continue;
                model_.chooseAction(gesture, entries_[down ? index + 1 : index - 1]);
                int id = IDC_COMBO_PRESS + gesture;
                perform(std::string(down ? "Down" : "Up") + " in " + rowName(gesture),
                        [page, id, down, entry = model_.rowText(gesture)] {
                            HWND list = GetDlgItem(page, id);
                            postKey(tapField(page, id), down ? VK_DOWN : VK_UP,
                                    [list, &entry] { return walk::text(list) == entry; });
                        },
                        answers, problems);
            } else if (kind == 3) {  // the list opened, then Escape
                int gesture = usableRow(false);
                if (gesture < 0 || skipped("escape"))
                    continue;
                model_.escape(gesture);
                int id = IDC_COMBO_PRESS + gesture;
                perform("open " + rowName(gesture) + ", Escape",
                        [page, sheet, id, stored = model_.rowText(gesture)] {
                            // A late focus change of the window in front would close the list
                            // before its Escape: quillWend settles in front first.
                            device::takeKeyboard(sheet, kOutcomeMs);
                            HWND field = tapField(page, id);
                            HWND list = GetDlgItem(page, id);
                            walk::send(list, CB_SHOWDROPDOWN, TRUE, 0);
                            device::waitUntil([list] { return walk::send(list, CB_GETDROPPEDSTATE, 0, 0) != 0; },
                                              kOutcomeMs);
                            postKey(field, VK_ESCAPE, [list, &stored] {
                                return !walk::send(list, CB_GETDROPPEDSTATE, 0, 0) && walk::text(list) == stored;
                            });
                        },
                        answers, problems);
            } else if (kind == 4) {  // Tab or Shift+Tab from a tab stop: the next one in order
                if (skipped("tab"))
                    continue;
                tabStep(problems);
            } else if (kind == 5) {
                int gesture = usableRow(true);
                if (gesture < 0)
                    continue;
                model_.tapMarker(gesture, &answers);
                pickByPadNowAndThen(&answers);
                int id = IDC_IMAGE_SAVE_PRESS + gesture;
                if (!skipped("keys") && random_.chance(30)) {
                    // Tab from the row's list to its diskette, and Space on it.
                    perform("Tab to diskette " + rowName(gesture) + ", Space",
                            [page, sheet, id, gesture] {
                                tapField(page, IDC_COMBO_PRESS + gesture);
                                device::takeKeyboard(sheet, kOutcomeMs);
                                device::tabTo(sheet, GetDlgItem(page, id), 2);
                                walk::send(GetDlgItem(page, id), WM_KEYDOWN, VK_SPACE, 1);
                                walk::send(GetDlgItem(page, id), WM_KEYUP, VK_SPACE, 0xC0000001);
                            },
                            answers, problems);
                } else {
                    perform("diskette " + rowName(gesture), [page, id] { walk::tap(page, id); }, answers, problems);
                }
            } else if ((kind == 6 || kind == 7) && !skipped("keys") && random_.chance(30)) {
                // The pictures reached with Tab, an arrow to the next choice as they stand on the page.
                bool right = random_.chance(50);
                int button = nextOnScreen(model_.selectedButton(), right, model_.noNavigationChecked());
                bool asked = model_.anyPending();
                int from = pictureOf(model_.selectedButton());
                model_.select(button, yes, &answers);
                perform(std::string("Tab to the pictures, ") + (right ? "Right" : "Left") + " to " + kButtonNames[button] +
                            (asked ? yes ? " Yes" : " No" : ""),
                        [page, sheet, from, right] {
                            device::takeKeyboard(sheet, kOutcomeMs);
                            device::tabTo(sheet, GetDlgItem(page, from), 16);
                            WPARAM key = right ? VK_RIGHT : VK_LEFT;
                            walk::send(GetDlgItem(page, from), WM_KEYDOWN, key, 1);
                            walk::send(GetDlgItem(page, from), WM_KEYUP, key, 0xC0000001);
                        },
                        answers, problems);
            } else if (kind == 6 || kind == 7) {  // a hardware button, a pad direction
                static const POINT kPoints[] = {{35, 4}, {35, 26}, {10, 15}, {60, 15}, {35, 15}};
                int button = kind == 6 ? random_.below(5) : 5 + random_.below(5);
                bool asked = model_.anyPending() && !(button >= 5 && model_.noNavigationChecked());
                model_.select(button, yes, &answers);
                POINT point = kPoints[button >= 5 ? button - 5 : 0];
                perform(std::string("button ") + kButtonNames[button] + (asked ? yes ? " Yes" : " No" : ""),
                        [page, button, point] {
                            if (button < 5)
                                walk::tap(page, IDC_IMAGE_BUTTON1 + button);
                            else
                                walk::tapPad(page, point.x, point.y);
                        },
                        answers, problems);
            } else if (kind == 8) {  // the profiles whose programs come to the front
                static const wchar_t* const kApps[] = {L"", L"Key Log", L"Key Log", L"Solitaire"};
                std::wstring app = kApps[random_.below(4)];
                std::wstring entry = model_.entryFor(app);
                bool asked = model_.anyPending();
                model_.chooseApp(app, yes, &answers);
                auto found = std::make_shared<bool>(true);
                perform("app \"" + walk::printable(entry) + "\"" + (asked ? yes ? " Yes" : " No" : ""),
                        [page, entry, found] { *found = walk::choose(page, IDC_COMBO_APP, entry, true); }, answers,
                        problems);
                if (!*found)
                    problems->push_back("no App-list entry \"" + walk::printable(entry) + "\"");
            } else if (kind == 9) {
                if (model_.showingDefault())
                    continue;
                model_.toggleNoDefault();
                perform("tick \"Disable default settings\"", [page] { walk::click(page, IDC_CHECK_NO_DEFAULT); },
                        answers, problems);
            } else if (kind == 10) {
                model_.toggleNoNavigation();
                perform("tick \"Disable navigation button\"", [page] { walk::click(page, IDC_CHECK_NO_NAVIGATION); },
                        answers, problems);
            } else if (kind == 11) {  // Enter twice in a list showing one of its entries
                // The pad's centre sends Enter: it opens the list and closes it again on the
                // same entry, and never ends the sheet.
                int gesture = usableRow(false);
                if (gesture < 0 || skipped("enter") ||
                    std::find(entries_.begin(), entries_.end(), model_.rowText(gesture)) == entries_.end())
                    continue;
                int id = IDC_COMBO_PRESS + gesture;
                perform("Enter, Enter in " + rowName(gesture),
                        [page, id] {
                            HWND field = tapField(page, id);
                            HWND list = GetDlgItem(page, id);
                            postKey(field, VK_RETURN, [list] { return walk::send(list, CB_GETDROPPEDSTATE, 0, 0) != 0; });
                            postKey(field, VK_RETURN, [list] { return walk::send(list, CB_GETDROPPEDSTATE, 0, 0) == 0; });
                        },
                        answers, problems);
                if (!IsWindow(sheet) || !IsWindowVisible(sheet))
                    problems->push_back("Enter in a list ended the sheet");
            } else if (kind == 12) {
                perform("page Settings", [sheet] { walk::send(sheet, PSM_SETCURSEL, 1, 0); }, answers, problems);
                sheetPage_ = 1;
            } else {
                ok(problems);
            }
            return;
        }
    }

    void tabStep(std::vector<std::string>* problems)
    {
        HWND page = quill_.page;
        std::vector<int> stops;
        int selected = model_.selectedButton();
        for (int id : kTabStops) {
            int row = rowOf(id);
            bool shown = row >= 0 ? model_.rowVisible(row) && model_.rowEnabled(row)
                                  : id != IDC_CHECK_NO_DEFAULT || !model_.showingDefault();
            if (id == IDC_IMAGE_BUTTON1)
                id = selected >= 5 ? IDC_IMAGE_PAD : IDC_IMAGE_BUTTON1 + selected;
            if (shown)
                stops.push_back(id);
        }
        // The focus is put on a list by a tap, which changes nothing; a tap on a check box would
        // tick it (and in an application without a profile a capture would take the focus), a
        // tap on a picture do what the picture does.
        std::size_t from = 0;
        do
            from = static_cast<std::size_t>(random_.below(static_cast<int>(stops.size())));
        while (stops[from] != IDC_COMBO_APP && (stops[from] < IDC_COMBO_PRESS || stops[from] > IDC_COMBO_HOLD));
        bool back = random_.chance(40);
        int fromId = stops[from];
        int expected = back ? (from > 0 ? stops[from - 1] : 0) : (from + 1 < stops.size() ? stops[from + 1] : 0);
        auto landed = std::make_shared<int>(0);
        HWND sheet = quill_.sheet;
        perform(std::string(back ? "Shift+Tab" : "Tab") + " from " + std::to_string(fromId),
                [page, sheet, fromId, back, landed] {
                    HWND control = GetDlgItem(page, fromId);
                    if (fromId >= IDC_COMBO_PRESS && fromId <= IDC_COMBO_HOLD) {
                        tapField(page, fromId);
                    } else {
                        walk::send(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
                        walk::send(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
                        if (fromId == IDC_COMBO_APP)
                            walk::send(control, CB_SHOWDROPDOWN, FALSE, 0);
                    }
                    // The keys come from the keyboard, to quillWend in front.
                    device::takeKeyboard(sheet, kOutcomeMs);
                    HWND before = device::keyboardFocus(page);
                    if (back)
                        device::sendDeviceKey(VK_SHIFT, true);
                    device::sendDeviceKey(VK_TAB, true);
                    device::sendDeviceKey(VK_TAB, false);
                    if (back)
                        device::sendDeviceKey(VK_SHIFT, false);
                    device::waitUntil([&] { return device::keyboardFocus(page) != before; }, 3000);
                    HWND now = device::keyboardFocus(page);
                    while (now && GetParent(now) && GetParent(now) != page)
                        now = GetParent(now);
                    *landed = now && GetParent(now) == page ? GetDlgCtrlID(now) : -1;
                },
                {}, problems);
        if (expected && *landed != expected)
            problems->push_back("the focus went to " + std::to_string(*landed) + ", expected " + std::to_string(expected));
    }

    void settingsStep(std::vector<std::string>* problems)
    {
        HWND sheet = quill_.sheet;
        HWND settings = reinterpret_cast<HWND>(walk::send(sheet, PSM_INDEXTOHWND, 1, 0));
        std::vector<Answer> answers;
        int kind = random_.weighted({25, 15, 20, 25, 15, 15});
        if (kind == 0) {  // the hold delay
            static const int kPositions[] = {0, 100, 300, 600, 900};
            int position = kPositions[random_.below(5)];
            model_.setDelay(position);
            perform("hold delay " + std::to_string(position),
                    [settings, position] {
                        HWND slider = GetDlgItem(settings, IDC_SLIDER_DELAY);
                        walk::send(slider, TBM_SETPOS, TRUE, position);
                        walk::send(settings, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
                    },
                    answers, problems);
        } else if (kind == 1) {  // a button's code unmapped
            int button = random_.below(5);
            bool yes = random_.chance(70);
            model_.unmap(button, yes, &answers);
            perform("unmap button " + std::to_string(button + 1) + (yes ? " Yes" : " No"),
                    [settings, button] {
                        walk::tap(settings, IDC_IMAGE_BUTTON1 + button);
                        walk::tap(settings, IDC_IMAGE_UNMAP);
                    },
                    answers, problems);
            std::wstring shown = walk::text(GetDlgItem(settings, IDC_TEXT_CODE));
            std::wstring expected = codeText(model_.shownSettings().codes[button]);
            if (problems->empty() && shown != expected)
                problems->push_back("the code shows \"" + walk::printable(shown) + "\", expected \"" +
                                    walk::printable(expected) + "\"");
        } else if (kind == 2) {  // a code learned with a press of a device button
            int button = random_.below(5);
            int pressed = random_.chance(75) ? button : random_.below(5);
            CompanionModel now(model_.files, model_.savedSettings());
            unsigned code = now.sentCode(pressed);
            model_.learn(button, code);
            KeyboardDriver* driver = &driver_;
            auto shown = std::make_shared<std::wstring>();
            std::wstring expected = codeText(code);
            perform("learn button " + std::to_string(button + 1) + " from button " + std::to_string(pressed + 1) + " (" +
                        hex(code) + ")",
                    [settings, button, pressed, driver, expected, shown] {
                        walk::tap(settings, IDC_IMAGE_BUTTON1 + button);
                        walk::tap(settings, IDC_IMAGE_LEARNING_OFF);
                        driver->press(pressed);
                        device::waitUntil(
                            [&] { return walk::text(GetDlgItem(settings, IDC_TEXT_CODE)) == expected; }, kOutcomeMs);
                        *shown = walk::text(GetDlgItem(settings, IDC_TEXT_CODE));
                        std::size_t reloads = device::journalCount(L"quillWarp", "CONFIG_RELOAD");
                        walk::tap(settings, IDC_IMAGE_LEARNING_ON);
                        device::waitUntil(
                            [&] { return device::journalCount(L"quillWarp", "CONFIG_RELOAD") > reloads; }, kOutcomeMs);
                    },
                    answers, problems);
            if (*shown != expected)
                problems->push_back("the code shows \"" + walk::printable(*shown) + "\", expected \"" +
                                    walk::printable(expected) + "\"");
            noteCompanionReload();
        } else if (kind == 3) {
            perform("page Buttons", [sheet] { walk::send(sheet, PSM_SETCURSEL, 0, 0); }, answers, problems);
            sheetPage_ = 0;
        } else if (kind == 5) {
            if (!skipped("slider"))
                sliderByArrowsStep(problems);
        } else {
            ok(problems);
        }
    }

    // The profiles and settings the companion read last: at quillWend's start and when learning
    // ends; the diskettes' files in between it reads after OK.
    void noteCompanionReload()
    {
        companionFiles_ = model_.files;
        companionSettings_ = model_.savedSettings();
    }

    // The hold-delay slider moved by the pad's arrows through the keyboard driver, with
    // quillWend in front: the companion passes each on (nothing assigned, or navigation left
    // alone) and the slider moves a step, as with no companion. The focus gets there with Tab.
    void sliderByArrowsStep(std::vector<std::string>* problems)
    {
        const Front quillWend{false, "quillWENDCls", "C:\\Program Files\\quillWEND\\quillWend.exe", "quillWend"};
        CompanionModel companion(companionFiles_, companionSettings_);
        std::vector<int> arrows;
        std::vector<std::string> expectedLines;
        int position = model_.shownDelay();
        for (int i = 0, count = 1 + random_.below(3); i < count; ++i) {
            int arrow = 5 + random_.below(4);  // up, down, left, right
            Outcome outcome = companion.expect(quillWend, arrow, 0);
            if (outcome.lines.size() != 1 || outcome.lines[0].find("result=passed on:") == std::string::npos)
                return;  // the default profile gives the arrow an action
            arrows.push_back(arrow);
            expectedLines.push_back(outcome.lines[0]);
            // Right and Down move the slider up by a tenth of a second, Left and Up down: a step
            // the thumb shows.
            position = std::min(1700, std::max(0, position + (arrow == 6 || arrow == 8 ? 100 : -100)));
        }
        model_.setDelay(position);
        // Now and then the Today screen comes in front first, and quillWend back by its main
        // window: the slider keeps the focus.
        bool away = random_.chance(50);
        std::string said = away ? "Today screen, back by the main window, arrows" : "arrows";
        for (int arrow : arrows)
            said += std::string(" ") + kButtonNames[arrow];
        HWND sheet = quill_.sheet;
        HWND settings = reinterpret_cast<HWND>(walk::send(sheet, PSM_INDEXTOHWND, 1, 0));
        HWND slider = GetDlgItem(settings, IDC_SLIDER_DELAY);
        KeyboardDriver* driver = &driver_;
        std::size_t journalFrom = device::journal(L"quillWarp").size();
        auto focused = std::make_shared<bool>(false);
        perform(said + " on the hold-delay slider",
                [sheet, slider, driver, arrows, position, focused, away] {
                    device::takeKeyboard(sheet, kOutcomeMs);
                    *focused = device::tabTo(sheet, slider, 6);
                    if (!*focused)
                        return;
                    if (away)
                        comeBackByTheMainWindow(sheet);
                    for (int arrow : arrows)
                        driver->press(arrow);
                    device::waitUntil([&] { return walk::send(slider, TBM_GETPOS, 0, 0) == position; }, kOutcomeMs);
                },
                {}, problems);
        if (!*focused) {
            problems->push_back("Tab never brought the focus to the hold-delay slider");
            return;
        }
        device::waitUntil([&] { return gestureLines(journalFrom).size() >= expectedLines.size(); }, kOutcomeMs);
        std::vector<std::string> lines = gestureLines(journalFrom);
        if (lines != expectedLines)
            problems->push_back("the companion journalled\n      " + join(lines, "\n      ") + "\n    expected\n      " +
                                join(expectedLines, "\n      "));
        LRESULT shown = walk::send(slider, TBM_GETPOS, 0, 0);
        if (shown != position)
            problems->push_back("the slider shows " + std::to_string(shown) + ", expected " + std::to_string(position));
    }

    // The Today screen in front, then quillWend's main window brought forward, as a second
    // start or the task list does; settled before the next key.
    static void comeBackByTheMainWindow(HWND sheet)
    {
        HWND today = FindWindowW(L"DesktopExplorerWindow", L"Desktop");
        SetForegroundWindow(today);
        device::waitUntil([today] { return GetForegroundWindow() == today; }, kOutcomeMs);
        device::settleFront();
        HWND owner = GetWindow(sheet, GW_OWNER);
        SetForegroundWindow(owner);
        device::waitUntil(
            [owner, sheet] { return GetForegroundWindow() == owner || GetForegroundWindow() == sheet; }, kOutcomeMs);
        device::settleFront();
    }

    // OK: the sheet ends, the companion reloads, and the handheld is used.
    void ok(std::vector<std::string>* problems)
    {
        HWND sheet = quill_.sheet;
        model_.ok();
        // Taken before OK is pressed, as the companion may journal the closing before the sheet
        // has fully ended.
        std::size_t closed = device::journalCount(L"quillWarp", "CONFIG_CLOSED");
        perform("OK", [sheet] { walk::send(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0); }, {}, problems);
        if (!problems->empty())
            return;
        // quillWend must end by itself, with 0. Any other code stops the step before the files are
        // looked at.
        DWORD code = quill_.waitForExit(15000);
        if (code != 0) {
            problems->push_back("quillWend ended with " + std::to_string(code));
            return;
        }
        walk::endDemoApps();
        // The companion must have reloaded first, or the gestures would be answered from the files
        // as they were before this OK.
        if (!device::waitUntil([&] { return device::journalCount(L"quillWarp", "CONFIG_CLOSED") > closed; }, kOutcomeMs)) {
            problems->push_back("the companion did not reload after OK");
            return;
        }
        // The files come before the gestures: the companion's expected answers are worked out from
        // the model's files, so a file that differs would show up as a companion fault.
        checkFiles(problems);
        if (problems->empty())
            useDevice(problems);
        walk::endDemoApps();
        std::string problem;
        // The walk goes on with a new sheet only after a clean round. After a problem none is
        // started, since the test ends at the first finding.
        if (problems->empty() && !startQuill(&problem))
            problems->push_back(problem);
    }

    // Gestures with a program in front, each checked once the companion has answered it.
    void useDevice(std::vector<std::string>* problems)
    {
        // Notepad is described with an empty program and title, so no profile of a demo program
        // matches it and the default profile is what answers there. The key log can meet its own
        // profile as well as the fallback.
        Front front = random_.chance(60) ? Front{true, "KeyLogCls", "C:\\Program Files\\Demo Apps\\demoApp.exe", "KeyLog"}
                                         : Front{false, "Notepad", "", ""};
        // Taken before the key log starts, so keys logged by an earlier run in the same journal
        // are not counted.
        std::size_t demoLines = device::journal(L"demoApp").size();
        HANDLE process = front.keyLog ? device::start(kDemoApp, kKeyLogArguments) : device::start(kNotepad);
        HWND window = nullptr;
        if (!process || !device::waitUntil(
                            [&] {
                                window = FindWindowW(front.keyLog ? L"KeyLogCls" : L"Notepad", nullptr);
                                return window && GetForegroundWindow() == window;
                            },
                            15000)) {
            problems->push_back(std::string(front.keyLog ? "the key log" : "Notepad") + " did not come to the front");
            return;
        }
        device::settleFront();
        HWND edit = front.keyLog ? nullptr : FindWindowExW(window, nullptr, L"Edit", nullptr);
        CompanionModel companion(model_.files, model_.savedSettings());
        // The delay is held between 0 and 1700 and added to 300: a delay of 600 gives 900 ms. A
        // hold below lasts another 300 ms on top, 1200 ms here, so it does not end right at the
        // limit.
        int holdMs = 300 + std::min(std::max(model_.savedSettings().delay, 0), 1700);
        // These grow over the whole run and are compared with everything since its start. A stray
        // line or key that comes too late for its own gesture is so still caught at the next one.
        std::vector<std::string> expectedLines, expectedKeys;
        std::string expectedText;
        std::size_t journalFrom = device::journal(L"quillWarp").size();
        int count = 3 + random_.below(4);
        // Set back by the full gap, so the first gesture need not wait. The unsigned difference
        // taken below stays right even when the tick count wraps.
        DWORD lastUp = GetTickCount() - kSeparateMs;
        for (int i = 0; i < count && problems->empty(); ++i) {
            int button = random_.chance(60) ? random_.below(5) : 5 + random_.below(5);
            int kind = random_.below(3);
            Outcome outcome = companion.expect(front, button, kind);
            // Two presses 60 ms apart whose first starts a program: whether the second meets the
            // program in front or not depends on how soon that program shows, so it is pressed once.
            if (kind == 1 && outcome.lines.size() > 1 && outcome.lines[0].find("result=started program") != std::string::npos) {
                // More than one line means the double press fell back to two single presses. The
                // outcome is worked out again, as the old one holds the second press's line and
                // keys.
                kind = 0;
                outcome = companion.expect(front, button, kind);
            }
            static const char* const kKinds[] = {"press", "double-press", "hold"};
            steps_.push_back(std::string("  device: ") + kKinds[kind] + " " + kButtonNames[button] + " with " +
                             (front.keyLog ? "the key log" : "Notepad") + " in front");
            ++gestures_;
            // The demo journal's length before the gesture, so that the search for a started
            // program below cannot find a window shown by an earlier one.
            std::size_t started = device::journal(L"demoApp").size();
            // Without this pause the press could join the last one as a double-click, and the
            // companion would rightly answer something else than expected.
            DWORD since = GetTickCount() - lastUp;
            if (since < kSeparateMs)
                device::pumpFor(kSeparateMs - since);
            driver_.key(button, true);
            if (kind == 2)
                device::pumpFor(static_cast<DWORD>(holdMs) + 300);
            driver_.key(button, false);
            if (kind == 1) {
                device::pumpFor(kDoubleGapMs);
                driver_.press(button);
            }
            lastUp = GetTickCount();
            expectedLines.insert(expectedLines.end(), outcome.lines.begin(), outcome.lines.end());
            for (const KeyDown& key : outcome.keys) {
                expectedKeys.push_back(hex(key.code));
                expectedText += key.typed;
            }
            // Waits until enough has arrived, not until it is right: extra lines or keys end the
            // wait too, and the exact comparisons below report them. Notepad has no journal of
            // keys, so its text is compared.
            device::waitUntil(
                [&] {
                    if (gestureLines(journalFrom).size() < expectedLines.size())
                        return false;
                    if (front.keyLog)
                        return keyLogKeys(demoLines).size() >= expectedKeys.size();
                    return sortedText(narrowText(walk::text(edit))) == sortedText(expectedText);
                },
                kOutcomeMs);
            // Read again after the wait, so that a line that came in the meantime is part of the
            // comparison.
            std::vector<std::string> lines = gestureLines(journalFrom);
            if (lines != expectedLines)
                problems->push_back("the companion journalled\n      " + join(lines, "\n      ") + "\n    expected\n      " +
                                    join(expectedLines, "\n      "));
            if (front.keyLog) {
                std::vector<std::string> keys = keyLogKeys(demoLines);
                if (keys != expectedKeys)
                    problems->push_back("the key log got " + join(keys, " ") + ", expected " + join(expectedKeys, " "));
            } else {
                std::string text = narrowText(walk::text(edit));
                if (sortedText(text) != sortedText(expectedText))
                    problems->push_back("Notepad holds \"" + walk::printable(walk::text(edit)) + "\", expected its letters to be \"" +
                                        walk::printable(std::wstring(expectedText.begin(), expectedText.end())) + "\"");
            }
            // What a gesture started comes up, and is closed again so the program stays in front.
            for (const std::string& windowClass : outcome.started) {
                // The blank after the class keeps a longer class name that begins alike from
                // matching. The keys and lines are already checked; this makes sure the program's
                // window really came up.
                bool up = device::waitUntil(
                    [&] {
                        std::vector<std::string> all = device::journal(L"demoApp");
                        for (std::size_t j = started; j < all.size(); ++j)
                            if (all[j].compare(0, 6, "shown ") == 0 && all[j].find("class=" + windowClass + " ") != std::string::npos)
                                return true;
                        return false;
                    },
                    kOutcomeMs);
                if (!up)
                    problems->push_back("the companion's start of " + windowClass + " never showed");
            }
            if (!outcome.started.empty()) {
                // The key log is a demo application too, so its process id is handed over to spare
                // it; the following gestures still need it in front. With Notepad there is none to
                // spare, and 0 is given.
                walk::endDemoApps(front.keyLog ? GetProcessId(process) : 0);
                SetForegroundWindow(window);
                device::waitUntil([&] { return GetForegroundWindow() == window; }, kOutcomeMs);
                device::settleFront();
            }
            if (!problems->empty()) {
                // What the companion and the keyboard driver said last, to tell whose fault it is.
                for (const wchar_t* name : {L"quillWarp", L"quillKeyboard", L"demoApp"}) {
                    std::vector<std::string> all = device::journal(name);
                    // Takes at most eight lines, and fewer from a short journal, since a start
                    // before the first line would be out of range.
                    std::vector<std::string> last(all.end() - std::min<std::ptrdiff_t>(8, all.size()), all.end());
                    problems->push_back(walk::printable(name) + " journal ends\n      " + join(last, "\n      "));
                }
            }
        }
        // A macro's last key-up comes a moment after its key-down has arrived.
        static const unsigned kWatched[] = {VK_LWIN, VK_CONTROL, VK_SHIFT, VK_MENU, 0x57, 0x44, 0x4B, 0x43, 0x48,
                                            VK_END,  VK_UP,      VK_DOWN,  VK_RETURN, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5};
        // The top bit of GetAsyncKeyState tells that a key is down now. The state is that of the
        // whole system, so a key left down by the companion or the driver shows up here too.
        auto down = [] {
            std::vector<std::string> keys;
            for (unsigned key : kWatched)
                if (GetAsyncKeyState(static_cast<int>(key)) & 0x8000)
                    keys.push_back(hex(key));
            return keys;
        };
        // Polled and then read once more: a key-up still on its way gets its time, and a key that
        // stays down is named in the problem.
        device::waitUntil([&] { return down().empty(); }, kOutcomeMs);
        if (!down().empty())
            problems->push_back("keys left down: " + join(down(), " "));
        device::endProcess(GetProcessId(process));
    }

    // Characters beyond ASCII become a question mark, so one that nobody expected shows up as a
    // difference and is not cut down to some other letter.
    static std::string narrowText(const std::wstring& text)
    {
        std::string out;
        for (wchar_t c : text)
            out += c < 0x80 ? static_cast<char>(c) : '?';
        return out;
    }

    // The files are compared after each step, also on the Settings page and before any OK, so a
    // file written too early is found. The rows are compared on the Buttons page alone, and only
    // if the files were right.
    void check(std::vector<std::string>* problems)
    {
        checkFiles(problems);
        if (sheetPage_ == 0 && quill_.page && problems->empty()) {
            for (int gesture = 0; gesture < 3; ++gesture) {
                // A hidden row may hold any text, so just the visible ones are compared.
                if (!model_.rowVisible(gesture))
                    continue;
                std::wstring listed = walk::text(GetDlgItem(quill_.page, IDC_COMBO_PRESS + gesture));
                if (listed != model_.rowText(gesture))
                    problems->push_back("the " + rowName(gesture) + " row shows \"" + walk::printable(listed) +
                                        "\", expected \"" + walk::printable(model_.rowText(gesture)) + "\"" +
                                        (model_.pending(gesture) ? " (pending)" : " (stored)"));
            }
            std::wstring app = walk::text(GetDlgItem(quill_.page, IDC_COMBO_APP));
            if (app != model_.appEntry())
                problems->push_back("the App list shows \"" + walk::printable(app) + "\", expected \"" +
                                    walk::printable(model_.appEntry()) + "\"");
        }
    }

    void checkFiles(std::vector<std::string>* problems)
    {
        // Names are matched without regard to case, as the file system does, so Default.cfg and
        // default.cfg count as one profile.
        std::map<std::wstring, std::string, walk::LessIgnoringCase> actual;
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((std::wstring(kProfileFolder) + L"\\*.cfg").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                std::wstring name = found.cFileName;
                // The last four characters are the ending: default.cfg becomes default, the form
                // in which the model names its files.
                actual[name.substr(0, name.size() - 4)] = device::readFile(std::wstring(kProfileFolder) + L"\\" + name);
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        // Two passes are needed: this one finds files that are missing or hold other bytes, and
        // the next finds files that should not be there.
        for (const auto& expected : model_.files) {
            auto file = actual.find(expected.first);
            if (file == actual.end() || file->second != expected.second)
                problems->push_back(walk::printable(expected.first) + ".cfg holds " +
                                    (file == actual.end() ? std::string("nothing") : profile_bytes::shown(file->second)) +
                                    "\n    it must hold " + profile_bytes::shown(expected.second));
        }
        for (const auto& file : actual)
            if (!model_.files.count(file.first))
                problems->push_back(walk::printable(file.first) + ".cfg must not exist");
        model_.takeLaunches();
    }

    unsigned long long seed_;
    Random random_;
    walk::Model model_;
    walk::RemoteQuill quill_;
    KeyboardDriver driver_;
    std::map<std::wstring, std::string, walk::LessIgnoringCase> companionFiles_;
    walk::DeviceSettings companionSettings_;
    std::vector<std::wstring> entries_;  // a gesture list's entries, in order
    std::vector<std::string> steps_;
    // Chooses the column of an action's names, with 0 the English one that the companion's
    // expected lines use too. It is given to the model at each start of the sheet.
    int lang_ = 0;
    int sheetPage_ = 0;
    std::size_t gestures_ = 0;
};

// Runs the walk up to its first finding and reports the seed, the steps and a command to replay
// them. Steps after a fault would mean little, since the sheet and the model no longer agree.
TEST_F(DeviceWalkTest, WhatTheSheetStoresTheHandheldDoes)
{
    unsigned long long seed = static_cast<unsigned long long>(environmentNumber(L"QUILL_WALK_SEED", kDefaultSeed));
    long long steps = environmentNumber(L"QUILL_WALK_STEPS", kDefaultSteps);
    DWORD startTick = GetTickCount();
    Walk walk(seed);
    // A failed start ends the test here; the driver, if it came up, is then ended as the walk goes
    // out of scope.
    std::string problem;
    ASSERT_TRUE(walk.start(&problem)) << problem;
    std::string finding;
    for (long long i = 0; i < steps && finding.empty(); ++i) {
        std::vector<std::string> problems = walk.step();
        if (problems.empty())
            continue;
        finding = "step " + std::to_string(walk.stepCount()) + ", " + walk.lastStep() + ":";
        for (const std::string& one : problems)
            finding += "\n    " + one;
    }
    // Done before anything is reported, so that no program of the walk is left running after a
    // finding either.
    walk.end();
    // Printed for a good walk as well, so the log shows which seed was walked and how many
    // gestures were really tried; a short walk may hold few or none.
    std::printf("device walk: seed %llu, %zu steps (%zu gestures) in %.1f s%s\n", seed, walk.stepCount(),
                walk.gestures(), (GetTickCount() - startTick) / 1000.0, finding.empty() ? "" : ", failed");
    if (!finding.empty())
        ADD_FAILURE() << finding << "\n"
                      << walk.report() << "replay: QUILL_WALK_SEED=" << seed << " QUILL_WALK_STEPS=" << steps
                      << " ctest --test-dir build -R device_walk_tests";
}

}  // namespace
