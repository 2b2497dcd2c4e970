// The handheld's body and keys as every native picture of it draws them (the run device's
// frame, quillprof's picture): the shapes and the keys' colours are these; each picture
// chooses its sizes, its body's shade, where the openings sit and which keys are lit.
#pragma once
#include <cairo.h>

#include "tools/drawing/cairo_shapes.h"
#include "tools/drawing/handheld_keys.h"

constexpr Rgb kKeyFace = {0.33, 0.37, 0.44};
constexpr Rgb kKeyEdge = {0.62, 0.66, 0.72};
constexpr Rgb kKeyLit = {0.55, 0.68, 0.86};  // a key held down
constexpr Rgb kKeyInk = {1, 1, 1};           // the keys' numbers and the pad's arrows

struct Box {
    double x, y, width, height;
};

// The body's shade: a linear gradient from `from` to `to` through its stops.
struct BodyShade {
    KeySpot from, to;
    int stops;  // 3 at most
    double offsets[3];
    Rgb colours[3];
};

// The body, a rounded box in its shade, with an edge `edgeWidth` wide (none when 0).
void drawBody(cairo_t* cr, Box body, double radius, const BodyShade& shade, Rgb edge, double edgeWidth);
// A dark opening in the body: the speaker's slot, the screen's bezel.
void drawOpening(cairo_t* cr, Box opening, double radius, Rgb colour);
// Button 5, a bar on the body's side.
void drawSideKey(cairo_t* cr, Box key, bool lit);
// The face of button 1-4 (index 0-3); its number is the picture's own.
void drawRoundKey(cairo_t* cr, const HandheldKeys& keys, int button, bool lit);

// What a picture chooses for its pad.
struct PadLook {
    double ringEdge;
    Rgb centreFace;
    double centreEdge;
    double arrowWing;  // the angle between an arrow's tip and each of its back corners, radians
};
constexpr double kSquareBackedArrow = 1.5707963267948966;  // a right angle

// The pad around `centre`: its ring, an arrow for each direction and its centre key, lit in
// the keyboard driver's order (up, down, left, right, centre).
void drawPad(cairo_t* cr, const HandheldKeys& keys, KeySpot centre, const PadLook& look, const bool lit[5]);
