#!/usr/bin/env python3
"""Checks the walls between the library targets.

Every library target is declared in a CMakeLists.txt by zelvano_library(<name> ...) (a platform layer: the
folder of that CMakeLists.txt, included as "<folder>/...") or zelvano_system_library(<name> FOLDERS ...) (the
system's folders, named from the project root). The lower-case names after DEPS and PRIVATE_DEPS are the
targets it may use. A file of a target may include the headers of its own target and of the targets it
declares, nothing else; this script lists every include line that breaks that rule and exits 1 when there is
one. Usage: scripts/check-includes.py [project root]
"""

import pathlib
import re
import sys

CALL = re.compile(r"\b(zelvano_library|zelvano_system_library)\s*\(([^)]*)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
KEYWORDS = {"FOLDERS", "DEPS", "PRIVATE_DEPS"}


def declared_targets(root):
    """Answers {target: ([(include name, folder path)], targets it may use)}."""
    targets = {}
    for cmake in sorted(root.rglob("CMakeLists.txt")):
        if any(part.startswith("build") for part in cmake.relative_to(root).parts):
            continue
        text = re.sub(r"#[^\n]*", "", cmake.read_text())
        for kind, arguments in CALL.findall(text):
            words = arguments.split()
            name, section, lists = words[0], None, {"FOLDERS": [], "DEPS": []}
            for word in words[1:]:
                if word in KEYWORDS:
                    section = "DEPS" if word == "PRIVATE_DEPS" else word
                elif section:
                    lists[section].append(word)
            if kind == "zelvano_library":
                folders = [(cmake.parent.relative_to(root / "platform").as_posix(), cmake.parent)]
            else:
                folders = [(folder, root / folder) for folder in lists["FOLDERS"]]
            uses = {dep for dep in lists["DEPS"] if re.fullmatch(r"[a-z_]+", dep)}
            targets[name] = (folders, uses)
    return targets


def owner(include, folders_by_target):
    """The target whose folder the include path lies in (the longest folder wins), or None."""
    best, length = None, -1
    for target, folders in folders_by_target.items():
        for folder in folders:
            if include.startswith(folder + "/") and len(folder) > length:
                best, length = target, len(folder)
    return best


def violations(root):
    root = pathlib.Path(root).resolve()
    targets = declared_targets(root)
    folders_by_target = {name: [include for include, _ in folders] for name, (folders, _) in targets.items()}
    found = []
    for name, (folders, uses) in sorted(targets.items()):
        for _, directory in folders:
            if not directory.is_dir():
                continue
            for path in sorted(directory.iterdir()):
                if path.suffix not in (".h", ".cpp"):
                    continue
                text = path.read_text(errors="replace")
                for match in INCLUDE.finditer(text):
                    target = owner(match.group(1), folders_by_target)
                    if target and target != name and target not in uses:
                        line = text.count("\n", 0, match.start()) + 1
                        found.append(f"{path.relative_to(root)}:{line}: includes \"{match.group(1)}\" of target "
                                     f"{target}, which target {name} does not declare")
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    found = violations(root)
    for line in found:
        print(line)
    if found:
        print(f"check-includes: {len(found)} include(s) cross a wall", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
