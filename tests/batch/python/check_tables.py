"""The tidy tables as a researcher's script reads them: Python's csv module
loads each one whole, its header is the documented one, and its rows agree
with the data files of the runs they come from.

Usage: check_tables.py VOLMI_BATCH DATA_DIR (the bundled program directory).
"""
import csv
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

RUNS = 2

HEADERS = {
    "demography.csv": "run,cycle,day,queens,workers,cocoons,larvae,eggs",
    "positions.csv": "run,cycle,agent,type,x,y",
    "tasks.csv": "run,cycle,agent,type,task",
    "taskfreq.csv": "run,from,to,agent,type,task,count",
    "history.csv": "run,cycle,event,kind,agent",
    "hierarchy.csv": "run,time,index,laying_interval,ovarian_state,fecondated,lineage",
    "scans.csv": "run,cycle,index,class,task,x,y",
    "deaths.csv": "run,cycle,index,class,age,cause,food_level,x,y,food_steps",
    "runs.csv": "experiment,point,run,seed,series_seed,version,species_checksum,nest_checksum,"
    "seed_checksum,cycles,ended,"
    "queens,workers,cocoons,larvae,eggs,files,labour_workers,dol,dol_workers,dol_both,dol_no_idle,"
    "dol_workers_no_idle,dol_both_no_idle,fecondated,laying_interval_spread",
    "series.csv": "experiment,point,runs,series_seed,no_queen_runs,mean_workers,mean_brood,"
    "labour_workers,dol,dol_workers,dol_both,dol_no_idle,dol_workers_no_idle,dol_both_no_idle,"
    "mean_fecondated,"
    + ",".join(f"{measure}_{figure}"
               for measure in ("cycles", "queens", "workers", "brood", "dol", "dol_workers",
                               "dol_both", "dol_no_idle", "dol_workers_no_idle",
                               "dol_both_no_idle", "fecondated", "laying_interval_spread")
               for figure in ("n", "mean", "sd", "se", "ci_low", "ci_high")),
    "daily.csv": "day,kind,name,runs,mean,sd,se,ci_low,ci_high",
}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def records(path):
    """The fields of the lines of a data file that are no comment."""
    with open(path, newline="") as f:
        lines = [line.rstrip("\r\n") for line in f]
    return [line.split(";") for line in lines if line and not line.startswith("/")]


def load(path):
    with open(path, newline="") as f:
        raw = f.read()
    check("\r" not in raw, f"{path.name}: lines end with LF alone")
    with open(path, newline="") as f:
        reader = csv.DictReader(f)
        rows = list(reader)
        return reader.fieldnames, rows


def of_run(rows, run):
    return [r for r in rows if r["run"] == str(run)]


def check_tables(folder):
    tables = {}
    for name, header in HEADERS.items():
        fields, rows = load(folder / name)
        check(",".join(fields) == header, f"{name}: header {fields}")
        for row in rows:
            check(None not in row and None not in row.values(), f"{name}: a row of other length")
        tables[name] = rows

    for run in range(1, RUNS + 1):
        n = f"{run:03d}"
        demography = records(folder / f"demograp.{n}")
        rows = of_run(tables["demography.csv"], run)
        check(len(rows) == len(demography) + 1, f"run {run}: demography rows")
        check(rows[0]["cycle"] == "0", f"run {run}: the starting colony comes first")
        last = rows[-1]
        check([last[c] for c in ("cycle", "queens", "workers", "cocoons", "larvae", "eggs")]
              == demography[-1], f"run {run}: last demography row")
        check(float(last["day"]) == int(last["cycle"]) / 12500, f"run {run}: day")

        positions = records(folder / f"position.{n}")
        placed = sum(1 for r in positions for code in r[1:] if code != "0")
        rows = of_run(tables["positions.csv"], run)
        check(len(rows) == placed, f"run {run}: positions rows {len(rows)} for {placed}")
        for row in rows[:2000]:
            code = positions[0][int(row["agent"])] if row["cycle"] == positions[0][0] else None
            if code is not None:
                check((int(row["y"]) - 1) * 30 + int(row["x"]) == int(code),
                      f"run {run}: position of agent {row['agent']}")

        tasks = records(folder / f"currTask.{n}")
        living = sum(1 for r in tasks for task in r[1:] if task != "dead")
        check(len(of_run(tables["tasks.csv"], run)) == living, f"run {run}: tasks rows")

        counted = 0
        total = 0
        for r in records(folder / f"taskfreq.{n}"):
            if r[0].startswith("PERIOD") or r[0] == "TASKS":
                continue
            counts = [int(c) for c in r[1:]]
            counted += sum(1 for c in counts if c)
            total += sum(counts)
        rows = of_run(tables["taskfreq.csv"], run)
        check(len(rows) == counted, f"run {run}: task-frequency rows")
        check(sum(int(r["count"]) for r in rows) == total, f"run {run}: task counts")

        history = records(folder / f"history.{n}")
        rows = of_run(tables["history.csv"], run)
        check(len(rows) == len(history), f"run {run}: history rows")
        check(all(r["kind"] in ("born", "dead") for r in rows), f"run {run}: history kinds")

        queens = records(folder / f"hierarch.{n}")
        rows = of_run(tables["hierarchy.csv"], run)
        check(len(rows) == len(queens), f"run {run}: hierarchy rows")
        check([rows[0][c] for c in HEADERS["hierarchy.csv"].split(",")[1:]] == queens[0],
              f"run {run}: first hierarchy row")

        for name, table in (("scans", "scans.csv"), ("deaths", "deaths.csv")):
            with open(folder / f"{name}.{n}", newline="") as f:
                sampled = list(csv.reader(f))
            rows = of_run(tables[table], run)
            check([[r[c] for c in HEADERS[table].split(",")[1:]] for r in rows] == sampled[1:],
                  f"run {run}: {table} rows")
        check({int(r["cycle"]) for r in of_run(tables["scans.csv"], run)}
              == set(range(500, 3001, 500)), f"run {run}: a scan every 500 cycles")

    with open(folder / "manifest.csv", newline="") as f:
        manifest = {r["run"]: r for r in csv.DictReader(f)}
    runs = tables["runs.csv"]
    check(len(runs) == RUNS, "runs.csv: a row per run")
    for row in runs:
        check(row["seed"] == manifest[row["run"]]["seed"] and row["seed"].startswith("s"),
              f"runs.csv: seed of run {row['run']} as text")
        check(row["point"] == "", "runs.csv: no point for a plain experiment")
        check(0 <= float(row["dol"]) <= 1, f"runs.csv: dol of run {row['run']}")
        check(row["fecondated"] != "", f"runs.csv: fecondated queens of run {row['run']}")
    series = tables["series.csv"]
    check(len(series) == 1 and series[0]["runs"] == str(RUNS), "series.csv: one row")
    check(series[0]["series_seed"] == "s7", "series.csv: the series seed")


def main():
    tool, data = sys.argv[1], Path(sys.argv[2])
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        for sub in ("species", "nests", "private", "exp"):
            shutil.copytree(data / sub, work / sub)
        subprocess.run([tool, "--dir", str(work), "--seed", "7", "run", "private/dominanc.exp",
                        "--name", "dom", "--runs", str(RUNS), "--duration", "3000", "--quiet",
                        "--record", "demography=1000,position=50,currtask=100,taskfreq=1000,"
                        "hierarchy=1000,history=1,scans=500,deaths"],
                       check=True, stdout=subprocess.DEVNULL)
        check_tables(work / "exp" / "dom")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
