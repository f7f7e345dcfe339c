#!/usr/bin/env python3
"""The folders form layers: an include runs from a folder to itself or to a lower layer, never up
and never in a circle. The core (data, seismic, forces, motions, location, results) comes
first, then the drawing code, the command-line tool and the window."""
import pathlib
import re
import sys

# Each folder with the folders its files may include, besides itself.
ALLOWED = {
    "data": set(),
    "seismic": {"data"},
    "forces": {"data", "seismic"},
    "motions": {"data", "seismic", "forces"},
    "location": {"data", "seismic", "forces", "motions"},
    "results": {"data", "seismic", "forces", "motions", "location"},
    "render": {"data", "seismic", "forces", "motions", "location", "results"},
    "cli": {"data", "seismic", "forces", "motions", "location", "results", "render"},
    "app": {"data", "seismic", "forces", "motions", "location", "results", "render"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main(root: pathlib.Path) -> int:
    faults = []
    for folder, allowed in ALLOWED.items():
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in {".h", ".cpp", ".inc", ".in"}:
                continue
            for included in INCLUDE.findall(path.read_text(encoding="latin-1")):
                first = included.split("/")[0]
                if "/" not in included:
                    # A file of the same folder, by its bare name.
                    if not (path.parent / included).exists():
                        faults.append(f"{path.relative_to(root)}: \"{included}\" names no folder")
                    continue
                if first in ALLOWED and first != folder and first not in allowed:
                    faults.append(f"{path.relative_to(root)}: includes \"{included}\" from a "
                                  f"higher layer")
    # kevcalc-render is the one file of cli/ that may draw; the rest of kevcalc starts without Qt.
    for path in sorted((root / "cli").glob("*")):
        if path.name != "DrawingMain.cpp" and path.suffix in {".h", ".cpp"}:
            for included in INCLUDE.findall(path.read_text(encoding="latin-1")):
                if included.startswith("render/"):
                    faults.append(f"{path.relative_to(root)}: kevcalc includes \"{included}\"")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1])))
