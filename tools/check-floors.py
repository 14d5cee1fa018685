#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a source file includes a folder its library does not depend on.

Every folder of Platform/ and Scripts/ with a CMakeLists.txt that calls
story_library() is one library; its subfolders belong to it. The call names
the story libraries it stands on: DEPS are public (its headers may include
them), PRIVATE ones only its .cpp files may include. A library sees its own
files, its dependencies and, through them, their public dependencies, as the
compiler's include paths do.

    tools/check-floors.py [ROOT]    ROOT defaults to the repository

Prints one line per bad include and exits 1 when there is any.
"""

import pathlib
import re
import sys

SOURCE_FLOORS = ("Platform", "Scripts")
CALL = re.compile(r"story_library\(\s*(\w+)(.*?)\)", re.S)
KEYWORDS = {"DEPS", "PRIVATE", "LIBS", "EXCEPT"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def read_libraries(root):
    """folder (relative, posix) -> (name, public deps, private deps)"""
    libraries = {}
    for floor in SOURCE_FLOORS:
        for cmake in sorted((root / floor).rglob("CMakeLists.txt")):
            text = re.sub(r"#.*", "", cmake.read_text(encoding="utf-8"))
            folder = cmake.parent.relative_to(root).as_posix()
            for match in CALL.finditer(text):
                name, rest = match.group(1), match.group(2).split()
                deps = {"DEPS": set(), "PRIVATE": set()}
                section = None
                for word in rest:
                    if word in KEYWORDS:
                        section = word
                    elif section in deps:
                        deps[section].add(word)
                known = libraries.get(folder)
                if known and known[0] != name:
                    raise SystemExit(f"{folder}: two libraries, {known[0]} and {name}")
                if known:  # one library made in two ways (per platform): the union
                    deps["DEPS"] |= known[1]
                    deps["PRIVATE"] |= known[2]
                libraries[folder] = (name, deps["DEPS"], deps["PRIVATE"])
    return libraries


def owner_of(path, folders):
    """The library folder that holds a relative path, the deepest one."""
    best = None
    for folder in folders:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def public_closure(names, by_name):
    seen = set()
    queue = list(names)
    while queue:
        name = queue.pop()
        if name in seen or name not in by_name:
            continue
        seen.add(name)
        queue.extend(by_name[name][1])
    return seen


def check(root):
    libraries = read_libraries(root)
    by_name = {name: (folder, public, private) for folder, (name, public, private) in libraries.items()}
    problems = []
    for folder, (name, public, private) in sorted(libraries.items()):
        seen_by_headers = {name} | public_closure(public, by_name)
        seen_by_sources = seen_by_headers | public_closure(private, by_name)
        for file in sorted((root / folder).rglob("*")):
            if file.suffix not in (".h", ".cpp") or owner_of(file.relative_to(root).parent.as_posix(), libraries) != folder:
                continue
            seen = seen_by_headers if file.suffix == ".h" else seen_by_sources
            text = file.read_text(encoding="utf-8")
            for match in INCLUDE.finditer(text):
                included = match.group(1)
                if included.split("/")[0] not in SOURCE_FLOORS:
                    continue
                target = owner_of(str(pathlib.PurePosixPath(included).parent), libraries)
                line = text.count("\n", 0, match.start()) + 1
                where = f"{file.relative_to(root).as_posix()}:{line}"
                if target is None:
                    problems.append(f"{where}: includes {included}, which is in no library")
                elif libraries[target][0] not in seen:
                    kind = "publicly " if file.suffix == ".h" and libraries[target][0] in seen_by_sources else ""
                    problems.append(f"{where}: includes {included} ({libraries[target][0]}), "
                                    f"but {name} does not {kind}depend on it")
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) cross a floor their library does not declare")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
