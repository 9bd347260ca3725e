#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Starts an ESTATIUM relay in the foreground: nats-server (one, or a cluster of several) with
the project's configuration, and the room service; Ctrl-C (or SIGTERM) stops them all.

  start_relay.py [--state DIR] [--ports auto] [--print-json] [--servers N] ...

With --print-json, one JSON line tells where the relay is once every part is ready:
  {"service": URL, "ws": [URL...], "nats": [URL...], "servers": [{"name", "pid", "nats", "ws",
   "route", "monitor"}...], "state": DIR, "pid": PID, "service_pid": PID}
and nothing else is printed on standard output. Run with --help for every option.
"""

import argparse
import ctypes
import json
import os
import secrets
import shutil
import signal
import socket
import subprocess
import sys
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATE = os.path.join(HERE, "nats-server.conf.in")
SERVICE = os.path.join(HERE, "room_service.mjs")
DEFAULTS = {"port": 4280, "nats_port": 4222, "ws_port": 4223, "route_port": 6222}


class RelayError(Exception):
    pass


def say(line):
    print("estatium relay: " + line, file=sys.stderr, flush=True)


def default_state_dir():
    base = os.environ.get("XDG_STATE_HOME") or os.path.join(os.path.expanduser("~"), ".local", "state")
    return os.path.join(base, "estatium", "relay")


def find_program(names, env):
    given = os.environ.get(env)
    if given:
        return given
    for name in names:
        found = shutil.which(name) or next(
            (os.path.join(d, name) for d in ("/usr/sbin", "/usr/bin") if os.access(os.path.join(d, name), os.X_OK)),
            None)
        if found:
            return found
    return None


def conf_string(text):
    """A string of nats-server's configuration language, quoted."""
    return json.dumps(str(text))


def free_ports(host, count):
    """Ports free on host now: held open together so that no two are the same."""
    socks = []
    try:
        for _ in range(count):
            s = socket.socket(socket.AF_INET6 if ":" in host else socket.AF_INET, socket.SOCK_STREAM)
            s.bind((host, 0))
            socks.append(s)
        return [s.getsockname()[1] for s in socks]
    finally:
        for s in socks:
            s.close()


def url_host(host):
    if host in ("0.0.0.0", ""):
        return "127.0.0.1"
    if host == "::":
        return "[::1]"
    return "[%s]" % host if ":" in host else host


def listen_of(host, port):
    return "%s:%d" % ("[%s]" % host if ":" in host else host, port)


def die_with_parent():
    """In a child: ends it with SIGKILL when the relay itself ends, however it ends."""
    try:
        ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    except OSError:
        pass


def write_private(path, text):
    """Writes a file only this user may read, whole: two relays on one directory never mix theirs."""
    tmp = "%s.%d.tmp" % (path, os.getpid())
    fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "w") as f:
        f.write(text)
    os.chmod(tmp, 0o600)
    os.replace(tmp, path)


def route_secret(state):
    """The routes' password, made once: every server of a cluster shares the state directory's copy."""
    path = os.path.join(state, "route.secret")
    try:
        with open(path) as f:
            secret = f.read().strip()
        if secret:
            return secret
    except FileNotFoundError:
        pass
    secret = secrets.token_urlsafe(24)
    write_private(path, secret + "\n")
    return secret


def render(template, values):
    text = template
    for key, value in values.items():
        text = text.replace("@%s@" % key, value)
    return text


class Relay:
    def __init__(self, args):
        self.args = args
        self.children = []  # (name, Popen)
        self.servers = []
        self.service_url = None

    # --- the parts -------------------------------------------------------------------------
    def trust(self):
        out = subprocess.run([self.node, SERVICE, "init", "--state", self.args.state, "--max-connections",
                              str(self.args.max_connections)], capture_output=True, text=True, timeout=60)
        if out.returncode != 0:
            raise RelayError("the room service could not make or read the keys: " + out.stderr.strip())
        t = json.loads(out.stdout)
        if t.get("created"):
            say("new keys made in %s (keep that directory private)" % self.args.state)
        write_private(os.path.join(self.args.state, "operator.jwt"), t["operator_jwt"] + "\n")
        return t

    def plan(self):
        """The servers to start: their names and ports."""
        a = self.args
        n = a.servers
        if a.ports == "auto":
            ports = free_ports(a.host, 4 * n)
            plan = [{"nats_port": ports[4 * i], "ws_port": ports[4 * i + 1], "route_port": ports[4 * i + 2],
                     "monitor_port": ports[4 * i + 3]} for i in range(n)]
        else:
            plan = [{"nats_port": a.nats_port + 10 * i, "ws_port": a.ws_port + 10 * i,
                     "route_port": a.route_port + 10 * i, "monitor_port": a.monitor_port + 10 * i if a.monitor_port else 0}
                    for i in range(n)]
        for i, p in enumerate(plan):
            p["name"] = a.name if n == 1 else "%s-%d" % (a.name, i + 1)
        return plan

    def config(self, trust, p, plan, secret):
        a = self.args
        host = a.host
        clustered = len(plan) > 1 or a.routes
        if clustered:
            routes = ["nats-route://relay:%s@%s:%d" % (secret, url_host(host), q["route_port"]) for q in plan if q is not p]
            routes += [r.replace("nats-route://", "nats-route://relay:%s@" % secret, 1) if "@" not in r else r
                       for r in a.routes]
            cluster = "\n".join([
                "# The other servers of the cluster; clients are told only the URLs the room service gives.",
                "cluster {",
                "  name: %s" % conf_string(a.cluster_name),
                "  listen: %s" % conf_string(listen_of(a.route_host or host, p["route_port"])),
                "  authorization { user: relay, password: %s }" % conf_string(secret),
                "  routes: [%s]" % ", ".join(conf_string(r) for r in routes),
                "  no_advertise: true",
                "}",
            ])
        else:
            cluster = "# One server: no cluster."
        if a.tls_cert:
            tls = "tls { cert_file: %s, key_file: %s }" % (conf_string(a.tls_cert), conf_string(a.tls_key))
        else:
            tls = "no_tls: true"
        return render(self.template, {
            "NAME": conf_string(p["name"]),
            "CLIENT_LISTEN": conf_string(listen_of(host, p["nats_port"])),
            "CLIENT_TLS": tls if (a.tls_cert and a.client_tls) else "",
            "MONITOR": ("http: %s" % conf_string(listen_of("127.0.0.1", p["monitor_port"]))) if p["monitor_port"] else "",
            "MAX_CONNECTIONS": str(a.max_connections),
            "OPERATOR_JWT_FILE": conf_string(os.path.join(os.path.abspath(a.state), "operator.jwt")),
            "SYSTEM_ACCOUNT": trust["system_account"],
            "ACCOUNT": trust["account"],
            "ACCOUNT_JWT": conf_string(trust["account_jwt"]),
            "SYSTEM_JWT": conf_string(trust["system_jwt"]),
            "WS_LISTEN": conf_string(listen_of(host, p["ws_port"])),
            "WS_TLS": tls,
            "CLUSTER": cluster,
        })

    def spawn(self, name, argv, **kw):
        proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, preexec_fn=die_with_parent, **kw)
        self.children.append((name, proc))
        return proc

    def start_servers(self, trust):
        a = self.args
        secret = route_secret(a.state)
        plan = self.plan()
        for p in plan:
            conf = os.path.join(a.state, "%s.conf" % p["name"])
            write_private(conf, self.config(trust, p, plan, secret))
            log = os.open(os.path.join(a.state, "%s.log" % p["name"]), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
            os.fchmod(log, 0o600)
            proc = self.spawn(p["name"], [self.nats_server, "-c", conf], stdout=log, stderr=subprocess.STDOUT)
            os.close(log)
            p["proc"] = proc
            p["log"] = os.path.join(a.state, "%s.log" % p["name"])
        scheme_ws = "wss" if a.tls_cert else "ws"
        scheme_nats = "tls" if (a.tls_cert and a.client_tls) else "nats"
        for p in plan:
            for port in (p["nats_port"], p["ws_port"]):
                self.wait_port(p, port)
            self.servers.append({
                "name": p["name"], "pid": p["proc"].pid,
                "nats": "%s://%s:%d" % (scheme_nats, url_host(a.host), p["nats_port"]),
                "ws": "%s://%s:%d" % (scheme_ws, url_host(a.host), p["ws_port"]),
                "route": p["route_port"] if (len(plan) > 1 or a.routes) else None,
                "monitor": ("http://127.0.0.1:%d" % p["monitor_port"]) if p["monitor_port"] else None,
            })
        if len(plan) > 1:
            self.wait_routes(plan)

    def wait_port(self, p, port, timeout=15):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if p["proc"].poll() is not None:
                raise RelayError("nats-server %s stopped at its start:\n%s" % (p["name"], tail(p["log"])))
            try:
                with socket.create_connection((url_host(self.args.host).strip("[]"), port), timeout=1):
                    return
            except OSError:
                time.sleep(0.05)
        raise RelayError("nats-server %s did not listen on port %d:\n%s" % (p["name"], port, tail(p["log"])))

    def wait_routes(self, plan, timeout=15):
        """Every server routed to every other one, read from their monitoring ports."""
        end = time.monotonic() + timeout
        for p in plan:
            if not p["monitor_port"]:
                return
            while True:
                try:
                    with urllib.request.urlopen("http://127.0.0.1:%d/routez" % p["monitor_port"], timeout=1) as r:
                        if json.load(r).get("num_routes", 0) >= len(plan) - 1:
                            break
                except (OSError, ValueError):
                    pass
                if time.monotonic() > end:
                    raise RelayError("the servers of the cluster did not all route to %s" % p["name"])
                time.sleep(0.05)

    def start_service(self):
        a = self.args
        ws = a.public_ws or [self.told(s["ws"]) for s in self.servers]
        nats = a.public_nats or [self.told(s["nats"]) for s in self.servers]
        argv = [self.node, SERVICE, "serve", "--state", a.state,
                "--listen", listen_of(a.service_host or a.host, 0 if a.ports == "auto" else a.port),
                "--ws", ",".join(ws), "--nats", ",".join(nats),
                "--max-rooms", str(a.max_rooms), "--rooms-per-address", str(a.rooms_per_address),
                "--room-hours", str(a.room_hours),
                "--rooms-per-minute", str(a.rooms_per_minute)]
        if a.page:
            argv += ["--page", a.page]
        if a.trust_proxy:
            argv.append("--trust-proxy")
        proc = self.spawn("room service", argv, stdout=subprocess.PIPE, text=True)
        line = proc.stdout.readline()
        try:
            self.service_url = json.loads(line)["service"].replace("//0.0.0.0:", "//127.0.0.1:").replace("//[::]:", "//[::1]:")
        except (ValueError, KeyError, TypeError):
            proc.wait(timeout=10)
            raise RelayError("the room service did not start (status %s)" % proc.returncode)
        self.public_ws, self.public_nats = ws, nats

    def told(self, url):
        """A server's URL as guests are told it: on every address, by the name the host reached the
        room service by (the service puts it for {host})."""
        if self.args.host in ("0.0.0.0", "::", ""):
            return url.replace("//" + url_host(self.args.host), "//{host}", 1)
        return url

    # --- the whole ---------------------------------------------------------------------------
    def start(self):
        a = self.args
        self.nats_server = find_program(["nats-server"], "ESTATIUM_NATS_SERVER")
        if not self.nats_server:
            raise RelayError("nats-server is not installed (Debian's package nats-server: scripts/setup.sh relay)")
        self.node = find_program(["node", "nodejs"], "ESTATIUM_NODE")
        if not self.node:
            raise RelayError("Node is not installed (Debian's package nodejs: scripts/setup.sh relay)")
        if not os.path.isdir(os.path.join(HERE, "node_modules", "@nats-io", "jwt")):
            raise RelayError("the room service's modules are not installed: run scripts/setup.sh relay "
                             "(npm ci in %s)" % HERE)
        os.makedirs(a.state, mode=0o700, exist_ok=True)
        os.chmod(a.state, 0o700)
        with open(TEMPLATE) as f:
            self.template = f.read()
        trust = self.trust()
        for attempt in range(3):
            try:
                self.start_servers(trust)
                break
            except RelayError:
                # Free ports picked at random may be taken by someone else in the meantime.
                self.stop()
                self.servers = []
                if a.ports != "auto" or attempt == 2:
                    raise
        self.start_service()

    def description(self):
        return {"service": self.service_url, "ws": self.public_ws, "nats": self.public_nats,
                "servers": self.servers, "state": os.path.abspath(self.args.state), "pid": os.getpid(),
                "service_pid": self.children[-1][1].pid}

    def watch(self):
        """Runs until stopped, or until the room service or every server has ended."""
        while True:
            time.sleep(0.2)
            service = self.children[-1][1]
            if service.poll() is not None:
                say("the room service ended (status %d)" % service.returncode)
                return 1
            servers = [(n, p) for n, p in self.children[:-1]]
            for n, p in servers:
                if p.returncode is None and p.poll() is not None:
                    say("nats-server %s ended (status %d)" % (n, p.returncode))
            if all(p.returncode is not None for _, p in servers):
                say("every nats-server has ended")
                return 1

    def stop(self):
        for _, proc in self.children:
            if proc.poll() is None:
                try:
                    proc.send_signal(signal.SIGCONT)  # a server stopped by a test still ends
                    proc.terminate()
                except ProcessLookupError:
                    pass
        end = time.monotonic() + 5
        for _, proc in self.children:
            try:
                proc.wait(timeout=max(0.1, end - time.monotonic()))
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        self.children = []


def tail(path, lines=15):
    try:
        with open(path, errors="replace") as f:
            return "".join(f.readlines()[-lines:])
    except OSError:
        return ""


def port_number(text):
    if not text.isdigit() or not 1 <= int(text) <= 65535:
        raise argparse.ArgumentTypeError("%s is no port from 1 to 65535" % text)
    return int(text)


def url_list(text):
    return [u for u in text.split(",") if u]


def parse(argv):
    p = argparse.ArgumentParser(prog="start_relay.py", description="Starts an ESTATIUM relay: nats-server and "
                                "the room service, in the foreground until Ctrl-C.")
    p.add_argument("--state", default=default_state_dir(),
                   help="the directory of the relay's keys and configuration (made 0700; default %(default)s)")
    p.add_argument("--host", default="127.0.0.1", help="the address to listen on (0.0.0.0 for every one; "
                   "default %(default)s)")
    p.add_argument("--ports", choices=["auto", "fixed"], default="fixed",
                   help="auto: free ports picked on the address (tests, ./play --web); fixed: the ports below")
    p.add_argument("--port", type=port_number, default=DEFAULTS["port"], help="the room service's port (%(default)s)")
    p.add_argument("--nats-port", type=port_number, default=DEFAULTS["nats_port"],
                   help="the port for native programs (%(default)s)")
    p.add_argument("--ws-port", type=port_number, default=DEFAULTS["ws_port"],
                   help="the WebSocket port for pages (%(default)s)")
    p.add_argument("--route-port", type=port_number, default=DEFAULTS["route_port"],
                   help="the port the servers of a cluster route on (%(default)s)")
    p.add_argument("--monitor-port", type=port_number, default=None,
                   help="nats-server's monitoring port, on 127.0.0.1 only (none unless given)")
    p.add_argument("--service-host", default=None, help="the room service's own address (default --host)")
    p.add_argument("--route-host", default=None, help="the address the routes listen on (default --host)")
    p.add_argument("--servers", type=int, default=1,
                   help="how many routed servers to start on this machine (a cluster on one machine; a fixed "
                        "port goes up by 10 for each)")
    p.add_argument("--routes", type=url_list, default=[],
                   help="nats-route://HOST:PORT,... of the other machines' servers of a cluster")
    p.add_argument("--name", default="estatium", help="this server's name (a cluster's servers differ)")
    p.add_argument("--cluster-name", default="estatium", help="the cluster's name")
    p.add_argument("--tls-cert", help="certificate (PEM, full chain) for wss:// on the WebSocket port")
    p.add_argument("--tls-key", help="the certificate's private key (PEM)")
    p.add_argument("--client-tls", action="store_true", help="TLS on the native programs' port too (tls://)")
    p.add_argument("--public-ws", type=url_list, default=None,
                   help="the wss://... URLs guests are given (behind a reverse proxy or a cluster)")
    p.add_argument("--public-nats", type=url_list, default=None, help="the nats://... URLs guests are given")
    p.add_argument("--page", help="the game page's URL, told to hosts with each room")
    p.add_argument("--max-rooms", type=int, default=2000, help="rooms open at once (%(default)s)")
    p.add_argument("--rooms-per-address", type=int, default=50,
                   help="rooms open at once for one address (%(default)s)")
    p.add_argument("--room-hours", type=int, default=12, help="hours a room and its tokens last (%(default)s)")
    p.add_argument("--rooms-per-minute", type=int, default=30,
                   help="rooms one address may open a minute (%(default)s)")
    p.add_argument("--max-connections", type=int, default=20000, help="connections to the relay (%(default)s)")
    p.add_argument("--trust-proxy", action="store_true",
                   help="the service is behind a reverse proxy: rate-limit by X-Forwarded-For's last address")
    p.add_argument("--print-json", action="store_true", help="one JSON line on standard output once ready")
    a = p.parse_args(argv)
    if bool(a.tls_cert) != bool(a.tls_key):
        p.error("--tls-cert and --tls-key go together")
    if a.client_tls and not a.tls_cert:
        p.error("--client-tls needs --tls-cert and --tls-key")
    if not 1 <= a.servers <= 9:
        p.error("--servers is from 1 to 9")
    if a.routes and a.servers != 1:
        p.error("--routes joins this machine's one server to other machines': leave out --servers")
    for name in ("max_rooms", "rooms_per_address", "room_hours", "rooms_per_minute", "max_connections"):
        if getattr(a, name) < 1:
            p.error("--%s must be at least 1" % name.replace("_", "-"))
    if a.room_hours > 24 * 30:
        p.error("--room-hours is at most 720")
    return a


def main(argv):
    args = parse(argv)
    relay = Relay(args)
    stopping = []

    def on_signal(signum, _frame):
        stopping.append(signum)
        raise KeyboardInterrupt

    signal.signal(signal.SIGTERM, on_signal)
    status = 0
    try:
        relay.start()
        d = relay.description()
        if args.print_json:
            print(json.dumps(d), flush=True)
        else:
            print("ESTATIUM relay is up. Room service: %s" % d["service"], flush=True)
            here = socket.gethostname()
            print("  pages connect to %s; native programs to %s" % (", ".join(d["ws"]).replace("{host}", here),
                  ", ".join(d["nats"]).replace("{host}", here)), flush=True)
            print("  host a game with: estatium --host %s    (Ctrl-C stops the relay)" % d["service"], flush=True)
            if args.host.startswith("127.") or args.host in ("::1", "localhost"):
                print("  only this machine reaches it: --host 0.0.0.0 lets other machines in", flush=True)
        status = relay.watch()
    except KeyboardInterrupt:
        status = 0
    except RelayError as e:
        say(str(e))
        status = 1
    finally:
        relay.stop()
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
