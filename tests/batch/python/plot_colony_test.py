"""scripts/plot_colony.py as a researcher runs it: its band over the runs
against a hand computation on a small table, and the pictures of a short
series of the tool, written into the experiment's folder (or where --out
says), never into the repository.

Usage: plot_colony_test.py SCRIPT TOOL DATA (the plot script, volmi-batch and
the bundled data folder). Skipped (status 77) without pandas and matplotlib
in this interpreter and in the one the script names on its first line.
"""
import importlib
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from pandas_interpreter import ensure_pandas

class ReplicateBand(unittest.TestCase):
    def test_mean_and_interval_by_hand(self):
        import pandas as pd
        # Day 0: 1, 2, 6 over three runs; day 1: 4 and 4; day 2: run 1 alone.
        table = pd.DataFrame({"run": [1, 2, 3, 1, 2, 1], "day": [0, 0, 0, 1, 1, 2],
                              "workers": [1, 2, 6, 4, 4, 9]})
        band = plot.replicate_band(table, "day", "workers")
        # mean 3, sd sqrt(((1-3)^2 + (2-3)^2 + (6-3)^2) / 2) = sqrt(7), t(2) = 4.303
        half = 4.303 * math.sqrt(7) / math.sqrt(3)
        self.assertAlmostEqual(band.loc[0, "mean"], 3)
        self.assertAlmostEqual(band.loc[0, "low"], 3 - half)
        self.assertAlmostEqual(band.loc[0, "high"], 3 + half)
        self.assertEqual(band.loc[0, "runs"], 3)
        # No spread: the interval is the mean.
        self.assertAlmostEqual(band.loc[1, "low"], 4)
        self.assertAlmostEqual(band.loc[1, "high"], 4)
        # One run: no interval.
        self.assertEqual(band.loc[2, "mean"], 9)
        self.assertTrue(math.isnan(band.loc[2, "low"]))

    def test_t_quantiles(self):
        self.assertEqual(plot.t_975(1), 12.706)
        self.assertEqual(plot.t_975(30), 2.042)
        self.assertEqual(plot.t_975(200), 1.96)


class Pictures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = Path(tempfile.mkdtemp())
        for sub in ("species", "nests", "private", "exp"):
            shutil.copytree(Path(DATA) / sub, cls.dir / sub)
        subprocess.run([TOOL, "--dir", str(cls.dir), "--seed", "5", "run",
                        "exp/default/seed.exp", "--runs", "3", "--duration", "12500",
                        "--record", "demography=1250,taskfreq=2500", "--quiet", "--jobs", "3"],
                       check=True, capture_output=True)
        cls.folder = cls.dir / "exp" / "default"

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def plot(self, *more):
        return subprocess.run([SCRIPT, str(self.folder), *more], capture_output=True, text=True)

    def test_executable_and_writes_into_the_experiment_folder(self):
        self.assertTrue(os.access(SCRIPT, os.X_OK))
        repository = Path(SCRIPT).resolve().parent.parent / "docs"
        before = {p.name: p.stat().st_mtime_ns for p in repository.iterdir()}
        done = self.plot("--run", "2")
        self.assertEqual(done.returncode, 0, done.stderr)
        names = ["population", "population-runs", "task-shares", "task-shares-runs"]
        for name in names:
            picture = self.folder / f"{name}.png"
            self.assertTrue(picture.stat().st_size > 1000, picture)
            self.assertIn(str(picture), done.stdout)
        self.assertEqual({p.name: p.stat().st_mtime_ns for p in repository.iterdir()}, before)

    def test_writes_where_it_is_told_and_refuses_a_run_it_does_not_have(self):
        out = self.dir / "figures" / "trial"
        done = self.plot("--out", str(out))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue((out / "population-runs.png").exists())
        missing = self.plot("--run", "9", "--out", str(out))
        self.assertEqual(missing.returncode, 2)
        self.assertIn("no run 9", missing.stderr)


if __name__ == "__main__":
    SCRIPT, TOOL, DATA = sys.argv[1:4]
    ensure_pandas(SCRIPT, __file__)
    sys.path.insert(0, str(Path(SCRIPT).resolve().parent))
    plot = importlib.import_module(Path(SCRIPT).stem)
    unittest.main(argv=sys.argv[:1])
