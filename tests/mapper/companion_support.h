// The companion mapper as the tests meet it: quillWarp.exe running on the device, profile
// files and settings written where it reads them, its journal's gesture lines.
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace companion_support {

extern const wchar_t kCompanionPath[];
extern const wchar_t kProfileFolder[];  // C:\My Documents\quillWend
extern const wchar_t kSettingsKey[];

// Starts quillWarp.exe with the arguments and waits until it has read everything.
bool runCompanion(const std::wstring& arguments = L"");

// quillWarp.exe with a command (/pause, /resume, /quit) run to its end: its exit code, or
// STILL_ACTIVE when it could not be started or has not ended within 10 s.
DWORD runCompanionCommand(const wchar_t* argument);
// Posts MSG_CONFIG_RELOAD and waits until the companion has read everything again.
bool reloadCompanion();

// Profile bytes: the flags digit, the slots given by number (button * 3 + gesture), the
// others empty, and for an application its record.
std::string profile(int flags, const std::map<int, std::string>& slots, const std::string& record = "");
// The identity record of the tests' KeyTarget window (class, this test's executable, title),
// or of another class.
std::string keyTargetRecord(const std::string& windowClass = "quillKeyTarget");
void writeProfile(const std::wstring& name, const std::string& bytes);
void writeProfileFolderFile(const std::wstring& fileName, const std::string& bytes);

// The journal's gesture lines, without "GESTURE ".
std::vector<std::string> gestures();
// Waits until there are count gesture lines; the lines then.
std::vector<std::string> waitForGestures(std::size_t count, DWORD timeoutMs = 5000);

}  // namespace companion_support
