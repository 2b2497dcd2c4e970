// Telling a press, a double-click and a hold apart from one button's key events and the
// single wait each state may start (the hold delay, the double-click time). Free of the
// platform; times are the key events' own, in milliseconds.
#pragma once

enum Gesture { kPress = 0, kDoubleClick = 1, kHold = 2 };

// A second press that begins within this time after the first one ended is a double-click.
constexpr unsigned kDoubleClickMs = 350;

// The hold delay for the Settings page's slider position (0 to 1700): 0.3 to 2.0 seconds.
// A stored value outside the slider's range counts as its nearer end.
unsigned holdDelayMs(int sliderPosition);

struct GestureTracker {
    enum Phase { Idle, Down, WaitingSecond, Finished } phase;
    int button;
    unsigned downAt;  // the latest press's key-down
    unsigned upAt;    // the first press's key-up, while a second one may follow
    unsigned holdMs;
    bool doubleAssigned;  // whether a second press can mean anything
    bool holdAssigned;
};

struct GestureFired {
    bool fired;
    int button;
    Gesture gesture;
};

// Whether a new press of button at this time is the second press of the tracked gesture.
bool isSecondPress(const GestureTracker& tracker, int button, unsigned at);
// The second press (isSecondPress): the double-click fires.
GestureFired onSecondPress(GestureTracker& tracker);

// A new press that begins a gesture. What was tracked ends first: unless it fired already,
// it is a press, fired here.
GestureFired onButtonDown(GestureTracker& tracker, int button, unsigned at, bool doubleAssigned, bool holdAssigned,
                          unsigned holdMs);

// A press of another button that starts no gesture (its key passed on): what was begun is a
// press, fired here, and nothing stays tracked.
GestureFired endGesture(GestureTracker& tracker);

// The tracked press let go of. Held for the delay (its wait not yet taken in) is a hold.
GestureFired onButtonUp(GestureTracker& tracker, unsigned at);

// The tracked gesture's wait ran out (see gestureWait).
GestureFired onWaitOver(GestureTracker& tracker);

// Ends what is tracked without firing anything (the remapping paused).
void forgetGesture(GestureTracker& tracker);

// Whether the tracked gesture waits for a time, and until when.
bool gestureWait(const GestureTracker& tracker, unsigned* until);

inline bool isTracking(const GestureTracker& tracker)
{
    return tracker.phase != GestureTracker::Idle;
}
