// Shapes and text for the native pictures, on top of cairo's paths and toy fonts.
#include "tools/drawing/cairo_shapes.h"

namespace {

// Builds outlines and text on a cairo context the caller owns. The shape functions only add to the
// current path, so nothing shows until fillAndStroke or a fill of the caller's paints it. Colour,
// line width and font stay set in the context afterwards, and text is measured in whatever font
// was chosen last.
constexpr double kPi = 3.14159265358979;

}  // namespace

void setColour(cairo_t* cr, Rgb colour)
{
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
}

void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius)
{
    const double quarter = kPi / 2;
    cairo_new_sub_path(cr);
    // cairo joins each arc to the one before with a straight side. Angles grow clockwise here, as
    // y points down, so the corners run top right, bottom right, bottom left, top left.
    cairo_arc(cr, x + width - radius, y + radius, radius, -quarter, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, quarter);
    cairo_arc(cr, x + radius, y + height - radius, radius, quarter, 2 * quarter);
    cairo_arc(cr, x + radius, y + radius, radius, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double x, double y, double radius)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, radius, 0, 2 * kPi);
}

void fillAndStroke(cairo_t* cr, Rgb fill, Rgb edge, double lineWidth)
{
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    setColour(cr, edge);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

void setFont(cairo_t* cr, double size, bool bold)
{
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double textAdvance(cairo_t* cr, const std::string& text)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

std::string cutToFit(cairo_t* cr, std::string text, double width)
{
    const std::string ellipsis = "\xE2\x80\xA6";
    while (!text.empty() && textAdvance(cr, text + ellipsis) > width) {
        std::size_t end = text.size() - 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character: for "é" (C3 A9) end steps back
        // from A9 to C3, so both bytes go and no half character is measured.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        text.erase(end);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
    }
    // Text that fits uncut gets the ellipsis too; a caller who wants it bare has to measure it
    // first.
    return text + ellipsis;
}
