// The three commands over the byte core: the grid of a profile in force, the check of a
// folder, the difference of two profiles; each as text or, with --json, for scripts.
#include "tools/quillprof/inspector.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "profiles/action_catalogue.h"
#include "profiles/record_scan.h"
#include "profiles/slot_bytes.h"
#include "profiles/text_convert.h"
#include "tools/quillprof/commands.h"
#include "tools/quillprof/profile_folder.h"
#include "tools/quillprof/profile_model.h"
#include "tools/quillprof/slot_check.h"

using nlohmann::json;

namespace {

// Reads one quillprof command line and carries out show, check and diff itself, while export,
// import and picture go to functions declared in commands.h. runInspector sorts the arguments into
// options and positionals, then picks the command. The three commands read files into ProfileFile,
// turn them into a Profile with load, and derive a grid, a list of faults or the changed cells
// from its slots. That comes out as text or as one JSON document on out; refusals go to err
// through fail, whose 2 becomes the exit status.
const char* const kUsage =
    "usage: quillprof show DIR [APP] [--json]\n"
    "       quillprof check DIR [--start-menu FOLDER] [--device PREFIX] [--json]\n"
    "       quillprof diff A B [--json]\n"
    "       quillprof export DIR [-o FILE] [--device PREFIX]\n"
    "       quillprof import FILE DIR [--dry-run] [--replace] [--settings --device PREFIX]\n"
    "       quillprof picture DIR [APP] -o FILE.png|FILE.svg\n";

// Gives JSON null when parseRecord finds no record, which show prints as "Record: none". A
// negative pathLength marks a record without a path and becomes null, not an empty string. The
// texts pass through utf8 because nlohmann's dump throws on bytes that are not valid UTF-8.
json recordJson(const ProfileFile& file)
{
    RecordFields fields;
    if (!parseRecord(reinterpret_cast<const unsigned char*>(file.bytes.data()), file.bytes.size(), &fields))
        return nullptr;
    json record = {{"class", utf8(fields.windowClass, fields.classLength)},
                   {"title", utf8(fields.windowTitle, fields.titleLength)}};
    record["path"] = fields.pathLength >= 0 ? json(utf8(fields.modulePath, fields.pathLength)) : json(nullptr);
    return record;
}

json flagsJson(int flags)
{
    return {{"disableDefault", (flags & DisableDefault) != 0}, {"disableNavigation", (flags & DisableNavigation) != 0}};
}

std::string yesNo(bool value)
{
    return value ? "yes" : "no";
}

// The slot number is the index, so the grid must hold at least kGestureSlotCount cells. setw pads
// but does not cut: an action longer than 32 characters pushes its source to the right.
void printGrid(std::ostream& out, const std::vector<Cell>& grid)
{
    for (int slot = 0; slot < kGestureSlotCount; ++slot) {
        const Cell& cell = grid[static_cast<std::size_t>(slot)];
        out << std::left << std::setw(10) << kButtonNames[slotButton(slot)] << std::setw(14) << kGestureNames[slotGesture(slot)]
            << std::setw(32) << (cell.shown.empty() ? "-" : cell.shown) << "(" << cell.source << ")\n";
    }
}

// An empty action stays an empty string here, where the text grid prints "-". The slot's stored
// text goes along too, so a script sees both the code "A7" and its shown name "<Backlight>".
json gridJson(const std::vector<Cell>& grid)
{
    json cells = json::array();
    for (int slot = 0; slot < kGestureSlotCount; ++slot) {
        const Cell& cell = grid[static_cast<std::size_t>(slot)];
        cells.push_back({{"button", kButtonNames[slotButton(slot)]}, {"gesture", kGestureNames[slotGesture(slot)]}, {"slot", cell.slot},
                         {"kind", cell.kind}, {"action", cell.shown}, {"source", cell.source}});
    }
    return cells;
}

// Returns 2 so that a caller can print the message and leave with the right status in one
// statement.
int fail(std::ostream& err, const std::string& message)
{
    err << "quillprof: " << message << "\n";
    return 2;
}

// The error_code overload makes an unreadable or missing path answer false instead of throwing; a
// plain file answers false as well.
bool folderExists(const std::string& folder)
{
    std::error_code error;
    return std::filesystem::is_directory(folder, error);
}

int show(const std::vector<std::string>& positional, bool asJson, std::ostream& out, std::ostream& err)
{
    if (positional.empty() || positional.size() > 2)
        return fail(err, std::string("show needs a folder and at most one application\n") + kUsage);
    const std::string& folder = positional[0];
    if (!folderExists(folder))
        return fail(err, "no such folder: " + folder);
    // Both files are declared out here because the pointer `file` below refers to one of them
    // until the end of the output.
    ProfileFile defaultFile, appFile;
    std::string defaultPath = findInFolder(folder, "default.cfg");
    bool haveDefault = !defaultPath.empty();
    if (haveDefault && !readProfileFile(defaultPath, &defaultFile))
        return fail(err, "cannot read " + defaultPath);
    Profile fallback = {};
    if (haveDefault) {
        fallback = load(defaultFile);
    } else {
        // A folder without default.cfg is no error: an empty profile marked as loaded takes its
        // place, so the grid is built the same way in either case.
        makeEmptyProfile(fallback.buffer);
        fallback.loaded = true;
    }

    bool forApplication = positional.size() == 2;
    Profile application = {};
    bool haveApplication = false;
    if (forApplication) {
        std::string path = findInFolder(folder, profileFileName(positional[1]));
        // An application without a file of its own is no error either. It is shown with the
        // default profile's actions, "no file", both flags "no" and no record; only a file that is
        // there but cannot be read ends in status 2.
        haveApplication = !path.empty();
        if (haveApplication && !readProfileFile(path, &appFile))
            return fail(err, "cannot read " + path);
        if (haveApplication)
            application = load(appFile);
    }
    std::vector<Cell> grid =
        forApplication ? effectiveGrid(haveApplication ? &application : nullptr, &fallback) : effectiveGrid(nullptr, &fallback);
    // Shown as the default profile, its own slots are its own.
    if (!forApplication)
        for (Cell& cell : grid)
            if (cell.source == "default")
                cell.source = "own";
    // The flags are those of the profile being shown. An application never takes them over from
    // default.cfg, even where its actions come from there.
    int flags = forApplication ? (haveApplication ? application.flags : 0) : fallback.flags;
    const ProfileFile* file = forApplication ? (haveApplication ? &appFile : nullptr) : (haveDefault ? &defaultFile : nullptr);
    std::string title = forApplication ? positional[1] : "<Default>";

    if (asJson) {
        json result = {{"profile", title}, {"file", file ? json(file->name) : json(nullptr)}, {"cells", gridJson(grid)},
                       {"flags", flagsJson(flags)}};
        // The "record" key is present only when an application was asked for; it is null when that
        // application has no file or no readable record.
        if (forApplication)
            result["record"] = file ? recordJson(*file) : json(nullptr);
        out << result.dump(2) << "\n";
        return 0;
    }
    out << "Profile: " << title << " (" << (file ? file->name : std::string("no file")) << ")\n";
    printGrid(out, grid);
    out << "Flags: disable default settings " << yesNo(flags & DisableDefault) << ", disable navigation button "
        << yesNo(flags & DisableNavigation) << "\n";
    if (forApplication) {
        json record = file ? recordJson(*file) : json(nullptr);
        if (record.is_null())
            out << "Record: none\n";
        else
            out << "Record: class \"" << record["class"].get<std::string>() << "\", path \""
                << (record["path"].is_null() ? std::string("-") : record["path"].get<std::string>()) << "\", title \""
                << record["title"].get<std::string>() << "\"\n";
    }
    return 0;
}

// What quillWend or the companion would skip, truncate or misread in one file, and each slot
// the companion could not perform as the device's files stand.
std::vector<std::string> findFaults(const ProfileFile& file, const DeviceFiles& device)
{
    std::vector<std::string> faults;
    const std::string& bytes = file.bytes;
    // The empty and oversized cases return at once. The steps below read bytes[0] and load the
    // profile, which needs at least one byte and a size under kProfileCapacity: 1999 bytes go on,
    // 2000 are reported. The numbers in these messages are plain text, so a changed constant needs
    // its message changed too.
    if (bytes.empty()) {
        faults.push_back("empty file: read as the empty profile");
        return faults;
    }
    if (bytes.size() >= static_cast<std::size_t>(kProfileCapacity)) {
        faults.push_back("oversized: " + std::to_string(bytes.size()) + " bytes, 2000 or more are not loaded");
        return faults;
    }
    // From here on faults add up: a file with a wrong first byte still has its slots and record
    // checked.
    if (bytes[0] < '0' || bytes[0] > '3')
        faults.push_back("no flags digit: the first byte is not 0 to 3");
    // Counting starts after the flags byte. "0A7" followed by three NULs and a record gives 3:
    // slot 0 is "A7", slots 1 and 2 are empty, and the record's text is then read as slot 3,
    // Button 2 press.
    int nuls = static_cast<int>(std::count(bytes.begin() + 1, bytes.end(), '\0'));
    if (nuls < kSlotCount)
        faults.push_back("missing slots: " + std::to_string(nuls) + " of 31 slot strings end");
    // Only an application's profile needs a record; default.cfg may go without one.
    if (isApplicationProfile(file.name)) {
        RecordFields fields;
        if (!parseRecord(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &fields))
            faults.push_back("record without separators: the application cannot be recognised");
    }
    Profile profile = load(file);
    for (int slot = 0; slot < kGestureSlotCount; ++slot) {
        const char* text = slotText(profile.buffer, slot);
        std::string where = std::string(kButtonNames[slotButton(slot)]) + " " + kGestureNames[slotGesture(slot)];
        // One slot can earn two faults, one for its length and one from whyNotPerformed. 259 bytes
        // still pass, 260 do not.
        if (std::strlen(text) > static_cast<std::size_t>(kSlotTextLimit))
            faults.push_back(where + ": slot longer than 259 bytes, cut when shown");
        std::string why = whyNotPerformed(text, device);
        if (!why.empty())
            faults.push_back(where + ": " + why);
    }
    return faults;
}

int check(const std::vector<std::string>& positional, const std::string& startMenu, const std::string& prefix,
          bool asJson, std::ostream& out, std::ostream& err)
{
    if (positional.size() != 1)
        return fail(err, std::string("check needs one folder\n") + kUsage);
    const std::string& folder = positional[0];
    std::vector<std::string> names;
    // The folder is tested before it is listed, so a missing one gives the message below without
    // listProfileFiles being asked.
    if (!folderExists(folder) || !listProfileFiles(folder, &names))
        return fail(err, "no such folder: " + folder);
    if (!startMenu.empty() && !folderExists(startMenu))
        return fail(err, "no such Start-menu folder: " + startMenu);
    // A device is recognised by its drive_c folder. An empty prefix is allowed and passed on, and
    // deviceFilesFor then has just the profile folder and the Start menu to go by.
    if (!prefix.empty() && !folderExists(prefix + "/drive_c"))
        return fail(err, "no device at " + prefix);
    DeviceFiles device = deviceFilesFor(folder, prefix, startMenu);
    json files = json::array();
    int found = 0;
    for (const std::string& name : names) {
        ProfileFile file;
        std::string path = (std::filesystem::path(folder) / name).string();
        // One unreadable file ends the whole check with 2. In text mode the faults of the files
        // before it are already printed; with --json nothing has been written to out yet.
        if (!readProfileFile(path, &file))
            return fail(err, "cannot read " + path);
        std::vector<std::string> faults = findFaults(file, device);
        found += static_cast<int>(faults.size());
        files.push_back({{"file", name}, {"faults", faults}});
        if (!asJson)
            for (const std::string& fault : faults)
                out << name << ": " << fault << "\n";
    }
    if (asJson)
        out << json({{"folder", folder}, {"files", files}, {"faults", found}}).dump(2) << "\n";
    else
        out << names.size() << " profile files, " << found << " faults\n";
    // The status is 1 for any number of faults, since an exit status has no room for a large
    // count.
    return found ? 1 : 0;
}

// Compares the gesture slots and the flags only. Two application profiles that differ just in
// their records therefore count as equal and give 0.
int diff(const std::vector<std::string>& positional, bool asJson, std::ostream& out, std::ostream& err)
{
    if (positional.size() != 2)
        return fail(err, std::string("diff needs two profile files\n") + kUsage);
    ProfileFile files[2];
    for (int i = 0; i < 2; ++i)
        if (!readProfileFile(positional[static_cast<std::size_t>(i)], &files[i]))
            return fail(err, "cannot read " + positional[static_cast<std::size_t>(i)]);
    Profile a = load(files[0]), b = load(files[1]);
    json changes = json::array();
    for (int slot = 0; slot < kGestureSlotCount; ++slot) {
        const char* before = slotText(a.buffer, slot);
        const char* after = slotText(b.buffer, slot);
        // Compares the stored bytes, not the shown names; describe is called only for slots that
        // differ, with an empty source because the source is not printed here.
        if (!std::strcmp(before, after))
            continue;
        Cell from = describe(before, ""), to = describe(after, "");
        changes.push_back({{"button", kButtonNames[slotButton(slot)]}, {"gesture", kGestureNames[slotGesture(slot)]},
                           {"from", from.shown}, {"to", to.shown}});
        if (!asJson)
            out << kButtonNames[slotButton(slot)] << " " << kGestureNames[slotGesture(slot)] << ": "
                << (from.shown.empty() ? "-" : from.shown) << " -> " << (to.shown.empty() ? "-" : to.shown) << "\n";
    }
    // The JSON form carries both sets of flags even when they are equal, while the text form has a
    // flags line only when they differ. The status takes them into account either way.
    bool flagsDiffer = a.flags != b.flags;
    if (asJson) {
        out << json({{"a", files[0].name}, {"b", files[1].name}, {"cells", changes},
                     {"flags", {{"a", flagsJson(a.flags)}, {"b", flagsJson(b.flags)}}}})
                   .dump(2)
            << "\n";
    } else if (flagsDiffer) {
        out << "Flags: " << a.flags << " -> " << b.flags << "\n";
    }
    return changes.empty() && !flagsDiffer ? 0 : 1;
}

}  // namespace

// Options are read before the command is looked at, so an unknown option is reported even beside
// an unknown command. An option that the chosen command does not use, such as --replace with show,
// is accepted and has no effect.
int runInspector(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    if (arguments.empty())
        return fail(err, std::string("no command\n") + kUsage);
    bool asJson = false;
    std::string startMenu;
    CommandOptions options;
    std::vector<std::string> positional;
    // Starts at 1 because arguments[0] is taken as the command whatever it holds: "--json show"
    // ends as unknown command --json.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An option that needs a value matches only when another argument follows. A closing "-o"
        // falls through to the branch for unknown options and is refused there. The value itself
        // is taken as it stands, even when it begins with a dash.
        bool hasValue = i + 1 < arguments.size();
        if (argument == "--json") {
            asJson = true;
        } else if (argument == "--start-menu" && hasValue) {
            startMenu = arguments[++i];
        } else if (argument == "-o" && hasValue) {
            options.output = arguments[++i];
        } else if (argument == "--device" && hasValue) {
            options.device = arguments[++i];
        } else if (argument == "--dry-run") {
            options.dryRun = true;
        } else if (argument == "--replace") {
            options.replace = true;
        } else if (argument == "--settings") {
            // A lone "-" and an empty argument both count as positionals; only a dash with
            // something behind it is refused as an option.
            options.settings = true;
        } else if (argument.compare(0, 1, "-") == 0 && argument.size() > 1) {
            return fail(err, "unknown option " + argument + "\n" + kUsage);
        } else {
            positional.push_back(argument);
        }
    }
    const std::string& command = arguments[0];
    if (command == "show")
        return show(positional, asJson, out, err);
    if (command == "check")
        return check(positional, startMenu, options.device, asJson, out, err);
    if (command == "diff")
        return diff(positional, asJson, out, err);
    if (command == "export")
        return exportProfiles(positional, options, out, err);
    if (command == "import")
        return importProfiles(positional, options, out, err);
    if (command == "picture")
        return drawPicture(positional, options, out, err);
    return fail(err, "unknown command " + command + "\n" + kUsage);
}
