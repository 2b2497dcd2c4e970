// Macro file names, shared by the picker's list, its result and its rename.
#include "profiles/macro_names.h"

#include <cstring>
#include <cwchar>

namespace {

// Adds, recognises and strips the macro extension, and checks typed names. Both text widths share
// one template, so an 8-bit and a wide argument follow the same rule.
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

template <typename Char>
bool endsWithExtension(const Char* name, std::size_t length)
{
    if (length < kExtensionLength)
        return false;
    // Counted back from length, so only the last four characters decide. An 8-bit character
    // outside ASCII cannot equal one of the extension's.
    const Char* tail = name + length - kExtensionLength;
    for (std::size_t i = 0; i < kExtensionLength; ++i)
        if (asciiLower(static_cast<wchar_t>(tail[i])) != kExtension[i])
            return false;
    return true;
}

}  // namespace

bool hasMacExtension(const wchar_t* name)
{
    return endsWithExtension(name, std::wcslen(name));
}

bool makeMacroResult(wchar_t* name, std::size_t capacity)
{
    // Room for the NUL is included: "Demo" needs a capacity of 9, as 4 + 4 must stay below it.
    if (std::wcslen(name) + kExtensionLength >= capacity)
        return false;
    std::wcscat(name, kExtension);
    return true;
}

std::size_t macroNameLength(const wchar_t* argument)
{
    std::size_t length = std::wcslen(argument);
    return endsWithExtension(argument, length) ? length - kExtensionLength : length;
}

std::size_t macroNameLength(const char* argument)
{
    std::size_t length = std::strlen(argument);
    return endsWithExtension(argument, length) ? length - kExtensionLength : length;
}

bool acceptMacroName(wchar_t* name)
{
    std::size_t length = std::wcslen(name);
    while (length > 0 && isTrimmed(name[length - 1]))
        name[--length] = L'\0';
    std::size_t start = 0;
    while (start < length && isTrimmed(name[start]))
        ++start;
    // The ranges overlap, and the extra character moves the NUL too. The trimmed text stays in
    // name even when it is then refused.
    std::wmemmove(name, name + start, length - start + 1);
    if (!name[0] || std::wcsstr(name, L".."))
        return false;
    return !std::wcspbrk(name, L"\\/:*?\"<>|");
}
