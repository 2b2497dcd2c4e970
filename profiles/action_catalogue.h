// The 35 built-in device actions: the two-character code a profile stores and the name the
// user sees in English, German and Spanish; and the mappings between slot strings and the
// texts of the Buttons page's gesture lists.
#pragma once
#include "base/paths.h"

constexpr int kActionCount = 35;
// A slot string holds at most this many 8-bit characters.
constexpr int kSlotTextLimit = 259;

// What an action's slot holds behind its code: nothing, or a document's path, a macro's file
// name or a shortcut's name.
enum class ArgumentKind { None, Document, Macro, Shortcut };

struct ActionRow {
    char code[3];
    ArgumentKind argument;
    const wchar_t* names[3];  // English, German, Spanish
};

// Row index by language setting: 1 German, 2 Spanish, anything else English.
int languageColumn(int lang);

// The row at index (0 to 34).
const ActionRow& actionRow(int index);
// Row whose code equals the first two characters of text, case-sensitive; -1 when none.
int findActionByCode(const char* text);
// Row whose name in the language equals name without regard to case; -1 when none.
int findActionByName(const wchar_t* name, int lang);
// True for the actions that carry an argument (a document, a macro, a shortcut).
bool actionTakesArgument(int index);
// The code of the action that carries that kind of argument; "" for None.
const char* argumentCode(ArgumentKind kind);

enum class SlotKind { NothingAssigned, Action, Program };

struct SlotDisplay {
    SlotKind kind;
    int actionIndex;              // for Action; -1 otherwise
    bool showsArgument;           // text names the action's macro, shortcut or document
    wchar_t text[kPathCapacity];  // shown text (action name, with its argument) or program name
};

SlotDisplay decodeSlot(const char* slot, int lang);

struct EncodedChoice {
    int actionIndex;               // -1 for a program name or any other text
    char slot[kSlotTextLimit + 1];
    bool showsText;                // true when the list's edit field is to show shownText
    wchar_t shownText[kPathCapacity];
};

// The slot string for the text chosen in a gesture list; argument is the picked macro or
// shortcut name or the document's path for the actions that carry one (ignored otherwise, may be
// null). False when the slot string would be longer than kSlotTextLimit: the choice is
// then not to be stored.
bool encodeChoice(const wchar_t* chosen, int lang, const wchar_t* argument, EncodedChoice* out);
