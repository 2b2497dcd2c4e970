// German and Spanish tables, indexed by message number; an empty entry has no translation.
// Some Spanish entries hold English text: they are shown as they stand.
#include "i18n/text_catalogue.h"

#include <cstddef>
#include <iterator>

#include "base/settings.h"

namespace {

// A message number and the language setting select one text. chooseText looks in the German or
// Spanish table and falls back to the caller's English, and getText either returns the result or
// puts it on a window. The tables are constant and share one numbering, in which an entry's
// position is its message number. The language is read from settingsStore at each call, so a
// change affects later lookups but not window texts already set.
constexpr std::size_t kTableLength = 40;

// Seventeen empty strings hold the places of numbers 4 to 20 and one holds 37; without them every
// later text would move to a wrong number. Entry 33 is two adjacent literals that join into one,
// so no comma may come between them.
const wchar_t* const kGerman[] = {
    /* 0 */ L"Button Profil",
    /* 1 */ L"Einstellungen",
    /* 2 */ L"Buttons",
    /* 3 */ L"Über",
    L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"",
    /* 21 */ L"Datei finden",
    /* 22 */ L"Menü schliessen",
    /* 23 */ L"Makro umbenennen",
    /* 24 */ L"Makro löschen",
    /* 25 */ L"Klicken:",
    /* 26 */ L"Dopp.Klicken:",
    /* 27 */ L"Halten:",
    /* 28 */ L"Default Einstellungen ignorieren",
    /* 29 */ L"Das Profil konnte nicht gespeichert werden: seine Datei ist zu groß.",
    /* 30 */ L"Das Profil konnte nicht gespeichert werden: ein anderes Programm hat seine Datei geöffnet.",
    /* 31 */ L"Das Profil konnte nicht gespeichert werden.",
    /* 32 */ L"Das Profil konnte nicht gelöscht werden: ein anderes Programm hat seine Datei geöffnet.",
    /* 33 */ L"Gehen Sie dort hin wo Sie die Aufzeichnung des Makros starten wollen, drücken Sie Button 4 "
             L"zum Start und dann nochmals Button 4 zum Beenden.",
    /* 34 */ L"Wollen Sie das Profil wirklich löschen?",
    /* 35 */ L"Aufnahmen noch aktiv! Sind Sie sicher das Sie anhalten wollen?",
    /* 36 */ L"Navigationsbutton deaktivieren",
    L"",
    /* 38 */ L"Sie haben Änderungen nicht gespeichert! Wollen Sie diese jetzt speichern?",
    /* 39 */ L"Wollen Sie diesen Button wirchlich deaktivieren? Er kann später erneut gemappt werden.",
};

// An English entry here counts as a translation: for 22 to 24, 38 and 39 the table's wording is
// shown, even if a call site passes different English.
const wchar_t* const kSpanish[] = {
    /* 0 */ L"Perfiles de los botones",
    /* 1 */ L"Configuraciones",
    /* 2 */ L"Botones",
    /* 3 */ L"Acerca",
    L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"",
    /* 21 */ L"Encuentre el archivo",
    /* 22 */ L"Close menu",
    /* 23 */ L"Rename macro",
    /* 24 */ L"Delete macro",
    /* 25 */ L"clic:",
    /* 26 */ L"doble clic:",
    /* 27 */ L"Mantener:",
    /* 28 */ L"Ignorar ajustes predeterminados",
    /* 29 */ L"No se pudo guardar el perfil: su archivo es demasiado grande.",
    /* 30 */ L"No se pudo guardar el perfil: otro programa tiene abierto su archivo.",
    /* 31 */ L"No se pudo guardar el perfil.",
    /* 32 */ L"No se pudo borrar el perfil: otro programa tiene abierto su archivo.",
    /* 33 */ L"Vaya a donde desee que comience el registro de macros, luego pulse el botón 4. Pulse de "
             L"nuevo el botón 4 para terminar",
    /* 34 */ L"¿Realmente desea borrar el perfil?",
    /* 35 */ L"Grabación todavía activa. ¿Está seguro de que desea detenerla?",
    /* 36 */ L"Deactivar botone navigatione",
    L"",
    /* 38 */ L"You haven't saved changes. Do you want to save these now?",
    /* 39 */ L"Do you really want to disable this button? Can be remapped later.",
};

// Every number below the length has an entry, so a missing line cannot shift the rest.
static_assert(std::size(kGerman) == kTableLength, "German table: one entry per number 0-39");
// The arrays take their size from their initialisers, so this catches a dropped or extra entry,
// but not two entries that changed places.
static_assert(std::size(kSpanish) == kTableLength, "Spanish table: one entry per number 0-39");

const wchar_t* chooseText(unsigned number, const wchar_t* english)
{
    const wchar_t* const* table = nullptr;
    // Any other language value leaves table null, which means English.
    if (settingsStore.lang == 1)
        table = kGerman;
    else if (settingsStore.lang == 2)
        table = kSpanish;
    // The order matters: the table and the range are tested before the entry is read. With German
    // set, 37 finds an empty entry and 40 is out of range, so both give the English text.
    if (!table || number >= kTableLength || table[number][0] == L'\0')
        return english;
    return table[number];
}

}  // namespace

const wchar_t* getText(unsigned number, HWND window, const wchar_t* english)
{
    const wchar_t* text = chooseText(number, english);
    if (!window)
        return text;
    // With a window, the null result says the text has been delivered; such a call must not use
    // the return value as a string.
    SetWindowTextW(window, text);
    return nullptr;
}
