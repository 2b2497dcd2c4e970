// The shapes and text the native pictures of the handheld share (quillprof's picture, the run
// device's frame), drawn with cairo. Each shape begins a sub-path of its own, so that a current point
// left by text drawn before is never joined to it with a line.
#pragma once
#include <cairo.h>

#include <string>

struct Rgb {
    double r, g, b;
};

void setColour(cairo_t* cr, Rgb colour);
void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius);
void circle(cairo_t* cr, double x, double y, double radius);
// Fills the current path, then draws its edge; the path is used up.
void fillAndStroke(cairo_t* cr, Rgb fill, Rgb edge, double lineWidth);

// The current font: sans-serif, bold or not, `size` high.
void setFont(cairo_t* cr, double size, bool bold);
// How far text moves the current point in the current font.
double textAdvance(cairo_t* cr, const std::string& text);
// The text cut after a whole character, and before the spaces there, with "…" behind, so that
// it fits the width in the current font ("…" alone when nothing does).
std::string cutToFit(cairo_t* cr, std::string text, double width);
