// user.reg is Wine's text form of HKCU: a "[Key\\Path] time" line opens a key, its values
// follow one per line ("name"=dword:0000001f) until a blank line. Only quillWend's key is
// read or changed; every other line is written back as it was.
#include "tools/quillprof/device_registry.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include "tools/quillprof/profile_folder.h"

namespace {

// Treats user.reg as a list of lines and understands just one key of it. Reading and writing both
// load the file with readLines, use bracketed lines to tell whether they are inside the key, and
// recognise its values with dwordName. Reading lays what it finds over the defaults; writing
// leaves out the old values, puts the new ones behind the key's header and hands the complete text
// to writeFileWhole.
const char kKeyLine[] = "[Software\\\\lorvaTech\\\\quillWend]";
const char* const kButtonValues[5] = {"button1", "button2", "button3", "button4", "button5"};

// Only the start is compared, since a time follows the bracket, and case is ignored. The closing
// bracket is part of the comparison, so a subkey does not match. The constant holds two
// backslashes per separator, as the file does.
bool isKeyLine(const std::string& line)
{
    std::size_t length = sizeof kKeyLine - 1;
    return line.size() >= length && strncasecmp(line.c_str(), kKeyLine, length) == 0;
}

bool readLines(const std::string& path, std::vector<std::string>* lines)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::string line;
    // getline takes off the newline but leaves a carriage return on the line.
    while (std::getline(file, line))
        lines->push_back(line);
    return true;
}

// The value's name when the line is "name"=dword:..., else empty.
std::string dwordName(const std::string& line, long* value)
{
    if (line.size() < 2 || line[0] != '"')
        return "";
    // In "delay"=dword:0000001f the closing quote is at 6; 8 characters on, behind the colon, the
    // hexadecimal digits give 31, and the name is the 5 characters from 1.
    std::size_t end = line.find("\"=dword:");
    if (end == std::string::npos)
        return "";
    *value = std::strtol(line.c_str() + end + 8, nullptr, 16);
    return line.substr(1, end - 1);
}

std::string dwordLine(const char* name, long value)
{
    char line[64];
    // The mask keeps a negative value to eight digits where long has 64 bits: -1 becomes ffffffff.
    std::snprintf(line, sizeof line, "\"%s\"=dword:%08lx", name, static_cast<unsigned long>(value) & 0xFFFFFFFFul);
    return line;
}

}  // namespace

bool readDeviceSettings(const std::string& prefix, DeviceSettings* settings, std::string* message)
{
    std::vector<std::string> lines;
    std::string path = prefix + "/user.reg";
    if (!readLines(path, &lines)) {
        *message = "no device registry at " + path;
        return false;
    }
    *settings = DeviceSettings{};
    // The codes are kept aside because "remapped" may come after them in the file. A code the file
    // lacks keeps its default here.
    long stored[5] = {0xC1, 0xC2, 0xC3, 0xC4, 0xC5};
    bool inKey = false;
    for (std::string line : lines) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[')
            inKey = isKeyLine(line);
        if (!inKey)
            continue;
        long value = 0;
        std::string name = dwordName(line, &value);
        if (name == "lang")
            settings->lang = value;
        else if (name == "delay")
            settings->delay = value;
        else if (name == "remapped")
            settings->learned = value != 0;
        for (int i = 0; i < 5; ++i)
            if (name == kButtonValues[i])
                stored[i] = value;
    }
    // As quillWend reads them: the stored codes count only once a button was learned.
    if (settings->learned)
        std::memcpy(settings->buttons, stored, sizeof stored);
    return true;
}

bool writeDeviceSettings(const std::string& prefix, const DeviceSettings& settings, std::string* message)
{
    std::vector<std::string> lines;
    std::string path = prefix + "/user.reg";
    if (!readLines(path, &lines)) {
        *message = "no device registry at " + path;
        return false;
    }
    std::vector<std::string> values = {dwordLine("lang", settings.lang), dwordLine("delay", settings.delay),
                                       dwordLine("remapped", settings.learned ? 1 : 0)};
    // Without learned codes no button lines are written, and those already in the file stay.
    if (settings.learned)
        for (int i = 0; i < 5; ++i)
            values.push_back(dwordLine(kButtonValues[i], settings.buttons[i]));

    // The values go right behind the key's own lines ("[...]" and its "#time=").
    std::ostringstream text;
    // pending means the header has been passed and the values are still due; written keeps a
    // second header of the same key from getting them again.
    bool inKey = false, written = false, pending = false;
    for (const std::string& line : lines) {
        if (pending && (line.empty() || line[0] != '#')) {
            for (const std::string& valueLine : values)
                text << valueLine << "\n";
            pending = false;
            written = true;
        }
        if (!line.empty() && line[0] == '[') {
            inKey = isKeyLine(line);
            pending = inKey && !written;
        }
        long value = 0;
        // Outside the key the name stays empty, so values of the same name under other keys are
        // kept.
        std::string name = inKey ? dwordName(line, &value) : "";
        bool replaced = name == "lang" || name == "delay" || name == "remapped" ||
                        (settings.learned && name.rfind("button", 0) == 0 && name.size() == 7);
        if (!replaced)
            text << line << "\n";
    }
    // The file ended within the key's own header lines, so no later line set off the writing
    // above.
    if (pending) {
        for (const std::string& valueLine : values)
            text << valueLine << "\n";
        written = true;
    }
    // The prefix has no such key yet: it is added at the end, with the current time as its stamp.
    if (!written) {
        text << "\n" << kKeyLine << " " << static_cast<long long>(std::time(nullptr)) << "\n";
        for (const std::string& valueLine : values)
            text << valueLine << "\n";
    }
    std::string problem;
    if (!writeFileWhole(path, text.str(), &problem)) {
        *message = "cannot write " + path + ": " + problem;
        return false;
    }
    return true;
}
