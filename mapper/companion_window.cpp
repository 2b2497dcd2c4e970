// Everything happens on the window's thread: the key watch's events start a gesture and,
// with one-shot waits, move it on until the gesture is known; then its slot is looked up
// and performed. Nothing wakes the companion while no key moves.
#include "mapper/companion_window.h"

#include <cstdio>
#include <string>

#include "base/companion_messages.h"
#include "base/settings.h"
#include "mapper/actions.h"
#include "mapper/gestures.h"
#include "mapper/held_keys.h"
#include "mapper/journal.h"
#include "mapper/key_output.h"
#include "mapper/key_watch.h"
#include "mapper/mapper_config.h"
#include "mapper/press_trace.h"
#include "platform/core_calls.h"
#include "platform/text_format.h"

namespace {

constexpr UINT_PTR kGestureTimer = 1;
constexpr UINT kPadPassedMessage = WM_APP + 2;  // wParam: the key

struct CompanionState {
    HWND window;
    CompanionOptions options;
    MapperConfig config;
    UINT releaseKeyMessage;
    UINT pauseMessage;
    UINT quitMessage;
    bool recordingArmed;
    int signalsSinceArming;  // the first starts the recording, the next ends it
    bool watching;  // the key watch runs: presses and key-ups come from it, not as hot keys
    GestureTracker tracker;
    UINT trackedKey;
    unsigned trackedPress;     // the tracked key's press count at its latest press
    FrontWindow trackedFront;  // the window the tracked gesture happens in front of
};
CompanionState companion;

const char* const kButtonNames[kHardwareKeyCount] = {"1", "2", "3", "4", "5", "up", "down", "left", "right", "centre"};

const char* messageName(UINT message)
{
    switch (message) {
    case MSG_CONFIG_CLOSED: return "CONFIG_CLOSED";
    case MSG_CONFIG_RELOAD: return "CONFIG_RELOAD";
    case MSG_LOG_TOGGLED: return "LOG_TOGGLED";
    case MSG_RECORD_ARMED: return "RECORD_ARMED";
    case MSG_RECORD_ENDED: return "RECORD_ENDED";
    }
    return nullptr;
}

// Paused, the companion holds no key but quillWend's recording signal, which the user asked
// for by arming a recording: every other key reaches the applications as it is.
void holdKeysForState(std::string* problems)
{
    if (companion.config.paused)
        releaseAllKeys(companion.window);
    else
        holdMappedKeys(companion.window, companion.config, problems);
    if (companion.recordingArmed)
        holdSignalKey(companion.window, signalKey(companion.config), true);
}

void journalPauseChange(bool wasPaused)
{
    if (companion.config.paused != wasPaused)
        journalLine(companion.config.paused ? "PAUSED" : "RESUMED");
}

// Whatever the companion sent and has not let go of is let go of before an interruption does
// anything else.
void interruptOutput(const char* why)
{
    if (diagnosticsOn && keysSentDown() > 0)
        diagnostic(std::string(why) + ": " + std::to_string(keysSentDown()) + " keys sent up");
    endKeyOutput();
}

void forgetTrackedGesture()
{
    forgetGesture(companion.tracker);
    KillTimer(companion.window, kGestureTimer);
}

void reload()
{
    bool wasPaused = companion.config.paused;
    reloadConfig(companion.config);
    if (companion.config.paused)
        forgetTrackedGesture();
    std::string problems;
    holdKeysForState(&problems);
    journalPauseChange(wasPaused);
    for (const std::string& problem : companion.config.problems)
        diagnostic("reload: " + problem);
    if (!problems.empty())
        diagnostic("reload: " + problems);
    diagnostic("reload: default profile and " + std::to_string(companion.config.apps.size()) +
               " application profiles, hold delay " + std::to_string(companion.config.holdMs) + " ms");
}

// The line shows what could be read when the message came, and is written once the message
// is acted on, so that whoever reads it knows the companion is ready.
void onAnnouncement(UINT message)
{
    std::string line = messageName(message);
    // An armed recording ended before a signal started it: the user's button 4 is given back.
    if (message == MSG_RECORD_ENDED && companion.recordingArmed && companion.signalsSinceArming == 0)
        line += " unstarted";
    line += announcementSnapshot();
    switch (message) {
    case MSG_CONFIG_CLOSED:
    case MSG_CONFIG_RELOAD:
        interruptOutput("reload");
        reload();
        break;
    case MSG_LOG_TOGGLED:
        diagnosticsOn = !diagnosticsOn;
        diagnostic("diagnostic lines on");
        break;
    case MSG_RECORD_ARMED:
    case MSG_RECORD_ENDED:
        if (message == MSG_RECORD_ARMED)
            interruptOutput("recording armed");
        companion.recordingArmed = message == MSG_RECORD_ARMED;
        companion.signalsSinceArming = 0;
        holdSignalKey(companion.window, signalKey(companion.config), companion.recordingArmed);
        break;
    }
    journalLine(line);
}

std::string profileName(const AppProfile* app, int matches)
{
    std::string name = app ? narrowText(app->name) : "default";
    if (matches > 1)
        name += " (first of " + std::to_string(matches) + " matching)";
    return name;
}

// quillWend takes the first signal after the arming as the recording's start and the next as its
// end, as the companion counts them here.
const char* passRecordingSignal()
{
    HWND quillWend = FindWindowW(kMainWindowClass, kWindowTitle);
    if (!quillWend)
        return nullptr;
    PostMessageW(quillWend, WM_HOTKEY, 0, 0);
    return companion.signalsSinceArming++ % 2 == 0 ? "start" : "stop";
}

void journalGesture(int button, int gesture, const std::string& profile, const char* slot, const std::string& result)
{
    journalLine(std::string("GESTURE button=") + kButtonNames[button] + " gesture=" + kGestureNames[gesture] +
                " profile=" + profile + " slot=\"" + slot + "\" result=" + result);
}

// The gesture is known: the slot in force for the window it happened in front of answers,
// once what an earlier action left down is up.
void performGesture(int button, Gesture gesture, const FrontWindow& front, UINT key)
{
    interruptOutput("gesture");
    int matches = 0;
    const AppProfile* app = profileForWindow(companion.config, front, &matches);
    bool fromDefault = false;
    const char* slot = effectiveSlot(companion.config, app, button, gesture, &fromDefault);
    std::string profile = profileName(fromDefault ? nullptr : app, fromDefault ? 0 : matches);
    notePressStep(kStepDecided, key);
    std::string result;
    if (!slot[0]) {
        passKeyOn(key, true);
        result = "passed on: nothing assigned";
    } else if (companion.options.dryRun) {
        result = describeSlot(slot);
    } else {
        ActionContext context = {companion.window, &front, companion.recordingArmed, passRecordingSignal};
        result = performSlot(slot, context);
    }
    journalGesture(button, gesture, profile, slot, result);
    notePressStep(kStepDone, key);
}

void onTrackedGesture(const GestureFired& fired)
{
    if (fired.fired && diagnosticsOn)
        diagnostic("gesture " + std::to_string(fired.gesture) + " at " + std::to_string(GetTickCount()));
    if (fired.fired)
        performGesture(fired.button, fired.gesture, companion.trackedFront, companion.trackedKey);
}

// One timer at most, set for the tracked gesture's own wait: none while idle or while a
// button is simply held.
void armGestureWait()
{
    unsigned until = 0;
    if (!gestureWait(companion.tracker, &until)) {
        KillTimer(companion.window, kGestureTimer);
        return;
    }
    int remaining = static_cast<int>(until - GetTickCount());
    SetTimer(companion.window, kGestureTimer, remaining > 0 ? static_cast<UINT>(remaining) : 0, nullptr);
}

void onGestureWaitOver()
{
    KillTimer(companion.window, kGestureTimer);
    onTrackedGesture(onWaitOver(companion.tracker));
    armGestureWait();
}

// Button 4 while a recording is armed: the journal says whether it started or ended it.
void onRecordingSignal()
{
    const char* what = passRecordingSignal();
    journalLine(what ? std::string("SIGNAL ") + what : "SIGNAL lost: quillWend is not running");
}

// quillWend's own windows (its sheet, its picker, its questions) in front: the pad moves in its
// lists and its slider, whatever a profile gives the pad, so that a user can always reach every
// setting, an assigned Down or Up among them.
bool quillWendInFront(HWND front)
{
    HWND quillWend = FindWindowW(kMainWindowClass, kWindowTitle);
    DWORD frontProcess = 0, quillWendProcess = 0;
    return front && quillWend && GetWindowThreadProcessId(front, &frontProcess) &&
           GetWindowThreadProcessId(quillWend, &quillWendProcess) && frontProcess == quillWendProcess;
}

const char kQuillWendInFront[] = "passed on: quillWend in front";

void passOnUntracked(int button, UINT key, const AppProfile* app, int matches, const char* why)
{
    onTrackedGesture(endGesture(companion.tracker));
    KillTimer(companion.window, kGestureTimer);
    passKeyOn(key, false);
    journalGesture(button, kPress, profileName(app, matches), "", why);
}

// Passed on only when no other program holds the key (quillWend's Settings page does while
// it learns codes): a moment's hold of it tells. The hold is taken and given back from inside
// the hook, before the press it looks at can meet any hot key: taken any later, it could catch
// that press itself, which would then reach the application as the companion's own key, one
// the system already counts as down.
constexpr int kProbeId = 0xBF00;

bool heldElsewhere(UINT key)
{
    if (!RegisterHotKey(companion.window, kProbeId, 0, key))
        return true;
    UnregisterHotKey(companion.window, kProbeId);
    return false;
}

// A pad direction that no profile assigns is not held: it reaches the application as it is,
// and the journal still says that it went by.
bool takesOrNotesPad(UINT code, UINT modifiers)
{
    if (takesPress(code, modifiers))
        return true;
    if (modifiers == 0 && !companion.config.paused && buttonForKey(companion.config, code) >= kLearnableKeyCount &&
        !heldElsewhere(code))
        PostMessageW(companion.window, kPadPassedMessage, code, 0);
    return false;
}

void onPadPassed(UINT key)
{
    int button = buttonForKey(companion.config, key);
    if (button < kLearnableKeyCount)
        return;
    int matches = 0;
    FrontWindow front = readFrontWindow();
    const AppProfile* app = profileForWindow(companion.config, front, &matches);
    journalGesture(button, kPress, profileName(app, matches), "",
                   quillWendInFront(front.window)             ? kQuillWendInFront
                   : navigationDisabled(companion.config, app) ? "passed on: navigation left alone"
                                                               : "passed on: nothing assigned");
}

void onButtonPress(UINT key, unsigned press, DWORD at)
{
    if (diagnosticsOn) {
        char line[64];
        formatText(line, sizeof line, "press 0x%02X at %lu, taken at %lu", key, at, GetTickCount());
        diagnostic(line);
    }
    if (companion.recordingArmed && key == signalKey(companion.config)) {
        onRecordingSignal();
        return;
    }
    int button = buttonForKey(companion.config, key);
    if (button < 0 || companion.config.paused)
        return;
    interruptOutput("new press");
    if (button >= kLearnableKeyCount && quillWendInFront(GetForegroundWindow())) {
        passOnUntracked(button, key, nullptr, 0, kQuillWendInFront);
        return;
    }
    if (!companion.watching) {
        performGesture(button, kPress, readFrontWindow(), key);
        return;
    }
    if (isSecondPress(companion.tracker, button, at)) {
        companion.trackedPress = press;
        onTrackedGesture(onSecondPress(companion.tracker));
        armGestureWait();
        return;
    }
    FrontWindow front = readFrontWindow();
    int matches = 0;
    const AppProfile* app = profileForWindow(companion.config, front, &matches);
    if (button >= kLearnableKeyCount && navigationDisabled(companion.config, app)) {
        passOnUntracked(button, key, app, matches, "passed on: navigation left alone");
        return;
    }
    bool assigned[kGestureCount];
    bool fromDefault = false;
    for (int gesture = 0; gesture < kGestureCount; ++gesture)
        assigned[gesture] = effectiveSlot(companion.config, app, button, gesture, &fromDefault)[0] != '\0';
    if (!assigned[kPress] && !assigned[kDoubleClick] && !assigned[kHold]) {
        passOnUntracked(button, key, app, matches, "passed on: nothing assigned");
        return;
    }
    GestureFired ended = onButtonDown(companion.tracker, button, at, assigned[kDoubleClick], assigned[kHold],
                                      companion.config.holdMs);
    onTrackedGesture(ended);
    companion.trackedKey = key;
    companion.trackedPress = press;
    companion.trackedFront = front;
    armGestureWait();
    // Whatever the gesture turns out to be, a slot will be performed: Win goes up now, so
    // that the action's key, when it comes, is sent at once.
    if (assigned[kPress] && !companion.options.dryRun)
        liftDeviceWin();
}

// The key watch's event: a new press of a held key, or a press let go of, which ends a
// press passed on and moves the tracked gesture on at once.
void onKeyEvent(const WatchedKeyEvent& event)
{
    notePressStep(kStepKeyEvent, event.key, event.down);
    if (event.down) {
        onButtonPress(event.key, event.press, event.time);
        return;
    }
    endPassOn(event.key);
    if (isTracking(companion.tracker) && companion.trackedKey == event.key && companion.trackedPress == event.press) {
        onTrackedGesture(onButtonUp(companion.tracker, event.time));
        armGestureWait();
    }
}

void onKeyUpHotKey(UINT key, UINT modifiers)
{
    if (!diagnosticsOn)
        return;
    char line[64];
    formatText(line, sizeof line, "key-up hot key 0x%02X (modifiers 0x%04X)", key, modifiers);
    diagnostic(line);
}

void onPauseChanged()
{
    interruptOutput("pause");
    bool wasPaused = companion.config.paused;
    companion.config.paused = readStoredDisabled();
    if (companion.config.paused)
        forgetTrackedGesture();
    std::string problems;
    holdKeysForState(&problems);
    journalPauseChange(wasPaused);
}

void onQuit()
{
    interruptOutput("quit");
    journalLine("QUIT");
    DestroyWindow(companion.window);
}

LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (messageName(message)) {
        onAnnouncement(message);
        return 0;
    }
    if (message == companion.pauseMessage && message != 0) {
        onPauseChanged();
        return TRUE;
    }
    if (message == companion.quitMessage && message != 0) {
        onQuit();
        return TRUE;
    }
    if (message == companion.releaseKeyMessage && message != 0) {
        releaseKey(window, static_cast<UINT>(lParam));
        char line[48];
        formatText(line, sizeof line, "key 0x%02X taken away by the device", static_cast<unsigned>(lParam));
        diagnostic(line);
        return TRUE;
    }
    switch (message) {
    case kKeyEventMessage:
        onKeyEvent(takePostedKeyEvent(wParam, lParam));
        return 0;
    case kPadPassedMessage:
        onPadPassed(static_cast<UINT>(wParam));
        return 0;
    case WM_HOTKEY:
        if (wParam == kProbeId) {
            passKeyOn(HIWORD(lParam), false);
            return 0;
        }
        // The handheld's key-up hot key (the pad's centre) fires at the key's release as well:
        // the press was taken already, by the watch or as its own hot key.
        if (LOWORD(lParam) & MOD_KEYUP) {
            onKeyUpHotKey(HIWORD(lParam), LOWORD(lParam));
            return 0;
        }
        // Without the key watch a key-up is never known: every hot key is a press, performed
        // at once. With it, the watch takes the key-down before it could be a hot key.
        if (!companion.watching)
            onButtonPress(static_cast<UINT>(wParam), 0, messageTime());
        return 0;
    case WM_TIMER:
        if (wParam == kGestureTimer)
            onGestureWaitOver();
        else if (wParam == kReplayTimer)
            onReplayTimer(window);
        return 0;
    case WM_CLOSE:
        interruptOutput("close");
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        interruptOutput("end");
        KillTimer(window, kGestureTimer);
        releaseAllKeys(window);
        stopKeyWatch();
        closePressTrace();
        journalLine("end");
        PostQuitMessage(0);
        return 0;
    }
    // The desktop's session ending (the handheld has none) ends the companion as WM_CLOSE would.
    LRESULT answer = 0;
    bool ending = false;
    if (isSessionEnd(message, wParam, &answer, &ending)) {
        if (ending)
            DestroyWindow(window);
        return answer;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK companionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    keyWatchBusy(true);
    LRESULT result = handleMessage(window, message, wParam, lParam);
    keyWatchBusy(false);
    return result;
}

}  // namespace

HWND createCompanionWindow(HINSTANCE instance, const CompanionOptions& options)
{
    companion.options = options;
    companion.releaseKeyMessage = RegisterWindowMessageW(kReleaseKeyMessageName);
    companion.pauseMessage = RegisterWindowMessageW(kPauseMessageName);
    companion.quitMessage = RegisterWindowMessageW(kQuitMessageName);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = companionProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kCompanionClass;
    RegisterClassW(&windowClass);
    // A hidden top-level window: the companion has no user interface of its own.
    companion.window =
        CreateWindowExW(0, kCompanionClass, kWindowTitle, 0, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (companion.window) {
        openPressTrace();
        // Paused from the start is said in the start line, not as a change.
        companion.config.paused = readStoredDisabled();
        companion.watching = startKeyWatch(companion.window, takesOrNotesPad, onKeyEvent);
        if (!companion.watching)
            diagnostic("no keyboard hook: every hot key is a press");
        reload();
    }
    return companion.window;
}

bool companionPaused()
{
    return companion.config.paused;
}
