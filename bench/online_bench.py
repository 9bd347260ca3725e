#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Online play on a real relay on this machine: starts one (relay/start_relay.py, on free
loopback ports, its keys in a scratch directory), runs bench_online against it and prints
its figures.

Usage: bench/online_bench.py [--build DIR] [--keys N]   (DIR: a build with benchmarks, build/ci)
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "ci"))
    ap.add_argument("--keys", type=int, default=500)
    ap.add_argument("--relay", default=os.path.join(ROOT, "relay", "start_relay.py"))
    args = ap.parse_args()
    bench = os.path.join(args.build, "bench", "bench_online")
    if not os.access(bench, os.X_OK):
        sys.exit("online_bench.py: %s is missing: build the ci preset first" % bench)
    state = tempfile.mkdtemp(prefix="estatium-bench-relay-")
    relay = subprocess.Popen([sys.executable, args.relay, "--state", state, "--ports", "auto", "--print-json"],
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True)
    try:
        line = relay.stdout.readline()
        if not line:
            sys.exit("online_bench.py: the relay did not start")
        info = json.loads(line)
        return subprocess.run([bench, info["service"], str(args.keys)]).returncode
    finally:
        relay.terminate()
        relay.wait(10)
        shutil.rmtree(state, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
