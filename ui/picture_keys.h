// Pictures the keyboard reaches as a tap does: a picture that is a tab stop shows a dotted
// focus rectangle while it has the focus and Space or Enter on it is its tap; a group of
// pictures (the hardware buttons and the pad) is one tab stop, the picture showing the
// selection, and the arrows on it go to its page, which moves the selection.
#pragma once
#include <windows.h>

// Sent to a page when an arrow key reaches a picture of its group: wParam the key (VK_LEFT,
// VK_RIGHT, VK_UP or VK_DOWN).
constexpr UINT kPictureArrow = WM_APP + 3;

// Lets the keyboard reach one of a page's picture controls: a tap picture answers Space and
// Enter, a picture of a group hands the arrows to its page. Called once the control exists.
void reachPictureByKeys(HWND picture, bool ofGroup);

// Makes the control the one tab stop of the group of controls; when one of the group had the
// focus, the control takes it.
void moveGroupTabStop(HWND page, const int* group, int count, int id);

// Where an arrow moves from the current choice in a row of choices as they stand on the page
// from left to right: Right and Down to the next, Left and Up to the one before, round at the
// ends, passing over the choices skip refuses (none when it is null). The choice, or -1 when
// no other is left.
int nextInRow(const int* row, int count, int current, WPARAM key, bool (*skip)(int choice));
