#!/usr/bin/env python3
"""The handheld runs only what its system libraries export. Reads the import tables of
quillWend.exe and quillWarp.exe in a build folder, finds with each link's cross-reference
table (PROGRAM.map) the objects that call each imported function, and fails naming every
function the handheld lacks that code outside platform/'s desktop branches calls.
platform/'s desktop calls, and the C and C++ runtime's own, are listed apart.

A program of the handheld's own build (linked against coredll.dll and the handheld's other
libraries) is held to more: each import in its own library's list, and no other library.

Usage: check_imports.py BUILD_DIR"""
import os
import re
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXPORTS = os.path.join(ROOT, "platform", "handheld_exports")
PROGRAMS = {"quillWend": "app", "quillWarp": "mapper"}  # and the folder of each one's start-up
# The program's own sources: the folders the two programs are built from.
PROGRAM_FOLDERS = ["app", "base", "i18n", "mapper", "platform", "profiles", "recording", "res", "ui"]
# Desktop names that the handheld's headers supply as macros or inline functions over exported
# calls; the LongPtr calls are the Long ones on the handheld, a 32-bit Windows.
FROM_HEADERS = {"GetCurrentThreadId", "SetEvent", "LockResource", "CheckDlgButton", "DialogBoxParamW",
                "GetTextExtentPoint32W",
                # Not among the lists' own notes: the handheld's kernel header defines it over its
                # current-process handle, as it defines GetCurrentThreadId over the thread's.
                "GetCurrentProcessId",
                # A pseudo-handle the handheld's kernel header defines, as the desktop's is.
                "GetCurrentProcess"}
LONG_PTR = re.compile(r"^(Get|Set)(Window|Class)LongPtrW$")


def handheld_lists():
    """Library name ("coredll.dll") -> the names it exports."""
    lists = {}
    for entry in sorted(os.listdir(EXPORTS)):
        if entry.endswith(".txt"):
            with open(os.path.join(EXPORTS, entry)) as f:
                lists[entry[:-4] + ".dll"] = {line.strip() for line in f if line.strip()}
    return lists


def handheld_names():
    return set().union(*handheld_lists().values())


# The handheld's headers read these from the kernel's data page; the handheld's own build
# imports them from coredll, whose stand-in on the test device has them.
FROM_KERNEL_PAGE = {"GetCurrentProcessId", "GetCurrentThreadId"}


def check_handheld_build(program, found):
    """A program linked as the handheld links it: every import from one of the handheld's
    libraries and in that library's own list (a wide call by its name without the W where the
    library exports it so); no other library."""
    lists = handheld_lists()
    failures = []
    for library, names in sorted(found.items()):
        exported = lists.get(library.lower())
        if exported is None:
            failures.append("%s: imports from %s, which is no library of the handheld" % (program, library))
            continue
        for name in names:
            if name in exported or (library.lower() == "coredll.dll" and name in FROM_KERNEL_PAGE):
                continue
            failures.append("%s: %s is not in %s's list" % (program, name, library))
    return failures


def handheld_has(name, exported):
    # The handheld has only wide calls, and exports some of them without the W.
    if name in exported or name in FROM_HEADERS or (name.endswith("W") and name[:-1] in exported):
        return True
    return bool(LONG_PTR.match(name)) and name.replace("LongPtrW", "LongW") in exported


def imports(path):
    """The imported function names of a PE file, by library, and whether it is 32-bit."""
    data = open(path, "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError(path + ": no PE image")
    sections, optional_size = struct.unpack_from("<HxxxxxxxxxxxxH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    wide = magic == 0x20B
    directories = optional + (112 if wide else 96)
    import_rva = struct.unpack_from("<I", data, directories + 8)[0]
    table = optional + optional_size
    spans = []
    for i in range(sections):
        size, rva, _, raw = struct.unpack_from("<IIII", data, table + 40 * i + 8)
        spans.append((rva, max(size, 1), raw))

    def offset(rva):
        for start, size, raw in spans:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(path + ": address 0x%x is in no section" % rva)

    def text(rva):
        at = offset(rva)
        return data[at:data.index(b"\0", at)].decode("ascii")

    found = {}
    at = offset(import_rva)
    while True:
        lookup, _, _, name_rva, thunks = struct.unpack_from("<IIIII", data, at)
        if name_rva == 0:
            break
        library = text(name_rva)
        entry = offset(lookup or thunks)
        step, ordinal_bit = (8, 1 << 63) if wide else (4, 1 << 31)
        while True:
            value = struct.unpack_from("<Q" if wide else "<I", data, entry)[0]
            if value == 0:
                break
            if not value & ordinal_bit:
                found.setdefault(library, []).append(text((value & 0x7FFFFFFF) + 2))
            entry += step
        at += 20
    return found, not wide


def callers(map_path, narrow):
    """Import name -> the objects that refer to it, from the link map's cross-reference table."""
    referrers = {}
    lines = open(map_path, errors="replace").read().split("\n")
    try:
        start = lines.index("Cross Reference Table")
    except ValueError:
        raise SystemExit(map_path + ": no cross-reference table (link with -Wl,--cref)")
    current, defined = None, True
    for line in lines[start + 1:]:
        if not line.strip() or line.startswith("Symbol"):
            continue
        if not line[0].isspace():
            # A symbol, and on its line (or the next, when the name is long) the file that
            # defines it; the files below refer to it.
            parts = line.split(None, 1)
            defined = len(parts) == 2
            # A 32-bit map names symbols without the C prefix "_" and with stdcall's "@bytes".
            prefix = "_imp__" if narrow else "__imp_"
            name = parts[0][len(prefix):] if parts[0].startswith(prefix) else parts[0]
            if narrow:
                name = re.sub(r"@\d+$", "", name)
            current = referrers.setdefault(name, [])
        elif current is not None:
            if defined:
                current.append(line.strip())
            defined = True
    return referrers


def source_of(member, sources, folder):
    """The program's source file an object of the link was compiled from, or None for the
    runtime's. A name two folders share is the program's own folder's."""
    match = re.search(r"\(([^()]+)\.obj\)$", member) or re.search(r"([^/()]+)\.obj$", member)
    if not match:
        return None
    found = sources.get(match.group(1), [])
    if len(found) > 1:
        found = [path for path in found if path.startswith(folder + "/")]
    if len(found) == 1:
        return found[0]
    # One of the program's own libraries all the same: counted as code outside platform/.
    return match.group(1) if re.search(r"(libquill_\w+|objects)\.a\(", member) else None


def program_sources():
    sources = {}
    for folder in PROGRAM_FOLDERS:
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in files:
                if name.endswith(".cpp"):
                    path = os.path.relpath(os.path.join(base, name), ROOT)
                    sources.setdefault(name, []).append(path)
    return sources


def outside_desktop_branch(path, name):
    """Lines of a platform/ source that name the function outside an UNDER_CE-less branch."""
    lines = []
    stack = []  # per open #if: None (no matter), True (desktop only), False (handheld only)
    for number, line in enumerate(open(os.path.join(ROOT, path)), 1):
        directive = line.strip()
        if directive.startswith("#if"):
            if re.match(r"#ifn?def\s+UNDER_CE\b", directive):
                stack.append(directive.startswith("#ifndef"))
            else:
                stack.append(None)
            continue
        if directive.startswith("#else") and stack:
            if stack[-1] is not None:
                stack[-1] = not stack[-1]
            continue
        if directive.startswith("#endif") and stack:
            stack.pop()
            continue
        if re.search(r"\b%s\b" % re.escape(name), line.split("//")[0]) and True not in stack:
            lines.append(number)
    return lines


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    build = sys.argv[1]
    exported = handheld_names()
    sources = program_sources()
    failures = []
    for program in PROGRAMS:
        found, narrow = imports(os.path.join(build, program + ".exe"))
        if any(library.lower() == "coredll.dll" for library in found):
            failures += check_handheld_build(program, found)
            print("%s (the handheld's build): %d imports from %s" % (
                program, sum(map(len, found.values())), ", ".join(sorted(found))))
            continue
        # The programs are linked with link-time optimisation, whose map credits every call to
        # the runtime; the same program linked without it (cref/) has the true table.
        cref = os.path.join(build, "cref", program + ".map")
        referrers = callers(cref if os.path.exists(cref) else os.path.join(build, program + ".map"), narrow)
        platform_calls, runtime_calls = {}, {}
        for library, names in sorted(found.items()):
            for name in names:
                if handheld_has(name, exported):
                    continue
                ours = {}
                runtime = []
                # The C runtime's POSIX names ("read") are its underscored ones ("_read").
                members = referrers.get(name) or referrers.get(name[1:] if name.startswith("_") else name, [])
                for member in members:
                    source = source_of(member, sources, PROGRAMS[program])
                    if source:
                        ours[source] = True
                    else:
                        runtime.append(re.sub(r"^.*/", "", member))
                outside = [s for s in ours if not s.startswith("platform/")]
                for source in ours:
                    if source.startswith("platform/"):
                        stray = outside_desktop_branch(source, name)
                        if stray:
                            outside.append("%s (line %s, outside its desktop branch)" %
                                           (source, ", ".join(map(str, stray))))
                        else:
                            platform_calls.setdefault(name, []).append(source)
                if outside:
                    failures.append("%s: %s (%s) is not on the handheld; called from %s" %
                                    (program, name, library, ", ".join(sorted(outside))))
                if runtime and not ours:
                    runtime_calls[name] = sorted(set(runtime))
                if not ours and not runtime:
                    failures.append("%s: %s (%s) is not on the handheld, and no object of the link names it" %
                                    (program, name, library))
        print("%s (%s-bit): %d imports" % (program, 32 if narrow else 64, sum(map(len, found.values()))))
        for name, files in sorted(platform_calls.items()):
            print("  platform/'s desktop call %s: %s" % (name, ", ".join(sorted(set(files)))))
        for name, members in sorted(runtime_calls.items()):
            print("  the runtime's call %s: %s" % (name, ", ".join(members)))
    for failure in failures:
        print("imports: " + failure)
    if failures:
        return 1
    print("imports: outside platform/'s desktop branches both programs call only what the handheld exports")
    return 0


if __name__ == "__main__":
    sys.exit(main())
