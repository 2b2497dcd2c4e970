// Telling a press, a double-click and a hold apart from one button's key-down, the key's
// state polled afterwards and the clock. Free of the platform.
#pragma once

enum Gesture { kPress = 0, kDoubleClick = 1, kHold = 2 };

// A second press that begins within this time after the first one ended is a double-click.
constexpr unsigned kDoubleClickMs = 350;

// The hold delay for the Settings page's slider position (0 to 1700): 0.3 to 2.0 seconds.
unsigned holdDelayMs(int sliderPosition);

struct GestureTracker {
    enum Phase { Idle, Down, WaitingSecond, Finished } phase;
    int button;
    unsigned downAt;
    unsigned upAt;
    bool doubleAssigned;  // whether a second press can mean anything
    bool holdAssigned;
};

struct GestureFired {
    bool fired;
    int button;
    Gesture gesture;
};

// A key-down of button. A tracked gesture of another button ends first: unless it fired
// already, it is a press, fired here.
GestureFired onButtonDown(GestureTracker& tracker, int button, unsigned now, bool doubleAssigned, bool holdAssigned);

// Called while the tracker is not Idle, with whether the tracked key is down now.
GestureFired onTick(GestureTracker& tracker, unsigned now, bool keyDown, unsigned holdMs);

inline bool isTracking(const GestureTracker& tracker)
{
    return tracker.phase != GestureTracker::Idle;
}
