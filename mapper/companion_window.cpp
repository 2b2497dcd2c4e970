// Everything happens on the window's thread: a hot key starts a gesture, a 10 ms timer
// follows the key until the gesture is known, and then its slot is looked up and performed.
#include "mapper/companion_window.h"

#include <cstdio>
#include <string>

#include "app/companion_messages.h"
#include "app/settings.h"
#include "mapper/actions.h"
#include "mapper/gestures.h"
#include "mapper/held_keys.h"
#include "mapper/journal.h"
#include "mapper/key_output.h"
#include "mapper/key_watch.h"
#include "mapper/mapper_config.h"

namespace {

constexpr UINT_PTR kGestureTimer = 1;
constexpr UINT kGesturePollMs = 10;

struct CompanionState {
    HWND window;
    CompanionOptions options;
    MapperConfig config;
    UINT releaseKeyMessage;
    UINT pauseMessage;
    bool recordingArmed;
    GestureTracker tracker;
    UINT trackedKey;
    unsigned trackedReleases;  // the key's release count when its latest press began
    FrontWindow trackedFront;  // the window the tracked gesture happens in front of
};
CompanionState companion;

const char* const kButtonNames[kHardwareKeyCount] = {"1", "2", "3", "4", "5", "up", "down", "left", "right", "centre"};
const char* const kGestureNames[3] = {"press", "double-click", "hold"};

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

void reload()
{
    bool wasPaused = companion.config.paused;
    reloadConfig(companion.config);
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
    std::string line = messageName(message) + announcementSnapshot();
    switch (message) {
    case MSG_CONFIG_CLOSED:
    case MSG_CONFIG_RELOAD:
        reload();
        break;
    case MSG_LOG_TOGGLED:
        diagnosticsOn = !diagnosticsOn;
        diagnostic("diagnostic lines on");
        break;
    case MSG_RECORD_ARMED:
    case MSG_RECORD_ENDED:
        companion.recordingArmed = message == MSG_RECORD_ARMED;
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

void journalGesture(int button, int gesture, const std::string& profile, const char* slot, const std::string& result)
{
    journalLine(std::string("GESTURE button=") + kButtonNames[button] + " gesture=" + kGestureNames[gesture] +
                " profile=" + profile + " slot=\"" + slot + "\" result=" + result);
}

// The gesture is known: the slot in force for the window it happened in front of answers.
void performGesture(int button, Gesture gesture, const FrontWindow& front, UINT key)
{
    int matches = 0;
    const AppProfile* app = profileForWindow(companion.config, front, &matches);
    bool fromDefault = false;
    const char* slot = effectiveSlot(companion.config, app, button, gesture, &fromDefault);
    std::string profile = profileName(fromDefault ? nullptr : app, fromDefault ? 0 : matches);
    std::string result;
    if (!slot[0]) {
        passKeyOn(key, true);
        result = "passed on: nothing assigned";
    } else if (companion.options.dryRun) {
        result = describeSlot(slot);
    } else {
        ActionContext context = {companion.window, &front, companion.recordingArmed};
        result = performSlot(slot, context);
    }
    journalGesture(button, gesture, profile, slot, result);
}

void onTrackedGesture(const GestureFired& fired)
{
    if (fired.fired && diagnosticsOn)
        diagnostic("gesture " + std::to_string(fired.gesture) + " at " + std::to_string(GetTickCount()));
    if (fired.fired)
        performGesture(fired.button, fired.gesture, companion.trackedFront, companion.trackedKey);
}

void onGestureTimer()
{
    // Let go of and pressed again since its press began: up, as far as that press goes.
    bool keyDown = keyIsDown(companion.trackedKey) && keyReleases(companion.trackedKey) == companion.trackedReleases;
    onTrackedGesture(onTick(companion.tracker, GetTickCount(), keyDown, companion.config.holdMs));
    if (!isTracking(companion.tracker))
        KillTimer(companion.window, kGestureTimer);
}

void onRecordingSignal()
{
    journalLine("SIGNAL");
    if (HWND quillWend = FindWindowW(L"quillWENDCls", L"quillWend"))
        PostMessageW(quillWend, WM_HOTKEY, 0, 0);
}

void onHotKey(UINT key)
{
    if (diagnosticsOn) {
        char line[48];
        std::snprintf(line, sizeof line, "hot key 0x%02X at %lu", key, GetTickCount());
        diagnostic(line);
    }
    if (companion.recordingArmed && key == signalKey(companion.config)) {
        onRecordingSignal();
        return;
    }
    int button = buttonForKey(companion.config, key);
    if (button < 0 || companion.config.paused)
        return;
    if (isTracking(companion.tracker) && companion.tracker.button == button) {
        // A new press of the tracked button: what the last poll did not see yet (the key let
        // go of) is taken in first; the key repeating changes nothing.
        unsigned releases = keyReleases(key);
        if (releases != companion.trackedReleases) {
            onTrackedGesture(onTick(companion.tracker, GetTickCount(), false, companion.config.holdMs));
            companion.trackedReleases = releases;
        }
        if (isTracking(companion.tracker)) {
            onTrackedGesture(onButtonDown(companion.tracker, button, GetTickCount(), false, false));
            return;
        }
    }
    FrontWindow front = readFrontWindow();
    int matches = 0;
    const AppProfile* app = profileForWindow(companion.config, front, &matches);
    if (button >= kLearnableKeyCount && navigationDisabled(companion.config, app)) {
        passKeyOn(key, false);
        journalGesture(button, kPress, profileName(app, matches), "", "passed on: navigation left alone");
        return;
    }
    bool assigned[3];
    bool fromDefault = false;
    for (int gesture = 0; gesture < 3; ++gesture)
        assigned[gesture] = effectiveSlot(companion.config, app, button, gesture, &fromDefault)[0] != '\0';
    if (!assigned[kPress] && !assigned[kDoubleClick] && !assigned[kHold]) {
        passKeyOn(key, false);
        journalGesture(button, kPress, profileName(app, matches), "", "passed on: nothing assigned");
        return;
    }
    GestureFired ended = onButtonDown(companion.tracker, button, GetTickCount(), assigned[kDoubleClick], assigned[kHold]);
    onTrackedGesture(ended);
    companion.trackedKey = key;
    companion.trackedReleases = keyReleases(key);
    companion.trackedFront = front;
    SetTimer(companion.window, kGestureTimer, kGesturePollMs, nullptr);
}

void onPauseChanged()
{
    bool wasPaused = companion.config.paused;
    companion.config.paused = readStoredDisabled();
    std::string problems;
    holdKeysForState(&problems);
    journalPauseChange(wasPaused);
}

LRESULT CALLBACK companionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (messageName(message)) {
        onAnnouncement(message);
        return 0;
    }
    if (message == companion.pauseMessage && message != 0) {
        onPauseChanged();
        return TRUE;
    }
    if (message == companion.releaseKeyMessage && message != 0) {
        releaseKey(window, static_cast<UINT>(lParam));
        char line[48];
        std::snprintf(line, sizeof line, "key 0x%02X taken away by the device", static_cast<unsigned>(lParam));
        diagnostic(line);
        return TRUE;
    }
    switch (message) {
    case WM_HOTKEY:
        onHotKey(static_cast<UINT>(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == kGestureTimer)
            onGestureTimer();
        else if (wParam == kReplayTimer)
            onReplayTimer(window);
        return 0;
    case WM_DESTROY:
        releaseAllKeys(window);
        stopKeyWatch();
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND createCompanionWindow(HINSTANCE instance, const CompanionOptions& options)
{
    companion.options = options;
    companion.releaseKeyMessage = RegisterWindowMessageW(kReleaseKeyMessageName);
    companion.pauseMessage = RegisterWindowMessageW(kPauseMessageName);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = companionProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"quillWARPCls";
    RegisterClassW(&windowClass);
    // A hidden top-level window: the companion has no user interface of its own.
    companion.window =
        CreateWindowExW(0, L"quillWARPCls", L"quillWend", 0, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (companion.window) {
        // Paused from the start is said in the start line, not as a change.
        companion.config.paused = readStoredDisabled();
        if (!startKeyWatch())
            diagnostic("no keyboard hook: a held button cannot be followed");
        reload();
    }
    return companion.window;
}

bool companionPaused()
{
    return companion.config.paused;
}
