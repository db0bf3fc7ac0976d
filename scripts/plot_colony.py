#!/usr/bin/python3
"""Plots the population and the task shares of an experiment's runs.

    scripts/plot_colony.py EXPERIMENT_FOLDER [--run K] [--out DIR]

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

Needs pandas and matplotlib (Debian: python3-pandas, python3-matplotlib).
"""
import argparse
import math
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import pandas as pd  # noqa: E402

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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", type=Path, help="the experiment folder (exp/NAME)")
    parser.add_argument("--run", type=int, default=1, help="the run drawn alone (default 1)")
    parser.add_argument("--out", type=Path,
                        help="where the pictures go (default: the experiment folder)")
    args = parser.parse_args()
    out = args.out or args.folder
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
