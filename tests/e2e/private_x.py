# SPDX-License-Identifier: MIT
"""A private X server (Xvfb) for the end-to-end tests of the window and the desktop."""

import os
import select
import subprocess
import time


def start_xvfb(screen, deadline):
    """Starts Xvfb on the first display number free, with a screen of that size ("WxHxD").

    Returns the process and its display (":N"), or the process and None when it gave no
    number in time. The server keeps running as it is when its last client goes
    (-noreset): a desktop's server does not start afresh between one window and the next,
    and one that did would refuse a connection made in between."""
    read, write = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", screen, "-nolisten", "tcp",
                             "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    end = time.monotonic() + deadline
    while not number.endswith(b"\n") and time.monotonic() < end:
        ready, _, _ = select.select([read], [], [], 0.5)
        if ready:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
    os.close(read)
    number = number.decode().strip()
    return proc, (":" + number if number.isdigit() else None)
