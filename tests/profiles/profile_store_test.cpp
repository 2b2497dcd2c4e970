// The slot store byte for byte, and profile files loaded and saved on the device.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "base/log.h"
#include "base/settings.h"
#include "profiles/profile_store.h"
#include "tests/profiles/profile_bytes.h"
#include "tests/support/device.h"

using namespace std::string_literals;
using profile_bytes::make;
using profile_bytes::shown;

namespace {

const wchar_t kFolder[] = L"C:\\My Documents\\quillWend";
const wchar_t kLog[] = L"C:\\Program Files\\quillWEND\\quillWEND.log";
// The literal is split after the \xA7 because a hex escape takes in every hex digit that follows,
// and the C of the path is one. The record comes to 55 bytes.
const std::string kRecord = "\xA7\xA7NotesCls\xA7" "C:\\Program Files\\Demo Apps\\demoApp.exe\xA7Notes";

// The name must already be in its file form: nothing is sanitised here, so callers write
// File_Explorer for the application File Explorer.
std::wstring profileFile(const std::wstring& name)
{
    return std::wstring(kFolder) + L"\\" + name + L".cfg";
}

class ProfileStoreTest : public ::testing::Test {
protected:
    // reset() removes the profile folder, so the folder is created after it. The buffers and the
    // log switch outlive a single test and would otherwise carry over from the one before.
    void SetUp() override
    {
        device::reset();
        resolveFolders();
        clearProfileBuffers();
        logSwitch = false;
        CreateDirectoryW(kFolder, nullptr);
    }
    // Files, processes and the log switch are put back here as well, so that tests outside this
    // fixture do not inherit them.
    void TearDown() override
    {
        logSwitch = false;
        device::reset();
    }
};

// ---- slot lookup and replacement, in memory ----

TEST_F(ProfileStoreTest, GetSlotFindsEachSlotAfterItsNul)
{
    // Slot n begins after the n-th NUL behind the first byte, so in 0A1\0S2\0 slot 0 is at offset
    // 1 and slot 1 at offset 4. A missing or negative slot reads as empty text, just as an empty
    // one does, so getSlot alone cannot tell them apart.
    const struct {
        std::string bytes;
        int slot;
        std::string expected;
    } cases[] = {
        {std::string(32, '\0'), 0, ""},
        {std::string(32, '\0'), 30, ""},
        {std::string(32, '\0'), 31, ""},
        {make('0', {"A7", "", "MCmy.mac"}), 0, "A7"},
        {make('0', {"A7", "", "MCmy.mac"}), 1, ""},
        {make('0', {"A7", "", "MCmy.mac"}), 2, "MCmy.mac"},
        {make('1', {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "S1"}), 15, "S1"},
        {make('0', {}, kRecord), 29, ""},
        {make('0', {}, kRecord), 31, ""},  // the NUL in front of the record
        {"", 0, ""},                        // used length 0
        {"2", 0, ""},
        {"0abc", 0, "abc"},  // no NUL: the text ends with the file
        {"0abc", 1, ""},
        {"0A1\0S2\0"s, 1, "S2"},
        {"0A1\0S2\0"s, 2, ""},  // fewer slots than addressed
        {"0A1\0S2\0"s, 9, ""},
        {"0A1\0S2\0"s, -1, ""},
    };
    for (const auto& c : cases) {
        profile_bytes::put(kAppBuffer, c.bytes);
        // The std::string on the left makes this a comparison of text, not of pointers.
        EXPECT_EQ(c.expected, getSlot(c.slot, kAppBuffer)) << shown(c.bytes) << " slot " << c.slot;
    }
}

TEST_F(ProfileStoreTest, GetSlotIgnoresBytesBeyondTheUsedLength)
{
    profile_bytes::put(kDefaultBuffer, "0A1\0S2\0"s);
    // Four bytes are the 0, A1 and its NUL. S2 is still in the array at offset 4, so only the used
    // length can hide it.
    profileBuffer(kDefaultBuffer).used = 4;  // "S2" lies beyond
    EXPECT_EQ("A1", std::string(getSlot(0, kDefaultBuffer)));
    EXPECT_EQ("", std::string(getSlot(1, kDefaultBuffer)));
}

TEST_F(ProfileStoreTest, SetSlotMovesWhatFollowsAndKeepsTheSlotCount)
{
    const std::string empty(32, '\0');
    // Missing slots are added as empty ones, each with its NUL: slot 3 of 0A1\0 needs slots 1 and
    // 2 first, which gives 0A1\0\0\0S1\0. An unterminated last text gets a NUL only when a later
    // slot is added, so replacing it in place gives 0Z, still without one. With used length 0, a
    // NUL takes the place of the first byte.
    const struct {
        const char* what;
        std::string before;
        int slot;
        std::string text;
        std::string after;
    } cases[] = {
        {"first slot of the empty profile", empty, 0, "A7", "\0A7"s + std::string(31, '\0')},
        {"last addressed slot", empty, 29, "S9", std::string(30, '\0') + "S9" + std::string(2, '\0')},
        {"longer", make('0', {"A1", "S2", "V1"}, kRecord), 1, "MCnew.mac", make('0', {"A1", "MCnew.mac", "V1"}, kRecord)},
        {"shorter", make('0', {"A1", "MCnew.mac", "V1"}, kRecord), 1, "S2", make('0', {"A1", "S2", "V1"}, kRecord)},
        {"same length", make('2', {"A1", "S2", "V1"}), 2, "V2", make('2', {"A1", "S2", "V2"})},
        {"emptied", make('0', {"A1", "S2", "V1"}, kRecord), 0, "", make('0', {"", "S2", "V1"}, kRecord)},
        {"missing slot added after the last", "0A1\0"s, 3, "S1", "0A1\0\0\0S1\0"s},
        {"slot right behind the last", "0A1\0"s, 1, "S1", "0A1\0S1\0"s},
        {"used length 0", "", 2, "A7", "\0\0\0A7\0"s},
        {"flags byte only", "3", 0, "A7", "3A7\0"s},
        {"unterminated last text ended first", "0abc", 1, "X", "0abc\0X\0"s},
        {"unterminated last text replaced", "0abc", 0, "Z", "0Z"},
    };
    for (const auto& c : cases) {
        profile_bytes::put(kDefaultBuffer, c.before);
        EXPECT_TRUE(setSlot(c.slot, kDefaultBuffer, c.text.c_str())) << c.what;
        // shown() gives different text for different bytes, so equal strings here mean equal
        // bytes, and a failure stays readable in spite of the NULs.
        EXPECT_EQ(shown(c.after), shown(profile_bytes::of(kDefaultBuffer))) << c.what;
        EXPECT_EQ(c.text, getSlot(c.slot, kDefaultBuffer)) << c.what;
    }
}

TEST_F(ProfileStoreTest, SetSlotRefusesAProfileTooLargeToLoadAgain)
{
    // 1,999 bytes is the largest file that loads; one byte more would be refused next time.
    const std::string filler(1963, 'x');
    // The first byte, 31 NULs, A1 and 1963 filler bytes make 1997.
    const std::string before = make('0', {"A1", filler}, "");
    ASSERT_EQ(1997u, before.size());
    // Putting four characters in place of A1 gives 1999 bytes and is accepted; five give 2000 and
    // are refused; S shortens the profile to 1996.
    struct {
        const char* text;
        bool accepted;
    } cases[] = {{"MTxy", true}, {"MTxyz", false}, {"S", true}};
    for (const auto& c : cases) {
        // Each case starts from the same 1997 bytes, or the text accepted before it would shift
        // the size it tests.
        profile_bytes::put(kDefaultBuffer, before);
        bool accepted = setSlot(0, kDefaultBuffer, c.text);
        EXPECT_EQ(c.accepted, accepted) << c.text;
        std::string expected = c.accepted ? make('0', {c.text, filler}, "") : before;
        EXPECT_EQ(expected.size(), profile_bytes::of(kDefaultBuffer).size()) << c.text;
        // EXPECT_TRUE on the comparison keeps two strings of about 2000 bytes out of the failure
        // message.
        EXPECT_TRUE(expected == profile_bytes::of(kDefaultBuffer)) << c.text << ": another slot changed";
    }
    // Missing slots count too: adding them must not push the profile past the limit.
    profile_bytes::put(kDefaultBuffer, "0" + std::string(1997, 'y'));
    EXPECT_FALSE(setSlot(2, kDefaultBuffer, ""));
    EXPECT_EQ(1998, profileBuffer(kDefaultBuffer).used);
    EXPECT_FALSE(setSlot(0, kDefaultBuffer, std::string(3000, 'z').c_str()));
    // A negative slot is refused when writing, whereas reading one gives empty text.
    EXPECT_FALSE(setSlot(-1, kDefaultBuffer, "A1"));
    EXPECT_EQ(1998, profileBuffer(kDefaultBuffer).used);
}

TEST_F(ProfileStoreTest, AppendRecordGoesBehindOneNulAndCarriesNoNulOfItsOwn)
{
    // Loading without a name gives 32 NULs, the first byte among them. The record then goes behind
    // one more NUL, at offset 33.
    loadProfile(kAppBuffer, nullptr);
    ASSERT_EQ(kEmptyProfileLength, profileBuffer(kAppBuffer).used);
    EXPECT_TRUE(appendRecord(kRecord.c_str()));
    EXPECT_EQ(shown(std::string(33, '\0') + kRecord), shown(profile_bytes::of(kAppBuffer)));
    EXPECT_EQ(33 + static_cast<int>(kRecord.size()), profileBuffer(kAppBuffer).used);

    // 1990 bytes, the NUL and the 55 of the record come to 2046, past the 1999 that can be loaded
    // again. A refusal must leave the used length as it was.
    profile_bytes::put(kAppBuffer, std::string(1990, 'r'));
    EXPECT_FALSE(appendRecord(kRecord.c_str())) << "would pass the limit";
    EXPECT_EQ(1990, profileBuffer(kAppBuffer).used);
}

TEST_F(ProfileStoreTest, SanitizeNameReplacesSpacesAndAngleBracketsOneForOne)
{
    const struct {
        const wchar_t* name;
        const wchar_t* expected;
    } cases[] = {{L"Notes", L"Notes"},
                 {L"File Explorer", L"File_Explorer"},
                 {L"<Today> Screen", L"_Today__Screen"},
                 {L"  a<>b  ", L"__a__b__"},
                 {L"Kalender\u00e4 & Co.", L"Kalender\u00e4_&_Co."},
                 {L"", L""}};
    for (const auto& c : cases) {
        std::wstring name = c.name;
        // The name is changed in place and keeps its length, since each replaced character becomes
        // one underscore. For the empty name &name[0] is still valid and points at the terminating
        // NUL.
        sanitizeName(&name[0]);
        EXPECT_EQ(std::wstring(c.expected), name.c_str());
    }
}

// ---- profile files ----

TEST_F(ProfileStoreTest, SavedDigitFollowsTheFlagsAndNavigationSlotsAreForced)
{
    // The digit is 0, plus 1 for the disabled default and 2 for disabled navigation. The 9 in the
    // buffer shows that the save takes the digit from its arguments and not from the byte already
    // there.
    const struct {
        bool disableDefault, disableNavigation;
        char digit;
    } cases[] = {{false, false, '0'}, {true, false, '1'}, {false, true, '2'}, {true, true, '3'}};
    for (const auto& c : cases) {
        profile_bytes::put(kDefaultBuffer, make('9', {"A1"}));
        setSlot(15, kDefaultBuffer, "A7");  // the user's choice for pad up, overridden
        saveProfile(nullptr, kDefaultBuffer, c.disableDefault, c.disableNavigation);
        std::string file = device::readFile(profileFile(L"default"));
        // With navigation disabled, slots 15, 18, 21, 24 and 27 are forced to S1, S2, S3, S4 and
        // S9. Otherwise the A7 in slot 15 is saved as it was set.
        std::string expected = c.disableNavigation
            ? make(c.digit, {"A1", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "S1", "", "", "S2", "", "",
                             "S3", "", "", "S4", "", "", "S9"})
            : make(c.digit, {"A1", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "A7"});
        EXPECT_EQ(shown(expected), shown(file)) << "flags " << c.disableDefault << c.disableNavigation;
        // The first byte is left out because only the slots are in question here. The save changes
        // the buffer itself, so an overridden A7 in slot 15 is gone from memory as well as from
        // the file.
        EXPECT_EQ(shown(expected.substr(1)), shown(profile_bytes::of(kDefaultBuffer).substr(1)))
            << "forced slots stay in the buffer";
    }
}

TEST_F(ProfileStoreTest, ApplicationProfileWithNavigationDisabledGetsTheSameForcedSlots)
{
    // The record must come through unchanged although the five forced slots put ten more bytes in
    // front of it.
    const std::string stored = make('0', {"A1"}, kRecord);
    device::writeFile(profileFile(L"File_Explorer"), stored);
    loadProfile(kAppBuffer, _wcsdup(L"File Explorer"));
    saveProfile(L"File Explorer", kAppBuffer, true, true);
    EXPECT_EQ(shown(make('3', {"A1", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "S1", "", "", "S2", "", "",
                               "S3", "", "", "S4", "", "", "S9"},
                         kRecord)),
              shown(device::readFile(profileFile(L"File_Explorer"))));
}

TEST_F(ProfileStoreTest, EmptyDefaultProfileSavesAsDigitAndThirtyOneNuls)
{
    EXPECT_EQ(0, loadProfile(kDefaultBuffer, nullptr));
    // The whole capacity is compared, not just the used length, so that stale bytes behind the
    // profile would be noticed.
    EXPECT_EQ(shown(std::string(kProfileCapacity, '\0')), shown(std::string(profileBuffer(kDefaultBuffer).bytes, kProfileCapacity)));
    EXPECT_EQ(kEmptyProfileLength, profileBuffer(kDefaultBuffer).used);
    for (int slot = 0; slot < 30; ++slot)
        EXPECT_EQ("", std::string(getSlot(slot, kDefaultBuffer))) << slot;
    // The folder made in SetUp goes, so the save can only succeed by creating it again.
    device::removeTree(kFolder);  // a fresh device has no profile folder yet
    saveProfile(nullptr, kDefaultBuffer, false, false);
    EXPECT_EQ(shown("0" + std::string(31, '\0')), shown(device::readFile(profileFile(L"default"))));
}

TEST_F(ProfileStoreTest, BufferWithUsedLengthZeroSavesAsTheEmptyProfile)
{
    // An empty file is not the same as a missing one: it loads with used length 0, while a missing
    // file gives kEmptyProfileLength. The save must still write the first byte and all 31 slots.
    device::writeFile(profileFile(L"default"), "");
    EXPECT_EQ(0, loadProfile(kDefaultBuffer, nullptr));
    EXPECT_EQ(0, profileBuffer(kDefaultBuffer).used);
    saveProfile(nullptr, kDefaultBuffer, false, true);
    EXPECT_EQ(shown(make('2', {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "S1", "", "", "S2", "", "", "S3",
                               "", "", "S4", "", "", "S9"})),
              shown(device::readFile(profileFile(L"default"))));
}

TEST_F(ProfileStoreTest, SavedFileLoadsAndSavesAgainByteForByte)
{
    // The flags given to the save have to agree with the stored digit, here 1 for the disabled
    // default, or the first byte would differ. The last slot text begins with \xA7, a byte the
    // record uses too, and must pass as ordinary text.
    std::string stored = make('1', {"A1", "MCmorning.mac", "DC\\My Documents\\Plan.pxt", "Notes", "\xA7odd"}, kRecord);
    device::writeFile(profileFile(L"Notes"), stored);
    EXPECT_EQ(1, loadProfile(kAppBuffer, _wcsdup(L"Notes")));
    saveProfile(L"Notes", kAppBuffer, true, false);
    EXPECT_EQ(shown(stored), shown(device::readFile(profileFile(L"Notes"))));

    std::string truncated = "1A7\0S"s;  // foreign or cut short: kept as it is
    // This profile has content, so it is neither padded to 31 slots nor given a closing NUL,
    // unlike a buffer with used length 0.
    device::writeFile(profileFile(L"default"), truncated);
    EXPECT_EQ(1, loadProfile(kDefaultBuffer, nullptr));
    saveProfile(nullptr, kDefaultBuffer, true, false);
    EXPECT_EQ(shown(truncated), shown(device::readFile(profileFile(L"default"))));
}

TEST_F(ProfileStoreTest, LoadGivesFlagsAndBytesOfWhateverTheFileHolds)
{
    // The fixed seed makes the noise the same in every run. Its first byte is then set to 1 so
    // that the flags are known.
    std::mt19937 random(1234);
    std::string noise(1500, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random());
    noise[0] = '1';
    // The flags are the first byte less '0', with the byte taken as signed: x gives 120 - 48 = 72,
    // and \xF0 gives -16 - 48 = -64. Loading does not limit them to 0 to 3. The 1999-byte case is
    // the 32 bytes of an empty profile, V1 and 1965 times v, the largest file that is still read.
    const struct {
        const char* what;
        std::string bytes;
        int flags;
        int used;
        std::string slot0;
    } cases[] = {
        {"zero length", "", 0, 0, ""},
        {"flags only", "2", 2, 1, ""},
        {"truncated", "1A7\0S"s, 1, 5, "A7"},
        {"no NULs", "3abcdef", 3, 7, "abcdef"},
        {"first byte not a digit", make('x', {"A1"}), 'x' - '0', 32 + 2, "A1"},
        {"first byte high", make('\xF0', {"A1"}), -16 - '0', 32 + 2, "A1"},
        {"1999 bytes", make('1', {"V1", std::string(1999 - 34, 'v')}), 1, 1999, "V1"},
        {"random bytes", noise, 1, 1500, ""},
    };
    for (const auto& c : cases) {
        // The buffer is filled with non-zero bytes, so a text that the load did not end itself
        // would run on past the used length.
        profile_bytes::put(kDefaultBuffer, std::string(kProfileCapacity, '\x55'));  // left from before
        device::writeFile(profileFile(L"default"), c.bytes);
        EXPECT_EQ(c.flags, loadProfile(kDefaultBuffer, nullptr)) << c.what;
        EXPECT_EQ(c.used, profileBuffer(kDefaultBuffer).used) << c.what;
        EXPECT_EQ(shown(c.bytes), shown(profile_bytes::of(kDefaultBuffer))) << c.what;
        // The table gives no real expectation for slot 0 of the noise, so only the bounds check
        // below applies to it.
        if (c.what != std::string("random bytes")) {
            EXPECT_EQ(c.slot0, getSlot(0, kDefaultBuffer)) << c.what;
        }
        for (int slot = 0; slot < 30; ++slot) {
            const char* text = getSlot(slot, kDefaultBuffer);
            const char* bytes = profileBuffer(kDefaultBuffer).bytes;
            if (text[0] != '\0') {
                // A text must begin behind the first byte and end no later than bytes[used]. For
                // 3abcdef the used length is 7, so the closing NUL has to be at index 7, just past
                // what the file held. The address of an empty text is left open.
                EXPECT_TRUE(text > bytes && text + std::strlen(text) <= bytes + c.used) << c.what << " slot " << slot;
            }
        }
    }
}

TEST_F(ProfileStoreTest, MissingFileAndMissingNameGiveTheEmptyProfile)
{
    // Flags, a slot and a record are put in first, so a load that gave up without clearing the
    // buffer would be noticed.
    profile_bytes::put(kAppBuffer, make('3', {"A1"}, kRecord));
    EXPECT_EQ(0, loadProfile(kAppBuffer, _wcsdup(L"Nothing Here")));
    EXPECT_EQ(kEmptyProfileLength, profileBuffer(kAppBuffer).used);
    EXPECT_EQ(std::string(kProfileCapacity, '\0'), std::string(profileBuffer(kAppBuffer).bytes, kProfileCapacity));

    // The load above has emptied the buffer, so it is filled again to give the next one something
    // to clear.
    profile_bytes::put(kAppBuffer, make('3', {"A1"}, kRecord));
    EXPECT_EQ(0, loadProfile(kAppBuffer, nullptr));
    EXPECT_EQ(std::string(kProfileCapacity, '\0'), std::string(profileBuffer(kAppBuffer).bytes, kProfileCapacity));

    device::removeTree(kFolder);
    EXPECT_EQ(0, loadProfile(kDefaultBuffer, nullptr)) << "no profile folder at all";
    EXPECT_EQ(kEmptyProfileLength, profileBuffer(kDefaultBuffer).used);
}

TEST_F(ProfileStoreTest, ApplicationNameIsSanitisedForItsFile)
{
    // The > and the space each become an underscore, hence the two in a row. The flags 1 and the
    // A4 show that this file was the one read.
    device::writeFile(profileFile(L"_Today__Screen"), make('1', {"A4"}));
    EXPECT_EQ(1, loadProfile(kAppBuffer, _wcsdup(L"<Today> Screen")));
    EXPECT_EQ("A4", std::string(getSlot(0, kAppBuffer)));
}

TEST_F(ProfileStoreTest, OversizedFileIsNotReadAndSurvivesASaveWithoutChanges)
{
    // 2000 is the smallest size refused; 5000 lies well beyond it.
    for (size_t size : {size_t(2000), size_t(5000)}) {
        // The 35 are the first byte, 31 NULs, A1 and the NUL before the record, which leaves 1910
        // filler bytes for a size of 2000.
        std::string big = make('1', {"A1", std::string(size - 35 - kRecord.size(), 'b')}, kRecord);
        ASSERT_EQ(size, big.size());
        device::writeFile(profileFile(L"Notes"), big);
        profile_bytes::put(kAppBuffer, make('2', {"V1"}, kRecord));  // the profile shown before

        EXPECT_EQ(0, loadProfile(kAppBuffer, _wcsdup(L"Notes"))) << size;
        EXPECT_EQ(kEmptyProfileLength, profileBuffer(kAppBuffer).used) << size;
        EXPECT_EQ(std::string(kProfileCapacity, '\0'), std::string(profileBuffer(kAppBuffer).bytes, kProfileCapacity))
            << "nothing of the previous profile is shown or saved for this one";

        // The buffer is empty although the file has content, so writing it here would replace a
        // whole profile with an empty one.
        saveProfile(L"Notes", kAppBuffer, false, false);  // switching away unchanged
        EXPECT_TRUE(big == device::readFile(profileFile(L"Notes"))) << size << ": the file is kept";

        // A flag the user set is a change, but the profile shown lacks the identity the file
        // holds: written, it would put a profile the companion passes over in its place.
        EXPECT_FALSE(saveProfile(L"Notes", kAppBuffer, true, false));
        EXPECT_TRUE(big == device::readFile(profileFile(L"Notes"))) << size << ": the file is kept";
    }
    // So is a slot the user stored.
    device::writeFile(profileFile(L"default"), std::string(2100, '0'));
    loadProfile(kDefaultBuffer, nullptr);
    // The default profile needs no identity, so this one change is enough for the save to replace
    // the 2100 bytes with a profile of ordinary size.
    setSlot(3, kDefaultBuffer, "A7");
    saveProfile(nullptr, kDefaultBuffer, false, false);
    EXPECT_EQ(shown(make('0', {"", "", "", "A7"})), shown(device::readFile(profileFile(L"default"))));
}

// The companion knows an application's profile by its identity record: one whose identity
// cannot be captured (no program of that name) is not written at all.
TEST_F(ProfileStoreTest, AnApplicationProfileWithoutItsIdentityIsNotWritten)
{
    // A missing file loads as the empty profile, so there is no record in the buffer for the save
    // to carry over.
    EXPECT_EQ(0, loadProfile(kAppBuffer, _wcsdup(L"Nowhere")));
    EXPECT_FALSE(saveProfile(L"Nowhere", kAppBuffer, true, false));
    EXPECT_FALSE(device::fileExists(profileFile(L"Nowhere")));
    // A stored slot counts as a change, yet it does not make up for the missing identity, and the
    // file must still not appear.
    ASSERT_TRUE(setSlot(0, kAppBuffer, "A7"));
    EXPECT_FALSE(saveProfile(L"Nowhere", kAppBuffer, false, true));
    EXPECT_FALSE(device::fileExists(profileFile(L"Nowhere")));
    EXPECT_TRUE(saveProfile(nullptr, kDefaultBuffer, false, false)) << "the default profile needs none";
}

TEST_F(ProfileStoreTest, FileHeldByAnotherProgramIsNeitherReadNorOverwritten)
{
    const std::string stored = make('1', {"A7"});
    device::writeFile(profileFile(L"default"), stored);
    // The companion mapper reading the file, sharing everything: both sides open it
    // without sharing, so the load and the save fail for that moment.
    HANDLE held = CreateFileW(profileFile(L"default").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_EQ(0, loadProfile(kDefaultBuffer, nullptr));
    EXPECT_EQ(kEmptyProfileLength, profileBuffer(kDefaultBuffer).used);
    // Nothing has changed since the failed load, so this save has to leave the file alone. The
    // next one has a change to write and runs into the open handle.
    saveProfile(nullptr, kDefaultBuffer, false, false);
    setSlot(0, kDefaultBuffer, "S1");
    saveProfile(nullptr, kDefaultBuffer, false, false);  // a change, but the file cannot be created
    CloseHandle(held);
    EXPECT_EQ(shown(stored), shown(device::readFile(profileFile(L"default"))));
    // The log gives the path without its drive letter.
    EXPECT_NE(std::string::npos, device::readFile(kLog).find("- ** cannot save profile \\My Documents\\quillWend\\default.cfg **\r\n"))
        << "the failed save is logged with the log off: " << device::readFile(kLog);
    EXPECT_FALSE(device::fileExists(profileFile(L"default") + L".new")) << "nothing left beside it";

    // Unchanged after the failed load, the file is still kept once it is free again.
    loadProfile(kDefaultBuffer, nullptr);
    // The load before this one read the file; the one after it fails on the open handle. The last
    // save passes no flags, which would turn the stored 1 into 0, so a write would show in the
    // comparison.
    held = CreateFileW(profileFile(L"default").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    loadProfile(kDefaultBuffer, nullptr);
    CloseHandle(held);
    saveProfile(nullptr, kDefaultBuffer, false, false);
    EXPECT_EQ(shown(stored), shown(device::readFile(profileFile(L"default"))));
}

TEST_F(ProfileStoreTest, LoadIsLoggedOnlyWhileTheLogIsOn)
{
    loadProfile(kDefaultBuffer, nullptr);
    // reset() in SetUp deleted the log, so its absence means that this load wrote nothing.
    EXPECT_FALSE(device::fileExists(kLog)) << "log off";
    logSwitch = true;
    loadProfile(kAppBuffer, _wcsdup(L"File Explorer"));
    std::string log = device::readFile(kLog);
    // The line names the file that was tried, with the underscore, and not the application. It is
    // written even though no such file exists.
    EXPECT_NE(std::string::npos, log.find(" - load: \\My Documents\\quillWend\\File_Explorer.cfg\r\n")) << log;
}

}  // namespace
