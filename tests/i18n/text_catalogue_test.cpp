// The text catalogue: translations by language, and every way a lookup falls back to the
// caller's English text.
#include <gtest/gtest.h>

#include <string>

#include "base/settings.h"
#include "i18n/text_catalogue.h"

namespace {

// Looks texts up by number under a given language, and compares the result with a translation or
// with the very pointer the caller passed in. The table covers lookups without a window, where the
// text is the return value; a separate test passes a real window, where the text has to land
// instead. Both choose the language through the global settingsStore, so each puts it back to its
// defaults before another test can read it.
const wchar_t kDelete[] = L"Do you really want to delete profile?";
const wchar_t kUnsaved[] = L"You haven't saved changes. Do you want to save these now?";
const wchar_t kInUse[] = L"The profile could not be stored: another program has its file open.";
const wchar_t kUnmap[] = L"Do you really want to disable this button? Can be remapped later.";
const wchar_t kArmed[] =
    L"Navigate to where you want macro recording to start, then press hardware button 4.  Press button 4 again "
    L"to end recording.";

struct Case {
    int lang;
    unsigned number;
    const wchar_t* english;
    const wchar_t* expected;  // null: the caller's own English text, the very same string
};

class TextCatalogueTest : public ::testing::TestWithParam<Case> {
protected:
    // Runs after a failed ASSERT as well, so one row's language cannot reach the next test.
    void TearDown() override { settingsStore = SettingsStore{}; }
};

TEST_P(TextCatalogueTest, ChoosesTheTranslationOrTheCallersEnglish)
{
    const Case& c = GetParam();
    settingsStore.lang = c.lang;
    const wchar_t* text = getText(c.number, nullptr, c.english);
    // Has to stop the test here: the comparisons below read the text, and a null pointer cannot be
    // read.
    ASSERT_NE(nullptr, text);
    // A translation is compared by its characters, the fallback by its address. Case{2, 38,
    // kUnsaved, kUnsaved} therefore accepts the Spanish table's own copy of the English sentence,
    // while Case{0, 34, kDelete, nullptr} passes only when kDelete itself comes back.
    if (c.expected)
        EXPECT_EQ(std::wstring(c.expected), text) << "lang " << c.lang << ", number " << c.number;
    else
        EXPECT_EQ(c.english, text) << "lang " << c.lang << ", number " << c.number << " gave \"" << text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextCatalogueTest,
    ::testing::Values(
        // English lives at the call sites, for lang 0 and every value other than 1 and 2.
        Case{0, 34, kDelete, nullptr}, Case{0, 3, L"About", nullptr}, Case{3, 1, L"Settings", nullptr},
        Case{-1, 0, L"Button Profiles", nullptr},
        // German.
        Case{1, 0, L"Button Profiles", L"Button Profil"}, Case{1, 3, L"About", L"Über"},
        Case{1, 33, kArmed,
             L"Gehen Sie dort hin wo Sie die Aufzeichnung des Makros starten wollen, drücken Sie Button 4 zum "
             L"Start und dann nochmals Button 4 zum Beenden."},
        Case{1, 34, kDelete, L"Wollen Sie das Profil wirklich löschen?"},
        Case{1, 36, L"Disable navigation button", L"Navigationsbutton deaktivieren"},
        Case{1, 39, kUnmap,
             L"Wollen Sie diesen Button wirchlich deaktivieren? Er kann später erneut gemappt werden."},
        Case{1, 30, kInUse,
             L"Das Profil konnte nicht gespeichert werden: ein anderes Programm hat seine Datei geöffnet."},
        Case{1, 29, L"The profile could not be stored: its file is too large.",
             L"Das Profil konnte nicht gespeichert werden: seine Datei ist zu groß."},
        // Spanish, including entries that hold English text of their own.
        Case{2, 1, L"Settings", L"Configuraciones"}, Case{2, 34, kDelete, L"¿Realmente desea borrar el perfil?"},
        Case{2, 38, kUnsaved, kUnsaved}, Case{2, 22, L"Close Menu", L"Close menu"},
        Case{2, 36, L"Disable navigation button", L"Deactivar botone navigatione"},
        Case{2, 30, kInUse, L"No se pudo guardar el perfil: otro programa tiene abierto su archivo."},
        Case{2, 32, L"The profile could not be deleted: another program has its file open.",
             L"No se pudo borrar el perfil: otro programa tiene abierto su archivo."},
        Case{0, 31, L"The profile could not be stored.", nullptr},
        // Empty entries and numbers past the tables fall back to English.
        Case{1, 4, L"Unlisted", nullptr}, Case{2, 37, L"Unlisted", nullptr}, Case{1, 40, L"Past the end", nullptr},
        Case{2, 1000, L"Far past the end", nullptr}));

TEST(TextCatalogueWindowTest, SetsTheWindowTextAndReturnsNull)
{
    // Created without WS_VISIBLE, so nothing appears on the screen. The ASSERT that follows may
    // leave early because the language is not changed yet.
    HWND label = CreateWindowExW(0, L"STATIC", L"Settings", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, label);
    settingsStore.lang = 2;
    EXPECT_EQ(nullptr, getText(1, label, L"Settings"));
    wchar_t text[64] = L"";
    GetWindowTextW(label, text, 64);
    EXPECT_EQ(std::wstring(L"Configuraciones"), text);
    // This test has no fixture to restore the language. The checks above are EXPECTs, so a failure
    // still reaches this line and the window's end.
    settingsStore = SettingsStore{};
    DestroyWindow(label);
}

}  // namespace
