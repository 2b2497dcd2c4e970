// quillprof picture as a user runs it: the files it writes, read back, and the ones it refuses.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "tools/quillprof/quillprof_runner.h"

namespace fs = std::filesystem;

using quillprof_runner::profile;
using quillprof_runner::quillprof;
using quillprof_runner::Result;

namespace {

// Runs the picture command through quillprof() in a scratch folder and checks what it leaves on
// disk. SetUp fills the folder with a default profile and one for Notes, and the tests add files
// beside them. They compare the reported text with the files read back and count the folder's
// entries, so a stray temporary file shows up as a wrong count. The fixture's two profiles are
// part of each such count: adding a third here means changing the expected 3.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number keeps test programs running side by side out of each other's folder.
        // Clearing it first drops what an earlier run with the same number may have left.
        folder = fs::temp_directory_path() / ("quillprof-picture-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Button 1 press and Button 2 hold from the default; Button 1 double-click and
        // Button 2 press the application's own.
        write("default.cfg", profile('0', {"A4", "", "", "", "", "A7"}));
        write("Notes.cfg", profile('0', {"", "MCWalk.mac", "", "Calculator"}, "\xA7\xA7NotesCls\xA7\xA7Notes"));
    }
    void TearDown() override { fs::remove_all(folder); }
    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    std::string at(const std::string& name) const { return (folder / name).string(); }
    std::string dir() const { return "'" + folder.string() + "'"; }
    // Counts direct entries only, and a subfolder counts as one.
    int filesInFolder() const { return static_cast<int>(std::distance(fs::directory_iterator(folder), {})); }
    fs::path folder;
};

TEST_F(PictureTest, PngHasTheSizeItReports)
{
    Result result = quillprof("picture " + dir() + " Notes -o '" + at("notes.png") + "'");
    ASSERT_EQ(0, result.status) << result.output;
    // Reading the file back through cairo gives the size from the PNG itself, so the reported size
    // is not compared with itself.
    cairo_surface_t* png = cairo_image_surface_create_from_png(at("notes.png").c_str());
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(png));
    int width = cairo_image_surface_get_width(png), height = cairo_image_surface_get_height(png);
    cairo_surface_destroy(png);
    EXPECT_GE(width, 800);
    EXPECT_EQ("picture of Notes written to " + at("notes.png") + " (" + std::to_string(width) + " x " +
                  std::to_string(height) + ")\n",
              result.output);
    // Two profiles and the picture make three; a leftover temporary file would make four.
    EXPECT_EQ(3, filesInFolder()) << "no temporary file is left";
}

TEST_F(PictureTest, SvgCarriesTheActionsAsText)
{
    Result result = quillprof("picture " + dir() + " Notes -o '" + at("notes.svg") + "'");
    ASSERT_EQ(0, result.status) << result.output;
    std::ifstream file(at("notes.svg"));
    std::string svg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The action names hold "<" and ">", so they are looked for in their escaped XML form. Between
    // them the lines cover the three sources: application, default and empty.
    for (const char* text : {"<title>Notes</title>", "Button 1 press: &lt;Today Settings&gt; (default)",
                             "Button 1 double-click: {Macro} Walk (application)", "Button 2 press: Calculator (application)",
                             "Button 2 hold: &lt;Backlight&gt; (default)", "Centre hold: - (empty)"})
        EXPECT_NE(std::string::npos, svg.find(text)) << text;

    Result fallback = quillprof("picture " + dir() + " -o '" + at("default.svg") + "'");
    EXPECT_EQ("picture of <Default> written to " + at("default.svg") + " (900 x 700)\n", fallback.output);
}

TEST_F(PictureTest, RefusesBadUsageAndWhatCannotBeWritten)
{
    // A folder bearing the picture's name makes the final rename fail, which a plain unwritable
    // path would not reach.
    fs::create_directories(folder / "taken.png");
    struct Case {
        std::string arguments, message, output;
    };
    const Case cases[] = {
        {"picture", "picture needs a folder", ""},
        {"picture " + dir() + " Notes Extra -o '" + at("x.png") + "'", "picture needs a folder and at most one application",
         at("x.png")},
        {"picture " + dir() + " Notes", "picture needs -o FILE.png or FILE.svg", ""},
        {"picture " + dir() + " -o '" + at("notes.jpg") + "'", "picture writes .png or .svg, not " + at("notes.jpg"),
         at("notes.jpg")},
        {"picture '" + at("missing") + "' -o '" + at("x.png") + "'", "no such folder: " + at("missing"), at("x.png")},
        {"picture " + dir() + " -o /nonexistent/dir/x.png", "cannot write /nonexistent/dir/x.png: ",
         "/nonexistent/dir/x.png"},
        // Renaming onto a folder fails after the temporary file is written: it is removed.
        {"picture " + dir() + " -o '" + at("taken.png") + "'", "cannot write " + at("taken.png") + ": ", ""},
    };
    for (const Case& c : cases) {
        Result result = quillprof(c.arguments);
        EXPECT_EQ(2, result.status) << c.arguments;
        // Position 0 means the output begins with the message. What follows is left open, since
        // the system's own reason comes after "cannot write ...: ".
        EXPECT_EQ(0u, result.output.find("quillprof: " + c.message)) << result.output;
        // An empty output means there is no file to look for, or, for taken.png, that the path
        // exists as a folder anyway.
        if (!c.output.empty())
            EXPECT_FALSE(fs::exists(c.output)) << c.output;
    }
    EXPECT_EQ(3, filesInFolder()) << "only the two profiles and the folder in the way";
}

}  // namespace
