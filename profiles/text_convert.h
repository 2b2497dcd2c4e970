// Conversions between the profile files' 8-bit text and the program's wide text, always
// within the capacity of the buffer they write.
#pragma once
#include <cstddef>

// Converts length bytes of 8-bit text (or up to its NUL when length is negative) into out,
// capacity in characters including the terminator; longer text is cut. Returns the number
// of characters written, terminator not counted.
int toWide(const char* text, int length, wchar_t* out, int capacity);

// Converts the longest leading part of text whose 8-bit form fits into room bytes, whole
// characters only; writes no terminator. Returns the number of bytes written.
int toAnsiFitting(const wchar_t* text, char* out, int room);

// Number of bytes of text's 8-bit form, terminator not counted.
int ansiLength(const wchar_t* text);

// A new wide string holding length characters of text (up to its NUL when length is
// negative), or null when the memory cannot be had; the caller frees it with free().
wchar_t* copyWide(const wchar_t* text, int length = -1);

// The same text, letters compared without regard to case (umlauts and accents included).
bool sameTextIgnoringCase(const wchar_t* a, const wchar_t* b);
