// The shapes the native pictures of the handheld share (quillprof's picture, the run device's
// frame), drawn with cairo. Each shape begins a sub-path of its own, so that a current point
// left by text drawn before is never joined to it with a line.
#pragma once
#include <cairo.h>

struct Rgb {
    double r, g, b;
};

void setColour(cairo_t* cr, Rgb colour);
void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius);
void circle(cairo_t* cr, double x, double y, double radius);
// Fills the current path, then draws its edge; the path is used up.
void fillAndStroke(cairo_t* cr, Rgb fill, Rgb edge, double lineWidth);
