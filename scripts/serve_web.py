#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves the web page on this machine alone: python3 serve_web.py PAGE_DIRECTORY
(python3 serve_web.py --check only checks the port.)

The port is ESTATIUM_WEB_PORT, 8000 unless set. A port that is no number from 1 to 65535,
or one that cannot be served on (taken by another program, or kept for the system), is
refused in one line naming the port and ESTATIUM_WEB_PORT, with exit status 1.

Beside the page it starts a relay for online play on free loopback ports (relay/local_relay.py)
and serves /online.json telling the page where it is; when the relay cannot start (or
ESTATIUM_WEB_RELAY=off), there is no online.json and the page plays on this machine alone.
"""

import errno
import functools
import http.server
import os
import re
import sys

ADDRESS = "127.0.0.1"
DEFAULT_PORT = "8000"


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


def main(argv):
    if len(argv) == 2 and argv[1] == "--check":
        return 0 if port_given() is not None else 1
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        return refuse("usage: serve_web.py PAGE_DIRECTORY (the directory of the built page) | --check")
    port = port_given()
    if port is None:
        return 1
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=argv[1])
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
    """The local relay for online play, answered as /online.json; None without one."""
    if os.environ.get("ESTATIUM_WEB_RELAY") == "off":
        return None
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "relay"))
    import local_relay

    try:
        relay = local_relay.start("http://%s:%d/" % (ADDRESS, port))
    except KeyboardInterrupt:
        relay = None
    if relay is None:
        print("estatium: no relay for online play: the page plays on this machine alone", file=sys.stderr, flush=True)
        return None
    server.RequestHandlerClass = local_relay.answering_online_json(server.RequestHandlerClass, relay)
    print("Online play: rooms from %s" % relay.info["service"], file=sys.stderr, flush=True)
    return relay


if __name__ == "__main__":
    sys.exit(main(sys.argv))
