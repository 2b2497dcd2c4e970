// The catalogue is a fixed table; both mappings are pure and bounded by their buffers.
#include "profiles/action_catalogue.h"

#include <cstring>
#include <cwchar>

#include "profiles/macro_names.h"
#include "profiles/text_convert.h"

namespace {

const ActionRow kCatalogue[kActionCount] = {
    {"N1", ArgumentKind::None, {L"<New Appointment>", L"<Neue Termin>", L"<nueva cita>"}},
    {"N2", ArgumentKind::None, {L"<New Task>", L"<Neue Aufgabe>", L"<nueva tarea>"}},
    {"N3", ArgumentKind::None, {L"<New Contact>", L"<Neue Kontakt>", L"<nueva Contact>"}},
    {"R1", ArgumentKind::None, {L"<Record Start/Stop>", L"<Aufnahme Start/Stop>", L"<Grabación Inicio/Fin>"}},
    {"A1", ArgumentKind::None, {L"<Today Screen>", L"<Heute>", L"<Hoy>"}},
    {"A2", ArgumentKind::None, {L"<Display on/off>", L"<Bildschirm an/aus>", L"<Pantalla On/Off>"}},
    {"A3", ArgumentKind::None, {L"<Input panel (SIP)>", L"<Texteingabe Feld (SIP)>", L"<Panel de entrada>"}},
    {"A4", ArgumentKind::None, {L"<Today Settings>", L"<Heute Einstellungen>", L"<Ajustes Hoy>"}},
    {"A5", ArgumentKind::None, {L"<Power>", L"<Stromversorgung>", L"<Energía>"}},
    {"A6", ArgumentKind::None, {L"<Memory>", L"<Speicher>", L"<Memoria>"}},
    {"A7", ArgumentKind::None, {L"<Backlight>", L"<Beleuchtung>", L"<Luz de Fondo>"}},
    {"A8", ArgumentKind::None, {L"<Connection Manager>", L"<Connection Manager>", L"<Conexiones>"}},
    {"S1", ArgumentKind::None, {L"<Scroll up>", L"<Scroll hinauf>", L"<Desplazar hacia arriba>"}},
    {"S2", ArgumentKind::None, {L"<Scroll down>", L"<Scroll hinunter>", L"<Desplazar hacia abajo>"}},
    {"S3", ArgumentKind::None, {L"<Scroll left>", L"<Scroll links>", L"<Desplazar a la izquierda>"}},
    {"S4", ArgumentKind::None, {L"<Scroll right>", L"<Scroll rechts>", L"<Desplazar a la derecha>"}},
    {"S5", ArgumentKind::None, {L"<Page up>", L"<Scroll oben>", L"<AvPag>"}},
    {"S6", ArgumentKind::None, {L"<Page down>", L"<Scroll unten>", L"<RePág>"}},
    {"S7", ArgumentKind::None, {L"<Scroll line begin>", L"<Scroll Pos 1>", L"<Inicio>"}},
    {"S8", ArgumentKind::None, {L"<Scroll line end>", L"<Scroll Ende>", L"<Fin>"}},
    {"S9", ArgumentKind::None, {L"<Enter>", L"<Eingabe>", L"<Intro>"}},
    {"V1", ArgumentKind::None, {L"<Volume up>", L"<Ton lauter>", L"<volumen arriba>"}},
    {"V2", ArgumentKind::None, {L"<Volume down>", L"<Ton leiser>", L"<volumen abajo>"}},
    {"00", ArgumentKind::None, {L"<Do nothing>", L"<Nichts tun>", L"<Ninguno>"}},
    {"DC", ArgumentKind::Document, {L"{Document}", L"{Dokument}", L"{Documento}"}},
    {"MC", ArgumentKind::Macro, {L"{Macro}", L"{Makro}", L"{Macro}"}},
    {"MT", ArgumentKind::Shortcut, {L"{Shortcut}", L"{Shortcut}", L"{Shortcut}"}},
    {"M1", ArgumentKind::None, {L"<Start Menu>", L"<Startmenü>", L"<Menú Inicio>"}},
    {"M2", ArgumentKind::None, {L"<Application switch>", L"<Applikation wechseln>", L"<Application switch>"}},
    {"M3", ArgumentKind::None, {L"<Application close>", L"<Applikation schließen>", L"<Application kill>"}},
    {"M4", ArgumentKind::None, {L"<Full screen>", L"<Vollbildschirm>", L"<Full screen>"}},
    {"M5", ArgumentKind::None, {L"<Rotate Screen>", L"<Rotate Screen>", L"<Rotate Screen>"}},
    {"M6", ArgumentKind::None, {L"<Context menu>", L"<Context menu>", L"<Context menu>"}},
    {"M7", ArgumentKind::None, {L"<OK/Close>", L"<OK/Close>", L"<OK/Close>"}},
    {"M8", ArgumentKind::None, {L"<Soft-reset>", L"<Soft-reset>", L"<Soft-reset>"}},
};

// Appends length characters of piece (all of it when negative) to out, cutting at capacity.
void appendText(wchar_t* out, std::size_t capacity, const wchar_t* piece, int length = -1)
{
    // out must already be terminated and shorter than capacity, or the unsigned subtraction below
    // would wrap. Capacity counts the terminator: with capacity 10 and 7 characters used, at most
    // 2 more go in.
    std::size_t used = std::wcslen(out);
    std::size_t count = length < 0 ? std::wcslen(piece) : static_cast<std::size_t>(length);
    if (count > capacity - 1 - used)
        count = capacity - 1 - used;
    std::wmemcpy(out + used, piece, count);
    out[used + count] = L'\0';
}

// "name argument": the name, one space and the 8-bit argument's length bytes as wide text.
void nameWithArgument(wchar_t* out, const wchar_t* name, const char* argument, int length)
{
    out[0] = L'\0';
    appendText(out, kPathCapacity, name);
    appendText(out, kPathCapacity, L" ");
    std::size_t used = std::wcslen(out);
    // The argument goes straight behind the space, with only the capacity that is left.
    toWide(argument, length, out + used, static_cast<int>(kPathCapacity - used));
}

}  // namespace

int languageColumn(int lang)
{
    // The result always indexes names directly, whatever the setting holds.
    return lang == 1 || lang == 2 ? lang : 0;
}

const ActionRow& actionRow(int index)
{
    // The index isn't checked here, so a caller must rule out the -1 of a failed search first.
    return kCatalogue[index];
}

int findActionByCode(const char* text)
{
    // Text shorter than a code can't match, and the second character is read only when the first
    // isn't the terminator.
    if (text[0] == '\0' || text[1] == '\0')
        return -1;
    for (int i = 0; i < kActionCount; ++i) {
        // Only two characters are compared, so a slot with its argument attached, such as
        // "DC\a.txt", still finds its row.
        if (kCatalogue[i].code[0] == text[0] && kCatalogue[i].code[1] == text[1])
            return i;
    }
    return -1;
}

int findActionByName(const wchar_t* name, int lang)
{
    // Only this language's names are searched: "<Heute>" is found with lang 1 but gives -1 with
    // lang 0.
    int column = languageColumn(lang);
    for (int i = 0; i < kActionCount; ++i) {
        if (sameTextIgnoringCase(kCatalogue[i].names[column], name))
            return i;
    }
    return -1;
}

bool actionTakesArgument(int index)
{
    if (index < 0 || index >= kActionCount)
        return false;
    return kCatalogue[index].argument != ArgumentKind::None;
}

const char* argumentCode(ArgumentKind kind)
{
    for (const ActionRow& row : kCatalogue)
        if (kind != ArgumentKind::None && row.argument == kind)
            return row.code;
    return "";
}

SlotDisplay decodeSlot(const char* slot, int lang)
{
    SlotDisplay display = {SlotKind::NothingAssigned, -1, false, L""};
    if (std::strlen(slot) < 2)
        return display;
    int index = findActionByCode(slot);
    if (index < 0) {
        display.kind = SlotKind::Program;
        toWide(slot, -1, display.text, kPathCapacity);
        return display;
    }
    display.kind = SlotKind::Action;
    display.actionIndex = index;
    const wchar_t* name = kCatalogue[index].names[languageColumn(lang)];
    ArgumentKind kind = kCatalogue[index].argument;
    const char* argument = slot + 2;
    display.showsArgument = true;
    if (kind == ArgumentKind::Macro) {
        // A macro shows as the picker lists it: its file's name without the extension.
        nameWithArgument(display.text, name, argument, static_cast<int>(macroNameLength(argument)));
    } else if (kind == ArgumentKind::Shortcut) {
        nameWithArgument(display.text, name, argument, -1);
    } else if (kind == ArgumentKind::Document && std::strchr(slot, '\\')) {
        const char* fileName = std::strrchr(slot, '\\') + 1;
        nameWithArgument(display.text, name, fileName, -1);
    } else {
        display.showsArgument = false;
        appendText(display.text, kPathCapacity, name);
    }
    return display;
}

bool encodeChoice(const wchar_t* chosen, int lang, const wchar_t* argument, EncodedChoice* out)
{
    out->actionIndex = findActionByName(chosen, lang);
    out->slot[0] = '\0';
    out->showsText = false;
    out->shownText[0] = L'\0';
    if (!argument)
        argument = L"";

    const wchar_t* text = chosen;
    int textOffset = 0;
    if (out->actionIndex >= 0) {
        const char* code = kCatalogue[out->actionIndex].code;
        std::memcpy(out->slot, code, 3);
        textOffset = 2;
        text = actionTakesArgument(out->actionIndex) ? argument : L"";
    }
    // The whole text must fit: a cut path or program name would name something else.
    int room = kSlotTextLimit - textOffset;
    if (ansiLength(text) > room) {
        out->slot[0] = '\0';
        return false;
    }
    out->slot[textOffset + toAnsiFitting(text, out->slot + textOffset, room)] = '\0';

    // Right after picking, the argument is shown behind these fixed words.
    ArgumentKind kind = out->actionIndex >= 0 ? kCatalogue[out->actionIndex].argument : ArgumentKind::None;
    if (kind == ArgumentKind::Macro) {
        appendText(out->shownText, kPathCapacity, L"{Macro} ");
        appendText(out->shownText, kPathCapacity, argument, static_cast<int>(macroNameLength(argument)));
        out->showsText = true;
    } else if (kind == ArgumentKind::Shortcut) {
        appendText(out->shownText, kPathCapacity, L"{Shortcut} ");
        appendText(out->shownText, kPathCapacity, argument);
        out->showsText = true;
    } else if (kind == ArgumentKind::Document && std::wcschr(argument, L'\\')) {
        appendText(out->shownText, kPathCapacity, L"{Document} ");
        appendText(out->shownText, kPathCapacity, std::wcsrchr(argument, L'\\') + 1);
        out->showsText = true;
    }
    return true;
}
