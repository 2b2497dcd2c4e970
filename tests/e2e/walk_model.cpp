// The walk's model of the Buttons page: profiles held as slot texts of its own, with the
// page's rules for storing, saving, switching and deleting as a sound quillWend keeps them.
#include "tests/e2e/walk_model.h"

#include <windows.h>

#include <cstring>

#include "base/settings.h"
#include "i18n/text_catalogue.h"
#include "profiles/action_catalogue.h"

namespace walk {

const wchar_t kSaveQuestion[] = L"You haven't saved changes. Do you want to save these now?";
const wchar_t kDeleteQuestion[] = L"Do you really want to delete profile?";

namespace {

const wchar_t kDefaultName[] = L"default";
// Slot texts, macro and shortcut names are handed on in a buffer of 100 characters.
const std::size_t kPickedNameLimit = 99;
const std::size_t kSlotLimit = 259;
// No profile of 2000 bytes or more is loaded, so none is written.
const std::size_t kProfileLimit = 1999;
// The flags digit's bits.
const int kDisableDefault = 1;
const int kDisableNavigation = 2;

// The 8-bit text a slot holds for a name; exact tells whether it names the same thing.
std::string ansi(const std::wstring& text, bool* exact = nullptr)
{
    BOOL lost = FALSE;
    int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, nullptr, 0, nullptr, &lost);
    std::string out(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, &out[0], size, nullptr, nullptr);
    out.resize(out.size() - 1);
    if (exact)
        *exact = !lost;
    return out;
}

bool convertsExactly(const std::wstring& text)
{
    bool exact = false;
    ansi(text, &exact);
    return exact;
}

// A question in the language shown, from the program's own catalogue.
std::wstring question(int lang, unsigned number, const wchar_t* english)
{
    std::int32_t shown = settingsStore.lang;
    settingsStore.lang = lang;
    std::wstring text = getText(number, nullptr, english);
    settingsStore.lang = shown;
    return text;
}

int loadInto(Profile& profile, const std::map<std::wstring, std::string, LessIgnoringCase>& files,
             const std::wstring& name)
{
    auto file = files.find(name);
    if (file == files.end()) {
        profile = Profile();
        return 0;
    }
    int flags = 0;
    profile = Profile::parse(file->second, &flags);
    return flags;
}

std::wstring wide(const std::string& text)
{
    int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(size > 0 ? static_cast<std::size_t>(size) : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &out[0], size);
    out.resize(out.size() - 1);
    return out;
}

const wchar_t* actionName(int index, int lang)
{
    return actionRow(index).names[lang == 1 || lang == 2 ? lang : 0];
}

// A slot's text replaced, unless the file would grow past what is loaded again.
bool storeText(Profile& profile, int slot, const std::string& text)
{
    std::size_t grown = profile.length() - profile.slots[static_cast<std::size_t>(slot)].size() + text.size();
    if (grown > kProfileLimit)
        return false;
    profile.slots[static_cast<std::size_t>(slot)] = text;
    return true;
}

int slotOf(int button, int gesture)
{
    return button * 3 + gesture;
}

}  // namespace

std::size_t Profile::length() const
{
    std::size_t length = 1;
    for (const std::string& slot : slots)
        length += slot.size() + 1;
    return hasRecord ? length + 1 + record.size() : length;
}

std::string Profile::bytes(char digit) const
{
    std::string out(1, digit);
    for (const std::string& slot : slots)
        out += slot + '\0';
    if (hasRecord)
        out += '\0' + record;
    return out;
}

Profile Profile::parse(const std::string& bytes, int* flags)
{
    Profile profile;
    *flags = bytes.empty() ? 0 : bytes[0] - '0';
    std::size_t at = 1;
    for (std::string& slot : profile.slots) {
        std::size_t end = bytes.find('\0', at);
        if (end == std::string::npos)
            break;
        slot = bytes.substr(at, end - at);
        at = end + 1;
    }
    if (at < bytes.size()) {
        profile.hasRecord = true;
        profile.record = bytes.substr(at + 1);
    }
    return profile;
}

int actionByCode(const std::string& slot)
{
    if (slot.size() < 2)
        return -1;
    for (int i = 0; i < kActionCount; ++i)
        if (slot.compare(0, 2, actionRow(i).code) == 0)
            return i;
    return -1;
}

int actionByName(const std::wstring& name, int lang)
{
    for (int i = 0; i < kActionCount; ++i)
        if (CompareStringOrdinal(name.c_str(), -1, actionName(i, lang), -1, TRUE) == CSTR_EQUAL)
            return i;
    return -1;
}

std::wstring shownSlot(const std::string& slot, int lang)
{
    if (slot.size() < 2)
        return L"";
    int action = actionByCode(slot);
    if (action < 0)
        return wide(slot);
    std::wstring name = actionName(action, lang);
    std::string code = actionRow(action).code, argument = slot.substr(2);
    if (code == "MC" || code == "MT")
        return name + L" " + wide(argument.substr(0, argument.find(".mac")));
    if (code == "DC" && argument.find('\\') != std::string::npos)
        return name + L" " + wide(argument.substr(argument.rfind('\\') + 1));
    return name;
}

bool LessIgnoringCase::operator()(const std::wstring& a, const std::wstring& b) const
{
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
}

std::wstring profileName(const std::wstring& app)
{
    std::wstring name = app;
    for (wchar_t& c : name)
        if (c == L' ' || c == L'<' || c == L'>')
            c = L'_';
    return name;
}

std::string identityRecord(const std::wstring& windowClass, const std::wstring& module, const std::wstring& title)
{
    // The capture converts with the code page's best fit: a Greek title keeps what it can.
    auto bestFit = [](const std::wstring& text) {
        int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string out(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &out[0], size, nullptr, nullptr);
        out.resize(out.size() - 1);
        return out;
    };
    const std::string mark(1, '\xA7');
    return mark + mark + bestFit(windowClass) + mark + bestFit(module) + mark + bestFit(title);
}

Model::Model(std::vector<Program> programs, Picks picks) : programs_(std::move(programs)), picks_(std::move(picks)) {}

const Program* Model::program(const std::wstring& name) const
{
    for (const Program& known : programs_)
        if (known.name == name)
            return &known;
    return nullptr;
}

bool Model::hasProfile(const std::wstring& app) const
{
    // The companion knows a profile by the identity record behind its slots: marker, class, a
    // separator. A file without one is none of the application's.
    auto file = files.find(profileName(app));
    if (file == files.end())
        return false;
    std::size_t marker = file->second.find('\xA7');
    return marker != std::string::npos && file->second.find('\xA7', marker + 2) != std::string::npos;
}

std::wstring Model::appEntry() const
{
    return entryFor(showingDefault_ ? L"" : currentApp_);
}

std::wstring Model::entryFor(const std::wstring& app) const
{
    if (app.empty())
        return L"*<Default>";
    auto mark = marked_.find(app);
    return (mark != marked_.end() && mark->second ? L"*" : L"") + app;
}

bool Model::rowEnabled(int) const
{
    return !(selected_ >= 5 && navChecked_);
}

std::wstring Model::effectiveText(int gesture) const
{
    std::size_t slot = static_cast<std::size_t>(slotOf(selected_, gesture));
    const std::string* text = &default_.slots[slot];
    if (!showingDefault_ && (!app_.slots[slot].empty() || ignoreDefault_))
        text = &app_.slots[slot];
    return shownSlot(*text, lang_);
}

void Model::showRows(bool keepPending)
{
    for (int gesture = 0; gesture < 3; ++gesture)
        if (!keepPending || !pending_[gesture])
            shown_[gesture] = effectiveText(gesture);
}

void Model::refillMarks()
{
    marked_.clear();
    for (const Program& known : programs_)
        marked_[known.name] = hasProfile(known.name);
}

std::vector<std::string> Model::takeLaunches()
{
    std::vector<std::string> taken;
    taken.swap(launches_);
    return taken;
}

void Model::loadDefault()
{
    navChecked_ = (loadInto(default_, files, kDefaultName) & kDisableNavigation) != 0;
}

void Model::loadApp()
{
    // An application without a profile starts with the default profile's navigation; a file
    // without its identity is shown as no profile, as the companion treats it.
    bool own = hasProfile(currentApp_);
    bool inherited = !own && defaultNavDisabled_;
    int flags = 0;
    if (own)
        flags = loadInto(app_, files, profileName(currentApp_));
    else
        app_ = Profile();
    ignoreDefault_ = (flags & kDisableDefault) != 0;
    navChecked_ = inherited || (flags & kDisableNavigation) != 0;
}

void Model::start(int lang)
{
    lang_ = lang;
    showingDefault_ = true;
    currentApp_.clear();
    selected_ = 0;
    profileChanged_ = false;
    ignoreDefault_ = false;
    for (bool& gesture : pending_)
        gesture = false;
    loadDefault();
    defaultNavDisabled_ = navChecked_;
    app_ = Profile();
    shownSettings_ = settings_;
    shownDelay_ = settings_.delay;
    refillMarks();
    showRows(false);
}

bool Model::ensureProfile()
{
    if (hasProfile(currentApp_) || app_.length() != Profile().length())
        return true;
    const Program* known = program(currentApp_);
    if (known && !known->startedClass.empty())
        launches_.push_back(known->startedClass);
    if (!known || !known->capturable)
        return false;
    app_.hasRecord = true;
    app_.record = known->record;
    return true;
}

void Model::save()
{
    Profile& buffer = showingDefault_ ? default_ : app_;
    // A new application's identity is captured before it is written; without it nothing is.
    if (!showingDefault_ && !ensureProfile())
        return;
    if (navChecked_) {
        // The pad's press slots become scroll and enter.
        const char* const forced[] = {"S1", "S2", "S3", "S4", "S9"};
        for (int direction = 0; direction < 5; ++direction)
            storeText(buffer, slotOf(5 + direction, 0), forced[direction]);
    }
    char digit = static_cast<char>('0' + (navChecked_ ? 2 : 0) + (!showingDefault_ && ignoreDefault_ ? 1 : 0));
    files[showingDefault_ ? std::wstring(kDefaultName) : profileName(currentApp_)] = fileBytes(digit, buffer);
    if (showingDefault_)
        defaultNavDisabled_ = navChecked_;
}

bool Model::commit(int gesture, std::vector<Answer>* answers)
{
    if (!showingDefault_ && !ensureProfile())
        return false;
    const std::wstring& entry = pendingEntry_[gesture];
    int action = actionByName(entry, lang_);
    std::string code = action >= 0 ? actionRow(action).code : "";
    std::string slot = code;
    std::wstring shownText = entry;
    if (code == "MC" || code == "MT") {
        std::wstring pick = code == "MC" ? picks_.macro() : picks_.shortcut();
        answers->push_back({Shown::Picker, L"", false, pick});
        if (pick.empty())
            return false;
        std::wstring argument = code == "MC" ? pick + L".mac" : pick;
        // A name cut short, or with a letter the code page lacks, would name another macro.
        if (argument.size() > kPickedNameLimit || !convertsExactly(argument))
            return false;
        slot += ansi(argument);
        // Right after the pick the list shows the same words in every language, and the
        // macro's whole name, dots and all, as it shows it again later.
        shownText = code == "MC" ? L"{Macro} " + pick : L"{Shortcut} " + pick;
    } else if (code == "DC") {
        std::wstring path = picks_.document();
        answers->push_back({Shown::FileDialog, L"", false, path});
        if (path.empty() || !convertsExactly(path))
            return false;
        slot += ansi(path);
        shownText = L"{Document} " + path.substr(path.rfind(L'\\') + 1);
    } else if (code.empty()) {
        // A program's name: its 8-bit form must name the same program.
        if (!convertsExactly(entry))
            return false;
        slot = ansi(entry);
    }
    if (slot.size() > kSlotLimit || !storeText(showingDefault_ ? default_ : app_, slotOf(selected_, gesture), slot))
        return false;
    if (!showingDefault_)
        profileChanged_ = true;
    // An action without an argument, or a program, shows as its slot is shown again: an
    // application's empty slot shows the default profile's action it falls back on.
    shown_[gesture] = code == "MC" || code == "MT" || code == "DC" ? shownText : effectiveText(gesture);
    return true;
}

void Model::resolvePending(bool yes, std::vector<Answer>* answers)
{
    if (!anyPending())
        return;
    answers->push_back({Shown::Question, question(lang_, 38, kSaveQuestion), yes, L""});
    if (yes) {
        for (int gesture : {2, 1, 0})
            if (pending_[gesture])
                commit(gesture, answers);
    }
    for (bool& gesture : pending_)
        gesture = false;
}

void Model::chooseApp(const std::wstring& name, bool yes, std::vector<Answer>* answers)
{
    // The pending choices belong to the profile being left.
    resolvePending(yes, answers);
    bool changed = profileChanged_;
    if (changed || showingDefault_)
        save();
    showingDefault_ = name.empty();
    if (!showingDefault_)
        currentApp_ = name;
    if (changed)
        refillMarks();
    if (showingDefault_)
        loadDefault();
    else
        loadApp();
    profileChanged_ = false;
    showRows(false);
}

void Model::chooseAction(int gesture, const std::wstring& entry)
{
    pending_[gesture] = true;
    pendingEntry_[gesture] = entry;
    shown_[gesture] = entry;
}

void Model::tapMarker(int gesture, std::vector<Answer>* answers)
{
    if (!pending_[gesture])
        return;
    // What was not stored is not shown as stored: the list shows the slot again.
    if (!commit(gesture, answers))
        shown_[gesture] = effectiveText(gesture);
    pending_[gesture] = false;
}

void Model::select(int button, bool yes, std::vector<Answer>* answers)
{
    if (button >= 5 && navChecked_)
        return;  // the pad takes no taps while navigation is not remapped
    bool hadPending = anyPending();
    resolvePending(yes, answers);
    int previous = selected_;
    selected_ = button;
    if (button != previous || hadPending)
        showRows(false);
}

// A switch is a change to store: in an application without a profile it captures the
// identity first, and goes back when that fails.
void Model::toggleNoDefault()
{
    if (!showingDefault_ && !ensureProfile())
        return;
    ignoreDefault_ = !ignoreDefault_;
    showRows(true);  // a pending choice stays shown with its red diskette
    profileChanged_ = true;
}

void Model::toggleNoNavigation()
{
    if (!showingDefault_ && !ensureProfile())
        return;
    navChecked_ = !navChecked_;
    profileChanged_ = true;
}

void Model::deleteProfile(bool yes, std::vector<Answer>* answers)
{
    if (!showingDefault_ && !marked_[currentApp_])
        return;  // an application without a profile file has nothing to delete
    answers->push_back({Shown::Question, question(lang_, 34, kDeleteQuestion), yes, L""});
    if (!yes)
        return;
    if (showingDefault_) {
        // The buffer and the pending choices stay, and the next save writes the file again;
        // the rows not pending are shown again from the buffer, in the language's own words.
        files.erase(kDefaultName);
        showRows(true);
        return;
    }
    files.erase(profileName(currentApp_));
    refillMarks();
    showingDefault_ = true;
    currentApp_.clear();
    profileChanged_ = false;
    for (bool& gesture : pending_)
        gesture = false;
    navChecked_ = defaultNavDisabled_;
    showRows(false);
}

void Model::escape(int gesture)
{
    pending_[gesture] = false;
    shown_[gesture] = effectiveText(gesture);
}

void Model::unmap(int button, bool yes, std::vector<Answer>* answers)
{
    answers->push_back({Shown::Question,
                        question(lang_, 39, L"Do you really want to disable this button? Can be remapped later."), yes, L""});
    if (yes)
        shownSettings_.codes[button] = 0;
}

void Model::ok()
{
    if (showingDefault_ || profileChanged_)
        save();
    settings_ = shownSettings_;
    settings_.delay = shownDelay_;
}

}  // namespace walk
