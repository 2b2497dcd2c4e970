// The handheld's body and keys: one drawing for every picture of it.
#include "tools/drawing/handheld_drawing.h"

#include <cmath>

namespace {

// Paints the handheld part by part from the positions and sizes it is given. Each function lays a
// path and uses it up at once, and later paint covers earlier, so the body must be drawn before
// its openings and keys. A lit key differs from an unlit one in its fill colour only.
constexpr double kPi = 3.14159265358979;

// A triangle pointing away from the pad's centre at `angle`, its tip an arrow's size beyond
// its reach.
void arrow(cairo_t* cr, const HandheldKeys& keys, KeySpot centre, double angle, double wing, bool lit)
{
    double cx = centre.x + keys.arrowReach * std::cos(angle), cy = centre.y + keys.arrowReach * std::sin(angle);
    const double size = keys.arrowSize;
    // Anything left in the current path would otherwise be filled along with the triangle.
    cairo_new_path(cr);
    cairo_move_to(cr, cx + size * std::cos(angle), cy + size * std::sin(angle));
    // With a reach of 31, a size of 9 and a right-angled wing, the up arrow has its tip 40 above
    // the pad's centre and its back corners 31 above it, 9 to either side.
    cairo_line_to(cr, cx + size * std::cos(angle + wing), cy + size * std::sin(angle + wing));
    cairo_line_to(cr, cx + size * std::cos(angle - wing), cy + size * std::sin(angle - wing));
    cairo_close_path(cr);
    setColour(cr, lit ? kKeyLit : kKeyInk);
    cairo_fill(cr);
}

}  // namespace

void drawBody(cairo_t* cr, Box body, double radius, const BodyShade& shade, Rgb edge, double edgeWidth)
{
    cairo_pattern_t* pattern = cairo_pattern_create_linear(shade.from.x, shade.from.y, shade.to.x, shade.to.y);
    for (int i = 0; i < shade.stops && i < 3; ++i)
        cairo_pattern_add_color_stop_rgb(pattern, shade.offsets[i], shade.colours[i].r, shade.colours[i].g,
                                         shade.colours[i].b);
    roundedRectangle(cr, body.x, body.y, body.width, body.height, radius);
    cairo_set_source(cr, pattern);
    if (edgeWidth > 0) {
        // The path must survive the fill for the edge to follow it. The stroke is centred on the
        // outline, so half its width lies outside the box.
        cairo_fill_preserve(cr);
        setColour(cr, edge);
        cairo_set_line_width(cr, edgeWidth);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    // The context holds its own reference to a source, so this gives up only the one from the
    // creation above.
    cairo_pattern_destroy(pattern);
}

void drawOpening(cairo_t* cr, Box opening, double radius, Rgb colour)
{
    roundedRectangle(cr, opening.x, opening.y, opening.width, opening.height, radius);
    setColour(cr, colour);
    cairo_fill(cr);
}

void drawSideKey(cairo_t* cr, Box key, bool lit)
{
    cairo_new_path(cr);
    roundedRectangle(cr, key.x, key.y, key.width, key.height, 3);
    fillAndStroke(cr, lit ? kKeyLit : kKeyFace, kKeyEdge, 1);
}

void drawRoundKey(cairo_t* cr, const HandheldKeys& keys, int button, bool lit)
{
    const KeySpot& key = keys.round[button];
    circle(cr, key.x, key.y, keys.keyRadius);
    fillAndStroke(cr, lit ? kKeyLit : kKeyFace, kKeyEdge, 1.5);
}

void drawPad(cairo_t* cr, const HandheldKeys& keys, KeySpot centre, const PadLook& look, const bool lit[5])
{
    circle(cr, centre.x, centre.y, keys.padRadius);
    fillAndStroke(cr, kKeyFace, kKeyEdge, look.ringEdge);
    // y grows downwards, so minus a quarter turn points up. The order must match that of lit.
    const double angles[4] = {-kPi / 2, kPi / 2, kPi, 0};  // up, down, left, right
    for (int i = 0; i < 4; ++i)
        arrow(cr, keys, centre, angles[i], look.arrowWing, lit[i]);
    circle(cr, centre.x, centre.y, keys.centreRadius);
    fillAndStroke(cr, lit[4] ? kKeyLit : look.centreFace, kKeyEdge, look.centreEdge);
}
