#include "tools/drawing/cairo_shapes.h"

namespace {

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
