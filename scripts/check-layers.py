#!/usr/bin/env python3
"""Fails when an include reaches up a layer, or SDL is used outside the desktop layer.

Layers, lowest first: platform, engine, foundation, the SDK, game, app. A file may include its own
layer and those below. The SDK's folders are ordered too, lowest first: services, backend,
analytics, devtools; a folder reaches a higher one only through a links seam that the higher one
installs, so its includes name only its own folder and those below. The desktop layer
(engine/desktop) sits on the engine and is known only to the app and its tests. Tests and their
support files sit at the layer of the folder they are in; the SDK's tests run the SDK whole (one
test program, every folder's links installed), so they may include any SDK folder.

Usage: check-layers.py [ROOT]    (exit 1 and one line per offending include)
"""
import pathlib
import re
import sys

SDK = ("services", "backend", "analytics", "devtools")  # lowest first
RANK = {
    "platform": 0,
    "engine": 1,
    "foundation": 2,
    **{folder: 3 + index for index, folder in enumerate(SDK)},
    "game": 3 + len(SDK),
    "app": 4 + len(SDK),
}
DESKTOP = "engine/desktop/"
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(rel):
    """The layer a file lives in: (rank, may it use the desktop layer and SDL)."""
    parts = rel.split("/")
    if parts[0] == "bench":
        return RANK["app"], False
    if parts[0] == "tests":
        if len(parts) > 2 and parts[1] == "support":
            # tests/support/<layer>/File.h; anything directly in support/ serves the game's tests
            name = parts[2] if len(parts) > 3 else "game"
        else:
            name = parts[1]
        if name in SDK:
            return RANK[SDK[-1]], False
        rank = RANK.get(name, RANK["app"])
        return rank, name == "app"
    if rel.startswith(DESKTOP):
        return RANK["engine"], True
    return RANK.get(parts[0]), parts[0] == "app"


def target_of(path):
    """The layer an include names, or None when it is not one of the project's own."""
    if path.startswith(DESKTOP):
        return RANK["engine"], True
    if path.startswith("tests/support/"):
        parts = path.split("/")
        name = parts[2] if len(parts) > 3 else "game"
        return RANK.get(name, RANK["app"]), False
    top = path.split("/")[0]
    if top in RANK and "/" in path:
        return RANK[top], False
    return None


def check(root):
    problems = []
    for file in sorted(root.rglob("*")):
        if file.suffix not in SOURCE_SUFFIXES or not file.is_file():
            continue
        rel = file.relative_to(root).as_posix()
        if rel.split("/")[0].startswith("build") or rel.startswith("."):
            continue
        rank, desktop_ok = layer_of(rel)
        if rank is None:
            continue
        in_desktop = rel.startswith(DESKTOP)
        for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, path = match.groups()
            where = f"{rel}:{number}: {line.strip()}"
            if re.match(r"SDL2?[/_.]|SDL\.h", path):
                if not (in_desktop or desktop_ok):
                    problems.append(f"{where}  (SDL is used only in {DESKTOP})")
                continue
            if kind != '"':
                continue
            target = target_of(path)
            if target is None:
                continue
            target_rank, is_desktop = target
            if is_desktop and not (in_desktop or desktop_ok):
                problems.append(f"{where}  (only the app knows the desktop layer)")
            elif target_rank > rank:
                folder = path.split("/")[0]
                if folder in SDK and rel.split("/")[0] in SDK:
                    problems.append(f"{where}  (includes an SDK folder above its own: order {' < '.join(SDK)}; "
                                    "reach it through a links seam it installs)")
                else:
                    problems.append(f"{where}  (includes a layer above its own)")
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"check-layers: {len(problems)} include(s) break the layering")
        return 1
    print("check-layers: the layering holds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
