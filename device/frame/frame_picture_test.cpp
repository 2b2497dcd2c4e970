// The frame's line breaks a long line onto further lines instead of shrinking and cutting them.
#include "device/frame/frame_picture.h"

#include <gtest/gtest.h>

namespace {

double advance(cairo_t* cr, const std::string& text)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

TEST(FramePictureTest, LongLinesWrapWholeAtSpacesKeepingSeparatorsAtTheLineEnd)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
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
                EXPECT_LE(advance(cr, line), width) << line;
            EXPECT_NE(' ', line[0]) << "no line begins with a space: " << line;
            EXPECT_NE(0u, line.find("\xC2\xB7")) << "no line begins with a dot: " << line;
            EXPECT_NE(0u, line.find("\xE2\x86\x92")) << "no line begins with an arrow: " << line;
        }
        EXPECT_EQ(c.text, joined) << "every word shown";
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace
