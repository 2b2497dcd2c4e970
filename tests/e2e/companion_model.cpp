// The companion's rules as the walk holds them: profile by the front window's record, the
// empty slot's fallback, the gestures decided by what is assigned, and each action's result.
#include "tests/e2e/companion_model.h"

#include <windows.h>

#include <algorithm>

#include "profiles/action_catalogue.h"

namespace walk {

// The events number counts the down and up lines of the text, while keys holds only the downs.
// Shifted has four lines, so 4 events, but two keys: 0x10 types nothing by itself and makes 0x4B
// arrive as a capital K. Text, keys and count must change together.
const std::vector<Sequence> kMacros = {
    {L"Walk", "quillWend macro\r\ndown 0x57 0\r\nup 0x57 20\r\n", {{0x57, "w"}}, 2},
    {L"Mail.Daily", "quillWend macro\r\ndown 0x44 0\r\nup 0x44 20\r\n", {{0x44, "d"}}, 2},
    {L"Shifted", "quillWend macro\r\ndown 0x10 0\r\ndown 0x4B 10\r\nup 0x4B 10\r\nup 0x10 10\r\n",
     {{0x10, ""}, {0x4B, "K"}}, 4},
};
// The events field stays 0 because perform reports a shortcut by its key text, not by a count. C
// under Ctrl types nothing, so both keys of Copy have an empty typed text.
const std::vector<Sequence> kShortcuts = {
    {L"Copy", "Ctrl+C", {{0x11, ""}, {0x43, ""}}, 0},
    {L"Shout", "Shift+H", {{0x10, ""}, {0x48, "H"}}, 0},
    {L"Line end", "End", {{VK_END, ""}}, 0},
};
const std::map<std::string, std::string> kStartable = {
    {"Notes", "NotesCls"}, {"Solitaire", "SolitaireCls"}, {"Quarterly Budget Planner", "BudgetCls"}};
// Entries 5-9 stand in the order of kPadCodes, which is indexed with button - 5.
const char* const kButtonNames[10] = {"1", "2", "3", "4", "5", "up", "down", "left", "right", "centre"};
const char* const kGestureNames[3] = {"press", "double-click", "hold"};

namespace {

const unsigned kDefaultCodes[5] = {0xC1, 0xC2, 0xC3, 0xC4, 0xC5};
const unsigned kPadCodes[5] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RETURN};

const Sequence* findSequence(const std::vector<Sequence>& table, const std::string& name)
{
        for (const Sequence& sequence : table) {
            // Each wide character becomes one char, which is enough for the plain ASCII names in
            // these tables. The comparison minds case.
            std::string narrow(sequence.name.begin(), sequence.name.end());
            if (narrow == name)
                return &sequence;
        }
        return nullptr;
}

std::string inQuotes(const std::string& text)
{
        return "\"" + text + "\"";
}

// A key passed on, or an action's key: Enter types a line break in Notepad.
KeyDown passed(unsigned code)
{
        return {code, code == VK_RETURN ? "\r\n" : ""};
}

// The walk compares whole lines with the journal, so wording, spacing and quotes here must match
// the companion's exactly.
std::string line(int button, int gesture, const std::string& profile, const std::string& slot,
                 const std::string& result)
{
        return std::string("GESTURE button=") + kButtonNames[button] + " gesture=" + kGestureNames[gesture] +
               " profile=" + profile + " slot=\"" + slot + "\" result=" + result;
}

// Returns the result text and adds the expected keys and starts to the outcome; the GESTURE line
// itself is left to expect. A slot without an action row is taken as a program name, spelled as in
// kStartable. Otherwise the first two characters are the code and the rest its argument: "MTCopy"
// gives MT and Copy.
std::string perform(const std::string& slot, Outcome* outcome)
{
    int action = actionByCode(slot);
    if (action < 0) {
        auto startable = kStartable.find(slot);
        if (startable == kStartable.end())
            return "not done: no program " + inQuotes(slot) + " in the Start menu";
        // Two starts close together may give one window or two: the application runs once
        // when the first one is up in time.
        if (std::find(outcome->started.begin(), outcome->started.end(), startable->second) == outcome->started.end())
            outcome->started.push_back(startable->second);
        return "started program " + inQuotes(slot);
}
std::string code = actionRow(action).code, argument = slot.substr(2);
std::wstring english = actionRow(action).names[0];
std::string name = code + " " + std::string(english.begin(), english.end());
static const std::map<std::string, unsigned> kScrollKeys = {
    {"S1", VK_UP},   {"S2", VK_DOWN}, {"S3", VK_LEFT}, {"S4", VK_RIGHT}, {"S5", VK_PRIOR},
    {"S6", VK_NEXT}, {"S7", VK_HOME}, {"S8", VK_END},  {"S9", VK_RETURN}};
auto scroll = kScrollKeys.find(code);
if (scroll != kScrollKeys.end()) {
    outcome->keys.push_back(passed(scroll->second));
    return "sent key " + name;
}
if (code == "MT") {
    const Sequence* shortcut = findSequence(kShortcuts, argument);
    if (!shortcut)
        return "not done: no shortcut " + inQuotes(argument) + " in the list";
    outcome->keys.insert(outcome->keys.end(), shortcut->keys.begin(), shortcut->keys.end());
    return "sent shortcut " + inQuotes(argument) + " " + shortcut->text;
}
if (code == "MC") {
    std::string file = argument;
    // Only the last four characters come off, so dots inside a name survive: "Mail.Daily.mac"
    // finds Mail.Daily. A name with another ending, or nothing before ".mac", counts as missing.
    const Sequence* macro = file.size() > 4 && file.compare(file.size() - 4, 4, ".mac") == 0
                                ? findSequence(kMacros, file.substr(0, file.size() - 4))
                                : nullptr;
    if (!macro)
        return "not done: macro " + inQuotes(file) + " missing";
    outcome->keys.insert(outcome->keys.end(), macro->keys.begin(), macro->keys.end());
    return "replaying macro " + inQuotes(file) + " (" + std::to_string(macro->events) + " key events)";
}
if (code == "00")
    return "nothing: " + name;
if (code == "R1")
    return "not done: no recording armed";
// The parts the run device lacks, said as such.
static const std::map<std::string, std::string> kMissing = {
    {"A7", "a backlight"},
    {"N1", "new appointments (its Calendar keeps none)"},
    {"M4", "full screen (programs fill the screen below the bar)"}};
auto missing = kMissing.find(code);
if (missing != kMissing.end())
    return "not on this device: " + missing->second;
// Any code left is expected to succeed without a key or a start, so an action that sends keys
// needs its own branch above.
return "performed " + name;
}

}  // namespace

CompanionModel::CompanionModel(const std::map<std::wstring, std::string, LessIgnoringCase>& files,
                               const DeviceSettings& settings)
    : settings_(settings)
{
    for (const auto& file : files) {
        int flags = 0;
        Profile profile = walk::Profile::parse(file.second, &flags);
        std::string name(file.first.begin(), file.first.end());
        // Without a default file, default_ stays empty and its flags 0.
        if (_wcsicmp(file.first.c_str(), L"default") == 0) {
            default_ = profile;
            defaultFlags_ = flags;
        } else if (profile.hasRecord) {
            // A profile without a record is dropped, since appFor could never match it to a
            // window.
            apps_.push_back({name, profile, flags});
        }
}
}

unsigned CompanionModel::sentCode(int button) const
{
    if (button >= 5)
        return kPadCodes[button - 5];
    // A saved code of 0 means none is set, and the button sends its built-in code.
    return settings_.codes[button] ? settings_.codes[button] : kDefaultCodes[button];
}

Outcome CompanionModel::expect(const Front& front, int pressed, int kind) const
{
    Outcome outcome;
    unsigned code = sentCode(pressed);
    int button = -1;
    // The key code alone tells which button was meant, and the lowest match wins. Saved codes are
    // compared as they are, without the built-in fallback: with button 2 at 0 it sends 0xC2, which
    // acts as button 1 if that one has learned 0xC2, and otherwise matches nothing.
    for (int i = 0; i < 10 && button < 0; ++i)
        if ((i < 5 ? settings_.codes[i] : kPadCodes[i - 5]) == code)
            button = i;
    int presses = kind == 1 ? 2 : 1;
    if (button < 0) {
        // A key the companion does not know reaches the program as it is.
        for (int i = 0; i < presses; ++i)
            outcome.keys.push_back(passed(code));
        return outcome;
}
const App* app = appFor(front);
std::string appName = app ? app->name : "default";
int flags = app ? app->flags : defaultFlags_;
bool assigned[3];
// These count the default profile's slots too, wherever slotFor falls back to them.
for (int gesture = 0; gesture < 3; ++gesture)
    assigned[gesture] = !slotFor(app, button, gesture, nullptr).empty();
std::string why;
// quillWend's own windows take the pad as it is, from the default profile's point of view.
if (button >= 5 && front.windowClass == "quillWENDCls") {
    why = "passed on: quillWend in front";
    appName = "default";
} else if (button >= 5 && (flags & 2)) {
    why = "passed on: navigation left alone";
}
// With all three gestures empty there is nothing to tell apart, so each press is journalled as a
// plain press under the matched profile's name, even where the slots came from the default one.
if (why.empty() && !assigned[0] && !assigned[1] && !assigned[2])
    why = "passed on: nothing assigned";
if (!why.empty()) {
    for (int i = 0; i < presses; ++i) {
        outcome.lines.push_back(line(button, 0, appName, "", why));
        outcome.keys.push_back(passed(code));
    }
    return outcome;
}
std::vector<int> gestures;
// An unassigned double-click falls apart into two presses and an unassigned hold counts as one
// press. With only press set to S1, a double-click gives two lines and two Up keys.
if (kind == 1 && !assigned[1])
    gestures = {0, 0};
else if (kind == 2 && !assigned[2])
    gestures = {0};
else
    gestures = {kind};
for (int gesture : gestures) {
    std::string profile;
    std::string slot = slotFor(app, button, gesture, &profile);
    if (slot.empty()) {
        // Only a press can get here, when just the double-click or hold is assigned. The profile
        // named is the one slotFor read.
        outcome.lines.push_back(line(button, gesture, profile, slot, "passed on: nothing assigned"));
        outcome.keys.push_back(passed(code));
    } else {
        outcome.lines.push_back(line(button, gesture, profile, slot, perform(slot, &outcome)));
    }
}
return outcome;
}

// The application profile whose record names the program in front: class and program, case
// ignored; an equal title fits better.
const CompanionModel::App* CompanionModel::appFor(const Front& front) const
{
    const App* best = nullptr;
    int bestFit = 0;
    for (const App& app : apps_) {
        std::vector<std::string> fields;
        // The record's first two characters are no part of the fields, which are class, program
        // and title, separated by 0xA7. Empty fields are kept, so positions hold.
        std::string record = app.profile.record.substr(2);
        for (std::size_t at = 0;;) {
            std::size_t end = record.find('\xA7', at);
            fields.push_back(record.substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (end == std::string::npos)
                break;
            at = end + 1;
        }
        if (fields.size() < 3 || _stricmp(fields[0].c_str(), front.windowClass.c_str()) != 0 ||
            _stricmp(fields[1].c_str(), front.module.c_str()) != 0)
            continue;
        int fit = fields[2] == front.title ? 2 : 1;
        // Strictly greater, so between equal fits the earlier profile in apps_ stays.
        if (fit > bestFit)
            best = &app, bestFit = fit;
}
return best;
}

std::string CompanionModel::slotFor(const App* app, int button, int gesture, std::string* profile) const
{
    // Three slots per button, in gesture order: a hold of down is 6 * 3 + 2 = 20.
    std::size_t slot = static_cast<std::size_t>(button * 3 + gesture);
    // Flag 1 shuts off the default profile, so an empty slot of the application then stays empty.
    if (app && (!app->profile.slots[slot].empty() || (app->flags & 1))) {
        if (profile)
            *profile = app->name;
        return app->profile.slots[slot];
}
if (profile)
    *profile = "default";
return default_.slots[slot];
}

}  // namespace walk
