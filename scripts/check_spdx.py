#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that every source file carries the licence's SPDX line in its header.

Usage: scripts/check_spdx.py [--add] [ROOT]   (ROOT: the repository of this script)

Source files are the C++ files, the CMake files, the Python and shell scripts (by their
name's ending or their #! line), JavaScript, HTML and CSS, the linker's scripts and the
templates of any of these (NAME.in). The header is the first lines of a file, after a #!
line or an XML declaration. Without --add every file lacking the line is listed, and the
exit status is 1 when there is one; README.md and LICENSE are checked too. With --add the
line is put at the top of each file that lacks it, in the comment form of its language;
running it again changes nothing.
"""
import pathlib
import subprocess
import sys

LINE = "SPDX-License-Identifier: MIT"
HEADER_LINES = 5

C_LIKE = {".cpp", ".cc", ".cxx", ".c", ".h", ".hpp", ".js", ".mjs"}
BLOCK = {".css", ".map"}
HASH = {".py", ".sh", ".cmake"}
MARKUP = {".html", ".htm"}
# Folders that hold builds, not sources (as .gitignore keeps them out).
SKIPPED_TOP = ("build",)


def kind_of(path: pathlib.Path) -> str | None:
    """The comment form a source file takes, or None for a file that is no source."""
    name = path.name
    if name.endswith(".in"):
        name = name[: -len(".in")]
    suffix = pathlib.PurePath(name).suffix
    if name == "CMakeLists.txt" or suffix in HASH:
        return "hash"
    if suffix in C_LIKE:
        return "c"
    if suffix in BLOCK:
        return "block"
    if suffix in MARKUP:
        return "markup"
    if suffix == "":
        try:
            with path.open("rb") as f:
                if f.read(2) == b"#!":
                    return "hash"
        except OSError:
            return None
    return None


def comment(kind: str) -> str:
    return {"c": f"// {LINE}", "hash": f"# {LINE}", "block": f"/* {LINE} */", "markup": f"<!-- {LINE} -->"}[kind]


def listed(root: pathlib.Path):
    """The files of a git checkout that git keeps or would keep (not those it ignores, such
    as installed packages); None outside a checkout."""
    try:
        out = subprocess.run(["git", "-C", str(root), "ls-files", "-z", "--cached", "--others",
                              "--exclude-standard"], capture_output=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    if not (root / ".git").exists():
        return None
    return [root / name for name in sorted(set(out.decode().split("\0"))) if name]


def sources(root: pathlib.Path):
    paths = listed(root)
    if paths is None:
        paths = sorted(root.rglob("*"))
    for path in paths:
        rel = path.relative_to(root)
        top = rel.parts[0]
        if top == ".git" or top in SKIPPED_TOP or top.startswith("build-") or "node_modules" in rel.parts:
            continue
        if path.is_file() and not path.is_symlink():
            kind = kind_of(path)
            if kind is not None:
                yield path, kind


def preamble(lines: list[str]) -> int:
    """How many first lines stand before any comment may: a #! line, an XML declaration."""
    if lines and (lines[0].startswith("#!") or lines[0].startswith("<?xml")):
        return 1
    return 0


def has_line(text: str) -> bool:
    lines = text.splitlines()
    start = preamble(lines)
    return any(LINE in line for line in lines[start : start + HEADER_LINES])


def add_line(path: pathlib.Path, kind: str) -> bool:
    text = path.read_text(encoding="utf-8")
    if has_line(text):
        return False
    lines = text.splitlines(keepends=True)
    at = preamble(lines)
    lines.insert(at, comment(kind) + "\n")
    path.write_text("".join(lines), encoding="utf-8")
    return True


def main() -> int:
    args = sys.argv[1:]
    add = "--add" in args
    args = [a for a in args if a != "--add"]
    root = pathlib.Path(args[0] if args else pathlib.Path(__file__).resolve().parent.parent)
    if add:
        changed = [path for path, kind in sources(root) if add_line(path, kind)]
        for path in changed:
            print(f"added: {path.relative_to(root)}")
        print(f"{len(changed)} files given the SPDX line")
        return 0

    missing = [path.relative_to(root).as_posix() for path, _ in sources(root)
               if not has_line(path.read_text(encoding="utf-8"))]
    readme = root / "README.md"
    if not readme.is_file() or LINE not in readme.read_text(encoding="utf-8"):
        missing.append("README.md")
    licence = root / "LICENSE"
    if not licence.is_file() or not licence.read_text(encoding="utf-8").startswith("MIT License"):
        print("LICENSE: not the MIT licence", file=sys.stderr)
        return 1
    for name in missing:
        print(f"no SPDX line ({LINE}) in the header of {name}", file=sys.stderr)
    if missing:
        print("run: scripts/check_spdx.py --add", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
