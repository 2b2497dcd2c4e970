// Built-in actions are performed where the device has the part they act on (the Start menu,
// the Today screen, the program switcher, closing programs, the context menu, scrolling, the
// volume); for a part it lacks (a backlight, a radio, its settings screens) the journal says so.
#include "mapper/actions.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "base/settings.h"
#include "mapper/journal.h"
#include "mapper/key_output.h"
#include "platform/device_calls.h"
#include "platform/file_calls.h"
#include "platform/navigation_bar.h"
#include "platform/text_format.h"
#include "platform/window_tree.h"
#include "profiles/action_catalogue.h"
#include "profiles/identity_capture.h"
#include "profiles/key_events.h"
#include "profiles/shortcut_list.h"
#include "profiles/text_convert.h"

namespace {

// performSlot turns a slot string into one effect on the device and one text for the journal. It
// looks the slot up by action code: without a match the whole string is a program name, otherwise
// the text after the two-character code is the argument, and the row's code or argument kind
// selects a helper. Helpers report failure in the text they return, as "not done: " and a reason,
// so callers get no separate status. Shortcuts and macros are read from the profile folder and
// parsed completely before any key is sent. describeSlot makes the same lookup but only words the
// outcome.
constexpr DWORD kVolumeStep = 0x1999;  // a tenth of the range, for each channel

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string quotedWide(const wchar_t* text)
{
    return quoted(narrowText(text));
}

// A file of the profile folder, read whole when it is no larger than limit. False with
// *tooLarge set when it is larger, false alone when it cannot be read.
bool readProfileFolderFile(const wchar_t* fileName, std::size_t limit, std::vector<char>* bytes, bool* tooLarge)
{
    *tooLarge = false;
    wchar_t path[kPathCapacity];
    if (!profileFolderPath(path, fileName))
        return false;
    // Sharing both read and write lets the file be opened while another program still has it open
    // for writing.
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    bool read = false;
    // The size is compared before the buffer grows, so an oversized file is never loaded; one of
    // exactly limit bytes is still accepted.
    if (getFileSize(file, &size) && static_cast<unsigned long long>(size.QuadPart) > limit) {
        *tooLarge = true;
    } else if (size.QuadPart >= 0) {
        bytes->resize(static_cast<std::size_t>(size.QuadPart));
        DWORD got = 0;
        // An empty file counts as read without a ReadFile call.
        read = bytes->empty() || ReadFile(file, bytes->data(), static_cast<DWORD>(bytes->size()), &got, nullptr);
        // Cut to what arrived, so that a short read leaves no zero bytes at the end for a parser
        // to see.
        bytes->resize(got);
    }
    CloseHandle(file);
    return read;
}

void sendKey(UINT code)
{
    // The press and its release go out in one call. The code is narrowed to a byte, which is
    // enough for virtual-key codes.
    const KeyEvent events[] = {{static_cast<unsigned char>(code), true, 0}, {static_cast<unsigned char>(code), false, 0}};
    sendKeyEvents(events, 2);
}

std::string startProgram(const char* slot)
{
    wchar_t name[kPathCapacity];
    toWide(slot, -1, name, kPathCapacity);
    // Launch::Nothing leaves the switch for the failure text below; bringing the Today screen
    // forward counts as success.
    switch (launchProgram(name)) {
    case Launch::Started: return "started program " + quoted(slot);
    case Launch::TodayInFront: return "Today screen to the front";
    case Launch::Nothing: break;
    }
    return "not done: no program " + quoted(slot) + " in the Start menu";
}

std::string openDocument(const char* path)
{
    wchar_t wide[kPathCapacity];
    toWide(path, -1, wide, kPathCapacity);
    // Checked before the shell is asked, so that the journal can tell a missing document from one
    // the shell cannot open.
    if (!path[0] || GetFileAttributesW(wide) == INVALID_FILE_ATTRIBUTES)
        return "not done: document " + quoted(path) + " missing";
    SHELLEXECUTEINFOW execute = {};
    execute.cbSize = sizeof execute;
    execute.lpVerb = L"open";
    execute.lpFile = wide;
    execute.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&execute))
        return "not done: the shell cannot open " + quoted(path);
    return "opened document " + quoted(path);
}

std::string sendShortcut(const char* name)
{
    std::vector<char> list;
    bool tooLarge = false;
    // 1 << 20 is 1,048,576 bytes, the 1 MB named in the message; change both together.
    if (!readProfileFolderFile(L"qwShortcuts.txt", 1 << 20, &list, &tooLarge))
        return tooLarge ? "not done: shortcut list larger than 1 MB" : "not done: no shortcut list";
    const char* rest = nullptr;
    std::size_t restLength = 0;
    if (!findShortcutEntry(list.data(), list.size(), name, std::strlen(name), &rest, &restLength))
        return "not done: no shortcut " + quoted(name) + " in the list";
    KeyEvent events[kKeySequenceLimit];
    int count = 0;
    // The whole entry is parsed first, so a bad name late in the sequence means that none of its
    // keys are sent. The text ends at restLength, not at a NUL.
    KeyParseResult parsed = parseKeySequence(rest, restLength, events, &count);
    std::string keys(rest, restLength);
    switch (parsed.error) {
    case KeyParseError::None:
        sendKeyEvents(events, count);
        return "sent shortcut " + quoted(name) + " " + keys;
    case KeyParseError::UnknownKey:
        return "not done: unknown key name " + quoted(std::string(rest + parsed.position, parsed.length)) +
               " in shortcut " + quoted(name);
    case KeyParseError::TooLong:
        // The limit counts events, and each key needs two, a press and a release, hence the half.
        return "not done: shortcut " + quoted(name) + " has more keys than " + std::to_string(kKeySequenceLimit / 2);
    case KeyParseError::Empty:
        break;
    }
    return "not done: shortcut " + quoted(name) + " names no keys";
}

std::string replayMacro(const char* name, HWND companion)
{
    wchar_t fileName[kPathCapacity];
    std::string file = name;
    // "walk" becomes "walk.mac", while "walk.MAC" stays as it is because case is ignored. The
    // length test comes first, since a shorter name has no fourth character from the end to point
    // at.
    if (file.size() < 4 || _stricmp(file.c_str() + file.size() - 4, ".mac") != 0)
        file += ".mac";
    toWide(file.c_str(), -1, fileName, kPathCapacity);
    // The name is joined to the profile folder's path, so separators and ".." are refused to keep
    // the file inside that folder. Even "a..b" is turned down.
    if (std::wcschr(fileName, L'\\') || std::wcschr(fileName, L'/') || std::wcsstr(fileName, L".."))
        return "not done: macro name " + quoted(file) + " is not a plain file name";
    std::vector<char> bytes;
    bool tooLarge = false;
    if (!readProfileFolderFile(fileName, kMacroFileLimit, &bytes, &tooLarge)) {
        if (tooLarge)
            return "not done: macro " + quoted(file) + " is larger than " + std::to_string(kMacroFileLimit) + " bytes";
        return "not done: macro " + quoted(file) + " missing";
    }
    // parseMacro is given no capacity, so the buffer must have room for kMacroEventLimit events.
    std::vector<KeyEvent> events(kMacroEventLimit);
    int count = 0;
    KeyParseResult parsed = parseMacro(bytes.data(), bytes.size(), events.data(), &count);
    // Empty and TooLong concern the macro as a whole and are answered first; the errors left over
    // are reported with their line number.
    if (parsed.error == KeyParseError::Empty)
        return "not done: macro " + quoted(file) + " holds no key events";
    if (parsed.error == KeyParseError::TooLong)
        return "not done: macro " + quoted(file) + " has more than " + std::to_string(kMacroEventLimit) + " events";
    if (parsed.error != KeyParseError::None)
        return "not done: macro " + quoted(file) + " line " + std::to_string(parsed.line) + " is not a key event";
    // The companion's window receives the replay timer's messages, so the keys follow over time
    // and the text says "replaying".
    startReplay(companion, events.data(), count);
    return "replaying macro " + quoted(file) + " (" + std::to_string(count) + " key events)";
}

std::string changeVolume(bool up)
{
    DWORD volume = 0;
    if (waveOutDeviceCount() == 0 || !getWaveOutVolume(&volume))
        return "not done: no sound device";
    // The low word is the left channel and the high word the right.
    DWORD channels[2] = {volume & 0xFFFF, volume >> 16};
    // Each channel is stepped and clamped on its own, so neither carries into the other nor wraps
    // below zero. Raising 0xF0001000 gives 0x2999 for the left, while the right would reach
    // 0x10999 and stops at 0xFFFF, so the result is 0xFFFF2999.
    for (DWORD& channel : channels)
        channel = up ? (channel + kVolumeStep > 0xFFFF ? 0xFFFF : channel + kVolumeStep)
                     : (channel < kVolumeStep ? 0 : channel - kVolumeStep);
    DWORD changed = channels[0] | channels[1] << 16;
    setWaveOutVolume(changed);
    char text[64];
    formatText(text, sizeof text, "volume 0x%08lX to 0x%08lX", static_cast<unsigned long>(volume),
                  static_cast<unsigned long>(changed));
    return text;
}

// An application's window as the task switcher lists it.
bool isApplicationWindow(HWND window, HWND companion)
{
    // Hidden, owned, tool and untitled windows are left out, which keeps dialogs and helper
    // windows from being taken for applications.
    if (window == companion || !IsWindowVisible(window) || GetWindow(window, GW_OWNER) ||
        (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) || GetWindowTextLengthW(window) == 0)
        return false;
    return !isTodayScreen(window);
}

std::string windowTitle(HWND window)
{
    wchar_t title[kPathCapacity] = L"";
    GetWindowTextW(window, title, kPathCapacity);
    return quotedWide(title);
}

// The application furthest back comes forward, so that repeated switches visit them all.
std::string switchApplication(HWND companion, HWND front)
{
    // Compared by root owner, so that with a dialog in front its own application is not chosen as
    // the other one.
    HWND root = front ? rootOwnerWindow(front) : nullptr;
    HWND chosen = nullptr;
    // The walk runs from front to back without stopping at a match, so the last one wins. With A,
    // B, C from the front, C comes forward, then B, then A.
    for (HWND window = topWindow(); window; window = GetWindow(window, GW_HWNDNEXT))
        if (window != root && isApplicationWindow(window, companion))
            chosen = window;
    if (!chosen)
        return "not done: no other application";
    SetForegroundWindow(chosen);
    return windowTitle(chosen) + " to the front";
}

std::string closeApplication(HWND front, bool okFirst)
{
    if (!front || isTodayScreen(front))
        return "not done: no application in front";
    wchar_t className[16] = L"";
    // A longer class name is cut to 15 characters, which still cannot be mistaken for the six of
    // "#32770", the system's dialog class.
    GetClassNameW(front, className, 16);
    // The title is read first: once told, the window may be gone before it could be asked.
    if (okFirst && std::wcscmp(className, L"#32770") == 0) {
        std::string result = "OK to " + windowTitle(front);
        // The message a dialog gets when its OK button is pressed.
        PostMessageW(front, WM_COMMAND, IDOK, 0);
        return result;
    }
    // From a dialog this climbs to the application's main window, so the application is closed and
    // not just the dialog.
    HWND root = rootOwnerWindow(front);
    if (!root)
        root = front;
    std::string result = "closed " + windowTitle(root);
    // Posted, not sent: the companion does not wait, and the application may still ask a question
    // before it closes.
    PostMessageW(root, WM_CLOSE, 0, 0);
    return result;
}

std::string todayToFront()
{
    HWND today = findTodayScreen();
    if (!today)
        return "not done: no Today screen";
    SetForegroundWindow(today);
    return "Today screen to the front";
}

std::string recordingSignal(const ActionContext& context)
{
    if (!context.recordingArmed)
        return "not done: no recording armed";
    // A context without the callback is treated like quillWend not running.
    const char* what = context.passRecordingSignal ? context.passRecordingSignal() : nullptr;
    if (!what)
        return "not done: quillWend is not running";
    return std::string("recording signal: ") + what;
}

std::string openStartMenu()
{
    return openShellStartMenu() ? "opened the Start menu" : "not done: no Start menu";
}

// The context-menu key: the window with the focus shows its context menu, as for Shift+F10.
std::string contextMenu()
{
    sendKey(VK_APPS);
    return "sent the context-menu key";
}

// What the device has none of, said for each such action.
const char* missingPart(const char* code)
{
    static const struct {
        char code[3];
        const char* part;
    } missing[] = {
        {"N1", "new appointments (its Calendar keeps none)"},
        {"N2", "new tasks (its Tasks keeps none)"},
        {"N3", "new contacts (its Contacts keeps none)"},
        {"A2", "turning the display off"},
        {"A3", "an input panel"},
        {"A4", "Today's settings"},
        {"A5", "power off"},
        {"A6", "the memory settings"},
        {"A7", "a backlight"},
        {"A8", "a radio to manage"},
        {"M4", "full screen (programs fill the screen below the bar)"},
        {"M5", "screen rotation"},
        {"M8", "a soft reset"},
    };
    for (const auto& entry : missing)
        if (!std::strcmp(entry.code, code))
            return entry.part;
    // Null tells performSlot that the code is not in this list and that its remaining checks
    // apply.
    return nullptr;
}

// The key of a scroll action, 0 for none.
UINT scrollKey(const char* code)
{
    static const struct {
        char code[3];
        UINT key;
    } keys[] = {{"S1", VK_UP},   {"S2", VK_DOWN}, {"S3", VK_LEFT}, {"S4", VK_RIGHT}, {"S5", VK_PRIOR},
                {"S6", VK_NEXT}, {"S7", VK_HOME}, {"S8", VK_END},  {"S9", VK_RETURN}};
    for (const auto& entry : keys)
        if (!std::strcmp(entry.code, code))
            return entry.key;
    // Zero is no virtual-key code, so performSlot can use the result directly as its condition.
    return 0;
}

std::string actionName(int index)
{
    // Column 0 is taken whatever the language setting, so the journal names an action the same way
    // in every language.
    return std::string(actionRow(index).code) + " " + narrowText(actionRow(index).names[0]);
}

}  // namespace

std::string performSlot(const char* slot, const ActionContext& context)
{
    int index = findActionByCode(slot);
    if (index < 0)
        return startProgram(slot);
    const char* code = actionRow(index).code;
    // For a slot that is only a code, such as "M2", this points at the terminating NUL and the
    // argument is empty.
    const char* argument = slot + 2;
    if (UINT key = scrollKey(code)) {
        sendKey(key);
        return "sent key " + actionName(index);
    }
    ArgumentKind kind = actionRow(index).argument;
    if (kind == ArgumentKind::Document)
        return openDocument(argument);
    if (kind == ArgumentKind::Shortcut)
        return sendShortcut(argument);
    if (kind == ArgumentKind::Macro)
        return replayMacro(argument, context.companion);
    // The second character gives the direction: V1 raises the volume and V2 lowers it.
    if (!std::strcmp(code, "V1") || !std::strcmp(code, "V2"))
        return changeVolume(code[1] == '1');
    if (!std::strcmp(code, "A1"))
        return todayToFront();
    // context.front itself must not be null here or for M3 and M7; the window inside it may be,
    // and the helpers handle that.
    if (!std::strcmp(code, "M2"))
        return switchApplication(context.companion, context.front->window);
    // Both close what is in front, but only M7 answers a dialog with OK first.
    if (!std::strcmp(code, "M3") || !std::strcmp(code, "M7"))
        return closeApplication(context.front->window, code[1] == '7');
    if (!std::strcmp(code, "M1"))
        return openStartMenu();
    if (!std::strcmp(code, "M6"))
        return contextMenu();
    if (!std::strcmp(code, "R1"))
        return recordingSignal(context);
    if (const char* part = missingPart(code))
        return std::string("not on this device: ") + part;
    if (!std::strcmp(code, "00"))
        return "nothing: " + actionName(index);
    return "performed " + actionName(index);
}

std::string describeSlot(const char* slot)
{
    // Nothing is checked beyond this lookup, so the text tells what would be tried, not whether
    // the program, file or device part exists.
    int index = findActionByCode(slot);
    if (index < 0)
        return "dry run: would start program " + quoted(slot);
    if (actionTakesArgument(index))
        return "dry run: would perform " + actionName(index) + " " + quoted(slot + 2);
    return "dry run: would perform " + actionName(index);
}
