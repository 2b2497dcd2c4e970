// quillprof, the profile inspector: what a folder of profile files makes the buttons do, which
// files quillWend or the companion would skip or misread, and how two profiles differ.
#pragma once
#include <ostream>
#include <string>
#include <vector>

// Runs one command line (without the program's name); the exit status: 0 fine, 1 findings
// (check) or differences (diff), 2 bad usage or a folder or file that cannot be read.
int runInspector(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
