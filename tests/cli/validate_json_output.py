#!/usr/bin/env python3
"""Runs kevcalc with --format json and checks what it prints against the published schema.

Usage: validate_json_output.py KEVCALC SCHEMA DATA_DIR

DATA_DIR holds data files that KEVCALC accepts (the shipped ones beside it in the build folder).
Exits with 1 and names every mismatch when an output does not follow the schema, or when the
schema takes outputs that it must refuse.
"""

import copy
import json
import math
import os
import subprocess
import sys
import tempfile

import jsonschema

RUNS = [
    ["--lon", "106.8167", "--lat", "-6.1750", "--class", "SD", "--place", "Jakarta"],
    ["--lon", "110.4203", "--lat", "-6.9932", "--class", "all", "--tmax", "10", "--risk", "IV"],
    ["--ss", "0.8", "--s1", "0.4", "--tl", "8", "--class", "SD", "--risk", "II"],
    ["--ss", "1.5", "--s1", "0.8", "--tl", "12", "--pga", "0.6", "--lon", "106.8167",
     "--lat", "-6.1750", "--class", "all"],
    ["--soil", "{log}", "--lon", "106.8167", "--lat", "-6.1750"],
    # A suite of records scaled to the MCER curve, over 0.2 T to 2.0 T and over a range that
    # raises Tmax.
    ["--lon", "106.8167", "--lat", "-6.1750", "--class", "SD", "--records", "{suite}",
     "--period", "1.2"],
    ["--ss", "0.8", "--s1", "0.4", "--tl", "8", "--class", "SC", "--records", "{suite}",
     "--period-range", "0.5,8", "--periods", "0.05", "--damping", "2"],
    # The lateral forces of a building: a system not permitted in Y, an analysis period and the
    # base shears of a modal analysis.
    ["--lon", "106.8167", "--lat", "-6.1750", "--class", "SD", "--risk", "II", "--building",
     "{building}", "--system", "C.5,C.6", "--period", "0.8", "--rsa-shear", "300,5000"],
    # The same suite matched to the target, and held to one iteration so that some record is not.
    ["--ss", "0.8", "--s1", "0.4", "--tl", "8", "--class", "SD", "--records", "{suite}",
     "--period", "1", "--match"],
    ["--ss", "0.8", "--s1", "0.4", "--tl", "8", "--class", "SD", "--records", "{suite}",
     "--period", "1", "--match", "--match-tolerance", "1", "--match-iterations", "1"],
]

# Three stories of a building; "{building}" in a run stands for its file.
BUILDING = "level,elevation,weight\n1,4,1000\n2,8,1000\nroof,12,800\n"


def write_suite(folder):
    """A suite made here: a pair of sine bursts as AT2 files and one component of a decaying
    sine as a single column in gal."""
    def at2(path, values, dt):
        with open(path, "w", encoding="utf-8") as f:
            f.write("SINE BURST\nmade by the test\nACCELERATION TIME SERIES IN UNITS OF G\n")
            f.write(f"NPTS= {len(values)}, DT= {dt} SEC\n")
            for i in range(0, len(values), 5):
                f.write(" ".join(f"{v:.6e}" for v in values[i:i + 5]) + "\n")
    dt = 0.01
    burst = [0.3 * math.sin(2 * math.pi * i * dt / 0.8) if i * dt < 4 else 0.0
             for i in range(1500)]
    at2(os.path.join(folder, "P1-x.AT2"), burst, dt)
    at2(os.path.join(folder, "P1-y.AT2"), [0.5 * v for v in burst], dt)
    with open(os.path.join(folder, "S1.txt"), "w", encoding="utf-8") as f:
        for i in range(1200):
            f.write(f"{150 * math.exp(-i * dt / 3) * math.sin(2 * math.pi * i * dt / 1.5):.5f}\n")
    path = os.path.join(folder, "suite.csv")
    with open(path, "w", encoding="utf-8") as f:
        f.write("id,file1,file2,units,dt\nP1,P1-x.AT2,P1-y.AT2,,\nS1,S1.txt,,gal,0.01\n")
    return path

# A sand over clay log; "{log}" in a run stands for its file.
SOIL_LOG = "bottom,vs,N,su,PI,w,soil\n3,150,4,20,30,50,lempung\n10.5,250,18,,,,pasir\n30,,40,,,,pasir\n"

# Logs classified alone (--soil without a site), each a form of the output: the log above; a
# shallow log taken on to 30 m whose second layer gives N without its soil, so that Nch leaves it
# out; one that gives SF.
SOIL_ALONE = [
    (SOIL_LOG, []),
    ("bottom,N,soil\n5,20,pasir\n12,30,\n", ["--extend-last-layer"]),
    ("bottom,vs,special\n2,150,liquefiable\n30,300,\n", []),
]


def kevcalc_json(kevcalc, data_dir, args):
    done = subprocess.run([kevcalc, "--data", data_dir, "--format", "json", *args],
                          capture_output=True, timeout=60, check=False)
    if done.returncode != 0:
        sys.exit(f"kevcalc {' '.join(args)}: exit code {done.returncode}: "
                 f"{done.stderr.decode(errors='replace')}")
    return json.loads(done.stdout)


def broken_copies(output):
    """Outputs the schema must refuse: a required field missing, an unknown field, a value of
    another type, a class the standard does not compute, a curve point of three numbers."""
    missing = copy.deepcopy(output)
    del missing["data"]
    unknown = copy.deepcopy(output)
    unknown["classes"][0]["Sa"] = 0.5
    text = copy.deepcopy(output)
    text["hazard"]["Ss"] = "0.5"
    sf = copy.deepcopy(output)
    sf["classes"][0]["class"] = "SF"
    point = copy.deepcopy(output)
    point["classes"][0]["curve"][0].append(0.0)
    broken = {"without data": missing, "with an unknown field": unknown,
              "with a text for Ss": text, "with class SF": sf,
              "with a point of three numbers": point}
    if "motions" in output:
        both = copy.deepcopy(output)
        record = both["motions"]["records"][0]
        record["spectrum" if "rotd100" in record else "rotd100"] = both["motions"]["target"]
        no_scale = copy.deepcopy(output)
        del no_scale["motions"]["records"][0]["scale"]
        no_ratio = copy.deepcopy(output)
        del no_ratio["motions"]["minRatio"]
        broken.update({"with a record of both kinds of spectrum": both,
                       "with a record without its scale": no_scale,
                       "without the lowest ratio": no_ratio})
    if "forces" in output:
        permitted = copy.deepcopy(output)
        permitted["forces"]["X"]["system"]["permitted"] = "yes"
        level = copy.deepcopy(output)
        del level["forces"]["Y"]["levels"][0]["Mx"]
        governing = copy.deepcopy(output)
        governing["forces"]["X"]["CsGoverning"] = "cap"
        broken.update({"with a text for permitted": permitted, "with a level without Mx": level,
                       "with an unknown governing bound": governing})
    if "matching" in output.get("motions", {}):
        no_margin = copy.deepcopy(output)
        del no_margin["motions"]["matching"]["margin"]
        no_status = copy.deepcopy(output)
        no_status["motions"]["records"][0]["matched"]["status"] = "nearly"
        broken.update({"without the matching's margin": no_margin,
                       "with a record's matching of no known status": no_status})
    return broken


def main():
    kevcalc, schema_path, data_dir = sys.argv[1:4]
    with open(schema_path, encoding="utf-8") as schema_file:
        schema = json.load(schema_file)
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema)
    version = subprocess.run([kevcalc, "--version"], capture_output=True, text=True, timeout=60,
                             check=True).stdout.split()[-1]

    scratch = tempfile.mkdtemp()
    suite = write_suite(scratch)
    log = os.path.join(scratch, "log.csv")
    with open(log, "w", encoding="utf-8") as log_file:
        log_file.write(SOIL_LOG)
    building = os.path.join(scratch, "building.csv")
    with open(building, "w", encoding="utf-8") as building_file:
        building_file.write(BUILDING)
    failures = []
    # The classification alone is an output like every other: it follows the schema's root, in
    # its soil-only form, and names the version.
    soil_validator = validator_class({"$schema": schema["$schema"], "$defs": schema["$defs"],
                                      "$ref": "#/$defs/soilOnly"})
    for number, (text, options) in enumerate(SOIL_ALONE):
        alone = os.path.join(scratch, f"alone{number}.csv")
        with open(alone, "w", encoding="utf-8") as alone_file:
            alone_file.write(text)
        soil_alone = kevcalc_json(kevcalc, data_dir, ["--soil", alone, *options])
        for check in (validator, soil_validator):
            for error in check.iter_errors(soil_alone):
                failures.append(f"--soil alone {number}: at "
                                f"'{'/'.join(str(p) for p in error.absolute_path)}': "
                                f"{error.message[:200]}")
        if soil_alone.get("version") != version:
            failures.append(f"--soil alone {number}: version {soil_alone.get('version')!r}, "
                            f"--version says {version!r}")
        without_version = copy.deepcopy(soil_alone)
        without_version.pop("version", None)
        unknown = copy.deepcopy(soil_alone)
        unknown["hazard"] = {}
        for name, broken in {"without version": without_version,
                             "with a field of a run": unknown}.items():
            if validator.is_valid(broken):
                failures.append(f"--soil alone {number}: the schema takes the output {name}")
    for run in RUNS:
        args = [arg.replace("{log}", log).replace("{suite}", suite).replace("{building}", building)
                for arg in run]
        output = kevcalc_json(kevcalc, data_dir, args)
        for error in validator.iter_errors(output):
            path = "/".join(str(part) for part in error.absolute_path)
            message = error.message if len(error.message) <= 200 else error.message[:200] + "..."
            failures.append(f"{' '.join(args)}: at '{path}': {message}")
        if output.get("version") != version:
            failures.append(f"{' '.join(args)}: version {output.get('version')!r}, "
                            f"--version says {version!r}")
        for name, broken in broken_copies(output).items():
            if validator.is_valid(broken):
                failures.append(f"{' '.join(args)}: the schema takes the output {name}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
