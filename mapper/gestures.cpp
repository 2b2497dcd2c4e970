// One gesture at a time, one action per gesture: once fired, the tracker only waits for the
// key to be let go of (Finished) before it listens again. Nothing here polls: each key event
// and each wait running out moves the tracker on.
#include "mapper/gestures.h"

namespace {

// Turns one button's key-downs, key-ups and expired waits into a press, a double-click or a hold.
// The caller owns the tracker; the handlers move its phase and report a gesture only through their
// return value, built by none() or fire(). gestureWait gives the time at which onWaitOver is due,
// and isSecondPress decides between onSecondPress and onButtonDown for a new press.
GestureFired none()
{
    return GestureFired{false, -1, kPress};
}

// With the key still down the phase becomes Finished, so that onButtonUp swallows the coming
// key-up instead of firing again.
GestureFired fire(GestureTracker& tracker, Gesture gesture, bool keyStillDown)
{
    tracker.phase = keyStillDown ? GestureTracker::Finished : GestureTracker::Idle;
    return GestureFired{true, tracker.button, gesture};
}

}  // namespace

unsigned holdDelayMs(int sliderPosition)
{
    if (sliderPosition < 0)
        sliderPosition = 0;
    if (sliderPosition > 1700)
        sliderPosition = 1700;
    // Position 700 gives 1000 ms; a stored -5 gives 300 and 9000 gives 2000.
    return 300 + static_cast<unsigned>(sliderPosition);
}

bool isSecondPress(const GestureTracker& tracker, int button, unsigned at)
{
    // The unsigned difference stays right when the millisecond clock wraps: upAt 0xFFFFFFF0 and at
    // 0x10 are 32 ms apart. A press exactly 350 ms later is no longer a second one.
    return tracker.phase == GestureTracker::WaitingSecond && tracker.button == button &&
           at - tracker.upAt < kDoubleClickMs;
}

GestureFired onSecondPress(GestureTracker& tracker)
{
    return fire(tracker, kDoubleClick, true);
}

GestureFired endGesture(GestureTracker& tracker)
{
    // Whatever was begun is a press, unless it already fired.
    if (tracker.phase == GestureTracker::WaitingSecond || tracker.phase == GestureTracker::Down)
        return fire(tracker, kPress, false);
    tracker.phase = GestureTracker::Idle;
    return none();
}

GestureFired onButtonDown(GestureTracker& tracker, int button, unsigned at, bool doubleAssigned, bool holdAssigned,
                          unsigned holdMs)
{
    // Must come before the tracker is overwritten, since fire() reports the old button from it.
    GestureFired ended = endGesture(tracker);
    tracker = GestureTracker{GestureTracker::Down, button, at, 0, holdMs, doubleAssigned, holdAssigned};
    return ended;
}

GestureFired onButtonUp(GestureTracker& tracker, unsigned at)
{
    switch (tracker.phase) {
    case GestureTracker::Down:
        // The key-up can be handled before the wait's end is: down at 1000, up at 1500 with holdMs
        // 500 is already a hold.
        if (tracker.holdAssigned && at - tracker.downAt >= tracker.holdMs)
            return fire(tracker, kHold, false);
        // With no double-click to wait for, the press fires without the 350 ms delay.
        if (!tracker.doubleAssigned)
            return fire(tracker, kPress, false);
        tracker.phase = GestureTracker::WaitingSecond;
        tracker.upAt = at;
        return none();
    case GestureTracker::Finished:
        tracker.phase = GestureTracker::Idle;
        return none();
    case GestureTracker::WaitingSecond:
    case GestureTracker::Idle:
        break;
    }
    return none();
}

GestureFired onWaitOver(GestureTracker& tracker)
{
    switch (tracker.phase) {
    case GestureTracker::Down:
        // A wait that ends with no hold assigned leaves the press tracked, to be settled by its
        // key-up.
        return tracker.holdAssigned ? fire(tracker, kHold, true) : none();
    case GestureTracker::WaitingSecond:
        return fire(tracker, kPress, false);
    case GestureTracker::Finished:
    case GestureTracker::Idle:
        break;
    }
    return none();
}

void forgetGesture(GestureTracker& tracker)
{
    tracker.phase = GestureTracker::Idle;
}

bool gestureWait(const GestureTracker& tracker, unsigned* until)
{
    if (tracker.phase == GestureTracker::Down && tracker.holdAssigned) {
        *until = tracker.downAt + tracker.holdMs;
        return true;
    }
    if (tracker.phase == GestureTracker::WaitingSecond) {
        *until = tracker.upAt + kDoubleClickMs;
        return true;
    }
    // No wait is pending here, and *until is left as it was.
    return false;
}
