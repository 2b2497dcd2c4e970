// The modifier keys as the companion tells them apart: each key, left and right alike, with
// the platform's MOD_ value of the modifier it is.
#pragma once
#include <windows.h>

// Win first: it is the one the hardware buttons come with, and the first to be let go of.
constexpr UINT kModifierKeys[] = {VK_LWIN,     VK_RWIN,     VK_LSHIFT, VK_RSHIFT, VK_SHIFT, VK_LCONTROL,
                                  VK_RCONTROL, VK_CONTROL, VK_LMENU,  VK_RMENU,  VK_MENU};

// MOD_SHIFT, MOD_CONTROL, MOD_ALT or MOD_WIN; 0 for a key that is no modifier.
inline UINT modifierOf(UINT key)
{
    switch (key) {
    case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: return MOD_SHIFT;
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: return MOD_CONTROL;
    case VK_MENU: case VK_LMENU: case VK_RMENU: return MOD_ALT;
    case VK_LWIN: case VK_RWIN: return MOD_WIN;
    }
    return 0;
}
