#!/usr/bin/python3
"""Plots the population and the task shares of an experiment's runs.

    scripts/plot_colony.py EXPERIMENT_FOLDER [--run K] [--out DIR]
    scripts/plot_colony.py EXPERIMENT_FOLDER --series [--run K] [--control FOLDER
                           --removed-at CYCLE] [--out DIR]

Reads the tidy tables that volmi-batch writes into the experiment's folder
(a sweep's point folder is one), demography.csv (run, cycle, day, queens,
workers, cocoons, larvae, eggs) and taskfreq.csv (run, from, to, agent,
type, task, count), and writes into DIR (by default the experiment folder):

- population.png: adults and brood by day, of run K (default 1);
- task-shares.png: the workers' counts of each group of tasks, as shares of
  the day's counts, stacked, of run K;
- population-runs.png and task-shares-runs.png: the same over every run of
  the experiment, the mean of the runs by day and a band of the 95 %
  confidence interval of that mean (Student's t over the runs that reach
  the day; no band where a single run does).

The task-share pictures need task frequencies recorded (taskfreq=N); without
them only the population is drawn.

With --series it draws instead the pictures of a series recorded with
scans (--record scans=500): over all the runs, the median by day and,
shaded, the range from the least to the most of the runs:

- inactivity.png: the day's share of the workers' scans idle, from scans.csv;
- worker-role.png: the day by day work of the worker of run K whose foraging
  share changed most between days 41 to 50 and 91 to 100;
- zones.png: where the foragers and the nurses of days 11 to 100 (as
  scripts/colony_targets.py tells them) were scanned, pooled over the runs;
- with --control, the same series without the removal of specialists at
  --removed-at: removal.png, the colony's foraging counts by day over the
  control's, run by run.

Needs pandas and matplotlib (Debian: python3-pandas, python3-matplotlib).
"""
import argparse
import math
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import pandas as pd  # noqa: E402
from matplotlib.colors import LogNorm  # noqa: E402

import colony_targets as targets  # noqa: E402

DAY = 12500
POPULATION = ["workers", "queens", "cocoons", "larvae", "eggs"]
# The tasks drawn each in its colour; the others are summed as "other".
GROUPS = {
    "idle": ["default"],
    "foraging": ["moveFood"],
    "brood care": ["cureEgg", "cureLarva", "cureCocoon", "hungryLarva", "moveEgg", "moveLarva",
                   "moveCocoon", "helpEgg", "helpLarva", "helpCocoon"],
    "eating and self-care": ["eat", "cureSelf"],
    "light flight": ["fleeLight"],
}
# Student's t, two-sided 95 %, by degrees of freedom; 1.96 beyond 30.
T_975 = [12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
         2.201, 2.179, 2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086,
         2.080, 2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048, 2.045, 2.042]


def t_975(freedom):
    return T_975[freedom - 1] if freedom <= len(T_975) else 1.96


def replicate_band(table, x, column):
    """The mean of `column` over the runs at each `x`, and the bounds of its
    95 % confidence interval (NaN where fewer than two runs have a value)."""
    groups = table.groupby(x)[column]
    mean, sd, n = groups.mean(), groups.std(ddof=1), groups.count()
    half = pd.Series([t_975(k - 1) if k > 1 else math.nan for k in n], index=n.index)
    half = half * sd / n.pow(0.5)
    return pd.DataFrame({"mean": mean, "low": mean - half, "high": mean + half, "runs": n})


def draw_band(ax, band, label, colour=None):
    line, = ax.plot(band.index, band["mean"], label=label, color=colour)
    ax.fill_between(band.index, band["low"], band["high"], color=line.get_color(), alpha=0.25,
                    linewidth=0)


def save(fig, ax, out, ylabel, title):
    ax.set_xlabel("day")
    ax.set_ylabel(ylabel)
    ax.set_title(title)
    ax.legend(loc="upper left", bbox_to_anchor=(1.01, 1), fontsize="small")
    fig.tight_layout()
    fig.savefig(out)
    plt.close(fig)


def plot_population(demography, run, out):
    rows = demography[demography["run"] == run]
    fig, ax = plt.subplots(figsize=(9, 4.5))
    for column in POPULATION:
        ax.plot(rows["day"], rows[column], label=column)
    save(fig, ax, out, "agents", f"Population, run {run}")


def plot_population_runs(demography, out):
    runs = demography["run"].nunique()
    fig, ax = plt.subplots(figsize=(9, 4.5))
    for column in POPULATION:
        draw_band(ax, replicate_band(demography, "day", column), column)
    save(fig, ax, out, "agents",
         f"Population, mean of {runs} runs and 95 % confidence interval")


def task_group(task):
    for group, tasks in GROUPS.items():
        if task in tasks:
            return group
    return "other"


def task_shares(taskfreq):
    """The share of each group of tasks in the workers' counts, by run and day."""
    rows = taskfreq[taskfreq["type"] == "ant"].copy()
    rows["day"] = rows["to"] / DAY
    rows["group"] = rows["task"].map(task_group)
    if rows.empty:  # no task frequencies recorded
        return pd.DataFrame(columns=["run", "day"])
    counts = rows.pivot_table(index=["run", "day"], columns="group", values="count",
                              aggfunc="sum", fill_value=0)
    shares = counts.div(counts.sum(axis=1), axis=0).fillna(0)
    order = [g for g in list(GROUPS) + ["other"] if g in shares.columns]
    return shares[order].reset_index()


def plot_task_shares(shares, run, out):
    rows = shares[shares["run"] == run].set_index("day")
    groups = [c for c in rows.columns if c != "run"]
    fig, ax = plt.subplots(figsize=(9, 4.5))
    ax.stackplot(rows.index, [rows[g] for g in groups], labels=groups)
    ax.set_ylim(0, 1)
    save(fig, ax, out, "share of the workers' counts", f"Task shares of the workers, run {run}")


def plot_task_shares_runs(shares, out):
    groups = [c for c in shares.columns if c not in ("run", "day")]
    fig, ax = plt.subplots(figsize=(9, 4.5))
    for group in groups:
        draw_band(ax, replicate_band(shares, "day", group), group)
    ax.set_ylim(0, 1)
    save(fig, ax, out, "share of the workers' counts",
         f"Task shares, mean of {shares['run'].nunique()} runs and 95 % confidence interval")


# ---------------------------------------------------------------- a series with scans

def draw_spread(ax, table, label):
    """The median of `table` (rows: days, columns: runs) and its range."""
    line, = ax.plot(table.index, table.median(axis=1), label=label)
    ax.fill_between(table.index, table.min(axis=1), table.max(axis=1),
                    color=line.get_color(), alpha=0.2, linewidth=0)


def plot_inactivity(scans, out):
    workers = scans[scans["class"] == targets.WORKER_CLASS].copy()
    workers["day"] = (workers["cycle"] - 1) // DAY + 1
    workers["idle"] = workers["task"].isin(targets.IDLE_TASKS)
    table = workers.pivot_table(index="day", columns="run", values="idle", aggfunc="mean")
    fig, ax = plt.subplots(figsize=(9, 4.5))
    ax.axhspan(0.4, 0.6, color="grey", alpha=0.15, label="40 to 60 %")
    draw_spread(ax, table, "idle scans")
    ax.set_ylim(0, 1)
    save(fig, ax, out, "share of the workers' scans idle",
         f"Inactivity from scans, median and range of {table.shape[1]} runs")


def changed_most(counts):
    """The worker whose foraging share of its work changed most between days
    41 to 50 and 91 to 100, among those that worked in both; None if none."""
    best, change = None, -1.0
    for worker in counts.workers():
        shares = [targets.share_of_work(counts.within(worker, a * DAY, b * DAY),
                                        targets.FORAGING_LABELS) for a, b in ((40, 50), (90, 100))]
        if None not in shares and abs(shares[1] - shares[0]) > change:
            best, change = worker, abs(shares[1] - shares[0])
    return best


def counts_of(taskfreq_rows):
    """The task counts of colony_targets.py, from a frame of taskfreq.csv rows."""
    return targets.Counts(taskfreq_rows.astype(str).to_dict("records"))


def plot_worker_role(taskfreq, run, out):
    rows = taskfreq[(taskfreq["run"] == run) & (taskfreq["type"] == "ant")]
    worker = changed_most(counts_of(rows))
    if worker is None:
        return
    shares = task_shares(rows[rows["agent"] == worker]).set_index("day")
    groups = [c for c in shares.columns if c != "run"]
    fig, ax = plt.subplots(figsize=(9, 4.5))
    ax.stackplot(shares.index, [shares[g] for g in groups], labels=groups)
    for first, last in ((40, 50), (90, 100)):
        ax.axvspan(first, last, color="black", alpha=0.08)
    ax.set_ylim(0, 1)
    save(fig, ax, out, "share of the worker's counts",
         f"Worker {worker} of run {run} (shaded: days 41 to 50 and 91 to 100)")


def nest_walls(folder):
    """The seed's nest as rows of booleans, True for a wall."""
    return [[code == targets.WALL for code in row] for row in targets.nest_codes(folder)]


def plot_zones(folder, taskfreq, scans, out):
    walls = nest_walls(folder)
    grids = {role: [[0] * len(walls[0]) for _ in walls] for role in ("forager", "nurse")}
    first, last = 10 * DAY, 100 * DAY
    scans = scans[(scans["class"] == targets.WORKER_CLASS) & scans["x"].notna()
                  & (scans["cycle"] >= first) & (scans["cycle"] <= last)]
    for run, rows in taskfreq[taskfreq["type"] == "ant"].groupby("run"):
        role_of = targets.roles(counts_of(rows), first, last)
        for index, x, y in scans[scans["run"] == run][["index", "x", "y"]].itertuples(index=False):
            role = role_of.get(index)
            if role in grids:
                grids[role][int(y) - 1][int(x) - 1] += 1
    fig, axes = plt.subplots(1, 2, figsize=(10, 5))
    for ax, (role, grid) in zip(axes, grids.items()):
        total = sum(map(sum, grid)) or 1
        shown = [[None if walls[r][c] else grid[r][c] / total for c in range(len(grid[r]))]
                 for r in range(len(grid))]
        image = ax.imshow(pd.DataFrame(shown).astype(float), cmap="viridis", origin="upper",
                          norm=LogNorm(vmin=1e-4, vmax=1, clip=True),
                          extent=(0.5, len(walls[0]) + 0.5, len(walls) + 0.5, 0.5))
        ax.set_facecolor("0.6")
        ax.set_title(f"{role}s: share of their scans by place")
        ax.set_xlabel("x")
        ax.set_ylabel("y")
        fig.colorbar(image, ax=ax, shrink=0.8)
    fig.suptitle("Where the workers were scanned, days 11 to 100 (log scale; walls grey)")
    fig.tight_layout()
    fig.savefig(out)
    plt.close(fig)


def daily_foraging(taskfreq):
    rows = taskfreq[(taskfreq["type"] == "ant")
                    & taskfreq["task"].isin(targets.FORAGING_LABELS)].copy()
    rows["day"] = rows["to"] / DAY
    return rows.pivot_table(index="day", columns="run", values="count", aggfunc="sum",
                            fill_value=0)


def plot_removal(taskfreq, control, removed_at, out):
    ratio = daily_foraging(taskfreq) / daily_foraging(control)
    fig, ax = plt.subplots(figsize=(9, 4.5))
    draw_spread(ax, ratio, "with the removal over the control")
    ax.axvline(removed_at / DAY, color="black", linestyle=":", label="removal")
    ax.axhline(0.9, color="grey", linestyle="--", label="0.9")
    save(fig, ax, out, "foraging counts over the control's",
         f"Foraging after a removal, median and range of {ratio.shape[1]} runs")


def plot_series(args, out):
    taskfreq = pd.read_csv(args.folder / "taskfreq.csv")
    scans = pd.read_csv(args.folder / "scans.csv")
    written = ["inactivity", "worker-role", "zones"]
    plot_inactivity(scans, out / "inactivity.png")
    plot_worker_role(taskfreq, args.run, out / "worker-role.png")
    plot_zones(args.folder, taskfreq, scans, out / "zones.png")
    if args.control:
        control = pd.read_csv(args.control / "taskfreq.csv")
        plot_removal(taskfreq, control, args.removed_at, out / "removal.png")
        written.append("removal")
    for name in written:
        print(out / f"{name}.png")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", type=Path, help="the experiment folder (exp/NAME)")
    parser.add_argument("--run", type=int, default=1, help="the run drawn alone (default 1)")
    parser.add_argument("--out", type=Path,
                        help="where the pictures go (default: the experiment folder)")
    parser.add_argument("--series", action="store_true",
                        help="the pictures of a series recorded with scans")
    parser.add_argument("--control", type=Path, help="with --series: the series without removal")
    parser.add_argument("--removed-at", type=int, default=50 * DAY,
                        help="with --control: the cycle of the removal (default day 50)")
    args = parser.parse_args()
    out = args.out or args.folder
    if args.series:
        out.mkdir(parents=True, exist_ok=True)
        plot_series(args, out)
        return
    demography = pd.read_csv(args.folder / "demography.csv")
    shares = task_shares(pd.read_csv(args.folder / "taskfreq.csv"))
    if args.run not in set(demography["run"]):
        parser.error(f"{args.folder} has no run {args.run} in demography.csv")
    out.mkdir(parents=True, exist_ok=True)
    plot_population(demography, args.run, out / "population.png")
    plot_population_runs(demography, out / "population-runs.png")
    written = ["population", "population-runs"]
    if args.run in set(shares["run"]):
        plot_task_shares(shares, args.run, out / "task-shares.png")
        plot_task_shares_runs(shares, out / "task-shares-runs.png")
        written += ["task-shares", "task-shares-runs"]
    for name in written:
        print(out / f"{name}.png")


if __name__ == "__main__":
    main()
