// The program's localised texts: German and Spanish tables by message number, with the
// English text written at every call site.
#pragma once
#include <windows.h>

// The text for a message number in the language of the settings (`lang` 1 German, 2 Spanish,
// anything else English); the caller's English text where the language has no entry.
// Window null: returns the text (a constant, never freed). Window given: sets the text as the
// window's text and returns null.
const wchar_t* getText(unsigned number, HWND window, const wchar_t* english);
