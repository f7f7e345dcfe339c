#!/usr/bin/env python3
"""Runs a copy of kevcalc from an installed layout (<prefix>/bin, <prefix>/share/kev2021) and
checks where it reads and writes: the installed folder is never written, however it is named or
whatever the environment lacks; files planted in the working folder are not read; a damaged cache
mends itself; a grid installed by the user is used and named in every output until it is removed.

Usage: installed_layout.py KEVCALC DATA_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)


def snapshot(folder):
    return sorted((name, os.stat(os.path.join(folder, name)).st_size,
                   os.stat(os.path.join(folder, name)).st_mtime_ns)
                  for name in os.listdir(folder))


def run(args, env, cwd, stdin=None):
    return subprocess.run(args, env=env, cwd=cwd, input=stdin, capture_output=True, text=True,
                          timeout=120, check=False)


def main():
    kevcalc, data_dir = sys.argv[1:3]
    with tempfile.TemporaryDirectory(prefix="kev-layout-") as root:
        prefix = os.path.join(root, "prefix")
        share = os.path.join(prefix, "share", "kev2021")
        os.makedirs(os.path.join(prefix, "bin"))
        os.makedirs(share)
        program = os.path.join(prefix, "bin", "kevcalc")
        shutil.copy(kevcalc, program)
        for name in ("TabelKoordinat.CSV", "PGA-SS-S1.CSV", "TL.CSV"):
            shutil.copy(os.path.join(data_dir, name), share)
        os.symlink(share, os.path.join(root, "link"))
        work = os.path.join(root, "work")
        os.makedirs(work)
        home = os.path.join(root, "home")
        os.makedirs(home)
        site = ["--lon", "106.8167", "--lat", "-6.1750", "--class", "SD", "--place", "Jakarta"]
        installed = snapshot(share)

        # No HOME, no XDG folders: the grid is kept in memory, and said once.
        bare = run(["/usr/bin/env", "-i", program, *site], None, work)
        check(bare.returncode == 0, f"env -i: exit {bare.returncode}: {bare.stderr}")
        check(bare.stderr.count("kept in memory") == 1, f"env -i: stderr {bare.stderr!r}")
        reference = bare.stdout
        check("Sds" in reference, "env -i: no report")

        env = {"HOME": home, "PATH": "/usr/bin:/bin"}
        for spelling in (share, share + "/", os.path.join(prefix, "bin", "..", "share", "kev2021"),
                         os.path.join(root, "link")):
            done = run([program, "--data", spelling, *site], env, work)
            check(done.returncode == 0, f"--data {spelling}: exit {done.returncode}: {done.stderr}")
            check(done.stdout == reference, f"--data {spelling}: another report")
        check(snapshot(share) == installed, "the installed folder was written")
        cache = os.path.join(home, ".cache", "kev2021")
        caches = [name for name in os.listdir(cache)
                  if name.startswith("TABVAL-")] if os.path.isdir(cache) else []
        check(len(caches) == 1, f"caches: {caches}")
        if FAILURES:
            return finish()

        # Files planted in the working folder are not read: a grid there would fail its check.
        for name in ("PGA-SS-S1.CSV", "TL.CSV", "TabelKoordinat.CSV", "TABVAL.BIN"):
            with open(os.path.join(work, name), "w", encoding="ascii") as planted:
                planted.write("lon,lat,PGA,Ss,S1,CRs,CR1\n106.8,-6.2,9,9,9,9,9\n")
        planted = run([program, *site], env, work)
        check(planted.returncode == 0 and planted.stdout == reference,
              f"planted files: exit {planted.returncode}: {planted.stderr}")

        # A truncated cache is made again, with one line to say so.
        cache_file = os.path.join(cache, caches[0])
        size = os.path.getsize(cache_file)
        os.truncate(cache_file, 100)
        mended = run([program, *site], env, work)
        check(mended.returncode == 0 and mended.stdout == reference,
              f"truncated cache: exit {mended.returncode}: {mended.stderr}")
        check(mended.stderr.count("\n") == 1 and "is truncated" in mended.stderr,
              f"truncated cache: stderr {mended.stderr!r}")
        check(os.path.getsize(cache_file) == size, "the cache was not made again")
        check(run([program, *site], env, work).stderr == "", "a mended cache is not used")

        # A grid installed by the user: used by the next runs and named in every output.
        source = os.path.join(root, "official")
        os.makedirs(source)
        for name in ("PGA-SS-S1.CSV", "TL.CSV"):
            shutil.copy(os.path.join(data_dir, name), source)
        done = run([program, "--install-grid", source, "--grid-name", "mine"], env, work)
        check(done.returncode == 0, f"--install-grid: exit {done.returncode}: {done.stderr}")
        grid_dir = os.path.join(home, ".local", "share", "kev2021", "grids", "mine")
        check(os.path.isfile(os.path.join(grid_dir, "manifest.txt")), "no manifest")
        listed = run([program, "--list-grids"], env, work).stdout.splitlines()
        check(len(listed) == 2 and listed[0].startswith("  shipped")
              and listed[1].startswith("* mine"), f"--list-grids: {listed}")
        report = run([program, *site], env, work)
        check(report.returncode == 0 and "hazard grid mine (digest " in report.stdout,
              f"report: {report.stdout[:200]!r} {report.stderr}")
        as_json = run([program, *site, "--format", "json"], env, work)
        check('"name": "mine"' in as_json.stdout, "JSON: no grid object")
        spectrum = run([program, *site, "--spectrum", "-"], env, work)
        check("hazard grid mine" in spectrum.stdout, "spectrum: grid not named")
        batch = run([program, "--csv", "-", "--class", "SD"], env, work, "106.8167,-6.175\n")
        check(",grid mine (" in batch.stdout, f"batch: {batch.stdout!r}")
        shipped = run([program, *site, "--grid", "shipped"], env, work)
        check(shipped.stdout == reference, "--grid shipped: another report")
        check(snapshot(share) == installed, "the installed folder was written")

        # The installed copy changed behind the program's back: refused, with what to do.
        tl_path = os.path.join(grid_dir, "TL.CSV")
        with open(tl_path, encoding="ascii") as tl_file:
            lines = tl_file.read().split("\n")
        lines[1], lines[2] = lines[1].rsplit(",", 1)[0] + ",19", lines[2]
        with open(tl_path, "w", encoding="ascii") as tl_file:
            tl_file.write("\n".join(lines))
        # While the cache written before the change is still there too.
        cached = run([program, *site], env, work)
        check(cached.returncode == 1 and "was made before TL.CSV changed" in cached.stderr
              and "--remove-grid mine" in cached.stderr,
              f"damaged grid with its cache: exit {cached.returncode}: {cached.stderr}")
        os.remove(os.path.join(grid_dir, "TABVAL.BIN"))
        damaged = run([program, *site], env, work)
        check(damaged.returncode == 1 and "--remove-grid mine" in damaged.stderr
              and "--install-grid " + source in damaged.stderr,
              f"damaged grid: exit {damaged.returncode}: {damaged.stderr}")
        removed = run([program, "--remove-grid", "mine"], env, work)
        check(removed.returncode == 0, f"--remove-grid: {removed.stderr}")
        check(run([program, *site], env, work).stdout == reference, "after --remove-grid")

    finish()


def finish():
    for failure in FAILURES:
        print(failure, file=sys.stderr)
    sys.exit(1 if FAILURES else 0)


if __name__ == "__main__":
    main()
