// quillprof: inspects quillWend's profile files from the command line (see inspector.h).
#include <iostream>
#include <string>
#include <vector>

#include "tools/quillprof/inspector.h"

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return runInspector(arguments, std::cout, std::cerr);
}
