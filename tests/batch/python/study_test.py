"""docs/study.md as a reader follows it: its sh, python and r blocks, in
order, in a program directory of their own, the runs shortened from 100 days
to 2; then what they wrote checked against the sweep's own tables (the text
blocks, which show what to type or what comes out, are not run, but the
sweep.csv shown is compared with the one made).

Usage: study_test.py STUDY TOOL DATA SOURCES (docs/study.md, volmi-batch,
the bundled data folder, the source folder). Skipped (status 77) without
pandas and matplotlib; the r block is left out, saying so, without Rscript.
"""
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from pandas_interpreter import ensure_pandas

FULL, SHORT = "--duration 1250000", "--duration 25000"


def blocks(text):
    return re.findall(r"^```(\w+)\n(.*?)^```", text, flags=re.S | re.M)


def rows(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


class Study(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = Path(tempfile.mkdtemp())
        for sub in ("species", "nests", "private", "exp"):
            shutil.copytree(Path(DATA) / sub, cls.dir / sub)
        bin_dir = cls.dir / "bin"
        bin_dir.mkdir()
        (bin_dir / "volmi-batch").symlink_to(Path(TOOL).resolve())
        env = dict(os.environ, VOLMI=str(Path(SOURCES).resolve()),
                   PATH=f"{bin_dir}{os.pathsep}{os.environ['PATH']}")
        text = Path(STUDY).read_text()
        assert FULL in text, f"the study no longer runs with {FULL}"
        cls.shown = {}
        cls.outputs = []
        cls.r_ran = shutil.which("Rscript") is not None
        for kind, code in blocks(text.replace(FULL, SHORT)):
            command = {"sh": ["sh", "-e", "-c", code], "python": [sys.executable, "-c", code],
                       "r": ["Rscript", "-e", code]}.get(kind)
            if kind == "text":
                cls.shown[code.splitlines()[0]] = code
            if command is None or (kind == "r" and not cls.r_ran):
                continue
            done = subprocess.run(command, cwd=cls.dir, env=env, capture_output=True, text=True)
            assert done.returncode == 0, f"{kind} block failed:\n{code}\n{done.stderr}"
            cls.outputs.append(done.stdout)
        if not cls.r_ran:
            print("Rscript missing: the r block was not run")
        cls.sweep = cls.dir / "exp" / "vor"

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def test_the_sweep_csv_shown_is_the_one_made(self):
        made = (self.sweep / "sweep.csv").read_text()
        self.assertEqual(self.shown["point,folder,AntAgent.voracity"], made)
        self.assertEqual(len(rows(self.sweep / "runs.csv")), 9)
        self.assertIn(" sweep exp/default/seed.exp --name vor ",
                      (self.sweep / "commands.txt").read_text())

    def test_the_pandas_bands_hold_every_run_of_every_point(self):
        bands = rows(self.sweep / "workers-by-day.csv")
        voracities = [p["AntAgent.voracity"] for p in rows(self.sweep / "sweep.csv")]
        # Records at cycles 0, 12500 and 25000: days 0, 1 and 2 of each point.
        self.assertEqual(sorted((b["voracity"], float(b["day"])) for b in bands),
                         sorted((v, float(d)) for v in voracities for d in (0, 1, 2)))
        demography = {}
        for point in rows(self.sweep / "sweep.csv"):
            for r in rows(self.sweep / point["folder"] / "demography.csv"):
                key = (point["AntAgent.voracity"], float(r["day"]))
                demography.setdefault(key, []).append(int(r["workers"]))
        for b in bands:
            workers = demography[(b["voracity"], float(b["day"]))]
            self.assertEqual(int(b["runs"]), len(workers))
            self.assertAlmostEqual(float(b["mean"]), sum(workers) / len(workers))
            self.assertLessEqual(float(b["low"]), float(b["mean"]))
            self.assertGreaterEqual(float(b["high"]), float(b["mean"]))
        self.assertGreater((self.sweep / "workers-by-voracity.png").stat().st_size, 1000)
        self.assertTrue(any("dol_no_idle" in out for out in self.outputs))

    def test_the_r_table_gives_each_point_its_runs(self):
        if not self.r_ran:
            self.skipTest("Rscript missing")
        runs = rows(self.sweep / "runs.csv")
        ends = rows(self.sweep / "workers-at-end.csv")
        self.assertEqual(len(ends), 3)
        for end in ends:
            workers = [int(r["workers"]) for r in runs
                       if float(r["AntAgent.voracity"]) == float(end["voracity"])]
            self.assertEqual(int(end["runs"]), 3)
            self.assertAlmostEqual(float(end["workers"]), sum(workers) / 3)

    def test_the_point_plots_land_in_its_folder(self):
        for name in ("population", "population-runs", "task-shares", "task-shares-runs"):
            self.assertTrue((self.sweep / "p002" / f"{name}.png").exists(), name)


if __name__ == "__main__":
    STUDY, TOOL, DATA, SOURCES = sys.argv[1:5]
    ensure_pandas(Path(SOURCES) / "scripts" / "plot_colony.py", __file__)
    unittest.main(argv=sys.argv[:1])
