// The macro naming rules over any name: the picker's result and the rename's check.
#include <cstdint>
#include <cwchar>

#include "fuzz/fuzz_check.h"
#include "profiles/macro_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::size_t kCapacity = 100;
    wchar_t name[kCapacity];
    // At most 99 characters, leaving room for the terminator; the rest of a longer input is
    // ignored.
    std::size_t length = size < kCapacity - 1 ? size : kCapacity - 1;
    // A zero byte would end the name early, so it becomes x and wcslen(name) equals length.
    for (std::size_t i = 0; i < length; ++i)
        name[i] = data[i] ? static_cast<wchar_t>(data[i]) : L'x';
    name[length] = L'\0';

    wchar_t result[kCapacity];
    std::wmemcpy(result, name, length + 1);
    // The extension adds four characters: length 95 gives 99 and still fits, while 96 would need
    // 101 with the terminator, so only then may the call refuse, leaving the name unchanged.
    if (makeMacroResult(result, kCapacity)) {
        FUZZ_CHECK(std::wcslen(result) == length + 4 && std::wcslen(result) < kCapacity);
        FUZZ_CHECK(hasMacExtension(result) && !std::wmemcmp(result, name, length));
        FUZZ_CHECK(macroNameLength(result) == length);
    } else {
        FUZZ_CHECK(length + 4 >= kCapacity && !std::wcscmp(result, name));
    }

    wchar_t typed[kCapacity];
    std::wmemcpy(typed, name, length + 1);
    if (acceptMacroName(typed)) {
        // Checked first, as the last-character index below would wrap around on an empty name.
        FUZZ_CHECK(typed[0] != L'\0');
        FUZZ_CHECK(std::wcspbrk(typed, L"\\/:*?\"<>|") == nullptr);
        FUZZ_CHECK(std::wcsstr(typed, L"..") == nullptr);
        FUZZ_CHECK(typed[0] != L' ' && typed[std::wcslen(typed) - 1] != L' ');
    }
    return 0;
}
