// Times the companion mapper, side by side in one run. A press as the device's keyboard driver
// sends a button (Win down, the code down ... the code up, Win up, from a thread of its own),
// a tap at once and a 50 ms press, timed from the code's key-up to the action's key reaching
// the tests' key-logging window in front, beside a plain key sent the same way to the same
// window; and where the time goes, from the companion's own notes (mapper/press_trace.h) and
// the window's, on one clock. Then the hold, from its delay run out, and the companion's
// reading of 1,000 application profiles beside quillWend's getAllConfig over the same files.
// Not a test; it prints its figures. Run it on a device:
//   device/run_in_device.sh build build/devices/bench "$PWD/build/tests/mapper_benchmark.exe"
// Given other builds of quillWarp.exe (Windows paths), it times the presses of each in turn,
// twice over, each put in the installed one's place for its turn.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/companion.h"
#include "base/settings.h"
#include "mapper/mapper_config.h"
#include "mapper/press_trace.h"
#include "platform/device_root.h"
#include "profiles/app_profiles.h"
#include "tests/mapper/companion_support.h"
#include "tests/support/bench_clock.h"
#include "tests/support/device.h"
#include "tests/support/device_keys.h"

using namespace companion_support;

namespace {

const int kRounds = 40;
const int kFiles = 1000;
const int kReloads = 10;
constexpr WORD kButton1 = 0xC1;  // its press sends Up (S1)
constexpr WORD kButton2 = 0xC2;  // its hold sends Page Up (S5)
constexpr WORD kMarker = VK_F13;  // assigned nowhere: its key-up says the keys before it arrived

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double counterMs(LONGLONG counter)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(counter) / static_cast<double>(frequency.QuadPart);
}

// As the device's keyboard driver sends a key: Win and the arrows as extended keys.
void sendDriverKey(WORD key, bool down)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    if (key == VK_LWIN || (key >= VK_LEFT && key <= VK_DOWN))
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    SendInput(1, &input, sizeof input);
}

// One button's press sent from a thread of its own, or with plain the key Up that needs no
// companion. The stamps are taken around the calls that matter.
struct DriverPress {
    WORD code;
    DWORD heldMs;
    bool plain;
    double upSent;      // the code's key-up (plain: Up's key-down) handed to SendInput
    double upBack;      // ... and the call back
    double winUpBack;   // Win's key-up (plain: Up's) back from SendInput
};

DWORD WINAPI sendDriverPress(void* parameter)
{
    DriverPress* press = static_cast<DriverPress*>(parameter);
    WORD key = press->plain ? VK_UP : press->code;
    if (!press->plain) {
        sendDriverKey(VK_LWIN, true);
        sendDriverKey(key, true);
        if (press->heldMs)
            Sleep(press->heldMs);
    }
    press->upSent = nowMs();
    sendDriverKey(key, press->plain);
    press->upBack = nowMs();
    sendDriverKey(press->plain ? VK_UP : VK_LWIN, false);
    press->winUpBack = nowMs();
    return 0;
}

PressTrace* trace;

// How many notes the companion has made so far.
LONG tracedCount()
{
    if (!trace)
        return 0;
    LONG count = trace->count;
    return std::min(count, static_cast<LONG>(kPressTraceCapacity));
}

const char* keyName(unsigned key)
{
    switch (key) {
    case VK_LWIN: return "Win";
    case VK_UP: return "Up";
    case VK_PRIOR: return "Page Up";
    case kButton1: case kButton2: return "the code";
    }
    return "a key";
}

// One point of a press's way and when it came, in ms after the code's key-up was sent.
struct Point {
    std::string name;
    double atMs;
};

std::string stepName(const PressTraceEntry& entry)
{
    std::string key = std::string(keyName(entry.key & 0xFF)) + ((entry.key & 0x100) ? " down" : " up");
    switch (entry.step) {
    case kStepHook: return "companion's hook: " + key;
    case kStepOwnHook: return "  its own key at its hook: " + key;
    case kStepKeyEvent: return "companion answers " + key;
    case kStepDecided: return "companion has decided";
    case kStepSending: return "companion sends " + key;
    case kStepSent: return "  its SendInput back: " + key;
    case kStepDone: return "companion has journalled";
    case kStepHookBack: return "  the hook returns: " + key;
    case kStepOwnHookBack: return "  the hook returns its own: " + key;
    }
    return "?";
}

// The press's points in the order they came: the companion's, the window's and the sender's.
std::vector<Point> pointsOf(const DriverPress& press, double arrived, WORD action)
{
    std::vector<Point> points;
    std::map<std::string, int> seen;
    auto add = [&](std::string name, double at) {
        // The same step twice (a key sent down and up) is told by its count.
        int n = ++seen[name];
        if (n > 1)
            name += " (" + std::to_string(n) + ")";
        points.push_back(Point{name, at - press.upSent});
    };
    LONG count = tracedCount();
    for (LONG i = 0; i < count; ++i)
        add(stepName(trace->entries[i]), counterMs(trace->entries[i].counter));
    add(press.plain ? "sender: Up's key-down back" : "sender: the code's key-up back", press.upBack);
    add(press.plain ? "sender: Up's key-up back" : "sender: Win's key-up back", press.winUpBack);
    add(std::string("window: ") + keyName(action) + " down", arrived);
    std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.atMs < b.atMs; });
    return points;
}

// Sends the press from its thread and waits for the action's key-down at the window: the
// milliseconds from the code's key-up to it, or -1; its points too.
double timePress(device::KeyTarget& target, DriverPress press, WORD action, std::vector<Point>* points)
{
    std::size_t before = target.seen().size();
    if (trace)
        trace->count = 0;
    HANDLE sender = CreateThread(nullptr, 0, sendDriverPress, &press, 0, nullptr);
    if (!sender)
        return -1;
    double arrived = -1;
    device::waitUntil(
        [&] {
            const std::vector<device::KeySeen>& keys = target.seen();
            for (std::size_t i = before; i < keys.size(); ++i)
                if (keys[i].message == WM_KEYDOWN && keys[i].key == action) {
                    arrived = keys[i].atMs;
                    return true;
                }
            return false;
        },
        1000);
    WaitForSingleObject(sender, INFINITE);
    CloseHandle(sender);
    // The companion's notes end with its journal line; the plain key's with its key-up's hook.
    device::waitUntil(
        [&] {
            LONG count = tracedCount();
            for (LONG i = 0; i < count; ++i)
                if (trace->entries[i].step == kStepDone || (press.plain && trace->entries[i].step == kStepHook &&
                                                            trace->entries[i].key == VK_UP))
                    return true;
            return !trace;
        },
        200);
    if (arrived >= 0)
        *points = pointsOf(press, arrived, action);
    // The window has the rest of the press's keys before the next press (the marker's own
    // notes come after the points are read).
    target.waitForKeysBefore(kMarker);
    return arrived < 0 ? -1 : arrived - press.upSent;
}

struct Timeline {
    std::vector<double> totals;
    std::map<std::string, std::vector<double>> points;
    void add(double total, const std::vector<Point>& pressPoints)
    {
        if (total < 0)
            return;
        totals.push_back(total);
        for (const Point& point : pressPoints)
            points[point.name].push_back(point.atMs);
    }
};

void printTimelines(const Timeline timelines[3])
{
    const char* kinds[3] = {"plain key", "tap", "50 ms press"};
    std::printf("  where the time goes, median ms after the code's key-up (the plain key: Up's key-down) was sent:\n");
    std::printf("    %-42s %11s %11s %11s\n", "", kinds[0], kinds[1], kinds[2]);
    // Every point of any kind, in the order of the tap's median (then the others').
    std::vector<std::pair<double, std::string>> order;
    for (int kind : {1, 2, 0})
        for (const auto& point : timelines[kind].points) {
            bool listed = false;
            for (const auto& entry : order)
                listed = listed || entry.second == point.first;
            if (!listed)
                order.push_back({median(point.second), point.first});
        }
    std::stable_sort(order.begin(), order.end());
    for (const auto& entry : order) {
        std::printf("    %-42s", entry.second.c_str());
        for (int kind = 0; kind < 3; ++kind) {
            auto found = timelines[kind].points.find(entry.second);
            if (found == timelines[kind].points.end())
                std::printf(" %11s", "-");
            else
                std::printf(" %11.3f", median(found->second));
        }
        std::printf("\n");
    }
}

void pressFigures(const std::string& label, bool breakdown)
{
    writeProfile(L"default", profile(0, {{0, "S1"}, {5, "S5"}}));
    if (!runCompanion()) {
        std::printf("mapper_benchmark: the companion did not start\n");
        return;
    }
    device::KeyTarget target;
    Timeline timelines[3];  // plain, tap, 50 ms press
    std::vector<double> hold;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<Point> points;
        double ms = timePress(target, DriverPress{VK_UP, 0, true, 0, 0, 0}, VK_UP, &points);
        timelines[0].add(ms, points);
        ms = timePress(target, DriverPress{kButton1, 0, false, 0, 0, 0}, VK_UP, &points);
        timelines[1].add(ms, points);
        ms = timePress(target, DriverPress{kButton1, 50, false, 0, 0, 0}, VK_UP, &points);
        timelines[2].add(ms, points);
        // Button 2's hold: from the hold delay (0.3 s) run out to the Page Up key arriving.
        std::size_t before = target.keyDowns().size();
        // The delay runs from the key event's own time, taken as SendInput is called.
        sendDriverKey(VK_LWIN, true);
        double down = nowMs();
        sendDriverKey(kButton2, true);
        if (device::waitUntil([&] { return target.keyDowns().size() > before; }, 1000))
            hold.push_back(nowMs() - down - 300);
        sendDriverKey(kButton2, false);
        sendDriverKey(VK_LWIN, false);
        target.waitForKeysBefore(kMarker);
    }
    double plain = median(timelines[0].totals);
    std::printf("%s, median of %zu/%zu/%zu, ms: from the code's key-up to the action's key at the window in front, "
                "tap %.2f, 50 ms press %.2f; a plain key sent the same way %.2f; hold, from its delay run out, %.2f\n",
                label.c_str(), timelines[0].totals.size(), timelines[1].totals.size(), timelines[2].totals.size(),
                median(timelines[1].totals), median(timelines[2].totals), plain, median(hold));
    if (breakdown)
        printTimelines(timelines);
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
    // The companion notes its steps here once it finds the block at its start.
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(PressTrace),
                                        kPressTraceName);
    trace = mapping ? static_cast<PressTrace*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(PressTrace)))
                    : nullptr;
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count <= 1) {
        pressFigures("quillWarp.exe", true);
    } else {
        for (int round = 0; round < 2; ++round) {
            for (int i = 1; i < count; ++i) {
                if (!CopyFileW(arguments[i], kCompanionPath, FALSE)) {
                    std::printf("mapper_benchmark: %ls cannot be put in place\n", arguments[i]);
                    continue;
                }
                char label[MAX_PATH * 2] = "";
                WideCharToMultiByte(CP_ACP, 0, arguments[i], -1, label, sizeof label - 1, nullptr, nullptr);
                pressFigures(label, round == 1);
            }
        }
    }
    LocalFree(arguments);
    reloadFigures();
    device::reset();
    if (trace)
        UnmapViewOfFile(trace);
    if (mapping)
        CloseHandle(mapping);
    return 0;
}
