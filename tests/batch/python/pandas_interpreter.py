"""The tests of the scripts that researchers run with pandas go on in an
interpreter that has pandas and matplotlib: the one running them, or the one
that scripts/plot_colony.py names on its first line (Debian's, with
python3-pandas), which may not be the first python3 on the PATH."""
import os
import subprocess
import sys
from pathlib import Path

SKIPPED = 77  # CTest's SKIP_RETURN_CODE for these tests


def has_pandas(interpreter):
    return subprocess.run([interpreter, "-c", "import pandas, matplotlib"],
                          capture_output=True).returncode == 0


def ensure_pandas(script, test_file):
    """Returns in an interpreter with pandas, running `test_file` again in the
    one that `script` names when this one has none; exits with SKIPPED when
    neither has."""
    if has_pandas(sys.executable):
        return
    first = Path(script).read_text().splitlines()[0]
    own = first[2:].strip() if first.startswith("#!") else ""
    if own and os.path.exists(own) and own != sys.executable and has_pandas(own):
        os.execv(own, [own, test_file] + sys.argv[1:])
    print("pandas or matplotlib missing: skipped")
    sys.exit(SKIPPED)
