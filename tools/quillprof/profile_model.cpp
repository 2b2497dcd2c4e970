// The grid and the text conversions over the byte core, as the inspector's commands show them.
#include "tools/quillprof/profile_model.h"

#include <cstring>

#include "profiles/action_catalogue.h"
#include "profiles/text_convert.h"

// The position is the button's number within a slot, and the text is also the key in an exported
// file, so reordering or respelling a name changes how existing exports are read.
const char* const kButtonNames[kButtonCount] = {"Button 1", "Button 2", "Button 3", "Button 4", "Button 5",
                                            "Up",       "Down",     "Left",     "Right",    "Centre"};

std::string utf8(const char* text, int length)
{
    wchar_t wide[kPathCapacity];
    toWide(text, length, wide, kPathCapacity);
    std::string out;
    // Each wide character becomes one to three bytes: U+00E9 gives C3 A9 and U+20AC gives E2 82
    // AC. Three bytes reach U+FFFF, enough for the characters of the device's 8-bit code page.
    for (const wchar_t* c = wide; *c; ++c) {
        unsigned long code = static_cast<unsigned long>(*c);
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::string utf8(const wchar_t* wide)
{
    char narrow[2 * kPathCapacity];
    int length = toAnsiFitting(wide, narrow, static_cast<int>(sizeof narrow) - 1);
    narrow[length] = '\0';
    return utf8(narrow);
}

Profile load(const ProfileFile& file)
{
    Profile profile;
    profile.loaded = fillProfile(profile.buffer, file.bytes.data(), file.bytes.size(), &profile.flags);
    return profile;
}

Cell describe(const char* slot, const char* source)
{
    Cell cell = {utf8(slot), "empty", "", source};
    SlotDisplay display = decodeSlot(slot, 0);
    if (display.kind == SlotKind::NothingAssigned) {
        // An empty slot belongs to neither profile, whatever source the caller passed.
        cell.source = "empty";
        return cell;
    }
    cell.shown = utf8(display.text);
    if (display.kind == SlotKind::Program) {
        cell.kind = "program";
        return cell;
    }
    // In the order of ArgumentKind.
    static const char* const kKindNames[] = {"action", "document", "macro", "shortcut"};
    // The enumerator's number is the index, so a kind added to ArgumentKind needs its word in the
    // table at the same position, or this reads past its end.
    cell.kind = kKindNames[static_cast<int>(actionRow(display.actionIndex).argument)];
    return cell;
}

std::vector<Cell> effectiveGrid(const Profile* application, const Profile* fallback)
{
    std::vector<Cell> grid;
    // The slot number is the cell's index in the result. With no application the flags are 0, so
    // nothing turns the defaults off.
    for (int slot = 0; slot < kGestureSlotCount; ++slot) {
        bool fromDefault = false;
        const char* text = slotInForce(application ? &application->buffer : nullptr, application ? application->flags : 0,
                                       fallback ? &fallback->buffer : nullptr, slot, &fromDefault);
        grid.push_back(describe(text, fromDefault ? "default" : "application"));
    }
    return grid;
}


namespace {

// Decodes one UTF-8 character at text[*at]; -1 for a malformed one.
long nextCharacter(const std::string& text, std::size_t* at)
{
    unsigned char lead = static_cast<unsigned char>(text[*at]);
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    // All the bytes the lead announces must be there: a two-byte lead in the last position makes
    // at + 1 equal to the size and is refused.
    if (extra < 0 || *at + static_cast<std::size_t>(extra) >= text.size() + (extra ? 0 : 1))
        return -1;
    // The mask strips the length bits: 0x1F, 0x0F or 0x07 for one, two or three further bytes.
    long code = extra ? lead & (0x3F >> extra) : lead;
    for (int i = 1; i <= extra; ++i) {
        unsigned char next = static_cast<unsigned char>(text[*at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80)
            return -1;
        code = code << 6 | (next & 0x3F);
    }
    static const long smallest[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, such as C0 80 for 0, surrogates and codes past U+10FFFF. The
    // position has not moved yet, so it advances only past a good character.
    if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return -1;
    *at += static_cast<std::size_t>(extra) + 1;
    return code;
}

}  // namespace

bool deviceText(const std::string& utf8Text, std::string* out)
{
    out->clear();
    for (std::size_t at = 0; at < utf8Text.size();) {
        long code = nextCharacter(utf8Text, &at);
        // Takes in the -1 of a malformed character and also a NUL, so accepted text never holds
        // one. On false, out keeps what was converted before.
        if (code <= 0 || code > 0xFFFF)
            return false;
        wchar_t wide[2] = {static_cast<wchar_t>(code), L'\0'};
        char narrow[4];
        int length = toAnsiFitting(wide, narrow, 3);
        wchar_t back[4];
        // Only a character that comes back from its byte has an 8-bit form.
        if (length != 1 || toWide(narrow, 1, back, 4) != 1 || back[0] != wide[0])
            return false;
        *out += narrow[0];
    }
    return true;
}
