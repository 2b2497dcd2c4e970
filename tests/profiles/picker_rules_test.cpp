// The byte and naming rules behind the picker: the shortcut list's names, a macro's result
// name and the names a rename accepts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "profiles/macro_names.h"
#include "profiles/shortcut_list.h"

using namespace std::string_literals;

namespace {

std::vector<std::string> names(const std::string& bytes)
{
    std::vector<std::string> found;
    // The lambda captures nothing, so it can be passed as a plain function pointer, and the vector
    // travels through the context pointer. Each name is copied by its length inside the callback,
    // so the scan need not end it with a NUL.
    scanShortcutList(
        bytes.data(), bytes.size(),
        [](void* context, const char* name, std::size_t length) {
            static_cast<std::vector<std::string>*>(context)->emplace_back(name, length);
        },
        &found);
    return found;
}

TEST(ShortcutListTest, NamesEndAtEachStopRule)
{
    const std::string name300(300, 'n');
    // A name runs up to the next separator, and the next name begins after the following CR LF. A
    // line without a separator therefore joins the name after it, giving "note\r\nPaste". Of four
    // separators in a row, the first ends an empty name and the others belong to its rest, which
    // has no CR LF, so there is one name. The s suffix keeps the NUL bytes, at which a plain
    // literal would end.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> expected;
    } cases[] = {
        {"two entries", "Copy\xA7^c\r\nPaste\xA7^v\r\n", {"Copy", "Paste"}},
        {"no final CR LF", "Copy\xA7^c\r\nPaste\xA7^v", {"Copy", "Paste"}},
        {"a line without separator starts the next name", "Copy\xA7^c\r\nnote\r\nPaste\xA7^v\r\n", {"Copy", "note\r\nPaste"}},
        {"separator first: an empty row", "\xA7^x\r\nCut\xA7^x\r\n", {"", "Cut"}},
        {"no further separator", "Copy\xA7^c\r\ntrailing text", {"Copy"}},
        {"no CR LF after a separator ends after that entry", "Copy\xA7^c\nPaste\xA7^v\r\n", {"Copy"}},
        {"a lone CR is no line end", "Copy\xA7^c\rPaste\xA7^v\r\n", {"Copy"}},
        {"a NUL ends the list", "Copy\xA7^c\r\nPa\0ste\xA7^v\r\n"s, {"Copy"}},
        {"a NUL inside the rest", "Copy\xA7^\0c\r\nPaste\xA7^v\r\n"s, {"Copy"}},
        {"empty", "", {}},
        {"all separators", "\xA7\xA7\xA7\xA7", {""}},
        {"separators and line ends", "\xA7\r\n\xA7\r\n\xA7", {"", "", ""}},
        {"CR LF split by the end", "Copy\xA7^c\r", {"Copy"}},
        {"a 300-byte name keeps 259 bytes", name300 + "\xA7^c\r\n", {std::string(259, 'n')}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, names(c.bytes)) << c.what;
}

TEST(ShortcutListTest, ALargeListIsReadWithinItsBytes)
{
    // Each name contains the offset at which it starts, so no two entries are the same.
    std::string bytes;
    while (bytes.size() < 1024 * 1024)
        bytes += "Shortcut " + std::to_string(bytes.size()) + "\xA7^s\r\n";
    // No terminator behind the last byte: the scan must stop at the size by itself.
    std::vector<char> exact(bytes.begin(), bytes.end() - 2);
    std::size_t count = 0;
    scanShortcutList(exact.data(), exact.size(), [](void* n, const char*, std::size_t) { ++*static_cast<std::size_t*>(n); },
                     &count);
    EXPECT_EQ(names(bytes).size(), count);
    // With a six-digit offset an entry takes 9 + 6 + 5 = 20 bytes, so a megabyte holds about
    // 52,000 of them. The bound guards against both scans stopping early and agreeing on a small
    // number.
    EXPECT_GT(count, 50000u);
}

// The list shows each file's name without ".mac": the result names that file again, whatever
// dots its name holds, or nothing when it would not fit.
TEST(MacroNamesTest, ResultsNameTheListedFileOrNothing)
{
    // The buffer has 100 characters: 95 plus 4 for ".mac" and 1 for the terminator just fit, while
    // 96 would need 101. When it does not fit, the name must be left as it was.
    const struct {
        std::wstring listed;
        bool fits;
        std::wstring expected;
    } cases[] = {
        {L"Demo", true, L"Demo.mac"},
        {L"a.b", true, L"a.b.mac"},
        {L"x.y.z", true, L"x.y.z.mac"},
        {L"Walk.MAC", true, L"Walk.MAC.mac"},  // the file Walk.MAC.mac
        {L"", true, L".mac"},
        {std::wstring(95, L'm'), true, std::wstring(95, L'm') + L".mac"},
        {std::wstring(96, L'm'), false, std::wstring(96, L'm')},
        {std::wstring(99, L'q'), false, std::wstring(99, L'q')},
    };
    for (const auto& c : cases) {
        // The initializer fills the whole array with zeros. That matters because copy writes no
        // terminator, and at most 99 characters are copied over it.
        wchar_t result[100] = L"";
        c.listed.copy(result, 99);
        EXPECT_EQ(c.fits, makeMacroResult(result, 100)) << std::wstring(c.listed);
        EXPECT_EQ(c.expected, std::wstring(result)) << std::wstring(c.listed);
    }
    // The ending counts in any letter case, but it needs its dot and must be the last thing in the
    // name.
    EXPECT_TRUE(hasMacExtension(L"Walk.MaC"));
    EXPECT_FALSE(hasMacExtension(L"mac"));
    EXPECT_FALSE(hasMacExtension(L"Walk.mac.txt"));
}

TEST(MacroNamesTest, AMacrosNameIsItsArgumentWithoutTheExtension)
{
    // Only one ending is taken off, and only at the very end: "x.mac.mac" keeps the 5 characters
    // "x.mac", "a.mac.old" keeps all 9, and ".mac" alone leaves 0.
    const struct {
        const char* argument;
        std::size_t length;
    } cases[] = {
        {"a.b.mac", 3}, {"a.mac", 1}, {"x.mac.mac", 5}, {"Walk.MAC", 4}, {"a.b", 3}, {"a.mac.old", 9}, {".mac", 0},
        {"mac", 3}, {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.length, macroNameLength(c.argument)) << c.argument;
        // The same argument is measured again as wide text, so the narrow and the wide form of the
        // function must agree. Widening byte by byte is enough for these ASCII names.
        std::wstring wide(c.argument, c.argument + std::strlen(c.argument));
        EXPECT_EQ(c.length, macroNameLength(wide.c_str())) << c.argument;
    }
}

TEST(MacroNamesTest, ARenameAcceptsPlainFileNamesOnly)
{
    // A single dot inside a name is allowed, but two in a row are refused anywhere, so "v1.2"
    // passes and "a..b" does not. A name of blanks only counts as empty. Where the name is
    // refused, kept is null and the buffer's content is not checked.
    const struct {
        const wchar_t* typed;
        bool accepted;
        const wchar_t* kept;
    } cases[] = {
        {L"Morning walk", true, L"Morning walk"},
        {L"  padded  ", true, L"padded"},
        {L"Straße", true, L"Straße"},
        {L"v1.2", true, L"v1.2"},
        {L"", false, nullptr},
        {L"   ", false, nullptr},
        {L"..", false, nullptr},
        {L"..\\up", false, nullptr},
        {L"a..b", false, nullptr},
        {L"sub\\name", false, nullptr},
        {L"sub/name", false, nullptr},
        {L"C:name", false, nullptr},
        {L"wild*", false, nullptr},
        {L"what?", false, nullptr},
        {L"\"quoted\"", false, nullptr},
        {L"<a>", false, nullptr},
        {L"a|b", false, nullptr},
    };
    for (const auto& c : cases) {
        wchar_t name[64];
        std::wstring(c.typed).copy(name, 63);
        // copy adds no terminator, so it is set by hand. Each typed text is far shorter than 63
        // characters, so its length is a valid index.
        name[std::wstring(c.typed).size()] = L'\0';
        EXPECT_EQ(c.accepted, acceptMacroName(name)) << std::wstring(c.typed);
        if (c.kept) {
            // The function trims in the caller's buffer, so "  padded  " must read "padded" there
            // after the call.
            EXPECT_EQ(std::wstring(c.kept), std::wstring(name)) << std::wstring(c.typed);
        }
    }
}

}  // namespace
