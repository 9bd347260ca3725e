#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The build's step that makes the page one version (platform/web/stamp_page.py), on a page
of its own: what index.html becomes, what the service worker is told to keep, the copies
beside the files, the same bytes when run again, a new version for a changed file, and a
script that cannot stand inside the page refused.

Usage: stamp_page_test.py SOURCE_DIR   (exits 0 when every case passes)
"""

import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

INDEX = """<!doctype html>
<html lang="en">
<head>
<link rel="preload" href="estatium.wasm" as="fetch" crossorigin>
<link rel="manifest" href="manifest.webmanifest">
<link rel="apple-touch-icon" href="apple-touch-icon.png">
<link rel="stylesheet" href="page.css">
</head>
<body>
<script src="page.js"></script>
</body>
</html>
"""
FILES = {
    "page.js": b"var shown = 1;\n",
    "page.css": b"body { margin: 0; }\n",
    "estatium.wasm": b"\0asm\1\0\0\0" + bytes(range(256)) * 4,
    "manifest.webmanifest": b'{"name": "ESTATIUM", "icons": [{"src": "icon-512.png"}]}\n',
    "icon-512.png": b"\x89PNG 512",
    "apple-touch-icon.png": b"\x89PNG 180",
}
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def stamp(source, page, index, *extra):
    return subprocess.run([sys.executable, os.path.join(source, "platform/web/stamp_page.py"), *extra, index,
                           os.path.join(source, "platform/web/page/sw.js"), page], capture_output=True, text=True)


def worker_page(page):
    text = open(os.path.join(page, "sw.js"), encoding="utf-8").read()
    return json.loads(re.search(r"const PAGE = (\{.*?\n\});", text, re.S).group(1))


def read(page, name):
    with open(os.path.join(page, name), "rb") as f:
        return f.read()


def snapshot(page):
    return {name: read(page, name) for name in sorted(os.listdir(page))}


def main():
    source = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="estatium-stamp-")
    try:
        page = os.path.join(work, "page")
        os.mkdir(page)
        for name, data in FILES.items():
            with open(os.path.join(page, name), "wb") as f:
                f.write(data)
        with open(os.path.join(page, "page.js.br"), "wb") as f:
            f.write(b"a copy of another version")
        with open(os.path.join(page, "gone.js.gz"), "wb") as f:
            f.write(b"the copy of a file that is gone")
        index = os.path.join(work, "index.html")
        with open(index, "w", encoding="utf-8") as f:
            f.write(INDEX)
        run = stamp(source, page, index)
        check(run.returncode == 0, "stamp failed: %s" % run.stderr)
        worker = worker_page(page)
        version = worker["version"]
        html = read(page, "index.html").decode()
        # The page's script and style inside it, the version on the page and on what it names.
        check('<html lang="en" data-version="%s">' % version in html, "index.html carries no version")
        check('<script data-file="page.js">\nvar shown = 1;\n</script>' in html and 'src="page.js' not in html,
              "page.js is not inside")
        check('<style data-file="page.css">\nbody { margin: 0; }\n</style>' in html and 'href="page.css' not in html,
              "page.css is not inside")
        check('href="estatium.wasm?v=%s"' % version in html, "the preload is not of the version")
        check('href="apple-touch-icon.png?v=%s"' % version in html, "the touch icon is not of the version")
        check('href="manifest.webmanifest"' in html, "the manifest's address changed")
        # The worker keeps what the page asks for, each file with its hash.
        want = {"index.html", "estatium.wasm?v=" + version, "apple-touch-icon.png?v=" + version,
                "manifest.webmanifest", "icon-512.png"}
        check(set(worker["files"]) == want, "the worker keeps %s" % sorted(worker["files"]))
        for address, digest in worker["files"].items():
            check(hashlib.sha256(read(page, address.split("?")[0])).hexdigest() == digest, "%s: not its hash" % address)
        # gzip copies of what compresses, none of pictures; no brotli copy without brotli.
        for name in ("index.html", "sw.js", "page.js", "estatium.wasm", "manifest.webmanifest"):
            check(gzip.decompress(read(page, name + ".gz")) == read(page, name), "%s.gz is not %s" % (name, name))
        names = os.listdir(page)
        check("icon-512.png.gz" not in names, "a picture compressed")
        check(not any(n.endswith(".br") for n in names), "a brotli copy without brotli")
        check("gone.js.gz" not in names, "the copy of a file that is gone stays")

        # Again, and again from the index.html it wrote: the same bytes.
        before = snapshot(page)
        for again in (index, os.path.join(page, "index.html")):
            shutil.copy(again, os.path.join(work, "again.html"))
            run = stamp(source, page, os.path.join(work, "again.html"))
            check(run.returncode == 0 and snapshot(page) == before, "run again from %s: not the same" % again)

        # A changed file is a new version, everywhere.
        with open(os.path.join(page, "estatium.wasm"), "ab") as f:
            f.write(b"\0")
        stamp(source, page, index)
        newer = worker_page(page)["version"]
        check(newer != version, "a changed file kept the version")
        check('data-version="%s"' % newer in read(page, "index.html").decode(), "index.html kept the old version")
        # And from the index.html it wrote, a changed script is put inside anew.
        with open(os.path.join(page, "page.js"), "wb") as f:
            f.write(b"var shown = 2;\n")
        shutil.copy(os.path.join(page, "index.html"), os.path.join(work, "again.html"))
        stamp(source, page, os.path.join(work, "again.html"))
        html = read(page, "index.html").decode()
        check("var shown = 2;" in html and "var shown = 1;" not in html, "the changed script is not inside")
        check(worker_page(page)["version"] != newer, "a changed script kept the version")

        # A script that would end the page's own script early is refused, nothing written.
        before = snapshot(page)
        with open(os.path.join(page, "page.js"), "wb") as f:
            f.write(b"document.write('</script>');\n")
        run = stamp(source, page, index)
        check(run.returncode != 0 and "page.js" in run.stderr, "a script holding </script> was put inside")
        after = snapshot(page)
        del after["page.js"], before["page.js"]
        check(after == before, "a refused stamp changed the page")

        # With brotli, a copy of each that brotli's own reader gives back.
        brotli = shutil.which("brotli")
        if brotli:
            with open(os.path.join(page, "page.js"), "wb") as f:
                f.write(FILES["page.js"])
            run = stamp(source, page, index, "--brotli", brotli)
            check(run.returncode == 0, "stamp with brotli failed: %s" % run.stderr)
            for name in ("index.html", "sw.js", "estatium.wasm"):
                back = subprocess.run([brotli, "-d", "-c", os.path.join(page, name + ".br")], capture_output=True)
                check(back.stdout == read(page, name), "%s.br is not %s" % (name, name))
        else:
            print("brotli is not installed: its copies are not checked")
    finally:
        shutil.rmtree(work)
    for f in failures:
        print("FAILED: " + f)
    print("stamp_page: %d checks failed" % len(failures) if failures else "stamp_page: passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
