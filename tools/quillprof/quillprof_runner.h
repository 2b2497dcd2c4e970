// What quillprof's tests share: profile bytes as quillWend writes them, and the built command
// run as a user runs it (QUILLPROF names it), its output and errors captured.
#pragma once
#include <initializer_list>
#include <string>

namespace quillprof_runner {

// The flags digit, the slot strings each with its NUL, padded to 31, then one NUL and the record.
std::string profile(char flags, std::initializer_list<std::string> slots, const std::string& record = "");

struct Result {
    int status;
    std::string output;
};
Result quillprof(const std::string& arguments);

}  // namespace quillprof_runner
