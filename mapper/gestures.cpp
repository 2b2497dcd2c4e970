// One gesture at a time, one action per gesture: once fired, the tracker only waits for the
// key to be let go of (Finished) before it listens again.
#include "mapper/gestures.h"

namespace {

GestureFired none()
{
    return GestureFired{false, -1, kPress};
}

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
    return 300 + static_cast<unsigned>(sliderPosition);
}

GestureFired onButtonDown(GestureTracker& tracker, int button, unsigned now, bool doubleAssigned, bool holdAssigned)
{
    GestureFired ended = none();
    if (tracker.phase != GestureTracker::Idle && tracker.button == button) {
        if (tracker.phase == GestureTracker::WaitingSecond)
            return fire(tracker, kDoubleClick, true);
        return none();  // the key repeating while it is held
    }
    // Another button interrupts: what was begun is a press, unless it already fired.
    if (tracker.phase == GestureTracker::WaitingSecond || tracker.phase == GestureTracker::Down)
        ended = fire(tracker, kPress, false);
    tracker = GestureTracker{GestureTracker::Down, button, now, 0, doubleAssigned, holdAssigned};
    return ended;
}

GestureFired onTick(GestureTracker& tracker, unsigned now, bool keyDown, unsigned holdMs)
{
    switch (tracker.phase) {
    case GestureTracker::Down:
        if (keyDown) {
            if (tracker.holdAssigned && now - tracker.downAt >= holdMs)
                return fire(tracker, kHold, true);
            return none();
        }
        if (!tracker.doubleAssigned)
            return fire(tracker, kPress, false);
        tracker.phase = GestureTracker::WaitingSecond;
        tracker.upAt = now;
        return none();
    case GestureTracker::WaitingSecond:
        if (now - tracker.upAt >= kDoubleClickMs)
            return fire(tracker, kPress, false);
        return none();
    case GestureTracker::Finished:
        if (!keyDown)
            tracker.phase = GestureTracker::Idle;
        return none();
    case GestureTracker::Idle:
        break;
    }
    return none();
}
