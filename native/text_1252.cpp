// The 8-bit text conversions for the native tools: the device's code page, Windows-1252,
// by table (quillWend itself asks the platform). Letters compare without regard to case in
// ASCII and Latin-1, as the device folds them.
#include "profiles/text_convert.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// 0x80-0x9F; the five bytes 1252 leaves open stand for the control characters of their value,
// as the platform converts them, so that every byte survives a round trip.
const wchar_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                           0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                           0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

wchar_t widen(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : static_cast<wchar_t>(byte);
}

// The byte for a character; '?' for one the code page lacks, as the platform writes it.
char narrowChar(wchar_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

wchar_t fold(wchar_t c)
{
    if ((c >= L'a' && c <= L'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<wchar_t>(c - 0x20);
    return c;
}

}  // namespace

int toWide(const char* text, int length, wchar_t* out, int capacity)
{
    if (capacity <= 0)
        return 0;
    if (length < 0)
        length = static_cast<int>(std::strlen(text));
    if (length > capacity - 1)
        length = capacity - 1;
    for (int i = 0; i < length; ++i)
        out[i] = widen(static_cast<unsigned char>(text[i]));
    out[length] = L'\0';
    return length;
}

int toAnsiFitting(const wchar_t* text, char* out, int room)
{
    int length = static_cast<int>(std::wcslen(text));
    int count = length < room ? length : room;
    for (int i = 0; i < count; ++i)
        out[i] = narrowChar(text[i]);
    return count > 0 ? count : 0;
}

int ansiLength(const wchar_t* text)
{
    return static_cast<int>(std::wcslen(text));
}

bool sameTextIgnoringCase(const wchar_t* a, const wchar_t* b)
{
    for (; *a && *b; ++a, ++b)
        if (fold(*a) != fold(*b))
            return false;
    return *a == *b;
}
