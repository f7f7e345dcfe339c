#!/usr/bin/env python3
"""Starts KEV2021 --check again and again for a few seconds while kevcalc --install-grid replaces
the grid in use, two grids in turn: every start loads the grid before or the grid after and ends
with exit 0, never with the failed check of a grid read in the middle of its replacement.

Usage: window_grid_replaced.py KEV2021 KEVCALC DATA_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SECONDS = 4


def main():
    window, kevcalc, data_dir = sys.argv[1:4]
    with tempfile.TemporaryDirectory(prefix="kev-window-replaced-") as root:
        env = dict(os.environ, HOME=root, QT_QPA_PLATFORM="offscreen",
                   QTWEBENGINE_DISABLE_SANDBOX="1")
        for variable in ("XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"):
            env.pop(variable, None)
        # Two grids: the shipped files, and the same with the first node's TL one second off.
        sources = [os.path.join(root, "a"), os.path.join(root, "b")]
        for source in sources:
            os.makedirs(source)
            for name in ("PGA-SS-S1.CSV", "TL.CSV"):
                shutil.copy(os.path.join(data_dir, name), source)
        tl_path = os.path.join(sources[1], "TL.CSV")
        with open(tl_path, encoding="ascii") as tl_file:
            lines = tl_file.read().split("\n")
        fields = lines[1].split(",")
        fields[2] = str(float(fields[2]) + (1 if float(fields[2]) < 20 else -1))
        lines[1] = ",".join(fields)
        with open(tl_path, "w", encoding="ascii") as tl_file:
            tl_file.write("\n".join(lines))
        install = [kevcalc, "--install-grid", sources[0], "--grid-name", "official"]
        done = subprocess.run(install, env=env, capture_output=True, text=True, timeout=120,
                              check=False)
        if done.returncode != 0:
            print(f"the first install failed: {done.stderr}", file=sys.stderr)
            sys.exit(1)

        stop = threading.Event()
        installs = [0, 0]  # done, failed

        def replace():
            turn = 1
            while not stop.is_set():
                command = [kevcalc, "--install-grid", sources[turn], "--grid-name", "official"]
                finished = subprocess.run(command, env=env, capture_output=True, timeout=120,
                                          check=False)
                installs[0 if finished.returncode == 0 else 1] += 1
                turn = 1 - turn

        replacer = threading.Thread(target=replace)
        replacer.start()
        starts = 0
        failures = []
        until = time.monotonic() + SECONDS
        try:
            while time.monotonic() < until:
                started = subprocess.run([window, "--check"], env=env, capture_output=True,
                                         text=True, timeout=120, check=False)
                starts += 1
                if started.returncode != 0:
                    failures.append(f"start {starts}: exit {started.returncode}: "
                                    f"{started.stderr[-400:]}")
        finally:
            stop.set()
            replacer.join()
    print(f"{starts} starts, {installs[0]} installs ({installs[1]} failed), "
          f"{len(failures)} failed starts")
    for failure in failures[:5]:
        print(failure, file=sys.stderr)
    sys.exit(1 if failures or installs[1] or installs[0] == 0 else 0)


if __name__ == "__main__":
    main()
