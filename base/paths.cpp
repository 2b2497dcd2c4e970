// Path joining with a hard capacity.
#include "base/paths.h"

#include <cwchar>

// Copies piece by piece, keeping used below capacity so the subtraction cannot wrap and the
// terminator fits: with 250 of 260 used, 9 more characters fit, 10 fail.
bool joinPath(wchar_t* out, std::size_t capacity, std::initializer_list<const wchar_t*> pieces)
{
    if (capacity == 0)
        return false;
    std::size_t used = 0;
    for (const wchar_t* piece : pieces) {
        std::size_t length = std::wcslen(piece);
        if (length >= capacity - used) {
            out[0] = L'\0';
            return false;
        }
        std::wmemcpy(out + used, piece, length);
        used += length;
    }
    out[used] = L'\0';
    return true;
}
