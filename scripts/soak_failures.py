#!/usr/bin/env python3
"""Reads one ctest log of the soak and prints each failing test with its first failure line:
a GoogleTest case by its name, any other ctest entry (a script, a fuzz target, a time-out) by
its ctest name."""
import re
import sys

RUN = re.compile(r"\[ RUN      \] (\S+)")
FAILED_CASE = re.compile(r"\[  FAILED  \] (\S+) \(")
CTEST_FAILED = re.compile(r"\d+/\d+ Test\s+#\d+: (\S+) \.+\**\s*(Failed|Timeout|Exception|Not Run|SEGFAULT|Child aborted).*")


def main(path):
    with open(path, errors="replace") as log:
        lines = log.read().splitlines()
    current = None
    first_failure = {}
    failed_cases = []
    failed_entries = []
    script_failures = []  # a test script's own "FAIL ..." lines
    for index, line in enumerate(lines):
        run = RUN.search(line)
        if run:
            current = run.group(1)
            continue
        if current and current not in first_failure and (line.endswith(": Failure") or " Failure" in line):
            detail = lines[index + 1].strip() if index + 1 < len(lines) else ""
            first_failure[current] = f"{line.strip()} {detail}".strip()
        failed = FAILED_CASE.search(line)
        if failed and failed.group(1) not in failed_cases:
            failed_cases.append(failed.group(1))
        if line.startswith("FAIL "):
            script_failures.append(line.strip())
        entry = CTEST_FAILED.search(line)
        if entry:
            failed_entries.append((entry.group(1), line.strip()))
    for case in failed_cases:
        print(f"{case}: {first_failure.get(case, '(no failure line)')}")
    # Every ctest entry that failed, also those that are no GoogleTest case (a script, a fuzz
    # target, a time-out): its name and how it ended.
    for name, line in failed_entries:
        print(f"ctest entry {name}: {line}")
    for line in script_failures[:3]:
        print(line[:400])

if __name__ == "__main__":
    main(sys.argv[1])
