"""scripts/colony_targets.py on tidy tables made by hand, small enough that
every figure can be worked out on paper: the roles of the workers, their
inactivity, how their roles change, their zones in space, the reserves
after a removal against a control, and their deaths.

Usage: colony_targets_test.py SCRIPT (the path of colony_targets.py).
"""
import argparse
import importlib
import io
import math
import sys
import tempfile
import unittest
from pathlib import Path

D = 12500  # a day


def load_script(path):
    # The script is imported from its own folder, under its own name.
    sys.path.insert(0, str(Path(path).resolve().parent))
    return importlib.import_module(Path(path).stem)


def write(folder, name, header, rows):
    lines = [header] + [",".join(str(v) for v in row) for row in rows]
    (folder / name).write_text("\n".join(lines) + "\n")


def taskfreq_rows(run, periods):
    """periods: [((from_day, to_day), {agent: {label: count}})], agent 1 the queen."""
    rows = []
    for (first, last), agents in periods:
        for agent, tasks in agents.items():
            for label, count in tasks.items():
                kind = "queen" if agent == 1 else "ant"
                rows.append((run, first * D, last * D, agent, kind, label, count))
    return rows


FORAGER = {"default": 10, "moveFood": 30}
NURSE = {"cureLarva": 20, "default": 50}
RESTING = {"default": 100, "eat": 2}
HALF = {"moveFood": 1, "cureEgg": 1}

# Worker 2 forages; 3 nurses; 4 forages until day 50, then cares for brood;
# 5 rests, and forages a little after the removal and at the end; 6 lives
# only before day 10; 7 works half at foraging, half at brood care. The
# queen's counts are no worker's.
PERIODS = [
    ((5, 10), {6: {"moveFood": 50}}),
    ((10, 40), {1: {"moveFood": 1000}, 2: FORAGER, 3: NURSE, 4: {"moveFood": 20}, 5: RESTING,
                7: HALF}),
    ((40, 50), {1: {"moveFood": 1000}, 2: FORAGER, 3: NURSE, 4: {"moveFood": 10}, 5: RESTING,
                7: HALF}),
    ((54, 57), {2: {"moveFood": 3}, 3: {"cureLarva": 1}, 5: {"moveFood": 2, "default": 1}}),
    ((57, 90), {2: FORAGER, 3: NURSE, 4: {"cureEgg": 10}, 5: RESTING}),
    ((90, 100), {2: FORAGER, 3: NURSE, 4: {"cureEgg": 10}, 5: {"moveFood": 3, "eat": 2},
                 7: HALF}),
]

# Scans at days 5, 20, 25, 30 and 35: the queen on (1, 1).
SCANS = {
    1: [(day, "layEggsQueen", 1, 1) for day in (20, 25, 30, 35)],
    2: [(20, "food", 4, 1), (25, "food", 4, 1), (30, "default", 5, 1), (35, "food", 4, 1)],
    3: [(20, "cureLarva", 1, 2), (25, "default", 1, 2), (30, "default", 1, 2),
        (35, "default", 1, 2)],
    4: [(day, "default", 2, 1) for day in (20, 25, 30, 35)],
    5: [(5, "default", 2, 2), (20, "none", 2, 2), (25, "default", 2, 2), (30, "default", 2, 2),
        (35, "food", 3, 3)],
    7: [(20, "default", 5, 5), (25, "cureLarva", 5, 5), (30, "default", 5, 5),
        (35, "default", 5, 5)],
}

NEST = ["0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "1 1 0 0 0", "1 1 1 0 0"]


def make_experiment(folder):
    folder.mkdir()
    write(folder, "runs.csv", "run,cycles,dol,dol_no_idle,queens,workers",
          [(1, 100 * D, 0.4, 0.5, 1, 35), (2, 100 * D, 0.1, "", 0, 50)])
    write(folder, "taskfreq.csv", "run,from,to,agent,type,task,count", taskfreq_rows(1, PERIODS))
    scans = sorted((day * D, agent, task, x, y) for agent, rows in SCANS.items()
                   for day, task, x, y in rows)
    write(folder, "scans.csv", "run,cycle,index,class,task,x,y",
          [(1, cycle, agent, "QueenAgent" if agent == 1 else "AntAgent", task, x, y)
           for cycle, agent, task, x, y in scans])
    write(folder, "deaths.csv", "run,cycle,index,class,age,cause,food_level,x,y,food_steps",
          [(1, 9 * D, 6, "AntAgent", 50000, "hunger", 0, 2, 2, 1),
           (1, 9 * D, "", "EggAgent", 100, "care", 5, 1, 1, 0),
           (1, 95 * D, 3, "AntAgent", 90000, "hunger", -0.001, 1, 2, ""),
           (1, 96 * D, 4, "AntAgent", 90000, "removed", 60, 2, 1, 3)])
    write(folder, "history.csv", "run,cycle,event,kind,agent",
          [(1, 100, "an agent ant is born.", "born", "ant"),
           (1, 200, "an agent larva is born.", "born", "larva"),
           (1, 300, "an agent ant is born.", "born", "ant"),
           (2, 300, "an agent ant is dead.", "dead", "ant")])
    write(folder, "demography.csv", "run,cycle,day,queens,workers,cocoons,larvae,eggs",
          [(1, 0, 0, 1, 3, 0, 0, 0), (2, 0, 0, 1, 3, 0, 0, 0)])
    (folder / "seed.exp").write_text("Height = 5\r\nBEGIN NEST\r\n" + "\r\n".join(NEST) +
                                     "\r\nEND NEST\r\nTime = 0\r\n")


def make_control(folder):
    folder.mkdir()
    write(folder, "runs.csv", "run,dol,queens,workers", [(1, 0.4, 1, 35), (2, 0.1, 1, 50)])
    write(folder, "taskfreq.csv", "run,from,to,agent,type,task,count",
          taskfreq_rows(1, [((54, 57), {2: {"moveFood": 6}, 3: {"moveFood": 4}})]))


class ColonyTargets(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        root = Path(cls.work.name)
        make_experiment(root / "exp")
        make_control(root / "control")
        cls.args = argparse.Namespace(first_day=10, last_day=100, removed_at=50 * D)
        cls.runs = script.series_figures(root / "exp", cls.args, root / "control")
        cls.run1 = cls.runs[0]

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def test_roles_count_the_workers_alive_ten_days_by_half_of_their_work(self):
        f = self.run1
        self.assertEqual(f["roles"], {2: "forager", 3: "nurse", 4: "forager", 5: "other",
                                      7: "forager"})
        self.assertAlmostEqual(f["foragers"], 3 / 5)
        self.assertAlmostEqual(f["nurses"], 1 / 5)
        self.assertAlmostEqual(f["dol"], 0.4)

    def test_inactivity_counts_no_task_and_the_idle_task(self):
        self.assertAlmostEqual(self.run1["idle_scans"], 14 / 20)
        # Only worker 4 is idle in 80 % of its scans.
        self.assertAlmostEqual(self.run1["idle_workers"], 1 / 5)

    def test_role_changes_between_days_41_to_50_and_91_to_100(self):
        f = self.run1
        # Foraging shares (2, 3, 4, 5, 7): 1, 0, 1, 0, 0.5 then 1, 0, 0, 0.6, 0.5.
        self.assertAlmostEqual(f["spearman"], 1.5 / (3 * math.sqrt(9.5)))
        self.assertAlmostEqual(f["stopped"], 1 / 3)
        self.assertAlmostEqual(f["started"], 1 / 2)

    def test_space_from_the_scans(self):
        f = self.run1
        # Forager distances 3, 3, 4, 3; 1 x 4; sqrt(32) x 4: median 3; the nurse's 1.
        self.assertAlmostEqual(f["distance_ratio"], 3.0)
        # 20 open places: worker 2 needs two for 90 % of its scans, 4 and 7 one.
        self.assertAlmostEqual(f["forager_zone"], 1 / 20)
        self.assertAlmostEqual(f["nurse_zone"], 1 / 20)

    def test_reserves_against_the_control(self):
        f = self.run1
        self.assertAlmostEqual(f["foraging_vs_control"], 5 / 10)
        self.assertEqual(f["new_foragers"], 1)
        self.assertAlmostEqual(f["new_idle_before"], 1.0)

    def test_foraging_share_before_the_removal_and_at_the_end(self):
        # Days 41 to 50: 30 + 10 + 1 foraging of 40 + 70 + 10 + 102 + 2 counts
        # (the queen's left out); days 91 to 100: 30 + 3 + 1 of 40 + 70 + 10 + 5 + 2.
        self.assertAlmostEqual(self.run1["share_before"], 41 / 224)
        self.assertAlmostEqual(self.run1["share_end"], 34 / 127)
        self.assertAlmostEqual(self.run1["dol_no_idle"], 0.5)
        self.assertIsNone(self.runs[1]["dol_no_idle"])

    def test_turnover(self):
        f = self.run1
        # Workers 3 and 6 died of hunger, 4 was removed, of six workers.
        self.assertAlmostEqual(f["died"], 2 / 6)
        self.assertEqual(f["hungry_near_food"], 1)
        self.assertEqual(f["removed"], 1)
        self.assertEqual(f["born"], 2)
        self.assertEqual(f["colony"], 35)
        # Workers 5 and 7 were born in the run (above the seed's four agents).
        self.assertEqual(f["ages"], {"idle": 15 * D, "nurse": 5 * D, "forager": 30 * D})

    def test_a_run_without_rows_has_no_figures_but_its_own(self):
        run2 = self.runs[1]
        self.assertEqual(run2["run"], 2)
        self.assertIsNone(run2["foragers"])
        self.assertNotIn("idle_scans", run2)
        self.assertEqual(run2["colony"], -1)
        self.assertEqual(run2["born"], 0)

    def test_the_series_counts_the_runs_that_meet_each_target(self):
        out = io.StringIO()
        script.print_report(self.runs, out)
        text = out.getvalue()
        for line in ("1. foragers 15 to 35 %: 0 of 1 runs",
                     "2. workers idle in 80 % of their scans >= 20 %: 1 of 1 runs",
                     "4. forager / nurse distance to the queen >= 3: 1 of 1 runs",
                     "6. no hunger death within two steps of food: 1 of 2 runs",
                     "6. queen alive and 30 to 90 workers: 1 of 2 runs",
                     "6. median age idle < nurse < forager: 0 of 2 runs",
                     "DOL I/H_tasks >= 0.25: 1 of 2 runs"):
            self.assertIn(line, text)


if __name__ == "__main__":
    script = load_script(sys.argv.pop(1))
    unittest.main()
