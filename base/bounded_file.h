// Files that keep within a bound, the journals and the diagnostic logs: a line that would take
// a file past its bound first turns it into its older file (replacing the one before) and
// begins a new one, so the newest line is always in the file and the newest bound's worth of
// lines in the two.
#pragma once
#include <string>

// What every journal and diagnostic log keeps within.
constexpr unsigned kFileBound = 64 * 1024;

enum class BoundedFileKind {
    // Readers may hold it meanwhile, and it is waited out (half a second at most); a reader
    // that does not share deletion makes the turn wait, and after that the line is written
    // past the bound, the next line turning the file.
    Journal,
    // Nobody else may have it open while a line is added (the line is lost then), and each
    // line is on storage before the call returns.
    Log,
};

// Appends the line and CR LF in one write, so that a reader never sees a line without its
// end; the file is made when absent. False when the file would not open (a failed write,
// storage full, is not looked at).
bool appendWithinBound(const wchar_t* path, const wchar_t* olderPath, const std::string& line, unsigned bound,
                       BoundedFileKind kind);
