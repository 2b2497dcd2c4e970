#!/usr/bin/env python3
"""What a handheld of 32 MB (storage and programs together) carries: quillWarp.exe, resident
for weeks, at most 64 KB and quillWend.exe at most 128 KB, stripped, as 32-bit programs. Strips
a copy of each program of a build folder, prints its size and what takes the space by part,
read from the link's map (PROGRAM.map), and fails when a 32-bit program passes its budget,
naming the parts that grew past their figures below. A 64-bit build is measured, not bounded.

Usage: check_sizes.py BUILD_DIR"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

BUDGETS = {"quillWarp": 64 * 1024, "quillWend": 128 * 1024}
# Each part at 32 bits as docs/benchmarks.md measures it: a program past its budget names the
# parts that grew past these.
FIGURES = {
    "quillWarp": {"own": 44308, "resources": 0, "c++": 2756, "crt": 0, "libgcc": 44, "imports": 3946, "layout": 2706},
    "quillWend": {"own": 51916, "resources": 57160, "c++": 0, "crt": 0, "libgcc": 0, "imports": 5926, "layout": 2246},
}
PARTS = [
    ("own", "the program's own code and data"),
    ("resources", "resources (dialogs, pictures, icon)"),
    ("c++", "C++ runtime (libstdc++)"),
    ("crt", "C runtime (MinGW-w64's start-up parts)"),
    ("libgcc", "libgcc (stack probe, static constructors)"),
    ("imports", "import tables and call thunks"),
    ("layout", "headers and section alignment"),
]
# The sections a loaded program holds in its file; debugging sections are stripped.
LOADED = re.compile(r"^\.(text|data|rdata|eh_frame|pdata|xdata|idata|CRT|tls|rsrc)\b")


def part_of(origin):
    name = os.path.basename(origin)
    if re.search(r"\.rc\.res\)?$|\.res\)?$", origin):
        return "resources"
    if "libstdc++" in name or "libsupc++" in name:
        return "c++"
    if name.startswith("libgcc"):
        return "libgcc"
    if re.match(r"lib(mingw32|mingwex|moldname|winpthread)\.a|crt|dllcrt", name) or "libmsvcrt.a(lib32_libmsvcrt_common" in name \
            or "libmsvcrt.a(lib64_libmsvcrt_common" in name:
        return "crt"
    if re.match(r"lib\w+\.a\(", name) and not name.startswith("libquill"):
        return "imports"  # an import library's entries and thunks
    return "own"


def parts_from_map(path):
    """Bytes per part over the loaded sections' input sections."""
    sizes = {key: 0 for key, _ in PARTS}
    lines = open(path, errors="replace").read().split("\n")
    start = lines.index("Linker script and memory map")
    output, pending = None, None
    for line in lines[start:]:
        if line and not line[0].isspace():
            output = LOADED.match(line)
            pending = None
            continue
        if not output:
            continue
        fields = line.split()
        # " .name ADDRESS SIZE FILE", or the name alone on its line and the rest on the next.
        if len(fields) == 1 and fields[0].startswith("."):
            pending = fields[0]
            continue
        if pending and len(fields) >= 3 and fields[0].startswith("0x"):
            fields = [pending] + fields
        pending = None
        if len(fields) >= 4 and fields[0].startswith(".") and fields[1].startswith("0x") and fields[2].startswith("0x"):
            size = int(fields[2], 16)
            if size:
                sizes[part_of(" ".join(fields[3:]))] += size
    return sizes


def is_32_bit(path):
    data = open(path, "rb").read(4096)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    return struct.unpack_from("<H", data, pe + 24)[0] == 0x10B


def stripped_size(path, narrow):
    strip = ("i686" if narrow else "x86_64") + "-w64-mingw32-strip"
    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, os.path.basename(path))
        shutil.copy(path, copy)
        subprocess.run([strip, copy], check=True)
        return os.path.getsize(copy)


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    build = sys.argv[1]
    failures = []
    for program, budget in BUDGETS.items():
        exe = os.path.join(build, program + ".exe")
        narrow = is_32_bit(exe)
        size = stripped_size(exe, narrow)
        sizes = parts_from_map(os.path.join(build, program + ".map"))
        sizes["layout"] = max(0, size - sum(sizes.values()))
        width = 32 if narrow else 64
        print("%s.exe (%d-bit): %d bytes stripped%s" % (program, width, size,
                                                       ", budget %d" % budget if narrow else ""))
        for key, label in PARTS:
            print("  %-45s %7d" % (label, sizes[key]))
        if narrow and size > budget:
            figures = FIGURES[program]
            grown = sorted(((sizes[key] - figures.get(key, 0), key) for key, _ in PARTS if key in figures),
                           reverse=True)
            named = ["%s by %d bytes (%d, was %d)" % (dict(PARTS)[key], growth, sizes[key], figures[key])
                     for growth, key in grown if growth > 0]
            failures.append("%s.exe is %d bytes stripped, past its budget of %d by %d; grown: %s" %
                            (program, size, budget, size - budget, "; ".join(named) or "no part past its figure"))
    for failure in failures:
        print("sizes: " + failure)
    if failures:
        return 1
    print("sizes: both programs within their budgets" if narrow else "sizes: measured (a 64-bit build has no budget)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
