// Copying wide text, the same on every platform.
#include <cstdlib>
#include <cwchar>

#include "profiles/text_convert.h"

// Returns a terminated copy in a malloc block that the caller must free, or null when memory runs
// out; a negative length measures the text.
wchar_t* copyWide(const wchar_t* text, int length)
{
    std::size_t count = length < 0 ? std::wcslen(text) : static_cast<std::size_t>(length);
    wchar_t* copy = static_cast<wchar_t*>(std::malloc((count + 1) * sizeof(wchar_t)));
    if (!copy)
        return nullptr;
    std::wmemcpy(copy, text, count);
    copy[count] = L'\0';
    return copy;
}
