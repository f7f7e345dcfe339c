#!/usr/bin/env python3
"""Checks kevcalc's manual page, written by hand, against kevcalc --help.

Usage: manual_page.py KEVCALC MANUAL_PAGE

The page's OPTIONS name the options --help lists, each in the group --help puts it in, the groups
in the same order, every option in bold; its SYNOPSIS has a form for each form of --help's usage;
its EXIT STATUS each exit status --help names; its title line the version and a date; and it has
the sections a manual page has. groff formats it without a warning. Exits with 1 and names every
difference.
"""

import re
import shutil
import subprocess
import sys

SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "FILES", "ENVIRONMENT",
            "EXAMPLES"]
OPTION = re.compile(r"^--?[a-z][a-z0-9-]*$")


def help_groups(help_text):
    """The groups of --help in order, each with its options in order."""
    groups = []
    lines = help_text.splitlines()
    start = next(i for i, line in enumerate(lines) if line == "") + 1
    for line in lines[start:]:
        if line.startswith("Site classes:"):
            break
        if re.match(r"^[A-Z][^:]*:$", line):
            groups.append((line[:-1], []))
        elif groups and re.match(r"^  -", line):
            names = line.split()[0]
            groups[-1][1].extend(names.split(","))
    return [(name, options) for name, options in groups if options]


def sections(page):
    """The page's sections in order, each with its lines."""
    found = []
    for line in page.splitlines():
        heading = re.match(r'^\.SH\s+"?([^"]*)"?\s*$', line)
        if heading:
            found.append((heading.group(1), []))
        elif found:
            found[-1][1].append(line)
    return found



def bold_options(tag):
    """The options of an item's tag line, and whether each is in bold."""
    options = []
    macro = re.match(r"^\.(B|BR|BI|I|IR|RB|RI)\s+(.*)$", tag)
    if macro:
        words = re.findall(r'"[^"]*"|\S+', macro.group(2))
        for index, word in enumerate(words):
            word = word.strip('"').replace("\\-", "-")
            style = macro.group(1)[index % len(macro.group(1))] if len(macro.group(1)) > 1 \
                else macro.group(1)
            for name in re.split(r"[ ,]+", word):
                if OPTION.match(name):
                    options.append((name, style == "B"))
        return options
    for font, text in re.findall(r"\\f([BIR])((?:[^\\]|\\-)*)", tag):
        for name in re.split(r"[ ,|]+", text.replace("\\-", "-")):
            if OPTION.match(name):
                options.append((name, font == "B"))
    return options


def page_groups(option_lines, failures):
    """The groups of the page's OPTIONS in order, each with the options of its items."""
    groups = []
    for index, line in enumerate(option_lines):
        heading = re.match(r'^\.SS\s+"?([^"]*)"?\s*$', line)
        if heading:
            groups.append((heading.group(1), []))
        elif line.startswith(".TP") and index + 1 < len(option_lines) and groups:
            tag = option_lines[index + 1]
            for name, bold in bold_options(tag):
                groups[-1][1].append(name)
                if not bold:
                    failures.append(f"the manual page's {name} is not in bold: {tag}")
    return groups


def main():
    kevcalc, page_path = sys.argv[1:3]
    help_text = subprocess.run([kevcalc, "--help"], capture_output=True, text=True, timeout=60,
                               check=True).stdout
    version = subprocess.run([kevcalc, "--version"], capture_output=True, text=True, timeout=60,
                             check=True).stdout.split()[-1]
    with open(page_path, encoding="utf-8") as page_file:
        page = page_file.read()
    failures = []

    found = sections(page)
    names = [name for name, _ in found]
    if [name for name in names if name in SECTIONS] != SECTIONS:
        failures.append(f"the manual page's sections are {names}, not {SECTIONS} in this order")
    by_name = dict(found)

    title = next((line for line in page.splitlines() if line.startswith(".TH")), "")
    if not re.match(r'^\.TH KEVCALC "1" "\d{4}-\d{2}-\d{2}" "kevcalc ' + re.escape(version) +
                    '" ', title):
        failures.append(f"the title line has no date or not the version {version}: {title}")

    wanted = help_groups(help_text)
    got = page_groups(by_name.get("OPTIONS", []), failures)
    if [name for name, _ in got] != [name for name, _ in wanted]:
        failures.append(f"the manual page's groups of options are {[n for n, _ in got]}, "
                        f"--help's {[n for n, _ in wanted]}")
    wanted_options = {(group, option) for group, options in wanted for option in options}
    got_options = {(group, option) for group, options in got for option in options}
    for group, option in sorted(wanted_options - got_options):
        failures.append(f"--help lists {option} under \"{group}\"; the manual page does not")
    for group, option in sorted(got_options - wanted_options):
        failures.append(f"the manual page lists {option} under \"{group}\"; --help does not")

    forms = len(re.findall(r"^(Usage:|  or:) ", help_text, re.MULTILINE))
    synopsis = sum(1 for line in by_name.get("SYNOPSIS", []) if line == ".B kevcalc")
    if synopsis != forms:
        failures.append(f"the SYNOPSIS has {synopsis} forms, --help's usage {forms}")

    exit_help = help_text.split("Exit status:")[1].split("\n\n")[0]
    codes = re.findall(r"^  (\d)  ", exit_help, re.MULTILINE)
    page_codes = [line.split()[1] for line in by_name.get("EXIT STATUS", [])
                  if re.match(r"^\.B \d$", line)]
    if codes != page_codes:
        failures.append(f"the EXIT STATUS names {page_codes}, --help {codes}")

    if shutil.which("groff"):
        done = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z"], input=page,
                              capture_output=True, text=True, timeout=60, check=False)
        if done.returncode != 0 or done.stderr:
            failures.append(f"groff warns about the manual page: {done.stderr.strip()}")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
