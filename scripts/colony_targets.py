#!/usr/bin/env python3
"""Prints the colony figures of an experiment folder, per run and over the series.

    scripts/colony_targets.py EXPERIMENT_FOLDER [--control FOLDER] [--removed-at CYCLE]
                              [--first-day D] [--last-day D]

It reads the tidy tables that volmi-batch makes in the folder (Python 3, no
other package): runs.csv, taskfreq.csv (task frequencies recorded every
day), scans.csv (--record scans=500), deaths.csv (--record deaths),
history.csv (--record history=1), demography.csv, and the nest of seed.exp.
A figure whose table is missing is left out. Days are of 12 500 cycles;
"days 11 to 100" are the cycles from 10 x 12 500 to 100 x 12 500.

Figures, each per run (the series line gives how many runs meet it, and the
figure of the workers of all runs pooled):
1. foragers and nurses: workers alive at least 10 days of days 11 to 100
   that spend at least half of their work (every count but the idle task's)
   on foraging, or on brood care, out of all those workers;
2. inactivity from the scans of days 11 to 100: the share of the workers'
   scans idle (no task, or the idle task), and the share of the workers
   (scanned over at least 10 days) idle in at least 80 % of their scans;
3. roles between days 41 to 50 and 91 to 100, over the workers that worked
   in both: Spearman's correlation of their foraging shares (of their work),
   the share of the foragers of the first window that are no foragers in
   the second, and of the non-foragers that are;
4. space, from the scans of days 11 to 100: the foragers' median distance
   to the queen (straight, in places, scan by scan) over the nurses'; for
   each forager and nurse, the fewest places that hold 90 % of its scans,
   as a share of the nest's open places (the median over the foragers, the
   nurses);
5. reserves, with --control (the same series without the removal): the
   colony's foraging counts over days 55 to 57 over the control's, run by
   run; the share of the new foragers of those days (foragers then, not in
   days 41 to 50) that were idle (the idle task half of their counts or
   more) in days 41 to 50;
6. turnover: the share of the workers alive during the run that died by its
   end (of any cause but removal), deaths of hunger within two steps of
   food, the queen and the workers at the end, workers born, and among the
   workers born in the run the median age at the scans at which they were
   idle, at brood care, and foraging;
and the division of labour I/H_tasks of runs.csv, with and without the idle
task; with --removed-at CYCLE, the foraging share of all the workers' counts
over the ten days before that cycle and over the last ten days of the run.
"""
import argparse
import csv
import math
import statistics
import sys
from collections import defaultdict
from pathlib import Path

DAY = 12500
WORKER_CLASS = "AntAgent"
# Task-frequency labels.
IDLE_LABEL = "default"
FORAGING_LABELS = {"moveFood"}
BROOD_LABELS = {"moveLarva", "cureLarva", "hungryLarva", "helpLarva", "moveEgg", "cureEgg",
                "helpEgg", "moveCocoon", "cureCocoon", "helpCocoon"}
# The species' task names, as the scans give them.
IDLE_TASKS = {"none", "default"}
FORAGING_TASKS = {"food"}
BROOD_TASKS = {"larva", "cureLarva", "hungryLarva", "maturingLarva", "egg", "cureEgg",
               "maturingEgg", "cocoon", "cureCocoon", "maturingCocoon"}
WALL = 1
SHARE_OF_WORK = 0.5   # a specialist spends at least this share of its work on its task
LEAST_DAYS = 10       # a worker counts when alive at least this many days of the window
IDLE_WORKER = 0.8     # an idle worker is idle in at least this share of its scans
ZONE = 0.9            # a zone holds this share of a worker's scans
NEAR_FOOD = 2         # steps


# ---------------------------------------------------------------- reading tables

class RunRows:
    """The rows of a tidy table, run by run: rows(run) answers the rows of that
    run as dicts, reading on through the file (the tables hold the runs in
    order), so that a table of millions of rows is never held whole. A
    missing table gives None for every run."""

    def __init__(self, path):
        self.file = open(path, newline="") if path.exists() else None
        self.reader = csv.DictReader(self.file) if self.file else None
        self.ahead = None

    def close(self):
        if self.file:
            self.file.close()

    def rows(self, run):
        if not self.reader:
            return None
        found = []
        while True:
            row = self.ahead or next(self.reader, None)
            self.ahead = None
            if row is None:
                return found
            if int(row["run"]) > run:
                self.ahead = row
                return found
            if int(row["run"]) == run:
                found.append(row)


def nest_codes(folder):
    """The seed's nest as rows of place codes; None without a seed."""
    seed = folder / "seed.exp"
    if not seed.exists():
        return None
    rows, inside = [], False
    with open(seed, encoding="latin-1") as f:
        for line in f:
            line = line.strip()
            if line == "BEGIN NEST":
                inside = True
            elif line == "END NEST":
                break
            elif inside:
                rows.append([int(code) for code in line.split()])
    return rows


def open_places(folder):
    """The number of places of the seed's nest that are no wall; None without a seed."""
    rows = nest_codes(folder)
    if rows is None:
        return None
    return sum(1 for row in rows for code in row if code != WALL)


# ---------------------------------------------------------------- task counts

class Counts:
    """A run's task-frequency counts of the workers: per worker, per period."""

    def __init__(self, rows):
        self.periods = defaultdict(dict)  # worker -> {(from, to): {label: count}}
        for row in rows:
            if row["type"] != "ant":
                continue
            period = (int(row["from"]), int(row["to"]))
            tasks = self.periods[int(row["agent"])].setdefault(period, {})
            tasks[row["task"]] = tasks.get(row["task"], 0) + int(row["count"])

    def within(self, worker, first, last):
        """The worker's counts by label over the periods inside [first, last]."""
        total = defaultdict(int)
        for (start, end), tasks in self.periods[worker].items():
            if start >= first and end <= last:
                for label, count in tasks.items():
                    total[label] += count
        return total

    def days_alive(self, worker, first, last):
        """Days of the periods inside [first, last] in which the worker was counted."""
        return sum(end - start for (start, end) in self.periods[worker]
                   if start >= first and end <= last) / DAY

    def workers(self):
        return sorted(self.periods)


def share_of_work(counts, labels):
    """The share of the work (all counts but the idle ones) on these labels; None without work."""
    work = sum(c for label, c in counts.items() if label != IDLE_LABEL)
    return sum(counts.get(label, 0) for label in labels) / work if work else None


def roles(counts, first, last, least_days=LEAST_DAYS):
    """{worker: "forager" / "nurse" / "other"} of the workers alive at least
    `least_days` of [first, last]."""
    found = {}
    for worker in counts.workers():
        if counts.days_alive(worker, first, last) < least_days:
            continue
        tasks = counts.within(worker, first, last)
        foraging = share_of_work(tasks, FORAGING_LABELS)
        care = share_of_work(tasks, BROOD_LABELS)
        if foraging is not None and foraging >= SHARE_OF_WORK:
            found[worker] = "forager"
        elif care is not None and care >= SHARE_OF_WORK:
            found[worker] = "nurse"
        else:
            found[worker] = "other"
    return found


def spearman(xs, ys):
    """Spearman's rank correlation, ties given their mean rank; None when undefined."""
    def ranks(values):
        order = sorted(range(len(values)), key=lambda i: values[i])
        rank = [0.0] * len(values)
        i = 0
        while i < len(order):
            j = i
            while j + 1 < len(order) and values[order[j + 1]] == values[order[i]]:
                j += 1
            for k in range(i, j + 1):
                rank[order[k]] = (i + j) / 2 + 1
            i = j + 1
        return rank
    if len(xs) < 2:
        return None
    rx, ry = ranks(xs), ranks(ys)
    mx, my = statistics.fmean(rx), statistics.fmean(ry)
    sxy = sum((a - mx) * (b - my) for a, b in zip(rx, ry))
    sx = math.sqrt(sum((a - mx) ** 2 for a in rx))
    sy = math.sqrt(sum((b - my) ** 2 for b in ry))
    return sxy / (sx * sy) if sx and sy else None


def role_changes(counts, first_window, second_window):
    """(Spearman of the foraging shares, share of foragers that stopped,
    share of non-foragers that started) over the workers that worked in both."""
    before, after = [], []
    for worker in counts.workers():
        a = share_of_work(counts.within(worker, *first_window), FORAGING_LABELS)
        b = share_of_work(counts.within(worker, *second_window), FORAGING_LABELS)
        if a is not None and b is not None:
            before.append(a)
            after.append(b)
    foragers = [b for a, b in zip(before, after) if a >= SHARE_OF_WORK]
    others = [b for a, b in zip(before, after) if a < SHARE_OF_WORK]
    stopped = sum(b < SHARE_OF_WORK for b in foragers) / len(foragers) if foragers else None
    started = sum(b >= SHARE_OF_WORK for b in others) / len(others) if others else None
    return spearman(before, after), stopped, started


def foraging_counts(counts, first, last):
    """The colony's foraging counts over [first, last]."""
    return sum(counts.within(w, first, last).get(label, 0)
               for w in counts.workers() for label in FORAGING_LABELS)


def idle_share(tasks):
    total = sum(tasks.values())
    return tasks.get(IDLE_LABEL, 0) / total if total else None


# ---------------------------------------------------------------- scans

class Scans:
    """A run's scans of days in [first, last]: per worker its (cycle, task, x, y)."""

    def __init__(self, rows, first, last):
        self.of = defaultdict(list)
        self.queen = {}  # cycle -> (x, y) of the first queen scanned
        cycles = set()
        for row in rows:
            cycle = int(row["cycle"])
            cycles.add(cycle)
            if not first <= cycle <= last:
                continue
            place = (int(row["x"]), int(row["y"])) if row["x"] else None
            if row["class"] == WORKER_CLASS:
                self.of[int(row["index"])].append((cycle, row["task"], place))
            elif place and cycle not in self.queen:
                self.queen[cycle] = place
        ordered = sorted(cycles)
        self.every = min((b - a for a, b in zip(ordered, ordered[1:])), default=DAY)

    def long_scanned(self):
        """The workers scanned over at least LEAST_DAYS days."""
        return [w for w, scans in self.of.items() if len(scans) * self.every >= LEAST_DAYS * DAY]


def inactivity(scans):
    """(share of the workers' scans idle, share of the workers idle in at least
    80 % of their scans)."""
    all_scans = [task for w in scans.of for _c, task, _p in scans.of[w]]
    idle = sum(task in IDLE_TASKS for task in all_scans) / len(all_scans) if all_scans else None
    workers = scans.long_scanned()
    idle_workers = [w for w in workers if sum(t in IDLE_TASKS for _c, t, _p in scans.of[w])
                    >= IDLE_WORKER * len(scans.of[w])]
    return idle, len(idle_workers) / len(workers) if workers else None


def zone_share(places, open_count):
    """The fewest places holding ZONE of the samples, over the open places."""
    tally = defaultdict(int)
    for place in places:
        tally[place] += 1
    held, used = 0, 0
    for count in sorted(tally.values(), reverse=True):
        if held >= ZONE * len(places):
            break
        held += count
        used += 1
    return used / open_count


def spatial(scans, role_of, open_count):
    """(foragers' median distance to the queen over the nurses', median zone of
    the foragers, of the nurses)."""
    distances = {"forager": [], "nurse": []}
    zones = {"forager": [], "nurse": []}
    for worker, samples in scans.of.items():
        role = role_of.get(worker)
        if role not in distances:
            continue
        for cycle, _task, place in samples:
            queen = scans.queen.get(cycle)
            if place and queen:
                distances[role].append(math.dist(place, queen))
        places = [p for _c, _t, p in samples if p]
        if places and open_count:
            zones[role].append(zone_share(places, open_count))
    median = lambda values: statistics.median(values) if values else None
    forager, nurse = median(distances["forager"]), median(distances["nurse"])
    ratio = forager / nurse if forager is not None and nurse else None
    return ratio, median(zones["forager"]), median(zones["nurse"])


def ages_by_activity(scans, born):
    """Median age (cycles) at the scans of workers born in the run, by what
    they did: idle, brood care, foraging."""
    ages = {"idle": [], "nurse": [], "forager": []}
    for worker, samples in scans.of.items():
        if worker not in born:
            continue
        for cycle, task, _place in samples:
            kind = ("idle" if task in IDLE_TASKS else "nurse" if task in BROOD_TASKS
                    else "forager" if task in FORAGING_TASKS else None)
            if kind:
                ages[kind].append(cycle - born[worker])
    return {k: statistics.median(v) if v else None for k, v in ages.items()}


def births_of(scan_rows, first_worker):
    """The first scan cycle of each worker whose index is above the seed's
    agents: the workers born in the run (to within a scan)."""
    born = {}
    for row in scan_rows:
        index = int(row["index"])
        if row["class"] == WORKER_CLASS and index >= first_worker and index not in born:
            born[index] = int(row["cycle"])
    return born


# ---------------------------------------------------------------- one run

def run_figures(run, tables, open_count, args, control=None):
    figures = {"run": run}
    row = tables["runs"][run]
    figures["dol"] = float(row["dol"]) if row.get("dol") else None
    figures["dol_no_idle"] = float(row["dol_no_idle"]) if row.get("dol_no_idle") else None
    figures["queens"] = int(row["queens"]) if row.get("queens") else None
    figures["workers"] = int(row["workers"]) if row.get("workers") else None
    if figures["queens"] is not None:
        figures["colony"] = figures["workers"] if figures["queens"] >= 1 else -1
    window = (args.first_day * DAY, args.last_day * DAY)
    counts = Counts(tables["taskfreq"].rows(run) or [])
    role_of = roles(counts, *window)
    n = len(role_of)
    figures["foragers"] = sum(r == "forager" for r in role_of.values()) / n if n else None
    figures["nurses"] = sum(r == "nurse" for r in role_of.values()) / n if n else None
    figures["roles"] = role_of
    figures["spearman"], figures["stopped"], figures["started"] = role_changes(
        counts, (40 * DAY, 50 * DAY), (90 * DAY, 100 * DAY))
    scan_rows = tables["scans"].rows(run)
    if scan_rows:
        scans = Scans(scan_rows, *window)
        figures["idle_scans"], figures["idle_workers"] = inactivity(scans)
        figures["distance_ratio"], figures["forager_zone"], figures["nurse_zone"] = spatial(
            scans, role_of, open_count)
        start = (tables["demography"].rows(run) or [{}])[0]
        first_worker = int(start.get("queens", 0)) + int(start.get("workers", 0)) + 1
        figures["ages"] = ages_by_activity(Scans(scan_rows, 0, math.inf),
                                           births_of(scan_rows, first_worker))
    deaths = tables["deaths"].rows(run)
    if deaths is not None:
        workers = [d for d in deaths if d["class"] == WORKER_CLASS and d["cause"] != "removed"]
        alive = set(counts.workers()) | {int(d["index"]) for d in deaths
                                         if d["class"] == WORKER_CLASS}
        figures["died"] = len(workers) / len(alive) if alive else None
        figures["hungry_near_food"] = sum(
            d["cause"] == "hunger" and d["food_steps"] != "" and int(d["food_steps"]) <= NEAR_FOOD
            for d in workers)
        figures["removed"] = sum(d["cause"] == "removed" for d in deaths)
    history = tables["history"].rows(run)
    if history is not None:
        figures["born"] = sum(h["kind"] == "born" and h["agent"] == "ant" for h in history)
    if control is not None:
        figures.update(removal_figures(counts, control, args))
    if args.removed_at:
        ten_days = 10 * DAY
        end = int(row["cycles"]) if row.get("cycles") else args.last_day * DAY
        figures["share_before"] = foraging_share(counts, args.removed_at - ten_days,
                                                 args.removed_at)
        figures["share_end"] = foraging_share(counts, end - ten_days, end)
    return figures


def foraging_share(counts, first, last):
    """The colony's foraging counts over all its workers' counts in [first, last]."""
    everything = sum(sum(counts.within(w, first, last).values()) for w in counts.workers())
    return foraging_counts(counts, first, last) / everything if everything else None


def removal_figures(counts, control, args):
    """The removal run against its control: foraging over days 55 to 57, and
    whether the new foragers of those days were idle before."""
    days = (54 * DAY, 57 * DAY)
    own, theirs = foraging_counts(counts, *days), foraging_counts(control, *days)
    before = (40 * DAY, 50 * DAY)
    new, idle = 0, 0
    for worker in counts.workers():
        now = share_of_work(counts.within(worker, *days), FORAGING_LABELS)
        then = counts.within(worker, *before)
        earlier = share_of_work(then, FORAGING_LABELS)
        if now is None or now < SHARE_OF_WORK or not then:
            continue
        if earlier is not None and earlier >= SHARE_OF_WORK:
            continue
        new += 1
        idle += (idle_share(then) or 0) >= 0.5
    return {"foraging_vs_control": own / theirs if theirs else None,
            "new_foragers": new, "new_idle_before": idle / new if new else None}


# ---------------------------------------------------------------- the series

def load_tables(folder):
    with open(folder / "runs.csv", newline="") as f:
        runs = {int(row["run"]): row for row in csv.DictReader(f)}
    tables = {"runs": runs}
    for name in ("taskfreq", "scans", "deaths", "history", "demography"):
        tables[name] = RunRows(folder / f"{name}.csv")
    return tables


def series_figures(folder, args, control_folder=None):
    tables = load_tables(folder)
    control = load_tables(control_folder) if control_folder else None
    open_count = open_places(folder)
    runs = []
    for run in sorted(tables["runs"]):
        paired = Counts(control["taskfreq"].rows(run) or []) if control else None
        runs.append(run_figures(run, tables, open_count, args, paired))
    for loaded in (tables, control or {}):
        for rows in loaded.values():
            if isinstance(rows, RunRows):
                rows.close()
    return runs


def count(runs, key, test):
    values = [f.get(key) for f in runs]
    return sum(v is not None and test(v) for v in values), sum(v is not None for v in values)


def pooled_roles(runs):
    roles_all = [r for f in runs for r in f["roles"].values()]
    n = len(roles_all)
    return (roles_all.count("forager") / n, roles_all.count("nurse") / n) if n else (None, None)


def fmt(value, form="{:.3f}"):
    return "-" if value is None else form.format(value)


def print_report(runs, out=sys.stdout):
    pct = "{:.1%}"
    columns = [("run", "run", "{}"), ("DOL", "dol", "{:.3f}"), ("noIdle", "dol_no_idle", "{:.3f}"),
               ("forag", "foragers", pct),
               ("nurse", "nurses", pct), ("idleScan", "idle_scans", pct),
               ("idleWkr", "idle_workers", pct), ("rho", "spearman", "{:.2f}"),
               ("stop", "stopped", pct), ("start", "started", pct),
               ("dist", "distance_ratio", "{:.2f}"), ("fZone", "forager_zone", pct),
               ("nZone", "nurse_zone", pct), ("vsCtl", "foraging_vs_control", "{:.2f}"),
               ("newIdle", "new_idle_before", pct), ("died", "died", pct),
               ("hungry<=2", "hungry_near_food", "{}"), ("queens", "queens", "{}"),
               ("workers", "workers", "{}"), ("born", "born", "{}"),
               ("before", "share_before", "{:.3f}"), ("end", "share_end", "{:.3f}")]
    print("  ".join(name for name, _k, _f in columns), "  ages idle/nurse/forager (days)",
          file=out)
    for f in runs:
        cells = [fmt(f.get(key), form).rjust(len(name)) for name, key, form in columns]
        ages = f.get("ages") or {}
        age_text = "/".join(fmt(None if ages.get(k) is None else ages[k] / DAY, "{:.1f}")
                            for k in ("idle", "nurse", "forager"))
        print("  ".join(cells), " ", age_text, file=out)

    n = len(runs)
    foragers, nurses = pooled_roles(runs)
    print(f"\nseries of {n} runs:", file=out)
    targets = [
        ("DOL I/H_tasks >= 0.25", "dol", lambda v: v >= 0.25),
        ("DOL without the idle task >= 0.35", "dol_no_idle", lambda v: v >= 0.35),
        ("1. foragers 15 to 35 %", "foragers", lambda v: 0.15 <= v <= 0.35),
        ("1. nurses 25 to 50 %", "nurses", lambda v: 0.25 <= v <= 0.50),
        ("2. idle scans 40 to 60 %", "idle_scans", lambda v: 0.40 <= v <= 0.60),
        ("2. workers idle in 80 % of their scans >= 20 %", "idle_workers", lambda v: v >= 0.20),
        ("3. Spearman >= 0.6", "spearman", lambda v: v >= 0.6),
        ("3. foragers that stopped >= 5 %", "stopped", lambda v: v >= 0.05),
        ("3. non-foragers that started >= 5 %", "started", lambda v: v >= 0.05),
        ("4. forager / nurse distance to the queen >= 3", "distance_ratio", lambda v: v >= 3),
        ("4. forager zone <= 25 %", "forager_zone", lambda v: v <= 0.25),
        ("4. nurse zone <= 5 %", "nurse_zone", lambda v: v <= 0.05),
        ("5. foraging days 55 to 57 >= 0.9 of the control", "foraging_vs_control",
         lambda v: v >= 0.9),
        ("5. new foragers idle before (most)", "new_idle_before", lambda v: v > 0.5),
        ("6. workers that died >= 20 %", "died", lambda v: v >= 0.20),
        ("6. no hunger death within two steps of food", "hungry_near_food", lambda v: v == 0),
        ("6. queen alive and 30 to 90 workers", "colony", lambda v: 30 <= v <= 90),
        ("6. brood reared", "born", lambda v: v > 0),
        ("foundation: 10 workers or more", "workers", lambda v: v >= 10),
    ]
    for name, key, test in targets:
        met, counted = count(runs, key, test)
        if counted:
            print(f"  {name}: {met} of {counted} runs", file=out)
    print(f"  pooled: foragers {fmt(foragers, pct)}, nurses {fmt(nurses, pct)}", file=out)
    ordered = sum(1 for f in runs if f.get("ages") and None not in f["ages"].values()
                  and f["ages"]["idle"] < f["ages"]["nurse"] < f["ages"]["forager"])
    print(f"  6. median age idle < nurse < forager: {ordered} of {n} runs", file=out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", type=Path, help="the experiment folder (exp/NAME)")
    parser.add_argument("--control", type=Path, metavar="FOLDER",
                        help="the same series without the removal, run by run")
    parser.add_argument("--removed-at", type=int, metavar="CYCLE",
                        help="also the foraging share of all counts over the ten days before "
                        "this cycle and the last ten days")
    parser.add_argument("--first-day", type=int, default=10,
                        help="the window of roles, scans and space starts after this day (10)")
    parser.add_argument("--last-day", type=int, default=100, help="and ends with this day (100)")
    args = parser.parse_args()
    if not (args.folder / "runs.csv").exists():
        sys.exit(f"{args.folder / 'runs.csv'}: no such file")
    print_report(series_figures(args.folder, args, args.control))


if __name__ == "__main__":
    main()
