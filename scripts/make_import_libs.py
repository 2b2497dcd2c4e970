#!/usr/bin/env python3
"""The handheld's import libraries, made at build time from platform/handheld_exports/*.txt:
one library per system library (libcoredll.a for coredll.dll, ...) importing each function by
its plain name, as the handheld exports it. A 32-bit object calls a WINAPI function by its
stdcall name (CreateFileW@28, the size of its arguments), which the export lists do not hold:
it is read from what the given objects and archives call (nm), so that the declarations the
programs compile against decide it. A name no object calls is listed without a size. The two
calls the handheld's headers read from the kernel's data page (GetCurrentProcessId,
GetCurrentThreadId) are imported from coredll, whose stand-in on the test device has them.

Usage: make_import_libs.py EXPORTS_DIR OUT_DIR NM DLLTOOL OBJECT_OR_ARCHIVE..."""
import os
import re
import subprocess
import sys


FROM_KERNEL_PAGE = ["GetCurrentProcessId", "GetCurrentThreadId"]


def called_sizes(nm, files):
    """Plain name -> stdcall argument bytes, for every stdcall function the files call."""
    sizes = {}
    output = subprocess.run([nm, "-u"] + files, check=True, capture_output=True, text=True).stdout
    for line in output.split("\n"):
        symbol = line.split()[-1] if line.split() else ""
        match = re.match(r"^(?:__imp_)?_(\w+)@(\d+)$", symbol)
        if match:
            sizes[match.group(1)] = int(match.group(2))
    return sizes


def main():
    if len(sys.argv) < 6:
        raise SystemExit(__doc__)
    exports, out, nm, dlltool = sys.argv[1:5]
    sizes = called_sizes(nm, sys.argv[5:])
    os.makedirs(out, exist_ok=True)
    for entry in sorted(os.listdir(exports)):
        if not entry.endswith(".txt"):
            continue
        library = entry[:-4]
        names = [line.strip() for line in open(os.path.join(exports, entry)) if line.strip()]
        if library == "coredll":
            names += [name for name in FROM_KERNEL_PAGE if name not in names]
        definition = os.path.join(out, library + ".def")
        with open(definition, "w") as f:
            f.write("LIBRARY %s.dll\nEXPORTS\n" % library)
            for name in names:
                f.write("%s@%d\n" % (name, sizes[name]) if name in sizes else "%s\n" % name)
                # The handheld exports some wide calls without the W: the program's call by the
                # W name imports the plain one.
                if name + "W" in sizes and name + "W" not in names:
                    f.write("%sW@%d == %s\n" % (name, sizes[name + "W"], name))
        # -k: the import names carry no "@size", as the handheld's exports have none.
        subprocess.run([dlltool, "-k", "-d", definition, "-l", os.path.join(out, "lib%s.a" % library)], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
