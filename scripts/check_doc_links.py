#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that every relative link of the Markdown files leads somewhere.

Usage: scripts/check_doc_links.py [ROOT]   (ROOT: the repository of this script)

Every link and picture of every .md file git keeps, [text](target) or ![text](target), whose
target is relative (no scheme such as https:) must name a file or folder that exists, and
its #anchor, if any, a heading of the Markdown file it names (or of the file itself, for a
bare #anchor), spelled as the heading's anchor is made: lower case, punctuation dropped,
blanks as hyphens, a repeated heading given -1, -2, ... Links in code (fenced blocks and
`inline` spans) are not links. Each broken link is listed as FILE:LINE: target: why; the
exit status is 1 when there is one.
"""
import pathlib
import re
import subprocess
import sys

LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
HEADING = re.compile(r"^ {0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")
SKIPPED_TOP = ("build",)


def markdown_files(root: pathlib.Path) -> list[pathlib.Path]:
    try:
        out = subprocess.run(["git", "-C", str(root), "ls-files", "-z", "--cached", "--others",
                              "--exclude-standard", "--", "*.md"], capture_output=True, check=True).stdout
        paths = [root / name for name in sorted(set(out.decode().split("\0"))) if name]
    except (OSError, subprocess.CalledProcessError):
        paths = sorted(root.rglob("*.md"))
    kept = []
    for path in paths:
        rel = path.relative_to(root)
        if rel.parts[0] in SKIPPED_TOP or rel.parts[0].startswith("build-") or "node_modules" in rel.parts:
            continue
        if path.is_file():
            kept.append(path)
    return kept


def prose_lines(text: str, blank_code: bool = True):
    """The lines outside fenced code, numbered from 1, with inline code blanked out unless
    told otherwise (a heading's code spans are part of its anchor)."""
    fence = None
    for number, line in enumerate(text.splitlines(), 1):
        m = FENCE.match(line)
        if fence is None and m:
            fence = m.group(1)[0] * len(m.group(1))
            continue
        if fence is not None:
            if line.strip().startswith(fence) and set(line.strip()) <= {fence[0]}:
                fence = None
            continue
        yield number, re.sub(r"(`+)(.+?)\1", lambda c: " " * len(c.group(0)), line) if blank_code else line


def anchor(heading: str) -> str:
    text = re.sub(r"`([^`]*)`", r"\1", heading)
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", text)  # a link in a heading keeps its text
    text = re.sub(r"<[^>]+>", "", text).strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path: pathlib.Path) -> set[str]:
    seen: dict[str, int] = {}
    found = set()
    for _, line in prose_lines(path.read_text(encoding="utf-8"), blank_code=False):
        m = HEADING.match(line)
        if not m:
            continue
        base = anchor(m.group(2))
        n = seen.get(base, 0)
        seen[base] = n + 1
        found.add(base if n == 0 else f"{base}-{n}")
    return found


def links(path: pathlib.Path):
    """(line, target) for each link, a link's text may run over lines."""
    lines = list(prose_lines(path.read_text(encoding="utf-8")))
    text = "\n".join(line for _, line in lines)
    starts = []
    at = 0
    for number, line in lines:
        starts.append((at, number))
        at += len(line) + 1
    for m in LINK.finditer(text):
        number = max(n for start, n in starts if start <= m.start(1))
        yield number, m.group(1)


def broken(root: pathlib.Path) -> list[str]:
    faults = []
    cache: dict[pathlib.Path, set[str]] = {}
    for path in markdown_files(root):
        rel = path.relative_to(root).as_posix()
        for number, target in links(path):
            if not target or SCHEME.match(target) or target.startswith("//"):
                continue
            name, _, fragment = target.partition("#")
            dest = (path.parent / name).resolve() if name else path
            if name and not dest.exists():
                faults.append(f"{rel}:{number}: {target}: no such file")
                continue
            if not fragment:
                continue
            if dest.suffix != ".md" or not dest.is_file():
                faults.append(f"{rel}:{number}: {target}: an anchor in a file that is not Markdown")
                continue
            if dest not in cache:
                cache[dest] = anchors(dest)
            if fragment not in cache[dest]:
                faults.append(f"{rel}:{number}: {target}: no heading with that anchor")
    return faults


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    faults = broken(root.resolve())
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
