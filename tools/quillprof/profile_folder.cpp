// Folder and file access for quillprof; everything else works on the bytes read or written here.
#include "tools/quillprof/profile_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Folds one byte at a time, so letters that take several bytes in UTF-8 are not matched across
// case. The cast keeps bytes above 127 from reaching tolower as negative values, which is
// undefined.
std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool endsWithCfg(const std::string& name)
{
    // The length test must come first: for a shorter name size() - 4 would wrap around and substr
    // would throw.
    return name.size() >= 4 && lower(name.substr(name.size() - 4)) == ".cfg";
}

}  // namespace

// When the path is no regular file or cannot be opened, *file is left as it was.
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

// Appends bare names, not paths, then sorts the whole list because directory order is unspecified.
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

// For example, "<Default>" becomes "_Default_.cfg".
std::string profileFileName(const std::string& application)
{
    std::string name = application;
    for (char& c : name)
        if (c == ' ' || c == '<' || c == '>')
            c = '_';
    return name + ".cfg";
}

// Returns the joined path, or "" when nothing matches or the folder cannot be listed. If names
// differ only in case, the first in byte order wins: "Default.cfg" before "default.cfg".
std::string findInFolder(const std::string& folder, const std::string& name)
{
    std::vector<std::string> names;
    listProfileFiles(folder, &names);
    for (const std::string& candidate : names)
        if (lower(candidate) == lower(name))
            return (fs::path(folder) / candidate).string();
    return "";
}

std::string prefixOf(const std::string& folder)
{
    std::error_code error;
    fs::path path = fs::weakly_canonical(folder, error);
    // Climbs to the nearest drive_c with user.reg beside it: /a/p/drive_c/x gives /a/p. The root
    // is its own parent, so the walk has to stop there.
    for (fs::path at = path; !at.empty() && at != at.root_path(); at = at.parent_path())
        if (at.filename() == "drive_c" && fs::exists(at.parent_path() / "user.reg", error))
            return at.parent_path().string();
    return "";
}

// Unlike findInFolder, this accepts entries of any type or extension and takes the first match in
// directory order.
std::string findFileIgnoringCase(const std::string& folder, const std::string& name)
{
    std::error_code error;
    std::string sought = lower(name);
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (lower(it->path().filename().string()) == sought)
            return it->path().string();
    return "";
}

bool isApplicationProfile(const std::string& name)
{
    // As quillWend tells them apart: by "default" in the name, letters compared as they are.
    return name.find("default") == std::string::npos;
}

// Writes a temporary file beside the target and renames it over the target, so a failure leaves
// the old file intact.
bool writeFileWhole(const std::string& path, const std::string& bytes, std::string* problem)
{
    std::string temporary = path + ".tmp-XXXXXX";
    int descriptor = mkstemp(&temporary[0]);
    if (descriptor < 0) {
        *problem = std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; the file gets the mode an ordinary new file gets.
    mode_t mask = umask(0);
    umask(mask);
    // umask can only be read by setting it, hence the two calls. A mask of 022 gives mode 0644.
    bool written = fchmod(descriptor, 0666 & ~mask) == 0;
    // write may take only part of the data, so each round resumes at done.
    for (std::size_t done = 0; written && done < bytes.size();) {
        ssize_t wrote = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        written = wrote > 0;
        done += written ? static_cast<std::size_t>(wrote) : 0;
    }
    if (!written)
        *problem = std::strerror(errno);
    // Closes even after a failed write, but keeps the earlier reason.
    if (close(descriptor) != 0 && written) {
        *problem = std::strerror(errno);
        written = false;
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
        *problem = std::strerror(errno);
        written = false;
    }
    if (!written)
        std::remove(temporary.c_str());
    return written;
}
