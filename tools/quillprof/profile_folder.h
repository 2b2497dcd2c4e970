// The files quillprof reads: a folder's profile files, one profile's bytes, and the names of
// the programs in a Start-menu folder tree; and the one way it writes a file.
#pragma once
#include <string>
#include <vector>

struct ProfileFile {
    std::string name;   // file name, e.g. "Notes.cfg"
    std::string path;
    std::string bytes;  // the whole file
};

// Writes bytes to a temporary file beside path and renames it into place, so that a failure
// leaves neither a half-written file nor the temporary one; false with the reason.
bool writeFileWhole(const std::string& path, const std::string& bytes, std::string* problem);

// Reads a whole file; false when it cannot be read.
bool readProfileFile(const std::string& path, ProfileFile* file);

// The folder's ".cfg" files (extension in any case), sorted by name; false when the folder
// cannot be read.
bool listProfileFiles(const std::string& folder, std::vector<std::string>* names);

// The file name of an application's profile: the name with spaces, "<" and ">" as "_", and
// ".cfg"; the default profile is "default.cfg".
std::string profileFileName(const std::string& application);

// The folder's file of that name, whatever the case of its letters; empty when none.
std::string findInFolder(const std::string& folder, const std::string& name);

// The device prefix a folder lies in (PREFIX/drive_c/...), or empty.
std::string prefixOf(const std::string& folder);

// The file of that name in the folder, whatever the case of its letters, as the device finds
// it; empty when none.
std::string findFileIgnoringCase(const std::string& folder, const std::string& name);

// True for the profile files quillWend takes for applications (not the default's).
bool isApplicationProfile(const std::string& name);
