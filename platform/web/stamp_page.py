#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Makes the built page one version: python3 stamp_page.py [--brotli PROGRAM] INDEX WORKER PAGE_DIRECTORY

The version is a hash of the page's files. index.html (from INDEX) is written with the
page's own scripts and style sheet inside it, so that they come with the page and not a
round trip later; it carries the version (<html data-version>) and asks for every other
file of the page it names (but the manifest) with ?v=VERSION, so that a browser may keep
those for good and a new version is asked for under new addresses. The service worker
(sw.js, from WORKER) is given the version and the address and SHA-256 of every file of
the page (but those inside index.html), to keep that version for the page offline. Then every file that compresses gets a gzip copy beside it
(.gz) and, with the brotli program, a brotli one (.br), for a server to send as they are.
Run again on the same files, or on the index.html it wrote, it writes the same bytes.
"""

import argparse
import gzip
import hashlib
import json
import os
import re
import subprocess
import sys

WORKER = "sw.js"
INDEX = "index.html"
MANIFEST = "manifest.webmanifest"
COMPRESSED = (".gz", ".br")
COMPRESSES = (".html", ".js", ".css", ".wasm", ".bin", ".webmanifest", ".json", ".svg")
NAME = r"[A-Za-z0-9._-]+"
# The page's own scripts and style sheet, as the source names them, and inside a page this
# wrote (data-file names the file each came from).
SCRIPT = re.compile(r'<script src="(%s)"></script>' % NAME)
STYLE = re.compile(r'<link rel="stylesheet" href="(%s)">' % NAME)
INSIDE_SCRIPT = re.compile(r'<script data-file="(%s)">.*?</script>' % NAME, re.S)
INSIDE_STYLE = re.compile(r'<style data-file="(%s)">.*?</style>' % NAME, re.S)
# A tag of the head or the body, and an address in it, with or without a version already.
TAG = re.compile(r"<(?:link|script|img)\b[^>]*>")
REFERENCE = re.compile(r'\b(src|href)="(%s)(\?v=[0-9a-f]*)?"' % NAME)
HTML_TAG = re.compile(r'<html\b([^>]*?)(?: data-version="[0-9a-f]*")?>')


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def in_tags(text, change):
    """The text with change applied to the addresses of its tags alone."""
    return TAG.sub(lambda tag: REFERENCE.sub(change, tag.group(0)), text)


def inline(index, page):
    """index.html with the page's own scripts and style sheet put inside it."""
    def content(name, closing):
        with open(os.path.join(page, name), encoding="utf-8") as f:
            text = f.read()
        if closing in text.lower() or "<!--" in text:
            raise SystemExit("stamp_page.py: %s holds %s or <!--: it cannot stand inside index.html" % (name, closing))
        return text

    index = SCRIPT.sub(lambda m: '<script data-file="%s">\n%s</script>' % (m.group(1), content(m.group(1), "</script")),
                       index)
    return STYLE.sub(lambda m: '<style data-file="%s">\n%s</style>' % (m.group(1), content(m.group(1), "</style")), index)


def outside(index):
    """index.html as its source has it: what a run put inside it named again by address."""
    index = INSIDE_SCRIPT.sub(lambda m: '<script src="%s"></script>' % m.group(1), index)
    return INSIDE_STYLE.sub(lambda m: '<link rel="stylesheet" href="%s">' % m.group(1), index)


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def compress(page, name, brotli):
    path = os.path.join(page, name)
    with open(path, "rb") as f:
        data = f.read()
    write_if_changed(path + ".gz", gzip.compress(data, 9, mtime=0))
    if brotli:
        subprocess.run([brotli, "--quality=11", "--force", "--output=" + path + ".br.tmp", path], check=True)
        os.replace(path + ".br.tmp", path + ".br")
    elif os.path.exists(path + ".br"):
        # A copy of another version would be sent in place of this one.
        os.remove(path + ".br")


def main(argv):
    parser = argparse.ArgumentParser(description="Makes the built page one version.")
    parser.add_argument("--brotli", help="the brotli program, for .br copies")
    parser.add_argument("index")
    parser.add_argument("worker")
    parser.add_argument("page")
    args = parser.parse_args(argv[1:])

    with open(args.index, encoding="utf-8") as f:
        source = f.read()
    # Any version it already carries is dropped, what is inside is named again: the source
    # and a stamped page hash alike.
    index = in_tags(HTML_TAG.sub(lambda m: "<html%s>" % m.group(1), outside(source), count=1),
                    lambda m: '%s="%s"' % (m.group(1), m.group(2)))
    inlined = set(SCRIPT.findall(index)) | set(STYLE.findall(index))
    index = inline(index, args.page)
    with open(args.worker, encoding="utf-8") as f:
        worker = f.read()
    names = [n for n in sorted(os.listdir(args.page)) if n not in (INDEX, WORKER) and not n.endswith(COMPRESSED) and
             not n.endswith(".tmp") and os.path.isfile(os.path.join(args.page, n))]
    contents = {}
    for name in names:
        with open(os.path.join(args.page, name), "rb") as f:
            contents[name] = f.read()
    whole = hashlib.sha256()
    for name, data in [(INDEX, index.encode("utf-8")), (WORKER, worker.encode("utf-8"))] + sorted(contents.items()):
        whole.update(("%s %s\n" % (name, sha256(data))).encode("ascii"))
    version = whole.hexdigest()[:16]

    # What index.html names is asked for with the version; the manifest keeps its address
    # (it names the installed app), and so do the icons it names.
    named = {m.group(2) for tag in TAG.finditer(index) for m in REFERENCE.finditer(tag.group(0))}
    versioned = {n for n in named if n in contents and n != MANIFEST}
    stamped = in_tags(index, lambda m: '%s="%s%s"' % (m.group(1), m.group(2),
                                                     "?v=" + version if m.group(2) in versioned else ""))
    stamped = HTML_TAG.sub(lambda m: '<html%s data-version="%s">' % (m.group(1), version), stamped, count=1)
    contents[INDEX] = stamped.encode("utf-8")
    write_if_changed(os.path.join(args.page, INDEX), contents[INDEX])

    # Every file of the page is kept, under the address the page asks for it with, but the
    # scripts and style sheets that are inside index.html now.
    kept = {name: name + "?v=" + version if name in versioned else name for name in contents if name not in inlined}
    files = {address: sha256(contents[name]) for name, address in kept.items()}
    page = json.dumps({"version": version, "files": files}, indent=1, sort_keys=True)
    write_if_changed(os.path.join(args.page, WORKER),
                     ("// The version of the page this worker keeps: written by stamp_page.py.\nconst PAGE = %s;\n\n%s"
                      % (page, worker)).encode("utf-8"))

    for name in sorted(os.listdir(args.page)):
        base = name[:-3] if name.endswith(COMPRESSED) else None
        if base is not None and not os.path.isfile(os.path.join(args.page, base)):
            os.remove(os.path.join(args.page, name))  # the copy of a file that is gone
    for name in sorted(contents) + [WORKER]:
        if name.endswith(COMPRESSES):
            compress(args.page, name, args.brotli)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
