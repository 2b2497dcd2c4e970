// The settings store and folders against the real registry of a fresh device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "tests/support/device.h"

namespace {

// This key is used under HKEY_CURRENT_USER, while the installer and sync keys below are used under
// HKEY_LOCAL_MACHINE.
const wchar_t kSettingsKey[] = L"Software\\lorvaTech\\quillWend";
const wchar_t kInstallerKey[] = L"Software\\Apps\\lorvaTECH quillWEND";
const wchar_t kSyncKey[] = L"Software\\Microsoft\\Windows CE Services";

// settingsStore and HardwareKeyTable are globals that outlive a test, so resetting the device
// alone would let one test's values reach the next. SetUp therefore puts back the registry, the
// store and the table.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device::reset();
        settingsStore = SettingsStore{};
        // Entries 0 to 4 are the codes saved as button1 to button5, and entries 5 to 9 are the pad
        // codes, which have no registry value. The tests rely on this order: button2 is
        // HardwareKeyTable[1].
        const DWORD defaults[kHardwareKeyCount] = {0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0x26, 0x28, 0x25, 0x27, 0x0D};
        std::copy(defaults, defaults + kHardwareKeyCount, HardwareKeyTable);
    }
    void TearDown() override { device::reset(); }
};

TEST_F(SettingsTest, FirstRunCreatesEmptyKeyAndFirstSaveWritesFourValues)
{
    // Loading with no key present still counts as success and creates the key, but writes no
    // values into it.
    EXPECT_EQ(ERROR_SUCCESS, loadSettings());
    EXPECT_TRUE(device::keyExists(HKEY_CURRENT_USER, kSettingsKey));
    EXPECT_TRUE(device::valueNames(HKEY_CURRENT_USER, kSettingsKey).empty());
    EXPECT_EQ(0, settingsStore.lang);
    EXPECT_EQ(0, settingsStore.delay);
    EXPECT_EQ(0, settingsStore.remapped);
    EXPECT_EQ(0xC1u, HardwareKeyTable[0]);
    EXPECT_EQ(0xC5u, HardwareKeyTable[4]);

    saveSettings();
    // The vector comparison depends on order as well as content. No button value is expected,
    // because remapped is still 0 when the store is saved.
    std::vector<std::wstring> expected = {L"delay", L"disabled", L"lang", L"remapped"};
    EXPECT_EQ(expected, device::valueNames(HKEY_CURRENT_USER, kSettingsKey));
}

TEST_F(SettingsTest, StaleButtonCodesAreIgnoredAndKeptWhileNotRemapped)
{
    // With remapped at 0 the stored codes must not reach the table, so entries 0 and 4 keep 0xC1
    // and 0xC5 from SetUp.
    device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"remapped", 0);
    device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"button1", 0x84);
    device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"button5", 0x00);
    loadSettings();
    EXPECT_EQ(0xC1u, HardwareKeyTable[0]);
    EXPECT_EQ(0xC5u, HardwareKeyTable[4]);
    HardwareKeyTable[0] = 0x99;  // not written while remapped is 0
    saveSettings();
    // The table now holds 0x99 and the registry 0x84, so reading 0x84 back shows that the save
    // left the button values alone.
    EXPECT_EQ(0x84, device::readDword(HKEY_CURRENT_USER, kSettingsKey, L"button1"));
    EXPECT_EQ(0x00, device::readDword(HKEY_CURRENT_USER, kSettingsKey, L"button5"));
}

TEST_F(SettingsTest, RemappedCodesAreLoadedAndSavedAndPadCodesStayFixed)
{
    device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"remapped", 1);
    // Only button2 is written, so the other four buttons show what happens to a value that is
    // absent while remapped is 1.
    device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"button2", 0x72);
    device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"delay", 900);
    device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"lang", 2);
    loadSettings();
    EXPECT_EQ(1, settingsStore.remapped);
    EXPECT_EQ(0x72u, HardwareKeyTable[1]);
    EXPECT_EQ(0xC1u, HardwareKeyTable[0]) << "absent value keeps its default";
    EXPECT_EQ(900, settingsStore.delay);
    EXPECT_EQ(2, settingsStore.lang);
    const DWORD pad[] = {0x26, 0x28, 0x25, 0x27, 0x0D};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pad[i], HardwareKeyTable[5 + i]) << "pad entry " << i;

    // The values written above would still be there after a save. Deleting the key first means
    // every name found afterwards was written by saveSettings.
    device::deleteKey(HKEY_CURRENT_USER, kSettingsKey);
    saveSettings();
    std::vector<std::wstring> expected = {L"button1", L"button2", L"button3", L"button4", L"button5",
                                          L"delay",   L"disabled", L"lang",   L"remapped"};
    EXPECT_EQ(expected, device::valueNames(HKEY_CURRENT_USER, kSettingsKey));
    EXPECT_EQ(0x72, device::readDword(HKEY_CURRENT_USER, kSettingsKey, L"button2"));
}

TEST_F(SettingsTest, DisabledIsAlwaysWrittenAsZero)
{
    // Starting from 1 matters: a 0 read back can then only come from the save, not from a value
    // left untouched.
    device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"disabled", 1);
    loadSettings();
    saveSettings();
    EXPECT_EQ(0, device::readDword(HKEY_CURRENT_USER, kSettingsKey, L"disabled"));
}

TEST_F(SettingsTest, ValuesAreReadWithoutTypeCheckAndOversizedOnesAreSkipped)
{
    DWORD binary = 5;
    // The type is REG_BINARY but the size is that of a DWORD, so the four bytes are taken as the
    // number 5.
    RegSetKeyValueW(HKEY_CURRENT_USER, kSettingsKey, L"delay", REG_BINARY, &binary, sizeof binary);
    device::writeString(HKEY_CURRENT_USER, kSettingsKey, L"lang", L"too long for four bytes");
    // Set before loading, so that a skipped value can be told from one read as 0: lang must still
    // be 1 afterwards.
    settingsStore.lang = 1;
    loadSettings();
    EXPECT_EQ(5, settingsStore.delay);
    EXPECT_EQ(1, settingsStore.lang);
}

struct FolderCase {
    const char* what;
    bool installerKeyPresent;
    const wchar_t* installDir;    // null: value absent
    const wchar_t* fileSyncPath;  // null: value absent
    std::wstring expectedInstall;
    std::wstring expectedDocuments;
};

// Deriving from SettingsTest gives each folder case the same freshly reset device.
class FolderTest : public SettingsTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(FolderTest, ResolvesFromRegistryOrDefaults)
{
    const FolderCase& c = GetParam();
    // Writing only the key's unnamed value makes the key exist without an InstallDir. Null and
    // empty paths are different cases: null writes nothing below, while an empty string is stored
    // as a value.
    if (c.installerKeyPresent)
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, kInstallerKey, nullptr, REG_SZ, L"", sizeof(wchar_t));
    if (c.installDir)
        device::writeString(HKEY_LOCAL_MACHINE, kInstallerKey, L"InstallDir", c.installDir);
    if (c.fileSyncPath)
        device::writeString(HKEY_LOCAL_MACHINE, kSyncKey, L"FileSyncPath", c.fileSyncPath);
    resolveFolders();
    EXPECT_EQ(c.expectedInstall, std::wstring(InstallFolder)) << c.what;
    EXPECT_EQ(c.expectedDocuments, std::wstring(DocumentsFolder)) << c.what;
    // This must hold for the cases that start without the key too, so resolving the folders has to
    // create it.
    EXPECT_TRUE(device::keyExists(HKEY_LOCAL_MACHINE, kInstallerKey)) << c.what << ": installer key created";
}

// These sit on either side of the two length limits: 99 characters are accepted for FileSyncPath
// and 100 fall back to the default, as do 259 and 260 for InstallDir. FolderCase keeps the bare
// c_str() pointers, so the strings must live until the tests have run.
const std::wstring k99(99, L'd');
const std::wstring k100(100, L'd');
const std::wstring k259(259, L'i');
const std::wstring k260(260, L'i');

// An empty value must give the same default as an absent one. The two folders are resolved
// independently, so a rejected path in one leaves the other's result unchanged.
INSTANTIATE_TEST_SUITE_P(
    Folders, FolderTest,
    ::testing::Values(
        FolderCase{"clean device", false, nullptr, nullptr, L"\\Program Files\\quillWEND", L"\\My Documents"},
        FolderCase{"empty InstallDir", true, L"", nullptr, L"\\Program Files\\quillWEND", L"\\My Documents"},
        FolderCase{"both set", true, L"\\Storage\\qw", L"\\Storage\\Docs", L"\\Storage\\qw", L"\\Storage\\Docs"},
        FolderCase{"empty FileSyncPath", false, nullptr, L"", L"\\Program Files\\quillWEND", L"\\My Documents"},
        FolderCase{"FileSyncPath of 99", false, nullptr, k99.c_str(), L"\\Program Files\\quillWEND", k99},
        FolderCase{"FileSyncPath of 100", false, nullptr, k100.c_str(), L"\\Program Files\\quillWEND",
                   L"\\My Documents"},
        FolderCase{"InstallDir of 259", true, k259.c_str(), nullptr, k259, L"\\My Documents"},
        FolderCase{"InstallDir of 260", true, k260.c_str(), nullptr, L"\\Program Files\\quillWEND",
                   L"\\My Documents"}));

}  // namespace
