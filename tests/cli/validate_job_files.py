#!/usr/bin/env python3
"""Checks the job files against their schema and kevcalc's reading and writing of them.

Usage: validate_job_files.py KEVCALC SCHEMA JOBS_DIR DATA_DIR

The sample jobs in JOBS_DIR and the jobs kevcalc --save-job writes must follow the schema; a saved
job run again with --job must give the run's JSON again; jobs the schema refuses must be refused
by kevcalc too, naming the field. Exits with 1 and names every mismatch.
"""

import copy
import glob
import json
import os
import subprocess
import sys
import tempfile

import jsonschema

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from validate_json_output import write_suite  # noqa: E402  the suite the JSON's test makes

# Runs saved as jobs and run again from them.
RUNS = [
    ["--lon", "106.8167", "--lat", "-6.1750", "--class", "SD", "--place", "Jakarta", "--risk", "II"],
    ["--lon", "110.4203", "--lat", "-6.9932", "--class", "all", "--tmax", "10"],
    ["--ss", "0.8", "--s1", "0.4", "--tl", "8", "--class", "SC"],
    ["--soil", "{log}", "--lon", "106.8167", "--lat", "-6.1750"],
    ["--ss", "0.8", "--s1", "0.4", "--tl", "8", "--class", "SD", "--records", "{suite}",
     "--period", "1"],
    ["--lon", "106.8167", "--lat", "-6.1750", "--class", "SD", "--risk", "II", "--building",
     "{building}", "--system", "C.5,B.4", "--period", "0.8", "--rsa-shear", "300"],
]

BUILDING = "level,height,weight\n1,4,1000\n2,3.5,1000\nroof,3.5,800\n"


# Refused by kevcalc's reader of the texts, which the schema leaves to it.
READER_ONLY = {"records with a period and a range", "records with a period out of range"}


def broken_motions(job):
    """Jobs with records kevcalc must refuse, with the field named; the schema too but for
    READER_ONLY."""
    cases = {}

    def case(name, field, change):
        broken = copy.deepcopy(job)
        change(broken["motions"])
        cases[name] = (broken, field)

    case("records without their suite", "motions.suite", lambda m: m.pop("suite"))
    case("records of an unknown field", "motions.colour", lambda m: m.update(colour="red"))
    case("records with a period and a range", "motions", lambda m: m.update(range="1,2"))
    case("records with a period out of range", "motions", lambda m: m.update(period="11"))
    case("a factor that is a text", "motions.factors.factor",
         lambda m: m["factors"][0].update(factor="1.5"))
    return cases

SOIL_LOG = "bottom,vs,N,su,PI,w,soil\n3,150,4,20,30,50,lempung\n10.5,250,18,,,,pasir\n30,,40,,,,pasir\n"


def broken_jobs(job):
    """Jobs the schema and kevcalc must refuse, with the field kevcalc's message must name."""
    cases = {}

    def case(name, field, change):
        broken = copy.deepcopy(job)
        change(broken)
        cases[name] = (broken, field)

    case("a newer version", "version", lambda j: j.update(version=2))
    case("no Tmax", "Tmax", lambda j: j.pop("Tmax"))
    case("an unknown field", "colour", lambda j: j.update(colour="red"))
    case("class SF", "class", lambda j: j.update({"class": "SF"}))
    case("a number for the longitude", "site.lon", lambda j: j["site"].update(lon=106.8))
    case("Tmax out of range", "Tmax", lambda j: j.update(Tmax="25"))
    case("a short digest", "grid.digest",
         lambda j: j.update(grid={"name": "shipped", "digest": "abc"}))
    case("an unknown project field", "project.phone",
         lambda j: j.setdefault("project", {}).update(phone="0"))
    if "building" in job:
        case("a level's elevation as a text", "building.levels.2.elevation",
             lambda j: j["building"]["levels"][1].update(elevation="8"))
        case("a level without its weight", "building.levels.1.weight",
             lambda j: j["building"]["levels"][0].pop("weight"))
        case("no levels", "building.levels", lambda j: j["building"].update(levels=[]))
        case("an unknown building field", "building.colour",
             lambda j: j["building"].update(colour="red"))
    return cases


def run(kevcalc, data_dir, args):
    return subprocess.run([kevcalc, "--data", data_dir, *args], capture_output=True, timeout=60,
                          check=False)


def main():
    kevcalc, schema_path, jobs_dir, data_dir = sys.argv[1:5]
    with open(schema_path, encoding="utf-8") as schema_file:
        schema = json.load(schema_file)
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema)
    failures = []

    def check(name, job):
        for error in validator.iter_errors(job):
            path = "/".join(str(part) for part in error.absolute_path)
            failures.append(f"{name}: at '{path}': {error.message[:200]}")

    samples = sorted(glob.glob(os.path.join(jobs_dir, "*.kevjob")))
    if not samples:
        failures.append(f"no sample jobs in {jobs_dir}")
    for sample in samples:
        with open(sample, encoding="utf-8") as sample_file:
            check(sample, json.load(sample_file))
        done = run(kevcalc, data_dir, ["--job", sample, "--format", "json"])
        if done.returncode != 0:
            failures.append(f"--job {sample}: exit code {done.returncode}: {done.stderr!r}")

    scratch = tempfile.mkdtemp()
    log = os.path.join(scratch, "log.csv")
    with open(log, "w", encoding="utf-8") as log_file:
        log_file.write(SOIL_LOG)
    building = os.path.join(scratch, "building.csv")
    with open(building, "w", encoding="utf-8") as building_file:
        building_file.write(BUILDING)
    suite = write_suite(scratch)
    saved_job = None
    motions_job = None
    building_job = None
    for number, args in enumerate(RUNS):
        args = [arg.replace("{log}", log).replace("{suite}", suite).replace("{building}", building)
                for arg in args]
        job_path = os.path.join(scratch, f"run{number}.kevjob")
        first = run(kevcalc, data_dir, [*args, "--format", "json", "--save-job", job_path])
        if first.returncode != 0:
            failures.append(f"{' '.join(args)}: exit code {first.returncode}: {first.stderr!r}")
            continue
        with open(job_path, encoding="utf-8") as job_file:
            job = json.load(job_file)
        check(f"the job of {' '.join(args)}", job)
        again = run(kevcalc, data_dir, ["--job", job_path, "--format", "json"])
        if again.returncode != 0 or again.stdout != first.stdout:
            failures.append(f"--job of {' '.join(args)} gives other results: "
                            f"{again.stderr.decode(errors='replace')}")
        saved_job = saved_job or job
        if "motions" in job:
            motions_job = job
            if len(job["motions"].get("factors", [])) != 2:
                failures.append(f"the job of {' '.join(args)} keeps no factor per record")
        if "building" in job:
            building_job = job
            if not json.loads(again.stdout or b"{}").get("forces"):
                failures.append(f"--job of {' '.join(args)} gives no forces")
    if motions_job is None:
        failures.append("no job kept its records")
    if building_job is None:
        failures.append("no job kept a building")

    broken = broken_jobs(saved_job or {})
    broken.update(broken_motions(motions_job or {"motions": {"factors": [{}]}}))
    broken.update({f"{name} (of the building's job)": case
                   for name, case in broken_jobs(building_job or {}).items()})
    for name, (broken, field) in broken.items():
        if name not in READER_ONLY and validator.is_valid(broken):
            failures.append(f"the schema takes a job with {name}")
        path = os.path.join(scratch, "broken.kevjob")
        with open(path, "w", encoding="utf-8") as broken_file:
            json.dump(broken, broken_file)
        done = run(kevcalc, data_dir, ["--job", path])
        message = done.stderr.decode(errors="replace")
        if done.returncode != 2 or f'"{field}"' not in message or done.stdout:
            failures.append(f"kevcalc --job with {name}: exit code {done.returncode}, "
                            f"message {message!r}, {len(done.stdout)} bytes of output")

    # A job saved with another grid says so before the results.
    other = copy.deepcopy(saved_job or {})
    other["grid"] = {"name": "elsewhere", "digest": "0" * 64}
    path = os.path.join(scratch, "other-grid.kevjob")
    with open(path, "w", encoding="utf-8") as other_file:
        json.dump(other, other_file)
    done = run(kevcalc, data_dir, ["--job", path])
    if done.returncode != 0 or b"elsewhere" not in done.stderr or b"may differ" not in done.stderr:
        failures.append(f"a job of another grid: exit code {done.returncode}, {done.stderr!r}")

    # A batch's PDFs all carry the job's project block.
    if samples:
        sites = os.path.join(scratch, "sites.csv")
        with open(sites, "w", encoding="utf-8") as sites_file:
            sites_file.write("lon,lat,class,id\n106.8167,-6.1750,SD,a\n106.9,-6.3,SE,b\n")
        pdf_dir = os.path.join(scratch, "pdfs")
        os.mkdir(pdf_dir)
        done = run(kevcalc, data_dir, ["--csv", sites, "--pdf-dir", pdf_dir, "--job", samples[0]])
        pdfs = sorted(os.listdir(pdf_dir))
        if done.returncode != 0 or len(pdfs) != 2:
            failures.append(f"--csv --pdf-dir --job: exit code {done.returncode}, PDFs {pdfs}, "
                            f"{done.stderr!r}")
        with open(samples[0], encoding="utf-8") as sample_file:
            project = json.load(sample_file).get("project", {}).get("name", "")
        for pdf in pdfs:
            text = subprocess.run(["pdftotext", os.path.join(pdf_dir, pdf), "-"],
                                  capture_output=True, timeout=60, check=True).stdout
            if project.encode() not in text:
                failures.append(f"the batch's {pdf} lacks the project {project!r}")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
