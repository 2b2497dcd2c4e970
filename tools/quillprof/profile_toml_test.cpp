// quillprof export and import as a user runs them: profiles as quillWend writes them, a
// device prefix's registry file, and import files with every kind of fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "tools/quillprof/quillprof_runner.h"

namespace fs = std::filesystem;
using quillprof_runner::profile;
using quillprof_runner::quillprof;

namespace {

// Each field follows its own 0xA7 byte: an empty one first, then class, path and title, as the
// export's record line shows. The literals are split where a field begins with a hex digit letter,
// since "\xA7C" or "\xA7F" would be read as one longer escape.
const std::string kNotesRecord = "\xA7\xA7NotesCls\xA7" "C:\\Program Files\\Demo Apps\\demoApp.exe\xA7Notes";
// The path is empty here, so two separators stand side by side between class and title.
const std::string kExplorerRecord = "\xA7\xA7" "FileExplorerCls\xA7\xA7" "File Explorer";

// Binary mode keeps each byte as it is on disk, which the byte-for-byte checks rest on. A file
// that cannot be opened reads as an empty string, with no error of its own.
std::string readAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Creates the parent directory too, so a test can name device/user.reg straight away. The stream
// is a temporary, closed at the end of its statement, so the bytes are on file before quillprof
// starts.
void writeAll(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Gives each test a fresh tree: "from" holds three profiles, "to" is empty. The process id in the
// root's name keeps test programs running side by side apart.
class ProfileTomlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("quillprof-toml-" + std::to_string(::getpid()));
        // Clears what a broken-off run with the same process id may have left; stray files would
        // upset the directory count and the dry run's list.
        fs::remove_all(root);
        fs::create_directories(root / "from");
        fs::create_directories(root / "to");
        // As quillWend's own tests leave them: the typical edit of Notes, File Explorer's
        // profile from the recording, a default profile with the pad left alone, and every
        // kind of argument.
        writeAll(root / "from/Notes.cfg", profile('0', {"", "", "", "", "", "A7"}, kNotesRecord));
        writeAll(root / "from/File_Explorer.cfg", profile('1', {"MCFile_Explorer.mac"}, kExplorerRecord));
        writeAll(root / "from/default.cfg",
                 profile('2', {"MCWalk.mac", "MTPaste all", "DC\\My Documents\\Caf\xE9.pwi", "Calculator", "A1", "00",
                               "", "", "", "", "", "", "", "", "", "S1", "", "", "S2", "", "", "S3", "", "", "S4",
                               "", "", "S9"}));
    }
    void TearDown() override { fs::remove_all(root); }
    // Single quotes carry the path through the shell as one word, which holds as long as the path
    // itself has no single quote.
    std::string path(const std::string& relative) const { return "'" + (root / relative).string() + "'"; }
    fs::path root;
};

// Goes round once, from files to text to files to text. Comparing the bytes as well as the text
// catches a loss that both exports would share.
TEST_F(ProfileTomlTest, ExportImportExportGivesTheSameTextAndTheSameBytes)
{
    auto exported = quillprof("export " + path("from") + " -o " + path("a.toml"));
    ASSERT_EQ(0, exported.status) << exported.output;
    std::string text = readAll(root / "a.toml");
    // One search for the whole block, so the lines must follow each other in this order. Slots run
    // three to a button: A7 is the sixth string, index 5 = 1 * 3 + 2, hence the hold of Button 2.
    EXPECT_NE(std::string::npos, text.find("[profiles.\"Notes\"]\n"
                                           "disable_default_settings = false\n"
                                           "disable_navigation_button = false\n"
                                           "record = { class = \"NotesCls\", path = \"C:\\\\Program Files\\\\Demo "
                                           "Apps\\\\demoApp.exe\", title = \"Notes\" }\n"
                                           "\"Button 2\".hold = \"<Backlight>\"\n"))
        << text;
    EXPECT_NE(std::string::npos, text.find("\"Button 2\".press = { program = \"Calculator\" }\n")) << text;
    // The DC code is dropped and the backslash after it stays, doubled by the text's escaping. The
    // single byte 0xE9 comes out as a two-byte é.
    EXPECT_NE(std::string::npos, text.find("\"Button 1\".hold = { document = \"\\\\My Documents\\\\Café.pwi\" }\n"))
        << "8-bit text as UTF-8: " << text;

    auto imported = quillprof("import " + path("a.toml") + " " + path("to"));
    ASSERT_EQ(0, imported.status) << imported.output;
    for (const char* name : {"Notes.cfg", "File_Explorer.cfg", "default.cfg"})
        EXPECT_EQ(readAll(root / "from" / name), readAll(root / "to" / name)) << name << " byte for byte";
    auto again = quillprof("export " + path("to"));
    ASSERT_EQ(0, again.status);
    // Without -o the export goes to the captured output, which includes errors, so equality also
    // means that no warning was printed.
    EXPECT_EQ(text, again.output);
}

TEST_F(ProfileTomlTest, SettingsComeFromTheDeviceAndGoBackOnlyWhenAsked)
{
    // Delay 0x1f4 is the 500 expected below. The other key's delay of 7 must not be picked up, and
    // only button4 is given, so the remaining button codes in the export are ones the file does
    // not name.
    writeAll(root / "device/user.reg", "WINE REGISTRY Version 2\n\n[Software\\\\lorvaTech\\\\quillWend] 1797937872\n"
                                       "#time=1dd920527a9fa18\n\"delay\"=dword:000001f4\n\"lang\"=dword:00000001\n"
                                       "\"remapped\"=dword:00000001\n\"button4\"=dword:00000000\n\n"
                                       "[Software\\\\Other] 1797937872\n\"delay\"=dword:00000007\n");
    // Has no quillWend key at all, so the import has to add it.
    writeAll(root / "blank/user.reg", "WINE REGISTRY Version 2\n\n[Software\\\\Other] 1797937872\n\"kept\"=dword:00000001\n");
    auto exported = quillprof("export " + path("from") + " --device " + path("device") + " -o " + path("a.toml"));
    ASSERT_EQ(0, exported.status) << exported.output;
    std::string text = readAll(root / "a.toml");
    EXPECT_NE(std::string::npos, text.find("[settings]\nhold_delay = 500  # slider position, 0 (0.3 s) to 1700 (2.0 s)\n"
                                           "language = \"Deutsch\"\nbuttons_learned = true\n"
                                           "button_codes = [0xC1, 0xC2, 0xC3, 0x00, 0xC5]\n"))
        << text;

    auto without = quillprof("import " + path("a.toml") + " " + path("to"));
    EXPECT_EQ(0, without.status);
    EXPECT_NE(std::string::npos, without.output.find("settings left alone")) << without.output;
    std::string blank = readAll(root / "blank/user.reg");
    auto with = quillprof("import " + path("a.toml") + " " + path("to") + " --settings --device " + path("blank"));
    ASSERT_EQ(0, with.status) << with.output;
    std::string written = readAll(root / "blank/user.reg");
    // Found at position 0 means the old file is an unbroken prefix of the new one: the settings
    // were added after it.
    EXPECT_EQ(0u, written.find(blank)) << "every line kept: " << written;
    auto back = quillprof("export " + path("to") + " --device " + path("blank"));
    EXPECT_EQ(text, back.output) << "the same settings read back";
    EXPECT_EQ(2, quillprof("import " + path("a.toml") + " " + path("to") + " --settings").status) << "no device";
}

TEST_F(ProfileTomlTest, AFaultyFileIsRefusedWithItsLineAndNothingIsTouched)
{
    const std::string head = "[profiles.\"Notes\"]\nrecord = { class = \"NotesCls\", title = \"Notes\" }\n";
    const struct {
        const char* name;
        std::string text;
        // Looked for right after "bad.toml:". Where it ends at "3: " or "4: ", only the line is
        // checked and the wording is left open.
        std::string refusal;  // LINE: MESSAGE
    } cases[] = {
        {"empty", "", "1: nothing to import"},
        {"not UTF-8", head + "\"Button 1\".press = \"\xE9t\xE9\"\n", "3: "},
        {"dot-dot name", "[profiles.\"..\\\\x\"]\n", "1: profile name \"..\\\\x\" is not a plain file name"},
        {"slash name", "[profiles.\"a/b\"]\n", "1: profile name \"a/b\" is not a plain file name"},
        {"device name", "[profiles.\"con\"]\n", "1: profile name \"con\" is the name of a device"},
        {"unknown button", head + "\"Button 9\".press = \"<Backlight>\"\n", "3: unknown button \"Button 9\""},
        {"unknown gesture", head + "\"Button 1\".tap = \"<Backlight>\"\n", "3: unknown gesture \"tap\" of Button 1"},
        {"unknown action", head + "\"Button 1\".press = \"<Lightsaber>\"\n", "3: Button 1 press: unknown action"},
        {"program too long", head + "\"Button 1\".press = { program = \"" + std::string(300, 'p') + "\" }\n",
         "3: Button 1 press: does not fit in a slot (300 bytes, at most 259)"},
        {"duplicate section", head + "[profiles.\"Notes\"]\n", "3: "},
        {"a gesture twice", head + "\"Button 1\".press = \"<Backlight>\"\n\"Button 1\".press = \"<Power>\"\n", "4: "},
        {"no record", "[profiles.\"Notes\"]\n\"Button 1\".press = \"<Power>\"\n", "1: profile \"Notes\" needs its record (class, title)"},
        {"a program read as an action", head + "\"Button 1\".press = { program = \"A7 Reader\" }\n",
         "3: Button 1 press: program name \"A7 Reader\" begins with an action code"},
        {"a hold delay far out of range", "[settings]\nhold_delay = -1E25\n", "2: hold_delay is a number from 0 to 1700"},
    };
    std::string kept = readAll(root / "from/Notes.cfg");
    for (const auto& c : cases) {
        writeAll(root / "bad.toml", c.text);
        auto result = quillprof("import " + path("bad.toml") + " " + path("from"));
        EXPECT_EQ(1, result.status) << c.name << ": " << result.output;
        EXPECT_NE(std::string::npos, result.output.find("bad.toml:" + c.refusal)) << c.name << ": " << result.output;
        EXPECT_NE(std::string::npos, result.output.find("nothing imported")) << c.name;
        EXPECT_EQ(kept, readAll(root / "from/Notes.cfg")) << c.name;
        // Counts the entries as well, since an extra file would not show in the comparison of
        // Notes.cfg.
        EXPECT_EQ(3, std::distance(fs::directory_iterator(root / "from"), fs::directory_iterator())) << c.name;
    }
    // Two hundred gestures for one button: the second of them is already one too many.
    std::string many = head;
    for (int i = 0; i < 200; ++i)
        many += "\"Button 1\".press = \"<Power>\"\n";
    writeAll(root / "bad.toml", many);
    EXPECT_EQ(1, quillprof("import " + path("bad.toml") + " " + path("from")).status);

    writeAll(root / "huge.toml", std::string(10 << 20, '#'));
    auto huge = quillprof("import " + path("huge.toml") + " " + path("from"));
    // Status 2 rather than 1: the size is refused, not the content, which is a single long
    // comment.
    EXPECT_EQ(2, huge.status);
    EXPECT_NE(std::string::npos, huge.output.find("larger than 1 MB")) << huge.output;
}

TEST_F(ProfileTomlTest, DryRunShowsReplaceRemovesAndOthersStay)
{
    writeAll(root / "one.toml", "[profiles.\"Notes\"]\nrecord = { class = \"NotesCls\", title = \"Notes\" }\n"
                                "\"Button 1\".press = \"<Power>\"\n");
    std::string before = readAll(root / "from/Notes.cfg");
    auto dry = quillprof("import " + path("one.toml") + " " + path("from") + " --dry-run --replace");
    EXPECT_EQ(0, dry.status);
    // Compares the whole output, so the order counts too: "File_Explorer" comes before "default",
    // as capitals do in byte order.
    EXPECT_EQ("would write Notes.cfg (changed)\nwould remove File_Explorer.cfg\nwould remove default.cfg\n", dry.output);
    EXPECT_EQ(before, readAll(root / "from/Notes.cfg")) << "a dry run writes nothing";

    EXPECT_EQ(0, quillprof("import " + path("one.toml") + " " + path("from")).status);
    EXPECT_NE(before, readAll(root / "from/Notes.cfg"));
    EXPECT_TRUE(fs::exists(root / "from/default.cfg")) << "profiles not in the file stay";
    // Notes.cfg already holds this content from the import before; what changes now is that the
    // two other profiles go.
    EXPECT_EQ(0, quillprof("import " + path("one.toml") + " " + path("from") + " --replace").status);
    EXPECT_FALSE(fs::exists(root / "from/default.cfg"));
    EXPECT_FALSE(fs::exists(root / "from/File_Explorer.cfg"));
}

TEST_F(ProfileTomlTest, AnExportThatCannotBeWrittenLeavesNothing)
{
    fs::create_directories(root / "locked");
    // Without write permission no file can be created inside, though the directory can still be
    // listed.
    fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    auto result = quillprof("export " + path("from") + " -o " + path("locked/a.toml"));
    // Restored ahead of the checks, so that TearDown can delete whatever the export might have
    // left there.
    fs::permissions(root / "locked", fs::perms::owner_all);
    // Root is not bound by the permission bits, so for root the export may succeed and the checks
    // are skipped.
    if (::geteuid() != 0) {
        EXPECT_EQ(2, result.status) << result.output;
        EXPECT_TRUE(fs::is_empty(root / "locked"));
    }
    auto missing = quillprof("export " + path("from") + " -o " + path("nowhere/a.toml"));
    EXPECT_EQ(2, missing.status);
    EXPECT_NE(std::string::npos, missing.output.find("cannot write")) << missing.output;
    // The export must not create the missing parent directory either.
    EXPECT_FALSE(fs::exists(root / "nowhere"));
}

}  // namespace
