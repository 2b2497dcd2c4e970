// quillprof as a user runs it, on a small folder of hand-made profile files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "tools/quillprof/profile_model.h"
#include "tools/quillprof/quillprof_runner.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

using quillprof_runner::profile;
using quillprof_runner::quillprof;
using quillprof_runner::Result;

namespace {

// Runs quillprof command lines on files written for each test and checks the exit status and the
// printed text or JSON. The fixture gives each test an empty temporary folder; profile() builds a
// file's bytes from a flags digit, its first slots and an optional record, and quillprof() returns
// status and output, error messages included. Slot numbers run through three gestures per button,
// so slot 5 is Button 2 hold. The constant below is a record with class, path and title set off by
// 0xA7 bytes; its literal is split before "C:" because C would be read as another hex digit.
const std::string kRecord = "\xA7\xA7NotesCls\xA7" "C:\\Program Files\\Demo Apps\\demoApp.exe\xA7Notes";

// Makes a fresh folder for each test and removes it afterwards. The process number in its name
// keeps test processes running side by side apart, and SetUp clears the folder first in case an
// earlier run with the same number was cut off.
class InspectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("quillprof-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    void write(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // quillprof reads it. NUL bytes are written too, as the string carries its own length.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    // The quotes keep the path one argument of the command line.
    std::string dir() const { return "'" + folder.string() + "'"; }
    fs::path folder;
};

TEST_F(InspectorTest, ShowPrintsTheGridInForceWithWhereEachActionComesFrom)
{
    // Slots 0 and 5 are filled here. Notes leaves both empty and so inherits them, while its slot
    // 2 is empty in both files and shows as "-".
    write("default.cfg", profile('0', {"A4", "", "", "", "", "A7"}));
    write("Notes.cfg", profile('0', {"", "MCWalk.mac", "", "Calculator", "DC\\My Documents\\list.pwi"}, kRecord));
    write("Solitaire.cfg", profile('1', {}, kRecord));

    Result notes = quillprof("show " + dir() + " Notes");
    EXPECT_EQ(0, notes.status) << notes.output;
    // The runs of spaces are part of the check: they fix the columns at 10, 14 and 32 characters.
    for (const char* line : {"Button 1  press         <Today Settings>                (default)",
                             "Button 1  double-click  {Macro} Walk                    (application)",
                             "Button 1  hold          -                               (empty)",
                             "Button 2  press         Calculator                      (application)",
                             "Button 2  double-click  {Document} list.pwi             (application)",
                             "Button 2  hold          <Backlight>                     (default)",
                             "Centre    press         -                               (empty)",
                             "Flags: disable default settings no, disable navigation button no",
                             "Record: class \"NotesCls\", path \"C:\\Program Files\\Demo Apps\\demoApp.exe\", title \"Notes\""})
        EXPECT_NE(std::string::npos, notes.output.find(line)) << line << "\n" << notes.output;

    // DisableDefault: no fallback; the default profile itself; JSON for scripts.
    Result solitaire = quillprof("show " + dir() + " Solitaire --json");
    // ASSERT stops the test here, because the output of a failed run would not parse as JSON.
    ASSERT_EQ(0, solitaire.status) << solitaire.output;
    nlohmann::json grid = nlohmann::json::parse(solitaire.output);
    // Slot 0 holds A4 in default.cfg, yet stays empty here: the digit '1' in Solitaire.cfg
    // switches the fallback off.
    EXPECT_EQ("empty", grid["cells"][0]["source"]);
    EXPECT_TRUE(grid["flags"]["disableDefault"].get<bool>());
    EXPECT_EQ("NotesCls", grid["record"]["class"]);
    nlohmann::json fallback = nlohmann::json::parse(quillprof("show " + dir() + " --json").output);
    EXPECT_EQ("<Today Settings>", fallback["cells"][0]["action"]);
    EXPECT_EQ("own", fallback["cells"][0]["source"]);
    // The slot keeps its stored code beside the shown name, which scripts can rely on.
    EXPECT_EQ("A7", fallback["cells"][5]["slot"]);
}

TEST_F(InspectorTest, CheckFindsEachKindOfFaultOnce)
{
    fs::create_directories(folder / "menu" / "Programs");
    // An empty file is enough, since the program is looked up by the shortcut's name. It makes the
    // "Calculator" slot of default.cfg pass.
    std::ofstream(folder / "menu" / "Programs" / "Calculator.lnk") << "";
    write("default.cfg", profile('0', {"A7", "Calculator"}));
    write("Empty.cfg", "");
    write("Big.cfg", std::string(2000, '0'));
    write("NoDigit.cfg", profile('x', {}, kRecord));
    // Three NULs end slots 0 to 2, so the record lands in slot 3. This one file therefore gives
    // two faults: the missing slots and an unknown program at Button 2 press.
    write("Short.cfg", "0A7\0\0\0"s + kRecord);
    write("NoRecord.cfg", profile('0', {"A7"}));
    write("Unknown.cfg", profile('0', {"Z9"}, kRecord));
    write("Gone.cfg", profile('0', {"Gone Program"}, kRecord));
    // 302 bytes, over the limit of 259. No device is named in this check, and the document's
    // absence adds no second fault to the total.
    write("Long.cfg", profile('0', {"DC" + std::string(300, 'p')}, kRecord));
    Result result = quillprof("check " + dir() + " --start-menu '" + (folder / "menu").string() + "'");
    EXPECT_EQ(1, result.status) << result.output;
    for (const char* fault : {"Empty.cfg: empty file", "Big.cfg: oversized: 2000 bytes", "NoDigit.cfg: no flags digit",
                              "Short.cfg: missing slots: 3 of 31", "NoRecord.cfg: record without separators",
                              "Unknown.cfg: Button 1 press: unknown action code \"Z9\"",
                              "Gone.cfg: Button 1 press: program \"Gone Program\" not in the Start menu",
                              "Long.cfg: Button 1 press: slot longer than 259 bytes",
                              // with slots missing, the record is read as the next slot's program
                              "Short.cfg: Button 2 press: program \"\xC2\xA7\xC2\xA7NotesCls"})
        EXPECT_NE(std::string::npos, result.output.find(fault)) << fault << "\n" << result.output;
    // Nine files: default.cfg has no fault, Short.cfg two and the other seven one each. The total
    // would also catch a fault that none of the lines above expects.
    EXPECT_NE(std::string::npos, result.output.find("9 profile files, 9 faults")) << result.output;

    for (const char* name : {"Empty.cfg", "Big.cfg", "NoDigit.cfg", "Short.cfg", "NoRecord.cfg", "Unknown.cfg",
                             "Gone.cfg", "Long.cfg"})
        fs::remove(folder / name);
    // Without a Start menu to compare with, the "Calculator" slot is not reported, so default.cfg
    // alone comes out with no faults.
    Result clean = quillprof("check " + dir() + " --json");
    EXPECT_EQ(0, clean.status) << clean.output;
    EXPECT_EQ(0, nlohmann::json::parse(clean.output)["faults"].get<int>());
}

// Each slot the companion could not perform as the device's files stand, with the companion's
// words; a folder inside a device finds the device's Start menu and drive by itself.
TEST_F(InspectorTest, CheckReportsEverySlotTheCompanionCannotPerform)
{
    fs::path device = folder / "device";
    fs::path programs = device / "drive_c/users/root/AppData/Roaming/Microsoft/Windows/Start Menu/Programs";
    fs::path profiles = device / "drive_c/My Documents/quillWend";
    // The shortcut lies one folder below Programs, so the lookup has to go into subfolders to find
    // it.
    fs::create_directories(programs / "Accessories");
    fs::create_directories(profiles);
    std::ofstream(device / "user.reg") << "WINE REGISTRY Version 2\n";
    std::ofstream(programs / "Accessories" / "Calculator.lnk") << "";
    // This file is no .lnk, so "Read Me" must be reported as missing although a file of that name
    // is there.
    std::ofstream(programs / "Read Me.txt") << "";
    std::ofstream(device / "drive_c/My Documents/list.pwi") << "";
    auto put = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(profiles / name, std::ios::binary) << bytes;
    };
    put("Greeting.mac", "quillWend macro\r\ndown 0x41 0\r\nup 0x41 85\r\n");
    put("Empty.mac", "quillWend macro\r\n");
    put("Bad.mac", "quillWend macro\r\ndown 0x41 0\r\nwave\r\n");
    // 70000 bytes, above the limit of 65536 for a macro.
    put("Huge.mac", std::string(70000, '#'));
    // One line per shortcut: name, 0xA7, keys. The first is usable, the second has an unknown key
    // and the third has no keys; "Paste" is left out so that its slot finds no entry.
    put("qwShortcuts.txt", "Copy\xA7" "Ctrl+C\r\nOdd\xA7" "Ctrl+Frob\r\nNone\xA7\r\n");
    // A case's position is its slot number, so a new case in the middle moves the later ones to
    // other buttons. The "Button 5 hold" check further down relies on "MTCopy" staying at index 14
    // (14 = 4 * 3 + 2).
    const struct {
        const char* slot;
        const char* fault;  // null: performed
    } cases[] = {
        {"Calculator", nullptr},
        {"calculator", nullptr},
        {"Today Screen", nullptr},
        {"A7", nullptr},
        {"<Connection Man", "program \"<Connection Man\" not in the Start menu"},
        {"Quarterly Budgetl", "program \"Quarterly Budgetl\" not in the Start menu"},
        {"Read Me", "program \"Read Me\" not in the Start menu"},
        {"MCGreeting.mac", nullptr},
        {"MCgreeting", nullptr},
        {"MCGone.mac", "macro \"Gone.mac\" missing"},
        {"MCEmpty.mac", "macro \"Empty.mac\" holds no key events"},
        {"MCBad.mac", "macro \"Bad.mac\" line 3 is not a key event"},
        {"MCHuge.mac", "macro \"Huge.mac\" is larger than 65536 bytes"},
        {"MC..\\Greeting", "macro name \"..\\Greeting.mac\" is not a plain file name"},
        {"MTCopy", nullptr},
        {"MTPaste", "no shortcut \"Paste\" in the list"},
        {"MTOdd", "unknown key name \"Frob\" in shortcut \"Odd\""},
        {"MTNone", "shortcut \"None\" names no keys"},
        {"DC\\My Documents\\list.pwi", nullptr},
        {"DCC:\\my documents\\LIST.pwi", nullptr},
        {"DC\\My Documents\\gone.pwi", "document \"\\My Documents\\gone.pwi\" missing"},
        {"DC", "document with no path"},
    };
    std::string slots;
    int expected = 0;
    for (const auto& c : cases) {
        slots += std::string(c.slot) + '\0';
        expected += c.fault ? 1 : 0;
    }
    // The 22 cases each bring their own NUL and 10 more follow (31 - 22 + 1), 32 in all, so no
    // slot counts as missing. The subtraction is unsigned and would wrap with more than 32 cases.
    put("default.cfg", "0" + slots + std::string(31 - std::size(cases) + 1, '\0'));
    Result result = quillprof("check '" + profiles.string() + "'");
    EXPECT_EQ(1, result.status) << result.output;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::string where = "default.cfg: " + std::string(kButtonNames[slotButton(i)]) + " " + kGestureNames[slotGesture(i)] + ": ";
        // For a slot that can be performed, the mere prefix "Button ... :" must be absent, so a
        // fault with any wording fails the test.
        bool reported = result.output.find(where) != std::string::npos;
        if (cases[i].fault)
            EXPECT_NE(std::string::npos, result.output.find(where + cases[i].fault)) << cases[i].slot << "\n" << result.output;
        else
            EXPECT_FALSE(reported) << cases[i].slot << "\n" << result.output;
    }
    // 13 of the cases expect a fault. The exact total also rules out faults of the file as a
    // whole, which name no button.
    EXPECT_NE(std::string::npos, result.output.find("1 profile files, " + std::to_string(expected) + " faults"))
        << result.output;

    // The shortcut list gone; and the same folder away from its device, named by --device.
    fs::remove(profiles / "qwShortcuts.txt");
    fs::path copy = folder / "copy";
    fs::copy(profiles, copy);
    // The copy lies outside the device, so the drive and Start menu can only come from --device.
    // "MTCopy" passed before and now fails, because the list was removed before copying.
    Result away = quillprof("check '" + copy.string() + "' --device '" + device.string() + "'");
    EXPECT_NE(std::string::npos, away.output.find("Button 5 hold: no shortcut list")) << away.output;
    EXPECT_NE(std::string::npos, away.output.find("program \"Read Me\" not in the Start menu")) << away.output;
    EXPECT_EQ(2, quillprof("check '" + copy.string() + "' --device /nonexistent").status);
}

TEST_F(InspectorTest, DiffShowsTheCellsThatDiffer)
{
    write("a.cfg", profile('0', {"A7", "", "MCWalk.mac"}));
    write("b.cfg", profile('2', {"A7", "A1", ""}));
    Result result = quillprof("diff " + (folder / "a.cfg").string() + " " + (folder / "b.cfg").string());
    EXPECT_EQ(1, result.status);
    // The whole output is compared, so the equal slot 0 ("A7" in both files) must not print a
    // line.
    EXPECT_EQ("Button 1 double-click: - -> <Today Screen>\nButton 1 hold: {Macro} Walk -> -\nFlags: 0 -> 2\n",
              result.output);
    Result same = quillprof("diff " + (folder / "a.cfg").string() + " " + (folder / "a.cfg").string() + " --json");
    EXPECT_EQ(0, same.status);
    EXPECT_TRUE(nlohmann::json::parse(same.output)["cells"].empty());
}

// Each case must give status 2 with its message at the very start of the output (position 0). The
// diff case has two missing files and names the first, as reading stops there. The --colour case
// uses a folder that exists, so only the option can be the reason.
TEST_F(InspectorTest, MissingFoldersAndFilesAndBadUsageExitWithTwo)
{
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"show /nonexistent/folder", "quillprof: no such folder: /nonexistent/folder"},
        {"check /nonexistent/folder", "quillprof: no such folder: /nonexistent/folder"},
        {"diff /nonexistent/a.cfg /nonexistent/b.cfg", "quillprof: cannot read /nonexistent/a.cfg"},
        {"", "quillprof: no command"},
        {"frobnicate", "quillprof: unknown command frobnicate"},
        {"show " + folder.string() + " --colour", "quillprof: unknown option --colour"},
    };
    for (const auto& c : cases) {
        Result result = quillprof(c.arguments);
        EXPECT_EQ(2, result.status) << c.arguments;
        EXPECT_EQ(0u, result.output.find(c.message)) << c.arguments << "\n" << result.output;
    }
}

}  // namespace
