// Folder and file access for quillprof; everything else works on the bytes read here.
#include "tools/quillprof/profile_folder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool endsWithCfg(const std::string& name)
{
    return name.size() >= 4 && lower(name.substr(name.size() - 4)) == ".cfg";
}

}  // namespace

bool readProfileFile(const std::string& path, ProfileFile* file)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    file->path = path;
    file->name = fs::path(path).filename().string();
    file->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool listProfileFiles(const std::string& folder, std::vector<std::string>* names)
{
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error)
        return false;
    for (const fs::directory_entry& entry : entries) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && endsWithCfg(name))
            names->push_back(name);
    }
    std::sort(names->begin(), names->end());
    return true;
}

std::string profileFileName(const std::string& application)
{
    std::string name = application;
    for (char& c : name)
        if (c == ' ' || c == '<' || c == '>')
            c = '_';
    return name + ".cfg";
}

std::string findInFolder(const std::string& folder, const std::string& name)
{
    std::vector<std::string> names;
    listProfileFiles(folder, &names);
    for (const std::string& candidate : names)
        if (lower(candidate) == lower(name))
            return (fs::path(folder) / candidate).string();
    return "";
}

std::vector<std::string> startMenuPrograms(const std::string& folder)
{
    std::vector<std::string> programs;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error))
            programs.push_back(it->path().stem().string());
    }
    return programs;
}

bool isApplicationProfile(const std::string& name)
{
    // As quillWend tells them apart: by "default" in the name, letters compared as they are.
    return name.find("default") == std::string::npos;
}
