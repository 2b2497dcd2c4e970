// The companion under a long run of random gestures with a key-logging window in front:
// presses, double-clicks, holds, one button pressed while another is held, presses while a
// macro replays, with reloads, pauses and one quit and restart in between. After each phase
// nothing may be down, each gesture must have been journalled once with its profile's slot,
// no action key may have come with a modifier its action does not name, the companion's
// handle count must stay where it was, and its journal within its bound with the newest
// gesture in it. Prints its figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/companion.h"
#include "base/settings.h"
#include "base/bounded_file.h"
#include "tests/mapper/companion_support.h"
#include "tests/support/device.h"
#include "tests/support/device_keys.h"

using namespace companion_support;

namespace {

constexpr int kPhases = 20;
constexpr int kGesturesPerPhase = 100;
constexpr WORD kMarker = VK_F13;
constexpr unsigned kShift = 1, kCtrl = 2, kAlt = 4;

// The device's keys by button index: five buttons, then up, down, left, right, centre.
const WORD kKeys[10] = {0xC1, 0xC2, 0xC3, 0xC4, 0xC5, VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RETURN};
const char* const kButtonNames[10] = {"1", "2", "3", "4", "5", "up", "down", "left", "right", "centre"};
const wchar_t kJournalFile[] = L"C:\\journal\\quillWarp.txt";
const wchar_t kOlderJournalFile[] = L"C:\\journal\\quillWarp.old.txt";

std::string walkMacro()
{
    std::string macro = "quillWend macro\r\ndown 0x10 0\r\n";
    for (const char* key : {"0x53", "0x48", "0x49", "0x46", "0x54"})
        macro += std::string("down ") + key + " 5\r\nup " + key + " 5\r\n";
    return macro + "up 0x10 5\r\n";
}

// 500 events: the digits pressed and let go of in turn, a short wait before every tenth.
std::string longMacro()
{
    std::string macro = "quillWend macro\r\n";
    for (int i = 0; i < 500; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "%s 0x%02X %d\r\n", i % 2 ? "up" : "down", '0' + (i / 2) % 10,
                      i % 10 == 0 ? 5 : 0);
        macro += line;
    }
    return macro;
}

// The modifiers each action key may come with: what the actions that send it name.
const std::map<UINT, unsigned> kAllowedModifiers = {
    {VK_UP, 0}, {VK_DOWN, 0}, {VK_PRIOR, 0}, {VK_NEXT, 0}, {'N', kCtrl | kShift}, {'C', kCtrl}, {'X', kAlt},
    {'S', kShift}, {'H', kShift}, {'I', kShift}, {'F', kShift}, {'T', kShift}, {VK_SHIFT, kCtrl}, {VK_CONTROL, 0},
    {VK_MENU, 0}, {'0', 0}, {'1', 0}, {'2', 0}, {'3', 0}, {'4', 0}, {'5', 0}, {'6', 0}, {'7', 0}, {'8', 0}, {'9', 0},
};

// How many handles the process holds. GetProcessHandleCount answers 0 under Wine 8, so
// they are counted in the system's handle list (NtQuerySystemInformation's class 16).
DWORD handleCount(DWORD processId)
{
    struct HandleEntry {
        ULONG ownerId;
        BYTE objectType;
        BYTE flags;
        USHORT value;
        PVOID object;
        ULONG access;
    };
    using QuerySystem = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    auto query = reinterpret_cast<QuerySystem>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    std::vector<HandleEntry> buffer(4096);
    for (;;) {
        ULONG size = static_cast<ULONG>(buffer.size() * sizeof(HandleEntry));
        ULONG needed = 0;
        LONG status = query ? query(16, buffer.data(), size, &needed) : -1;
        if (status == static_cast<LONG>(0xC0000004)) {  // the buffer is too small
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (status != 0)
            return 0;
        // A count, then the entries, aligned as their pointer.
        ULONG total = *reinterpret_cast<const ULONG*>(buffer.data());
        const HandleEntry* entries = reinterpret_cast<const HandleEntry*>(
            reinterpret_cast<const char*>(buffer.data()) + sizeof(void*));
        DWORD count = 0;
        for (ULONG i = 0; i < total && (i + 1) * sizeof(HandleEntry) + sizeof(void*) <= size; ++i)
            count += entries[i].ownerId == processId;
        return count;
    }
}

class Soak {
public:
    Soak() : random_(7321) {}

    // The profiles, with or without the application profile for the window in front.
    void writeProfiles(bool withTarget)
    {
        withTarget_ = withTarget;
        writeProfile(L"default", profile(0, {{0, "S1"}, {1, "MTNew"}, {2, "MCWalk.mac"}, {3, "MTCopy"}, {5, "MCLong.mac"},
                                             {6, "S6"}, {9, "MTAltX"}, {12, "Soak Gone"}, {15, "S2"}, {18, "MTTwice"},
                                             {27, "MCWalk.mac"}}));
        if (withTarget)
            writeProfile(L"Target", profile(0, {{6, "S5"}, {12, "MTAltX"}}, keyTargetRecord()));
        else
            DeleteFileW((std::wstring(kProfileFolder) + L"\\Target.cfg").c_str());
    }

    // The journal line's beginning a gesture must give.
    std::string expected(int button, const char* gesture)
    {
        static const std::map<int, std::string> defaults = {
            {0 * 3 + 0, "S1"},      {0 * 3 + 1, "MTNew"},     {0 * 3 + 2, "MCWalk.mac"}, {1 * 3 + 0, "MTCopy"},
            {1 * 3 + 2, "MCLong.mac"}, {2 * 3 + 0, "S6"},     {3 * 3 + 0, "MTAltX"},     {4 * 3 + 0, "Soak Gone"},
            {5 * 3 + 0, "S2"},      {6 * 3 + 0, "MTTwice"},   {9 * 3 + 0, "MCWalk.mac"}};
        static const std::map<int, std::string> target = {{2 * 3 + 0, "S5"}, {4 * 3 + 0, "MTAltX"}};
        int slot = button * 3 + (gesture[0] == 'p' ? 0 : gesture[0] == 'd' ? 1 : 2);
        bool own = withTarget_ && target.count(slot);
        return std::string("button=") + kButtonNames[button] + " gesture=" + gesture + " profile=" +
               (own ? "Target" : "default") + " slot=\"" + (own ? target.at(slot) : defaults.at(slot)) + "\"";
    }

    void press(int button)
    {
        device::pressDeviceKey(kKeys[button]);
        expect_.push_back(expected(button, "press"));
    }

    void hold(int button)
    {
        device::holdDeviceKey(kKeys[button], 450);
        expect_.push_back(expected(button, "hold"));
    }

    // One random gesture. A lone press of button 1 waits for a second one, so a gesture of
    // another button follows it.
    void randomGesture()
    {
        static const int pressable[] = {1, 2, 3, 4, 5, 6, 9};
        int pick = std::uniform_int_distribution<int>(0, 99)(random_);
        bool afterLonePress = lastWasLonePress_;
        lastWasLonePress_ = false;
        if (pick < 60 || afterLonePress) {
            press(pressable[std::uniform_int_distribution<int>(0, 6)(random_)]);
        } else if (pick < 75) {
            press(0);
            lastWasLonePress_ = true;
        } else if (pick < 86) {
            device::pressDeviceKey(kKeys[0]);
            device::pressDeviceKey(kKeys[0]);
            expect_.push_back(expected(0, "double-click"));
        } else if (pick < 90) {
            hold(pick % 2 ? 0 : 1);
        } else if (pick < 95) {
            // A second button pressed while the first is held, with one Win key for both.
            int first = 1 + pick % 3, second = first == 3 ? 4 : first + 1;
            device::sendDeviceKey(VK_LWIN, true);
            device::sendDeviceKey(kKeys[first], true);
            device::pressDeviceKey(kKeys[second], false);
            device::sendDeviceKey(kKeys[first], false);
            device::sendDeviceKey(VK_LWIN, false);
            expect_.push_back(expected(first, "press"));
            expect_.push_back(expected(second, "press"));
        } else if (pick < 96) {
            // The same past the first one's hold delay: held until its hold is journalled, so
            // that its macro replays while the second comes.
            device::sendDeviceKey(VK_LWIN, true);
            device::sendDeviceKey(kKeys[1], true);
            expect_.push_back(expected(1, "hold"));
            waitForGestures(expect_.size(), 5000);
            device::pressDeviceKey(kKeys[2], false);
            device::sendDeviceKey(kKeys[1], false);
            device::sendDeviceKey(VK_LWIN, false);
            expect_.push_back(expected(2, "press"));
        } else {
            press(pick % 2 ? 1 : 9);
        }
        ++gestures_;
    }

    bool allJournalled(const char* phase)
    {
        if (waitForGestures(expect_.size(), 20000).size() == expect_.size())
            return true;
        checkJournal(phase);
        return false;
    }

    // Every gesture line so far against what was expected, in order.
    void checkJournal(const char* phase)
    {
        std::vector<std::string> lines = gestures();
        EXPECT_EQ(expect_.size(), lines.size()) << phase;
        int mismatches = 0;
        for (std::size_t i = checkedLines_; i < lines.size() && i < expect_.size() && mismatches < 3; ++i) {
            std::string line = lines[i].substr(0, lines[i].find(" result="));
            if (line != expect_[i]) {
                ++mismatches;
                ADD_FAILURE() << phase << ", gesture line " << i << ": " << lines[i] << "\n expected " << expect_[i]
                              << "\n before it: " << (i > 0 ? lines[i - 1] : "");
            }
        }
        checkedLines_ = lines.size();
    }

    // Nothing down, in the keyboard's state or as the window saw it; no key with a modifier
    // its action does not name.
    void checkKeys(device::KeyTarget& target, const char* phase)
    {
        ASSERT_TRUE(target.waitForKeysBefore(kMarker)) << phase;
        std::vector<UINT> checked = {VK_LWIN, VK_RWIN, VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU};
        for (const auto& key : kAllowedModifiers)
            checked.push_back(key.first);
        for (WORD key : kKeys)
            checked.push_back(key);
        for (UINT key : checked) {
            EXPECT_FALSE(GetAsyncKeyState(static_cast<int>(key)) & 0x8000) << phase << ": key " << key << " down";
            ++keysChecked_;
        }
        std::map<UINT, UINT> last;
        for (const device::KeySeen& key : target.seen()) {
            last[key.key] = key.message;
            if (key.message != WM_KEYDOWN || key.key == VK_LWIN || key.key == kMarker)
                continue;
            ++keysSeen_;
            auto allowed = kAllowedModifiers.find(key.key);
            unsigned own = key.key == VK_SHIFT ? kShift : key.key == VK_CONTROL ? kCtrl : key.key == VK_MENU ? kAlt : 0;
            unsigned held =
                ((key.shiftDown ? kShift : 0) | (key.controlDown ? kCtrl : 0) | (key.altDown ? kAlt : 0)) & ~own;
            bool fits = allowed != kAllowedModifiers.end() && (held & ~allowed->second) == 0 && !key.winDown;
            if (!fits && ++strayModifiers_ <= 3) {
                std::string before;
                const std::vector<device::KeySeen>& seen = target.seen();
                std::size_t at = static_cast<std::size_t>(&key - seen.data());
                for (std::size_t i = at > 12 ? at - 12 : 0; i <= at; ++i)
                    before += (seen[i].message == WM_KEYDOWN ? " d" : " u") + std::to_string(seen[i].key) + (seen[i].winDown ? "w" : "");
                ADD_FAILURE() << phase << ": key " << key.key << " came with modifiers " << held
                              << (key.winDown ? " and Win" : "") << "; events before it:" << before;
            }
        }
        for (const auto& key : last)
            EXPECT_EQ(static_cast<UINT>(WM_KEYUP), key.second) << phase << ": no key-up after key " << key.first << "'s key-down";
        target.clear();
    }

    void noteHandles(const char* phase)
    {
        DWORD id = device::companionProcessId();
        ASSERT_NE(0u, id) << phase;
        DWORD count = handleCount(id);
        ASSERT_NE(0u, count) << phase;
        handles_.push_back(count);
    }

    // The journal within its bound in its two files, its newest gesture in the newer one.
    void checkJournalFiles(const char* phase)
    {
        std::string current = device::readFile(kJournalFile), older = device::readFile(kOlderJournalFile);
        EXPECT_GE(kFileBound, current.size()) << phase;
        EXPECT_GE(kFileBound, older.size()) << phase;
        journalBytes_ = std::max(journalBytes_, current.size() + older.size());
        std::size_t last = current.rfind("GESTURE ");
        ASSERT_NE(std::string::npos, last) << phase << ": no gesture in the newer file";
        std::string newest = current.substr(last + 8, current.find("\r\n", last) - last - 8);
        EXPECT_EQ(gestures().back(), newest) << phase << ": the newest gesture";
    }

    std::vector<std::string> expect_;
    std::vector<DWORD> handles_;
    std::size_t journalBytes_ = 0;
    int gestures_ = 0;
    int keysChecked_ = 0;
    int keysSeen_ = 0;
    int strayModifiers_ = 0;

private:
    std::mt19937 random_;
    bool withTarget_ = false;
    bool lastWasLonePress_ = false;
    std::size_t checkedLines_ = 0;
};

class CompanionSoakTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device::reset();
        resolveFolders();
    }
    void TearDown() override { device::reset(); }
};

TEST_F(CompanionSoakTest, TwoThousandGesturesLeaveNothingDown)
{
    writeProfileFolderFile(L"qwShortcuts.txt",
                           "New\xA7" "Ctrl+Shift+N\r\nCopy\xA7" "Ctrl+C\r\nAltX\xA7" "Alt+X\r\nTwice\xA7" "Ctrl+Ctrl+C\r\n");
    writeProfileFolderFile(L"Walk.mac", walkMacro());
    writeProfileFolderFile(L"Long.mac", longMacro());
    Soak soak;
    soak.writeProfiles(true);
    ASSERT_TRUE(runCompanion());
    device::KeyTarget target;
    DWORD started = GetTickCount();
    for (int phase = 1; phase <= kPhases; ++phase) {
        std::string name = "phase " + std::to_string(phase);
        for (int i = 0; i < kGesturesPerPhase; ++i)
            soak.randomGesture();
        ASSERT_TRUE(soak.allJournalled(name.c_str())) << name;
        // Each phase ends with an interruption: a reload with the application profile added
        // or taken away, a pause and resume, and once a quit in the middle of a macro and a
        // new start.
        if (phase == kPhases / 2) {
            std::size_t before = target.seen().size();
            soak.hold(1);
            ASSERT_TRUE(soak.allJournalled(name.c_str())) << name;
            auto macroBegun = [&] {
                const std::vector<device::KeySeen>& seen = target.seen();
                for (std::size_t i = before; i < seen.size(); ++i)
                    if (seen[i].message == WM_KEYDOWN && seen[i].key >= '0' && seen[i].key <= '9')
                        return true;
                return false;
            };
            ASSERT_TRUE(device::waitUntil(macroBegun, 5000)) << name;
            ASSERT_EQ(0u, runCompanionCommand(L"/quit")) << name;
            ASSERT_EQ(0u, device::companionProcessId()) << name;
            soak.checkKeys(target, name.c_str());
            device::start(kCompanionPath);
            ASSERT_TRUE(device::waitUntil([] { return device::journalCount(L"quillWarp", "start") == 2; }, 10000)) << name;
            ++soak.gestures_;
        } else if (phase % 3 == 0) {
            ASSERT_EQ(0u, runCompanionCommand(L"/pause")) << name;
            soak.checkKeys(target, name.c_str());
            ASSERT_EQ(0u, runCompanionCommand(L"/resume")) << name;
        } else {
            soak.writeProfiles(phase % 2 == 0);
            ASSERT_TRUE(reloadCompanion()) << name;
            soak.checkKeys(target, name.c_str());
        }
        soak.checkJournal(name.c_str());
        soak.checkJournalFiles(name.c_str());
        soak.noteHandles(name.c_str());
    }
    double seconds = (GetTickCount() - started) / 1000.0;
    DWORD lowest = soak.handles_.front(), highest = lowest;
    for (DWORD count : soak.handles_) {
        lowest = count < lowest ? count : lowest;
        highest = count > highest ? count : highest;
        EXPECT_LE(count, soak.handles_.front() + 5) << "the companion's handles grow";
        EXPECT_GE(count + 5, soak.handles_.front());
    }
    EXPECT_GE(soak.gestures_, 2000);
    EXPECT_TRUE(device::fileExists(kOlderJournalFile)) << "the journal never reached its bound";
    EXPECT_EQ(0, soak.strayModifiers_) << "action keys with a modifier their action does not name";
    std::printf("soak: %d gestures (%zu journal lines) in %d phases, %.1f s; %d key states checked, %d key-downs at the "
                "window checked for modifiers; companion handles %lu to %lu; journal %zu bytes at most\n",
                soak.gestures_, soak.expect_.size(), kPhases, seconds, soak.keysChecked_, soak.keysSeen_,
                static_cast<unsigned long>(lowest), static_cast<unsigned long>(highest), soak.journalBytes_);
}

}  // namespace
