// The application profile list from real files in the profile folder, and the record's
// limits. Captures, which launch applications, are in capture_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/settings.h"
#include "profiles/app_profiles.h"
#include "profiles/identity_capture.h"
#include "profiles/profile_store.h"
#include "tests/profiles/profile_bytes.h"
#include "tests/support/device.h"

using namespace std::string_literals;
using profile_bytes::make;

namespace {

// The tests write their files here and getAllConfig reads the folder that resolveFolders settles
// on, so both have to mean the same place.
const wchar_t kFolder[] = L"C:\\My Documents\\quillWend";

std::wstring inFolder(const std::wstring& name)
{
    return std::wstring(kFolder) + L"\\" + name;
}

// A wide string cannot be built from a null pointer, and the marker word also keeps a missing path
// apart from an empty one.
std::wstring text(const wchar_t* value)
{
    return value ? value : L"(absent)";
}

// The list as "name|class|path|title" lines, sorted: the folder's order is the device's.
std::vector<std::wstring> listed()
{
    std::vector<std::wstring> lines;
    for (int i = 0; i < appProfileList.count; ++i) {
        const AppProfileEntry& entry = appProfileList.entries[i];
        lines.push_back(text(entry.name) + L"|" + text(entry.windowClass) + L"|" + text(entry.modulePath) + L"|" +
                        text(entry.windowTitle));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Makes one text of the list, so that a failure prints all of it and not just the first line that
// differs.
std::string joined(const std::vector<std::wstring>& lines)
{
    std::string out;
    for (const std::wstring& line : lines)
        out += narrow(line) + "\n";
    return out;
}

class AppProfilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device::reset();
        resolveFolders();
        // The profile buffers and the list are globals that outlive a test, so both are emptied
        // before the next one starts.
        clearProfileBuffers();
        freeAppProfiles();
        CreateDirectoryW(kFolder, nullptr);
    }
    void TearDown() override
    {
        freeAppProfiles();
        device::reset();
    }
};

TEST_F(AppProfilesTest, ScanListsProfilesWithARecordAndLeavesTheRestOut)
{
    // Two marker bytes, then class, path and title with 0xA7 between them. The literal is split
    // before "C:" because a hex escape takes in every hex digit that follows, and C is one. No
    // split is needed before NotesCls, as N is not.
    const std::string record = "\xA7\xA7NotesCls\xA7" "C:\\Apps\\notes.exe\xA7Notes";
    const struct {
        const wchar_t* file;
        // A std::string and not a char pointer, because a profile holds NUL bytes, at which a
        // pointer's text would end.
        std::string bytes;
    } files[] = {
        {L"Notes.cfg", make('0', {"A7"}, record)},
        {L"File_Explorer.cfg", make('1', {}, "\xA7\xA7" "FileExplorerCls\xA7" "C:\\x.exe\xA7" "File Explorer")},
        {L"UPPER.CFG", make('0', {}, "\xA7\xA7U\xA7P\xA7T")},
        {L"Default Apps.cfg", make('0', {}, "\xA7\xA7" "DefCls\xA7" "d.exe\xA7" "Def")},  // capital D is listed
        {L"default.cfg", make('0', {}, record)},
        {L"mydefault.cfg", make('0', {}, record)},
        {L"OneSeparator.cfg", make('0', {}, "\xA7\xA7OneCls\xA7Title \xE4 only")},
        {L"NoSeparator.cfg", make('0', {}, "\xA7\xA7OnlyClass")},
        {L"NoMarker.cfg", make('0', {"A7", "S1"})},
        {L"MarkerAtEnd.cfg", "0\0\0\xA7"s},
        {L"Empty.cfg", ""},
        {L"NoNuls.cfg", "0\xA7\xA7" "C\xA7P\xA7T"},
        // A slot holding 0xA7 ahead of the record: the record is read from there, up to the
        // slot's NUL.
        {L"SlotMark.cfg", make('0', {"MT\xA7xCls\xA7Tit"}, record)},
        {L"SlotMarkNoSep.cfg", make('0', {"MT\xA7" "ab"}, record)},
        {L"notes.txt", make('0', {}, record)},
        {L"Notes.cfg.bak", make('0', {}, record)},
        {L"cfg", make('0', {}, record)},
    };
    for (const auto& f : files)
        device::writeFile(inFolder(f.file), f.bytes);
    // A folder whose name ends like a profile's: the scan has to pass over it instead of opening
    // it as a file.
    CreateDirectoryW(inFolder(L"Folder.cfg").c_str(), nullptr);

    // Seven of the seventeen files. In SlotMark.cfg the first 0xA7 is in the slot, and it and the
    // byte after it count as the marker, so the class is Cls and the title Tit. SlotMarkNoSep.cfg
    // leaves just "b" with no separator and is dropped, although a whole record follows. Names
    // with a small "default" in them are left out too.
    EXPECT_EQ(7, getAllConfig());
    // Written in the order listed() sorts to, by character value: NoNuls stands before Notes
    // because a capital N comes before a small t.
    EXPECT_EQ(joined({
                  L"Default Apps|DefCls|d.exe|Def",
                  L"File_Explorer|FileExplorerCls|C:\\x.exe|File Explorer",
                  L"NoNuls|C|P|T",
                  L"Notes|NotesCls|C:\\Apps\\notes.exe|Notes",
                  L"OneSeparator|OneCls|(absent)|Title \u00e4 only",
                  L"SlotMark|Cls|(absent)|Tit",
                  L"UPPER|U|P|T",
              }),
              joined(listed()));
}

TEST_F(AppProfilesTest, ScanReleasesEveryFileAndStartsAfresh)
{
    for (int i = 0; i < 5; ++i)
        device::writeFile(inFolder(L"App" + std::to_wstring(i) + L".cfg"), make('0', {}, "\xA7\xA7" "C\xA7P\xA7T"));
    EXPECT_EQ(5, getAllConfig());
    EXPECT_EQ(5, getAllConfig()) << "the list is rebuilt, not added to";
    for (int i = 0; i < 5; ++i) {
        std::wstring path = inFolder(L"App" + std::to_wstring(i) + L".cfg");
        // Windows refuses to delete a file that is held open without delete sharing, so this fails
        // if a scan forgot to close one.
        EXPECT_TRUE(DeleteFileW(path.c_str())) << "still held: " << std::string(path.begin(), path.end());
    }
}

TEST_F(AppProfilesTest, ScanOfAMissingOrEmptyFolderGivesAnEmptyList)
{
    device::removeTree(kFolder);
    EXPECT_EQ(0, getAllConfig());
    EXPECT_EQ(0, appProfileList.count);
    // No entries means no array either, so readers have to go by the count and not look at the
    // pointer's target first.
    EXPECT_EQ(nullptr, appProfileList.entries);
    CreateDirectoryW(kFolder, nullptr);
    // The folder is there now, but its only file is the default profile, which belongs to no
    // application.
    device::writeFile(inFolder(L"default.cfg"), make('0', {}, "\xA7\xA7" "C\xA7P\xA7T"));
    EXPECT_EQ(0, getAllConfig());
}

TEST_F(AppProfilesTest, ScanSurvivesRandomBytes)
{
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(99);
    for (int i = 0; i < 20; ++i) {
        std::string bytes(static_cast<size_t>(random() % 3000), '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random() % 4 == 0 ? 0xA7 : random());
        device::writeFile(inFolder(L"Noise" + std::to_wstring(i) + L".cfg"), bytes);
    }
    int count = getAllConfig();
    // Which of the files happen to hold a record is not worked out here, so only the bounds are
    // checked: from none to all 20.
    EXPECT_LE(0, count);
    EXPECT_GE(20, count);
    for (int i = 0; i < count; ++i) {
        // Stops the test on null, since the next line builds a string from the name.
        ASSERT_NE(nullptr, appProfileList.entries[i].name);
        EXPECT_EQ(0u, std::wstring(appProfileList.entries[i].name).find(L"Noise"));
        // A title has to fit a buffer of kPathCapacity with its NUL. A missing one passes as
        // "(absent)".
        EXPECT_GT(kPathCapacity, std::wstring(text(appProfileList.entries[i].windowTitle)).size());
    }
}

TEST_F(AppProfilesTest, RemoveDropsTheFirstEntryOfThatNameOnly)
{
    for (const wchar_t* name : {L"Alpha", L"Beta", L"Gamma"})
        device::writeFile(inFolder(std::wstring(name) + L".cfg"), make('0', {}, "\xA7\xA7" "C\xA7P\xA7T"));
    ASSERT_EQ(3, getAllConfig());
    removeAppProfile(L"Delta");
    EXPECT_EQ(3, appProfileList.count) << "unknown name";
    // Names match without regard to case. The comparison that follows goes through listed(), which
    // sorts, so it says nothing about the order the remaining entries are left in.
    removeAppProfile(L"bETA");
    EXPECT_EQ(joined({L"Alpha|C|P|T", L"Gamma|C|P|T"}), joined(listed()));
    freeAppProfiles();
    EXPECT_EQ(0, appProfileList.count);
    EXPECT_EQ(nullptr, appProfileList.entries);
}

TEST_F(AppProfilesTest, ProfileNameForIsASanitisedCopy)
{
    const wchar_t* name = L"<My> File Explorer";
    wchar_t* profile = profileNameFor(name);
    ASSERT_NE(nullptr, profile);
    // Each of <, > and the space becomes one underscore, so "> " gives two and the length stays
    // the same.
    EXPECT_EQ(std::wstring(L"_My__File_Explorer"), profile);
    EXPECT_EQ(std::wstring(L"<My> File Explorer"), name);
    // The copy belongs to the caller and is released with free.
    free(profile);
}

// Only a file with its identity record is a profile of the application: the companion passes
// over one without.
TEST_F(AppProfilesTest, EnsureWithoutCaptureTellsWhetherAProfileWithItsIdentityExists)
{
    device::writeFile(inFolder(L"File_Explorer.cfg"), make('0', {}, "\xA7\xA7" "FileExplorerCls\xA7\xA7" "File Explorer"));
    device::writeFile(inFolder(L"Notes.cfg"), make('1', {"A7"}));
    device::writeFile(inFolder(L"Tasks.cfg"), "");
    // Leaves the application buffer as an empty profile, whose length is checked again below to
    // show that none of the calls loaded anything into it.
    loadProfile(kAppBuffer, nullptr);
    // The name is turned into a file name first, so "File Explorer" finds File_Explorer.cfg. The 0
    // asks for no capture.
    EXPECT_EQ(1, ensureAppProfile(L"File Explorer", 0, L""));
    EXPECT_EQ(0, ensureAppProfile(L"Notes", 0, L"")) << "a file without a record";
    EXPECT_EQ(0, ensureAppProfile(L"Tasks", 0, L"")) << "an empty file";
    EXPECT_EQ(0, ensureAppProfile(L"Contacts", 0, L""));
    EXPECT_EQ(0, ensureAppProfile(L"Today Screen", 0, L""));
    EXPECT_EQ(1, ensureAppProfile(L"File Explorer", 1, L"Notes")) << "a profile that has a file is never captured";
    EXPECT_EQ(kEmptyProfileLength, profileBuffer(kAppBuffer).used);
    EXPECT_EQ(0, appProfileList.count);
    EXPECT_TRUE(device::journal(L"demoApp").empty()) << "nothing launched";
    // Capturing is allowed here, yet 300 characters cannot fit a path buffer of kPathCapacity, so
    // the call gives up before launching anything.
    EXPECT_EQ(0, ensureAppProfile(std::wstring(300, L'n').c_str(), 1, L"")) << "no profile path for such a name";
}

TEST_F(AppProfilesTest, EnsureWithAnUnsavedProfileCapturesNothing)
{
    loadProfile(kAppBuffer, nullptr);
    // One filled slot makes the buffer differ from an empty profile, and that is what holds the
    // capture back.
    setSlot(0, kAppBuffer, "A7");  // a choice already stored for the new application
    // With such a buffer the answer depends on the last argument: 1 if it names the same
    // application, in any case of letters, and 0 for another name or null.
    EXPECT_EQ(1, ensureAppProfile(L"Notes", 1, L"notes"));
    EXPECT_EQ(0, ensureAppProfile(L"Notes", 1, L"File Explorer"));
    EXPECT_EQ(0, ensureAppProfile(L"Notes", 1, nullptr));
    EXPECT_EQ(0, appProfileList.count);
    EXPECT_TRUE(device::journal(L"demoApp").empty()) << "nothing launched";
}

TEST_F(AppProfilesTest, FindFileSearchesSubFoldersAndTheMatchFoundLastWins)
{
    // root\one\Target.lnk and root\two\deeper\TARGET.LNK: the folder listed later wins.
    const std::wstring root = inFolder(L"menu");
    // Parents come before their sub-folders, because CreateDirectoryW makes one level at a time.
    // The empty text makes the root itself.
    for (const wchar_t* folder : {L"", L"\\one", L"\\two", L"\\two\\deeper", L"\\empty"})
        CreateDirectoryW((root + folder).c_str(), nullptr);
    device::writeFile(root + L"\\one\\Target.lnk", "1");
    device::writeFile(root + L"\\two\\deeper\\TARGET.LNK", "2");
    std::wstring later;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((root + L"\\*").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    // The order of a folder's entries is up to the file system, so the test lists the folder as
    // well and keeps the path under whichever of "one" and "two" comes last.
    do {
        if (!wcscmp(found.cFileName, L"one"))
            later = root + L"\\one\\Target.lnk";
        else if (!wcscmp(found.cFileName, L"two"))
            later = root + L"\\two\\deeper\\TARGET.LNK";
    } while (FindNextFileW(search, &found));
    FindClose(search);

    wchar_t result[kPathCapacity] = L"";
    findFile(root.c_str(), L"target.lnk", result);
    EXPECT_EQ(narrow(later), narrow(result));

    // A match in the folder itself ends that folder's search, wherever its sub-folders stand.
    device::writeFile(root + L"\\target.lnk", "0");
    // Cleared so that the path found before cannot pass for the new result.
    result[0] = L'\0';
    findFile(root.c_str(), L"Target.lnk", result);
    // The path carries the name as it stands on disk, in small letters, and not as it was asked
    // for.
    EXPECT_EQ(narrow(root + L"\\target.lnk"), narrow(result));

    // Without a match, or without the folder, the result is not written at all, so a caller has to
    // set it beforehand to tell the two outcomes apart.
    wcscpy(result, L"untouched");
    findFile(root.c_str(), L"Other.lnk", result);
    EXPECT_EQ(std::string("untouched"), narrow(result));
    findFile(inFolder(L"absent").c_str(), L"target.lnk", result);
    EXPECT_EQ(std::string("untouched"), narrow(result));
}

TEST_F(AppProfilesTest, RecordKeepsClassAndPathAndShortensTheTitle)
{
    char record[kRecordLimit + 1];
    // Marker, class, separator, path, separator and title make 17. The closing NUL is not counted,
    // which is why the array has one more than the limit.
    EXPECT_EQ(2 + 3 + 1 + 5 + 1 + 5, buildIdentityRecord(L"Cls", L"a.exe", L"Title", record));
    EXPECT_EQ("\xA7\xA7" "Cls\xA7" "a.exe\xA7Title", std::string(record));
    // Even with three empty texts the marker and both separators are written, 2 + 2 bytes.
    EXPECT_EQ(4, buildIdentityRecord(L"", L"", L"", record));

    std::wstring longest(kPathCapacity - 1, L'c');
    std::wstring path(kPathCapacity - 1, L'p');
    std::wstring title(kPathCapacity - 1, L't');
    // The title gets what is left once the 4 fixed bytes, the class of 259 and the path of 5 are
    // taken off the limit.
    EXPECT_EQ(kRecordLimit, buildIdentityRecord(longest.c_str(), L"p.exe", title.c_str(), record));
    EXPECT_EQ("\xA7\xA7" + std::string(259, 'c') + "\xA7p.exe\xA7" + std::string(kRecordLimit - 4 - 259 - 5, 't'),
              std::string(record));
    // With the longest class and path the path takes the rest and the title gets nothing. The last
    // separator is still written, so a reader finds the path and an empty title, not a path in the
    // title's place.
    EXPECT_EQ(kRecordLimit, buildIdentityRecord(longest.c_str(), path.c_str(), title.c_str(), record));
    EXPECT_EQ("\xA7\xA7" + std::string(259, 'c') + "\xA7" + std::string(kRecordLimit - 4 - 259, 'p') + "\xA7",
              std::string(record));
}

}  // namespace
