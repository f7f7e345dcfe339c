#!/usr/bin/env python3
"""Starts KEV2021 --check, which shows the window and closes it, and lists the shared libraries
the dynamic loader initialised meanwhile (LD_DEBUG=libs): none of the web engine's (WebEngine,
Quick, Qml), which the map module brings only when the map sheet is first shown, no image
format plugin (SVG, GIF, JPEG, ...): the pictures of a start are PNG, which Qt reads itself, and
no OpenGL driver: the graphics context the engine shares is made with the engine. Offscreen,
unless QT_QPA_PLATFORM names a platform (on_display.sh gives it a display).

Usage: start_libraries.py KEV2021 DATA_DIR
"""

import os
import re
import subprocess
import sys
import tempfile

ENGINE = re.compile(r"libQt6(WebEngine\w*|Quick\w*|Qml\w*)\.so")
# Mesa's GLX and its drivers, and Qt's bridge to them on X.
OPENGL = re.compile(r"libGLX_\w+\.so|_dri\.so|libgallium|libLLVM|glx-integration")


def main():
    window, data_dir = (os.path.abspath(arg) for arg in sys.argv[1:3])
    with tempfile.TemporaryDirectory(prefix="kev-start-") as root:
        platform = os.environ.get("QT_QPA_PLATFORM") or "offscreen"
        env = dict(os.environ, QT_QPA_PLATFORM=platform, QTWEBENGINE_DISABLE_SANDBOX="1",
                   LD_DEBUG="libs", HOME=root, XDG_CACHE_HOME=os.path.join(root, "cache"))
        done = subprocess.run([window, "--check", "--data", data_dir], env=env, cwd=root,
                              capture_output=True, text=True, timeout=120)
    loaded = sorted({m.group(1) for m in re.finditer(r"calling init: (\S+)", done.stderr)})
    names = [os.path.basename(path) for path in loaded]
    faults = []
    if done.returncode != 0:
        faults.append(f"KEV2021 --check exited with {done.returncode}")
    if not any(name.startswith("libQt6Widgets.so") for name in names):
        faults.append("no libQt6Widgets among the libraries loaded: LD_DEBUG said nothing?")
    engine = [name for name in names if ENGINE.search(name)]
    if engine:
        faults.append("the start loaded the web engine's libraries: " + ", ".join(engine))
    plugins = [name for path, name in zip(loaded, names) if "/imageformats/" in path]
    if plugins:
        faults.append("the start loaded image format plugins: " + ", ".join(plugins))
    opengl = [name for name in names if OPENGL.search(name)]
    if opengl:
        faults.append("the start loaded OpenGL: " + ", ".join(opengl))
    if any(name == "kev2021-map.so" for name in names):
        faults.append("the start loaded the map module")
    print(f"{len(names)} shared libraries initialised by a start of the window")
    for fault in faults:
        print("FAILED:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
