// What the Buttons page and the profile folder must hold while a user taps through the page:
// the two profiles being edited, the profile files, and what each gesture row shows. Each
// operation is a user's tap; it lists the windows the tap must bring up, in order, with the
// user's answers, and changes the state as a sound quillWend does.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/walk_remote.h"

namespace walk {

struct LessIgnoringCase {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

// A Start-menu program as the walk knows it: whether a capture of its window succeeds, and
// the identity record it then gives.
struct Program {
    std::wstring name;
    bool capturable;
    std::string record;
    std::string startedClass;  // the demo application a capture starts, by its window class
};

// A profile as the walk keeps it: its slot texts in 8-bit form and, for a captured
// application, its identity record. The bytes of its file are formed from these alone.
struct Profile {
    std::vector<std::string> slots = std::vector<std::string>(31);
    bool hasRecord = false;
    std::string record;

    // The file's length: the flags digit, each slot and its NUL, and the record behind a NUL.
    std::size_t length() const;
    std::string bytes(char digit) const;
    // Read back from a file the walk's model wrote; the flags digit's value through flags.
    static Profile parse(const std::string& bytes, int* flags);
};

// The Settings page's values as the companion reads them once they are saved.
struct DeviceSettings {
    int delay = 0;                                      // the slider's position, 0 to 1700
    unsigned codes[5] = {0xC1, 0xC2, 0xC3, 0xC4, 0xC5};  // 0: unmapped
};

// What a gesture list shows for a slot text: the action's name in the language, with its
// argument, or the program's name; empty for nothing assigned.
std::wstring shownSlot(const std::string& slot, int lang);
// The catalogue's action of that name in the language, case ignored; -1 when none.
int actionByName(const std::wstring& name, int lang);
// The catalogue's action whose code begins the slot text; -1 when none.
int actionByCode(const std::string& slot);

// The user's picks where a store asks for an argument: a macro, a shortcut or a document;
// empty for Cancel.
struct Picks {
    std::function<std::wstring()> macro;
    std::function<std::wstring()> shortcut;
    std::function<std::wstring()> document;
};

extern const wchar_t kSaveQuestion[];
extern const wchar_t kDeleteQuestion[];

class Model {
public:
    Model(std::vector<Program> programs, Picks picks);

    // quillWend started in a language (0 English, 1 German, 2 Spanish): the Buttons page as
    // it is created.
    void start(int lang);
    // The sheet ended: OK saves the shown profile, Cancel nothing.
    void ok();
    void cancel() {}

    // An App-list choice; an empty name is the default profile.
    void chooseApp(const std::wstring& name, bool yes, std::vector<Answer>* answers);
    void chooseAction(int gesture, const std::wstring& entry);
    void tapMarker(int gesture, std::vector<Answer>* answers);
    // A hardware button (0-4) or a pad direction (5-9).
    void select(int button, bool yes, std::vector<Answer>* answers);
    void toggleNoDefault();
    void toggleNoNavigation();
    void deleteProfile(bool yes, std::vector<Answer>* answers);
    // Escape in an open gesture list: the stored action shown again, nothing pending.
    void escape(int gesture);

    // The Settings page: the slider, a button's code unmapped or learned. Saved on OK.
    void setDelay(int position) { shownDelay_ = position; }
    int shownDelay() const { return shownDelay_; }
    void unmap(int button, bool yes, std::vector<Answer>* answers);
    // A code learned with a press; learning off saves every code the page holds.
    void learn(int button, unsigned code)
    {
        shownSettings_.codes[button] = code;
        for (int i = 0; i < 5; ++i)
            settings_.codes[i] = shownSettings_.codes[i];
    }
    const DeviceSettings& savedSettings() const { return settings_; }
    const DeviceSettings& shownSettings() const { return shownSettings_; }
    int language() const { return lang_; }

    // What must be seen.
    std::map<std::wstring, std::string, LessIgnoringCase> files;  // profile name -> bytes
    std::wstring appEntry() const;                                 // the App list's text
    // The App-list entry of an application ("*" when marked), or of the default profile.
    std::wstring entryFor(const std::wstring& app) const;
    bool showingDefault() const { return showingDefault_; }
    const std::wstring& shownApp() const { return currentApp_; }
    int selectedButton() const { return selected_; }
    bool pending(int gesture) const { return pending_[gesture]; }
    const std::wstring& rowText(int gesture) const { return shown_[gesture]; }
    bool rowVisible(int gesture) const { return gesture == 0 || selected_ < 5; }
    bool rowEnabled(int gesture) const;
    bool noDefaultChecked() const { return ignoreDefault_; }
    bool noNavigationChecked() const { return navChecked_; }
    bool anyPending() const { return pending_[0] || pending_[1] || pending_[2]; }

    // A profile file of the application that carries its identity record.
    bool hasProfile(const std::wstring& app) const;
    // The demo applications started by captures since the last call, by window class.
    std::vector<std::string> takeLaunches();
    // Bytes a profile file would hold, for messages.
    static std::string fileBytes(char digit, const Profile& profile) { return profile.bytes(digit); }

private:
    const Program* program(const std::wstring& name) const;
    std::wstring effectiveText(int gesture) const;
    void showRows(bool keepPending);
    void refillMarks();
    bool ensureProfile();
    bool commit(int gesture, std::vector<Answer>* answers);
    void resolvePending(bool yes, std::vector<Answer>* answers);
    void save();
    void loadDefault();
    void loadApp();

    std::vector<Program> programs_;
    Picks picks_;
    Profile default_;
    Profile app_;
    bool showingDefault_ = true;
    std::wstring currentApp_;
    std::map<std::wstring, bool, LessIgnoringCase> marked_;  // App-list entries with "*"
    bool profileChanged_ = false;
    bool ignoreDefault_ = false;
    bool navChecked_ = false;
    bool defaultNavDisabled_ = false;
    int selected_ = 0;
    bool pending_[3] = {};
    std::wstring pendingEntry_[3];
    std::wstring shown_[3];
    std::vector<std::string> launches_;
    int lang_ = 0;
    DeviceSettings settings_;       // as saved
    DeviceSettings shownSettings_;  // as the Settings page holds them
    int shownDelay_ = 0;
};

// The profile name of an application: its name with spaces, "<" and ">" made "_".
std::wstring profileName(const std::wstring& app);
// The record a capture of the window gives: marker, class, executable, title in 8-bit text.
std::string identityRecord(const std::wstring& windowClass, const std::wstring& module, const std::wstring& title);

}  // namespace walk
