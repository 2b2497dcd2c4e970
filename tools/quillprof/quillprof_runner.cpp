// The command runs through the shell, so that the tests can quote paths as a user would.
#include "tools/quillprof/quillprof_runner.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace quillprof_runner {

// With five empty slots and "A7", the flag and strings take 9 bytes and the padding 25, so the
// separator is at offset 34 and the record starts at 35. An empty record leaves the separator out
// too.
std::string profile(char flags, std::initializer_list<std::string> slots, const std::string& record)
{
    std::string bytes(1, flags);
    int count = 0;
    for (const std::string& slot : slots) {
        bytes += slot + '\0';
        ++count;
    }
    for (; count < 31; ++count)
        bytes += '\0';
    return record.empty() ? bytes : bytes + '\0' + record;
}

// Status -1 means no exit code was obtained, so it matches none a test expects.
Result quillprof(const std::string& arguments)
{
    const char* program = std::getenv("QUILLPROF");
    if (!program) {
        std::fprintf(stderr, "QUILLPROF names no quillprof to run (ctest sets it)\n");
        return Result{-1, ""};
    }
    std::string command = std::string(program) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    Result result = {-1, ""};
    if (!pipe)
        return result;
    char chunk[4096];
    std::size_t got;
    // Appends by length, so NUL bytes in the output survive.
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        result.output.append(chunk, got);
    int status = pclose(pipe);
    // A command ended by a signal has no exit code.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace quillprof_runner
