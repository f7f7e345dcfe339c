#!/usr/bin/env python3
"""Starts KEV2021 --check on good and damaged data and checks its exit codes, which follow
kevcalc's: 0, 1 for a data file (a grid file, the place table) that fails its check, 2 for one
that cannot be read; each data error names its file and folder.

Usage: window_exit_codes.py KEV2021 DATA_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile


def main():
    window, data_dir = sys.argv[1:3]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QTWEBENGINE_DISABLE_SANDBOX="1")
    failures = []
    with tempfile.TemporaryDirectory(prefix="kev-window-") as root:
        env["HOME"] = root
        env.pop("XDG_CACHE_HOME", None)
        env.pop("XDG_DATA_HOME", None)
        good = os.path.join(root, "good")
        os.makedirs(good)
        for name in ("TabelKoordinat.CSV", "PGA-SS-S1.CSV", "TL.CSV"):
            shutil.copy(os.path.join(data_dir, name), good)
        exchanged = os.path.join(root, "exchanged")
        shutil.copytree(good, exchanged)
        pga = os.path.join(exchanged, "PGA-SS-S1.CSV")
        with open(pga, encoding="ascii") as pga_file:
            lines = pga_file.read().split("\n")
        for i in range(1, len(lines)):
            fields = lines[i].split(",")
            if len(fields) == 7:
                fields[3], fields[4] = fields[4], fields[3]
                lines[i] = ",".join(fields)
        with open(pga, "w", encoding="ascii") as pga_file:
            pga_file.write("\n".join(lines))
        missing = os.path.join(root, "missing")
        shutil.copytree(good, missing)
        os.remove(os.path.join(missing, "TL.CSV"))
        # The place table is read while the window is built: its failed check ends the start too.
        renamed = os.path.join(root, "renamed")
        shutil.copytree(good, renamed)
        places = os.path.join(renamed, "TabelKoordinat.CSV")
        with open(places, encoding="latin-1") as places_file:
            table = places_file.read()
        with open(places, "w", encoding="latin-1") as places_file:
            places_file.write(table.replace("1,Aceh,", "1,Acehh,", 1))
        for folder, code, said in ((good, 0, ""), (exchanged, 1, "PGA-SS-S1.CSV and TL.CSV in "),
                                   (missing, 2, "TL.CSV in " + missing),
                                   (renamed, 1, "TabelKoordinat.CSV in " + renamed)):
            done = subprocess.run([window, "--check", "--data", folder], env=env,
                                  capture_output=True, text=True, timeout=120, check=False)
            if done.returncode != code or said not in done.stderr:
                failures.append(f"{os.path.basename(folder)}: exit {done.returncode}, "
                                f"expected {code}: {done.stderr[-400:]}")
    for failure in failures:
        print(failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
