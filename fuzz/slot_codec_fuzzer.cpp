// Slot strings to list texts and back: decodeSlot and encodeChoice with the catalogue. Input:
// one byte of language, then the slot string.
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

#include "fuzz/fuzz_check.h"
#include "profiles/action_catalogue.h"
#include "profiles/text_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    int lang = data[0] % 4;
    std::string slot(reinterpret_cast<const char*>(data + 1), size - 1);
    slot = slot.substr(0, slot.find('\0')).substr(0, kSlotTextLimit);

    SlotDisplay display = decodeSlot(slot.c_str(), lang);
    FUZZ_CHECK(std::wcslen(display.text) < kPathCapacity);
    EncodedChoice encoded;
    const wchar_t* argument = nullptr;
    if (display.kind == SlotKind::Action && actionTakesArgument(display.actionIndex)) {
        // The argument as it was picked: the slot's text behind its code.
        static wchar_t picked[kPathCapacity];
        toWide(slot.c_str() + 2, -1, picked, kPathCapacity);
        argument = picked;
    }
    const wchar_t* chosen =
        display.kind == SlotKind::Action ? actionRow(display.actionIndex).names[languageColumn(lang)] : display.text;
    bool fits = encodeChoice(chosen, lang, argument, &encoded);
    FUZZ_CHECK(std::strlen(encoded.slot) <= static_cast<std::size_t>(kSlotTextLimit));
    FUZZ_CHECK(std::wcslen(encoded.shownText) < kPathCapacity);
    if (!fits)
        return 0;
    switch (display.kind) {
    case SlotKind::NothingAssigned:
        FUZZ_CHECK(encoded.slot[0] == '\0');
        break;
    case SlotKind::Action:
        // The code comes back; an argument comes back whole.
        FUZZ_CHECK(std::strncmp(encoded.slot, slot.c_str(), 2) == 0);
        if (argument)
            FUZZ_CHECK(slot == encoded.slot);
        break;
    case SlotKind::Program:
        // A program named like an action in this language is read as that action.
        if (findActionByName(display.text, lang) < 0)
            FUZZ_CHECK(slot == encoded.slot);
        break;
    }
    return 0;
}
