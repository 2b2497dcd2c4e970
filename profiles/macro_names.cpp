// Macro file names, shared by the picker's list, its result and its rename.
#include "profiles/macro_names.h"

#include <cwchar>

namespace {

const wchar_t kExtension[] = L".mac";
constexpr std::size_t kExtensionLength = 4;

wchar_t asciiLower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool isTrimmed(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

}  // namespace

bool hasMacExtension(const wchar_t* name)
{
    std::size_t length = std::wcslen(name);
    if (length < kExtensionLength)
        return false;
    const wchar_t* tail = name + length - kExtensionLength;
    for (std::size_t i = 0; i < kExtensionLength; ++i)
        if (asciiLower(tail[i]) != kExtension[i])
            return false;
    return true;
}

void makeMacroResult(wchar_t* name, std::size_t capacity)
{
    if (capacity <= kExtensionLength || hasMacExtension(name))
        return;
    if (wchar_t* dot = std::wcsrchr(name, L'.'))
        *dot = L'\0';
    // The stem gives way so that the result always ends with the extension.
    std::size_t room = capacity - 1 - kExtensionLength;
    if (std::wcslen(name) > room)
        name[room] = L'\0';
    std::wcscat(name, kExtension);
}

bool acceptMacroName(wchar_t* name)
{
    std::size_t length = std::wcslen(name);
    while (length > 0 && isTrimmed(name[length - 1]))
        name[--length] = L'\0';
    std::size_t start = 0;
    while (start < length && isTrimmed(name[start]))
        ++start;
    std::wmemmove(name, name + start, length - start + 1);
    if (!name[0] || std::wcsstr(name, L".."))
        return false;
    return !std::wcspbrk(name, L"\\/:*?\"<>|");
}
