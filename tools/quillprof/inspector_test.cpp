// quillprof as a user runs it, on a small folder of hand-made profile files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "tools/quillprof/quillprof_runner.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

using quillprof_runner::profile;
using quillprof_runner::quillprof;
using quillprof_runner::Result;

namespace {

const std::string kRecord = "\xA7\xA7NotesCls\xA7" "C:\\Program Files\\Demo Apps\\demoApp.exe\xA7Notes";

// Each test writes its own profiles into an empty folder, runs one quillprof command on it and
// checks exit status and output. In the slot lists passed to profile(), three entries in a row
// belong to one button: press, double-click, hold. Entry 4 is thus Button 2 double-click (4 / 3 =
// 1, 4 % 3 = 1).
class InspectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side out of each other's folder.
        folder = fs::temp_directory_path() / ("quillprof-" + std::to_string(::getpid()));
        // Clears what an aborted run with the same process id may have left, since TearDown did
        // not run then.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    void write(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before quillprof reads it. Binary mode and the string's own length keep NUL and 0xA7
        // bytes as they are.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    std::string dir() const { return "'" + folder.string() + "'"; }
    fs::path folder;
};

TEST_F(InspectorTest, ShowPrintsTheGridInForceWithWhereEachActionComesFrom)
{
    write("default.cfg", profile('0', {"A4", "", "", "", "", "A7"}));
    // Entries 0 and 5 are empty here and fall back to A4 and A7 of default.cfg; entry 2 is empty
    // in both files, so hold on Button 1 stays unassigned.
    write("Notes.cfg", profile('0', {"", "MCWalk.mac", "", "Calculator", "DC\\My Documents\\list.pwi"}, kRecord));
    write("Solitaire.cfg", profile('1', {}, kRecord));

    Result notes = quillprof("show " + dir() + " Notes");
    EXPECT_EQ(0, notes.status) << notes.output;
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
    // Stops the test here on failure, because parsing an error message as JSON would throw.
    ASSERT_EQ(0, solitaire.status) << solitaire.output;
    nlohmann::json grid = nlohmann::json::parse(solitaire.output);
    // default.cfg assigns A4 to this gesture, but Solitaire's flags digit 1 blocks the fallback.
    EXPECT_EQ("empty", grid["cells"][0]["source"]);
    EXPECT_TRUE(grid["flags"]["disableDefault"].get<bool>());
    EXPECT_EQ("NotesCls", grid["record"]["class"]);
    // Without an application name the default profile is shown for itself, so its slots count as
    // "own", not "default".
    nlohmann::json fallback = nlohmann::json::parse(quillprof("show " + dir() + " --json").output);
    EXPECT_EQ("<Today Settings>", fallback["cells"][0]["action"]);
    EXPECT_EQ("own", fallback["cells"][0]["source"]);
    // "slot" holds the raw code from the file, while "action" holds the readable name.
    EXPECT_EQ("A7", fallback["cells"][5]["slot"]);
}

TEST_F(InspectorTest, CheckFindsEachKindOfFaultOnce)
{
    fs::create_directories(folder / "menu" / "Programs");
    // An empty link file is enough: its name makes Calculator known, so default.cfg adds no fault.
    std::ofstream(folder / "menu" / "Programs" / "Calculator.lnk") << "";
    write("default.cfg", profile('0', {"A7", "Calculator"}));
    write("Empty.cfg", "");
    write("Big.cfg", std::string(2000, '0'));
    write("NoDigit.cfg", profile('x', {}, kRecord));
    // The s suffix keeps the NULs, which a plain C string would end at. They close three slots, A7
    // and two empty ones, and the record follows directly where the fourth slot belongs.
    write("Short.cfg", "0A7\0\0\0"s + kRecord);
    write("NoRecord.cfg", profile('0', {"A7"}));
    write("Unknown.cfg", profile('0', {"Z9"}, kRecord));
    write("Gone.cfg", profile('0', {"Gone Program"}, kRecord));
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
    // Short.cfg gives two faults and the seven other bad files one each, 9 in all; default.cfg is
    // the ninth file and has none, though it carries no record either.
    EXPECT_NE(std::string::npos, result.output.find("9 profile files, 9 faults")) << result.output;

    for (const char* name : {"Empty.cfg", "Big.cfg", "NoDigit.cfg", "Short.cfg", "NoRecord.cfg", "Unknown.cfg",
                             "Gone.cfg", "Long.cfg"})
        fs::remove(folder / name);
    // Only default.cfg is left. No Start menu is given this time, and its Calculator slot must
    // still not count as a fault.
    Result clean = quillprof("check " + dir() + " --json");
    EXPECT_EQ(0, clean.status) << clean.output;
    EXPECT_EQ(0, nlohmann::json::parse(clean.output)["faults"].get<int>());
}

TEST_F(InspectorTest, DiffShowsTheCellsThatDiffer)
{
    write("a.cfg", profile('0', {"A7", "", "MCWalk.mac"}));
    write("b.cfg", profile('2', {"A7", "A1", ""}));
    Result result = quillprof("diff " + (folder / "a.cfg").string() + " " + (folder / "b.cfg").string());
    EXPECT_EQ(1, result.status);
    // Compares the whole output, so the equal press slot (A7 in both) must not appear, and the
    // flags line comes after the cells.
    EXPECT_EQ("Button 1 double-click: - -> <Today Screen>\nButton 1 hold: {Macro} Walk -> -\nFlags: 0 -> 2\n",
              result.output);
    Result same = quillprof("diff " + (folder / "a.cfg").string() + " " + (folder / "a.cfg").string() + " --json");
    EXPECT_EQ(0, same.status);
    EXPECT_TRUE(nlohmann::json::parse(same.output)["cells"].empty());
}

TEST_F(InspectorTest, MissingFoldersAndFilesAndBadUsageExitWithTwo)
{
    // Each case pairs a command line with the start of the message it must produce. In the diff
    // case both files are missing and the first is the one named; the last case uses an existing
    // folder, so only the option can fail.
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
        // Position 0 means the output begins with the message; further text, such as usage help,
        // may follow.
        EXPECT_EQ(0u, result.output.find(c.message)) << c.arguments << "\n" << result.output;
    }
}

}  // namespace
