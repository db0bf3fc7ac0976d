#!/usr/bin/python3
"""Plots the population and the task shares of one run of an experiment.

    scripts/plot_colony.py EXPERIMENT_FOLDER [--run K] [--out DIR]

Reads the tidy tables that volmi-batch writes into the experiment's folder,
demography.csv (run, cycle, day, queens, workers, cocoons, larvae, eggs) and
taskfreq.csv (run, from, to, agent, type, task, count), and writes
DIR/population.png (adults and brood by day) and DIR/task-shares.png (the
workers' counts of each task, as shares of the day's counts, stacked).
DIR is docs/ by default. Needs pandas and matplotlib (Debian: python3-pandas,
python3-matplotlib).
"""
import argparse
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


def plot_population(demography, run, out):
    rows = demography[demography["run"] == run]
    fig, ax = plt.subplots(figsize=(8, 4.5))
    for column in POPULATION:
        ax.plot(rows["day"], rows[column], label=column)
    ax.set_xlabel("day")
    ax.set_ylabel("agents")
    ax.set_title(f"Population, run {run}")
    ax.legend()
    fig.tight_layout()
    fig.savefig(out)
    plt.close(fig)


def task_group(task):
    for group, tasks in GROUPS.items():
        if task in tasks:
            return group
    return "other"


def plot_task_shares(taskfreq, run, out):
    rows = taskfreq[(taskfreq["run"] == run) & (taskfreq["type"] == "ant")].copy()
    rows["day"] = rows["to"] / DAY
    rows["group"] = rows["task"].map(task_group)
    counts = rows.pivot_table(index="day", columns="group", values="count", aggfunc="sum",
                              fill_value=0)
    shares = counts.div(counts.sum(axis=1), axis=0).fillna(0)
    order = [g for g in list(GROUPS) + ["other"] if g in shares.columns]
    fig, ax = plt.subplots(figsize=(8, 4.5))
    ax.stackplot(shares.index, [shares[g] for g in order], labels=order)
    ax.set_xlabel("day")
    ax.set_ylabel("share of the workers' counts")
    ax.set_ylim(0, 1)
    ax.set_title(f"Task shares of the workers, run {run}")
    ax.legend(loc="upper right", fontsize="small")
    fig.tight_layout()
    fig.savefig(out)
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", type=Path, help="the experiment folder (exp/NAME)")
    parser.add_argument("--run", type=int, default=1)
    parser.add_argument("--out", type=Path, default=Path(__file__).resolve().parent.parent / "docs")
    args = parser.parse_args()
    demography = pd.read_csv(args.folder / "demography.csv")
    taskfreq = pd.read_csv(args.folder / "taskfreq.csv")
    args.out.mkdir(parents=True, exist_ok=True)
    plot_population(demography, args.run, args.out / "population.png")
    plot_task_shares(taskfreq, args.run, args.out / "task-shares.png")


if __name__ == "__main__":
    main()
