// 8-bit text is the platform's code page (CP_ACP), as the companion mapper reads it.
#include "profiles/text_convert.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/core_calls.h"

int toWide(const char* text, int length, wchar_t* out, int capacity)
{
    if (capacity <= 0)
        return 0;
    if (length < 0)
        length = static_cast<int>(std::strlen(text));
    // No code page makes more than one character of a byte, so this many bytes always fit.
    if (length > capacity - 1)
        length = capacity - 1;
    int written = length > 0 ? MultiByteToWideChar(CP_ACP, 0, text, length, out, capacity - 1) : 0;
    out[written] = L'\0';
    return written;
}

int toAnsiFitting(const wchar_t* text, char* out, int room)
{
    int length = static_cast<int>(std::wcslen(text));
    // Every character takes at least one byte: start from the most that could fit.
    for (int count = length < room ? length : room; count > 0; --count) {
        int needed = WideCharToMultiByte(CP_ACP, 0, text, count, nullptr, 0, nullptr, nullptr);
        if (needed > 0 && needed <= room)
            return WideCharToMultiByte(CP_ACP, 0, text, count, out, room, nullptr, nullptr);
    }
    return 0;
}

int ansiLength(const wchar_t* text)
{
    int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    return size > 0 ? size - 1 : 0;
}

bool sameTextIgnoringCase(const wchar_t* a, const wchar_t* b)
{
    return textsEqualIgnoringCase(a, b);
}
