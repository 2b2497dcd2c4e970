// Times the companion mapper, side by side in one run. Gestures: the real quillWarp.exe with
// a window of this program in front, from the end of a gesture (the key-up of a press, the
// hold delay run out) to its action's key arriving, beside the same key sent straight to the
// window. Reload: the companion's reading of 1,000 application profiles beside quillWend's
// getAllConfig over the same files. Not a test; it prints its figures. Run it on a device:
//   device/run_in_device.sh build build/devices/bench "$PWD/build/tests/mapper_benchmark.exe"
// Given other builds of quillWarp.exe (Windows paths), it times the gestures of each in turn,
// twice over, each put in the installed one's place for its turn.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/companion.h"
#include "base/settings.h"
#include "mapper/mapper_config.h"
#include "platform/device_root.h"
#include "profiles/app_profiles.h"
#include "tests/mapper/companion_support.h"
#include "tests/support/bench_clock.h"
#include "tests/support/device.h"
#include "tests/support/device_keys.h"

using namespace companion_support;

namespace {

const int kGestures = 40;
const int kFiles = 1000;
const int kReloads = 10;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Milliseconds from start until the target's next key-down, or -1 after a second.
double untilKeyArrives(device::KeyTarget& target, std::size_t before, double start)
{
    if (!device::waitUntil([&] { return target.keyDowns().size() > before; }, 1000))
        return -1;
    return nowMs() - start;
}

// Button 1's press sent from a thread of its own, as the device's keyboard driver sends it
// from its process while the window's thread waits for keys: start is taken just before the
// button's key-up.
// With straight, the key that needs no companion instead.
struct ThreadPress {
    DWORD heldMs;
    bool straight;
    double start;
};

DWORD WINAPI sendThreadPress(void* parameter)
{
    ThreadPress* press = static_cast<ThreadPress*>(parameter);
    if (press->straight) {
        press->start = nowMs();
        device::sendDeviceKey(VK_UP, true);
        device::sendDeviceKey(VK_UP, false);
        return 0;
    }
    device::sendDeviceKey(VK_LWIN, true);
    device::sendDeviceKey(0xC1, true);
    if (press->heldMs)
        Sleep(press->heldMs);
    press->start = nowMs();
    device::sendDeviceKey(0xC1, false);
    device::sendDeviceKey(VK_LWIN, false);
    return 0;
}

double timeThreadPress(device::KeyTarget& target, DWORD heldMs, bool straight = false)
{
    std::size_t before = target.keyDowns().size();
    ThreadPress press = {heldMs, straight, 0};
    HANDLE sender = CreateThread(nullptr, 0, sendThreadPress, &press, 0, nullptr);
    if (!sender)
        return -1;
    bool arrived = device::waitUntil([&] { return target.keyDowns().size() > before; }, 1000);
    double ms = nowMs();
    WaitForSingleObject(sender, INFINITE);
    CloseHandle(sender);
    return arrived ? ms - press.start : -1;
}

void gestureFigures(const std::string& label)
{
    writeProfile(L"default", profile(0, {{0, "S1"}, {5, "S5"}}));
    if (!runCompanion()) {
        std::printf("mapper_benchmark: the companion did not start\n");
        return;
    }
    device::KeyTarget target;
    // Button 1's press: from its key-up to the scroll key arriving, with the Win key's own
    // key-up sent at once as the device sends it (this thread, the window's, then sends it
    // while the key is on its way), or sent only once the key has arrived. The button is let
    // go of at once (a tap) or after heldMs.
    auto timePress = [&target](bool winUpAtOnce, DWORD heldMs) {
        std::size_t before = target.keyDowns().size();
        device::sendDeviceKey(VK_LWIN, true);
        device::sendDeviceKey(0xC1, true);
        if (heldMs)
            device::waitUntil([] { return false; }, heldMs);
        double start = nowMs();
        device::sendDeviceKey(0xC1, false);
        if (winUpAtOnce)
            device::sendDeviceKey(VK_LWIN, false);
        double ms = untilKeyArrives(target, before, start);
        if (!winUpAtOnce)
            device::sendDeviceKey(VK_LWIN, false);
        return ms;
    };
    std::vector<double> plain, press, pressHeld, pressWinLater, hold, threadPlain, threadTap, threadHeld;
    for (int i = 0; i < kGestures; ++i) {
        // The same key straight to the window: VK_UP is not held by the companion.
        std::size_t before = target.keyDowns().size();
        double start = nowMs();
        device::sendDeviceKey(VK_UP, true);
        plain.push_back(untilKeyArrives(target, before, start));
        device::sendDeviceKey(VK_UP, false);

        press.push_back(timePress(true, 0));
        pressHeld.push_back(timePress(true, 50));
        pressWinLater.push_back(timePress(false, 0));
        threadPlain.push_back(timeThreadPress(target, 0, true));
        threadTap.push_back(timeThreadPress(target, 0));
        threadHeld.push_back(timeThreadPress(target, 50));

        // Button 2's hold: from the hold delay (0.3 s) run out to the page key arriving.
        before = target.keyDowns().size();
        device::sendDeviceKey(VK_LWIN, true);
        device::sendDeviceKey(0xC2, true);
        double down = nowMs();
        hold.push_back(untilKeyArrives(target, before, down + 300));
        device::sendDeviceKey(0xC2, false);
        device::sendDeviceKey(VK_LWIN, false);
        device::waitUntil([] { return false; }, 50);
    }
    std::printf("%s: key to the front window, %d times, median ms: straight %.2f, tap %.2f, 50 ms press %.2f (tap, "
                "Win let go of after the key: %.2f), hold %.2f; sent from another thread: straight %.2f, tap %.2f, 50 ms press %.2f\n",
                label.c_str(), kGestures, median(plain), median(press), median(pressHeld), median(pressWinLater),
                median(hold), median(threadPlain), median(threadTap), median(threadHeld));
    std::fflush(stdout);
    device::reset();
}

void reloadFigures()
{
    for (int i = 0; i < kFiles; ++i) {
        wchar_t name[32];
        swprintf(name, 32, L"Bench%04d", i);
        writeProfile(name, profile(i % 2, {{0, "A7"}, {4, "MCmorning routine.mac"}, {16, "Calculator"}},
                                   "\xA7\xA7" "BenchCls" + std::to_string(i) + "\xA7" "C:\\Bench\\bench.exe\xA7" "Bench"));
    }
    std::vector<double> quillWend, companion;
    MapperConfig config;
    for (int run = 0; run < kReloads; ++run) {
        double start = nowMs();
        getAllConfig();
        quillWend.push_back(nowMs() - start);
        start = nowMs();
        reloadConfig(config);
        companion.push_back(nowMs() - start);
    }
    freeAppProfiles();
    std::printf("reading %d application profiles (%zu read), median of %d, ms: getAllConfig %.2f, companion reload "
                "%.2f (%.2f times)\n",
                kFiles, config.apps.size(), kReloads, median(quillWend), median(companion),
                median(companion) / median(quillWend));
}

}  // namespace

int main()
{
    anchorToDeviceRoot();
    device::reset();
    resolveFolders();
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count <= 1) {
        gestureFigures("quillWarp.exe");
    } else {
        for (int round = 0; round < 2; ++round) {
            for (int i = 1; i < count; ++i) {
                if (!CopyFileW(arguments[i], kCompanionPath, FALSE)) {
                    std::printf("mapper_benchmark: %ls cannot be put in place\n", arguments[i]);
                    continue;
                }
                char label[MAX_PATH * 2] = "";
                WideCharToMultiByte(CP_ACP, 0, arguments[i], -1, label, sizeof label - 1, nullptr, nullptr);
                gestureFigures(label);
            }
        }
    }
    LocalFree(arguments);
    reloadFigures();
    device::reset();
    return 0;
}
