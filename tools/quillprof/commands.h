// quillprof's commands beyond show, check and diff, each in its own file: export and import
// of a folder's profiles as one TOML file (profile_toml.cpp), and the picture of the
// assignments in force (picture.cpp). Each returns the exit status: 0 done, 1 refused
// (import) or nothing to do, 2 bad usage or a file that cannot be read or written.
#pragma once
#include <ostream>
#include <string>
#include <vector>

struct CommandOptions {
    std::string output;  // -o FILE
    std::string device;  // --device PREFIX: the device's Wine prefix, for its settings
    bool dryRun = false;
    bool replace = false;
    bool settings = false;
};

int exportProfiles(const std::vector<std::string>& positional, const CommandOptions& options, std::ostream& out,
                   std::ostream& err);
int importProfiles(const std::vector<std::string>& positional, const CommandOptions& options, std::ostream& out,
                   std::ostream& err);
int drawPicture(const std::vector<std::string>& positional, const CommandOptions& options, std::ostream& out,
                std::ostream& err);
