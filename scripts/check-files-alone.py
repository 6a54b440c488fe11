#!/usr/bin/env python3
"""Proves that every source file of the libraries and programs compiles on its own, with its own includes.

A build in unity batches compiles several files as one, so a file that misses an include can still build there.
This pass takes each batch's compile command from the build's compile_commands.json and runs it for each file of
the batch alone, syntax only: the same compiler, options, warnings-as-errors and precompiled standard headers,
without generating code. The test programs' files are left out, as in the build itself they are only ever
compiled in batches.

Usage: scripts/check-files-alone.py BUILD_FOLDER [JOBS]. Exits 1, with each failing file's messages, when a file
does not compile alone.
"""

import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

INCLUDE_LINE = re.compile(r'^#include "(.+)"$')


def commands_of_batch(entry):
    """The syntax-only command for each file the batch includes."""
    batch = entry["file"]
    folder = os.path.dirname(batch)
    words = shlex.split(entry["command"])
    # The output and the compile step give way to a syntax-only pass; everything else stays as the batch has it.
    kept = []
    skip_next = False
    for word in words:
        if skip_next:
            skip_next = False
        elif word == "-o":
            skip_next = True
        elif word != "-c" and word != batch:
            kept.append(word)
    with open(batch, encoding="utf-8") as text:
        for line in text:
            match = INCLUDE_LINE.match(line.strip())
            if match:
                source = os.path.normpath(os.path.join(folder, match.group(1)))
                yield source, kept + ["-fsyntax-only", source]


def check(source, command, directory):
    result = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    return source, result.returncode, result.stdout + result.stderr


def main():
    if len(sys.argv) < 2:
        print("usage: scripts/check-files-alone.py BUILD_FOLDER [JOBS]", file=sys.stderr)
        return 2
    build = os.path.abspath(sys.argv[1])
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count()
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as text:
        entries = json.load(text)
    tests = os.path.join(build, "tests") + os.sep
    work = []
    for entry in entries:
        batch = entry["file"]
        if os.path.basename(os.path.dirname(batch)) != "unity" or batch.startswith(tests):
            continue
        for source, command in commands_of_batch(entry):
            work.append((source, command, entry["directory"]))
    if not work:
        print(f"check-files-alone: {build} has no unity batches to check", file=sys.stderr)
        return 2
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for source, status, output in pool.map(lambda item: check(*item), work):
            if status != 0:
                failures.append((source, output))
    for source, output in sorted(failures):
        print(f"check-files-alone: {source} does not compile on its own:\n{output}", file=sys.stderr)
    print(f"check-files-alone: {len(work) - len(failures)} of {len(work)} files compile on their own")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
