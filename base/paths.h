// Building file paths in the program's fixed-size buffers without ever writing past them.
#pragma once
#include <cstddef>
#include <initializer_list>

// Path and window-text buffers hold 259 characters plus the terminator.
constexpr std::size_t kPathCapacity = 260;

// Joins the pieces into out (capacity in characters, terminator included). When the result
// does not fit, out is left empty and the result is false: the caller treats that path as
// one that does not exist.
bool joinPath(wchar_t* out, std::size_t capacity, std::initializer_list<const wchar_t*> pieces);
