// The companion's own tests before it performs a slot, made against the device's files: the
// Start menu's NAME.lnk, the macro file and its events, the shortcut list's entry and its
// keys, the document. What only the moment decides (a sound device, a program in front) is
// not checked.
#include "tools/quillprof/slot_check.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "profiles/action_catalogue.h"
#include "profiles/key_events.h"
#include "profiles/shortcut_list.h"
#include "tools/quillprof/profile_folder.h"
#include "tools/quillprof/profile_model.h"

namespace fs = std::filesystem;

namespace {

// 1 << 20 is 1,048,576 bytes. checkShortcut's refusal spells this out by hand as "1 MB", so the
// two must change together.
constexpr std::size_t kShortcutListLimit = 1 << 20;

std::string lower(std::string text)
{
    // tolower is defined only for unsigned char values and EOF, so a byte above 127 must not reach
    // it as a negative char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string inQuotes(const std::string& text)
{
    return "\"" + text + "\"";
}

// The Start menu of the prefix's user (Wine keeps one per user; Public has none).
std::string prefixStartMenu(const std::string& prefix)
{
    std::error_code error;
    // The error_code overloads keep a prefix without drive_c/users from throwing: the loop then
    // ends at once and the result is empty, which leaves the Start menu unknown.
    for (fs::directory_iterator it(fs::path(prefix) / "drive_c" / "users", error), end; !error && it != end;
         it.increment(error)) {
        fs::path menu = it->path() / "AppData" / "Roaming" / "Microsoft" / "Windows" / "Start Menu";
        // For a user without this folder the test may leave error set. That does not end the
        // search, because increment runs before the loop condition and clears error when it
        // succeeds.
        if (it->path().filename() != "Public" && fs::is_directory(menu, error))
            return menu.string();
    }
    return "";
}

// As the companion's search: NAME.lnk in the folder or any below it, case ignored.
bool startMenuHolds(const std::string& startMenu, const std::string& name)
{
    // The extension is lowered along with the name, so "Calc" becomes "calc.lnk" and matches a
    // file CALC.LNK at any depth.
    std::string sought = lower(name + ".lnk");
    std::error_code error;
    for (fs::recursive_directory_iterator it(startMenu, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && lower(it->path().filename().string()) == sought)
            return true;
    return false;
}

// A file read whole when it is no larger than limit; false with *tooLarge set when larger.
bool readLimited(const std::string& path, std::size_t limit, std::string* bytes, bool* tooLarge)
{
    std::error_code error;
    *tooLarge = false;
    // An empty path is how findFileIgnoringCase reports that it found nothing. Returning with
    // *tooLarge still false lets the callers tell a missing file from an oversized one.
    if (path.empty() || !fs::is_regular_file(path, error))
        return false;
    // A file of exactly limit bytes is still read.
    if (fs::file_size(path, error) > limit) {
        *tooLarge = true;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set and gives false. An empty file gives
    // true with no bytes, which leaves the verdict to the parser.
    return in.good() || in.eof();
}

// The name is 8-bit text from the slot. It is converted to UTF-8 for the file search and for the
// messages.
std::string checkMacro(const std::string& name, const DeviceFiles& device)
{
    std::string file = name;
    // The size test comes first because size() - 4 would wrap around for a shorter name and make
    // substr throw. "beep" becomes "beep.mac", while "Beep.MAC" stays as it is.
    if (file.size() < 4 || lower(file.substr(file.size() - 4)) != ".mac")
        file += ".mac";
    std::string shown = inQuotes(utf8(file.c_str()));
    // Tested before the file is looked for, so that a name cannot lead out of the profile folder.
    if (file.find_first_of("\\/") != std::string::npos || file.find("..") != std::string::npos)
        return "macro name " + shown + " is not a plain file name";
    std::string bytes;
    bool tooLarge = false;
    if (!readLimited(findFileIgnoringCase(device.profileFolder, utf8(file.c_str())), kMacroFileLimit, &bytes, &tooLarge))
        return tooLarge ? "macro " + shown + " is larger than " + std::to_string(kMacroFileLimit) + " bytes"
                        : "macro " + shown + " missing";
    // parseMacro is not told the buffer's size, so the buffer must hold kMacroEventLimit events.
    // The events themselves are dropped; only the parse result counts here.
    std::vector<KeyEvent> events(kMacroEventLimit);
    int count = 0;
    KeyParseResult parsed = parseMacro(bytes.data(), bytes.size(), events.data(), &count);
    switch (parsed.error) {
    case KeyParseError::None: return "";
    case KeyParseError::Empty: return "macro " + shown + " holds no key events";
    case KeyParseError::TooLong: return "macro " + shown + " has more than " + std::to_string(kMacroEventLimit) + " events";
    case KeyParseError::UnknownKey: break;
    }
    return "macro " + shown + " line " + std::to_string(parsed.line) + " is not a key event";
}

std::string checkShortcut(const std::string& name, const DeviceFiles& device)
{
    std::string list;
    bool tooLarge = false;
    if (!readLimited(findFileIgnoringCase(device.profileFolder, "qwShortcuts.txt"), kShortcutListLimit, &list, &tooLarge))
        return tooLarge ? "shortcut list larger than 1 MB" : "no shortcut list";
    // Only the message uses the UTF-8 form; the list is searched with the name's 8-bit bytes.
    std::string shown = inQuotes(utf8(name.c_str()));
    const char* rest = nullptr;
    std::size_t restLength = 0;
    // On success rest points into list, so list must stay alive and unchanged until the messages
    // below are built.
    if (!findShortcutEntry(list.data(), list.size(), name.data(), name.size(), &rest, &restLength))
        return "no shortcut " + shown + " in the list";
    KeyEvent events[kKeySequenceLimit];
    int count = 0;
    KeyParseResult parsed = parseKeySequence(rest, restLength, events, &count);
    switch (parsed.error) {
    case KeyParseError::None: return "";
    case KeyParseError::UnknownKey:
        // position counts from rest, not from the start of the list, and length bounds the key
        // name within the entry.
        return "unknown key name " + inQuotes(utf8(std::string(rest + parsed.position, parsed.length).c_str())) +
               " in shortcut " + shown;
    // The limit counts events and the message counts keys, at two events to a key.
    case KeyParseError::TooLong: return "shortcut " + shown + " has more keys than " + std::to_string(kKeySequenceLimit / 2);
    case KeyParseError::Empty: break;
    }
    return "shortcut " + shown + " names no keys";
}

// A device path ("\My Documents\a.pwi", "C:\...", or relative to the root the companion runs
// in), each part found whatever its case, as the device's file system finds it.
bool deviceFileExists(const std::string& driveC, std::string path)
{
    // "C:\My Documents\a.pwi" loses its first two characters and is then walked from driveC like a
    // path without a drive.
    if (path.size() >= 2 && path[1] == ':') {
        if (std::tolower(static_cast<unsigned char>(path[0])) != 'c')
            return false;  // the device has no other drive
        path.erase(0, 2);
    }
    std::string at = driveC;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        start = end + 1;
        // Skips the empty part before a leading backslash, between doubled ones and after a
        // trailing one.
        if (part.empty() || part == ".")
            continue;
        // Each part is sought in the folder found for the part before it, so one missing folder
        // settles the answer.
        at = findFileIgnoringCase(at, part);
        if (at.empty())
            return false;
    }
    std::error_code error;
    // A path that ends at a folder, or a bare "C:", does not count as a document.
    return fs::is_regular_file(at, error);
}

std::string checkDocument(const std::string& path, const DeviceFiles& device)
{
    // An empty path is refused even when drive C: is unknown, since no file is needed to judge it.
    if (path.empty())
        return "document with no path";
    if (device.driveC.empty() || deviceFileExists(device.driveC, utf8(path.c_str())))
        return "";
    return "document " + inQuotes(utf8(path.c_str())) + " missing";
}

// Exactly two characters, each A-Z or 0-9: "Q7" passes, "Qa" and "Q70" do not.
bool looksLikeCode(const char* slot)
{
    auto codeChar = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    return std::strlen(slot) == 2 && codeChar(slot[0]) && codeChar(slot[1]);
}

// Reached only when findActionByCode knows no action for the slot, so the whole text is either an
// unknown code or a program's name.
std::string checkProgram(const char* slot, const DeviceFiles& device)
{
    if (looksLikeCode(slot))
        return "unknown action code " + inQuotes(utf8(slot));
    std::string name = utf8(slot);
    // A name of the Today screen that no shortcut has brings the Today screen forward instead.
    if (device.startMenu.empty() || startMenuHolds(device.startMenu, name) ||
        name.find("Today Screen") != std::string::npos || name.find("Heute") != std::string::npos)
        return "";
    return "program " + inQuotes(name) + " not in the Start menu";
}

}  // namespace

DeviceFiles deviceFilesFor(const std::string& profileFolder, const std::string& prefix, const std::string& startMenu)
{
    DeviceFiles device;
    device.profileFolder = profileFolder;
    // A prefix passed in wins over the one derived from the profile folder. If neither exists,
    // driveC stays empty and documents are checked only for having a path.
    std::string found = prefix.empty() ? prefixOf(profileFolder) : prefix;
    if (!found.empty()) {
        device.startMenu = prefixStartMenu(found);
        device.driveC = (fs::path(found) / "drive_c").string();
    }
    // Applied last so that it replaces the prefix's Start menu, and outside the block above so
    // that it also works without a prefix.
    if (!startMenu.empty())
        device.startMenu = startMenu;
    return device;
}

// Sorts the slot by its leading code and hands the rest to the check for that kind of argument.
// The first obstacle found is returned, and an empty string means none was found.
std::string whyNotPerformed(const char* slot, const DeviceFiles& device)
{
    if (!slot[0])
        return "";
    int index = findActionByCode(slot);
    if (index < 0)
        return checkProgram(slot, device);
    ArgumentKind kind = actionRow(index).argument;
    // The argument starts right after the two-character code and may be empty; checkDocument has
    // its own answer for that.
    std::string argument = slot + 2;
    if (kind == ArgumentKind::Macro)
        return checkMacro(argument, device);
    if (kind == ArgumentKind::Shortcut)
        return checkShortcut(argument, device);
    if (kind == ArgumentKind::Document)
        return checkDocument(argument, device);
    // The remaining argument kinds name nothing that is looked up in the device's files.
    return "";
}
