// Export and import of a folder's profiles as one TOML file a person can read and edit. The
// text is written here, in a fixed order, so that export, import and export again give the
// same text; it is read back with toml++. An import checks the whole file before it touches
// any profile, and writes each profile beside its file first, as quillWend does.
#include "tools/quillprof/commands.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "profiles/action_catalogue.h"
#include "profiles/record_scan.h"
#include "profiles/slot_bytes.h"
#include "tools/quillprof/device_registry.h"
#include "tools/quillprof/profile_folder.h"
#include "tools/quillprof/profile_model.h"
#include "tools/quillprof/profile_toml.h"

namespace fs = std::filesystem;

namespace {

// 1 << 20 is 1048576 bytes. The size is compared before the file is read, so an oversized one is
// never loaded.
constexpr std::uintmax_t kImportLimit = 1 << 20;
// The index is the language number held in the settings, written on export and searched on import.
// The comparison is byte for byte against UTF-8 text, so this source must be compiled with its
// strings as UTF-8 for "Español" to match.
const char* const kLanguages[3] = {"English", "Deutsch", "Español"};

// Gives the status for a command that could not do its work, 2, so that callers can return it
// directly. An import file with refused content gives 1 instead.
int fail(std::ostream& err, const std::string& message)
{
    err << "quillprof: " << message << "\n";
    return 2;
}

// A TOML basic string: quotes, backslashes and control characters escaped.
std::string tomlString(const std::string& text)
{
    std::string out = "\"";
    // The unsigned type matters: as signed char the bytes of a UTF-8 character would be negative,
    // pass the test for control characters and be escaped one by one.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// The value of one gesture: an English catalogue name, or a table naming the program,
// document, macro or shortcut; a slot no other form gives back byte for byte is kept whole.
std::string gestureValue(const char* slot)
{
    // The caller passes no empty slot. An argument starts after the two-character action code;
    // text that begins with no known code is a program name. Each form here has its counterpart in
    // slotFor, which must rebuild the same bytes.
    int index = findActionByCode(slot);
    if (index < 0)
        return "{ program = " + tomlString(utf8(slot)) + " }";
    ArgumentKind kind = actionRow(index).argument;
    const char* argument = slot + 2;
    if (kind == ArgumentKind::Document)
        return "{ document = " + tomlString(utf8(argument)) + " }";
    if (kind == ArgumentKind::Macro)
        return "{ macro = " + tomlString(utf8(argument)) + " }";
    if (kind == ArgumentKind::Shortcut)
        return "{ shortcut = " + tomlString(utf8(argument)) + " }";
    // An action that takes no argument but has text after its code would lose that text if it were
    // written by name.
    if (argument[0])
        return "{ slot = " + tomlString(utf8(slot)) + " }";
    return tomlString(utf8(actionRow(index).names[0]));
}

std::string yesNo(bool value)
{
    return value ? "true" : "false";
}

void writeProfileSection(std::ostream& text, const std::string& name, const ProfileFile& file, const Profile& profile,
                         bool application)
{
    text << "\n[profiles." << tomlString(name) << "]\n";
    text << "disable_default_settings = " << yesNo(profile.flags & DisableDefault) << "\n";
    text << "disable_navigation_button = " << yesNo(profile.flags & DisableNavigation) << "\n";
    RecordFields fields;
    // The record is parsed from the file's raw bytes, not from the loaded buffer, and is left out
    // when the parse fails or the profile is the default one.
    if (application &&
        parseRecord(reinterpret_cast<const unsigned char*>(file.bytes.data()), file.bytes.size(), &fields)) {
        text << "record = { class = " << tomlString(utf8(fields.windowClass, fields.classLength));
        // A negative length means the record has no path at all. An empty path is written as path
        // = "" and so stays distinct when readRecord turns it back into a length.
        if (fields.pathLength >= 0)
            text << ", path = " << tomlString(utf8(fields.modulePath, fields.pathLength));
        text << ", title = " << tomlString(utf8(fields.windowTitle, fields.titleLength)) << " }\n";
    }
    for (int slot = 0; slot < kGestureSlotCount; ++slot) {
        // Empty slots are not written; readProfile starts from an empty profile, so leaving a
        // gesture out restores the same state. The dotted key, such as "Button 1".press, makes
        // each button a table of gestures, the shape readProfile expects.
        const char* own = slotText(profile.buffer, slot);
        if (own[0])
            text << tomlString(kButtonNames[slotButton(slot)]) << "." << kGestureNames[slotGesture(slot)] << " = " << gestureValue(own)
                 << "\n";
    }
}

void writeSettings(std::ostream& text, const DeviceSettings& settings)
{
    text << "\n[settings]\n";
    text << "hold_delay = " << settings.delay << "  # slider position, 0 (0.3 s) to 1700 (2.0 s)\n";
    // A language number outside 0 to 2 is exported as English, a name that readSettings accepts.
    text << "language = " << tomlString(kLanguages[settings.lang >= 0 && settings.lang <= 2 ? settings.lang : 0]) << "\n";
    text << "buttons_learned = " << yesNo(settings.learned) << "\n";
    text << "button_codes = [";
    for (int i = 0; i < 5; ++i) {
        char code[8];
        // Until the buttons are learned, 0xC1 to 0xC5 are written in place of the values in
        // settings.
        std::snprintf(code, sizeof code, "0x%02lX", settings.learned ? settings.buttons[i] : 0xC1L + i);
        text << (i ? ", " : "") << code;
    }
    text << "]\n";
}

// --- Reading a file back -------------------------------------------------------------------

int lineOf(const toml::node& node)
{
    return static_cast<int>(node.source().begin.line);
}

// A name quillWend can have given a profile file, and will read back as an application's.
std::string nameProblem(const std::string& name)
{
    // The result completes a sentence that starts with the profile name; empty means the name is
    // accepted. The name becomes a file name in the folder, so path separators and the characters
    // Windows forbids are kept out.
    if (name.empty() || name.size() > 200)
        return "is not a plain file name";
    for (unsigned char c : name)
        if (c < 0x20 || std::strchr("\\/:*?\"<>| ", c))
            return "is not a plain file name";
    if (name == "." || name == ".." || name.back() == '.')
        return "is not a plain file name";
    std::string upper;
    // Windows reserves a device name whatever its case or extension, so the part before the first
    // dot is compared in capitals: con.notes is refused as CON.
    for (char c : name.substr(0, name.find('.')))
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const char* const reserved[] = {"CON", "PRN", "AUX", "NUL"};
    bool device = std::find(std::begin(reserved), std::end(reserved), upper) != std::end(reserved) ||
                  ((upper.rfind("COM", 0) == 0 || upper.rfind("LPT", 0) == 0) && upper.size() == 4 &&
                   upper[3] >= '1' && upper[3] <= '9');
    if (device)
        return "is the name of a device, not of a file";
    if (name != "default" && name.find("default") != std::string::npos)
        return "holds \"default\": quillWend would not read it as an application's profile";
    return "";
}

// Returns false every time, so a reader can record the reason and leave in one statement. Each
// caller passes that false on at once, so the first problem found is the one reported.
bool refuse(Refusal* refusal, int line, const std::string& message)
{
    *refusal = Refusal{line, message};
    return false;
}

// The slot string for one gesture's value.
bool slotFor(const toml::node& value, const std::string& where, std::string* slot, Refusal* refusal)
{
    std::string text;
    if (const toml::value<std::string>* name = value.as_string()) {
        std::string wanted = name->get();
        for (int index = 0; index < kActionCount; ++index) {
            // Actions that need an argument are passed over, so their bare names end in the
            // refusal below: they are written as a table.
            if (actionTakesArgument(index))
                continue;
            if (utf8(actionRow(index).names[0]) == wanted) {
                *slot = actionRow(index).code;
                return true;
            }
        }
        return refuse(refusal, lineOf(value), where + ": unknown action " + tomlString(wanted) +
                                                  " (an English action name such as \"<Backlight>\", or a table "
                                                  "such as { program = \"Notes\" })");
    }
    const toml::table* table = value.as_table();
    // Exactly one key, since a gesture holds one thing: { program = "Notes", macro = "Sign" } is
    // refused rather than one of them picked.
    if (!table || table->size() != 1)
        return refuse(refusal, lineOf(value), where + ": a gesture is an action name or a table of one of program, "
                                                      "document, macro, shortcut, slot");
    // The iterator hands out a reference into itself: it must outlive the names bound to it.
    auto first = table->begin();
    const auto& [kind, argument] = *first;
    const toml::value<std::string>* argumentText = argument.as_string();
    // The code goes in front of the converted argument. A program is stored as its bare name, and
    // slot gives the whole string including any code, so both have an empty one.
    static const std::map<std::string, std::string> codes = {
        {"program", ""},
        {"document", argumentCode(ArgumentKind::Document)},
        {"macro", argumentCode(ArgumentKind::Macro)},
        {"shortcut", argumentCode(ArgumentKind::Shortcut)},
        {"slot", ""}};
    auto code = codes.find(std::string(kind.str()));
    if (code == codes.end() || !argumentText)
        return refuse(refusal, lineOf(value), where + ": unknown kind " + tomlString(std::string(kind.str())) +
                                                  " (program, document, macro, shortcut or slot)");
    // From here on lengths count device bytes: U+00E9 is two bytes in the file and one in a slot.
    if (!deviceText(argumentText->get(), &text))
        return refuse(refusal, lineOf(value), where + ": a character the device's code page lacks");
    *slot = code->second + text;
    // A program has no code to mark it, so its name must not look like an action when the slot is
    // read. The slot form skips this test, because its text may well begin with a code.
    if (kind.str() == "program" && (text.size() < 2 || findActionByCode(text.c_str()) >= 0))
        return refuse(refusal, lineOf(value),
                      where + ": program name " + tomlString(argumentText->get()) +
                          (text.size() < 2 ? " is too short to be read as a program"
                                           : " begins with an action code and would be read as that action"));
    if (slot->size() > static_cast<std::size_t>(kSlotTextLimit))
        return refuse(refusal, lineOf(value), where + ": does not fit in a slot (" + std::to_string(slot->size()) +
                                                  " bytes, at most " + std::to_string(kSlotTextLimit) + ")");
    if (slot->find('\0') != std::string::npos)
        return refuse(refusal, lineOf(value), where + ": a NUL cannot be stored in a slot");
    return true;
}

// present tells a missing key from an empty string. A missing optional key is a success and leaves
// out untouched.
bool deviceString(const toml::table& table, const char* key, bool required, std::string* out, bool* present,
                  int line, Refusal* refusal)
{
    const toml::node* node = table.get(key);
    *present = node != nullptr;
    if (!node)
        return !required || refuse(refusal, line, std::string("the record needs a ") + key);
    const toml::value<std::string>* text = node->as_string();
    if (!text)
        return refuse(refusal, lineOf(*node), std::string("record ") + key + " is not a string");
    // A NUL would cut the record short where readProfile passes it on as a C string, and the
    // record mark may not occur inside a field.
    if (!deviceText(text->get(), out) || out->find('\0') != std::string::npos ||
        out->find(kRecordMark) != std::string::npos)
        return refuse(refusal, lineOf(*node), std::string("record ") + key + " holds a character it cannot hold");
    if (out->size() > static_cast<std::size_t>(kRecordFieldLimit))
        return refuse(refusal, lineOf(*node),
                      std::string("record ") + key + " longer than " + std::to_string(kRecordFieldLimit) + " bytes");
    return true;
}

bool readRecord(const toml::node& node, std::string* record, Refusal* refusal)
{
    const toml::table* table = node.as_table();
    if (!table)
        return refuse(refusal, lineOf(node), "record is a table of class, path and title");
    // Unknown keys are looked for first, so a misspelt titel is named at its own line instead of
    // being reported as a missing title.
    for (const auto& [key, value] : *table)
        if (key.str() != "class" && key.str() != "path" && key.str() != "title")
            return refuse(refusal, lineOf(value), "record: unknown field " + tomlString(std::string(key.str())));
    std::string windowClass, path, title;
    bool present = false, hasPath = false;
    if (!deviceString(*table, "class", true, &windowClass, &present, lineOf(node), refusal) ||
        !deviceString(*table, "path", false, &path, &hasPath, lineOf(node), refusal) ||
        !deviceString(*table, "title", true, &title, &present, lineOf(node), refusal))
        return false;
    // -1 stands for no path and 0 for an empty one, as on export.
    int pathLength = hasPath ? static_cast<int>(path.size()) : -1;
    // Must come before writeRecord, which is given a fixed buffer and no size.
    if (recordLength(static_cast<int>(windowClass.size()), pathLength, static_cast<int>(title.size())) > kRecordLimit)
        return refuse(refusal, lineOf(node), "record longer than " + std::to_string(kRecordLimit) + " bytes");
    char bytes[kRecordLimit + 1];
    int length = writeRecord(windowClass.data(), static_cast<int>(windowClass.size()), path.data(), pathLength,
                             title.data(), static_cast<int>(title.size()), bytes);
    record->assign(bytes, static_cast<std::size_t>(length));
    return true;
}

// A missing flag is false. Only a TOML boolean is taken, so 1 or "true" is refused.
bool readFlag(const toml::table& profile, const char* key, bool* flag, Refusal* refusal)
{
    const toml::node* node = profile.get(key);
    *flag = false;
    if (!node)
        return true;
    if (!node->as_boolean())
        return refuse(refusal, lineOf(*node), std::string(key) + " is true or false");
    *flag = node->as_boolean()->get();
    return true;
}

// One profile section to the bytes quillWend writes for it.
bool readProfile(const std::string& name, const toml::table& section, ImportedProfile* profile, Refusal* refusal)
{
    bool application = name != "default";
    ProfileBuffer buffer;
    // Starts with no slot assigned, so the result depends on the section alone; the file now in
    // the folder is not merged in.
    makeEmptyProfile(buffer);
    bool disableDefault = false, disableNavigation = false;
    if (!readFlag(section, "disable_default_settings", &disableDefault, refusal) ||
        !readFlag(section, "disable_navigation_button", &disableNavigation, refusal))
        return false;
    std::string record;
    bool hasRecord = false;
    for (const auto& [key, value] : section) {
        std::string keyText(key.str());
        if (keyText == "disable_default_settings" || keyText == "disable_navigation_button")
            continue;
        if (keyText == "record") {
            if (!application)
                return refuse(refusal, lineOf(value), "the default profile has no record");
            if (!readRecord(value, &record, refusal))
                return false;
            hasRecord = true;
            continue;
        }
        // A name not found gives kButtonCount, which the test below turns into a refusal before it
        // can be used for a slot number. Spelling and case must match kButtonNames exactly.
        const int button = static_cast<int>(std::find(kButtonNames, kButtonNames + kButtonCount, keyText) - kButtonNames);
        const toml::table* gestures = value.as_table();
        if (button >= kButtonCount || !gestures)
            return refuse(refusal, lineOf(value), "unknown button " + tomlString(keyText) +
                                                      " (\"Button 1\" to \"Button 5\", Up, Down, Left, Right, Centre)");
        for (const auto& [gestureKey, gestureValue] : *gestures) {
            std::string gestureText(gestureKey.str());
            const char* const* named = std::find(kGestureNames, kGestureNames + kGestureCount, gestureText);
            const int gesture = static_cast<int>(named - kGestureNames);
            if (gesture >= kGestureCount)
                return refuse(refusal, lineOf(gestureValue),
                              "unknown gesture " + tomlString(gestureText) + " of " + keyText + " (press, double-click, hold)");
            std::string slot;
            if (!slotFor(gestureValue, keyText + " " + gestureText, &slot, refusal))
                return false;
            // Fails once the slots together outgrow the buffer, even if each one passed slotFor's
            // own limit.
            if (!storeSlot(buffer, slotNumber(button, gesture), slot.c_str()))
                return refuse(refusal, lineOf(gestureValue), "profile " + tomlString(name) + " does not fit in 2000 bytes");
        }
    }
    if (application && !hasRecord)
        return refuse(refusal, lineOf(section), "profile " + tomlString(name) + " needs its record (class, title)");
    // Comes after the gestures, so that what it puts in its slots replaces what the section gave
    // them, and before the record, which is added behind the slots.
    if (disableNavigation)
        forceNavigationSlots(buffer);
    if (hasRecord && !appendRecordBytes(buffer, record.c_str()))
        return refuse(refusal, lineOf(section), "profile " + tomlString(name) + " does not fit in 2000 bytes");
    profile->name = name;
    // The first byte holds both flags as a digit: '0' for none, '1' for defaults off, '2' for
    // navigation off, '3' for both. It takes the place of the buffer's own first byte, which is
    // why the copy below starts at 1 and is one shorter than used.
    profile->bytes.assign(1, static_cast<char>('0' + (disableDefault ? 1 : 0) + (disableNavigation ? 2 : 0)));
    profile->bytes.append(buffer.bytes + 1, static_cast<std::size_t>(buffer.used - 1));
    return true;
}

bool readSettings(const toml::table& section, DeviceSettings* settings, Refusal* refusal)
{
    // A key that is absent leaves its field as the caller set it. Unknown keys are refused, so a
    // misspelling cannot pass unnoticed.
    for (const auto& [key, value] : section) {
        std::string keyText(key.str());
        if (keyText == "hold_delay") {
            // Asked as an integer node only: a float converted to an integer is undefined
            // once it is out of range.
            const toml::value<std::int64_t>* delay = value.as_integer();
            if (!delay || delay->get() < 0 || delay->get() > 1700)
                return refuse(refusal, lineOf(value), "hold_delay is a number from 0 to 1700");
            settings->delay = static_cast<long>(delay->get());
        } else if (keyText == "language") {
            const toml::value<std::string>* text = value.as_string();
            const char* const* found = text ? std::find(kLanguages, kLanguages + 3, text->get()) : kLanguages + 3;
            if (found == kLanguages + 3)
                return refuse(refusal, lineOf(value), "language is \"English\", \"Deutsch\" or \"Español\"");
            settings->lang = static_cast<long>(found - kLanguages);
        } else if (keyText == "buttons_learned") {
            if (!value.as_boolean())
                return refuse(refusal, lineOf(value), "buttons_learned is true or false");
            settings->learned = value.as_boolean()->get();
        } else if (keyText == "button_codes") {
            const toml::array* codes = value.as_array();
            if (!codes || codes->size() != 5)
                return refuse(refusal, lineOf(value), "button_codes lists the five hardware buttons' key codes");
            // The position in the list is the button's index, so the order matters. The checks
            // accept 0 and 254 but not 255.
            for (std::size_t i = 0; i < 5; ++i) {
                const toml::value<std::int64_t>* code = (*codes)[i].as_integer();
                if (!code || code->get() < 0 || code->get() > 0xFE)
                    return refuse(refusal, lineOf((*codes)[i]), "a button code is 0x00 to 0xFE");
                settings->buttons[i] = static_cast<long>(code->get());
            }
        } else {
            return refuse(refusal, lineOf(value), "unknown setting " + tomlString(keyText));
        }
    }
    return true;
}

}  // namespace

// Works on the text alone and touches no file. After a refusal imported may hold the sections read
// before it, so the caller must drop it.
bool readImport(const std::string& text, Imported* imported, Refusal* refusal)
{
    toml::table document;
    try {
        // toml::parse reports a syntax error, including a key defined twice, by throwing; it is
        // turned into the same kind of refusal as the checks below.
        document = toml::parse(text);
    } catch (const toml::parse_error& error) {
        return refuse(refusal, static_cast<int>(error.source().begin.line), std::string(error.description()));
    }
    for (const auto& [key, value] : document) {
        std::string keyText(key.str());
        if (keyText == "settings" && value.as_table()) {
            // Set even for an empty section, which then counts as something to import.
            imported->hasSettings = true;
            if (!readSettings(*value.as_table(), &imported->settings, refusal))
                return false;
        } else if (keyText == "profiles" && value.as_table()) {
            for (const auto& [name, section] : *value.as_table()) {
                std::string nameText(name.str());
                std::string problem = nameProblem(nameText);
                if (!problem.empty())
                    return refuse(refusal, lineOf(section), "profile name " + tomlString(nameText) + " " + problem);
                if (!section.as_table())
                    return refuse(refusal, lineOf(section), "profile " + tomlString(nameText) + " is a table");
                ImportedProfile profile;
                if (!readProfile(nameText, *section.as_table(), &profile, refusal))
                    return false;
                imported->profiles.push_back(profile);
            }
        } else {
            return refuse(refusal, lineOf(value), "unknown section " + tomlString(keyText) + " (settings, profiles)");
        }
    }
    if (imported->profiles.empty() && !imported->hasSettings)
        return refuse(refusal, 1, "nothing to import: no profiles and no settings");
    return true;
}

int exportProfiles(const std::vector<std::string>& positional, const CommandOptions& options, std::ostream& out,
                   std::ostream& err)
{
    if (positional.size() != 1)
        return fail(err, "export needs one folder");
    const std::string& folder = positional[0];
    std::vector<std::string> names;
    std::error_code error;
    if (!fs::is_directory(folder, error) || !listProfileFiles(folder, &names))
        return fail(err, "no such folder: " + folder);

    // The whole text is gathered in memory first, so an export that fails halfway writes nothing
    // to the output.
    std::ostringstream text;
    text << "# quillWend profiles, exported by quillprof\n";
    // A given device wins over the one the folder lies in. With neither, the export has no
    // settings section; with one, settings that cannot be read end the whole export.
    std::string prefix = options.device.empty() ? prefixOf(folder) : options.device;
    if (!prefix.empty()) {
        DeviceSettings settings;
        std::string message;
        if (!readDeviceSettings(prefix, &settings, &message))
            return fail(err, message);
        writeSettings(text, settings);
    }
    // The default profile first, then the applications by name.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return !isApplicationProfile(a) && isApplicationProfile(b);
    });
    for (const std::string& name : names) {
        bool application = isApplicationProfile(name);
        // The extension is the four characters of .cfg in some case: Notes.CFG gives Notes.
        std::string stem = name.substr(0, name.size() - 4);
        if (!application && stem != "default")
            continue;  // quillWend reads no such file
        ProfileFile file;
        if (!readProfileFile((fs::path(folder) / name).string(), &file))
            return fail(err, "cannot read " + name);
        Profile profile = load(file);
        // An empty file is caught here too: its bytes[0] is the string's terminating NUL, which is
        // below '0'. A profile left out does not change the exit status.
        if (!profile.loaded || file.bytes[0] < '0' || file.bytes[0] > '3') {
            err << "quillprof: " << name << " left out: quillWend does not load it (see quillprof check)\n";
            continue;
        }
        writeProfileSection(text, stem, file, profile, application);
    }
    // Without an output file the text goes out alone, with no message mixed in, so it can be piped
    // into a file.
    if (options.output.empty()) {
        out << text.str();
        return 0;
    }
    std::string problem;
    if (!writeFileWhole(options.output, text.str(), &problem))
        return fail(err, "cannot write " + options.output + ": " + problem);
    out << "exported " << folder << " to " << options.output << "\n";
    return 0;
}

int importProfiles(const std::vector<std::string>& positional, const CommandOptions& options, std::ostream& out,
                   std::ostream& err)
{
    if (positional.size() != 2)
        return fail(err, "import needs a file and a folder");
    const std::string& source = positional[0];
    const std::string& folder = positional[1];
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return fail(err, "no such folder: " + folder);
    if (options.settings && options.device.empty())
        return fail(err, "--settings needs the device: --device PREFIX");
    std::uintmax_t size = fs::file_size(source, error);
    if (error)
        return fail(err, "cannot read " + source);
    if (size > kImportLimit)
        return fail(err, source + ": larger than 1 MB, not a profile export");
    ProfileFile file;
    if (!readProfileFile(source, &file))
        return fail(err, "cannot read " + source);

    Imported imported;
    Refusal refusal;
    if (!readImport(file.bytes, &imported, &refusal)) {
        err << "quillprof: " << source << ":" << refusal.line << ": " << refusal.message << "\n";
        err << "quillprof: nothing imported\n";
        return 1;
    }

    // What changes, then (unless only shown) the change.
    std::vector<std::string> existing;
    listProfileFiles(folder, &existing);
    std::vector<std::pair<std::string, std::string>> writes;  // path, bytes
    std::vector<std::string> removals;
    for (const ImportedProfile& profile : imported.profiles) {
        // Found in any case, so a profile named notes overwrites an existing Notes.cfg instead of
        // adding a second file beside it.
        std::string found = findInFolder(folder, profile.name + ".cfg");
        std::string path = found.empty() ? (fs::path(folder) / (profile.name + ".cfg")).string() : found;
        ProfileFile current;
        // A file that is there but cannot be read counts as new, and is written over.
        bool exists = !found.empty() && readProfileFile(found, &current);
        const char* change = !exists ? "new" : current.bytes == profile.bytes ? "unchanged" : "changed";
        out << (options.dryRun ? "would write " : "write ") << profile.name << ".cfg (" << change << ")\n";
        if (!exists || current.bytes != profile.bytes)
            writes.emplace_back(path, profile.bytes);
    }
    // Covers the .cfg files listed in the folder, so default.cfg is removed as well when the
    // import has no default profile, and so is a file that export leaves out.
    if (options.replace) {
        for (const std::string& name : existing) {
            std::string stem = name.substr(0, name.size() - 4);
            // Compares without regard to case, as findInFolder does; otherwise a profile named
            // notes, about to be written into Notes.cfg, would have that file removed again. The
            // lengths must match too, and the casts keep tolower defined for bytes above 0x7F.
            bool kept = std::any_of(imported.profiles.begin(), imported.profiles.end(), [&stem](const ImportedProfile& p) {
                return std::equal(p.name.begin(), p.name.end(), stem.begin(), stem.end(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                });
            });
            if (!kept) {
                out << (options.dryRun ? "would remove " : "remove ") << name << "\n";
                removals.push_back((fs::path(folder) / name).string());
            }
        }
    }
    if (imported.hasSettings && !options.settings)
        out << "settings left alone (they belong to the device: --settings --device PREFIX)\n";
    if (imported.hasSettings && options.settings)
        out << (options.dryRun ? "would write" : "write") << " the settings to " << options.device << "\n";
    if (options.dryRun)
        return 0;

    std::string problem;
    // New contents go in before old files are removed, and the settings come last. The first
    // failure stops the rest and does not undo what is done: each file is whole, but the folder
    // may be part old and part new.
    for (const auto& [path, bytes] : writes)
        if (!writeFileWhole(path, bytes, &problem))
            return fail(err, "cannot write " + path + ": " + problem);
    for (const std::string& path : removals)
        if (std::remove(path.c_str()) != 0)
            return fail(err, "cannot remove " + path);
    if (imported.hasSettings && options.settings) {
        std::string message;
        if (!writeDeviceSettings(options.device, imported.settings, &message))
            return fail(err, message);
    }
    return 0;
}
