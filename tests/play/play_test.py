#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The ./play script as a person runs it, and the script that serves the web page.

Usage: play_test.py SOURCE_DIR ESTATIUM_BINARY CASE

serve_*: scripts/serve_web.py on this machine's loopback, with ESTATIUM_WEB_PORT; what it
         sends with each file (type, compressed copy, caching) on a page of the case's own.
play_*:  ./play itself, which builds the release build (./play --web: the web page) when it
         is not up to date (the Debian packages it needs must be there: the case is skipped
         otherwise, never installing anything).
Exits 0 when the case passes, 1 when it fails, 77 when skipped.
"""

import gzip
import http.client
import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

SKIP = 77
BUILDING = re.compile(r"^Building ESTATIUM\.\.\.$")


class Failure(Exception):
    pass


def expect(cond, message):
    if not cond:
        raise Failure(message)


def serve(source, page, port, env=None, **kw):
    """scripts/serve_web.py serving page on port, with env's variables besides the port."""
    env = dict(os.environ, ESTATIUM_WEB_PORT=port, **(env or {}))
    return subprocess.Popen([sys.executable, os.path.join(source, "scripts", "serve_web.py"), page], env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **kw)


def refused(source, page, port):
    """The run of the server on port, which must end by itself: (status, stdout, stderr)."""
    p = serve(source, page, port)
    try:
        out, err = p.communicate(timeout=20)
    except subprocess.TimeoutExpired:
        p.kill()
        p.communicate()
        raise Failure("ESTATIUM_WEB_PORT=%r: the server did not refuse" % port)
    return p.returncode, out, err


def case_serve_busy_port(source, binary, page):
    # A port another program listens on: one line naming the port and how to choose
    # another, no traceback, and a failing status.
    with socket.socket() as taken:
        taken.bind(("127.0.0.1", 0))
        taken.listen()
        port = taken.getsockname()[1]
        status, out, err = refused(source, page, str(port))
    lines = err.splitlines()
    expect(status == 1, "exit status %d" % status)
    expect(out == "", "it said it serves: %r" % out)
    expect(len(lines) == 1, "not one line: %r" % err)
    expect(str(port) in lines[0] and "ESTATIUM_WEB_PORT" in lines[0] and "already in use" in lines[0],
           "the line: %r" % lines[0])


def case_serve_bad_port(source, binary, page):
    # Whatever ESTATIUM_WEB_PORT holds that is no port from 1 to 65535 is refused in one
    # printable line before anything listens.
    for given in ("0", "65536", "99999999", "80a", " 8000", "+8000", "8_000", "-1", "", "\uff18\uff10",
                  "\x1b[2J8000"):
        status, out, err = refused(source, page, given)
        lines = err.splitlines()
        expect(status == 1 and out == "", "ESTATIUM_WEB_PORT=%r: status %d, %r" % (given, status, out))
        expect(len(lines) == 1 and "ESTATIUM_WEB_PORT" in lines[0] and "1 to 65535" in lines[0],
               "ESTATIUM_WEB_PORT=%r: %r" % (given, err))
        expect(all(" " <= c <= "~" for c in lines[0]), "ESTATIUM_WEB_PORT=%r: the line is not plain: %r" % (given, err))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def case_serve_page(source, binary, page):
    # A free port: the line with the address, the page served from it, Ctrl-C stops it.
    port = free_port()
    p = serve(source, page, str(port))
    try:
        line = p.stdout.readline()
        expect(line == "ESTATIUM is served at http://127.0.0.1:%d/ - open it in a browser; Ctrl-C stops the server.\n"
               % port, "the first line: %r" % line)
        with urllib.request.urlopen("http://127.0.0.1:%d/" % port, timeout=10) as r:
            expect(r.read() == b"<title>the page</title>\n", "the page served is not the page's")
        p.send_signal(signal.SIGINT)
        p.wait(timeout=10)
        expect(p.returncode == 0, "exit status %d after Ctrl-C" % p.returncode)
    finally:
        if p.poll() is None:
            p.kill()
        p.communicate()


FOREVER = "public, max-age=31536000, immutable"


def header_page(page):
    """A built page in small: its files, the compressed copies the build makes beside them,
    a copy older than its file (left by an earlier build: never sent), and the service
    worker naming the version."""
    files = {
        "index.html": b"<title>the page</title>\n" * 20,
        "page.js": b"'use strict';\n" * 50,
        "page.css": b"body { margin: 0; }\n" * 30,
        "estatium.wasm": b"\0asm\1\0\0\0" + bytes(range(256)) * 8,
        "manifest.webmanifest": b'{"name": "ESTATIUM"}\n',
        "icon-192.png": b"\x89PNG\r\n\x1a\n" + bytes(100),
        "sw.js": b'const PAGE = {\n "version": "0123abcd"\n};\n',
    }
    for name, data in files.items():
        with open(os.path.join(page, name), "wb") as f:
            f.write(data)
    for name in ("index.html", "page.js", "estatium.wasm", "sw.js", "page.css"):
        with open(os.path.join(page, name + ".gz"), "wb") as f:
            f.write(gzip.compress(files[name], mtime=0))
    for name in ("index.html", "page.js", "estatium.wasm"):
        # The server sends a copy as it is: any bytes stand for brotli's here.
        with open(os.path.join(page, name + ".br"), "wb") as f:
            f.write(b"brotli copy of " + name.encode())
    past = time.time() - 3600
    os.utime(os.path.join(page, "page.css.gz"), (past, past))
    return files


def case_serve_headers(source, binary, page):
    # Each file with its type; the compressed copy the browser takes (brotli before gzip,
    # none refused with q=0), Vary where there are copies; the page's versioned addresses
    # kept for a year, the rest asked again each time; all on one kept-open connection.
    files = header_page(page)
    port = free_port()
    p = serve(source, page, str(port))
    table = (
        # address, Accept-Encoding, type, encoding sent, cache, Vary
        ("/", "gzip, deflate, br", "text/html; charset=utf-8", "br", "no-cache", True),
        ("/index.html", "gzip", "text/html; charset=utf-8", "gzip", "no-cache", True),
        ("/page.js?v=0123abcd", "gzip, br", "text/javascript; charset=utf-8", "br", FOREVER, True),
        ("/page.js?v=0123abcd", "br;q=0, gzip", "text/javascript; charset=utf-8", "gzip", FOREVER, True),
        ("/page.js?v=0123abcd", "gzip;q=0", "text/javascript; charset=utf-8", None, FOREVER, True),
        ("/page.js?v=0123abcd", "*;q=0.5, br;q=0", "text/javascript; charset=utf-8", "gzip", FOREVER, True),
        ("/page.js?v=0123abcd", "identity, br;q=x", "text/javascript; charset=utf-8", None, FOREVER, True),
        ("/page.js?v=99999999", "br", "text/javascript; charset=utf-8", "br", "no-cache", True),
        ("/page.js", None, "text/javascript; charset=utf-8", None, "no-cache", True),
        ("/estatium.wasm?v=0123abcd", "gzip, deflate, br", "application/wasm", "br", FOREVER, True),
        ("/estatium.wasm?v=0123abcd", "gzip", "application/wasm", "gzip", FOREVER, True),
        ("/manifest.webmanifest", "gzip, br", "application/manifest+json", None, "no-cache", False),
        ("/sw.js", "gzip, br", "text/javascript; charset=utf-8", "gzip", "no-cache", True),
        ("/icon-192.png?v=0123abcd", "gzip, br", "image/png", None, FOREVER, False),
        ("/page.css?v=0123abcd", "gzip", "text/css; charset=utf-8", None, FOREVER, False),
    )
    try:
        p.stdout.readline()
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        for address, accepts, kind, coding, cache, vary in table:
            for method in ("GET", "HEAD"):
                connection.request(method, address, headers={"Accept-Encoding": accepts} if accepts else {})
                r = connection.getresponse()
                body = r.read()
                what = "%s %s (Accept-Encoding: %s)" % (method, address, accepts)
                expect(r.status == 200 and r.version == 11, "%s: %d HTTP/%d" % (what, r.status, r.version))
                expect(r.getheader("Content-Type") == kind, "%s: type %s" % (what, r.getheader("Content-Type")))
                expect(r.getheader("Content-Encoding") == coding, "%s: encoding %s" % (what, r.getheader("Content-Encoding")))
                expect(r.getheader("Cache-Control") == cache, "%s: Cache-Control %s" % (what, r.getheader("Cache-Control")))
                expect((r.getheader("Vary") == "Accept-Encoding") == vary, "%s: Vary %s" % (what, r.getheader("Vary")))
                name = address.split("?")[0].lstrip("/") or "index.html"
                sent = {"br": b"brotli copy of " + name.encode(), "gzip": None, None: files[name]}[coding]
                if method == "HEAD":
                    expect(body == b"", "%s: a body" % what)
                elif coding == "gzip":
                    expect(gzip.decompress(body) == files[name], "%s: the gzip copy is not the file" % what)
                else:
                    expect(body == sent, "%s: not the bytes of %s" % (what, coding or "the file"))
                expect(r.getheader("Connection") != "close", "%s: the connection was closed" % what)
        # Asked again with the time it was sent: not modified, nothing sent, the same caching.
        connection.request("GET", "/", headers={"Accept-Encoding": "gzip"})
        r = connection.getresponse()
        r.read()
        connection.request("GET", "/", headers={"Accept-Encoding": "gzip", "If-Modified-Since": r.getheader("Last-Modified")})
        again = connection.getresponse()
        expect(again.status == 304 and again.read() == b"" and again.getheader("Cache-Control") == "no-cache",
               "asked again unchanged: %d" % again.status)
        # What is not there, or outside the page, is not found.
        for address in ("/nothing.js", "/../" + os.path.basename(page) + "/index.html", "/%2e%2e/etc/passwd"):
            connection.request("GET", address)
            r = connection.getresponse()
            body = r.read()
            expect(r.status == 404, "%s: %d" % (address, r.status))
            connection.close()
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        connection.close()
        p.send_signal(signal.SIGINT)
        p.wait(timeout=10)
        expect(p.returncode == 0, "exit status %d after Ctrl-C" % p.returncode)
    finally:
        if p.poll() is None:
            p.kill()
        p.communicate()


def play_packages_missing(source, web):
    """The Debian packages ./play (web: ./play --web) would install, read from its setup."""
    with open(os.path.join(source, "scripts", "setup.sh")) as f:
        setup = f.read()
    names = re.search(r"^packages=\(([^)]*)\)", setup, re.M).group(1).split()
    if web:
        names += re.search(r"^\s*packages\+=\((emscripten[^)]*)\)", setup, re.M).group(1).split()
    return not_installed(names)


def not_installed(names):
    """The Debian packages of names that are not installed."""
    missing = []
    for name in names:
        r = subprocess.run(["dpkg-query", "-W", "-f=${Status}", name], capture_output=True, text=True)
        if "install ok installed" not in r.stdout:
            missing.append(name)
    return missing


def play(source, *args, env=None):
    return subprocess.run([os.path.join(source, "play")] + list(args), cwd=tempfile.gettempdir(),
                          env=dict(os.environ, **(env or {})), stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, timeout=1500)


def case_play_options(source, binary, page):
    # The options reach the game: --version and --help print theirs, a mistake is refused
    # with the game's status. A build that is up to date says nothing; one that is not says
    # one line before it.
    version = subprocess.run([binary, "--version"], capture_output=True, text=True, check=True).stdout
    first = play(source, "--version")
    expect(first.returncode == 0, "./play --version: status %d, %s" % (first.returncode, first.stderr[-2000:]))
    lines = first.stdout.splitlines(keepends=True)
    if lines and BUILDING.match(lines[0].rstrip("\n")):
        lines = lines[1:]
    expect("".join(lines) == version, "./play --version, maybe building first, printed %r" % first.stdout[-2000:])
    cases = (
        ("--version", 0, version, ""),
        ("--help", 0, subprocess.run([binary, "--help"], capture_output=True, text=True).stdout, ""),
        ("--no-such-option", 2, "", "estatium: "),
    )
    for option, status, out, err in cases:
        r = play(source, option)
        expect(r.returncode == status, "./play %s: status %d, %r" % (option, r.returncode, r.stderr))
        expect(r.stdout == out, "./play %s printed %r" % (option, r.stdout[-2000:]))
        expect(r.stderr.startswith(err) and (err or r.stderr == ""), "./play %s said %r" % (option, r.stderr[-2000:]))


def case_play_web_busy_port(source, binary, page):
    # ./play --web on a taken port: the page is built (quietly when it is up to date), then
    # one line names the port and ESTATIUM_WEB_PORT. A port that is no port is refused
    # before anything is built.
    bad = play(source, "--web", env={"ESTATIUM_WEB_PORT": "80a"})
    expect(bad.returncode == 1 and bad.stdout == "" and len(bad.stderr.splitlines()) == 1 and
           "ESTATIUM_WEB_PORT=80a is no port" in bad.stderr, "ESTATIUM_WEB_PORT=80a: %d %r %r"
           % (bad.returncode, bad.stdout, bad.stderr[-2000:]))
    with socket.socket() as taken:
        taken.bind(("127.0.0.1", 0))
        taken.listen()
        port = taken.getsockname()[1]
        for run in ("first", "up to date"):
            r = play(source, "--web", env={"ESTATIUM_WEB_PORT": str(port)})
            lines = r.stderr.splitlines()
            expect(r.returncode == 1, "%s run: status %d, %r" % (run, r.returncode, r.stderr[-2000:]))
            expect(len(lines) == 1 and str(port) in lines[0] and "ESTATIUM_WEB_PORT" in lines[0],
                   "%s run: %r" % (run, r.stderr[-2000:]))
            expect("Traceback" not in r.stderr, "%s run: a traceback" % run)
            expected_out = ("", "Building ESTATIUM...\n") if run == "first" else ("",)
            expect(r.stdout in expected_out, "%s run printed %r" % (run, r.stdout[-2000:]))


CASES = {
    "serve_busy_port": case_serve_busy_port,
    "serve_bad_port": case_serve_bad_port,
    "serve_page": case_serve_page,
    "serve_headers": case_serve_headers,
    "play_options": case_play_options,
    "play_web_busy_port": case_play_web_busy_port,
}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in CASES:
        print(__doc__, file=sys.stderr)
        return 2
    source, binary, name = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    if name.startswith("play_"):
        missing = play_packages_missing(source, web=name.startswith("play_web"))
        if missing:
            print("SKIPPED: ./play would install %s" % " ".join(missing), file=sys.stderr)
            return SKIP
    with tempfile.TemporaryDirectory(prefix="estatium-play-") as page:
        with open(os.path.join(page, "index.html"), "w") as f:
            f.write("<title>the page</title>\n")
        try:
            CASES[name](source, binary, page)
        except Failure as e:
            print("FAILED %s: %s" % (name, e), file=sys.stderr)
            return 1
    print("passed %s" % name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
