#!/usr/bin/env python3
"""Prints the colony figures of an experiment folder, per run and over the series.

    scripts/colony_targets.py EXPERIMENT_FOLDER [--removed-at CYCLE] [--from CYCLE]

It reads the files that volmi-batch writes into the folder:
- manifest.csv: queens and workers at the end of each run;
- taskfreq.NNN: division of labour (I/H_tasks of Gorelick et al. 2004, with
  and without the idle task "default"), foragers and nurses, the foraging
  share before a removal and at the end;
- history.NNN (when recorded): workers born, that is brood reared;
- position.NNN (when recorded) and the nest of seed.exp: where workers died,
  as walking distance to the nearest feeding place.

The division of labour is measured as volmi-batch measures it: the counts of
the records whose period starts at or after the first tenth of the run (or
--from CYCLE), the workers ("ant" columns) pooled over the runs for the
series figure. A worker's work is all its counts but those of the idle task;
a forager spends at least half of it on "moveFood", a nurse at least half on
brood care. The shares are also given with the worker's own upkeep (eating,
self-care) and its flight from light set aside from its work. Within 100 days no worker reaches its lifespan, so every worker
death is of hunger or neglect: the table counts them by the distance from the
last recorded place of the worker to the nearest feeding place.
"""
import argparse
import csv
import math
import re
import sys
from collections import defaultdict, deque
from pathlib import Path

IDLE = "default"
# A worker's own upkeep and its flight from light: not work for the colony.
UPKEEP = {"eat", "cureSelf", "fleeLight"}
FORAGING = {"moveFood"}
BROOD_CARE = {"moveLarva", "cureLarva", "hungryLarva", "helpLarva", "moveEgg", "cureEgg",
              "helpEgg", "moveCocoon", "cureCocoon", "helpCocoon"}
WALL, FEEDING_PLACE = 1, 4
SHARE_OF_WORK = 0.5  # a specialist spends at least this share of its work on its task
WINDOW_DAYS = 10     # foraging share: the days before the removal, and the last days
DAY = 12500


# ---------------------------------------------------------------- reading files

def data_lines(path):
    """The lines of a data file, without line ends; comment lines left out."""
    with open(path, encoding="latin-1", newline="") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line.startswith("/"):
                yield line


def task_records(path):
    """Yields (from, to, {column label: {task: count}}) for each record."""
    period, labels, counts = None, [], {}
    for line in data_lines(path):
        match = re.match(r"PERIOD FROM (-?\d+) TO (-?\d+)", line)
        if match:
            if period:
                yield period[0], period[1], counts
            period, labels, counts = (int(match[1]), int(match[2])), [], {}
        elif line.startswith("TASKS;"):
            labels = line.split(";")[1:]
            counts = {label: {} for label in labels}
        elif line and period:
            fields = line.split(";")
            for label, value in zip(labels, fields[1:]):
                counts[label][fields[0]] = float(value)
    if period:
        yield period[0], period[1], counts


def worker_counts(path, first, last=math.inf):
    """Counts per worker index and task over the records in [first, last)."""
    workers = defaultdict(lambda: defaultdict(float))
    for start, _end, columns in task_records(path):
        if not first <= start < last:
            continue
        for label, tasks in columns.items():
            if label.startswith("ant"):
                for task, count in tasks.items():
                    workers[int(label[3:])][task] += count
    return workers


def worker_indices(path):
    """Every index that was a worker ("ant" column) in some record."""
    return {int(label[3:]) for _s, _e, columns in task_records(path)
            for label in columns if label.startswith("ant")}


def nest_of(seed):
    """The place codes of the experiment's nest, as rows of whole numbers."""
    rows, inside = [], False
    for line in data_lines(seed):
        if line.strip() == "BEGIN NEST":
            inside = True
        elif line.strip() == "END NEST":
            break
        elif inside:
            rows.append([int(code) for code in line.split()])
    return rows


def births(history):
    return sum(1 for line in data_lines(history) if line.endswith("an agent ant is born."))


def death_places(positions, width, workers, removal=None):
    """(x, y) of the last recorded place of each worker that died, leaving
    out those that vanished in the record of the removal cycle."""
    last, places, before = {}, [], None
    for line in data_lines(positions):
        if not line:
            continue
        fields = line.split(";")
        time = int(fields[0])
        for index, value in enumerate(fields[1:], start=1):
            code = int(value)
            if code:
                last[index] = code
            elif index in last:
                removed = removal is not None and before is not None and before < removal <= time
                if index in workers and not removed:
                    places.append(last[index])
                del last[index]
        before = time
    return [((code - 1) % width + 1, (code - 1) // width + 1) for code in places]


def distances_to_feeding_places(nest):
    """Walking distance (steps over the eight neighbours, walls closed) from
    every place to the nearest feeding place: {(x, y): steps}."""
    height, width = len(nest), len(nest[0])
    open_place = lambda x, y: 1 <= x <= width and 1 <= y <= height and nest[y - 1][x - 1] != WALL
    steps = {(x, y): 0 for y in range(1, height + 1) for x in range(1, width + 1)
             if nest[y - 1][x - 1] == FEEDING_PLACE}
    queue = deque(steps)
    while queue:
        x, y = queue.popleft()
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                near = (x + dx, y + dy)
                if open_place(*near) and near not in steps:
                    steps[near] = steps[(x, y)] + 1
                    queue.append(near)
    return steps


# ---------------------------------------------------------------- figures

def entropy(totals):
    all_counts = sum(totals)
    return -sum(t / all_counts * math.log(t / all_counts) for t in totals if t > 0)


def division_of_labour(workers, leave_out=()):
    """I / H_tasks over the worker x task counts (workers without counts left out)."""
    table = [{t: c for t, c in tasks.items() if t not in leave_out and c > 0}
             for tasks in workers.values()]
    table = [row for row in table if row]
    if not table:
        return 0.0
    task_totals = defaultdict(float)
    for row in table:
        for task, count in row.items():
            task_totals[task] += count
    h_tasks = entropy(task_totals.values())
    joint = entropy([c for row in table for c in row.values()])
    mutual = entropy([sum(row.values()) for row in table]) + h_tasks - joint
    return mutual / h_tasks if h_tasks > 0 else 0.0


def specialist_shares(workers, leave_out=(IDLE,)):
    """Shares of the workers that are foragers and nurses, a worker's work
    being all its counts but those of the tasks left out."""
    counted = foragers = nurses = 0
    for tasks in workers.values():
        if sum(tasks.values()) <= 0:
            continue
        counted += 1
        work = sum(c for t, c in tasks.items() if t not in leave_out)
        if work <= 0:
            continue
        foragers += sum(tasks.get(t, 0) for t in FORAGING) >= SHARE_OF_WORK * work
        nurses += sum(tasks.get(t, 0) for t in BROOD_CARE) >= SHARE_OF_WORK * work
    return (foragers / counted, nurses / counted) if counted else (0.0, 0.0)


def foraging_share(workers):
    """The colony's foraging counts over all its counts: its effort in foraging."""
    counts = sum(c for tasks in workers.values() for c in tasks.values())
    forage = sum(tasks.get(t, 0) for tasks in workers.values() for t in FORAGING)
    return forage / counts if counts else 0.0


# ---------------------------------------------------------------- the report

def run_figures(folder, run, row, args, distances, width):
    suffix = f"{run:03d}"
    taskfreq = folder / f"taskfreq.{suffix}"
    cycles = int(row["cycles"])
    first = args.from_cycle if args.from_cycle is not None else cycles // 10
    workers = worker_counts(taskfreq, first) if taskfreq.exists() else {}
    figures = {
        "run": run,
        "queens": int(row["queens"]),
        "workers": int(row["workers"]),
        "dol": division_of_labour(workers),
        "dol_work": division_of_labour(workers, {IDLE}),
        "counts": workers,
    }
    figures["foragers"], figures["nurses"] = specialist_shares(workers)
    figures["foragers_up"], figures["nurses_up"] = specialist_shares(workers, {IDLE} | UPKEEP)
    history = folder / f"history.{suffix}"
    figures["born"] = births(history) if history.exists() else None
    positions = folder / f"position.{suffix}"
    if positions.exists() and distances is not None:
        places = death_places(positions, width, worker_indices(taskfreq), args.removed_at)
        figures["deaths"] = [distances.get(place, -1) for place in places]
    else:
        figures["deaths"] = None
    if args.removed_at:
        window = WINDOW_DAYS * DAY
        figures["before"] = foraging_share(
            worker_counts(taskfreq, args.removed_at - window, args.removed_at))
        figures["after"] = foraging_share(worker_counts(taskfreq, cycles - window))
    return figures


def near_food(deaths):
    return sum(1 for d in deaths if 0 <= d <= 2)


def print_report(runs, args):
    header = ("run  queens workers  DOL  DOL-idle foragers nurses  (upkeep aside: foragers nurses)"
              "  born  deaths (<=2 steps)")
    if args.removed_at:
        header += "  forage-before forage-end"
    print(header)
    for f in runs:
        born = "-" if f["born"] is None else f["born"]
        deaths = "-" if f["deaths"] is None else f"{len(f['deaths'])} ({near_food(f['deaths'])})"
        line = (f"{f['run']:3d}  {f['queens']:6d} {f['workers']:7d}  {f['dol']:.3f}  "
                f"{f['dol_work']:.3f}   {f['foragers']:6.1%} {f['nurses']:6.1%}  "
                f"{'':15}{f['foragers_up']:6.1%} {f['nurses_up']:6.1%}  {born:>4}  "
                f"{deaths:>10}")
        if args.removed_at:
            line += f"  {f['before']:13.3f} {f['after']:10.3f}"
        print(line)

    pooled = {}
    for f in runs:
        for index, tasks in f["counts"].items():
            pooled[(f["run"], index)] = tasks
    n = len(runs)
    print(f"\nseries of {n} runs:")
    print(f"  DOL I/H_tasks {division_of_labour(pooled):.3f}, without the idle task "
          f"{division_of_labour(pooled, {IDLE}):.3f} (workers pooled)")
    foragers, nurses = specialist_shares(pooled)
    print(f"  foragers {foragers:.1%}, nurses {nurses:.1%} of the workers (work: all but idle)")
    foragers, nurses = specialist_shares(pooled, {IDLE} | UPKEEP)
    print(f"  with upkeep and flight from light set aside too: foragers {foragers:.1%}, "
          f"nurses {nurses:.1%}")
    print(f"  runs with DOL >= 0.25: {sum(f['dol'] >= 0.25 for f in runs)} of {n}; "
          f"without idle >= 0.35: {sum(f['dol_work'] >= 0.35 for f in runs)} of {n}")
    print(f"  runs with foragers >= 15%: {sum(f['foragers'] >= 0.15 for f in runs)} of {n}; "
          f"nurses >= 15%: {sum(f['nurses'] >= 0.15 for f in runs)} of {n}; upkeep aside: "
          f"{sum(f['foragers_up'] >= 0.15 for f in runs)} and "
          f"{sum(f['nurses_up'] >= 0.15 for f in runs)} of {n}")
    alive = sum(f["queens"] >= 1 and 30 <= f["workers"] <= 90 for f in runs)
    print(f"  runs with the queen alive and 30 to 90 workers: {alive} of {n}; "
          f"with 10 workers or more: {sum(f['workers'] >= 10 for f in runs)} of {n}")
    if all(f["born"] is not None for f in runs):
        print(f"  runs that reared brood (workers born): {sum(f['born'] > 0 for f in runs)} of {n}")
    if all(f["deaths"] is not None for f in runs):
        deaths = [d for f in runs for d in f["deaths"]]
        by_distance = defaultdict(int)
        for d in deaths:
            by_distance[d] += 1
        spread = ", ".join(f"{d}: {c}" for d, c in sorted(by_distance.items()))
        print(f"  worker deaths {len(deaths)}, within two steps of a feeding place "
              f"{near_food(deaths)}; by steps to the nearest feeding place: {spread or 'none'}")
    if args.removed_at:
        back = sum(f["before"] > 0 and abs(f["after"] / f["before"] - 1) <= 0.2 for f in runs)
        print(f"  runs whose foraging share at the end is within 20% of that before "
              f"the removal: {back} of {n}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", type=Path, help="the experiment folder (exp/NAME)")
    parser.add_argument("--removed-at", type=int, metavar="CYCLE",
                        help="cycle at which specialists were removed")
    parser.add_argument("--from", dest="from_cycle", type=int, metavar="CYCLE",
                        help="first period counted (default: the first tenth of the run)")
    args = parser.parse_args()
    manifest = args.folder / "manifest.csv"
    if not manifest.exists():
        sys.exit(f"{manifest}: no such file")
    with open(manifest, newline="") as f:
        rows = sorted(csv.DictReader(f), key=lambda r: int(r["run"]))
    seed = args.folder / "seed.exp"
    nest = nest_of(seed) if seed.exists() else None
    distances = distances_to_feeding_places(nest) if nest else None
    width = len(nest[0]) if nest else 0
    runs = [run_figures(args.folder, int(r["run"]), r, args, distances, width) for r in rows]
    print_report(runs, args)


if __name__ == "__main__":
    main()
