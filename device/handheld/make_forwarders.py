#!/usr/bin/env python3
"""The export list (.def) of a stand-in of one of the handheld's libraries: every name of its
list in platform/handheld_exports/ that a desktop library of Wine's has, forwarded there (a
name the handheld exports without the W goes to the desktop's W call), except the stand-in's
own, which its source exports itself. Which desktop library has a name is read from the
toolchain's import libraries.

OWN is NAME (a function the source exports under that name itself) or NAME=SYMBOL (exported
as NAME from the source's SYMBOL, "ownName@8" at 32 bits).

Usage: make_forwarders.py LIST.txt OUT.def NM IMPORT_LIB_DIR BITS OWN..."""
import os
import re
import subprocess
import sys

# Searched in this order: the first desktop library with the name takes it.
DESKTOP = ["kernel32", "user32", "gdi32", "advapi32", "shell32", "ole32", "oleaut32", "winmm",
           "comctl32", "comdlg32", "msvcrt"]


def desktop_names(nm, folder, bits):
    """Name -> the desktop library that exports it."""
    found = {}
    # A 32-bit import is __imp__NAME@SIZE (or __imp__NAME for the C runtime), a 64-bit one __imp_NAME.
    slot = re.compile(r" I __imp__([A-Za-z_]\w*?)(@\d+)?$" if bits == "32" else r" I __imp_(\w+)$")
    for library in DESKTOP:
        output = subprocess.run([nm, os.path.join(folder, "lib%s.a" % library)], capture_output=True,
                                text=True).stdout
        for line in output.split("\n"):
            match = slot.search(line)
            if match:
                found.setdefault(match.group(1), library)
    return found


def main():
    if len(sys.argv) < 6:
        raise SystemExit(__doc__)
    listing, out, nm, folder, bits = sys.argv[1:6]
    own = dict((entry.split("=", 1) + [None])[:2] for entry in sys.argv[6:])
    desktop = desktop_names(nm, folder, bits)
    library = os.path.splitext(os.path.basename(listing))[0]
    lines = ["LIBRARY %s.dll" % library, "EXPORTS"]
    lines += ["%s = %s" % (name, symbol) for name, symbol in sorted(own.items()) if symbol]
    names = [line.strip() for line in open(listing)]
    if library == "coredll":
        # What the handheld's headers read from the kernel's data page, imported from here by
        # its build (scripts/make_import_libs.py).
        names += ["GetCurrentProcessId", "GetCurrentThreadId"]
    for name in names:
        if not name or name in own:
            continue
        # The handheld's calls are all wide: a desktop W call is the one (Wine's plain
        # ShellExecuteEx, say, is its ANSI one).
        if name + "W" in desktop:
            lines.append("%s = %s.%sW" % (name, desktop[name + "W"], name))
        elif name in desktop:
            lines.append("%s = %s.%s" % (name, desktop[name], name))
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
