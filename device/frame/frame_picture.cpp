// The frame's body, keys and line; the body and keys are drawn as in every picture of the handheld.
#include "device/frame/frame_picture.h"

#include <cmath>
#include <cstring>

#include "tools/drawing/handheld_drawing.h"

// Paints the frame's picture and answers which key lies under a point, both from the same geometry
// constants, so what is drawn and what can be clicked stay in step when a key moves. A key's index
// ties the parts together: it selects the name here, the flag in the pressed array, the spot from
// frameKeyCentre and the result of frameKeyAt. paintFrame keeps no state between calls: it redraws
// everything from the flags and the line it is given, body first, then keys, then the strip of
// text.
const char* const kFrameKeyNames[kFrameKeyCount] = {"1", "2", "3", "4", "5", "up", "down", "left", "right", "centre"};

namespace {

constexpr Rgb kBodyLight = {0.27, 0.30, 0.36};
constexpr Rgb kBodyDark = {0.16, 0.18, 0.22};
constexpr Rgb kBezel = {0.07, 0.08, 0.10};
constexpr Rgb kLettering = {0.55, 0.58, 0.64};
constexpr Rgb kStrip = {0.80, 0.85, 0.78};
constexpr Rgb kStripInk = {0.10, 0.13, 0.10};

constexpr double kBodyLeft = 14, kBodyTop = 6, kBodyRight = 326, kBodyBottom = 604, kBodyRadius = 38;
constexpr double kStripTop = 396, kStripBottom = 438;
// Strip is painted kScreenWidth + 16 wide, so text wrapped to this width keeps 6 units clear at
// either end.
constexpr double kStripWidth = kScreenWidth + 4;
constexpr double kPadX = 170, kPadY = 510;
// The side key overlaps the body's left edge (14) by one unit and otherwise sticks out of it.
constexpr double kSideLeft = 5, kSideRight = 15, kSideTop = 150, kSideBottom = 220;

// Buttons 1-4 in an arc around the pad, as the Buttons page draws them.
const HandheldKeys kKeys = handheldKeys({kPadX, kPadY}, kBodyRight - kBodyLeft);
// Shaded from top to bottom, without an edge; arrows with swept-back corners.
constexpr BodyShade kBodyShade = {{0, kBodyTop}, {0, kBodyBottom}, 2, {0, 1}, {kBodyLight, kBodyDark}};
constexpr PadLook kPadLook = {1.5, {0.40, 0.44, 0.52}, 1, 2.3};

// The line's sizes: as large as will hold it in two lines, else smaller in three.
struct StripFont {
    double size;
    std::size_t lines;
};
// Tried in this order; strip() takes its final line limit from entry 1, so the smallest font with
// the most lines has to stay last.
constexpr StripFont kStripFonts[] = {{11, 2}, {10, 3}};

bool isJoiner(const std::string& word)
{
    return word == "\xC2\xB7" || word == "\xE2\x86\x92";  // "·", "→"
}

void text(cairo_t* cr, const std::string& words, double x, double y, double size, bool bold, bool centred)
{
    setFont(cr, size, bold);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, words.c_str(), &extents);
    // Taking off x_bearing centres the ink itself: with width 20 and bearing 1 around x = 170,
    // drawing starts at 159 and the ink spans 160 to 180.
    double left = centred ? x - extents.width / 2 - extents.x_bearing : x;
    cairo_move_to(cr, left, y);
    cairo_show_text(cr, words.c_str());
}

void body(cairo_t* cr)
{
    drawBody(cr, {kBodyLeft, kBodyTop, kBodyRight - kBodyLeft, kBodyBottom - kBodyTop}, kBodyRadius, kBodyShade, {},
             0);
    // The speaker slot and the screen's bezel.
    drawOpening(cr, {140, 28, 60, 7}, 3.5, kBezel);
    drawOpening(cr, {kScreenX - 8, kScreenY - 8, kScreenWidth + 16, kScreenHeight + 16}, 6, kBezel);
    setColour(cr, kLettering);
    text(cr, "quillWend", 170, 52, 10, true, true);
}

void strip(cairo_t* cr, const std::string& line)
{
    roundedRectangle(cr, kScreenX - 8, kStripTop, kScreenWidth + 16, kStripBottom - kStripTop, 4);
    setColour(cr, kStrip);
    cairo_fill(cr);
    setColour(cr, kStripInk);
    // The face has to be chosen before the loop, because wrapLine measures with whatever font cr
    // holds.
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    std::vector<std::string> lines;
    double size = 0;
    for (const StripFont& font : kStripFonts) {
        size = font.size;
        cairo_set_font_size(cr, size);
        lines = wrapLine(cr, line, kStripWidth);
        if (lines.size() <= font.lines)
            break;
    }
    // Reached only when even the smaller font needs more than three lines; the surplus lines are
    // dropped.
    if (lines.size() > kStripFonts[1].lines) {
        lines.resize(kStripFonts[1].lines);
        lines.back() = cutToFit(cr, lines.back(), kStripWidth);
    }
    const double pitch = size + 2;
    // Centres the block of lines on y = 417. Two lines at size 11 have a pitch of 13, so the
    // baselines are 417 - 6.5 + 3.96 = 414.46 and 427.46.
    double baseline = (kStripTop + kStripBottom) / 2 - pitch * (lines.size() - 1) / 2 + size * 0.36;
    for (const std::string& text : lines) {
        cairo_move_to(cr, 170 - textAdvance(cr, text) / 2, baseline);
        cairo_show_text(cr, text.c_str());
        baseline += pitch;
    }
}

void roundKey(cairo_t* cr, int button, bool lit)
{
    drawRoundKey(cr, kKeys, button, lit);
    const KeySpot& key = kKeys.round[button];
    setColour(cr, kKeyInk);
    text(cr, std::to_string(button + 1), key.x, key.y + 5, 14, true, true);
}

void sideKey(cairo_t* cr, bool lit)
{
    drawSideKey(cr, {kSideLeft, kSideTop, kSideRight - kSideLeft, kSideBottom - kSideTop}, lit);
    setColour(cr, kLettering);
    text(cr, "5", kSideRight + 8, (kSideTop + kSideBottom) / 2 + 4, 10, true, true);
}

}  // namespace

std::vector<std::string> wrapLine(cairo_t* cr, const std::string& text, double width)
{
    std::vector<std::string> words;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        std::string word = text.substr(start, end - start);
        // A joiner that opens the text has no word to join and becomes a word itself. Empty words
        // from repeated spaces are dropped, so runs of spaces shrink to one.
        if (!words.empty() && isJoiner(word))
            words.back() += " " + word;
        else if (!word.empty())
            words.push_back(word);
        start = end + 1;
    }
    std::vector<std::string> lines;
    for (const std::string& word : words) {
        // The joined line is measured as a whole, its space included. Words are never split.
        if (!lines.empty() && textAdvance(cr, lines.back() + " " + word) <= width)
            lines.back() += " " + word;
        else
            lines.push_back(word);
    }
    return lines;
}

// Expects key from 0 to 9; nothing here checks it.
void frameKeyCentre(int key, int* x, int* y)
{
    const double reach = kKeys.arrowReach;
    const KeySpot pad[6] = {{(kSideLeft + kSideRight) / 2, (kSideTop + kSideBottom) / 2},
                            {kPadX, kPadY - reach}, {kPadX, kPadY + reach},
                            {kPadX - reach, kPadY}, {kPadX + reach, kPadY}, {kPadX, kPadY}};
    // Keys 4 to 9 index pad from 0, so key 4 is the side key at (10, 185) and key 9 the pad's
    // centre at (170, 510).
    const KeySpot& centre = key < 4 ? kKeys.round[key] : pad[key - 4];
    *x = static_cast<int>(centre.x);
    *y = static_cast<int>(centre.y);
}

int frameKeyAt(double x, double y)
{
    for (int i = 0; i < 4; ++i) {
        // Clicks up to 4 units outside the drawn circle still count.
        if (std::hypot(x - kKeys.round[i].x, y - kKeys.round[i].y) <= kKeys.keyRadius + 4)
            return i;
    }
    if (x >= kSideLeft - 4 && x <= kSideRight + 2 && y >= kSideTop - 4 && y <= kSideBottom + 4)
        return 4;
    double dx = x - kPadX, dy = y - kPadY;
    double distance = std::hypot(dx, dy);
    if (distance > kKeys.padRadius + 2)
        return -1;
    // Has to precede the direction test, which would give every point of the centre key to an
    // arrow.
    if (distance <= kKeys.centreRadius + 2)
        return 9;
    // The diagonals divide the ring into four arrows, ties going to up or down. As y grows
    // downwards, dx = 20, dy = -20 gives 5 (up), while dx = -30, dy = 10 gives 7 (left).
    if (std::fabs(dy) >= std::fabs(dx))
        return dy < 0 ? 5 : 6;
    return dx < 0 ? 7 : 8;
}

void paintFrame(cairo_t* cr, const bool pressed[kFrameKeyCount], const std::string& line)
{
    cairo_set_source_rgb(cr, 0.92, 0.93, 0.95);
    cairo_paint(cr);
    body(cr);
    sideKey(cr, pressed[4]);
    for (int i = 0; i < 4; ++i)
        roundKey(cr, i, pressed[i]);
    // Skips the five button flags, so drawPad sees up, down, left, right and centre as 0 to 4.
    drawPad(cr, kKeys, {kPadX, kPadY}, kPadLook, pressed + 5);
    strip(cr, line);
}
