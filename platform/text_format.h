// Texts formatted into fixed buffers with the C runtime's own printf, which the handheld's
// coredll exports (_vsnprintf, _vsnwprintf); the C library's snprintf family would link a
// printf of MinGW's own into each program.
#pragma once
#include <cstddef>

// Formats into `out`, `capacity` characters with the terminator, which is always written.
// The length written, or -1 when the whole text did not fit (then `out` holds what fits).
int formatText(char* out, std::size_t capacity, const char* format, ...) __attribute__((format(ms_printf, 3, 4)));
int formatWide(wchar_t* out, std::size_t capacity, const wchar_t* format, ...);
