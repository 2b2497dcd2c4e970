// The frame's line breaks a long line onto further lines instead of shrinking and cutting them,
// and the last line, when cut, ends in a whole character and "…".
#include "device/frame/frame_picture.h"

#include <gtest/gtest.h>

#include "tools/drawing/cairo_shapes.h"

namespace {

// The strip's font on a scrap surface, for measuring.
class FramePictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
        cr = cairo_create(surface);
        setFont(cr, 11, false);
    }
    void TearDown() override
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

TEST_F(FramePictureTest, LongLinesWrapWholeAtSpacesKeepingSeparatorsAtTheLineEnd)
{
    const double width = 244;
    struct Case {
        std::string text;
        bool wraps;
    };
    const Case cases[] = {
        {"#1 paused", false},
        {"#2 Button 1 \xC2\xB7 press \xC2\xB7 default profile \xE2\x86\x92 started Notes", true},
        {"#12 Button 3 \xC2\xB7 double-click \xC2\xB7 Notes (first of 2 matching) profile \xE2\x86\x92 not done: "
         "no shortcut New in the list",
         true},
        {"#3 " + std::string(60, 'x'), true},  // a word wider than the strip stands alone
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = wrapLine(cr, c.text, width);
        EXPECT_EQ(c.wraps, lines.size() > 1) << c.text << ": " << lines.size() << " lines";
        std::string joined;
        for (const std::string& line : lines) {
            joined += (joined.empty() ? "" : " ") + line;
            if (line.find(' ') != std::string::npos)
                EXPECT_LE(textAdvance(cr, line), width) << line;
            EXPECT_NE(' ', line[0]) << "no line begins with a space: " << line;
            EXPECT_NE(0u, line.find("\xC2\xB7")) << "no line begins with a dot: " << line;
            EXPECT_NE(0u, line.find("\xE2\x86\x92")) << "no line begins with an arrow: " << line;
        }
        EXPECT_EQ(c.text, joined) << "every word shown";
    }
}

// The strip's last line, cut where it would leave a space before the "…", ends in the word.
TEST_F(FramePictureTest, ACutLineEndsInAWholeCharacterAndTheEllipsis)
{
    const std::string ellipsis = "\xE2\x80\xA6";
    struct Case {
        std::string text, fitting, expected;  // fitting: what the width holds exactly
    };
    const Case cases[] = {
        {"not done: no shortcut", "not done: no " + ellipsis, "not done: no" + ellipsis},
        {"Caf\xC3\xA9s \xC3\xA9t\xC3\xA9", "Caf\xC3\xA9s \xC3\xA9" + ellipsis, "Caf\xC3\xA9s \xC3\xA9" + ellipsis},
        {"wide", "", ellipsis},
    };
    for (const Case& c : cases) {
        std::string cut = cutToFit(cr, c.text, textAdvance(cr, c.fitting));
        EXPECT_EQ(c.expected, cut) << c.text;
    }
}

}  // namespace
