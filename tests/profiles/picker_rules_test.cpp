// The byte and naming rules behind the picker: the shortcut list's names, a macro's result
// name and the names a rename accepts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profiles/macro_names.h"
#include "profiles/shortcut_list.h"

using namespace std::string_literals;

namespace {

std::vector<std::string> names(const std::string& bytes)
{
    std::vector<std::string> found;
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
    std::string bytes;
    while (bytes.size() < 1024 * 1024)
        bytes += "Shortcut " + std::to_string(bytes.size()) + "\xA7^s\r\n";
    // No terminator behind the last byte: the scan must stop at the size by itself.
    std::vector<char> exact(bytes.begin(), bytes.end() - 2);
    std::size_t count = 0;
    scanShortcutList(exact.data(), exact.size(), [](void* n, const char*, std::size_t) { ++*static_cast<std::size_t*>(n); },
                     &count);
    EXPECT_EQ(names(bytes).size(), count);
    EXPECT_GT(count, 50000u);
}

TEST(MacroNamesTest, ResultsEndWithTheExtensionAndFit)
{
    const std::wstring stem96(96, L'm');
    const struct {
        std::wstring chosen;
        std::wstring expected;
    } cases[] = {
        {L"Demo", L"Demo.mac"},
        {L"a.b", L"a.mac"},
        {L"Walk.MAC", L"Walk.MAC"},
        {L"x.y.z", L"x.y.mac"},
        {L"", L".mac"},
        {L"ab", L"ab.mac"},
        {stem96, std::wstring(95, L'm') + L".mac"},
        {std::wstring(99, L'q'), std::wstring(95, L'q') + L".mac"},
    };
    for (const auto& c : cases) {
        wchar_t result[100] = L"";
        c.chosen.copy(result, 99);
        makeMacroResult(result, 100);
        EXPECT_EQ(c.expected, std::wstring(result)) << std::wstring(c.chosen);
        EXPECT_TRUE(hasMacExtension(result));
    }
    EXPECT_TRUE(hasMacExtension(L"Walk.MaC"));
    EXPECT_FALSE(hasMacExtension(L"mac"));
    EXPECT_FALSE(hasMacExtension(L"Walk.mac.txt"));
}

TEST(MacroNamesTest, ARenameAcceptsPlainFileNamesOnly)
{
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
        name[std::wstring(c.typed).size()] = L'\0';
        EXPECT_EQ(c.accepted, acceptMacroName(name)) << std::wstring(c.typed);
        if (c.kept) {
            EXPECT_EQ(std::wstring(c.kept), std::wstring(name)) << std::wstring(c.typed);
        }
    }
}

}  // namespace
