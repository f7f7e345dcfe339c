#!/usr/bin/env python3
"""Checks that a desktop opens a job file in the window: the MIME type and the desktop entry.

Usage: job_file_type.py MIME_XML DESKTOP_ENTRY APP_ID SAMPLE_JOB

In a scratch data folder, as the package's triggers do on installing (update-mime-database,
update-desktop-database): a file named *.kevjob is application/x-kev2021-job, the desktop entry is
the default application for it, and opening one (gio open, as a file manager's double-click does)
starts KEV2021 with the file's path as its one argument. KEV2021 is a stand-in here that writes
down its arguments. Exits 77 (skipped) without update-mime-database, update-desktop-database or
gio; with 1 naming every mismatch.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

MIME_TYPE = "application/x-kev2021-job"


def main():
    mime_xml, desktop_entry, app_id, sample = sys.argv[1:5]
    tools = ["update-mime-database", "update-desktop-database", "gio"]
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed")
        return 77
    failures = []
    scratch = tempfile.mkdtemp()
    share = os.path.join(scratch, "share")
    os.makedirs(os.path.join(share, "mime", "packages"))
    os.makedirs(os.path.join(share, "applications"))
    os.makedirs(os.path.join(scratch, "bin"))
    shutil.copy(mime_xml, os.path.join(share, "mime", "packages", app_id + ".xml"))
    shutil.copy(desktop_entry, os.path.join(share, "applications", app_id + ".desktop"))
    arguments = os.path.join(scratch, "arguments")
    stand_in = os.path.join(scratch, "bin", "KEV2021")
    with open(stand_in, "w", encoding="utf-8") as script:
        script.write(f'#!/bin/sh\nprintf "%s\\n" "$@" > "{arguments}.part"\n'
                     f'mv "{arguments}.part" "{arguments}"\n')
    os.chmod(stand_in, 0o755)
    env = {
        "PATH": os.path.join(scratch, "bin") + ":/usr/bin:/bin",
        "HOME": scratch,
        "XDG_DATA_DIRS": share + ":/usr/share",
        "XDG_DATA_HOME": os.path.join(scratch, "data-home"),
        "XDG_CONFIG_HOME": os.path.join(scratch, "config"),
    }

    def run(*command):
        return subprocess.run(command, capture_output=True, text=True, timeout=60, env=env,
                              cwd=scratch, check=False)

    for command in (["update-mime-database", os.path.join(share, "mime")],
                    ["update-desktop-database", os.path.join(share, "applications")]):
        done = run(*command)
        if done.returncode != 0 or done.stderr.strip():
            failures.append(f"{command[0]}: exit code {done.returncode}: {done.stderr.strip()}")

    jobs = [os.path.join(scratch, name) for name in ("Gedung A.kevjob", "GEDUNG.KEVJOB")]
    for job in jobs:
        shutil.copy(sample, job)
        done = run("gio", "info", "-a", "standard::content-type", job)
        if f"standard::content-type: {MIME_TYPE}" not in done.stdout:
            failures.append(f"{os.path.basename(job)} is not {MIME_TYPE}: {done.stdout.strip()}"
                            f" {done.stderr.strip()}")
    done = run("gio", "mime", MIME_TYPE)
    # The type stands in quotes of the locale's, or "?" for them.
    default = re.compile(r"Default application for .+" + re.escape(MIME_TYPE) + r".+: " +
                         re.escape(app_id + ".desktop") + "$", re.MULTILINE)
    if not default.search(done.stdout):
        failures.append(f"{app_id}.desktop is not the default for {MIME_TYPE}: {done.stdout!r}")

    done = run("gio", "open", jobs[0])
    if done.returncode != 0:
        failures.append(f"gio open: exit code {done.returncode}: {done.stderr.strip()}")
    for _ in range(100):  # gio starts the program and does not wait for it
        if os.path.exists(arguments):
            break
        time.sleep(0.1)
    given = open(arguments, encoding="utf-8").read() if os.path.exists(arguments) else None
    if given != jobs[0] + "\n":
        failures.append(f"gio open started KEV2021 with {given!r}, not the job's path")

    shutil.rmtree(scratch, ignore_errors=True)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
