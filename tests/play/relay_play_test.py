#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The relay for online play as ./play starts it: beside the page (scripts/serve_web.py) and on
its own (./play --relay), each with its keys in a directory of the test's own.

Usage: relay_play_test.py SOURCE_DIR CASE
Exits 0 when the case passes, 1 when it fails, 77 when skipped (./play --relay would install
a package first).
"""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import urllib.error
import urllib.request

import play_test
from play_test import Failure, expect, free_port, not_installed, play

SKIP = 77
RELAY_STATE = tempfile.mkdtemp(prefix="estatium-play-relay-")


def serve(source, page, port, env=None):
    return play_test.serve(source, page, port, env={"ESTATIUM_RELAY_STATE": RELAY_STATE, **(env or {})})


def get(url):
    """(status, body) of a GET."""
    try:
        with urllib.request.urlopen(url, timeout=10) as r:
            return r.status, r.read()
    except urllib.error.HTTPError as e:
        return e.code, e.read()


def relay_pids():
    """The nats-server processes of the tests' relays."""
    out = subprocess.run(["pgrep", "-f", "nats-server -c " + RELAY_STATE], capture_output=True, text=True).stdout
    return out.split()


def case_serve_online_json(source, binary, page):
    # A relay starts beside the page: online.json says where, its room service opens rooms
    # whose page is this one, and Ctrl-C stops the relay with the page's server.
    if not os.path.isdir(os.path.join(source, "relay", "node_modules")):
        raise Failure("the relay's modules are not installed (scripts/setup.sh test)")
    port = free_port()
    p = serve(source, page, str(port))
    try:
        line = p.stdout.readline()
        expect(line.startswith("ESTATIUM is served at http://127.0.0.1:%d/" % port), "the first line: %r" % line)
        status, body = get("http://127.0.0.1:%d/online.json" % port)
        expect(status == 200, "online.json: %d" % status)
        where = json.loads(body)
        expect(sorted(where) == ["nats", "service", "ws"] and where["ws"][0].startswith("ws://127.0.0.1:")
               and where["nats"][0].startswith("nats://127.0.0.1:"), "online.json: %r" % where)
        req = urllib.request.Request(where["service"] + "/rooms", data=b"{}", method="POST")
        with urllib.request.urlopen(req, timeout=10) as r:
            room = json.load(r)
        expect(room["page"] == "http://127.0.0.1:%d/" % port and room["servers"]["ws"] == where["ws"],
               "the room: %r" % {k: room[k] for k in ("page", "servers")})
        expect(relay_pids(), "no nats-server runs")
        p.send_signal(signal.SIGINT)
        p.wait(timeout=20)
        expect(p.returncode == 0, "exit status %d after Ctrl-C" % p.returncode)
        expect(not relay_pids(), "nats-server outlived the page's server")
    finally:
        if p.poll() is None:
            p.kill()
        p.communicate()


def case_serve_without_relay(source, binary, page):
    # No nats-server: one line says the page plays alone, the page is served as ever and
    # there is no online.json.
    port = free_port()
    p = serve(source, page, str(port), env={"ESTATIUM_NATS_SERVER": "/nonexistent/nats-server"})
    try:
        line = p.stdout.readline()
        expect(line.startswith("ESTATIUM is served at http://127.0.0.1:%d/" % port), "the first line: %r" % line)
        expect(get("http://127.0.0.1:%d/" % port) == (200, b"<title>the page</title>\n"), "the page is not served")
        expect(get("http://127.0.0.1:%d/online.json" % port)[0] == 404, "online.json without a relay")
        p.send_signal(signal.SIGINT)
        p.wait(timeout=20)
        err = p.stderr.read()
        expect("nats-server" in err and "the page plays on this machine alone" in err, "what it said: %r" % err)
    finally:
        if p.poll() is None:
            p.kill()
        p.communicate()


def case_play_relay(source, binary, page):
    # ./play --relay: the relay in the foreground, its room service's URL said, rooms opened
    # from it, Ctrl-C ending every part; its own options refused as its help tells them.
    helped = play(source, "--relay", "--help")
    expect(helped.returncode == 0 and "--servers" in helped.stdout and "--tls-cert" in helped.stdout,
           "./play --relay --help: %d %r" % (helped.returncode, helped.stdout[-2000:]))
    wrong = play(source, "--relay", "--servers", "0")
    expect(wrong.returncode == 2 and "--servers" in wrong.stderr, "./play --relay --servers 0: %d %r"
           % (wrong.returncode, wrong.stderr[-2000:]))
    # In a session of its own, so that Ctrl-C reaches every process of it as a terminal sends it.
    p = subprocess.Popen([os.path.join(source, "play"), "--relay", "--ports", "auto", "--state", RELAY_STATE],
                         cwd=tempfile.gettempdir(), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True, start_new_session=True)
    try:
        line = p.stdout.readline()
        found = re.fullmatch(r"ESTATIUM relay is up\. Room service: (http://127\.0\.0\.1:\d+)\n", line)
        expect(found, "the first line: %r" % line)
        said = [p.stdout.readline() for _ in range(3)]
        expect(said[1].strip().startswith("host a game with: estatium --host " + found.group(1)) and
               "--host 0.0.0.0" in said[2], "what it said next: %r" % said)
        req = urllib.request.Request(found.group(1) + "/rooms", data=b"{}", method="POST")
        with urllib.request.urlopen(req, timeout=10) as r:
            expect(r.status == 201 and len(json.load(r)["seats"]) == 4, "no room opened")
        expect(relay_pids(), "no nats-server runs")
        os.killpg(p.pid, signal.SIGINT)
        p.wait(timeout=20)
        expect(p.returncode == 0, "exit status %d after Ctrl-C" % p.returncode)
        expect(not relay_pids(), "nats-server outlived the relay")
    finally:
        if p.poll() is None:
            p.kill()
        p.communicate()


def relay_packages_missing(source):
    """The Debian packages ./play --relay would install, read from its setup."""
    with open(os.path.join(source, "scripts", "setup.sh")) as f:
        setup = f.read()
    names = re.search(r"^\s*packages=\((nodejs[^)]*)\)", setup, re.M).group(1).split() + ["nats-server"]
    return not_installed(names)


CASES = {
    "serve_online_json": case_serve_online_json,
    "serve_without_relay": case_serve_without_relay,
    "play_relay": case_play_relay,
}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in CASES:
        print(__doc__, file=sys.stderr)
        return 2
    source, name = os.path.abspath(sys.argv[1]), sys.argv[2]
    if name == "play_relay" and relay_packages_missing(source):
        print("SKIPPED: ./play --relay would install %s" % " ".join(relay_packages_missing(source)), file=sys.stderr)
        return SKIP
    with tempfile.TemporaryDirectory(prefix="estatium-play-") as page:
        with open(os.path.join(page, "index.html"), "w") as f:
            f.write("<title>the page</title>\n")
        try:
            CASES[name](source, None, page)
        except Failure as e:
            print("FAILED %s: %s" % (name, e), file=sys.stderr)
            return 1
        finally:
            shutil.rmtree(RELAY_STATE, ignore_errors=True)
    print("passed %s" % name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
