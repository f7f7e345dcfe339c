#!/usr/bin/env python3
"""Starts KEV2021 --check and kevcalc on the same folders, one grid outcome each (an installed grid
in use, a setting that cannot be read, a grid not installed, a damaged manifest, an installed grid
that fails its check or lacks a file, a data folder without its grid file), and checks that both
give the same exit code and say the same facts: the file and folder, and what to do.

Usage: grid_outcomes_agree.py KEV2021 KEVCALC DATA_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile


def run(command, env):
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=120,
                          check=False)
    return done.returncode, done.stderr


def main():
    window, kevcalc, data_dir = sys.argv[1:4]
    failures = []
    with tempfile.TemporaryDirectory(prefix="kev-grid-outcomes-") as root:
        source = os.path.join(root, "source")
        os.makedirs(source)
        for name in ("PGA-SS-S1.CSV", "TL.CSV"):
            shutil.copy(os.path.join(data_dir, name), source)
        shipped = os.path.join(root, "shipped")
        os.makedirs(shipped)
        for name in ("TabelKoordinat.CSV", "PGA-SS-S1.CSV"):  # no TL.CSV
            shutil.copy(os.path.join(data_dir, name), shipped)
        advice = (f"reinstall it with kevcalc --install-grid {source} --grid-name official, "
                  "or remove it with kevcalc --remove-grid official")

        def fifo_setting(user, grid):
            os.remove(os.path.join(user, "grid-in-use"))
            os.mkfifo(os.path.join(user, "grid-in-use"))

        def gone_setting(user, grid):
            with open(os.path.join(user, "grid-in-use"), "w", encoding="ascii") as setting:
                setting.write("gone\n")

        def damaged_manifest(user, grid):
            with open(os.path.join(grid, "manifest.txt"), "w", encoding="ascii") as manifest:
                manifest.write("name=official\n")

        def changed_value(user, grid):
            path = os.path.join(grid, "PGA-SS-S1.CSV")
            with open(path, encoding="ascii") as pga:
                lines = pga.read().split("\n")
            for i in range(1, len(lines)):
                fields = lines[i].split(",")
                if len(fields) == 7 and fields[3] != fields[4]:
                    fields[3], fields[4] = fields[4], fields[3]
                    lines[i] = ",".join(fields)
                    break
            with open(path, "w", encoding="ascii") as pga:
                pga.write("\n".join(lines))
            os.remove(os.path.join(grid, "TABVAL.BIN"))

        def missing_file(user, grid):
            os.remove(os.path.join(grid, "TL.CSV"))
            os.remove(os.path.join(grid, "TABVAL.BIN"))

        # What changes the installed grid's folders, the data folder given, the exit code, and
        # the facts both programs say.
        cases = (
            ("the installed grid in use", None, None, 0, []),
            ("a setting that cannot be read", fifo_setting, None, 2,
             ["the setting of the grid in use cannot be read: grid-in-use in {user}",
              "not a regular file (remove it, and the shipped grid is in use)"]),
            ("a grid not installed", gone_setting, None, 2,
             ["no grid 'gone' is installed (kevcalc --list-grids lists the grids; --grid "
              "shipped uses the shipped one)"]),
            ("a damaged manifest", damaged_manifest, None, 1,
             ["the grid 'official': its manifest manifest.txt in {grid} cannot be used "
              "(no digest); reinstall it with kevcalc --install-grid DIR"]),
            ("an installed grid that fails its check", changed_value, None, 1,
             ["PGA-SS-S1.CSV and TL.CSV in {grid} do not give the grid's digest", advice]),
            ("an installed grid without a file", missing_file, None, 2,
             ["TL.CSV in {grid}", advice]),
            ("a data folder without its grid file", None, shipped, 2, ["TL.CSV in " + shipped]),
        )
        for number, (what, change, data, code, facts) in enumerate(cases):
            home = os.path.join(root, f"home-{number}")
            os.makedirs(home)
            env = dict(os.environ, HOME=home, QT_QPA_PLATFORM="offscreen",
                       QTWEBENGINE_DISABLE_SANDBOX="1")
            for variable in ("XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"):
                env.pop(variable, None)
            installed, said = run([kevcalc, "--install-grid", source, "--grid-name", "official"],
                                  env)
            if installed != 0:
                failures.append(f"{what}: the install failed: {said}")
                continue
            user = os.path.join(home, ".local", "share", "kev2021")
            grid = os.path.join(user, "grids", "official")
            if change:
                change(user, grid)
            data_option = ["--data", data] if data else []
            kevcalc_code, kevcalc_said = run(
                [kevcalc, "--lon", "106.8", "--lat", "-6.2"] + data_option, env)
            window_code, window_said = run([window, "--check"] + data_option, env)
            if kevcalc_code != code or window_code != code:
                failures.append(f"{what}: exit {kevcalc_code} (kevcalc) and {window_code} "
                                f"(window), expected {code}:\n{kevcalc_said}\n{window_said}")
            for fact in facts:
                fact = fact.format(user=user, grid=grid)
                for program, said in (("kevcalc", kevcalc_said), ("the window", window_said)):
                    if fact not in said:
                        failures.append(f"{what}: {program} does not say {fact!r}:\n{said}")
    for failure in failures:
        print(failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
