#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves the web page on this machine alone: python3 serve_web.py PAGE_DIRECTORY
(python3 serve_web.py --check only checks the port.)

The port is ESTATIUM_WEB_PORT, 8000 unless set. A port that is no number from 1 to 65535,
or one that cannot be served on (taken by another program, or kept for the system), is
refused in one line naming the port and ESTATIUM_WEB_PORT, with exit status 1.

Each file goes with its type, and compressed when the browser takes it so: the copy the
build made beside it (NAME.br for brotli, NAME.gz for gzip) is sent as it is. A file asked
for with the page's version (NAME?v=VERSION, the version sw.js names) never changes, and
the browser may keep it for a year; everything else it asks again for each time
(no-cache): index.html, the service worker, the manifest. Connections are kept open
(HTTP/1.1), so that the page's files come without a new connection each.
"""

import email.utils
import errno
import functools
import http.server
import os
import re
import sys
import urllib.parse

ADDRESS = "127.0.0.1"
DEFAULT_PORT = "8000"
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".bin": "application/octet-stream",
}
# The encodings of the copies beside a file, in the order they are preferred.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
FOREVER = "public, max-age=31536000, immutable"
# The version the service worker names: 'const PAGE = {... "version": "..."'.
WORKER_VERSION = re.compile(rb'"version":\s*"([0-9a-f]+)"')


def refuse(line):
    print("estatium: " + line, file=sys.stderr)
    return 1


def port_given():
    """The port of ESTATIUM_WEB_PORT, or None when it is no port."""
    given = os.environ.get("ESTATIUM_WEB_PORT", DEFAULT_PORT)
    # Digits only: int() would take blanks, signs, underscores and digits of other scripts.
    if re.fullmatch(r"[0-9]{1,5}", given) and 1 <= int(given) <= 65535:
        return int(given)
    refuse("ESTATIUM_WEB_PORT=%s is no port: give a number from 1 to 65535" % ascii(given[:20])[1:-1])
    return None


def accepted(header):
    """The codings of ENCODINGS an Accept-Encoding header takes: those it names, or all that
    it does not refuse (q=0) when it names "*". A weight that is no number refuses."""
    taken, refused = set(), set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        name = name.strip().lower()
        q = re.search(r"\bq\s*=\s*([^;\s]*)", params)
        try:
            weight = float(q.group(1)) if q else 1.0
        except ValueError:
            weight = 0.0
        (taken if weight > 0 else refused).add(name)
    if "*" in taken:
        taken |= {coding for coding, _ in ENCODINGS if coding not in refused}
    return taken - refused


def current_copy(path, copy):
    """True when the compressed copy is there and no older than the file (not a stale one)."""
    try:
        # Whole seconds: the brotli program gives its copy the file's time without the fraction.
        return os.path.isfile(copy) and int(os.stat(copy).st_mtime) >= int(os.stat(path).st_mtime)
    except OSError:
        return False


class PageHandler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Each write goes out at once: with Nagle's algorithm a small one (a response's headers,
    # a small file) waits on a kept-open connection for the browser to acknowledge the one
    # before, which it may delay by tens of milliseconds.
    disable_nagle_algorithm = True

    def page_version(self):
        try:
            with open(os.path.join(self.directory, "sw.js"), "rb") as f:
                found = WORKER_VERSION.search(f.read(4096))
        except OSError:
            return None
        return found.group(1).decode("ascii") if found else None

    def send_head(self):
        url = urllib.parse.urlsplit(self.path)
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not url.path.endswith("/"):
                return super().send_head()  # the redirect to the folder's address
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()  # a listing, or not found
        types = TYPES.get(os.path.splitext(path)[1].lower()) or self.guess_type(path)
        variants = [(coding, path + suffix) for coding, suffix in ENCODINGS if current_copy(path, path + suffix)]
        taken = accepted(self.headers.get("Accept-Encoding"))
        coding, chosen = next(((c, p) for c, p in variants if c in taken), (None, path))
        try:
            f = open(chosen, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        try:
            fs = os.fstat(f.fileno())
            modified = os.stat(path).st_mtime
            since = self.headers.get("If-Modified-Since")
            if since and not self.headers.get("If-None-Match"):
                try:
                    if int(modified) <= email.utils.parsedate_to_datetime(since).timestamp():
                        self.send_response(304)
                        self.send_caching(url, variants)
                        self.send_header("Content-Length", "0")
                        self.end_headers()
                        f.close()
                        return None
                except (TypeError, ValueError, IndexError, OverflowError):
                    pass
            self.send_response(200)
            self.send_header("Content-Type", types)
            if coding:
                self.send_header("Content-Encoding", coding)
            self.send_caching(url, variants)
            self.send_header("Content-Length", str(fs.st_size))
            self.send_header("Last-Modified", self.date_time_string(modified))
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def send_caching(self, url, variants):
        if variants:
            self.send_header("Vary", "Accept-Encoding")
        version = urllib.parse.parse_qs(url.query).get("v")
        current = self.page_version()
        self.send_header("Cache-Control", FOREVER if version and current and version == [current] else "no-cache")


def main(argv):
    if len(argv) == 2 and argv[1] == "--check":
        return 0 if port_given() is not None else 1
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        return refuse("usage: serve_web.py PAGE_DIRECTORY (the directory of the built page) | --check")
    port = port_given()
    if port is None:
        return 1
    handler = functools.partial(PageHandler, directory=argv[1])
    try:
        server = http.server.ThreadingHTTPServer((ADDRESS, port), handler)
    except OSError as e:
        why = "it is already in use" if e.errno == errno.EADDRINUSE else (e.strerror or str(e)).lower()
        return refuse("cannot serve the page on port %d (%s): choose another port with ESTATIUM_WEB_PORT, "
                      "e.g. ESTATIUM_WEB_PORT=8080 ./play --web" % (port, why))
    relay = start_relay(server, port)
    print("ESTATIUM is served at http://%s:%d/ - open it in a browser; Ctrl-C stops the server." % (ADDRESS, port),
          flush=True)
    with server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
        finally:
            if relay:
                relay.stop()
    return 0


def start_relay(server, port):
    """Beside the page, a relay for online play on free loopback ports (relay/local_relay.py),
    told to the page as /online.json; None when it cannot start (or ESTATIUM_WEB_RELAY=off):
    then there is no online.json and the page plays on this machine alone."""
    if os.environ.get("ESTATIUM_WEB_RELAY") == "off":
        return None
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "relay"))
    import local_relay

    try:
        relay = local_relay.start("http://%s:%d/" % (ADDRESS, port))
    except KeyboardInterrupt:
        raise SystemExit(0)  # Ctrl-C while the relay starts: the relay ends with this program
    if relay is None:
        print("estatium: no relay for online play: the page plays on this machine alone", file=sys.stderr, flush=True)
        return None
    server.RequestHandlerClass = local_relay.answering_online_json(server.RequestHandlerClass, relay)
    print("Online play: rooms from %s" % relay.info["service"], file=sys.stderr, flush=True)
    return relay


if __name__ == "__main__":
    sys.exit(main(sys.argv))
