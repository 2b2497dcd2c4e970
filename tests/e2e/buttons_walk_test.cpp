// A seeded random walk over the Buttons page of quillWend.exe, tapped from another program as
// a user taps it: applications chosen (odd names among them), actions of every kind chosen
// and stored, buttons and pad directions, both check boxes, deletes, other pages, OK and
// Cancel and a new start. After every step the profile folder must hold byte for byte what
// the user stored, and the page must show it: each clean row its stored slot, each pending
// row its choice with a red diskette.
// QUILL_WALK_SEED and QUILL_WALK_STEPS choose another walk or a longer one; a failure prints
// the seed and every step, so that the walk can be replayed. QUILL_WALK_KEEP_GOING=1 goes on
// after a failure from what the folder then holds, to list every kind of fault a walk meets;
// QUILL_WALK_LEAVE_OUT="!Launcher,Gone App" offers those programs nowhere (the fixture's own
// are not even made), to see past a fault already known.
#include <windows.h>

#include <objbase.h>
#include <prsht.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/shortcuts/shell_link.h"
#include "profiles/action_catalogue.h"
#include "res/resource.h"
#include "tests/e2e/walk_model.h"
#include "tests/e2e/walk_random.h"
#include "tests/e2e/walk_remote.h"
#include "tests/profiles/profile_bytes.h"
#include "tests/support/device.h"

namespace {

using walk::environmentNumber;
using walk::Random;

using walk::Answer;
using walk::Model;
using walk::RemoteQuill;

const wchar_t kProfileFolder[] = L"C:\\My Documents\\quillWend";
// The fixture's shortcuts start this program, and devicePrograms() puts the same path into the
// identity records, so the two must agree.
const wchar_t kDemoApp[] = L"C:\\Program Files\\Demo Apps\\demoApp.exe";
const wchar_t kTodayScreen[] = L"C:\\windows\\todayScreen.exe";
const wchar_t kListDocument[] = L"C:\\My Documents\\list.pwi";
const wchar_t kGreekDocument[] = L"C:\\My Documents\\\u03a3\u03c7\u03ad\u03b4\u03b9\u03bf.pwi";
const wchar_t kGreekName[] = L"\u03a3\u03b7\u03bc\u03b5\u03b9\u03ce\u03c3\u03b5\u03b9\u03c2";  // Notes, in Greek
const wchar_t kGreekMacro[] = L"\u03a0\u03c1\u03c9\u03af";                                    // Morning
const int kDefaultSteps = 400;
const unsigned kDefaultSeed = 22;


// Programs the walk offers nowhere (QUILL_WALK_LEAVE_OUT, separated by commas).
bool leftOut(const std::wstring& name)
{
    // Read once, at the first call, so the choice holds for the whole run. The list must fit the
    // 1000-character buffer with its terminator.
    static const std::wstring names = [] {
        wchar_t value[1000] = L"";
        GetEnvironmentVariableW(L"QUILL_WALK_LEAVE_OUT", value, 1000);
        return L"," + std::wstring(value) + L",";
    }();
    return !name.empty() && names.find(L"," + name + L",") != std::wstring::npos;
}

// What the walk offers, with weights: the Start-menu programs and their odd names. "Slow Start"
// is left to the capture tests: on a busy machine it may come up just after a capture gives up.
struct AppChoice {
    std::wstring name;  // empty: the default profile
    int weight;
};

// 115 characters in all. SetUp creates a macro file of this name and pickMacro() offers it, so
// both take it from here.
const std::wstring kLongMacro = L"Long " + std::wstring(110, L'm');
// 259 characters, kept as narrow text because SetUp writes it into a file as bytes. pickShortcut()
// widens it one character at a time, which works because it is plain ASCII.
const std::string kLongShortcut = "Long " + std::string(254, 's');

// The programs a capture meets: most come to the front at once, a few never do.
std::vector<walk::Program> devicePrograms()
{
    auto demo = [](const wchar_t* name, const wchar_t* windowClass, const wchar_t* title) {
        // The class name is narrowed character by character, which holds only while it is ASCII.
        // That is why the Greek program has the class GreekNotesCls and carries its Greek name
        // only in the title.
        std::wstring started = windowClass;
        return walk::Program{name, true, walk::identityRecord(windowClass, kDemoApp, title),
                             std::string(started.begin(), started.end())};
    };
    return {
        demo(L"Notes", L"NotesCls", L"Notes"),
        demo(L"File Explorer", L"FileExplorerCls", L"File Explorer"),
        demo(L"Solitaire", L"SolitaireCls", L"Solitaire"),
        demo(L"!Launcher", L"LauncherCls", L"!Launcher"),
        demo(kGreekName, L"GreekNotesCls", kGreekName),
        {L"Today Screen", true, walk::identityRecord(L"DesktopExplorerWindow", kTodayScreen, L"Desktop"), ""},
        // A program that ends without a window; a shortcut whose program is gone; a text file.
        {L"Quick Quitter", false, "", ""},
        {L"Gone App", false, "", ""},
        {L"Read Me", false, "", ""},
    };
}

// The weights are relative and add up to 82, so the default profile comes up most often, with 24.
// The position in this list matters, because appChoice() uses the drawn index directly.
const std::vector<AppChoice> kAppChoices = {
    {L"", 24},          {L"Notes", 12},     {L"File Explorer", 8}, {L"Solitaire", 8}, {L"!Launcher", 10},
    {kGreekName, 8},    {L"Today Screen", 5}, {L"Read Me", 3},      {L"Gone App", 3},  {L"Quick Quitter", 1},
};

// Programs that may be chosen as the action of a row, as opposed to the applications whose profile
// is shown. Calculator appears only here, the Today Screen only in the list above.
const std::vector<std::wstring> kProgramEntries = {
    L"Notes", L"Solitaire", L"Calculator", L"File Explorer", L"!Launcher", kGreekName, L"Read Me", L"Gone App",
    L"Quick Quitter",
};

std::wstring startMenuPrograms()
{
    wchar_t startMenu[MAX_PATH] = L"";
    // The last argument, TRUE, has the folder created if it isn't there yet.
    SHGetSpecialFolderPathW(nullptr, startMenu, CSIDL_STARTMENU, TRUE);
    return std::wstring(startMenu) + L"\\Programs";
}

// Every profile file of the folder, by profile name.
std::map<std::wstring, std::string, walk::LessIgnoringCase> profileFiles()
{
    std::map<std::wstring, std::string, walk::LessIgnoringCase> files;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((std::wstring(kProfileFolder) + L"\\*.cfg").c_str(), &found);
    // No matching file and no folder at all both give an empty map, which is the expected state
    // before anything is stored.
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do {
        std::wstring name = found.cFileName;
        // A file called just ".cfg" would give an empty profile name, so at least one character
        // must come before the extension.
        if (name.size() > 4 && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files[name.substr(0, name.size() - 4)] = device::readFile(std::wstring(kProfileFolder) + L"\\" + name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

class ButtonsWalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device::reset();
        // Shell links are COM objects, so COM must be ready before makeShellLink() is called
        // below. TearDown makes the matching CoUninitialize call.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        std::wstring programs = startMenuPrograms();
        // Odd names: one that sorts before "*<Default>", one the code page cannot hold, a
        // shortcut whose program is gone, and an entry that is no program at all.
        struct Shortcut {
            const wchar_t* name;
            const wchar_t* target;
            std::wstring arguments;
        };
        // The /class and /title arguments must agree with devicePrograms(): the class is what the
        // journal check looks for, and both go into the identity record that the model expects in
        // a captured profile.
        const Shortcut shortcuts[] = {
            {L"!Launcher", kDemoApp, L"/class LauncherCls /title !Launcher"},
            {kGreekName, kDemoApp, std::wstring(L"/class GreekNotesCls /title ") + kGreekName},
            {L"Gone App", L"C:\\Program Files\\Gone\\goneApp.exe", L""},
            // Ends at once without a window, so every capture of it gives up: the device's
            // "Late Riser" would come up after a capture gave up, in front of a later one.
            {L"Quick Quitter", L"C:\\windows\\system32\\rundll32.exe", L""},
        };
        for (const Shortcut& shortcut : shortcuts) {
            if (leftOut(shortcut.name))
                continue;
            // The path is noted before the link is made. If the assertion then ends SetUp,
            // TearDown still runs and removes whatever was created.
            fixtureFiles_.push_back(programs + L"\\" + shortcut.name + L".lnk");
            ASSERT_TRUE(makeShellLink(fixtureFiles_.back().c_str(), shortcut.target, shortcut.arguments.c_str(), nullptr)) << walk::printable(shortcut.name);
        }
        if (!leftOut(L"Read Me")) {
            fixtureFiles_.push_back(programs + L"\\Read Me.txt");
            device::writeFile(fixtureFiles_.back(), "Read me first.\r\n");
        }

        // The result is not checked, since a folder that already exists serves just as well.
        CreateDirectoryW(kProfileFolder, nullptr);
        // pickMacro() offers these same names, so a macro added or renamed in one place must be
        // changed in the other.
        for (const std::wstring& macro : {std::wstring(L"Walk"), std::wstring(L"Morning Mail"),
                                          std::wstring(kGreekMacro), kLongMacro})
            device::writeFile(std::wstring(kProfileFolder) + L"\\" + macro + L".mac", "macro");
        // Each literal is split after \xA7 because a hex escape takes in every hex digit that
        // follows. Joined up, the C of "Ctrl" would be read as part of the number. The names
        // before the separator must match those in pickShortcut().
        device::writeFile(std::wstring(kProfileFolder) + L"\\qwShortcuts.txt",
                          "Copy\xA7" "Ctrl+C\r\nPaste all\xA7" "Ctrl+V\r\n" + kLongShortcut + "\xA7" "Ctrl+L\r\n");
        for (const wchar_t* document : {kListDocument, kGreekDocument}) {
            // Documents lie outside the profile folder, so they are noted for removal one by one.
            fixtureFiles_.push_back(document);
            device::writeFile(document, "document");
        }

        ASSERT_NE(nullptr, device::start(kTodayScreen));
        // The walk may choose the Today Screen as an application, so its window must be up before
        // the first step. The newest journal line has to begin with "shown "; an empty journal
        // counts as not yet, and the wait ends after ten seconds.
        ASSERT_TRUE(device::waitUntil(
            [] {
                std::vector<std::string> lines = device::journal(L"todayScreen");
                return !lines.empty() && lines.back().compare(0, 6, "shown ") == 0;
            },
            10000))
            << "the Today screen up";
    }

    void TearDown() override
    {
        device::reset();
        // Failures to delete are ignored, so a path that was noted but never created does no harm.
        for (const std::wstring& file : fixtureFiles_)
            DeleteFileW(file.c_str());
        CoUninitialize();
    }

    std::vector<std::wstring> fixtureFiles_;
};

// One walk: the model, quillWend, the steps so far.
class Walk {
public:
    // The three callbacks hold this, so a Walk must stay where it was built and not be copied or
    // moved. They draw from random_ whenever the model asks for a pick, which keeps those answers
    // part of the seeded sequence.
    Walk(unsigned long long seed)
        : seed_(seed), random_(seed),
          model_(devicePrograms(), walk::Picks{[this] { return pickMacro(); }, [this] { return pickShortcut(); },
                                               [this] { return pickDocument(); }})
    {
        // Collected from the catalogue rather than listed here, so an action added without an
        // argument joins the walk by itself. It also shifts what a given seed plays.
        for (int i = 0; i < kActionCount; ++i)
            if (!actionTakesArgument(i))
                plainActions_.push_back(actionRow(i).code);
    }

    // Starts quillWend; false with the problem when it does not come up.
    bool start(std::string* problem)
    {
        // Nothing in the walk's state changes unless quillWend came up.
        if (!quill_.start(problem))
            return false;
        // The new process shows lang_, the language last accepted with OK. A choice made on the
        // Settings page and then cancelled is forgotten here.
        model_.start(lang_);
        chosenLang_ = lang_;
        sheetPage_ = 0;
        // The red diskette's picture is learnt afresh for each process, since a value taken from
        // the previous one need not hold for the next.
        pendingPicture_ = 0;
        // Nothing is pending right after a start, so these are the pictures of rows that aren't
        // red. The control numbers must run in the order press, double-click, hold.
        for (int gesture = 0; gesture < 3; ++gesture)
            startPictures_[gesture] = walk::picture(quill_.page, IDC_IMAGE_SAVE_PRESS + gesture);
        return true;
    }

    // One step; the problems it met, empty when quillWend did as the model says.
    std::vector<std::string> step()
    {
        // A step is prepared in full before anything is tapped. The model makes the move first and
        // fills in the answers to the questions quillWend should ask; the tap itself is only
        // stored in taps. Then perform() carries out both, and the result is compared with the
        // model.
        std::vector<Answer> answers;
        std::function<void()> taps;
        std::string description;
        bool ends = false, ok = false;
        // Local copies, so that the stored taps capture the window handles themselves.
        HWND page = quill_.page, sheet = quill_.sheet;
        // A list entry the taps did not find, which the page must have offered.
        auto missing = std::make_shared<std::wstring>();
        // A separate flag is needed because the empty string is itself an entry that can be
        // chosen, so an empty name can't stand for "nothing missing".
        auto isMissing = std::make_shared<bool>(false);

        if (sheetPage_ != 0) {
            // On the Settings or the third page: back to Buttons, across to the other page, OK,
            // Cancel, and a language choice on page 1 only. There the weights add up to 135, so OK
            // has 20 in 135; on page 2 the last weight is 0 and OK has 20 in 100.
            int kind = random_.weighted({50, 15, 20, 15, sheetPage_ == 1 ? 35 : 0});
            if (kind == 4) {  // the Settings page's language, taken on OK
                // Only noted here. lang_ keeps the old value until OK, because the lists go on
                // showing names in the old language.
                chosenLang_ = random_.below(3);
                description = "language " + std::to_string(chosenLang_);
                int lang = chosenLang_;
                taps = [sheet, lang] {
                    HWND settings = reinterpret_cast<HWND>(walk::send(sheet, PSM_INDEXTOHWND, 1, 0));
                    HWND list = GetDlgItem(settings, IDC_COMBO_LANGUAGE);
                    walk::send(list, CB_SETCURSEL, static_cast<WPARAM>(lang), 0);
                    // CB_SETCURSEL sent from a program doesn't notify the parent window, so the
                    // CBN_SELCHANGE that a user's choice would cause is sent by hand.
                    walk::send(settings, WM_COMMAND, MAKEWPARAM(IDC_COMBO_LANGUAGE, CBN_SELCHANGE),
                               reinterpret_cast<LPARAM>(list));
                };
            } else if (kind <= 1) {
                // Kind 0 returns to the Buttons page, and kind 1 goes from page 1 to 2 or from 2
                // to 1.
                int next = kind == 0 ? 0 : (sheetPage_ == 1 ? 2 : 1);
                description = "page " + std::to_string(next);
                taps = [sheet, next] { walk::send(sheet, PSM_SETCURSEL, static_cast<WPARAM>(next), 0); };
                sheetPage_ = next;
            } else {
                ends = true;
                ok = kind == 2;
            }
        } else {
            // Repeats until a drawn move is possible in the present state. A row move with no
            // reachable row, or the application-only box on the default profile, draws again.
            // Button taps and page changes are possible at any time, so the loop comes to an end.
            for (;;) {
                // The position of each weight is the kind tested below. They add up to 91, and the
                // last two, 3 and 2, are OK and Cancel.
                int kind = random_.weighted({24, 20, 15, 7, 5, 4, 4, 4, 3, 3, 2});
                // Drawn on every pass, even when no question will be asked. Adding, removing or
                // moving any draw changes the walk that an existing seed plays.
                bool yes = random_.chance(50);
                if (kind == 0) {  // a choice in a gesture list
                    int gesture = usableRow(false);
                    if (gesture < 0)
                        continue;
                    std::wstring entry = actionEntry();
                    description = "choose " + rowName(gesture) + " \"" + walk::printable(entry) + "\"";
                    // The model is told before the page is touched, so a later difference means
                    // the page didn't follow the choice.
                    model_.chooseAction(gesture, entry);
                    taps = [page, gesture, entry, missing, isMissing] {
                        if (!walk::choose(page, IDC_COMBO_PRESS + gesture, entry, false))
                            *missing = entry, *isMissing = true;
                    };
                } else if (kind == 1) {  // a diskette
                    // A row with nothing pending may come back too, so taps on a clean diskette
                    // are covered as well.
                    int gesture = usableRow(true);
                    if (gesture < 0)
                        continue;
                    description = "diskette " + rowName(gesture);
                    model_.tapMarker(gesture, &answers);
                    taps = [page, gesture] { walk::tap(page, IDC_IMAGE_SAVE_PRESS + gesture); };
                } else if (kind == 2) {  // an App-list choice
                    std::wstring app = appChoice();
                    // The list shows entries rather than profile names, so the model translates
                    // the application into the text to look for.
                    std::wstring entry = model_.entryFor(app);
                    // Built before the model moves on, because a Yes or No belongs here only if
                    // something was pending when the choice was made. Once chooseApp() has run,
                    // that state may be gone.
                    description = "app \"" + walk::printable(entry) + "\"" + (model_.anyPending() ? yes ? " Yes" : " No" : "");
                    model_.chooseApp(app, yes, &answers);
                    taps = [page, entry, missing, isMissing] {
                        if (!walk::choose(page, IDC_COMBO_APP, entry, true))
                            *missing = entry, *isMissing = true;
                    };
                } else if (kind == 3) {  // a hardware button
                    // Counted from 0 for the model and the control numbers, from 1 in the report.
                    int button = random_.below(5);
                    description = "button " + std::to_string(button + 1) +
                                  (model_.anyPending() ? yes ? " Yes" : " No" : "");
                    model_.select(button, yes, &answers);
                    taps = [page, button] { walk::tap(page, IDC_IMAGE_BUTTON1 + button); };
                } else if (kind == 4) {  // a pad direction
                    static const char* const kNames[] = {"up", "down", "left", "right", "centre"};
                    // Matched with kNames by position: direction 2 is "left" and is tapped at (10,
                    // 15).
                    static const POINT kPoints[] = {{35, 4}, {35, 26}, {10, 15}, {60, 15}, {35, 15}};
                    int direction = random_.below(5);
                    // While "Disable navigation button" is ticked, no Yes or No is noted for a pad
                    // tap, even with a choice pending.
                    description = std::string("pad ") + kNames[direction] +
                                  (model_.anyPending() && !model_.noNavigationChecked() ? yes ? " Yes" : " No" : "");
                    // The pad directions follow the five hardware buttons, so up is 5 and centre
                    // is 9.
                    model_.select(5 + direction, yes, &answers);
                    POINT point = kPoints[direction];
                    taps = [page, point] { walk::tapPad(page, point.x, point.y); };
                } else if (kind == 5) {  // "Disable default settings", shown for applications only
                    // checkPage() requires this box to be hidden for the default profile, so there
                    // would be nothing to click.
                    if (model_.showingDefault())
                        continue;
                    description = "tick \"Disable default settings\"";
                    model_.toggleNoDefault();
                    taps = [page] { walk::click(page, IDC_CHECK_NO_DEFAULT); };
                } else if (kind == 6) {
                    description = "tick \"Disable navigation button\"";
                    model_.toggleNoNavigation();
                    taps = [page] { walk::click(page, IDC_CHECK_NO_NAVIGATION); };
                } else if (kind == 7) {
                    // Unlike the moves above, this one notes its Yes or No whether or not a choice
                    // is pending.
                    description = std::string("delete") + (yes ? " Yes" : " No");
                    model_.deleteProfile(yes, &answers);
                    taps = [page] { walk::tap(page, IDC_IMAGE_DELETE); };
                } else if (kind == 8) {
                    int next = 1 + random_.below(2);
                    description = "page " + std::to_string(next);
                    taps = [sheet, next] { walk::send(sheet, PSM_SETCURSEL, static_cast<WPARAM>(next), 0); };
                    // Set before the taps run, so that check() knows the Buttons page is no longer
                    // in front and leaves its controls alone.
                    sheetPage_ = next;
                } else {
                    ends = true;
                    ok = kind == 9;
                }
                break;
            }
        }
        // Both branches meet here, so leaving works the same way from whichever page is shown.
        if (ends) {
            description = ok ? "OK" : "Cancel";
            if (ok) {
                model_.ok();
                // OK is the only place where the chosen language becomes the shown one; start()
                // passes it to the model for the next run.
                lang_ = chosenLang_;
            }
            else {
                model_.cancel();
            }
            taps = [sheet, ok] { walk::send(sheet, PSM_PRESSBUTTON, ok ? PSBTN_OK : PSBTN_CANCEL, 0); };
        }

        // Taps and answers go together because a question that comes up during a tap has to be
        // answered before the tap can finish.
        std::vector<std::string> problems = quill_.perform(taps, answers);
        for (const Answer& answer : answers)
            description += "; " + walk::describe(answer);
        // Recorded before the problems are judged, so that lastStep() names the step that failed.
        steps_.push_back(description);
        if (*isMissing)
            problems.push_back("no list entry \"" + walk::printable(*missing) + "\" to choose");
        // A clean OK or Cancel must end the process with code 0 within 15 seconds, after which
        // quillWend is started again. The check below then sees what the new process read from the
        // files, so a value stored wrongly shows up on the page too.
        if (ends && problems.empty()) {
            DWORD code = quill_.waitForExit(15000);
            if (code != 0)
                problems.push_back("quillWend ended with " + std::to_string(code));
            walk::endDemoApps();
            std::string problem;
            if (code == 0 && !start(&problem))
                problems.push_back(problem);
        }
        // Programs started by a capture are closed after every step, so that none is left in front
        // when the next capture looks for a window.
        walk::endDemoApps();
        // After a failed tap the page and the model are out of step, and a comparison would only
        // pile further messages on the one that matters.
        if (problems.empty())
            check(&problems);
        return problems;
    }

    // After a failure: quillWend started again, from what the folder holds now.
    bool resync(std::string* problem)
    {
        quill_.kill();
        walk::endDemoApps();
        // The files as they stand become the new truth, so a fault already reported isn't found
        // again on each later step.
        model_.files = profileFiles();
        // Launches that are still expected, and journal lines not yet read, belong to the failed
        // step. Both are dropped, so the next comparison starts level.
        model_.takeLaunches();
        journalSeen_ = device::journal(L"demoApp").size();
        steps_.push_back("(quillWend ended and started again from the files as they are)");
        return start(problem);
    }

    std::string report() const
    {
        std::string text = "seed " + std::to_string(seed_) + ", " + std::to_string(steps_.size()) + " steps:\n";
        for (std::size_t i = 0; i < steps_.size(); ++i)
            text += "  " + std::to_string(i + 1) + ". " + steps_[i] + "\n";
        return text;
    }

    // The page as it comes up, before the first step.
    std::vector<std::string> checkStart()
    {
        // Needs no move of the walk, so it shows faults that are there from the start, before any
        // tap could have caused them.
        std::vector<std::string> problems;
        check(&problems);
        return problems;
    }

    std::size_t stepCount() const { return steps_.size(); }
    std::string lastStep() const { return steps_.empty() ? "at start" : steps_.back(); }
    void end()
    {
        quill_.kill();
        walk::endDemoApps();
    }

private:
    // The index is also the offset from IDC_COMBO_PRESS and IDC_IMAGE_SAVE_PRESS, so the names
    // must keep the order of the controls.
    static std::string rowName(int gesture)
    {
        static const char* const kRows[] = {"press", "double-click", "hold"};
        return kRows[gesture];
    }

    // A row the user can reach now: shown and enabled; with preferPending mostly a red one.
    int usableRow(bool preferPending)
    {
        std::vector<int> rows, pending;
        for (int gesture = 0; gesture < 3; ++gesture) {
            if (model_.rowVisible(gesture) && model_.rowEnabled(gesture)) {
                rows.push_back(gesture);
                if (model_.pending(gesture))
                    pending.push_back(gesture);
            }
        }
        // The caller takes -1 as a sign to draw another move.
        if (rows.empty())
            return -1;
        // The extra draw happens only when a pending row is wanted and there is one. If it fails,
        // the choice is made among all reachable rows, pending ones included.
        if (preferPending && !pending.empty() && random_.chance(85))
            return pending[static_cast<std::size_t>(random_.below(static_cast<int>(pending.size())))];
        return rows[static_cast<std::size_t>(random_.below(static_cast<int>(rows.size())))];
    }

    // An action's name in the language shown.
    std::wstring actionName(const char* code) const
    {
        // Uses lang_ and not chosenLang_, because a language chosen but not yet accepted doesn't
        // show in the lists.
        return actionRow(findActionByCode(code)).names[languageColumn(lang_)];
    }

    std::wstring actionEntry()
    {
        // The weights add up to 100 and the index drawn is the case: 8 for the empty entry, 36 for
        // an action without an argument, 24 for a program, and 32 for the three actions named by
        // code.
        switch (random_.weighted({8, 36, 24, 12, 10, 10})) {
        case 0:
            return L"";
        case 1: {
            const std::string& code =
                plainActions_[static_cast<std::size_t>(random_.below(static_cast<int>(plainActions_.size())))];
            return actionName(code.c_str());
        }
        case 2: {
            // Built anew from the names still offered, so a program left out can't be drawn and
            // the others stay equally likely.
            std::vector<std::wstring> offered;
            for (const std::wstring& name : kProgramEntries)
                if (!leftOut(name))
                    offered.push_back(name);
            return offered[static_cast<std::size_t>(random_.below(static_cast<int>(offered.size())))];
        }
        case 3:
            return actionName("MC");
        case 4:
            return actionName("MT");
        default:
            return actionName("DC");
        }
    }

    std::wstring appChoice()
    {
        // The one shown again, now and then.
        if (random_.chance(10))
            return model_.showingDefault() ? L"" : model_.shownApp();
        std::vector<int> weights;
        // A program left out gets weight 0 rather than being dropped, so the index drawn still
        // fits kAppChoices.
        for (const AppChoice& choice : kAppChoices)
            weights.push_back(leftOut(choice.name) ? 0 : choice.weight);
        return kAppChoices[static_cast<std::size_t>(random_.weighted(weights))].name;
    }

    std::wstring pickMacro()
    {
        static const std::vector<std::wstring> kMacros = {L"", L"Walk", L"Morning Mail", kGreekMacro, kLongMacro};
        // Weights and names match by position, so a macro added to one list needs its place in the
        // other. The same holds for the shortcuts and documents below.
        return kMacros[static_cast<std::size_t>(random_.weighted({15, 40, 30, 8, 7}))];
    }

    std::wstring pickShortcut()
    {
        static const std::vector<std::wstring> kShortcuts = {L"", L"Copy", L"Paste all",
                                                             std::wstring(kLongShortcut.begin(), kLongShortcut.end())};
        return kShortcuts[static_cast<std::size_t>(random_.weighted({15, 40, 38, 7}))];
    }

    std::wstring pickDocument()
    {
        static const std::vector<std::wstring> kDocuments = {L"", kListDocument, kGreekDocument};
        return kDocuments[static_cast<std::size_t>(random_.weighted({20, 60, 20}))];
    }

    void check(std::vector<std::string>* problems)
    {
        // Files and launches are compared after every step, whichever page is in front. The
        // controls are read only while the Buttons page is shown.
        checkFiles(problems);
        checkLaunches(problems);
        if (sheetPage_ == 0 && quill_.page)
            checkPage(problems);
    }

    // A capture launches the application it is for, once, and nothing else is launched.
    void checkLaunches(std::vector<std::string>* problems)
    {
        std::vector<std::string> lines = device::journal(L"demoApp");
        std::vector<std::string> started;
        // Starts after the lines already compared, so each launch is counted for the step that
        // caused it and for no other.
        for (std::size_t i = journalSeen_; i < lines.size(); ++i) {
            std::size_t begin = lines[i].find(" class="), end = lines[i].find(" title=");
            // The class is what lies between " class=", seven characters long, and " title=". In a
            // line such as "start class=NotesCls title=Notes" the marks are at 5 and 20, so 20 - 5
            // - 7 = 8 characters are taken from position 12: "NotesCls". Lines of another kind are
            // passed over.
            if (lines[i].compare(0, 6, "start ") == 0 && begin != std::string::npos && end != std::string::npos)
                started.push_back(lines[i].substr(begin + 7, end - begin - 7));
        }
        journalSeen_ = lines.size();
        // Called every time, even when nothing was started, so that the model's list is emptied
        // for the next step.
        std::vector<std::string> expected = model_.takeLaunches();
        // The vectors are compared whole, so a second start of the same program or a different
        // order counts as a fault too.
        if (started != expected) {
            auto join = [](const std::vector<std::string>& names) {
                std::string text;
                for (const std::string& name : names)
                    text += (text.empty() ? "" : ", ") + name;
                return "[" + text + "]";
            };
            problems->push_back("captures started " + join(started) + ", expected " + join(expected));
        }
    }

    void checkFiles(std::vector<std::string>* problems)
    {
        auto actual = profileFiles();
        // Two passes are needed: this one finds profiles that are missing or hold other bytes, the
        // one below finds files that the model knows nothing of.
        for (const auto& expected : model_.files) {
            auto found = actual.find(expected.first);
            if (found == actual.end())
                problems->push_back(walk::printable(expected.first) + ".cfg missing; it must hold " + profile_bytes::shown(expected.second));
            else if (found->second != expected.second)
                problems->push_back(walk::printable(expected.first) + ".cfg holds " + profile_bytes::shown(found->second) +
                                    "\n    it must hold " + profile_bytes::shown(expected.second));
        }
        for (const auto& file : actual)
            if (!model_.files.count(file.first))
                problems->push_back(walk::printable(file.first) + ".cfg must not exist; it holds " + profile_bytes::shown(file.second));
    }

    void checkPage(std::vector<std::string>* problems)
    {
        HWND page = quill_.page;
        // Notes a difference and goes on, so that one report can list everything wrong with the
        // page.
        auto expect = [problems](bool holds, const std::string& what) {
            if (!holds)
                problems->push_back(what);
        };
        HWND appList = GetDlgItem(page, IDC_COMBO_APP);
        std::wstring first = walk::listEntry(appList, 0);
        // "!" sorts before "*", so with !Launcher in the Start menu a plainly sorted list would
        // not begin with the default entry.
        expect(first == L"*<Default>", "the App list begins with \"" + walk::printable(first) + "\", not \"*<Default>\"");
        std::wstring app = walk::text(appList);
        expect(app == model_.appEntry(),
               "the App list shows \"" + walk::printable(app) + "\", expected \"" + walk::printable(model_.appEntry()) + "\"");

        bool navigation = walk::checked(page, IDC_CHECK_NO_NAVIGATION);
        expect(navigation == model_.noNavigationChecked(),
               std::string("\"Disable navigation button\" is ") + (navigation ? "ticked" : "clear") + ", expected " +
                   (model_.noNavigationChecked() ? "ticked" : "clear"));
        bool noDefaultShown = walk::visible(page, IDC_CHECK_NO_DEFAULT);
        expect(noDefaultShown == !model_.showingDefault(),
               std::string("\"Disable default settings\" is ") + (noDefaultShown ? "shown" : "hidden") +
                   (model_.showingDefault() ? " for the default profile" : " for an application"));
        // The tick is read only when the box is rightly shown. A box wrongly shown or hidden has
        // already been reported above.
        if (noDefaultShown && !model_.showingDefault()) {
            bool noDefault = walk::checked(page, IDC_CHECK_NO_DEFAULT);
            expect(noDefault == model_.noDefaultChecked(),
                   std::string("\"Disable default settings\" is ") + (noDefault ? "ticked" : "clear") + ", expected " +
                       (model_.noDefaultChecked() ? "ticked" : "clear"));
        }

        for (int gesture = 0; gesture < 3; ++gesture) {
            std::string row = rowName(gesture);
            bool shown = walk::visible(page, IDC_COMBO_PRESS + gesture);
            if (shown != model_.rowVisible(gesture)) {
                // One message is enough for a row that is wrongly shown or hidden; its text, state
                // and diskette would only repeat the fault.
                problems->push_back("the " + row + " row is " + (shown ? "shown" : "hidden"));
                continue;
            }
            if (!shown)
                continue;
            std::wstring listed = walk::text(GetDlgItem(page, IDC_COMBO_PRESS + gesture));
            expect(listed == model_.rowText(gesture),
                   "the " + row + " row shows \"" + walk::printable(listed) + "\", expected \"" + walk::printable(model_.rowText(gesture)) +
                       "\"" + (model_.pending(gesture) ? " (pending)" : " (stored)"));
            bool usable = walk::enabled(page, IDC_COMBO_PRESS + gesture);
            expect(usable == model_.rowEnabled(gesture),
                   "the " + row + " row is " + (usable ? "enabled" : "disabled"));
            LRESULT marker = walk::picture(page, IDC_IMAGE_SAVE_PRESS + gesture);
            if (model_.pending(gesture)) {
                // The red diskette's picture is known from the first one seen.
                if (!pendingPicture_ && marker != startPictures_[0] && marker != startPictures_[1] &&
                    marker != startPictures_[2])
                    pendingPicture_ = marker;
                expect(marker == pendingPicture_, "the " + row + " diskette is not red, the choice is pending " + std::to_string(marker) + " " + std::to_string(pendingPicture_) + " " + std::to_string(startPictures_[0]) + " " + std::to_string(startPictures_[1]) + " " + std::to_string(startPictures_[2]));
            } else {
                // Until a red diskette has been seen in this process there is nothing to compare
                // with, so a clean row passes.
                expect(!pendingPicture_ || marker != pendingPicture_,
                       "the " + row + " diskette is red, nothing is pending");
            }
        }
    }

    unsigned long long seed_;
    // Must be declared before model_, whose callbacks draw from it: members are built in the order
    // they are declared.
    Random random_;
    Model model_;
    RemoteQuill quill_;
    std::vector<std::string> plainActions_;  // codes of the actions without an argument
    int lang_ = 0;        // the language quillWend shows
    int chosenLang_ = 0;  // the Settings page's choice, taken on OK
    std::vector<std::string> steps_;
    // 0 is the Buttons page, 1 the Settings page with the language, and 2 the remaining page.
    int sheetPage_ = 0;
    // How many lines of the demoApp journal have been compared so far.
    std::size_t journalSeen_ = 0;
    // 0 means that no red diskette has been seen since quillWend was last started.
    LRESULT pendingPicture_ = 0;
    LRESULT startPictures_[3] = {};
};

TEST_F(ButtonsWalkTest, WhatTheUserStoresIsWhatTheFilesHoldAndThePageShows)
{
    unsigned long long seed = static_cast<unsigned long long>(environmentNumber(L"QUILL_WALK_SEED", kDefaultSeed));
    long long steps = environmentNumber(L"QUILL_WALK_STEPS", kDefaultSteps);
    bool keepGoing = environmentNumber(L"QUILL_WALK_KEEP_GOING", 0) != 0;
    // The difference of two tick counts comes out right even if the counter wraps in between,
    // since the subtraction is unsigned.
    DWORD startTick = GetTickCount();

    Walk walk(seed);
    std::string problem;
    ASSERT_TRUE(walk.start(&problem)) << problem;
    std::vector<std::string> findings;
    for (long long i = 0; i < steps; ++i) {
        // Before the first step the page is checked as it came up. If that already fails, no step
        // is taken in this round and the finding reads "step 0, at start".
        std::vector<std::string> problems = i == 0 ? walk.checkStart() : std::vector<std::string>();
        if (problems.empty())
            problems = walk.step();
        if (problems.empty())
            continue;
        std::string finding = "step " + std::to_string(walk.stepCount()) + ", " + walk.lastStep() + ":";
        for (const std::string& one : problems)
            finding += "\n    " + one;
        findings.push_back(finding);
        // Without QUILL_WALK_KEEP_GOING the walk stops at its first finding, and resync() isn't
        // even called. With it, the walk still stops if quillWend can't be started again.
        if (!keepGoing || !walk.resync(&problem))
            break;
    }
    walk.end();
    // Printed for a passing walk too, so the log shows which seed was played.
    std::printf("walk: seed %llu, %zu steps in %.1f s, %zu failing\n", seed, walk.stepCount(),
                (GetTickCount() - startTick) / 1000.0, findings.size());
    if (!findings.empty()) {
        std::string all;
        for (const std::string& finding : findings)
            all += finding + "\n";
        // All findings go into a single failure, followed by the numbered steps and a command that
        // plays the same seed again.
        ADD_FAILURE() << all << walk.report() << "replay: QUILL_WALK_SEED=" << seed
                      << " QUILL_WALK_STEPS=" << walk.stepCount() << " ctest --test-dir build -R buttons_walk_tests";
    }
}

}  // namespace
