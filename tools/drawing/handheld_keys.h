// Where the handheld's keys sit, for every picture of it: the run device's frame and
// quillprof's picture draw the arrangement the Buttons page shows (buttons 1 and 4 outside
// and lower, 2 and 3 beside the pad and higher; button 5 on the left side, drawn by each).
#pragma once

struct KeySpot {
    double x, y;
};

struct HandheldKeys {
    KeySpot round[4];  // the centres of buttons 1-4
    double keyRadius;
    double padRadius, centreRadius;
    double arrowReach, arrowSize;  // an arrow's distance from the pad's centre, and its size
};

// The arrangement for a body `bodyWidth` wide with the pad's centre at `pad`: the frame's own
// (a body 312 wide) scaled to that width.
inline HandheldKeys handheldKeys(KeySpot pad, double bodyWidth)
{
    const double scale = bodyWidth / 312;
    const KeySpot offsets[4] = {{-124, 20}, {-74, -32}, {74, -32}, {124, 20}};
    HandheldKeys keys = {};
    for (int i = 0; i < 4; ++i)
        keys.round[i] = {pad.x + offsets[i].x * scale, pad.y + offsets[i].y * scale};
    keys.keyRadius = 19 * scale;
    keys.padRadius = 48 * scale;
    keys.centreRadius = 16 * scale;
    keys.arrowReach = 31 * scale;
    keys.arrowSize = 9 * scale;
    return keys;
}
