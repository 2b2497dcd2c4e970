// The walk's model of the companion: for the profile files and settings a sound quillWend
// leaves, the journal lines a gesture must give, the keys the program in front must get and
// the applications it must start. It reads the files its own way, with none of the
// companion's code.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/walk_model.h"

namespace walk {

// A key the program in front is to get: its code, and what it types in Notepad.
struct KeyDown {
    unsigned code;
    std::string typed;
};

// A macro or shortcut of the device as the walk writes it, with the keys it sends.
struct Sequence {
    std::wstring name;
    std::string text;  // the .mac file, or the shortcut list's keys
    std::vector<KeyDown> keys;
    int events;  // a macro's key events
};

extern const std::vector<Sequence> kMacros;
extern const std::vector<Sequence> kShortcuts;
// The Start-menu programs a slot may start, by the window class each one shows.
extern const std::map<std::string, std::string> kStartable;
// The journal's names of the buttons (0-4 the hardware buttons, 5-9 the pad) and gestures.
extern const char* const kButtonNames[10];
extern const char* const kGestureNames[3];

// The program in front: its identity as a capture stores it.
struct Front {
    bool keyLog;
    std::string windowClass, module, title;
};

// What one gesture must bring about.
struct Outcome {
    std::vector<std::string> lines;    // the companion's GESTURE lines
    std::vector<KeyDown> keys;         // key-downs at the program in front, Win left out
    std::vector<std::string> started;  // demo applications started, by class
};

// The companion as a sound one performs the files: whose profile, which gesture, the slot in
// force and what doing it gives.
class CompanionModel {
public:
    CompanionModel(const std::map<std::wstring, std::string, LessIgnoringCase>& files, const DeviceSettings& settings);

    // The code the keyboard driver sends for a button (0-9): a learned one, else the device's.
    unsigned sentCode(int button) const;
    // kind: 0 a press, 1 two presses close together, 2 the key kept down past the hold delay.
    Outcome expect(const Front& front, int pressed, int kind) const;

private:
    struct App {
        std::string name;
        Profile profile;
        int flags;
    };

    const App* appFor(const Front& front) const;
    std::string slotFor(const App* app, int button, int gesture, std::string* profile) const;

    DeviceSettings settings_;
    Profile default_;
    int defaultFlags_ = 0;
    std::vector<App> apps_;
};

}  // namespace walk
