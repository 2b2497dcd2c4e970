// The key watch's posted events: what the window takes back is what the hook saw, on a
// 32-bit handheld as on the desktop.
#include <gtest/gtest.h>

#include "mapper/key_watch.h"

namespace {

TEST(KeyWatchTest, APostedEventIsTakenBackAsItWasSeen)
{
    // A release is told to end its press by the press count alone; the tick count passes
    // 2^31 after 24.8 days up.
    const unsigned presses[] = {1, 2, 977, kPressCountLimit - 1};
    const DWORD times[] = {0, 1234, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
    const UINT keys[] = {0x0D, 0xC1, 0xFF};
    for (unsigned press : presses)
        for (DWORD time : times)
            for (UINT key : keys)
                for (bool down : {true, false}) {
                    PostedKeyEvent posted = postedKeyEvent(WatchedKeyEvent{key, down, press, time});
                    WatchedKeyEvent taken = takePostedKeyEvent(posted.wParam, posted.lParam);
                    EXPECT_EQ(key, taken.key) << "press " << press << " at " << time;
                    EXPECT_EQ(down, taken.down) << "key " << key << " press " << press << " at " << time;
                    EXPECT_EQ(press, taken.press) << "key " << key << " at " << time;
                    EXPECT_EQ(time, taken.time) << "key " << key << " press " << press;
                }
}

}  // namespace
