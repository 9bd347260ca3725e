# SPDX-License-Identifier: MIT
"""A relay on free loopback ports beside a page served on this machine (./play --web), and
the page's online.json telling where it is: {"service": URL, "ws": [URL...], "nats": [URL...]}.

    relay = local_relay.start(page_url)      # None when no relay could start: it said why
    handler = local_relay.answering_online_json(handler, relay)
    ...
    relay.stop()
"""

import functools
import io
import json
import os
import selectors
import subprocess
import sys
import time
import urllib.parse

from start_relay import die_with_parent, default_state_dir

HERE = os.path.dirname(os.path.abspath(__file__))


class LocalRelay:
    def __init__(self, proc, info):
        self.proc = proc
        self.info = info
        self.online_json = json.dumps({"service": info["service"], "ws": info["ws"], "nats": info["nats"]}).encode()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def start(page_url, timeout=30):
    """Starts the relay (its keys in ESTATIUM_RELAY_STATE, else the user's state directory)
    and waits until it is ready; None when it cannot start, after its own line on stderr."""
    state = os.environ.get("ESTATIUM_RELAY_STATE") or default_state_dir()
    argv = [sys.executable, os.path.join(HERE, "start_relay.py"), "--state", state, "--ports", "auto",
            "--print-json", "--name", "estatium-web", "--page", page_url]
    proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, preexec_fn=die_with_parent)
    line = b""
    with selectors.DefaultSelector() as sel:
        sel.register(proc.stdout, selectors.EVENT_READ)
        end = time.monotonic() + timeout
        while not line.endswith(b"\n") and time.monotonic() < end:
            if not sel.select(timeout=max(0.0, end - time.monotonic())):
                break
            chunk = os.read(proc.stdout.fileno(), 65536)
            if not chunk:
                break
            line += chunk
    try:
        relay = LocalRelay(proc, json.loads(line))
    except (ValueError, KeyError, TypeError):
        LocalRelay(proc, {"service": "", "ws": [], "nats": []}).stop()
        return None
    return relay


def answering_online_json(factory, relay):
    """The request handler (a class, or a functools.partial of one) answering GET /online.json
    with the relay's place, and everything else as before."""
    if relay is None:
        return factory
    partial = factory if isinstance(factory, functools.partial) else None
    base = partial.func if partial else factory

    class Handler(base):
        def send_head(self):
            if urllib.parse.urlsplit(self.path).path != "/online.json":
                return super().send_head()
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(relay.online_json)))
            self.send_header("Cache-Control", "no-store")
            self.end_headers()
            return io.BytesIO(relay.online_json)

    return functools.partial(Handler, *partial.args, **partial.keywords) if partial else Handler
