#!/usr/bin/env python3
"""Starts KEV2021 --check many times at once where its start ends before the window is made (a
grid in use that is not installed), and checks that every one ends with exit 2 and its message:
what the start began on threads of its own (the logos, the grid) must be over before the
application goes. Runs for a few seconds at most.

Usage: window_early_ends.py KEV2021
"""

import concurrent.futures
import os
import subprocess
import sys
import tempfile
import time

STARTS = 2000
AT_ONCE = 16
SECONDS = 8.0


def main():
    window = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="kev-early-") as home:
        user = os.path.join(home, ".local", "share", "kev2021")
        os.makedirs(user)
        with open(os.path.join(user, "grid-in-use"), "w", encoding="ascii") as setting:
            setting.write("gone\n")
        env = dict(os.environ, HOME=home, QT_QPA_PLATFORM="offscreen",
                   QTWEBENGINE_DISABLE_SANDBOX="1")
        for variable in ("XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"):
            env.pop(variable, None)
        until = time.monotonic() + SECONDS

        def start(_):
            if time.monotonic() > until:
                return None
            done = subprocess.run([window, "--check"], env=env, cwd=home, capture_output=True,
                                  text=True, timeout=60, check=False)
            if done.returncode != 2 or "no grid 'gone' is installed" not in done.stderr:
                return f"exit {done.returncode}: {done.stderr[-300:]}"
            return ""

        with concurrent.futures.ThreadPoolExecutor(AT_ONCE) as pool:
            outcomes = [o for o in pool.map(start, range(STARTS)) if o is not None]
    faults = [o for o in outcomes if o]
    print(f"{len(outcomes)} starts, {len(faults)} did not end with exit 2 and the message")
    for fault in faults[:5]:
        print("FAILED:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
