// The action catalogue character for character, and the two mappings between slot strings
// and the gesture lists' texts.
#include <gtest/gtest.h>

#include <string>

#include "profiles/action_catalogue.h"
#include "profiles/text_convert.h"

namespace {

// Non-ASCII letters escaped here, so that a wrongly encoded source cannot pass for right.
const struct {
    // Tests below name rows by their index, such as 10 for A7, 23 for 00 and 24 to 26 for the
    // three names in braces, so a row put in between shifts those numbers. With fewer rows than
    // kActionCount the rest would be null pointers, from which no std::string can be built.
    const char* code;
    const wchar_t* english;
    const wchar_t* german;
    const wchar_t* spanish;
} kExpected[kActionCount] = {
    {"N1", L"<New Appointment>", L"<Neue Termin>", L"<nueva cita>"},
    {"N2", L"<New Task>", L"<Neue Aufgabe>", L"<nueva tarea>"},
    {"N3", L"<New Contact>", L"<Neue Kontakt>", L"<nueva Contact>"},
    {"R1", L"<Record Start/Stop>", L"<Aufnahme Start/Stop>", L"<Grabaci\u00f3n Inicio/Fin>"},
    {"A1", L"<Today Screen>", L"<Heute>", L"<Hoy>"},
    {"A2", L"<Display on/off>", L"<Bildschirm an/aus>", L"<Pantalla On/Off>"},
    {"A3", L"<Input panel (SIP)>", L"<Texteingabe Feld (SIP)>", L"<Panel de entrada>"},
    {"A4", L"<Today Settings>", L"<Heute Einstellungen>", L"<Ajustes Hoy>"},
    {"A5", L"<Power>", L"<Stromversorgung>", L"<Energ\u00eda>"},
    {"A6", L"<Memory>", L"<Speicher>", L"<Memoria>"},
    {"A7", L"<Backlight>", L"<Beleuchtung>", L"<Luz de Fondo>"},
    {"A8", L"<Connection Manager>", L"<Connection Manager>", L"<Conexiones>"},
    {"S1", L"<Scroll up>", L"<Scroll hinauf>", L"<Desplazar hacia arriba>"},
    {"S2", L"<Scroll down>", L"<Scroll hinunter>", L"<Desplazar hacia abajo>"},
    {"S3", L"<Scroll left>", L"<Scroll links>", L"<Desplazar a la izquierda>"},
    {"S4", L"<Scroll right>", L"<Scroll rechts>", L"<Desplazar a la derecha>"},
    {"S5", L"<Page up>", L"<Scroll oben>", L"<AvPag>"},
    {"S6", L"<Page down>", L"<Scroll unten>", L"<ReP\u00e1g>"},
    {"S7", L"<Scroll line begin>", L"<Scroll Pos 1>", L"<Inicio>"},
    {"S8", L"<Scroll line end>", L"<Scroll Ende>", L"<Fin>"},
    {"S9", L"<Enter>", L"<Eingabe>", L"<Intro>"},
    {"V1", L"<Volume up>", L"<Ton lauter>", L"<volumen arriba>"},
    {"V2", L"<Volume down>", L"<Ton leiser>", L"<volumen abajo>"},
    {"00", L"<Do nothing>", L"<Nichts tun>", L"<Ninguno>"},
    {"DC", L"{Document}", L"{Dokument}", L"{Documento}"},
    {"MC", L"{Macro}", L"{Makro}", L"{Macro}"},
    {"MT", L"{Shortcut}", L"{Shortcut}", L"{Shortcut}"},
    {"M1", L"<Start Menu>", L"<Startmen\u00fc>", L"<Men\u00fa Inicio>"},
    {"M2", L"<Application switch>", L"<Applikation wechseln>", L"<Application switch>"},
    {"M3", L"<Application close>", L"<Applikation schlie\u00dfen>", L"<Application kill>"},
    {"M4", L"<Full screen>", L"<Vollbildschirm>", L"<Full screen>"},
    {"M5", L"<Rotate Screen>", L"<Rotate Screen>", L"<Rotate Screen>"},
    {"M6", L"<Context menu>", L"<Context menu>", L"<Context menu>"},
    {"M7", L"<OK/Close>", L"<OK/Close>", L"<OK/Close>"},
    {"M8", L"<Soft-reset>", L"<Soft-reset>", L"<Soft-reset>"},
};

// Puts the kind into words, so that a failed comparison prints "action" or "program" instead of
// the bare value of an enum class.
const char* kindName(SlotKind kind)
{
    switch (kind) {
    case SlotKind::NothingAssigned: return "nothing";
    case SlotKind::Action: return "action";
    case SlotKind::Program: return "program";
    }
    // Reached only by a value outside the enumeration. It matches none of the expected kinds, so
    // such a value fails the test.
    return "?";
}

TEST(ActionCatalogueTest, RowsAreExactlyTheDeviceActions)
{
    for (int i = 0; i < kActionCount; ++i) {
        const ActionRow& row = actionRow(i);
        // Wrapped in a string because EXPECT_EQ on two char pointers would compare addresses, not
        // characters.
        EXPECT_EQ(std::string(kExpected[i].code), row.code) << "row " << i;
        EXPECT_EQ(std::wstring(kExpected[i].english), row.names[0]) << "row " << i;
        EXPECT_EQ(std::wstring(kExpected[i].german), row.names[1]) << "row " << i;
        EXPECT_EQ(std::wstring(kExpected[i].spanish), row.names[2]) << "row " << i;
    }
}

TEST(ActionCatalogueTest, NamesAreDistinctWithinALanguageEvenIgnoringCase)
{
    // A name is looked up without regard to case, so two rows alike in one language could not be
    // told apart when chosen. Languages are checked one by one because a name may well recur
    // across them: {Macro} is both the English and the Spanish name of row 25.
    for (int column = 0; column < 3; ++column)
        for (int i = 0; i < kActionCount; ++i)
            for (int j = i + 1; j < kActionCount; ++j)
                EXPECT_FALSE(sameTextIgnoringCase(actionRow(i).names[column], actionRow(j).names[column]))
                    << "language " << column << " rows " << i << " and " << j;
}

TEST(ActionCatalogueTest, LookupsByCodeAndByNameInTheCurrentLanguage)
{
    EXPECT_EQ(10, findActionByCode("A7"));
    // Only the first two characters count, because a slot string carries its argument straight
    // after the code, as in MCmorning.mac.
    EXPECT_EQ(10, findActionByCode("A7trailing"));
    EXPECT_EQ(-1, findActionByCode("a7")) << "codes match with case";
    EXPECT_EQ(-1, findActionByCode("A"));
    EXPECT_EQ(23, findActionByCode("00"));
    // Capital and small u-umlaut lie outside ASCII, so a comparison that folds only A to Z would
    // miss this row.
    EXPECT_EQ(27, findActionByName(L"<startmen\u00dc>", 1)) << "umlaut folded";
    // The sharp s stays as it is among the capitals, since its usual capital form is two letters
    // and would not match one for one.
    EXPECT_EQ(29, findActionByName(L"<APPLIKATION SCHLIE\u00dfEN>", 1));
    EXPECT_EQ(-1, findActionByName(L"<Startmen\u00fc>", 0)) << "German name in English";
    EXPECT_EQ(4, findActionByName(L"<today screen>", 7)) << "other languages act as English";
    EXPECT_EQ(4, findActionByName(L"<Hoy>", 2));
    // Rows 24 to 26 are the document, the macro and the shortcut, whose slot strings go on after
    // the code. Row 23, just before them, marks the lower edge.
    EXPECT_TRUE(actionTakesArgument(24));
    EXPECT_TRUE(actionTakesArgument(25));
    EXPECT_TRUE(actionTakesArgument(26));
    EXPECT_FALSE(actionTakesArgument(23));
}

TEST(ActionCatalogueTest, DecodeSlotByItsFirstTwoCharacters)
{
    const struct {
        const char* slot;
        // 0 is English, 1 German and 2 Spanish. Values on both sides of that range, 3 and -1, have
        // to give the English text.
        int lang;
        SlotKind kind;
        // The catalogue row, or -1 for an empty slot and for a program, neither of which has one.
        int index;
        // A macro loses one ".mac" at its end, in either case: x.mac.mac shows as x.mac, while
        // a.b.mac.old stays whole. A document shows what follows its last backslash; a path ending
        // in one leaves the name and a space, and a path without one leaves the name alone.
        const wchar_t* text;
    } cases[] = {
        {"", 0, SlotKind::NothingAssigned, -1, L""},
        {"X", 0, SlotKind::NothingAssigned, -1, L""},  // a one-letter program reads back as nothing
        {"A7", 0, SlotKind::Action, 10, L"<Backlight>"},
        {"A7", 1, SlotKind::Action, 10, L"<Beleuchtung>"},
        {"A7", 2, SlotKind::Action, 10, L"<Luz de Fondo>"},
        {"A7", 3, SlotKind::Action, 10, L"<Backlight>"},
        {"A7", -1, SlotKind::Action, 10, L"<Backlight>"},
        {"00", 0, SlotKind::Action, 23, L"<Do nothing>"},
        {"M1", 1, SlotKind::Action, 27, L"<Startmen\u00fc>"},
        {"R1", 2, SlotKind::Action, 3, L"<Grabaci\u00f3n Inicio/Fin>"},
        {"MCmorning.mac", 0, SlotKind::Action, 25, L"{Macro} morning"},
        {"MCmorning.mac", 1, SlotKind::Action, 25, L"{Makro} morning"},
        {"MCa.b.mac", 0, SlotKind::Action, 25, L"{Macro} a.b"},  // the picker's macro a.b
        {"MCx.mac.mac", 0, SlotKind::Action, 25, L"{Macro} x.mac"},
        {"MCa.b.mac.old", 0, SlotKind::Action, 25, L"{Macro} a.b.mac.old"},  // the file a.b.mac.old.mac
        {"MCWalk.MAC", 0, SlotKind::Action, 25, L"{Macro} Walk"},
        {"MC", 0, SlotKind::Action, 25, L"{Macro} "},
        {"MTCopy", 0, SlotKind::Action, 26, L"{Shortcut} Copy"},
        {"MTCut.mac", 0, SlotKind::Action, 26, L"{Shortcut} Cut.mac"},  // a shortcut's name, whole
        {"DC\\My Documents\\Plan.pxt", 1, SlotKind::Action, 24, L"{Dokument} Plan.pxt"},
        {"DC\\My Documents\\", 0, SlotKind::Action, 24, L"{Document} "},
        {"DCPlan.pxt", 2, SlotKind::Action, 24, L"{Documento}"},
        {"Notes", 0, SlotKind::Program, -1, L"Notes"},
        {"File Explorer", 1, SlotKind::Program, -1, L"File Explorer"},
        {"MCalculator", 0, SlotKind::Action, 25, L"{Macro} alculator"},  // a program named like a code
        {"a7", 0, SlotKind::Program, -1, L"a7"},
        {"Kalender \xE4", 0, SlotKind::Program, -1, L"Kalender \u00e4"},
    };
    for (const auto& c : cases) {
        SlotDisplay display = decodeSlot(c.slot, c.lang);
        // Two characters that match a code win over a program's name, so MCalculator comes back as
        // the macro "alculator". Codes match with case, so a7 is a program.
        EXPECT_STREQ(kindName(c.kind), kindName(display.kind)) << c.slot << " lang " << c.lang;
        EXPECT_EQ(c.index, display.actionIndex) << c.slot << " lang " << c.lang;
        EXPECT_EQ(std::wstring(c.text), display.text) << c.slot << " lang " << c.lang;
    }
}

TEST(ActionCatalogueTest, DecodeSlotCutsTextsAtItsCapacity)
{
    std::string program(1500, 'p');
    SlotDisplay display = decodeSlot(program.c_str(), 0);
    // One character of the capacity belongs to the closing NUL.
    EXPECT_EQ(std::wstring(kPathCapacity - 1, L'p'), display.text);
    std::string macro = "MC" + std::string(600, 'm') + ".mac";
    display = decodeSlot(macro.c_str(), 1);
    // The name and its space, "{Makro} ", take 8 characters of the same capacity, so that many
    // fewer are left for the macro.
    EXPECT_EQ(L"{Makro} " + std::wstring(kPathCapacity - 1 - 8, L'm'), display.text);
}

TEST(ActionCatalogueTest, EncodeChoiceGivesTheSlotStringAndTheTextShownAfterPicking)
{
    const struct {
        // The text picked or typed in the gesture list. It is looked up in the current language
        // only: <Beleuchtung> under English is no action and is stored as it stands, like a
        // program's name.
        const wchar_t* chosen;
        int lang;
        // What was picked for a document, macro or shortcut; null for choices that take nothing.
        // An empty text is allowed and leaves the bare code in the slot.
        const wchar_t* argument;
        int index;
        // The slot keeps the argument whole, with folder and extension. Only the shown text is
        // shortened, so MCx.mac.mac is stored while "{Macro} x.mac" is shown.
        const char* slot;
        // The shown text begins with the English name whatever the language: {Makro} picked in
        // German gives "{Macro} morning".
        const wchar_t* shown;  // null when the list's text stays as it is
    } cases[] = {
        {L"<Backlight>", 0, nullptr, 10, "A7", nullptr},
        {L"<bAcKlIgHt>", 0, nullptr, 10, "A7", nullptr},
        {L"<Beleuchtung>", 1, nullptr, 10, "A7", nullptr},
        {L"<Beleuchtung>", 0, nullptr, -1, "<Beleuchtung>", nullptr},  // another language's name
        {L"<Do nothing>", 0, nullptr, 23, "00", nullptr},
        {L"", 0, nullptr, -1, "", nullptr},
        {L"Notes", 2, nullptr, -1, "Notes", nullptr},
        {L"Kalender \u00e4", 0, nullptr, -1, "Kalender \xE4", nullptr},
        {L"{Makro}", 1, L"morning.mac", 25, "MCmorning.mac", L"{Macro} morning"},
        {L"{Macro}", 0, L"a.b.mac", 25, "MCa.b.mac", L"{Macro} a.b"},
        {L"{Macro}", 0, L"x.mac.mac", 25, "MCx.mac.mac", L"{Macro} x.mac"},
        {L"{Macro}", 0, L"", 25, "MC", L"{Macro} "},
        {L"{Shortcut}", 1, L"Copy.all", 26, "MTCopy.all", L"{Shortcut} Copy.all"},
        {L"{Shortcut}", 0, L"", 26, "MT", L"{Shortcut} "},
        {L"{Dokument}", 1, L"\\My Documents\\Plan.pxt", 24, "DC\\My Documents\\Plan.pxt", L"{Document} Plan.pxt"},
        {L"{Documento}", 2, L"Plan.pxt", 24, "DCPlan.pxt", nullptr},
    };
    for (const auto& c : cases) {
        // Not initialised on purpose of the check: every field compared below has to be written by
        // encodeChoice itself.
        EncodedChoice choice;
        ASSERT_TRUE(encodeChoice(c.chosen, c.lang, c.argument, &choice));
        EXPECT_EQ(c.index, choice.actionIndex);
        EXPECT_EQ(std::string(c.slot), choice.slot);
        EXPECT_EQ(c.shown != nullptr, choice.showsText);
        // The shown text is compared only where one is expected; otherwise showsText alone tells
        // the caller to leave the list as it is.
        if (c.shown) {
            EXPECT_EQ(std::wstring(c.shown), choice.shownText);
        }
    }
}

TEST(ActionCatalogueTest, EncodeChoiceRefusesSlotStringsLongerThanTheLimit)
{
    EncodedChoice choice;
    std::wstring path = L"\\" + std::wstring(256, L'd');  // 257: "DC" and it make 259
    ASSERT_TRUE(encodeChoice(L"{Document}", 0, path.c_str(), &choice));
    // The limit counts the code as well: 2 + 257 = 259 characters, without the closing NUL.
    EXPECT_EQ(kSlotTextLimit, static_cast<int>(std::string(choice.slot).size()));
    path += L"d";
    EXPECT_FALSE(encodeChoice(L"{Document}", 0, path.c_str(), &choice)) << "258 characters of path";
    // The slot still held the 259 characters of the call before, so finding it empty shows that a
    // refusal clears it and leaves no cut-off path behind.
    EXPECT_EQ(std::string(), choice.slot);
    // A typed name has no code in front, so the whole limit is open to it: 259 characters pass and
    // 260 are refused.
    std::wstring typed(kSlotTextLimit, L't');
    EXPECT_TRUE(encodeChoice(typed.c_str(), 0, nullptr, &choice));
    typed += L"t";
    EXPECT_FALSE(encodeChoice(typed.c_str(), 0, nullptr, &choice));
}

TEST(ActionCatalogueTest, SlotStringsSurviveALanguageSwitch)
{
    for (int i = 0; i < kActionCount; ++i) {
        for (int lang = 0; lang < 3; ++lang) {
            EncodedChoice choice;
            // The empty argument lets the three rows that take one give their bare code, so a
            // single comparison fits all rows.
            ASSERT_TRUE(encodeChoice(actionRow(i).names[lang], lang, L"", &choice));
            EXPECT_EQ(std::string(actionRow(i).code), choice.slot) << i << " lang " << lang;
            // Read back in the next language, with Spanish going round to English. The row has to
            // be the same, because the slot holds the code and nothing of the language it was
            // chosen in.
            SlotDisplay display = decodeSlot(choice.slot, (lang + 1) % 3);
            EXPECT_EQ(i, display.actionIndex) << i << " lang " << lang;
        }
    }
}

}  // namespace
