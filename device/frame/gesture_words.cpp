// Reads the companion's GESTURE, SIGNAL, PAUSED, RESUMED and start lines and its recording's
// arming and end; everything else it journals is for tests and stays unsaid.
#include "device/frame/gesture_words.h"

#include <cstring>

namespace {

const char kDot[] = " \xC2\xB7 ";     // " · "
const char kArrow[] = " \xE2\x86\x92 ";  // " → "

bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The value of name= in a GESTURE line: up to the next " key=" for the last-but-one fields,
// the quoted text for slot, the rest of the line for result.
std::string field(const std::string& line, const char* name, const char* next)
{
    std::string key = std::string(" ") + name + "=";
    std::size_t start = line.find(key);
    if (start == std::string::npos)
        return "";
    start += key.size();
    if (!next)
        return line.substr(start);
    std::size_t end = line.find(std::string(" ") + next + "=", start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string buttonName(const std::string& button)
{
    if (button.size() == 1 && button[0] >= '1' && button[0] <= '5')
        return "Button " + button;
    if (button.empty())
        return "A button";
    std::string name = button;
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

std::string withoutQuotes(std::string text)
{
    std::string out;
    for (char c : text) {
        if (c != '"')
            out += c;
    }
    return out;
}

// "S1 <Scroll up>" -> "Scroll up": the catalogue's name without its code and brackets.
std::string actionWords(const std::string& codeAndName)
{
    std::size_t open = codeAndName.find('<');
    std::size_t close = codeAndName.rfind('>');
    if (open != std::string::npos && close != std::string::npos && close > open)
        return codeAndName.substr(open + 1, close - open - 1);
    std::size_t space = codeAndName.find(' ');
    return space == std::string::npos ? codeAndName : codeAndName.substr(space + 1);
}

std::string resultWords(const std::string& result)
{
    struct Rewrite {
        const char* prefix;
        const char* said;
        bool action;  // the rest names a catalogue action
    };
    static const Rewrite rewrites[] = {
        {"started program ", "started ", false}, {"opened document ", "opened ", false},
        {"sent shortcut ", "sent shortcut ", false}, {"replaying macro ", "replaying macro ", false},
        {"sent key ", "", true}, {"performed ", "", true}, {"nothing: ", "", true},
        {"recording signal: start", "recording started", false}, {"recording signal: stop", "recording stopped", false},
    };
    for (const Rewrite& rewrite : rewrites) {
        if (!startsWith(result, rewrite.prefix))
            continue;
        std::string rest = result.substr(std::strlen(rewrite.prefix));
        return rewrite.said + (rewrite.action ? actionWords(rest) : withoutQuotes(rest));
    }
    return withoutQuotes(result);
}

std::string gestureLine(const std::string& line)
{
    std::string button = buttonName(field(line, "button", "gesture"));
    std::string gesture = field(line, "gesture", "profile");
    std::string profile = field(line, "profile", "slot");
    std::string result = field(line, "result", nullptr);
    // What was passed on was the profile's to give: say why, then that it went on.
    if (startsWith(result, "passed on: "))
        return button + kDot + gesture + kDot + result.substr(11) + kArrow + "passed on";
    std::string whose = profile == "default" ? "default profile" : profile + " profile";
    return button + kDot + gesture + kDot + whose + kArrow + resultWords(result);
}

}  // namespace

std::string gestureWords(const std::string& journalLine)
{
    if (startsWith(journalLine, "GESTURE "))
        return gestureLine(journalLine);
    if (journalLine == "PAUSED")
        return "paused";
    if (journalLine == "RESUMED")
        return "resumed";
    // A recording armed, started, stopped, or given up before it started.
    if (startsWith(journalLine, "RECORD_ARMED"))
        return "recording armed: button 4 starts it";
    if (startsWith(journalLine, "RECORD_ENDED unstarted"))
        return "recording disarmed: button 4 is yours again";
    if (journalLine == "SIGNAL start")
        return "recording started: button 4 stops it";
    if (journalLine == "SIGNAL stop")
        return "recording stopped";
    if (startsWith(journalLine, "SIGNAL lost"))
        return "recording signal lost: quillWend is not running";
    if (startsWith(journalLine, "SIGNAL"))
        return "recording signal passed to quillWend";
    if (startsWith(journalLine, "start pid="))
        return journalLine.find(" paused") != std::string::npos ? "companion started, paused"
                                                                : "companion ready: tap a button or F1\xE2\x80\x93" "F5";
    return "";
}

bool isGestureLine(const std::string& journalLine)
{
    return startsWith(journalLine, "GESTURE ") || startsWith(journalLine, "SIGNAL");
}
