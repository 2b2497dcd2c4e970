// Reading an export file back: what the import writes, or why it refuses the file. Kept
// apart from the commands so that the fuzz target can drive it.
#pragma once
#include <string>
#include <vector>

#include "tools/quillprof/device_registry.h"

struct Refusal {
    int line;
    std::string message;
};

struct ImportedProfile {
    std::string name;   // file name without ".cfg"
    std::string bytes;  // the file as quillWend writes it
};

struct Imported {
    std::vector<ImportedProfile> profiles;
    bool hasSettings = false;
    DeviceSettings settings;
};

// False with the refusal's line and message when the text is not a profile export this
// program can write back whole.
bool readImport(const std::string& text, Imported* imported, Refusal* refusal);
