// The picture of a profile's assignments in force: the handheld from the front, each hardware
// button and pad direction with its three gestures beside it, drawn with cairo as PNG or SVG.
#include "tools/quillprof/commands.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "profiles/slot_bytes.h"
#include "tools/drawing/handheld_drawing.h"
#include "tools/quillprof/profile_folder.h"
#include "tools/quillprof/profile_model.h"

namespace {

const char* const kUsage = "usage: quillprof picture DIR [APP] -o FILE.png|FILE.svg\n";

constexpr int kWidth = 900;
constexpr int kHeight = 700;

constexpr Rgb kInk = {0.10, 0.11, 0.13};          // own slots, headings
constexpr Rgb kFallbackInk = {0.13, 0.42, 0.78};  // slots from the default profile
constexpr Rgb kEmptyInk = {0.66, 0.68, 0.71};
constexpr Rgb kMuted = {0.42, 0.45, 0.50};  // gesture names, subtitle
constexpr Rgb kLeader = {0.45, 0.50, 0.58};
constexpr Rgb kCard = {0.96, 0.97, 0.98};
constexpr Rgb kCardEdge = {0.84, 0.86, 0.89};
constexpr Rgb kBodyEdge = {0.10, 0.11, 0.14};
constexpr Rgb kScreen = {0.93, 0.95, 0.97};
constexpr Rgb kTitleBar = {0.12, 0.36, 0.66};
constexpr Rgb kWhite = {1, 1, 1};

// The handheld, centred between the two columns of label blocks.
constexpr double kBodyLeft = 330, kBodyRight = 570, kBodyTop = 80, kBodyBottom = 690;
constexpr double kScreenLeft = 356, kScreenRight = 544, kScreenTop = 122, kScreenBottom = 378;
constexpr double kPadX = 450, kPadY = 550;
constexpr double kSideKeyY = 225;
// The buttons and the pad as the run device's frame and the Buttons page place them.
const HandheldKeys kKeys = handheldKeys({kPadX, kPadY}, kBodyRight - kBodyLeft);
const double kArrowTip = kKeys.arrowReach + kKeys.arrowSize;  // from the pad's centre
// Shaded from left to right with an edge; arrows with square backs.
constexpr BodyShade kBodyShade = {{kBodyLeft, 0}, {kBodyRight, 0}, 3, {0, 0.5, 1},
                                  {{0.25, 0.28, 0.34}, {0.20, 0.23, 0.28}, {0.16, 0.18, 0.22}}};
constexpr PadLook kPadLook = {2, {0.42, 0.47, 0.55}, 1.5, kSquareBackedArrow};

// The label blocks: five rows on each side.
constexpr double kCardWidth = 264, kCardHeight = 80, kCardLeft[2] = {8, 628};
constexpr double kFirstCardTop = 100, kCardPitch = 120;
constexpr double kGestureColumn = 84;  // where the action starts after the gesture's name

struct Point {
    double x, y;
};

// A button or direction: its block's side (0 left, 1 right) and row, and the leader's way
// from the gutter to the button; the first point's height is where the leader leaves the gutter.
struct Callout {
    int button;  // index into kButtonNames
    int side;
    int row;
    Point path[3];
    int points;
};

// Each side's rows keep their leaders' heights in order, so that no two leaders cross: on
// the left button 5, button 2 (higher, beside the pad), the left arrow, button 1 (lower,
// outside) and down; on the right up, button 3, the right arrow, button 4 and the centre.
// The left arrow's leader passes between buttons 2 and 1.
const Callout kCallouts[kButtonCount] = {
    {4, 0, 0, {{kBodyLeft - 6, kSideKeyY}}, 1},
    {1, 0, 1, {{kKeys.round[1].x - kKeys.keyRadius, kKeys.round[1].y}}, 1},
    {7, 0, 2, {{kKeys.round[0].x, kPadY - 6}, {kPadX - kArrowTip, kPadY}}, 2},
    {0, 0, 3, {{kKeys.round[0].x - kKeys.keyRadius, kKeys.round[0].y}}, 1},
    {6, 0, 4, {{kPadX, 662}, {kPadX, kPadY + kArrowTip}}, 2},
    {5, 1, 0, {{kPadX, 440}, {kPadX, kPadY - kArrowTip}}, 2},
    {2, 1, 1, {{kKeys.round[2].x + kKeys.keyRadius, kKeys.round[2].y}}, 1},
    {8, 1, 2, {{kKeys.round[3].x, kPadY - 6}, {kPadX + kArrowTip, kPadY}}, 2},
    {3, 1, 3, {{kKeys.round[3].x + kKeys.keyRadius, kKeys.round[3].y}}, 1},
    {9, 1, 4, {{500, 650}, {kPadX + kKeys.centreRadius * 0.7071, kPadY + kKeys.centreRadius * 0.7071}}, 2},
};

// What the picture shows, gathered before anything is drawn.
struct Picture {
    std::string title;     // the profile's name
    std::string subtitle;  // its file and the flags set
    bool forApplication = false;
    std::vector<Cell> grid;  // sources application (or own), default, empty
};

int fail(std::ostream& err, const std::string& message)
{
    err << "quillprof: " << message << "\n";
    return 2;
}

std::string lowerExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// Reads the folder's default profile and the application's as `show` does: a missing file is
// an empty default, or an application without slots of its own.
bool gatherPicture(const std::vector<std::string>& positional, Picture* picture, std::string* problem)
{
    const std::string& folder = positional[0];
    std::string defaultPath = findInFolder(folder, "default.cfg");
    ProfileFile defaultFile, appFile;
    Profile fallback = {};
    if (defaultPath.empty()) {
        makeEmptyProfile(fallback.buffer);
        fallback.loaded = true;
    } else if (readProfileFile(defaultPath, &defaultFile)) {
        fallback = load(defaultFile);
    } else {
        *problem = "cannot read " + defaultPath;
        return false;
    }
    picture->forApplication = positional.size() == 2;
    std::string fileName = defaultPath.empty() ? std::string() : defaultFile.name;
    int flags = fallback.flags;
    if (picture->forApplication) {
        std::string appPath = findInFolder(folder, profileFileName(positional[1]));
        Profile application = {};
        if (!appPath.empty() && !readProfileFile(appPath, &appFile)) {
            *problem = "cannot read " + appPath;
            return false;
        }
        if (!appPath.empty())
            application = load(appFile);
        picture->grid = effectiveGrid(appPath.empty() ? nullptr : &application, &fallback);
        fileName = appPath.empty() ? std::string() : appFile.name;
        flags = appPath.empty() ? 0 : application.flags;
        picture->title = positional[1];
    } else {
        picture->grid = effectiveGrid(nullptr, &fallback);
        // Shown as the default profile, its own slots are its own.
        for (Cell& cell : picture->grid)
            if (cell.source == "default")
                cell.source = "own";
        picture->title = "<Default>";
    }
    picture->subtitle = fileName.empty() ? std::string("no profile file") : fileName;
    if (flags & DisableDefault)
        picture->subtitle += " \xC2\xB7 default settings disabled";
    if (flags & DisableNavigation)
        picture->subtitle += " \xC2\xB7 navigation button disabled";
    return true;
}

// The text as it fits in the width in the current font: cut, with "…" behind, when it does not.
std::string fitted(cairo_t* cr, const std::string& text, double width)
{
    return textAdvance(cr, text) <= width ? text : cutToFit(cr, text, width);
}

void drawText(cairo_t* cr, double x, double baseline, const std::string& text, Rgb colour)
{
    setColour(cr, colour);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, text.c_str());
}

void drawCentredText(cairo_t* cr, Point centre, const std::string& text, Rgb colour)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    drawText(cr, centre.x - extents.x_bearing - extents.width / 2, centre.y - extents.y_bearing - extents.height / 2,
             text, colour);
}

// On the screen, how many gestures come from where, in the shades of the label blocks.
void drawSummary(cairo_t* cr, const Picture& picture)
{
    int own = 0, fallback = 0, empty = 0;
    for (const Cell& cell : picture.grid)
        ++(cell.source == "empty" ? empty : cell.source == "default" ? fallback : own);
    std::vector<std::pair<std::string, Rgb>> lines = {{std::to_string(own) + " of its own", kInk}};
    if (picture.forApplication)
        lines.push_back({std::to_string(fallback) + " from <Default>", kFallbackInk});
    lines.push_back({std::to_string(empty) + " not assigned", kMuted});
    double centre = (kScreenLeft + kScreenRight) / 2, baseline = (kScreenTop + kScreenBottom) / 2 - 10;
    setFont(cr, 12, false);
    const std::string heading = "gestures in force";
    drawText(cr, centre - textAdvance(cr, heading) / 2, baseline - 26, heading, kMuted);
    setFont(cr, 14, true);
    for (const auto& line : lines) {
        drawText(cr, centre - textAdvance(cr, line.first) / 2, baseline, line.first, line.second);
        baseline += 22;
    }
}

void drawDevice(cairo_t* cr, const Picture& picture)
{
    const std::string& title = picture.title;
    drawBody(cr, {kBodyLeft, kBodyTop, kBodyRight - kBodyLeft, kBodyBottom - kBodyTop}, 30, kBodyShade, kBodyEdge, 2);
    // The side button, and the speaker above the screen.
    drawSideKey(cr, {kBodyLeft - 6, kSideKeyY - 24, 8, 48}, false);
    drawOpening(cr, {kPadX - 26, 96, 52, 6}, 3, kBodyEdge);
    drawOpening(cr, {kScreenLeft - 6, kScreenTop - 6, kScreenRight - kScreenLeft + 12, kScreenBottom - kScreenTop + 12},
                6, {0.08, 0.09, 0.11});
    cairo_rectangle(cr, kScreenLeft, kScreenTop, kScreenRight - kScreenLeft, kScreenBottom - kScreenTop);
    setColour(cr, kScreen);
    cairo_fill(cr);
    cairo_rectangle(cr, kScreenLeft, kScreenTop, kScreenRight - kScreenLeft, 22);
    setColour(cr, kTitleBar);
    cairo_fill(cr);
    setFont(cr, 12, true);
    drawText(cr, kScreenLeft + 8, kScreenTop + 16, fitted(cr, title, kScreenRight - kScreenLeft - 16), kWhite);
    drawSummary(cr, picture);

    setFont(cr, 12, true);
    for (int key = 0; key < 4; ++key) {
        drawRoundKey(cr, kKeys, key, false);
        drawCentredText(cr, {kKeys.round[key].x, kKeys.round[key].y}, std::to_string(key + 1), kKeyInk);
    }
    const bool unlit[5] = {};
    drawPad(cr, kKeys, {kPadX, kPadY}, kPadLook, unlit);
}

Rgb sourceInk(const Cell& cell)
{
    return cell.source == "empty" ? kEmptyInk : cell.source == "default" ? kFallbackInk : kInk;
}

// One button's block: its name, then press, double-click and hold with the action in force.
void drawCard(cairo_t* cr, const Callout& callout, const std::vector<Cell>& grid)
{
    double left = kCardLeft[callout.side], top = kFirstCardTop + callout.row * kCardPitch;
    roundedRectangle(cr, left, top, kCardWidth, kCardHeight, 6);
    fillAndStroke(cr, kCard, kCardEdge, 1);
    setFont(cr, 14, true);
    drawText(cr, left + 10, top + 19, kButtonNames[callout.button], kInk);
    for (int gesture = 0; gesture < kGestureCount; ++gesture) {
        const Cell& cell = grid[static_cast<std::size_t>(slotNumber(callout.button, gesture))];
        double baseline = top + 39 + gesture * 17;
        setFont(cr, 11, false);
        drawText(cr, left + 10, baseline, kGestureNames[gesture], kMuted);
        setFont(cr, 13, cell.source != "empty" && cell.source != "default");
        std::string shown = cell.shown.empty() ? std::string("\xE2\x80\x93") : cell.shown;
        drawText(cr, left + 10 + kGestureColumn, baseline, fitted(cr, shown, kCardWidth - 20 - kGestureColumn),
                 sourceInk(cell));
    }
}

// The leader from the block's heading along the gutter to the button, ending in a dot.
void drawLeader(cairo_t* cr, const Callout& callout)
{
    bool right = callout.side == 1;
    double top = kFirstCardTop + callout.row * kCardPitch + 14;
    double start = right ? kCardLeft[1] : kCardLeft[0] + kCardWidth;
    // The upper rows turn down nearest the body, so the lower rows' leaders pass outside them.
    double gutter = right ? kBodyRight + 12 + 10 * callout.row : kBodyLeft - 12 - 10 * callout.row;
    cairo_move_to(cr, start, top);
    cairo_line_to(cr, gutter, top);
    cairo_line_to(cr, gutter, callout.path[0].y);
    for (int point = 0; point < callout.points; ++point)
        cairo_line_to(cr, callout.path[point].x, callout.path[point].y);
    setColour(cr, kLeader);
    cairo_set_line_width(cr, 1.3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    const Point& end = callout.path[callout.points - 1];
    circle(cr, end.x, end.y, 3);
    setColour(cr, {0.85, 0.33, 0.20});
    cairo_fill(cr);
}

void drawLegend(cairo_t* cr, bool forApplication)
{
    struct Entry {
        Rgb colour;
        bool bold;
        const char* sample;
        const char* meaning;
    };
    const Entry own = {kInk, true, "Aa", forApplication ? "the application's own" : "the profile's own"};
    const Entry fallback = {kFallbackInk, false, "Aa", "from <Default>"};
    const Entry empty = {kEmptyInk, false, "\xE2\x80\x93", "not assigned"};
    std::vector<Entry> entries = {own};
    if (forApplication)
        entries.push_back(fallback);
    entries.push_back(empty);
    double baseline = 26;
    for (const Entry& entry : entries) {
        setFont(cr, 13, entry.bold);
        drawText(cr, kCardLeft[1] + 40, baseline, entry.sample, entry.colour);
        setFont(cr, 12, false);
        drawText(cr, kCardLeft[1] + 70, baseline, entry.meaning, kMuted);
        baseline += 18;
    }
}

void drawPictureOn(cairo_t* cr, const Picture& picture)
{
    setColour(cr, kWhite);
    cairo_paint(cr);
    setFont(cr, 24, true);
    drawText(cr, 16, 38, fitted(cr, picture.title, kCardLeft[1] + 24 - 16), kInk);
    setFont(cr, 12, false);
    drawText(cr, 16, 60, fitted(cr, picture.subtitle, kCardLeft[1] + 24 - 16), kMuted);
    drawLegend(cr, picture.forApplication);
    drawDevice(cr, picture);
    for (const Callout& callout : kCallouts) {
        drawCard(cr, callout, picture.grid);
        drawLeader(cr, callout);
    }
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : std::string(1, c);
    return out;
}

// Cairo writes text as glyph outlines; a title and description keep it findable as text.
void addDescription(std::string* svg, const Picture& picture)
{
    std::size_t open = svg->find("<svg");
    std::size_t end = open == std::string::npos ? open : svg->find('>', open);
    if (end == std::string::npos)
        return;
    std::string description = "<title>" + escaped(picture.title) + "</title>\n<desc>\n";
    for (int slot = 0; slot < kGestureSlotCount; ++slot) {
        const Cell& cell = picture.grid[static_cast<std::size_t>(slot)];
        description += escaped(std::string(kButtonNames[slotButton(slot)]) + " " + kGestureNames[slotGesture(slot)] + ": " +
                               (cell.shown.empty() ? "-" : cell.shown) + " (" + cell.source + ")") +
                       "\n";
    }
    svg->insert(end + 1, "\n" + description + "</desc>");
}

// The picture's file as bytes; false with the reason when cairo fails.
bool render(const Picture& picture, bool svg, std::string* bytes, std::string* problem)
{
    cairo_surface_t* surface = svg ? cairo_svg_surface_create_for_stream(appendBytes, bytes, kWidth, kHeight)
                                   : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    if (svg)
        cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    drawPictureOn(cr, picture);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status == CAIRO_STATUS_SUCCESS && svg) {
        cairo_surface_finish(surface);
        status = cairo_surface_status(surface);
    } else if (status == CAIRO_STATUS_SUCCESS) {
        status = cairo_surface_write_to_png_stream(surface, appendBytes, bytes);
    }
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        *problem = cairo_status_to_string(status);
        return false;
    }
    if (svg)
        addDescription(bytes, picture);
    return true;
}

}  // namespace

int drawPicture(const std::vector<std::string>& positional, const CommandOptions& options, std::ostream& out,
                std::ostream& err)
{
    if (positional.empty() || positional.size() > 2)
        return fail(err, std::string("picture needs a folder and at most one application\n") + kUsage);
    if (options.output.empty())
        return fail(err, std::string("picture needs -o FILE.png or FILE.svg\n") + kUsage);
    std::string extension = lowerExtension(options.output);
    if (extension != ".png" && extension != ".svg")
        return fail(err, "picture writes .png or .svg, not " + options.output);
    std::error_code error;
    if (!std::filesystem::is_directory(positional[0], error))
        return fail(err, "no such folder: " + positional[0]);

    Picture picture;
    std::string problem, bytes;
    if (!gatherPicture(positional, &picture, &problem))
        return fail(err, problem);
    if (!render(picture, extension == ".svg", &bytes, &problem))
        return fail(err, "cannot draw the picture of " + picture.title + ": " + problem);
    if (!writeFileWhole(options.output, bytes, &problem))
        return fail(err, "cannot write " + options.output + ": " + problem);
    out << "picture of " << picture.title << " written to " << options.output << " (" << kWidth << " x " << kHeight
        << ")\n";
    return 0;
}
