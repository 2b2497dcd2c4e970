// The C runtime's _vsnprintf and _vsnwprintf leave the text unended when it fills the buffer
// exactly or does not fit; here it is always ended.
#include "platform/text_format.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>

int formatText(char* out, std::size_t capacity, const char* format, ...)
{
    if (capacity == 0)
        return -1;
    va_list arguments;
    va_start(arguments, format);
    int length = _vsnprintf(out, capacity - 1, format, arguments);
    va_end(arguments);
    out[capacity - 1] = '\0';
    return length;
}

int formatWide(wchar_t* out, std::size_t capacity, const wchar_t* format, ...)
{
    if (capacity == 0)
        return -1;
    va_list arguments;
    va_start(arguments, format);
    int length = _vsnwprintf(out, capacity - 1, format, arguments);
    va_end(arguments);
    out[capacity - 1] = L'\0';
    return length;
}
