#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that the one version of the CMake project is the version everywhere it is told:
the manual page's header (read from a clone too), the changelog's newest entry, the
metainfo's newest release (of the same date as that entry) and, given the program, what
--version prints. The Debian package takes the project's version itself.

Usage: scripts/check_versions.py [ROOT [PROGRAM]]   (ROOT: the repository of this script)
"""
import email.utils
import pathlib
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

METAINFO = "packaging/io.github.estatium.estatium.metainfo.xml"


def project_version(root):
    m = re.search(r"^project\(\s*estatium\s+VERSION\s+([0-9][0-9.]*)", (root / "CMakeLists.txt").read_text(),
                  re.MULTILINE)
    if not m:
        raise ValueError("CMakeLists.txt: no project(estatium VERSION ...)")
    return m.group(1)


def manual_version(root):
    header = next((line for line in (root / "man/estatium.6").read_text().splitlines() if line.startswith(".TH")), "")
    m = re.fullmatch(r'\.TH ESTATIUM 6 \S+ "estatium ([^"]*)" "Games"', header)
    return m.group(1) if m else f"(a header that names none: {header!r})"


def changelog_newest(root):
    """The version and the date (YYYY-MM-DD) of the changelog's first entry."""
    lines = (root / "packaging/changelog.in").read_text().splitlines()
    m = re.match(r"estatium \(([^)]*)\) ", lines[0])
    version = m.group(1) if m else f"(a first line that names none: {lines[0]!r})"
    trailer = next((line for line in lines if line.startswith(" -- ")), "")
    stamp = trailer.split("  ", 1)[-1] if "  " in trailer else ""
    parsed = email.utils.parsedate_to_datetime(stamp) if stamp else None
    return version, parsed.strftime("%Y-%m-%d") if parsed else f"(no date in {trailer!r})"


def metainfo_newest(root):
    releases = ET.parse(root / METAINFO).getroot().findall("releases/release")
    if not releases:
        return "(no release)", ""
    return releases[0].get("version"), releases[0].get("date")


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    program = sys.argv[2] if len(sys.argv) > 2 else None
    version = project_version(root)
    changelog, changelog_date = changelog_newest(root)
    release, release_date = metainfo_newest(root)
    told = {
        "man/estatium.6 (.TH)": manual_version(root),
        "packaging/changelog.in (newest entry)": changelog,
        METAINFO + " (newest release)": release,
    }
    if program:
        out = subprocess.run([program, "--version"], stdout=subprocess.PIPE, text=True, check=False).stdout
        told[program + " --version"] = out.removeprefix("estatium ").rstrip("\n")
    faults = [f"{where} says {said}, the project is {version}" for where, said in told.items() if said != version]
    if release_date != changelog_date:
        faults.append(f"the metainfo's release is of {release_date}, the changelog's entry of {changelog_date}")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
