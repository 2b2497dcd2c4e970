// The device frame's picture: the handheld's body around its 240 x 320 screen, the five
// hardware buttons where the Buttons page puts them (button 5 on the side), the pad, and
// the line below the screen. Drawn with cairo; plain C++ otherwise.
#pragma once
#include <cairo.h>

#include <string>
#include <vector>

constexpr int kFrameWidth = 340;
constexpr int kFrameHeight = 610;
// Where the device's screen (the Wine desktop) sits inside the frame.
constexpr int kScreenX = 50;
constexpr int kScreenY = 64;
constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;

// Keys of the frame, in the keyboard driver's order: buttons 1-5, then the pad's up, down,
// left, right and centre.
constexpr int kFrameKeyCount = 10;
extern const char* const kFrameKeyNames[kFrameKeyCount];

// The middle of a key, where a click presses it.
void frameKeyCentre(int key, int* x, int* y);
// The key under a point of the frame, or -1.
int frameKeyAt(double x, double y);

// Breaks text at its spaces into lines no wider than width in cr's current font; a "·" or "→"
// stays with the word before it, and a word wider than the width has a line of its own.
std::vector<std::string> wrapLine(cairo_t* cr, const std::string& text, double width);

// Paints the whole frame (the screen's area left dark; the screen covers it): pressed keys
// lit, the line in its strip, wrapped onto a second line (a third, smaller) when long.
void paintFrame(cairo_t* cr, const bool pressed[kFrameKeyCount], const std::string& line);
