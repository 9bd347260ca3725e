#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Makes the built page one version: python3 stamp_page.py [--brotli PROGRAM] INDEX WORKER PAGE_DIRECTORY

The version is a hash of the page's files. index.html (from INDEX) asks for each file of
the page it names (but the manifest) with ?v=VERSION, so that a browser may keep those for good and a new
version is asked for under new addresses; the service worker (sw.js, from WORKER) is
given the version and every file's address and SHA-256, to keep that version's files
for the page offline. Then every file that compresses gets a gzip copy beside it (.gz)
and, with the brotli program, a brotli one (.br), for a server to send as they are.
Run again on the same files, it writes the same bytes.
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
# Never asked for with the version: the manifest's address names the installed app.
UNVERSIONED = {"manifest.webmanifest"}
COMPRESSED = (".gz", ".br")
COMPRESSES = (".html", ".js", ".css", ".wasm", ".bin", ".webmanifest", ".json", ".svg")
# An address in index.html: src="name" or href="name", with or without a version already.
REFERENCE = re.compile(r'\b(src|href)="([A-Za-z0-9._-]+)(\?v=[0-9a-f]*)?"')


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def page_files(page):
    """The page's own files: every file but the worker and the compressed copies."""
    names = []
    for name in sorted(os.listdir(page)):
        if name in (WORKER, INDEX) or name.endswith(COMPRESSED) or not os.path.isfile(os.path.join(page, name)):
            continue
        names.append(name)
    return names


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
        # Any version it already names is dropped: the source and a stamped page hash alike.
        index = REFERENCE.sub(lambda m: '%s="%s"' % (m.group(1), m.group(2)), f.read())
    with open(args.worker, encoding="utf-8") as f:
        worker = f.read()
    names = page_files(args.page)
    contents = {}
    for name in names:
        with open(os.path.join(args.page, name), "rb") as f:
            contents[name] = f.read()
    whole = hashlib.sha256()
    for name, data in [(INDEX, index.encode("utf-8")), (WORKER, worker.encode("utf-8"))] + sorted(contents.items()):
        whole.update(("%s %s\n" % (name, sha256(data))).encode("ascii"))
    version = whole.hexdigest()[:16]

    # The files index.html names; the others (the icons the manifest names) keep their address.
    versioned = {m.group(2) for m in REFERENCE.finditer(index) if m.group(2) in names and m.group(2) not in UNVERSIONED}
    stamped = REFERENCE.sub(
        lambda m: '%s="%s%s"' % (m.group(1), m.group(2), "?v=" + version if m.group(2) in versioned else ""), index)
    contents[INDEX] = stamped.encode("utf-8")
    write_if_changed(os.path.join(args.page, INDEX), contents[INDEX])

    files = {}
    for name in sorted(contents):
        files[name + ("?v=" + version if name in versioned else "")] = sha256(contents[name])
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
    print(version)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
